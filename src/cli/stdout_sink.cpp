#include "cli/stdout_sink.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

// Length of the valid UTF-8 sequence at s (at most n bytes), or 0 when it is not valid.
size_t utf8Sequence(const unsigned char* s, size_t n) {
    unsigned char c = s[0];
    size_t len;
    uint32_t min;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    if (len > n)
        return 0;
    uint32_t cp = c & (0x7F >> len);
    for (size_t i = 1; i < len; ++i) {
        if ((s[i] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (s[i] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

size_t escapeByte(unsigned char c, char* out) {
    static const char digits[] = "0123456789abcdef";
    out[0] = '\\';
    out[1] = 'x';
    out[2] = digits[c >> 4];
    out[3] = digits[c & 0x0F];
    return 4;
}

// U+202A to U+202E and U+2066 to U+2069 in UTF-8: embeddings, overrides and isolates.
bool isBidiControl(const unsigned char* s, size_t len) {
    if (len != 3 || s[0] != 0xE2)
        return false;
    return (s[1] == 0x80 && s[2] >= 0xAA && s[2] <= 0xAE) ||
           (s[1] == 0x81 && s[2] >= 0xA6 && s[2] <= 0xA9);
}

size_t escapeBidiControl(const unsigned char* s, char* out) {
    static const char digits[] = "0123456789abcdef";
    uint32_t cp = ((s[0] & 0x0Fu) << 12) | ((s[1] & 0x3Fu) << 6) | (s[2] & 0x3Fu);
    out[0] = '\\';
    out[1] = 'u';
    for (int k = 0; k < 4; ++k)
        out[2 + k] = digits[(cp >> (12 - 4 * k)) & 0x0F];
    return 6;
}

} // namespace

size_t escapeControlCharacters(const char* text, size_t n, char* out) {
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    size_t o = 0;
    for (size_t i = 0; i < n;) {
        unsigned char c = s[i];
        if (c < 0x80) {
            // A carriage return shows as itself only as the first half of a line break: alone
            // it would send the cursor back over the line.
            bool lineBreak = c == '\n' || (c == '\r' && i + 1 < n && s[i + 1] == '\n');
            if (c < 0x20 && c != '\t' && !lineBreak)
                o += escapeByte(c, out + o);
            else
                out[o++] = static_cast<char>(c);
            ++i;
            continue;
        }
        size_t len = utf8Sequence(s + i, n - i);
        bool c1 = len == 2 && c == 0xC2 && s[i + 1] <= 0x9F;
        if (len == 0 || c1) {
            size_t bad = len == 0 ? 1 : len;
            for (size_t k = 0; k < bad; ++k)
                o += escapeByte(s[i + k], out + o);
            i += bad;
            continue;
        }
        if (isBidiControl(s + i, len))
            o += escapeBidiControl(s + i, out + o);
        else {
            memcpy(out + o, s + i, len);
            o += len;
        }
        i += len;
    }
    return o;
}

void StdoutSink::append(const char* text, size_t n) {
    if (!escapeControls_) {
        put(text, n);
        return;
    }
    // A carriage return at the end of the last append is a line break only if this one
    // starts with a line feed.
    if (heldCr_) {
        heldCr_ = false;
        if (n > 0 && text[0] == '\n')
            put("\r", 1);
        else
            put("\\x0d", 4);
    }
    if (n > 0 && text[n - 1] == '\r') {
        heldCr_ = true;
        --n;
    }
    // A print is at most 1023 characters; escape in pieces so the scratch stays small.
    char scratch[4 * 1024];
    while (n > 0) {
        size_t piece = n < 1024 ? n : 1024;
        // Do not split a UTF-8 sequence, or a carriage return from its line feed, between
        // pieces.
        while (piece < n && piece > 1020 &&
               (static_cast<unsigned char>(text[piece]) & 0xC0) == 0x80)
            --piece;
        if (piece < n && text[piece - 1] == '\r')
            --piece;
        put(scratch, escapeControlCharacters(text, piece, scratch));
        text += piece;
        n -= piece;
    }
}

void StdoutSink::put(const char* text, size_t n) {
    if (used_ + n > sizeof buffer_) {
        write(buffer_, used_);
        used_ = 0;
    }
    if (n > sizeof buffer_) {
        write(text, n);
        return;
    }
    memcpy(buffer_ + used_, text, n);
    used_ += n;
}

void StdoutSink::write(const char* text, size_t n) {
    if (n == 0 || failed_)
        return;
    if (fwrite(text, 1, n, out_) != n) {
        failed_ = true;
        if (writeFailed_)
            writeFailed_(errno);
    }
}

void StdoutSink::flush() {
    if (heldCr_) {
        heldCr_ = false;
        put("\\x0d", 4);
    }
    write(buffer_, used_);
    used_ = 0;
    if (!failed_ && fflush(out_) != 0) {
        failed_ = true;
        if (writeFailed_)
            writeFailed_(errno);
    }
}
