// The process-wide values of the shared library that every window reads: the
// program and data-set folders, the language, and the user's font settings.
// Logical threads never run at the same time, so plain globals serve.
#pragma once

#include "platform/runtime/FixedString.h"

namespace shared {

struct Globals {
    rt::FixedString<128> PROGRAMDIR;  // the program folder
    rt::FixedString<128> DATADIR;     // the chosen data set's folder
    int LANGUAGENO = 1;               // 1 English, 2 Afrikaans
};

// AnyFont:* - the font every window is shown in, and where it is saved.
struct AnyFontSettings {
    rt::FixedString<31> Fontname;
    long FontSize = -1;  // -1 (and an empty name): the window's designed value
    long FontColor = -1;
    long FontStyle = -1;
    long FontCharset = -1;
    long Disable = 0;
    long Save = 3;  // bit 1 save, bit 2 in the settings object; 4 once the stored keys were read
    rt::FixedString<255> SaveName;
    rt::FixedString<255> SaveSection = "AnyFont";
};

Globals& GLO();
AnyFontSettings& AnyFont();

}  // namespace shared
