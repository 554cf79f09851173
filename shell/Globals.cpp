// The main program's process-wide values.
#include "shell/Globals.h"

namespace shell {
namespace {
Globals globals;
AnyFontSettings anyFont;
rt::FixedString<20> appNameDesc;
rt::FixedString<128> dataSetCaption;
}  // namespace

Globals& GLO() { return globals; }
AnyFontSettings& AnyFont() { return anyFont; }
rt::FixedString<20>& AppNameDesc() { return appNameDesc; }
rt::FixedString<128>& DataSetCaption() { return dataSetCaption; }

void resetGlobals() {
    globals = Globals{};
    anyFont = AnyFontSettings{};
    appNameDesc.clear();
    dataSetCaption.clear();
}

}  // namespace shell
