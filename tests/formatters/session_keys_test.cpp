// Public-key and symmetric-key encrypted session keys, one-pass signatures and the S2K specifier.
#include <gtest/gtest.h>

#include "packet_body.h"

namespace {

// An MPI of `bits` bits whose value octets are all `fill`.
Bytes mpi(uint16_t bits, uint8_t fill = 0xA5) {
    // A two-octet big-endian bit count, then (bits + 7) / 8 value octets: 2048 bits give 256, 1023
    // give 128, 9 give 2, and 0 give none.
    Bytes b{static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits)};
    b.insert(b.end(), (bits + 7u) / 8u, fill);
    return b;
}

// The two lines printed with rc 1 when a formatter meets a version it does not accept.
const std::string VERSION_ERROR =
    "ErrMsgRet: called with rc=1\nErrMsgRet: *** Warning: version error\n";
// Printed by the tag 3 formatter when formatS2K returns 1 for an unknown type; formatS2K alone
// prints only the Unknown S2K line.
const std::string S2K_ERROR = "ErrMsgRet: called with rc=1\nErrMsgRet: S2k error\n";
const Bytes KEY_ID = hexBytes("0123456789ABCDEF");
// The short form in parentheses is the low four octets of the key ID.
const std::string KEY_ID_LINE = "Key-ID: 0x0123456789ABCDEF (0x89ABCDEF)\n";

struct SessionKeyCase {
    std::string name;
    int tag;
    Bytes body;
    // The value the formatter must return: 1 only for the version errors of tags 1 and 3.
    int rc;
    std::string text;
};

class SessionKeyTest : public testing::TestWithParam<SessionKeyCase> {};

// Checks both the return value and the exact full output for each case.
TEST_P(SessionKeyTest, MapsTheBody) {
    const SessionKeyCase& c = GetParam();
    TestMapper mapper;
    PacketBody body(c.tag, c.body);
    EXPECT_EQ((mapper.*formatterTable[c.tag])(body.pr), c.rc);
    EXPECT_EQ(mapper.out, c.text);
}

const std::string TITLE_1 = "Tag(1): Public-Key Encrypted Session Key Packet\n";
const std::string TITLE_3 = "Tag(3): Symmetric-Key Encrypted Session Key Packet\n";
const std::string TITLE_4 = "Tag(4): One-Pass Signature Packet\n";
// Matches S2K_ITERATED: type 3, hash 2, eight salt octets and the coded count 0x60, which gives
// (16 + 0) << (6 + 6) = 65536.
const std::string ITERATED_SHA1 = "Iterated and Salted S2K\nHash Algorithm(2):   SHA1 (SHA-1)\n"
                                  "Salt is '1122334455667788'\nCount: 0x60 65536 (byte count)\n";
// Eleven octets: type, hash, eight salt octets and the count octet.
const Bytes S2K_ITERATED = hexBytes("03 02 1122334455667788 60");

