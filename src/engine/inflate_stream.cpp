/*
 * Implements InflateStream with zlib for deflate, libbz2 for bzip2, and a plain copy for stored
 * data. begin copies the held octets into the input buffer and starts or resets the chosen
 * library. read then dispatches to a per-algorithm routine, which calls refill to pull more
 * compressed octets from the CompressedSource whenever the buffer is empty. The libraries allocate
 * through RecyclingBlocks, so memory freed after one packet is handed out again for the next. fail
 * keeps a copy of the reason and ends any bzip2 stream, and from then on read returns 0.
 */
#include "engine/inflate_stream.h"

#include <bzlib.h>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <zlib.h>

namespace {

// Hands the libraries' blocks out again once they are freed, so that the states of zlib and
// libbz2 are allocated for the first packet only. A block is kept until the stream object goes.
class RecyclingBlocks {
  public:
    ~RecyclingBlocks() {
        for (Slot& s : slots_)
            free(s.block);
    }
    // First reuses a free block that is large enough; otherwise it replaces the first free slot's
    // block with a new one of exactly n. With all four slots in use it returns null, which the
    // libraries report as a memory error.
    void* take(size_t n) {
        for (Slot& s : slots_) {
            if (!s.used && s.block != nullptr && s.capacity >= n) {
                s.used = true;
                return s.block;
            }
        }
        for (Slot& s : slots_) {
            if (!s.used) {
                free(s.block);
                s.block = malloc(n);
                s.capacity = s.block != nullptr ? n : 0;
                s.used = s.block != nullptr;
                return s.block;
            }
        }
        return nullptr;
    }
    // The block is only marked free, not released, so take can hand it out again.
    void give(void* block) {
        for (Slot& s : slots_) {
            if (s.block == block)
                s.used = false;
        }
    }

  private:
    struct Slot {
        void* block = nullptr;
        size_t capacity = 0;
        bool used = false;
    };
    Slot slots_[4];
};

voidpf zTake(voidpf opaque, uInt items, uInt size) {
    // The product is formed in size_t, not uInt.
    return static_cast<RecyclingBlocks*>(opaque)->take(size_t{items} * size);
}
void zGive(voidpf opaque, voidpf block) {
    static_cast<RecyclingBlocks*>(opaque)->give(block);
}
void* bzTake(void* opaque, int items, int size) {
    // Negative counts from libbz2's int parameters are refused.
    if (items < 0 || size < 0)
        return nullptr;
    return static_cast<RecyclingBlocks*>(opaque)->take(size_t(items) * size_t(size));
}
void bzGive(void* opaque, void* block) {
    static_cast<RecyclingBlocks*>(opaque)->give(block);
}

const char* bzip2Reason(int rc) {
    switch (rc) {
    case BZ_DATA_ERROR:
        return "bzip2 data integrity error";
    case BZ_DATA_ERROR_MAGIC:
        return "not bzip2 data (bad magic)";
    case BZ_MEM_ERROR:
        return "out of memory";
    default:
        return "bzip2 error";
    }
}

const char* const TRUNCATED = "the compressed data ended before the end of the stream";

} // namespace

struct InflateStream::Libraries {
    RecyclingBlocks zBlocks;
    RecyclingBlocks bzBlocks;
    z_stream z{};
    bz_stream bz{};
    bool zReady = false;   // inflateInit2 done; later packets only reset
    bool bzActive = false; // between BZ2_bzDecompressInit and BZ2_bzDecompressEnd
    char reason[96] = {};

    void endBzip2() {
        if (bzActive)
            BZ2_bzDecompressEnd(&bz);
        bzActive = false;
    }
    ~Libraries() {
        endBzip2();
        if (zReady)
            inflateEnd(&z);
    }
};

InflateStream::InflateStream()
    : inBuffer_(new (std::nothrow) uint8_t[IN_BUFFER_SIZE]),
      skipBuffer_(new (std::nothrow) uint8_t[SKIP_BUFFER_SIZE]),
      libs_(new (std::nothrow) Libraries) {}

InflateStream::~InflateStream() = default;

// The text is copied so that reason() never points into library state; longer text is cut to 95
// characters. Ending bzip2 here releases its state at once.
void InflateStream::fail(const char* reason) {
    state_ = State::Failed;
    if (libs_) {
        snprintf(libs_->reason, sizeof libs_->reason, "%s", reason);
        reason_ = libs_->reason;
        libs_->endBzip2();
    } else {
        reason_ = reason;
    }
}

bool InflateStream::begin(unsigned algorithm, const uint8_t* first, size_t n,
                          CompressedSource* source) {
    algorithm_ = algorithm;
    source_ = source;
    sourceDone_ = false;
    out_ = 0;
    reason_ = "";
    if (!inBuffer_ || !skipBuffer_ || !libs_) {
        state_ = State::Failed;
        reason_ = "out of memory";
        return false;
    }
    // Ends any bzip2 stream still active from the previous packet.
    libs_->endBzip2();
    // Held octets beyond IN_BUFFER_SIZE are not copied.
    if (n > IN_BUFFER_SIZE)
        n = IN_BUFFER_SIZE;
    if (n > 0)
        memcpy(inBuffer_.get(), first, n);
    inPos_ = inBuffer_.get();
    inLeft_ = n;
    // in_ starts with the held octets, so compressed() includes them.
    in_ = n;
    state_ = State::Running;

    Libraries& l = *libs_;
    // Negative window bits select raw deflate (algorithm 1); MAX_WBITS expects a zlib header
    // (algorithm 2).
    int windowBits = algorithm == 1 ? -MAX_WBITS : MAX_WBITS;
    switch (algorithm) {
    case 0:
        return true;
    case 1:
    case 2:
        // zlib is initialized once and only reset for later packets, keeping its memory. bzip2 is
        // started fresh for each packet and gets its memory back from bzBlocks.
        if (!l.zReady) {
            l.z.zalloc = zTake;
            l.z.zfree = zGive;
            l.z.opaque = &l.zBlocks;
            if (inflateInit2(&l.z, windowBits) != Z_OK) {
                fail("out of memory");
                return false;
            }
            l.zReady = true;
        } else if (inflateReset2(&l.z, windowBits) != Z_OK) {
            fail("zlib could not start");
            return false;
        }
        return true;
    case 3:
        l.bz = bz_stream{};
        l.bz.bzalloc = bzTake;
        l.bz.bzfree = bzGive;
        l.bz.opaque = &l.bzBlocks;
        if (BZ2_bzDecompressInit(&l.bz, 0, 0) != BZ_OK) {
            fail("out of memory");
            return false;
        }
        l.bzActive = true;
        return true;
    default:
        state_ = State::Failed;
        reason_ = "unknown algorithm";
        return false;
    }
}

