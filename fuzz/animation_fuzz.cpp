#include "FuzzTargets.h"

// The libFuzzer entry of the animation target.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::Animation(data, size);
}
