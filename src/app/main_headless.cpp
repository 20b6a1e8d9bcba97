#include "app/Headless.h"

int main() {
    return app::PlayHeadless(90);
}
