#include "ui/view_text.h"

#include <algorithm>

namespace {

// Comparisons for searching the runs by position.
bool startsBefore(const ColourRun& run, qsizetype pos) {
    return run.start < pos;
}
bool startsAfter(qsizetype pos, const ColourRun& run) {
    return pos < run.start;
}

} // namespace

qsizetype ViewText::lineEnd(qsizetype line) const {
    return line + 1 < lineCount() ? lineStart(line + 1) - 1 : length();
}

qsizetype ViewText::lineOf(qsizetype pos) const {
    auto after = std::upper_bound(starts_.begin(), starts_.end(), pos);
    return static_cast<qsizetype>(after - starts_.begin()) - 1;
}

CharClass ViewText::classAt(qsizetype pos) const {
    const QChar c = text_.at(pos);
    if (c == QLatin1Char('\n'))
        return CharClass::Break;
    if (c.isSpace())
        return CharClass::Blank;
    char32_t code = c.unicode();
    if (c.isHighSurrogate() && pos + 1 < length() && text_.at(pos + 1).isLowSurrogate())
        code = QChar::surrogateToUcs4(c, text_.at(pos + 1));
    else if (c.isLowSurrogate() && pos > 0 && text_.at(pos - 1).isHighSurrogate())
        code = QChar::surrogateToUcs4(text_.at(pos - 1), c);
    return QChar::isLetterOrNumber(code) || code == U'_' ? CharClass::Word : CharClass::Other;
}

int ViewText::coloursAt(qsizetype pos, int fallback) const {
    if (runs_.empty())
        return fallback;
    auto after = std::upper_bound(runs_.begin(), runs_.end(), pos, startsAfter);
    return after == runs_.begin() ? runs_.front().colours : std::prev(after)->colours;
}

std::vector<ColourRun> ViewText::runsIn(qsizetype from, qsizetype to) const {
    std::vector<ColourRun> in;
    if (from >= to || runs_.empty())
        return in;
    in.push_back({0, coloursAt(from)});
    auto run = std::lower_bound(runs_.begin(), runs_.end(), from + 1, startsBefore);
    for (; run != runs_.end() && run->start < to; ++run)
        in.push_back({run->start - from, run->colours});
    return in;
}

void ViewText::insert(qsizetype pos, QStringView s, int colours) {
    const qsizetype n = s.size();
    if (n == 0)
        return;
    const qsizetype line = lineOf(pos);
    if (pos == length()) {
        text_.append(s);
    } else {
        text_.insert(pos, s);
        for (size_t i = static_cast<size_t>(line) + 1; i < starts_.size(); ++i)
            starts_[i] += n;
    }
    // The line breaks of `s` start new lines after `line`.
    std::vector<qsizetype> added;
    std::vector<qsizetype>* into = line + 1 == lineCount() ? &starts_ : &added;
    for (qsizetype i = s.indexOf(u'\n'); i >= 0; i = s.indexOf(u'\n', i + 1))
        into->push_back(pos + i + 1);
    if (into == &added)
        starts_.insert(starts_.begin() + line + 1, added.begin(), added.end());
    const qsizetype breaks =
        into == &added ? static_cast<qsizetype>(added.size()) : lineCount() - 1 - line;
    measureLines(line, line + breaks);

    for (ColourRun& run : runs_) {
        if (run.start >= pos)
            run.start += n;
    }
    paint(pos, pos + n, colours);
}

void ViewText::insert(qsizetype pos, QStringView s, const std::vector<ColourRun>& runs) {
    if (s.isEmpty())
        return;
    insert(pos, s, runs.empty() ? 0 : runs.front().colours);
    for (size_t i = 1; i < runs.size(); ++i) {
        qsizetype end = i + 1 < runs.size() ? runs[i + 1].start : s.size();
        paint(pos + runs[i].start, pos + end, runs[i].colours);
    }
}

void ViewText::remove(qsizetype from, qsizetype to) {
    to = std::min(to, length());
    if (from >= to)
        return;
    const qsizetype n = to - from;
    if (from == 0 && to == length()) {
        text_.clear();
        starts_.assign(1, 0);
        runs_.clear();
        longest_ = 0;
        return;
    }
    const int after = to < length() ? coloursAt(to) : -1;
    text_.remove(from, n);

    // Lines whose break lay in [from, to) end; the later ones move back.
    auto first = std::upper_bound(starts_.begin(), starts_.end(), from);
    auto last = std::upper_bound(first, starts_.end(), to);
    auto moved = starts_.erase(first, last);
    for (; moved != starts_.end(); ++moved)
        *moved -= n;
    const qsizetype line = lineOf(from);
    measureLines(line, line);

    auto gone = std::lower_bound(runs_.begin(), runs_.end(), from, startsBefore);
    auto kept = std::upper_bound(gone, runs_.end(), to, startsAfter);
    auto next = runs_.erase(gone, kept);
    if (after >= 0)
        next = std::next(runs_.insert(next, {from, after}));
    for (; next != runs_.end(); ++next)
        next->start -= n;
    mergeRuns();
}

void ViewText::setAllColours(int colours) {
    runs_.clear();
    if (!text_.isEmpty())
        runs_.push_back({0, colours});
}

void ViewText::paint(qsizetype from, qsizetype to, int colours) {
    if (from >= to)
        return;
    const int after = to < length() ? coloursAt(to) : -1;
    auto first = std::lower_bound(runs_.begin(), runs_.end(), from, startsBefore);
    auto last = std::upper_bound(first, runs_.end(), to, startsAfter);
    auto at = runs_.erase(first, last);
    at = runs_.insert(at, {from, colours});
    if (after >= 0)
        runs_.insert(std::next(at), {to, after});
    mergeRuns();
}

void ViewText::mergeRuns() {
    auto same = [](const ColourRun& a, const ColourRun& b) { return a.colours == b.colours; };
    runs_.erase(std::unique(runs_.begin(), runs_.end(), same), runs_.end());
    if (!runs_.empty())
        runs_.front().start = 0;
}

void ViewText::measureLines(qsizetype firstLine, qsizetype lastLine) {
    for (qsizetype line = firstLine; line <= lastLine; ++line)
        longest_ = std::max(longest_, lineEnd(line) - lineStart(line));
}
