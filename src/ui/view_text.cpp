/*
 * The text model behind a view: its characters, the start offset of each line, a list of colour
 * runs sorted by start, and the length of the longest line measured so far. Each insert goes
 * through indexInserted, which adds the new line starts, measures the touched lines, moves later
 * runs and paints the new span. remove drops the line starts and runs inside the span and moves
 * later ones back. After each edit, neighbouring runs of equal colours are merged and the first
 * run starts at 0, so coloursAt can binary-search them.
 */
#include "ui/view_text.h"

#include <algorithm>
#include <cstring>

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
    // The end is the offset of the line's '\n', or length() on the last line; for "ab\ncd" with
    // starts {0,3}, lineEnd(0) is 2 and lineEnd(1) is 5.
    return line + 1 < lineCount() ? lineStart(line + 1) - 1 : length();
}

qsizetype ViewText::lineOf(qsizetype pos) const {
    // The first line starting after pos, less one, is the line holding pos; pos 3 in starts {0,3}
    // gives 2 - 1 = 1.
    return starts_.upperBound(pos) - 1;
}

CharClass ViewText::classAt(qsizetype pos) const {
    const QChar c = at(pos);
    if (c == QLatin1Char('\n'))
        return CharClass::Break;
    if (c.isSpace())
        return CharClass::Blank;
    char32_t code = c.unicode();
    // Either half of a surrogate pair is classed by the whole code point, so both halves get the
    // same class.
    if (c.isHighSurrogate() && pos + 1 < length() && at(pos + 1).isLowSurrogate())
        code = QChar::surrogateToUcs4(c, at(pos + 1));
    else if (c.isLowSurrogate() && pos > 0 && at(pos - 1).isHighSurrogate())
        code = QChar::surrogateToUcs4(at(pos - 1), c);
    return QChar::isLetterOrNumber(code) || code == U'_' ? CharClass::Word : CharClass::Other;
}

int ViewText::coloursAt(qsizetype pos, int fallback) const {
    if (runs_.empty())
        return fallback;
    // The run before the first one starting after pos covers pos; a pos before every run takes the
    // first run's colours.
    auto after = std::upper_bound(runs_.begin(), runs_.end(), pos, startsAfter);
    return after == runs_.begin() ? runs_.front().colours : std::prev(after)->colours;
}

std::vector<ColourRun> ViewText::runsIn(qsizetype from, qsizetype to) const {
    std::vector<ColourRun> in;
    if (from >= to || runs_.empty())
        return in;
    // The slice opens at 0 with the colours at from; searching from from + 1 skips a run that
    // starts exactly at from, and later offsets are made relative to from.
    in.push_back({0, coloursAt(from)});
    auto run = std::lower_bound(runs_.begin(), runs_.end(), from + 1, startsBefore);
    for (; run != runs_.end() && run->start < to; ++run)
        in.push_back({run->start - from, run->colours});
    return in;
}

void ViewText::insert(qsizetype pos, QStringView s, int colours) {
    if (s.isEmpty())
        return;
    chars_.insert(pos, s);
    indexInserted(
        pos, s.size(),
        [s](auto found) {
            for (qsizetype i = s.indexOf(u'\n'); i >= 0; i = s.indexOf(u'\n', i + 1))
                found(i);
        },
        colours);
}

void ViewText::appendUtf8(const char* bytes, qsizetype n, int colours) {
    if (n <= 0)
        return;
    // QtPrivate::isAscii is Qt's own vectorised check, declared in its public headers.
    if (!QtPrivate::isAscii(QLatin1StringView(bytes, n))) {
        // Non-ASCII bytes are decoded first, since their character count can differ from n; ASCII
        // bytes map one to one onto characters.
        append(QString::fromUtf8(bytes, n), colours);
        return;
    }
    const qsizetype pos = length();
    chars_.appendAscii(bytes, n);
    indexInserted(
        pos, n,
        [bytes, n](auto found) {
            const char* const end = bytes + n;
            for (const char* at = bytes; at < end; ++at) {
                // memchr jumps to the next '\n', and the loop's ++at steps past it.
                at = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)));
                if (at == nullptr)
                    break;
                found(at - bytes);
            }
        },
        colours);
}

template <class Breaks>
void ViewText::indexInserted(qsizetype pos, qsizetype n, Breaks breaks, int colours) {
    const qsizetype line = lineOf(pos);
    // The line breaks of the new characters start new lines after `line`.
    qsizetype added;
    // Inserting into the last line only appends starts in order; otherwise later starts move by n
    // before the new ones go in ahead of them.
    if (line + 1 == lineCount()) {
        breaks([&](qsizetype i) { starts_.push_back(pos + i + 1); });
        added = lineCount() - 1 - line;
    } else {
        starts_.shift(line + 1, n);
        std::vector<qsizetype> starts;
        breaks([&](qsizetype i) { starts.push_back(pos + i + 1); });
        starts_.insert(line + 1, starts);
        added = static_cast<qsizetype>(starts.size());
    }
    measureLines(line, line + added);

    // A run starting at pos moves too, so it follows the new span, which paint then colours.
    for (ColourRun& run : runs_) {
        if (run.start >= pos)
            run.start += n;
    }
    paint(pos, pos + n, colours);
}

void ViewText::insert(qsizetype pos, QStringView s, const std::vector<ColourRun>& runs) {
    if (s.isEmpty())
        return;
    // Run starts are relative to s, as runsIn returns them; each later run covers up to the next
    // run's start or the end of s.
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
    // Clearing everything also resets longest_.
    if (from == 0 && to == length()) {
        chars_.clear();
        starts_.reset();
        runs_.clear();
        longest_ = 0;
        return;
    }
    // The colours at to are kept before the runs inside the span are erased, so the text after the
    // gap keeps them; -1 means nothing follows.
    const int after = to < length() ? coloursAt(to) : -1;
    chars_.remove(from, to);

    // Lines whose break lay in [from, to) end; the later ones move back.
    const qsizetype first = starts_.upperBound(from);
    starts_.erase(first, starts_.upperBound(to, first));
    starts_.shift(first, -n);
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
    if (length() > 0)
        runs_.push_back({0, colours});
}

void ViewText::paint(qsizetype from, qsizetype to, int colours) {
    if (from >= to)
        return;
    // With runs {0:A} on six characters, paint(2,4,B) gives {0:A},{2:B},{4:A}.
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
    // unique keeps the first run of each equal group, so a merged run starts at the earliest
    // start.
    runs_.erase(std::unique(runs_.begin(), runs_.end(), same), runs_.end());
    if (!runs_.empty())
        runs_.front().start = 0;
}

void ViewText::measureLines(qsizetype firstLine, qsizetype lastLine) {
    for (qsizetype line = firstLine; line <= lastLine; ++line)
        longest_ = std::max(longest_, lineEnd(line) - lineStart(line));
}
