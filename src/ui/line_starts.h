// Where every line of the results view's text starts. Starts are held in 32 bits while the
// text is shorter than 4 Gi characters and in 64 bits from then on: a map's lines are some
// thirty characters long, so the narrow index saves an eighth of an octet per character.
#pragma once

#include <cstdint>
#include <vector>

#include <QtGlobal>

class LineStarts {
  public:
    LineStarts() { narrow_.push_back(0); }

    qsizetype size() const {
        return static_cast<qsizetype>(wide_ ? wideStarts_.size() : narrow_.size());
    }
    qsizetype operator[](qsizetype i) const {
        return wide_ ? static_cast<qsizetype>(wideStarts_[static_cast<size_t>(i)])
                     : static_cast<qsizetype>(narrow_[static_cast<size_t>(i)]);
    }
    // The index of the first start after `pos`, from index `from` on (size() if none).
    qsizetype upperBound(qsizetype pos, qsizetype from = 0) const;

    void push_back(qsizetype start);
    // Puts `starts` (in order, after the start at `at` - 1) at index `at`.
    void insert(qsizetype at, const std::vector<qsizetype>& starts);
    // Takes out the starts at indexes [first, last).
    void erase(qsizetype first, qsizetype last);
    // Adds `delta` to every start from index `from` on.
    void shift(qsizetype from, qsizetype delta);
    // One line, starting at 0.
    void reset();
    void shrink();
    qint64 heldBytes() const {
        return static_cast<qint64>(narrow_.capacity() * sizeof(uint32_t) +
                                   wideStarts_.capacity() * sizeof(int64_t));
    }

  private:
    // Makes room for starts past 4 Gi; the text never goes back to narrow starts.
    void widenFor(qsizetype largest);
    template <class F> void edit(F f) {
        if (wide_)
            f(wideStarts_);
        else
            f(narrow_);
    }

    std::vector<uint32_t> narrow_;
    std::vector<int64_t> wideStarts_;
    bool wide_ = false;
};