// Lengths traced: tag1_elgamal_20_extra_octet walks 10 + 3 + 4 = 17 of its 18 octets, and
// tag1_unknown_algorithm stops at 10 of 32 because algorithm 17 gets no walk here. For tag 3 the
// S2K follows the version and algorithm octets, so an iterated S2K ends the body at 2 + 11 = 13
// and any session key starts at +13; in tag3_simple it starts at +4. A one-pass body is 13 octets,
// so a fourteenth leaves the cursor at 13.
INSTANTIATE_TEST_SUITE_P(
    SessionKeys, SessionKeyTest,
    testing::Values(
        // A 2048-bit RSA session key: 10 + 2 + 256 octets.
        SessionKeyCase{"tag1_rsa", 1, concat({hexBytes("03"), KEY_ID, hexBytes("01"), mpi(2048)}),
                       0,
                       TITLE_1 + "Version 3 Format\n" + KEY_ID_LINE +
                           "Public Algorithm(1):   RSA (Encrypt or Sign)\n"
                           "(MPI) encrypted length  0x0800  2048 (bits)  0x0100   256 (bytes)  "
                           "at +10\nend-of-packet\n"},
        SessionKeyCase{
            "tag1_elgamal", 1,
            concat({hexBytes("03"), KEY_ID, hexBytes("10"), mpi(1023), mpi(1021)}), 0,
            TITLE_1 + "Version 3 Format\n" + KEY_ID_LINE +
                "Public Algorithm(16):  Elgamal (Encrypt-Only)\n"
                "(MPI) g**k mod p     length  0x03FF  1023 (bits)  0x0080   128 (bytes)  "
                "at +10\n"
                "(MPI) m * y**k mod p length  0x03FD  1021 (bits)  0x0080   128 (bytes)  "
                "at +140\nend-of-packet\n"},
        // Elgamal 20 takes the same two MPIs; one octet too many gives the overflow line.
        SessionKeyCase{
            "tag1_elgamal_20_extra_octet", 1,
            concat({hexBytes("03"), KEY_ID, hexBytes("14"), mpi(8), mpi(9), hexBytes("FF")}), 0,
            TITLE_1 + "Version 3 Format\n" + KEY_ID_LINE +
                "Public Algorithm(20):  Elgamal (Encrypt or Sign)\n"
                "(MPI) g**k mod p     length  0x0008     8 (bits)  0x0001     1 (bytes)  "
                "at +10\n"
                "(MPI) m * y**k mod p length  0x0009     9 (bits)  0x0002     2 (bytes)  "
                "at +13\noverflow/underflow: packet length 18, current index 17\n"},
        SessionKeyCase{"tag1_unknown_algorithm", 1,
                       concat({hexBytes("03"), KEY_ID, hexBytes("11"), mpi(160)}), 0,
                       TITLE_1 + "Version 3 Format\n" + KEY_ID_LINE +
                           "Public Algorithm(17):  DSA\nUnknown algorithm, cannot compute MPIs\n"
                           "overflow/underflow: packet length 32, current index 10\n"},
        // Exactly 10 octets: nothing to walk, and nothing left over.
        SessionKeyCase{"tag1_unknown_algorithm_ten_octets", 1,
                       concat({hexBytes("03"), KEY_ID, hexBytes("16")}), 0,
                       TITLE_1 + "Version 3 Format\n" + KEY_ID_LINE +
                           "Public Algorithm(22): Unknown\nUnknown algorithm, cannot compute MPIs\n"
                           "end-of-packet\n"},
        SessionKeyCase{"tag1_version_2", 1, concat({hexBytes("02"), KEY_ID, hexBytes("01")}), 1,
                       TITLE_1 + "Version 2 Format\n" + VERSION_ERROR},
        // The S2K ends the 13 octets: no session key.
        SessionKeyCase{
            "tag3_iterated_no_session_key", 3, concat({hexBytes("04 07"), S2K_ITERATED}), 0,
            TITLE_3 + "Version 4 Format\nSymmetric Algorithm(7):   AES 128-bit (RFC4880)\n" +
                ITERATED_SHA1 + "Packet does not contain Encrypted Session Key\n"},
        SessionKeyCase{"tag3_iterated_with_session_key", 3,
                       concat({hexBytes("04 07"), S2K_ITERATED, countingBytes(40)}), 0,
                       TITLE_3 +
                           "Version 4 Format\nSymmetric Algorithm(7):   AES 128-bit (RFC4880)\n" +
                           ITERATED_SHA1 +
                           "Encrypted session key starts at +13 for 40 bytes\nend-of-packet\n"},
        SessionKeyCase{"tag3_simple", 3, hexBytes("04 03 00 01 AA"), 0,
                       TITLE_3 + "Version 4 Format\nSymmetric Algorithm(3):   CAST5\n"
                                 "Simple S2K\nHash Algorithm(1):   MD5\n"
                                 "Encrypted session key starts at +4 for 1 bytes\nend-of-packet\n"},
        // The location is counted from the octet after the unknown type.
        SessionKeyCase{"tag3_unknown_s2k", 3, hexBytes("04 09 02 01 1122334455667788"), 0,
                       TITLE_3 +
                           "Version 4 Format\nSymmetric Algorithm(9):   AES 256-bit (RFC4880)\n"
                           "Unknown S2K 0x02\n" +
                           S2K_ERROR +
                           "Encrypted session key starts at +3 for 9 bytes\nend-of-packet\n"},
        SessionKeyCase{"tag3_version_5", 3, hexBytes("05 09 03"), 1,
                       TITLE_3 + "Version 5 Format\n" + VERSION_ERROR},
        SessionKeyCase{"tag4_nested_0", 4,
                       concat({hexBytes("03 00 08 01"), KEY_ID, hexBytes("00")}), 0,
                       TITLE_4 +
                           "Version 3 Format\n"
                           "Signature Type(0x00): Signature of a binary document\n"
                           "Hash Algorithm(8):   SHA256 (RFC4880)\n"
                           "Public Algorithm(1):   RSA (Encrypt or Sign)\n" +
                           KEY_ID_LINE +
                           "nested octet flag 0x00\n"
                           "next packet is another One-Pass Signature Packet\nend-of-packet\n"},
        SessionKeyCase{"tag4_nested_1_fourteen_octets", 4,
                       concat({hexBytes("03 01 02 11"), KEY_ID, hexBytes("01 FF")}), 0,
                       TITLE_4 +
                           "Version 3 Format\n"
                           "Signature Type(0x01): Signature of a canonical text document\n"
                           "Hash Algorithm(2):   SHA1 (SHA-1)\nPublic Algorithm(17):  DSA\n" +
                           KEY_ID_LINE +
                           "nested octet flag 0x01\n"
                           "next packet is not another One-Pass Signature Packet\n"
                           "overflow/underflow: packet length 14, current index 13\n"},
        // A version error is reported, but the result is 0.
        SessionKeyCase{"tag4_version_4", 4,
                       concat({hexBytes("04 00 08 01"), KEY_ID, hexBytes("01")}), 0,
                       TITLE_4 + "Version 4 Format\n" + VERSION_ERROR}),
    [](const testing::TestParamInfo<SessionKeyCase>& info) { return info.param.name; });

