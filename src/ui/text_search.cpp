#include "ui/text_search.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool asciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool matchesAt(QStringView text, QStringView needle, qsizetype pos, Qt::CaseSensitivity cs) {
    return text.mid(pos, needle.size()).compare(needle, cs) == 0;
}

// The first position at or after `from` (and before `last`) whose character is `lower` once
// ASCII letters are folded to lower case: c | 0x20 folds 'A'-'Z' and leaves 'a'-'z' alone.
qsizetype nextFolded(const char16_t* data, qsizetype from, qsizetype last, char16_t lower) {
    qsizetype i = from;
#if defined(__SSE2__)
    const __m128i fold = _mm_set1_epi16(0x20);
    const __m128i want = _mm_set1_epi16(static_cast<short>(lower));
    for (; i + 8 <= last; i += 8) {
        __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_or_si128(chars, fold), want));
        if (mask != 0)
            return i + __builtin_ctz(static_cast<unsigned>(mask)) / 2;
    }
#endif
    for (; i < last; ++i)
        if ((data[i] | 0x20) == lower)
            return i;
    return -1;
}

} // namespace

qsizetype findForward(QStringView text, QStringView needle, qsizetype from,
                      Qt::CaseSensitivity cs) {
    if (needle.isEmpty() || from < 0 || from + needle.size() > text.size())
        return -1;
    const char16_t first = needle.utf16()[0];
    if (cs == Qt::CaseSensitive || !asciiLetter(first))
        return text.indexOf(needle, from, cs);
    // The first character may match in either case: candidates first, then the whole needle.
    const char16_t* data = text.utf16();
    const qsizetype last = text.size() - needle.size() + 1;
    const char16_t lower = static_cast<char16_t>(first | 0x20);
    for (qsizetype pos = nextFolded(data, from, last, lower); pos >= 0;
         pos = nextFolded(data, pos + 1, last, lower)) {
        if (matchesAt(text, needle, pos, cs))
            return pos;
    }
    return -1;
}

qsizetype findBackward(QStringView text, QStringView needle, qsizetype to, Qt::CaseSensitivity cs) {
    if (needle.isEmpty() || to > text.size() || to < needle.size())
        return -1;
    return text.first(to).lastIndexOf(needle, to - needle.size(), cs);
}
