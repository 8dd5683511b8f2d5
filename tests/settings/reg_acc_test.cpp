// The registry accessor: typed reads with and without defaults, writes, argument checks and
// the view rules, over the per-user file store and over a store in memory.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/config_home.h"
#include "settings/memory_store.h"
#include "settings/reg_acc.h"

namespace {

constexpr RegRoot HKCU = RegRoot::CurrentUser;
const char16_t* const KEY = u"SOFTWARE\\LYN\\VEVoda";

// The accessor is default-constructed over the store that ConfigHomeTest provides. Tests stat
// storeFile() to see whether anything was written.
class RegAccTest : public ConfigHomeTest {
  protected:
    // Stores raw bytes of any type under KEY.
    void put(const char16_t* name, uint32_t type, const std::vector<uint8_t>& bytes) {
        // SetValue refuses a null data pointer, so an empty value passes a pointer to this byte
        // with size 0.
        static const uint8_t none = 0;
        ASSERT_EQ(reg.SetValue(HKCU, KEY, name, bytes.empty() ? &none : bytes.data(),
                               static_cast<uint32_t>(bytes.size()), type, REG_VIEW_DEFAULT),
                  1);
    }
    CQORRegAcc reg;
};

TEST_F(RegAccTest, StartsWithoutErrorAndNotUnderWow64) {
    // A fresh accessor reports no error and no WOW64.
    EXPECT_FALSE(reg.isWow64);
    EXPECT_EQ(reg.lastError, 0u);
}

TEST_F(RegAccTest, ADwordStoredAsAStringIsRefusedAndTheDefaultTakesItsPlace) {
    ASSERT_EQ(reg.SetString(HKCU, KEY, u"TypeOption", u"4", 0), 1);
    // 77 is a marker: the refused read must overwrite it.
    uint32_t n = 77;
    EXPECT_EQ(reg.QueryDword(HKCU, KEY, u"TypeOption", &n, 0), 0);
    EXPECT_EQ(reg.lastError, REG_ERR_BAD_FORMAT);
    EXPECT_EQ(n, 0u); // the buffer is cleared
    EXPECT_EQ(reg.QueryDwordDefault(HKCU, KEY, u"TypeOption", &n, 2, 0), 0);
    EXPECT_EQ(reg.lastError, REG_ERR_BAD_FORMAT);
    EXPECT_EQ(n, 2u);
}

// u"abc" is stored as 8 bytes with its NUL, more than a DWORD's 4, yet the error is still
// REG_ERR_BAD_FORMAT. The type is checked before the size.
TEST_F(RegAccTest, ALongStringReadAsADwordIsATypeMismatchNotATooSmallBuffer) {
    ASSERT_EQ(reg.SetString(HKCU, KEY, u"TypeOption", u"abc", 0), 1);
    uint32_t n = 77;
    EXPECT_EQ(reg.QueryDwordDefault(HKCU, KEY, u"TypeOption", &n, 2, 0), 0);
    EXPECT_EQ(reg.lastError, REG_ERR_BAD_FORMAT);
    EXPECT_EQ(n, 2u);
}

// A successful read of a zero-byte string clears all 8 characters of the buffer, not just the
// first.
TEST_F(RegAccTest, AStringOfZeroBytesReadsAsCountZeroAndAClearedBuffer) {
    put(u"Empty", REG_TYPE_SZ, {});
    char16_t text[8];
    std::fill(std::begin(text), std::end(text), u'#');
    uint32_t count = 8;
    EXPECT_EQ(reg.QueryString(HKCU, KEY, u"Empty", &count, text, 0), 1);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(reg.lastError, 0u);
    for (char16_t c : text)
        EXPECT_EQ(c, u'\0');
}

TEST_F(RegAccTest, AStringCountIncludesItsStoredNul) {
    ASSERT_EQ(reg.SetString(HKCU, KEY, u"S", u"abc", 0), 1);
    char16_t text[16] = {};
    uint32_t count = 16;
    EXPECT_EQ(reg.QueryString(HKCU, KEY, u"S", &count, text, 0), 1);
    // For "abc" the count is 4: three characters plus the stored NUL.
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(std::u16string(text), u"abc");
    // A value stored without a NUL: 6 bytes give a count of 3, so the count follows the stored
    // bytes, not the text.
    put(u"NoNul", REG_TYPE_SZ, {'a', 0, 'b', 0, 'c', 0});
    count = 16;
    EXPECT_EQ(reg.QueryString(HKCU, KEY, u"NoNul", &count, text, 0), 1);
    EXPECT_EQ(count, 3u);
}

TEST_F(RegAccTest, CaseConversionsWorkOnTheTextUpToItsNul) {
    ASSERT_EQ(reg.SetString(HKCU, KEY, u"S", u"abc-xyz", 0), 1);
    char16_t text[16] = {};
    uint32_t count = 16;
    EXPECT_EQ(reg.QueryStringUpper(HKCU, KEY, u"S", &count, text, 0), 1);
    EXPECT_EQ(std::u16string(text), u"ABC-XYZ");
    // 7 characters plus NUL. The conversion does not change the count.
    EXPECT_EQ(count, 8u);
    ASSERT_EQ(reg.SetString(HKCU, KEY, u"S", u"MiXeD 42", 0), 1);
    count = 16;
    EXPECT_EQ(reg.QueryStringLower(HKCU, KEY, u"S", &count, text, 0), 1);
    EXPECT_EQ(std::u16string(text), u"mixed 42");
    count = 16;
    EXPECT_EQ(reg.QueryStringUpper(HKCU, KEY, u"Missing", &count, text, 0), 0);
    // A missing value reports count 0 and REG_ERR_FILE_NOT_FOUND.
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(reg.lastError, REG_ERR_FILE_NOT_FOUND);
}

TEST_F(RegAccTest, AnEmptyValueNameIsRefusedAndNothingIsWritten) {
    uint32_t n = 5;
    EXPECT_EQ(reg.SetValue(HKCU, KEY, u"", &n, 4, REG_TYPE_DWORD, 0), 0);
    EXPECT_EQ(reg.lastError, REG_ERR_INVALID_PARAMETER);
    struct stat st;
    // The empty name is refused before the store file is created.
    EXPECT_NE(stat(storeFile().c_str(), &st), 0);
}

TEST_F(RegAccTest, WithoutWow64TheSixtyFourBitViewAloneIsRefusedAndBothWriteOnce) {
    // Without WOW64 the 64-bit view alone is refused, and nothing is written, so the following
    // read finds no value.
    EXPECT_EQ(reg.SetDword(HKCU, KEY, u"N", 1, REG_VIEW_64), 0);
    EXPECT_EQ(reg.lastError, REG_ERR_NOT_WOW64);
    uint32_t n = 0;
    EXPECT_EQ(reg.QueryDword(HKCU, KEY, u"N", &n, 0), 0);
    EXPECT_EQ(reg.lastError, REG_ERR_FILE_NOT_FOUND);

    EXPECT_EQ(reg.SetDword(HKCU, KEY, u"N", 9, REG_VIEW_BOTH), 1);
    EXPECT_EQ(reg.lastError, 0u);
    // After a both-views write, a read through any view selection finds the value.
    for (uint32_t view : {REG_VIEW_DEFAULT, REG_VIEW_64, REG_VIEW_32, REG_VIEW_BOTH}) {
        EXPECT_EQ(reg.QueryDword(HKCU, KEY, u"N", &n, view), 1);
        EXPECT_EQ(n, 9u);
    }
}

TEST_F(RegAccTest, QueryValueReportsTheTypeAndClearsTheBufferOnFailure) {
    put(u"Bin", REG_TYPE_BINARY, {1, 2, 3, 4, 5});
    uint8_t buffer[8];
    memset(buffer, 0xAA, sizeof buffer);
    uint32_t size = sizeof buffer, type = 0;
    // `type` goes in as 0, the read succeeds, and it comes back as the stored type.
    EXPECT_EQ(reg.QueryValue(HKCU, KEY, u"Bin", &size, buffer, &type, 0), 1);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(type, REG_TYPE_BINARY);
    EXPECT_EQ(buffer[4], 5);
    EXPECT_EQ(buffer[5], 0xAA); // beyond the value: untouched

    memset(buffer, 0xAA, sizeof buffer);
    size = 4; // too small
    EXPECT_EQ(reg.QueryValue(HKCU, KEY, u"Bin", &size, buffer, &type, 0), 0);
    EXPECT_EQ(reg.lastError, REG_ERR_MORE_DATA);
    // A buffer that is too small gives size 0, and only the 4 bytes of stated capacity are zeroed:
    // buffer[4] keeps 0xAA.
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 5), (std::vector<uint8_t>{0, 0, 0, 0, 0xAA}));

    memset(buffer, 0xAA, sizeof buffer);
    size = sizeof buffer;
    // Here `type` is an input: asking for REG_TYPE_SZ on a binary value fails with
    // REG_ERR_BAD_FORMAT and clears the whole 8-byte buffer.
    type = REG_TYPE_SZ;
    EXPECT_EQ(reg.QueryValue(HKCU, KEY, u"Bin", &size, buffer, &type, 0), 0);
    EXPECT_EQ(reg.lastError, REG_ERR_BAD_FORMAT);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(buffer[7], 0);

    memset(buffer, 0xAA, sizeof buffer);
    size = sizeof buffer;
    EXPECT_EQ(reg.QueryValue(HKCU, u"SOFTWARE\\Nowhere", u"Bin", &size, buffer, nullptr, 0), 0);
    EXPECT_EQ(reg.lastError, REG_ERR_FILE_NOT_FOUND);
    EXPECT_EQ(size, 0u);
    // Size is still set to 0, but the buffer is cleared only after the key opens.
    EXPECT_EQ(buffer[0], 0xAA); // a key that does not open leaves the buffer as it was
}

