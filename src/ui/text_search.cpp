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

// One character of the needle as the scan tests it: (c | fold) == want. An ASCII letter
// folds with 0x20 ('A'-'Z' to 'a'-'z'); any other character must be itself.
struct Probe {
    char16_t fold;
    char16_t want;
};

Probe probeFor(char16_t c) {
    return asciiLetter(c) ? Probe{0x20, static_cast<char16_t>(c | 0x20)} : Probe{0, c};
}

bool probeMatches(const char16_t* data, qsizetype i, Probe p0, Probe p1, bool two) {
    return (data[i] | p0.fold) == p0.want && (!two || (data[i + 1] | p1.fold) == p1.want);
}

// The first position at or after `from` (and before `last`) where the needle's first one or
// two characters stand, folded as their probes say; -1 when there is none.
qsizetype nextCandidate(const char16_t* data, qsizetype from, qsizetype last, Probe p0, Probe p1,
                        bool two) {
    qsizetype i = from;
#if defined(__SSE2__)
    const __m128i fold0 = _mm_set1_epi16(static_cast<short>(p0.fold));
    const __m128i want0 = _mm_set1_epi16(static_cast<short>(p0.want));
    const __m128i fold1 = _mm_set1_epi16(static_cast<short>(p1.fold));
    const __m128i want1 = _mm_set1_epi16(static_cast<short>(p1.want));
    // With two probes the second reads one character further: stay inside the text.
    const qsizetype stop = two ? last - 1 : last;
    for (; i + 8 <= stop; i += 8) {
        __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        __m128i hits = _mm_cmpeq_epi16(_mm_or_si128(first, fold0), want0);
        if (two) {
            __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 1));
            hits = _mm_and_si128(hits, _mm_cmpeq_epi16(_mm_or_si128(second, fold1), want1));
        }
        int mask = _mm_movemask_epi8(hits);
        if (mask != 0)
            return i + __builtin_ctz(static_cast<unsigned>(mask)) / 2;
    }
#endif
    for (; i < last; ++i)
        if (probeMatches(data, i, p0, p1, two))
            return i;
    return -1;
}

} // namespace

qsizetype findForward(QStringView text, QStringView needle, qsizetype from,
                      Qt::CaseSensitivity cs) {
    if (needle.isEmpty() || from < 0 || from + needle.size() > text.size())
        return -1;
    const char16_t first = needle.utf16()[0];
    if (cs == Qt::CaseSensitive || first >= 0x80)
        return text.indexOf(needle, from, cs);
    // The first two characters may match in either case: candidates first, then the whole
    // needle. A second character beyond ASCII is left to the comparison.
    const char16_t* data = text.utf16();
    const qsizetype last = text.size() - needle.size() + 1;
    const Probe p0 = probeFor(first);
    const bool two = needle.size() >= 2 && needle.utf16()[1] < 0x80;
    const Probe p1 = two ? probeFor(needle.utf16()[1]) : p0;
    for (qsizetype pos = nextCandidate(data, from, last, p0, p1, two); pos >= 0;
         pos = nextCandidate(data, pos + 1, last, p0, p1, two)) {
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
