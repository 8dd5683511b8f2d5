#include "ui/memory_budget.h"

#include <unistd.h>

namespace {

// The view may take a quarter of physical memory. It holds about 1.2 octets for each octet of
// map while every character is below U+0100 (one octet each and the line index), but a single
// character beyond that widens the whole text to UTF-16, a little over 2 octets each; the limit
// counts that worst case (2.5 with the pieces in flight), so it holds for any map.
constexpr uint64_t SHARE_DIVISOR = 4;
constexpr uint64_t VIEW_OCTETS_PER_MAP_OCTET_X10 = 25;
constexpr uint64_t UNKNOWN_MEMORY = uint64_t{2} << 30;

} // namespace

uint64_t viewMapLimit() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    uint64_t physical = pages > 0 && pageSize > 0
                            ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize)
                            : UNKNOWN_MEMORY;
    return physical / SHARE_DIVISOR * 10 / VIEW_OCTETS_PER_MAP_OCTET_X10;
}
