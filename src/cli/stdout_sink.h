// The CLI's output sink: the map's bytes to stdout through one large buffer.
#pragma once

#include <cstdio>

#include "run/output_sink.h"

class StdoutSink final : public OutputSink {
  public:
    // With escapeControls, control characters that a terminal would act on are written as
    // visible escapes (see escapeControlCharacters); otherwise the bytes pass unchanged.
    StdoutSink(FILE* out, bool escapeControls) : out_(out), escapeControls_(escapeControls) {}
    ~StdoutSink() { flush(); }
    void append(const char* text, size_t n) override;
    void flush();

  private:
    void put(const char* text, size_t n);

    FILE* out_;
    bool escapeControls_;
    char buffer_[1 << 16];
    size_t used_ = 0;
};

// Rewrites C0 controls (except tab, line feed and carriage return), C1 controls (U+0080 to
// U+009F) and bytes that are not valid UTF-8 as "\xHH" per byte, so that text from a file
// cannot drive the terminal. Appends to `out`, which must hold 4 * n bytes.
size_t escapeControlCharacters(const char* text, size_t n, char* out);
