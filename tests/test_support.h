// Shared test helpers: a mapper that prints into a string, records with their buffers, and
// input placed in a temporary file.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "engine/mapper.h"
#include "run/run_records.h"

// Thrown by TestMapper::print past its budget, so that a walk that runs away ends at once.
struct PrintBudgetExceeded {};

class TestMapper : public CLYNPGPMap {
  public:
    void print(const char* format, ...) override VEVODA_PRINTF(2, 3);
    std::string out;
    size_t prints = 0;             // print calls so far
    size_t printBudget = SIZE_MAX; // the print call past this many throws PrintBudgetExceeded
};

using Bytes = std::vector<uint8_t>;

// Records of a run with the input read from a temporary file through `reader`.
class TestInput {
  public:
    explicit TestInput(const Bytes& bytes, Reader reader = &CLYNPGPMap::get_BIN);
    explicit TestInput(const std::string& text, Reader reader);
    ~TestInput();
    TestInput(const TestInput&) = delete;
    TestInput& operator=(const TestInput&) = delete;

    PacketRecord& pr() { return records.packet; }
    InputRecord& ir() { return records.input; }

    RunRecords records;
};

// Bytes from a string of hexadecimal pairs, blanks ignored.
Bytes hexBytes(const std::string& hex);
// n octets counting up from `first`, wrapping at 256.
Bytes countingBytes(size_t n, uint8_t first = 0);
Bytes concat(std::initializer_list<Bytes> parts);

// A path in a fresh temporary folder; the folder is removed at exit.
std::string tempPath(const std::string& name);
void writeFile(const std::string& path, const Bytes& bytes);
void writeFile(const std::string& path, const std::string& text);

// `plain` compressed as a compressed packet holds it: algorithm 0 stored, 1 raw deflate, 2 zlib,
// 3 bzip2.
Bytes compressedBytes(unsigned algorithm, const Bytes& plain);
