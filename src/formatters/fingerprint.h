// Key fingerprints and key IDs over the held octets of a key packet, hashed by Nettle.
#pragma once

#include <cstddef>
#include <cstdint>

#include "run/records.h"

// How a key version makes its fingerprint.
enum class FingerprintKind {
    V3Md5,    // MD5 over the value octets of the RSA modulus and exponent
    V4Sha1,   // SHA-1 over 0x99, the two-octet length and the public part
    V5Sha256, // SHA-256 over 0x9A, the four-octet length and the public part
    V6Sha256, // SHA-256 over 0x9B, the four-octet length and the public part
};

constexpr size_t MAX_FINGERPRINT_OCTETS = 32;
constexpr uint32_t V4_FINGERPRINT_OCTETS = 20; // SHA-1
constexpr uint32_t V6_FINGERPRINT_OCTETS = 32; // SHA-256, versions 5 and 6

// The fingerprint of the n octets at `at` (the public part of a version 4, 5 or 6 key) into
// `out`, which holds MAX_FINGERPRINT_OCTETS. Returns its length in octets, or 0 when any of the n
// octets is not held or n does not fit the kind's length field.
size_t publicPartFingerprint(const PacketRecord& pr, FingerprintKind kind, uint64_t at, uint64_t n,
                             uint8_t* out);

// The MD5 fingerprint of a version 3 RSA key over the values of the two MPIs whose length
// prefixes are at `modulusAt` and `exponentAt`. Returns 16, or 0 when a value is not held.
size_t v3Fingerprint(const PacketRecord& pr, uint64_t modulusAt, uint64_t exponentAt, uint8_t* out);

// The hash's name as the map prints it: "SHA-1", "SHA-256", "MD5".
const char* fingerprintHashName(FingerprintKind kind);
// The octet that starts the hashed data of a v4, v5 or v6 fingerprint (0 for V3Md5).
uint8_t fingerprintPrefix(FingerprintKind kind);
