#include "engine/mapper.h"

uint32_t CLYNPGPMap::endianUINT(PacketRecord& pr, const uint8_t* octets, size_t n) {
    if (n == 0 || n > 4) {
        print("*** Error: endianUINT called with length <%zu>\n", n);
        return 0;
    }
    // Assembled octet by octet, most significant first; on a big-endian host the octets are
    // the low-order end of a big-endian word, which is the same value.
    (void)pr.hostFlags;
    uint32_t v = 0;
    for (size_t i = 0; i < n; ++i)
        v = (v << 8) | octets[i];
    return v;
}
