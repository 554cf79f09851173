// mavro: the main program. The folder it is started in is its program folder.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "dictionary/SharedCodeSeeds.h"
#include "platform/login/LoginKit.h"
#include "platform/login/LoginWindows.h"
#include "platform/qt/NumericLocale.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/Screen.h"
#include "platform/runtime/LogicalThread.h"
#include "shell/DataSets.h"
#include "shell/MenuCommands.h"
#include "shell/Startup.h"

int main(int argc, char** argv) {
    if (!qthost::haveScreen()) {
        std::fputs("mavro: there is no screen to show the program's windows on (neither DISPLAY, WAYLAND_DISPLAY\n"
                   "nor QT_QPA_PLATFORM is set). Start it from a desktop session, or under xvfb-run.\n"
                   "Nothing was started or changed.\n",
                   stderr);
        return 1;
    }
    QApplication application(argc, argv);
    qthost::useCNumbers();
    qthost::QtHost host;
    host.useSettings(shell::settings());

    // A new program folder gets the shared code files; existing ones stay as they are.
    dict::seedProgramFolder(rt::currentFolder());
    shell::registerProcedure("DataSets", shell::DataSets);
    login::LoginWindows loginWindows;
    login::kit().setUi(&loginWindows);
    return host.exec([] { shell::mavro(); });
}
