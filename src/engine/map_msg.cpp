// mapMsg: walks one OpenPGP message packet by packet, prints each header and hands the body to
// the formatter of its tag. The formatter never reads input; the excess of a long packet is
// skipped here after it returns.
#include <cstdio>

#include "engine/mapper.h"

namespace {
const char* const HDR_HEADING = "*** Error getting HDR octet";
const char* const OLD_TAG8_HEADING = "*** Error getting packet data for OLD Tag 8";
const char* const EXCESS_HEADING = "*** Error consuming excess packet";

// A packet's length field as read: its octets, the length they code, and whether it is a
// partial body length.
struct LengthField {
    uint8_t octets[5] = {};
    unsigned count = 0;
    uint32_t length = 0;
    bool partial = false;
};

// The old format's 1, 2 or 4 length octets (lengthType 0, 1 or 2). Returns 0 or the failed
// read's code, reported.
int readOldLength(CLYNPGPMap& m, PacketRecord& pr, InputRecord& ir, unsigned lengthType,
                  LengthField& field) {
    size_t got = 0;
    field.count = lengthType == 2 ? 4 : lengthType + 1;
    int rc = m.getBytes(pr, ir, pr.data, field.count, &got);
    if (rc != 0)
        return m.reportGetBytes(rc, field.count, got, "*** Error(4) getting length octets");
    for (unsigned i = 0; i < field.count; ++i)
        field.octets[i] = pr.data[i];
    field.length = m.endianUINT(pr, pr.data, field.count);
    return 0;
}

// The new format's one-, two- or five-octet length, or a partial body length. Returns 0 or the
// failed read's code, reported.
int readNewLength(CLYNPGPMap& m, PacketRecord& pr, InputRecord& ir, LengthField& field) {
    size_t got = 0;
    int rc = m.getBytes(pr, ir, pr.data, 1, &got);
    if (rc != 0)
        return m.reportGetBytes(rc, 1, got, "*** Error(1) getting length octets");
    uint8_t first = pr.data[0];
    field.octets[0] = first;
    field.count = 1;
    if (first < 192) {
        field.length = first;
    } else if (first < 224) {
        rc = m.getBytes(pr, ir, pr.data + 1, 1, &got);
        if (rc != 0)
            return m.reportGetBytes(rc, 1, got, "*** Error(2) getting length octets");
        field.octets[1] = pr.data[1];
        field.count = 2;
        field.length = ((first - 192u) << 8) + pr.data[1] + 192u;
    } else if (first == 255) {
        rc = m.getBytes(pr, ir, pr.data + 1, 4, &got);
        if (rc != 0)
            return m.reportGetBytes(rc, 4, got, "*** Error(3) getting length octets");
        for (unsigned i = 1; i < 5; ++i)
            field.octets[i] = pr.data[i];
        field.count = 5;
        field.length = m.endianUINT(pr, pr.data + 1, 4);
    } else {
        m.print("Packet: Partial Body Length\n");
        field.length = 1u << (first & 0x1F);
        field.partial = true;
    }
    return 0;
}

// An old-format packet of indeterminate length: only a compressed data packet may have one. Its
// first MAX_PACKET_DATA octets are formatted and the rest of the input is skipped. Returns what
// mapMsg returns.
int mapIndeterminateLength(CLYNPGPMap& m, PacketRecord& pr, InputRecord& ir) {
    m.print("packet has indeterminate length\n");
    if (pr.tag != 8) {
        ir.status = IO_DATA_ERROR;
        return -1;
    }
    if (ir.status != OK)
        return m.reportGetBytes(-1, MAX_PACKET_DATA, 0, OLD_TAG8_HEADING);
    size_t got = 0;
    int rc = m.getBytes(pr, ir, pr.data, MAX_PACKET_DATA, &got);
    if (rc == -2)
        return -2;
    if (rc == -1)
        return m.reportGetBytes(-1, MAX_PACKET_DATA, 0, OLD_TAG8_HEADING);
    pr.size = static_cast<uint32_t>(got);
    pr.length = pr.size;
    pr.last = pr.data + pr.size - 1;
    int formatted = m.formatCompressedData(pr);
    if (rc == 0) {
        // The packet runs to the end of the input: skip what did not fit, until the input or
        // the armored message ends.
        for (;;) {
            rc = m.getBytes(pr, ir, nullptr, MAX_PACKET_DATA, &got);
            if (rc == 0)
                continue;
            if (ir.status == IO_EOF || ir.status == END_OF_MESSAGE)
                break;
            return m.reportGetBytes(rc, MAX_PACKET_DATA, got, EXCESS_HEADING);
        }
    }
    return formatted;
}

// Reads and drops the octets of a long packet past the MAX_PACKET_DATA held. Returns 0 or the
// failed read's code, reported.
int skipExcess(CLYNPGPMap& m, PacketRecord& pr, InputRecord& ir, uint32_t excess) {
    size_t got = 0;
    while (excess > 0) {
        uint32_t chunk = excess < MAX_PACKET_DATA ? excess : MAX_PACKET_DATA;
        int rc = m.getBytes(pr, ir, nullptr, chunk, &got);
        if (rc != 0)
            return m.reportGetBytes(rc, chunk, got, EXCESS_HEADING);
        excess -= chunk;
    }
    return 0;
}

} // namespace

