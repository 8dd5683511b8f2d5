// Version 6 signatures and one-pass signatures (OPT_MODERN): four-octet subpacket area lengths,
// and a salt that the signer hashes first, shown with its length.
#include "engine/mapper.h"
#include "formatters/fingerprint.h"

namespace {

constexpr uint32_t HASHED_LENGTH_AT = 4;

} // namespace

// The four-octet length at `index` and the subpacket walk of its area. The walk itself starts two
// octets after `index`, where a two-octet length ends; with `index` two octets on, it starts after
// the four. False when the area runs past the held octets.
static bool walkArea(CLYNPGPMap& m, PacketRecord& pr) {
    pr.areaLength = uintAt(pr, pr.index, 4);
    const uint64_t end = uint64_t{pr.index} + 4 + pr.areaLength;
    pr.index += 2;
    m.formatSubpackets(pr);
    pr.index -= 2;
    if (end > pr.size) {
        m.print("Sub-packet area of %u octets at +%zu runs past the packet\n", pr.areaLength,
                size_t{pr.index});
        return false;
    }
    pr.index = static_cast<uint32_t>(end);
    return true;
}

int CLYNPGPMap::formatSignatureV6(PacketRecord& pr) {
    formatSignatureAlgorithms(pr);

    pr.frameFlags |= FRAME_IN_HASHED_AREA;
    pr.index = HASHED_LENGTH_AT;
    print("Total *Hashed* sub-packet length %zu\n", size_t{uintAt(pr, pr.index, 4)});
    const bool hashedHeld = walkArea(*this, pr);
    pr.frameFlags &= static_cast<uint8_t>(~FRAME_IN_HASHED_AREA);
    if (!hashedHeld)
        return ErrMsgRet(2, "format error");

    print("Total *Unhashed* sub-packet length %zu\n", size_t{uintAt(pr, pr.index, 4)});
    if (!walkArea(*this, pr))
        return ErrMsgRet(3, "format error");
    print("End-of-hashed-and-unhashed-sub-packets\n");

    print("Left 16 bits of hash 0x%02hhX%02hhX\n", octetAt(pr, pr.index),
          octetAt(pr, pr.index + 1));
    pr.index += 2;
    if (formatCountedOctets(pr, "Salt"))
        formatSignatureMpis(pr);
    endCheck(pr);
    return 0;
}

// Type, hash and public-key algorithms as in version 3, then the salt, the signing key's
// fingerprint (its first 64 bits are the key ID) and the nested flag.
void CLYNPGPMap::formatOnePassSignatureV6(PacketRecord& pr) {
    formatOnePassAlgorithms(pr);
    pr.index = 4;
    if (!formatCountedOctets(pr, "Salt") ||
        !formatOctetsField(pr, "Key fingerprint", V6_FINGERPRINT_OCTETS)) {
        endCheck(pr);
        return;
    }
    readKeyId(pr, pr.index - V6_FINGERPRINT_OCTETS);
    formatKeyId(pr);

    uint8_t nested = octetAt(pr, pr.index);
    print("nested octet flag 0x%02hhX\n", nested);
    if (nested == 0)
        print("next packet is another One-Pass Signature Packet\n");
    else
        print("next packet is not another One-Pass Signature Packet\n");
    pr.index += 1;
    endCheck(pr);
}
