/*
 * Allocates the four run buffers zero-filled, without throwing, and points the records at them. A
 * failed allocation leaves its pointer null and sets allocStatus on the record that uses it, which
 * allocated() then reports.
 */
#include "run/run_records.h"

#include <new>

namespace {
// The trailing () zero-fills the array; nothrow new gives null instead of throwing.
std::unique_ptr<uint8_t[]> allocateZeroed(size_t n) {
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[n]());
}
} // namespace

RunRecords::RunRecords()
    : packetBuffer_(allocateZeroed(PACKET_BUFFER_SIZE)),
      inputBuffer_(allocateZeroed(INPUT_BUFFER_SIZE)),
      decodedBuffer_(allocateZeroed(DECODE_BUFFER_SIZE)),
      b64Buffer_(allocateZeroed(DECODE_BUFFER_SIZE)) {
    packet.data = packetBuffer_.get();
    packet.last = packet.data;
    packet.inflateLevels = &inflateLevels;
    if (!packet.data)
        packet.allocStatus = ALLOC_FAILED;
    input.buffer = inputBuffer_.get();
    input.bufferPos = input.buffer;
    input.decoded = decodedBuffer_.get();
    input.decodedPos = input.decoded;
    input.p_b64_buf = b64Buffer_.get();
    if (!input.buffer || !input.decoded || !input.p_b64_buf)
        input.allocStatus = ALLOC_FAILED;
}
