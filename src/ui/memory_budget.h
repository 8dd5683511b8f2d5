// How much map the results view may take: a share of the machine's physical memory, so that
// no input can make the dialog exhaust it.
#pragma once

#include <cstdint>

// The most octets of map (UTF-8) one run may put into the view.
uint64_t viewMapLimit();
