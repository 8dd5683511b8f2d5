// The mapping run: open, message loop, end status and the hooks to the front end.
#include <gtest/gtest.h>

#include "run/mapping_run.h"
#include "test_support.h"

namespace {

// Collects one run's results: the end status, the full text written to the sink, each message the
// front end was asked to show, and how many times settings were stored.
struct RunResult {
    RunEnd end;
    std::string out;
    std::vector<std::string> messages;
    int stores = 0;
};

// Each call uses a fresh StringSink, so `out` holds only this run's text. The hooks capture `r` by
// reference and are used only while runMapping runs, before `r` is returned.
RunResult run(RunRequest request) {
    RunResult r;
    StringSink sink;
    RunHooks hooks;
    hooks.storeSettings = [&r] { ++r.stores; };
    hooks.showMessage = [&r](const char* text) { r.messages.push_back(text); };
    r.end = runMapping(request, sink, hooks);
    r.out = sink.text();
    return r;
}

// Writes the bytes to a temporary file and selects file type index 1, the index every binary-input
// test here uses.
RunRequest binaryFile(const std::string& name, const Bytes& bytes) {
    RunRequest request;
    request.path = tempPath(name);
    writeFile(request.path, bytes);
    request.fileTypeIndex = 1;
    return request;
}

// Unlike the other lines, this one ends in CR LF, so expected texts must build it here rather than
// write it out.
std::string opening(const std::string& path) {
    return "Attempting to Open File " + path + "\r\n";
}

TEST(MappingRun, EmptyFileOpensAndCloses) {
    RunRequest request = binaryFile("empty.bin", {});
    RunResult r = run(request);
    EXPECT_EQ(r.out, opening(request.path) + "closing file\n");
    EXPECT_EQ(r.end, RunEnd::Clean);
    // Settings are stored once even though the file holds no packets.
    EXPECT_EQ(r.stores, 1);
}

TEST(MappingRun, MissingFileIsReportedAndNothingIsStored) {
    RunRequest request;
    request.path = tempPath("does-not-exist.gpg");
    request.fileTypeIndex = 1;
    RunResult r = run(request);
    // The opening line is written before the existence check, so a missing file still shows it.
    EXPECT_EQ(r.out, opening(request.path) + "vevoda: file does not exist\n");
    EXPECT_EQ(r.end, RunEnd::NotStarted);
    EXPECT_EQ(r.stores, 0);
}

TEST(MappingRun, DebugIoNamesTheOpenMode) {
    RunRequest request = binaryFile("debug.bin", {});
    request.debugIo = true;
    RunResult r = run(request);
    EXPECT_EQ(r.out, opening(request.path) +
                         "Debug I/O mode: rb\ndo_read: read request 1\ndo_read: *** read EOF ***\n"
                         "closing file\n");
}

TEST(MappingRun, PathLengthLimit) {
    std::string dir = tempPath("");
    // Pads the temporary directory with 'p' up to exactly 260 characters. This needs the directory
    // to be shorter than 260.
    std::string at260 = dir + std::string(260 - dir.size(), 'p');
    ASSERT_EQ(at260.size(), 260u);
    writeFile(at260, Bytes{});
    RunRequest request;
    request.fileTypeIndex = 1;
    request.path = at260;
    RunResult ok = run(request);
    EXPECT_EQ(ok.out, opening(at260) + "closing file\n");
    EXPECT_TRUE(ok.messages.empty());

    // A character beyond U+FFFF counts as two, as the edit box counts it.
    request.path = at260.substr(0, 259) + "\xF0\x9F\x98\x80";
    // 259 characters plus one that counts as two makes 261, one over the limit, so exactly one
    // refusal message is shown.
    EXPECT_EQ(run(request).messages.size(), 1u);

    request.path = at260 + "q";
    RunResult refused = run(request);
    // The output is empty, without even the opening line, so the length check runs before anything
    // is written to the sink.
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.end, RunEnd::NotStarted);
    EXPECT_EQ(refused.stores, 0);
    ASSERT_EQ(refused.messages.size(), 1u);
    EXPECT_EQ(refused.messages[0], "Path stored in Filename FIles is too Long It must be less than "
                                   "or equal to 260 characters");
}

