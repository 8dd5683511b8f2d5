// InflateStream: the decompressor of one compressed packet, pulled from both ends. The
// decompressed octets are read into the caller's buffer (or dropped); the compressed octets
// are pulled from a CompressedSource into a fixed input buffer. Algorithms: 0 stored, 1 raw
// deflate and 2 zlib (zlib), 3 bzip2 (libbz2). Memory is fixed: the buffers and the libraries'
// states are allocated on first use and kept for the next packet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// Where the compressed octets come from: up to `wanted` of them at `dest`; 0 when there are no
// more (the body ended, or its reads failed: the source keeps the reason).
class CompressedSource {
  public:
    virtual size_t pull(uint8_t* dest, size_t wanted) = 0;

  protected:
    ~CompressedSource() = default;
};

class InflateStream {
  public:
    enum class State { Idle, Running, Ended, Failed };

    static constexpr size_t IN_BUFFER_SIZE = 20000;   // holds a packet's held octets at once
    static constexpr size_t SKIP_BUFFER_SIZE = 65536; // where dropped octets are written

    InflateStream();
    ~InflateStream();
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;

    static bool supported(unsigned algorithm) { return algorithm <= 3; }

    // Starts a stream of `algorithm` whose first compressed octets are the n at `first` (the
    // held octets of the packet, copied, so the caller may reuse its buffer); the rest comes
    // from `source`. False when the algorithm is not supported or memory ran out (state
    // Failed, with the reason).
    bool begin(unsigned algorithm, const uint8_t* first, size_t n, CompressedSource* source);

    // Up to `wanted` decompressed octets at `dest` (dropped when `dest` is null). Returns the
    // count, at least 1 while the stream is Running; 0 once it has Ended or Failed.
    size_t read(uint8_t* dest, size_t wanted);

    // Reads and drops the rest of the stream; returns how many octets that was.
    uint64_t drain();

    State state() const { return state_; }
    const char* reason() const { return reason_; }
    uint64_t decompressed() const { return out_; }
    // Compressed octets the decompressor took in (octets after the end of its stream are not
    // counted).
    uint64_t compressed() const { return in_ - inLeft_; }
    // Compressed octets pulled in but not used: those after the end of the stream.
    size_t unused() const { return inLeft_; }

  private:
    struct Libraries;

    bool refill();
    size_t readStored(uint8_t* dest, size_t wanted);
    size_t readDeflate(uint8_t* dest, size_t wanted);
    size_t readBzip2(uint8_t* dest, size_t wanted);
    void fail(const char* reason);

    State state_ = State::Idle;
    unsigned algorithm_ = 0;
    const char* reason_ = "";
    CompressedSource* source_ = nullptr;
    bool sourceDone_ = false;
    uint64_t in_ = 0;  // compressed octets placed in the input buffer
    uint64_t out_ = 0; // decompressed octets handed out
    const uint8_t* inPos_ = nullptr;
    size_t inLeft_ = 0;
    std::unique_ptr<uint8_t[]> inBuffer_;
    std::unique_ptr<uint8_t[]> skipBuffer_;
    std::unique_ptr<Libraries> libs_;
};
