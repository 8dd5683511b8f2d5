// The tag list's entries and the tag boxes of the "Data Options" group.
#pragma once

#include <cstdint>

#include <QString>

struct TagListEntry {
    const char* text;
    uint32_t value;
};

struct TagBoxInfo {
    int tag;
    int controlId;
    int x, y, width, height; // dialog units
    bool comboTypo;          // its error message spells "COmbob Box"
};

constexpr int TAG_LIST_ENTRIES = 24;
constexpr int TAG_BOX_COUNT = 21;

constexpr int ENTRY_NO_TAGS = 0;
constexpr int ENTRY_ALL = 22;
constexpr int ENTRY_MULTIPLE = 23;

constexpr uint32_t TAGS_NONE = 0;
constexpr uint32_t TAGS_ALL = 0xFFFFFF;
constexpr uint32_t TAGS_MULTIPLE = 0x1000000; // two or more boxes are checked
constexpr uint32_t TAG_BOX_BITS = 0x1FFFFF;   // bits 0 to 20, one per box

// In list order; entry 1 + b belongs to box b.
extern const TagListEntry TAG_LIST[TAG_LIST_ENTRIES];
// In box order: Tag 1 to 14, 17 to 19, 60 to 63. Box b stands for bit b of the set.
extern const TagBoxInfo TAG_BOXES[TAG_BOX_COUNT];

inline int entryOfBox(int box) {
    return box + 1;
}
QString tagBoxLabel(int box);
// The packet name of a box's entry: its text after "- ".
QString tagBoxPacketName(int box);
QString tagBoxErrorMessage(int box);