TEST_F(RegAccTest, ADwordStoredWithNoBytesReadsAsZero) {
    // A DWORD value stored with no bytes reads successfully as 0.
    put(u"N", REG_TYPE_DWORD, {});
    uint32_t n = 77;
    EXPECT_EQ(reg.QueryDword(HKCU, KEY, u"N", &n, 0), 1);
    EXPECT_EQ(n, 0u);
}

TEST_F(RegAccTest, StringReadsOfAnotherTypeFailWithTheirCodes) {
    ASSERT_EQ(reg.SetDword(HKCU, KEY, u"N", 1, 0), 1);
    char16_t text[8] = {u'x', u'y'};
    uint32_t count = 8;
    EXPECT_EQ(reg.QueryString(HKCU, KEY, u"N", &count, text, 0), 0);
    EXPECT_EQ(reg.lastError, REG_ERR_BAD_FORMAT);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(text[0], u'\0');

    count = 8;
    EXPECT_EQ(reg.QueryStringDefault(HKCU, KEY, u"N", &count, text, 3, u"dfl", 0), 0);
    // The default variant reports the same mismatch as REG_ERR_NTE_BAD_TYPE, not
    // REG_ERR_BAD_FORMAT, copies the default, and sets count to the default's given length, 3.
    EXPECT_EQ(reg.lastError, REG_ERR_NTE_BAD_TYPE);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(std::u16string(text, 3), u"dfl");

    ASSERT_EQ(reg.SetString(HKCU, KEY, u"S", u"plain", 0), 1);
    count = 8;
    EXPECT_EQ(reg.QueryExpandString(HKCU, KEY, u"S", &count, text, 0), 0);
    // REG_TYPE_SZ and the expand-string type are told apart: a plain string does not read as an
    // expand string.
    EXPECT_EQ(reg.lastError, REG_ERR_BAD_FORMAT);
}

