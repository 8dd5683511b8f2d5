// Compressed data of indeterminate length beyond 20000 octets, as GnuPG writes it, maps to a
// clean end in binary and armor; a read failure inside the skipped rest is reported.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "run/mapping_run.h"
#include "test_support.h"

namespace {

const std::string FIXTURES = VEVODA_TESTS_DIR "/fixtures/mends/";

struct Mapped {
    RunEnd end;
    std::string out;
};

Mapped mapPath(const std::string& path, int type) {
    RunRequest request;
    request.path = path;
    request.fileTypeIndex = type;
    StringSink sink;
    RunEnd end = runMapping(request, sink, RunHooks{});
    return {end, sink.text()};
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const char* const COMPRESSED_LINES = "packet has indeterminate length\n"
                                     "Tag(8): Compressed Data Packet\n"
                                     "Compress Algorithm(1):   ZIP\n";

// While the rest of the packet is skipped, the reader checks the armor checksum.
const char* const ARMOR_END = "\nget_B64_chunk: detected CRC\n"
                              "get_B64_chunk computed CRC 0x008D0B22 (9243426) matched that in "
                              "message\n"
                              "-----END PGP MESSAGE-----\nclosing file\n";

struct StreamCase {
    const char* name;
    const char* file;
    int type;
    const char* tail;
};

class CompressedStreamTest : public testing::TestWithParam<StreamCase> {};

TEST_P(CompressedStreamTest, EndsCleanly) {
    Mapped m = mapPath(FIXTURES + GetParam().file, GetParam().type);
    EXPECT_EQ(m.end, RunEnd::Clean) << m.out;
    std::string tail = std::string(COMPRESSED_LINES) + GetParam().tail;
    ASSERT_GE(m.out.size(), tail.size());
    EXPECT_EQ(m.out.substr(m.out.size() - tail.size()), tail);
}

INSTANTIATE_TEST_SUITE_P(
    Mends, CompressedStreamTest,
    testing::Values(StreamCase{"binary", "signed-z1.gpg", 1, "closing file\n"},
                    StreamCase{"binary_dynamic", "signed-z1.gpg", 0, "closing file\n"},
                    StreamCase{"armor", "signed-z1.asc", 2, ARMOR_END},
                    StreamCase{"armor_dynamic", "signed-z1.asc", 0, ARMOR_END}),
    [](const testing::TestParamInfo<StreamCase>& info) { return info.param.name; });

// The end of the input inside the skipped rest ends the packet without a message.
TEST(CompressedStream, TruncatedCopyEndsAtTheEndOfTheInput) {
    std::string whole = readText(FIXTURES + "signed-z1.gpg");
    std::string path = tempPath("truncated-z1.gpg");
    writeFile(path, whole.substr(0, 25000));
    Mapped m = mapPath(path, 1);
    EXPECT_EQ(m.end, RunEnd::Clean);
    EXPECT_EQ(m.out.substr(m.out.size() - 13), "closing file\n");
}

// A bad armor line beyond the first 20000 octets is a read failure of the skip.
TEST(CompressedStream, ArmorErrorInTheSkippedRestIsReported) {
    std::string text = readText(FIXTURES + "signed-z1.asc");
    // Line 450 of the file lies well past 20000 decoded octets (48 a line); put a tab into it.
    size_t at = 0;
    for (int line = 0; line < 449; ++line)
        at = text.find('\n', at) + 1;
    text[at + 10] = '\t';
    std::string path = tempPath("bad-line-z1.asc");
    writeFile(path, text);
    Mapped m = mapPath(path, 2);
    EXPECT_EQ(m.end, RunEnd::MapError);
    size_t formatted = m.out.find(COMPRESSED_LINES);
    ASSERT_NE(formatted, std::string::npos) << m.out;
    EXPECT_NE(m.out.find("\n*** Error consuming excess packet\ngetBytes returned ", formatted),
              std::string::npos)
        << m.out;
    EXPECT_NE(m.out.find("unexpected read termination: status is IO_DATA_ERROR, not EOF\n"
                         "closing file\n"),
              std::string::npos);
}

} // namespace
