// The fast formatter writes exactly what vsnprintf writes.
#include <gtest/gtest.h>

#include <cstdarg>
#include <climits>
#include <random>
#include <string>

#include "run/text_format.h"

namespace {

std::string fast(size_t size, const char* format, ...) {
    // Filling with '#' exposes any byte written past the terminator as well as any left unwritten.
    // Returning the count with the whole buffer lets SAME compare the return value, the text and
    // the untouched tail at once.
    std::string out(size, '#');
    va_list args;
    va_start(args, format);
    int n = formatText(out.data(), size, format, args);
    va_end(args);
    return std::to_string(n) + ":" + out;
}

std::string reference(size_t size, const char* format, ...) {
    std::string out(size, '#');
    va_list args;
    va_start(args, format);
    int n = vsnprintf(out.data(), size, format, args);
    va_end(args);
    return std::to_string(n) + ":" + out;
}

// Both sides get the same arguments, evaluated separately. The arguments here have no side
// effects.
#define SAME(size, ...) EXPECT_EQ(fast(size, __VA_ARGS__), reference(size, __VA_ARGS__))

TEST(TextFormat, IntegerConversionsMatchTheCLibrary) {
    // A fixed seed makes the random values identical on every run.
    std::mt19937_64 rng(42);
    const long long edges[] = {0, 1, -1, 9, 10, 255, 256, 65535, 65536, INT_MAX, INT_MIN,
                               static_cast<long long>(UINT_MAX), LLONG_MAX, LLONG_MIN};
    std::vector<long long> values(std::begin(edges), std::end(edges));
    for (int i = 0; i < 200; ++i)
        values.push_back(static_cast<long long>(rng()) >> (rng() % 64));
    for (long long v : values) {
        // Narrowing v gives each length modifier an argument of its own type.
        int i = static_cast<int>(v);
        unsigned u = static_cast<unsigned>(v);
        SAME(64, "%d|% 2d|%5d|%-5d|%05d|%+d|%.3d|%.0d|%i|%iU", i, i, i, i, i, i, i, i, i, i);
        SAME(64, "%u|%5u|%x|%X|%08X|%#x|%02X|%.0u", u, u, u, u, u, u, u, u);
        // hh and h get an int, which the formatter must narrow to char or short, as the C library
        // does.
        SAME(64, "%02hhX|%hhx|%hhd|%04hX|%hd|%hu", i, i, i, i, i, i);
        SAME(64, "%lld|%llu|%llx|%ld|%lu|%zu", v, static_cast<unsigned long long>(v), v, long(v),
             static_cast<unsigned long>(v), static_cast<size_t>(v));
    }
}

TEST(TextFormat, StringsCharactersAndLiterals) {
    SAME(64, "%s|%20s|%-6s|%.2s|%c|%3c|%%|plain", "ASCII", "EBCDIC", "ab", "xyz", 'q', 'r');
    SAME(64, "%s\n", "");
    // With size 8 the text is cut to 7 characters plus NUL, and the return value still counts the
    // full length.
    SAME(8, "%s and more", "a long text that is cut");
    // Only the terminator fits, yet the return value is 5.
    SAME(1, "%d", 12345);
    SAME(64, "Timestamp % 2d %s %d %s %02d:%02d:%02d\n", 1, "January", 1970, "Thursday", 0, 0, 0);
}

TEST(TextFormat, UnusualConversionsFallBackToTheCLibrary) {
    SAME(64, "%5.2f|%e|%p", 3.14159, 1e10, static_cast<void*>(nullptr));
    SAME(64, "%*d|%-*s|", 6, 42, 4, "x");
    SAME(64, "%05s|%05c|%lc", "ab", 'z', L'w');
}

} // namespace
