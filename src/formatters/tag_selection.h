// Whether the user selected a tag for dumping: bits 0 to 13 of the selected-tag set stand for
// tags 1 to 14 and bits 14 to 16 for tags 17 to 19. Other tags have no box of their own.
#pragma once

#include "run/records.h"

static inline bool tagSelected(const PacketRecord& pr, int tag) {
    if (tag >= 1 && tag <= 14)
        return (pr.tagSelection >> (tag - 1)) & 1u;
    if (tag >= 17 && tag <= 19)
        return (pr.tagSelection >> (tag - 3)) & 1u;
    return false;
}