TEST_F(RegAccTest, AStringDefaultIsCutToTheBuffer) {
    char16_t text[4] = {};
    uint32_t count = 4;
    EXPECT_EQ(reg.QueryStringDefault(HKCU, KEY, u"Missing", &count, text, 7, u"default", 0), 0);
    EXPECT_EQ(reg.lastError, REG_ERR_FILE_NOT_FOUND);
    // A 7-character default in a 4-character buffer is cut to "defa" with no NUL, and count is 4.
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(std::u16string(text, 4), u"defa");

    ASSERT_EQ(reg.SetString(HKCU, KEY, u"S", u"abc", 0), 1);
    count = 4;
    // A stored value wins over the default: count 4 for "abc" with its NUL, and the return is 1.
    EXPECT_EQ(reg.QueryStringDefault(HKCU, KEY, u"S", &count, text, 7, u"default", 0), 1);
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(std::u16string(text), u"abc");
}

TEST_F(RegAccTest, ExpandStringsAndBinariesComeBackAsStored) {
    ASSERT_EQ(reg.SetExpandString(HKCU, KEY, u"T", u"%HOME%/x", 0), 1);
    char16_t text[16] = {};
    uint32_t count = 16;
    EXPECT_EQ(reg.QueryExpandString(HKCU, KEY, u"T", &count, text, 0), 1);
    EXPECT_EQ(std::u16string(text), u"%HOME%/x");
    // The text comes back unexpanded: 8 characters plus NUL gives 9.
    EXPECT_EQ(count, 9u);

    const uint8_t bytes[] = {0, 1, 0xFE, 0xFF};
    ASSERT_EQ(reg.SetBinary(HKCU, KEY, u"B", sizeof bytes, bytes, 0), 1);
    uint8_t back[32] = {};
    uint32_t size = sizeof back;
    EXPECT_EQ(reg.QueryBinary(HKCU, KEY, u"B", &size, back, 0), 1);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(memcmp(back, bytes, 4), 0);
    size = sizeof back;
    EXPECT_EQ(reg.QueryBinary(HKCU, KEY, u"T", &size, back, 0), 0);
    // An expand string is not a binary value.
    EXPECT_EQ(reg.lastError, REG_ERR_BAD_FORMAT);
}

