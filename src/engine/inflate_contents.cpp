// inflateContents: maps the packets inside a compressed packet with the same engine, reading
// them from its decompressor; get_INFLATE is the reader that mapMsg sees for them.
#include "engine/inflate_contents.h"

#include "engine/mapper.h"
#include "engine/packet_octets.h"

namespace {
const char* const EXCESS_HEADING = "*** Error consuming excess packet";
} // namespace

// Must run before begin hands this source to the stream, because pull relies on these fields. An
// indeterminate body whose input ended within the held octets has nothing left to read, so done_
// starts true.
void BodySource::start(CLYNPGPMap* mapper, PacketRecord* pr, InputRecord* outer,
                       const BodyRest& rest) {
    mapper_ = mapper;
    pr_ = pr;
    outer_ = outer;
    rest_ = rest;
    morePartsFollow_ = rest.form == BodyRest::Form::Partial;
    done_ = rest.form == BodyRest::Form::Indeterminate && rest.inputEnded;
    consumed_ = 0;
    failedRc_ = 0;
    failedRequested_ = 0;
    failedGot_ = 0;
    failedHeading_ = "";
}

// One getBytes of the outer input; a failure ends the body and is kept for the report.
bool BodySource::read(uint8_t* dest, size_t n, size_t* got, const char* heading) {
    *got = 0;
    int rc = mapper_->getBytes(*pr_, *outer_, dest, n, got);
    if (rc == 0)
        return true;
    // A short read (rc 1) keeps its partial count; any other failure counts as nothing read.
    if (rc != 1)
        *got = 0;
    done_ = true;
    bool endOfInput = outer_->status == IO_EOF || outer_->status == END_OF_MESSAGE;
    if (rest_.form == BodyRest::Form::Indeterminate && (rc == 1 || endOfInput))
        return false; // the body runs to the end of the input: this is its end
    // Because done_ is now set, pull makes no further reads, so at most one failure is ever
    // recorded.
    failedRc_ = rc;
    failedRequested_ = n;
    failedGot_ = *got;
    failedHeading_ = heading;
    return false;
}

// The length octets of the next continuation part, as mapMsg decodes them.
bool BodySource::nextPart() {
    // Indexed by how many length octets follow the first. The entries at 1 and 4 match the
    // headings readNewLength uses for two- and five-octet lengths.
    static const char* const HEADINGS[] = {"", "*** Error(2) getting length octets", "", "",
                                           "*** Error(3) getting length octets"};
    uint8_t octets[5];
    size_t got = 0;
    if (!read(octets, 1, &got, "*** Error(1) getting length octets"))
        return false;
    unsigned following = newLengthFollowing(octets[0], &morePartsFollow_);
    if (following > 0 && !read(octets + 1, following, &got, HEADINGS[following]))
        return false;
    // Length octets are counted too, so consumed() covers every input octet read here.
    consumed_ += 1 + following;
    rest_.partLeft = newLengthValue(octets[0], octets + 1);
    return true;
}

// Returns body octets only. For definite and partial bodies it stops at the end of the current
// part and fetches the next part's length when more parts follow. An indeterminate body takes
// whatever is asked. After a failed read it returns the partial count, and every later call
// returns 0.
size_t BodySource::pull(uint8_t* dest, size_t wanted) {
    if (done_ || wanted == 0)
        return 0;
    size_t n = wanted;
    if (rest_.form != BodyRest::Form::Indeterminate) {
        // Loops because a continuation part may have length zero.
        while (rest_.partLeft == 0) {
            if (!morePartsFollow_ || !nextPart()) {
                done_ = true;
                return 0;
            }
        }
        if (n > rest_.partLeft)
            n = rest_.partLeft;
    }
    size_t got = 0;
    if (!read(dest, n, &got, EXCESS_HEADING))
        n = got;
    if (rest_.form != BodyRest::Form::Indeterminate)
        rest_.partLeft -= static_cast<uint32_t>(n);
    consumed_ += n;
    return n;
}

uint64_t BodySource::skipRest() {
    uint64_t total = 0;
    // The null dest goes down to getBytes, as in mapMsg's skipExcess; the loop stops at the first
    // 0 from pull.
    while (size_t n = pull(nullptr, MAX_PACKET_DATA))
        total += n;
    return total;
}

// Depth d uses levels_[d-1]. A failed nothrow allocation yields null instead of throwing, and a
// level once made is reused by every later packet at that depth.
InflateLevel* InflateLevels::level(unsigned depth) {
    if (depth < 1 || depth > MAX_DEPTH)
        return nullptr;
    std::unique_ptr<InflateLevel>& l = levels_[depth - 1];
    if (!l) {
        l.reset(new (std::nothrow) InflateLevel);
        if (l)
            l->depth = depth;
    }
    return l.get();
}

