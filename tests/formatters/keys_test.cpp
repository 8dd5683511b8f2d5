// Public and secret key packets, their public-key part, and the key creation time they leave.
#include <gtest/gtest.h>

#include "packet_body.h"

namespace {

// Builds an MPI the way the key bodies hold it: a two-octet big-endian bit count, then (bits + 7)
// / 8 octets of fill. For example, mpi(17) gives 00 11 and three fill octets, 5 octets in all, and
// mpi(64) gives 10 octets.
Bytes mpi(uint16_t bits, uint8_t fill = 0xA5) {
    Bytes b{static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits)};
    b.insert(b.end(), (bits + 7u) / 8u, fill);
    return b;
}

// Builds one expected MPI line from the same arithmetic as mpi(): the bit count in hex and
// decimal, the byte count (bits + 7) / 8 in hex and decimal, the offset of the length field and an
// optional suffix. For 17 bits at +16 it reads 0x0011, 17, then 0x0003, 3.
std::string mpiLine(const char* label, unsigned bits, unsigned at, const char* end = "") {
    // snprintf cuts anything past 159 characters, so labels must stay short enough to fit the
    // line.
    char line[160];
    snprintf(line, sizeof line, "(MPI) %s  0x%04X %5u (bits)  0x%04X %5u (bytes)  at +%u%s\n",
             label, bits, bits, (bits + 7) / 8, (bits + 7) / 8, at, end);
    return line;
}

const uint32_t CREATED = 0x386D4380; // 1 January 2000 00:00:00
const std::string CREATED_LINE = "Timestamp  1 January 2000 Saturday 00:00:00\n";
const std::string RSA_LINE = "Public Algorithm(1):   RSA (Encrypt or Sign)\n";
// Expected when the version octet is neither 2, 3 nor 4; it comes before the public key error
// line.
const std::string VERSION_ERROR =
    "ErrMsgRet: called with rc=1\nErrMsgRet: *** Warning: version error\n";
// Printed for an algorithm whose MPIs the formatter does not walk; its index then stays where the
// algorithm octet left it.
const std::string UNKNOWN_ALGORITHM = "Unknown algorithm, cannot compute MPIs\n";
const std::string PUBLIC_KEY_ERROR =
    "ErrMsgRet: called with rc=1\nErrMsgRet: error formatting public key\n";
// Secret key packets report a failed public part with this line rather than PUBLIC_KEY_ERROR.
const std::string PORTION_ERROR =
    "ErrMsgRet: called with rc=1\nErrMsgRet: error formatting public key portion\n";

// Version 4 RSA public part of 21 octets: modulus at +6, exponent at +16.
const Bytes RSA_V4 = concat({hexBytes("04 386D4380 01"), mpi(64), mpi(17)});
// The version 4 header is 1 version octet, 4 time octets and 1 algorithm octet, so the modulus
// starts at +6. The 10-octet mpi(64) moves the exponent to +16, and the 5-octet mpi(17) brings the
// end to 21.
const std::string RSA_V4_TEXT = "Version 4 Format\n" + CREATED_LINE + RSA_LINE +
                                mpiLine("modulus  length", 64, 6) +
                                mpiLine("exponent length", 17, 16);
// Version 3 RSA public part of 23 octets, no expiry: modulus at +8, exponent at +18.
const Bytes RSA_V3 = concat({hexBytes("03 386D4380 0000 01"), mpi(64), mpi(17)});
// Version 3 puts a two-octet validity (here 0000) between the time and the algorithm. That shifts
// both MPIs by 2 and the end to 23.
const std::string RSA_V3_TEXT = "Version 3 Format\n" + CREATED_LINE + "does not expire\n" +
                                RSA_LINE + mpiLine("modulus  length", 64, 8) +
                                mpiLine("exponent length", 17, 18);

