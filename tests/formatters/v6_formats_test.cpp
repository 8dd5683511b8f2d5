// Version 6 and version 5 packets, AEAD encryption, Argon2 and padding (OPT_MODERN), packet body
// by packet body: the RFC 9580 samples' key packets with the values the RFC states, and the
// malformed lengths that must end the walk without reading past the held octets. Fingerprints
// were computed apart from the program (SHA-256 over 0x9B, the four-octet length and the body).
#include <gtest/gtest.h>

#include "packet_body.h"

namespace {

// One formatter run with OPT_MODERN set: tag picks the formatter, body is the packet body, and
// text is the whole expected output.
struct V6Case {
    std::string name;
    int tag;
    Bytes body;
    std::string text;
};

class V6FormatsTest : public testing::TestWithParam<V6Case> {};

TEST_P(V6FormatsTest, MapsWithTheOption) {
    const V6Case& c = GetParam();
    TestMapper mapper;
    PacketBody body(c.tag, c.body);
    // Set before formatting. NoticedWithoutTheOption feeds similar bodies without it, and there
    // the newer formats are only noticed.
    body.pr.options = OPT_MODERN;
    // formatterTable is indexed by tag and called as a member pointer on the mapper only below 20.
    // Tags 20 and 21 in these cases go through formatNoFormatter, which with the option set writes
    // the OCB data and padding lines.
    if (c.tag < 20)
        (mapper.*formatterTable[c.tag])(body.pr);
    else
        mapper.formatNoFormatter(body.pr);
    EXPECT_EQ(mapper.out, c.text);
    // With the option set, the newer formats are handled, so no notice bits may be left in
    // body.pr.notices.
    EXPECT_EQ(body.pr.notices, 0u);
}

// RFC 9580 A.3: the version 6 Ed25519 primary key, and (A.5) the same key locked with Argon2 and
// AEAD-OCB (usage 253, AES-256).
const Bytes A3_PRIMARY = hexBytes("0663877fe31b00000020f94da7bb48d60a61e567706a6587d0331999bb9d891a"
                                  "08242ead84543df895a3");
// The secret part of the key, appended to A3_PRIMARY for the tag 5 case. Its fields and offsets
// are the ones the expected lines give from +42 on, ending with 48 octets of material whose last
// 16 are the tag.
const Bytes A5_LOCKED_TAIL =
    hexBytes("fd26090214045d6fd71c9e096d1eb6917b6e6e1eecae010415b4a8a9274fabe632f875a706592021"
             "78258fa484d88b27f220e3d2de0203ca0f1feecb6b775381e3e2d9b1485c22338ca551e09a263f22"
             "eb4992e9677a8058");
// Shared by the tag 6 case and part 1 of the tag 5 case, whose public key is the same 42 octets:
// the version, a four-octet time, algorithm 27, a four-octet length 32 at +6, and the 32-octet key
// from +10 to +42. The key ID is the fingerprint's first eight octets, and the bracketed value is
// the last four of those eight.
const std::string A3_PUBLIC_LINES =
    "Version 6 Format\n"
    "Timestamp  30 November 2022 Wednesday 16:08:03\n"
    "Public Algorithm(27):  Ed25519\n"
    "Key material length 32 at +6\n"
    "(fixed) public key 32 octets  at +10\n"
    "Fingerprint: 0xCB186C4F0609A697E4D52DFA6C722B0C1F1E27C18A56708F"
    "6525EC27BAD9ACC9 (SHA-256 over 0x9B, length 42)\n"
    "Key-ID: 0xCB186C4F0609A697 (0x0609A697)\n";
// The closing line of the tag 3 formatter when its S2K fails; it follows S2K_ERROR.
const std::string NO_SESSION_KEY = "Packet does not contain Encrypted Session Key\n";
// The two lines of an S2K failure reported with rc 1, as seen in the Argon2 exponent 32 case.
const std::string S2K_ERROR = "ErrMsgRet: called with rc=1\nErrMsgRet: S2k error\n";
// Head of the version 4 tag 3 cases, from version octet 04 and cipher octet 07. The version 6 tag
// 3 case writes its own head: after 06 comes a 21-octet optional-field count at +1, then cipher,
// AEAD and an S2K length 12 at +4. Its S2K takes 11 octets to +16 but the length ends it at +17,
// skipping FF. The nonce runs +17 to +29, yet the count ends the fields at 2 + 21 = 23. So the
// 22-octet key runs from +23 to +45, and the tag from +45 to the end at +61.
const std::string SKESK_V4_TITLE = "Tag(3): Symmetric-Key Encrypted Session Key Packet\n"
                                   "Version 4 Format\n"
                                   "Symmetric Algorithm(7):   AES 128-bit (RFC4880)\n";
// Head shared by the tag 2 cases, from octets 06 00 1B 08. In the salt case, two zero four-octet
// area lengths follow at +4 and +8, the hash bits ABCD at +12 and the salt length FF at +14, so
// the salt starts at +15. Only 10 octets are held, making a 25-octet packet, and 15 + 255 = 270 is
// the overflow index.
const std::string SIG_V6_HEAD = "Tag(2): Signature Packet\n"
                                "Version 6 Format\n"
                                "Signature Type(0x00): Signature of a binary document\n"
                                "Public Algorithm(27):  Ed25519\n"
                                "Hash Algorithm(8):   SHA256 (RFC4880)\n"
                                "Start-of-hashed-and-unhashed-sub-packets\n";

// n copies of one octet, used where the content does not matter, such as the 40 octets of
// encrypted material in the usage 254 case.
Bytes filled(size_t n, uint8_t octet) {
    return Bytes(n, octet);
}

Bytes withTail(const Bytes& head, size_t n, uint8_t first = 0) {
    return concat({head, countingBytes(n, first)});
}

// In the usage 254 case, +42 is the usage and +43 the count 0x1D = 29. Then come the cipher at
// +44, the S2K length 0x0B = 11 at +45, the S2K from +46 to +57, the 16-octet IV from +57 and the
// material from +73; 1 + 11 + 1 + 16 = 29 octets follow the count. Count 0xC0 decodes as 16 << (12
// + 6) = 4194304. With length FFFFFFFF, only 32 octets are held, so the walk stops at +10 and the
// fingerprint covers the 42 held octets. Length 0x24 = 36 outruns the 32-octet walk and ends at 10
// + 36 = 46.
INSTANTIATE_TEST_SUITE_P(
    Keys, V6FormatsTest,
    testing::Values(
        V6Case{"rfc9580_a3_primary_key", 6, A3_PRIMARY,
               "Tag(6): Public Key Packet\n" + A3_PUBLIC_LINES + "end-of-packet\n"},
        V6Case{"rfc9580_a3_subkey", 14,
               hexBytes("0663877fe319000000208693248367f9e5015db922f8f48095dda784987f2d5985b12fba"
                        "d16caf5e4435"),
               "Tag(14): Public Sub-key Packet\nVersion 6 Format\n"
               "Timestamp  30 November 2022 Wednesday 16:08:03\n"
               "Public Algorithm(25):  X25519\n"
               "Key material length 32 at +6\n"
               "(fixed) public key 32 octets  at +10\n"
               "Fingerprint: 0x12C83F1E706F6308FE151A417743A1F033790E93E9978488D1DB378DA9930885 "
               "(SHA-256 over 0x9B, length 42)\n"
               "Key-ID: 0x12C83F1E706F6308 (0x706F6308)\n"
               "end-of-packet\n"},
        V6Case{"rfc9580_a5_locked_argon2_ocb", 5, concat({A3_PRIMARY, A5_LOCKED_TAIL}),
               "Tag(5): Secret Key Packet\nPart 1: Public Key\n" + A3_PUBLIC_LINES +
                   "Part 2: Secret Key - start at +42\n"
                   "Secret Key string-to-key usage: 253\n"
                   "Optional fields length 38 at +43\n"
                   "S2K specifier present (AEAD)\n"
                   "Symmetric Algorithm(9):   AES 256-bit (RFC4880)\n"
                   "AEAD Algorithm(2):   OCB\n"
                   "S2K specifier length 20 at +46\n"
                   "Argon2 S2K\n"
                   "Salt is '5D6FD71C9E096D1EB6917B6E6E1EECAE'\n"
                   "Passes: 1\n"
                   "Parallelism: 4\n"
                   "Memory: exponent 21, 2097152 KiB\n"
                   "AEAD nonce 15 octets at +67: B4A8A9274FABE632F875A706592021\n"
                   "Encrypted secret key material starts at +82 for 48 bytes\n"
                   "(its last 16 octets are the AEAD authentication tag)\n"
                   "end-of-packet\n"},
        // Version 6 with usage 254: the count of the optional fields, the S2K with its own
        // length, the cipher's IV, and the encrypted material to the end of the packet.
        V6Case{"v6_secret_usage_254", 7,
               concat({withTail(hexBytes("06 386D4380 19 00000020"), 32),
                       hexBytes("FE 1D 09 0B 03 08 0102030405060708 C0"), countingBytes(16, 0x10),
                       filled(40, 0xEE)}),
               "Tag(7): Secret Sub-key Packet\nPart 1: Public Key\nVersion 6 Format\n"
               "Timestamp  1 January 2000 Saturday 00:00:00\n"
               "Public Algorithm(25):  X25519\n"
               "Key material length 32 at +6\n"
               "(fixed) public key 32 octets  at +10\n"
               "Fingerprint: 0x326BADAFFF27D5DDEB31DE87A6B17E5672855E2B76C1742DF0383790E25E9F76 "
               "(SHA-256 over 0x9B, length 42)\n"
               "Key-ID: 0x326BADAFFF27D5DD (0xFF27D5DD)\n"
               "Part 2: Secret Key - start at +42\n"
               "Secret Key string-to-key usage: 254\n"
               "Optional fields length 29 at +43\n"
               "S2K specifier present (RFC4880)\n"
               "Symmetric Algorithm(9):   AES 256-bit (RFC4880)\n"
               "S2K specifier length 11 at +45\n"
               "Iterated and Salted S2K\n"
               "Hash Algorithm(8):   SHA256 (RFC4880)\n"
               "Salt is '0102030405060708'\n"
               "Count: 0xC0 4194304 (byte count)\n"
               "IV 16 octets at +57: 101112131415161718191A1B1C1D1E1F\n"
               "Encrypted secret key material starts at +73 for 40 bytes\n"
               "20-byte SHA-1 hash is encrypted (not mapped)\n"
               "end-of-packet\n"},
        // The four-octet length of the key material past the packet: the walk ends there; the
        // fingerprint is still that of the packet as it stands.
        V6Case{"material_length_past_the_packet", 6,
               withTail(hexBytes("06 386D4380 1B FFFFFFFF"), 32),
               "Tag(6): Public Key Packet\nVersion 6 Format\n"
               "Timestamp  1 January 2000 Saturday 00:00:00\n"
               "Public Algorithm(27):  Ed25519\n"
               "Key material length 4294967295 at +6\n"
               "Key material runs past the packet: 32 of its 4294967295 octets held\n"
               "ErrMsgRet: called with rc=1\nErrMsgRet: error formatting public key\n"
               "Fingerprint: 0x1D07FC986B051D272DBCCD5F012BB80C1414B3AE4EDFB90703E34E8906E72E95 "
               "(SHA-256 over 0x9B, length 42)\n"
               "Key-ID: 0x1D07FC986B051D27 (0x6B051D27)\n"
               "overflow/underflow: packet length 42, current index 10\n"},
        // An algorithm without a layout here is passed by the material's length.
        V6Case{"unknown_algorithm_passed_by_length", 6,
               hexBytes("06 386D4380 63 00000004 01020304"),
               "Tag(6): Public Key Packet\nVersion 6 Format\n"
               "Timestamp  1 January 2000 Saturday 00:00:00\n"
               "Public Algorithm(99): Unknown\n"
               "Key material length 4 at +6\n"
               "Unknown algorithm, cannot compute MPIs\n"
               "Key material passed by its length to +14\n"
               "Fingerprint: 0xE815E8FB4F0F0B1F5BE2B076661B329F133483582FB40DC58283A44A36500C2E "
               "(SHA-256 over 0x9B, length 14)\n"
               "Key-ID: 0xE815E8FB4F0F0B1F (0x4F0F0B1F)\n"
               "end-of-packet\n"},
        // A key material length that says more than the walk took: the length decides.
        V6Case{"material_longer_than_its_walk", 14,
               withTail(hexBytes("06 386D4380 19 00000024"), 36),
               "Tag(14): Public Sub-key Packet\nVersion 6 Format\n"
               "Timestamp  1 January 2000 Saturday 00:00:00\n"
               "Public Algorithm(25):  X25519\n"
               "Key material length 36 at +6\n"
               "(fixed) public key 32 octets  at +10\n"
               "Key material walked to +42, its length ends it at +46\n"
               "Fingerprint: 0x5F0A79D19B51D51F65E4BD6821C0E82F62D5F67F45826F74D731ECEB0B7AA025 "
               "(SHA-256 over 0x9B, length 46)\n"
               "Key-ID: 0x5F0A79D19B51D51F (0x9B51D51F)\n"
               "end-of-packet\n"}),
    [](const testing::TestParamInfo<V6Case>& info) { return info.param.name; });

// Argon2 memory is 2 to the power of the exponent in KiB, so 21 gives 2097152 and 31 gives
// 2147483648. 32 is reported as more than 31 and ends the S2K. In the exponent 31 case the salt
// ends at +19, the three parameter octets run to +22, and the single octet AB is the session key.
// Overflow indexes are the field start plus its stated length: 3 + 63 = 66 for the fingerprint,
// and 4 + 32 = 36 for the salt. Chunk octet 16 gives 4194304 octets, and 57 is reserved. The
// fingerprint count 0x15 = 21 covers the version octet plus 20 octets; a count of 0 means no
// version octet.
INSTANTIATE_TEST_SUITE_P(
    Bounds, V6FormatsTest,
    testing::Values(
        // Argon2's memory exponent beyond 31 ends the S2K as an unknown S2K does.
        V6Case{"argon2_exponent_32", 3,
               concat({withTail(hexBytes("04 07 04"), 16, 0xA0), hexBytes("01 04 20")}),
               SKESK_V4_TITLE +
                   "Argon2 S2K\nSalt is 'A0A1A2A3A4A5A6A7A8A9AAABACADAEAF'\n"
                   "Passes: 1\nParallelism: 4\nMemory: exponent 32, more than 31\n" +
                   S2K_ERROR + NO_SESSION_KEY},
        V6Case{"argon2_exponent_31", 3,
               concat({withTail(hexBytes("04 07 04"), 16, 0xA0), hexBytes("03 01 1F AB")}),
               SKESK_V4_TITLE + "Argon2 S2K\nSalt is 'A0A1A2A3A4A5A6A7A8A9AAABACADAEAF'\n"
                                "Passes: 3\nParallelism: 1\nMemory: exponent 31, 2147483648 KiB\n"
                                "Encrypted session key starts at +22 for 1 bytes\nend-of-packet\n"},
        // A salt length of 255 in a short packet: the held octets, a line, the end check.
        V6Case{"signature_salt_length_255", 2,
               withTail(hexBytes("06 00 1B 08 00000000 00000000 ABCD FF"), 10),
               SIG_V6_HEAD + "Total *Hashed* sub-packet length 0\n"
                             "Total *Unhashed* sub-packet length 0\n"
                             "End-of-hashed-and-unhashed-sub-packets\n"
                             "Left 16 bits of hash 0xABCD\n"
                             "Salt length 255 at +14\n"
                             "Salt 255 octets at +15: 00010203040506070809\n"
                             "Salt runs past the packet\n"
                             "overflow/underflow: packet length 25, current index 270\n"},
        // A four-octet area length past the packet: the held subpackets, a line, the error.
        V6Case{"hashed_area_past_the_packet", 2, hexBytes("06 00 1B 08 FFFFFFF0 05 02 386D4380"),
               SIG_V6_HEAD + "Total *Hashed* sub-packet length 4294967280\n"
                             "Sub-packet data length 5\n"
                             "Sub-packet Type(2):   signature creation time\n\n"
                             "Timestamp  1 January 2000 Saturday 00:00:00\n"
                             "Sub-packet area of 4294967280 octets at +4 runs past the packet\n"
                             "ErrMsgRet: called with rc=2\nErrMsgRet: format error\n"},
        // A fingerprint length that fits no key version is shown and passed; one that runs past
        // the packet ends the walk.
        V6Case{"pkesk_fingerprint_length_unfit", 1,
               concat({hexBytes("06 15 06"), countingBytes(20, 0x40), hexBytes("19"),
                       countingBytes(32), hexBytes("01 09")}),
               "Tag(1): Public-Key Encrypted Session Key Packet\nVersion 6 Format\n"
               "Key version and fingerprint length 21 at +1\n"
               "Key Version 6\n"
               "Key fingerprint 20 octets at +3: 404142434445464748494A4B4C4D4E4F50515253\n"
               "Key fingerprint length 20 does not fit key version 6\n"
               "Public Algorithm(25):  X25519\n"
               "(fixed) ephemeral key 32 octets  at +24\n"
               "Wrapped key length 1 at +56\n"
               "Wrapped key 1 octets  at +57\n"
               "end-of-packet\n"},
        V6Case{"pkesk_fingerprint_past_the_packet", 1, withTail(hexBytes("06 40 06"), 4),
               "Tag(1): Public-Key Encrypted Session Key Packet\nVersion 6 Format\n"
               "Key version and fingerprint length 64 at +1\n"
               "Key Version 6\n"
               "Key fingerprint 63 octets at +3: 00010203\n"
               "Key fingerprint runs past the packet\n"
               "overflow/underflow: packet length 7, current index 66\n"},
        V6Case{"pkesk_anonymous_v4_recipient_form", 1,
               concat({hexBytes("06 00 19"), countingBytes(32), hexBytes("01 09")}),
               "Tag(1): Public-Key Encrypted Session Key Packet\nVersion 6 Format\n"
               "Key version and fingerprint length 0 at +1\n"
               "Anonymous recipient\n"
               "Public Algorithm(25):  X25519\n"
               "(fixed) ephemeral key 32 octets  at +3\n"
               "Wrapped key length 1 at +35\n"
               "Wrapped key 1 octets  at +36\n"
               "end-of-packet\n"},
        V6Case{"seipd_v2_salt_cut_short", 18, withTail(hexBytes("02 09 03 10"), 10),
               "Tag(18): Sym. Encrypted Integrity Protected Data Packet\n"
               "         RFC4880 defined tag\n"
               "first octet 0x02\n"
               "Symmetric Algorithm(9):   AES 256-bit (RFC4880)\n"
               "AEAD Algorithm(3):   GCM\n"
               "Chunk size octet 16: 4194304 octets\n"
               "Salt 32 octets at +4: 00010203040506070809\n"
               "Salt runs past the packet\n"
               "overflow/underflow: packet length 14, current index 36\n"},
        V6Case{"ocb_data_reserved_chunk_size", 20, withTail(hexBytes("01 07 02 39"), 20),
               "Tag(20): OCB Encrypted Data Packet\nVersion 1 Format\n"
               "Symmetric Algorithm(7):   AES 128-bit (RFC4880)\n"
               "AEAD Algorithm(2):   OCB\n"
               "Chunk size octet 57: reserved\n"
               "AEAD nonce 15 octets at +4: 000102030405060708090A0B0C0D0E\n"
               "Encrypted data starts at +19 for 5 octets\n"},
        V6Case{"ocb_data_version_2", 20, hexBytes("02 07 02 06"),
               "Tag(20): OCB Encrypted Data Packet\nVersion 2 Format\n"
               "ErrMsgRet: called with rc=1\nErrMsgRet: *** Warning: version error\n"},
        V6Case{"padding", 21, countingBytes(5), "Tag(21): Padding Packet\nPadding length 5\n"},
        // Version 6 tag 3 whose S2K length says more than the S2K took: the length decides.
        V6Case{"skesk_v6_s2k_length_decides", 3,
               concat({hexBytes("06 15 07 03 0C 03 08"), countingBytes(8, 0x30), hexBytes("60 FF"),
                       countingBytes(12, 0x80), countingBytes(32)}),
               "Tag(3): Symmetric-Key Encrypted Session Key Packet\nVersion 6 Format\n"
               "Optional fields length 21 at +1\n"
               "Symmetric Algorithm(7):   AES 128-bit (RFC4880)\n"
               "AEAD Algorithm(3):   GCM\n"
               "S2K specifier length 12 at +4\n"
               "Iterated and Salted S2K\n"
               "Hash Algorithm(8):   SHA256 (RFC4880)\n"
               "Salt is '3031323334353637'\n"
               "Count: 0x60 65536 (byte count)\n"
               "S2K specifier walked to +16, its length ends it at +17\n"
               "AEAD nonce 12 octets at +17: 808182838485868788898A8B\n"
               "Optional fields walked to +29, its length ends it at +23\n"
               "Encrypted session key starts at +23 for 22 bytes\n"
               "Authentication tag 16 octets at +45\n"
               "end-of-packet\n"}),
    [](const testing::TestParamInfo<V6Case>& info) { return info.param.name; });

// Without the option these stay as they were; the run only remembers them.
TEST(V6Formats, NoticedWithoutTheOption) {
    // Tag, body, and a substring the formatter must write without the option. The tag 3 body
    // carries S2K type 04, which the option reads as Argon2. The tag 18 body is the same as the
    // tag 20 version 2 body above.
    struct Row {
        int tag;
        Bytes body;
        std::string line;
    } rows[] = {
        {3, withTail(hexBytes("04 07 04"), 19), "Unknown S2K 0x04\n"},
        {18, hexBytes("02 07 02 06"), "first octet 0x02\n*** Error: first octet value not 1"},
    };
    for (const Row& row : rows) {
        TestMapper mapper;
        // No options are set here, unlike MapsWithTheOption, so the formatter keeps its older
        // reading of these bodies.
        PacketBody body(row.tag, row.body);
        (mapper.*formatterTable[row.tag])(body.pr);
        // Checked as a substring so the rest of the output may stay as it is. The tag 18 line has
        // no trailing newline, so only the start of its error line is matched, and the full output
        // is streamed on failure.
        EXPECT_NE(mapper.out.find(row.line), std::string::npos) << mapper.out;
        // Each row must leave exactly NOTICE_NEWER_FORMATS in the notices, not merely some bit.
        // The tag is streamed to tell the two rows apart.
        EXPECT_EQ(body.pr.notices, NOTICE_NEWER_FORMATS) << row.tag;
    }
}

} // namespace
