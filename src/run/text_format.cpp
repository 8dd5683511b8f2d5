/*
 * Formats printf-style text into a fixed buffer under snprintf's contract: at most size - 1
 * characters and a terminator are stored, and the full length is returned. formatText handles
 * plain %s, %d and %u directly. It then handles flags, width, precision and the hh, h, l, ll and z
 * lengths for d, i, u, x, X, c and s through Writer, which counts every character but stores only
 * what fits. Anything else, including *, widths or precisions over 4096 and null strings, makes it
 * start over with vsnprintf on a saved copy of the arguments.
 */
#include "run/text_format.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Copies n bytes with a few word moves instead of a library call; n is usually short.
inline void copyShort(char* dst, const char* src, size_t n) {
    // For 8 to 15 bytes, two 8-byte moves that overlap in the middle cover the range: n = 11
    // copies bytes 0 to 7 and 3 to 10.
    if (n >= 16) {
        memcpy(dst, src, n);
    } else if (n >= 8) {
        uint64_t a, b;
        memcpy(&a, src, 8);
        memcpy(&b, src + n - 8, 8);
        memcpy(dst, &a, 8);
        memcpy(dst + n - 8, &b, 8);
    } else if (n >= 4) {
        uint32_t a, b;
        memcpy(&a, src, 4);
        memcpy(&b, src + n - 4, 4);
        memcpy(dst, &a, 4);
        memcpy(dst + n - 4, &b, 4);
    } else {
        for (size_t i = 0; i < n; ++i)
            dst[i] = src[i];
    }
}

// Writes up to size - 1 characters and counts all of them, as snprintf does.
struct Writer {
    char* out;
    size_t size;
    size_t pos = 0;

    // One byte is kept for the terminator: with size 8 and pos 5, room is 2.
    size_t room() const { return pos + 1 < size ? size - 1 - pos : 0; }
    void put(char c) {
        if (pos + 1 < size)
            out[pos] = c;
        ++pos;
    }
    void put(const char* s, size_t n) {
        // pos + n < size means the whole text and a terminator fit; otherwise only the room left
        // is copied, but pos still advances by n so that the return value counts the cut text.
        if (pos + n < size) {
            copyShort(out + pos, s, n);
        } else {
            size_t r = room();
            if (r > 0)
                memcpy(out + pos, s, n < r ? n : r);
        }
        pos += n;
    }
    void fill(char c, size_t n) {
        if (n == 0)
            return;
        size_t r = room();
        memset(out + pos, c, n < r ? n : r);
        pos += n;
    }
    // With size 8 and 10 characters written, the terminator lands at out[7] while pos stays 10.
    void finish() {
        if (size > 0)
            out[pos < size ? pos : size - 1] = '\0';
    }
};

struct FieldFormat {
    bool left = false, zero = false, space = false, plus = false, alt = false;
    int width = 0;
    int precision = -1;
};

void putPadded(Writer& w, const FieldFormat& field, const char* prefix, size_t prefixLen,
               const char* digits, size_t digitLen) {
    size_t zeros = 0;
    if (field.precision >= 0 && static_cast<size_t>(field.precision) > digitLen)
        zeros = static_cast<size_t>(field.precision) - digitLen;
    size_t body = prefixLen + zeros + digitLen;
    size_t pad = field.width > 0 && static_cast<size_t>(field.width) > body
                     ? static_cast<size_t>(field.width) - body
                     : 0;
    // The 0 flag turns padding into zeros only when the field is right-aligned and has no
    // precision: %08d of -42 gives -0000042, and %5.3d of 7 gives two spaces, then 007.
    if (field.zero && !field.left && field.precision < 0) {
        zeros += pad;
        pad = 0;
    }
    if (!field.left)
        w.fill(' ', pad);
    w.put(prefix, prefixLen);
    w.fill('0', zeros);
    w.put(digits, digitLen);
    if (field.left)
        w.fill(' ', pad);
}

