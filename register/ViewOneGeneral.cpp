// ViewOneGeneral: the general facts of the animal in the caller's ZTC10
// buffer that the animal list does not show, its codes with their
// descriptions, read once as the window opens. It changes nothing.
#include <string>

#include "codetables/CodeForm.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/WindowManager.h"
#include "register/RecordAccess.h"
#include "register/Vlk04.h"
#include "shared/Globals.h"

namespace vlk04 {

namespace {

using classlib::ControlType;
using classlib::Level;

// The constructor ties each control either to a field of the ZTC10 record or to a string of this
// class. OpenFiles then fills the strings, translating the animal's codes into descriptions.
class ViewOneGeneralWindow : public classlib::WindowManager {
  public:
    ViewOneGeneralWindow() : WindowManager("ViewOneGeneral", "General") {
        StyleKind = 2;
        field("?C10:INSPECTEDDATE", "Inspection date .:", "@d17b", vlk02::fieldBinding("C10:INSPECTEDDATE"));
        field("?LOC:APPROVED", "Approved .:", "@s1", classlib::UseBinding::of(approved_));
        field("?LOC:GENERATION", "Generation .:", "@s40", classlib::UseBinding::of(generation_));
        field("?LOC:COLOUR", "Colour .:", "@s25", classlib::UseBinding::of(colour_));
        field("?LOC:PATERN", "Colour Patern .:", "@s25", classlib::UseBinding::of(pattern_));
        field("?C10:INDEXGROUP", "Index Group .:", "@s2", vlk02::fieldBinding("C10:INDEXGROUP"));
        field("?LOC:USERMARK1", "User Marks .:", "@s40", classlib::UseBinding::of(firstMark_));
        // The second mark is added without field() because it has no prompt of its own; it shares
        // "User Marks .:" with the first.
        const int second = window.add(ControlType::String, "?LOC:USERMARK2");
        window.setUse(second, classlib::UseBinding::of(secondMark_));
        window[second].picture = "@s40";
        field("?C10:EXPECTEDCALVINGDATE", "Expected Calving Date .:", "@d17b",
              vlk02::fieldBinding("C10:EXPECTEDCALVINGDATE"));
        field("?C10:LASTBREDDATE", "Last Bred Date .:", "@d17b", vlk02::fieldBinding("C10:LASTBREDDATE"));
        field("?C10:LASTCALVINGDATE", "Last Calving Date .:", "@d17b", vlk02::fieldBinding("C10:LASTCALVINGDATE"));
        field("?C10:EXPECTEDICP", "Expected ICP .:", "@n4", vlk02::fieldBinding("C10:EXPECTEDICP"));
        field("?C10:LACTATIONNUMBER", "Calving Number .:", "@n2", vlk02::fieldBinding("C10:LACTATIONNUMBER"));
        field("?C10:PADDOCKCODE", "Paddock .:", "@s5", vlk02::fieldBinding("C10:PADDOCKCODE"));
        // Shows the paddock's description next to its code, again without a prompt.
        const int paddock = window.add(ControlType::String, "?P60:DESCRIPTION");
        window.setUse(paddock, classlib::UseBinding::of(paddock_));
        window[paddock].picture = "@s30";
        const int cancel = window.add(ControlType::Button, "?Cancel", "&Cancel");
        SetCancelControl(cancel);
    }

    void OpenFiles() override {
        dict::relate(dict::file::ZTB16).SetOpenRelated();
        for (int file : kFiles) dict::relate(file).Open();
        // A reference to the shared record, not a copy. The lookups below read other files, so the
        // animal stays in place while its codes are followed.
        const dict::ZTC10Record& animal = dict::C10();
        // Only the value 1 counts as passed. It shows as 'J' when LANGUAGENO is 2 and as 'Y'
        // otherwise; any other inspection value shows 'N' in either case.
        approved_.assign(1, animal.PASSEDINSPECTION == 1 ? (shared::GLO().LANGUAGENO == 2 ? 'J' : 'Y') : 'N');
        // The generation is found by breed and generation together, so both key fields are set by
        // hand on a cleared buffer before the fetch. If no record matches, the text is left blank
        // rather than taken from the buffer.
        dict::Access::ZTB16().ClearBuffer();
        dict::B16().BREEDCODE = animal.BREEDCODE.clipped();
        dict::B16().GENERATION = animal.GENERATION.clipped();
        generation_ = fetchBy(dict::file::ZTB16, "KEYBREEDAPPENDIX") ? dict::B16().DESCRIPTION.clipped() : "";
        colour_ = lookUp(dict::file::ZTC50, "COLOURCODEKEY", "C50:COLOURCODE", animal.COLOURCODE.view(),
                         "C50:DESCRIPTION");
        pattern_ = lookUp(dict::file::ZTC51, "PATTERNCODEKEY", "C51:PATTERNCODE", animal.PATTERNCODE.view(),
                          "C51:DESCRIPTION");
        // Both marks are looked up in the same file. Each description is stored in its own string,
        // so the second lookup cannot change the first text.
        firstMark_ = lookUp(dict::file::ZTU10, "USERMARKKEY", "U10:USERMARK", animal.USERMARKCODE1.view(),
                            "U10:DESCRIPTION");
        secondMark_ = lookUp(dict::file::ZTU10, "USERMARKKEY", "U10:USERMARK", animal.USERMARKCODE2.view(),
                             "U10:DESCRIPTION");
        paddock_ = lookUp(dict::file::ZTP60, "KEYPADDOCKCODE", "P60:PADDOCKCODE", animal.PADDOCKCODE.view(),
                          "P60:DESCRIPTION");
    }
    void CloseFiles() override {
        // Walks the same array as OpenFiles, so each file opened there is closed once here.
        for (int file : kFiles) dict::relate(file).Close();
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        if (Opened) {
            // The animal's code is added to the title only when the window has opened, and the
            // display call then refreshes it. For a code of A12 the title reads "General A12".
            window.setTitle(window.title() + " " + std::string(dict::C10().ANIMALCODE.view()));
            window.display();
        }
        return level;
    }

  private:
    // The files the lookups need. Add a file here when adding a lookup, and it is both opened and
    // closed. ZTC10 is absent because the window uses the record already in the caller's buffer.
    static constexpr int kFiles[] = {dict::file::ZTB16, dict::file::ZTC50, dict::file::ZTC51, dict::file::ZTU10,
                                     dict::file::ZTP60};

    // Adds a prompt and its value as a pair. The prompt's name is derived from the value's, so
    // "?LOC:COLOUR" gets "?LOC:COLOUR:Prompt". The binding is moved into the control and cannot be
    // reused afterwards.
    void field(const char* equate, const char* prompt, const char* picture, classlib::UseBinding use) {
        window.add(ControlType::Prompt, std::string(equate) + ":Prompt", prompt);
        const int id = window.add(ControlType::String, equate);
        window.setUse(id, std::move(use));
        window[id].picture = picture;
    }

    // Bound to controls in the constructor while still empty, and filled in OpenFiles. They must
    // stay members, since the controls refer to them while the window runs.
    std::string approved_, generation_, colour_, pattern_, firstMark_, secondMark_, paddock_;
};

}  // namespace

// Takes no argument: the animal must already be in the ZTC10 buffer when this is called.
void ViewOneGeneral() {
    ViewOneGeneralWindow window;
    window.Run();
}

}  // namespace vlk04
