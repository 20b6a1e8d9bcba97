#include <cstdio>

#include "app/Headless.h"

int main() {
    std::puts("Skyblade: the window's renderer is not built yet, so the game plays headless here.");
    return app::PlayHeadless(90);
}
