// Benchmarks of the settings file: reading a large one, setting one value in it, and the
// dialog's load and store of its settings through the per-user store.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_registry_store.h"
#include "platform/reg_document.h"
#include "settings/stored_settings.h"

namespace {

constexpr int KEYS = 8000;
constexpr int VALUES = 30;

// About 22 MB: 8000 keys of 30 string values each, our key among them.
const std::string& largeFile() {
    static const std::string text = [] {
        std::string out = "Windows Registry Editor Version 5.00\r\n\r\n";
        char line[160];
        for (int k = 0; k < KEYS; ++k) {
            snprintf(line, sizeof line, "[HKEY_CURRENT_USER\\SOFTWARE\\Maker%d\\Product%d]\r\n",
                     k % 97, k);
            out += line;
            for (int v = 0; v < VALUES; ++v) {
                snprintf(line, sizeof line,
                         "\"Value%02d\"=\"/home/ann/projects/some/rather/long/folder/name/%05d/"
                         "more/and/more/"
                         "file-%02d.dat\"\r\n",
                         v, k, v);
                out += line;
            }
            out += "\r\n";
            if (k == KEYS / 2)
                out += "[HKEY_CURRENT_USER\\SOFTWARE\\LYN\\VEVoda]\r\n"
                       "\"TypeOption\"=dword:00000002\r\n\r\n";
        }
        return out;
    }();
    return text;
}

void BM_SettingsFileRead(benchmark::State& state) {
    const std::string& text = largeFile();
    for (auto _ : state) {
        RegDocument doc(text);
        benchmark::DoNotOptimize(doc.data().keys.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_SettingsFileRead)->Unit(benchmark::kMillisecond);

void BM_SettingsFileSetValue(benchmark::State& state) {
    const std::string& text = largeFile();
    uint32_t n = 0;
    for (auto _ : state) {
        RegDocument doc(text);
        RegFileValue value{"TypeOption", 4, {static_cast<uint8_t>(++n), 0, 0, 0}};
        doc.setValue("HKEY_CURRENT_USER\\SOFTWARE\\LYN\\VEVoda", value);
        benchmark::DoNotOptimize(doc.bytes().size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SettingsFileSetValue)->Unit(benchmark::kMillisecond);

// The large file as the user's registry.reg in a temporary config folder.
class LargeStoreFile {
  public:
    LargeStoreFile() {
        char folder[] = "/tmp/vevoda-bench-XXXXXX";
        home_ = mkdtemp(folder);
        setenv("XDG_CONFIG_HOME", home_.c_str(), 1);
        mkdir((home_ + "/VEVoda").c_str(), 0700);
        FILE* f = fopen((home_ + "/VEVoda/registry.reg").c_str(), "wb");
        fwrite(largeFile().data(), 1, largeFile().size(), f);
        fclose(f);
        // Last changed an hour ago, as a settings file usually is when the dialog starts.
        struct timespec times[2] = {{0, UTIME_OMIT}, {time(nullptr) - 3600, 0}};
        utimensat(AT_FDCWD, (home_ + "/VEVoda/registry.reg").c_str(), times, 0);
    }
    ~LargeStoreFile() {
        for (const char* name : {"registry.reg", "registry.reg.lock"})
            unlink((home_ + "/VEVoda/" + name).c_str());
        rmdir((home_ + "/VEVoda").c_str());
        rmdir(home_.c_str());
    }

  private:
    std::string home_;
};

// As the dialog starts: a store that has not read the file yet.
void BM_LoadSettingsFromLargeFile(benchmark::State& state) {
    LargeStoreFile file;
    for (auto _ : state) {
        FileRegistryStore store;
        benchmark::DoNotOptimize(loadSettings(store).fileTypeIndex);
    }
}
BENCHMARK(BM_LoadSettingsFromLargeFile)->Unit(benchmark::kMillisecond);

void BM_StoreSettingsInLargeFile(benchmark::State& state) {
    LargeStoreFile file;
    FileRegistryStore store;
    DialogSettings settings;
    for (auto _ : state) {
        settings.fileTypeIndex ^= 1; // a change each time, so every store writes
        storeSettings(settings, store);
    }
}
BENCHMARK(BM_StoreSettingsInLargeFile)->Unit(benchmark::kMillisecond);

} // namespace
