#include "FuzzTargets.h"

// The libFuzzer entry of the prefs target.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::Prefs(data, size);
}
