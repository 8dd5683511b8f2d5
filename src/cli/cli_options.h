// Parsing of the vevoda-map command line into a run request.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "run/mapping_run.h"

struct CliOptions {
    RunRequest request;
    bool help = false;
    bool version = false;
    bool haveFile = false;          // a FILE argument was given (it may be empty)
    std::vector<std::string> files; // every FILE in order; "-" is standard input
};

// Fills `options` from argv (request.path is the first FILE); on a bad option or value returns
// false with a one-line error.
bool parseCliOptions(int argc, const char* const* argv, CliOptions& options, std::string& error);

extern const char* const CLI_USAGE;