void putInteger(Writer& w, const FieldFormat& field, bool isSigned, bool negative,
                unsigned long long v, char conv) {
    // Digits are written backwards from the end of the buffer.
    char buffer[24];
    // 24 bytes hold the 20 decimal digits of the largest unsigned long long.
    char* end = buffer + sizeof buffer;
    char* d = end;
    if (conv == 'x' || conv == 'X') {
        const char* set = conv == 'x' ? "0123456789abcdef" : "0123456789ABCDEF";
        do {
            *--d = set[v & 15];
            v >>= 4;
        } while (v != 0);
    } else {
        do {
            *--d = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v != 0);
    }
    bool zeroValue = end - d == 1 && *d == '0';
    // A zero with precision 0 prints no digits, so %.0d of 0 leaves only padding and any sign.
    if (zeroValue && field.precision == 0)
        d = end;

    char prefix[2];
    size_t prefixLen = 0;
    if (isSigned) {
        if (negative)
            prefix[prefixLen++] = '-';
        else if (field.plus)
            prefix[prefixLen++] = '+';
        else if (field.space)
            prefix[prefixLen++] = ' ';
    } else if (field.alt && !zeroValue && (conv == 'x' || conv == 'X')) {
        // The # prefix takes the case of the conversion, 0x or 0X, and is left off a zero.
        prefix[prefixLen++] = '0';
        prefix[prefixLen++] = conv;
    }
    size_t n = static_cast<size_t>(end - d);
    if (prefixLen == 0 && field.width == 0 && field.precision < 0)
        w.put(d, n);
    else
        putPadded(w, field, prefix, prefixLen, d, n);
}

} // namespace

