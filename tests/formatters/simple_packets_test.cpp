// Compressed, encrypted, marker, literal, trust, integrity-protected and MDC packets.
#include <gtest/gtest.h>

#include "packet_body.h"

namespace {

// tag picks the formatter from formatterTable, and selection is stored as the packet's tag
// selection.
struct SimpleCase {
    std::string name;
    int tag;
    Bytes body;
    uint32_t selection;
    std::string text;
};

class SimplePacketTest : public testing::TestWithParam<SimpleCase> {};

TEST_P(SimplePacketTest, FormatsTheBody) {
    const SimpleCase& c = GetParam();
    TestMapper mapper;
    PacketBody body(c.tag, c.body);
    body.pr.tagSelection = c.selection;
    // formatterTable maps a tag to a mapper member function, called here through a pointer to
    // member on this mapper.
    EXPECT_EQ((mapper.*formatterTable[c.tag])(body.pr), 0);
    EXPECT_EQ(mapper.out, c.text);
}

// The only content the marker formatter accepts, and only at exactly 3 octets.
const Bytes PGP = textBytes("PGP");
// Twenty octets, the only length the MDC formatter accepts.
const Bytes MDC = countingBytes(20, 0xA0);

// A selected tag's body is dumped right after its title line and before the decoded fields; the
// marker length is checked before its content; the tag 18 and 19 error texts end without a line
// feed.
INSTANTIATE_TEST_SUITE_P(
    Simple, SimplePacketTest,
    testing::Values(
        SimpleCase{"compressed_zlib", 8, hexBytes("02 789C"), 0,
                   "Tag(8): Compressed Data Packet\nCompress Algorithm(2):   ZLIB\n"},
        SimpleCase{"compressed_selected", 8, hexBytes("01 AA"), tagBoxBit(8),
                   "Tag(8): Compressed Data Packet\n" + dumpOf(hexBytes("01 AA")) +
                       "Compress Algorithm(1):   ZIP\n"},
        // Another tag's box does not dump this one.
        SimpleCase{"compressed_other_tag_selected", 8, hexBytes("00"), tagBoxBit(9),
                   "Tag(8): Compressed Data Packet\nCompress Algorithm(0):   Uncompressed\n"},
        SimpleCase{"encrypted", 9, countingBytes(30), 0,
                   "Tag(9): Symmetrically Encrypted Data Packet\n"},
        SimpleCase{"encrypted_selected", 9, countingBytes(30), tagBoxBit(9),
                   "Tag(9): Symmetrically Encrypted Data Packet\n" + dumpOf(countingBytes(30))},
        SimpleCase{"trust", 12, hexBytes("0300"), 0, "Tag(12): Trust Packet\n"},
        SimpleCase{"trust_selected", 12, hexBytes("0300"), tagBoxBit(12),
                   "Tag(12): Trust Packet\n" + dumpOf(hexBytes("0300"))},
        SimpleCase{"marker_pgp", 10, PGP, 0,
                   "Tag(10): Marker Packet\nMarker Packet is literal PGP\n"},
        SimpleCase{"marker_selected", 10, PGP, tagBoxBit(10),
                   "Tag(10): Marker Packet\n" + dumpOf(PGP) + "Marker Packet is literal PGP\n"},
        SimpleCase{"marker_lower_case", 10, textBytes("pgp"), 0,
                   "Tag(10): Marker Packet\n*** Error: packet data not literal PGP\n"},
        // With the wrong length the content is not looked at.
        SimpleCase{"marker_four_octets", 10, textBytes("PGPP"), 0,
                   "Tag(10): Marker Packet\n*** Error: packet length 4 not 3\n"},
        SimpleCase{"marker_two_octets", 10, textBytes("PG"), 0,
                   "Tag(10): Marker Packet\n*** Error: packet length 2 not 3\n"},
        SimpleCase{"integrity_protected", 18, hexBytes("01 AABBCC"), 0,
                   "Tag(18): Sym. Encrypted Integrity Protected Data Packet\n"
                   "         RFC4880 defined tag\nfirst octet 0x01\n"},
        // The error text has no line feed.
        SimpleCase{"integrity_protected_version_2", 18, hexBytes("02 AABBCC"), 0,
                   "Tag(18): Sym. Encrypted Integrity Protected Data Packet\n"
                   "         RFC4880 defined tag\nfirst octet 0x02\n"
                   "*** Error: first octet value not 1"},
        SimpleCase{"integrity_protected_selected", 18, hexBytes("01 AABBCC"), tagBoxBit(18),
                   "Tag(18): Sym. Encrypted Integrity Protected Data Packet\n"
                   "         RFC4880 defined tag\n" +
                       dumpOf(hexBytes("01 AABBCC")) + "first octet 0x01\n"},
        SimpleCase{"mdc", 19, MDC, 0,
                   "Tag(19): Modification Detection Code Packet\n         RFC4880 defined tag\n"},
        SimpleCase{"mdc_selected", 19, MDC, tagBoxBit(19),
                   "Tag(19): Modification Detection Code Packet\n         RFC4880 defined tag\n" +
                       dumpOf(MDC)},
        SimpleCase{"mdc_22_octets", 19, countingBytes(22), 0,
                   "Tag(19): Modification Detection Code Packet\n         RFC4880 defined tag\n"
                   "*** Error: packet length not 20"}),
    [](const testing::TestParamInfo<SimpleCase>& info) { return info.param.name; });

TEST(CompressedData, StoresTheAlgorithm) {
    TestMapper mapper;
    PacketBody body(8, hexBytes("03"));
    // The algorithm octet is stored in the packet record as well as printed.
    mapper.formatCompressedData(body.pr);
    EXPECT_EQ(body.pr.compressAlgorithm, 3u);
}

// The MDC check is on the declared length, not on the octets held.
TEST(ModDetectionCode, ChecksTheDeclaredLength) {
    TestMapper mapper;
    // The body holds 20 octets, but the declared length says 25000.
    PacketBody body(19, countingBytes(20));
    body.pr.length = 25000;
    // The error appears although the held octets are the right count, so the check reads
    // pr.length.
    mapper.formatModDetectionCode(body.pr);
    EXPECT_EQ(mapper.out,
              "Tag(19): Modification Detection Code Packet\n         RFC4880 defined tag\n"
              "*** Error: packet length not 20");
}

// Literal case: the body and the whole expected map; every case expects return code 0.
struct LiteralCase {
    std::string name;
    Bytes body;
    std::string text;
};

class LiteralDataTest : public testing::TestWithParam<LiteralCase> {};

TEST_P(LiteralDataTest, FormatsHeaderFields) {
    const LiteralCase& c = GetParam();
    TestMapper mapper;
    PacketBody body(11, c.body);
    EXPECT_EQ(mapper.formatLiteralData(body.pr), 0);
    EXPECT_EQ(mapper.out, c.text);
}

// Literal body: type character, one-octet name length, name, four-octet time in hex, data; data
// starts at 2 + name length + 4, so "a.txt" gives 11.
Bytes literal(char type, const std::string& name, const std::string& time, const char* data) {
    return concat({Bytes{static_cast<uint8_t>(type), static_cast<uint8_t>(name.size())},
                   textBytes(name), hexBytes(time), textBytes(data)});
}

// Title line shared by every literal map.
const char* const TITLE_11 = "Tag(11): Literal Data Packet\n";

// 0x3B9ACA00 = 1000000000 seconds, 9 September 2001 01:46:40, and time 0 prints as present time.
// Only the exact eight octets "_CONSOLE" add the eyes-only line, so a lower-case or nine-octet
// name adds nothing. With 16 claimed name octets the data start is 2 + 16 + 4 = 22, and a
// 255-octet name gives 261. A one-octet body reads its name length as 0 and starts data at 6.
INSTANTIATE_TEST_SUITE_P(
    Literal, LiteralDataTest,
    testing::Values(
        LiteralCase{"binary_with_name_and_time", literal('b', "a.txt", "3B9ACA00", "hello"),
                    std::string(TITLE_11) +
                        "data type 0x62\nliteral packet contains binary data\n"
                        "filename length is 5\n" +
                        dumpOf(textBytes("a.txt")) +
                        "modification/creation time:\n"
                        "Timestamp  9 September 2001 Sunday 01:46:40\n"
                        "file data starts at +11\n"},
        LiteralCase{"text_no_name_time_zero", literal('t', "", "00000000", "x"),
                    std::string(TITLE_11) + "data type 0x74\nliteral packet contains text data\n"
                                            "filename length is 0\npresent time (time is zero)\n"
                                            "file data starts at +6\n"},
        LiteralCase{"utf8", literal('u', "", "00000001", ""),
                    std::string(TITLE_11) +
                        "data type 0x75\nliteral packet contains text data - UTF-8 (RFC4880)\n"
                        "filename length is 0\nmodification/creation time:\n"
                        "Timestamp  1 January 1970 Thursday 00:00:01\n"
                        "file data starts at +6\n"},
        LiteralCase{"unrecognized_type", literal('m', "", "00000000", ""),
                    std::string(TITLE_11) + "data type 0x6D\n*** unrecognized data type\n"
                                            "filename length is 0\npresent time (time is zero)\n"
                                            "file data starts at +6\n"},
        LiteralCase{"console", literal('b', "_CONSOLE", "00000000", "secret"),
                    std::string(TITLE_11) +
                        "data type 0x62\nliteral packet contains binary data\n"
                        "filename length is 8\n" +
                        dumpOf(textBytes("_CONSOLE")) +
                        "for your eyes only  (SECURE-VIEWER)\n"
                        "present time (time is zero)\nfile data starts at +14\n"},
        LiteralCase{"console_lower_case", literal('b', "_console", "00000000", ""),
                    std::string(TITLE_11) +
                        "data type 0x62\nliteral packet contains binary data\n"
                        "filename length is 8\n" +
                        dumpOf(textBytes("_console")) +
                        "present time (time is zero)\nfile data starts at +14\n"},
        LiteralCase{"console_nine_octets", literal('b', "_CONSOLE_", "00000000", ""),
                    std::string(TITLE_11) +
                        "data type 0x62\nliteral packet contains binary data\n"
                        "filename length is 9\n" +
                        dumpOf(textBytes("_CONSOLE_")) +
                        "present time (time is zero)\nfile data starts at +15\n"},
        // A name of 16 octets of which 2 are held: only those are dumped, and the time
        // beyond the held size reads as 0.
        LiteralCase{"name_past_the_held_size", hexBytes("62 10 4142"),
                    std::string(TITLE_11) +
                        "data type 0x62\nliteral packet contains binary data\n"
                        "filename length is 16\n" +
                        dumpOf(textBytes("AB")) +
                        "present time (time is zero)\nfile data starts at +22\n"},
        LiteralCase{"name_length_255", concat({hexBytes("62 FF"), countingBytes(255, 0x30)}),
                    std::string(TITLE_11) +
                        "data type 0x62\nliteral packet contains binary data\n"
                        "filename length is 255\n" +
                        dumpOf(countingBytes(255, 0x30)) +
                        "present time (time is zero)\nfile data starts at +261\n"},
        LiteralCase{"one_octet_body", hexBytes("62"),
                    std::string(TITLE_11) + "data type 0x62\nliteral packet contains binary data\n"
                                            "filename length is 0\npresent time (time is zero)\n"
                                            "file data starts at +6\n"}),
    [](const testing::TestParamInfo<LiteralCase>& info) { return info.param.name; });

TEST(LiteralData, SelectedPacketDumpsBodyThenName) {
    TestMapper mapper;
    Bytes bytes = literal('b', "n", "00000000", "");
    PacketBody body(11, bytes);
    body.pr.tagSelection = tagBoxBit(11);
    // Selecting tag 11 dumps the whole body after the title and then the name again in its own
    // dump.
    mapper.formatLiteralData(body.pr);
    EXPECT_EQ(mapper.out, std::string(TITLE_11) + dumpOf(bytes) +
                              "data type 0x62\nliteral packet contains binary data\n"
                              "filename length is 1\n" +
                              dumpOf(textBytes("n")) +
                              "present time (time is zero)\nfile data starts at +7\n");
    // The index ends at the data start, 2 + 1 + 4 = 7.
    EXPECT_EQ(body.pr.index, 7u);
    // A zero time is stored as 0 and printed as present time.
    EXPECT_EQ(body.pr.timestamp, 0u);
}

// Expected framing lines of a new-format packet: number, header offset within the input and header
// octet.
std::string newHeader(int n, unsigned long long offset, int octet) {
    char line[120];
    snprintf(line, sizeof line,
             "\n*** Packet #%d ***\nPacket: Format: NEW  Header_octet (data+%llu): 0x%02X\n", n,
             offset, octet);
    return line;
}

// The file-name dump marks the packet as dumped, so the framing layer dumps the continuation
// parts of a partial-length literal packet although tag 11 is not selected.
TEST(LiteralData, NameDumpMakesContinuationPartsDump) {
    TestMapper mapper;
    // CB is a new-format tag 11 header and E3 a partial length of 2^3 = 8 octets (62 01 61
    // 00000000 58), then E0 takes 1 octet (59) and 02 ends the packet with 2 (5A5B).
    TestInput in(hexBytes("CB E3 62 01 61 00000000 58   E0 59   02 5A5B"));
    EXPECT_EQ(mapper.mapMsg(in.pr(), in.ir()), 0);
    // Continuation headers show octet 0x00 at data+10 (1 + 1 + 8) and data+12 (10 + 1 + 1), and
    // each part's body is dumped because the name dump marked the packet.
    EXPECT_EQ(mapper.out, newHeader(1, 0, 0xCB) +
                              "Packet: Partial Body Length\n"
                              "Packet: 1 length octets: 0xE3\nPacket: length 8\n" +
                              TITLE_11 +
                              "data type 0x62\nliteral packet contains binary data\n"
                              "filename length is 1\n" +
                              dumpOf(textBytes("a")) +
                              "present time (time is zero)\nfile data starts at +7\n"
                              "\n*** Packet #1 *** continued count (1)\n"
                              "Packet: Format: NEW  Header_octet (data+10): 0x00\n"
                              "Packet: Partial Body Length\n"
                              "Packet: 1 length octets: 0xE0\nPacket: length 1\n" +
                              dumpOf(hexBytes("59")) +
                              "\n*** Packet #1 *** continued count (2)\n"
                              "Packet: Format: NEW  Header_octet (data+12): 0x00\n"
                              "Packet: 1 length octets: 0x02\nPacket: length 2\n" +
                              dumpOf(hexBytes("5A5B")));
}

TEST(LiteralData, WithoutANameContinuationPartsAreNotDumped) {
    TestMapper mapper;
    // Same framing with an empty name: the 8-octet first part is 62 00 00000001 ABCD, and the last
    // part holds 2 octets.
    TestInput in(hexBytes("CB E3 62 00 00000001 ABCD   02 5A5B"));
    EXPECT_EQ(mapper.mapMsg(in.pr(), in.ir()), 0);
    // No name dump happens, so the continuation part prints only its framing lines and no body
    // dump.
    EXPECT_EQ(mapper.out, newHeader(1, 0, 0xCB) +
                              "Packet: Partial Body Length\n"
                              "Packet: 1 length octets: 0xE3\nPacket: length 8\n" +
                              TITLE_11 +
                              "data type 0x62\nliteral packet contains binary data\n"
                              "filename length is 0\n"
                              "modification/creation time:\n"
                              "Timestamp  1 January 1970 Thursday 00:00:01\n"
                              "file data starts at +6\n"
                              "\n*** Packet #1 *** continued count (1)\n"
                              "Packet: Format: NEW  Header_octet (data+10): 0x00\n"
                              "Packet: 1 length octets: 0x02\nPacket: length 2\n");
}

// The error texts of tags 18 and 19 end without a line feed; the next packet's first line
// begins with one.
TEST(IntegrityProtected, ErrorTextRunsIntoTheNextPacket) {
    TestMapper mapper;
    // D2 and D3 are new-format headers for tags 18 and 19; the first packet is 02 AA and the
    // second a lone 00.
    TestInput in(hexBytes("D2 02 02AA  D3 01 00"));
    EXPECT_EQ(mapper.mapMsg(in.pr(), in.ir()), 0);
    // The second header is at data+4 (1 + 1 + 2), and its leading line feed is the only break
    // after the tag 18 error text.
    EXPECT_EQ(mapper.out, newHeader(1, 0, 0xD2) +
                              "Packet: 1 length octets: 0x02\nPacket: length 2\n"
                              "Tag(18): Sym. Encrypted Integrity Protected Data Packet\n"
                              "         RFC4880 defined tag\nfirst octet 0x02\n"
                              "*** Error: first octet value not 1" +
                              newHeader(2, 4, 0xD3) +
                              "Packet: 1 length octets: 0x01\nPacket: length 1\n"
                              "Tag(19): Modification Detection Code Packet\n"
                              "         RFC4880 defined tag\n"
                              "*** Error: packet length not 20");
}

} // namespace