int CLYNPGPMap::mapMsg(PacketRecord& pr, InputRecord& ir) {
    int packetCount = 0;
    int continuedCount = 0;
    // Octets of the message consumed before the current header or length octet. Counted in
    // 64 bits so that offsets in files beyond 4 GiB are true.
    unsigned long long offset = 0;
    bool continuation = false;

    for (;;) {
        uint8_t header = 0;
        unsigned lengthType = 0; // old format: 0, 1, 2 length octets 1, 2, 4; 3 indeterminate
        size_t got = 0;
        int rc;

        if (!continuation) {
            pr.tagSelection &= ~TAG_DUMPED;
            ++packetCount;
            if (ir.status != OK) {
                if (ir.status == END_OF_MESSAGE)
                    return -1;
                return reportGetBytes(-1, 1, 0, HDR_HEADING);
            }
            rc = getBytes(pr, ir, pr.data, 1, &got);
            if (rc == -2)
                return 0;
            if (rc == -1 && ir.status == END_OF_MESSAGE)
                return -1;
            if (rc != 0)
                return reportGetBytes(rc, 1, got, HDR_HEADING);
            header = pr.data[0];

            print("\n*** Packet #%d ***\n", packetCount);
            if (header == 0) {
                print("%s Header_octet (data+%llu) is null, terminating\n", "mapMsg:", offset);
                return 1;
            }
            if (!(header & 0x80)) {
                print("%s Header_octet (data+%llu): 0x%02hhX - does not have bit 7 on, "
                      "terminating\n",
                      "mapMsg:", offset, header);
                return 1;
            }
            if (header & 0x40) {
                pr.frameFlags &= ~FRAME_OLD_FORMAT;
                pr.tag = header & 0x3F;
            } else {
                pr.frameFlags |= FRAME_OLD_FORMAT;
                pr.tag = (header >> 2) & 0x0F;
                lengthType = header & 3;
            }
        } else {
            ++continuedCount;
            pr.frameFlags &= ~FRAME_OLD_FORMAT;
            print("\n*** Packet #%d *** continued count (%d)\n", packetCount, continuedCount);
        }

        LengthField field;
        if (pr.frameFlags & FRAME_OLD_FORMAT) {
            print("Packet: Format: OLD  Header_octet (data+%llu): 0x%02hhX\n", offset, header);
            if (lengthType == 3)
                return mapIndeterminateLength(*this, pr, ir);
            rc = readOldLength(*this, pr, ir, lengthType, field);
        } else {
            print("Packet: Format: NEW  Header_octet (data+%llu): 0x%02hhX\n", offset, header);
            rc = readNewLength(*this, pr, ir, field);
        }
        if (rc != 0)
            return rc;
        const uint32_t length = field.length;
        const unsigned lengthCount = field.count;
        const bool partial = field.partial;
        if (partial && !continuation)
            continuedCount = 0;

        char hex[11];
        hexDigits(field.octets, lengthCount, hex);
        hex[2 * lengthCount] = '\0';
        print("Packet: %u length octets: 0x%s\n", lengthCount, hex);
        print("Packet: length %u\n", length);
        pr.length = length;
        offset += lengthCount + (continuation ? 0 : 1);

        if (length == 0) {
            if (continuation && !partial) {
                continuation = false;
                continue;
            }
            print("*** Error *** Packet Length is zero\n");
            print("Tag(%d) -- 0x%08X\n", pr.tag, static_cast<unsigned>(pr.tag));
            return 1;
        }

        if (length > MAX_PACKET_DATA) {
            pr.frameFlags |= FRAME_TRUNCATED;
            pr.size = MAX_PACKET_DATA;
            print("*** Warning *** Packet Length (%u) excessive length, will process %d\n", length,
                  static_cast<int>(MAX_PACKET_DATA));
        } else {
            pr.frameFlags &= ~FRAME_TRUNCATED;
            pr.size = length;
        }

        rc = getBytes(pr, ir, pr.data, pr.size, &got);
        if (rc != 0)
            return reportGetBytes(rc, pr.size, got, "*** Error(5) getting packet data");
        pr.last = pr.data + pr.size - 1;

        if (continuation) {
            if (pr.tagSelection & TAG_DUMPED)
                dumpData(pr, pr.data, pr.size);
        } else if (pr.tag < 20) {
            rc = (this->*formatterTable[pr.tag])(pr);
            if (rc != 0)
                print("tag %d formatter rc=%d\n", pr.tag, rc);
        } else {
            if (pr.tag >= 60)
                print("Tag(%d): Private or Experimental Values\n", pr.tag);
            formatNoFormatter(pr);
        }

        if (pr.frameFlags & FRAME_TRUNCATED) {
            rc = skipExcess(*this, pr, ir, length - MAX_PACKET_DATA);
            if (rc != 0)
                return rc;
        }

        offset += length;
        continuation = partial;
    }
}
