// Signature packets: version 3 and 4 bodies, the subpacket areas and the signature MPIs.
#include <algorithm>

#include <gtest/gtest.h>

#include "packet_body.h"

namespace {

// Builds an MPI as a two-octet big-endian bit count followed by (bits + 7) / 8 value octets, the
// first one given and the rest filled; mpi(16, 0x80) is 00 10 80 A5, and mpi(1023, 0x40) is 03 FF,
// 0x40 and 127 fill octets.
Bytes mpi(uint16_t bits, uint8_t first, uint8_t fill = 0xA5) {
    Bytes b{static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits)};
    // Rounds up to whole octets, so 9 bits take 2 octets and 0 bits take none.
    size_t n = (bits + 7u) / 8u;
    // With a zero count, n - 1 would wrap to the largest size_t, so a 0-bit MPI is just its two
    // count octets.
    if (n > 0) {
        b.push_back(first);
        b.insert(b.end(), n - 1, fill);
    }
    return b;
}

// Writes each octet as two upper-case hex digits with no separators, the form the map uses for
// subpacket data such as AABBCC.
std::string hexOf(const Bytes& octets) {
    std::string s;
    char pair[3];
    for (uint8_t o : octets) {
        // The three-character buffer holds the two digits and the terminator that snprintf always
        // writes.
        snprintf(pair, sizeof pair, "%02X", o);
        s += pair;
    }
    return s;
}

// Keeps only the low 16 bits of n, big-endian; the largest area here is 302 octets.
Bytes be16(size_t n) {
    return {static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)};
}

// A version 4 binary-document signature by RSA with SHA-256: the two areas, the left 16 bits
// 0x1234 and a 16-bit signature MPI at offset 10 + H + U.
Bytes sigV4(const Bytes& hashed, const Bytes& unhashed, const char* algorithm = "01",
            const Bytes& mpis = mpi(16, 0x80)) {
    // The offset traces as 4 header octets (version, type, public and hash algorithm), 2 length
    // octets per area and 2 octets of left hash bits, so with H = 6 and U = 0 the MPI starts at
    // 16.
    return concat({hexBytes("04 00"), hexBytes(algorithm), hexBytes("08"), be16(hashed.size()),
                   hashed, be16(unhashed.size()), unhashed, hexBytes("1234"), mpis});
}

// Expected map up to the first area length for type 0x00, algorithm 1 and hash 8; the DSA cases
// cut it at "Public" and put in their own algorithm line.
const std::string V4_HEAD = "Tag(2): Signature Packet\nVersion 4 Format\n"
                            "Signature Type(0x00): Signature of a binary document\n"
                            "Public Algorithm(1):   RSA (Encrypt or Sign)\n"
                            "Hash Algorithm(8):   SHA256 (RFC4880)\n"
                            "Start-of-hashed-and-unhashed-sub-packets\n";

// Expected line for one MPI: bit count and octet count, each in hex and in decimal, then its
// offset in the body; 1023 bits gives 0x03FF 1023 and 0x0080 128.
std::string mpiLine(const char* label, unsigned bits, unsigned at) {
    char line[160];
    snprintf(line, sizeof line, "(MPI) %s length  0x%04X %5u (bits)  0x%04X %5u (bytes)  at +%u\n",
             label, bits, bits, (bits + 7) / 8, (bits + 7) / 8, at);
    return line;
}

// The map of sigV4(hashed, unhashed) given the texts of its two areas.
std::string expectV4(size_t h, const std::string& hashedText, size_t u,
                     const std::string& unhashedText) {
    // h and u are the octet lengths of the two areas; they place the MPI at 10 + h + u, as traced
    // in sigV4.
    return V4_HEAD + "Total *Hashed* sub-packet length " + std::to_string(h) + "\n" + hashedText +
           "Total *Unhashed* sub-packet length " + std::to_string(u) + "\n" + unhashedText +
           "End-of-hashed-and-unhashed-sub-packets\nLeft 16 bits of hash 0x1234\n" +
           mpiLine("signature", 16, static_cast<unsigned>(10 + h + u)) + "end-of-packet\n";
}

