// The CLI's output sink: the map's bytes to stdout through one large buffer.
#pragma once

#include <cstdio>

#include "run/output_sink.h"

class StdoutSink final : public OutputSink {
  public:
    explicit StdoutSink(FILE* out) : out_(out) {}
    ~StdoutSink() { flush(); }
    void append(const char* text, size_t n) override;
    void flush();

  private:
    FILE* out_;
    char buffer_[1 << 16];
    size_t used_ = 0;
};