// One key packet to format, with everything expected after formatting it.
struct KeyCase {
    // Becomes the test name suffix through the instantiation lambdas.
    std::string name;
    // The packet tag; it indexes formatterTable to pick the formatter and appears in the title
    // line.
    int tag;
    Bytes body;
    // The whole expected output, from the title line to the final end or overflow line.
    std::string text;
    // The value keyCreated must hold afterwards: the key's creation time for version 4 keys, and 0
    // for every other version.
    uint32_t keyCreated;
};

class KeyTest : public testing::TestWithParam<KeyCase> {};

// Key formatters always return 0. keyCreated starts non-zero to show that every key clears it.
TEST_P(KeyTest, MapsTheKey) {
    // Each case runs on a fresh mapper and packet, so no output or record state carries over
    // between cases.
    const KeyCase& c = GetParam();
    TestMapper mapper;
    PacketBody body(c.tag, c.body);
    // 12345 is neither 0 nor CREATED, so both expected outcomes show that the formatter wrote the
    // field.
    body.pr.keyCreated = 12345;
    // Calls through the member-function pointer stored for this tag, the same path a caller
    // dispatching on the tag takes.
    EXPECT_EQ((mapper.*formatterTable[c.tag])(body.pr), 0);
    EXPECT_EQ(mapper.out, c.text);
    EXPECT_EQ(body.pr.keyCreated, c.keyCreated);
}

// Public key and public subkey packets print only a title; secret packets add a part line (see
// TITLE_5).
const std::string TITLE_6 = "Tag(6): Public Key Packet\n";
const std::string TITLE_14 = "Tag(14): Public Sub-key Packet\n";

