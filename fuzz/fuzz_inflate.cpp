// Fuzz target: arbitrary bytes mapped with the file type detected and the contents of
// compressed packets decompressed and mapped (--inflate).
#include "fuzz/fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mapFuzzInput(data, size, 0, true);
    return 0;
}
