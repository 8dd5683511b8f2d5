// Fuzz target: arbitrary bytes mapped as the binary file type.
#include "fuzz/fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mapFuzzInput(data, size, 1);
    return 0;
}