// The data-length, type and critical lines of one subpacket.
std::string sub(const char* length, int type, const char* name, bool critical = false) {
    // The length is passed as text because the map prints it in lower-case hex (300 shows as
    // "12c"); a non-critical subpacket is followed by an empty line where a critical one gets " -
    // (critical)".
    return std::string("Sub-packet data length ") + length + "\nSub-packet Type(" +
           std::to_string(type) + "): " + name + "\n" + (critical ? " - (critical)\n" : "\n");
}

// The labels keep their leading spaces because the map prints the type name exactly like this
// after "): ".
const char* const CREATION = "  signature creation time";
const char* const SIG_EXPIRATION = "  signature expiration time";
const char* const KEY_EXPIRATION = "  key expiration time";
// Length 5 covers the type octet and the four time octets, so the subpacket takes 6 octets of its
// area.
const Bytes CREATED_2000 = hexBytes("05 02 386D4380"); // 1 January 2000 00:00:00
const std::string CREATED_2000_TEXT =
    sub("5", 2, CREATION) + "Timestamp  1 January 2000 Saturday 00:00:00\n";
// A signature expiration of 0x00015180 = 86400 seconds, printed as "1 days 00:00:00".
const Bytes EXPIRES_1_DAY = hexBytes("05 03 00015180");
// The rc in the text matches the return code: 2 for an error in the hashed area, 3 for one in the
// unhashed area.
const std::string FORMAT_ERROR_2 = "ErrMsgRet: called with rc=2\nErrMsgRet: format error\n";
const std::string FORMAT_ERROR_3 = "ErrMsgRet: called with rc=3\nErrMsgRet: format error\n";
const std::string PARTIAL = "Partial Body Length not allowed for signature sub-packets\n";

// One parameterised case: name becomes the test name, body is the packet body without its header,
// and rc and text are the expected return code and the whole expected map.
struct SignatureCase {
    std::string name;
    Bytes body;
    int rc;
    std::string text;
};

class SignatureTest : public testing::TestWithParam<SignatureCase> {};

TEST_P(SignatureTest, MapsTheSignature) {
    const SignatureCase& c = GetParam();
    TestMapper mapper;
    PacketBody body(2, c.body);
    // Key expirations count from this time: in key_expiration, 0x0001517F = 86399 seconds gives 1
    // January 2000 23:59:59.
    body.pr.keyCreated = 0x386D4380;
    // If the formatter kept this value, expiration_then_creation would not print 2 January 1970.
    body.pr.sigCreated = 0x7FFFFFFF; // each signature starts from 0
    // The return code and the text are checked separately, so an error case must match both its rc
    // and the map printed up to the error.
    EXPECT_EQ(mapper.formatSignature(body.pr), c.rc);
    EXPECT_EQ(mapper.out, c.text);
}

// The key-ID line shows all eight octets and, in parentheses, the last four.
const Bytes KEY_ID = hexBytes("0123456789ABCDEF");
const std::string KEY_ID_LINE = "Key-ID: 0x0123456789ABCDEF (0x89ABCDEF)\n";
// Shared opening of the version 3 maps: hashed length 5, type 0x13, the 2000 creation time and the
// key ID.
const std::string V3_HEAD = "Tag(2): Signature Packet\nVersion 3 Format\n"
                            "Length 5 (of hashed material)\n"
                            "Signature Type(0x13): Positive certification of a User ID and "
                            "Public-Key\n"
                            "Timestamp  1 January 2000 Saturday 00:00:00\n" +
                            KEY_ID_LINE;

