#include "run/text_format.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Writes up to size - 1 characters and counts all of them, as snprintf does.
struct Writer {
    char* out;
    size_t size;
    size_t pos = 0;

    size_t room() const { return pos + 1 < size ? size - 1 - pos : 0; }
    void put(char c) {
        if (pos + 1 < size)
            out[pos] = c;
        ++pos;
    }
    void put(const char* s, size_t n) {
        if (n == 0)
            return;
        size_t r = room();
        size_t k = n < r ? n : r;
        if (k <= 16) {
            // Most pieces are a few characters: a plain loop beats a library call.
            for (size_t i = 0; i < k; ++i)
                out[pos + i] = s[i];
        } else {
            memcpy(out + pos, s, k);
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
    void finish() {
        if (size > 0)
            out[pos < size ? pos : size - 1] = '\0';
    }
};

struct Spec {
    bool left = false, zero = false, space = false, plus = false, alt = false;
    int width = 0;
    int precision = -1;
};

void putPadded(Writer& w, const Spec& spec, const char* prefix, size_t prefixLen,
               const char* digits, size_t digitLen) {
    size_t zeros = 0;
    if (spec.precision >= 0 && static_cast<size_t>(spec.precision) > digitLen)
        zeros = static_cast<size_t>(spec.precision) - digitLen;
    size_t body = prefixLen + zeros + digitLen;
    size_t pad = spec.width > 0 && static_cast<size_t>(spec.width) > body
                     ? static_cast<size_t>(spec.width) - body
                     : 0;
    if (spec.zero && !spec.left && spec.precision < 0) {
        zeros += pad;
        pad = 0;
    }
    if (!spec.left)
        w.fill(' ', pad);
    w.put(prefix, prefixLen);
    w.fill('0', zeros);
    w.put(digits, digitLen);
    if (spec.left)
        w.fill(' ', pad);
}

void putInteger(Writer& w, const Spec& spec, bool isSigned, bool negative, unsigned long long v,
                char conv) {
    char digits[24];
    size_t n = 0;
    char tmp[24];
    if (conv == 'x' || conv == 'X') {
        const char* set = conv == 'x' ? "0123456789abcdef" : "0123456789ABCDEF";
        do {
            tmp[n++] = set[v & 15];
            v >>= 4;
        } while (v != 0);
    } else {
        do {
            tmp[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v != 0);
    }
    bool zeroValue = n == 1 && tmp[0] == '0';
    if (zeroValue && spec.precision == 0)
        n = 0;
    for (size_t i = 0; i < n; ++i)
        digits[i] = tmp[n - 1 - i];

    char prefix[2];
    size_t prefixLen = 0;
    if (isSigned) {
        if (negative)
            prefix[prefixLen++] = '-';
        else if (spec.plus)
            prefix[prefixLen++] = '+';
        else if (spec.space)
            prefix[prefixLen++] = ' ';
    } else if (spec.alt && !zeroValue && (conv == 'x' || conv == 'X')) {
        prefix[prefixLen++] = '0';
        prefix[prefixLen++] = conv;
    }
    putPadded(w, spec, prefix, prefixLen, digits, n);
}

} // namespace

int formatText(char* out, size_t size, const char* format, va_list args) {
    va_list original;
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
        Spec spec;
        for (;; ++p) {
            if (*p == '-')
                spec.left = true;
            else if (*p == '0')
                spec.zero = true;
            else if (*p == ' ')
                spec.space = true;
            else if (*p == '+')
                spec.plus = true;
            else if (*p == '#')
                spec.alt = true;
            else
                break;
        }
        bool unsupported = false;
        while (*p >= '0' && *p <= '9')
            spec.width = spec.width * 10 + (*p++ - '0');
        if (*p == '.') {
            ++p;
            spec.precision = 0;
            while (*p >= '0' && *p <= '9')
                spec.precision = spec.precision * 10 + (*p++ - '0');
        }
        if (*p == '*' || spec.width > 4096 || spec.precision > 4096)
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
                v = va_arg(args, ptrdiff_t);
                break;
            default:
                v = va_arg(args, int);
                break;
            }
            unsigned long long magnitude =
                v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
            putInteger(w, spec, true, v < 0, magnitude, 'd');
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
            putInteger(w, spec, false, false, v, conv);
            break;
        }
        case 'c': {
            if (length != 0 || spec.zero) {
                unsupported = true;
                break;
            }
            char c = static_cast<char>(va_arg(args, int));
            Spec s = spec;
            s.zero = false;
            s.precision = -1;
            putPadded(w, s, nullptr, 0, &c, 1);
            break;
        }
        case 's': {
            if (length != 0 || spec.zero) {
                unsupported = true;
                break;
            }
            const char* s = va_arg(args, const char*);
            if (s == nullptr) {
                unsupported = true;
                break;
            }
            size_t n = spec.precision >= 0 ? strnlen(s, static_cast<size_t>(spec.precision))
                                           : strlen(s);
            Spec sp = spec;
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
    return w.pos > 0x7FFFFFFF ? -1 : static_cast<int>(w.pos);
}
