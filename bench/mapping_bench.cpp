// Micro-benchmarks of the mapping side: a whole run over each reader, and the packet dump.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "run/dump_data.h"
#include "run/mapping_run.h"

namespace {

// Counts the octets appended and keeps nothing, so a timed run pays for mapping but not for
// storing the map.
class NullSink final : public OutputSink {
  public:
    void append(const char*, size_t n) override { total += n; }
    size_t total = 0;
};

// Reads the whole file in 4096-byte blocks; when it cannot be opened the result is empty, and the
// benchmarks built on it then map an empty file.
std::vector<uint8_t> readFile(const char* path) {
    std::vector<uint8_t> bytes;
    FILE* f = fopen(path, "rb");
    if (f == nullptr)
        return bytes;
    uint8_t block[4096];
    size_t n;
    while ((n = fread(block, 1, sizeof block, f)) > 0)
        bytes.insert(bytes.end(), block, block + n);
    fclose(f);
    return bytes;
}

// The sample key repeated: about 640 KB of binary packets.
std::vector<uint8_t> keyring() {
    std::vector<uint8_t> one = readFile(VEVODA_SAMPLE);
    std::vector<uint8_t> all;
    for (int i = 0; i < 1000; ++i)
        all.insert(all.end(), one.begin(), one.end());
    return all;
}

// Wraps the bytes as armor text: a header line and a blank line, base64 in lines of 64 characters,
// a line of '=' and four checksum characters, and the footer.
std::string base64Armor(const std::vector<uint8_t>& bytes) {
    static const char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out = "-----BEGIN PGP PUBLIC KEY BLOCK-----\n\n";
    std::string line;
    // A 24-bit checksum taken bit by bit: each byte enters at bit 16, and whenever a shift carries
    // into bit 24 the XOR clears it again.
    uint32_t crc = 0xB704CE;
    for (uint8_t b : bytes) {
        crc ^= static_cast<uint32_t>(b) << 16;
        for (int i = 0; i < 8; ++i) {
            crc <<= 1;
            if (crc & 0x1000000)
                crc ^= 0x1864CFB;
        }
    }
    // Packs up to three bytes into v and writes four 6-bit digits, '=' for each missing byte:
    // 'M','a' give v = 0x4D6100, digits 19, 22 and 4, so "TWE=". Sixteen groups fill a
    // 64-character line.
    auto emit = [&](const uint8_t* p, size_t n) {
        uint32_t v = (p[0] << 16) | ((n > 1 ? p[1] : 0) << 8) | (n > 2 ? p[2] : 0);
        line += alphabet[(v >> 18) & 63];
        line += alphabet[(v >> 12) & 63];
        line += n > 1 ? alphabet[(v >> 6) & 63] : '=';
        line += n > 2 ? alphabet[v & 63] : '=';
        if (line.size() == 64) {
            out += line + "\n";
            line.clear();
        }
    };
    // Only the last group can be short, with one or two bytes.
    for (size_t i = 0; i < bytes.size(); i += 3)
        emit(&bytes[i], bytes.size() - i < 3 ? bytes.size() - i : 3);
    if (!line.empty())
        out += line + "\n";
    uint8_t c[3] = {static_cast<uint8_t>(crc >> 16), static_cast<uint8_t>(crc >> 8),
                    static_cast<uint8_t>(crc)};
    // The checksum's three bytes make one full group, written after the last data line and its own
    // '='.
    line.clear();
    emit(c, 3);
    out += "=" + line + "\n-----END PGP PUBLIC KEY BLOCK-----\n";
    return out;
}

// Upper-case hex with a break after every 32 bytes; the final break is added even then, so 32
// bytes give 64 digits and two line feeds.
std::string hexText(const std::vector<uint8_t>& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
        if (i % 32 == 31)
            out += '\n';
    }
    return out + "\n";
}

std::string writeTemp(const char* name, const void* data, size_t n) {
    std::string path = std::string("/tmp/vevoda-bench-") + name;
    FILE* f = fopen(path.c_str(), "wb");
    fwrite(data, 1, n, f);
    fclose(f);
    return path;
}

// A fresh sink per iteration; throughput counts octets of the input file given, not of the map.
void mapRun(benchmark::State& state, const std::string& path, int type, size_t bytes) {
    RunRequest request;
    request.path = path;
    request.fileTypeIndex = type;
    for (auto _ : state) {
        NullSink sink;
        runMapping(request, sink, RunHooks{});
        benchmark::DoNotOptimize(sink.total);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_MapBinary(benchmark::State& state) {
    // Statics are built on the first call, before the timed loop, so making the key ring and its
    // file is not measured.
    static std::vector<uint8_t> ring = keyring();
    static std::string path = writeTemp("ring.gpg", ring.data(), ring.size());
    mapRun(state, path, 1, ring.size());
}
BENCHMARK(BM_MapBinary)->Unit(benchmark::kMillisecond);

void BM_MapArmor(benchmark::State& state) {
    static std::string text = base64Armor(keyring());
    static std::string path = writeTemp("ring.asc", text.data(), text.size());
    mapRun(state, path, 2, text.size());
}
BENCHMARK(BM_MapArmor)->Unit(benchmark::kMillisecond);

void BM_MapHex(benchmark::State& state) {
    static std::string text = hexText(keyring());
    static std::string path = writeTemp("ring.hex", text.data(), text.size());
    mapRun(state, path, 3, text.size());
}
BENCHMARK(BM_MapHex)->Unit(benchmark::kMillisecond);

// One large literal-like packet of 8 MB: framing, a 20000-octet body and the skipped excess.
void BM_MapLongPacket(benchmark::State& state) {
    // Six header bytes over a body of 0x5A.
    static std::vector<uint8_t> packet = [] {
        std::vector<uint8_t> p(6 + 0x800000, 0x5A);
        const uint8_t header[] = {0xD4, 0xFF, 0x00, 0x80, 0x00, 0x00};
        std::copy(std::begin(header), std::end(header), p.begin());
        return p;
    }();
    static std::string path = writeTemp("long.bin", packet.data(), packet.size());
    mapRun(state, path, 1, packet.size());
}
BENCHMARK(BM_MapLongPacket)->Unit(benchmark::kMillisecond);

// One mapper and one sink serve every iteration, so sink.total only grows; byte i holds i * 7
// modulo 256, e.g. byte 40 holds 24.
void BM_DumpData(benchmark::State& state) {
    std::vector<uint8_t> data(20000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 7);
    NullSink sink;
    CQORDumpData mapper(sink);
    PacketRecord pr{};
    pr.options = OPT_DUMP_ALL;
    for (auto _ : state)
        mapper.dumpData(pr, data.data(), data.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_DumpData)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
