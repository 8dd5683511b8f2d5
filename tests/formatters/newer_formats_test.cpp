// The newer formats (OPT_MODERN): elliptic-curve and fixed-size key material, fingerprints and
// key IDs, unprotected secret values, signatures and session keys of the newer algorithms,
// subpackets 33 to 39, the names they add, and the notice of a run without the option. Every
// expected fingerprint was computed apart from the program (SHA-1 over 0x99, the two-octet
// length and the body; MD5 over the RSA values).
#include <gtest/gtest.h>

#include "formatters/curve_oids.h"
#include "packet_body.h"

namespace {

// Creation-time line printed for the four timestamp octets 386D4380 that every key body in this
// file carries after its version octet.
const std::string CREATED_LINE = "Timestamp  1 January 2000 Saturday 00:00:00\n";
const std::string TITLE_6 = "Tag(6): Public Key Packet\n";
// Header of every version 4 key: the version line, then the creation time, in the order the
// formatter prints them before the algorithm line.
const std::string V4 = "Version 4 Format\n" + CREATED_LINE;
// Expected when the curve OID length cannot be used: the walk of the key material fails with rc 1
// and the key-level error follows, and the fingerprint is still printed after it.
const std::string PUBLIC_KEY_ERROR =
    "ErrMsgRet: called with rc=1\nErrMsgRet: error formatting public key\n";

// Builds expected hex text: for example, repeat("C3", 32) gives the 64 characters of 32 octets of
// 0xC3. A count of zero or less gives an empty string.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// Shorthand for n copies of one octet, used for key, point and digest values whose content does
// not change the output.
Bytes filled(size_t n, uint8_t octet) {
    return Bytes(n, octet);
}

// One case of the option-on test. The name becomes the test's suffix, so it may hold only letters,
// digits and underscores; tag picks the formatter; body is the packet body without its header;
// text is the whole expected output.
struct NewerCase {
    std::string name;
    int tag;
    Bytes body;
    std::string text;
};

// Parameterized over NewerCase, so each INSTANTIATE_TEST_SUITE_P below adds a group of cases to
// the one MapsWithTheOption test.
class NewerFormatsTest : public testing::TestWithParam<NewerCase> {};

// Calls the formatter for the case's tag through the member-pointer table and compares the full
// output exactly, so a change in spacing or an extra line fails. The formatter's return value is
// not checked here.
TEST_P(NewerFormatsTest, MapsWithTheOption) {
    const NewerCase& c = GetParam();
    TestMapper mapper;
    PacketBody body(c.tag, c.body);
    // Set before the call, since the formatter reads the option while it walks; PacketBody leaves
    // options at zero otherwise.
    body.pr.options = OPT_MODERN;
    (mapper.*formatterTable[c.tag])(body.pr);
    // mapper.out holds every line the formatter printed, in order, so the comparison also checks
    // the order of lines.
    EXPECT_EQ(mapper.out, c.text);
    EXPECT_EQ(body.pr.notices, 0u); // the option maps it: nothing to tell
}

// Version 4, the four timestamp octets and algorithm 27, then 32 key octets 0 to 31. That is 38
// octets in all, the length the expected fingerprint line reports.
Bytes ed25519Key() {
    Bytes b = hexBytes("04 386D4380 1B");
    for (uint8_t i = 0; i < 32; ++i)
        b.push_back(i);
    return b;
}
// The bit count 0x0107 is 263 bits, so (263 + 7) / 8 = 33 value octets: the 0x40 prefix and 32
// octets of 0x22, which makes 35 octets with the count.
const Bytes CURVE25519_POINT = concat({hexBytes("0107 40"), filled(32, 0x22)});
// The OID length octet sits at +6, after the version, four timestamp octets and the algorithm; its
// value 0x0A gives the 10 OID octets.
const std::string CURVE25519_OID_LINES = "Curve OID length 10 at +6: 2B060104019755010501\n"
                                         "Curve(1.3.6.1.4.1.3029.1.5.1): Curve25519Legacy\n";
// The point starts at +17: 6 header octets, the length octet and 10 OID octets.
const std::string CURVE25519_POINT_LINES =
    "(MPI) public point     length  0x0107   263 (bits)  0x0021    33 (bytes)  at +17\n"
    "Point prefix(0x40): native\n";

// Offsets traced: in ecdh_with_kdf the KDF block starts at 17 + 35 = +52 and the body is 56
// octets. Cut short to 54, the hash and cipher read as 0 and the cursor ends at 56. In
// ecdsa_point_past_the_packet the count 0x0203 means 65 octets from +15, so the cursor reaches 15
// + 2 + 65 = 82 in a 27-octet body. The Ed448 key is 57 octets from +6, ending at 63 against 16
// held. The version 3 modulus starts at +8, after the two validity octets.
INSTANTIATE_TEST_SUITE_P(
    Keys, NewerFormatsTest,
    testing::Values(
        NewerCase{"ed25519_fixed_public_key", 6, ed25519Key(),
                  TITLE_6 + V4 + "Public Algorithm(27):  Ed25519\n" +
                      "(fixed) public key 32 octets  at +6\n"
                      "Fingerprint: 0xC64C8DB9761889CB3A0501F32A1B2692ED3DE05A (SHA-1 over 0x99, "
                      "length 38)\n"
                      "Key-ID: 0x2A1B2692ED3DE05A (0xED3DE05A)\n"
                      "end-of-packet\n"},
        NewerCase{"ecdh_with_kdf", 14,
                  concat({hexBytes("04 386D4380 12 0A 2B060104019755010501"), CURVE25519_POINT,
                          hexBytes("03 01 08 07")}),
                  "Tag(14): Public Sub-key Packet\n" + V4 + "Public Algorithm(18):  ECDH\n" +
                      CURVE25519_OID_LINES + CURVE25519_POINT_LINES +
                      "KDF parameters length 3 at +52\n"
                      "KDF reserved octet 0x01\n"
                      "KDF Hash Algorithm(8):   SHA256 (RFC4880)\n"
                      "KDF key-wrap Symmetric Algorithm(7):   AES 128-bit (RFC4880)\n"
                      "Fingerprint: 0x1737FEAF97958AC0ACDC362A658F8B44F52DBB1D (SHA-1 over 0x99, "
                      "length 56)\n"
                      "Key-ID: 0x658F8B44F52DBB1D (0xF52DBB1D)\n"
                      "end-of-packet\n"},
        // The KDF's last two octets are missing: they read as 0 and the end check says so.
        NewerCase{"ecdh_kdf_cut_short", 6,
                  concat({hexBytes("04 386D4380 12 0A 2B060104019755010501"), CURVE25519_POINT,
                          hexBytes("03 01")}),
                  TITLE_6 + V4 + "Public Algorithm(18):  ECDH\n" + CURVE25519_OID_LINES +
                      CURVE25519_POINT_LINES +
                      "KDF parameters length 3 at +52\n"
                      "KDF reserved octet 0x01\n"
                      "KDF Hash Algorithm(0): Unknown\n"
                      "KDF key-wrap Symmetric Algorithm(0):   Plain text or unencrypted data\n"
                      "Fingerprint: 0x58F83B8423F42D59A14F0DA12C1CB798C2CE19AA (SHA-1 over 0x99, "
                      "length 54)\n"
                      "Key-ID: 0x2C1CB798C2CE19AA (0xC2CE19AA)\n"
                      "overflow/underflow: packet length 54, current index 56\n"},
        NewerCase{"ecdsa_point_past_the_packet", 6,
                  concat({hexBytes("04 386D4380 13 08 2A8648CE3D030107 0203 04"), filled(9, 0xAB)}),
                  TITLE_6 + V4 + "Public Algorithm(19):  ECDSA\n" +
                      "Curve OID length 8 at +6: 2A8648CE3D030107\n"
                      "Curve(1.2.840.10045.3.1.7): NIST P-256\n"
                      "(MPI) public point     length  0x0203   515 (bits)  0x0041    65 (bytes)  "
                      "at +15\n"
                      "Point prefix(0x04): uncompressed\n"
                      "Fingerprint: 0x970921D1528F8BD2260239F5198CCCDA99FA0221 (SHA-1 over 0x99, "
                      "length 27)\n"
                      "Key-ID: 0x198CCCDA99FA0221 (0x99FA0221)\n"
                      "overflow/underflow: packet length 27, current index 82\n"},
        NewerCase{"oid_length_0", 6, hexBytes("04 386D4380 13 00 010203"),
                  TITLE_6 + V4 + "Public Algorithm(19):  ECDSA\n" +
                      "Curve OID length 0 at +6: reserved\n"
                      "Unknown curve OID length, cannot compute MPIs\n" +
                      PUBLIC_KEY_ERROR +
                      "Fingerprint: 0x9A122FC3A433162F48D5615E0B12105D9A68EAA2 (SHA-1 over 0x99, "
                      "length 10)\n"
                      "Key-ID: 0x0B12105D9A68EAA2 (0x9A68EAA2)\n"
                      "overflow/underflow: packet length 10, current index 7\n"},
        NewerCase{"oid_length_255", 6, hexBytes("04 386D4380 16 FF 010203"),
                  TITLE_6 + V4 + "Public Algorithm(22):  EdDSALegacy\n" +
                      "Curve OID length 255 at +6: reserved\n"
                      "Unknown curve OID length, cannot compute MPIs\n" +
                      PUBLIC_KEY_ERROR +
                      "Fingerprint: 0x4A01492B698F28E21637ECC056D6C56E0F41D0E8 (SHA-1 over 0x99, "
                      "length 10)\n"
                      "Key-ID: 0x56D6C56E0F41D0E8 (0x0F41D0E8)\n"
                      "overflow/underflow: packet length 10, current index 7\n"},
        // Only the held OID octets are shown, and an OID cut short is not named.
        NewerCase{"oid_past_the_packet", 6, hexBytes("04 386D4380 12 09 2B0601"),
                  TITLE_6 + V4 + "Public Algorithm(18):  ECDH\n" +
                      "Curve OID length 9 at +6: 2B0601\n"
                      "(MPI) public point     length  0x0000     0 (bits)  0x0000     0 (bytes)  "
                      "at +16\n"
                      "KDF parameters length 0 at +18\n"
                      "Fingerprint: 0x154ACA5C2545DEF858CE6236564E755C89898E79 (SHA-1 over 0x99, "
                      "length 10)\n"
                      "Key-ID: 0x564E755C89898E79 (0x89898E79)\n"
                      "overflow/underflow: packet length 10, current index 19\n"},
        NewerCase{"ed448_fixed_key_cut_short", 6,
                  concat({hexBytes("04 386D4380 1C"), filled(10, 0x33)}),
                  TITLE_6 + V4 + "Public Algorithm(28):  Ed448\n" +
                      "(fixed) public key 57 octets  at +6\n"
                      "Fingerprint: 0x79E211A4EC8AFE20DBB64C8C90E323C4ECEE3CF2 (SHA-1 over 0x99, "
                      "length 16)\n"
                      "Key-ID: 0x90E323C4ECEE3CF2 (0xECEE3CF2)\n"
                      "overflow/underflow: packet length 16, current index 63\n"},
        // Version 3: MD5 over the modulus and exponent values, the key ID from the modulus.
        NewerCase{"v3_rsa", 6,
                  concat({hexBytes("03 386D4380 0000 01 0040"), filled(8, 0xA5), hexBytes("0011"),
                          filled(3, 0xA5)}),
                  TITLE_6 + "Version 3 Format\n" + CREATED_LINE + "does not expire\n" +
                      "Public Algorithm(1):   RSA (Encrypt or Sign)\n"
                      "(MPI) modulus  length  0x0040    64 (bits)  0x0008     8 (bytes)  at +8\n"
                      "(MPI) exponent length  0x0011    17 (bits)  0x0003     3 (bytes)  at +18\n"
                      "Fingerprint: 0x26989A20CAABC440EF5C3EB9D0D9E389 (MD5 over modulus and "
                      "exponent)\n"
                      "Key-ID: 0xA5A5A5A5A5A5A5A5 (0xA5A5A5A5)\n"
                      "end-of-packet\n"},
        NewerCase{"x25519_unprotected_secret", 5,
                  concat({hexBytes("04 386D4380 19"), filled(32, 0x11), hexBytes("00"),
                          filled(32, 0x44), hexBytes("1234")}),
                  "Tag(5): Secret Key Packet\nPart 1: Public Key\n" + V4 +
                      "Public Algorithm(25):  X25519\n"
                      "(fixed) public key 32 octets  at +6\n"
                      "Fingerprint: 0x1859D89C2AB348D999B01A7F6D15D19C64EA4C2E (SHA-1 over 0x99, "
                      "length 38)\n"
                      "Key-ID: 0x6D15D19C64EA4C2E (0x64EA4C2E)\n"
                      "Part 2: Secret Key - start at +38\n"
                      "Secret Key string-to-key usage: 0\n"
                      "Secret Key not encrypted\n"
                      "(fixed) secret key 32 octets  at +39\n"
                      "checksum 1234\n"
                      "end-of-packet\n"},
        NewerCase{"secret_of_an_unknown_algorithm", 7, hexBytes("04 386D4380 63 00"),
                  "Tag(7): Secret Sub-key Packet\nPart 1: Public Key\n" + V4 +
                      "Public Algorithm(99): Unknown\n"
                      "Unknown algorithm, cannot compute MPIs\n"
                      "ErrMsgRet: called with rc=1\n"
                      "ErrMsgRet: error formatting public key portion\n"
                      "Fingerprint not computed: the public key part could not be walked\n"
                      "Part 2: Secret Key - start at +6\n"
                      "Secret Key string-to-key usage: 0\n"
                      "Secret Key not encrypted\n"
                      "Unknown algorithm, cannot compute MPIs\n"
                      "end-of-packet\n"}),
    [](const testing::TestParamInfo<NewerCase>& info) { return info.param.name; });

// The subpackets of the newer formats, and the added key flags and features, in one hashed area.
Bytes subpacketArea() {
    // Each subpacket is a length octet, counting the type octet and the data, followed by the type
    // and the data; the printed data length is that octet in hex. Type 0xA2 is 34 with the 0x80
    // critical bit set. The lengths plus their length octets sum to 23 + 4 + 35 + 66 + 6 + 5 + 4 +
    // 3 + 36 = 182, the 0x00B6 the signature case declares. The second ciphersuite pair holds only
    // its symmetric octet, and the last fingerprint carries 33 octets after its version.
    return concat({hexBytes("16 21 04 000102030405060708090A0B0C0D0E0F10111213"),
                   hexBytes("03 A2 0201"), hexBytes("22 23 06"), filled(32, 0xC3),
                   hexBytes("41 25"), filled(32, 0xD1), filled(32, 0xD2),
                   hexBytes("05 26 00 99010D"), hexBytes("04 27 090207"), hexBytes("03 1B 010C"),
                   hexBytes("02 1E 0F"), hexBytes("23 21 04"), filled(33, 0xEE)});
}

// Opens every version 4 signature case; the type, algorithm and hash lines follow it.
const std::string SIGNATURE_HEAD = "Tag(2): Signature Packet\nVersion 4 Format\n";
// Printed for the body's zero two-octet unhashed length and the two hash octets ABCD that follow
// it.
const std::string SIGNATURE_TAIL = "Total *Unhashed* sub-packet length 0\n"
                                   "End-of-hashed-and-unhashed-sub-packets\n"
                                   "Left 16 bits of hash 0xABCD\n";

// Six fixed octets (version, type, algorithm, hash and the two-octet hashed length) precede the
// hashed area. With empty areas, the fixed signature therefore starts at +10, and Ed448's 114
// octets end at 124 in a 30-octet body. In the 182-octet area, the attested digests start at +70
// and the key block data at +137; the unhashed length follows at 188, the hash octets at 190 and
// the MPI at +192. In the last case, the hashed length 0x1000 puts the unhashed length at 4102 and
// the MPI at 4106; past the 52 held octets they read as 0.
INSTANTIATE_TEST_SUITE_P(
    Signatures, NewerFormatsTest,
    testing::Values(
        NewerCase{"ed25519_signature", 2,
                  concat({hexBytes("04 00 1B 08 0000 0000 ABCD"), filled(64, 0x55)}),
                  SIGNATURE_HEAD +
                      "Signature Type(0x00): Signature of a binary document\n"
                      "Public Algorithm(27):  Ed25519\n"
                      "Hash Algorithm(8):   SHA256 (RFC4880)\n"
                      "Start-of-hashed-and-unhashed-sub-packets\n"
                      "Total *Hashed* sub-packet length 0\n" +
                      SIGNATURE_TAIL + "(fixed) signature 64 octets  at +10\nend-of-packet\n"},
        NewerCase{"ed448_signature_cut_short", 2,
                  concat({hexBytes("04 00 1C 0A 0000 0000 ABCD"), filled(20, 0x55)}),
                  SIGNATURE_HEAD +
                      "Signature Type(0x00): Signature of a binary document\n"
                      "Public Algorithm(28):  Ed448\n"
                      "Hash Algorithm(10):  SHA512 (RFC4880)\n"
                      "Start-of-hashed-and-unhashed-sub-packets\n"
                      "Total *Hashed* sub-packet length 0\n" +
                      SIGNATURE_TAIL +
                      "(fixed) signature 114 octets  at +10\n"
                      "overflow/underflow: packet length 30, current index 124\n"},
        NewerCase{"subpackets_33_to_39", 2,
                  concat({hexBytes("04 13 01 08 00B6"), subpacketArea(),
                          hexBytes("0000 ABCD 0010 A5A5")}),
                  SIGNATURE_HEAD +
                      "Signature Type(0x13): Positive certification of a User ID and Public-Key\n"
                      "Public Algorithm(1):   RSA (Encrypt or Sign)\n"
                      "Hash Algorithm(8):   SHA256 (RFC4880)\n"
                      "Start-of-hashed-and-unhashed-sub-packets\n"
                      "Total *Hashed* sub-packet length 182\n"
                      "Sub-packet data length 16\n"
                      "Sub-packet Type(33):  issuer fingerprint\n\n"
                      "Key version 4\n"
                      "Fingerprint: 0x000102030405060708090A0B0C0D0E0F10111213\n"
                      "Sub-packet data length 3\n"
                      "Sub-packet Type(34):  preferred AEAD algorithms (LibrePGP)\n - (critical)\n"
                      "AEAD Algorithm(2):   OCB\n"
                      "AEAD Algorithm(1):   EAX\n"
                      "Sub-packet data length 22\n"
                      "Sub-packet Type(35):  intended recipient fingerprint\n\n"
                      "Key version 6\n"
                      "Fingerprint: 0x" +
                      repeat("C3", 32) +
                      "\n"
                      "Sub-packet data length 41\n"
                      "Sub-packet Type(37):  attested certifications\n\n"
                      "Attested digest at +70: " +
                      repeat("D1", 32) + "\nAttested digest at +102: " + repeat("D2", 32) +
                      "\n"
                      "Sub-packet data length 5\n"
                      "Sub-packet Type(38):  key block\n\n"
                      "Key block reserved octet 0x00\n"
                      "Key block 3 octets  at +137\n"
                      "Sub-packet data length 4\n"
                      "Sub-packet Type(39):  preferred AEAD ciphersuites\n\n"
                      "Ciphersuite 1\n"
                      "Symmetric Algorithm(9):   AES 256-bit (RFC4880)\n"
                      "AEAD Algorithm(2):   OCB\n"
                      "Ciphersuite 2\n"
                      "Symmetric Algorithm(7):   AES 128-bit (RFC4880)\n"
                      "AEAD Algorithm missing\n"
                      "Sub-packet data length 3\n"
                      "Sub-packet Type(27):  key flags\n\n"
                      "010C\n"
                      "0x01 This key may be used to certify other keys\n"
                      "0x0400 This key may be used as an additional decryption subkey (ADSK)\n"
                      "0x0800 This key may be used for timestamping\n"
                      "Sub-packet data length 2\n"
                      "Sub-packet Type(30):  features (RFC4880)\n\n"
                      "0F\n"
                      "0x01 Modification Detection (packets 18 and 19)\n"
                      "0x02 AEAD Encrypted Data (LibrePGP, packet 20)\n"
                      "0x04 Version 5 keys (LibrePGP)\n"
                      "0x08 Version 2 Symmetrically Encrypted Integrity Protected Data (RFC9580)\n"
                      // A fingerprint longer than any key's is shown as any other subpacket.
                      "Sub-packet data length 23\n"
                      "Sub-packet Type(33):  issuer fingerprint\n\n"
                      "04" +
                      repeat("EE", 33) + "\nno formatting available\n" + SIGNATURE_TAIL +
                      "(MPI) signature length  0x0010    16 (bits)  0x0002     2 (bytes)  at +192\n"
                      "end-of-packet\n"},
        // A length of nearly 1.2 GB in a 52-octet packet: the held digests only, the last cut
        // short, and the walk ends there.
        NewerCase{
            "attested_digests_past_the_packet", 2,
            concat({hexBytes("04 13 01 08 1000 FF478EC721 25"), filled(32, 0xD1), filled(8, 0xD2)}),
            SIGNATURE_HEAD +
                "Signature Type(0x13): Positive certification of a User ID and Public-Key\n"
                "Public Algorithm(1):   RSA (Encrypt or Sign)\n"
                "Hash Algorithm(8):   SHA256 (RFC4880)\n"
                "Start-of-hashed-and-unhashed-sub-packets\n"
                "Total *Hashed* sub-packet length 4096\n"
                "Sub-packet data length 478ec721\n"
                "Sub-packet Type(37):  attested certifications\n\n"
                "Attested digest at +12: " +
                repeat("D1", 32) + "\nAttested digest at +44: " + repeat("D2", 8) +
                "\n"
                "Total *Unhashed* sub-packet length 0\n"
                "End-of-hashed-and-unhashed-sub-packets\n"
                "Left 16 bits of hash 0x0000\n"
                "(MPI) signature length  0x0000     0 (bits)  0x0000     0 (bytes)  at +4106\n"
                "overflow/underflow: packet length 52, current index 4108\n"}),
    [](const testing::TestParamInfo<NewerCase>& info) { return info.param.name; });

// In x25519 the 32 ephemeral octets start at +10, after the version, the 8 key-ID octets and the
// algorithm. The length octet 9 at +42 counts the symmetric algorithm octet at +43 and the 8
// wrapped octets from +44. In the ECDH case the 35-octet point ends at 45, where 0x30 asks for 48
// octets from +46, reaching 94 in a 50-octet body.
INSTANTIATE_TEST_SUITE_P(
    SessionKeys, NewerFormatsTest,
    testing::Values(
        NewerCase{"x25519", 1,
                  concat({hexBytes("03 0102030405060708 19"), filled(32, 0x66), hexBytes("09 09"),
                          filled(8, 0x77)}),
                  "Tag(1): Public-Key Encrypted Session Key Packet\nVersion 3 Format\n"
                  "Key-ID: 0x0102030405060708 (0x05060708)\n"
                  "Public Algorithm(25):  X25519\n"
                  "(fixed) ephemeral key 32 octets  at +10\n"
                  "Wrapped key length 9 at +42\n"
                  "Symmetric Algorithm(9):   AES 256-bit (RFC4880)\n"
                  "Wrapped key 8 octets  at +44\n"
                  "end-of-packet\n"},
        NewerCase{"ecdh_wrapped_key_past_the_packet", 1,
                  concat({hexBytes("03 0102030405060708 12"), CURVE25519_POINT, hexBytes("30"),
                          filled(4, 0x77)}),
                  "Tag(1): Public-Key Encrypted Session Key Packet\nVersion 3 Format\n"
                  "Key-ID: 0x0102030405060708 (0x05060708)\n"
                  "Public Algorithm(18):  ECDH\n"
                  "(MPI) ephemeral point length  0x0107   263 (bits)  0x0021    33 (bytes)  at "
                  "+10\n"
                  "Point prefix(0x40): native\n"
                  "Wrapped key length 48 at +45\n"
                  "Wrapped key 48 octets  at +46\n"
                  "overflow/underflow: packet length 50, current index 94\n"}),
    [](const testing::TestParamInfo<NewerCase>& info) { return info.param.name; });

// The declared length here exceeds the held size. The fingerprint needs every octet, so it is
// skipped with a reason and no key ID is printed.
TEST(NewerFormats, APacketLongerThanItsHeldOctetsHasNoFingerprint) {
    TestMapper mapper;
    PacketBody body(6, ed25519Key());
    body.pr.options = OPT_MODERN;
    body.pr.length = 30000; // the rest was not held
    mapper.formatPublicKey(body.pr);
    // The message names both sizes, the 38 held octets and the 30000 declared, and end-of-packet
    // must follow it at once.
    EXPECT_NE(mapper.out.find("Fingerprint not computed: the packet holds 38 of its 30000 octets\n"
                              "end-of-packet\n"),
              std::string::npos)
        << mapper.out;
    // Without a fingerprint there is no key ID to derive, so no Key-ID line appears at all.
    EXPECT_EQ(mapper.out.find("Key-ID"), std::string::npos);
}

// Without the option the map is today's; what the option would map is only remembered.
struct NoticeCase {
    std::string name;
    int tag;
    Bytes body;
    // True when the formatter must set NOTICE_NEWER_FORMATS in notices; false when it must leave
    // notices at zero.
    bool noticed;
};

class NoticeTest : public testing::TestWithParam<NoticeCase> {};

// Runs each formatter with options left at zero by PacketBody. It checks only what the formatter
// remembers, the notice bit, and that no fingerprint or curve line is printed.
TEST_P(NoticeTest, RemembersWhatTheOptionWouldMap) {
    const NoticeCase& c = GetParam();
    TestMapper plain;
    PacketBody body(c.tag, c.body);
    (plain.*formatterTable[c.tag])(body.pr);
    // An exact match, so setting any other notice bit also fails.
    EXPECT_EQ(body.pr.notices, c.noticed ? NOTICE_NEWER_FORMATS : 0u);
    EXPECT_EQ(plain.out.find("Fingerprint"), std::string::npos);
    EXPECT_EQ(plain.out.find("Curve"), std::string::npos);
}

// The pairs show where the line falls. Algorithms 22 and 27 are noticed, while 1 and 20 are mapped
// as they are. Version 6 keys, signatures and session keys and version 5 symmetric session keys
// are noticed, but version 9 is not. Subpacket 33 (0x21) is noticed while 36 (0x24) is not, and
// session-key algorithm 18 is noticed.
INSTANTIATE_TEST_SUITE_P(
    Cases, NoticeTest,
    testing::Values(NoticeCase{"eddsa_key", 6, hexBytes("04 386D4380 16 09"), true},
                    NoticeCase{"ed25519_key", 14, ed25519Key(), true},
                    NoticeCase{"rsa_key", 6, hexBytes("04 386D4380 01 0008 FF 0002 03"), false},
                    NoticeCase{"elgamal_20_is_mapped_today", 6, hexBytes("04 386D4380 14"), false},
                    NoticeCase{"version_6_key", 6, hexBytes("06 386D4380 1B"), true},
                    NoticeCase{"version_9_key", 6, hexBytes("09 386D4380 01"), false},
                    NoticeCase{"version_6_signature", 2, hexBytes("06 00 1B 08"), true},
                    NoticeCase{"version_5_skesk", 3, hexBytes("05 09"), true},
                    NoticeCase{"version_6_pkesk", 1, hexBytes("06"), true},
                    NoticeCase{"version_6_one_pass", 4, hexBytes("06"), true},
                    NoticeCase{"subpacket_33", 2, hexBytes("04 13 01 08 0003 02 21 04 0000 ABCD"),
                               true},
                    NoticeCase{"subpacket_36_is_unnamed", 2,
                               hexBytes("04 13 01 08 0003 02 24 04 0000 ABCD"), false},
                    NoticeCase{"ecdh_session_key", 1, hexBytes("03 0102030405060708 12"), true}),
    [](const testing::TestParamInfo<NoticeCase>& info) { return info.param.name; });

// Of the four tags, only 20 and 21 set the notice in the no-formatter path; 15 and 22 leave it at
// zero.
TEST(NewerFormats, TagsTwentyAndTwentyOneAreNoticed) {
    for (int tag : {15, 20, 21, 22}) {
        TestMapper mapper;
        // A one-octet body is enough for formatNoFormatter, which is called directly for each tag.
        PacketBody body(tag, hexBytes("01"));
        mapper.formatNoFormatter(body.pr);
        EXPECT_EQ(body.pr.notices, tag == 20 || tag == 21 ? NOTICE_NEWER_FORMATS : 0u) << tag;
    }
}

TEST(NewerFormats, NamesOnlyWithTheOption) {
    // Each row pairs an algorithm ID with its expected line without and with the option.
    struct Row {
        uint32_t id;
        const char* plain;
        const char* modern;
    };
    // Algorithm 18 gains a name with the option, 23 only moves from Unknown to Reserved, and 20
    // prints the same either way.
    for (const Row& r :
         {Row{18, "Public Algorithm(18): Reserved\n", "Public Algorithm(18):  ECDH\n"},
          Row{23, "Public Algorithm(23): Unknown\n", "Public Algorithm(23): Reserved\n"},
          Row{20, "Public Algorithm(20):  Elgamal (Encrypt or Sign)\n",
              "Public Algorithm(20):  Elgamal (Encrypt or Sign)\n"}}) {
        for (bool modern : {false, true}) {
            TestMapper mapper;
            // Value-initialized, so every field other than the two set below is zero.
            PacketRecord pr{};
            pr.options = modern ? OPT_MODERN : 0;
            pr.pubAlgorithm = r.id;
            mapper.formatPublicAlgorithm(pr);
            EXPECT_EQ(mapper.out, modern ? r.modern : r.plain);
        }
    }
    // A second record for the symmetric, hash and AEAD names, all appended to one output string.
    TestMapper mapper;
    PacketRecord pr{};
    pr.options = OPT_MODERN;
    pr.symAlgorithm = 12;
    mapper.formatSymmetricAlgorithm(pr);
    // Formatting the symmetric algorithm also sets the block size, which is 16 for algorithm 12
    // with the option.
    EXPECT_EQ(pr.blockSize, 16u);
    pr.hashAlgorithm = 14;
    mapper.formatHashAlgorithm(pr);
    // formatAeadAlgorithm takes the ID directly, not a record; with the option, 3 is named and 4
    // is not.
    mapper.formatAeadAlgorithm(3);
    mapper.formatAeadAlgorithm(4);
    EXPECT_EQ(mapper.out, "Symmetric Algorithm(12):  Camellia 192-bit\n"
                          "Hash Algorithm(14):  SHA3-512\n"
                          "AEAD Algorithm(3):   GCM\n"
                          "AEAD Algorithm(4): Unknown\n");
    // Without the option, algorithm 12 sets the block size to 0. The 99 written first shows that
    // the field is overwritten rather than left as it was.
    pr.options = 0;
    pr.blockSize = 99;
    mapper.formatSymmetricAlgorithm(pr);
    EXPECT_EQ(pr.blockSize, 0u);
}

// dottedOid decodes the OID octets by the usual base-128 rule, where the first arc pair is coded
// as 40 times the first arc plus the second. findCurve looks the same octets up in the known-curve
// list.
TEST(CurveOids, DottedFormsAndNames) {
    struct Row {
        Bytes oid;
        const char* dotted;
        const char* name;
    };
    // Traced: 0x2B is 43 = 40 + 3, so the text starts with "1.3". 8837 is (0x08 << 7) + 0x37 =
    // 1079, which under the first arc 2 leaves 1079 - 80 = 999. A last octet with its high bit set
    // leaves its arc unfinished, shown as "...", and an empty OID gives an empty string.
    for (const Row& r :
         {Row{hexBytes("2B06010401DA470F01"), "1.3.6.1.4.1.11591.15.1", "Ed25519Legacy"},
          Row{hexBytes("2B8104000A"), "1.3.132.0.10", "secp256k1"},
          Row{hexBytes("2B240303020801010D"), "1.3.36.3.3.2.8.1.1.13", "brainpoolP512r1"},
          Row{hexBytes("2B6571"), "1.3.101.113", "Ed448"}, Row{hexBytes("8837"), "2.999", nullptr},
          Row{hexBytes("2B86"), "1.3...", nullptr}, Row{hexBytes("86"), "...", nullptr},
          Row{Bytes{}, "", nullptr}}) {
        // Sized by DOTTED_OID_SIZE, the size the header provides for a dotted form.
        char out[DOTTED_OID_SIZE];
        EXPECT_STREQ(dottedOid(r.oid.data(), r.oid.size(), out, sizeof out), r.dotted);
        // Returns nullptr for any OID not in the list, including 2.999 and the unfinished ones.
        const CurveOid* curve = findCurve(r.oid.data(), r.oid.size());
        if (r.name == nullptr) {
            EXPECT_EQ(curve, nullptr) << r.dotted;
        } else {
            // ASSERT ends this test before curve is dereferenced when it is null.
            ASSERT_NE(curve, nullptr) << r.dotted;
            EXPECT_STREQ(curve->name, r.name);
            // The list's own dotted form must agree with what dottedOid computes from the octets.
            EXPECT_STREQ(curve->dotted, r.dotted);
        }
    }
    // 254 octets of one endless arc, and an output too small for the text: bounded either way.
    Bytes endless(254, 0xFF);
    // Every 0xFF has its continuation bit set, so the arc never ends and only "..." comes back.
    char out[DOTTED_OID_SIZE];
    EXPECT_STREQ(dottedOid(endless.data(), endless.size(), out, sizeof out), "...");
    // Six characters hold "1.3.6" and its terminator; the next arc would not fit, so the text
    // stops after a whole arc.
    char tiny[6];
    // The temporary from hexBytes lives until the end of the full expression, so its data pointer
    // stays valid during the call.
    EXPECT_STREQ(dottedOid(hexBytes("2B06010401").data(), 5, tiny, sizeof tiny), "1.3.6");
}

} // namespace
