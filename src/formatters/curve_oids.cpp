/*
 * Holds a table of elliptic curves, each with its OID octets as key packets hold them, its dotted
 * OID and its name. findCurve matches octets against that table. dottedOid turns any OID, known or
 * not, into dotted arcs by reading base-128 octets whose high bit means another octet follows,
 * appending each arc through a bounded snprintf.
 */
#include "formatters/curve_oids.h"

#include <cstdio>
#include <cstring>

namespace {

const CurveOid CURVES[] = {
    {8, {0x2A, 0x86, 0x48, 0xCE, 0x3D, 0x03, 0x01, 0x07}, "1.2.840.10045.3.1.7", "NIST P-256"},
    {5, {0x2B, 0x81, 0x04, 0x00, 0x22}, "1.3.132.0.34", "NIST P-384"},
    {5, {0x2B, 0x81, 0x04, 0x00, 0x23}, "1.3.132.0.35", "NIST P-521"},
    {9,
     {0x2B, 0x24, 0x03, 0x03, 0x02, 0x08, 0x01, 0x01, 0x07},
     "1.3.36.3.3.2.8.1.1.7",
     "brainpoolP256r1"},
    {9,
     {0x2B, 0x24, 0x03, 0x03, 0x02, 0x08, 0x01, 0x01, 0x0B},
     "1.3.36.3.3.2.8.1.1.11",
     "brainpoolP384r1"},
    {9,
     {0x2B, 0x24, 0x03, 0x03, 0x02, 0x08, 0x01, 0x01, 0x0D},
     "1.3.36.3.3.2.8.1.1.13",
     "brainpoolP512r1"},
    {5, {0x2B, 0x81, 0x04, 0x00, 0x0A}, "1.3.132.0.10", "secp256k1"},
    {9,
     {0x2B, 0x06, 0x01, 0x04, 0x01, 0xDA, 0x47, 0x0F, 0x01},
     "1.3.6.1.4.1.11591.15.1",
     "Ed25519Legacy"},
    {10,
     {0x2B, 0x06, 0x01, 0x04, 0x01, 0x97, 0x55, 0x01, 0x05, 0x01},
     "1.3.6.1.4.1.3029.1.5.1",
     "Curve25519Legacy"},
    {3, {0x2B, 0x65, 0x6E}, "1.3.101.110", "X25519"},
    {3, {0x2B, 0x65, 0x6F}, "1.3.101.111", "X448"},
    {3, {0x2B, 0x65, 0x70}, "1.3.101.112", "Ed25519"},
    {3, {0x2B, 0x65, 0x71}, "1.3.101.113", "Ed448"},
};

} // namespace

// A linear search where a match needs both the same length and the same octets, so a prefix of a
// longer OID never matches.
const CurveOid* findCurve(const uint8_t* oid, size_t n) {
    for (const CurveOid& curve : CURVES)
        if (curve.length == n && memcmp(curve.octets, oid, n) == 0)
            return &curve;
    return nullptr;
}

char* dottedOid(const uint8_t* oid, size_t n, char* out, size_t size) {
    // With no room, `out` is returned untouched and unterminated.
    if (size == 0)
        return out;
    out[0] = '\0';
    size_t used = 0;
    auto append = [&](const char* format, unsigned long long value) {
        if (used >= size)
            return;
        int w = snprintf(out + used, size - used, format, value);
        // snprintf returns the full length it wanted, so after a cut `used` reaches size and later
        // appends write nothing; a snprintf error also sets `used` to size.
        used = w < 0 ? size : used + static_cast<size_t>(w);
    };
    unsigned long long arc = 0;
    bool first = true;
    bool open = false;
    for (size_t i = 0; i < n; ++i) {
        // Arcs longer than 56 bits cannot be shown whole; their high bits are dropped.
        arc = ((arc << 7) | (oid[i] & 0x7F)) & 0x00FFFFFFFFFFFFFFull;
        open = oid[i] & 0x80;
        if (open)
            continue;
        if (first) {
            // The first arc packs two. For example, 85 is at least 80, giving 2 and then 85 - 80 =
            // 5, so the output is "2.5".
            unsigned long long top = arc < 40 ? 0 : arc < 80 ? 1 : 2;
            append("%llu", top);
            append(".%llu", arc - 40 * top);
            first = false;
        } else {
            append(".%llu", arc);
        }
        arc = 0;
    }
    // The marker is added only if some room is left after the last arc.
    if (open && used < size)
        snprintf(out + used, size - used, "%s", "...");
    return out;
}