// Once the source gives 0, sourceDone_ keeps it from being asked again.
bool InflateStream::refill() {
    if (sourceDone_)
        return false;
    size_t n = source_ != nullptr ? source_->pull(inBuffer_.get(), IN_BUFFER_SIZE) : 0;
    if (n > IN_BUFFER_SIZE) // a source never delivers more than asked; never trust it to
        n = IN_BUFFER_SIZE;
    if (n == 0) {
        sourceDone_ = true;
        return false;
    }
    inPos_ = inBuffer_.get();
    inLeft_ = n;
    in_ += n;
    return true;
}

size_t InflateStream::read(uint8_t* dest, size_t wanted) {
    if (state_ != State::Running || wanted == 0)
        return 0;
    // Dropped octets go to the skip buffer, so a single read is capped at its size.
    if (dest == nullptr) {
        dest = skipBuffer_.get();
        if (wanted > SKIP_BUFFER_SIZE)
            wanted = SKIP_BUFFER_SIZE;
    }
    // The libraries take counts as unsigned int.
    if (wanted > UINT_MAX)
        wanted = UINT_MAX;
    size_t n = 0;
    switch (algorithm_) {
    case 0:
        n = readStored(dest, wanted);
        break;
    case 3:
        n = readBzip2(dest, wanted);
        break;
    default:
        n = readDeflate(dest, wanted);
        break;
    }
    out_ += n;
    return n;
}

uint64_t InflateStream::drain() {
    uint64_t total = 0;
    while (size_t n = read(nullptr, SKIP_BUFFER_SIZE))
        total += n;
    return total;
}

// Input is copied straight to output. The stream has Ended when the buffer is empty and the source
// has no more.
size_t InflateStream::readStored(uint8_t* dest, size_t wanted) {
    if (inLeft_ == 0 && !refill()) {
        state_ = State::Ended;
        return 0;
    }
    size_t n = inLeft_ < wanted ? inLeft_ : wanted;
    memcpy(dest, inPos_, n);
    inPos_ += n;
    inLeft_ -= n;
    return n;
}

// Both decompressors loop until an octet comes out, the stream ends or fails: every turn
// either takes in compressed octets or pulls more, so the loop ends with its input.
size_t InflateStream::readDeflate(uint8_t* dest, size_t wanted) {
    z_stream& z = libs_->z;
    z.next_out = dest;
    z.avail_out = static_cast<uInt>(wanted);
    for (;;) {
        // The result is not needed: with the source done, the library is called with no input, and
        // the check below ends the loop.
        if (inLeft_ == 0)
            refill();
        z.next_in = const_cast<Bytef*>(inPos_);
        z.avail_in = static_cast<uInt>(inLeft_);
        int rc = inflate(&z, Z_NO_FLUSH);
        inPos_ = z.next_in;
        inLeft_ = z.avail_in;
        size_t produced = wanted - z.avail_out;
        if (rc == Z_STREAM_END) {
            state_ = State::Ended;
            return produced;
        }
        if (rc == Z_NEED_DICT) {
            fail("a preset dictionary is needed");
            return produced;
        }
        if (rc == Z_DATA_ERROR) {
            fail(z.msg != nullptr ? z.msg : "invalid compressed data");
            return produced;
        }
        if (rc == Z_MEM_ERROR) {
            fail("out of memory");
            return produced;
        }
        // A turn that took input but gave no output loops to take more.
        if (produced > 0)
            return produced;
        // No input is left and none is coming, yet no end marker was seen.
        if (inLeft_ == 0 && sourceDone_) {
            fail(TRUNCATED);
            return 0;
        }
    }
}

size_t InflateStream::readBzip2(uint8_t* dest, size_t wanted) {
    bz_stream& bz = libs_->bz;
    bz.next_out = reinterpret_cast<char*>(dest);
    bz.avail_out = static_cast<unsigned>(wanted);
    for (;;) {
        if (inLeft_ == 0)
            refill();
        bz.next_in = reinterpret_cast<char*>(const_cast<uint8_t*>(inPos_));
        bz.avail_in = static_cast<unsigned>(inLeft_);
        int rc = BZ2_bzDecompress(&bz);
        inPos_ = reinterpret_cast<const uint8_t*>(bz.next_in);
        inLeft_ = bz.avail_in;
        size_t produced = wanted - bz.avail_out;
        if (rc == BZ_STREAM_END) {
            state_ = State::Ended;
            // Ended at once so its blocks are marked free before the next packet.
            libs_->endBzip2();
            return produced;
        }
        if (rc != BZ_OK) {
            fail(bzip2Reason(rc));
            return produced;
        }
        if (produced > 0)
            return produced;
        if (inLeft_ == 0 && sourceDone_) {
            fail(TRUNCATED);
            return 0;
        }
    }
}
