/*
 * Turns the arguments into a DialogCommandLine and answers help, version and usage errors by
 * printing and returning an exit status. The Open action returns -1, telling the caller to go on
 * to the dialog.
 */
#include "ui/command_line.h"

#include <cstdio>
#include <cstring>

const char* const DIALOG_USAGE =
    "usage: vevoda [FILE]\n"
    "Opens the dialog; with FILE, puts FILE in File Name and maps it with the stored options\n"
    "once the dialog shows.\n"
    "  --help, --version\n";

DialogCommandLine parseDialogCommandLine(int argc, const char* const* argv) {
    DialogCommandLine line;
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // After "--", every argument is taken as a file name, even one that starts with a dash.
        if (!optionsEnd && strcmp(arg, "--") == 0) {
            optionsEnd = true;
        } else if (!optionsEnd && (strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0)) {
            line.action = DialogCommandLine::Action::Help;
            return line;
        } else if (!optionsEnd && strcmp(arg, "--version") == 0) {
            line.action = DialogCommandLine::Action::Version;
            return line;
        } else if (!optionsEnd && arg[0] == '-' && arg[1] != '\0') {
            line.action = DialogCommandLine::Action::BadUsage;
            line.error = std::string("unknown option ") + arg;
            return line;
        } else if (!line.file.empty()) {
            line.action = DialogCommandLine::Action::BadUsage;
            line.error = "one file at most";
            return line;
        } else {
            line.file = arg;
        }
    }
    return line;
}

int answerCommandLine(const DialogCommandLine& line) {
    switch (line.action) {
    case DialogCommandLine::Action::Help:
        fputs(DIALOG_USAGE, stdout);
        return 0;
    case DialogCommandLine::Action::Version:
        puts("vevoda " VEVODA_PRODUCT_VERSION);
        return 0;
    case DialogCommandLine::Action::BadUsage:
        fprintf(stderr, "vevoda: %s\n%s", line.error.c_str(), DIALOG_USAGE);
        // Bad usage exits with status 2, after the error line and the usage text.
        return 2;
    default:
        return -1;
    }
}