// One input and the lines its map must end with.
struct EndCase {
    const char* name;
    Bytes input;
    const char* tail; // the run's last lines
    RunEnd end;
};

class RunEndTest : public testing::TestWithParam<EndCase> {};

TEST_P(RunEndTest, ReportsHowTheInputEnded) {
    RunRequest request = binaryFile(std::string(GetParam().name) + ".bin", GetParam().input);
    RunResult r = run(request);
    std::string tail = GetParam().tail;
    // Only the tail is compared, so the packet lines before it may change freely. The ASSERT keeps
    // the substr start in range.
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
    EXPECT_EQ(r.end, GetParam().end);
}

// Only a well-formed input ends Clean. A body shorter than its stated length, a missing body, an
// indeterminate length and a bad header each end MapError, and the tail shows mapMsg's return
// code. The last two also report a read status other than EOF.
INSTANTIATE_TEST_SUITE_P(
    MappingRun, RunEndTest,
    testing::Values(
        EndCase{"clean", hexBytes("D4 01 00"), "Tag(20): No assigned formatter\nclosing file\n",
                RunEnd::Clean},
        EndCase{"short_body", hexBytes("D4 05 0102"),
                "getBytes returned 2 bytes, less than requested number 5\nmapMsg returned rc=1\n"
                "closing file\n",
                RunEnd::MapError},
        EndCase{"no_body", hexBytes("D4 05"),
                "Packet: length 5\nmapMsg returned rc=-2\nclosing file\n", RunEnd::MapError},
        EndCase{"indeterminate_not_tag8", hexBytes("9B 00"),
                "packet has indeterminate length\nmapMsg returned rc=-1\n"
                "unexpected read termination: status is IO_DATA_ERROR, not EOF\nclosing file\n",
                RunEnd::MapError},
        EndCase{"bad_header", hexBytes("3F"),
                "terminating\nmapMsg returned rc=1\n"
                "unexpected read termination: status is OK, not EOF\nclosing file\n",
                RunEnd::MapError}),
    [](const testing::TestParamInfo<EndCase>& info) { return info.param.name; });

TEST(MappingRun, EveryTagBoxFrom1To19DumpsCatchAllPackets) {
    Bytes input = hexBytes("C0 01 00 CF 01 00");
    RunRequest request = binaryFile("catch-all.bin", input);
    request.tagSet = 0x1FFFF; // tags 1-14 and 17-19
    std::string out = run(request).out;
    size_t first = out.find("---Start of Packet");
    ASSERT_NE(first, std::string::npos);
    // A second start marker after the first shows that more than one packet was dumped.
    EXPECT_NE(out.find("---Start of Packet", first + 1), std::string::npos);
    request.tagSet = 0x1FFFE; // tag 1 clear
    // Clearing only tag 1's bit removes every catch-all dump, so the whole set of box bits is
    // needed.
    EXPECT_EQ(run(request).out.find("---Start of Packet"), std::string::npos);
}

// The dialog marks a set of two or more boxes with TAGS_MULTIPLE; that mark is not the run's
// "every tag" mark, so a catch-all packet is not dumped for it.
TEST(MappingRun, TheSeveralTagsMarkDoesNotSelectEveryTag) {
    RunRequest request = binaryFile("several.bin", hexBytes("C0 01 00"));
    request.tagSet = tagBoxBit(1) | tagBoxBit(2) | TAGS_MULTIPLE;
    std::string out = run(request).out;
    // The packet is still mapped by name. Only its catch-all dump is missing.
    EXPECT_NE(out.find("Reserved Tag Number 0"), std::string::npos);
    EXPECT_EQ(out.find("---Start of Packet"), std::string::npos);
}

TEST(MappingRun, TwoRunsAppendToTheSameView) {
    RunRequest request = binaryFile("twice.bin", hexBytes("D4 01 00"));
    StringSink sink;
    RunHooks hooks;
    // The same sink is reused with empty hooks: runMapping appends and does not clear. Because the
    // second run's text equals the first's, nothing carries over between runs.
    runMapping(request, sink, hooks);
    std::string once = sink.text();
    runMapping(request, sink, hooks);
    EXPECT_EQ(sink.text(), once + once);
}

} // namespace
