// SETCONTROLFILES and FCVERSION.
#include "shared/ControlFiles.h"

#include "dictionary/Records.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/Path.h"
#include "shared/Globals.h"

namespace shared {
namespace {

struct ProgramFile {
    rt::FixedString<128>& variable;
    const char* afrikaans;  // the name when the language is 2
    const char* other;      // every other language
};

}  // namespace

std::string FCVERSION() { return "4.0e"; }

bool SETCONTROLFILES() {
    const bool afrikaans = GLO().LANGUAGENO == 2;
    const std::string program = GLO().PROGRAMDIR.clipped();
    const std::string data = GLO().DATADIR.clipped();

    // Without a program folder the settings file would land in the root folder.
    bool written = false;
    if (!program.empty()) {
        const std::string secwin = program + "\\Secwin.Ini";
        written = rt::putIni("SecWin", "Path", "HERE", secwin);
        written = rt::putIni("SecWin", "LanguageFile", afrikaans ? "Afrik.Irf" : "Eng.Irf", secwin) && written;
        written = rt::putIni("SecWin", "LanguagePath", "HERE", secwin) && written;
    }

    using namespace dict;
    const ProgramFile programFiles[] = {
        {GLO::CN01, "ZkN01a", "ZkN01"},   {GLO::CS02, "ZkS02a", "ZkS02"},   {GLO::CS03, "ZkS03a", "ZkS03"},
        {GLO::CS05, "ZkS05a", "ZkS05"},   {GLO::CS06, "ZkS06a", "ZkS06"},   {GLO::CS07, "ZkS07a", "ZkS07"},
        {GLO::CS08, "ZkS08a", "ZkS08"},   {GLO::CS09, "ZkS09a", "ZkS09"},   {GLO::CS10, "ZkS10a", "ZkS10"},
        {GLO::CS13, "ZkS13a", "ZkS13"},   {GLO::CS14, "ZkS14", "ZkS14"},    {GLO::CS15, "ZkS15", "ZkS15"},
        {GLO::CS16, "ZkS16", "ZkS16"},    {GLO::CS17, "ZkS17A", "ZkS17E"},  {GLO::CS21, "ZkS21a", "ZkS21"},
        {GLO::CS40, "ZkS40", "ZkS40"},    {GLO::CS41, "ZkS41a", "ZkS41"},   {GLO::CS50, "ZkS50", "ZkS50"},
        {GLO::CS60, "ZkS60a", "ZkS60"},   {GLO::CS70, "ZkS70a", "ZkS70"},   {GLO::CS80, "ZkS80a", "ZkS80"},
        {GLO::Q00, "ZtQ00a", "ZtQ00"},    {GLO::QFILE, "ZtQ01a", "ZtQ01"},  {GLO::QFIELD, "ZtQ02a", "ZtQ02"},
        {GLO::QOP, "ZtQ03a", "ZtQ03"},    {GLO::QQUAL, "ZtQ04a", "ZtQ04"},  {GLO::SYS90, "JwS90", "JwS90"},
    };
    for (const ProgramFile& file : programFiles)
        file.variable = program + "\\" + (afrikaans ? file.afrikaans : file.other);
    // Until a data set is chosen the work files have no folder: an empty name
    // fails to open instead of creating the files in the root folder.
    names::W50 = data.empty() ? std::string() : data + "\\ZtW50";
    names::W51 = data.empty() ? std::string() : data + "\\ZtW51";
    return written;
}

}  // namespace shared
