// Maps arbitrary bytes through the real mapping run, as the fuzz targets and the regression
// replay do.
#pragma once

#include <cstddef>
#include <cstdint>

// The first octet chooses the options (dump index, all tags or none, debug traces, and bit 6 the
// newer formats); the rest
// is the file, read with the file-type index given (0 dynamic, 1 binary, 2 armor, 3 hex).
// Returns the number of bytes of map written.
size_t mapFuzzInput(const uint8_t* data, size_t size, int fileTypeIndex);

class OutputSink;
// The same, with the map written to `sink` (the regression replay reads it).
void mapFuzzInput(const uint8_t* data, size_t size, int fileTypeIndex, OutputSink& sink);