// Version 3 bodies put version, the length 5, type, four-octet time, eight-octet key ID, public
// and hash algorithm and two hash octets before the MPIs, so the first MPI sits at 19; a 160-bit r
// takes 22 octets, putting s at 41. With algorithm 22 the map ends with the overflow line giving
// the body's 53 octets (19 + 2 + 32) and index 19. In version 4 DSA, an 8-bit r takes 3 octets, so
// s is at 13, and a 0-bit r takes 2, so s is at 12.
INSTANTIATE_TEST_SUITE_P(
    Versions, SignatureTest,
    testing::Values(
        SignatureCase{"v3_rsa",
                      concat({hexBytes("03 05 13 386D4380"), KEY_ID, hexBytes("01 02 ABCD"),
                              mpi(1023, 0x40)}),
                      0,
                      V3_HEAD +
                          "Public Algorithm(1):   RSA (Encrypt or Sign)\n"
                          "Hash Algorithm(2):   SHA1 (SHA-1)\n"
                          "Left 16 bits of hash 0xABCD\n" +
                          mpiLine("signature", 1023, 19) + "end-of-packet\n"},
        // DSA: r and s; the first value octet of r does not match its bit count.
        SignatureCase{"v3_dsa_malformed_r",
                      concat({hexBytes("03 05 13 386D4380"), KEY_ID, hexBytes("11 02 ABCD"),
                              mpi(160, 0x00), mpi(159, 0x40)}),
                      0,
                      V3_HEAD +
                          "Public Algorithm(17):  DSA\nHash Algorithm(2):   SHA1 (SHA-1)\n"
                          "Left 16 bits of hash 0xABCD\n" +
                          mpiLine("r", 160, 19) +
                          "Warning: MPI not formed correctly, leftmost byte 0x00\n" +
                          mpiLine("s", 159, 41) + "end-of-packet\n"},
        SignatureCase{
            "v3_unknown_algorithm",
            concat({hexBytes("03 05 13 386D4380"), KEY_ID, hexBytes("16 08 ABCD"), mpi(256, 0x80)}),
            0,
            V3_HEAD + "Public Algorithm(22): Unknown\n"
                      "Hash Algorithm(8):   SHA256 (RFC4880)\n"
                      "Left 16 bits of hash 0xABCD\n"
                      "Unknown algorithm, cannot compute MPIs\n"
                      "overflow/underflow: packet length 53, current index 19\n"},
        // Nothing of the body after the error pair.
        SignatureCase{"v3_length_octet_4", concat({hexBytes("03 04 13 386D4380"), KEY_ID}), 2,
                      "Tag(2): Signature Packet\nVersion 3 Format\n"
                      "Length 4 (of hashed material)\n"
                      "ErrMsgRet: called with rc=2\n"
                      "ErrMsgRet: *** Error: octet 2 (length) MUST be 5\n"},
        SignatureCase{"version_5", hexBytes("05 00 01 08"), 1,
                      "Tag(2): Signature Packet\nVersion 5 Format\n"
                      "ErrMsgRet: called with rc=1\nErrMsgRet: *** Warning: version error\n"},
        // RSA signatures are never checked for their leftmost octet.
        SignatureCase{"v4_rsa_no_leftmost_check", sigV4({}, {}, "01", mpi(16, 0x00)), 0,
                      expectV4(0, "", 0, "")},
        SignatureCase{"v4_dsa", sigV4({}, {}, "11", concat({mpi(8, 0x80), mpi(9, 0x01)})), 0,
                      V4_HEAD.substr(0, V4_HEAD.find("Public")) +
                          "Public Algorithm(17):  DSA\nHash Algorithm(8):   SHA256 (RFC4880)\n"
                          "Start-of-hashed-and-unhashed-sub-packets\n"
                          "Total *Hashed* sub-packet length 0\n"
                          "Total *Unhashed* sub-packet length 0\n"
                          "End-of-hashed-and-unhashed-sub-packets\nLeft 16 bits of hash 0x1234\n" +
                          mpiLine("r", 8, 10) + mpiLine("s", 9, 13) + "end-of-packet\n"},
        // A zero bit count is not checked.
        SignatureCase{"v4_dsa_zero_bits", sigV4({}, {}, "11", hexBytes("0000 0008 7F")), 0,
                      V4_HEAD.substr(0, V4_HEAD.find("Public")) +
                          "Public Algorithm(17):  DSA\nHash Algorithm(8):   SHA256 (RFC4880)\n"
                          "Start-of-hashed-and-unhashed-sub-packets\n"
                          "Total *Hashed* sub-packet length 0\n"
                          "Total *Unhashed* sub-packet length 0\n"
                          "End-of-hashed-and-unhashed-sub-packets\nLeft 16 bits of hash 0x1234\n" +
                          mpiLine("r", 0, 10) + mpiLine("s", 8, 12) +
                          "Warning: MPI not formed correctly, leftmost byte 0x7F\n"
                          "end-of-packet\n"}),
    [](const testing::TestParamInfo<SignatureCase>& info) { return info.param.name; });

