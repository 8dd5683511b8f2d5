#include "ui/text_search.h"

#include <algorithm>
#include <type_traits>

#include <QString>
#include <QVarLengthArray>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A Latin-1 text is searched without case by its own scan; every other search widens it to
// UTF-16 a piece of this many characters at a time, so it never holds the whole text twice.
constexpr qsizetype PIECE = qsizetype{1} << 16;

bool asciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool matchesAt(QStringView text, QStringView needle, qsizetype pos, Qt::CaseSensitivity cs) {
    return text.mid(pos, needle.size()).compare(needle, cs) == 0;
}

bool matchesAt(QLatin1StringView text, QStringView needle, qsizetype pos, Qt::CaseSensitivity cs) {
    // The same comparison as for UTF-16: the characters widened on the stack.
    QVarLengthArray<char16_t, 256> wide(needle.size());
    const uchar* from = reinterpret_cast<const uchar*>(text.data()) + pos;
    for (qsizetype i = 0; i < needle.size(); ++i)
        wide[i] = from[i];
    return QStringView(wide.data(), wide.size()).compare(needle, cs) == 0;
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

template <class Char>
bool probeMatches(const Char* data, qsizetype i, Probe p0, Probe p1, bool two) {
    return (data[i] | p0.fold) == p0.want && (!two || (data[i + 1] | p1.fold) == p1.want);
}

#if defined(__SSE2__)
// Every lane holding `c`, in lanes as wide as Char.
template <class Char> __m128i lanesOf(char16_t c) {
    if constexpr (sizeof(Char) == 1)
        return _mm_set1_epi8(static_cast<char>(c));
    else
        return _mm_set1_epi16(static_cast<short>(c));
}

template <class Char> __m128i equalLanes(__m128i a, __m128i b) {
    if constexpr (sizeof(Char) == 1)
        return _mm_cmpeq_epi8(a, b);
    else
        return _mm_cmpeq_epi16(a, b);
}
#endif

// The first position at or after `from` (and before `last`) where the needle's first one or
// two characters stand, folded as their probes say; -1 when there is none. The probes are
// ASCII, so a Latin-1 text is scanned as it is held.
template <class Char>
qsizetype nextCandidate(const Char* data, qsizetype from, qsizetype last, Probe p0, Probe p1,
                        bool two) {
    qsizetype i = from;
#if defined(__SSE2__)
    constexpr qsizetype LANES = 16 / sizeof(Char);
    const __m128i fold0 = lanesOf<Char>(p0.fold);
    const __m128i want0 = lanesOf<Char>(p0.want);
    const __m128i fold1 = lanesOf<Char>(p1.fold);
    const __m128i want1 = lanesOf<Char>(p1.want);
    // With two probes the second reads one character further: stay inside the text.
    const qsizetype stop = two ? last - 1 : last;
    for (; i + LANES <= stop; i += LANES) {
        __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        __m128i hits = equalLanes<Char>(_mm_or_si128(first, fold0), want0);
        if (two) {
            __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 1));
            hits = _mm_and_si128(hits, equalLanes<Char>(_mm_or_si128(second, fold1), want1));
        }
        int mask = _mm_movemask_epi8(hits);
        if (mask != 0)
            return i + __builtin_ctz(static_cast<unsigned>(mask)) / static_cast<int>(sizeof(Char));
    }
#endif
    for (; i < last; ++i)
        if (probeMatches(data, i, p0, p1, two))
            return i;
    return -1;
}

const char16_t* charsOf(QStringView text) {
    return text.utf16();
}

const uchar* charsOf(QLatin1StringView text) {
    return reinterpret_cast<const uchar*>(text.data());
}

// Qt's own search, on a Latin-1 text piece by piece: a piece reaches needle.size() - 1
// characters into the next so that a match across their border is seen.
qsizetype indexOfInPieces(QLatin1StringView text, QStringView needle, qsizetype from,
                          Qt::CaseSensitivity cs) {
    const qsizetype n = needle.size();
    for (qsizetype start = from; start + n <= text.size(); start += PIECE) {
        const qsizetype end = std::min(text.size(), start + PIECE + n - 1);
        const QString piece = QString(text.sliced(start, end - start));
        const qsizetype at = piece.indexOf(needle, 0, cs);
        if (at >= 0)
            return start + at;
    }
    return -1;
}

template <class Text>
qsizetype findForwardIn(Text text, QStringView needle, qsizetype from, Qt::CaseSensitivity cs) {
    if (needle.isEmpty() || from < 0 || from + needle.size() > text.size())
        return -1;
    const char16_t first = needle.utf16()[0];
    if (cs == Qt::CaseSensitive || first >= 0x80) {
        if constexpr (std::is_same_v<Text, QStringView>)
            return text.indexOf(needle, from, cs);
        else
            return indexOfInPieces(text, needle, from, cs);
    }
    // The first two characters may match in either case: candidates first, then the whole
    // needle. A second character beyond ASCII is left to the comparison.
    const auto* data = charsOf(text);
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

} // namespace

qsizetype findForward(QStringView text, QStringView needle, qsizetype from,
                      Qt::CaseSensitivity cs) {
    return findForwardIn(text, needle, from, cs);
}

qsizetype findForward(QLatin1StringView text, QStringView needle, qsizetype from,
                      Qt::CaseSensitivity cs) {
    return findForwardIn(text, needle, from, cs);
}

qsizetype findBackward(QStringView text, QStringView needle, qsizetype to, Qt::CaseSensitivity cs) {
    if (needle.isEmpty() || to > text.size() || to < needle.size())
        return -1;
    return text.first(to).lastIndexOf(needle, to - needle.size(), cs);
}

qsizetype findBackward(QLatin1StringView text, QStringView needle, qsizetype to,
                       Qt::CaseSensitivity cs) {
    if (needle.isEmpty() || to > text.size() || to < needle.size())
        return -1;
    // Pieces from the end back: each reaches needle.size() - 1 characters past the start of
    // the one searched before it.
    const qsizetype n = needle.size();
    for (qsizetype end = to;;) {
        const qsizetype start = std::max<qsizetype>(0, end - PIECE - (n - 1));
        const QString piece = QString(text.sliced(start, end - start));
        const qsizetype at = findBackward(QStringView(piece), needle, piece.size(), cs);
        if (at >= 0)
            return start + at;
        if (start == 0)
            return -1;
        end = start + n - 1;
    }
}
