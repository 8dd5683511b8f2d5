// A text line of several megabytes ends the read on the line reader's overflow path, in the
// armor and in the hex reader alike, without reading past its buffer.
#include <gtest/gtest.h>

#include "run/mapping_run.h"
#include "test_support.h"

namespace {

struct LongLineCase {
    const char* name;
    int fileTypeIndex;
    std::string before; // lines ahead of the long one
    std::string tail;   // the last lines of the map
};

class LongLineTest : public testing::TestWithParam<LongLineCase> {};

TEST_P(LongLineTest, EndsOnTheOverflowMessage) {
    const LongLineCase& c = GetParam();
    std::string path = tempPath(std::string(c.name) + ".txt");
    writeFile(path, c.before + std::string(5 * 1024 * 1024, 'A') + "\nAA\n");
    RunRequest request;
    request.path = path;
    request.fileTypeIndex = c.fileTypeIndex;
    StringSink sink;
    EXPECT_EQ(runMapping(request, sink, RunHooks{}), RunEnd::MapError);
    const std::string& out = sink.text();
    ASSERT_GE(out.size(), c.tail.size());
    EXPECT_EQ(out.substr(out.size() - c.tail.size()), c.tail);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, LongLineTest,
    testing::Values(
        LongLineCase{"hex", 3, "",
                     "do_gets: overflow - new-line not last character, more data available\n"
                     "\n*** Error getting HDR octet\n"
                     "getBytes returned error condition, requested 1\n"
                     "mapMsg returned rc=-1\n"
                     "unexpected read termination: status is IO_DATA_ERROR, not EOF\n"
                     "closing file\n"},
        LongLineCase{"armor", 2, "-----BEGIN PGP MESSAGE-----\n\n",
                     "get_B64_chunk detected null line\n"
                     "do_gets: overflow - new-line not last character, more data available\n"
                     "\n*** Error getting HDR octet\n"
                     "getBytes returned error condition, requested 1\n"
                     "mapMsg returned rc=-1\n"
                     "unexpected read termination: status is IO_DATA_ERROR, not EOF\n"
                     "closing file\n"}),
    [](const testing::TestParamInfo<LongLineCase>& info) { return info.param.name; });

} // namespace
