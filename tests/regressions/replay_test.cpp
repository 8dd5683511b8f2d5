// Replays every saved regression input (and every golden input) under each file type.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/fuzz_run.h"

namespace {

std::vector<std::filesystem::path> savedInputs() {
    std::vector<std::filesystem::path> files;
    for (const char* dir : {VEVODA_TESTS_DIR "/regressions", VEVODA_TESTS_DIR "/golden",
                            VEVODA_TESTS_DIR "/fixtures"})
        if (std::filesystem::is_directory(dir))
            for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
                if (e.is_regular_file() && e.path().extension() != ".md" &&
                    e.path().extension() != ".txt" && e.path().extension() != ".cpp" &&
                    e.path().extension() != ".sh" && e.path().filename() != "args" &&
                    e.path().filename() != "status")
                    files.push_back(e.path());
    return files;
}

TEST(Regressions, EverySavedInputMapsUnderEveryFileTypeAndOption) {
    for (const auto& path : savedInputs()) {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        bytes.insert(bytes.begin(), 0);
        for (uint8_t choice : {0x00, 0x05, 0x3E}) {
            bytes[0] = choice;
            for (int type = 0; type < 4; ++type)
                mapFuzzInput(bytes.data(), bytes.size(), type);
        }
    }
    SUCCEED();
}

} // namespace
