// The translator PROTAALCLASS: puts the texts of the user's language on every
// window as it opens, gives single texts in that language, and in record mode
// stores the designed texts of every window that opens as the base language
// (1), carrying the other languages' translations over when they change.
//
// The class has no instance data: every PROTAALCLASS object is the same
// translator, with one process-wide state and one language file.
//
// Modes: 0 off (everything hands its input back), 1 translate, 2 record.
//
// Logical threads: an operation may wait inside the storage driver (a lock
// held by another process) and so let other logical threads run. Every
// operation therefore takes the translator for itself first, and a logical
// thread that finds it taken waits its turn; messages an operation has to
// show are shown after it has let go, so no message box ever holds it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/classlib/Window.h"
#include "platform/report/Report.h"
#include "shared/DefinitionBuffer.h"

namespace shared {

// The control-type code the translator reports for a window itself (control 0).
inline constexpr long kWindowTypeCode = 250;
// ... and for a report itself; its string controls report type 2, like a window's.
inline constexpr long kReportTypeCode = 251;

class PROTAALCLASS {
public:
    // With a prefix: sets mode and warnings, opens the language file when no
    // language is current yet, makes `language` current (1 when mode is 0)
    // and loads the control types. Returns the name of the languages table
    // ("" before the file was first opened). An empty prefix changes nothing.
    // When the languages table cannot be opened the program ends with
    // "Cannot open language files".
    std::string INIT(std::string_view prefix, std::string_view folder, int mode, int language,
                     bool warnNotTranslated, bool warnNoDefinition);
    void KILL();
    void SETTAALMODE(int mode);
    int GETTAALMODE() const;
    // Makes the language current when the file knows it.
    void STELTAAL(int language);
    int GETTAALNO() const;
    // The current language's name, "**********" when it has none.
    std::string GETTAALNAAM();
    // "nn-Name" per language, in number order, each cut to `width`.
    std::vector<std::string> GETTAALLYS(std::size_t width = 80);
    // Translates (mode 1) or records (mode 2) an open window: control 0 is its
    // title, 1 .. lastField (or 0, -1 .. lastField) its controls.
    void VERTAALSTRUKTUUR(classlib::Window& window, std::string_view application, std::string_view procedure,
                          std::string_view structure, long lastField, int language);
    // A report: control 0 its title, then every control of every band in the
    // order the bands were added.
    void VERTAALSTRUKTUUR(report::Report& report, std::string_view application, std::string_view procedure,
                          std::string_view structure, int language);
    // One text in the language (0: the current one), or recorded in mode 2.
    std::string VERTAALSTRING(std::string_view application, std::string_view procedure, std::string_view name,
                              std::string_view text, int language);
    // The language-choice window "Kies Taal": the chosen language becomes
    // current (GLO:LANGUAGENO is left alone).
    void KIESTAAL();
};

// One language of the language file with the captions of the language-choice
// window in that language (each without trailing blanks).
struct LanguageChoice {
    int no = 0;
    std::string name, title, heading, chooseButton, closeButton, helpButton;
};
// Every language, in number order; empty while the language file is closed.
std::vector<LanguageChoice> languageChoices();

// The window's texts as the translator walks them (also what recording stores).
std::vector<ControlTexts> collectControls(const classlib::Window& window, long lastField);

// Installs the translator as the windows' translation service: a window
// opening under a procedure translates under the application and structure
// registered for it (registerWindowStructure, else its seeded texts'), or
// under `defaultApplication` and "QuickWindow".
void installTranslator(std::string defaultApplication);
void registerWindowStructure(std::string_view procedure, std::string_view application, std::string_view structure);

}  // namespace shared
