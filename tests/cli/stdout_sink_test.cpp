// Control characters from a file never reach a terminal as controls.
#include <gtest/gtest.h>

#include <string>

#include "cli/stdout_sink.h"

namespace {

// Each input octet becomes at most four output characters ("\x07" becomes the four characters
// \x07), so 4× the input size always fits. escapeControlCharacters returns the length it wrote,
// and resize cuts the buffer to it.
std::string escaped(const std::string& text) {
    std::string out(4 * text.size(), '\0');
    out.resize(escapeControlCharacters(text.data(), text.size(), out.data()));
    return out;
}

// `name` also becomes the test's parameter name.
struct EscapeCase {
    const char* name;
    std::string in;
    std::string out;
};

class EscapeTest : public testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeTest, ShowsControlsAsEscapes) {
    EXPECT_EQ(escaped(GetParam().in), GetParam().out);
}

// Tab, CR and LF pass through, and so do multi-octet UTF-8 characters. A C1 control is escaped
// octet by octet whether it comes raw or UTF-8 encoded, as are the octets of a cut-off sequence.
// DEL is kept.
INSTANTIATE_TEST_SUITE_P(
    Cli, EscapeTest,
    testing::Values(
        EscapeCase{"plain_text_and_line_ends", "Version: 1\tx\r\n", "Version: 1\tx\r\n"},
        EscapeCase{"escape_sequence", "a\x1b[2Jb", "a\\x1b[2Jb"},
        EscapeCase{"bell_and_nul", std::string("\x07\0z", 3), "\\x07\\x00z"},
        EscapeCase{"utf8_kept", "J\xc3\xbcrgen \xe2\x82\xac", "J\xc3\xbcrgen \xe2\x82\xac"},
        EscapeCase{"c1_as_utf8",
                   "x\xc2\x9b"
                   "1m",
                   "x\\xc2\\x9b1m"},
        EscapeCase{"raw_c1_byte",
                   "x\x9b"
                   "1m",
                   "x\\x9b1m"},
        EscapeCase{"truncated_sequence", "x\xe2\x82", "x\\xe2\\x82"},
        EscapeCase{"delete_kept", "\x7f", "\x7f"}),
    [](const testing::TestParamInfo<EscapeCase>& info) { return info.param.name; });

// The edges of each escaped range: the last C0 control and the blank, the controls around tab
// and line feed, DEL and the first byte past ASCII, the last C1 control and no-break space.
class EscapeBoundaryTest : public testing::TestWithParam<EscapeCase> {};

// Each case puts one octet, or one UTF-8 character, right at the edge of a range after a plain
// 'a'.
TEST_P(EscapeBoundaryTest, EscapesUpToTheEdgeAndNoFurther) {
    EXPECT_EQ(escaped(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    CliBoundary, EscapeBoundaryTest,
    testing::Values(EscapeCase{"unit_separator_1f", "a\x1f", "a\\x1f"},
                    EscapeCase{"blank_20", "a\x20", "a\x20"},
                    EscapeCase{"backspace_08_before_tab", "a\x08", "a\\x08"},
                    EscapeCase{"vertical_tab_0b_after_line_feed", "a\x0b", "a\\x0b"},
                    EscapeCase{"tilde_7e", "a\x7e", "a\x7e"},
                    EscapeCase{"raw_80", "a\x80", "a\\x80"},
                    EscapeCase{"c1_9f", "a\xc2\x9f", "a\\xc2\\x9f"},
                    EscapeCase{"no_break_space_a0", "a\xc2\xa0", "a\xc2\xa0"}),
    [](const testing::TestParamInfo<EscapeCase>& info) { return info.param.name; });

// Passing false makes the sink treat the file as not a terminal. The inner scope ends the sink
// before the rewind, and the test expects all six octets, ESC included, to be in the file by then.
TEST(StdoutSinkTest, WritesExactBytesWhenNotATerminal) {
    FILE* f = tmpfile();
    {
        StdoutSink sink(f, false);
        sink.append("a\x1b[0m\n", 6);
    }
    rewind(f);
    // The buffer is larger than six octets, so fread returning 6 also shows that nothing beyond
    // the six was written.
    char buf[16] = {};
    EXPECT_EQ(fread(buf, 1, sizeof buf, f), 6u);
    EXPECT_EQ(std::string(buf, 6), "a\x1b[0m\n");
    fclose(f);
}

} // namespace
