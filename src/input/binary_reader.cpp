// get_BIN: the reader for binary input, handing out octets from 40000-byte blocks.
#include "engine/mapper.h"
#include "input/held_octets.h"

int CLYNPGPMap::get_BIN(PacketRecord& pr, InputRecord& ir, uint8_t* dest, size_t wanted,
                        size_t* count) {
    if (ir.bufferLeft == 0) {
        size_t n = 0;
        if (do_read(pr, ir, &n) != 0)
            return -1;
        ir.bufferLeft = static_cast<uint32_t>(n);
        ir.bufferPos = ir.buffer;
    }
    handOutHeld(ir.bufferPos, ir.bufferLeft, dest, wanted, count);
    return 0;
}
