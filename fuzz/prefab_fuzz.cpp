#include "FuzzTargets.h"

// The libFuzzer entry of the prefab target.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::Prefab(data, size);
}
