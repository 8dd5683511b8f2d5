// Block reading, line reading and the open-failure report.
#include <gtest/gtest.h>

#include "test_support.h"

namespace {

// get_BIN returns -1 at end of file and leaves IO_EOF in the record; with OPT_DEBUG_IO, the single
// read request and the end of file are traced.
TEST(BinaryReader, EmptyFileEndsWithEofAndItsDebugTrace) {
    TestMapper mapper;
    TestInput in(Bytes{});
    in.pr().options = OPT_DEBUG_IO;
    uint8_t dest[4];
    size_t count = 0;
    EXPECT_EQ(mapper.get_BIN(in.pr(), in.ir(), dest, 4, &count), -1);
    EXPECT_EQ(in.ir().status, IO_EOF);
    EXPECT_EQ(mapper.out, "do_read: read request 1\ndo_read: *** read EOF ***\n");
}

// A request is answered from one block only. Here the first block holds 40000 octets: 39998 come
// out first, a request for 3 gets the 2 still left, and the next request reads the second block,
// whose single octet is the one at offset 40000.
TEST(BinaryReader, RequestAcrossTheBlockBoundaryIsAnsweredShortThenCompleted) {
    TestMapper mapper;
    TestInput in(countingBytes(40001));
    std::vector<uint8_t> dest(40001);
    size_t count = 0;
    ASSERT_EQ(mapper.get_BIN(in.pr(), in.ir(), dest.data(), 39998, &count), 0);
    EXPECT_EQ(count, 39998u);
    ASSERT_EQ(mapper.get_BIN(in.pr(), in.ir(), dest.data(), 3, &count), 0);
    EXPECT_EQ(count, 2u); // what is left of the first block
    ASSERT_EQ(mapper.get_BIN(in.pr(), in.ir(), dest.data(), 3, &count), 0);
    EXPECT_EQ(count, 1u);
    // The octet at offset 40000, compared as its low eight bits.
    EXPECT_EQ(dest[0], static_cast<uint8_t>(40000));
    // Two requests, one for each block read.
    EXPECT_EQ(in.ir().requests, 2u);
    EXPECT_EQ(mapper.get_BIN(in.pr(), in.ir(), dest.data(), 1, &count), -1);
    EXPECT_EQ(in.ir().status, IO_EOF);
    // Without debug options, nothing is written, even at the block boundary.
    EXPECT_EQ(mapper.out, "");
}

// getBytes keeps calling for more across the block boundary until all 40001 octets have arrived.
TEST(BinaryReader, WholeFileThroughGetBytes) {
    TestMapper mapper;
    TestInput in(countingBytes(40001));
    std::vector<uint8_t> dest(40001);
    size_t count = 0;
    EXPECT_EQ(mapper.getBytes(in.pr(), in.ir(), dest.data(), 40001, &count), 0);
    EXPECT_EQ(dest, countingBytes(40001));
}

// A null destination skips octets: the next read continues after them.
TEST(BinaryReader, NullDestinationSkipsOctets) {
    TestMapper mapper;
    TestInput in(countingBytes(45000));
    size_t count = 0;
    // Skips 44990 octets, crossing the first block boundary, and still reports them in count.
    EXPECT_EQ(mapper.getBytes(in.pr(), in.ir(), nullptr, 44990, &count), 0);
    EXPECT_EQ(count, 44990u);
    uint8_t next[4] = {};
    EXPECT_EQ(mapper.getBytes(in.pr(), in.ir(), next, 4, &count), 0);
    EXPECT_EQ(next[0], static_cast<uint8_t>(44990));
    EXPECT_EQ(next[3], static_cast<uint8_t>(44993));
}

struct LineCase {
    const char* name;
    std::string text;
    // 0 when a line was read, -1 at end of file or when a line is too long.
    int rc;
    // Length of the line left in the buffer, without its newline or a CR just before it.
    size_t count;
    int32_t status;
    std::string line; // the line left in the buffer, when rc is 0
};

class LineReaderTest : public testing::TestWithParam<LineCase> {};

TEST_P(LineReaderTest, ReadsOneLine) {
    const LineCase& c = GetParam();
    TestMapper mapper;
    TestInput in(c.text, &CLYNPGPMap::get_BIN);
    // Count is checked only in cases where rc is 0, so this value stays unused otherwise.
    size_t count = 12345;
    EXPECT_EQ(mapper.do_gets(in.pr(), in.ir(), &count), c.rc);
    EXPECT_EQ(in.ir().status, c.status);
    // Each do_gets call counts as exactly one request, however long the line.
    EXPECT_EQ(in.ir().requests, 1u);
    if (c.rc == 0) {
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(in.ir().buffer)), c.line);
    }
}

const std::string x39998(39998, 'x');
const std::string x39999(39999, 'x');