// Length 2, then type 0x9B, which is 27 with the critical bit 0x80 set, then flags 03, which are
// bits 0x01 and 0x02.
const Bytes FLAGS_CRITICAL = hexBytes("02 9B 03");

// Each subpacket takes its length octets plus its length, so two time subpackets fill 12. C0 6C
// decodes as ((0xC0 - 192) << 8) + 0x6C + 192 = 300, shown "12c", in a 302-octet area, and FF plus
// four octets gives 5 in a 10-octet area. First octets 224 to 254 (E0, FE) are partial lengths and
// are refused with rc 2 or 3. In subpacket_past_its_area the time octets are 00 00 12 34, so the
// time is 0x1234 = 4660 seconds, 01:17:40.
INSTANTIATE_TEST_SUITE_P(
    Subpackets, SignatureTest,
    testing::Values(
        SignatureCase{"creation_then_expiration", sigV4(concat({CREATED_2000, EXPIRES_1_DAY}), {}),
                      0,
                      expectV4(12,
                               CREATED_2000_TEXT + sub("5", 3, SIG_EXPIRATION) +
                                   "Expiration period 1 days 00:00:00\n"
                                   "Timestamp  2 January 2000 Sunday 00:00:00\n",
                               0, "")},
        // Without a creation time before it, the expiration counts from 0.
        SignatureCase{"expiration_then_creation", sigV4(concat({EXPIRES_1_DAY, CREATED_2000}), {}),
                      0,
                      expectV4(12,
                               sub("5", 3, SIG_EXPIRATION) +
                                   "Expiration period 1 days 00:00:00\n"
                                   "Timestamp  2 January 1970 Friday 00:00:00\n" +
                                   CREATED_2000_TEXT,
                               0, "")},
        // The hashed creation time still counts for an unhashed expiration.
        SignatureCase{"expiration_in_unhashed_area", sigV4(CREATED_2000, EXPIRES_1_DAY), 0,
                      expectV4(6, CREATED_2000_TEXT, 6,
                               sub("5", 3, SIG_EXPIRATION) +
                                   "Expiration period 1 days 00:00:00\n"
                                   "Timestamp  2 January 2000 Sunday 00:00:00\n")},
        SignatureCase{
            "expiration_period_0", sigV4(hexBytes("05 03 00000000"), {}), 0,
            expectV4(6, sub("5", 3, SIG_EXPIRATION) + "Expiration time is 0, does not expire\n", 0,
                     "")},
        SignatureCase{"creation_in_unhashed_area", sigV4({}, CREATED_2000), 0,
                      expectV4(0, "", 6,
                               sub("5", 2, CREATION) +
                                   "*** Warning: signature create time not in hashed section\n"
                                   "Timestamp  1 January 2000 Saturday 00:00:00\n")},
        // Key expiration counts from the key's creation time.
        SignatureCase{"key_expiration", sigV4(hexBytes("05 09 0001517F"), {}), 0,
                      expectV4(6,
                               sub("5", 9, KEY_EXPIRATION) +
                                   "Expiration period 0 days 23:59:59\n"
                                   "Timestamp  1 January 2000 Saturday 23:59:59\n",
                               0, "")},
        SignatureCase{"critical_key_flags", sigV4(FLAGS_CRITICAL, {}), 0,
                      expectV4(3,
                               sub("2", 27, " key flags", true) +
                                   "03\n0x01 This key may be used to certify other keys\n"
                                   "0x02 This key may be used to sign data\n",
                               0, "")},
        // Bit 0x40 prints nothing; all data octets are shown.
        SignatureCase{"all_key_flags", sigV4(hexBytes("03 1B FF 01"), {}), 0,
                      expectV4(4,
                               sub("3", 27, " key flags") +
                                   "FF01\n0x01 This key may be used to certify other keys\n"
                                   "0x02 This key may be used to sign data\n"
                                   "0x04 This key may be used to encrypt communications\n"
                                   "0x08 This key may be used to encrypt storage\n"
                                   "0x10 \"split key\"\n"
                                   "0x20 This key may be used for authentication (RFC4880)\n"
                                   "0x80 \"group key\"\n",
                               0, "")},
        // A zero length has no type octet: the next subpacket follows the length octet.
        SignatureCase{"zero_length_subpacket", sigV4(concat({hexBytes("00"), CREATED_2000}), {}), 0,
                      expectV4(7, "Sub-packet data length 0\n" + CREATED_2000_TEXT, 0, "")},
        SignatureCase{"issuer_and_unknown_type",
                      sigV4({}, concat({hexBytes("09 10"), KEY_ID, hexBytes("04 21 AABBCC")})), 0,
                      expectV4(0, "", 15,
                               sub("9", 16, " issuer key ID") + KEY_ID_LINE +
                                   sub("4", 33, "Unknown") + "AABBCC\nno formatting available\n")},
        SignatureCase{"preference_lists", sigV4(hexBytes("03 0B 0903  03 15 0A02  03 16 0201"), {}),
                      0,
                      expectV4(12,
                               sub("3", 11, " preferred symmetric algorithms") +
                                   "Symmetric Algorithm(9):   AES 256-bit (RFC4880)\n"
                                   "Symmetric Algorithm(3):   CAST5\n" +
                                   sub("3", 21, " preferred hash algorithms") +
                                   "Hash Algorithm(10):  SHA512 (RFC4880)\n"
                                   "Hash Algorithm(2):   SHA1 (SHA-1)\n" +
                                   sub("3", 22, " preferred compression algorithms") +
                                   "Compress Algorithm(2):   ZLIB\nCompress Algorithm(1):   ZIP\n",
                               0, "")},
        SignatureCase{
            "server_preferences_user_id_features",
            sigV4(hexBytes("02 17 80  02 17 01  02 19 01  02 19 00  02 1E 01  02 1E 06"), {}), 0,
            expectV4(18,
                     sub("2", 23, " key server preferences") + "80\nNo-modify\n" +
                         sub("2", 23, " key server preferences") + "01\n" +
                         sub("2", 25, " primary user id") +
                         "boolean TRUE - main User Id for this key\n" +
                         sub("2", 25, " primary user id") +
                         "boolean FALSE - not main User Id for this key\n" +
                         sub("2", 30, " features (RFC4880)") +
                         "01\n0x01 Modification Detection (packets 18 and 19)\n" +
                         sub("2", 30, " features (RFC4880)") + "06\n",
                     0, "")},
        // No data octets: the interpreted types print nothing, the others an empty line.
        SignatureCase{"types_without_data",
                      sigV4(hexBytes("01 0B 01 15 01 16 01 17 01 19 01 1B 01 1E 01 14"), {}), 0,
                      expectV4(16,
                               sub("1", 11, " preferred symmetric algorithms") +
                                   sub("1", 21, " preferred hash algorithms") +
                                   sub("1", 22, " preferred compression algorithms") +
                                   sub("1", 23, " key server preferences") +
                                   sub("1", 25, " primary user id") + sub("1", 27, " key flags") +
                                   sub("1", 30, " features (RFC4880)") +
                                   sub("1", 20, " notation data") + "\nno formatting available\n",
                               0, "")},
        // Two- and five-octet lengths; the data-length line shows the whole length.
        SignatureCase{"two_octet_length_300",
                      sigV4(concat({hexBytes("C0 6C 14"), countingBytes(299)}), {}), 0,
                      expectV4(302,
                               sub("12c", 20, " notation data") + hexOf(countingBytes(299)) +
                                   "\nno formatting available\n",
                               0, "")},
        SignatureCase{"five_octet_length", sigV4(hexBytes("FF 00000005 02 386D4380"), {}), 0,
                      expectV4(10, CREATED_2000_TEXT, 0, "")},
        SignatureCase{"hashed_area_length_0", sigV4({}, FLAGS_CRITICAL), 0,
                      expectV4(0, "", 3,
                               sub("2", 27, " key flags", true) +
                                   "03\n0x01 This key may be used to certify other keys\n"
                                   "0x02 This key may be used to sign data\n")},
        SignatureCase{"partial_length_in_hashed_area", sigV4(hexBytes("E0 02"), {}), 2,
                      V4_HEAD + "Total *Hashed* sub-packet length 2\n" + PARTIAL + FORMAT_ERROR_2},
        SignatureCase{"partial_length_in_unhashed_area", sigV4(CREATED_2000, hexBytes("FE 02")), 3,
                      V4_HEAD + "Total *Hashed* sub-packet length 6\n" + CREATED_2000_TEXT +
                          "Total *Unhashed* sub-packet length 2\n" + PARTIAL + FORMAT_ERROR_3},
        // A subpacket that runs past its area is handled in full (here it takes the unhashed
        // length and the left 16 bits as its time); the walk then moves on by the area length.
        SignatureCase{
            "subpacket_past_its_area", sigV4(hexBytes("05 02"), {}), 0,
            expectV4(2, sub("5", 2, CREATION) + "Timestamp  1 January 1970 Thursday 01:17:40\n", 0,
                     "")}),
    [](const testing::TestParamInfo<SignatureCase>& info) { return info.param.name; });

