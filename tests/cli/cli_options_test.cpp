// The vevoda-map command line.
#include <gtest/gtest.h>

#include "cli/cli_options.h"

namespace {

// Puts the program name in front as argv[0], as parseCliOptions reads its arguments like main
// does; `args` is taken by value, so the caller's list is left as it was.
bool parse(std::vector<const char*> args, CliOptions& options, std::string& error) {
    args.insert(args.begin(), "vevoda-map");
    return parseCliOptions(static_cast<int>(args.size()), args.data(), options, error);
}

// `list` is the text given to --tags and `set` the bit mask the request must end up holding.
struct TagCase {
    const char* list;
    uint32_t set;
};

class TagListTest : public testing::TestWithParam<TagCase> {};

TEST_P(TagListTest, BuildsTheSetAsTheTagBoxesWould) {
    CliOptions options;
    std::string error;
    // The trailing "f" is a file, so the case is about the tag list alone.
    ASSERT_TRUE(parse({"--tags", GetParam().list, "f"}, options, error)) << error;
    EXPECT_EQ(options.request.tagSet, GetParam().set);
}

// "none" gives an empty set, and "2,2" gives the same set as "2", so a tag named twice counts
// once.
INSTANTIATE_TEST_SUITE_P(Cli, TagListTest,
                         testing::Values(TagCase{"none", 0}, TagCase{"2", 0x2},
                                         TagCase{"13", 0x1000}, TagCase{"1,60", 0x1020001},
                                         TagCase{"17,18,19", 0x101C000}, TagCase{"2,2", 0x2},
                                         TagCase{"all", 0x11FFFFF}),
                         [](const testing::TestParamInfo<TagCase>& info) {
                             // Test names may hold only letters, digits and '_', so each comma
                             // becomes '_': "1,60" is named "tags_1_60".
                             std::string name = info.param.list;
                             for (char& c : name)
                                 if (c == ',')
                                     c = '_';
                             return "tags_" + name;
                         });

TEST(Cli, OptionsFillTheRequest) {
    CliOptions options;
    std::string error;
    ASSERT_TRUE(
        parse({"--type", "hex", "--dump=all", "--debug", "io,headers", "key.asc"}, options, error));
    EXPECT_EQ(options.request.fileTypeIndex, 3);
    EXPECT_EQ(options.request.dumpIndex, 2);
    EXPECT_TRUE(options.request.debugIo);
    EXPECT_TRUE(options.request.debugHeaders);
    EXPECT_FALSE(options.request.debugProcessing);
    EXPECT_EQ(options.request.path, "key.asc");

    CliOptions empty;
    // A lone empty argument still counts as a FILE, so haveFile is true.
    ASSERT_TRUE(parse({""}, empty, error));
    EXPECT_TRUE(empty.haveFile); // an empty FILE is a file name, not "no file"
    CliOptions none;
    // Options with no file argument leave haveFile false.
    ASSERT_TRUE(parse({"--dump", "256"}, none, error));
    EXPECT_FALSE(none.haveFile);

    // Several FILEs are mapped in turn; "-" is one of them, and after "--" every argument is.
    CliOptions several;
    // Options may come after files; "--" ends option parsing, so "--type" and "-x" become files
    // and fileTypeIndex keeps its default of 0. request.path is the first file.
    ASSERT_TRUE(parse({"a", "-", "--dump", "all", "b", "--", "--type", "-x"}, several, error));
    EXPECT_EQ(several.files, (std::vector<std::string>{"a", "-", "b", "--type", "-x"}));
    EXPECT_EQ(several.request.path, "a");
    EXPECT_EQ(several.request.dumpIndex, 2);
    EXPECT_EQ(several.request.fileTypeIndex, 0);

    CliOptions defaults;
    ASSERT_TRUE(parse({"k"}, defaults, error));
    EXPECT_EQ(defaults.request.fileTypeIndex, 0);
    EXPECT_EQ(defaults.request.dumpIndex, 0);
    EXPECT_EQ(defaults.request.tagSet, 0u);
    EXPECT_FALSE(defaults.request.modern);
    EXPECT_FALSE(defaults.request.inflate);

    CliOptions newer;
    ASSERT_TRUE(parse({"--inflate", "--modern", "k"}, newer, error));
    EXPECT_TRUE(newer.request.modern);
    EXPECT_TRUE(newer.request.inflate);
    // A flag given a value with '=' makes parsing fail.
    EXPECT_FALSE(parse({"--modern=1", "k"}, newer, error)); // a flag takes no value
}

TEST(Cli, BadOptionsAreRefused) {
    // Each list must fail and leave a non-empty error. The tag lists are refused for an unknown
    // tag, an empty item, a non-number, a space, a sign or leading zeros; the other cases cover an
    // unknown type, dump value or debug area, an unknown option, --tags with no value, and --help
    // or --version given a value.
    for (std::vector<const char*> args : {std::vector<const char*>{"--type", "text", "f"},
                                          {"--dump", "100", "f"},
                                          {"--tags", "15", "f"},
                                          {"--tags", "1,,2", "f"},
                                          {"--tags", "x", "f"},
                                          {"--debug", "verbose", "f"},
                                          {"--frobnicate"},
                                          {"--tags"},
                                          {"--tags", " 5", "f"},
                                          {"--tags", "+5", "f"},
                                          {"--tags", "005", "f"},
                                          {"--help=x"},
                                          {"--version=9"}}) {
        // Fresh options and error for each case, so nothing set by one case carries into the next.
        CliOptions options;
        std::string error;
        EXPECT_FALSE(parse(args, options, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
