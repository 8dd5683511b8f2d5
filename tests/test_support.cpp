/*
 * Helpers shared by the tests: a mapper that appends its formatted output to a string, run records
 * read from a temporary file, byte builders, files in a per-process temporary folder, and
 * compressed payloads. TestInput owns the FILE it opens and closes it on destruction. tempPath
 * creates its folder on first use and removes it at program exit.
 */
#include "test_support.h"

#include <cstdarg>
#include <cstdlib>
#include <filesystem>

#include <bzlib.h>
#include <zlib.h>

void TestMapper::print(const char* format, ...) {
    // Counts the call before formatting, so the call after printBudget calls throws and nothing is
    // appended.
    if (++prints > printBudget)
        throw PrintBudgetExceeded{};
    va_list args;
    va_start(args, format);
    va_list copy;
    // The sizing pass uses up its va_list, so it runs on a copy and the real formatting pass gets
    // the untouched args.
    va_copy(copy, args);
    int n = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // vsnprintf needs room for its terminator: allocate n+1, then trim back to n. A zero or
    // negative result appends nothing.
    if (n > 0) {
        std::string piece(static_cast<size_t>(n) + 1, '\0');
        vsnprintf(piece.data(), piece.size(), format, args);
        piece.resize(static_cast<size_t>(n));
        out += piece;
    }
    va_end(args);
}

TestInput::TestInput(const Bytes& bytes, Reader reader) {
    FILE* f = tmpfile();
    if (!bytes.empty())
        fwrite(bytes.data(), 1, bytes.size(), f);
    // Rewinds so the reader starts at the first byte written. CRC24 starts from its initial value
    // for each input.
    rewind(f);
    records.input.file = f;
    records.input.reader = reader;
    records.input.crc24 = CRC24_INIT;
}

TestInput::TestInput(const std::string& text, Reader reader)
    : TestInput(Bytes(text.begin(), text.end()), reader) {}

TestInput::~TestInput() {
    if (records.input.file)
        fclose(records.input.file);
}

Bytes hexBytes(const std::string& hex) {
    Bytes out;
    std::string digits;
    for (char c : hex)
        if (c != ' ')
            digits += c;
    // Only spaces are removed. An odd last digit is dropped, and a non-hex pair makes stoul throw.
    // For example, "0a 1f" gives {0x0a, 0x1f}.
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    return out;
}

Bytes countingBytes(size_t n, uint8_t first) {
    Bytes out(n);
    // The uint8_t cast wraps: first 250 with n 10 gives 250 to 255 and then 0 to 3.
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<uint8_t>(first + i);
    return out;
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

namespace {
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "vevoda-test-XXXXXX").string();
        // mkdtemp fills in the XXXXXX and creates the folder.
        path = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        // Uses the error_code overload, so a failed removal at exit does not throw.
        std::filesystem::remove_all(path, ec);
    }
};
} // namespace

std::string tempPath(const std::string& name) {
    // A function-local static: one folder per process, made on the first call and removed at exit.
    static TempDir dir;
    return (dir.path / name).string();
}

void writeFile(const std::string& path, const Bytes& bytes) {
    // "wb" truncates, so an existing file is replaced whole.
    FILE* f = fopen(path.c_str(), "wb");
    if (!bytes.empty())
        fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

void writeFile(const std::string& path, const std::string& text) {
    writeFile(path, Bytes(text.begin(), text.end()));
}

Bytes compressedBytes(unsigned algorithm, const Bytes& plain) {
    if (algorithm == 0)
        return plain;
    // Headroom above the input, e.g. 5000 bytes gets 5000 + 100 + 1024 = 6124. Both compressors
    // are called once into this buffer and trimmed afterwards.
    Bytes out(plain.size() + plain.size() / 50 + 1024);
    if (algorithm == 3) {
        unsigned n = static_cast<unsigned>(out.size());
        // bzip2 at block size 9, silent, default work factor. n holds the buffer size on entry and
        // the compressed length on return.
        BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(out.data()), &n,
                                 reinterpret_cast<char*>(const_cast<uint8_t*>(plain.data())),
                                 static_cast<unsigned>(plain.size()), 9, 0, 0);
        out.resize(n);
        return out;
    }
    z_stream z{};
    // Negative window bits give raw deflate without a header. Any other algorithm, 2 included,
    // gets the zlib wrapper.
    deflateInit2(&z, 9, Z_DEFLATED, algorithm == 1 ? -MAX_WBITS : MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    z.next_in = const_cast<Bytef*>(plain.data());
    z.avail_in = static_cast<uInt>(plain.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    // A single Z_FINISH call, relying on out being large enough. total_out gives the compressed
    // length to trim to.
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}
