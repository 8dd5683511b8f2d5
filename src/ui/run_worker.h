// RunWorker: one mapping run on a thread of its own, so that the dialog keeps painting and
// answering while a large or slow file is mapped. The run's text gathers here until the
// dialog's thread takes it; a run far ahead of the view waits, so little text is held.
// Messages the run raises are kept for the dialog's thread to show.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "run/mapping_run.h"
#include "settings/stored_settings.h"

class RunWorker final : public OutputSink, public RunControl {
  public:
    RunWorker() = default;
    // Cancels the run and waits for its end.
    ~RunWorker();
    RunWorker(const RunWorker&) = delete;
    RunWorker& operator=(const RunWorker&) = delete;

    // Starts the run. Once its file has opened it stores `settings` (from the run's thread).
    void start(const RunRequest& request, const DialogSettings& settings);
    void cancel();
    bool cancelling() const { return cancel_.load(); }

    // What the dialog's thread takes on each look: the text gathered since the last look, the
    // messages to show, and whether the run has ended (then all its text has been taken).
    struct Taken {
        std::string text;
        std::vector<std::string> messages;
        bool opened = false; // the file has opened and the settings were stored
        bool newerSeen = false; // the input holds formats that the newer-formats option maps
        bool ended = false;
    };
    void take(Taken& out);

    uint64_t octetsDone() const { return done_.load(); }
    uint64_t octetsTotal() const { return total_.load(); }
    RunEnd end() const { return end_; }

    // Waits at most `ms` for the run's thread to end; true when it has ended and was joined.
    bool waitFor(int ms);
    // Leaves a thread that did not end (blocked in a read the C library cannot interrupt) to
    // run on its own; the object must then outlive it, so the caller lets it go unfreed.
    void abandon();

    // The run's side.
    void append(const char* text, size_t n) override;
    bool cancelRequested() override { return cancel_.load(std::memory_order_relaxed); }
    void progress(uint64_t done, uint64_t total) override;

  private:
    void body(RunRequest request, DialogSettings settings);

    // The most text held for the dialog before the run waits for it to be taken.
    static constexpr size_t HELD_BYTES = 4 << 20;

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable taken_;   // the dialog took the text, or the run was cancelled
    std::condition_variable stopped_; // the run has ended
    std::string text_;
    std::vector<std::string> messages_;
    bool opened_ = false;
    bool newerSeen_ = false;
    bool ended_ = false;
    std::atomic<bool> cancel_{false};
    std::atomic<uint64_t> done_{0};
    std::atomic<uint64_t> total_{0};
    RunEnd end_ = RunEnd::Clean;
};
