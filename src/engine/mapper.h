// CLYNPGPMap: the abstract packet mapper. It carries the per-tag formatters as virtual members
// in their slot order and a pure `print`; the engine, the field formatters and the readers are
// ordinary members defined in the files of their own subsystem.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/packet_octets.h"
#include "run/records.h"

struct BodyRest;

#if defined(__GNUC__)
#define VEVODA_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define VEVODA_PRINTF(fmt, args)
#endif

// Asked before every read of the input file, with the octets read so far: false stops the run
// there, the read failing with IO_ERROR.
class ReadPoll {
  public:
    virtual bool beforeRead(uint64_t octetsRead) = 0;

  protected:
    ~ReadPoll() = default;
};

class CLYNPGPMap {
  public:
    // Formatter slots 0 to 16, then the output operation (slot 17).
    virtual int formatReservedTag0(PacketRecord& pr);
    virtual int formatSignature(PacketRecord& pr);
    virtual int formatPubKeyEncSessionKey(PacketRecord& pr);
    virtual int formatSymKeyEncSessionKey(PacketRecord& pr);
    virtual int formatOnePassSignature(PacketRecord& pr);
    virtual int formatSecretKey(PacketRecord& pr);
    virtual int formatPublicKey(PacketRecord& pr);
    virtual int formatCompressedData(PacketRecord& pr);
    virtual int formatSymEncryptedData(PacketRecord& pr);
    virtual int formatMarker(PacketRecord& pr);
    virtual int formatLiteralData(PacketRecord& pr);
    virtual int formatTrust(PacketRecord& pr);
    virtual int formatUserId(PacketRecord& pr);
    virtual int formatUserAttribute(PacketRecord& pr);
    virtual int formatSymEncIntegrityData(PacketRecord& pr);
    virtual int formatModDetectionCode(PacketRecord& pr);
    virtual int formatNoFormatter(PacketRecord& pr);
    virtual void print(const char* format, ...) VEVODA_PRINTF(2, 3) = 0;

    // Packet engine.
    int mapMsg(PacketRecord& pr, InputRecord& ir);
    // A null destination reads the octets and drops them (the excess of a long packet).
    int getBytes(PacketRecord& pr, InputRecord& ir, uint8_t* dest, size_t wanted, size_t* count);
    int reportGetBytes(int rc, size_t requested, size_t delivered, const char* heading);
    void dumpData(PacketRecord& pr, const uint8_t* octets, size_t n);
    void dumpRow(const uint8_t* octets, size_t n, size_t offset);
    uint32_t endianUINT(PacketRecord& pr, const uint8_t* octets, size_t n);

    // Field formatters.
    // A packet's title line "Tag(n): name", the optional `note` line, then the dump of the whole
    // body when the tag's box is selected.
    void packetTitle(PacketRecord& pr, int tag, const char* name, const char* note = nullptr);
    // The version octet at `at`, kept in `version` and printed as "Version n Format".
    void formatVersion(PacketRecord& pr, uint64_t at);
    int ErrMsgRet(int rc, const char* text);
    // The end check: "end-of-packet" when index reached the held size, else the
    // overflow/underflow line.
    void endCheck(const PacketRecord& pr);
    void formatTimestamp(PacketRecord& pr);
    void formatExpiration(PacketRecord& pr);
    void formatKeyId(PacketRecord& pr);
    void formatPublicAlgorithm(PacketRecord& pr);
    void formatSymmetricAlgorithm(PacketRecord& pr);
    void formatHashAlgorithm(PacketRecord& pr);
    void formatCompressAlgorithm(PacketRecord& pr);
    void formatSignatureType(PacketRecord& pr);
    void formatSubpacketType(PacketRecord& pr);
    void formatAeadAlgorithm(uint32_t id);
    void readMpiLength(PacketRecord& pr);
    void checkMpiLeftmostByte(uint32_t bits, uint8_t leftmost);
    // One MPI length line: reads the MPI's length at `index`, prints FORMAT (formatters/
    // mpi_formats.h) with bits, bits, bytes, bytes and the offset as an Offset, the type the
    // line's conversion takes, optionally checks the first value octet, and moves `index` past
    // the MPI. FORMAT is a template argument so that the compiler checks each line's arguments;
    // the hexadecimal fields are 16 bits wide, and bits and bytes both fit in 16 bits.
    template <const char* FORMAT, typename Offset = size_t>
    void mpiLine(PacketRecord& pr, bool checkLeftmost = false) {
        readMpiLength(pr);
        const auto bits = static_cast<uint16_t>(pr.mpiBits);
        const auto bytes = static_cast<uint16_t>(pr.mpiBytes);
        print(FORMAT, bits, pr.mpiBits, bytes, pr.mpiBytes, Offset{pr.index});
        if (checkLeftmost)
            checkMpiLeftmostByte(pr.mpiBits, octetAt(pr, pr.index + 2));
        pr.index += pr.mpiTotal;
    }

