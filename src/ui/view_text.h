// The results view's text: UTF-16 characters with '\n' line breaks, the start of every line,
// and the colours of every character as runs. A map of a million lines is held as one string
// and one index, so appending, scrolling and painting never walk the whole text.
#pragma once

#include <vector>

#include <QString>
#include <QStringView>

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
    ViewText() { starts_.push_back(0); }

    const QString& text() const { return text_; }
    qsizetype length() const { return text_.size(); }
    QChar at(qsizetype pos) const { return text_.at(pos); }
    QString mid(qsizetype from, qsizetype to) const { return text_.mid(from, to - from); }

    // Lines: the text "a\nb\n" has three, the last one empty.
    qsizetype lineCount() const { return static_cast<qsizetype>(starts_.size()); }
    qsizetype lineStart(qsizetype line) const { return starts_[static_cast<size_t>(line)]; }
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
        return static_cast<qint64>(text_.capacity() * sizeof(QChar) +
                                   starts_.capacity() * sizeof(qsizetype) +
                                   runs_.capacity() * sizeof(ColourRun));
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
    void remove(qsizetype from, qsizetype to);
    void setAllColours(int colours);
    // Gives back the spare capacity that growing left (once a run has ended).
    void squeeze() {
        text_.squeeze();
        starts_.shrink_to_fit();
    }

  private:
    void paint(qsizetype from, qsizetype to, int colours);
    void mergeRuns();
    void measureLines(qsizetype firstLine, qsizetype lastLine);

    QString text_;
    std::vector<qsizetype> starts_; // starts_[0] is always 0
    std::vector<ColourRun> runs_;   // empty only while the text is empty
    qsizetype longest_ = 0;
};
