// InflateStream: each algorithm streamed from a source that delivers in small pieces, the end
// of the stream before the end of its input, corrupt and truncated data, and reuse.
#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

#include "engine/inflate_stream.h"
#include "test_support.h"

namespace {

// Hands out `bytes` from `from`, at most `perPull` octets at a time.
class PieceSource final : public CompressedSource {
  public:
    PieceSource(const Bytes& bytes, size_t from, size_t perPull)
        : bytes_(bytes), at_(from), perPull_(perPull) {}
    size_t pull(uint8_t* dest, size_t wanted) override {
        size_t n = std::min({wanted, perPull_, bytes_.size() - at_});
        memcpy(dest, bytes_.data() + at_, n);
        at_ += n;
        pulls += n;
        return n;
    }
    size_t pulls = 0;

  private:
    const Bytes& bytes_;
    size_t at_;
    size_t perPull_;
};

// Text that compresses, but not to nothing: 300 000 octets.
Bytes plainText() {
    Bytes out;
    for (unsigned i = 0; out.size() < 300000; ++i) {
        char line[64];
        int n = snprintf(line, sizeof line, "line %u of the text, %u\n", i, i * 7919u % 1000u);
        out.insert(out.end(), line, line + n);
    }
    out.resize(300000);
    return out;
}

// Reads the whole stream in pieces of `perRead` (null destination when 0).
Bytes readAll(InflateStream& s, size_t perRead) {
    Bytes out;
    uint8_t piece[5000];
    for (;;) {
        size_t n = perRead == 0 ? s.read(nullptr, 3000) : s.read(piece, perRead);
        if (n == 0)
            break;
        if (perRead != 0)
            out.insert(out.end(), piece, piece + n);
        else
            out.resize(out.size() + n);
    }
    return out;
}

struct StreamCase {
    const char* name;
    unsigned algorithm;
    size_t held;    // octets given to begin
    size_t perPull; // octets per pull of the source
    size_t perRead; // octets per read; 0: dropped
};

class InflateStreamTest : public testing::TestWithParam<StreamCase> {};

TEST_P(InflateStreamTest, GivesBackThePlainOctets) {
    const StreamCase& c = GetParam();
    Bytes plain = plainText();
    Bytes packed = compressedBytes(c.algorithm, plain);
    ASSERT_GT(packed.size(), c.held);
    PieceSource source(packed, c.held, c.perPull);
    InflateStream s;
    ASSERT_TRUE(s.begin(c.algorithm, packed.data(), c.held, &source));
    Bytes out = readAll(s, c.perRead);
    EXPECT_EQ(s.state(), InflateStream::State::Ended) << s.reason();
    EXPECT_EQ(out.size(), plain.size());
    if (c.perRead != 0) {
        EXPECT_TRUE(out == plain);
    }
    EXPECT_EQ(s.decompressed(), plain.size());
    EXPECT_EQ(s.compressed(), packed.size());
    EXPECT_EQ(s.unused(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Inflate, InflateStreamTest,
    testing::Values(StreamCase{"stored", 0, 100, 7, 333},
                    StreamCase{"stored_dropped", 0, 0, 999, 0},
                    StreamCase{"deflate_small_pulls", 1, 5, 7, 4096},
                    StreamCase{"deflate_held_only_start", 1, 19999, 20000, 1},
                    StreamCase{"zlib", 2, 1000, 64, 5000}, StreamCase{"zlib_dropped", 2, 0, 3, 0},
                    StreamCase{"bzip2", 3, 10, 500, 777}, StreamCase{"bzip2_dropped", 3, 2, 1, 0}),
    [](const testing::TestParamInfo<StreamCase>& info) { return info.param.name; });

// The stream ends before its input: what follows is pulled in but not used.
TEST(InflateStream, OctetsAfterTheEndOfTheStreamAreNotCounted) {
    for (unsigned algorithm : {1u, 2u, 3u}) {
        Bytes plain = plainText();
        Bytes packed = compressedBytes(algorithm, plain);
        size_t size = packed.size();
        packed.insert(packed.end(), 10, 0xAA);
        PieceSource source(packed, 0, 100000);
        InflateStream s;
        ASSERT_TRUE(s.begin(algorithm, nullptr, 0, &source));
        EXPECT_EQ(readAll(s, 4096).size(), plain.size());
        EXPECT_EQ(s.state(), InflateStream::State::Ended) << algorithm;
        EXPECT_EQ(s.compressed(), size) << algorithm;
        EXPECT_EQ(s.unused() + (packed.size() - source.pulls), 10u) << algorithm;
    }
}

struct BrokenCase {
    const char* name;
    unsigned algorithm;
    int damage; // 0 cut in half, 1 40 octets flipped in the middle, 2 first octet 0xFF
    const char* reason;
    bool prefixOut; // what came out is the start of the plain text (bzip2 gives whole blocks,
                    // checked only at their end)
};

class BrokenStreamTest : public testing::TestWithParam<BrokenCase> {};

// A truncated or corrupt stream fails with a reason, after what came out before.
TEST_P(BrokenStreamTest, FailsWithAReason) {
    const BrokenCase& c = GetParam();
    Bytes plain = plainText();
    Bytes packed = compressedBytes(c.algorithm, plain);
    if (c.damage == 0)
        packed.resize(packed.size() / 2);
    for (size_t i = packed.size() / 2; c.damage == 1 && i < packed.size() / 2 + 40; ++i)
        packed[i] ^= 0x5A;
    if (c.damage == 2)
        packed[0] = 0xFF;
    PieceSource source(packed, 0, 4096);
    InflateStream s;
    ASSERT_TRUE(s.begin(c.algorithm, nullptr, 0, &source));
    Bytes out = readAll(s, 4096);
    EXPECT_EQ(s.state(), InflateStream::State::Failed);
    EXPECT_STREQ(s.reason(), c.reason);
    EXPECT_EQ(s.decompressed(), out.size());
    if (c.prefixOut) {
        EXPECT_GT(out.size(), 0u);
        EXPECT_LT(out.size(), plain.size());
        EXPECT_EQ(memcmp(out.data(), plain.data(), out.size()), 0);
    }
    EXPECT_EQ(s.read(out.data(), 1), 0u); // stays failed
}

const char* const ENDED_EARLY = "the compressed data ended before the end of the stream";

INSTANTIATE_TEST_SUITE_P(
    Inflate, BrokenStreamTest,
    testing::Values(BrokenCase{"deflate_truncated", 1, 0, ENDED_EARLY, true},
                    BrokenCase{"zlib_truncated", 2, 0, ENDED_EARLY, true},
                    BrokenCase{"bzip2_truncated", 3, 0, ENDED_EARLY, false},
                    BrokenCase{"zlib_corrupt", 2, 1, "incorrect data check", false},
                    BrokenCase{"bzip2_corrupt", 3, 1, "bzip2 data integrity error", false},
                    BrokenCase{"deflate_bad_block_type", 1, 2, "invalid block type", false},
                    BrokenCase{"zlib_bad_header", 2, 2, "incorrect header check", false},
                    BrokenCase{"bzip2_bad_magic", 3, 2, "not bzip2 data (bad magic)", false}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

TEST(InflateStream, RefusesUnknownAlgorithms) {
    InflateStream s;
    EXPECT_FALSE(InflateStream::supported(4));
    EXPECT_FALSE(s.begin(110, nullptr, 0, nullptr));
    EXPECT_EQ(s.read(nullptr, 10), 0u);
}

// One object serves packet after packet, switching algorithms, each from a fresh start.
TEST(InflateStream, ServesOnePacketAfterAnother) {
    Bytes plain = plainText();
    InflateStream s;
    for (unsigned algorithm : {3u, 1u, 2u, 3u, 0u, 2u, 1u}) {
        Bytes packed = compressedBytes(algorithm, plain);
        PieceSource source(packed, 0, 20000);
        ASSERT_TRUE(s.begin(algorithm, nullptr, 0, &source));
        EXPECT_TRUE(readAll(s, 5000) == plain) << algorithm;
        EXPECT_EQ(s.state(), InflateStream::State::Ended) << algorithm;
    }
}

} // namespace
