/*
 * Keeps one linear undo list whose first done_ records are applied; recording a new edit first
 * drops the tail that could be redone.
 */
#include "ui/edit_history.h"

#include <utility>

void EditHistory::record(EditRecord edit) {
    records_.resize(done_);
    records_.push_back(std::move(edit));
    done_ = records_.size();
}

EditRecord* EditHistory::typingEndingAt(qsizetype pos) {
    // Typing joins only the newest record, and only while nothing waits to be redone.
    if (done_ == 0 || done_ != records_.size())
        return nullptr;
    EditRecord& last = records_.back();
    if (!last.typing || last.pos + last.inserted.size() != pos)
        return nullptr;
    return &last;
}

void EditHistory::seal() {
    if (!records_.empty())
        records_.back().typing = false;
}

void EditHistory::clear() {
    records_.clear();
    done_ = 0;
}
