// The bounded accessor of a packet's held octets: every read of packet data goes through these
// free functions. An octet at or past the held size reads as 0, whatever offsets the packet itself
// claims.
#pragma once

#include <cstddef>
#include <cstdint>

#include "run/records.h"

// n octets as 2 * n uppercase hexadecimal digits at `out` (no terminator): the digits of the
// dump rows, length octets, key IDs and hexadecimal lines.
inline void hexDigits(const uint8_t* octets, size_t n, char* out) {
    static const char digits[] = "0123456789ABCDEF";
    for (size_t i = 0; i < n; ++i) {
        out[2 * i] = digits[octets[i] >> 4];
        out[2 * i + 1] = digits[octets[i] & 0x0F];
    }
}

// The octet at `at`, or 0 at or past the held size.
inline uint8_t octetAt(const PacketRecord& pr, uint64_t at) {
    return at < pr.size ? pr.data[at] : 0;
}
// The n (1 to 4) octets at `at`, big-endian, each read through octetAt.
inline uint32_t uintAt(const PacketRecord& pr, uint64_t at, unsigned n) {
    uint32_t v = 0;
    for (unsigned i = 0; i < n; ++i)
        v = (v << 8) | octetAt(pr, at + i);
    return v;
}
// How many of the n octets at `at` are held (0 when `at` is at or past the held size).
inline uint64_t heldFrom(const PacketRecord& pr, uint64_t at, uint64_t n) {
    if (at >= pr.size)
        return 0;
    return n < pr.size - at ? n : pr.size - at;
}

// The one-, two- or five-octet length at `at`, coded as packet lengths are (user attribute
// sub-packets and signature subpackets use it). False for a partial-length code (224 to
// 254), which those never allow.
inline bool subLengthAt(const PacketRecord& pr, uint64_t at, uint32_t* length,
                        unsigned* lengthOctets) {
    uint32_t first = octetAt(pr, at);
    if (first <= 191) {
        *length = first;
        *lengthOctets = 1;
    } else if (first <= 223) {
        *length = (first - 192) * 256 + 192 + octetAt(pr, at + 1);
        *lengthOctets = 2;
    } else if (first == 255) {
        *length = uintAt(pr, at + 1, 4);
        *lengthOctets = 5;
    } else {
        return false;
    }
    return true;
}

// The held octets of the n at `at` as uppercase hexadecimal digits, terminated; `out`
// holds 2 * n + 1 characters. Returns the number of octets written.
inline size_t hexOctets(const PacketRecord& pr, uint64_t at, size_t n, char* out) {
    size_t held = heldFrom(pr, at, n);
    if (held > 0)
        hexDigits(pr.data + at, held, out);
    out[2 * held] = '\0';
    return held;
}

// The 8 octets at `at` into keyId, each read through octetAt.
inline void readKeyId(PacketRecord& pr, uint64_t at) {
    for (unsigned i = 0; i < 8; ++i)
        pr.keyId[i] = octetAt(pr, at + i);
}