// Subpackets that claim more than the packet holds: only the held octets are shown, fixed-size
// fields read the missing octets as 0, and the walk ends however large the length: its work is
// bounded by the octets held, one print per line of the map and never more than a few dozen.
struct OverrunCase {
    // There is no rc field, because every overrun case expects 0.
    std::string name;
    Bytes body;
    std::string text;
};

// Separate fixture so that these cases also set a print budget and count prints.
class SubpacketOverrunTest : public testing::TestWithParam<OverrunCase> {};

TEST_P(SubpacketOverrunTest, StaysInsideThePacket) {
    const OverrunCase& c = GetParam();
    TestMapper mapper;
    PacketBody body(2, c.body);
    // The budget is above the line count of every expected map in this suite.
    mapper.printBudget = 64;
    // Starts at -1 so that a throw, which leaves rc unassigned, also fails the rc check below.
    int rc = -1;
    // The map printed so far is streamed into the failure message to show where the walk stopped.
    EXPECT_NO_THROW(rc = mapper.formatSignature(body.pr)) << mapper.out;
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(mapper.out, c.text);
    // Each expected line must come from exactly one print, so a line printed in pieces, or extra
    // prints from a runaway walk, changes the count.
    const auto lines = static_cast<size_t>(std::count(c.text.begin(), c.text.end(), '\n'));
    EXPECT_EQ(mapper.prints, lines);
}

