/*
 * Converts between UTF-16 and UTF-8, replacing each malformed sequence with one U+FFFD. The
 * optional `exact` flag is cleared when any replacement happened, so a caller can tell whether the
 * text survived unchanged.
 */
#include "platform/utf16.h"

#include <cstdint>

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

// Takes a code point up to 0x10FFFF and writes 1 to 4 octets: U+00E9 gives C3 A9.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // Above 0xFFFF, the 20 bits left after subtracting 0x10000 split into two 10-bit halves:
        // U+1F600 gives D83D DE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 | (c >> 10));
        out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
    }
}

bool isHigh(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool isLow(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

} // namespace

std::string utf16ToUtf8(std::u16string_view text, bool* exact) {
    std::string out;
    out.reserve(text.size());
    bool ok = true;
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t u = text[i];
        // A high surrogate followed by a low one joins into one code point. A surrogate without
        // its partner becomes one U+FFFD and clears ok.
        if (isHigh(u) && i + 1 < text.size() && isLow(text[i + 1])) {
            appendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (isHigh(u) || isLow(u)) {
            appendUtf8(out, REPLACEMENT);
            ok = false;
        } else {
            appendUtf8(out, u);
        }
    }
    if (exact)
        *exact = ok;
    return out;
}

std::u16string utf8ToUtf16(std::string_view text, bool* exact) {
    std::u16string out;
    out.reserve(text.size());
    bool ok = true;
    size_t i = 0;
    while (i < text.size()) {
        uint8_t b = static_cast<uint8_t>(text[i]);
        size_t n;
        char32_t c;
        char32_t min;
        if (b < 0x80) {
            out += static_cast<char16_t>(b);
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            n = 1, c = b & 0x1F, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            n = 2, c = b & 0x0F, min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            n = 3, c = b & 0x07, min = 0x10000;
        } else {
            // A stray continuation octet, or a lead from 0xF8 up, is replaced alone, and reading
            // goes on at the next octet.
            out += static_cast<char16_t>(REPLACEMENT);
            ok = false;
            ++i;
            continue;
        }
        size_t j = 1;
        // The loop stops early at an octet that is not a continuation or at the end of the text,
        // leaving j at most n.
        for (; j <= n && i + j < text.size(); ++j) {
            uint8_t t = static_cast<uint8_t>(text[i + j]);
            if ((t & 0xC0) != 0x80)
                break;
            c = (c << 6) | (t & 0x3F);
        }
        // A truncated sequence, an overlong one (C0 80 gives 0, below 0x80), a value beyond
        // 0x10FFFF and a surrogate each become one U+FFFD. Example: E2 82 41 gives U+FFFD, then
        // 'A' is read normally.
        if (j <= n || c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out += static_cast<char16_t>(REPLACEMENT);
            ok = false;
            i += j; // skip the lead and the continuation octets that belonged to it
            continue;
        }
        appendUtf16(out, c);
        i += n + 1;
    }
    if (exact)
        *exact = ok;
    return out;
}
