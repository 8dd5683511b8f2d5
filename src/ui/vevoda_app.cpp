#include "ui/vevoda_app.h"

#include "ui/vevoda_dlg.h"

CVEVOdaApp::CVEVOdaApp(int& argc, char** argv) : QApplication(argc, argv) {}

int CVEVOdaApp::initInstance() {
    CVEVOdaDlg dialog;
    dialog.exec();
    return 0;
}
