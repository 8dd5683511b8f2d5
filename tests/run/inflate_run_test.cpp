// Compressed contents (--inflate) through the whole run: every partial-length form of the
// compressed body, read failures of the body, an inner map that stops, the exit status, and
// the memory of a decompression bomb.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "run/mapping_run.h"
#include "test_support.h"

namespace {

const Bytes MARKER = hexBytes("A8 03 504750");

struct Mapped {
    RunEnd end;
    std::string out;
};

Mapped mapBytes(const Bytes& bytes, bool inflate) {
    std::string path = tempPath("inflate-run.gpg");
    writeFile(path, bytes);
    RunRequest request;
    request.path = path;
    request.fileTypeIndex = 1;
    request.inflate = inflate;
    StringSink sink;
    RunEnd end = runMapping(request, sink, RunHooks{});
    return {end, sink.text()};
}

size_t count(const std::string& text, const std::string& piece) {
    size_t n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++n;
    return n;
}

const char* const START =
    "\n*** Start of compressed contents, depth 1 (offsets count in the decompressed data) ***\n";

struct RunCase {
    const char* name;
    Bytes input;
    RunEnd end;
    std::vector<std::string> pieces; // in this order in the map
    std::string absent;              // never in the map
};

class InflateRunTest : public testing::TestWithParam<RunCase> {};

TEST_P(InflateRunTest, Maps) {
    const RunCase& c = GetParam();
    Mapped m = mapBytes(c.input, true);
    EXPECT_EQ(m.end, c.end) << m.out;
    size_t at = 0;
    for (const std::string& piece : c.pieces) {
        size_t found = m.out.find(piece, at);
        ASSERT_NE(found, std::string::npos) << "missing after " << at << ": " << piece << "\n"
                                            << m.out;
        at = found + piece.size();
    }
    if (!c.absent.empty()) {
        EXPECT_EQ(m.out.find(c.absent), std::string::npos) << m.out;
    }
}

// A stored (algorithm 0) body of two markers: 00, then A8 03 50 47 50 twice.
const Bytes TWO_MARKERS = concat({hexBytes("00"), MARKER, MARKER});

Bytes firstOctets(const Bytes& bytes, size_t n) {
    return Bytes(bytes.begin(), bytes.begin() + n);
}

// A tag 20 packet of 29 990 octets, stored: its first part is held, the rest is read by the
// decompressor.
Bytes storedLongPacket() {
    Bytes inner = concat({hexBytes("D4 FF 00007526"), countingBytes(29990)});
    Bytes body = concat({hexBytes("00"), inner});
    Bytes length = {0, 0, static_cast<uint8_t>(body.size() >> 8),
                    static_cast<uint8_t>(body.size())};
    return concat({hexBytes("A2"), length, body});
}

INSTANTIATE_TEST_SUITE_P(
    Inflate, InflateRunTest,
    testing::Values(
        // Parts of 2 and 1 octets, then a final part with a five-octet length: the
        // decompressor reads every part, no continuation lines, and the marker after the
        // packet is at the offset past the last part.
        RunCase{"partial_parts",
                concat({hexBytes("C8 E1"), Bytes(TWO_MARKERS.begin(), TWO_MARKERS.begin() + 2),
                        hexBytes("E0"), Bytes(TWO_MARKERS.begin() + 2, TWO_MARKERS.begin() + 3),
                        hexBytes("FF 00000008"), Bytes(TWO_MARKERS.begin() + 3, TWO_MARKERS.end()),
                        MARKER}),
                RunEnd::Clean,
                {START, "Header_octet (data+0): 0xA8", "Marker Packet is literal PGP\n",
                 "Header_octet (data+5): 0xA8", "Marker Packet is literal PGP\n",
                 "\n*** End of compressed contents, depth 1: 10 octets decompressed from 10 "
                 "compressed octets ***\n",
                 "\n*** Packet #2 ***\nPacket: Format: OLD  Header_octet (data+19): 0xA8\n",
                 "Marker Packet is literal PGP\nclosing file\n"},
                "continued count"},
        // A final part of length 0 ends the body.
        RunCase{"partial_zero_final_part",
                concat({hexBytes("C8 E2 00 A8 03 50 E1 47 50 00"), MARKER}),
                RunEnd::Clean,
                {START, "Marker Packet is literal PGP\n",
                 "octets decompressed from 5 compressed octets ***\n",
                 "Header_octet (data+10): 0xA8", "closing file\n"},
                "continued count"},
        // A two-octet final length.
        RunCase{"partial_two_octet_final",
                concat({hexBytes("C8 E0 00 C0 00"), countingBytes(192, 0xA8)}),
                RunEnd::MapError,
                {START, "Header_octet (data+0): 0xA8",
                 "octets decompressed from 192 compressed octets ***\n", "closing file\n"},
                "continued count"},
        // The input ends inside the rest of a long stored packet: the inner map ends short,
        // then the read failure of the body is reported as for a skipped excess.
        RunCase{"input_ends_in_the_rest",
                firstOctets(storedLongPacket(), 25000),
                RunEnd::MapError,
                {START, "Packet: length 29990\n",
                 "\n*** Error consuming excess packet\ngetBytes returned 4988 bytes, less than "
                 "requested number 9990\nmapMsg returned rc=1\n",
                 "\n*** End of compressed contents, depth 1: 24994 octets decompressed from "
                 "24994 compressed octets ***\n",
                 "\n*** Error consuming excess packet\ngetBytes returned 4995 bytes, less than "
                 "requested number 9997\n",
                 "mapMsg returned rc=1\nclosing file\n"},
                ""},
        // The input ends in the length octets of a continuation part.
        RunCase{"input_ends_in_a_part_length",
                hexBytes("C8 E1 00 A8 FF 00"),
                RunEnd::MapError,
                {START,
                 "\n*** Error(3) getting length octets\ngetBytes returned 1 bytes, less "
                 "than requested number 4\n",
                 "mapMsg returned rc=1\nclosing file\n"},
                ""},
        // The inner map stops at a null header: the rest is decompressed and counted, the
        // outer map goes on, the run ends with an error.
        RunCase{"inner_map_stops",
                concat({hexBytes("A0 05 00 00 01 02 03"), MARKER}),
                RunEnd::MapError,
                {START, "mapMsg: Header_octet (data+0) is null, terminating\n",
                 "mapMsg returned rc=1\n",
                 "*** 3 octets of the decompressed data after the map stopped were not mapped\n",
                 "octets decompressed from 4 compressed octets ***\n",
                 "Header_octet (data+7): 0xA8", "Marker Packet is literal PGP\nclosing file\n"},
                ""},
        // An empty stream: nothing inside, the end line says so.
        RunCase{"empty_stored",
                concat({hexBytes("A0 01 00"), MARKER}),
                RunEnd::Clean,
                {START,
                 "\n*** End of compressed contents, depth 1: 0 octets decompressed from 0 "
                 "compressed octets ***\n",
                 "Header_octet (data+3): 0xA8"},
                "mapMsg returned"}),
    [](const testing::TestParamInfo<RunCase>& info) { return info.param.name; });

// Without the option the same inputs map as they always did: parts, no contents.
TEST(InflateRun, WithoutTheOptionNothingIsDecompressed) {
    Bytes parts = concat({hexBytes("C8 E2 00 A8 03 50 E1 47 50 00"), MARKER});
    Mapped m = mapBytes(parts, false);
    EXPECT_EQ(m.end, RunEnd::Clean);
    EXPECT_EQ(count(m.out, "continued count"), 2u);
    EXPECT_EQ(m.out.find("compressed contents"), std::string::npos);
    EXPECT_EQ(count(m.out, "Marker Packet is literal PGP"), 1u);
}

// Maps `path` with --inflate in a child process and returns the child's peak resident memory
// in KiB, so that nothing the test process held before counts.
long childPeakKiB(const std::string& path) {
    pid_t pid = fork();
    if (pid == 0) {
        RunRequest request;
        request.path = path;
        request.inflate = true;
        class Dropping final : public OutputSink {
          public:
            void append(const char*, size_t) override {}
        } sink;
        RunEnd end = runMapping(request, sink, RunHooks{});
        _exit(end == RunEnd::Clean ? 0 : 1);
    }
    int status = 0;
    struct rusage usage {};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

// 256 MiB of zero octets in 229 octets of bzip2: mapped in the memory of a small message.
TEST(InflateRun, BombMapsInFixedMemory) {
    const std::string fixtures = VEVODA_TESTS_DIR "/fixtures/inflate/";
    long small = childPeakKiB(fixtures + "sign-bzip2.gpg");
    long bomb = childPeakKiB(fixtures + "bomb.gpg");
    ASSERT_GT(small, 0);
    ASSERT_GT(bomb, 0);
    // bzip2 blocks of 900 kB take about 3.6 MB of the library's tables, whatever the size.
    EXPECT_LT(bomb - small, 8 * 1024) << "small " << small << " KiB, bomb " << bomb << " KiB";
}

} // namespace
