/*
 * Interprets signature subpackets 33 to 39 and the newer key-flag and feature bits, once the
 * general subpacket walk has found a subpacket's type and data span. interpretNewerSubpacket is
 * tried first for each subpacket and returns false for any type or layout it does not handle, so
 * the general interpreter takes over. Loops run over `held`, the octets the packet really holds,
 * while layout checks use the claimed length n. Side effects on the record are limited to
 * symAlgorithm, which the ciphersuite list overwrites.
 */
#include "formatters/newer_subpackets.h"

#include "formatters/fingerprint.h"

namespace {

// Type 36 is not listed, so it reaches the default case and is left to the general interpreter.
enum NewerSubpacketType : uint32_t {
    ISSUER_FINGERPRINT = 33,
    PREFERRED_AEAD_ALGORITHMS = 34, // LibrePGP
    INTENDED_RECIPIENT = 35,
    ATTESTED_CERTIFICATIONS = 37,
    KEY_BLOCK = 38,
    PREFERRED_AEAD_CIPHERSUITES = 39,
};

// The digest length of a hash algorithm, 0 when unknown.
uint32_t digestOctets(uint32_t hash) {
    // A result of 0 makes the attested-certifications case refuse the subpacket.
    switch (hash) {
    case 1: // MD5
        return 16;
    case 2: // SHA-1
    case 3: // RIPEMD-160
        return 20;
    case 8:  // SHA2-256
    case 12: // SHA3-256
        return 32;
    case 9: // SHA2-384
        return 48;
    case 10: // SHA2-512
    case 14: // SHA3-512
        return 64;
    case 11: // SHA2-224
        return 28;
    default:
        return 0;
    }
}

// Equals the largest length digestOctets returns, so the digest hex buffer always fits one digest.
constexpr uint32_t MAX_DIGEST_OCTETS = 64;

// A key version octet and the fingerprint after it (at most 32 octets).
bool keyVersionAndFingerprint(CLYNPGPMap& m, const PacketRecord& pr, uint64_t at, uint32_t n) {
    // The n < 1 test comes first so that n - 1 cannot wrap. For example, n = 21 gives a version
    // octet and a 20-octet fingerprint.
    if (n < 1 || n - 1 > MAX_FINGERPRINT_OCTETS)
        return false;
    m.print("Key version %u\n", octetAt(pr, at));
    // Two hex characters per octet plus the terminator.
    char hex[2 * MAX_FINGERPRINT_OCTETS + 1];
    hexOctets(pr, at + 1, n - 1, hex);
    m.print("Fingerprint: 0x%s\n", hex);
    return true;
}

} // namespace

bool interpretNewerSubpacket(CLYNPGPMap& m, PacketRecord& pr, uint64_t at, uint32_t n) {
    // Octets of the n claimed that the packet really holds, so a truncated subpacket prints only
    // what exists.
    const uint64_t held = heldFrom(pr, at, n);
    switch (pr.subpacketType) {
    case ISSUER_FINGERPRINT:
    case INTENDED_RECIPIENT:
        return keyVersionAndFingerprint(m, pr, at, n);
    case PREFERRED_AEAD_ALGORITHMS:
        for (uint64_t i = 0; i < held; ++i)
            m.formatAeadAlgorithm(octetAt(pr, at + i));
        return true;
    // Steps by two. With an odd count such as held = 5, ciphersuites 1 to 3 are printed, and the
    // third reports its AEAD algorithm as missing.
    case PREFERRED_AEAD_CIPHERSUITES:
        // Pairs of a symmetric cipher and an AEAD algorithm.
        for (uint64_t i = 0; i < held; i += 2) {
            m.print("Ciphersuite %u\n", static_cast<unsigned>(i / 2 + 1));
            // Overwrites the record's symmetric algorithm as a side effect.
            pr.symAlgorithm = octetAt(pr, at + i);
            m.formatSymmetricAlgorithm(pr);
            if (i + 1 < held)
                m.formatAeadAlgorithm(octetAt(pr, at + i + 1));
            else
                m.print("AEAD Algorithm missing\n");
        }
        return true;
    case ATTESTED_CERTIFICATIONS: {
        // Digests of certifications, each as long as the signature's hash makes them; only the
        // held ones are shown, whatever length the subpacket claims.
        const uint32_t size = digestOctets(pr.hashAlgorithm);
        // Divisibility is checked against the claimed length, not the held one. With SHA2-256 (32
        // octets), n = 64 shows two digests and n = 40 is refused.
        if (size == 0 || n % size != 0)
            return false;
        char hex[2 * MAX_DIGEST_OCTETS + 1];
        for (uint64_t i = 0; i < held; i += size) {
            hexOctets(pr, at + i, size, hex);
            m.print("Attested digest at +%zu: %s\n", static_cast<size_t>(at + i), hex);
        }
        return true;
    }
    case KEY_BLOCK:
        // Guards the n - 1 below against wrapping. The key block itself is located, not printed.
        if (n < 1)
            return false;
        m.print("Key block reserved octet 0x%02X\n", octetAt(pr, at));
        m.print("Key block %u octets  at +%zu\n", n - 1, static_cast<size_t>(at + 1));
        return true;
    default:
        return false;
    }
}

void printNewerKeyFlags(CLYNPGPMap& m, const PacketRecord& pr, uint64_t at, uint32_t n) {
    // These flags live only in the second octet, so a one-octet flag field has nothing more to
    // show.
    if (n < 2)
        return;
    const uint8_t second = octetAt(pr, at + 1);
    // Bits of the second octet are printed as their two-octet values: 0x04 becomes 0x0400.
    if (second & 0x04)
        m.print("0x0400 This key may be used as an additional decryption subkey (ADSK)\n");
    if (second & 0x08)
        m.print("0x0800 This key may be used for timestamping\n");
}

void printNewerFeatures(CLYNPGPMap& m, uint8_t features) {
    // Bit 0x01 is printed by the caller; only the newer bits are checked here, each on its own.
    if (features & 0x02)
        m.print("0x02 AEAD Encrypted Data (LibrePGP, packet 20)\n");
    if (features & 0x04)
        m.print("0x04 Version 5 keys (LibrePGP)\n");
    if (features & 0x08)
        m.print("0x08 Version 2 Symmetrically Encrypted Integrity Protected Data (RFC9580)\n");
}
