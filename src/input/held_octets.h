// The end of every reader: hand the caller up to `wanted` of the `left` octets held at `pos`
// and move past them. A null `dest` skips the octets instead of copying them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

inline void handOutHeld(uint8_t*& pos, uint32_t& left, uint8_t* dest, size_t wanted,
                        size_t* count) {
    size_t n = left < wanted ? left : wanted;
    if (dest != nullptr)
        memcpy(dest, pos, n);
    pos += n;
    left -= static_cast<uint32_t>(n);
    *count = n;
}
