// The six stored settings and the two opt-in options: defaults, ranges, the mapping to the dialog's
// state, and values that survive other processes, crashes and runs.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "platform/child_process.h"
#include "platform/config_home.h"
#include "platform/file_registry_store.h"
#include "run/mapping_run.h"
#include "settings/reg_acc.h"
#include "settings/stored_settings.h"

namespace {

const char16_t* const KEY = u"SOFTWARE\\LYN\\VEVoda";

// Reads the whole file as raw bytes, so the exact stored text, line ends included, can be
// compared. A missing file gives an empty string.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Compares all eight fields one by one. The tests use it both for round trips and to check that
// every value other than the one under test kept its default.
bool sameSettings(const DialogSettings& a, const DialogSettings& b) {
    return a.path == b.path && a.fileTypeIndex == b.fileTypeIndex && a.dumpIndex == b.dumpIndex &&
           a.debugMask == b.debugMask && a.hostOption == b.hostOption &&
           a.selectedTags == b.selectedTags && a.modern == b.modern && a.inflate == b.inflate;
}

class SettingsTest : public ConfigHomeTest {
  protected:
    // Writes one value straight into the store under the program's key, bypassing storeSettings,
    // so the tests can plant values that storeSettings would never write. A result other than 1
    // ends the test at once.
    void putDword(const char16_t* name, uint32_t n) {
        ASSERT_EQ(reg.SetDword(RegRoot::CurrentUser, KEY, name, n, 0), 1);
    }
    void putString(const char16_t* name, const std::u16string& text) {
        ASSERT_EQ(reg.SetString(RegRoot::CurrentUser, KEY, name, text.c_str(), 0), 1);
    }
    CQORRegAcc reg;
};

// A store that was never written loads as a default-constructed DialogSettings, and loading alone
// must not create the store file.
TEST_F(SettingsTest, FirstStartGivesTheDefaultsAndWritesNothing) {
    DialogSettings s = loadSettings();
    EXPECT_EQ(s.path, u"");
    EXPECT_EQ(s.fileTypeIndex, 1); // Binary Data
    EXPECT_EQ(s.dumpIndex, 0);     // Dump first 2048
    EXPECT_EQ(s.debugMask, 3);     // PGP Headers and Processing
    EXPECT_EQ(s.hostOption, 1);
    EXPECT_EQ(s.selectedTags, 0x1000u); // the Tag 13 box
    EXPECT_FALSE(s.modern);
    EXPECT_FALSE(s.inflate);
    EXPECT_TRUE(sameSettings(s, DialogSettings{}));
    struct stat st;
    // stat failing shows the store file still does not exist after loadSettings.
    EXPECT_NE(stat(storeFile().c_str(), &st), 0);
}

// Only inflate is left at its default. TypeOption and DataOption are written one above their
// indexes (3 becomes 4, 2 becomes 3). The values appear in a fixed order: FilePath, HostOption,
// TypeOption, DataOption, DebugOption, SelectedTags, ModernOption, InflateOption.
TEST_F(SettingsTest, StoresTheSixValuesUnderTheProgramsKey) {
    DialogSettings s;
    s.path = u"/home/ann/keys/pub.asc";
    s.fileTypeIndex = 3; // Hex Chars
    s.dumpIndex = 2;     // Dump All Data
    s.debugMask = 7;
    s.hostOption = 1;
    s.selectedTags = 0x01000004;
    s.modern = true;
    storeSettings(s);
    EXPECT_EQ(readText(storeFile()), "Windows Registry Editor Version 5.00\n"
                                     "\n"
                                     "[HKEY_CURRENT_USER\\SOFTWARE\\LYN\\VEVoda]\n"
                                     "\"FilePath\"=\"/home/ann/keys/pub.asc\"\n"
                                     "\"HostOption\"=dword:00000001\n"
                                     "\"TypeOption\"=dword:00000004\n"
                                     "\"DataOption\"=dword:00000003\n"
                                     "\"DebugOption\"=dword:00000007\n"
                                     "\"SelectedTags\"=dword:01000004\n"
                                     "\"ModernOption\"=dword:00000001\n"
                                     "\"InflateOption\"=dword:00000000\n"
                                     "\n");
    EXPECT_TRUE(sameSettings(loadSettings(), s));
}

// One stored value and the field it loads into.
struct LoadCase {
    const char* name;
    const char16_t* valueName;
    uint32_t stored;
    // A pointer to the DialogSettings member that the value loads into, so one test body serves
    // every field.
    int32_t DialogSettings::*field;
    int32_t expected;
};

class LoadMappingTest : public SettingsTest, public testing::WithParamInterface<LoadCase> {};

// Plants a single stored value and checks that the mapped field alone changed.
TEST_P(LoadMappingTest, MapsTheStoredValue) {
    const LoadCase& c = GetParam();
    putDword(c.valueName, c.stored);
    DialogSettings s = loadSettings();
    EXPECT_EQ(s.*c.field, c.expected);
    // The other values keep their own defaults.
    DialogSettings expected;
    expected.*c.field = c.expected;
    EXPECT_TRUE(sameSettings(s, expected));
}

// The cases pin down the load mapping. HostOption 0 to 3 loads as stored, and anything else,
// including 0xFFFFFFFF read as -1, falls back to 1. TypeOption and DataOption lose one and stop at
// zero, with no upper bound (9 gives 8, and 0x80000000 gives 0). DebugOption loads unchanged.
INSTANTIATE_TEST_SUITE_P(
    Values, LoadMappingTest,
    testing::Values(
        LoadCase{"host_0", u"HostOption", 0, &DialogSettings::hostOption, 0},
        LoadCase{"host_3", u"HostOption", 3, &DialogSettings::hostOption, 3},
        LoadCase{"host_4", u"HostOption", 4, &DialogSettings::hostOption, 1},
        LoadCase{"host_7", u"HostOption", 7, &DialogSettings::hostOption, 1},
        LoadCase{"host_minus_1", u"HostOption", 0xFFFFFFFF, &DialogSettings::hostOption, 1},
        LoadCase{"type_0_is_dynamic", u"TypeOption", 0, &DialogSettings::fileTypeIndex, 0},
        LoadCase{"type_minus_5_is_dynamic", u"TypeOption", static_cast<uint32_t>(-5),
                 &DialogSettings::fileTypeIndex, 0},
        LoadCase{"type_lowest_is_dynamic", u"TypeOption", 0x80000000,
                 &DialogSettings::fileTypeIndex, 0},
        LoadCase{"type_1_dynamic", u"TypeOption", 1, &DialogSettings::fileTypeIndex, 0},
        LoadCase{"type_4_hex", u"TypeOption", 4, &DialogSettings::fileTypeIndex, 3},
        LoadCase{"type_9_unbounded", u"TypeOption", 9, &DialogSettings::fileTypeIndex, 8},
        LoadCase{"data_0", u"DataOption", 0, &DialogSettings::dumpIndex, 0},
        LoadCase{"data_minus_1", u"DataOption", 0xFFFFFFFF, &DialogSettings::dumpIndex, 0},
        LoadCase{"data_3_all", u"DataOption", 3, &DialogSettings::dumpIndex, 2},
        LoadCase{"data_5_unbounded", u"DataOption", 5, &DialogSettings::dumpIndex, 4},
        LoadCase{"debug_0", u"DebugOption", 0, &DialogSettings::debugMask, 0},
        LoadCase{"debug_9_as_stored", u"DebugOption", 9, &DialogSettings::debugMask, 9},
        LoadCase{"debug_7_all", u"DebugOption", 7, &DialogSettings::debugMask, 7}),
    [](const testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

// The opt-in options: 1 is on; 0, a value out of range, another type or no value is off.
struct OptionCase {
    const char* name;
    uint32_t stored;
    bool on;
};

class OnOffOptionTest : public SettingsTest, public testing::WithParamInterface<OptionCase> {};

// Runs each case against both ModernOption and InflateOption in turn.
TEST_P(OnOffOptionTest, LoadsOnOnlyForOne) {
    const OptionCase& c = GetParam();
    for (bool DialogSettings::*field : {&DialogSettings::modern, &DialogSettings::inflate}) {
        const char16_t* name =
            field == &DialogSettings::modern ? u"ModernOption" : u"InflateOption";
        putDword(name, c.stored);
        DialogSettings s = loadSettings();
        EXPECT_EQ(s.*field, c.on);
        DialogSettings expected; // the other values keep their own defaults
        expected.*field = c.on;
        EXPECT_TRUE(sameSettings(s, expected));
        // Puts 0, which loads as off like the default, so the second field in the loop is checked
        // against a store whose other option is off.
        putDword(name, 0);
    }
}

// Only exactly 1 is on. 0x80000001 shows the whole word is compared rather than its lowest bit.
INSTANTIATE_TEST_SUITE_P(Values, OnOffOptionTest,
                         testing::Values(OptionCase{"zero", 0, false}, OptionCase{"one", 1, true},
                                         OptionCase{"two", 2, false}, OptionCase{"three", 3, false},
                                         OptionCase{"minus_1", 0xFFFFFFFF, false},
                                         OptionCase{"high_bit_and_1", 0x80000001, false}),
                         [](const testing::TestParamInfo<OptionCase>& info) {
                             return std::string(info.param.name);
                         });

// A string "1" loads as off. Storing then writes the options back as dwords, and each option keeps
// its own value: with modern on, inflate stays off, and then the reverse.
TEST_F(SettingsTest, AnOptionOfAnotherTypeIsOffAndBothRoundTrip) {
    putString(u"ModernOption", u"1");
    putString(u"InflateOption", u"1");
    DialogSettings s = loadSettings();
    EXPECT_FALSE(s.modern);
    EXPECT_FALSE(s.inflate);
    s.modern = true;
    storeSettings(s);
    EXPECT_TRUE(loadSettings().modern);
    EXPECT_FALSE(loadSettings().inflate);
    s.modern = false;
    s.inflate = true;
    storeSettings(s);
    EXPECT_TRUE(sameSettings(loadSettings(), s));
}

// 0 is inside HostOption's range. It must survive a load and store without being swapped for the
// default 1.
TEST_F(SettingsTest, HostOptionZeroIsStoredBackAsZero) {
    putDword(u"HostOption", 0);
    storeSettings(loadSettings());
    // Starts n at 99, so reading back 0 proves QueryDword really filled it in.
    uint32_t n = 99;
    EXPECT_EQ(reg.QueryDword(RegRoot::CurrentUser, KEY, u"HostOption", &n, 0), 1);
    EXPECT_EQ(n, 0u);
}

// All 32 bits of SelectedTags load, with no masking and no range check.
TEST_F(SettingsTest, SelectedTagsLoadAsAWholeWord) {
    putDword(u"SelectedTags", 0xFFFFFFFF);
    EXPECT_EQ(loadSettings().selectedTags, 0xFFFFFFFFu);
}

// A string TypeOption falls back to its own default of 1. DataOption, stored correctly as 3, still
// loads as 2.
TEST_F(SettingsTest, AMistypedValueGivesItsOwnDefaultOnly) {
    putString(u"TypeOption", u"4");
    putDword(u"DataOption", 3);
    DialogSettings s = loadSettings();
    EXPECT_EQ(s.fileTypeIndex, 1); // Binary Data
    EXPECT_EQ(s.dumpIndex, 2);
}

// Stores a DWORD-typed value of zero bytes. It loads as 0 rather than the default mask of 3.
TEST_F(SettingsTest, ADwordOfNoBytesLoadsAsZero) {
    static const uint8_t none = 0;
    ASSERT_EQ(reg.SetValue(RegRoot::CurrentUser, KEY, u"DebugOption", &none, 0, REG_TYPE_DWORD, 0),
              1);
    EXPECT_EQ(loadSettings().debugMask, 0);
}

// "/" plus 257 'p' plus one non-ASCII character makes 259 code units, exactly MAX_STORED_PATH. The
// non-ASCII character must also round-trip.
TEST_F(SettingsTest, APathOf259CharactersRoundTrips) {
    DialogSettings s;
    s.path = u"/" + std::u16string(257, u'p') + u"\u00e9";
    ASSERT_EQ(s.path.size(), MAX_STORED_PATH);
    storeSettings(s);
    EXPECT_EQ(loadSettings().path, s.path);
}

// A planted string of 260 or 400 code units loads as empty rather than cut short.
TEST_F(SettingsTest, APathLongerThan259CharactersLoadsEmpty) {
    for (size_t length : {260u, 400u}) {
        putString(u"FilePath", std::u16string(length, u'q'));
        EXPECT_EQ(loadSettings().path, u"") << length;
    }
    // The store is given 520 bytes, which is 260 code units with no terminator. This also loads as
    // empty.
    std::vector<char16_t> noNul(260, u'r'); // 260 characters stored without a NUL
    ASSERT_EQ(
        reg.SetValue(RegRoot::CurrentUser, KEY, u"FilePath", noNul.data(), 520, REG_TYPE_SZ, 0), 1);
    EXPECT_EQ(loadSettings().path, u"");
}

// Stores 6 bytes with no terminating NUL. A path shorter than the limit still loads in full.
TEST_F(SettingsTest, AShortPathStoredWithoutItsNulLoadsWhole) {
    const char16_t text[] = {u'/', u'a', u'b'};
    ASSERT_EQ(
        reg.SetValue(RegRoot::CurrentUser, KEY, u"FilePath", text, sizeof text, REG_TYPE_SZ, 0), 1);
    EXPECT_EQ(loadSettings().path, u"/ab");
}

TEST_F(SettingsTest, APathOfAnotherTypeLoadsEmpty) {
    // A DWORD under FilePath is the wrong type, so the path loads as empty.
    putDword(u"FilePath", 0x2F);
    EXPECT_EQ(loadSettings().path, u"");
}

// Builds distinct settings from n, using only one-digit n. For example, 3 gives type 3, dump 0,
// debug 3, host 3, tags 0x80, with modern and inflate on. 5 gives type 1, dump 2, debug 5, host 1,
// tags 0x200, with both off.
DialogSettings sample(int n) {
    DialogSettings s;
    s.path =
        u"/data/m\u00fcller/file-" + std::u16string(1, static_cast<char16_t>(u'0' + n)) + u".asc";
    s.fileTypeIndex = n % 4;
    s.dumpIndex = n % 3;
    s.debugMask = n % 8;
    s.hostOption = n % 4;
    s.selectedTags = 0x10u << n;
    s.modern = (n / 2) % 2 == 1;
    s.inflate = n % 4 >= 2;
    return s;
}

// Checks both directions. A child stores and the parent loads, then the parent stores and a child
// loads. The child's exit code of 0 means its load matched.
TEST_F(SettingsTest, WhatOneProcessStoresAnotherLoads) {
    const DialogSettings first = sample(1);
    const DialogSettings second = sample(2);
    EXPECT_TRUE(exitedWith(runInChild([&] {
                               storeSettings(first);
                               return 0;
                           }),
                           0));
    EXPECT_TRUE(sameSettings(loadSettings(), first));

    storeSettings(second);
    EXPECT_TRUE(
        exitedWith(runInChild([&] { return sameSettings(loadSettings(), second) ? 0 : 1; }), 0));
}

// A writer killed while it replaces the file for the n-th time.
class KilledWriterTest : public SettingsTest, public testing::WithParamInterface<int> {};

// beforeReplace runs before each file replacement, and each stored value takes a replacement of
// its own. Killing at replacement 1 leaves every value old. Killing at replacement 3 leaves
// FilePath and HostOption new, since they are written first.
TEST_P(KilledWriterTest, LeavesEveryValueWholeAndTheStoreUsable) {
    const int killAt = GetParam();
    const DialogSettings before = sample(3);
    const DialogSettings after = sample(5); // differs from `before` in every value
    storeSettings(before);

    int status = runInChild([&] {
        FileRegistryStore store;
        int replaces = 0;
        store.beforeReplace = [&](const std::string&) {
            if (++replaces == killAt)
                raise(SIGKILL);
            return true;
        };
        storeSettings(after, store);
        return 0;
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    // The values written before the kill are new, the others old; none is damaged.
    DialogSettings expected = before;
    if (killAt > 1)
        expected.path = after.path;
    if (killAt > 2)
        expected.hostOption = after.hostOption;
    EXPECT_TRUE(sameSettings(loadSettings(), expected));
    std::string text = readText(storeFile());
    // 12 newlines: the header line, a blank line, the key line, eight values and the closing blank
    // line. A file torn mid-write would fail this count.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 12) << text;

    // The lock went with the killed process; the next store replaces the leftover file.
    struct stat st;
    // The killed writer leaves its ".tmp" file behind. The next storeSettings must go ahead anyway
    // and remove it.
    EXPECT_EQ(stat((storeFile() + ".tmp").c_str(), &st), 0);
    storeSettings(after);
    EXPECT_TRUE(sameSettings(loadSettings(), after));
    EXPECT_NE(stat((storeFile() + ".tmp").c_str(), &st), 0);
}

INSTANTIATE_TEST_SUITE_P(Writes, KilledWriterTest, testing::Values(1, 3),
                         [](const testing::TestParamInfo<int>& info) {
                             return "at_write_" + std::to_string(info.param);
                         });

// The run stores the dialog's state once its file has opened, and only then.
class RunStoresSettingsTest : public SettingsTest {
  protected:
    // Passes only the path, type and dump to runMapping. The storeSettings hook captures state by
    // reference, so it stores whatever is passed here, and only if runMapping calls it.
    RunEnd run(const std::string& path, const DialogSettings& state) {
        RunRequest request;
        request.path = path;
        request.fileTypeIndex = state.fileTypeIndex;
        request.dumpIndex = state.dumpIndex;
        RunHooks hooks;
        hooks.storeSettings = [&] { storeSettings(state); };
        StringSink view;
        return runMapping(request, view, hooks);
    }
};

// Indexes 3 and 2 must reach the store as 4 and 3 once the run has opened its file.
TEST_F(RunStoresSettingsTest, ARunWithHexCharsAndDumpAllStoresFourAndThree) {
    std::string input = tempPath("settings-run.txt");
    writeFile(input, std::string("b4 03 41 6e 6e\n"));
    DialogSettings state;
    state.fileTypeIndex = 3;
    state.dumpIndex = 2;
    run(input, state);
    uint32_t type = 0, data = 0;
    EXPECT_EQ(reg.QueryDword(RegRoot::CurrentUser, KEY, u"TypeOption", &type, 0), 1);
    EXPECT_EQ(reg.QueryDword(RegRoot::CurrentUser, KEY, u"DataOption", &data, 0), 1);
    EXPECT_EQ(type, 4u);
    EXPECT_EQ(data, 3u);
}

// The run ends as NotStarted. The store text stays byte-for-byte the same, so the hook never ran.
TEST_F(RunStoresSettingsTest, ARunWhoseFileDoesNotExistLeavesTheStoredValues) {
    storeSettings(sample(1));
    const std::string old = readText(storeFile());
    EXPECT_EQ(run(tempPath("settings-no-such-file.pgp"), sample(2)), RunEnd::NotStarted);
    EXPECT_EQ(readText(storeFile()), old);
}

} // namespace
