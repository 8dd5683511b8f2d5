// vevoda-map: one mapping run over a file, the map on stdout.
#include <cstdio>
#include <string>

#include <unistd.h>

#include "cli/cli_options.h"
#include "cli/stdout_sink.h"

int main(int argc, char** argv) {
    CliOptions options;
    std::string error;
    if (!parseCliOptions(argc, argv, options, error)) {
        fprintf(stderr, "vevoda-map: %s\n%s", error.c_str(), CLI_USAGE);
        return 2;
    }
    if (options.help) {
        fputs(CLI_USAGE, stdout);
        return 0;
    }
    if (options.version) {
        puts("vevoda-map " VEVODA_VERSION);
        return 0;
    }
    if (!options.haveFile)
        options.request.path = VEVODA_SAMPLE;

    // On a terminal, bytes from the file must not act as control sequences.
    StdoutSink sink(stdout, isatty(fileno(stdout)) == 1);
    RunHooks hooks;
    hooks.showMessage = [&sink](const char* text) {
        sink.flush();
        fprintf(stderr, "vevoda-map: %s\n", text);
    };
    hooks.newerFormatsSeen = [&sink] {
        sink.flush();
        fprintf(stderr, "vevoda-map: %s\n", NEWER_FORMATS_NOTICE);
    };
    RunEnd end = runMapping(options.request, sink, hooks);
    sink.flush();
    switch (end) {
    case RunEnd::Clean:
        return 0;
    case RunEnd::NotStarted:
        return 1;
    default:
        return 3;
    }
}
