/*
 * Hands the arguments after the program name to app::RunHeadless and returns its result as the
 * exit status.
 */
#include <iostream>

#include "app/Headless.h"

int main(int argc, char** argv) {
    return app::RunHeadless({argv + 1, argv + argc}, std::cout, std::cerr);
}
