// CVEVOdaApp: starts the program, runs the main dialog modally and ends when it closes.
#pragma once

#include <string>

#include <QApplication>

class CVEVOdaApp : public QApplication {
  public:
    CVEVOdaApp(int& argc, char** argv);

    // Runs the main dialog; the program ends when it closes. The dialog's result is not used.
    // A file named on the command line is mapped once the dialog shows.
    int initInstance(const std::string& file = std::string());
};