TEST_F(RegAccTest, StringLengthCountsStoredCharacters) {
    ASSERT_EQ(reg.SetString(HKCU, KEY, u"S", u"abcdef", 0), 1);
    // The count going in must be nonzero; the zero-count case below is refused. Coming out, it is
    // 7 for six characters plus NUL.
    uint32_t count = 1;
    EXPECT_EQ(reg.QueryStringLength(HKCU, KEY, u"S", &count, 0), 1);
    EXPECT_EQ(count, 7u);
    ASSERT_EQ(reg.SetDword(HKCU, KEY, u"N", 1, 0), 1);
    count = 1;
    EXPECT_EQ(reg.QueryStringLength(HKCU, KEY, u"N", &count, 0), 0);
    EXPECT_EQ(reg.lastError, REG_ERR_BAD_FORMAT);
    // On a DWORD the length read fails and sets the count to 0.
    EXPECT_EQ(count, 0u);
}

// Every operation with one required argument missing.
struct MissingArgument {
    // Names the test instance.
    const char* name;
    // Makes the call with one required argument missing and returns its result.
    std::function<int(CQORRegAcc&)> call;
};

class MissingArgumentTest : public ConfigHomeTest,
                            public testing::WithParamInterface<MissingArgument> {};

TEST_P(MissingArgumentTest, FailsWithInvalidParameterAndWritesNothing) {
    CQORRegAcc reg;
    EXPECT_EQ(GetParam().call(reg), 0);
    EXPECT_EQ(reg.lastError, REG_ERR_INVALID_PARAMETER);
    struct stat st;
    // No store file exists afterwards, so the argument checks run before the store is touched.
    EXPECT_NE(stat(storeFile().c_str(), &st), 0);
}

// Namespace-scope objects that the capture-free lambdas can name. Static storage makes them
// zero-filled.
uint32_t zero = 0;
char16_t text8[8];
uint8_t data8[8];

