// EditPhaseTestGroups: the form of one growth-test group (ZTP50): its
// identity, centre (chosen from the test centres only), year, phase (D1 or
// D2, which the data layer checks), averages, contemporaries and dates. OK
// works the test length out from the start and termination dates and saves
// through the group's relation manager.
#include <algorithm>
#include <string>

#include "codetables/CodeForm.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/FormManager.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/classlib/ViewDropList.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Number.h"
#include "shared/FileListWindow.h"
#include "shared/Globals.h"
#include "shared/StraightWrite.h"
#include "worktools/Vlk06.h"

namespace vlk06 {

namespace {

using classlib::ControlType;
using classlib::Level;
using vlk02::fieldBinding;

// Edits one ZTP50 group held in the shared P50 buffer, whose fields most controls are bound to
// directly. The centre is the exception: the record keeps a number, TCNUMB, while the form shows a
// name held in centreValue_. Init turns the number into the name, and TakeAccepted turns a chosen
// name back into the number. Both go through the ZKS50 lookups at the bottom of the class, so that
// file must be open by then. Save derives the test length from the two dates before the base class
// saves.
class EditPhaseTestGroupsWindow : private vlk02::CodeFormFile, public classlib::FormManager {
  public:
    // CodeFormFile is listed as the first base so that formView_ exists before FormManager's
    // constructor receives it; swapping the two bases would dereference it too early.
    EditPhaseTestGroupsWindow()
        : CodeFormFile(dict::file::ZTP50),
          FormManager("EditPhaseTestGroups", "Update the Phase Test Groups", *formView_) {
        StyleKind = 2;
        action_ = window.add(ControlType::String, "?ActionMessage");
        window.setUse(action_, classlib::UseBinding::of(actionText_));
        entry("P50:TESTGROUP", "Test &Group .:", "@s12", "The Test Group Identity", true);
        window.add(ControlType::Prompt, "?LOC:TESTCENTRE:Prompt", "&Test Centre .:");
        centre_ = window.add(ControlType::DropCombo, "?LOC:TESTCENTRE");
        window.setUse(centre_, classlib::UseBinding::of(centreValue_));
        window[centre_].picture = "@s8";
        window[centre_].mustMatch = true;
        entry("P50:TESTYEAR", "Test &Year .:", "@n4", "The Test year");
        const int phase = window.add(ControlType::Option, "?P50:TESTPHASE", "Test &Phase");
        window.setUse(phase, fieldBinding("P50:TESTPHASE"));
        window[phase].tip = "The test phase {C1,C2,C3,D1,D2 or D3}";
        AddHistoryField(phase);
        for (const char* value : {"D1", "D2"}) {
            const int radio = window.add(ControlType::Radio, std::string("?P50:TESTPHASE:") + value, value, phase);
            window[radio].value = value;
        }
        const int averages = window.add(ControlType::Group, "?Averages", "Averages");
        entry("P50:AVGAGE", "Days age .:", "@n6", "Average age of animals at last weigh date", false, averages);
        entry("P50:AVGADG", "ADG .:", "@n-7", "", false, averages);
        entry("P50:AVGKR", "Kleiber Ratio .:", "@n-7", "", false, averages);
        entry("P50:AVGADA", "ADA .:", "@n-7", "", false, averages);
        entry("P50:AVGFCR", "FeedConvRat .:", "@n-7", "", false, averages);
        entry("P50:CONTEMP", "Contemporaries .:", "@n6", "The number of animals in the test group");
        entry("P50:ADPDATE", "Adaption Date .:", "@d17");
        entry("P50:STRDATE", "Start Date .:", "@d17");
        entry("P50:TERDATE", "Ter&mination Date .:", "@d17");
        entry("P50:TESTLGTH", "Test Length .:", "@n6", "The test length in days");
        SetOkControl(window.add(ControlType::Button, "?OK", "OK"));
        SetCancelControl(window.add(ControlType::Button, "?Cancel", "Cancel"));
    }

    void OpenFiles() override { dict::relate(dict::file::ZKS50).Open(); }
    void CloseFiles() override { dict::relate(dict::file::ZKS50).Close(); }

