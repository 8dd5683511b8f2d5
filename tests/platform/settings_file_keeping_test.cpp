// The settings file as people and other programs leave it: every encoding and line end is read,
// a save changes only the lines of the value it sets, and a file that is damaged, read-only or
// linked elsewhere is treated with care.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/config_home.h"
#include "platform/file_registry_store.h"
#include "platform/store_values.h"
#include "settings/stored_settings.h"

namespace {

// The four byte layouts encoded() can write: UTF-8 with or without its byte-order mark, and UTF-16
// in either byte order, always with a mark.
enum class Enc { Utf8, Utf8Bom, Utf16Le, Utf16Be };

// The lines in an encoding, each followed by `eol`. The lines are ASCII but for the octet 0xFF,
// which stands for text that is not valid in the encoding: itself in UTF-8, an unpaired
// surrogate in UTF-16.
std::string encoded(Enc enc, const std::vector<std::string>& lines, const std::string& eol) {
    // Every line gets eol, the last one included, so each encoded file ends with a line end.
    std::string text;
    for (const std::string& line : lines)
        text += line + eol;
    std::string out;
    if (enc == Enc::Utf8Bom)
        out = "\xEF\xBB\xBF";
    if (enc == Enc::Utf8 || enc == Enc::Utf8Bom)
        return out + text;
    // UTF-16 text starts with its byte-order mark: FF FE for little-endian, FE FF for big-endian.
    out = enc == Enc::Utf16Le ? "\xFF\xFE" : "\xFE\xFF";
    for (char c : text) {
        // Each octet becomes one 16-bit unit, which is right only for ASCII, and 0xFF becomes
        // 0xD800, a high surrogate with no low one after it. For example 'A' (0x41) is written 41
        // 00 in little-endian and 00 41 in big-endian.
        unsigned unit = static_cast<uint8_t>(c) == 0xFF ? 0xD800u : static_cast<uint8_t>(c);
        char lo = static_cast<char>(unit & 0xFF), hi = static_cast<char>(unit >> 8);
        out += enc == Enc::Utf16Le ? std::string{lo, hi} : std::string{hi, lo};
    }
    return out;
}

// A file as a user keeps it: comments, a foreign key with an invalid character and a default
// value, and our key with a value of ours between others.
std::vector<std::string> keptFile(const std::string& typeLine) {
    // The vector has 15 entries, indices 0 to 14, and the tests rely on index 11 being typeLine
    // and index 13 being the comment after our values. The Foreign literal is split after \xFF so
    // that 'd' is not read as one more hex digit of the escape. Entry 10's dword:2, written with
    // spaces around '=', comes before typeLine, so typeLine's value is the one read back.
    // "Wrapped" continues onto the next line through its trailing backslash.
    return {"Windows Registry Editor Version 5.00",
            "; kept: a comment",
            "",
            "[HKEY_CURRENT_USER\\Software\\Other]",
            "\"Foreign\"=\"b\xFF"
            "d\"",
            "@=\"x\"",
            "\"Wrapped\"=hex:01,02,\\",
            "  03",
            "",
            "[HKEY_CURRENT_USER\\SOFTWARE\\LYN\\VEVoda]",
            "\"TYPEOPTION\" = dword:2",
            typeLine,
            "\"FilePath\"=\"/home/ann/pub.asc\"",
            "; after our values",
            ""};
}

// One form of the file per test instance: name becomes the test's suffix, and eol ends every line.
struct EncodingCase {
    const char* name;
    Enc enc;
    const char* eol;
};

// The store is built with the fixture, before SetUp makes the directory and before the test writes
// the file, so every value read below comes from a file that did not exist when the store was
// made.
class KeepingTest : public ConfigHomeTest, public testing::WithParamInterface<EncodingCase> {
  protected:
    void SetUp() override {
        ConfigHomeTest::SetUp();
        // mkdir fails if the directory is already there, and the ASSERT then stops the test before
        // any file is written.
        ASSERT_EQ(mkdir((home_ + "/VEVoda").c_str(), 0700), 0);
    }
    FileRegistryStore store;
};

TEST_P(KeepingTest, ReadsTheFileAndChangesOnlyTheLinesOfTheValueSet) {
    const EncodingCase& c = GetParam();
    // The second "TypeOption" line is the one that counts.
    writeFile(storeFile(), encoded(c.enc, keptFile("\"typeoption\"=dword:00000003"), c.eol));
    // A mode other than 0600 is set, so the check at the end can show that saving keeps the file's
    // mode.
    ASSERT_EQ(chmod(storeFile().c_str(), 0644), 0);
    // Both "TYPEOPTION" and "typeoption" match "TypeOption", so names compare without regard to
    // case, and the later line's 3 overrides the earlier dword:2.
    EXPECT_EQ(getDword(store, u"TypeOption"), 3u);

    // A changed value: its line is written anew, the name keeping the file's first spelling.
    ASSERT_EQ(setDword(store, u"TypeOption", 4), 0u);
    // Only entry 11 differs. The file keeps its encoding, its byte-order mark, its line ends and
    // comments, the invalid Foreign text and the spaced dword:2 line. The rewritten line takes the
    // "TYPEOPTION" spelling of entry 10 and eight hex digits.
    EXPECT_EQ(readText(storeFile()),
              encoded(c.enc, keptFile("\"TYPEOPTION\"=dword:00000004"), c.eol));

    // A new value: after the key's last value, before the comment that follows.
    ASSERT_EQ(setDword(store, u"DataOption", 3), 0u);
    std::vector<std::string> lines = keptFile("\"TYPEOPTION\"=dword:00000004");
    // Index 13 puts the new line after "FilePath" (index 12) and before "; after our values",
    // which moves to index 14.
    lines.insert(lines.begin() + 13, "\"DataOption\"=dword:00000003");
    EXPECT_EQ(readText(storeFile()), encoded(c.enc, lines, c.eol));
    // Reading back after two saves confirms that the rewritten file still parses to both values.
    EXPECT_EQ(getDword(store, u"TypeOption"), 4u);
    EXPECT_EQ(getDword(store, u"DataOption"), 3u);

    struct stat st;
    ASSERT_EQ(stat(storeFile().c_str(), &st), 0);
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits, so the mode must
    // still be exactly 0644.
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    // An empty string means no problem is pending, even though the Foreign value holds text that
    // is not valid in the encoding.
    EXPECT_EQ(store.takeProblem(), "");
}

// LF, CRLF and lone CR line ends are checked in both UTF-8 and UTF-16. The last argument names
// each instance after its case, so test names end in, for example, utf16be_cr.
INSTANTIATE_TEST_SUITE_P(Files, KeepingTest,
                         testing::Values(EncodingCase{"utf8_lf", Enc::Utf8, "\n"},
                                         EncodingCase{"utf8_crlf", Enc::Utf8, "\r\n"},
                                         EncodingCase{"utf8_cr", Enc::Utf8, "\r"},
                                         EncodingCase{"utf8_bom_crlf", Enc::Utf8Bom, "\r\n"},
                                         EncodingCase{"utf16le_crlf", Enc::Utf16Le, "\r\n"},
                                         EncodingCase{"utf16le_lf", Enc::Utf16Le, "\n"},
                                         EncodingCase{"utf16be_crlf", Enc::Utf16Be, "\r\n"},
                                         EncodingCase{"utf16be_cr", Enc::Utf16Be, "\r"}),
                         [](const testing::TestParamInfo<EncodingCase>& info) {
                             return std::string(info.param.name);
                         });

// Edits of UTF-8 files with LF line ends: where the lines of a value go.
struct EditCase {
    const char* name;
    // The exact bytes of the file before the save.
    std::string before;
    std::string after; // once "TypeOption" is set to 4
};

// There is no fixture set-up, so each test makes the directory itself.
class EditTest : public ConfigHomeTest, public testing::WithParamInterface<EditCase> {};

// These are pieces of file text shared by the cases. OURS names the key that setDword uses by
// default, and SET is the exact line a save of 4 writes.
const std::string HEAD = "Windows Registry Editor Version 5.00\n";
const std::string OURS = "[HKEY_CURRENT_USER\\SOFTWARE\\LYN\\VEVoda]\n";
const std::string OTHER = "[HKEY_CURRENT_USER\\Other]\n";
const std::string SET = "\"TypeOption\"=dword:00000004\n";

TEST_P(EditTest, PutsTheValueWhereItTakesEffect) {
    ASSERT_EQ(mkdir((home_ + "/VEVoda").c_str(), 0700), 0);
    writeFile(storeFile(), GetParam().before);
    // The store is built after the file is written, so the save below starts from these bytes.
    FileRegistryStore store;
    ASSERT_EQ(setDword(store, u"TypeOption", 4), 0u);
    EXPECT_EQ(readText(storeFile()), GetParam().after);
    EXPECT_EQ(getDword(store, u"TypeOption"), 4u);
}

// A missing key is added as a new section after a blank line, and a missing final line end and a
// missing header are supplied first. A new value goes into the last of two sections for our key.
// The assignment that takes effect is replaced together with its backslash-continued line. After a
// "=-" deletion, the new line follows it. After a deletion of a parent key, a fresh section is
// appended.
INSTANTIATE_TEST_SUITE_P(
    Files, EditTest,
    testing::Values(
        EditCase{"key_missing_and_no_final_line_end", HEAD + OTHER + "\"A\"=\"a\"",
                 HEAD + OTHER + "\"A\"=\"a\"\n\n" + OURS + SET + "\n"},
        EditCase{"key_missing_after_a_blank_line", HEAD + "\n" + OTHER + "\n",
                 HEAD + "\n" + OTHER + "\n" + OURS + SET + "\n"},
        EditCase{"header_only", HEAD, HEAD + "\n" + OURS + SET + "\n"},
        EditCase{"empty_file", "", HEAD + "\n" + OURS + SET + "\n"},
        EditCase{"new_value_in_the_last_of_two_sections",
                 HEAD + OURS + "\"A\"=\"a\"\n" + OTHER + OURS + "\"B\"=\"b\"\n" + OTHER,
                 HEAD + OURS + "\"A\"=\"a\"\n" + OTHER + OURS + "\"B\"=\"b\"\n" + SET + OTHER},
        EditCase{"the_assignment_that_counts_is_replaced",
                 HEAD + OURS + "\"TypeOption\"=dword:1\n" + OTHER + OURS +
                     "\"TypeOption\"=hex(4):02,\\\n  00,00,00\n\"B\"=\"b\"\n",
                 HEAD + OURS + "\"TypeOption\"=dword:1\n" + OTHER + OURS + SET + "\"B\"=\"b\"\n"},
        EditCase{"after_a_deletion_of_the_value",
                 HEAD + OURS + "\"TypeOption\"=dword:1\n\"TypeOption\"=-\n\n",
                 HEAD + OURS + "\"TypeOption\"=dword:1\n\"TypeOption\"=-\n" + SET + "\n"},
        EditCase{"after_a_deletion_of_the_key",
                 HEAD + OURS + "\"TypeOption\"=dword:1\n[-HKEY_CURRENT_USER\\SOFTWARE]\n",
                 HEAD + OURS + "\"TypeOption\"=dword:1\n[-HKEY_CURRENT_USER\\SOFTWARE]\n\n" + OURS +
                     SET + "\n"}),
    [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// Files that are not understood in full: what parses is read, the file is never replaced, and
// the user hears why once.
struct DamagedCase {
    const char* name;
    // The file as written; after the refused saves, its bytes must still be exactly these.
    std::string bytes;
    uint32_t typeOption; // as read; ~0u when not found
    // The end of the problem message, after the colon.
    const char* why;
};

class DamagedTest : public ConfigHomeTest, public testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedTest, IsReadAsFarAsItParsesAndNeverReplaced) {
    const DamagedCase& c = GetParam();
    ASSERT_EQ(mkdir((home_ + "/VEVoda").c_str(), 0700), 0);
    writeFile(storeFile(), c.bytes);
    FileRegistryStore store;
    // What parses before the damage is still read.
    EXPECT_EQ(getDword(store, u"TypeOption"), c.typeOption);
    // Replacing an existing value and adding a new one are refused with the same code.
    EXPECT_EQ(setDword(store, u"TypeOption", 4), REG_ERR_CANTWRITE);
    EXPECT_EQ(setDword(store, u"DataOption", 3), REG_ERR_CANTWRITE);
    EXPECT_EQ(readText(storeFile()), c.bytes);
    EXPECT_EQ(store.takeProblem(),
              "The settings file \"" + storeFile() +
                  "\" is left as it is, and the settings are not saved: " + c.why + ".");
    // Three calls on a damaged file yield one message, and taking it leaves nothing pending.
    EXPECT_EQ(store.takeProblem(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedTest,
    testing::Values(
        DamagedCase{"random_bytes", std::string("\x8f\x00\x13\xfe\x22\n\x01\x9d\xab", 9), ~0u,
                    "it does not begin with \"Windows Registry Editor Version 5.00\""},
        DamagedCase{"line_not_understood",
                    HEAD + OURS + "\"TypeOption\"=dword:00000002\nTypeOption=3\n", 2,
                    "line 4 is not understood"},
        DamagedCase{"value_outside_any_key", HEAD + "\"TypeOption\"=dword:2\n" + OURS, ~0u,
                    "line 2 is not understood"},
        DamagedCase{"section_not_closed",
                    HEAD + OURS + "\"TypeOption\"=dword:2\n[HKEY_CURRENT_USER\\Other\n", 2,
                    "line 4 is not understood"},
        DamagedCase{"ends_inside_a_value", HEAD + OURS + "\"TypeOption\"=dword:2\n\"B\"=hex:01,\\",
                    2, "it ends inside the value of line 4"},
        DamagedCase{"utf16_of_odd_length", encoded(Enc::Utf16Le, {"REGEDIT4"}, "\n") + "x", ~0u,
                    "it ends inside a character"}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

class FileKindTest : public ConfigHomeTest {
  protected:
    void SetUp() override {
        ConfigHomeTest::SetUp();
        ASSERT_EQ(mkdir((home_ + "/VEVoda").c_str(), 0700), 0);
    }
    // Four lines. changed differs from file only in its last line, where 00000002 becomes SET's
    // 00000004.
    const std::string file = HEAD + "; mine\n" + OURS + "\"TypeOption\"=dword:00000002\n";
    const std::string changed = HEAD + "; mine\n" + OURS + SET;
};

TEST_F(FileKindTest, AReadOnlyFileIsNotReplacedAndIsReportedOnce) {
    writeFile(storeFile(), file);
    ASSERT_EQ(chmod(storeFile().c_str(), 0444), 0);
    FileRegistryStore store;
    EXPECT_EQ(getDword(store, u"TypeOption"), 2u);
    // The read-only state is reported at the first read, before any save is tried.
    EXPECT_EQ(store.takeProblem(), "The settings file \"" + storeFile() +
                                       "\" is left as it is, and the settings are not saved: "
                                       "it is read-only.");
    // A read-only file gives ACCESS_DENIED, a different code from a damaged file's, and no second
    // message.
    EXPECT_EQ(setDword(store, u"TypeOption", 4), REG_ERR_ACCESS_DENIED);
    EXPECT_EQ(readText(storeFile()), file);
    EXPECT_EQ(store.takeProblem(), "");
    struct stat st;
    ASSERT_EQ(stat(storeFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
}

TEST_F(FileKindTest, ALinkedFileIsWrittenThroughToItsTarget) {
    const std::string dotfiles = home_ + "/dotfiles";
    ASSERT_EQ(mkdir(dotfiles.c_str(), 0700), 0);
    writeFile(dotfiles + "/registry.reg", file);
    ASSERT_EQ(chmod((dotfiles + "/registry.reg").c_str(), 0640), 0);
    // A relative target is resolved from the link's own directory.
    ASSERT_EQ(symlink("../dotfiles/registry.reg", storeFile().c_str()), 0);
    FileRegistryStore store;
    ASSERT_EQ(setDword(store, u"TypeOption", 4), 0u);

    struct stat st;
    // lstat looks at the link itself. It is still a link, so the save wrote the target instead of
    // replacing the link.
    ASSERT_EQ(lstat(storeFile().c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(readText(dotfiles + "/registry.reg"), changed);
    ASSERT_EQ(stat((dotfiles + "/registry.reg").c_str(), &st), 0);
    // The target keeps its 0640 mode after the save.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // No ".tmp" file is left next to the target.
    EXPECT_NE(lstat((dotfiles + "/registry.reg.tmp").c_str(), &st), 0);
}

TEST_F(FileKindTest, ALinkPlantedAtTheTemporaryNameIsNotFollowed) {
    const std::string victim = home_ + "/victim";
    writeFile(victim, std::string("keep me\n"));
    writeFile(storeFile(), file);
    // A symbolic link already sits at the store file's temporary name and points to another file.
    ASSERT_EQ(symlink(victim.c_str(), (storeFile() + ".tmp").c_str()), 0);
    FileRegistryStore store;
    ASSERT_EQ(setDword(store, u"TypeOption", 4), 0u);
    // The file the link points to keeps its contents, so the save did not write through that link.
    EXPECT_EQ(readText(victim), "keep me\n");
    EXPECT_EQ(readText(storeFile()), changed);
    struct stat st;
    ASSERT_EQ(lstat(storeFile().c_str(), &st), 0);
    // The store file is still a regular file and now holds the new text.
    EXPECT_TRUE(S_ISREG(st.st_mode));
}

TEST_F(FileKindTest, AFileChangedInPlaceIsReadAgain) {
    writeFile(storeFile(), file);
    FileRegistryStore store;
    EXPECT_EQ(getDword(store, u"TypeOption"), 2u);
    // Another program writes the file over, to the same size, at once.
    std::string other = file;
    // size() - 2 is the last digit of "00000002", just before the final '\n', so only that octet
    // changes, from 2 to 3, and the size stays the same.
    other[other.size() - 2] = '3';
    // Opening with std::ios::in as well stops the ofstream from truncating. The temporary stream
    // is flushed and closed at the end of the statement.
    std::ofstream(storeFile(), std::ios::binary | std::ios::in) << other;
    EXPECT_EQ(readText(storeFile()), other);
    // The store must see the new value even though the file's size did not change.
    EXPECT_EQ(getDword(store, u"TypeOption"), 3u);
}

TEST_F(FileKindTest, TheSettingsLoadWhatTheyCanAndTellTheProblemOnce) {
    writeFile(storeFile(), file + "garbage\n");
    FileRegistryStore store;
    DialogSettings loaded = loadSettings(store);
    EXPECT_EQ(loaded.fileTypeIndex, 1); // "TypeOption" 2
    EXPECT_NE(takeSettingsProblem(store).find("line 5 is not understood"), std::string::npos);
    // Storing the loaded settings neither rewrites the file nor adds a second report.
    storeSettings(loaded, store);
    EXPECT_EQ(takeSettingsProblem(store), "");
    EXPECT_EQ(readText(storeFile()), file + "garbage\n");
}

} // namespace
