/*
 * Runs the main dialog modally, with a command-line file set to map once it shows, and always
 * returns 0.
 */
#include "ui/vevoda_app.h"

#include "ui/vevoda_dlg.h"

CVEVOdaApp::CVEVOdaApp(int& argc, char** argv) : QApplication(argc, argv) {}

int CVEVOdaApp::initInstance(const std::string& file) {
    CVEVOdaDlg dialog;
    if (!file.empty())
        dialog.mapWhenShown(QString::fromLocal8Bit(file.c_str()));
    dialog.exec();
    return 0;
}
