// On a terminal, a carriage return that does not start a line break and the bidirectional
// controls are shown as escapes, also when a print ends between the two halves of a line break.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/stdout_sink.h"

namespace {

std::string escaped(const std::string& text) {
    std::string out(4 * text.size(), '\0');
    out.resize(escapeControlCharacters(text.data(), text.size(), out.data()));
    return out;
}

struct Case {
    const char* name;
    std::string in;
    std::string out;
};

class TerminalEscapeTest : public testing::TestWithParam<Case> {};

TEST_P(TerminalEscapeTest, Escapes) {
    EXPECT_EQ(escaped(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, TerminalEscapeTest,
    testing::Values(Case{"cr_lf_kept", "a\r\nb\n", "a\r\nb\n"},
                    Case{"bare_cr", "Comment: visible\rHIDDEN\n", "Comment: visible\\x0dHIDDEN\n"},
                    Case{"cr_at_end", "a\r", "a\\x0d"}, Case{"cr_cr_lf", "a\r\r\n", "a\\x0d\r\n"},
                    Case{"lf_cr", "a\n\rb", "a\n\\x0db"},
                    // U+2029 and U+202F, U+2065 and U+206A are the neighbours of the two ranges.
                    Case{"before_first_range", "\xe2\x80\xa9", "\xe2\x80\xa9"},
                    Case{"lre_u202a", "x\xe2\x80\xaay", "x\\u202ay"},
                    Case{"rlo_u202e",
                         "\xe2\x80\xae"
                         "abc",
                         "\\u202eabc"},
                    Case{"after_first_range", "\xe2\x80\xaf", "\xe2\x80\xaf"},
                    Case{"before_second_range", "\xe2\x81\xa5", "\xe2\x81\xa5"},
                    Case{"lri_u2066", "\xe2\x81\xa6", "\\u2066"},
                    Case{"pdi_u2069", "\xe2\x81\xa9", "\\u2069"},
                    Case{"after_second_range", "\xe2\x81\xaa", "\xe2\x81\xaa"}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// What a terminal sink writes for a sequence of appends.
std::string written(const std::vector<std::string>& appends) {
    FILE* f = tmpfile();
    {
        StdoutSink sink(f, true);
        for (const std::string& a : appends)
            sink.append(a.data(), a.size());
    }
    rewind(f);
    std::string out;
    char buf[256];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    fclose(f);
    return out;
}

TEST(TerminalSink, ACarriageReturnEndingAPrintWaitsForTheNext) {
    EXPECT_EQ(written({"a\r", "\nb"}), "a\r\nb");
    EXPECT_EQ(written({"a\r", "b\n"}), "a\\x0db\n");
    EXPECT_EQ(written({"a\r", "", "\n"}), "a\\x0d\n");
    EXPECT_EQ(written({"a\r"}), "a\\x0d");
    // A long append is escaped in pieces; a line break across a piece boundary stays whole.
    std::string longLine = std::string(1023, 'x') + "\r\n";
    EXPECT_EQ(written({longLine}), longLine);
}

TEST(TerminalSink, WriteFailureIsReportedOnce) {
    static int calls = 0;
    static int lastError = 0;
    FILE* full = fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    {
        StdoutSink sink(full, false, [](int error) {
            ++calls;
            lastError = error;
        });
        sink.append("map\n", 4);
        sink.flush();
        EXPECT_TRUE(sink.failed());
        sink.append("more\n", 5);
    }
    fclose(full);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lastError, ENOSPC);
}

} // namespace
