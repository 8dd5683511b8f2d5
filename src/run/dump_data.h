// CQORDumpData: the mapper a run works on. It implements `print` by formatting into its text
// buffer and appending the text at the end of the output sink.
#pragma once

#include <cstdint>

#include "engine/mapper.h"
#include "run/output_sink.h"

// A character range of the results view; (-1, -1) puts the caret at the end of the text.
struct CharRange {
    int32_t cpMin;
    int32_t cpMax;
};

class CQORDumpData final : public CLYNPGPMap {
  public:
    explicit CQORDumpData(OutputSink& resultsView) : resultsView(resultsView) {}

    // Formats at most 1023 characters; a text cut short keeps its final line feed.
    void print(const char* format, ...) override VEVODA_PRINTF(2, 3);

  private:
    char textBuffer[1024] = {};
    [[maybe_unused]] const CharRange appendRange{-1, -1};
    OutputSink& resultsView;
};
