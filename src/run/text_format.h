// A fast printf for the map's formats: the same text as vsnprintf for the conversions the map
// uses (d i u x X c s % with flags, width, precision and hh h l ll z), falling back to
// vsnprintf for anything else.
#pragma once

#include <cstdarg>
#include <cstddef>

// Formats into out (size bytes, terminator included) and returns the length of the whole
// text, as vsnprintf does; a negative result means a formatting error.
int formatText(char* out, size_t size, const char* format, va_list args);