// The framing layer reports a non-zero result: tags 1 and 3 return 1 on a version error, tag 4
// returns 0 and gets no result line.
TEST(SessionKeyResult, VersionErrorsReachTheFramingLayerOnlyForTags1And3) {
    // Three framed packets, each a new-format header octet 0xC0 plus the tag, a one-octet length
    // of 1 and a version octet. The versions are 2 for tag 1, 5 for tag 3 and 4 for tag 4, and
    // each is refused.
    TestMapper mapper;
    TestInput in(hexBytes("C1 01 02  C3 01 05  C4 01 04"));
    // The message result stays 0 even though two formatters returned 1.
    EXPECT_EQ(mapper.mapMsg(in.pr(), in.ir()), 0);
    const std::string& out = mapper.out;
    EXPECT_NE(out.find(VERSION_ERROR + "tag 1 formatter rc=1\n"), std::string::npos);
    EXPECT_NE(out.find(VERSION_ERROR + "tag 3 formatter rc=1\n"), std::string::npos);
    // Tag 4 returns 0 on its version error, so no result line is printed for it.
    EXPECT_EQ(out.find("tag 4 formatter rc="), std::string::npos);
    // The output ends with tag 4's version error, so nothing follows the last formatter's lines.
    EXPECT_EQ(out.substr(out.size() - VERSION_ERROR.size()), VERSION_ERROR);
}

// A tag selected in tagSelection is dumped right after its title, before any field is formatted.
TEST(SessionKeyDump, SelectedTagIsDumpedAfterTheTitle) {
    TestMapper mapper;
    const Bytes bytes = hexBytes("04 03 00 01");
    PacketBody body(3, bytes);
    body.pr.tagSelection = tagBoxBit(3);
    mapper.formatSymKeyEncSessionKey(body.pr);
    // rfind from position 0 can match only at the start, so this is a prefix check; dumpOf gives
    // the expected dump text for the same four octets.
    EXPECT_EQ(mapper.out.rfind(TITLE_3 + dumpOf(bytes) + "Version 4 Format\n", 0), 0u);
}

