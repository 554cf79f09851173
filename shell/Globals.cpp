// The main program's process-wide values.
#include "shell/Globals.h"

#include "dictionary/Vlk01.h"
#include "shell/DataSetLock.h"

namespace shell {
namespace {
Globals globals;
rt::FixedString<128> dataSetCaption;
std::uint16_t activeDataSet = 0;
std::function<void()> dataSetListener;
}  // namespace

Globals& GLO() { return globals; }
rt::FixedString<20>& AppNameDesc() { return dict::AppNameDesc; }
rt::FixedString<128>& DataSetCaption() { return dataSetCaption; }
// Callers assign through the returned reference, which notifies nobody; dataSetChanged must be
// called separately.
std::uint16_t& ActiveDataSetNumber() {
    return activeDataSet;
}
// Replaces the previous listener, so one at most is told; an empty function turns the notices off.
void setDataSetListener(std::function<void()> listener) {
    dataSetListener = std::move(listener);
}
void dataSetChanged() {
    // Calling an empty std::function would throw, so without a listener nothing happens.
    if (dataSetListener) dataSetListener();
}

void resetGlobals() {
    // PROGRAMDIR, DATADIR, LANGUAGENO and SORTBYNUMBER are references, so resetting them changes
    // the shared library's values too.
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
    activeDataSet = 0;
    releaseDataSetFolder();
}

}  // namespace shell
