// Version 6 session-key packets (OPT_MODERN) and LibrePGP's version 5 symmetric one: the
// recipient named by key version and fingerprint, and the AEAD-encrypted session key with its
// S2K and nonce. The session key is located, not opened.
#include "engine/mapper.h"
#include "formatters/aead.h"
#include "formatters/fingerprint.h"

namespace {

// The fingerprint length that a key version has; 0 for a version without one here.
uint32_t fingerprintOctets(uint32_t keyVersion) {
    if (keyVersion == 4)
        return V4_FINGERPRINT_OCTETS;
    if (keyVersion == 5 || keyVersion == 6)
        return V6_FINGERPRINT_OCTETS;
    return 0;
}

} // namespace

// Version, the length of the key version and fingerprint (0: an anonymous recipient), the
// public-key algorithm and its fields.
void CLYNPGPMap::formatPubKeyEncSessionKeyV6(PacketRecord& pr) {
    pr.index = 1;
    const uint64_t recipientEnd = formatFieldsLength(pr, "Key version and fingerprint");
    if (recipientEnd == pr.index) {
        print("Anonymous recipient\n");
    } else {
        const uint32_t keyVersion = octetAt(pr, pr.index);
        print("Key Version %u\n", keyVersion);
        pr.index += 1;
        const uint32_t n = static_cast<uint32_t>(recipientEnd - pr.index);
        if (!formatOctetsField(pr, "Key fingerprint", n)) {
            endCheck(pr);
            return;
        }
        if (n == fingerprintOctets(keyVersion)) {
            // Version 4: the low 64 bits; versions 5 and 6: the first 64.
            readKeyId(pr, keyVersion == 4 ? pr.index - 8 : pr.index - n);
            formatKeyId(pr);
        } else {
            print("Key fingerprint length %u does not fit key version %u\n", n, keyVersion);
        }
    }

    pr.pubAlgorithm = octetAt(pr, pr.index);
    formatPublicAlgorithm(pr);
    pr.index += 1;
    formatSessionKeyFields(pr);
}

// Version 6: the length of the five fields that follow, the cipher, the AEAD algorithm, the S2K
// with its own length, the nonce; then the encrypted session key and its authentication tag.
// Version 5 has the same fields without the two lengths.
void CLYNPGPMap::formatSymKeyEncSessionKeyV6(PacketRecord& pr) {
    const bool v6 = pr.version == 6;
    pr.index = 1;
    uint64_t fieldsEnd = 0;
    if (v6)
        fieldsEnd = formatFieldsLength(pr, "Optional fields");
    pr.symAlgorithm = octetAt(pr, pr.index);
    formatSymmetricAlgorithm(pr);
    const uint32_t aead = octetAt(pr, pr.index + 1);
    formatAeadAlgorithm(aead);
    pr.index += 2;
    uint64_t s2kEnd = 0;
    if (v6)
        s2kEnd = formatFieldsLength(pr, "S2K specifier");
    if (formatS2K(pr) != 0)
        ErrMsgRet(1, "S2k error");
    if (v6)
        settleAt(pr, "S2K specifier", s2kEnd);
    const bool nonceHeld = formatOctetsField(pr, "AEAD nonce", aeadNonceOctets(aead));
    if (v6)
        settleAt(pr, "Optional fields", fieldsEnd);

    if (nonceHeld && pr.index < pr.size && pr.size - pr.index > AEAD_TAG_OCTETS) {
        const size_t keyOctets = pr.size - pr.index - AEAD_TAG_OCTETS;
        print("Encrypted session key starts at +%zu for %zu bytes\n", size_t{pr.index}, keyOctets);
        pr.index += keyOctets;
        print("Authentication tag %u octets at +%zu\n", AEAD_TAG_OCTETS, size_t{pr.index});
        pr.index += AEAD_TAG_OCTETS;
    } else if (nonceHeld && pr.index <= pr.size) {
        print("Packet does not contain Encrypted Session Key\n");
    }
    endCheck(pr);
}
