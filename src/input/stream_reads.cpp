#include "input/stream_reads.h"

#include <cstring>

size_t readBlock(InputRecord& ir, void* dest, size_t size) {
    uint8_t* out = static_cast<uint8_t*>(dest);
    size_t n = ir.heldLeft < size ? ir.heldLeft : size;
    if (n > 0) {
        memcpy(out, ir.held + ir.heldPos, n);
        ir.heldPos += static_cast<uint32_t>(n);
        ir.heldLeft -= static_cast<uint32_t>(n);
    }
    if (n < size)
        n += fread(out + n, 1, size - n, ir.file);
    return n;
}

char* readLine(InputRecord& ir, char* dest, int size) {
    if (ir.heldLeft == 0 || size < 2)
        return fgets(dest, size, ir.file);
    size_t room = static_cast<size_t>(size) - 1;
    size_t n = 0;
    while (n < room && ir.heldLeft > 0) {
        char c = static_cast<char>(ir.held[ir.heldPos++]);
        --ir.heldLeft;
        dest[n++] = c;
        if (c == '\n')
            break;
    }
    dest[n] = '\0';
    if (dest[n - 1] == '\n' || n == room)
        return dest;
    // The held octets ended inside the line: the stream holds the rest of it. At end of file
    // the line ends with the held octets, as fgets ends a last line without new-line.
    if (fgets(dest + n, size - static_cast<int>(n), ir.file) == nullptr && ferror(ir.file))
        return nullptr;
    return dest;
}

void holdOctets(InputRecord& ir, const char* sample, size_t n) {
    if (n > sizeof ir.held)
        n = sizeof ir.held;
    memcpy(ir.held, sample, n);
    ir.heldPos = 0;
    ir.heldLeft = static_cast<uint32_t>(n);
}
