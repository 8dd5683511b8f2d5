// The reads of the input stream under the block and line reads: the octets that type
// detection held come first, then the stream itself.
#pragma once

#include <cstddef>

#include "run/records.h"

// fread of `size` octets of size 1 from ir.file, preceded by the held octets.
size_t readBlock(InputRecord& ir, void* dest, size_t size);

// fgets of at most size - 1 characters from ir.file, preceded by the held octets.
char* readLine(InputRecord& ir, char* dest, int size);

// Keeps the first n octets of `sample` for the reads that follow.
void holdOctets(InputRecord& ir, const char* sample, size_t n);
