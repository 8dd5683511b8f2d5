// The results view's text: characters with '\n' line breaks, the start of every line, and the
// colours of every character as runs. A map of a million lines is held as pieces of text
// (PieceText: one octet per character, UTF-8 where a piece needs more) and one index, so
// appending, scrolling and painting never walk the whole text. Positions count UTF-16 code
// units.
#pragma once

#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringView>

#include "ui/line_starts.h"
#include "ui/piece_text.h"

// Characters from `start` up to the next run have the text and background colours of one
// colour scheme (an index into the view's scheme table).
struct ColourRun {
    qsizetype start;
    int colours;

    bool operator==(const ColourRun&) const = default;
};

// What a double-click or a word move takes as one run of characters.
enum class CharClass { Word, Blank, Break, Other };

class ViewText {
  public:
    // `pieceSize` is the characters' piece size (small ones let tests cross many borders).
    explicit ViewText(qsizetype pieceSize = PieceText::PIECE_SIZE) : chars_(pieceSize) {}

    // A copy of the whole text.
    QString text() const { return chars_.mid(0, chars_.length()); }
    qsizetype length() const { return chars_.length(); }
    QChar at(qsizetype pos) const { return chars_.at(pos); }
    QString mid(qsizetype from, qsizetype to) const { return chars_.mid(from, to); }
    // [from, to) in UTF-8.
    QByteArray utf8(qsizetype from, qsizetype to) const { return chars_.utf8(from, to); }
    // Every character is below U+0100, held in one octet.
    bool isLatin1() const { return chars_.isLatin1(); }
    // The first match of `needle` at or after `from`, the last one ending at or before `to`;
    // -1 when there is none.
    qsizetype findForward(QStringView needle, qsizetype from, Qt::CaseSensitivity cs) const {
        return chars_.findForward(needle, from, cs);
    }
    qsizetype findBackward(QStringView needle, qsizetype to, Qt::CaseSensitivity cs) const {
        return chars_.findBackward(needle, to, cs);
    }

    // Lines: the text "a\nb\n" has three, the last one empty.
    qsizetype lineCount() const { return static_cast<qsizetype>(starts_.size()); }
    qsizetype lineStart(qsizetype line) const { return starts_[line]; }
    // The position of the line's '\n', or the end of the text for the last line.
    qsizetype lineEnd(qsizetype line) const;
    qsizetype lineOf(qsizetype pos) const;
    QString line(qsizetype line) const { return mid(lineStart(line), lineEnd(line)); }
    // Letters, digits and '_' are Word (a surrogate pair by its code point), '\n' Break.
    CharClass classAt(qsizetype pos) const;
    // No line has been longer than this many characters since the text was last emptied.
    qsizetype longestLine() const { return longest_; }
    // The memory held: characters, line index and colour runs, with their spare capacity.
    qint64 heldBytes() const {
        return chars_.heldBytes() + static_cast<qint64>(runs_.capacity() * sizeof(ColourRun)) +
               starts_.heldBytes();
    }

    // The colour scheme of the character at `pos`; `fallback` for an empty text.
    int coloursAt(qsizetype pos, int fallback = 0) const;
    const std::vector<ColourRun>& runs() const { return runs_; }
    // The runs of [from, to), their starts counted from `from`.
    std::vector<ColourRun> runsIn(qsizetype from, qsizetype to) const;

    // Puts `s` at `pos`, all of it in `colours`.
    void insert(qsizetype pos, QStringView s, int colours);
    // Puts `s` at `pos` with the colours it had when it was taken out (runsIn's result).
    void insert(qsizetype pos, QStringView s, const std::vector<ColourRun>& runs);
    void append(QStringView s, int colours) { insert(length(), s, colours); }
    // Appends `n` octets of UTF-8; ASCII goes in without being converted.
    void appendUtf8(const char* bytes, qsizetype n, int colours);
    void remove(qsizetype from, qsizetype to);
    void setAllColours(int colours);
    // Gives back the spare capacity that growing left (once a run has ended).
    void squeeze() {
        chars_.squeeze();
        starts_.shrink();
    }

  private:
    // The line index, the longest line and the colours after `n` characters went in at `pos`;
    // `breaks` yields the positions of their line breaks, counted from `pos`.
    template <class Breaks>
    void indexInserted(qsizetype pos, qsizetype n, Breaks breaks, int colours);
    void paint(qsizetype from, qsizetype to, int colours);
    void mergeRuns();
    void measureLines(qsizetype firstLine, qsizetype lastLine);

    PieceText chars_;
    LineStarts starts_;           // starts_[0] is always 0
    std::vector<ColourRun> runs_; // empty only while the text is empty
    qsizetype longest_ = 0;
};
