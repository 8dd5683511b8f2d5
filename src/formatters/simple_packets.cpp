// Formatters of the packets with simple bodies: compressed and encrypted data, marker, literal
// data, trust, integrity-protected data and its modification detection code.
#include "engine/mapper.h"

namespace {
const char* const RFC4880_LINE = "         RFC4880 defined tag\n";
const uint8_t CONSOLE_NAME[8] = {'_', 'C', 'O', 'N', 'S', 'O', 'L', 'E'};
} // namespace

int CLYNPGPMap::formatCompressedData(PacketRecord& pr) {
    packetTitle(pr, 8, "Compressed Data Packet");
    pr.compressAlgorithm = octetAt(pr, 0);
    formatCompressAlgorithm(pr);
    return 0;
}

int CLYNPGPMap::formatSymEncryptedData(PacketRecord& pr) {
    packetTitle(pr, 9, "Symmetrically Encrypted Data Packet");
    return 0;
}

int CLYNPGPMap::formatMarker(PacketRecord& pr) {
    packetTitle(pr, 10, "Marker Packet");
    if (pr.size != 3)
        print("*** Error: packet length %zu not 3\n", size_t{pr.size});
    else if (octetAt(pr, 0) == 0x50 && octetAt(pr, 1) == 0x47 && octetAt(pr, 2) == 0x50)
        print("Marker Packet is literal PGP\n");
    else
        print("*** Error: packet data not literal PGP\n");
    return 0;
}

int CLYNPGPMap::formatLiteralData(PacketRecord& pr) {
    packetTitle(pr, 11, "Literal Data Packet");

    uint8_t type = octetAt(pr, 0);
    print("data type 0x%02hhX\n", type);
    if (type == 0x62)
        print("literal packet contains binary data\n");
    else if (type == 0x74)
        print("literal packet contains text data\n");
    else if (type == 0x75)
        print("literal packet contains text data - UTF-8 (RFC4880)\n");
    else
        print("*** unrecognized data type\n");

    uint32_t n = octetAt(pr, 1);
    print("filename length is %zu\n", size_t{n});
    if (n > 0) {
        // The name is always dumped, which marks the packet as dumped so that the framing
        // layer dumps its continuation parts too. Only the octets held are dumped.
        dumpData(pr, pr.data + 2, heldFrom(pr, 2, n));
        if (n == 8) {
            bool console = true;
            for (unsigned i = 0; i < 8; ++i)
                console = console && octetAt(pr, 2 + i) == CONSOLE_NAME[i];
            if (console)
                print("for your eyes only  (SECURE-VIEWER)\n");
        }
    }

    pr.index = n + 2;
    pr.timestamp = uintAt(pr, pr.index, 4);
    if (pr.timestamp != 0) {
        print("modification/creation time:\n");
        formatTimestamp(pr);
    } else {
        print("present time (time is zero)\n");
    }
    pr.index += 4;
    print("file data starts at +%zu\n", size_t{pr.index});
    return 0;
}

int CLYNPGPMap::formatTrust(PacketRecord& pr) {
    packetTitle(pr, 12, "Trust Packet");
    return 0;
}

int CLYNPGPMap::formatSymEncIntegrityData(PacketRecord& pr) {
    packetTitle(pr, 18, "Sym. Encrypted Integrity Protected Data Packet", RFC4880_LINE);
    uint8_t first = octetAt(pr, 0);
    print("first octet 0x%02hhX\n", first);
    if (first == 2 && (pr.options & OPT_MODERN)) {
        formatSeipdV2(pr);
        return 0;
    }
    if (first == 2)
        noteNewerFormat(pr);
    // No line feed: the next packet's output begins with one.
    if (first != 1)
        print("*** Error: first octet value not 1");
    return 0;
}

int CLYNPGPMap::formatModDetectionCode(PacketRecord& pr) {
    packetTitle(pr, 19, "Modification Detection Code Packet", RFC4880_LINE);
    // The hash is shown only by the dump. No line feed after the error, as above.
    if (pr.length != 20)
        print("*** Error: packet length not 20");
    return 0;
}
