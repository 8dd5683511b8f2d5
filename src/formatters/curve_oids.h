// The elliptic curves that keys name by OID: their DER octets (without tag and length, as key
// packets hold them) and names, and the dotted form of any OID.
#pragma once

#include <cstddef>
#include <cstdint>

struct CurveOid {
    uint8_t length;
    uint8_t octets[10];
    const char* dotted;
    const char* name;
};

// The curve whose OID is the n octets at `oid`, or null.
const CurveOid* findCurve(const uint8_t* oid, size_t n);

// The dotted form of the n OID octets into `out` of `size` characters (terminated, cut short if
// it does not fit). The first octet gives the first two arcs; a last arc whose octets run out
// (continuation bit set on the last octet) is followed by "...". Returns `out`.
char* dottedOid(const uint8_t* oid, size_t n, char* out, size_t size);

// Room for the dotted form of any OID a key packet can hold (254 octets).
constexpr size_t DOTTED_OID_SIZE = 1024;
