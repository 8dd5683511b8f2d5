// dumpData: rows of hexadecimal, ASCII and EBCDIC characters with offsets.
#include <cstring>

#include "engine/mapper.h"

namespace {
// Right-aligned columns: 32 hex digits, 16 ASCII and 16 EBCDIC characters, a 4-digit offset.
const char* const DUMP_START = "---Start of Packet --- %20s %18s %16s\n";
const char* const DUMP_ROW = "%32s   %16s  *%16s*  %4d\n";
const char* const DUMP_END = "---End of Packet ---\n";
} // namespace

void CLYNPGPMap::dumpData(PacketRecord& pr, const uint8_t* octets, size_t n) {
    pr.tagSelection |= TAG_DUMPED;
    size_t m;
    if (pr.options & OPT_DUMP_256)
        m = n < 256 ? n : 256;
    else if (pr.options & OPT_DUMP_ALL)
        m = n;
    else
        m = n < 2048 ? n : 2048;

    print(DUMP_START, "ASCII", "EBCDIC", "OFFSET");
    size_t rows = m / 16;
    for (size_t r = 0; r < rows; ++r)
        dumpRow(octets + 16 * r, 16, 16 * r);
    if (m % 16 != 0)
        dumpRow(octets + 16 * rows, m % 16, 16 * rows);
    print(DUMP_END);
}

// One row of n (at most 16) octets: the row buffers are cleared, filled and printed.
void CLYNPGPMap::dumpRow(const uint8_t* octets, size_t n, size_t offset) {
    if (n > 16)
        n = 16;
    memset(hexColumn, ' ', 32);
    hexColumn[32] = '\0';
    memset(asciiColumn, ' ', 16);
    asciiColumn[16] = '\0';
    memset(ebcdicColumn, ' ', 16);
    ebcdicColumn[16] = '\0';
    hexDigits(octets, n, hexColumn);
    for (size_t j = 0; j < n; ++j) {
        asciiColumn[j] = BYTE_TO_PRINTABLE[octets[j]];
        ebcdicColumn[j] = EBCDIC_TO_PRINTABLE[octets[j]];
    }
    print(DUMP_ROW, hexColumn, asciiColumn, ebcdicColumn, static_cast<int>(offset));
}
