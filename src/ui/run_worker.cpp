/*
 * Runs one mapping on its own thread and hands its output to the dialog's thread. start launches
 * body, which sets the request's control to this object and sets up hooks that record settings
 * storage, messages and newer formats under mutex_. body then runs runMapping with this object as
 * the output sink, and finally records the end and signals stopped_. The run's append blocks while
 * HELD_BYTES or more are held, until take empties the buffer or cancel sets cancel_; both notify
 * taken_. waitFor joins only once ended_ is seen.
 */
#include "ui/run_worker.h"

#include <chrono>

RunWorker::~RunWorker() {
    cancel();
    if (thread_.joinable())
        thread_.join();
}

void RunWorker::start(const RunRequest& request, const DialogSettings& settings) {
    thread_ = std::thread([this, request, settings] { body(request, settings); });
}

void RunWorker::body(RunRequest request, DialogSettings settings) {
    request.control = this;
    RunHooks hooks;
    // settings is captured by reference; it is body's own parameter, so it lives until runMapping
    // returns.
    hooks.storeSettings = [this, &settings] {
        storeSettings(settings);
        std::lock_guard<std::mutex> lock(mutex_);
        opened_ = true;
    };
    hooks.showMessage = [this](const char* text) {
        std::lock_guard<std::mutex> lock(mutex_);
        messages_.emplace_back(text);
    };
    hooks.newerFormatsSeen = [this] {
        std::lock_guard<std::mutex> lock(mutex_);
        newerSeen_ = true;
    };
    RunEnd end = runMapping(request, *this, hooks);
    std::lock_guard<std::mutex> lock(mutex_);
    end_ = end;
    ended_ = true;
    stopped_.notify_all();
}

void RunWorker::cancel() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // cancel_ is set under mutex_ so that an append between its predicate check and its wait
        // cannot miss the notify below.
        cancel_.store(true);
    }
    taken_.notify_all();
}

void RunWorker::append(const char* text, size_t n) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Blocks the run while 4 MiB or more is untaken; a cancel releases it, and the text is still
    // appended.
    taken_.wait(lock, [this] { return text_.size() < HELD_BYTES || cancel_.load(); });
    text_.append(text, n);
}

void RunWorker::progress(uint64_t done, uint64_t total) {
    done_.store(done, std::memory_order_relaxed);
    total_.store(total, std::memory_order_relaxed);
}

void RunWorker::take(Taken& out) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        out.text.clear();
        // Clearing first and then swapping hands the caller's emptied buffer to the worker, which
        // reuses its capacity.
        out.text.swap(text_);
        out.messages.clear();
        out.messages.swap(messages_);
        out.opened = opened_;
        out.newerSeen = newerSeen_;
        out.ended = ended_;
    }
    taken_.notify_all();
}

bool RunWorker::waitFor(int ms) {
    if (!thread_.joinable())
        return true;
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate makes a timeout return false unless ended_ is already set.
    if (!stopped_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return ended_; }))
        return false;
    lock.unlock();
    thread_.join();
    return true;
}

void RunWorker::abandon() {
    if (thread_.joinable())
        thread_.detach();
}
