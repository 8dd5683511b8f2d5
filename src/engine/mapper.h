// CLYNPGPMap: the abstract packet mapper. It carries the per-tag formatters as virtual members
// in their slot order and a pure `print`; the engine, the field formatters and the readers are
// ordinary members defined in the files of their own subsystem.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "run/records.h"

#if defined(__GNUC__)
#define VEVODA_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define VEVODA_PRINTF(fmt, args)
#endif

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
    void dumpLastRow(const uint8_t* octets, size_t n, size_t offset);
    uint32_t endianUINT(PacketRecord& pr, const uint8_t* octets, size_t n);

    // Bounded accessor: every read of packet data goes through these. An octet at or past
    // the held size reads as 0, whatever offsets the packet itself claims.
    static uint8_t octetAt(const PacketRecord& pr, uint64_t at) {
        return at < pr.size ? pr.data[at] : 0;
    }
    // The n (1 to 4) octets at `at`, big-endian, each read through octetAt.
    static uint32_t uintAt(const PacketRecord& pr, uint64_t at, unsigned n) {
        uint32_t v = 0;
        for (unsigned i = 0; i < n; ++i)
            v = (v << 8) | octetAt(pr, at + i);
        return v;
    }
    // How many of the n octets at `at` are held (0 when `at` is at or past the held size).
    static uint64_t heldFrom(const PacketRecord& pr, uint64_t at, uint64_t n) {
        if (at >= pr.size)
            return 0;
        return n < pr.size - at ? n : pr.size - at;
    }

    // The one-, two- or five-octet length at `at`, coded as packet lengths are (user attribute
    // sub-packets and signature subpackets use it). False for a partial-length code (224 to
    // 254), which those never allow.
    static bool subLengthAt(const PacketRecord& pr, uint64_t at, uint32_t* length,
                            unsigned* lengthOctets) {
        uint32_t first = octetAt(pr, at);
        if (first <= 191) {
            *length = first;
            *lengthOctets = 1;
        } else if (first <= 223) {
            *length = (first - 192) * 256 + 192 + octetAt(pr, at + 1);
            *lengthOctets = 2;
        } else if (first == 255) {
            *length = uintAt(pr, at + 1, 4);
            *lengthOctets = 5;
        } else {
            return false;
        }
        return true;
    }

    // The held octets of the n at `at` as uppercase hexadecimal digits, terminated; `out`
    // holds 2 * n + 1 characters. Returns the number of octets written.
    static size_t hexOctets(const PacketRecord& pr, uint64_t at, size_t n, char* out);

    // The 8 octets at `at` into keyId, each read through octetAt.
    static void readKeyId(PacketRecord& pr, uint64_t at) {
        for (unsigned i = 0; i < 8; ++i)
            pr.keyId[i] = octetAt(pr, at + i);
    }

    // Field formatters.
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

    // Session keys, S2K, keys and signatures.
    int formatS2K(PacketRecord& pr);
    int formatPublicKeyPart(PacketRecord& pr);
    int formatPublicKeyV3(PacketRecord& pr);
    int formatPublicKeyV4(PacketRecord& pr);
    int formatSignatureV3(PacketRecord& pr);
    int formatSignatureV4(PacketRecord& pr);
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
    void formatPubKeyEncSessionKeyV6(PacketRecord& pr);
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

  protected:
    CLYNPGPMap() = default;
    ~CLYNPGPMap() = default;

    // Row buffers of the dump, rewritten for every row.
    char hexColumn[34] = {};
    char ebcdicColumn[17] = {};
    char asciiColumn[17] = {};
};

// n octets as 2 * n uppercase hexadecimal digits at `out` (no terminator): the digits of the
// dump rows, length octets, key IDs and hexadecimal lines.
inline void hexDigits(const uint8_t* octets, size_t n, char* out) {
    static const char digits[] = "0123456789ABCDEF";
    for (size_t i = 0; i < n; ++i) {
        out[2 * i] = digits[octets[i] >> 4];
        out[2 * i + 1] = digits[octets[i] & 0x0F];
    }
}

// Public-key algorithms that only the newer formats map: 18, 19, 22 and 25 to 28.
bool isNewerPublicAlgorithm(uint32_t id);

// Tags 0 to 19 to formatter slots; calls through it dispatch virtually.
using Formatter = int (CLYNPGPMap::*)(PacketRecord& pr);
extern const Formatter formatterTable[20];

// The dump's column tables.
extern const std::array<char, 256> BYTE_TO_PRINTABLE;
extern const std::array<char, 256> EBCDIC_TO_PRINTABLE;
