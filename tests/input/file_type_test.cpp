// File type detection: armor begin text within the first 256 bytes, or binary.
#include <gtest/gtest.h>

#include <cstring>

#include "input/text_readers.h"

using namespace std::string_literals;

namespace {

struct Detected {
    int rc;
    int32_t fileType;
    std::string out;
};

// Runs detection on a fresh mapper and record set, copying at most FILE_NAME_SIZE - 1 characters
// of the path into the input record. It returns the detection's return code, the file type stored
// in the input record, and everything the mapper printed.
Detected detect(const std::string& path, uint32_t options = 0) {
    TestMapper mapper;
    RunRecords records;
    strncpy(records.input.fileName, path.c_str(), FILE_NAME_SIZE - 1);
    records.packet.options = options;
    int rc = mapper.dyn_filetype(records.packet, records.input);
    return {rc, records.input.fileType, mapper.out};
}

// Writes the content to a temporary file under the given name and detects it with no options set,
// so no debug trace is expected.
Detected detectBytes(const std::string& name, const std::string& content) {
    std::string path = tempPath(name);
    writeFile(path, content);
    return detect(path);
}

struct DetectCase {
    const char* name;
    std::string content;
    int32_t fileType;
};

class FileTypeTest : public testing::TestWithParam<DetectCase> {};

// Every case must return 0 and print nothing, so a failed case can differ only in the type it
// chose.
TEST_P(FileTypeTest, TellsArmorFromBinary) {
    const DetectCase& c = GetParam();
    Detected d = detectBytes(std::string(c.name) + ".in", c.content);
    EXPECT_EQ(d.rc, 0);
    EXPECT_EQ(d.fileType, c.fileType);
    EXPECT_EQ(d.out, "");
}

const std::string BEGIN_TEXT = "-----BEGIN PGP";
// BEGIN_TEXT is 14 characters, so 242 filler bytes put its last character at byte 256. One more
// filler byte makes it run over into bytes 243 to 257, and that case must fall back to BIN.
const std::string X242(242, 'x');

// The 13-character prefix after 243 filler bytes fills exactly 256 bytes without completing the
// begin text. A NUL byte only decides the result when it comes before the begin text, and the
// match is case sensitive.
INSTANTIATE_TEST_SUITE_P(
    FileType, FileTypeTest,
    testing::Values(
        DetectCase{"begin_line_first", BEGIN_TEXT + " MESSAGE-----\n\nxx\n", B64},
        DetectCase{"text_on_earlier_lines",
                   "Some text\nand more\n" + BEGIN_TEXT + " MESSAGE-----\n", B64},
        DetectCase{"text_before_on_the_same_line", "see: " + BEGIN_TEXT + " KEY\n", B64},
        DetectCase{"begin_text_ends_at_byte_256", X242 + BEGIN_TEXT + " MESSAGE-----\n", B64},
        DetectCase{"begin_text_crosses_byte_256", X242 + "x" + BEGIN_TEXT + " MESSAGE-----\n", BIN},
        DetectCase{"begin_text_past_byte_256", std::string(300, 'x') + BEGIN_TEXT + "\n", BIN},
        DetectCase{"256_bytes_ending_in_part_of_the_begin_text",
                   std::string(243, 'x') + BEGIN_TEXT.substr(0, 13), BIN},
        DetectCase{"nul_byte_before_begin_text", "\x99\x01\0"s + BEGIN_TEXT + "\n", BIN},
        DetectCase{"nul_byte_after_begin_text", BEGIN_TEXT + "\0\x99"s, B64},
        DetectCase{"hexadecimal_text", "FC03616263D4027879\n", BIN},
        DetectCase{"lower_case_begin_text", "-----begin pgp message-----\n", BIN}),
    [](const testing::TestParamInfo<DetectCase>& info) { return info.param.name; });

// Armored fixtures must come out B64, while binary and hexadecimal text fixtures must both come
// out BIN, since hex text is never detected dynamically.
TEST(FileType, GnuPGOutput) {
    for (const char* name : {"key.asc", "sig.asc", "message.asc", "clearsigned.asc"})
        EXPECT_EQ(detect(textFixture(name)).fileType, B64) << name;
    for (const char* name : {"key.gpg", "sig.gpg", "message.gpg", "key.hex", "message.hex"})
        EXPECT_EQ(detect(textFixture(name)).fileType, BIN) << name;
}

// The trace counts the bytes read: 14 for BEGIN_TEXT plus 14 for " MESSAGE-----\n" gives 28, and
// the binary file gives 3.
TEST(FileType, DebugTraceOfADetection) {
    std::string path = tempPath("trace.asc");
    writeFile(path, BEGIN_TEXT + " MESSAGE-----\n");
    Detected armor = detect(path, OPT_DEBUG_IO);
    EXPECT_EQ(armor.out, "debug(dyn_filetype:):  attempting to dynamically determine file type\n"
                         "debug(dyn_filetype:): opening: " +
                             path +
                             "\n"
                             "debug(dyn_filetype:) read 28 bytes\n"
                             "debug(dyn_filetype:) setting B64\n");
    writeFile(path, "\x99\x01\x00"s);
    Detected binary = detect(path, OPT_DEBUG_IO);
    // Only the tail from the read line onward is compared, because the earlier lines repeat the
    // opening trace already checked above.
    EXPECT_EQ(binary.out.substr(binary.out.find("debug(dyn_filetype:) read")),
              "debug(dyn_filetype:) read 3 bytes\n"
              "debug(dyn_filetype:) setting BIN\n");
}

// The EOF message is printed even though the debug option is off, rc is -1, and fileType keeps its
// zero value.
TEST(FileType, EmptyFileIsReportedWithoutDebugAndLeavesTheTypeUnset) {
    Detected d = detectBytes("empty.in", "");
    EXPECT_EQ(d.rc, -1);
    EXPECT_EQ(d.fileType, 0);
    EXPECT_EQ(d.out, "dyn_filetype: *** read EOF ***\n");
}

// A file that does not exist returns 4 rather than -1 and still leaves the type at zero.
TEST(FileType, MissingFileIsReportedWithTheDetectionPrefix) {
    Detected d = detect(tempPath("no-such-file.asc"));
    EXPECT_EQ(d.rc, 4);
    EXPECT_EQ(d.fileType, 0);
    EXPECT_EQ(d.out, "dyn_filetype: file does not exist\n");
}

TEST(FileType, UnreadableStreamIsAReadError) {
    // A folder opens as a stream on this system, but reading from it fails.
    std::string folder = tempPath("");
    // tempPath("") names the temporary folder itself.
    Detected d = detect(folder);
    EXPECT_EQ(d.rc, -1);
    EXPECT_EQ(d.fileType, 0);
    EXPECT_EQ(d.out, "dyn_filetype: *** read error ***\n");
}

TEST(FileType, RunOfAnEmptyFileMapsNothing) {
    std::string path = tempPath("empty-run.in");
    writeFile(path, "");
    // Index 0 asks for dynamic detection, so the run stops before mapping starts and shows only
    // the detection's EOF message.
    MappedFile m = mapFile(path, 0);
    EXPECT_EQ(m.end, RunEnd::NotStarted);
    EXPECT_EQ(m.out, "dyn_filetype: *** read EOF ***\n");
}

} // namespace
