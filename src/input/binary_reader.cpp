// get_BIN: the reader for binary input, handing out octets from 40000-byte blocks.
#include <cstring>

#include "engine/mapper.h"

int CLYNPGPMap::get_BIN(PacketRecord& pr, InputRecord& ir, uint8_t* dest, size_t wanted,
                        size_t* count) {
    if (ir.bufferLeft == 0) {
        size_t n = 0;
        if (do_read(pr, ir, &n) != 0)
            return -1;
        ir.bufferLeft = static_cast<uint32_t>(n);
        ir.bufferPos = ir.buffer;
    }
    size_t n = ir.bufferLeft < wanted ? ir.bufferLeft : wanted;
    if (dest != nullptr) // nullptr: the caller skips these octets
        memcpy(dest, ir.bufferPos, n);
    ir.bufferPos += n;
    ir.bufferLeft -= static_cast<uint32_t>(n);
    *count = n;
    return 0;
}
