// getBytes: an exact number of octets from the installed reader; reportGetBytes: its failures.
#include "engine/mapper.h"

// Calls the installed reader again and again, moving dest forward and shrinking the request, until
// exactly wanted octets have come. Returns 0 when all came, 1 with the partial count when the
// reader stopped after some, -2 when none came at IO_EOF, and -1 otherwise. A null dest is passed
// to the reader and never moved forward.
int CLYNPGPMap::getBytes(PacketRecord& pr, InputRecord& ir, uint8_t* dest, size_t wanted,
                         size_t* count) {
    if (wanted == 0 || wanted > 0x7FFFFFFF) {
        print("%s error - called for %d bytes\n", "getBytes:", static_cast<int>(wanted));
        ir.status = IO_DATA_ERROR;
        return -1;
    }
    // An input that has already failed or ended is not read again.
    if (ir.status != OK)
        return -1;

    size_t total = 0;
    size_t left = wanted;
    size_t got = 0;
    while ((this->*ir.reader)(pr, ir, dest, left, &got) == 0 && got > 0) {
        if (got > left) // a reader never delivers more than asked; never trust it to
            got = left;
        total += got;
        if (total == wanted) {
            *count = total;
            return 0;
        }
        if (dest != nullptr)
            dest += got;
        left -= got;
        got = 0;
    }
    if (total == wanted) {
        *count = total;
        return 0;
    }
    if (total > 0) {
        *count = total;
        return 1;
    }
    return ir.status == IO_EOF ? -2 : -1;
}

// Prints only for rc 1 and -1; 0 and -2 pass through silently. It returns rc so that callers can
// write return reportGetBytes(...).
int CLYNPGPMap::reportGetBytes(int rc, size_t requested, size_t delivered, const char* heading) {
    if (rc == 1) {
        print("\n%s\n", heading);
        print("getBytes returned %d bytes, less than requested number %zu\n",
              static_cast<int>(delivered), requested);
    } else if (rc == -1) {
        print("\n%s\n", heading);
        print("getBytes returned error condition, requested %zu\n", requested);
    }
    return rc;
}
