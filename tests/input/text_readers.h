// Helpers of the text reader tests: draining a reader, and mapping a fixture through the run.
#pragma once

#include <string>

#include "run/mapping_run.h"
#include "test_support.h"

// Everything a reader hands out until it stops, asked for a few bytes at a time so that
// deliveries are split inside decoded lines.
struct Drained {
    Bytes bytes;
    int32_t status = OK;
};

inline Drained drainReader(TestMapper& mapper, TestInput& in, size_t step = 5) {
    Drained d;
    uint8_t chunk[16];
    size_t count = 0;
    while ((mapper.*in.ir().reader)(in.pr(), in.ir(), chunk, step, &count) == 0 && count > 0) {
        d.bytes.insert(d.bytes.end(), chunk, chunk + count);
        count = 0;
    }
    d.status = in.ir().status;
    return d;
}

inline std::string textFixture(const std::string& name) {
    return std::string(VEVODA_TESTS_DIR) + "/fixtures/text/" + name;
}

struct MappedFile {
    RunEnd end;
    std::string out;
};

// Maps a file with the file-type index of the dialog (0 dynamic, 1 binary, 2 armor, 3 hex).
inline MappedFile mapFile(const std::string& path, int fileTypeIndex) {
    RunRequest request;
    request.path = path;
    request.fileTypeIndex = fileTypeIndex;
    StringSink sink;
    RunEnd end = runMapping(request, sink, RunHooks{});
    return {end, sink.text()};
}

inline std::string openingLine(const std::string& path) {
    return "Attempting to Open File " + path + "\r\n";
}

// The packet lines of a binary file's map: what lies between its opening and closing lines.
inline std::string packetLines(const std::string& binaryPath) {
    MappedFile m = mapFile(binaryPath, 1);
    const std::string head = openingLine(binaryPath);
    const std::string tail = "closing file\n";
    if (m.end != RunEnd::Clean || m.out.size() < head.size() + tail.size() ||
        m.out.compare(0, head.size(), head) != 0 ||
        m.out.compare(m.out.size() - tail.size(), tail.size(), tail) != 0)
        return "<binary map of " + binaryPath + " did not end cleanly>\n" + m.out;
    return m.out.substr(head.size(), m.out.size() - head.size() - tail.size());
}
