#include "fuzz/fuzz_run.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "run/mapping_run.h"

namespace {

// Counts what the run writes and keeps nothing. Past `limit` octets the map has grown out of
// all proportion to its input, which is a fault like a crash: it aborts there, so that the
// fuzzer saves the input at once instead of waiting for its time-out.
class CountingSink final : public OutputSink {
  public:
    explicit CountingSink(size_t limit) : limit_(limit) {}
    void append(const char*, size_t n) override {
        total += n;
        if (total > limit_) {
            fprintf(stderr, "the map passed %zu octets\n", limit_);
            abort();
        }
    }
    size_t total = 0;

  private:
    size_t limit_;
};

// The most map an input may make without decompression: a few hundred octets of lines per
// input octet at the most (dumps, preference lists, empty packets), and the lines of any run.
constexpr size_t MAP_OCTETS_PER_INPUT_OCTET = 4096;
constexpr size_t MAP_OCTETS_OF_ANY_RUN = 1u << 20;

// One input file per process, rewritten for every input and removed at exit. The name lives
// in static storage that is never destroyed, so the exit handler can still use it.
char inputName[] = "/tmp/vevoda-fuzz-XXXXXX";

const char* inputPath() {
    static const bool made = [] {
        int fd = mkstemp(inputName);
        if (fd >= 0)
            close(fd);
        atexit([] { remove(inputName); });
        return true;
    }();
    (void)made;
    return inputName;
}

} // namespace

size_t mapFuzzInput(const uint8_t* data, size_t size, int fileTypeIndex, bool inflate) {
    // Decompressed contents may rightly be any size: they have no limit.
    CountingSink sink(inflate ? SIZE_MAX
                              : MAP_OCTETS_OF_ANY_RUN + MAP_OCTETS_PER_INPUT_OCTET * size);
    mapFuzzInput(data, size, fileTypeIndex, sink, inflate);
    return sink.total;
}

void mapFuzzInput(const uint8_t* data, size_t size, int fileTypeIndex, OutputSink& sink,
                  bool inflate) {
    uint8_t choice = size > 0 ? data[0] : 0;
    if (size > 0) {
        ++data;
        --size;
    }
    FILE* f = fopen(inputPath(), "wb");
    if (f == nullptr)
        return;
    if (size > 0)
        fwrite(data, 1, size, f);
    fclose(f);

    RunRequest request;
    request.path = inputPath();
    request.fileTypeIndex = fileTypeIndex;
    request.dumpIndex = choice % 3;
    request.tagSet = (choice & 0x04) ? 0x11FFFFF : 0;
    request.debugIo = choice & 0x08;
    request.debugHeaders = choice & 0x10;
    request.debugProcessing = choice & 0x20;
    request.modern = choice & 0x40;
    request.inflate = inflate;
    runMapping(request, sink, RunHooks{});
}