INSTANTIATE_TEST_SUITE_P(
    Operations, MissingArgumentTest,
    testing::Values(
        MissingArgument{"query_no_root",
                        [](CQORRegAcc& r) {
                            uint32_t size = 8;
                            return r.QueryValue(RegRoot::None, KEY, u"V", &size, data8, nullptr, 0);
                        }},
        MissingArgument{"query_no_key_path",
                        [](CQORRegAcc& r) {
                            uint32_t size = 8;
                            return r.QueryValue(HKCU, nullptr, u"V", &size, data8, nullptr, 0);
                        }},
        MissingArgument{"query_empty_key_path",
                        [](CQORRegAcc& r) {
                            uint32_t size = 8;
                            // An empty key path is refused just like a null one.
                            return r.QueryValue(HKCU, u"", u"V", &size, data8, nullptr, 0);
                        }},
        MissingArgument{"query_no_value_name",
                        [](CQORRegAcc& r) {
                            uint32_t size = 8;
                            return r.QueryValue(HKCU, KEY, nullptr, &size, data8, nullptr, 0);
                        }},
        MissingArgument{"query_no_size",
                        [](CQORRegAcc& r) {
                            return r.QueryValue(HKCU, KEY, u"V", nullptr, data8, nullptr, 0);
                        }},
        MissingArgument{"query_no_buffer",
                        [](CQORRegAcc& r) {
                            uint32_t size = 8;
                            return r.QueryValue(HKCU, KEY, u"V", &size, nullptr, nullptr, 0);
                        }},
        MissingArgument{"dword_no_number",
                        [](CQORRegAcc& r) { return r.QueryDword(HKCU, KEY, u"V", nullptr, 0); }},
        MissingArgument{
            "dword_default_no_number",
            [](CQORRegAcc& r) { return r.QueryDwordDefault(HKCU, KEY, u"V", nullptr, 1, 0); }},
        MissingArgument{
            "string_no_count",
            [](CQORRegAcc& r) { return r.QueryString(HKCU, KEY, u"V", nullptr, text8, 0); }},
        MissingArgument{"string_no_buffer",
                        [](CQORRegAcc& r) {
                            uint32_t count = 8;
                            return r.QueryString(HKCU, KEY, u"V", &count, nullptr, 0);
                        }},
        MissingArgument{"string_default_no_count",
                        [](CQORRegAcc& r) {
                            return r.QueryStringDefault(HKCU, KEY, u"V", nullptr, text8, 1, u"d",
                                                        0);
                        }},
        MissingArgument{
            "string_length_zero_count",
            [](CQORRegAcc& r) { return r.QueryStringLength(HKCU, KEY, u"V", &zero, 0); }},
        MissingArgument{
            "string_length_no_count",
            [](CQORRegAcc& r) { return r.QueryStringLength(HKCU, KEY, u"V", nullptr, 0); }},
        MissingArgument{
            "lower_no_count",
            [](CQORRegAcc& r) { return r.QueryStringLower(HKCU, KEY, u"V", nullptr, text8, 0); }},
        MissingArgument{"upper_empty_value_name",
                        [](CQORRegAcc& r) {
                            uint32_t count = 8;
                            return r.QueryStringUpper(HKCU, KEY, u"", &count, text8, 0);
                        }},
        MissingArgument{
            "expand_no_count",
            [](CQORRegAcc& r) { return r.QueryExpandString(HKCU, KEY, u"V", nullptr, text8, 0); }},
        MissingArgument{"binary_zero_size",
                        [](CQORRegAcc& r) {
                            // A zero size for a binary read counts as a missing argument.
                            uint32_t size = 0;
                            return r.QueryBinary(HKCU, KEY, u"V", &size, data8, 0);
                        }},
        MissingArgument{"binary_no_buffer",
                        [](CQORRegAcc& r) {
                            uint32_t size = 8;
                            return r.QueryBinary(HKCU, KEY, u"V", &size, nullptr, 0);
                        }},
        MissingArgument{"set_no_root",
                        [](CQORRegAcc& r) {
                            return r.SetValue(RegRoot::None, KEY, u"V", data8, 8, REG_TYPE_BINARY,
                                              0);
                        }},
        MissingArgument{"set_empty_key_path",
                        [](CQORRegAcc& r) {
                            return r.SetValue(HKCU, u"", u"V", data8, 8, REG_TYPE_BINARY, 0);
                        }},
        MissingArgument{"set_no_value_name",
                        [](CQORRegAcc& r) {
                            return r.SetValue(HKCU, KEY, nullptr, data8, 8, REG_TYPE_BINARY, 0);
                        }},
        MissingArgument{"set_no_data",
                        [](CQORRegAcc& r) {
                            // Null data is refused even with a nonzero size.
                            return r.SetValue(HKCU, KEY, u"V", nullptr, 8, REG_TYPE_BINARY, 0);
                        }},
        MissingArgument{"set_dword_empty_value_name",
                        [](CQORRegAcc& r) { return r.SetDword(HKCU, KEY, u"", 1, 0); }},
        MissingArgument{"set_string_no_text",
                        [](CQORRegAcc& r) { return r.SetString(HKCU, KEY, u"V", nullptr, 0); }},
        MissingArgument{
            "set_expand_string_no_key_path",
            [](CQORRegAcc& r) { return r.SetExpandString(HKCU, nullptr, u"V", u"t", 0); }},
        MissingArgument{"set_binary_no_data",
                        [](CQORRegAcc& r) { return r.SetBinary(HKCU, KEY, u"V", 8, nullptr, 0); }}),
    [](const testing::TestParamInfo<MissingArgument>& info) {
        return std::string(info.param.name);
    });

// The view rules, over a store whose views are separate tables.
class ViewTest : public testing::Test {
  protected:
    // An accessor over MemoryStore, where each view is a separate table and `written` logs which
    // view each write used.
    MemoryStore store;
    uint32_t n = 0;
};

TEST_F(ViewTest, WithoutWow64EveryWriteGoesToTheDefaultViewOnce) {
    CQORRegAcc reg(store);
    // Without WOW64, the default view, the 32-bit view, both views and an unknown flag 0x400 each
    // produce one write to the default view.
    for (uint32_t view : {REG_VIEW_DEFAULT, REG_VIEW_32, REG_VIEW_BOTH, 0x400u})
        EXPECT_EQ(reg.SetDword(HKCU, KEY, u"N", 1, view), 1);
    EXPECT_EQ(store.written, std::vector<RegView>(4, RegView::Default));
    EXPECT_EQ(reg.SetDword(HKCU, KEY, u"N", 1, REG_VIEW_64), 0);
    // The refused 64-bit write never reaches createKey, so the log still holds 4 entries.
    EXPECT_EQ(store.written.size(), 4u);
}

