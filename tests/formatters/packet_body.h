// A packet body handed straight to a formatter, and the dump text of some octets.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

// The body sits in a buffer of the run's packet size. The octets after it are filled with 0xEE,
// so a formatter that reads past the held size without the bounded accessor shows it.
struct PacketBody {
    PacketBody(int tag, const Bytes& body) : buffer(PACKET_BUFFER_SIZE, 0xEE) {
        if (!body.empty())
            memcpy(buffer.data(), body.data(), body.size());
        pr.tag = tag;
        pr.data = buffer.data();
        pr.size = static_cast<uint32_t>(body.size());
        pr.length = pr.size;
        pr.last = body.empty() ? pr.data : pr.data + pr.size - 1;
    }
    std::vector<uint8_t> buffer;
    PacketRecord pr{};
};

// What dumpData prints for these octets with the default dump option.
inline std::string dumpOf(const Bytes& octets) {
    TestMapper mapper;
    PacketRecord pr{};
    mapper.dumpData(pr, octets.data(), octets.size());
    return mapper.out;
}

inline Bytes textBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

} // namespace
