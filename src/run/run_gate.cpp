/*
 * Keeps the first stop for good. Once poll or append has set a reason, later polls return it
 * without asking the front end again, and append drops all text until reopen.
 */
#include "run/run_gate.h"

RunGate::Stop RunGate::poll() {
    if (stop_ == Stop::None && control_ != nullptr && control_->cancelRequested()) {
        stop_ = Stop::Cancelled;
        open_ = false;
    }
    return stop_;
}

void RunGate::append(const char* text, size_t n) {
    // A text that would pass the limit is dropped whole, not cut: with a limit of 100 and 95
    // octets written, a 10-octet line stops the run.
    if (open_ && poll() == Stop::None && limit_ != 0 && written_ + n > limit_) {
        stop_ = Stop::OutputFull;
        open_ = false;
    }
    if (!open_)
        return;
    written_ += n;
    out_.append(text, n);
    if (n > 0)
        lineOpen_ = text[n - 1] != '\n';
}

void RunGate::reopen() {
    if (!open_ && lineOpen_) {
        out_.append("\n", 1);
        lineOpen_ = false;
    }
    open_ = true;
}

bool RunGate::beforeRead(uint64_t octetsRead) {
    if (poll() != Stop::None)
        return false;
    if (control_ != nullptr)
        control_->progress(octetsRead, fileSize_);
    return true;
}
