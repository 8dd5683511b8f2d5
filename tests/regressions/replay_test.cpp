// Replays every saved regression input (and every golden input and fixture) under each file
// type, and checks that each regression input's map reaches the line its README row names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "fuzz/fuzz_run.h"
#include "run/output_sink.h"

namespace {

const std::filesystem::path REGRESSIONS = VEVODA_TESTS_DIR "/regressions";

bool isInput(const std::filesystem::path& path) {
    const auto ext = path.extension();
    return ext != ".md" && ext != ".txt" && ext != ".cpp" && ext != ".sh" && ext != ".py" &&
           path.filename() != "args" && path.filename() != "status";
}

std::vector<std::filesystem::path> inputsUnder(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(dir))
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
            if (e.is_regular_file() && isInput(e.path()))
                files.push_back(e.path());
    return files;
}

std::vector<uint8_t> readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The line each regression input's map must reach: the text in backquotes in the last column
// of the input's row in the README's table.
std::map<std::string, std::string> linesNamedInReadme() {
    std::map<std::string, std::string> lines;
    std::ifstream in(REGRESSIONS / "README.md");
    for (std::string row; std::getline(in, row);) {
        if (row.size() < 2 || row.front() != '|')
            continue;
        const size_t nameEnd = row.find('|', 1);
        const size_t lastColumn = row.rfind('|', row.size() - 2);
        if (nameEnd == std::string::npos || lastColumn == nameEnd)
            continue;
        std::string name = row.substr(1, nameEnd - 1);
        name.erase(0, name.find_first_not_of(' '));
        name.erase(name.find_last_not_of(' ') + 1);
        const size_t open = row.find('`', lastColumn);
        const size_t close = open == std::string::npos ? open : row.find('`', open + 1);
        if (close != std::string::npos)
            lines[name] = row.substr(open + 1, close - open - 1);
    }
    return lines;
}

// The file types an input is mapped as: armor text as armor and dynamically, hexadecimal text
// as hex, everything else as binary packets and dynamically.
std::vector<int> fileTypesFor(const std::filesystem::path& path) {
    if (path.extension() == ".asc")
        return {2, 0};
    if (path.extension() == ".hex")
        return {3};
    return {1, 0};
}

bool hasLine(const std::string& text, const std::string& line) {
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
        const size_t end = at + line.size();
        if ((at == 0 || text[at - 1] == '\n') &&
            (end == text.size() || text[end] == '\n' || text[end] == '\r'))
            return true;
    }
    return false;
}

// Each input is fed as it was saved: its first octet is its own options octet.
TEST(Regressions, EachInputAsSavedReachesTheLineItExistsFor) {
    const auto lines = linesNamedInReadme();
    const auto inputs = inputsUnder(REGRESSIONS);
    ASSERT_FALSE(inputs.empty());
    for (const auto& path : inputs) {
        const std::string name = path.filename().string();
        const auto named = lines.find(name);
        ASSERT_NE(named, lines.end()) << name << " has no row naming its line in the README";
        ASSERT_FALSE(named->second.empty()) << name;
        const std::vector<uint8_t> bytes = readAll(path);
        for (int type : fileTypesFor(path)) {
            StringSink sink;
            mapFuzzInput(bytes.data(), bytes.size(), type, sink);
            EXPECT_TRUE(hasLine(sink.text(), named->second))
                << name << " as file type " << type << " never reaches \"" << named->second
                << "\"; its map:\n"
                << sink.text();
        }
    }
}

// Every saved input under every file type and several option sets: the regression inputs with
// their options octet as saved and then replaced, the golden inputs and fixtures behind one.
TEST(Regressions, EverySavedInputMapsUnderEveryFileTypeAndOption) {
    // 0x40 and 0x45 map the newer formats.
    const uint8_t choices[] = {0x00, 0x05, 0x3E, 0x40, 0x45};
    for (const auto& path : inputsUnder(REGRESSIONS)) {
        std::vector<uint8_t> bytes = readAll(path);
        if (bytes.empty())
            continue;
        for (int type = 0; type < 4; ++type)
            mapFuzzInput(bytes.data(), bytes.size(), type);
        for (uint8_t choice : choices) {
            bytes[0] = choice;
            for (int type = 0; type < 4; ++type)
                mapFuzzInput(bytes.data(), bytes.size(), type);
        }
    }
    for (const char* dir : {VEVODA_TESTS_DIR "/golden", VEVODA_TESTS_DIR "/fixtures"}) {
        for (const auto& path : inputsUnder(dir)) {
            std::vector<uint8_t> bytes = readAll(path);
            bytes.insert(bytes.begin(), 0);
            for (uint8_t choice : choices) {
                bytes[0] = choice;
                for (int type = 0; type < 4; ++type)
                    EXPECT_GT(mapFuzzInput(bytes.data(), bytes.size(), type), 0u) << path;
            }
        }
    }
}

} // namespace
