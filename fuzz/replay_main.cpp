// Runs a fuzz target over saved inputs without the fuzzer: replay FILE...
#include <cstdint>
#include <cstdio>
#include <vector>

// Defined by the fuzz target this is linked with.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        FILE* f = fopen(argv[i], "rb");
        if (f == nullptr) {
            fprintf(stderr, "cannot open %s\n", argv[i]);
            // The first file that cannot be opened ends the replay with status 1; later files are
            // not run.
            return 1;
        }
        std::vector<uint8_t> bytes;
        uint8_t block[65536];
        size_t n;
        while ((n = fread(block, 1, sizeof block, f)) > 0)
            bytes.insert(bytes.end(), block, block + n);
        fclose(f);
        // The target's return value is ignored.
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    return 0;
}
