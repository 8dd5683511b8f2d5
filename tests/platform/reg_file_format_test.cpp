// The text form of the per-user store: every value keeps its type and bytes, and damaged text
// is read as far as it parses.
#include <gtest/gtest.h>

#include "platform/reg_document.h"
#include "platform/reg_file_format.h"
#include "platform/registry_store.h"
#include "test_support.h"

using namespace std::literals;

namespace {

const std::string HEAD = "Windows Registry Editor Version 5.00\n\n";
const std::string SECTION = "[HKEY_CURRENT_USER\\SOFTWARE\\LYN\\VEVoda]\n";

// Writes each UTF-16 unit low byte first, surrogates included, and adds no terminator. The sv
// literals supply their own trailing \0.
Bytes utf16le(std::u16string_view text) {
    Bytes out;
    for (char16_t u : text) {
        out.push_back(static_cast<uint8_t>(u & 0xFF));
        out.push_back(static_cast<uint8_t>(u >> 8));
    }
    return out;
}

// Wraps value lines in the header, the one section and the blank line that closes it.
std::string oneValueFile(const std::string& lines) {
    return HEAD + SECTION + lines + "\n";
}

struct ValueCase {
    const char* name;
    RegFileValue value;
    std::string lines; // the value's lines in the file
};

class ValueTextTest : public testing::TestWithParam<ValueCase> {};

// The value must format to exactly the expected lines and parse back with its name, type and bytes
// unchanged.
TEST_P(ValueTextTest, WritesTheExpectedLinesAndReadsBackTypeAndBytes) {
    const ValueCase& c = GetParam();
    RegFileData data;
    data.addKey("HKEY_CURRENT_USER\\SOFTWARE\\LYN\\VEVoda").values.push_back(c.value);
    std::string text = formatRegFile(data);
    EXPECT_EQ(text, oneValueFile(c.lines));

    RegFileData back = parseRegFile(text);
    ASSERT_EQ(back.keys.size(), 1u);
    ASSERT_EQ(back.keys[0].values.size(), 1u);
    const RegFileValue& v = back.keys[0].values[0];
    EXPECT_EQ(v.name, c.value.name);
    EXPECT_EQ(v.type, c.value.type);
    EXPECT_EQ(v.data, c.value.data);
}

// 40 bytes do not fit on one line: the writer puts 22 octets on the first line, ends it with a
// backslash, and puts the other 18 on an indented second line.
Bytes longBinary = countingBytes(40);

// REG_TYPE_SZ is written as quoted text only when it has an even size, ends in one NUL and holds
// no inner NUL, line feed or lone surrogate; otherwise it falls back to hex(1). A DWORD uses
// dword: only with exactly 4 bytes, read little-endian, so 78 56 34 FF gives ff345678. Expand
// strings are always hex(2), other types show their type number in hex (11 as b), and an empty
// name is written as @.
INSTANTIATE_TEST_SUITE_P(
    Values, ValueTextTest,
    testing::Values(
        ValueCase{"string",
                  {"FilePath", REG_TYPE_SZ, utf16le(u"/home/ann/pub.asc\0"sv)},
                  "\"FilePath\"=\"/home/ann/pub.asc\"\n"},
        ValueCase{"string_escapes",
                  {"Say \"hi\"", REG_TYPE_SZ, utf16le(u"C:\\dir \"q\"\0"sv)},
                  "\"Say \\\"hi\\\"\"=\"C:\\\\dir \\\"q\\\"\"\n"},
        ValueCase{"string_beyond_ascii",
                  {"P", REG_TYPE_SZ, utf16le(u"Gr\u00fc\u00dfe \U0001F511\0"sv)},
                  "\"P\"=\"Gr\xC3\xBC\xC3\x9F"
                  "e \xF0\x9F\x94\x91\"\n"},
        ValueCase{"string_empty_text", {"E", REG_TYPE_SZ, Bytes{0, 0}}, "\"E\"=\"\"\n"},
        ValueCase{"string_of_no_bytes", {"E", REG_TYPE_SZ, {}}, "\"E\"=hex(1):\n"},
        ValueCase{
            "string_without_nul", {"S", REG_TYPE_SZ, utf16le(u"ab")}, "\"S\"=hex(1):61,00,62,00\n"},
        ValueCase{"string_with_inner_nul",
                  {"S", REG_TYPE_SZ, utf16le(u"a\0b\0"sv)},
                  "\"S\"=hex(1):61,00,00,00,62,00,00,00\n"},
        ValueCase{"string_with_line_feed",
                  {"S", REG_TYPE_SZ, utf16le(u"a\nb\0"sv)},
                  "\"S\"=hex(1):61,00,0a,00,62,00,00,00\n"},
        ValueCase{"string_with_lone_surrogate",
                  {"S", REG_TYPE_SZ, utf16le(u"\xD800\0"sv)},
                  "\"S\"=hex(1):00,d8,00,00\n"},
        ValueCase{
            "string_of_odd_size", {"S", REG_TYPE_SZ, Bytes{0x61, 0, 0}}, "\"S\"=hex(1):61,00,00\n"},
        ValueCase{"dword",
                  {"TypeOption", REG_TYPE_DWORD, Bytes{2, 0, 0, 0}},
                  "\"TypeOption\"=dword:00000002\n"},
        ValueCase{"dword_high",
                  {"N", REG_TYPE_DWORD, Bytes{0x78, 0x56, 0x34, 0xFF}},
                  "\"N\"=dword:ff345678\n"},
        ValueCase{"dword_of_no_bytes", {"N", REG_TYPE_DWORD, {}}, "\"N\"=hex(4):\n"},
        ValueCase{"dword_of_two_bytes", {"N", REG_TYPE_DWORD, Bytes{1, 2}}, "\"N\"=hex(4):01,02\n"},
        ValueCase{"binary", {"B", REG_TYPE_BINARY, Bytes{1, 2, 0xFF}}, "\"B\"=hex:01,02,ff\n"},
        ValueCase{"binary_empty", {"B", REG_TYPE_BINARY, {}}, "\"B\"=hex:\n"},
        ValueCase{
            "binary_wrapped",
            {"Blob", REG_TYPE_BINARY, longBinary},
            "\"Blob\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,\\\n"
            "  16,17,18,19,1a,1b,1c,1d,1e,1f,20,21,22,23,24,25,26,27\n"},
        ValueCase{"expand_string",
                  {"T", REG_TYPE_EXPAND_SZ, utf16le(u"%HOME%\0"sv)},
                  "\"T\"=hex(2):25,00,48,00,4f,00,4d,00,45,00,25,00,00,00\n"},
        ValueCase{"other_type",
                  {"Q", 11, Bytes{1, 0, 0, 0, 0, 0, 0, 0}},
                  "\"Q\"=hex(b):01,00,00,00,00,00,00,00\n"},
        ValueCase{"default_value", {"", REG_TYPE_SZ, utf16le(u"x\0"sv)}, "@=\"x\"\n"}),
    [](const testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

struct ParseCase {
    const char* name;
    std::string text;
    std::string canonical; // the same data as written back
};

class ParseTest : public testing::TestWithParam<ParseCase> {};

// Parses the text and formats the result again, so each case states the data that survived parsing
// in written form.
TEST_P(ParseTest, ReadsWhatParses) {
    EXPECT_EQ(formatRegFile(parseRegFile(GetParam().text)), GetParam().canonical);
}

// Empty input gives the header alone, while a BOM, CRLF line ends, comments and the REGEDIT4
// header are all accepted. Spaces and case in the value spellings are allowed, short dwords are
// padded, HEX(3) comes back as hex:, and a trailing comma is ignored. A later value replaces an
// earlier one whose name differs only in case but keeps the first spelling, and sections differing
// only in case merge. "=-" deletes a value and [-key] deletes a key with its subkeys. Values
// outside a valid section, malformed value lines and a value cut off by the end of the file are
// dropped. Invalid UTF-8 becomes U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    Text, ParseTest,
    testing::Values(
        ParseCase{"empty", "", HEAD},
        ParseCase{"crlf_bom_comments_and_old_header",
                  "\xEF\xBB\xBFREGEDIT4\r\n; a comment\r\n\r\n" +
                      SECTION.substr(0, SECTION.size() - 1) + "\r\n\"A\"=dword:00000001\r\n",
                  oneValueFile("\"A\"=dword:00000001\n")},
        ParseCase{"relaxed_spellings", SECTION + "\"A\" = DWORD:2\n\"B\"=HEX(3): 1, 0a ,\n",
                  oneValueFile("\"A\"=dword:00000002\n\"B\"=hex:01,0a\n")},
        ParseCase{"continuation_lines", SECTION + "\"B\"=hex:01,\\\n    02,\\\n  03\n",
                  oneValueFile("\"B\"=hex:01,02,03\n")},
        ParseCase{"last_value_wins_and_sections_merge",
                  SECTION + "\"A\"=dword:00000001\n[hkey_current_user\\software\\lyn\\vevoda]\n"
                            "\"a\"=dword:00000002\n\"B\"=\"x\"\n",
                  oneValueFile("\"A\"=dword:00000002\n\"B\"=\"x\"\n")},
        ParseCase{"deletions",
                  "[HKEY_CURRENT_USER\\Gone]\n\"X\"=\"x\"\n[HKEY_CURRENT_USER\\Gone\\Below]\n" +
                      SECTION + "\"A\"=\"a\"\n\"B\"=\"b\"\n\"A\"=-\n[-HKEY_CURRENT_USER\\Gone]\n",
                  oneValueFile("\"B\"=\"b\"\n")},
        ParseCase{"values_before_any_section", "\"A\"=dword:00000001\n" + SECTION,
                  HEAD + SECTION + "\n"},
        ParseCase{"damaged_value_lines_are_skipped",
                  SECTION + "\"A\"=dword:00000001\n"
                            "\"NoEquals\" dword:00000001\n"
                            "\"Open=dword:00000001\n"
                            "\"Text\"=\"unterminated\n"
                            "\"After\"=\"x\" y\n"
                            "\"Digits\"=dword:000000001\n"
                            "\"BadHex\"=hex:01,0g\n"
                            "\"LongOctet\"=hex:123\n"
                            "\"Kind\"=hex(zz):01\n"
                            "\"Form\"=qword:1\n"
                            "garbage\n"
                            "\"B\"=dword:00000002\n",
                  oneValueFile("\"A\"=dword:00000001\n\"B\"=dword:00000002\n")},
        ParseCase{"values_under_a_damaged_section_are_skipped",
                  SECTION +
                      "\"A\"=dword:00000001\n[HKEY_CURRENT_USER\\Other\n\"X\"=dword:00000009\n" +
                      "[HKEY_CURRENT_USER\\Next]\n\"Y\"=dword:00000003\n",
                  HEAD + SECTION +
                      "\"A\"=dword:00000001\n\n[HKEY_CURRENT_USER\\Next]\n"
                      "\"Y\"=dword:00000003\n\n"},
        ParseCase{"file_ending_inside_a_value", SECTION + "\"A\"=dword:00000001\n\"B\"=hex:01,\\",
                  oneValueFile("\"A\"=dword:00000001\n")},
        ParseCase{"invalid_utf8_in_a_string", SECTION + "\"S\"=\"a\xFF\"\n",
                  oneValueFile("\"S\"=\"a\xEF\xBF\xBD\"\n")}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

// findKey ignores case. hasKey is true for the key and its ancestors but false for a partial name
// component such as SOFT and for keys below it.
TEST(RegFileData, KeysAreFoundWithoutRegardToCaseAndThroughTheirSubkeys) {
    RegFileData data;
    data.addKey("HKEY_CURRENT_USER\\SOFTWARE\\LYN\\VEVoda");
    EXPECT_NE(data.findKey("hkey_current_user\\software\\lyn\\vevoda"), nullptr);
    EXPECT_TRUE(data.hasKey("HKEY_CURRENT_USER\\Software"));
    EXPECT_TRUE(data.hasKey("HKEY_CURRENT_USER\\SOFTWARE\\LYN\\VEVODA"));
    EXPECT_FALSE(data.hasKey("HKEY_CURRENT_USER\\SOFT"));
    EXPECT_FALSE(data.hasKey("HKEY_CURRENT_USER\\SOFTWARE\\LYN\\VEVoda\\More"));
}

} // namespace