// Shared line that ends both areas in the overrun maps.
const std::string TAIL_HEAD = "End-of-hashed-and-unhashed-sub-packets\n";

// In both ffffffff cases the hashed area is 8 octets (FF, four length octets, type, AABB), so the
// unhashed length sits at 14 and the MPI at 18, and the data line runs to the body's last octet.
// Where the body ends early, the left bits and the MPI count read as 0 and the overflow line gives
// the body size against the index reached: list_past_the_packet holds 13 octets and its 7-octet
// area brings it to 17; area_past_the_packet holds 8, yet its 16-octet area brings it to 26.
INSTANTIATE_TEST_SUITE_P(
    Overrun, SubpacketOverrunTest,
    testing::Values(
        // Length 2^32 - 1 in the hashed area: the data shown are the packet's remaining octets.
        OverrunCase{"length_ffffffff", sigV4(hexBytes("FF FFFFFFFF 21 AABB"), {}),
                    V4_HEAD + "Total *Hashed* sub-packet length 8\n" +
                        sub("ffffffff", 33, "Unknown") +
                        "AABB00001234001080A5\nno formatting available\n"
                        "Total *Unhashed* sub-packet length 0\n" +
                        TAIL_HEAD + "Left 16 bits of hash 0x1234\n" + mpiLine("signature", 16, 18) +
                        "end-of-packet\n"},
        // 2^32 - 5 would bring a 32-bit position back to the start of the area.
        OverrunCase{"length_wrapping_to_the_area", sigV4(hexBytes("FF FFFFFFFB 21 AABB"), {}),
                    V4_HEAD + "Total *Hashed* sub-packet length 8\n" +
                        sub("fffffffb", 33, "Unknown") +
                        "AABB00001234001080A5\nno formatting available\n"
                        "Total *Unhashed* sub-packet length 0\n" +
                        TAIL_HEAD + "Left 16 bits of hash 0x1234\n" + mpiLine("signature", 16, 18) +
                        "end-of-packet\n"},
        // A list runs to the end of the packet, one line per octet held.
        OverrunCase{
            "list_past_the_packet", hexBytes("04 00 01 08 0007 FF 7FFFFFFF 0B 07"),
            V4_HEAD + "Total *Hashed* sub-packet length 7\n" +
                sub("7fffffff", 11, " preferred symmetric algorithms") +
                "Symmetric Algorithm(7):   AES 128-bit (RFC4880)\n"
                "Total *Unhashed* sub-packet length 0\n" +
                TAIL_HEAD + "Left 16 bits of hash 0x0000\n" +
                "(MPI) signature length  0x0000     0 (bits)  0x0000     0 (bytes)  at +17\n"
                "overflow/underflow: packet length 13, current index 19\n"},
        // An area longer than the packet: the walk ends where the held octets end, instead of
        // printing a zero-length subpacket for every missing octet.
        OverrunCase{
            "area_past_the_packet", hexBytes("04 00 01 08 0010 01 1E"),
            V4_HEAD + "Total *Hashed* sub-packet length 16\n" +
                sub("1", 30, " features (RFC4880)") + "Total *Unhashed* sub-packet length 0\n" +
                TAIL_HEAD + "Left 16 bits of hash 0x0000\n" +
                "(MPI) signature length  0x0000     0 (bits)  0x0000     0 (bytes)  at +26\n"
                "overflow/underflow: packet length 8, current index 28\n"},
        // The issuer key ID reads 8 octets whatever the length; missing ones are 0.
        OverrunCase{
            "issuer_past_the_packet", hexBytes("04 00 01 08 0004 09 10 0123"),
            V4_HEAD + "Total *Hashed* sub-packet length 4\n" + sub("9", 16, " issuer key ID") +
                "Key-ID: 0x0123000000000000 (0x00000000)\n"
                "Total *Unhashed* sub-packet length 0\n" +
                TAIL_HEAD + "Left 16 bits of hash 0x0000\n" +
                "(MPI) signature length  0x0000     0 (bits)  0x0000     0 (bytes)  at +14\n"
                "overflow/underflow: packet length 10, current index 16\n"}),
    [](const testing::TestParamInfo<OverrunCase>& info) { return info.param.name; });

