// get_B64: the reader for ASCII armor. One text line at a time: armor lines are echoed, the
// base64 body is decoded and added to the CRC-24, and the checksum line is compared with it.
#include <array>
#include <cstring>

#include "engine/mapper.h"
#include "input/held_octets.h"

namespace {

const char* const CHUNK = "get_B64_chunk";
const char* const DECODE = "get_B64_decode:";

const char* const BEGIN_PREFIX = "-----BEGIN PGP";
const char* const CLEAR_SIGNED_BEGIN = "-----BEGIN PGP SIGNED MESSAGE-----";
const char* const END_PREFIX = "-----END PGP";
const char* const HEADER_KEYS[] = {"Version: ", "Comment: ", "MessageID: ", "Hash: ", "Charset: "};

// Characters held in p_b64_buf at once; their decoding fills at most 192 of `decoded`.
constexpr uint32_t MAX_HELD_CHARS = 256;

constexpr uint32_t CRC24_POLY = 0x1864CFB;

constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of each character in the alphabet, -1 for any other.
constexpr std::array<int8_t, 256> makeAlphabetValues() {
    std::array<int8_t, 256> values{};
    for (auto& v : values)
        v = -1;
    for (int i = 0; i < 64; ++i)
        values[static_cast<unsigned char>(ALPHABET[i])] = static_cast<int8_t>(i);
    return values;
}
constexpr std::array<int8_t, 256> ALPHABET_VALUES = makeAlphabetValues();

// The value of a character already shifted to its place in a group of four (18, 12, 6 or 0
// bits), or INVALID for a character outside the alphabet: one OR of four lookups decodes a
// group and tells whether it needs a closer look.
constexpr uint32_t INVALID = 0x80000000u;
constexpr std::array<uint32_t, 256> makePlacedValues(int shift) {
    std::array<uint32_t, 256> values{};
    for (int c = 0; c < 256; ++c)
        values[c] =
            ALPHABET_VALUES[c] < 0 ? INVALID : static_cast<uint32_t>(ALPHABET_VALUES[c]) << shift;
    return values;
}
constexpr std::array<uint32_t, 256> PLACED[4] = {makePlacedValues(18), makePlacedValues(12),
                                                 makePlacedValues(6), makePlacedValues(0)};

// The CRC-24 register after `bits` bitwise steps from `crc`.
constexpr uint32_t crc24Steps(uint32_t crc, int bits) {
    for (int bit = 0; bit < bits; ++bit) {
        crc <<= 1;
        if (crc & 0x1000000)
            crc ^= CRC24_POLY;
    }
    return crc & 0xFFFFFF;
}

// CRC-24 of each byte value placed in the top eight of the 24 bits: eight bitwise steps.
constexpr std::array<uint32_t, 256> makeCrc24Table() {
    std::array<uint32_t, 256> table{};
    for (uint32_t b = 0; b < 256; ++b)
        table[b] = crc24Steps(b << 16, 8);
    return table;
}
constexpr std::array<uint32_t, 256> CRC24_TABLE = makeCrc24Table();

// Three octets at a time: XORed into the 24-bit state, they leave a state whose next 24 shifts
// are linear in it, so one lookup per octet position gives the CRC after all three.
constexpr std::array<uint32_t, 256> makeCrc24Step3(int position) {
    std::array<uint32_t, 256> table{};
    for (uint32_t b = 0; b < 256; ++b)
        table[b] = crc24Steps(b << (8 * position), 24);
    return table;
}
constexpr std::array<uint32_t, 256> CRC24_STEP3[3] = {makeCrc24Step3(0), makeCrc24Step3(1),
                                                      makeCrc24Step3(2)};

bool startsWith(const char* line, const char* prefix) {
    return strncmp(line, prefix, strlen(prefix)) == 0;
}

bool isHeaderLine(const char* line) {
    for (const char* key : HEADER_KEYS)
        if (startsWith(line, key))
            return true;
    return false;
}

bool onlyBlanksAndTabs(const char* line, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (line[i] != ' ' && line[i] != '\t')
            return false;
    return true;
}

} // namespace

int CLYNPGPMap::get_B64(PacketRecord& pr, InputRecord& ir, uint8_t* dest, size_t wanted,
                        size_t* count) {
    if (ir.decodedLeft == 0) {
        int rc = get_B64_chunk(pr, ir);
        while (rc == 1) {
            if (pr.options & OPT_DEBUG_HEADERS)
                print("debug(%s): performing requested callback\n", "get_B64:");
            rc = get_B64_chunk(pr, ir);
        }
        if (rc != 0)
            return -1;
    }
    handOutHeld(ir.decodedPos, ir.decodedLeft, dest, wanted, count);
    return 0;
}

