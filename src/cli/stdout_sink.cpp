#include "cli/stdout_sink.h"

#include <cstring>

void StdoutSink::append(const char* text, size_t n) {
    if (used_ + n > sizeof buffer_)
        flush();
    if (n > sizeof buffer_) {
        fwrite(text, 1, n, out_);
        return;
    }
    memcpy(buffer_ + used_, text, n);
    used_ += n;
}

void StdoutSink::flush() {
    if (used_ > 0)
        fwrite(buffer_, 1, used_, out_);
    used_ = 0;
    fflush(out_);
}
