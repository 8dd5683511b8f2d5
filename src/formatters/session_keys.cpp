// Formatters of the session-key packets (tags 1 and 3) and of the one-pass signature (tag 4).
// The encrypted session key is located, not opened.
#include "engine/mapper.h"
#include "formatters/algorithms.h"
#include "formatters/mpi_formats.h"

// Octet 0 is the version. Version 6 is decoded only under OPT_MODERN; otherwise it is noted as a
// newer format and treated as a version error with result 1.
int CLYNPGPMap::formatPubKeyEncSessionKey(PacketRecord& pr) {
    packetTitle(pr, 1, "Public-Key Encrypted Session Key Packet");
    formatVersion(pr, 0);
    if (pr.version == 6 && (pr.options & OPT_MODERN)) {
        formatPubKeyEncSessionKeyV6(pr);
        return 0;
    }
    if (pr.version != 3) {
        if (pr.version == 6)
            noteNewerFormat(pr);
        return ErrMsgRet(1, "*** Warning: version error");
    }

    // Version 3 layout: key id in octets 1 to 8, algorithm at 9, encrypted key from 10.
    readKeyId(pr, 1);
    formatKeyId(pr);
    pr.pubAlgorithm = octetAt(pr, 9);
    formatPublicAlgorithm(pr);

    pr.index = 10;
    formatSessionKeyFields(pr);
    return 0;
}

// The encrypted session key by public-key algorithm, from `index`, then the end check.
void CLYNPGPMap::formatSessionKeyFields(PacketRecord& pr) {
    // Each branch leaves `index` after the fields it read, so endCheck can compare it with the
    // packet size.
    if (isRsa(pr.pubAlgorithm)) {
        mpiLine<MPI_FMT_RSA_ENCRYPTED, uint32_t>(pr);
    } else if (isElgamal(pr.pubAlgorithm)) {
        mpiLine<MPI_FMT_ELGAMAL_GK, uint32_t>(pr);
        mpiLine<MPI_FMT_ELGAMAL_MYK, uint32_t>(pr);
    } else if ((pr.options & OPT_MODERN) && formatNewerSessionKey(pr)) {
    } else {
        print("Unknown algorithm, cannot compute MPIs\n");
    }
    endCheck(pr);
}

// Version 4 layout: cipher at octet 1, S2K specifier from octet 2.
int CLYNPGPMap::formatSymKeyEncSessionKey(PacketRecord& pr) {
    packetTitle(pr, 3, "Symmetric-Key Encrypted Session Key Packet");
    formatVersion(pr, 0);
    if ((pr.version == 5 || pr.version == 6) && (pr.options & OPT_MODERN)) {
        formatSymKeyEncSessionKeyV6(pr);
        return 0;
    }
    if (pr.version != 4) {
        if (pr.version == 5 || pr.version == 6)
            noteNewerFormat(pr);
        return ErrMsgRet(1, "*** Warning: version error");
    }

    pr.symAlgorithm = octetAt(pr, 1);
    formatSymmetricAlgorithm(pr);
    pr.index = 2;
    // The S2K failure is reported but not returned; the walk continues from wherever formatS2K
    // left `index`.
    if (formatS2K(pr) != 0)
        ErrMsgRet(1, "S2k error");

    // Whatever follows the specifier is the encrypted session key.
    if (pr.index < pr.size) {
        print("Encrypted session key starts at +%zu for %zu bytes\n", size_t{pr.index},
              size_t{pr.size - pr.index});
        print("end-of-packet\n");
    } else {
        print("Packet does not contain Encrypted Session Key\n");
    }
    return 0;
}

// Octets 1 to 3 in the order signature type, hash, public-key algorithm; formatSignatureAlgorithms
// reads hash and public-key algorithm in the reverse order.
void CLYNPGPMap::formatOnePassAlgorithms(PacketRecord& pr) {
    pr.sigType = octetAt(pr, 1);
    formatSignatureType(pr);
    pr.hashAlgorithm = octetAt(pr, 2);
    formatHashAlgorithm(pr);
    pr.pubAlgorithm = octetAt(pr, 3);
    formatPublicAlgorithm(pr);
}

// A wrong version is reported but the result stays 0.
int CLYNPGPMap::formatOnePassSignature(PacketRecord& pr) {
    packetTitle(pr, 4, "One-Pass Signature Packet");
    formatVersion(pr, 0);
    if (pr.version == 6 && (pr.options & OPT_MODERN)) {
        formatOnePassSignatureV6(pr);
        return 0;
    }
    if (pr.version != 3) {
        if (pr.version == 6)
            noteNewerFormat(pr);
        // The ErrMsgRet code is discarded.
        ErrMsgRet(1, "*** Warning: version error");
        return 0;
    }

    formatOnePassAlgorithms(pr);
    // Key id in octets 4 to 11, the nested flag at 12, so the body ends at 13.
    readKeyId(pr, 4);
    formatKeyId(pr);

    uint8_t nested = octetAt(pr, 12);
    print("nested octet flag 0x%02hhX\n", nested);
    if (nested == 0)
        print("next packet is another One-Pass Signature Packet\n");
    else
        print("next packet is not another One-Pass Signature Packet\n");

    pr.index = 13;
    endCheck(pr);
    return 0;
}
