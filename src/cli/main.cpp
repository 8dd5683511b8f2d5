// vevoda-map: one mapping run per file, the maps on stdout one after the other.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "cli/cli_options.h"
#include "cli/stdout_sink.h"

namespace {

constexpr int STATUS_NOT_STARTED = 1;
constexpr int STATUS_USAGE = 2;
constexpr int STATUS_MAP_ERROR = 3;
constexpr int STATUS_WRITE_FAILED = 4;

// The map cannot be written: nothing more is worth doing. A reader that went away (SIGPIPE
// ignored, so the write failed with EPIPE) ends the program without a word, as a killed
// writer would.
[[noreturn]] void endOnWriteFailure(int error) {
    if (error != EPIPE)
        fprintf(stderr, "vevoda-map: cannot write the map: %s\n", strerror(error));
    _Exit(STATUS_WRITE_FAILED);
}

int statusOf(RunEnd end) {
    switch (end) {
    case RunEnd::Clean:
        return 0;
    case RunEnd::NotStarted:
        return STATUS_NOT_STARTED;
    default:
        return STATUS_MAP_ERROR;
    }
}

// One line on stderr, below the map written so far.
void complain(StdoutSink& sink, const std::string& file, const char* reason) {
    sink.flush();
    fprintf(stderr, "vevoda-map: %s: %s\n", file.c_str(), reason);
}

// Maps one FILE ("-": standard input) and returns its exit status.
int mapFile(const std::string& file, RunRequest request, StdoutSink& sink, const RunHooks& hooks) {
    request.path = file;
    struct stat st;
    if (file == "-") {
        request.input = stdin;
    } else if (stat(file.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        complain(sink, file, strerror(EISDIR));
        return STATUS_NOT_STARTED;
    }
    RunEnd end = runMapping(request, sink, hooks);
    // The map has said it in its own words; say which file on stderr too.
    if (end == RunEnd::NotStarted && request.input == nullptr && access(file.c_str(), R_OK) != 0)
        complain(sink, file, strerror(errno));
    return statusOf(end);
}

} // namespace

int main(int argc, char** argv) {
    CliOptions options;
    std::string error;
    if (!parseCliOptions(argc, argv, options, error)) {
        fprintf(stderr, "vevoda-map: %s\n%s", error.c_str(), CLI_USAGE);
        return STATUS_USAGE;
    }
    if (options.help) {
        fputs(CLI_USAGE, stdout);
        return 0;
    }
    if (options.version) {
        puts("vevoda-map " VEVODA_VERSION);
        return 0;
    }
    if (options.files.empty()) {
        // Never wait silently for a key typed at the terminal.
        if (isatty(STDIN_FILENO) == 1) {
            fprintf(stderr, "vevoda-map: no FILE, and standard input is a terminal\n%s", CLI_USAGE);
            return STATUS_USAGE;
        }
        options.files.push_back("-");
    }

    // On a terminal, bytes from the file must not act as control sequences.
    StdoutSink sink(stdout, isatty(fileno(stdout)) == 1, endOnWriteFailure);
    RunHooks hooks;
    hooks.showMessage = [&sink](const char* text) {
        sink.flush();
        fprintf(stderr, "vevoda-map: %s\n", text);
    };
    // Said once, after every map, however many files held the newer formats.
    bool newerFormats = false;
    hooks.newerFormatsSeen = [&newerFormats] { newerFormats = true; };
    int status = 0;
    for (const std::string& file : options.files)
        status = std::max(status, mapFile(file, options.request, sink, hooks));
    sink.flush();
    if (newerFormats)
        fprintf(stderr, "vevoda-map: %s\n", NEWER_FORMATS_NOTICE);
    return status;
}