int CLYNPGPMap::get_B64_chunk(PacketRecord& pr, InputRecord& ir) {
    const bool debugHeaders = pr.options & OPT_DEBUG_HEADERS;
    const bool debugProcessing = pr.options & OPT_DEBUG_PROCESSING;
    ir.decodedPos = ir.decoded;
    ir.decodedLeft = 0;
    bool checksumLine = false;

    size_t count = 0;
    if (do_gets(pr, ir, &count) != 0)
        return -1;
    const char* line = reinterpret_cast<const char*>(ir.buffer);
    if (count == 0) {
        print("%s detected null line\n", CHUNK);
        return 1;
    }
    ir.bufferPos = ir.buffer;
    ir.bufferLeft = static_cast<uint32_t>(count);

    if (!(pr.frameFlags & in_b64)) {
        if (debugHeaders) {
            print("debug(%s): checking header lines, strlen %zu\n", CHUNK, count);
            print("debug(%s): %s\n", CHUNK, line);
        }
        if (onlyBlanksAndTabs(line, count)) {
            if (debugHeaders)
                print("debug(%s): detected line of all whitespace\n", CHUNK);
            return 1;
        }
        if (startsWith(line, END_PREFIX)) {
            print("%s: detected end without begin\n", CHUNK);
            ir.status = IO_DATA_ERROR;
            return -1;
        }
        if (startsWith(line, CLEAR_SIGNED_BEGIN)) {
            print("%s\n", line);
            print("%s: detected presence of clear sig, skipping data\n", CHUNK);
            return 1;
        }
        if (!(pr.frameFlags & pgp_begin)) {
            // Before armor: everything up to a begin line is skipped.
            if (!startsWith(line, BEGIN_PREFIX))
                return 1;
            print("%s\n", line);
            pr.frameFlags |= pgp_begin;
            if (debugHeaders)
                print("debug(%s): setting pgp_begin\n", CHUNK);
            return 1;
        }
        if (isHeaderLine(line)) {
            print("%s\n", line);
            if (debugHeaders)
                print("debug(%s): need callback\n", CHUNK);
            return 1;
        }
        // The first line after the headers is the first body line.
        pr.frameFlags |= in_b64;
        if (debugHeaders)
            print("debug(%s): setting flag in_b64\n", CHUNK);
    }

    if (startsWith(line, END_PREFIX)) {
        print("%s\n", line);
        pr.frameFlags &= ~in_b64;
        ir.status = END_OF_MESSAGE;
        return -1;
    }

    while (ir.bufferLeft > 0 && *ir.bufferPos == ' ') {
        ++ir.bufferPos;
        --ir.bufferLeft;
    }
    if (ir.bufferLeft > 0 && *ir.bufferPos == '=') {
        if (ir.b64Count != 0)
            print("\n%s: *** Error - CRC detected without having processed all ARMOR data\n",
                  CHUNK);
        else
            print("\n%s: detected CRC\n", CHUNK);
        ++ir.bufferPos;
        --ir.bufferLeft;
        checksumLine = true;
    }

    // The token: up to the next blank or the end of the line; what follows a blank is ignored.
    const uint8_t* token = ir.bufferPos;
    const void* blank = memchr(ir.bufferPos, ' ', ir.bufferLeft);
    uint32_t tokenLength = blank == nullptr
                               ? ir.bufferLeft
                               : static_cast<uint32_t>(static_cast<const uint8_t*>(blank) - token);
    ir.bufferPos += tokenLength;
    ir.bufferLeft -= tokenLength;
    if (tokenLength == 0) {
        print("%s logic error on record number %u\n", CHUNK, ir.requests);
        ir.status = IO_DATA_ERROR;
        return -1;
    }
    if (tokenLength > MAX_HELD_CHARS - ir.b64Count) {
        print("%s line on record number %u is too long\n", CHUNK, ir.requests);
        ir.status = IO_DATA_ERROR;
        return -1;
    }
    if (checksumLine && tokenLength != 4) {
        print("%s invalid CRC on record number %u\n", CHUNK, ir.requests);
        ir.status = IO_DATA_ERROR;
        return -1;
    }

    if (ir.b64Count != 0 && debugProcessing)
        print("debug(%s): appending %zu new bytes to %zu existing bytes\n", CHUNK,
              size_t{tokenLength}, size_t{ir.b64Count});
    memcpy(ir.p_b64_buf + ir.b64Count, token, tokenLength);
    ir.b64Count += tokenLength;
    ir.p_b64_buf[ir.b64Count] = '\0';

    const char* held = reinterpret_cast<const char*>(ir.p_b64_buf);
    if (ir.b64Count < 4) {
        if (debugProcessing)
            print("debug(%s): only have %zu bytes, requesting callback\n", CHUNK,
                  size_t{ir.b64Count});
        return 1;
    }
    if (debugProcessing) {
        print("debug(%s): %s\n", CHUNK, held);
        print("debug(%s): count %zu strlen %zu", CHUNK, size_t{ir.b64Count}, strlen(held));
    }

    uint32_t n = ir.b64Count & ~3u;
    if (get_B64_decode(held, n, ir.decoded, &ir.decodedLeft) != 0) {
        print("%s B64 decode error on record number %d\n", CHUNK, static_cast<int>(ir.requests));
        ir.status = IO_DATA_ERROR;
        return -1;
    }
    ir.b64Count -= n;
    if (ir.b64Count > 0) {
        if (debugProcessing)
            print("debug(%s): have %zu bytes in p_b64_buf\n", CHUNK, size_t{ir.b64Count});
        memmove(ir.p_b64_buf, ir.p_b64_buf + n, ir.b64Count);
    }
    ir.p_b64_buf[ir.b64Count] = '\0';

    if (!checksumLine) {
        update_crc24(ir);
        return 0;
    }
    // Decoding always writes three bytes per group, so the first three are there.
    uint32_t fromMessage =
        (uint32_t{ir.decoded[0]} << 16) | (uint32_t{ir.decoded[1]} << 8) | uint32_t{ir.decoded[2]};
    if (fromMessage == ir.crc24) {
        print("%s computed CRC 0x%08X (%d) matched that in message\n", CHUNK, ir.crc24,
              static_cast<int>(ir.crc24));
        return 1;
    }
    print("%s CRC mismatch: computed 0x%08X (%d), from message 0x%08X (%d)\n", CHUNK, ir.crc24,
          static_cast<int>(ir.crc24), fromMessage, static_cast<int>(fromMessage));
    ir.status = IO_DATA_ERROR;
    return -1;
}

