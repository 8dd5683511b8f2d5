// Field formatters: calendar dates, expiration periods, key IDs, the error report, MPI lengths.
#include <gtest/gtest.h>

#include "formatters/mpi_formats.h"
#include "packet_body.h"

namespace {

struct TimestampCase {
    const char* name;
    uint32_t t;
    const char* line;
};

class TimestampTest : public testing::TestWithParam<TimestampCase> {};

TEST_P(TimestampTest, PrintsTheCalendarLine) {
    TestMapper mapper;
    PacketRecord pr{};
    pr.timestamp = GetParam().t;
    mapper.formatTimestamp(pr);
    EXPECT_EQ(mapper.out, GetParam().line);
    // formatTimestamp leaves pr.timestamp as it was; formatExpiration, by contrast, overwrites it.
    EXPECT_EQ(pr.timestamp, GetParam().t);
}

// Worked case: 68169600 / 86400 = 789 days. 1970 and 1971 take 730, leaving day 60 of 1972, which
// is 29 February. 789 mod 7 = 5 days after a Thursday gives Tuesday. The 2^31 and 2^32 - 1 rows
// show that the value is read unsigned.
INSTANTIATE_TEST_SUITE_P(
    Calendar, TimestampTest,
    testing::Values(
        TimestampCase{"epoch", 0, "Timestamp  1 January 1970 Thursday 00:00:00\n"},
        TimestampCase{"last_second_of_day_one", 86399,
                      "Timestamp  1 January 1970 Thursday 23:59:59\n"},
        TimestampCase{"leap_day_1972", 68169600, "Timestamp  29 February 1972 Tuesday 00:00:00\n"},
        // The last day of a leap year, and the last day of a four-year cycle.
        TimestampCase{"end_of_1972", 94608000, "Timestamp  31 December 1972 Sunday 00:00:00\n"},
        TimestampCase{"start_of_1973", 94694400, "Timestamp  1 January 1973 Monday 00:00:00\n"},
        TimestampCase{"end_of_cycle_1973", 126230399,
                      "Timestamp  31 December 1973 Monday 23:59:59\n"},
        TimestampCase{"leap_day_2000", 951782400, "Timestamp  29 February 2000 Tuesday 00:00:00\n"},
        TimestampCase{"one_billion", 1000000000, "Timestamp  9 September 2001 Sunday 01:46:40\n"},
        TimestampCase{"int32_max", 2147483647, "Timestamp  19 January 2038 Tuesday 03:14:07\n"},
        TimestampCase{"top_bit_set", 2147483648u, "Timestamp  19 January 2038 Tuesday 03:14:08\n"},
        TimestampCase{"february_28_2100", 4107456000u,
                      "Timestamp  28 February 2100 Sunday 00:00:00\n"},
        // 2100 counts as a leap year: 1 March of the Gregorian calendar shows as 29 February.
        TimestampCase{"february_29_2100", 4107542400u,
                      "Timestamp  29 February 2100 Monday 00:00:00\n"},
        TimestampCase{"uint32_max", 4294967295u, "Timestamp  6 February 2106 Sunday 06:28:15\n"}),
    [](const testing::TestParamInfo<TimestampCase>& info) { return info.param.name; });

struct ExpirationCase {
    const char* name;
    uint32_t base;
    uint32_t period;
    // formatExpiration stores base + period here.
    uint32_t after; // timestamp afterwards
    const char* text;
};

class ExpirationTest : public testing::TestWithParam<ExpirationCase> {};

TEST_P(ExpirationTest, PrintsPeriodAndEndMoment) {
    const ExpirationCase& c = GetParam();
    TestMapper mapper;
    PacketRecord pr{};
    pr.timestamp = c.base;
    pr.period = c.period;
    // A nonzero period prints as days and h:m:s, then the end moment through the timestamp line. A
    // zero period prints one line and leaves the timestamp as it was.
    mapper.formatExpiration(pr);
    EXPECT_EQ(mapper.out, c.text);
    EXPECT_EQ(pr.timestamp, c.after);
}

// 86399 s is 0 days 23:59:59, and 63072000 / 86400 = 730 days. For the wrap, 4294967295 + 86401 =
// 2^32 + 86400, which keeps 86400. For the largest period, 49710 * 86400 = 4294944000, and the
// remaining 23295 s is 06:28:15.
INSTANTIATE_TEST_SUITE_P(
    Periods, ExpirationTest,
    testing::Values(ExpirationCase{"zero_does_not_expire", 1000000000, 0, 1000000000,
                                   "Expiration time is 0, does not expire\n"},
                    ExpirationCase{"just_under_a_day", 1000000000, 86399, 1000086399,
                                   "Expiration period 0 days 23:59:59\n"
                                   "Timestamp  10 September 2001 Monday 01:46:39\n"},
                    ExpirationCase{"two_years_from_zero", 0, 63072000, 63072000,
                                   "Expiration period 730 days 00:00:00\n"
                                   "Timestamp  1 January 1972 Saturday 00:00:00\n"},
                    // The sum carries past 2^32 and wraps to the second day of 1970.
                    ExpirationCase{"wraps_past_2106", 4294967295u, 86401, 86400,
                                   "Expiration period 1 days 00:00:01\n"
                                   "Timestamp  2 January 1970 Friday 00:00:00\n"},
                    ExpirationCase{"largest_period", 0, 4294967295u, 4294967295u,
                                   "Expiration period 49710 days 06:28:15\n"
                                   "Timestamp  6 February 2106 Sunday 06:28:15\n"}),
    [](const testing::TestParamInfo<ExpirationCase>& info) { return info.param.name; });

TEST(KeyId, PrintsEightOctetsThenTheLowHalf) {
    TestMapper mapper;
    PacketRecord pr{};
    // The last octet 0x0F prints as "0F", so each octet is printed as two hex digits.
    const uint8_t id[8] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0x0F};
    memcpy(pr.keyId, id, 8);
    mapper.formatKeyId(pr);
    // The part in parentheses is the last four octets.
    EXPECT_EQ(mapper.out, "Key-ID: 0x123456789ABCDE0F (0x9ABCDE0F)\n");
}

