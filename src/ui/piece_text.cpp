/*
 * Stores the view's text as a vector of pieces of about pieceSize_ characters. Each piece is held
 * as Latin-1 octets, as UTF-8 octets, or as UTF-16 when it contains a lone surrogate. pieceAt
 * finds a position's piece through a cached index, and widened() decodes one non-Latin-1 piece
 * into a single shared cache that every edit drops. renumber keeps each piece's start equal to the
 * sum of the sizes before it, and mendBorder moves the halves of a surrogate pair back together
 * when they fall on either side of a piece border.
 */
#include "ui/piece_text.h"

#include <algorithm>

#include "ui/text_search.h"

// QtPrivate::isLatin1 and isAscii are Qt's own vectorised checks, declared in its public
// headers.

namespace {

// How much of `s` goes into a piece with room for `room` more characters: all of it if it
// fits, and one more rather than part a surrogate pair.
qsizetype cutAt(QStringView s, qsizetype room) {
    if (room >= s.size())
        return s.size();
    // For room 3 and s holding 'a', 'b', then a high and a low half, s[2] is the high half, so 4
    // is returned and the piece ends one past its room.
    if (room > 0 && s[room - 1].isHighSurrogate() && s[room].isLowSurrogate())
        return room + 1;
    return room;
}

bool hasLoneSurrogate(QStringView s) {
    for (qsizetype i = 0; i < s.size(); ++i) {
        // A high half followed by a low half is a pair, and both are skipped; any other surrogate
        // is lone.
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate())
            ++i;
        else if (s[i].isSurrogate())
            return true;
    }
    return false;
}

} // namespace

size_t PieceText::pieceAt(qsizetype pos) const {
    auto holds = [&](size_t i) {
        return i < pieces_.size() && pieces_[i].start <= pos &&
               pos < pieces_[i].start + pieces_[i].size;
    };
    // Reading in sequence hits the cached piece or the one after it, so walking the text costs no
    // binary search.
    if (holds(lastPiece_))
        return lastPiece_;
    if (holds(lastPiece_ + 1))
        return ++lastPiece_;
    auto after = std::upper_bound(pieces_.begin(), pieces_.end(), pos,
                                  [](qsizetype at, const Piece& p) { return at < p.start; });
    lastPiece_ = static_cast<size_t>(after - pieces_.begin()) - 1;
    return lastPiece_;
}

QStringView PieceText::widened(size_t i) const {
    const Piece& p = pieces_[i];
    if (p.held == Held::Utf16)
        return p.wide;
    // Only one decoded copy is cached, so alternating between two non-Latin-1 pieces decodes each
    // of them every time.
    if (widenedPiece_ != i) {
        widened_ =
            p.held == Held::Latin1 ? QString::fromLatin1(p.octets) : QString::fromUtf8(p.octets);
        widenedPiece_ = i;
    }
    // The returned view points into widened_ and lasts only until another piece is widened or the
    // cache is dropped, which is why editors copy it with toString() first.
    return widened_;
}

void PieceText::hold(Piece& p, QStringView s) {
    // Latin-1 is tried first as the most compact form; UTF-8 cannot carry a lone surrogate, so
    // text that has one stays UTF-16.
    if (QtPrivate::isLatin1(s)) {
        p.held = Held::Latin1;
        p.octets = s.toLatin1();
        p.wide = QString();
    } else if (hasLoneSurrogate(s)) {
        p.held = Held::Utf16;
        p.wide = s.toString();
        p.octets = QByteArray();
    } else {
        p.held = Held::Utf8;
        p.octets = s.toUtf8();
        p.wide = QString();
    }
}

QChar PieceText::at(qsizetype pos) const {
    const size_t i = pieceAt(pos);
    const Piece& p = pieces_[i];
    if (p.held == Held::Latin1)
        return QChar(static_cast<uchar>(p.octets[pos - p.start]));
    return widened(i)[pos - p.start];
}

