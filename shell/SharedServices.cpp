// The shared services as the main program uses them until the shared
// library's translator, language file and file-name variables take over:
// the version, the data-set list's and work files' names, and a translator
// that knows English and Afrikaans from the program's own text pairs.
#include "shell/SharedServices.h"

#include <map>
#include <tuple>

#include "dictionary/Records.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Text.h"
#include "shell/Globals.h"
#include "shell/LanguageTexts.h"

namespace shell {
namespace {

struct Translator {
    bool active = false;
    int mode = 1;
    int language = 1;
};
Translator translator;

// English text -> Afrikaans text, and back, per library!procedure!structure.
using StructureKey = std::tuple<std::string, std::string, std::string>;
struct TextMaps {
    std::map<std::string, std::string> toAfrikaans;
    std::map<std::string, std::string> toEnglish;
};

const std::map<StructureKey, TextMaps>& textMaps() {
    static const std::map<StructureKey, TextMaps> maps = [] {
        std::map<StructureKey, TextMaps> result;
        for (const TextPair& pair : languageTexts()) {
            TextMaps& maps = result[{rt::upper(pair.library), rt::upper(pair.procedure), rt::upper(pair.structure)}];
            maps.toAfrikaans.emplace(pair.english, pair.afrikaans);
            maps.toEnglish.emplace(pair.afrikaans, pair.english);
        }
        return result;
    }();
    return maps;
}

const TextMaps* mapsFor(std::string_view library, std::string_view procedure, std::string_view structure) {
    const auto& maps = textMaps();
    const auto found = maps.find({rt::upper(library), rt::upper(procedure), rt::upper(structure)});
    return found == maps.end() ? nullptr : &found->second;
}

std::string inLanguage(const TextMaps* maps, const std::string& text, int language) {
    if (!maps || text.empty()) return text;
    std::string english = text;
    if (const auto back = maps->toEnglish.find(text); back != maps->toEnglish.end()) english = back->second;
    if (language != 2) return english;
    const auto there = maps->toAfrikaans.find(english);
    return there == maps->toAfrikaans.end() ? english : there->second;
}

}  // namespace

std::string FCVERSION() { return "4.0e"; }

void SETCONTROLFILES() {
    const std::string program = GLO().PROGRAMDIR.clipped();
    const std::string data = GLO().DATADIR.clipped();
    dict::GLO::SYS90 = program + "\\JwS90";
    dict::names::W50 = data + "\\ZtW50";
    dict::names::W51 = data + "\\ZtW51";
}

void translatorInit(std::string_view, std::string_view, int mode, int language) {
    translator = Translator{true, mode, language};
}
void translatorKill() { translator.active = false; }
void STELTAAL(int language) { translator.language = language; }
void SETTAALMODE(int mode) { translator.mode = mode; }
int GETTAALMODE() { return translator.mode; }
int GETTAALNO() { return translator.language; }

std::vector<std::string> GETTAALLYS() { return {"01 English", "02 Afrikaans"}; }

void VERTAALSTRUKTUUR(classlib::Window& window, std::string_view library, std::string_view procedure,
                      std::string_view structure, int lastControl, int language) {
    if (translator.mode != 1) return;
    const TextMaps* maps = mapsFor(library, procedure, structure);
    if (!maps) return;
    const int wanted = language ? language : translator.language;
    window.setTitle(inLanguage(maps, window.title(), wanted));
    for (classlib::Control& control : window.controls()) {
        if (lastControl < 0 ? control.id < lastControl : control.id > lastControl) continue;
        window.setText(control.id, inLanguage(maps, control.text, wanted));
        control.tip = inLanguage(maps, control.tip, wanted);
        control.message = inLanguage(maps, control.message, wanted);
    }
}

std::string VERTAALSTRING(std::string_view library, std::string_view procedure, std::string_view, std::string_view text,
                          int language) {
    const int wanted = language ? language : translator.language;
    return inLanguage(mapsFor(library, procedure, "Strings"), std::string(text), wanted);
}

}  // namespace shell
