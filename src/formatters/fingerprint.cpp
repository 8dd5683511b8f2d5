/*
 * Computes key fingerprints with Nettle over the octets held in a PacketRecord. heldSpan guards
 * every read: it gives a pointer only when the whole span lies within pr.size. mpiValue calls it
 * twice, first for the two-octet bit count and then for the value that count announces.
 * publicPartFingerprint hashes a prefix octet, a big-endian length and the public part, while
 * v3Fingerprint hashes two MPI values with MD5. Each returns the digest length, or 0 when any read
 * falls outside the held octets.
 */
#include "formatters/fingerprint.h"

#include <nettle/md5.h>
#include <nettle/sha1.h>
#include <nettle/sha2.h>

namespace {

// The n octets at `at` when all of them are held, else null.
const uint8_t* heldSpan(const PacketRecord& pr, uint64_t at, uint64_t n) {
    // The test is written as n > size - at, after at <= size is known, so at + n can never wrap.
    // For example, with at = 10 and n = UINT64_MAX on a 20-octet packet, the first test passes and
    // the second fails because 20 - 10 = 10.
    if (at > pr.size || n > pr.size - at)
        return nullptr;
    return pr.data + at;
}

// The MPI value after the two-octet bit count at `at`, when it is held.
const uint8_t* mpiValue(const PacketRecord& pr, uint64_t at, size_t* bytes) {
    if (heldSpan(pr, at, 2) == nullptr)
        return nullptr;
    // The bit count is big-endian, so 0x0101 = 257 bits gives (257 + 7) / 8 = 33 value octets.
    // *bytes is set even when the value turns out not to be held.
    uint32_t bits = (uint32_t{pr.data[at]} << 8) | pr.data[at + 1];
    *bytes = (bits + 7) / 8;
    return heldSpan(pr, at + 2, *bytes);
}

} // namespace

size_t publicPartFingerprint(const PacketRecord& pr, FingerprintKind kind, uint64_t at, uint64_t n,
                             uint8_t* out) {
    const uint8_t* part = heldSpan(pr, at, n);
    if (part == nullptr)
        return 0;
    if (kind == FingerprintKind::V4Sha1) {
        // The v4 head has only two length octets, so a part over 65535 octets gives 0.
        if (n > 0xFFFF)
            return 0;
        // For example, n = 0x010D makes the head 99 01 0D.
        const uint8_t head[3] = {0x99, static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)};
        sha1_ctx ctx;
        sha1_init(&ctx);
        sha1_update(&ctx, sizeof head, head);
        sha1_update(&ctx, n, part);
        sha1_digest(&ctx, SHA1_DIGEST_SIZE, out);
        return SHA1_DIGEST_SIZE;
    }
    if (kind == FingerprintKind::V5Sha256 || kind == FingerprintKind::V6Sha256) {
        if (n > 0xFFFFFFFF)
            return 0;
        // fingerprintPrefix gives 0x9A or 0x9B for these two kinds, followed by n as four
        // big-endian octets.
        const uint8_t head[5] = {fingerprintPrefix(kind), static_cast<uint8_t>(n >> 24),
                                 static_cast<uint8_t>(n >> 16), static_cast<uint8_t>(n >> 8),
                                 static_cast<uint8_t>(n)};
        sha256_ctx ctx;
        sha256_init(&ctx);
        sha256_update(&ctx, sizeof head, head);
        sha256_update(&ctx, n, part);
        sha256_digest(&ctx, SHA256_DIGEST_SIZE, out);
        return SHA256_DIGEST_SIZE;
    }
    // V3Md5 lands here with 0; version 3 keys are hashed by v3Fingerprint.
    return 0;
}

size_t v3Fingerprint(const PacketRecord& pr, uint64_t modulusAt, uint64_t exponentAt,
                     uint8_t* out) {
    size_t modulusBytes = 0, exponentBytes = 0;
    const uint8_t* modulus = mpiValue(pr, modulusAt, &modulusBytes);
    // Only the value octets are hashed, never the two-octet bit counts in front of them.
    const uint8_t* exponent = mpiValue(pr, exponentAt, &exponentBytes);
    if (modulus == nullptr || exponent == nullptr)
        return 0;
    md5_ctx ctx;
    md5_init(&ctx);
    md5_update(&ctx, modulusBytes, modulus);
    md5_update(&ctx, exponentBytes, exponent);
    md5_digest(&ctx, MD5_DIGEST_SIZE, out);
    return MD5_DIGEST_SIZE;
}

const char* fingerprintHashName(FingerprintKind kind) {
    switch (kind) {
    case FingerprintKind::V3Md5:
        return "MD5";
    case FingerprintKind::V4Sha1:
        return "SHA-1";
    // The default covers both V5Sha256 and V6Sha256.
    default:
        return "SHA-256";
    }
}

uint8_t fingerprintPrefix(FingerprintKind kind) {
    switch (kind) {
    case FingerprintKind::V4Sha1:
        return 0x99;
    case FingerprintKind::V5Sha256:
        return 0x9A;
    case FingerprintKind::V6Sha256:
        return 0x9B;
    default:
        return 0;
    }
}