    // When the base leaves Opened false, its level is passed straight back and neither the centre
    // list nor the action text is prepared.
    Level Init() override {
        const Level level = FormManager::Init();
        if (!Opened) return level;
        const bool afrikaans = shared::GLO().LANGUAGENO == 2;
        actionText_ = Request == classlib::ViewRecord     ? (afrikaans ? "Bekyk Rekord" : "View Record")
                      : Request == classlib::InsertRecord ? (afrikaans ? "Voeg 'n ZtP50 Rekord by" : "Adding a ZtP50 Record")
                                                          : (afrikaans ? "Verander 'n ZtP50 Rekord" : "Changing a ZtP50 Record");
        classlib::RelationManagerView centres(dict::relate(dict::file::ZKS50),
                                              {shared::fieldIndex("CS50:TESTCENTRE"), shared::fieldIndex("CS50:TCNUMB")});
        // The 0 is a position in the view's field list above, so the centres are ordered by
        // TESTCENTRE, not by TCNUMB.
        centres.setOrder({{0, false}});
        classlib::fillDropList(window, centre_, centres, 0, 0);
        // Done before the display below, so the form first appears with the name of the centre
        // already stored in the group.
        centreValue_ = centreOf(dict::P50().TCNUMB);
        window.display();
        return level;
    }

    Level TakeAccepted() override {
        if (window.field() == centre_ && Request != classlib::ViewRecord) {
            window.update(centre_);
            const std::uint32_t centre = centreNumber(centreValue_);
            // A blank name also gives 0 but passes, storing 0 as "no centre". Only a non-blank
            // name without a match is cleared and sent back for another choice.
            if (centre == 0 && !rt::clip(centreValue_).empty()) {
                centreValue_.clear();
                window.display(centre_);
                window.select(centre_);
                return Level::Notify;
            }
            dict::P50().TCNUMB = centre;
            return Level::Benign;
        }
        return FormManager::TakeAccepted();
    }

    bool Save() override {
        dict::ZTP50Record& group = dict::P50();
        // Both dates are widened to signed values before subtracting, so a termination before the
        // start gives a negative number instead of wrapping round.
        const long days = static_cast<long>(group.TERDATE) - static_cast<long>(group.STRDATE);
        // Runs ahead of the base Save so the derived length is in the buffer when it is written,
        // replacing anything typed in the field. Start 80000 and termination 80084 give 84;
        // termination 79990 gives -10, held to 0. The upper bound keeps the cast to 16 bits from
        // wrapping.
        group.TESTLGTH = static_cast<std::uint16_t>(std::clamp(days, 0L, 65535L));
        return FormManager::Save();
    }

  private:
    // The field name serves twice: "P50:ADPDATE" names the control "?P50:ADPDATE", its prompt
    // "?P50:ADPDATE:Prompt", and also selects the record field the entry is bound to.
    int entry(const char* field, const char* prompt, const char* picture, const char* tip = "", bool upper = false,
              int parent = 0) {
        window.add(ControlType::Prompt, std::string("?") + field + ":Prompt", prompt, parent);
        const int id = window.add(ControlType::Entry, std::string("?") + field, "", parent);
        window.setUse(id, fieldBinding(field));
        window[id].picture = picture;
        window[id].tip = tip;
        window[id].upper = upper;
        AddHistoryField(id);
        return id;
    }

    // The centre by its name, and the name of a centre number; 0 and "" when
    // there is none.
    static std::uint32_t centreNumber(const std::string& name) {
        dict::FileAccessClass& centres = dict::Access::ZKS50();
        centres.ClearBuffer();
        dict::CS50().TESTCENTRE = rt::clip(name);
        // The blank test comes first, so an empty name never reaches the key lookup. Either lookup
        // overwrites the shared CS50 buffer, so callers must not rely on its earlier contents.
        if (rt::clip(name).empty() || centres.TryFetch(shared::keyIndex("CS50:TESTCENTREKEY")) != 0) return 0;
        return dict::CS50().TCNUMB;
    }
    static std::string centreOf(std::uint32_t number) {
        dict::FileAccessClass& centres = dict::Access::ZKS50();
        centres.ClearBuffer();
        dict::CS50().TCNUMB = number;
        if (number == 0 || centres.TryFetch(shared::keyIndex("CS50:TCNUMBKEY")) != 0) return {};
        return dict::CS50().TESTCENTRE.clipped();
    }

    int action_ = 0, centre_ = 0;
    // Both strings are bound to controls in the constructor, so they must live as long as the
    // window. Changing centreValue_ alone does not alter the group; TCNUMB has to be set as well.
    std::string actionText_, centreValue_;
};

}  // namespace

void EditPhaseTestGroups() {
    EditPhaseTestGroupsWindow window;
    window.Run();
}

}  // namespace vlk06