struct S2KCase {
    std::string name;
    Bytes specifier;
    int rc;
    // The expected pr.index after formatS2K, counted from the start of the body including the
    // filler octet.
    uint32_t indexAfter;
    std::string text;
};

class S2KTest : public testing::TestWithParam<S2KCase> {};

// The specifier starts at offset 1 of the body, after a filler octet.
TEST_P(S2KTest, PrintsTheSpecifierAndMovesPastIt) {
    const S2KCase& c = GetParam();
    TestMapper mapper;
    PacketBody body(3, concat({hexBytes("EE"), c.specifier}));
    // Starting at 1 skips the filler, so each indexAfter is 1 plus the octets consumed: 2 for
    // simple, 10 for salted, 11 for iterated and 1 for an unknown type.
    body.pr.index = 1;
    // In these cases formatS2K returns 1 for an unknown type and 0 otherwise.
    EXPECT_EQ(mapper.formatS2K(body.pr), c.rc);
    EXPECT_EQ(body.pr.index, c.indexAfter);
    EXPECT_EQ(mapper.out, c.text);
}

// Expected text for an iterated specifier with hash 8 and the salt 0001020304050607 that all count
// cases share; only the coded count and its decoded value vary.
std::string iterated(const char* coded, const char* count) {
    return "Iterated and Salted S2K\nHash Algorithm(8):   SHA256 (RFC4880)\n"
           "Salt is '0001020304050607'\nCount: 0x" +
           std::string(coded) + " " + count + " (byte count)\n";
}

// Counts traced by the rule: 0x00 gives 16 << 6 = 1024, 0x96 gives 22 << 15 = 720896, and 0xFF
// gives 31 << 21 = 65011712. In salt_past_the_body only two salt octets are held, so the rest
// print as 00, and the index still moves to 11, past the five-octet body.
INSTANTIATE_TEST_SUITE_P(
    S2K, S2KTest,
    testing::Values(
        S2KCase{"simple", hexBytes("00 02"), 0, 3,
                "Simple S2K\nHash Algorithm(2):   SHA1 (SHA-1)\n"},
        S2KCase{"salted", hexBytes("01 03 A0A1A2A3A4A5A6A7"), 0, 11,
                "Salted S2K\nHash Algorithm(3):   RIPEMD160 (RIPE-MD/160)\n"
                "Salt is 'A0A1A2A3A4A5A6A7'\n"},
        // The coded count: (16 + low nibble) << (high nibble + 6).
        S2KCase{"count_00", hexBytes("03 08 0001020304050607 00"), 0, 12, iterated("00", "1024")},
        S2KCase{"count_60", hexBytes("03 08 0001020304050607 60"), 0, 12, iterated("60", "65536")},
        S2KCase{"count_96", hexBytes("03 08 0001020304050607 96"), 0, 12, iterated("96", "720896")},
        S2KCase{"count_FF", hexBytes("03 08 0001020304050607 FF"), 0, 12,
                iterated("FF", "65011712")},
        // Only the type octet is consumed.
        S2KCase{"unknown_type_2", hexBytes("02 08 00"), 1, 2, "Unknown S2K 0x02\n"},
        S2KCase{"unknown_type_101", hexBytes("65 00 474E5501"), 1, 2, "Unknown S2K 0x65\n"},
        // Octets past the body read as 0.
        S2KCase{"salt_past_the_body", hexBytes("01 02 AABB"), 0, 11,
                "Salted S2K\nHash Algorithm(2):   SHA1 (SHA-1)\nSalt is 'AABB000000000000'\n"}),
    [](const testing::TestParamInfo<S2KCase>& info) { return info.param.name; });

} // namespace
