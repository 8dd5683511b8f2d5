// Owns a run's PacketRecord and InputRecord, their four heap buffers and the decompressors.
#pragma once

#include <memory>

#include "engine/inflate_contents.h"
#include "run/records.h"

class RunRecords {
  public:
    // Allocates the buffers zero-filled; allocStatus tells whether any allocation failed.
    RunRecords();
    RunRecords(const RunRecords&) = delete;
    RunRecords& operator=(const RunRecords&) = delete;

    bool allocated() const { return packet.allocStatus == 0 && input.allocStatus == 0; }

    PacketRecord packet{};
    InputRecord input{};
    InflateLevels inflateLevels; // the decompressors of compressed contents, made on first use

  private:
    std::unique_ptr<uint8_t[]> packetBuffer_;
    std::unique_ptr<uint8_t[]> inputBuffer_;
    std::unique_ptr<uint8_t[]> decodedBuffer_;
    std::unique_ptr<uint8_t[]> b64Buffer_;
};
