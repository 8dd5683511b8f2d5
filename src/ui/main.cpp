// vevoda: the desktop dialog.
#include "ui/vevoda_app.h"

int main(int argc, char** argv) {
    CVEVOdaApp app(argc, argv);
    return app.initInstance();
}
