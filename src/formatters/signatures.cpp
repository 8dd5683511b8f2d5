// Formatter of the signature packet (tag 2): the version 3 and version 4 bodies and the
// signature MPIs. Signatures are mapped, not verified.
#include "engine/mapper.h"
#include "formatters/algorithms.h"
#include "formatters/mpi_formats.h"

namespace {

constexpr uint32_t V3_HASHED_LENGTH = 5;

} // namespace

int CLYNPGPMap::formatSignature(PacketRecord& pr) {
    packetTitle(pr, 2, "Signature Packet");
    formatVersion(pr, 0);
    pr.sigCreated = 0;
    if (pr.version == 3)
        return formatSignatureV3(pr);
    if (pr.version == 4)
        return formatSignatureV4(pr);
    // LibrePGP's version 5 keeps the layout of version 4.
    if (pr.version == 5 && (pr.options & OPT_MODERN))
        return formatSignatureV4(pr);
    if (pr.version == 6 && (pr.options & OPT_MODERN))
        return formatSignatureV6(pr);
    if (pr.version == 5 || pr.version == 6)
        noteNewerFormat(pr);
    return ErrMsgRet(1, "*** Warning: version error");
}

int CLYNPGPMap::formatSignatureV3(PacketRecord& pr) {
    pr.hashedLength = octetAt(pr, 1);
    print("Length %zu (of hashed material)\n", size_t{pr.hashedLength});
    if (pr.hashedLength != V3_HASHED_LENGTH)
        return ErrMsgRet(2, "*** Error: octet 2 (length) MUST be 5");

    pr.sigType = octetAt(pr, 2);
    formatSignatureType(pr);
    // A version 3 creation time is not kept for expiration subpackets.
    pr.timestamp = uintAt(pr, 3, 4);
    formatTimestamp(pr);
    readKeyId(pr, 7);
    formatKeyId(pr);
    pr.pubAlgorithm = octetAt(pr, 15);
    formatPublicAlgorithm(pr);
    pr.hashAlgorithm = octetAt(pr, 16);
    formatHashAlgorithm(pr);
    print("Left 16 bits of hash 0x%02hhX%02hhX\n", octetAt(pr, 17), octetAt(pr, 18));

    pr.index = 19;
    formatSignatureMpis(pr);
    endCheck(pr);
    return 0;
}

void CLYNPGPMap::formatSignatureAlgorithms(PacketRecord& pr) {
    pr.sigType = octetAt(pr, 1);
    formatSignatureType(pr);
    pr.pubAlgorithm = octetAt(pr, 2);
    formatPublicAlgorithm(pr);
    pr.hashAlgorithm = octetAt(pr, 3);
    formatHashAlgorithm(pr);
    print("Start-of-hashed-and-unhashed-sub-packets\n");
}

// The hashed and the unhashed subpacket areas each start with their two-octet length; the walk
// moves on by the declared area length whatever the subpackets inside claimed.
int CLYNPGPMap::formatSignatureV4(PacketRecord& pr) {
    formatSignatureAlgorithms(pr);

    pr.frameFlags |= FRAME_IN_HASHED_AREA;
    pr.index = 4;
    pr.areaLength = uintAt(pr, pr.index, 2);
    print("Total *Hashed* sub-packet length %zu\n", size_t{pr.areaLength});
    if (formatSubpackets(pr) != 0)
        return ErrMsgRet(2, "format error");
    pr.frameFlags &= static_cast<uint8_t>(~FRAME_IN_HASHED_AREA);
    pr.index += pr.areaLength + 2;

    pr.areaLength = uintAt(pr, pr.index, 2);
    print("Total *Unhashed* sub-packet length %d\n", pr.areaLength);
    if (formatSubpackets(pr) != 0)
        return ErrMsgRet(3, "format error");
    print("End-of-hashed-and-unhashed-sub-packets\n");
    pr.index += pr.areaLength + 2;

    print("Left 16 bits of hash 0x%02hhX%02hhX\n", octetAt(pr, pr.index),
          octetAt(pr, pr.index + 1));
    pr.index += 2;
    formatSignatureMpis(pr);
    endCheck(pr);
    return 0;
}

// RSA has one MPI; DSA has r and s, whose first value octets are checked against their bit
// counts. The newer formats add the elliptic-curve signatures.
void CLYNPGPMap::formatSignatureMpis(PacketRecord& pr) {
    if (isRsa(pr.pubAlgorithm)) {
        mpiLine<MPI_FMT_RSA_SIGNATURE, uint32_t>(pr);
    } else if (isDsa(pr.pubAlgorithm)) {
        mpiLine<MPI_FMT_DSA_R>(pr, true);
        mpiLine<MPI_FMT_DSA_S>(pr, true);
    } else if ((pr.options & OPT_MODERN) && formatNewerSignature(pr)) {
    } else {
        print("Unknown algorithm, cannot compute MPIs\n");
    }
}
