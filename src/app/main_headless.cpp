#include <cstdio>

int main() {
    std::puts("Skyblade (headless): the autoplay bot is not built yet; the engine and gameplay libraries build and test.");
    return 0;
}