// Any output is a success. When the stream gives 0, the status becomes IO_EOF if it ended and
// IO_DATA_ERROR if it failed, so getBytes returns -2, 1 or -1.
int CLYNPGPMap::get_INFLATE(PacketRecord&, InputRecord& ir, uint8_t* dest, size_t wanted,
                            size_t* count) {
    InflateStream& stream = ir.inflate->stream;
    size_t n = stream.read(dest, wanted);
    if (n > 0) {
        *count = n;
        return 0;
    }
    ir.status = stream.state() == InflateStream::State::Ended ? IO_EOF : IO_DATA_ERROR;
    return -1;
}

// Returns false when the contents are not mapped: option off, too deep, unsupported algorithm, no
// memory or failed start. Returns true once they are mapped, with consumed set to the input octets
// read beyond the held ones and rc set to the reported result of a failed outer read, or 0.
bool CLYNPGPMap::inflateContents(PacketRecord& pr, InputRecord& ir, const BodyRest& rest, int* rc,
                                 uint64_t* consumed) {
    *rc = 0;
    *consumed = 0;
    InflateLevels* levels = pr.inflateLevels;
    if (!(pr.options & OPT_INFLATE) || levels == nullptr)
        return false;
    // The top message gives depth 1; a packet read through a level's input goes one deeper.
    unsigned depth = ir.inflate != nullptr ? ir.inflate->depth + 1 : 1;
    // The first held octet names the algorithm; the compressed data begin at pr.data + 1.
    unsigned algorithm = octetAt(pr, 0);
    if (depth > InflateLevels::MAX_DEPTH) {
        print("*** Compressed data nested deeper than %u levels: not decompressed\n",
              InflateLevels::MAX_DEPTH);
        return false;
    }
    if (!InflateStream::supported(algorithm)) {
        print("*** Compress Algorithm(%u) cannot be decompressed: contents not mapped\n",
              algorithm);
        return false;
    }
    InflateLevel* level = levels->level(depth);
    if (level == nullptr) {
        print("*** Not enough memory to decompress: contents not mapped\n");
        return false;
    }
    level->source.start(this, &pr, &ir, rest);
    InflateStream& stream = level->stream;
    if (!stream.begin(algorithm, pr.data + 1, pr.size > 0 ? pr.size - 1 : 0, &level->source)) {
        print("*** Decompression failed at depth %u: %s; contents not mapped\n", depth,
              stream.reason());
        return false;
    }

    InputRecord& inner = level->input;
    // Reset in full, since the level's input is reused for later packets.
    inner = InputRecord{};
    inner.reader = &CLYNPGPMap::get_INFLATE;
    inner.status = OK;
    inner.inflate = level;
    print("\n*** Start of compressed contents, depth %u (offsets count in the decompressed "
          "data) ***\n",
          depth);
    // A compressed packet found inside calls inflateContents again with ir = inner, one level
    // deeper.
    int innerRc = mapMsg(pr, inner);
    // What the map did not read is decompressed all the same, to find the stream's end.
    uint64_t notMapped = stream.drain();
    // A map error counts as a fault here only when the stream did not fail; a failed stream is
    // counted below.
    if (innerRc != 0 && stream.state() != InflateStream::State::Failed) {
        print("mapMsg returned rc=%d\n", innerRc);
        ++levels->faults;
    }
    if (notMapped > 0)
        print("*** %llu octets of the decompressed data after the map stopped were not "
              "mapped\n",
              static_cast<unsigned long long>(notMapped));
    if (stream.state() == InflateStream::State::Failed) {
        print("*** Decompression failed at depth %u: %s; %llu octets came out\n", depth,
              stream.reason(), static_cast<unsigned long long>(stream.decompressed()));
        ++levels->faults;
        level->source.skipRest(); // the outer map goes on after the packet
    } else {
        // After a clean end, octets pulled in but unused plus any body still unread are trailing
        // data within the packet.
        uint64_t left = stream.unused() + level->source.skipRest();
        if (left > 0)
            print("*** The compressed stream ended %llu octets before the end of its packet\n",
                  static_cast<unsigned long long>(left));
    }
    print("\n*** End of compressed contents, depth %u: %llu octets decompressed from %llu "
          "compressed octets ***\n",
          depth, static_cast<unsigned long long>(stream.decompressed()),
          static_cast<unsigned long long>(stream.compressed()));

    BodySource& source = level->source;
    *consumed = source.consumed();
    // The normal end of an indeterminate body records no failure, so nothing is reported for it.
    if (source.failedRc() != 0)
        *rc = reportGetBytes(source.failedRc(), source.failedRequested(), source.failedGot(),
                             source.failedHeading());
    return true;
}