// Offsets follow from the octet sizes of mpi(). For DSA, the prime mpi(1024) is 130 octets, so the
// order starts at 136; the order mpi(160) is 22 octets, giving 158; the generator mpi(1023) is 130
// octets, giving 288. In v4_elgamal_20_short the 12-octet body ends just where the public value's
// length would start, so it reads as 0 bits and the index reaches 14. The unknown-algorithm body
// is 6 + 35 = 41 octets, and its index stays at 6.
INSTANTIATE_TEST_SUITE_P(
    PublicKeys, KeyTest,
    testing::Values(
        KeyCase{"v4_rsa_2048", 6, concat({hexBytes("04 386D4380 01"), mpi(2048), mpi(17)}),
                TITLE_6 + "Version 4 Format\n" + CREATED_LINE + RSA_LINE +
                    mpiLine("modulus  length", 2048, 6) + mpiLine("exponent length", 17, 264) +
                    "end-of-packet\n",
                CREATED},
        // The group order line ends its offset with a letter U.
        KeyCase{"v4_dsa", 6,
                concat({hexBytes("04 386D4380 11"), mpi(1024), mpi(160), mpi(1023), mpi(1022)}),
                TITLE_6 + "Version 4 Format\n" + CREATED_LINE + "Public Algorithm(17):  DSA\n" +
                    mpiLine("prime            length", 1024, 6) +
                    mpiLine("group order      length", 160, 136, "U") +
                    mpiLine("group generator  length", 1023, 158) +
                    mpiLine("public key value length", 1022, 288) + "end-of-packet\n",
                CREATED},
        KeyCase{"v4_elgamal_subkey", 14,
                concat({hexBytes("04 386D4380 10"), mpi(1024), mpi(3), mpi(1020)}),
                TITLE_14 + "Version 4 Format\n" + CREATED_LINE +
                    "Public Algorithm(16):  Elgamal (Encrypt-Only)\n" +
                    mpiLine("prime            length", 1024, 6) +
                    mpiLine("group generator  length", 3, 136) +
                    mpiLine("public key value length", 1020, 139) + "end-of-packet\n",
                CREATED},
        KeyCase{"v4_elgamal_20_short", 14, concat({hexBytes("04 386D4380 14"), mpi(8), mpi(2)}),
                TITLE_14 + "Version 4 Format\n" + CREATED_LINE +
                    "Public Algorithm(20):  Elgamal (Encrypt or Sign)\n" +
                    mpiLine("prime            length", 8, 6) +
                    mpiLine("group generator  length", 2, 9) +
                    mpiLine("public key value length", 0, 12) +
                    "overflow/underflow: packet length 12, current index 14\n",
                CREATED},
        // EdDSA: its MPIs are not walked, the creation time is kept all the same.
        KeyCase{"v4_unknown_algorithm", 6, concat({hexBytes("04 386D4380 16"), mpi(263)}),
                TITLE_6 + "Version 4 Format\n" + CREATED_LINE + "Public Algorithm(22): Unknown\n" +
                    UNKNOWN_ALGORITHM + PUBLIC_KEY_ERROR +
                    "overflow/underflow: packet length 41, current index 6\n",
                CREATED},
        KeyCase{"v4_rsa_trailing_octet", 6, concat({RSA_V4, hexBytes("00")}),
                TITLE_6 + RSA_V4_TEXT + "overflow/underflow: packet length 22, current index 21\n",
                CREATED},
        // A version 3 key does not set the creation time.
        KeyCase{"v3_no_expiry", 6, RSA_V3, TITLE_6 + RSA_V3_TEXT + "end-of-packet\n", 0},
        KeyCase{"v3_valid_365_days", 6, concat({hexBytes("03 386D4380 016D 01"), mpi(64), mpi(17)}),
                TITLE_6 + "Version 3 Format\n" + CREATED_LINE +
                    "expires in 365 days from creation date\n" + RSA_LINE +
                    mpiLine("modulus  length", 64, 8) + mpiLine("exponent length", 17, 18) +
                    "end-of-packet\n",
                0},
        KeyCase{"v2_subkey", 14, concat({hexBytes("02"), Bytes(RSA_V3.begin() + 1, RSA_V3.end())}),
                TITLE_14 + "Version 2 Format\n" +
                    RSA_V3_TEXT.substr(std::string("Version 3 Format\n").size()) +
                    "end-of-packet\n",
                0},
        KeyCase{"v3_dsa", 6, concat({hexBytes("03 386D4380 0000 11"), mpi(64)}),
                TITLE_6 + "Version 3 Format\n" + CREATED_LINE + "does not expire\n" +
                    "Public Algorithm(17):  DSA\n" + UNKNOWN_ALGORITHM + PUBLIC_KEY_ERROR +
                    "overflow/underflow: packet length 18, current index 8\n",
                0},
        KeyCase{"version_5", 6, concat({hexBytes("05"), Bytes(RSA_V4.begin() + 1, RSA_V4.end())}),
                TITLE_6 + "Version 5 Format\n" + VERSION_ERROR + PUBLIC_KEY_ERROR +
                    "overflow/underflow: packet length 21, current index 0\n",
                0}),
    [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// Secret key titles add a Part 1 line, since their body starts with a complete public key part.
const std::string TITLE_5 = "Tag(5): Secret Key Packet\nPart 1: Public Key\n";
const std::string TITLE_7 = "Tag(7): Secret Sub-key Packet\nPart 1: Public Key\n";
// Printed for usage octets other than 0, 254 and 255; the usage octet itself is then taken as the
// symmetric algorithm.
const std::string LEGACY = "Secret Key symmetrically encrypted\n"
                           "(use Simple S2K algorithm using MD5 hash)\n"
                           "(should not be generated, deprecated)\n";
// Expected for S2K type 3 with hash 2, the salt 1122334455667788 and count octet FF, all as given
// in the case bodies.
const std::string ITERATED = "Iterated and Salted S2K\nHash Algorithm(2):   SHA1 (SHA-1)\n"
                             "Salt is '1122334455667788'\nCount: 0xFF 65011712 (byte count)\n";
// Sixteen counting octets starting at C0. Each cipher prints only its own block size of them, so
// CAST5 shows C0 to C7.
const Bytes IV16 = countingBytes(16, 0xC0);
const std::string IV16_TEXT = "C0C1C2C3C4C5C6C7C8C9CACBCCCDCECF\n";

// Part 2 starts where the public part ended: +21 after RSA_V4, +23 after RSA_V3, and +8 where the
// DSA public part stops after its algorithm octet. In v3_rsa_secret_mpis the first secret MPI is
// at 23 + 1 usage + 8 IV = 32; the 10-octet mpi(62) gives 42, then the 6-octet mpi(32), mpi(31)
// and mpi(30) give 48, 54 and 60, where checksum BEEF is read.
INSTANTIATE_TEST_SUITE_P(
    SecretKeys, KeyTest,
    testing::Values(
        // Nothing after usage 0 is looked at.
        KeyCase{"usage_0", 5, concat({RSA_V4, hexBytes("00"), countingBytes(30)}),
                TITLE_5 + RSA_V4_TEXT +
                    "Part 2: Secret Key - start at +21\n"
                    "Secret Key string-to-key usage: 0\n"
                    "Secret Key not encrypted\n"
                    "Unencrypted MPIs follow (not mapped)\n"
                    "Unencrypted 2-byte checksum (not mapped)\n"
                    "end-of-packet\n",
                CREATED},
        KeyCase{
            "usage_254_aes128_iterated", 5,
            concat({RSA_V4, hexBytes("FE 07 03 02 1122334455667788 FF"), IV16, countingBytes(50)}),
            TITLE_5 + RSA_V4_TEXT +
                "Part 2: Secret Key - start at +21\n"
                "Secret Key string-to-key usage: 254\n"
                "S2K specifier present (RFC4880)\n"
                "Symmetric Algorithm(7):   AES 128-bit (RFC4880)\n" +
                ITERATED + "The IV follows, length equal to cipher's block size 16\n" + IV16_TEXT +
                "MPIs are encrypted (not mapped)\n"
                "20-byte SHA-1 hash is encrypted (not mapped)\nend-of-packet\n",
            CREATED},
        KeyCase{"usage_255_cast5_simple", 7, concat({RSA_V4, hexBytes("FF 03 00 01"), IV16}),
                TITLE_7 + RSA_V4_TEXT +
                    "Part 2: Secret Key - start at +21\n"
                    "Secret Key string-to-key usage: 255\n"
                    "S2K specifier present\n"
                    "Symmetric Algorithm(3):   CAST5\n"
                    "Simple S2K\nHash Algorithm(1):   MD5\n"
                    "The IV follows, length equal to cipher's block size 8\n"
                    "C0C1C2C3C4C5C6C7\n"
                    "MPIs are encrypted (not mapped)\n"
                    "2-byte checksum is encrypted (not mapped)\n"
                    "end-of-packet\n",
                CREATED},
        // A legacy usage names the cipher itself; the IV follows the usage octet.
        KeyCase{"usage_3_legacy_cast5", 5, concat({RSA_V4, hexBytes("03"), IV16}),
                TITLE_5 + RSA_V4_TEXT +
                    "Part 2: Secret Key - start at +21\n"
                    "Secret Key string-to-key usage: 3\n" +
                    LEGACY +
                    "Symmetric Algorithm(3):   CAST5\n"
                    "The IV follows, length equal to cipher's block size 8\n"
                    "C0C1C2C3C4C5C6C7\n"
                    "MPIs are encrypted (not mapped)\n"
                    "2-byte checksum is encrypted (not mapped)\nend-of-packet\n",
                CREATED},
        KeyCase{"usage_254_plain_cipher", 7, concat({RSA_V4, hexBytes("FE 00 00 02"), IV16}),
                TITLE_7 + RSA_V4_TEXT +
                    "Part 2: Secret Key - start at +21\n"
                    "Secret Key string-to-key usage: 254\n"
                    "S2K specifier present (RFC4880)\n"
                    "Symmetric Algorithm(0):   Plain text or unencrypted data\n"
                    "Simple S2K\nHash Algorithm(2):   SHA1 (SHA-1)\n"
                    "The IV follows, length equal to cipher's block size 0\n"
                    "MPIs are encrypted (not mapped)\n"
                    "20-byte SHA-1 hash is encrypted (not mapped)\n"
                    "end-of-packet\n",
                CREATED},
        KeyCase{"usage_254_reserved_cipher", 7, concat({RSA_V4, hexBytes("FE 06 00 02")}),
                TITLE_7 + RSA_V4_TEXT +
                    "Part 2: Secret Key - start at +21\n"
                    "Secret Key string-to-key usage: 254\n"
                    "S2K specifier present (RFC4880)\n"
                    "Symmetric Algorithm(6): Reserved\n"
                    "Simple S2K\nHash Algorithm(2):   SHA1 (SHA-1)\n"
                    "The IV follows, length equal to cipher's block size 0\n"
                    "MPIs are encrypted (not mapped)\n"
                    "20-byte SHA-1 hash is encrypted (not mapped)\n"
                    "end-of-packet\n",
                CREATED},
        // The IV is taken right after the unknown S2K type octet.
        KeyCase{"unknown_s2k", 5, concat({RSA_V4, hexBytes("FE 09 65"), IV16}),
                TITLE_5 + RSA_V4_TEXT +
                    "Part 2: Secret Key - start at +21\n"
                    "Secret Key string-to-key usage: 254\n"
                    "S2K specifier present (RFC4880)\n"
                    "Symmetric Algorithm(9):   AES 256-bit (RFC4880)\n"
                    "Unknown S2K 0x65\n"
                    "ErrMsgRet: called with rc=1\nErrMsgRet: S2k error\n"
                    "The IV follows, length equal to cipher's block size 16\n" +
                    IV16_TEXT +
                    "MPIs are encrypted (not mapped)\n"
                    "20-byte SHA-1 hash is encrypted (not mapped)\nend-of-packet\n",
                CREATED},
        // IV octets past the body read as 0; no comparison with the held size.
        KeyCase{"iv_past_the_body", 5, concat({RSA_V4, hexBytes("01 AABB")}),
                TITLE_5 + RSA_V4_TEXT +
                    "Part 2: Secret Key - start at +21\n"
                    "Secret Key string-to-key usage: 1\n" +
                    LEGACY +
                    "Symmetric Algorithm(1):   IDEA\n"
                    "The IV follows, length equal to cipher's block size 8\n"
                    "AABB000000000000\n"
                    "MPIs are encrypted (not mapped)\n"
                    "2-byte checksum is encrypted (not mapped)\nend-of-packet\n",
                CREATED},
        // Version 3: the secret MPI lengths are walked, offsets counted through the IV.
        KeyCase{"v3_rsa_secret_mpis", 5,
                concat({RSA_V3, hexBytes("01 0001020304050607"), mpi(62), mpi(32), mpi(31), mpi(30),
                        hexBytes("BEEF")}),
                TITLE_5 + RSA_V3_TEXT +
                    "Part 2: Secret Key - start at +23\n"
                    "Secret Key string-to-key usage: 1\n" +
                    LEGACY +
                    "Symmetric Algorithm(1):   IDEA\n"
                    "The IV follows, length equal to cipher's block size 8\n"
                    "0001020304050607\n"
                    "MPIs - scalar lengths not encrypted, data portion is encrypted\n" +
                    mpiLine("secret exponent d    length", 62, 32) +
                    mpiLine("secret prime value p length", 32, 42) +
                    mpiLine("secret prime value q length", 31, 48) +
                    mpiLine("mult. inverse u      length", 30, 54) +
                    "checksum BEEF\nend-of-packet\n",
                0},
        KeyCase{"v3_dsa_secret", 5, concat({hexBytes("03 386D4380 0000 11 03"), IV16}),
                TITLE_5 + "Version 3 Format\n" + CREATED_LINE + "does not expire\n" +
                    "Public Algorithm(17):  DSA\n" + UNKNOWN_ALGORITHM + PORTION_ERROR +
                    "Part 2: Secret Key - start at +8\n"
                    "Secret Key string-to-key usage: 3\n" +
                    LEGACY +
                    "Symmetric Algorithm(3):   CAST5\n"
                    "The IV follows, length equal to cipher's block size 8\n"
                    "C0C1C2C3C4C5C6C7\n"
                    "MPIs - scalar lengths not encrypted, data portion is encrypted\n"
                    "expecting RSA algorithm\nend-of-packet\n",
                0},
        // A version 2 key takes the branch of the other versions.
        KeyCase{"v2_secret", 5,
                concat({hexBytes("02"), Bytes(RSA_V3.begin() + 1, RSA_V3.end()),
                        hexBytes("FF 07 00 02"), IV16}),
                TITLE_5 + "Version 2 Format\n" +
                    RSA_V3_TEXT.substr(std::string("Version 3 Format\n").size()) +
                    "Part 2: Secret Key - start at +23\n"
                    "Secret Key string-to-key usage: 255\n"
                    "S2K specifier present\n"
                    "Symmetric Algorithm(7):   AES 128-bit (RFC4880)\n"
                    "Simple S2K\nHash Algorithm(2):   SHA1 (SHA-1)\n"
                    "The IV follows, length equal to cipher's block size 16\n" +
                    IV16_TEXT +
                    "MPIs are encrypted (not mapped)\n"
                    "2-byte checksum is encrypted (not mapped)\nend-of-packet\n",
                0},
        // An unknown version: part 2 starts at offset 0, so the version octet is the usage.
        KeyCase{"version_5_read_as_usage", 7, concat({hexBytes("05"), IV16}),
                TITLE_7 + "Version 5 Format\n" + VERSION_ERROR + PORTION_ERROR +
                    "Part 2: Secret Key - start at +0\n"
                    "Secret Key string-to-key usage: 5\n" +
                    LEGACY +
                    "Symmetric Algorithm(5):   SAFER-SK128 (RFC2440 only)\n"
                    "The IV follows, length equal to cipher's block size 8\n"
                    "C0C1C2C3C4C5C6C7\n"
                    "MPIs are encrypted (not mapped)\n"
                    "2-byte checksum is encrypted (not mapped)\nend-of-packet\n",
                0}),
    [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// Sixteen pairs of the four key tags. The raw dump appears only when the selection bit matches the
// tag being formatted, so each key formatter checks its own tag bit and no other.
TEST(KeyDump, OnlyTheKeysOwnTagDumps) {
    // The trailing 00 makes the body valid as the public part of either kind of key: it is the
    // usage octet for secret tags and a leftover octet for public ones.
    const Bytes body = concat({RSA_V4, hexBytes("00")});
    const int keyTags[] = {5, 6, 7, 14};
    for (int tag : keyTags) {
        for (int selected : keyTags) {
            TestMapper mapper;
            PacketBody packet(tag, body);
            packet.pr.tagSelection = tagBoxBit(selected);
            // Looked up per tag, so the check covers the formatter actually stored for each tag.
            const Formatter format = formatterTable[tag];
            (mapper.*format)(packet.pr);
            // Only the dump's start marker is matched; the rest of the output differs by tag.
            bool dumped = mapper.out.find("---Start of Packet ---") != std::string::npos;
            EXPECT_EQ(dumped, tag == selected) << "tag " << tag << " selected " << selected;
        }
    }
}

// rfind with position 0 matches only at the start, so this checks that the output begins with the
// title, then the dump, then the version line.
TEST(KeyDump, DumpFollowsTheTitle) {
    TestMapper mapper;
    PacketBody packet(14, RSA_V4);
    packet.pr.tagSelection = tagBoxBit(14);
    // Called directly rather than through formatterTable; the title still comes out for tag 14,
    // the public subkey.
    mapper.formatPublicKey(packet.pr);
    EXPECT_EQ(mapper.out.rfind(TITLE_14 + dumpOf(RSA_V4) + "Version 4 Format\n", 0), 0u);
}

} // namespace