// The hashed-area flag is set only while the hashed area is walked; a failed hashed walk
// leaves it set, and the next signature sets and clears it again.
TEST(HashedAreaFlag, ClearedAfterTheHashedArea) {
    // One mapper formats both packets, so the second run starts from whatever the first left in
    // the mapper.
    TestMapper mapper;
    PacketBody failing(2, sigV4(hexBytes("E0 02"), {}));
    // Clearing the flags first means only the formatter can have set the bit checked below.
    failing.pr.frameFlags = 0;
    EXPECT_EQ(mapper.formatSignature(failing.pr), 2);
    // The E0 partial length stops the hashed walk with rc 2 before the flag is cleared.
    EXPECT_TRUE(failing.pr.frameFlags & FRAME_IN_HASHED_AREA);

    PacketBody good(2, sigV4(CREATED_2000, CREATED_2000));
    // The bit is preset, so the check below shows that the formatter clears it after the hashed
    // area.
    good.pr.frameFlags = FRAME_IN_HASHED_AREA;
    EXPECT_EQ(mapper.formatSignature(good.pr), 0);
    EXPECT_FALSE(good.pr.frameFlags & FRAME_IN_HASHED_AREA);
    // Both areas carry the same time, so this shows only that a creation time is stored, not which
    // area it came from.
    EXPECT_EQ(good.pr.sigCreated, 0x386D4380u);
}

