// mavro: the main program. The folder it is started in is its program folder.
#include <cstdio>

#include "dictionary/SharedCodeSeeds.h"
#include "platform/login/LoginKit.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/login/LoginWindows.h"
#include "shell/DataSets.h"
#include "shell/MenuCommands.h"
#include "shell/Startup.h"

int main() {
#ifdef KOVANTRA_QT_HOST
    // A new program folder gets the shared code files; existing ones stay as they are.
    dict::seedProgramFolder(rt::currentFolder());
    shell::registerProcedure("DataSets", shell::DataSets);
    login::LoginWindows loginWindows;
    login::kit().setUi(&loginWindows);
    shell::mavro();
    return 0;
#else
    std::fputs("mavro: this build has no screen host (the Qt host, platform/qt, is not part of it),\n"
               "so the program cannot show its windows. Nothing was started or changed.\n",
               stderr);
    return 1;
#endif
}