TEST(ErrMsgRet, PrintsBothLinesAndReturnsTheCode) {
    TestMapper mapper;
    // The code passed in comes back unchanged, and two lines are printed: one with the code, one
    // with the message.
    EXPECT_EQ(mapper.ErrMsgRet(-3, "*** Warning: version error"), -3);
    EXPECT_EQ(mapper.out, "ErrMsgRet: called with rc=-3\nErrMsgRet: *** Warning: version error\n");
}

// index is where the two-octet bit count starts. bits is that count read big-endian, bytes is
// (bits + 7) / 8, and total adds the 2 prefix octets. For 0x03FF: 1023 bits, 1030 / 8 = 128 bytes,
// 130 total; for 0xFFFF: 65542 / 8 = 8192.
struct MpiLengthCase {
    const char* name;
    Bytes body;
    uint32_t index;
    uint32_t bits, bytes, total;
};

class MpiLengthTest : public testing::TestWithParam<MpiLengthCase> {};

TEST_P(MpiLengthTest, ReadsTheBitCountAndLeavesTheIndex) {
    const MpiLengthCase& c = GetParam();
    TestMapper mapper;
    PacketBody body(6, c.body);
    body.pr.index = c.index;
    mapper.readMpiLength(body.pr);
    EXPECT_EQ(body.pr.mpiBits, c.bits);
    EXPECT_EQ(body.pr.mpiBytes, c.bytes);
    EXPECT_EQ(body.pr.mpiTotal, c.total);
    // readMpiLength does not move index, so a caller must advance it past mpiTotal itself.
    EXPECT_EQ(body.pr.index, c.index);
    EXPECT_EQ(mapper.out, "");
}

