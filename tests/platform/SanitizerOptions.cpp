// Mesa's llvmpipe keeps driver allocations past exit that LeakSanitizer would count as leaks of this
// program, so the render tests run without leak checking (address and UB checks stay on).
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
