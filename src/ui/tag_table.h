// The tag list's entries and the tag boxes of the "Data Options" group.
#pragma once

#include <cstdint>

#include <QString>

#include "run/tag_set.h"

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

constexpr int ENTRY_NO_TAGS = 0;
constexpr int ENTRY_ALL = 22;
constexpr int ENTRY_MULTIPLE = 23;

// In list order; entry 1 + b belongs to box b.
extern const TagListEntry TAG_LIST[TAG_LIST_ENTRIES];
// In box order (run/tag_set.h): box b stands for bit b of the set.
extern const TagBoxInfo TAG_BOXES[TAG_BOX_COUNT];

inline int entryOfBox(int box) {
    return box + 1;
}
QString tagBoxLabel(int box);
// The packet name of a box's entry: its text after "- ".
QString tagBoxPacketName(int box);
QString tagBoxErrorMessage(int box);
