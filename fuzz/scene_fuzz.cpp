#include "FuzzTargets.h"

// The libFuzzer entry of the scene target.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::Scene(data, size);
}
