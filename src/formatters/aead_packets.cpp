// The AEAD-encrypted data packets (OPT_MODERN): version 2 of tag 18, LibrePGP's OCB encrypted data
// (tag 20), and the padding packet (tag 21). The encrypted data is located, not opened. Tags 20
// and 21 have no tag box: like the other tags without one, they are dumped when every box from 1
// to 19 is checked.
#include "engine/mapper.h"
#include "formatters/aead.h"

namespace {

constexpr uint32_t SEIPD_V2_SALT_OCTETS = 32;
constexpr uint32_t OCB_DATA_VERSION = 1;

} // namespace

// Where the encrypted data starts and how many octets the packet gives it (with the final
// authentication tag); fields that ran past the held octets end with the overflow line instead.
static void encryptedDataLine(CLYNPGPMap& m, const PacketRecord& pr) {
    if (pr.index <= pr.size && pr.index <= pr.length)
        m.print("Encrypted data starts at +%zu for %zu octets\n", size_t{pr.index},
                size_t{pr.length - pr.index});
    else
        m.endCheck(pr);
}

// After the version octet: cipher, AEAD algorithm, chunk size, the 32-octet salt.
void CLYNPGPMap::formatSeipdV2(PacketRecord& pr) {
    pr.symAlgorithm = octetAt(pr, 1);
    formatSymmetricAlgorithm(pr);
    formatAeadAlgorithm(octetAt(pr, 2));
    pr.index = 3;
    formatChunkSize(pr);
    formatOctetsField(pr, "Salt", SEIPD_V2_SALT_OCTETS);
    encryptedDataLine(*this, pr);
}

// Version 1: cipher, AEAD algorithm, chunk size, and the starting nonce of the AEAD algorithm.
int CLYNPGPMap::formatOcbEncryptedData(PacketRecord& pr) {
    print("Tag(20): OCB Encrypted Data Packet\n");
    if (pr.tagSelection & TAG_ALL_SELECTED)
        dumpData(pr, pr.data, pr.size);
    pr.version = octetAt(pr, 0);
    print("Version %d Format\n", pr.version);
    if (pr.version != OCB_DATA_VERSION)
        return ErrMsgRet(1, "*** Warning: version error");
    pr.symAlgorithm = octetAt(pr, 1);
    formatSymmetricAlgorithm(pr);
    const uint32_t aead = octetAt(pr, 2);
    formatAeadAlgorithm(aead);
    pr.index = 3;
    formatChunkSize(pr);
    formatOctetsField(pr, "AEAD nonce", aeadNonceOctets(aead));
    encryptedDataLine(*this, pr);
    return 0;
}

int CLYNPGPMap::formatPadding(PacketRecord& pr) {
    print("Tag(21): Padding Packet\n");
    if (pr.tagSelection & TAG_ALL_SELECTED)
        dumpData(pr, pr.data, pr.size);
    print("Padding length %zu\n", size_t{pr.length});
    return 0;
}
