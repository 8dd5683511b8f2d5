// The selected-tag set: one bit per tag box of the dialog, which the CLI's --tags list fills the
// same way, and the marks the run keeps beside the boxes in PacketRecord::tagSelection.
#pragma once

#include <cstdint>

// Box b stands for bit b of the set: tags 1 to 14, 17 to 19 and 60 to 63, in this order.
constexpr int TAG_BOX_COUNT = 21;

constexpr uint32_t TAGS_NONE = 0;
constexpr uint32_t TAG_BOX_BITS = 0x1FFFFF;    // bits 0 to 20, one per box
constexpr uint32_t TAG_BITS_1_TO_19 = 0x1FFFF; // bits 0 to 16: every box from tag 1 to 19
constexpr uint32_t TAGS_ALL = 0xFFFFFF;        // the list's "ALL" entry
constexpr uint32_t TAGS_MULTIPLE = 1u << 24;   // two or more boxes are checked
// What the run copies of the set: every box, but not the "multiple" mark, whose bit the run
// gives to TAG_ALL_SELECTED.
constexpr uint32_t TAG_SET_COPY_MASK = 0x00FFFFFF;

// Marks of PacketRecord::tagSelection.
constexpr uint32_t TAG_ALL_SELECTED = 1u << 24; // every box from tag 1 to 19 is checked
constexpr uint32_t TAG_DUMPED = 1u << 25;       // the current packet's dump has begun

// The box of a tag, or -1 when no box has that tag.
constexpr int tagBoxOf(int tag) {
    if (tag >= 1 && tag <= 14)
        return tag - 1;
    if (tag >= 17 && tag <= 19)
        return tag - 3;
    if (tag >= 60 && tag <= 63)
        return tag - 43;
    return -1;
}

// The bit of the set that stands for a tag's box, or 0 when no box has that tag.
constexpr uint32_t tagBoxBit(int tag) {
    int box = tagBoxOf(tag);
    return box < 0 ? 0 : 1u << box;
}

// Whether a set (or a packet record's tagSelection) has a tag's box checked.
constexpr bool tagInSet(uint32_t set, int tag) {
    return (set & tagBoxBit(tag)) != 0;
}

static_assert(tagBoxBit(19) << 1 == tagBoxBit(60) && tagBoxBit(63) << 1 == TAG_BOX_BITS + 1);
static_assert(2 * tagBoxBit(19) - 1 == TAG_BITS_1_TO_19);
