// vevoda: the desktop dialog.
#include "ui/command_line.h"
#include "ui/vevoda_app.h"

int main(int argc, char** argv) {
    // --help and --version answer before Qt starts: no display is needed for them.
    DialogCommandLine line = parseDialogCommandLine(argc, argv);
    if (line.action == DialogCommandLine::Action::Help ||
        line.action == DialogCommandLine::Action::Version)
        return answerCommandLine(line);
    CVEVOdaApp app(argc, argv);
    // What is left once Qt has taken its own options (-platform, -style, ...).
    line = parseDialogCommandLine(argc, argv);
    int status = answerCommandLine(line);
    if (status >= 0)
        return status;
    return app.initInstance(line.file);
}
