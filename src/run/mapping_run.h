// One mapping run: from a front end's request to the last line of the map.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "run/output_sink.h"

// What the front end hands the run: the dialog's state, or the CLI's options.
struct RunRequest {
    std::string path;
    // An open stream to read instead of opening `path` (standard input); `path` is then only
    // the name the map shows. The run reads it where it stands and leaves it open.
    FILE* input = nullptr;
    int fileTypeIndex = 0; // 0 Dynamic, 1 Binary Data, 2 BASE64, 3 Hex Chars
    int dumpIndex = 0;     // 0 first 2048, 1 first 256, 2 all
    bool debugIo = false;
    bool debugHeaders = false;
    bool debugProcessing = false;
    uint32_t tagSet = 0; // the selected-tag set gathered from the tag boxes
    bool modern = false;  // map RFC 9580 formats (OPT_MODERN)
    bool inflate = false; // map the packets inside compressed data (OPT_INFLATE)
};

// What the run asks of the front end. Each hook may be empty.
struct RunHooks {
    std::function<void()> applyColourScheme;      // before any output
    std::function<void()> storeSettings;          // once the file has opened
    std::function<void(const char*)> showMessage; // a message box
    // Once, at the end of a run without `modern`, when the file held what that option maps; the
    // map itself is the same either way.
    std::function<void()> newerFormatsSeen;
};

enum class RunEnd {
    Clean,      // the input, or the armored message, ended where a packet could start
    NotStarted, // the path was refused, the type not detected, or the file did not open
    MapError,   // the map ended on an error ("mapMsg returned rc=" or "unexpected read ...")
};

RunEnd runMapping(const RunRequest& request, OutputSink& resultsView, const RunHooks& hooks);

extern const char* const PATH_TOO_LONG_MESSAGE;
// What the front ends say outside the map when the newer formats were seen without the option.
extern const char* const NEWER_FORMATS_NOTICE;
