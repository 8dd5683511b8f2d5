// Where the text of a run goes: the results view, the CLI's stdout, a string in tests.
#pragma once

#include <cstddef>
#include <string>

class OutputSink {
  public:
    // Appends n bytes at the end of what the sink holds.
    virtual void append(const char* text, size_t n) = 0;

  protected:
    ~OutputSink() = default;
};

// Keeps everything in memory; used by tests and by front ends that show the text later.
class StringSink final : public OutputSink {
  public:
    void append(const char* text, size_t n) override { text_.append(text, n); }
    const std::string& text() const { return text_; }
    void clear() { text_.clear(); }

  private:
    std::string text_;
};
