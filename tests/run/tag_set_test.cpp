// The selected-tag set's layout: which bit stands for which tag's box.
#include <gtest/gtest.h>

#include "run/tag_set.h"

namespace {

// A tag number and the bit of its box, or 0 for a tag that has no box.
struct BoxCase {
    int tag;
    uint32_t bit;
};

class TagBoxBit : public testing::TestWithParam<BoxCase> {};

TEST_P(TagBoxBit, IsTheBitOfTheTagsBox) {
    EXPECT_EQ(tagBoxBit(GetParam().tag), GetParam().bit);
    // A tag is in the full box set exactly when it has a box bit.
    EXPECT_EQ(tagInSet(TAG_BOX_BITS, GetParam().tag), GetParam().bit != 0);
}

// Tags 1-14 take bits 0-13 (tag 14 gives 0x2000). Tags 15 and 16 have no box. Tags 17-19 take bits
// 14-16, and tags 60-63 take bits 17-20 (tag 63 gives 0x100000). -1, 0, 20, 59 and 64 give 0.
INSTANTIATE_TEST_SUITE_P(Layout, TagBoxBit,
                         testing::Values(BoxCase{-1, 0}, BoxCase{0, 0}, BoxCase{1, 0x1},
                                         BoxCase{2, 0x2}, BoxCase{13, 0x1000}, BoxCase{14, 0x2000},
                                         BoxCase{15, 0}, BoxCase{16, 0}, BoxCase{17, 0x4000},
                                         BoxCase{19, 0x10000}, BoxCase{20, 0}, BoxCase{59, 0},
                                         BoxCase{60, 0x20000}, BoxCase{63, 0x100000},
                                         BoxCase{64, 0}));

TEST(TagSet, EveryBoxHasItsOwnBit) {
    // The boxes in order: tagBoxOf must return each tag's position in this list.
    const int tags[TAG_BOX_COUNT] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                     12, 13, 14, 17, 18, 19, 60, 61, 62, 63};
    uint32_t all = 0;
    for (int b = 0; b < TAG_BOX_COUNT; ++b) {
        EXPECT_EQ(tagBoxOf(tags[b]), b);
        all |= tagBoxBit(tags[b]);
    }
    // OR-ing every box's bit must give TAG_BOX_BITS, so the mask holds no bit without a box.
    EXPECT_EQ(all, TAG_BOX_BITS);
    // The copy mask and the several-tags mark share no bit.
    EXPECT_EQ(TAG_SET_COPY_MASK & TAGS_MULTIPLE, 0u);
}

} // namespace