QString PieceText::mid(qsizetype from, qsizetype to) const {
    QString out;
    if (from >= to)
        return out;
    out.reserve(to - from);
    // Starting at the piece that holds from, each piece overlapping [from, to) contributes its
    // slice [a, b), measured from the piece's own start.
    for (size_t i = pieceAt(from); i < pieces_.size() && pieces_[i].start < to; ++i) {
        const Piece& p = pieces_[i];
        // For example, pieces of size 100 starting at 0 and at 100, with from 90 and to 120, give
        // a and b of 90 and 100, then 0 and 20.
        const qsizetype a = std::max(from, p.start) - p.start;
        const qsizetype b = std::min(to, p.start + p.size) - p.start;
        if (p.held == Held::Latin1)
            out.append(QLatin1StringView(p.octets.constData() + a, b - a));
        else
            out.append(widened(i).sliced(a, b - a));
    }
    return out;
}

QByteArray PieceText::utf8(qsizetype from, qsizetype to) const {
    QByteArray out;
    if (from >= to)
        return out;
    for (size_t i = pieceAt(from); i < pieces_.size() && pieces_[i].start < to; ++i) {
        const Piece& p = pieces_[i];
        const qsizetype a = std::max(from, p.start) - p.start;
        const qsizetype b = std::min(to, p.start + p.size) - p.start;
        if (p.held == Held::Latin1) {
            const QLatin1StringView part(p.octets.constData() + a, b - a);
            // Pure ASCII is already UTF-8 and is copied unchanged; other Latin-1 characters take
            // two octets each and must be converted.
            if (QtPrivate::isAscii(part))
                out.append(part.data(), part.size());
            else
                out.append(QString(part).toUtf8());
        } else if (p.held == Held::Utf8 && a == 0 && b == p.size) {
            out.append(p.octets);
        } else {
            out.append(widened(i).sliced(a, b - a).toUtf8());
        }
    }
    return out;
}

bool PieceText::isLatin1() const {
    return std::all_of(pieces_.begin(), pieces_.end(),
                       [](const Piece& p) { return p.held == Held::Latin1; });
}

void PieceText::startPiece() {
    if (!pieces_.empty()) {
        pieces_.back().octets.squeeze();
        pieces_.back().wide.squeeze();
    }
    Piece p;
    p.start = length_;
    p.octets.reserve(pieceSize_);
    pieces_.push_back(std::move(p));
}

void PieceText::appendAscii(const char* bytes, qsizetype n) {
    forgetWidened();
    while (n > 0) {
        if (pieces_.empty() || pieces_.back().size >= pieceSize_)
            startPiece();
        Piece& p = pieces_.back();
        const qsizetype take = std::min(n, pieceSize_ - p.size);
        // ASCII is the same octets in Latin-1 and in UTF-8.
        if (p.held == Held::Utf16)
            p.wide.append(QLatin1StringView(bytes, take));
        else
            p.octets.append(bytes, take);
        p.size += take;
        length_ += take;
        bytes += take;
        n -= take;
    }
}

void PieceText::appendText(QStringView s) {
    // The index of the first piece this call may start: the border before it is where a high half
    // left by earlier text can meet a low half from this text.
    const size_t firstBorder = pieces_.size();
    while (!s.isEmpty()) {
        if (pieces_.empty() || pieces_.back().size >= pieceSize_)
            startPiece();
        Piece& p = pieces_.back();
        const qsizetype take = cutAt(s, pieceSize_ - p.size);
        const QStringView part = s.first(take);
        // Text is added in the piece's current form when it fits that form; otherwise the whole
        // piece is decoded, extended and held again, which may change its form.
        if (p.held == Held::Latin1 && QtPrivate::isLatin1(part))
            p.octets.append(part.toLatin1());
        else if (p.held == Held::Utf8 && !hasLoneSurrogate(part))
            p.octets.append(part.toUtf8());
        else {
            QString chars = widened(pieces_.size() - 1).toString();
            chars.append(part);
            hold(p, chars);
        }
        forgetWidened();
        p.size += take;
        length_ += take;
        s = s.sliced(take);
    }
    mendBorder(firstBorder);
}

