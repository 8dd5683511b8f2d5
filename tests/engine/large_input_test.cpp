// Inputs at the limits: files beyond 4 GiB, packets longer than 2^31, long runs of parts.
#include <gtest/gtest.h>

#include <filesystem>

#include "run/mapping_run.h"
#include "test_support.h"

namespace {

std::string mapFile(const std::string& path, RunEnd* end) {
    RunRequest request;
    request.path = path;
    request.fileTypeIndex = 1;
    StringSink sink;
    *end = runMapping(request, sink, RunHooks{});
    return sink.text();
}

// A sparse file: a tag 20 packet of 0xFFFFFFF0 octets, then a packet past the first 4 GiB.
TEST(LargeInput, OffsetsBeyondFourGibAreTrue) {
    std::string path = tempPath("sparse.bin");
    const uint64_t firstEnd = 6 + 0xFFFFFFF0ull;
    writeFile(path, hexBytes("D4 FF FFFFFFF0"));
    std::filesystem::resize_file(path, firstEnd);
    FILE* f = fopen(path.c_str(), "ab");
    fwrite("\xD4\x01\x00", 1, 3, f);
    fclose(f);

    RunEnd end;
    std::string out = mapFile(path, &end);
    std::filesystem::remove(path);
    EXPECT_EQ(end, RunEnd::Clean);
    EXPECT_NE(out.find("Packet: length 4294967280\n*** Warning *** Packet Length (4294967280) "
                       "excessive length, will process 20000\n"),
              std::string::npos);
    EXPECT_NE(out.find("\n*** Packet #2 ***\nPacket: Format: NEW  Header_octet "
                       "(data+4294967286): 0xD4\n"),
              std::string::npos);
    EXPECT_EQ(out.substr(out.size() - 44), "Tag(20): No assigned formatter\nclosing file\n");
}

// 100000 partial parts of one octet, then a final part: every part is framed in turn.
TEST(LargeInput, LongPartialStream) {
    Bytes input = hexBytes("D4");
    for (int i = 0; i < 100000; ++i) {
        input.push_back(0xE0);
        input.push_back(0x55);
    }
    input.push_back(0x00);
    std::string path = tempPath("parts.bin");
    writeFile(path, input);
    RunEnd end;
    std::string out = mapFile(path, &end);
    EXPECT_EQ(end, RunEnd::Clean);
    EXPECT_NE(out.find("continued count (100000)\nPacket: Format: NEW  Header_octet "
                       "(data+200001): 0x00\nPacket: 1 length octets: 0x00\nPacket: length 0\n"
                       "closing file\n"),
              std::string::npos);
}

// Packets of one partial octet and a zero-length final part, over and over, end at the end.
TEST(LargeInput, EndlessZeroLengthFinalParts) {
    Bytes input;
    for (int i = 0; i < 50000; ++i)
        for (uint8_t b : hexBytes("D4 E0 AA 00"))
            input.push_back(b);
    std::string path = tempPath("zero-parts.bin");
    writeFile(path, input);
    RunEnd end;
    std::string out = mapFile(path, &end);
    EXPECT_EQ(end, RunEnd::Clean);
    EXPECT_NE(out.find("\n*** Packet #50000 ***\nPacket: Format: NEW  Header_octet "
                       "(data+199996): 0xD4\n"),
              std::string::npos);
}

} // namespace
