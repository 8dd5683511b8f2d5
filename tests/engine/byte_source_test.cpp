// getBytes over a scripted reader, and reportGetBytes.
#include <algorithm>

#include <gtest/gtest.h>

#include "test_support.h"

namespace {

// Delivers `perCall` octets per call from `available`, then stops with `endStatus`.
class ScriptedMapper : public TestMapper {
  public:
    // Fills `dest` with consecutive values from `next`, starting at 1, across calls, so after any
    // number of calls dest[i] must be i + 1. Once `available` is used up, it sets the input status
    // to `endStatus` and returns -1 without touching `count`.
    int scripted(PacketRecord&, InputRecord& ir, uint8_t* dest, size_t wanted, size_t* count) {
        ++calls;
        if (available == 0) {
            ir.status = endStatus;
            return -1;
        }
        // For example, perCall 2 and 7 wanted over 9 available gives calls of 2, 2, 2 and then 1.
        size_t n = std::min({perCall, wanted, available});
        for (size_t i = 0; i < n; ++i)
            dest[i] = static_cast<uint8_t>(next++);
        available -= n;
        *count = n;
        return 0;
    }
    size_t perCall = 3;
    size_t available = 3;
    int32_t endStatus = IO_EOF;
    int calls = 0;
    int next = 1;
};

// `rc` is getBytes' expected return value. A `count` of 999 means getBytes must leave the caller's
// count unwritten.
struct GetBytesCase {
    const char* name;
    size_t perCall, available, wanted;
    int32_t startStatus, endStatus;
    int rc;
    size_t count; // expected count when written
    int32_t status;
    const char* out;
};

class GetBytesTest : public testing::TestWithParam<GetBytesCase> {};

TEST_P(GetBytesTest, DeliversOrReports) {
    const GetBytesCase& c = GetParam();
    ScriptedMapper mapper;
    mapper.perCall = c.perCall;
    mapper.available = c.available;
    mapper.endStatus = c.endStatus;
    RunRecords rec;
    rec.input.reader = static_cast<Reader>(&ScriptedMapper::scripted);
    rec.input.status = c.startStatus;
    uint8_t dest[16] = {};
    // Starting at 999 lets the cases that expect 999 show that count was not written.
    size_t count = 999;
    EXPECT_EQ(mapper.getBytes(rec.packet, rec.input, dest, c.wanted, &count), c.rc);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(rec.input.status, c.status);
    EXPECT_EQ(mapper.out, c.out);
    // The octets are checked only on full success; the other cases deliver fewer than `wanted`, or
    // none.
    if (c.rc == 0) {
        for (size_t i = 0; i < c.wanted; ++i)
            EXPECT_EQ(dest[i], i + 1);
    }
}

// If fewer octets arrive than wanted, getBytes returns 1 with the end status. If none arrive, it
// returns -2 at end of file and -1 on an error. Asking for 0 octets, or for 0x80000000, which is
// printed as the int -2147483648, returns -1 with IO_DATA_ERROR and prints a message.
INSTANTIATE_TEST_SUITE_P(
    ByteSource, GetBytesTest,
    testing::Values(GetBytesCase{"exact", 3, 3, 3, OK, IO_EOF, 0, 3, OK, ""},
                    GetBytesCase{"several_calls", 2, 9, 7, OK, IO_EOF, 0, 7, OK, ""},
                    GetBytesCase{"short", 3, 3, 5, OK, IO_EOF, 1, 3, IO_EOF, ""},
                    GetBytesCase{"eof_nothing", 3, 0, 5, OK, IO_EOF, -2, 999, IO_EOF, ""},
                    GetBytesCase{"error_nothing", 3, 0, 5, OK, IO_ERROR, -1, 999, IO_ERROR, ""},
                    GetBytesCase{"end_of_message_on_entry", 3, 3, 1, END_OF_MESSAGE, IO_EOF, -1,
                                 999, END_OF_MESSAGE, ""},
                    GetBytesCase{"zero_wanted", 3, 3, 0, OK, IO_EOF, -1, 999, IO_DATA_ERROR,
                                 "getBytes: error - called for 0 bytes\n"},
                    GetBytesCase{"too_many_wanted", 3, 3, 0x80000000u, OK, IO_EOF, -1, 999,
                                 IO_DATA_ERROR,
                                 "getBytes: error - called for -2147483648 bytes\n"}),
    [](const testing::TestParamInfo<GetBytesCase>& info) { return info.param.name; });

// When the status is not OK on entry, getBytes returns -1 before the reader is ever called, so
// `calls` stays 0.
TEST(ByteSource, StatusNotOkOnEntryNeverCallsTheReader) {
    ScriptedMapper mapper;
    RunRecords rec;
    rec.input.reader = static_cast<Reader>(&ScriptedMapper::scripted);
    rec.input.status = END_OF_MESSAGE;
    uint8_t dest[4];
    size_t count = 0;
    EXPECT_EQ(mapper.getBytes(rec.packet, rec.input, dest, 1, &count), -1);
    EXPECT_EQ(mapper.calls, 0);
}

// reportGetBytes returns its first argument each time. Only 1 (short) and -1 (error) print the
// heading and a line; -2 and 0 print nothing, as the expected `out` shows.
TEST(ByteSource, ReportGetBytesPrintsByResult) {
    TestMapper mapper;
    EXPECT_EQ(mapper.reportGetBytes(1, 5, 2, "*** Heading"), 1);
    EXPECT_EQ(mapper.reportGetBytes(-1, 4, 0, "*** Other"), -1);
    EXPECT_EQ(mapper.reportGetBytes(-2, 4, 0, "*** Silent"), -2);
    EXPECT_EQ(mapper.reportGetBytes(0, 4, 4, "*** Silent"), 0);
    EXPECT_EQ(mapper.out, "\n*** Heading\ngetBytes returned 2 bytes, less than requested number 5\n"
                          "\n*** Other\ngetBytes returned error condition, requested 4\n");
}

} // namespace