void PieceText::insert(qsizetype pos, QStringView s) {
    if (s.isEmpty())
        return;
    forgetWidened();
    if (pos >= length_) {
        appendText(s);
        return;
    }
    const size_t i = pieceAt(pos);
    Piece& p = pieces_[i];
    const qsizetype local = pos - p.start;
    if (p.held == Held::Latin1 && QtPrivate::isLatin1(s)) {
        p.octets.insert(local, s.toLatin1());
    } else {
        QString chars = widened(i).toString();
        forgetWidened();
        chars.insert(local, s);
        hold(p, chars);
    }
    p.size += s.size();
    length_ += s.size();
    renumber(i + 1);
    // A piece is split only once it passes twice the piece size, so small inserts do not split
    // pieces every time.
    if (p.size > 2 * pieceSize_)
        cut(i);
    // An insert at the very start of piece i may begin with a low half that pairs with a high half
    // at the end of piece i - 1.
    mendBorder(i);
}

void PieceText::cut(size_t i) {
    const QString chars = widened(i).toString();
    forgetWidened();
    std::vector<Piece> parts;
    // Each part takes pieceSize_ characters, or one more where that would split a pair, and is
    // held in its own most compact form.
    for (qsizetype at = 0; at < chars.size();) {
        Piece part;
        part.size = cutAt(QStringView(chars).sliced(at), pieceSize_);
        hold(part, QStringView(chars).sliced(at, part.size));
        parts.push_back(std::move(part));
        at += parts.back().size;
    }
    const auto place = pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(i));
    pieces_.insert(place, std::make_move_iterator(parts.begin()),
                   std::make_move_iterator(parts.end()));
    renumber(i);
}

void PieceText::remove(qsizetype from, qsizetype to) {
    // to is clipped to the text's length, and an empty or reversed range does nothing.
    to = std::min(to, length_);
    if (from >= to)
        return;
    if (from == 0 && to == length_) {
        clear();
        return;
    }
    forgetWidened();
    const size_t first = pieceAt(from);
    size_t last = first;
    for (; last < pieces_.size() && pieces_[last].start < to; ++last) {
        Piece& p = pieces_[last];
        const qsizetype a = std::max(from, p.start) - p.start;
        const qsizetype b = std::min(to, p.start + p.size) - p.start;
        // A piece wholly inside the range is given size 0 and dropped after the loop, so indexes
        // stay valid while the loop runs.
        if (a == 0 && b == p.size) {
            p.size = 0; // taken out below
            continue;
        }
        if (p.held == Held::Latin1) {
            p.octets.remove(a, b - a);
        } else {
            QString chars = widened(last).toString();
            forgetWidened();
            chars.remove(a, b - a);
            hold(p, chars);
        }
        p.size -= b - a;
    }
    const auto begin = pieces_.begin() + static_cast<std::ptrdiff_t>(first);
    const auto end = pieces_.begin() + static_cast<std::ptrdiff_t>(last);
    // remove_if moves the kept pieces of [first, last) forward, and erase drops the zero-size
    // tail; pieces from last on are untouched.
    pieces_.erase(std::remove_if(begin, end, [](const Piece& p) { return p.size == 0; }), end);
    length_ -= to - from;
    renumber(first);
    lastPiece_ = 0;
    // Both borders around the removed range can now pair a high half with a low half. The later
    // border is mended first, because mending the earlier one may erase a piece and shift the
    // indexes after it.
    mendBorder(first + 1);
    mendBorder(first);
}

void PieceText::mendBorder(size_t i) {
    if (i == 0 || i >= pieces_.size() || pieces_[i - 1].held == Held::Latin1 ||
        pieces_[i].held == Held::Latin1)
        return;
    const bool highBefore = widened(i - 1).back().isHighSurrogate();
    if (!highBefore || !widened(i).front().isLowSurrogate())
        return;
    QString before = widened(i - 1).toString();
    QString after = widened(i).toString();
    forgetWidened();
    // The low half moves back to join its high half, so piece i - 1 grows by one and piece i
    // starts one later.
    before.append(after.front());
    after.remove(0, 1);
    Piece& a = pieces_[i - 1];
    Piece& b = pieces_[i];
    hold(a, before);
    ++a.size;
    hold(b, after);
    --b.size;
    ++b.start;
    if (b.size == 0)
        pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(i));
    lastPiece_ = 0;
}

void PieceText::clear() {
    pieces_ = {};
    length_ = 0;
    lastPiece_ = 0;
    forgetWidened();
    widened_ = QString();
}