TEST_F(ViewTest, UnderWow64EachViewIsWrittenAsSelected) {
    store.wow64 = true;
    CQORRegAcc reg(store);
    EXPECT_TRUE(reg.isWow64);
    EXPECT_EQ(reg.SetDword(HKCU, KEY, u"N", 1, REG_VIEW_64), 1);
    EXPECT_EQ(reg.SetDword(HKCU, KEY, u"N", 2, REG_VIEW_32), 1);
    EXPECT_EQ(reg.SetDword(HKCU, KEY, u"N", 3, REG_VIEW_BOTH), 1);
    EXPECT_EQ(reg.SetDword(HKCU, KEY, u"N", 4, REG_VIEW_DEFAULT), 1);
    // Under WOW64 a both-views write goes to the 64-bit view first and then the 32-bit view.
    EXPECT_EQ(store.written,
              (std::vector<RegView>{RegView::Bits64, RegView::Bits32, RegView::Bits64,
                                    RegView::Bits32, RegView::Default}));
}

TEST_F(ViewTest, WritingBothViewsGivesTheSecondWritesResult) {
    store.wow64 = true;
    CQORRegAcc reg(store);
    // Set after construction, so the views fail only for the writes below.
    store.failingViews = {RegView::Bits64};
    EXPECT_EQ(reg.SetDword(HKCU, KEY, u"N", 5, REG_VIEW_BOTH), 1);
    // The 64-bit write failed, but the 32-bit write succeeded, and its result is the one reported.
    EXPECT_EQ(reg.lastError, 0u);
    EXPECT_EQ(store.written, (std::vector<RegView>{RegView::Bits64, RegView::Bits32}));

    store.failingViews = {RegView::Bits32};
    EXPECT_EQ(reg.SetDword(HKCU, KEY, u"N", 6, REG_VIEW_BOTH), 0);
    EXPECT_EQ(reg.lastError, REG_ERR_ACCESS_DENIED);
    EXPECT_EQ(reg.QueryDword(HKCU, KEY, u"N", &n, REG_VIEW_64), 1);
    // Even though the call reports failure, the earlier 64-bit write took effect.
    EXPECT_EQ(n, 6u);
}

TEST_F(ViewTest, ReadingBothViewsFallsBackToTheThirtyTwoBitView) {
    store.wow64 = true;
    CQORRegAcc reg(store);
    ASSERT_EQ(reg.SetDword(HKCU, KEY, u"N", 32, REG_VIEW_32), 1);
    EXPECT_EQ(reg.QueryDword(HKCU, KEY, u"N", &n, REG_VIEW_64), 0);
    EXPECT_EQ(reg.lastError, REG_ERR_FILE_NOT_FOUND);
    // Reading both views falls back to the 32-bit view when the 64-bit read finds nothing.
    EXPECT_EQ(reg.QueryDword(HKCU, KEY, u"N", &n, REG_VIEW_BOTH), 1);
    EXPECT_EQ(n, 32u);
    ASSERT_EQ(reg.SetDword(HKCU, KEY, u"N", 64, REG_VIEW_64), 1);
    // Once the 64-bit view holds a value, it is read first.
    EXPECT_EQ(reg.QueryDword(HKCU, KEY, u"N", &n, REG_VIEW_BOTH), 1);
    EXPECT_EQ(n, 64u);
    uint32_t count = 1;
    // Both views hold a DWORD, so a string-length read over both fails with REG_ERR_BAD_FORMAT.
    EXPECT_EQ(reg.QueryStringLength(HKCU, KEY, u"N", &count, REG_VIEW_BOTH), 0);
    EXPECT_EQ(reg.lastError, REG_ERR_BAD_FORMAT);
}

TEST_F(ViewTest, AFailedWow64QueryLeavesItsCodeAndAssumesNoWow64) {
    store.wow64 = true;
    store.wow64Error = REG_ERR_ACCESS_DENIED;
    CQORRegAcc reg(store);
    // The store reports WOW64 as true alongside its error, but the accessor assumes no WOW64 and
    // keeps the error code in lastError.
    EXPECT_FALSE(reg.isWow64);
    EXPECT_EQ(reg.lastError, REG_ERR_ACCESS_DENIED);
}

} // namespace