// In half_held, index 2 reads 0x01 and the missing second octet as 0, so 0x0100 = 256 bits, 32
// bytes, 34 total. In past_the_end, both octets read as 0.
INSTANTIATE_TEST_SUITE_P(
    Mpi, MpiLengthTest,
    testing::Values(MpiLengthCase{"bits_2048", hexBytes("0800"), 0, 2048, 256, 258},
                    MpiLengthCase{"bits_1023", hexBytes("AA 03FF"), 1, 1023, 128, 130},
                    MpiLengthCase{"one_bit", hexBytes("0001"), 0, 1, 1, 3},
                    MpiLengthCase{"largest", hexBytes("FFFF"), 0, 65535, 8192, 8194},
                    MpiLengthCase{"zero", hexBytes("0000"), 0, 0, 0, 2},
                    // Octets past the held size read as 0.
                    MpiLengthCase{"half_held", hexBytes("00 00 01"), 2, 256, 32, 34},
                    MpiLengthCase{"past_the_end", hexBytes("01"), 5, 0, 0, 2}),
    [](const testing::TestParamInfo<MpiLengthCase>& info) { return info.param.name; });

// The line of a 2048-bit modulus whose length prefix is at offset 10.
TEST(MpiLine, ShowsBitsBytesAndOffset) {
    TestMapper mapper;
    Bytes bytes(10, 0x00);
    bytes.push_back(0x08);
    bytes.push_back(0x00);
    PacketBody body(6, bytes);
    body.pr.index = 10;
    mapper.readMpiLength(body.pr);
    const PacketRecord& pr = body.pr;
    // Each format takes bits and bytes twice, once in hex and once in decimal. The offset goes in
    // as size_t here and as int in the next call, and the expected text fixes the spacing each
    // format prints.
    mapper.print(MPI_FMT_RSA_MODULUS, pr.mpiBits, pr.mpiBits, pr.mpiBytes, pr.mpiBytes,
                 size_t{pr.index});
    mapper.print(MPI_FMT_GROUP_ORDER, pr.mpiBits, pr.mpiBits, pr.mpiBytes, pr.mpiBytes,
                 static_cast<int>(pr.index));
    EXPECT_EQ(
        mapper.out,
        "(MPI) modulus  length  0x0800  2048 (bits)  0x0100   256 (bytes)  at +10\n"
        "(MPI) group order      length  0x0800  2048 (bits)  0x0100   256 (bytes)  at +10U\n");
}

struct LeftmostCase {
    const char* name;
    uint32_t bits;
    uint8_t leftmost;
    const char* text;
};

class LeftmostByteTest : public testing::TestWithParam<LeftmostCase> {};

TEST_P(LeftmostByteTest, WarnsWhenTheTopBitDisagrees) {
    TestMapper mapper;
    // The top set bit of the leftmost byte must sit at position (bits - 1) mod 8; a bit count of 0
    // never warns.
    mapper.checkMpiLeftmostByte(GetParam().bits, GetParam().leftmost);
    EXPECT_EQ(mapper.out, GetParam().text);
}

// For 1024 bits, (1023 mod 8) = 7, so 0x80 passes and 0x7F warns. For 1023 bits the position is 6,
// so 0x7F passes. For 9 bits and for 1 bit the position is 0, so only 0x01 passes, and 0x00, 0x02
// and 0x03 warn.
INSTANTIATE_TEST_SUITE_P(
    Mpi, LeftmostByteTest,
    testing::Values(LeftmostCase{"no_bits", 0, 0xFF, ""},
                    LeftmostCase{"bits_1023_top_bit_6", 1023, 0x7F, ""},
                    LeftmostCase{"bits_1024_top_bit_6", 1024, 0x7F,
                                 "Warning: MPI not formed correctly, leftmost byte 0x7F\n"},
                    LeftmostCase{"bits_1024_top_bit_7", 1024, 0x80, ""},
                    LeftmostCase{"one_bit_of_one", 1, 0x01, ""},
                    LeftmostCase{"one_bit_of_zero", 1, 0x00,
                                 "Warning: MPI not formed correctly, leftmost byte 0x00\n"},
                    LeftmostCase{"one_bit_of_two", 1, 0x02,
                                 "Warning: MPI not formed correctly, leftmost byte 0x02\n"},
                    LeftmostCase{"bits_9_of_one", 9, 0x01, ""},
                    LeftmostCase{"bits_9_of_three", 9, 0x03,
                                 "Warning: MPI not formed correctly, leftmost byte 0x03\n"}),
    [](const testing::TestParamInfo<LeftmostCase>& info) { return info.param.name; });

} // namespace
