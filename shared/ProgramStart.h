// The start every separate program of the system shares (VlkBack, Legconv,
// Rhcon, vlkmr, twsys): Qt's application object, numbers read and written
// with a point whatever the user's locale, the Qt host (with the program's
// settings object for window positions when it has one), and the program run
// on the host's first logical thread with the command line's words after the
// program's name. The result is the program's exit code, else the host's.
// Only a program's entry point includes this: it needs Qt and the Qt host.
#pragma once

#include <QApplication>
#include <functional>
#include <string>
#include <vector>

#include "platform/qt/NumericLocale.h"
#include "platform/qt/QtHost.h"

namespace shared {

inline int startProgram(int argc, char** argv, const std::function<int(const std::vector<std::string>&)>& program,
                        rt::IniClass* settings = nullptr) {
    QApplication application(argc, argv);
    qthost::useCNumbers();
    qthost::QtHost host;
    if (settings) host.useSettings(*settings);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    int code = 0;
    const int hostCode = host.exec([&] { code = program(arguments); });
    return code ? code : hostCode;
}

}  // namespace shared
