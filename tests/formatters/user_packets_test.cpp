// User ID and user attribute packets.
#include <gtest/gtest.h>

#include "packet_body.h"

namespace {

// n letters a to z, repeating.
std::string letters(size_t n) {
    // Starts from n blanks and sets position i to 'a' + i % 26, so the alphabet restarts every 26
    // octets. letters(65)[64] is 'm' because 64 % 26 is 12, which is why the 65-octet case expects
    // a lone m on its second line. An n of 0 gives an empty string.
    std::string s(n, ' ');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>('a' + i % 26);
    return s;
}

// Title line the tag 13 formatter writes before anything else, including the empty-body warning
// and the selected-packet dump.
const char* const TITLE_13 = "Tag(13): User ID Packet\n";
// Nine blanks, the width of the "User ID: " prefix, then the quote, so each continuation line's
// text lines up under the first line's opening quote.
const char* const NEXT_LINE = "         \"";

// One formatter run: name becomes the test's suffix, body is the packet body without its header,
// and text is the whole expected output.
struct UserIdCase {
    std::string name;
    Bytes body;
    std::string text;
};

class UserIdTest : public testing::TestWithParam<UserIdCase> {};

TEST_P(UserIdTest, ShowsTheTextInQuotedLines) {
    // Every case expects a return of 0, even the empty and over-long bodies, which only add a line
    // of text; the output must match exactly.
    const UserIdCase& c = GetParam();
    TestMapper mapper;
    PacketBody body(13, c.body);
    EXPECT_EQ(mapper.formatUserId(body.pr), 0);
    EXPECT_EQ(mapper.out, c.text);
}

// Built once so the 300-octet case cuts its expected lines from the same string it feeds in. Since
// 300 exceeds 256, only L300[0..255] appears, as four 64-octet lines after the warning line.
const std::string L300 = letters(300);

// The cases pin the line breaking: 64 octets fit one line, 65 spill one octet onto a second, 128
// give exactly two with no empty third, and 256 give four. Past 256, a warning precedes the first
// 256 octets. The generator turns each name into the test's suffix, so names must differ.
INSTANTIATE_TEST_SUITE_P(
    UserId, UserIdTest,
    testing::Values(
        UserIdCase{"empty", {}, std::string(TITLE_13) + "*** Warning: No User ID in packet\n"},
        UserIdCase{"short", textBytes("Alice <alice@example.org>"),
                   std::string(TITLE_13) + "User ID: \"Alice <alice@example.org>\"\n"},
        UserIdCase{"exactly_64", textBytes(letters(64)),
                   std::string(TITLE_13) + "User ID: \"" + letters(64) + "\"\n"},
        UserIdCase{"65_octets", textBytes(letters(65)),
                   std::string(TITLE_13) + "User ID: \"" + letters(64) + "\"\n" + NEXT_LINE + "m" +
                       "\"\n"},
        UserIdCase{"exactly_128", textBytes(letters(128)),
                   std::string(TITLE_13) + "User ID: \"" + letters(64) + "\"\n" + NEXT_LINE +
                       letters(128).substr(64) + "\"\n"},
        UserIdCase{"256_octets", textBytes(letters(256)),
                   std::string(TITLE_13) + "User ID: \"" + letters(64) + "\"\n" + NEXT_LINE +
                       letters(256).substr(64, 64) + "\"\n" + NEXT_LINE +
                       letters(256).substr(128, 64) + "\"\n" + NEXT_LINE +
                       letters(256).substr(192, 64) + "\"\n"},
        UserIdCase{"300_octets", textBytes(L300),
                   std::string(TITLE_13) +
                       "The User ID length 300 is too long, only displaying the first 256 "
                       "characters\n"
                       "User ID: \"" +
                       L300.substr(0, 64) + "\"\n" + NEXT_LINE + L300.substr(64, 64) + "\"\n" +
                       NEXT_LINE + L300.substr(128, 64) + "\"\n" + NEXT_LINE +
                       L300.substr(192, 64) + "\"\n"},
        // Line feed, delete, 0x80, 0xFF and a control octet show as full stops; blank and
        // tilde stand for themselves.
        UserIdCase{"unprintable_octets", hexBytes("41 0A 7F 80 FF 1F 20 7E 42"),
                   std::string(TITLE_13) + "User ID: \"A..... ~B\"\n"}),
    [](const testing::TestParamInfo<UserIdCase>& info) { return info.param.name; });

// With the tag's bit in tagSelection, the raw body is dumped as dumpOf renders it, between the
// title and the User ID line; the return value is not checked here.
TEST(UserId, SelectedPacketIsDumpedFirst) {
    TestMapper mapper;
    Bytes bytes = textBytes("Bob");
    PacketBody body(13, bytes);
    body.pr.tagSelection = tagBoxBit(13);
    mapper.formatUserId(body.pr);
    EXPECT_EQ(mapper.out, std::string(TITLE_13) + dumpOf(bytes) + "User ID: \"Bob\"\n");
}

// Title line of the tag 17 formatter.
const char* const TITLE_17 = "Tag(17): User Attribute Packet\n";

// rc is the formatter's expected return; in these cases it is 0 for every walk that ends, even on
// overflow, and -1 only for a partial length form.
struct AttributeCase {
    std::string name;
    Bytes body;
    int rc;
    std::string text;
};

class UserAttributeTest : public testing::TestWithParam<AttributeCase> {};

TEST_P(UserAttributeTest, WalksTheSubPackets) {
    // Each sub-packet shows as its decoded length and its type octet. The walk ends with
    // end-of-packet when the index lands exactly on the body's length, or with an overflow line
    // giving both numbers when it lands past it.
    const AttributeCase& c = GetParam();
    TestMapper mapper;
    PacketBody body(17, c.body);
    EXPECT_EQ(mapper.formatUserAttribute(body.pr), c.rc);
    EXPECT_EQ(mapper.out, c.text);
}

// C0 00 gives (0xC0 - 192) * 256 + 0 + 192 = 192, and DF FF gives 31 * 256 + 255 + 192 = 8383; FF
// takes the next four octets. The overflow index is the position after the length octets plus the
// length: 2 + 8383 = 8385, and 5 + 4294967295 = 4294967300, which needs more than 32 bits. A zero
// length moves only past its own octet, so 00 00 is two empty sub-packets. E0 and FE are partial
// forms and return -1, even after a good sub-packet.
INSTANTIATE_TEST_SUITE_P(
    UserAttribute, UserAttributeTest,
    testing::Values(
        AttributeCase{"exact", hexBytes("02 01AA  03 01BBCC"), 0,
                      std::string(TITLE_17) +
                          "sub-packet length 2\nsub-packet type 0x01\n"
                          "sub-packet length 3\nsub-packet type 0x01\nend-of-packet\n"},
        // The last sub-packet claims one octet more than is held.
        AttributeCase{"one_short", hexBytes("02 01AA  03 01BB"), 0,
                      std::string(TITLE_17) +
                          "sub-packet length 2\nsub-packet type 0x01\n"
                          "sub-packet length 3\nsub-packet type 0x01\n"
                          "overflow/underflow: packet length 6, current index 7\n"},
        // One octet more than the sub-packets need: it is read as the next length octet.
        AttributeCase{"one_over", hexBytes("02 01AA  01"), 0,
                      std::string(TITLE_17) +
                          "sub-packet length 2\nsub-packet type 0x01\n"
                          "sub-packet length 1\nsub-packet type 0x00\n"
                          "overflow/underflow: packet length 4, current index 5\n"},
        AttributeCase{"two_octet_length", concat({hexBytes("C0 00 01"), countingBytes(191)}), 0,
                      std::string(TITLE_17) +
                          "sub-packet length 192\nsub-packet type 0x01\nend-of-packet\n"},
        AttributeCase{"largest_two_octet_length", hexBytes("DF FF 01"), 0,
                      std::string(TITLE_17) +
                          "sub-packet length 8383\nsub-packet type 0x01\n"
                          "overflow/underflow: packet length 3, current index 8385\n"},
        AttributeCase{"five_octet_length", hexBytes("FF 00000003 01AABB"), 0,
                      std::string(TITLE_17) +
                          "sub-packet length 3\nsub-packet type 0x01\nend-of-packet\n"},
        // A 32-bit index would come back to 0 and walk for ever; the wide one ends the walk.
        AttributeCase{"five_octet_length_that_would_wrap", hexBytes("FF FFFFFFFB 01"), 0,
                      std::string(TITLE_17) +
                          "sub-packet length 4294967291\nsub-packet type 0x01\n"
                          "overflow/underflow: packet length 6, current index 4294967296\n"},
        AttributeCase{"largest_five_octet_length", hexBytes("FF FFFFFFFF 01"), 0,
                      std::string(TITLE_17) +
                          "sub-packet length 4294967295\nsub-packet type 0x01\n"
                          "overflow/underflow: packet length 6, current index 4294967300\n"},
        AttributeCase{"zero_length_sub_packets", hexBytes("00 00"), 0,
                      std::string(TITLE_17) +
                          "sub-packet length 0\nsub-packet type 0x00\n"
                          "sub-packet length 0\nsub-packet type 0x00\nend-of-packet\n"},
        AttributeCase{"empty", {}, 0, std::string(TITLE_17) + "end-of-packet\n"},
        AttributeCase{"partial_length_first", hexBytes("E0 01"), -1,
                      std::string(TITLE_17) +
                          "Partial Body Length not allowed for User Attribute sub-packets\n"},
        AttributeCase{"partial_length_after_one", hexBytes("02 01AA FE 01"), -1,
                      std::string(TITLE_17) +
                          "sub-packet length 2\nsub-packet type 0x01\n"
                          "Partial Body Length not allowed for User Attribute sub-packets\n"}),
    [](const testing::TestParamInfo<AttributeCase>& info) { return info.param.name; });

// The framing layer reports the -1 of a partial length form and goes on.
TEST(UserAttribute, PartialLengthIsReportedByTheFraming) {
    TestMapper mapper;
    // Two new-format packets. 0xD1 is tag 17 with length 3 and body E0 01 02, whose first octet is
    // a partial length form. 0xCD is tag 13 with length 1 and body 'A', starting at data+5.
    TestInput in(hexBytes("D1 03 E0 01 02  CD 01 41"));
    // mapMsg still returns 0: it writes the tag 17 formatter's rc=-1 as a line and goes on to
    // packet #2, so one bad sub-packet does not stop the message.
    EXPECT_EQ(mapper.mapMsg(in.pr(), in.ir()), 0);
    EXPECT_EQ(mapper.out,
              "\n*** Packet #1 ***\nPacket: Format: NEW  Header_octet (data+0): 0xD1\n"
              "Packet: 1 length octets: 0x03\nPacket: length 3\n" +
                  std::string(TITLE_17) +
                  "Partial Body Length not allowed for User Attribute sub-packets\n"
                  "tag 17 formatter rc=-1\n"
                  "\n*** Packet #2 ***\nPacket: Format: NEW  Header_octet (data+5): 0xCD\n"
                  "Packet: 1 length octets: 0x01\nPacket: length 1\n" +
                  TITLE_13 + "User ID: \"A\"\n");
}

TEST(UserAttribute, SelectedPacketIsDumpedFirst) {
    // The same selection rule for tag 17: the dump comes between the title and the first
    // sub-packet line, and the walk that follows is unchanged.
    TestMapper mapper;
    Bytes bytes = hexBytes("02 01AA");
    PacketBody body(17, bytes);
    body.pr.tagSelection = tagBoxBit(17);
    mapper.formatUserAttribute(body.pr);
    EXPECT_EQ(mapper.out, std::string(TITLE_17) + dumpOf(bytes) +
                              "sub-packet length 2\nsub-packet type 0x01\nend-of-packet\n");
}

} // namespace