// A CR is dropped only when it comes right before a newline. 39998 characters plus a newline fit,
// while 39999 plus a newline are too long, but 39999 with no newline at all are accepted.
INSTANTIATE_TEST_SUITE_P(
    LineReader, LineReaderTest,
    testing::Values(LineCase{"plain", "abc\ndef\n", 0, 3, OK, "abc"},
                    LineCase{"crlf", "abc\r\n", 0, 3, OK, "abc"},
                    LineCase{"cr_last_line_kept", "abc\r", 0, 4, OK, "abc\r"},
                    LineCase{"empty_line", "\nabc\n", 0, 0, OK, ""},
                    LineCase{"last_line_without_newline", "abcd", 0, 4, OK, "abcd"},
                    LineCase{"longest_line", x39998 + "\n", 0, 39998, OK, x39998},
                    LineCase{"line_too_long", x39999 + "\n", -1, 0, IO_DATA_ERROR, ""},
                    LineCase{"longest_last_line", x39999, 0, 39999, OK, x39999},
                    LineCase{"eof", "", -1, 0, IO_EOF, ""}),
    [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

// A line that is too long gets one overflow message. A final line without a newline also gets a
// notice and an echo of the line, both written even without debug options, alongside the debug
// traces.
TEST(LineReader, MessagesOfOverflowAndDebugTraces) {
    {
        TestMapper mapper;
        TestInput in(x39999 + "\n", &CLYNPGPMap::get_BIN);
        size_t count;
        mapper.do_gets(in.pr(), in.ir(), &count);
        EXPECT_EQ(mapper.out,
                  "do_gets: overflow - new-line not last character, more data available\n");
    }
    {
        TestMapper mapper;
        TestInput in(std::string("abcd"), &CLYNPGPMap::get_BIN);
        in.pr().options = OPT_DEBUG_IO;
        size_t count;
        mapper.do_gets(in.pr(), in.ir(), &count);
        EXPECT_EQ(mapper.out, "debug(do_gets:): read request 1\n"
                              "debug(do_gets:): strlen 4 \n"
                              "do_gets: file did not terminate with new-line character\n"
                              "do_gets: read 4 bytes\n"
                              "abcd\n"
                              "debug(do_gets:): read 4 bytes\n"
                              "debug(do_gets:): abcd\n");
    }
    {
        TestMapper mapper;
        TestInput in(std::string(""), &CLYNPGPMap::get_BIN);
        in.pr().options = OPT_DEBUG_IO;
        size_t count;
        mapper.do_gets(in.pr(), in.ir(), &count);
        EXPECT_EQ(mapper.out, "debug(do_gets:): read request 1\ndo_gets: *** read EOF ***\n");
    }
}

// The empty second line counts as a request, and so does the call that meets end of file.
TEST(LineReader, RequestsCountEveryLine) {
    TestMapper mapper;
    TestInput in(std::string("a\n\nb\n"), &CLYNPGPMap::get_BIN);
    size_t count;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(mapper.do_gets(in.pr(), in.ir(), &count), 0);
    EXPECT_EQ(in.ir().requests, 3u);
    EXPECT_EQ(mapper.do_gets(in.pr(), in.ir(), &count), -1);
    EXPECT_EQ(in.ir().requests, 4u);
}

struct OpenErrorCase {
    int error;
    uint32_t reason;
    const char* out;
};

class OpenErrorTest : public testing::TestWithParam<OpenErrorCase> {};

TEST_P(OpenErrorTest, ExplainsTheFailure) {
    TestMapper mapper;
    // The prefix passed in starts the first line of every report.
    mapper.report_open_error("vevoda:", GetParam().error, GetParam().reason);
    EXPECT_EQ(mapper.out, GetParam().out);
}

// Error 2 gives only "file does not exist". Other errors print errno and the reason in hex, and
// the reasons 0x00010403 and 0x0641 each add a further line.
INSTANTIATE_TEST_SUITE_P(
    FileAccess, OpenErrorTest,
    testing::Values(OpenErrorCase{2, 2, "vevoda: file does not exist\n"},
                    OpenErrorCase{13, 13,
                                  "vevoda: unable to open file, errno=13 errnojr=0x0000000D\n"},
                    OpenErrorCase{13, 0x00010403,
                                  "vevoda: unable to open file, errno=13 errnojr=0x00010403\n"
                                  "make sure file is not allocated in MVS\n"},
                    OpenErrorCase{5, 0x0641,
                                  "vevoda: unable to open file, errno=5 errnojr=0x00000641\n"
                                  "file does not exist\n"}),
    [](const testing::TestParamInfo<OpenErrorCase>& info) {
        // Names use the decimal values, so 0x0641 appears as reason_1601.
        return "errno_" + std::to_string(info.param.error) + "_reason_" +
               std::to_string(info.param.reason);
    });

} // namespace
