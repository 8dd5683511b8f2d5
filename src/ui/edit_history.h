// The results view's undo history: the user's own edits, each as the text it took out and the
// text it put in at one position. Text a run appends is never recorded, and since it only ever
// lands at the end, the positions of recorded edits stay true.
#pragma once

#include <cstddef>
#include <vector>

#include <QString>

#include "ui/view_text.h"

struct EditRecord {
    qsizetype pos = 0;
    QString removed;
    std::vector<ColourRun> removedRuns; // the colours the removed text had
    QString inserted;
    int insertedColours = 0;
    bool typing = false; // typed characters that the next typed character may join
};

class EditHistory {
  public:
    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < records_.size(); }

    // A new edit: whatever could be redone is dropped.
    void record(EditRecord edit);
    // The last edit, if it is typing that ends at `pos` and nothing was undone since: the next
    // typed character joins it, so one Undo takes back a typed word.
    EditRecord* typingEndingAt(qsizetype pos);
    // The next typed character starts a new record (the caret moved, or something else ran).
    void seal();

    // The edit to take back, or nothing; it then counts as undone.
    const EditRecord* undo() { return done_ > 0 ? &records_[--done_] : nullptr; }
    const EditRecord* redo() { return done_ < records_.size() ? &records_[done_++] : nullptr; }
    void clear();

  private:
    std::vector<EditRecord> records_;
    size_t done_ = 0; // records_[0, done_) are in the text
};
