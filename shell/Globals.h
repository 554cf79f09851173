// The process-wide values the main program sets and every window reads: the
// program and data-set folders, the shared settings file, who works where and
// in which language, the font settings, and the caption of the chosen data
// set. Logical threads never run at the same time, so plain globals serve.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/runtime/FixedString.h"
#include "shared/Globals.h"
#include "shared/Pickers.h"

namespace shell {

// The folders, the language and the sort setting are the shared library's,
// which every window reads; the rest belong to the main program.
struct Globals {
    rt::FixedString<128>& PROGRAMDIR = shared::GLO().PROGRAMDIR;  // the program folder
    rt::FixedString<128>& DATADIR = shared::GLO().DATADIR;        // the chosen data set's folder
    int& LANGUAGENO = shared::GLO().LANGUAGENO;                   // 1 English, 2 Afrikaans
    rt::FixedString<260> INIFILE;  // "Tworx.ini" of the start folder
    rt::FixedString<160> COMPUTERNAME;
    rt::FixedString<80> WINDOWSUSERNAME;
    int LANGUAGEMODE = 1;  // 1 translate, 2 record texts for translation
    int& SORTBYNUMBER = shared::SORTBYNUMBER();  // animal lists by code letters, then number
};

using AnyFontSettings = shared::AnyFontSettings;

Globals& GLO();
inline AnyFontSettings& AnyFont() { return shared::AnyFont(); }
rt::FixedString<20>& AppNameDesc();
// The chosen set's name and folder as the frame title shows it.
rt::FixedString<128>& DataSetCaption();
// The number of the data set this copy works in; 0 while none is chosen
// (then the frame offers no herd commands and no folder serves as data folder).
std::uint16_t& ActiveDataSetNumber();
// Who hears that the chosen data set changed (the frame, to show it at once).
void setDataSetListener(std::function<void()> listener);
void dataSetChanged();

// Puts the program's globals back as a fresh process has them (tests start
// the program many times in one process).
void resetGlobals();

}  // namespace shell
