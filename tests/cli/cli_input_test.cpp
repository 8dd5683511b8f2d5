// vevoda-map run as a program: standard input, pipes, FIFOs and several files give the map of
// the same bytes read from a regular file; write failures and a closed pipe end it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>

#include "test_support.h"

namespace {

const std::string TEXT = std::string(VEVODA_TESTS_DIR) + "/fixtures/text/";
// Said on stderr once, after the maps, when a run without --modern met what that option maps.
const std::string NEWER_NOTICE = "vevoda-map: the input holds newer OpenPGP formats (RFC 9580 or "
                                 "LibrePGP) that this map does not show; --modern maps them\n";
const std::string GOLDEN = std::string(VEVODA_TESTS_DIR) + "/golden/";

struct Outcome {
    std::string out;
    std::string err;
    int status = -1;
};

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs a bash script with $M naming vevoda-map; its exit status is the script's, 124 when it
// has not ended after 20 seconds (a map waiting on a pipe that nobody writes).
Outcome sh(const std::string& script) {
    static int serial = 0;
    std::string base = tempPath("sh" + std::to_string(++serial));
    writeFile(base + ".sh", "M='" VEVODA_MAP_BINARY "'\n" + script + "\n");
    std::string command =
        "timeout -k 5 20 bash " + base + ".sh >" + base + ".out 2>" + base + ".err </dev/null";
    int raw = system(command.c_str());
    Outcome o;
    o.out = readAll(base + ".out");
    o.err = readAll(base + ".err");
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return o;
}

// Many copies of a fixture in one file, so that blocks and lines cross the 256 octets that
// type detection looks at and the 40000 of a block read.
std::string repeated(const std::string& fixture, int copies) {
    std::string one = readAll(TEXT + fixture), all;
    for (int i = 0; i < copies; ++i)
        all += one;
    std::string path = tempPath(fixture + "." + std::to_string(copies));
    writeFile(path, all);
    return path;
}

// key.asc with a header line of 300 characters: the octets held by detection end inside it.
std::string armorWithLongHeader() {
    std::string text = readAll(TEXT + "key.asc");
    size_t lineEnd = text.find('\n') + 1;
    text.insert(lineEnd, "Comment: " + std::string(300, 'c') + "\n");
    std::string path = tempPath("long-header.asc");
    writeFile(path, text);
    return path;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// The map of `path` read as a regular file, with the name it shows changed to `shown`.
std::string renamedMap(const std::string& map, const std::string& path, const std::string& shown) {
    std::string out = replaced(map, "Attempting to Open File " + path + "\r\n",
                               "Attempting to Open File " + shown + "\r\n");
    return replaced(out, "opening: " + path + "\n", "opening: " + shown + "\n");
}

struct Way {
    const char* name;
    const char* script; // $O options, $I input, $T a scratch folder
    const char* shown;  // the name the map shows; empty: the input's path
};

const Way WAYS[] = {
    {"pipe_no_file", "cat \"$I\" | \"$M\" $O", "-"},
    {"pipe_dash", "cat \"$I\" | \"$M\" $O -", "-"},
    {"redirect_dash", "\"$M\" $O - <\"$I\"", "-"},
    {"dev_stdin_pipe", "cat \"$I\" | \"$M\" $O /dev/stdin", "/dev/stdin"},
    {"fifo",
     "rm -f \"$T/fifo\"; mkfifo \"$T/fifo\"; cat \"$I\" >\"$T/fifo\" & \"$M\" $O \"$T/fifo\"",
     "fifo"},
    {"process_substitution", "\"$M\" $O <(cat \"$I\")", "<()"},
};

struct InputCase {
    const char* name;
    std::string (*make)();
    const char* options;
};

const InputCase INPUTS[] = {
    {"binary_dynamic", [] { return repeated("key.gpg", 120); }, "--debug all --tags all"},
    {"binary_binary", [] { return repeated("key.gpg", 120); }, "--type binary --debug io"},
    {"small_binary_dynamic", [] { return TEXT + "sig.gpg"; }, "--debug all"},
    {"armor_dynamic", [] { return TEXT + "two-keys.asc"; }, "--debug all"},
    {"armor_armor", [] { return TEXT + "two-keys.asc"; }, "--type armor --debug all"},
    {"long_header_dynamic", armorWithLongHeader, "--debug all"},
    {"hex_hex", [] { return repeated("key.hex", 60); }, "--type hex --debug io --tags 6"},
    {"hex_dynamic", [] { return repeated("key.hex", 60); }, "--debug io"},
    // Held octets that end at the end of the input, inside a line or a long line.
    {"armor_eof_in_body", [] { return GOLDEN + "armor-eof-in-body/input.asc"; }, "--debug all"},
    {"armor_long_line", [] { return GOLDEN + "armor-long-line/input.asc"; }, "--debug all"},
    {"begin_past_256", [] { return GOLDEN + "detect-begin-past-256/input.asc"; }, "--debug io"},
    {"empty_dynamic", [] { return repeated("key.gpg", 0); }, "--debug all"},
};

TEST(CliInput, EveryWayOfReadingGivesTheRegularFileMap) {
    std::string scratch = tempPath("ways");
    ASSERT_EQ(system(("mkdir -p " + scratch).c_str()), 0);
    for (const InputCase& input : INPUTS) {
        std::string path = input.make();
        std::string vars =
            "O='" + std::string(input.options) + "'\nI='" + path + "'\nT='" + scratch + "'\n";
        Outcome file = sh(vars + "\"$M\" $O \"$I\"");
        ASSERT_FALSE(file.out.empty()) << input.name;
        EXPECT_TRUE(file.err.empty() || file.err == NEWER_NOTICE) << input.name << file.err;
        for (const Way& way : WAYS) {
            Outcome o = sh(vars + way.script);
            std::string shown = way.shown;
            if (shown == "fifo")
                shown = scratch + "/fifo";
            else if (shown == "<()") {
                // The shell names the pipe /dev/fd/N; take the name from the map's first line.
                size_t at = o.out.find("/dev/fd/");
                size_t end = at == std::string::npos ? at : o.out.find_first_of("\r\n", at);
                shown = at == std::string::npos ? "?" : o.out.substr(at, end - at);
            }
            EXPECT_EQ(o.out, renamedMap(file.out, path, shown)) << input.name << " " << way.name;
            EXPECT_EQ(o.status, file.status) << input.name << " " << way.name;
            EXPECT_EQ(o.err, file.err) << input.name << " " << way.name;
        }
    }
}

TEST(CliInput, SeveralFilesAreMappedInTurnAndTheHighestStatusWins) {
    std::string key = TEXT + "key.gpg", sig = TEXT + "sig.gpg";
    std::string missing = tempPath("missing.gpg"), folder = tempPath("a-folder");
    std::string cut = tempPath("cut.gpg");
    writeFile(cut, readAll(key).substr(0, 100)); // ends inside a packet: status 3
    ASSERT_EQ(system(("mkdir -p " + folder).c_str()), 0);

    Outcome keyMap = sh("\"$M\" " + key), sigMap = sh("\"$M\" " + sig);
    Outcome missingMap = sh("\"$M\" " + missing), cutMap = sh("\"$M\" " + cut);
    EXPECT_EQ(missingMap.status, 1);
    EXPECT_EQ(cutMap.status, 3);

    Outcome all = sh("\"$M\" " + key + " " + missing + " " + folder + " " + sig);
    EXPECT_EQ(all.out, keyMap.out + missingMap.out + sigMap.out);
    // Both the key and the signature hold subpacket 33: the notice comes once, after the maps.
    EXPECT_EQ(all.err, "vevoda-map: " + missing + ": No such file or directory\n" +
                           "vevoda-map: " + folder + ": Is a directory\n" + NEWER_NOTICE);
    EXPECT_EQ(all.status, 1);

    // With --modern the maps change and nothing is left to say.
    Outcome modern = sh("\"$M\" --modern " + key + " " + missing + " " + sig);
    EXPECT_EQ(modern.err, "vevoda-map: " + missing + ": No such file or directory\n");
    EXPECT_NE(modern.out.find("Fingerprint: 0x"), std::string::npos);
    EXPECT_EQ(modern.status, 1);

    Outcome withCut = sh("\"$M\" " + cut + " " + missing + " " + key);
    EXPECT_EQ(withCut.out, cutMap.out + missingMap.out + keyMap.out);
    EXPECT_EQ(withCut.status, 3);

    // Standard input is one of the files.
    Outcome mixed = sh("\"$M\" " + key + " - <" + sig);
    EXPECT_EQ(mixed.out, keyMap.out + renamedMap(sigMap.out, sig, "-"));
    EXPECT_EQ(mixed.status, 0);
}

TEST(CliInput, NoFileWithATerminalForInputShowsTheUsage) {
    Outcome o = sh("script -qec \"$M\" /dev/null");
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.out.find("usage: vevoda-map"), std::string::npos) << o.out;
}

TEST(CliInput, OutputThatCannotBeWrittenEndsWithStatus4) {
    Outcome full = sh("\"$M\" " + TEXT + "key.gpg >/dev/full");
    EXPECT_EQ(full.status, 4);
    EXPECT_EQ(full.err, "vevoda-map: cannot write the map: No space left on device\n");

    // A map far longer than a pipe holds, to a reader that stops after one octet.
    std::string big = repeated("key.gpg", 400);
    std::string mapIt =
        "\"$M\" --tags all --dump all " + big + " " + big + " | head -c 1 >/dev/null";
    Outcome killed = sh(mapIt + "; exit ${PIPESTATUS[0]}");
    EXPECT_EQ(killed.status, 128 + SIGPIPE);
    EXPECT_EQ(killed.err, "");
    Outcome ignored = sh("trap '' PIPE; " + mapIt + "; exit ${PIPESTATUS[0]}");
    EXPECT_EQ(ignored.status, 4);
    EXPECT_EQ(ignored.err, "");
}

TEST(CliInput, ATerminalSeesNoBareCarriageReturnOrBidiControl) {
    std::string text = readAll(TEXT + "key.asc");
    size_t lineEnd = text.find('\n') + 1;
    text.insert(lineEnd, "Comment: visible\rHIDDEN\nComment: \xe2\x80\xae"
                         "desrever\xe2\x81\xa6x\xe2\x81\xa9\r\n");
    std::string path = tempPath("tricky.asc");
    writeFile(path, text);

    Outcome piped = sh("\"$M\" " + path);
    EXPECT_NE(piped.out.find("Comment: visible\rHIDDEN\n"), std::string::npos);

    // script runs the map on a terminal; the terminal turns each "\n" into "\r\n".
    Outcome shown = sh("script -qec \"$M " + path + "\" /dev/null");
    EXPECT_NE(shown.out.find("Comment: visible\\x0dHIDDEN\r\n"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("Comment: \\u202edesrever\\u2066x\\u2069\r\n"), std::string::npos)
        << shown.out;
    EXPECT_NE(shown.out.find("Attempting to Open File " + path + "\r\r\n"), std::string::npos);
}

} // namespace
