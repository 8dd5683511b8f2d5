#include "ui/memory_budget.h"

#include <unistd.h>

namespace {

// The view may take a quarter of physical memory. It holds about 1.1 octets for each octet of
// map (the text one octet per character, or UTF-8 in a piece with characters beyond U+00FF,
// and a 4-octet start for each line); the limit counts 2.5, which still holds for a map of
// lines as short as three characters, with the pieces in flight.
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
