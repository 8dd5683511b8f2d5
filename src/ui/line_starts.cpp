/*
 * Keeps the line starts in order in one of two vectors, chosen by wide_. Every change goes through
 * edit(), which hands the live vector to a generic lambda, and a start that might not fit 32 bits
 * is passed to widenFor before it is stored.
 */
#include "ui/line_starts.h"

#include <algorithm>

namespace {

// The largest start a narrow entry can hold.
constexpr qsizetype NARROW_MAX = static_cast<qsizetype>(UINT32_MAX);

} // namespace

qsizetype LineStarts::upperBound(qsizetype pos, qsizetype from) const {
    if (wide_) {
        auto after = std::upper_bound(wideStarts_.begin() + from, wideStarts_.end(), pos);
        return static_cast<qsizetype>(after - wideStarts_.begin());
    }
    // Narrow positions are clamped first: a negative one comes before every start, and one at or
    // past NARROW_MAX comes after all of them, so the cast to uint32_t below never wraps.
    if (pos < 0)
        return from;
    if (pos >= NARROW_MAX)
        return size();
    auto after =
        std::upper_bound(narrow_.begin() + from, narrow_.end(), static_cast<uint32_t>(pos));
    return static_cast<qsizetype>(after - narrow_.begin());
}

void LineStarts::push_back(qsizetype start) {
    widenFor(start);
    edit([&](auto& starts) {
        using Start = typename std::decay_t<decltype(starts)>::value_type;
        starts.push_back(static_cast<Start>(start));
    });
}

void LineStarts::insert(qsizetype at, const std::vector<qsizetype>& added) {
    if (added.empty())
        return;
    // Only the last added start is checked, since `added` is in order.
    widenFor(added.back());
    edit([&](auto& starts) { starts.insert(starts.begin() + at, added.begin(), added.end()); });
}

void LineStarts::erase(qsizetype first, qsizetype last) {
    edit([&](auto& starts) { starts.erase(starts.begin() + first, starts.begin() + last); });
}

void LineStarts::shift(qsizetype from, qsizetype delta) {
    if (from >= size())
        return;
    // Only growth is checked, against the last and largest start; a negative delta never needs
    // wide starts.
    if (delta > 0)
        widenFor((*this)[size() - 1] + delta);
    edit([&](auto& starts) {
        using Start = typename std::decay_t<decltype(starts)>::value_type;
        for (auto it = starts.begin() + from; it != starts.end(); ++it)
            *it = static_cast<Start>(static_cast<qsizetype>(*it) + delta);
    });
}

void LineStarts::reset() {
    wide_ = false;
    wideStarts_ = {};
    narrow_.assign(1, 0);
}

void LineStarts::shrink() {
    narrow_.shrink_to_fit();
    wideStarts_.shrink_to_fit();
}

void LineStarts::widenFor(qsizetype largest) {
    if (wide_ || largest <= NARROW_MAX)
        return;
    wideStarts_.assign(narrow_.begin(), narrow_.end());
    narrow_ = {};
    wide_ = true;
}