int formatText(char* out, size_t size, const char* format, va_list args) {
    va_list original;
    // The copy keeps the arguments at their start, so a fallback can give vsnprintf the whole
    // format after the fast paths have consumed some of args.
    va_copy(original, args);
    Writer w{out, size};
    const char* p = format;
    while (*p != '\0') {
        const char* percent = strchr(p, '%');
        if (percent == nullptr) {
            w.put(p, strlen(p));
            break;
        }
        w.put(p, static_cast<size_t>(percent - p));
        p = percent;
        ++p; // '%'
        if (*p == '%') {
            w.put('%');
            ++p;
            continue;
        }
        // The plain conversions, without flags, width or length, are the common case.
        if (*p == 's') {
            const char* text = va_arg(args, const char*);
            // A null string sends the whole text to vsnprintf, which formats it again from the
            // start.
            if (text == nullptr) {
                int n = vsnprintf(out, size, format, original);
                va_end(original);
                return n;
            }
            w.put(text, strlen(text));
            ++p;
            continue;
        }
        if (*p == 'd' || *p == 'u') {
            char buffer[12];
            char* end = buffer + sizeof buffer;
            char* d = end;
            unsigned v;
            if (*p == 'd') {
                int i = va_arg(args, int);
                // Negating in unsigned arithmetic keeps the most negative int in range: for a
                // 32-bit int, -2147483648 gives a magnitude of 2147483648.
                v = i < 0 ? 0u - static_cast<unsigned>(i) : static_cast<unsigned>(i);
                do {
                    *--d = static_cast<char>('0' + v % 10);
                    v /= 10;
                } while (v != 0);
                if (i < 0)
                    *--d = '-';
            } else {
                v = va_arg(args, unsigned);
                do {
                    *--d = static_cast<char>('0' + v % 10);
                    v /= 10;
                } while (v != 0);
            }
            w.put(d, static_cast<size_t>(end - d));
            ++p;
            continue;
        }
        FieldFormat field;
        // Flags may come in any order and may repeat.
        for (;; ++p) {
            if (*p == '-')
                field.left = true;
            else if (*p == '0')
                field.zero = true;
            else if (*p == ' ')
                field.space = true;
            else if (*p == '+')
                field.plus = true;
            else if (*p == '#')
                field.alt = true;
            else
                break;
        }
        bool unsupported = false;
        while (*p >= '0' && *p <= '9')
            field.width = field.width * 10 + (*p++ - '0');
        // A dot without digits sets precision 0, so %.s prints nothing of its string.
        if (*p == '.') {
            ++p;
            field.precision = 0;
            while (*p >= '0' && *p <= '9')
                field.precision = field.precision * 10 + (*p++ - '0');
        }
        // A * width or precision, or one over 4096, is left to vsnprintf.
        if (*p == '*' || field.width > 4096 || field.precision > 4096)
            unsupported = true;
        int length = 0; // -2 hh, -1 h, 0 int, 1 l, 2 ll, 3 z
        if (p[0] == 'h' && p[1] == 'h') {
            length = -2;
            p += 2;
        } else if (*p == 'h') {
            length = -1;
            ++p;
        } else if (p[0] == 'l' && p[1] == 'l') {
            length = 2;
            p += 2;
        } else if (*p == 'l') {
            length = 1;
            ++p;
        } else if (*p == 'z') {
            length = 3;
            ++p;
        }
        char conv = *p;
        // At the end of the format p stays on the terminator, and the '\0' conversion falls to the
        // default case, so a trailing % goes to vsnprintf.
        if (conv != '\0')
            ++p;
        if (unsupported)
            conv = '?';
        switch (conv) {
        case 'd':
        case 'i': {
            long long v;
            switch (length) {
            case -2:
                v = static_cast<signed char>(va_arg(args, int));
                break;
            case -1:
                v = static_cast<short>(va_arg(args, int));
                break;
            case 1:
                v = va_arg(args, long);
                break;
            case 2:
                v = va_arg(args, long long);
                break;
            case 3:
                // With z, d and i read a ptrdiff_t, while u, x and X read a size_t.
                v = va_arg(args, ptrdiff_t);
                break;
            default:
                v = va_arg(args, int);
                break;
            }
            // The magnitude is taken in unsigned arithmetic, so the most negative long long does
            // not overflow.
            unsigned long long magnitude = v < 0 ? 0ull - static_cast<unsigned long long>(v)
                                                 : static_cast<unsigned long long>(v);
            putInteger(w, field, true, v < 0, magnitude, 'd');
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            unsigned long long v;
            switch (length) {
            case -2:
                v = static_cast<unsigned char>(va_arg(args, unsigned));
                break;
            case -1:
                v = static_cast<unsigned short>(va_arg(args, unsigned));
                break;
            case 1:
                v = va_arg(args, unsigned long);
                break;
            case 2:
                v = va_arg(args, unsigned long long);
                break;
            case 3:
                v = va_arg(args, size_t);
                break;
            default:
                v = va_arg(args, unsigned);
                break;
            }
            putInteger(w, field, false, false, v, conv);
            break;
        }
        case 'c': {
            // %lc and the 0 flag are left to vsnprintf.
            if (length != 0 || field.zero) {
                unsupported = true;
                break;
            }
            char c = static_cast<char>(va_arg(args, int));
            FieldFormat s = field;
            s.zero = false;
            s.precision = -1;
            putPadded(w, s, nullptr, 0, &c, 1);
            break;
        }
        case 's': {
            if (length != 0 || field.zero) {
                unsupported = true;
                break;
            }
            const char* s = va_arg(args, const char*);
            if (s == nullptr) {
                unsupported = true;
                break;
            }
            // With a precision, strnlen reads at most that many bytes, so the string need not be
            // terminated within them. The precision is then cleared so that putPadded adds no
            // zeros.
            size_t n =
                field.precision >= 0 ? strnlen(s, static_cast<size_t>(field.precision)) : strlen(s);
            FieldFormat sp = field;
            sp.precision = -1;
            putPadded(w, sp, nullptr, 0, s, n);
            break;
        }
        default:
            unsupported = true;
            break;
        }
        if (unsupported) {
            int n = vsnprintf(out, size, format, original);
            va_end(original);
            return n;
        }
    }
    va_end(original);
    w.finish();
    // A length beyond INT_MAX cannot be returned as an int, so -1 stands for it.
    return w.pos > 0x7FFFFFFF ? -1 : static_cast<int>(w.pos);
}
