// Field formatters that the version 6 and version 5 packets share: counted octet strings (salts,
// fingerprints, nonces), one-octet lengths of the fields that follow, and the chunk size of the
// AEAD-encrypted packets.
#include "engine/mapper.h"

namespace {

constexpr uint32_t MAX_SHOWN_OCTETS = 255;
constexpr uint32_t CHUNK_SIZE_SHIFT = 6;
constexpr uint32_t LARGEST_CHUNK_OCTET = 56; // 2 ** 62 octets

} // namespace

bool CLYNPGPMap::formatOctetsField(PacketRecord& pr, const char* label, uint32_t n) {
    char hex[2 * MAX_SHOWN_OCTETS + 1];
    const uint32_t shown = n < MAX_SHOWN_OCTETS ? n : MAX_SHOWN_OCTETS;
    const size_t held = hexOctets(pr, pr.index, shown, hex);
    print("%s %u octets at +%zu: %s\n", label, n, size_t{pr.index}, hex);
    pr.index += n;
    if (held == n)
        return true;
    print("%s runs past the packet\n", label);
    return false;
}

bool CLYNPGPMap::formatCountedOctets(PacketRecord& pr, const char* label) {
    uint32_t n = octetAt(pr, pr.index);
    print("%s length %u at +%zu\n", label, n, size_t{pr.index});
    pr.index += 1;
    return formatOctetsField(pr, label, n);
}

uint64_t CLYNPGPMap::formatFieldsLength(PacketRecord& pr, const char* label) {
    uint32_t n = octetAt(pr, pr.index);
    print("%s length %u at +%zu\n", label, n, size_t{pr.index});
    pr.index += 1;
    return uint64_t{pr.index} + n;
}

void CLYNPGPMap::settleAt(PacketRecord& pr, const char* what, uint64_t end) {
    if (pr.index == end)
        return;
    print("%s walked to +%zu, its length ends it at +%zu\n", what, size_t{pr.index}, size_t(end));
    // The length is believed only as far as the packet goes.
    if (end <= pr.size)
        pr.index = static_cast<uint32_t>(end);
}

// The chunk size is 2 ** (octet + 6) octets.
void CLYNPGPMap::formatChunkSize(PacketRecord& pr) {
    uint32_t c = octetAt(pr, pr.index);
    if (c <= LARGEST_CHUNK_OCTET)
        print("Chunk size octet %u: %llu octets\n", c, 1ULL << (c + CHUNK_SIZE_SHIFT));
    else
        print("Chunk size octet %u: reserved\n", c);
    pr.index += 1;
}
