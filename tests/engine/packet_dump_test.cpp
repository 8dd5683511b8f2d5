// dumpData: exact rows, limits of each dump option, and the two character tables.
#include <gtest/gtest.h>

#include "test_support.h"

namespace {

// The title line, with the ASCII, EBCDIC and OFFSET titles placed over their columns in the rows.
const std::string START = "---Start of Packet --- " + std::string(15, ' ') + "ASCII " +
                          std::string(12, ' ') + "EBCDIC " + std::string(10, ' ') + "OFFSET\n";
const std::string END = "---End of Packet ---\n";

// A fresh mapper and zeroed record per call keep each output to this one dump. The check shows
// that dumpData sets TAG_DUMPED, even for no octets.
std::string dump(const Bytes& bytes, uint32_t options) {
    TestMapper mapper;
    PacketRecord pr{};
    pr.options = options;
    mapper.dumpData(pr, bytes.data(), bytes.size());
    EXPECT_TRUE(pr.tagSelection & TAG_DUMPED);
    return mapper.out;
}

// Every dump has the start and end lines, so subtracting 2 leaves one newline per data row.
size_t rows(const std::string& out) {
    return static_cast<size_t>(std::count(out.begin(), out.end(), '\n')) - 2;
}

TEST(PacketDump, EmptyDumpHasOnlyStartAndEnd) {
    EXPECT_EQ(dump({}, 0), START + END);
}

// A row holds 32 hex digits, 3 blanks, 16 ASCII characters, 2 blanks, 16 EBCDIC characters between
// asterisks, and the row's first offset right-aligned in 6 columns.
TEST(PacketDump, FullAndPartialRowsAreExact) {
    EXPECT_EQ(
        dump(countingBytes(16), 0),
        START + "000102030405060708090A0B0C0D0E0F   ................  *................*     0\n" +
            END);
    // 17 octets: the second row has one pair and 30 blanks, one character and 15 blanks.
    Bytes b = countingBytes(16, 0x40);
    // 0xC1 prints as '.' in the ASCII column but as 'A' in the EBCDIC column.
    b.push_back(0xC1);
    EXPECT_EQ(dump(b, 0),
              START +
                  "404142434445464748494A4B4C4D4E4F   @ABCDEFGHIJKLMNO  * .........\".<(+|*     0\n"
                  "C1" +
                  std::string(30, ' ') + "   ." + std::string(15, ' ') + "  *A" +
                  std::string(15, ' ') + "*    16\n" + END);
}

TEST(PacketDump, ColumnsShowAsciiAndEbcdic) {
    // 11 octets give 22 hex digits padded with 10 blanks to 32. In EBCDIC, C1 C2 81 40 show as
    // "ABa ", 4B and 7F as ".\"", and 7E as '='. In ASCII, 40, 4B, 20 and 7E show as '@', 'K', ' '
    // and '~'.
    std::string out = dump(hexBytes("C1C28140 4B 7F 1F 80 FF 20 7E"), 0);
    EXPECT_EQ(out, START + "C1C281404B7F1F80FF207E" + std::string(10, ' ') + "   ...@K.... ~" +
                       std::string(5, ' ') + "  *ABa .\"....=" + std::string(5, ' ') + "*     0\n" +
                       END);
}

// One limit check: dump options, octet count, expected data rows, and the text that must end the
// last row.
struct LimitCase {
    uint32_t options;
    size_t n;
    size_t rows;
    // With no octets there is no row, so the expected text is the end of the title line, "OFFSET".
    const char* lastRowEnd;
};

class DumpLimitTest : public testing::TestWithParam<LimitCase> {};

TEST_P(DumpLimitTest, RowCountAndLastOffset) {
    const LimitCase& c = GetParam();
    std::string out = dump(countingBytes(c.n), c.options);
    EXPECT_EQ(rows(out), c.rows);
    EXPECT_NE(out.find(std::string(c.lastRowEnd) + "\n" + END), std::string::npos);
}

// The default shows 2048 octets, 128 rows, last offset 2032. OPT_DUMP_256 shows 256 octets in 16
// rows. OPT_DUMP_ALL shows all 5000 octets: 312 full rows plus one of 8, so 313 rows ending at
// offset 4992.
INSTANTIATE_TEST_SUITE_P(PacketDump, DumpLimitTest,
                         testing::Values(LimitCase{0, 5000, 128, "*  2032"},
                                         LimitCase{OPT_DUMP_256, 5000, 16, "*   240"},
                                         LimitCase{OPT_DUMP_ALL, 5000, 313, "*  4992"},
                                         LimitCase{0, 16, 1, "*     0"},
                                         LimitCase{OPT_DUMP_256, 17, 2, "*    16"},
                                         LimitCase{OPT_DUMP_ALL, 0, 0, "OFFSET"}),
                         [](const testing::TestParamInfo<LimitCase>& info) {
                             // Names join the options value and octet count, so no two cases may
                             // share both.
                             return "options_" + std::to_string(info.param.options) + "_octets_" +
                                    std::to_string(info.param.n);
                         });

// At the cap and one octet past it, the dump ends on the row of octets cap-16 .. cap-1
// (F0..FF of the counting bytes) and then the end line; the extra octet is never shown.
struct CapCase {
    uint32_t options;
    size_t cap;
    const char* lastRow;
};

class DumpCapTest : public testing::TestWithParam<CapCase> {};

TEST_P(DumpCapTest, EndsOnTheExactLastRowAtTheCapAndPastIt) {
    const CapCase& c = GetParam();
    const std::string tail = std::string(c.lastRow) + "\n" + END;
    // Checks exactly at the cap and one octet past it.
    for (size_t n : {c.cap, c.cap + 1}) {
        std::string out = dump(countingBytes(n), c.options);
        // 256 / 16 = 16 rows and 2048 / 16 = 128 rows: no partial row is started for the extra
        // octet.
        EXPECT_EQ(rows(out), c.cap / 16) << n;
        ASSERT_GE(out.size(), tail.size()) << n;
        EXPECT_EQ(out.substr(out.size() - tail.size()), tail) << n;
    }
    // Comparing whole outputs shows the extra octet changes no line at all, including the title
    // and end lines.
    EXPECT_EQ(dump(countingBytes(c.cap + 1), c.options), dump(countingBytes(c.cap), c.options));
}

INSTANTIATE_TEST_SUITE_P(
    PacketDump, DumpCapTest,
    testing::Values(
        CapCase{OPT_DUMP_256, 256,
                "F0F1F2F3F4F5F6F7F8F9FAFBFCFDFEFF   ................  *0123456789......*   240"},
        CapCase{0, 2048,
                "F0F1F2F3F4F5F6F7F8F9FAFBFCFDFEFF   ................  *0123456789......*  2032"}),
    [](const testing::TestParamInfo<CapCase>& info) {
        return "cap_" + std::to_string(info.param.cap);
    });

TEST(PacketDump, LastPartialRowOfDumpAllHoldsEightOctets) {
    // 5000 = 312 * 16 + 8, so the last row holds 8 octets. ASCII shows them all as '.', while
    // EBCDIC shows 0x81 through 0x87 as a through g.
    std::string out = dump(countingBytes(5000), OPT_DUMP_ALL);
    // 4992 = 0x1380: octets 80..87.
    EXPECT_NE(out.find("\n8081828384858687" + std::string(16, ' ') + "   ........" +
                       std::string(8, ' ') + "  *.abcdefg" + std::string(8, ' ') + "*  4992\n"),
              std::string::npos);
}

TEST(CharTables, EbcdicTableHasItsNinetyFourCharacters) {
    // Counts entries other than '.'. An entry that really maps to '.' (0x4B shows as '.' in the
    // dump above) is not counted.
    int printable = 0;
    for (int c = 0; c < 256; ++c)
        if (EBCDIC_TO_PRINTABLE[c] != '.')
            ++printable;
    EXPECT_EQ(printable, 94);
    // 0x4A and 0x7F both map to '"', so the table is not one-to-one.
    EXPECT_EQ(EBCDIC_TO_PRINTABLE[0x4A], '"');
    EXPECT_EQ(EBCDIC_TO_PRINTABLE[0x5F], '^');
    EXPECT_EQ(EBCDIC_TO_PRINTABLE[0x6A], 'j');
    EXPECT_EQ(EBCDIC_TO_PRINTABLE[0x7F], '"');
    EXPECT_EQ(EBCDIC_TO_PRINTABLE[0xE0], '\\');
    EXPECT_EQ(EBCDIC_TO_PRINTABLE[0xE1], '.');
    EXPECT_EQ(EBCDIC_TO_PRINTABLE[0xA9], 'z');
    EXPECT_EQ(EBCDIC_TO_PRINTABLE[0xF9], '9');
    EXPECT_EQ(EBCDIC_TO_PRINTABLE[0xBA], '.');
    EXPECT_EQ(EBCDIC_TO_PRINTABLE[0xB0], '.');
    // BYTE_TO_PRINTABLE keeps exactly 0x20 through 0x7E and maps every other value, 0x7F included,
    // to '.'.
    for (int c = 0; c < 256; ++c)
        EXPECT_EQ(BYTE_TO_PRINTABLE[c], (c >= 0x20 && c < 0x7F) ? c : '.') << c;
}

} // namespace