    // Session keys, S2K, keys and signatures.
    int formatS2K(PacketRecord& pr);
    // A secret key's usage octet that names the cipher itself (simple MD5 S2K implied).
    void formatUsageAsCipher(PacketRecord& pr, uint32_t usage);
    int formatPublicKeyPart(PacketRecord& pr);
    int formatPublicKeyV3(PacketRecord& pr);
    int formatPublicKeyV4(PacketRecord& pr);
    int formatSignatureV3(PacketRecord& pr);
    int formatSignatureV4(PacketRecord& pr);
    // Octets 1-3 of a signature, alike in versions 4 and 6: the signature type, the public-key
    // and the hash algorithm; then the line that opens the subpacket areas.
    void formatSignatureAlgorithms(PacketRecord& pr);
    int formatSubpackets(PacketRecord& pr);
    void formatSignatureMpis(PacketRecord& pr);

    // The newer formats (OPT_MODERN): elliptic-curve and fixed-size key material, fingerprints.
    // Each advances `index` past what it maps; a field that runs past the held octets is shown
    // as it claims, so the caller's end check reports the overflow.
    int formatNewerKeyMaterial(PacketRecord& pr);
    bool formatCurveOid(PacketRecord& pr);
    void formatEcPoint(PacketRecord& pr, bool ephemeral);
    void formatKdfParameters(PacketRecord& pr);
    void formatFixedField(PacketRecord& pr, const char* label, uint32_t n);
    int formatPlainSecretMaterial(PacketRecord& pr);
    void formatKeyFingerprint(PacketRecord& pr, uint64_t publicAt, uint64_t publicEnd);
    bool formatNewerSignature(PacketRecord& pr);
    bool formatNewerSessionKey(PacketRecord& pr);

    // Version 6 and version 5 packets, AEAD encryption, Argon2 and padding (OPT_MODERN). A
    // length field that runs past the held octets prints a line and ends the walk there, so that
    // the end check reports it.
    int formatPublicKeyV6(PacketRecord& pr);
    bool formatKeyMaterialLength(PacketRecord& pr);
    void formatSecretPartV6(PacketRecord& pr, uint32_t usage, bool walked);
    int formatSignatureV6(PacketRecord& pr);
    void formatOnePassSignatureV6(PacketRecord& pr);
    // Octets 1-3 of a one-pass signature, alike in versions 3 and 6: the signature type, the
    // hash and the public-key algorithm.
    void formatOnePassAlgorithms(PacketRecord& pr);
    void formatPubKeyEncSessionKeyV6(PacketRecord& pr);
    void formatSessionKeyFields(PacketRecord& pr);
    void formatSymKeyEncSessionKeyV6(PacketRecord& pr);
    void formatSeipdV2(PacketRecord& pr);
    int formatOcbEncryptedData(PacketRecord& pr);
    int formatPadding(PacketRecord& pr);
    int formatArgon2(PacketRecord& pr);
    // The one-octet length at `index` ("<label> length N at +I") and the octets it counts; false
    // when they run past the held octets.
    bool formatCountedOctets(PacketRecord& pr, const char* label);
    // n octets at `index` in hexadecimal ("<label> N octets at +I: HEX"); false when not all held.
    bool formatOctetsField(PacketRecord& pr, const char* label, uint32_t n);
    void formatChunkSize(PacketRecord& pr);
    // A one-octet length at `index` of the fields that follow ("<label> length N at +I"); the
    // returned end is where they end by that length.
    uint64_t formatFieldsLength(PacketRecord& pr, const char* label);
    // Moves `index` to `end` when a walk stopped elsewhere, saying so.
    void settleAt(PacketRecord& pr, const char* what, uint64_t end);

