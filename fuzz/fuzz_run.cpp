#include "fuzz/fuzz_run.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "run/mapping_run.h"

namespace {

// Counts what the run writes and keeps nothing.
class CountingSink final : public OutputSink {
  public:
    void append(const char*, size_t n) override { total += n; }
    size_t total = 0;
};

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

size_t mapFuzzInput(const uint8_t* data, size_t size, int fileTypeIndex) {
    CountingSink sink;
    mapFuzzInput(data, size, fileTypeIndex, sink);
    return sink.total;
}

void mapFuzzInput(const uint8_t* data, size_t size, int fileTypeIndex, OutputSink& sink) {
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
    runMapping(request, sink, RunHooks{});
}
