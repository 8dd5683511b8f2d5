// A run steered by a front end's control: it stops at a cancel or at the output limit with one
// last line saying so, reports its progress, and maps exactly as without a control otherwise.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "run/mapping_run.h"
#include "test_support.h"

namespace {

// Cancels once the run has read `cancelAt` octets; records every progress report.
class TestControl final : public RunControl {
  public:
    explicit TestControl(uint64_t cancelAt = UINT64_MAX) : cancelAt_(cancelAt) {}
    bool cancelRequested() override { return done_ >= cancelAt_; }
    void progress(uint64_t done, uint64_t total) override {
        done_ = done;
        total_ = total;
        ++reports;
    }
    uint64_t done_ = 0;
    uint64_t total_ = 0;
    int reports = 0;

  private:
    uint64_t cancelAt_;
};

Bytes fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A keyring of `copies` times the GnuPG fixture: 40000-octet reads, many of them.
RunRequest bigKeyring(int copies) {
    Bytes one = fileBytes(std::string(VEVODA_TESTS_DIR) + "/fixtures/gnupg/rsa-public.gpg");
    Bytes all;
    for (int i = 0; i < copies; ++i)
        all.insert(all.end(), one.begin(), one.end());
    RunRequest request;
    request.path = tempPath("keyring-" + std::to_string(copies) + ".gpg");
    writeFile(request.path, all);
    request.fileTypeIndex = 1;
    return request;
}

std::string mapOf(const RunRequest& request, RunEnd* end = nullptr) {
    StringSink sink;
    RunEnd e = runMapping(request, sink, RunHooks{});
    if (end != nullptr)
        *end = e;
    return sink.text();
}

size_t fileSizeOf(const std::string& path) {
    return fileBytes(path).size();
}

bool endsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

} // namespace

TEST(RunControl, AControlThatNeverCancelsChangesNothing) {
    RunRequest request = bigKeyring(200);
    std::string plain = mapOf(request);
    TestControl control;
    request.control = &control;
    RunEnd end;
    EXPECT_EQ(mapOf(request, &end), plain);
    EXPECT_EQ(end, RunEnd::Clean);
    const uint64_t size = fileSizeOf(request.path);
    ASSERT_GT(size, 80000u);
    EXPECT_EQ(control.total_, size);
    // One report before every read: the last one, at the end of the file, counts every octet.
    EXPECT_EQ(control.done_, size);
    EXPECT_EQ(control.reports, static_cast<int>((size + 39999) / 40000) + 1);
}

TEST(RunControl, ACancelEndsTheMapWithOneLine) {
    RunRequest request = bigKeyring(200);
    std::string plain = mapOf(request);
    // The control hears of 40000 octets before the second read and cancels at the third.
    TestControl control(40000);
    request.control = &control;
    RunEnd end;
    std::string cancelled = mapOf(request, &end);
    EXPECT_EQ(end, RunEnd::Cancelled);
    const std::string last =
        "closing file\nrun cancelled by the user after 80000 octets of the file\n";
    ASSERT_TRUE(endsWith(cancelled, last)) << cancelled.substr(cancelled.size() - 200);
    // Everything before is the plain map's beginning, cut at a line's end.
    std::string before = cancelled.substr(0, cancelled.size() - last.size());
    EXPECT_GT(before.size(), 1000u);
    EXPECT_EQ(plain.compare(0, before.size(), before), 0);
    EXPECT_EQ(before.back(), '\n');
    EXPECT_LT(before.size(), plain.size() / 2);
}

TEST(RunControl, ACancelBeforeTheFirstReadStillOpensAndClosesTheFile) {
    RunRequest request = bigKeyring(2);
    TestControl control(0);
    request.control = &control;
    RunEnd end;
    std::string map = mapOf(request, &end);
    EXPECT_EQ(end, RunEnd::Cancelled);
    EXPECT_EQ(map, "closing file\nrun cancelled by the user after 0 octets of the file\n");
}

TEST(RunControl, TheOutputLimitStopsTheRunAndSaysWhatIsLeftOut) {
    RunRequest request = bigKeyring(2000);
    std::string plain = mapOf(request);
    const uint64_t size = fileSizeOf(request.path);
    TestControl control; // a control makes the run ask the file's size
    request.control = &control;
    request.outputLimit = 3u << 20; // whole MB in the line; the map is far larger
    ASSERT_GT(plain.size(), 2 * request.outputLimit);
    RunEnd end;
    std::string map = mapOf(request, &end);
    EXPECT_EQ(end, RunEnd::OutputFull);
    size_t lastLine = map.rfind('\n', map.size() - 2) + 1;
    size_t closing = map.rfind("closing file\n", lastLine);
    ASSERT_EQ(closing + 13, lastLine);
    std::string before = map.substr(0, closing);
    EXPECT_LE(before.size(), request.outputLimit);
    EXPECT_GT(before.size(), request.outputLimit - 1024);
    EXPECT_EQ(plain.compare(0, before.size(), before), 0);
    // The file is read a block ahead of the map: the octets left out are those not yet read.
    std::string line = map.substr(lastLine);
    unsigned long long left = 0, total = 0;
    ASSERT_EQ(sscanf(line.c_str(),
                     "map stopped at the results view's limit of 3 MB: %llu of %llu octets of the "
                     "file left out\n",
                     &left, &total),
              2)
        << line;
    EXPECT_EQ(total, size);
    EXPECT_GT(left, 0u);
    EXPECT_EQ((size - left) % 40000, 0u);
}

TEST(RunControl, WithoutAControlTheLimitStillHoldsOnAnUnknownSize) {
    // A map limit without a control: the size is not asked, the line names where it stopped.
    RunRequest request = bigKeyring(2000);
    request.outputLimit = 1u << 20;
    std::string map = mapOf(request);
    size_t lastLine = map.rfind('\n', map.size() - 2) + 1;
    unsigned long long from = 0;
    ASSERT_EQ(sscanf(map.c_str() + lastLine,
                     "map stopped at the results view's limit of 1 MB: the file left out from "
                     "octet %llu on\n",
                     &from),
              1)
        << map.substr(lastLine);
    EXPECT_EQ(from % 40000, 0u);
}

TEST(RunControl, ALineTheCancelCutsShortIsEnded) {
    // The armor reader's processing trace writes a line in two prints, a read between them.
    RunRequest request;
    request.path = tempPath("armored.asc");
    std::ifstream in(std::string(VEVODA_TESTS_DIR) + "/../tests/ui/fixtures/two-keys.asc");
    writeFile(request.path, std::string(std::istreambuf_iterator<char>(in), {}));
    request.fileTypeIndex = 2;
    request.debugProcessing = true;
    TestControl control(200);
    request.control = &control;
    RunEnd end;
    std::string map = mapOf(request, &end);
    EXPECT_EQ(end, RunEnd::Cancelled);
    size_t closing = map.rfind("closing file\n");
    ASSERT_NE(closing, std::string::npos);
    ASSERT_GT(closing, 0u);
    EXPECT_EQ(map[closing - 1], '\n') << map;
    EXPECT_NE(map.find("strlen"), std::string::npos);
}
