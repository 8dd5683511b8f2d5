// Formatters of the user packets: the User ID text and the sub-packets of a user attribute.
#include "engine/mapper.h"

namespace {
constexpr uint32_t MAX_USER_ID_SHOWN = 256;
constexpr uint32_t USER_ID_LINE = 64;
} // namespace

int CLYNPGPMap::formatUserId(PacketRecord& pr) {
    packetTitle(pr, 13, "User ID Packet");
    if (pr.size == 0) {
        print("*** Warning: No User ID in packet\n");
        return 0;
    }
    uint32_t shown = pr.size;
    if (shown > MAX_USER_ID_SHOWN) {
        print("The User ID length %zu is too long, only displaying the first 256 characters\n",
              size_t{pr.size});
        shown = MAX_USER_ID_SHOWN;
    }

    // Lines of 64 characters between double quotes, one print a line; unprintable octets show
    // as full stops.
    char line[16 + USER_ID_LINE];
    for (uint32_t start = 0; start < shown; start += USER_ID_LINE) {
        size_t n = 0;
        const char* open = start == 0 ? "User ID: \"" : "         \"";
        for (const char* c = open; *c != '\0'; ++c)
            line[n++] = *c;
        for (uint32_t i = start; i < shown && i < start + USER_ID_LINE; ++i)
            line[n++] = BYTE_TO_PRINTABLE[octetAt(pr, i)];
        line[n++] = '"';
        line[n++] = '\n';
        line[n] = '\0';
        print("%s", line);
    }
    return 0;
}

// The walk's index is 64 bits wide: a five-octet sub-packet length of up to 2^32 - 1 moves it
// past the held size instead of wrapping it back, so the walk always ends and the end check
// reports the overrun.
int CLYNPGPMap::formatUserAttribute(PacketRecord& pr) {
    packetTitle(pr, 17, "User Attribute Packet");

    uint64_t index = 0;
    while (index < pr.size) {
        uint32_t length;
        unsigned lengthOctets;
        if (!subLengthAt(pr, index, &length, &lengthOctets)) {
            print("Partial Body Length not allowed for User Attribute sub-packets\n");
            pr.index = static_cast<uint32_t>(index);
            return -1;
        }
        index += lengthOctets;
        print("sub-packet length %zu\n", static_cast<size_t>(length));
        print("sub-packet type 0x%02hhX\n", octetAt(pr, index));
        index += length;
    }

    // The working field is 32 bits; an index beyond it is kept at its largest value.
    pr.index = index > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(index);
    if (index == pr.size)
        print("end-of-packet\n");
    else
        print("overflow/underflow: packet length %zu, current index %zu\n", size_t{pr.size},
              static_cast<size_t>(index));
    return 0;
}
