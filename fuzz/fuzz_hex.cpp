// Fuzz target: arbitrary bytes mapped as the hex file type.
#include "fuzz/fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mapFuzzInput(data, size, 3);
    return 0;
}