    // Input: file access and the three readers.
    int do_read(PacketRecord& pr, InputRecord& ir, size_t* count);
    int do_gets(PacketRecord& pr, InputRecord& ir, size_t* count);
    // Why a read delivered nothing: "<who> *** read error ***" and IO_ERROR after a stream
    // error, IO_EOF at the end of the file (with "<who> *** read EOF ***" when `showEof`), or OK
    // when the stream shows neither, which the caller reports in its own words.
    int32_t readEndStatus(FILE* file, const char* who, bool showEof);
    void report_open_error(const char* prefix, int error, uint32_t reason);
    int get_BIN(PacketRecord& pr, InputRecord& ir, uint8_t* dest, size_t wanted, size_t* count);
    int get_B64(PacketRecord& pr, InputRecord& ir, uint8_t* dest, size_t wanted, size_t* count);
    int get_B64_chunk(PacketRecord& pr, InputRecord& ir);
    int get_B64_decode(const char* text, size_t length, uint8_t* out, uint32_t* count);
    void update_crc24(InputRecord& ir);
    int get_C2X_record(PacketRecord& pr, InputRecord& ir, uint8_t* dest, size_t wanted,
                       size_t* count);
    int do_C2X_x2c(char c);
    int dyn_filetype(PacketRecord& pr, InputRecord& ir);
    // The poll every read asks first; null (the default) reads without asking.
    void setReadPoll(ReadPoll* poll) { readPoll = poll; }
    // Octets the readers took from the file in this run.
    uint64_t octetsRead() const { return readOctets; }

    // Compressed contents (OPT_INFLATE). The reader of the decompressed data of one level.
    int get_INFLATE(PacketRecord& pr, InputRecord& ir, uint8_t* dest, size_t wanted, size_t* count);
    // Called after the formatter of a compressed packet whose held octets are in `data`:
    // maps its decompressed packets between a start and an end line and reads the rest of its
    // body (`rest`). False when it did not (the option is off, the algorithm unknown, too
    // deep): the packet is then framed as it always is. When true, `consumed` is the number of
    // input octets read beyond the held ones, and `rc` is 0 or the result of a failed read of
    // the input (reported), with which mapMsg returns.
    bool inflateContents(PacketRecord& pr, InputRecord& ir, const BodyRest& rest, int* rc,
                         uint64_t* consumed);

  protected:
    CLYNPGPMap() = default;
    ~CLYNPGPMap() = default;

    // Row buffers of the dump, rewritten for every row.
    char hexColumn[34] = {};
    char ebcdicColumn[17] = {};
    char asciiColumn[17] = {};

  private:
    // Whether the next read may go ahead; when not, the read fails with IO_ERROR.
    bool mayRead(InputRecord& ir);

    ReadPoll* readPoll = nullptr;
    uint64_t readOctets = 0;
};

// Public-key algorithms that only the newer formats map: 18, 19, 22 and 25 to 28.
bool isNewerPublicAlgorithm(uint32_t id);

// Tags 0 to 19 to formatter slots; calls through it dispatch virtually.
using Formatter = int (CLYNPGPMap::*)(PacketRecord& pr);
extern const Formatter formatterTable[20];

// The dump's column tables.
extern const std::array<char, 256> BYTE_TO_PRINTABLE;
extern const std::array<char, 256> EBCDIC_TO_PRINTABLE;