void PieceText::renumber(size_t i) {
    for (; i < pieces_.size(); ++i)
        pieces_[i].start = i == 0 ? 0 : pieces_[i - 1].start + pieces_[i - 1].size;
}

template <class Search> qsizetype PieceText::searchPiece(size_t i, Search search) const {
    const Piece& p = pieces_[i];
    if (p.held == Held::Latin1)
        return search(QLatin1StringView(p.octets));
    return search(widened(i));
}

// Each piece is searched as it is held. A match may also run from one piece into the next:
// those start in the last needle.size() - 1 characters of a piece, and are looked for in a
// copy of the characters around the border.
qsizetype PieceText::findForward(QStringView needle, qsizetype from, Qt::CaseSensitivity cs) const {
    const qsizetype n = needle.size();
    if (n == 0 || from < 0 || from + n > length_)
        return -1;
    for (size_t i = pieceAt(from); i < pieces_.size(); ++i) {
        const Piece& p = pieces_[i];
        const qsizetype end = p.start + p.size;
        const qsizetype at = searchPiece(i, [&](auto chars) {
            return ::findForward(chars, needle, std::max(from, p.start) - p.start, cs);
        });
        if (at >= 0)
            return p.start + at;
        // With n = 3 and a piece ending at 100, the copy runs over [98, 102), and a match counts
        // only if it starts before 100, since later ones lie within the next piece.
        const qsizetype aroundFrom = std::max(from, end - (n - 1));
        const qsizetype aroundTo = std::min(length_, end + n - 1);
        if (aroundTo - aroundFrom >= n) {
            const QString around = mid(aroundFrom, aroundTo);
            const qsizetype across = ::findForward(QStringView(around), needle, 0, cs);
            if (across >= 0 && aroundFrom + across < end)
                return aroundFrom + across;
        }
    }
    return -1;
}

qsizetype PieceText::findBackward(QStringView needle, qsizetype to, Qt::CaseSensitivity cs) const {
    const qsizetype n = needle.size();
    if (n == 0 || to > length_ || to < n)
        return -1;
    // Pieces are walked from the one holding to - 1 back toward the first, and the check on i == 0
    // ends the loop.
    for (size_t i = pieceAt(to - 1);; --i) {
        const Piece& p = pieces_[i];
        const qsizetype end = p.start + p.size;
        // Only a piece that ends before to can have a match that runs past its end and still lies
        // within the range.
        if (end < to) {
            // Matches that start in this piece and end in a later one start after any that
            // ends inside it.
            const qsizetype aroundFrom = std::max(p.start, end - (n - 1));
            // With n = 3, a piece ending at 100 and to at 101, the copy is [98, 101), so only a
            // match starting at 98 fits.
            const qsizetype aroundTo = std::min(to, end + n - 1);
            if (aroundTo - aroundFrom >= n) {
                const QString around = mid(aroundFrom, aroundTo);
                const qsizetype across =
                    ::findBackward(QStringView(around), needle, around.size(), cs);
                if (across >= 0)
                    return aroundFrom + across;
            }
        }
        const qsizetype at = searchPiece(i, [&](auto chars) {
            // Within the piece, a match must end by to, or by the piece's end when to lies further
            // on.
            return ::findBackward(chars, needle, std::min(end, to) - p.start, cs);
        });
        if (at >= 0)
            return p.start + at;
        if (i == 0)
            return -1;
    }
}

qint64 PieceText::heldBytes() const {
    qint64 held = static_cast<qint64>(pieces_.capacity() * sizeof(Piece) +
                                      static_cast<size_t>(widened_.capacity()) * sizeof(QChar));
    for (const Piece& p : pieces_)
        held += p.octets.capacity() + p.wide.capacity() * static_cast<qint64>(sizeof(QChar));
    return held;
}

void PieceText::squeeze() {
    for (Piece& p : pieces_) {
        p.octets.squeeze();
        p.wide.squeeze();
    }
    // Drops the spare capacity of every piece and of the vector, and frees the decoded copy.
    pieces_.shrink_to_fit();
    forgetWidened();
    widened_ = QString();
}
