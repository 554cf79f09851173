// The main program's process-wide values.
#include "shell/Globals.h"

#include "dictionary/Vlk01.h"

namespace shell {
namespace {
Globals globals;
rt::FixedString<128> dataSetCaption;
}  // namespace

Globals& GLO() { return globals; }
rt::FixedString<20>& AppNameDesc() { return dict::AppNameDesc; }
rt::FixedString<128>& DataSetCaption() { return dataSetCaption; }

void resetGlobals() {
    globals.PROGRAMDIR.clear();
    globals.DATADIR.clear();
    globals.LANGUAGENO = 1;
    globals.INIFILE.clear();
    globals.COMPUTERNAME.clear();
    globals.WINDOWSUSERNAME.clear();
    globals.LANGUAGEMODE = 1;
    globals.SORTBYNUMBER = 0;
    AnyFont() = AnyFontSettings{};
    AppNameDesc().clear();
    dataSetCaption.clear();
}

}  // namespace shell
