// The output sink of a run: one append per print, never more than 1023 characters.
#include <gtest/gtest.h>

#include "run/dump_data.h"

namespace {

// Keeps each append call as a separate piece, so tests can count the calls as well as check the
// text.
class CountingSink : public OutputSink {
  public:
    void append(const char* text, size_t n) override { pieces.emplace_back(text, n); }
    std::vector<std::string> pieces;
};

TEST(Print, AppendsEachTextOnce) {
    CountingSink sink;
    CQORDumpData mapper(sink);
    mapper.print("Packet: length %d\n", 300);
    mapper.print("a piece");
    ASSERT_EQ(sink.pieces.size(), 2u);
    EXPECT_EQ(sink.pieces[0], "Packet: length 300\n");
    EXPECT_EQ(sink.pieces[1], "a piece");
}

TEST(Print, LongTextIsCutAndKeepsItsLineFeed) {
    CountingSink sink;
    CQORDumpData mapper(sink);
    std::string big(5000, 'x');
    mapper.print("%s\n", big.c_str());
    mapper.print("%s", big.c_str());
    ASSERT_EQ(sink.pieces.size(), 2u);
    // The cut keeps the final line feed inside the 1023 characters: 1022 x's plus "\n". Without a
    // line feed the piece is 1023 x's.
    EXPECT_EQ(sink.pieces[0], std::string(1022, 'x') + "\n");
    EXPECT_EQ(sink.pieces[1], std::string(1023, 'x'));
}

} // namespace
