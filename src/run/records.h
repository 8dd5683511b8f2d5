// The two records that every layer of a mapping run works on, with the option bits, flags,
// status codes and the reader contract they share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "run/tag_set.h"

class CLYNPGPMap;
struct PacketRecord;
struct InputRecord;

// Buffer sizes: fixed, allocated once per run and zero-filled.
constexpr size_t PACKET_BUFFER_SIZE = 20080; // at most MAX_PACKET_DATA body octets + spare
constexpr uint32_t MAX_PACKET_DATA = 20000;
constexpr size_t INPUT_BUFFER_SIZE = 40080; // block or line buffer
constexpr size_t READ_BLOCK_SIZE = 40000;   // one block read, one line read's size
constexpr size_t DECODE_BUFFER_SIZE = 272;  // decoded bytes, base64 characters
constexpr size_t FILE_NAME_SIZE = 1024;
constexpr size_t MAX_PATH_CHARS = 260;
constexpr size_t DETECT_SAMPLE_SIZE = 256; // octets that type detection looks at

// I/O status codes kept in InputRecord::status.
constexpr int32_t OK = 0;
constexpr int32_t IO_EOF = 1;
constexpr int32_t IO_ERROR = 2;
constexpr int32_t IO_DATA_ERROR = 3;
constexpr int32_t END_OF_MESSAGE = 4;

// InputRecord::fileType.
constexpr int32_t BIN = 2;
constexpr int32_t B64 = 3;
constexpr int32_t C2X = 4;

// PacketRecord::options.
constexpr uint32_t OPT_DEBUG_IO = 0x02;
constexpr uint32_t OPT_DEBUG_PROCESSING = 0x04;
constexpr uint32_t OPT_DEBUG_HEADERS = 0x08;
constexpr uint32_t OPT_DUMP_256 = 0x10;
constexpr uint32_t OPT_DUMP_ALL = 0x20;
// Opt-in mapping beyond RFC 4880; with both bits clear every map stays as it always was.
constexpr uint32_t OPT_MODERN = 0x40;  // RFC 9580 names and formats: ECC, fingerprints, v5/v6
constexpr uint32_t OPT_INFLATE = 0x80; // the packets inside compressed data

// PacketRecord::notices: what the run tells the user once, outside the map.
constexpr uint32_t NOTICE_NEWER_FORMATS = 0x01; // the file holds what OPT_MODERN would map

// PacketRecord::frameFlags: armor reader state and per-packet framing state.
constexpr uint8_t pgp_begin = 0x01;
constexpr uint8_t in_b64 = 0x02;
constexpr uint8_t FRAME_OLD_FORMAT = 0x04;
constexpr uint8_t FRAME_TRUNCATED = 0x08;
constexpr uint8_t FRAME_IN_HASHED_AREA = 0x10;

// PacketRecord::hostFlags. The run clears it; nothing tests it, since lengths are assembled
// octet by octet and come out the same on either host.
constexpr uint8_t HOST_BIG_ENDIAN = 0x01;

constexpr int32_t ALLOC_FAILED = static_cast<int32_t>(0x8007000E);

// A reader delivers between 0 and `wanted` bytes at `dest` and returns 0, or returns -1 with
// the reason in InputRecord::status. A null `dest` asks it to skip the bytes it delivers. It is a
// mapper member so that it can print.
using Reader = int (CLYNPGPMap::*)(PacketRecord& pr, InputRecord& ir, uint8_t* dest, size_t wanted,
                                   size_t* count);

struct PacketRecord {
    int32_t tag;
    uint8_t* data; // PACKET_BUFFER_SIZE bytes
    uint8_t* last; // data + size - 1: kept in step by the engine, read by no formatter
    uint32_t length;
    uint32_t size;

    // Formatter working fields: written only by formatters, kept from packet to packet.
    uint32_t index;
    uint32_t version;
    uint32_t pubAlgorithm;
    uint32_t symAlgorithm;
    uint32_t blockSize;
    uint32_t hashAlgorithm;
    uint32_t compressAlgorithm;
    uint32_t sigType;
    uint32_t hashedLength;
    uint32_t subpacketType;
    uint32_t critical;
    uint32_t areaLength;
    uint32_t mpiBits;
    uint32_t mpiBytes;
    uint32_t mpiTotal;
    uint32_t keyCreated;
    uint32_t sigCreated;
    uint32_t timestamp;
    uint32_t period;
    uint8_t keyId[8];

    uint32_t tagSelection; // the boxes of run/tag_set.h and its marks
    uint8_t frameFlags;
    uint32_t options;
    uint8_t hostFlags;
    int32_t allocStatus;
    uint32_t notices; // NOTICE_* bits, gathered over the whole run
};

// Without OPT_MODERN, remembers that the file holds something the option would map.
inline void noteNewerFormat(PacketRecord& pr) {
    if (!(pr.options & OPT_MODERN))
        pr.notices |= NOTICE_NEWER_FORMATS;
}

struct InputRecord {
    Reader reader;
    char fileName[FILE_NAME_SIZE];
    FILE* file;
    const char* mode;
    uint8_t* buffer; // INPUT_BUFFER_SIZE bytes: block buffer or line buffer
    uint8_t* bufferPos;
    uint32_t bufferLeft;
    int32_t status;
    int32_t fileType;
    uint32_t requests;
    uint8_t* decoded; // DECODE_BUFFER_SIZE bytes
    uint8_t* decodedPos;
    uint32_t decodedLeft;
    uint8_t* p_b64_buf; // DECODE_BUFFER_SIZE bytes
    uint32_t b64Count;
    uint32_t crc24;
    int32_t allocStatus;

    // The octets that type detection read from a stream that cannot be read again (a pipe,
    // standard input); the block and line reads hand them out before reading the stream on.
    uint8_t held[DETECT_SAMPLE_SIZE];
    uint32_t heldPos;
    uint32_t heldLeft;
};

constexpr uint32_t CRC24_INIT = 0xB704CE;

// "OK", "IO_EOF", ... or "???" for any other value.
const char* statusName(int32_t status);
