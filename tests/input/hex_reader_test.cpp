// Hexadecimal text: records of character pairs, their errors with record numbers, and hex text of
// GnuPG output mapped against the binary file.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>

#include "input/text_readers.h"

using namespace std::string_literals;

namespace {

// Produces two lowercase digits per byte and puts the separator only between pairs, so an empty
// byte list gives an empty string and {0x41, 0x42} with a blank gives "41 42".
std::string hexText(const Bytes& bytes, const char* separator = "") {
    std::string text;
    char pair[3];
    for (uint8_t b : bytes) {
        snprintf(pair, sizeof pair, "%02x", b);
        if (!text.empty())
            text += separator;
        text += pair;
    }
    return text;
}

// Tries all 256 character values. A valid digit must convert to its position in "0123456789abcdef"
// after lowering its case, and anything else must return -1 and print its value as two uppercase
// hex digits, for example 'G' gives 0x47.
TEST(HexReader, EveryCharacterValue) {
    const std::string digits = "0123456789abcdef";
    for (int v = 0; v < 256; ++v) {
        TestMapper mapper;
        char c = static_cast<char>(v);
        size_t expected = digits.find(static_cast<char>(tolower(v)));
        if (v == 0 || expected == std::string::npos) {
            char message[64];
            snprintf(message, sizeof message, "do_C2X_x2c: - invalid character 0x%02X\n", v);
            EXPECT_EQ(mapper.do_C2X_x2c(c), -1) << v;
            EXPECT_EQ(mapper.out, message);
        } else {
            EXPECT_EQ(mapper.do_C2X_x2c(c), static_cast<int>(expected)) << v;
            EXPECT_EQ(mapper.out, "");
        }
    }
}

struct HexCase {
    const char* name;
    std::string text;
    Bytes bytes;
    int32_t status;
    std::string out;
};

class HexRecordTest : public testing::TestWithParam<HexCase> {};

// Drains get_C2X_record five bytes at a time, so one decoded record is handed out over several
// calls.
TEST_P(HexRecordTest, DeliversBytesAndMessages) {
    const HexCase& c = GetParam();
    TestMapper mapper;
    TestInput in(c.text, &CLYNPGPMap::get_C2X_record);
    Drained d = drainReader(mapper, in);
    EXPECT_EQ(d.bytes, c.bytes);
    EXPECT_EQ(d.status, c.status);
    EXPECT_EQ(mapper.out, c.out);
}

// ABC is the decoding of "414243", the text most cases are built around.
const Bytes ABC = {0x41, 0x42, 0x43};
const std::string RECORD = "get_C2X_record: ";

// A record may hold 512 pair characters (256 bytes), blanks not counted; one more character makes
// it too long. An odd count at line end is reported as overflow, a lone character before a blank
// as unpaired, and a bad digit names its place in the pair as (1) or (2). Bytes from earlier
// records stay delivered, but the failing record's bytes are dropped. Empty lines still count
// toward record numbers, so "42 4" on the fifth line reports record 5.
INSTANTIATE_TEST_SUITE_P(
    HexReader, HexRecordTest,
    testing::Values(
        HexCase{"pairs_together", "414243\n", ABC, IO_EOF, ""},
        HexCase{"pairs_between_blanks", "41 42 43\n", ABC, IO_EOF, ""},
        HexCase{"lower_and_upper_case", "4a4B4c\nfF\n", {0x4A, 0x4B, 0x4C, 0xFF}, IO_EOF, ""},
        HexCase{"empty_and_blank_lines_skipped", "\n41\n   \n\n42 43\n\n", ABC, IO_EOF, ""},
        HexCase{"leading_and_trailing_blanks", "   41  4243   \n", ABC, IO_EOF, ""},
        HexCase{"crlf_line_ends", "4142\r\n43\r\n", ABC, IO_EOF, ""},
        HexCase{"last_record_without_new_line", "4142\n43", ABC, IO_EOF, ""},
        HexCase{"record_of_512_characters", hexText(countingBytes(256, 7)) + "\n",
                countingBytes(256, 7), IO_EOF, ""},
        HexCase{"blanks_are_not_counted", hexText(countingBytes(256), "   ") + "\n",
                countingBytes(256), IO_EOF, ""},
        HexCase{"record_of_513_characters",
                hexText(countingBytes(256)) + "0\n",
                {},
                IO_DATA_ERROR,
                RECORD + "line on record number 1 is too long\n"},
        HexCase{"odd_character_at_line_end",
                "4142 4\n",
                {},
                IO_DATA_ERROR,
                RECORD + "overflow, record number 1\n"},
        HexCase{"odd_invalid_character_at_line_end",
                "4142G\n",
                {},
                IO_DATA_ERROR,
                RECORD + "overflow, record number 1\n"},
        HexCase{"single_character_before_blank",
                "41 4 42\n",
                {},
                IO_DATA_ERROR,
                RECORD + "unpaired characters, record number 1\n"},
        HexCase{"invalid_first_character",
                "G4\n",
                {},
                IO_DATA_ERROR,
                "do_C2X_x2c: - invalid character 0x47\n" + RECORD +
                    "c2x conversion error (1) on record number 1\n"},
        HexCase{"invalid_second_character",
                "4G\n",
                {},
                IO_DATA_ERROR,
                "do_C2X_x2c: - invalid character 0x47\n" + RECORD +
                    "c2x conversion error (2) on record number 1\n"},
        HexCase{"byte_above_127",
                "4\xE9\n",
                {},
                IO_DATA_ERROR,
                "do_C2X_x2c: - invalid character 0xE9\n" + RECORD +
                    "c2x conversion error (2) on record number 1\n"},
        HexCase{"tab_is_not_a_blank",
                "41\t42\n",
                {},
                IO_DATA_ERROR,
                "do_C2X_x2c: - invalid character 0x09\n" + RECORD +
                    "c2x conversion error (1) on record number 1\n"},
        HexCase{"converted_octets_dropped_on_error",
                "41\n4243 4G\n",
                {0x41},
                IO_DATA_ERROR,
                "do_C2X_x2c: - invalid character 0x47\n" + RECORD +
                    "c2x conversion error (2) on record number 2\n"},
        HexCase{"record_number_counts_empty_lines",
                "41\n\n  \n\n42 4\n",
                {0x41},
                IO_DATA_ERROR,
                RECORD + "overflow, record number 5\n"},
        HexCase{"nul_byte_inside_line",
                "41\0"s + "42\n43\n",
                {},
                IO_DATA_ERROR,
                "do_gets: overflow - new-line not last character, more data available\n"},
        HexCase{"empty_file", "", {}, IO_EOF, ""}),
    [](const testing::TestParamInfo<HexCase>& info) { return info.param.name; });

// Hexadecimal text of GnuPG output maps exactly as the binary file does.
struct HexFixture {
    const char* name;
    const char* text;
    const char* binary;
};

class HexFixtureTest : public testing::TestWithParam<HexFixture> {};

TEST_P(HexFixtureTest, MapsTheSamePacketsAsTheBinaryFile) {
    const HexFixture& f = GetParam();
    const std::string path = textFixture(f.text);
    // Index 3 forces the hex reader. The map must equal the opening line for the text path, then
    // the binary fixture's packet lines, then the closing line.
    MappedFile m = mapFile(path, 3);
    EXPECT_EQ(m.end, RunEnd::Clean);
    EXPECT_EQ(m.out, openingLine(path) + packetLines(textFixture(f.binary)) + "closing file\n");
}

INSTANTIATE_TEST_SUITE_P(
    HexReader, HexFixtureTest,
    testing::Values(HexFixture{"lower_case_pairs_together", "key.hex", "key.gpg"},
                    HexFixture{"upper_case_pairs_between_blanks", "message.hex", "message.gpg"}),
    [](const testing::TestParamInfo<HexFixture>& info) { return info.param.name; });

} // namespace
