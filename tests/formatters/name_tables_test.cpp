// The name lines of algorithms, signature types and subpacket types, at the edges of every
// range of their tables.
#include <gtest/gtest.h>

#include "packet_body.h"

namespace {

using NameFormatter = void (CLYNPGPMap::*)(PacketRecord&);

// One id to print, the formatter that prints it, and the record field that formatter reads the id
// from.
struct NameCase {
    std::string name;
    NameFormatter format;
    // A pointer to a PacketRecord data member, so one test body can set whichever field the
    // formatter reads.
    uint32_t PacketRecord::*field;
    uint32_t id;
    std::string text;
};

// Each helper pairs a formatter with its field and names the case by prefix and id, for example
// public_17. Ids must stay unique within a prefix, because gtest rejects duplicate parameter
// names.
NameCase pub(uint32_t id, const std::string& text) {
    return {"public_" + std::to_string(id), &CLYNPGPMap::formatPublicAlgorithm,
            &PacketRecord::pubAlgorithm, id, text};
}
NameCase hash(uint32_t id, const std::string& text) {
    return {"hash_" + std::to_string(id), &CLYNPGPMap::formatHashAlgorithm,
            &PacketRecord::hashAlgorithm, id, text};
}
NameCase compress(uint32_t id, const std::string& text) {
    return {"compress_" + std::to_string(id), &CLYNPGPMap::formatCompressAlgorithm,
            &PacketRecord::compressAlgorithm, id, text};
}
NameCase sigType(uint32_t id, const std::string& text) {
    return {"sigtype_" + std::to_string(id), &CLYNPGPMap::formatSignatureType,
            &PacketRecord::sigType, id, text};
}
NameCase subpacket(uint32_t id, const std::string& text) {
    return {"subpacket_" + std::to_string(id), &CLYNPGPMap::formatSubpacketType,
            &PacketRecord::subpacketType, id, text};
}

class NameTableTest : public testing::TestWithParam<NameCase> {};

// The record is value-initialized, so every field except the one set here is zero.
TEST_P(NameTableTest, PrintsIdAndName) {
    const NameCase& c = GetParam();
    TestMapper mapper;
    PacketRecord pr{};
    pr.*c.field = c.id;
    (mapper.*c.format)(pr);
    EXPECT_EQ(mapper.out, c.text);
}

// Each range is probed at both ends and just outside them. For example, 99, 100, 110 and 111
// bracket the Private/Experimental range of 100 to 110, and 17, 18, 19, 20 separate named public
// algorithms from Reserved ones. Every subpacket line ends with an extra empty line.
INSTANTIATE_TEST_SUITE_P(
    Names, NameTableTest,
    testing::Values(
        pub(0, "Public Algorithm(0): Unknown\n"),
        pub(1, "Public Algorithm(1):   RSA (Encrypt or Sign)\n"),
        pub(2, "Public Algorithm(2):   RSA (Encrypt-Only) (RFC2440 only)\n"),
        pub(3, "Public Algorithm(3):   RSA (Sign-Only) (RFC2440 only)\n"),
        pub(4, "Public Algorithm(4): Unknown\n"), pub(15, "Public Algorithm(15): Unknown\n"),
        pub(16, "Public Algorithm(16):  Elgamal (Encrypt-Only)\n"),
        pub(17, "Public Algorithm(17):  DSA\n"), pub(18, "Public Algorithm(18): Reserved\n"),
        pub(19, "Public Algorithm(19): Reserved\n"),
        pub(20, "Public Algorithm(20):  Elgamal (Encrypt or Sign)\n"),
        pub(21, "Public Algorithm(21): Reserved\n"), pub(22, "Public Algorithm(22): Unknown\n"),
        pub(99, "Public Algorithm(99): Unknown\n"),
        pub(100, "Public Algorithm(100): Private/Experimental\n"),
        pub(110, "Public Algorithm(110): Private/Experimental\n"),
        pub(111, "Public Algorithm(111): Unknown\n"), pub(255, "Public Algorithm(255): Unknown\n"),

        hash(0, "Hash Algorithm(0): Unknown\n"), hash(1, "Hash Algorithm(1):   MD5\n"),
        hash(2, "Hash Algorithm(2):   SHA1 (SHA-1)\n"),
        hash(3, "Hash Algorithm(3):   RIPEMD160 (RIPE-MD/160)\n"),
        hash(4, "Hash Algorithm(4): Reserved\n"),
        hash(5, "Hash Algorithm(5):   MD2 (RFC2440 only)\n"),
        hash(6, "Hash Algorithm(6): Reserved\n"), hash(7, "Hash Algorithm(7): Reserved\n"),
        hash(8, "Hash Algorithm(8):   SHA256 (RFC4880)\n"),
        hash(9, "Hash Algorithm(9):   SHA384 (RFC4880)\n"),
        hash(10, "Hash Algorithm(10):  SHA512 (RFC4880)\n"),
        hash(11, "Hash Algorithm(11):  SHA224 (RFC4880)\n"),
        hash(12, "Hash Algorithm(12): Unknown\n"), hash(99, "Hash Algorithm(99): Unknown\n"),
        hash(100, "Hash Algorithm(100): Private/Experimental\n"),
        hash(110, "Hash Algorithm(110): Private/Experimental\n"),
        hash(111, "Hash Algorithm(111): Unknown\n"),

        compress(0, "Compress Algorithm(0):   Uncompressed\n"),
        compress(1, "Compress Algorithm(1):   ZIP\n"),
        compress(2, "Compress Algorithm(2):   ZLIB\n"),
        compress(3, "Compress Algorithm(3):   BZip2 (RFC4880)\n"),
        compress(4, "Compress Algorithm(4): Unknown\n"),
        compress(99, "Compress Algorithm(99): Unknown\n"),
        compress(100, "Compress Algorithm(100): Private/Experimental\n"),
        compress(110, "Compress Algorithm(110): Private/Experimental\n"),
        compress(111, "Compress Algorithm(111): Unknown\n"),

        sigType(0x00, "Signature Type(0x00): Signature of a binary document\n"),
        sigType(0x01, "Signature Type(0x01): Signature of a canonical text document\n"),
        sigType(0x02, "Signature Type(0x02): Standalone signature\n"),
        sigType(0x03, "Signature Type(0x03): Unknown\n"),
        sigType(0x0F, "Signature Type(0x0F): Unknown\n"),
        sigType(0x10, "Signature Type(0x10): Generic certification of a User ID and Public-Key\n"),
        sigType(0x11, "Signature Type(0x11): Persona certification of a User ID and Public-Key\n"),
        sigType(0x12, "Signature Type(0x12): Casual certification of a User ID and Public-Key\n"),
        sigType(0x13, "Signature Type(0x13): Positive certification of a User ID and Public-Key\n"),
        sigType(0x14, "Signature Type(0x14): Unknown\n"),
        sigType(0x18, "Signature Type(0x18): Sub-key Binding Signature\n"),
        sigType(0x19, "Signature Type(0x19): Primary Key Binding Signature\n"),
        sigType(0x1A, "Signature Type(0x1A): Unknown\n"),
        sigType(0x1F, "Signature Type(0x1F): Signature directly on a key\n"),
        sigType(0x20, "Signature Type(0x20): Key revocation signature\n"),
        sigType(0x28, "Signature Type(0x28): Sub-key revocation signature\n"),
        sigType(0x30, "Signature Type(0x30): Certification revocation signature\n"),
        sigType(0x40, "Signature Type(0x40): Timestamp signature\n"),
        sigType(0x50, "Signature Type(0x50): Third-Party Confirmation signature\n"),
        sigType(0x64, "Signature Type(0x64): Unknown\n"),
        sigType(0xFF, "Signature Type(0xFF): Unknown\n"),

        subpacket(0, "Sub-packet Type(0): Unknown\n\n"),
        subpacket(1, "Sub-packet Type(1): Unknown\n\n"),
        subpacket(2, "Sub-packet Type(2):   signature creation time\n\n"),
        subpacket(3, "Sub-packet Type(3):   signature expiration time\n\n"),
        subpacket(4, "Sub-packet Type(4):   exportable certification\n\n"),
        subpacket(5, "Sub-packet Type(5):   trust signature\n\n"),
        subpacket(6, "Sub-packet Type(6):   regular expression\n\n"),
        subpacket(7, "Sub-packet Type(7):   revocable\n\n"),
        subpacket(8, "Sub-packet Type(8): Unknown\n\n"),
        subpacket(9, "Sub-packet Type(9):   key expiration time\n\n"),
        subpacket(10, "Sub-packet Type(10):  placeholder for backward compatibility\n\n"),
        subpacket(11, "Sub-packet Type(11):  preferred symmetric algorithms\n\n"),
        subpacket(12, "Sub-packet Type(12):  revocation key\n\n"),
        subpacket(13, "Sub-packet Type(13): Unknown\n\n"),
        subpacket(15, "Sub-packet Type(15): Unknown\n\n"),
        subpacket(16, "Sub-packet Type(16):  issuer key ID\n\n"),
        subpacket(17, "Sub-packet Type(17): Unknown\n\n"),
        subpacket(19, "Sub-packet Type(19): Unknown\n\n"),
        subpacket(20, "Sub-packet Type(20):  notation data\n\n"),
        subpacket(21, "Sub-packet Type(21):  preferred hash algorithms\n\n"),
        subpacket(22, "Sub-packet Type(22):  preferred compression algorithms\n\n"),
        subpacket(23, "Sub-packet Type(23):  key server preferences\n\n"),
        subpacket(24, "Sub-packet Type(24):  preferred key server\n\n"),
        subpacket(25, "Sub-packet Type(25):  primary user id\n\n"),
        subpacket(26, "Sub-packet Type(26):  policy URL\n\n"),
        subpacket(27, "Sub-packet Type(27):  key flags\n\n"),
        subpacket(28, "Sub-packet Type(28):  signers user id\n\n"),
        subpacket(29, "Sub-packet Type(29):  reason for revocation\n\n"),
        subpacket(30, "Sub-packet Type(30):  features (RFC4880)\n\n"),
        subpacket(31, "Sub-packet Type(31):  signature target (RFC4880)\n\n"),
        subpacket(32, "Sub-packet Type(32):  embedded signature (RFC4880)\n\n"),
        subpacket(33, "Sub-packet Type(33): Unknown\n\n"),
        subpacket(99, "Sub-packet Type(99): Unknown\n\n"),
        subpacket(100, "Sub-packet Type(100): internal or user-defined\n\n"),
        subpacket(110, "Sub-packet Type(110): internal or user-defined\n\n"),
        subpacket(111, "Sub-packet Type(111): Unknown\n\n"),
        subpacket(127, "Sub-packet Type(127): Unknown\n\n")),
    [](const testing::TestParamInfo<NameCase>& info) { return info.param.name; });

// A type octet of 0x82: type 2, critical.
TEST(SubpacketType, CriticalBitAddsTheCriticalLine) {
    TestMapper mapper;
    PacketRecord pr{};
    // Masking with 0x7F leaves type 2. The formatter takes the critical flag from its own field
    // rather than from the type's high bit, so the test sets both separately.
    pr.subpacketType = 0x82 & 0x7F;
    pr.critical = 1;
    mapper.formatSubpacketType(pr);
    EXPECT_EQ(mapper.out, "Sub-packet Type(2):   signature creation time\n - (critical)\n");
}

// blockSize is the value formatSymmetricAlgorithm must leave in the record.
struct SymmetricCase {
    uint32_t id;
    const char* text;
    uint32_t blockSize;
};

class SymmetricTest : public testing::TestWithParam<SymmetricCase> {};

TEST_P(SymmetricTest, PrintsNameAndStoresBlockSize) {
    TestMapper mapper;
    PacketRecord pr{};
    pr.symAlgorithm = GetParam().id;
    // A value no case expects, so every case proves the field was written, including those that
    // store 0.
    pr.blockSize = 99; // always rewritten
    mapper.formatSymmetricAlgorithm(pr);
    EXPECT_EQ(mapper.out, GetParam().text);
    EXPECT_EQ(pr.blockSize, GetParam().blockSize);
}

// Ids 1 to 5 store 8 and ids 7 to 10 store 16. Id 0, reserved 6, the private range 100 to 110 and
// unknown ids all store 0; the secret key tests then print no IV octets for a block size of 0.
INSTANTIATE_TEST_SUITE_P(
    Names, SymmetricTest,
    testing::Values(SymmetricCase{0, "Symmetric Algorithm(0):   Plain text or unencrypted data\n",
                                  0},
                    SymmetricCase{1, "Symmetric Algorithm(1):   IDEA\n", 8},
                    SymmetricCase{2, "Symmetric Algorithm(2):   TripleDES\n", 8},
                    SymmetricCase{3, "Symmetric Algorithm(3):   CAST5\n", 8},
                    SymmetricCase{4, "Symmetric Algorithm(4):   Blowfish\n", 8},
                    SymmetricCase{5, "Symmetric Algorithm(5):   SAFER-SK128 (RFC2440 only)\n", 8},
                    SymmetricCase{6, "Symmetric Algorithm(6): Reserved\n", 0},
                    SymmetricCase{7, "Symmetric Algorithm(7):   AES 128-bit (RFC4880)\n", 16},
                    SymmetricCase{8, "Symmetric Algorithm(8):   AES 192-bit (RFC4880)\n", 16},
                    SymmetricCase{9, "Symmetric Algorithm(9):   AES 256-bit (RFC4880)\n", 16},
                    SymmetricCase{10, "Symmetric Algorithm(10):  Two fish 256-bit (RFC4880)\n", 16},
                    SymmetricCase{11, "Symmetric Algorithm(11): Unknown\n", 0},
                    SymmetricCase{99, "Symmetric Algorithm(99): Unknown\n", 0},
                    SymmetricCase{100, "Symmetric Algorithm(100): Private/Experimental\n", 0},
                    SymmetricCase{110, "Symmetric Algorithm(110): Private/Experimental\n", 0},
                    SymmetricCase{111, "Symmetric Algorithm(111): Unknown\n", 0},
                    SymmetricCase{200, "Symmetric Algorithm(200): Unknown\n", 0}),
    [](const testing::TestParamInfo<SymmetricCase>& info) {
        // These cases carry no name field, so the id alone makes each test name unique.
        return "symmetric_" + std::to_string(info.param.id);
    });

} // namespace
