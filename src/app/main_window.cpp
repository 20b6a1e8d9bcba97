#include <cstdio>

int main() {
    std::puts("Skyblade: the windowed game is not built yet; the engine and gameplay libraries build and test.");
    return 0;
}
