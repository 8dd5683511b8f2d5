// The contents of compressed packets (OPT_INFLATE): each depth of nesting has a level with its
// decompressor, the source that reads the compressed body from the input one level out, and
// the input record through which mapMsg maps the decompressed packets.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/inflate_stream.h"
#include "run/records.h"

// What is left of a compressed packet's body once its held octets are read.
struct BodyRest {
    enum class Form { Definite, Partial, Indeterminate };
    Form form = Form::Definite;
    uint32_t partLeft = 0;   // octets of the current (or only) part still unread
    bool inputEnded = false; // indeterminate: the input ended within the held octets
};

// Reads the rest of a compressed packet's body through getBytes from the input one level out:
// the excess of a definite length, every continuation part of a partial length (their length
// octets read here), or everything up to the end of the input or armored message.
class BodySource final : public CompressedSource {
  public:
    void start(CLYNPGPMap* mapper, PacketRecord* pr, InputRecord* outer, const BodyRest& rest);
    size_t pull(uint8_t* dest, size_t wanted) override;
    // Reads and drops what is left of the body; returns how many body octets that was.
    uint64_t skipRest();

    // Input octets read beyond the held octets: body octets and continuation length octets.
    uint64_t consumed() const { return consumed_; }
    // A failed read of the outer input: its getBytes result (0 when none), what it asked for
    // and got, and the heading it is reported under.
    int failedRc() const { return failedRc_; }
    size_t failedRequested() const { return failedRequested_; }
    size_t failedGot() const { return failedGot_; }
    const char* failedHeading() const { return failedHeading_; }

  private:
    bool nextPart();
    bool read(uint8_t* dest, size_t n, size_t* got, const char* heading);

    CLYNPGPMap* mapper_ = nullptr;
    PacketRecord* pr_ = nullptr;
    InputRecord* outer_ = nullptr;
    BodyRest rest_;
    bool morePartsFollow_ = false;
    bool done_ = false;
    uint64_t consumed_ = 0;
    int failedRc_ = 0;
    size_t failedRequested_ = 0;
    size_t failedGot_ = 0;
    const char* failedHeading_ = "";
};

struct InflateLevel {
    unsigned depth = 0;
    InflateStream stream;
    BodySource source;
    InputRecord input{}; // reader get_INFLATE; `inflate` points back here
};

// The levels of one run, each allocated when a compressed packet first reaches its depth and
// kept to the end of the run.
class InflateLevels {
  public:
    static constexpr unsigned MAX_DEPTH = 8;

    // The level of `depth` (1 to MAX_DEPTH); null when memory ran out.
    InflateLevel* level(unsigned depth);

    // Corrupt or truncated streams and contents whose map ended on an error: the run ends
    // with an error when any were met.
    uint32_t faults = 0;

  private:
    std::unique_ptr<InflateLevel> levels_[MAX_DEPTH];
};
