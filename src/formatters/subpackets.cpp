// The subpacket areas of a version 4 signature: every subpacket is named, critical ones are
// marked, and the common kinds are interpreted.
//
// Subpacket positions are 64 bits wide: a five-octet length of up to 2^32 - 1 moves the walk
// past the area instead of wrapping back into it. Lengths are not checked against the area, so
// a subpacket may run past its area into the rest of the packet; only octets that the packet
// holds are printed, and fixed-size fields read missing octets as 0.
#include "engine/mapper.h"
#include "formatters/newer_subpackets.h"

namespace {

enum SubpacketType : uint32_t {
    SIG_CREATION_TIME = 2,
    SIG_EXPIRATION_TIME = 3,
    KEY_EXPIRATION_TIME = 9,
    PREFERRED_SYMMETRIC = 11,
    ISSUER_KEY_ID = 16,
    PREFERRED_HASH = 21,
    PREFERRED_COMPRESSION = 22,
    KEY_SERVER_PREFERENCES = 23,
    PRIMARY_USER_ID = 25,
    KEY_FLAGS = 27,
    FEATURES = 30,
};

struct KeyFlag {
    uint8_t bit;
    const char* text;
};

const KeyFlag KEY_FLAGS_SHOWN[] = {
    {0x01, "0x01 This key may be used to certify other keys\n"},
    {0x02, "0x02 This key may be used to sign data\n"},
    {0x04, "0x04 This key may be used to encrypt communications\n"},
    {0x08, "0x08 This key may be used to encrypt storage\n"},
    {0x10, "0x10 \"split key\"\n"},
    {0x20, "0x20 This key may be used for authentication (RFC4880)\n"},
    {0x80, "0x80 \"group key\"\n"},
};

// The data octets held in the packet, in hexadecimal on one line (written in pieces of at most
// 256 octets, so that no piece exceeds one print).
void printHexLine(CLYNPGPMap& m, const PacketRecord& pr, uint64_t at, uint64_t held) {
    char hex[2 * 256 + 1];
    do {
        size_t piece = held < 256 ? static_cast<size_t>(held) : 256;
        hexOctets(pr, at, piece, hex);
        at += piece;
        held -= piece;
        m.print(held == 0 ? "%s\n" : "%s", hex);
    } while (held > 0);
}

// A preference list: each held octet is an algorithm id, kept in `field` and named by `format`.
void listPreferences(CLYNPGPMap& m, PacketRecord& pr, uint64_t at, uint64_t held,
                     uint32_t PacketRecord::*field, void (CLYNPGPMap::*format)(PacketRecord&)) {
    for (uint64_t i = 0; i < held; ++i) {
        pr.*field = octetAt(pr, at + i);
        (m.*format)(pr);
    }
}

// The n data octets at `at` of a subpacket whose type is in `subpacketType`.
void interpretData(CLYNPGPMap& m, PacketRecord& pr, uint64_t at, uint32_t n) {
    const uint64_t held = heldFrom(pr, at, n);
    const uint8_t d1 = octetAt(pr, at);
    const bool modern = pr.options & OPT_MODERN;
    if (modern && interpretNewerSubpacket(m, pr, at, n))
        return;
    switch (pr.subpacketType) {
    case SIG_CREATION_TIME:
        if (!(pr.frameFlags & FRAME_IN_HASHED_AREA))
            m.print("*** Warning: signature create time not in hashed section\n");
        pr.timestamp = pr.sigCreated = uintAt(pr, at, 4);
        m.formatTimestamp(pr);
        break;
    case SIG_EXPIRATION_TIME:
        // Counted from the creation time seen before it in this signature, or from 0.
        pr.period = uintAt(pr, at, 4);
        pr.timestamp = pr.sigCreated;
        m.formatExpiration(pr);
        break;
    case KEY_EXPIRATION_TIME:
        // Counted from the creation time of the last version 4 key.
        pr.period = uintAt(pr, at, 4);
        pr.timestamp = pr.keyCreated;
        m.formatExpiration(pr);
        break;
    case PREFERRED_SYMMETRIC:
        listPreferences(m, pr, at, held, &PacketRecord::symAlgorithm,
                        &CLYNPGPMap::formatSymmetricAlgorithm);
        break;
    case ISSUER_KEY_ID:
        readKeyId(pr, at);
        m.formatKeyId(pr);
        break;
    case PREFERRED_HASH:
        listPreferences(m, pr, at, held, &PacketRecord::hashAlgorithm,
                        &CLYNPGPMap::formatHashAlgorithm);
        break;
    case PREFERRED_COMPRESSION:
        listPreferences(m, pr, at, held, &PacketRecord::compressAlgorithm,
                        &CLYNPGPMap::formatCompressAlgorithm);
        break;
    case KEY_SERVER_PREFERENCES:
        if (n == 0)
            break;
        printHexLine(m, pr, at, held);
        if (d1 & 0x80)
            m.print("No-modify\n");
        break;
    case PRIMARY_USER_ID:
        if (n == 0)
            break;
        if (d1 != 0)
            m.print("boolean TRUE - main User Id for this key\n");
        else
            m.print("boolean FALSE - not main User Id for this key\n");
        break;
    case KEY_FLAGS:
        if (n == 0)
            break;
        printHexLine(m, pr, at, held);
        for (const KeyFlag& flag : KEY_FLAGS_SHOWN)
            if (d1 & flag.bit)
                m.print("%s", flag.text);
        if (modern)
            printNewerKeyFlags(m, pr, at, n);
        break;
    case FEATURES:
        if (n == 0)
            break;
        printHexLine(m, pr, at, held);
        if (d1 & 0x01)
            m.print("0x01 Modification Detection (packets 18 and 19)\n");
        if (modern)
            printNewerFeatures(m, d1);
        break;
    default:
        printHexLine(m, pr, at, held);
        m.print("no formatting available\n");
        break;
    }
}

} // namespace

int CLYNPGPMap::formatSubpackets(PacketRecord& pr) {
    const uint64_t areaEnd = uint64_t{pr.index} + 2 + pr.areaLength;
    uint64_t pos = uint64_t{pr.index} + 2;
    // A subpacket that would start past the held octets does not exist: the walk ends there.
    while (pos < areaEnd && pos < pr.size) {
        uint32_t length;
        unsigned lengthOctets;
        if (!subLengthAt(pr, pos, &length, &lengthOctets)) {
            print("Partial Body Length not allowed for signature sub-packets\n");
            return -1;
        }
        // The whole length, so that subpackets of 256 octets and more show their real size.
        print("Sub-packet data length %x\n", length);

        uint64_t typeAt = pos + lengthOctets;
        if (length == 0) {
            pos = typeAt;
            continue;
        }
        uint8_t typeOctet = octetAt(pr, typeAt);
        pr.critical = typeOctet >> 7;
        pr.subpacketType = typeOctet & 0x7F;
        formatSubpacketType(pr);
        interpretData(*this, pr, typeAt + 1, length - 1);
        pos = typeAt + length;
    }
    return 0;
}
