// The CLI's output sink: the map's bytes to stdout through one large buffer.
#pragma once

#include <cstdio>

#include "run/output_sink.h"

class StdoutSink final : public OutputSink {
  public:
    // Called with errno when a write to `out` fails; it may end the program.
    using WriteFailed = void (*)(int error);

    // With escapeControls, control characters that a terminal would act on are written as
    // visible escapes (see escapeControlCharacters); otherwise the bytes pass unchanged.
    StdoutSink(FILE* out, bool escapeControls, WriteFailed writeFailed = nullptr)
        : out_(out), escapeControls_(escapeControls), writeFailed_(writeFailed) {}
    ~StdoutSink() { flush(); }
    void append(const char* text, size_t n) override;
    // Writes out everything appended so far (a carriage return held back at the end of the
    // last append is then taken as a bare one).
    void flush();
    bool failed() const { return failed_; }

  private:
    void put(const char* text, size_t n);
    void write(const char* text, size_t n);

    FILE* out_;
    bool escapeControls_;
    WriteFailed writeFailed_;
    bool failed_ = false;
    bool heldCr_ = false; // the last append ended with a carriage return, not yet written
    char buffer_[1 << 16];
    size_t used_ = 0;
};

// Rewrites C0 controls (except tab, line feed, and carriage return before a line feed), C1
// controls (U+0080 to U+009F) and bytes that are not valid UTF-8 as "\xHH" per byte, and the
// bidirectional controls U+202A to U+202E and U+2066 to U+2069 as "\uHHHH", so that text from
// a file can neither drive the terminal nor reorder what it shows. Appends to `out`, which
// must hold 4 * n bytes.
size_t escapeControlCharacters(const char* text, size_t n, char* out);