TEST(SignatureDump, SelectedTagIsDumpedAfterTheTitle) {
    // An empty-area signature, so the dump is of a short 14-octet body.
    TestMapper mapper;
    const Bytes bytes = sigV4({}, {});
    PacketBody body(2, bytes);
    // Selects tag 2, so this packet's body is dumped.
    body.pr.tagSelection = tagBoxBit(2);
    mapper.formatSignature(body.pr);
    // rfind with position 0 returns 0 only when the map starts with the title, the body dump and
    // the version line in that order.
    EXPECT_EQ(
        mapper.out.rfind("Tag(2): Signature Packet\n" + dumpOf(bytes) + "Version 4 Format\n", 0),
        0u);
}

// Through the framing layer, which keeps the working fields from packet to packet: a key
// expiration counts from the creation time of the last version 4 key, and from 0 after a
// version 3 key; a signature's creation time does not reach the next signature.
TEST(SignatureState, KeyExpirationFollowsTheLastKey) {
    // Key body: version 4, the 2000 creation time, algorithm 1 and two small MPIs; the v3 key has
    // two zero octets between its time and algorithm.
    const Bytes v4Key = concat({hexBytes("04 386D4380 01"), mpi(8, 0x80), mpi(2, 0x03)});
    const Bytes v3Key = concat({hexBytes("03 386D4380 0000 01"), mpi(8, 0x80), mpi(2, 0x03)});
    // 0x0002A300 = 172800 seconds, twice 86400.
    const Bytes keyExpiry = sigV4(hexBytes("05 09 0002A300"), {}); // 2 days
    const Bytes sigExpiry = sigV4(EXPIRES_1_DAY, {});
    // Builds a new-format header octet and a one-octet length, which holds only for bodies under
    // 192 octets, as all bodies here are.
    auto packet = [](uint8_t header, const Bytes& body) {
        return concat({Bytes{header, static_cast<uint8_t>(body.size())}, body});
    };
    TestMapper mapper;
    // 0xC6 and 0xC2 are new-format headers for tags 6 and 2; the order is key, key expiry,
    // signature with creation time, signature expiry, version 3 key, key expiry.
    TestInput in(
        concat({packet(0xC6, v4Key), packet(0xC2, keyExpiry), packet(0xC2, sigV4(CREATED_2000, {})),
                packet(0xC2, sigExpiry), packet(0xC6, v3Key), packet(0xC2, keyExpiry)}));
    // The whole stream goes through the framing layer, so state left by one packet is seen by the
    // next.
    EXPECT_EQ(mapper.mapMsg(in.pr(), in.ir()), 0);
    const std::string keyLine = sub("5", 9, KEY_EXPIRATION) + "Expiration period 2 days 00:00:00\n";
    // The version 4 key's time plus 2 days gives 3 January 2000.
    size_t afterV4 = mapper.out.find(keyLine + "Timestamp  3 January 2000 Monday 00:00:00\n");
    // The previous signature's creation time is not used: 1 day counts from 0 and gives 2 January
    // 1970.
    size_t sigLine = mapper.out.find(sub("5", 3, SIG_EXPIRATION) +
                                     "Expiration period 1 days 00:00:00\n"
                                     "Timestamp  2 January 1970 Friday 00:00:00\n");
    // After the version 3 key, the same 2 days count from 0 and give 3 January 1970.
    size_t afterV3 = mapper.out.find(keyLine + "Timestamp  3 January 1970 Saturday 00:00:00\n");
    EXPECT_NE(afterV4, std::string::npos);
    EXPECT_NE(sigLine, std::string::npos);
    EXPECT_NE(afterV3, std::string::npos);
    // The order checks tie each expected line to the packet that should produce it.
    EXPECT_LT(afterV4, sigLine);
    EXPECT_LT(sigLine, afterV3);
    // The map must hold no "formatter rc=" text for any of the six packets.
    EXPECT_EQ(mapper.out.find("formatter rc="), std::string::npos);
}

} // namespace
