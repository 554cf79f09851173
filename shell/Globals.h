// The process-wide values the main program sets and every window reads: the
// program and data-set folders, the shared settings file, who works where and
// in which language, the font settings, and the caption of the chosen data
// set. Logical threads never run at the same time, so plain globals serve.
#pragma once

#include <cstdint>
#include <string>

#include "platform/runtime/FixedString.h"

namespace shell {

struct Globals {
    rt::FixedString<128> PROGRAMDIR;  // the program folder
    rt::FixedString<128> DATADIR;     // the chosen data set's folder
    rt::FixedString<260> INIFILE;     // "Tworx.ini" of the start folder
    rt::FixedString<160> COMPUTERNAME;
    rt::FixedString<80> WINDOWSUSERNAME;
    int LANGUAGENO = 1;    // 1 English, 2 Afrikaans
    int LANGUAGEMODE = 1;  // 1 translate, 2 record texts for translation
    int SORTBYNUMBER = 0;
};

struct AnyFontSettings {
    rt::FixedString<31> Fontname;
    long FontSize = -1;
    long FontColor = -1;
    long FontStyle = -1;
    long FontCharset = -1;
    long Disable = 0;
    long Save = 3;  // 1 save, 2 in the settings object; 4 once the stored keys were read
    rt::FixedString<255> SaveName;
    rt::FixedString<255> SaveSection = "AnyFont";
};

Globals& GLO();
AnyFontSettings& AnyFont();
rt::FixedString<20>& AppNameDesc();
// The chosen set's name and folder as the frame title shows it.
rt::FixedString<128>& DataSetCaption();

// Puts the program's globals back as a fresh process has them (tests start
// the program many times in one process).
void resetGlobals();

}  // namespace shell
