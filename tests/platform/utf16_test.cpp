// UTF-16 and UTF-8 conversions: exact for valid text, U+FFFD for what is not.
#include <gtest/gtest.h>

#include "platform/utf16.h"

namespace {

using namespace std::literals;

// Each case is a pair of strings that must convert into each other exactly, in both directions.
struct Utf16Case {
    const char* name;
    std::u16string utf16;
    std::string utf8;
};

class Utf16RoundTrip : public testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16RoundTrip, ConvertsBothWaysExactly) {
    // exact starts false, so the EXPECT_TRUE checks show that the conversion sets it.
    bool exact = false;
    EXPECT_EQ(utf16ToUtf8(GetParam().utf16, &exact), GetParam().utf8);
    EXPECT_TRUE(exact);
    EXPECT_EQ(utf8ToUtf16(GetParam().utf8, &exact), GetParam().utf16);
    EXPECT_TRUE(exact);
}

// The s suffix keeps the embedded NUL, where a plain literal would stop. The cases include the
// largest code point of each UTF-8 length: U+07FF in two octets, U+FFFF in three, and U+10FFFF in
// four, which in UTF-16 is a surrogate pair.
INSTANTIATE_TEST_SUITE_P(
    Text, Utf16RoundTrip,
    testing::Values(Utf16Case{"empty", u"", ""}, Utf16Case{"ascii_and_nul", u"a\0b"s, "a\0b"s},
                    Utf16Case{"two_octets", u"\u00fc\u07ff", "\xC3\xBC\xDF\xBF"},
                    Utf16Case{"three_octets", u"\u0800\uffff", "\xE0\xA0\x80\xEF\xBF\xBF"},
                    Utf16Case{"surrogate_pair", u"\U0001F511\U0010FFFF",
                              "\xF0\x9F\x94\x91\xF4\x8F\xBF\xBF"}),
    [](const testing::TestParamInfo<Utf16Case>& info) { return std::string(info.param.name); });

struct DamagedUtf8 {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

class DamagedUtf8Test : public testing::TestWithParam<DamagedUtf8> {};

TEST_P(DamagedUtf8Test, ReplacesWhatIsNotUtf8) {
    // exact starts true here, so EXPECT_FALSE shows that the conversion clears it.
    bool exact = true;
    EXPECT_EQ(utf8ToUtf16(GetParam().utf8, &exact), GetParam().utf16);
    EXPECT_FALSE(exact);
}

// Literals are split where "b" would otherwise be read as one more hex digit of \x80 or \x82. Each
// bad sequence, however long, becomes a single U+FFFD, as the cut-short "\xE2\x82" shows.
INSTANTIATE_TEST_SUITE_P(
    Text, DamagedUtf8Test,
    testing::Values(DamagedUtf8{"stray_continuation",
                                "a\x80"
                                "b",
                                u"a\ufffdb"},
                    DamagedUtf8{"invalid_lead", "\xFF", u"\ufffd"},
                    DamagedUtf8{"cut_short_at_end", "a\xE2\x82", u"a\ufffd"},
                    DamagedUtf8{"cut_short_before_ascii",
                                "\xE2\x82"
                                "b",
                                u"\ufffdb"},
                    DamagedUtf8{"overlong", "\xC0\xAF", u"\ufffd"},
                    DamagedUtf8{"encoded_surrogate", "\xED\xA0\x80", u"\ufffd"},
                    DamagedUtf8{"beyond_unicode", "\xF4\x90\x80\x80", u"\ufffd"}),
    [](const testing::TestParamInfo<DamagedUtf8>& info) { return std::string(info.param.name); });

// The 'x' between the two lone surrogates keeps them from forming a pair, and each becomes EF BF
// BD, U+FFFD in UTF-8.
TEST(Utf16ToUtf8, ReplacesUnpairedSurrogates) {
    bool exact = true;
    EXPECT_EQ(utf16ToUtf8(u"\xD800x\xDC00"s, &exact), "\xEF\xBF\xBDx\xEF\xBF\xBD");
    EXPECT_FALSE(exact);
}

} // namespace
