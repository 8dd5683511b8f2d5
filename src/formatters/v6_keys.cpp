// Version 6 (RFC 9580) and version 5 (LibrePGP) key packets (OPT_MODERN): the four-octet length
// of the key material after the algorithm, and the secret-key fields that follow the public part.
// The fingerprints are SHA-256 over 0x9B (version 6) or 0x9A (version 5), the four-octet length
// and the public part; formatKeyFingerprint makes them.
#include "engine/mapper.h"
#include "formatters/aead.h"

namespace {

// The public part starts every key body: version, four-octet creation time, algorithm, then the
// length of the key material.
constexpr uint32_t MATERIAL_LENGTH_AT = 6;
constexpr uint32_t MATERIAL_AT = MATERIAL_LENGTH_AT + 4;

constexpr uint32_t USAGE_AEAD = 253;
constexpr uint32_t USAGE_S2K_SHA1 = 254;
constexpr uint32_t USAGE_S2K_CHECKSUM = 255;

} // namespace

bool CLYNPGPMap::formatKeyMaterialLength(PacketRecord& pr) {
    uint32_t length = uintAt(pr, pr.index, 4);
    print("Key material length %u at +%zu\n", length, size_t{pr.index});
    pr.index += 4;
    if (uint64_t{pr.index} + length <= pr.size)
        return true;
    print("Key material runs past the packet: %zu of its %u octets held\n",
          size_t(heldFrom(pr, pr.index, length)), length);
    return false;
}

// The public part of a version 5 or 6 key: the version 4 walk with the length of the key material,
// which also lets the walk pass material of an algorithm it does not know.
int CLYNPGPMap::formatPublicKeyV6(PacketRecord& pr) {
    const int rc = formatPublicKeyV4(pr);
    const uint64_t end = uint64_t{MATERIAL_AT} + uintAt(pr, MATERIAL_LENGTH_AT, 4);
    if (pr.index < MATERIAL_AT || end > pr.size)
        return rc != 0 ? rc : -1;
    if (rc != 0) {
        print("Key material passed by its length to +%zu\n", size_t(end));
        pr.index = static_cast<uint32_t>(end);
        return 0;
    }
    settleAt(pr, "Key material", end);
    return 0;
}

// What follows the public part of a version 5 or 6 secret key, from after the usage octet: the
// count of the optional fields (version 5 always, version 6 when protected), the cipher, the AEAD
// algorithm and its nonce (usage 253) or the IV, the S2K with its own length (version 6, usage 253
// and 254), the four-octet length of the secret material (version 5), then the material.
void CLYNPGPMap::formatSecretPartV6(PacketRecord& pr, uint32_t usage, bool walked) {
    const bool v6 = pr.version == 6;
    const bool counted = !v6 || usage != 0;
    uint64_t fieldsEnd = pr.index;
    if (counted)
        fieldsEnd = formatFieldsLength(pr, "Optional fields");

    if (usage == 0) {
        print("Secret Key not encrypted\n");
        uint64_t materialEnd = 0;
        if (!v6) {
            const uint32_t length = uintAt(pr, pr.index, 4);
            print("Secret key material length %u at +%zu\n", length, size_t{pr.index});
            pr.index += 4;
            materialEnd = uint64_t{pr.index} + length;
        }
        if (walked)
            formatPlainSecretMaterial(pr);
        else
            print("Unknown algorithm, cannot compute MPIs\n");
        // The two-octet checksum follows the counted material.
        if (!v6)
            settleAt(pr, "Secret key material", materialEnd + 2);
        endCheck(pr);
        return;
    }

    uint32_t aead = 0;
    if (usage == USAGE_AEAD || usage == USAGE_S2K_SHA1 || usage == USAGE_S2K_CHECKSUM) {
        if (usage == USAGE_AEAD)
            print("S2K specifier present (AEAD)\n");
        else if (usage == USAGE_S2K_SHA1)
            print("S2K specifier present (RFC4880)\n");
        else
            print("S2K specifier present\n");
        pr.symAlgorithm = octetAt(pr, pr.index);
        formatSymmetricAlgorithm(pr);
        pr.index += 1;
        if (usage == USAGE_AEAD) {
            aead = octetAt(pr, pr.index);
            formatAeadAlgorithm(aead);
            pr.index += 1;
        }
        const bool s2kCounted = v6 && usage != USAGE_S2K_CHECKSUM;
        uint64_t s2kEnd = 0;
        if (s2kCounted)
            s2kEnd = formatFieldsLength(pr, "S2K specifier");
        if (formatS2K(pr) != 0)
            ErrMsgRet(1, "S2k error");
        if (s2kCounted)
            settleAt(pr, "S2K specifier", s2kEnd);
    } else {
        formatUsageAsCipher(pr, usage);
    }
    if (usage == USAGE_AEAD)
        formatOctetsField(pr, "AEAD nonce", aeadNonceOctets(aead));
    else
        formatOctetsField(pr, "IV", pr.blockSize);
    if (counted)
        settleAt(pr, "Optional fields", fieldsEnd);

    uint64_t materialEnd = pr.size;
    if (!v6) {
        const uint32_t length = uintAt(pr, pr.index, 4);
        print("Secret key material length %u at +%zu\n", length, size_t{pr.index});
        pr.index += 4;
        materialEnd = uint64_t{pr.index} + length;
    }
    if (pr.index <= pr.size && materialEnd <= pr.size) {
        print("Encrypted secret key material starts at +%zu for %zu bytes\n", size_t{pr.index},
              size_t(materialEnd - pr.index));
        if (usage == USAGE_AEAD)
            print("(its last %u octets are the AEAD authentication tag)\n", AEAD_TAG_OCTETS);
        else if (usage == USAGE_S2K_SHA1)
            print("20-byte SHA-1 hash is encrypted (not mapped)\n");
        else
            print("2-byte checksum is encrypted (not mapped)\n");
        pr.index = static_cast<uint32_t>(materialEnd);
    } else if (!v6 && pr.index <= pr.size) {
        print("Secret key material runs past the packet: %zu of its %zu octets held\n",
              size_t{pr.size - pr.index}, size_t(materialEnd - pr.index));
    }
    endCheck(pr);
}