int CLYNPGPMap::get_B64_decode(const char* text, size_t length, uint8_t* out, uint32_t* count) {
    *count = 0;
    if (length % 4 != 0) {
        print("\n%s line length not a multiple of 4\n", DECODE);
        return -1;
    }
    long pads = 0;
    if (const char* pad = strchr(text, '=')) {
        if (pad == text) {
            print("\n%s pad character is first in input buffer\n", DECODE);
            return -1;
        }
        pads = static_cast<long>(length) - (pad - text);
        if (pads > 2 || pads < 0) {
            print("\n%s too many pad characters (%d)\n", DECODE, static_cast<int>(pads));
            return -1;
        }
    }

    const unsigned char* t = reinterpret_cast<const unsigned char*>(text);
    for (size_t g = 0; g < length; g += 4) {
        uint32_t word =
            PLACED[0][t[g]] | PLACED[1][t[g + 1]] | PLACED[2][t[g + 2]] | PLACED[3][t[g + 3]];
        if (!(word & INVALID)) {
            *out++ = static_cast<uint8_t>(word >> 16);
            *out++ = static_cast<uint8_t>(word >> 8);
            *out++ = static_cast<uint8_t>(word);
            continue;
        }
        int values[4];
        for (int i = 0; i < 4; ++i)
            values[i] = ALPHABET_VALUES[static_cast<unsigned char>(text[g + i])];
        // '=' counts as 0 in the last two places; anything else outside the alphabet is
        // reported, the last such character of the group.
        bool bad = false;
        char invalid = 0;
        for (int i = 0; i < 4; ++i) {
            char c = text[g + i];
            if (values[i] < 0 && i >= 2 && c == '=')
                values[i] = 0;
            if (values[i] < 0) {
                invalid = c;
                bad = true;
            }
        }
        if (bad) {
            print("\n%s invalid B64 alphabet character '%c'\n", DECODE, invalid);
            return -1;
        }
        *out++ = static_cast<uint8_t>((values[0] << 2) | (values[1] >> 4));
        *out++ = static_cast<uint8_t>(((values[1] << 4) | (values[2] >> 2)) & 0xFF);
        *out++ = static_cast<uint8_t>(((values[2] << 6) | values[3]) & 0xFF);
    }
    *count = static_cast<uint32_t>(3 * (length / 4) - static_cast<size_t>(pads));
    return 0;
}

void CLYNPGPMap::update_crc24(InputRecord& ir) {
    uint32_t crc = ir.crc24 & 0xFFFFFF;
    const uint8_t* b = ir.decoded;
    uint32_t i = 0;
    for (; i + 3 <= ir.decodedLeft; i += 3) {
        uint32_t x = crc ^ ((uint32_t{b[i]} << 16) | (uint32_t{b[i + 1]} << 8) | b[i + 2]);
        crc = CRC24_STEP3[2][x >> 16] ^ CRC24_STEP3[1][(x >> 8) & 0xFF] ^ CRC24_STEP3[0][x & 0xFF];
    }
    for (; i < ir.decodedLeft; ++i)
        crc = ((crc << 8) ^ CRC24_TABLE[((crc >> 16) ^ b[i]) & 0xFF]) & 0xFFFFFF;
    ir.crc24 = crc & 0xFFFFFF;
}
