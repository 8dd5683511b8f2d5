// The per-user file store: where it lives, what it writes, and how it keeps every value when
// writers meet or fail.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "platform/child_process.h"
#include "platform/config_home.h"
#include "platform/file_registry_store.h"
#include "platform/store_values.h"

namespace {

// True for any entry stat can see, folders included.
bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

class FileStoreTest : public ConfigHomeTest {
  protected:
    FileRegistryStore store;
};

// Reading before anything is written must report not-found and must not create the store file.
TEST_F(FileStoreTest, ReadsFindNothingBeforeTheFirstWrite) {
    std::unique_ptr<RegistryKey> k;
    EXPECT_EQ(store.openKey(RegRoot::CurrentUser, KEY, RegView::Default, k),
              REG_ERR_FILE_NOT_FOUND);
    EXPECT_EQ(k, nullptr);
    EXPECT_FALSE(exists(storeFile()));
}

TEST_F(FileStoreTest, WritesTheFileInTheConfigFolderReadableAndPrivate) {
    ASSERT_EQ(setDword(store, u"TypeOption", 4), 0u);
    std::unique_ptr<RegistryKey> k;
    ASSERT_EQ(store.createKey(RegRoot::CurrentUser, KEY, RegView::Default, k), 0u);
    // sizeof path counts the terminating NUL, so the value is stored as a NUL-ended string and is
    // written in quoted form with its quotes and backslashes escaped.
    const char16_t path[] = u"/tmp/a \"b\"\\c";
    ASSERT_EQ(
        k->setValue(u"FilePath", REG_TYPE_SZ, reinterpret_cast<const uint8_t*>(path), sizeof path),
        0u);

    EXPECT_EQ(store.filePath(), storeFile());
    // Values appear in the order they were written, and a blank line closes the section.
    EXPECT_EQ(readText(storeFile()), "Windows Registry Editor Version 5.00\n"
                                     "\n"
                                     "[HKEY_CURRENT_USER\\SOFTWARE\\LYN\\VEVoda]\n"
                                     "\"TypeOption\"=dword:00000004\n"
                                     "\"FilePath\"=\"/tmp/a \\\"b\\\"\\\\c\"\n"
                                     "\n");
    struct stat st;
    ASSERT_EQ(stat(storeFile().c_str(), &st), 0);
    // Only the owner may read or write the store, and no temporary file may remain after a
    // successful write.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(exists(storeFile() + ".tmp"));
}

// Key and value names match without regard to case. A 3-byte buffer gets REG_ERR_MORE_DATA and is
// told the value needs 4 bytes. A null buffer returns only the size and type. The DWORD comes back
// little-endian, so 0x01020304 gives buffer[0] == 4 and buffer[3] == 1.
TEST_F(FileStoreTest, QueriesFollowTheRegistrysSizeRules) {
    ASSERT_EQ(setDword(store, u"N", 0x01020304), 0u);
    std::unique_ptr<RegistryKey> k;
    ASSERT_EQ(store.openKey(RegRoot::CurrentUser, u"software\\lyn\\VEVODA", RegView::Default, k),
              0u);
    uint8_t buffer[8] = {};
    uint32_t type = 0, size = 3;
    EXPECT_EQ(k->queryValue(u"n", &type, buffer, &size), REG_ERR_MORE_DATA);
    EXPECT_EQ(size, 4u);
    size = 0;
    EXPECT_EQ(k->queryValue(u"N", &type, nullptr, &size), 0u);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(type, REG_TYPE_DWORD);
    size = sizeof buffer;
    EXPECT_EQ(k->queryValue(u"N", &type, buffer, &size), 0u);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(buffer[0], 4);
    EXPECT_EQ(buffer[3], 1);
    EXPECT_EQ(k->queryValue(u"Missing", &type, buffer, &size), REG_ERR_FILE_NOT_FOUND);
    // A key obtained through openKey refuses writes.
    EXPECT_EQ(k->setValue(u"N", REG_TYPE_DWORD, buffer, 4), REG_ERR_ACCESS_DENIED);

    std::unique_ptr<RegistryKey> parent;
    // An ancestor of the stored key opens as well, while RegRoot::None is an invalid handle.
    EXPECT_EQ(store.openKey(RegRoot::CurrentUser, u"SOFTWARE\\LYN", RegView::Default, parent), 0u);
    EXPECT_EQ(store.openKey(RegRoot::None, KEY, RegView::Default, parent), REG_ERR_INVALID_HANDLE);
}

// Key and value names that hold a line break or an unpaired surrogate are refused. getDword then
// reports ~0u, which here means nothing was stored.
TEST_F(FileStoreTest, RefusesNamesThatCouldNotBeWrittenAsOneLineOrReadBackAsWritten) {
    std::unique_ptr<RegistryKey> k;
    EXPECT_EQ(store.createKey(RegRoot::CurrentUser, u"A\nB", RegView::Default, k),
              REG_ERR_INVALID_PARAMETER);
    EXPECT_EQ(store.createKey(RegRoot::CurrentUser,
                              u"A\xD800"
                              u"B",
                              RegView::Default, k),
              REG_ERR_INVALID_PARAMETER);
    EXPECT_EQ(setDword(store, u"A\rB", 1), REG_ERR_INVALID_PARAMETER);
    EXPECT_EQ(getDword(store, u"A\rB"), ~0u);
    // Two names with different unpaired surrogates would both be stored as U+FFFD.
    EXPECT_EQ(setDword(store, u"x\xD800", 1), REG_ERR_INVALID_PARAMETER);
    EXPECT_EQ(setDword(store, u"x\xDC00", 2), REG_ERR_INVALID_PARAMETER);
}

// The inode tells whether the file was replaced. Writing an unchanged value keeps the same file,
// while a changed value leaves a new file in its place.
TEST_F(FileStoreTest, StoringTheSameValueAgainLeavesTheFileAlone) {
    ASSERT_EQ(setDword(store, u"N", 7), 0u);
    struct stat before, after;
    ASSERT_EQ(stat(storeFile().c_str(), &before), 0);
    ASSERT_EQ(setDword(store, u"N", 7), 0u);
    ASSERT_EQ(stat(storeFile().c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
    ASSERT_EQ(setDword(store, u"N", 8), 0u);
    ASSERT_EQ(stat(storeFile().c_str(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino);
}

// beforeReplace receives the temporary file after the new content has been written to it, and
// returning false aborts the replace. The write then reports REG_ERR_CANTWRITE, the temporary file
// is removed, and the old file and its value stay as they were.
TEST_F(FileStoreTest, AFailedReplaceKeepsTheOldFile) {
    ASSERT_EQ(setDword(store, u"N", 1), 0u);
    const std::string old = readText(storeFile());
    std::string seenTemp;
    store.beforeReplace = [&](const std::string& temp) {
        seenTemp = readText(temp);
        return false;
    };
    EXPECT_EQ(setDword(store, u"N", 2), REG_ERR_CANTWRITE);
    EXPECT_NE(seenTemp.find("\"N\"=dword:00000002"), std::string::npos);
    EXPECT_EQ(readText(storeFile()), old);
    EXPECT_FALSE(exists(storeFile() + ".tmp"));
    EXPECT_EQ(getDword(store, u"N"), 1u);
}

// A folder at the store's path makes reads fail with REG_ERR_CANTREAD, and the write fails the
// same way rather than replacing the folder.
TEST_F(FileStoreTest, AFileThatCannotBeReadIsNotOverwritten) {
    ASSERT_EQ(mkdir((home_ + "/VEVoda").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(storeFile().c_str(), 0700), 0); // a folder where the file should be
    std::unique_ptr<RegistryKey> k;
    EXPECT_EQ(store.openKey(RegRoot::CurrentUser, KEY, RegView::Default, k), REG_ERR_CANTREAD);
    EXPECT_EQ(setDword(store, u"N", 1), REG_ERR_CANTREAD);
    struct stat st;
    ASSERT_EQ(stat(storeFile().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

// The damaged file lacks the header line. Values that parse can still be read (A = 5), the
// cut-short B is missing, and writes are refused with the file left byte for byte unchanged. The
// problem text is handed out once, and a later failure returns an empty string.
TEST_F(FileStoreTest, ADamagedFileGivesWhatParsesIsNeverReplacedAndIsReportedOnce) {
    ASSERT_EQ(mkdir((home_ + "/VEVoda").c_str(), 0700), 0);
    const std::string damaged("[HKEY_CURRENT_USER\\SOFTWARE\\LYN\\VEVoda]\n"
                              "\"A\"=dword:00000005\n"
                              "\x01\x02 noise \"\n"
                              "\"B\"=\"cut sho");
    writeFile(storeFile(), damaged);
    EXPECT_EQ(getDword(store, u"A"), 5u);
    EXPECT_EQ(getDword(store, u"B"), ~0u);
    EXPECT_EQ(setDword(store, u"C", 6), REG_ERR_CANTWRITE);
    EXPECT_EQ(readText(storeFile()), damaged);
    EXPECT_EQ(getDword(store, u"A"), 5u);
    EXPECT_EQ(store.takeProblem(),
              "The settings file \"" + storeFile() +
                  "\" is left as it is, and the settings are not saved: it does not begin with "
                  "\"Windows Registry Editor Version 5.00\".");
    EXPECT_EQ(setDword(store, u"C", 6), REG_ERR_CANTWRITE);
    EXPECT_EQ(store.takeProblem(), ""); // once per process
}

// Two forked children each write 25 differently named values through their own store object. The
// parent then reads all 50 values back, so a value dropped by either writer fails the test.
TEST_F(FileStoreTest, TwoProcessesWritingAtOnceLoseNothing) {
    constexpr int VALUES = 25;
    auto writer = [](char16_t prefix) {
        return [prefix] {
            FileRegistryStore own;
            for (int i = 0; i < VALUES; ++i) {
                std::u16string name{prefix, static_cast<char16_t>(u'A' + i)};
                if (setDword(own, name, static_cast<uint32_t>(i)) != 0)
                    return 1;
            }
            return 0;
        };
    };
    pid_t first = startChild(writer(u'x'));
    pid_t second = startChild(writer(u'y'));
    EXPECT_TRUE(exitedWith(waitChild(first), 0));
    EXPECT_TRUE(exitedWith(waitChild(second), 0));
    for (char16_t prefix : {u'x', u'y'})
        for (int i = 0; i < VALUES; ++i)
            EXPECT_EQ(getDword(store, std::u16string{prefix, static_cast<char16_t>(u'A' + i)}),
                      static_cast<uint32_t>(i));
}

struct LocationCase {
    const char* name;
    const char* config; // XDG_CONFIG_HOME, or null for unset
    const char* expected;
};

// Saves HOME and XDG_CONFIG_HOME before each case and puts back each value, or its absence,
// afterwards.
class StoreLocationTest : public testing::TestWithParam<LocationCase> {
  protected:
    void SetUp() override {
        save("HOME", home_);
        save("XDG_CONFIG_HOME", config_);
    }
    void TearDown() override {
        restore("HOME", home_);
        restore("XDG_CONFIG_HOME", config_);
    }

  private:
    using Saved = std::pair<bool, std::string>;
    static void save(const char* name, Saved& s) {
        const char* v = getenv(name);
        s = {v != nullptr, v ? v : ""};
    }
    static void restore(const char* name, const Saved& s) {
        if (s.first)
            setenv(name, s.second.c_str(), 1);
        else
            unsetenv(name);
    }
    Saved home_, config_;
};

TEST_P(StoreLocationTest, FollowsTheConfigHome) {
    const LocationCase& c = GetParam();
    setenv("HOME", "/home/ann", 1);
    if (c.config)
        setenv("XDG_CONFIG_HOME", c.config, 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(userRegistryFilePath(), c.expected);
    EXPECT_EQ(FileRegistryStore().filePath(), c.expected);
}

// An empty or relative XDG_CONFIG_HOME is ignored in favor of HOME/.config.
INSTANTIATE_TEST_SUITE_P(
    Environment, StoreLocationTest,
    testing::Values(
        LocationCase{"config_home_set", "/srv/cfg", "/srv/cfg/VEVoda/registry.reg"},
        LocationCase{"config_home_unset", nullptr, "/home/ann/.config/VEVoda/registry.reg"},
        LocationCase{"config_home_empty", "", "/home/ann/.config/VEVoda/registry.reg"},
        LocationCase{"config_home_relative", "cfg", "/home/ann/.config/VEVoda/registry.reg"}),
    [](const testing::TestParamInfo<LocationCase>& info) { return std::string(info.param.name); });

} // namespace
