// RunGate: stands between a run's mapper and its output. It stops the run when the front end
// asks (polled at every read of the file and every line) or when the map would pass the
// output limit the front end set, and drops every line after the stop, so that the map ends on
// the one line that says why.
#pragma once

#include <cstdint>

#include "engine/mapper.h"
#include "run/output_sink.h"
#include "run/run_control.h"

class RunGate final : public OutputSink, public ReadPoll {
  public:
    enum class Stop { None, Cancelled, OutputFull };

    // `limit`: octets of map at most; 0 for no limit. `control` may be null.
    RunGate(OutputSink& out, RunControl* control, uint64_t limit)
        : out_(out), control_(control), limit_(limit) {}

    void append(const char* text, size_t n) override;
    bool beforeRead(uint64_t octetsRead) override;

    // Polls the front end once more; the reason the run stops, if it does.
    Stop poll();
    Stop stop() const { return stop_; }
    // The file's size in octets for the progress reports; 0 when not known.
    void setFileSize(uint64_t size) { fileSize_ = size; }
    // Lets the run's closing lines through after a stop; a line the stop cut short is ended.
    void reopen();

  private:
    OutputSink& out_;
    RunControl* control_;
    uint64_t limit_;
    uint64_t written_ = 0;
    uint64_t fileSize_ = 0;
    Stop stop_ = Stop::None;
    bool open_ = true;
    bool lineOpen_ = false; // the last text let through did not end its line
};
