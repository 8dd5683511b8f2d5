// get_C2X_record: the reader for text in which every octet is written as two hexadecimal
// characters. Each line is a record; pairs may be written together or separated by blanks.
#include "engine/mapper.h"
#include "input/held_octets.h"

namespace {

const char* const RECORD = "get_C2X_record:";

// Hexadecimal characters in one record: their octets fill at most 256 of `decoded`.
constexpr uint32_t MAX_RECORD_CHARS = 512;

} // namespace

int CLYNPGPMap::do_C2X_x2c(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    print("%s - invalid character 0x%02X\n",
          "do_C2X_x2c:", static_cast<unsigned>(static_cast<unsigned char>(c)));
    return -1;
}

int CLYNPGPMap::get_C2X_record(PacketRecord& pr, InputRecord& ir, uint8_t* dest, size_t wanted,
                               size_t* count) {
    while (ir.decodedLeft == 0) {
        ir.decodedPos = ir.decoded;
        size_t length = 0;
        if (do_gets(pr, ir, &length) != 0)
            return -1;
        ir.bufferPos = ir.buffer;
        ir.bufferLeft = static_cast<uint32_t>(length);
        while (ir.bufferLeft > 0 && *ir.bufferPos == ' ') {
            ++ir.bufferPos;
            --ir.bufferLeft;
        }
        if (ir.bufferLeft == 0) // an empty line, or blanks only
            continue;

        uint32_t digits = 0;
        for (uint32_t i = 0; i < ir.bufferLeft; ++i)
            if (ir.bufferPos[i] != ' ')
                ++digits;
        if (digits > MAX_RECORD_CHARS) {
            print("%s line on record number %u is too long\n", RECORD, ir.requests);
            ir.status = IO_DATA_ERROR;
            return -1;
        }

        // Converted octets are counted apart from decodedLeft, so that a failure delivers none.
        uint32_t converted = 0;
        while (ir.bufferLeft > 0) {
            char c1 = static_cast<char>(*ir.bufferPos);
            if (c1 == ' ') {
                ++ir.bufferPos;
                --ir.bufferLeft;
                continue;
            }
            if (ir.bufferLeft == 1) {
                print("%s overflow, record number %u\n", RECORD, ir.requests);
                ir.status = IO_DATA_ERROR;
                return -1;
            }
            char c2 = static_cast<char>(ir.bufferPos[1]);
            if (c2 == ' ') {
                print("%s unpaired characters, record number %u\n", RECORD, ir.requests);
                ir.status = IO_DATA_ERROR;
                return -1;
            }
            int high = do_C2X_x2c(c1);
            if (high < 0) {
                print("%s c2x conversion error (1) on record number %u\n", RECORD, ir.requests);
                ir.status = IO_DATA_ERROR;
                return -1;
            }
            int low = do_C2X_x2c(c2);
            if (low < 0) {
                print("%s c2x conversion error (2) on record number %u\n", RECORD, ir.requests);
                ir.status = IO_DATA_ERROR;
                return -1;
            }
            ir.decoded[converted++] = static_cast<uint8_t>(16 * high + low);
            ir.bufferPos += 2;
            ir.bufferLeft -= 2;
        }
        ir.decodedLeft = converted;
    }

    handOutHeld(ir.decodedPos, ir.decodedLeft, dest, wanted, count);
    return 0;
}
