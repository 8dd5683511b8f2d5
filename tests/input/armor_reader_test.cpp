// ASCII armor: base64 decoding, the CRC-24, the reader's line states and messages, and armored
// GnuPG output mapped against the binary form of the same packets.
#include <gtest/gtest.h>

#include <random>

#include "input/text_readers.h"

using namespace std::string_literals;

namespace {

// ---- get_B64_decode ----

struct DecodeCase {
    // Label passed to the name generator at the end of INSTANTIATE_TEST_SUITE_P, so each case
    // needs a unique name that is valid as a test name.
    const char* name;
    std::string text;
    // Number of characters of text handed to get_B64_decode; text may run longer, and characters
    // past length are not decoded, as only_length_characters and pad_just_past_length show.
    size_t length;
    // Return code expected from get_B64_decode: 0 when it decodes, -1 when it reports an error.
    int rc;
    std::string bytes; // hexadecimal
    // Exact text the mapper should write; empty for every case that decodes without complaint.
    std::string out;
};

class B64DecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(B64DecodeTest, DecodesOrReports) {
    const DecodeCase& c = GetParam();
    TestMapper mapper;
    // Zeroed so that only the first count bytes, the ones get_B64_decode reports, take part in the
    // comparison.
    uint8_t out[DECODE_BUFFER_SIZE] = {};
    // Starts at a value no case expects, so the byte comparison below fails unless get_B64_decode
    // sets count, including to zero in the error cases whose bytes field is empty.
    uint32_t count = 999;
    EXPECT_EQ(mapper.get_B64_decode(c.text.c_str(), c.length, out, &count), c.rc);
    EXPECT_EQ(Bytes(out, out + count), hexBytes(c.bytes));
    EXPECT_EQ(mapper.out, c.out);
}

// Each decode error message starts on a new line with this prefix.
const std::string DECODE_ERROR = "\nget_B64_decode: ";

// Each group of four characters yields three bytes, less one for each trailing pad: QUI= gives 41
// 42, QQ== gives 41, and the 64 alphabet characters give 48 bytes holding the values 0 to 63 in
// order. The pad count in an error is the one get_B64_decode computed, which is -1 for
// pad_among_carried and 6 for pad_in_middle. When a group holds two invalid characters, the later
// one is named.
INSTANTIATE_TEST_SUITE_P(
    ArmorReader, B64DecodeTest,
    testing::Values(
        DecodeCase{"three_bytes", "QUJD", 4, 0, "414243", ""},
        DecodeCase{"one_pad_two_bytes", "QUI=", 4, 0, "4142", ""},
        DecodeCase{"two_pads_one_byte", "QQ==", 4, 0, "41", ""},
        DecodeCase{"nothing_to_decode", "", 0, 0, "", ""},
        DecodeCase{"only_length_characters", "QUJDQUJD", 4, 0, "414243", ""},
        DecodeCase{"pad_just_past_length", "QUJD=", 4, 0, "414243", ""},
        DecodeCase{"pad_then_letter", "QQ=A", 4, 0, "41", ""},
        DecodeCase{"pad_among_carried", "QUJDQ=", 4, -1, "",
                   DECODE_ERROR + "too many pad characters (-1)\n"},
        DecodeCase{"length_not_multiple_of_4", "QUJ", 3, -1, "",
                   DECODE_ERROR + "line length not a multiple of 4\n"},
        DecodeCase{"pad_first", "=QUJ", 4, -1, "",
                   DECODE_ERROR + "pad character is first in input buffer\n"},
        DecodeCase{"three_pads", "Q===", 4, -1, "", DECODE_ERROR + "too many pad characters (3)\n"},
        DecodeCase{"pad_in_middle", "QQ==QUJD", 8, -1, "",
                   DECODE_ERROR + "too many pad characters (6)\n"},
        DecodeCase{"tab", "QU\tD", 4, -1, "",
                   DECODE_ERROR + "invalid B64 alphabet character '\t'\n"},
        DecodeCase{"last_invalid_of_group_named", "*U#D", 4, -1, "",
                   DECODE_ERROR + "invalid B64 alphabet character '#'\n"},
        DecodeCase{"byte_above_127", "QU\xE9"s + "D", 4, -1, "",
                   DECODE_ERROR + "invalid B64 alphabet character '\xE9'\n"},
        DecodeCase{"every_alphabet_character",
                   "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/", 64, 0,
                   "00108310518720928B30D38F41149351559761969B71D79F8218A39259A7A29A"
                   "ABB2DBAFC31CB3D35DB7E39EBBF3DFBF",
                   ""}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

// ---- update_crc24 ----

uint32_t bitwiseCrc24(uint32_t crc, const Bytes& bytes) {
    // Reference CRC-24 computed one bit at a time, most significant bit first, with the polynomial
    // 0x1864CFB; crc may be a running value from earlier lines, so calls can be chained like the
    // table-driven update_crc24 it is checked against.
    for (uint8_t b : bytes) {
        // Each byte enters at bits 16 to 23, the top of the 24-bit register.
        crc ^= uint32_t{b} << 16;
        for (int i = 0; i < 8; ++i) {
            crc <<= 1;
            // After the shift, the bit that left the register sits at bit 24; the polynomial has
            // bit 24 set, so the XOR clears it while applying the feedback.
            if (crc & 0x1000000)
                crc ^= 0x1864CFB;
        }
    }
    // Keeps the result within 24 bits, the range the random test asserts.
    return crc & 0xFFFFFF;
}

// Runs update_crc24 once, with bytes loaded into a fresh InputRecord as if they had just been
// decoded; passing each result as the next start chains lines the way an armor body does.
uint32_t crcOf(const Bytes& bytes, uint32_t start = CRC24_INIT) {
    TestMapper mapper;
    RunRecords records;
    InputRecord& ir = records.input;
    ir.crc24 = start;
    std::copy(bytes.begin(), bytes.end(), ir.decoded);
    // decodedLeft tells update_crc24 how many of the copied octets to fold in.
    ir.decodedLeft = static_cast<uint32_t>(bytes.size());
    mapper.update_crc24(ir);
    return ir.crc24;
}

TEST(ArmorCrc24, CheckValueAndNoBytes) {
    const std::string digits = "123456789";
    // 0x21CF02 is the usual check value of the OpenPGP CRC-24 over the nine ASCII digits 1 to 9.
    EXPECT_EQ(crcOf(Bytes(digits.begin(), digits.end())), 0x21CF02u);
    // With no bytes, the register keeps its starting value.
    EXPECT_EQ(crcOf({}), CRC24_INIT);
}

TEST(ArmorCrc24, SameAsBitByBitOverManyLines) {
    // The fixed seed gives the same lengths and bytes on every run.
    std::mt19937 random(24);
    uint32_t crc = CRC24_INIT;
    uint32_t reference = CRC24_INIT;
    for (int line = 0; line < 200; ++line) {
        // Lengths run from 0 to 192, where 192 is what a 256-character body line decodes to, so
        // empty lines are covered too.
        Bytes bytes(random() % 193);
        for (uint8_t& b : bytes)
            b = static_cast<uint8_t>(random());
        // Both checksums carry over from line to line, as one CRC spans all body lines of a
        // message.
        crc = crcOf(bytes, crc);
        reference = bitwiseCrc24(reference, bytes);
        ASSERT_EQ(crc, reference) << "line " << line;
        ASSERT_LE(crc, 0xFFFFFFu);
    }
}

// ---- get_B64 and get_B64_chunk, line by line ----

const std::string BEGIN = "-----BEGIN PGP MESSAGE-----\n";
// The markers end in a newline because the reader echoes them into mapper.out.
const std::string END = "-----END PGP MESSAGE-----\n";
// A tag 60 packet of three octets and a tag 20 packet of two: FC 03 61 62 63 D4 02 78 79.
const std::string BODY = "/ANhYmPUAnh5\n";
const std::string BODY_BYTES = "FC03616263D4027879";
// Checksum line for BODY: a leading = marks a line as the CRC, and the expected messages show it
// matching BODY's computed CRC 0x0071C0F3.
const std::string BODY_CHECKSUM = "=ccDz\n";
// Written for each empty line the reader meets, including the line that separates headers from the
// body.
const std::string NULL_LINE = "get_B64_chunk detected null line\n";
// Written when a line starting with = is taken as the checksum line.
const std::string CRC_SEEN = "\nget_B64_chunk: detected CRC\n";

// Expected success message; crc is the computed CRC-24 in the reader's hex and decimal form.
std::string matched(const char* crc) {
    return "get_B64_chunk computed CRC "s + crc + " matched that in message\n";
}
const std::string BODY_MATCHED = matched("0x0071C0F3 (7454963)");

struct ArmorCase {
    const char* name;
    std::string text;
    std::string bytes; // hexadecimal
    // Status that drainReader reports at the stop: END_OF_MESSAGE once the END line is reached,
    // otherwise the error or end of file that stopped it.
    int32_t status;
    std::string out;
};

// Record numbers in messages count input lines from the first, empty lines included. In
// empty_lines_counted_in_record_number, BEGIN is 1, the three empty lines are 2 to 4, BODY is 5,
// the empty line after it is 6 and =ccD is 7, which is also why four null-line messages come
// before the error.
class ArmorLinesTest : public testing::TestWithParam<ArmorCase> {};

TEST_P(ArmorLinesTest, DeliversBytesAndMessages) {
    const ArmorCase& c = GetParam();
    TestMapper mapper;
    // Reads through get_B64, the armor reader, rather than the binary reader.
    TestInput in(c.text, &CLYNPGPMap::get_B64);
    // Pulls bytes until the reader stops, keeping the bytes delivered and the status it stopped
    // with.
    Drained d = drainReader(mapper, in);
    EXPECT_EQ(d.bytes, hexBytes(c.bytes));
    EXPECT_EQ(d.status, c.status);
    EXPECT_EQ(mapper.out, c.out);
    EXPECT_LE(in.ir().b64Count, 256u); // what p_b64_buf can hold
}

// A body line may hold at most 256 characters, counting any carried from the line before: 256 A's
// decode to 192 zero bytes (384 hex digits), while 257 characters, or one carried Y plus 256, are
// reported as too long.
const std::string A256(256, 'A');

// Characters beyond a multiple of four are carried to the next body line: /ANhY decodes to FC 03
// 61 and keeps Y, mP brings the carried count to three, and UAnh5 completes BODY. A checksum line
// that arrives while a character is still carried is reported, and the CRC then covers only the
// bytes decoded so far. Bytes already delivered stay delivered when a later line fails. A blank
// ends a body line, a tab is a decode error, and a NUL is reported by do_gets unless it is on the
// last line.
INSTANTIATE_TEST_SUITE_P(
    ArmorReader, ArmorLinesTest,
    testing::Values(
        ArmorCase{"well_formed", BEGIN + "Version: GnuPG v2\n\n" + BODY + BODY_CHECKSUM + END,
                  BODY_BYTES, END_OF_MESSAGE,
                  BEGIN + "Version: GnuPG v2\n" + NULL_LINE + CRC_SEEN + BODY_MATCHED + END},
        ArmorCase{"every_header_key",
                  BEGIN + "Comment: c\nMessageID: m\nHash: SHA256\nCharset: UTF-8\n\n" + BODY + END,
                  BODY_BYTES, END_OF_MESSAGE,
                  BEGIN + "Comment: c\nMessageID: m\nHash: SHA256\nCharset: UTF-8\n" + NULL_LINE +
                      END},
        ArmorCase{"no_blank_line_before_body", BEGIN + BODY + END, BODY_BYTES, END_OF_MESSAGE,
                  BEGIN + END},
        ArmorCase{"blank_and_tab_header_line_skipped", BEGIN + " \t \n" + BODY + END, BODY_BYTES,
                  END_OF_MESSAGE, BEGIN + END},
        ArmorCase{"no_body_checksum_is_initial_value", BEGIN + "\n=twTO\n" + END, "",
                  END_OF_MESSAGE,
                  BEGIN + NULL_LINE + CRC_SEEN + matched("0x00B704CE (11994318)") + END},
        ArmorCase{"characters_carried_to_next_line",
                  BEGIN + "\n/ANhY\nmP\nUAnh5\n" + BODY_CHECKSUM + END, BODY_BYTES, END_OF_MESSAGE,
                  BEGIN + NULL_LINE + CRC_SEEN + BODY_MATCHED + END},
        ArmorCase{"one_pad", BEGIN + "\nQUI=\n=TkUc\n" + END, "4142", END_OF_MESSAGE,
                  BEGIN + NULL_LINE + CRC_SEEN + matched("0x004E451C (5129500)") + END},
        ArmorCase{"two_pads", BEGIN + "\nQQ==\n=/ob6\n" + END, "41", END_OF_MESSAGE,
                  BEGIN + NULL_LINE + CRC_SEEN + matched("0x00FE86FA (16680698)") + END},
        ArmorCase{"leading_blanks_skipped", BEGIN + "\n   " + BODY + "  " + BODY_CHECKSUM + END,
                  BODY_BYTES, END_OF_MESSAGE, BEGIN + NULL_LINE + CRC_SEEN + BODY_MATCHED + END},
        ArmorCase{"blank_inside_line_ends_it", BEGIN + "\n/ANh YmPU\n", "FC0361", IO_EOF,
                  BEGIN + NULL_LINE},
        ArmorCase{"tab_inside_line", BEGIN + "\n/ANh\tYmPUAnh5\n", "", IO_DATA_ERROR,
                  BEGIN + NULL_LINE + "\nget_B64_decode: invalid B64 alphabet character '\t'\n" +
                      "get_B64_chunk B64 decode error on record number 3\n"},
        ArmorCase{"line_of_256", BEGIN + "\n" + A256 + "\n=9K0u\n" + END, std::string(384, '0'),
                  END_OF_MESSAGE,
                  BEGIN + NULL_LINE + CRC_SEEN + matched("0x00F4AD2E (16035118)") + END},
        ArmorCase{"line_of_257", BEGIN + "\n" + A256 + "A\n" + END, "", IO_DATA_ERROR,
                  BEGIN + NULL_LINE + "get_B64_chunk line on record number 3 is too long\n"},
        ArmorCase{"carried_and_line_over_256", BEGIN + "\n/ANhY\n" + A256 + "\n", "FC0361",
                  IO_DATA_ERROR,
                  BEGIN + NULL_LINE + "get_B64_chunk line on record number 4 is too long\n"},
        ArmorCase{"checksum_of_three_characters", BEGIN + "\n" + BODY + "=ccD\n" + END, BODY_BYTES,
                  IO_DATA_ERROR,
                  BEGIN + NULL_LINE + CRC_SEEN + "get_B64_chunk invalid CRC on record number 4\n"},
        ArmorCase{"checksum_of_five_characters", BEGIN + "\n" + BODY + "=ccDzA\n" + END, BODY_BYTES,
                  IO_DATA_ERROR,
                  BEGIN + NULL_LINE + CRC_SEEN + "get_B64_chunk invalid CRC on record number 4\n"},
        ArmorCase{"checksum_mismatch", BEGIN + "\n" + BODY + "=ccDy\n" + END, BODY_BYTES,
                  IO_DATA_ERROR,
                  BEGIN + NULL_LINE + CRC_SEEN +
                      "get_B64_chunk CRC mismatch: computed 0x0071C0F3 (7454963), from message "
                      "0x0071C0F2 (7454962)\n"},
        ArmorCase{"checksum_after_carried_characters", BEGIN + "\n/ANhY\n" + BODY_CHECKSUM + END,
                  "FC0361", IO_DATA_ERROR,
                  BEGIN + NULL_LINE +
                      "\nget_B64_chunk: *** Error - CRC detected without having processed all "
                      "ARMOR data\n"
                      "get_B64_chunk CRC mismatch: computed 0x00F0D292 (15782546), from message "
                      "0x0061C703 (6407939)\n"},
        ArmorCase{"body_after_checksum_still_decoded", BEGIN + "\n=twTO\n" + BODY + END, BODY_BYTES,
                  END_OF_MESSAGE,
                  BEGIN + NULL_LINE + CRC_SEEN + matched("0x00B704CE (11994318)") + END},
        ArmorCase{"end_right_after_begin", BEGIN + END, "", IO_DATA_ERROR,
                  BEGIN + "get_B64_chunk: detected end without begin\n"},
        ArmorCase{"end_before_any_begin", "text\n" + END, "", IO_DATA_ERROR,
                  "get_B64_chunk: detected end without begin\n"},
        ArmorCase{"text_before_begin_skipped",
                  "Some text\n \t\nmore -----BEGIN PGP MESSAGE-----\n" + BEGIN + "\n" + BODY +
                      BODY_CHECKSUM + END,
                  BODY_BYTES, END_OF_MESSAGE, BEGIN + NULL_LINE + CRC_SEEN + BODY_MATCHED + END},
        ArmorCase{"body_line_of_blanks", BEGIN + "\n" + BODY + "   \n" + END, BODY_BYTES,
                  IO_DATA_ERROR,
                  BEGIN + NULL_LINE + "get_B64_chunk logic error on record number 4\n"},
        ArmorCase{"lone_equals_sign", BEGIN + "\n" + BODY + "=\n" + END, BODY_BYTES, IO_DATA_ERROR,
                  BEGIN + NULL_LINE + CRC_SEEN + "get_B64_chunk logic error on record number 4\n"},
        ArmorCase{"blank_after_equals_sign", BEGIN + "\n" + BODY + "= ccDz\n" + END, BODY_BYTES,
                  IO_DATA_ERROR,
                  BEGIN + NULL_LINE + CRC_SEEN + "get_B64_chunk logic error on record number 4\n"},
        ArmorCase{"file_ends_inside_body", BEGIN + "\n" + BODY, BODY_BYTES, IO_EOF,
                  BEGIN + NULL_LINE},
        ArmorCase{"empty_lines_counted_in_record_number", BEGIN + "\n\n\n" + BODY + "\n=ccD\n",
                  BODY_BYTES, IO_DATA_ERROR,
                  BEGIN + NULL_LINE + NULL_LINE + NULL_LINE + NULL_LINE + CRC_SEEN +
                      "get_B64_chunk invalid CRC on record number 7\n"},
        ArmorCase{"clear_signed",
                  "-----BEGIN PGP SIGNED MESSAGE-----\nHash: SHA256\n\nSigned text\n\n"
                  "- -----END PGP lookalike\n-----BEGIN PGP SIGNATURE-----\n\n" +
                      BODY + BODY_CHECKSUM + "-----END PGP SIGNATURE-----\n",
                  BODY_BYTES, END_OF_MESSAGE,
                  "-----BEGIN PGP SIGNED MESSAGE-----\n"
                  "get_B64_chunk: detected presence of clear sig, skipping data\n" +
                      NULL_LINE + NULL_LINE + "-----BEGIN PGP SIGNATURE-----\n" + NULL_LINE +
                      CRC_SEEN + BODY_MATCHED + "-----END PGP SIGNATURE-----\n"},
        ArmorCase{"nul_byte_inside_line", BEGIN + "\n/ANh\0YmPU\nUAnh5\n"s, "", IO_DATA_ERROR,
                  BEGIN + NULL_LINE +
                      "do_gets: overflow - new-line not last character, more data available\n"},
        ArmorCase{"nul_byte_in_last_line", BEGIN + "\n/ANhYmPU\0xyz"s, "FC03616263D4", IO_EOF,
                  BEGIN + NULL_LINE}),
    [](const testing::TestParamInfo<ArmorCase>& info) { return info.param.name; });

// Header lines are traced with their length before they are checked, a callback is requested
// whenever a line gives nothing to deliver, and carried characters are shown being joined to the
// next line. The "count N strlen N" traces have no newline, so the following message continues on
// the same line.
TEST(ArmorReader, DebugTracesOfHeadersAndProcessing) {
    TestMapper mapper;
    TestInput in(BEGIN + "Comment: c\n \t\n\n/AN\nhY\nmPUAnh5\n" + BODY_CHECKSUM + END,
                 &CLYNPGPMap::get_B64);
    // Both debug flags are set together, so their traces appear interleaved in one stream.
    in.pr().options = OPT_DEBUG_HEADERS | OPT_DEBUG_PROCESSING;
    Drained d = drainReader(mapper, in);
    EXPECT_EQ(d.bytes, hexBytes(BODY_BYTES));
    EXPECT_EQ(d.status, END_OF_MESSAGE);
    const std::string chunk = "debug(get_B64_chunk): ";
    const std::string callback = "debug(get_B64:): performing requested callback\n";
    EXPECT_EQ(mapper.out,
              chunk + "checking header lines, strlen 27\n" + chunk +
                  "-----BEGIN PGP MESSAGE-----\n" + BEGIN + chunk + "setting pgp_begin\n" +
                  callback + //
                  chunk + "checking header lines, strlen 10\n" + chunk + "Comment: c\n" +
                  "Comment: c\n" + chunk + "need callback\n" + callback + //
                  chunk + "checking header lines, strlen 2\n" + chunk + " \t\n" + chunk +
                  "detected line of all whitespace\n" + callback + //
                  NULL_LINE + callback +                           //
                  chunk + "checking header lines, strlen 3\n" + chunk + "/AN\n" + chunk +
                  "setting flag in_b64\n" + chunk + "only have 3 bytes, requesting callback\n" +
                  callback + //
                  chunk + "appending 2 new bytes to 3 existing bytes\n" + chunk + "/ANhY\n" +
                  chunk + "count 5 strlen 5" + chunk + "have 1 bytes in p_b64_buf\n" + //
                  chunk + "appending 7 new bytes to 1 existing bytes\n" + chunk + "YmPUAnh5\n" +
                  chunk + "count 8 strlen 8" + //
                  CRC_SEEN + chunk + "ccDz\n" + chunk + "count 4 strlen 4" + BODY_MATCHED +
                  callback + END);
}

// Same input as the debug test; without options, only the echoed markers and header, the null-line
// message and the checksum messages remain.
TEST(ArmorReader, WithoutDebugOptionsTheSameInputWritesNoTrace) {
    TestMapper mapper;
    TestInput in(BEGIN + "Comment: c\n \t\n\n/AN\nhY\nmPUAnh5\n" + BODY_CHECKSUM + END,
                 &CLYNPGPMap::get_B64);
    drainReader(mapper, in);
    EXPECT_EQ(mapper.out, BEGIN + "Comment: c\n" + NULL_LINE + CRC_SEEN + BODY_MATCHED + END);
}

TEST(ArmorReader, ChecksumBytesAreNotDelivered) {
    // After the checksum line `decoded` still holds its bytes; the next line discards them.
    TestMapper mapper;
    TestInput in(BEGIN + "\n" + BODY + BODY_CHECKSUM + END, &CLYNPGPMap::get_B64);
    Drained d = drainReader(mapper, in, 1);
    EXPECT_EQ(d.bytes, hexBytes(BODY_BYTES));
    // Nothing decoded is left pending once the END line has been read.
    EXPECT_EQ(in.ir().decodedLeft, 0u);
}

// ---- armored GnuPG output against the binary form of the same packets ----

struct ArmorFixture {
    const char* name;
    const char* armored;
    // Binary fixture holding the same packets; its packet listing is the expected middle of the
    // armored output.
    const char* binary;
    std::string before; // the armor lines before the first packet
    // Computed CRC in the form the match message prints it.
    const char* crc;
    // End marker the reader echoes after the checksum.
    const char* endLine;
};

// The second parameter is the type index passed to mapFile; the name generator labels 0 as
// _dynamic and 2 as _armor, and each fixture must give the same output under both.
class ArmorFixtureTest : public testing::TestWithParam<std::tuple<ArmorFixture, int>> {};

TEST_P(ArmorFixtureTest, MapsTheSamePacketsAsTheBinaryFile) {
    const auto& [f, typeIndex] = GetParam();
    const std::string path = textFixture(f.armored);
    MappedFile m = mapFile(path, typeIndex);
    EXPECT_EQ(m.end, RunEnd::Clean);
    // The armored file must list exactly the packets found by mapping the binary file, framed by
    // the header messages in before, the checksum messages and the end marker.
    EXPECT_EQ(m.out, openingLine(path) + f.before + packetLines(textFixture(f.binary)) + CRC_SEEN +
                         matched(f.crc) + f.endLine + "closing file\n");
}

const std::string KEY_BEGIN = "-----BEGIN PGP PUBLIC KEY BLOCK-----\n";
const char* const KEY_END = "-----END PGP PUBLIC KEY BLOCK-----\n";
const std::string SIG_BEGIN = "-----BEGIN PGP SIGNATURE-----\n";
const char* const SIG_END = "-----END PGP SIGNATURE-----\n";
const ArmorFixture KEY{"key",
                       "key.asc",
                       "key.gpg",
                       KEY_BEGIN + "Version: GnuPG v2\nComment: armor fixture\n" + NULL_LINE,
                       "0x00A80B70 (11012976)",
                       KEY_END};
// This fixture has no header lines, so only the empty-line message comes before its packets.
const ArmorFixture SECOND_KEY{"second_key",          "second-key.asc",       "second-key.gpg",
                              KEY_BEGIN + NULL_LINE, "0x004FF75F (5240671)", KEY_END};

// clear_signed is compared with the binary signature alone, because the signed text is skipped
// rather than decoded.
INSTANTIATE_TEST_SUITE_P(
    ArmorReader, ArmorFixtureTest,
    testing::Combine(
        testing::Values(KEY, SECOND_KEY,
                        ArmorFixture{"signature", "sig.asc", "sig.gpg", SIG_BEGIN + NULL_LINE,
                                     "0x004A1E34 (4857396)", SIG_END},
                        ArmorFixture{"message", "message.asc", "message.gpg", BEGIN + NULL_LINE,
                                     "0x00E246F6 (14829302)", "-----END PGP MESSAGE-----\n"},
                        ArmorFixture{
                            "clear_signed", "clearsigned.asc", "clearsigned-sig.gpg",
                            "-----BEGIN PGP SIGNED MESSAGE-----\n"
                            "get_B64_chunk: detected presence of clear sig, skipping data\n" +
                                NULL_LINE + NULL_LINE + SIG_BEGIN + NULL_LINE,
                            "0x00AF7F63 (11501411)", SIG_END}),
        testing::Values(0, 2)),
    [](const testing::TestParamInfo<std::tuple<ArmorFixture, int>>& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == 0 ? "_dynamic" : "_armor");
    });

// Expected output for one armored block, framed as in the fixture test, so the outputs of several
// blocks can be joined.
std::string armoredPart(const ArmorFixture& f) {
    return f.before + packetLines(textFixture(f.binary)) + CRC_SEEN + matched(f.crc) + f.endLine;
}

// two-keys.asc holds KEY followed by SECOND_KEY. Type index 2 maps both blocks, while index 0 maps
// only the first and still ends cleanly.
TEST(ArmorReader, TwoArmoredKeysMapBothAsArmorAndTheFirstWhenDetected) {
    const std::string path = textFixture("two-keys.asc");
    MappedFile armor = mapFile(path, 2);
    EXPECT_EQ(armor.end, RunEnd::Clean);
    EXPECT_EQ(armor.out,
              openingLine(path) + armoredPart(KEY) + armoredPart(SECOND_KEY) + "closing file\n");

    MappedFile detected = mapFile(path, 0);
    EXPECT_EQ(detected.end, RunEnd::Clean);
    EXPECT_EQ(detected.out, openingLine(path) + armoredPart(KEY) + "closing file\n");
}

} // namespace
