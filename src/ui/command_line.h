// The dialog's command line: `vevoda [FILE]`, `--help`, `--version`. Read before Qt starts, so
// that --help and --version answer without a display.
#pragma once

#include <string>

struct DialogCommandLine {
    enum class Action { Open, Help, Version, BadUsage };
    Action action = Action::Open;
    std::string file;  // the file to map once the dialog shows; empty for none
    std::string error; // for BadUsage
};

extern const char* const DIALOG_USAGE;

DialogCommandLine parseDialogCommandLine(int argc, const char* const* argv);
// Prints what --help, --version or a bad usage ask for; returns the exit status, or -1 when
// the dialog is to open.
int answerCommandLine(const DialogCommandLine& line);
