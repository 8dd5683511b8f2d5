// Packet framing: header formats, every length form, partial bodies, the 20000-octet cap.
#include <gtest/gtest.h>

#include "test_support.h"

namespace {

// Formatters replaced by one line that shows what the framing handed over.
class FramingMapper : public TestMapper {
  public:
    int formatCompressedData(PacketRecord& pr) override { return note(pr); }
    int formatLiteralData(PacketRecord& pr) override { return note(pr); }
    int formatSignature(PacketRecord& pr) override { return note(pr); }
    int formatPublicKey(PacketRecord& pr) override { return note(pr); }
    // Tag 13 reaches this override, as the "[tag 13 ...]" line in the tag0_and_failing_formatter
    // case shows; its nonzero return is expected to appear as "tag 13 formatter rc=7" while mapMsg
    // still returns 0.
    int formatUserId(PacketRecord& pr) override {
        note(pr);
        return 7; // a failing formatter: reported, and the message goes on
    }
    // size counts the octets actually held and length is the declared length. They differ only
    // past the 20000-octet cap: countingBytes(20001) with a cap gives size 20000, length 20001,
    // and last octet 19999 mod 256 = 0x1F.
    int note(PacketRecord& pr) {
        print("[tag %d size %u length %u first %02X last %02X]\n", pr.tag, pr.size, pr.length,
              pr.data[0], *pr.last);
        // Returning 0 means success, so in every case but tag 13 the rc of mapMsg reflects the
        // framing alone.
        return 0;
    }
};

// One table row: raw input octets, the value mapMsg must return, the input record's status
// afterwards, and the full text printed.
struct FramingCase {
    // Used as the gtest name suffix, so it must stay a unique identifier.
    const char* name;
    Bytes input;
    // The table expects 0 when the input ends between packets. It expects 1 when mapMsg stops on a
    // bad header, a zero length, or a short read of old length octets or body. It expects -2 on
    // end of input before or inside a new-format length, or before any body, and -1 on an
    // indeterminate length outside tag 8.
    int rc;
    // Read from in.ir() after the call, so it shows why reading stopped: OK when mapMsg stopped by
    // itself, IO_EOF at end of input, IO_DATA_ERROR for the rejected indeterminate length.
    int32_t status;
    std::string expected;
};

// Builds the two lines mapMsg prints before each packet. For 0x88, bit 7 is set and bit 6 clear,
// so the format is OLD; (0x88 >> 2) & 0x0F = 2 is the tag, and the low two bits 0 select one
// length octet. 0x89, 0x8A and 0x9B select two, four and indeterminate.
std::string header(int n, const char* format, unsigned long long offset, int octet) {
    // 160 octets hold the fixed text plus a 20-digit offset and the format word.
    char line[160];
    snprintf(line, sizeof line,
             "\n*** Packet #%d ***\nPacket: Format: %s  Header_octet (data+%llu): 0x%02X\n", n,
             format, offset, octet);
    return line;
}

class FramingTest : public testing::TestWithParam<FramingCase> {};

// One mapMsg call walks the whole input, printing every packet until the input ends or an error
// stops it, so one expected string spans several packets.
TEST_P(FramingTest, MapsAsSpecified) {
    const FramingCase& c = GetParam();
    FramingMapper mapper;
    // pr() and ir() are read again after the call, so they must return the same records the call
    // updated.
    TestInput in(c.input);
    int rc = mapper.mapMsg(in.pr(), in.ir());
    EXPECT_EQ(mapper.out, c.expected);
    EXPECT_EQ(rc, c.rc);
    EXPECT_EQ(in.ir().status, c.status);
}

// Used by the worked example. Header 0xCB with length octets C0 6C gives (0xC0 - 192) * 256 + 0x6C
// + 192 = 300. The next header then sits at 1 + 2 + 300 = 303. Likewise DF FF gives 31 * 256 + 255
// + 192 = 8383, and FF 00004E21 gives 20001 with the next header at 1 + 5 + 20001 = 20007.
const Bytes body300 = countingBytes(300);

INSTANTIATE_TEST_SUITE_P(
    Framing, FramingTest,
    testing::Values(
        FramingCase{"empty", {}, 0, IO_EOF, ""},
        FramingCase{"null_header", hexBytes("00"), 1, OK,
                    "\n*** Packet #1 ***\nmapMsg: Header_octet (data+0) is null, terminating\n"},
        FramingCase{"bit7_clear", hexBytes("3F"), 1, OK,
                    "\n*** Packet #1 ***\nmapMsg: Header_octet (data+0): 0x3F - does not have bit "
                    "7 on, terminating\n"},
        FramingCase{"old_one_length_octet", hexBytes("88 05 0102030405"), 0, IO_EOF,
                    header(1, "OLD", 0, 0x88) + "Packet: 1 length octets: 0x05\nPacket: length 5\n"
                                                "[tag 2 size 5 length 5 first 01 last 05]\n"},
        FramingCase{
            "old_two_length_octets", concat({hexBytes("89 01 00"), countingBytes(256)}), 0, IO_EOF,
            header(1, "OLD", 0, 0x89) + "Packet: 2 length octets: 0x0100\nPacket: length 256\n"
                                        "[tag 2 size 256 length 256 first 00 last FF]\n"},
        FramingCase{"old_four_length_octets", concat({hexBytes("8A 00000100"), countingBytes(256)}),
                    0, IO_EOF,
                    header(1, "OLD", 0, 0x8A) +
                        "Packet: 4 length octets: 0x00000100\nPacket: length 256\n"
                        "[tag 2 size 256 length 256 first 00 last FF]\n"},
        // The worked example: the next header lies at offset 303.
        FramingCase{"new_two_octet_length_and_next_offset",
                    concat({hexBytes("CB C06C"), body300, hexBytes("D4 01 AA")}), 0, IO_EOF,
                    header(1, "NEW", 0, 0xCB) +
                        "Packet: 2 length octets: 0xC06C\nPacket: length 300\n"
                        "[tag 11 size 300 length 300 first 00 last 2B]\n" +
                        header(2, "NEW", 303, 0xD4) +
                        "Packet: 1 length octets: 0x01\nPacket: length 1\n"
                        "Tag(20): No assigned formatter\n"},
        FramingCase{"new_length_192", concat({hexBytes("C2 C000"), countingBytes(192)}), 0, IO_EOF,
                    header(1, "NEW", 0, 0xC2) +
                        "Packet: 2 length octets: 0xC000\nPacket: length 192\n"
                        "[tag 2 size 192 length 192 first 00 last BF]\n"},
        FramingCase{
            "new_length_8383", concat({hexBytes("C2 DFFF"), countingBytes(8383)}), 0, IO_EOF,
            header(1, "NEW", 0, 0xC2) + "Packet: 2 length octets: 0xDFFF\nPacket: length 8383\n"
                                        "[tag 2 size 8383 length 8383 first 00 last BE]\n"},
        // 20001 octets: 20000 held, one excess octet skipped, then the next packet.
        FramingCase{"five_octet_length_truncated",
                    concat({hexBytes("C2 FF00004E21"), countingBytes(20001), hexBytes("D4 00")}), 1,
                    OK,
                    header(1, "NEW", 0, 0xC2) +
                        "Packet: 5 length octets: 0xFF00004E21\nPacket: length 20001\n"
                        "*** Warning *** Packet Length (20001) excessive length, will process "
                        "20000\n"
                        "[tag 2 size 20000 length 20001 first 00 last 1F]\n" +
                        header(2, "NEW", 20007, 0xD4) +
                        "Packet: 1 length octets: 0x00\nPacket: length 0\n"
                        "*** Error *** Packet Length is zero\nTag(20) -- 0x00000014\n"},
        FramingCase{"zero_length_one_part", hexBytes("C2 00"), 1, OK,
                    header(1, "NEW", 0, 0xC2) +
                        "Packet: 1 length octets: 0x00\nPacket: length 0\n"
                        "*** Error *** Packet Length is zero\nTag(2) -- 0x00000002\n"},
        // Partial parts of 1 and 2 octets, then a final part of 3 and a final part of 0.
        FramingCase{"partial_body", hexBytes("CB E0 AA E1 BBCC 03 DDEEFF D4 E0 11 00"), 0, IO_EOF,
                    header(1, "NEW", 0, 0xCB) +
                        "Packet: Partial Body Length\n"
                        "Packet: 1 length octets: 0xE0\nPacket: length 1\n"
                        "[tag 11 size 1 length 1 first AA last AA]\n"
                        "\n*** Packet #1 *** continued count (1)\n"
                        "Packet: Format: NEW  Header_octet (data+3): 0x00\n"
                        "Packet: Partial Body Length\n"
                        "Packet: 1 length octets: 0xE1\nPacket: length 2\n"
                        "\n*** Packet #1 *** continued count (2)\n"
                        "Packet: Format: NEW  Header_octet (data+6): 0x00\n"
                        "Packet: 1 length octets: 0x03\nPacket: length 3\n" +
                        header(2, "NEW", 10, 0xD4) +
                        "Packet: Partial Body Length\n"
                        "Packet: 1 length octets: 0xE0\nPacket: length 1\n"
                        "Tag(20): No assigned formatter\n"
                        "\n*** Packet #2 *** continued count (1)\n"
                        "Packet: Format: NEW  Header_octet (data+13): 0x00\n"
                        "Packet: 1 length octets: 0x00\nPacket: length 0\n"},
        FramingCase{"old_indeterminate_not_tag8", hexBytes("9B 0102"), -1, IO_DATA_ERROR,
                    header(1, "OLD", 0, 0x9B) + "packet has indeterminate length\n"},
        FramingCase{"old_indeterminate_tag8", concat({hexBytes("A3"), countingBytes(5000, 1)}), 0,
                    IO_EOF,
                    header(1, "OLD", 0, 0xA3) + "packet has indeterminate length\n"
                                                "[tag 8 size 5000 length 5000 first 01 last 88]\n"},
        FramingCase{
            "private_tag_60", hexBytes("FC 01 00 D4 01 00"), 0, IO_EOF,
            header(1, "NEW", 0, 0xFC) +
                "Packet: 1 length octets: 0x01\nPacket: length 1\n"
                "Tag(60): Private or Experimental Values\nTag(60): No assigned formatter\n" +
                header(2, "NEW", 3, 0xD4) +
                "Packet: 1 length octets: 0x01\nPacket: length 1\n"
                "Tag(20): No assigned formatter\n"},
        FramingCase{"tag0_and_failing_formatter", hexBytes("C0 01 00 CD 01 41"), 0, IO_EOF,
                    header(1, "NEW", 0, 0xC0) +
                        "Packet: 1 length octets: 0x01\nPacket: length 1\n"
                        "Tag(0): Reserved Tag Number 0\n" +
                        header(2, "NEW", 3, 0xCD) +
                        "Packet: 1 length octets: 0x01\nPacket: length 1\n"
                        "[tag 13 size 1 length 1 first 41 last 41]\ntag 13 formatter rc=7\n"},
        FramingCase{"eof_before_length", hexBytes("C2"), -2, IO_EOF, header(1, "NEW", 0, 0xC2)},
        FramingCase{"eof_inside_two_octet_length", hexBytes("C2 C1"), -2, IO_EOF,
                    header(1, "NEW", 0, 0xC2)},
        FramingCase{"eof_inside_old_length", hexBytes("89 01"), 1, IO_EOF,
                    header(1, "OLD", 0, 0x89) +
                        "\n*** Error(4) getting length octets\n"
                        "getBytes returned 1 bytes, less than requested number 2\n"},
        FramingCase{"short_body", hexBytes("C2 05 0102"), 1, IO_EOF,
                    header(1, "NEW", 0, 0xC2) +
                        "Packet: 1 length octets: 0x05\nPacket: length 5\n"
                        "\n*** Error(5) getting packet data\n"
                        "getBytes returned 2 bytes, less than requested number 5\n"},
        FramingCase{"no_body", hexBytes("C2 05"), -2, IO_EOF,
                    header(1, "NEW", 0, 0xC2) +
                        "Packet: 1 length octets: 0x05\nPacket: length 5\n"},
        FramingCase{"short_excess", concat({hexBytes("C2 FF00004E22"), countingBytes(20001)}), 1,
                    IO_EOF,
                    header(1, "NEW", 0, 0xC2) +
                        "Packet: 5 length octets: 0xFF00004E22\nPacket: length 20002\n"
                        "*** Warning *** Packet Length (20002) excessive length, will process "
                        "20000\n"
                        "[tag 2 size 20000 length 20002 first 00 last 1F]\n"
                        "\n*** Error consuming excess packet\n"
                        "getBytes returned 1 bytes, less than requested number 2\n"},
        // Lengths of 2^31 and more print unsigned.
        FramingCase{"length_2_pow_31", concat({hexBytes("C2 FF80000000"), countingBytes(10)}), 1,
                    IO_EOF,
                    header(1, "NEW", 0, 0xC2) +
                        "Packet: 5 length octets: 0xFF80000000\nPacket: length 2147483648\n"
                        "*** Warning *** Packet Length (2147483648) excessive length, will "
                        "process 20000\n"
                        "\n*** Error(5) getting packet data\n"
                        "getBytes returned 10 bytes, less than requested number 20000\n"}),
    [](const testing::TestParamInfo<FramingCase>& info) { return info.param.name; });

// A partial length of 0xEF is 32768 octets: capped at 20000, 12768 skipped.
TEST(Framing, PartialLengthAboveCapIsTruncated) {
    FramingMapper mapper;
    // 0xEF is a partial length of 1 << (0xEF & 0x1F) = 1 << 15 = 32768. 0xE0 and 0xE1 give 1 and 2
    // the same way. The trailing 00 is a zero-length final part.
    TestInput in(concat({hexBytes("CB EF"), countingBytes(32768), hexBytes("00")}));
    // Returns 0 because the input ends right after the final part.
    EXPECT_EQ(mapper.mapMsg(in.pr(), in.ir()), 0);
    EXPECT_NE(mapper.out.find("Packet: length 32768\n*** Warning *** Packet Length (32768) "
                              "excessive length, will process 20000\n"),
              std::string::npos);
    // The continuation header sits at 1 + 1 + 32768 = 32770, which proves the octets past the cap
    // are consumed and not read again as headers.
    EXPECT_NE(mapper.out.find("continued count (1)\nPacket: Format: NEW  Header_octet "
                              "(data+32770): 0x00\n"),
              std::string::npos);
}

// Compressed data of indeterminate length beyond 20000 octets ends cleanly: the rest is
// skipped up to the end of the input.
TEST(Framing, LongIndeterminateCompressedPacketIsSkippedToTheEnd) {
    FramingMapper mapper;
    // 0xA3 is old format, tag (0x23 >> 2) = 8, length type 3, indeterminate. The 65000 octets
    // count up from 1.
    TestInput in(concat({hexBytes("A3"), countingBytes(65000, 1)}));
    EXPECT_EQ(mapper.mapMsg(in.pr(), in.ir()), 0);
    EXPECT_EQ(in.ir().status, IO_EOF);
    // With an indeterminate length, the reported length equals the 20000 held octets, not the
    // 65000 in the input. The last held octet is (1 + 19999) mod 256 = 0x20.
    EXPECT_EQ(mapper.out, header(1, "OLD", 0, 0xA3) +
                              "packet has indeterminate length\n"
                              "[tag 8 size 20000 length 20000 first 01 last 20]\n");
}

TEST(Framing, PacketsSelectedForDumpDumpTheirContinuations) {
    FramingMapper mapper;
    // A tag 20 packet with a one-octet partial part (E0 AA) followed by a one-octet final part (01
    // BB).
    TestInput in(hexBytes("D4 E0 AA 01 BB"));
    // Selecting every tag makes mapMsg dump each packet it frames.
    in.pr().tagSelection = TAG_ALL_SELECTED;
    mapper.mapMsg(in.pr(), in.ir());
    // Both the first part and its continuation are dumped.
    size_t first = mapper.out.find("---Start of Packet");
    // ASSERT stops the test here; otherwise first + 1 would wrap npos to 0 and the next find would
    // match the first dump again.
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(mapper.out.find("---Start of Packet", first + 1), std::string::npos);
}

TEST(Endian, AssemblesBigEndianAndRejectsBadCounts) {
    TestMapper mapper;
    PacketRecord pr{};
    const uint8_t octets[] = {0x01, 0x02, 0x03, 0x04, 0x05};
    // Octets are combined big-endian: 0x01 * 256 + 0x02 = 258.
    EXPECT_EQ(mapper.endianUINT(pr, octets, 2), 258u);
    EXPECT_EQ(mapper.endianUINT(pr, octets, 4), 0x01020304u);
    // With the big-endian host flag the value is the same, so the result does not depend on that
    // flag.
    pr.hostFlags = HOST_BIG_ENDIAN;
    EXPECT_EQ(mapper.endianUINT(pr, octets, 3), 0x010203u);
    // Counts 2, 3 and 4 print nothing.
    EXPECT_EQ(mapper.out, "");
    // Counts 5 and 0 each return 0 and print one error line naming the count.
    EXPECT_EQ(mapper.endianUINT(pr, octets, 5), 0u);
    EXPECT_EQ(mapper.endianUINT(pr, octets, 0), 0u);
    EXPECT_EQ(mapper.out, "*** Error: endianUINT called with length <5>\n"
                          "*** Error: endianUINT called with length <0>\n");
}

} // namespace
