// The dump's ASCII and EBCDIC column tables.
#include <array>

#include "engine/mapper.h"

namespace {

constexpr std::array<char, 256> makeAsciiTable() {
    std::array<char, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[c] = (c >= 0x20 && c <= 0x7E) ? static_cast<char>(c) : '.';
    return t;
}

// Printable characters of EBCDIC code page 037 at their positions, except that the cent sign
// shows as '"', the not sign as '^' and the broken bar as 'j'; everything else is '.'.
constexpr std::array<char, 256> makeEbcdicTable() {
    std::array<char, 256> t{};
    for (auto& c : t)
        c = '.';
    auto run = [&t](int from, const char* chars) {
        for (int i = 0; chars[i] != '\0'; ++i)
            t[from + i] = chars[i];
    };
    t[0x40] = ' ';
    run(0x4A, "\"");
    run(0x4C, "<(+|");
    t[0x50] = '&';
    run(0x5A, "!$*);^");
    run(0x60, "-/");
    run(0x6A, "j,%_>?");
    run(0x79, "`:#@'=\"");
    run(0x81, "abcdefghi");
    run(0x91, "jklmnopqr");
    t[0xA1] = '~';
    run(0xA2, "stuvwxyz");
    t[0xC0] = '{';
    run(0xC1, "ABCDEFGHI");
    t[0xD0] = '}';
    run(0xD1, "JKLMNOPQR");
    t[0xE0] = '\\';
    run(0xE2, "STUVWXYZ");
    run(0xF0, "0123456789");
    return t;
}

} // namespace

const std::array<char, 256> BYTE_TO_PRINTABLE = makeAsciiTable();
const std::array<char, 256> EBCDIC_TO_PRINTABLE = makeEbcdicTable();
