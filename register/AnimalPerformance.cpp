// AnimalPerformance and EditAnimalPhaseC: the performance records of the
// animal in the caller's ZTC10 buffer, its phase weighings (edited in the
// performance form of another library, through the registry) and its central
// phase C and D test results (edited here, for bulls only).
//
// What it guarantees: a result's age in days is filled from the birth date
// only while it is 0, never below 0; a result keeps its test centre unless
// another is chosen.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "codetables/CodeForm.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/FormManager.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/classlib/ViewDropList.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Number.h"
#include "register/RecordAccess.h"
#include "register/Vlk04.h"

namespace vlk04 {

namespace {

using classlib::ControlType;
using classlib::Level;
using vlk02::fieldBinding;

// Builds two windows over the animal held in the ZTC10 buffer. The first opens the four files it
// needs, makes one ranged view per list and hands inserts, edits and deletes to numbered update
// procedures: 1 calls a form by its registered name, 2 runs the phase C and D form defined below.
// Both lists and that form stamp new records with the animal number from the same buffer, so the
// buffer must hold the right animal before either window runs. The form writes into the ZTP53
// buffer, except for the test centre, which goes through a text of its own and reaches the record
// only when accepted.
constexpr const char* kPerformanceForm = "EditAnimalPerformance";

class AnimalPerformanceWindow : public classlib::WindowManager {
  public:
    AnimalPerformanceWindow() : WindowManager("AnimalPerformance", "Performance Data for") {
        StyleKind = 1;
        phaseList_ = window.add(ControlType::List, "?Browse:1");
        // The nine columns here are matched by position to the nine AddColumn calls in OpenFiles,
        // so a column added, dropped or moved in one place must change in the other too.
        window.setFormat(phaseList_,
                         "28R(2)|M~Phase #~L@n6@100L(2)|M~Description~@s25@24R(2)|M~Mass~L@n4@"
                         "24R(2)|M~Age~L@n4@[24R(2)|M~Mass~L@n4@28R(2)|M~ADG~L@n-6.3@28R(2)|M~ADA~L@n-6.3@]"
                         "|M~Corrected~[20R(2)|M~Own~L@n3@24R(2)|M~Off~L@n4@]|M~Indexes~");
        insertPhase_ = window.add(ControlType::Button, "?Insert", "&Insert");
        changePhase_ = window.add(ControlType::Button, "?Change", "&Edit");
        deletePhase_ = window.add(ControlType::Button, "?Delete", "&Delete");
        resultList_ = window.add(ControlType::List, "?Browse:2");
        // Ten columns, matched by position to view fields 0 to 9 of the results view.
        window.setFormat(resultList_,
                         "16L(2)|M~Phs~@s2@28R(2)|M~Age~L@n6@[32R(2)|M~grams~L@n-7@20R(2)|M~Idx~L@n4@"
                         "28R(2)|M~Rank~L@n6@]|M~ADG~[24R(2)|M~grams~L@n4@20R(2)|M~Idx~L@n4@28R(2)|M~Rank~L@n6@]"
                         "|M~ADA~32R(2)|M~Eff~L@n-7.2@28R(2)|M~Eff Idx~L@n6@");
        insertResult_ = window.add(ControlType::Button, "?Insert:2", "&New");
        changeResult_ = window.add(ControlType::Button, "?Change:2", "&Change");
        deleteResult_ = window.add(ControlType::Button, "?Delete:2", "&Remove");
        static const char* const further[][3] = {
            {"P53:STRDATE", "Start", "@d17b"},          {"P53:TERDATE", "End", "@d17b"},
            {"P53:FEEDCONV", "Feed Conv", "@n8.3b"},    {"P53:FEEDCONVIND", "Index / Rank", "@n4b"},
            {"P53:FCRANKING", "", "@n4b"},              {"P53:KLEIBERRATIO", "Kleiber", "@n8.3b"},
            {"P53:KLEIBERINDEX", "Index / Rank", "@n4b"}, {"P53:KLRANKING", "", "@n4b"},
            {"P53:CORHEIGHT", "Height", "@n6b"},        {"P53:CORLENGTH", "Length", "@n4b"},
            {"P53:CORSCROTUM", "Scrotum", "@n4b"},      {"P53:ACTSKINTHICK", "Skin Thick", "@n5.1b"},
            {"P53:TICKCOUNT", "Ticks", "@n4b"}};
        // These values have no list column; each control is bound straight to a field of the ZTP53
        // buffer. An empty prompt text adds no prompt control, so a rank stands beside its index
        // under the shared "Index / Rank" prompt.
        for (const auto& [field, prompt, picture] : further) {
            if (*prompt) window.add(ControlType::Prompt, std::string("?") + field + ":Prompt", prompt);
            const int id = window.add(ControlType::String, std::string("?") + field);
            window.setUse(id, fieldBinding(field));
            window[id].picture = picture;
        }
        const int close = window.add(ControlType::Button, "?Close", "Close");
        window[close].icon = "Close.ico";
        SetCloseControl(close);
        // The order of these two calls matters: the lists pick their form by number, 1 for the
        // weighings and 2 for the results, so swapping them would open the wrong form.
        AddUpdateProcedure([] { classlib::callProcedure(kPerformanceForm); });
        AddUpdateProcedure(EditAnimalPhaseC);
    }

    // The files are opened first, then each view is built and ranged, and last its list is made on
    // top of it. The buttons are attached only at the end, and not at all in view mode.
    void OpenFiles() override {
        for (int file : kFiles) dict::relate(file).Open();
        // The animal number is read from the buffer once, as text, and serves as the range of both
        // views.
        const std::vector<std::string> animal{std::to_string(dict::C10().ANIMALNUMBER)};
        // The phase weighings, each with its phase's description.
        enum { Phase, Description, Number = 9 };
        // The phase number is asked for twice on purpose: the second copy gives the description
        // column a slot of its own, which ShowRow then overwrites. The animal number comes last,
        // at index 9, and is used for ordering but not shown.
        phaseView_ = viewOver(dict::file::ZTP10,
                              {"P10:PHASENUMBER", "P10:PHASENUMBER", "P10:MASS", "P10:MASSDAYS", "P10:CORRECTEDMASS",
                               "P10:CORRECTEDADG", "P10:CORRECTEDADA", "P10:PHASEINDEX", "P10:OFFICIALINDEX",
                               "P10:ANIMALNUMBER"});
        phaseView_->setRange(animal);
        phases_ = std::make_unique<classlib::BrowseList>(*this, phaseList_, *phaseView_);
        for (int field = 0; field < 9; ++field) phases_->AddColumn({field, false});
        // The animal number leads the order because the view's range holds a value for it; within
        // the one animal the weighings then run by phase number.
        phases_->AddSortOrder({{Number, false}, {Phase, false}}, classlib::LocatorKind::Step);
        phases_->UpdateProcedure = 1;
        phases_->Deleting = classlib::DeleteMode::ByForm;
        // Without this a new weighing would carry no link to the animal and would fall outside the
        // list's range.
        phases_->PrimeRecord = [] { dict::P10().ANIMALNUMBER = dict::C10().ANIMALNUMBER; };
        phases_->ShowRow = [this](const classlib::ViewRow& row, classlib::ListRow& shown) {
            // View fields count from 0 but list cells from 1, hence the + 1: Description is 1 in
            // the view and cell 2 in the row. The phase number read from field 0 is the key for
            // the look-up.
            phases_->SetCell(shown, Description + 1,
                             lookUp(dict::file::ZKS40, "PHASENUMBERKEY", "CS40:PHASENUMBER", row.fields[Phase],
                                    "CS40:DESCRIPTION"));
        };

        // The phase C and D results, in the order stored.
        resultView_ = viewOver(dict::file::ZTP53,
                               {"P53:TESTPHASE", "P53:AGEDAYS", "P53:ADG", "P53:ADGINDEX", "P53:ADGRANKING", "P53:ADA",
                                "P53:ADAINDEX", "P53:ADARANKING", "P53:EFFICIENCY", "P53:EFFICIENCYINDEX",
                                "P53:ANIMALNUMBER"});
        resultView_->setRange(animal);
        results_ = std::make_unique<classlib::BrowseList>(*this, resultList_, *resultView_);
        for (int field = 0; field < 10; ++field) results_->AddColumn({field, false});
        // Field 10 is the animal number, the one field in this order, so nothing sorts the results
        // within an animal.
        results_->AddSortOrder({{10, false}}, classlib::LocatorKind::None);
        results_->UpdateProcedure = 2;
        results_->Deleting = classlib::DeleteMode::ByForm;
        results_->PrimeRecord = [] { dict::P53().ANIMALNUMBER = dict::C10().ANIMALNUMBER; };
        if (Request != classlib::ViewRecord) {
            phases_->SetButtons(insertPhase_, changePhase_, deletePhase_);
            results_->SetButtons(insertResult_, changeResult_, deleteResult_);
        }
    }
    // The lists go before the views they were built on, and the files are closed only when no view
    // is left to read them.
    void CloseFiles() override {
        phases_.reset();
        results_.reset();
        phaseView_.reset();
        resultView_.reset();
        for (int file : kFiles) dict::relate(file).Close();
    }

    // The title and buttons are touched only if the base class really opened the window; otherwise
    // its level is passed straight back.
    Level Init() override {
        const Level level = WindowManager::Init();
        if (!Opened) return level;
        window.setTitle(window.title() + " " + std::string(dict::C10().ANIMALCODE.view()));
        enableButtons();
        return level;
    }
    // The buttons are set before the event, so that it meets the right state, and again
    // afterwards, because the base class may have changed them while handling it. The second pass
    // is skipped if the event closed the window.
    Level TakeEvent() override {
        enableButtons();
        const Level level = WindowManager::TakeEvent();
        if (Opened) enableButtons();
        return level;
    }

  private:
    // Opening and closing both walk this one table, which keeps the two paired; a file that a new
    // column or look-up needs belongs here.
    static constexpr int kFiles[] = {dict::file::ZTC10, dict::file::ZKS40, dict::file::ZTP10, dict::file::ZTP53};

    // Results are kept for bulls only; the weighings' form works once its
    // library has registered it.
    void enableButtons() {
        // This method only disables and never enables, so a button comes back only through other
        // code. View mode greys all six and needs none of the later tests.
        if (Request == classlib::ViewRecord) {
            for (int id : {insertPhase_, changePhase_, deletePhase_, insertResult_, changeResult_, deleteResult_})
                window.disable(id);
            return;
        }
        if (!classlib::isRegistered(kPerformanceForm))
            for (int id : {insertPhase_, changePhase_, deletePhase_}) window.disable(id);
        // Any sex but 2 greys the result buttons, so a female (1) or an animal with no sex
        // recorded (0) can have its results listed but not edited.
        if (dict::C10().SEX != 2)
            for (int id : {insertResult_, changeResult_, deleteResult_}) window.disable(id);
    }

    int phaseList_ = 0, insertPhase_ = 0, changePhase_ = 0, deletePhase_ = 0;
    int resultList_ = 0, insertResult_ = 0, changeResult_ = 0, deleteResult_ = 0;
    // The views are declared before the lists so that, if CloseFiles has not cleared them,
    // destruction in reverse order still removes the lists first.
    std::unique_ptr<classlib::RelationManagerView> phaseView_, resultView_;
    std::unique_ptr<classlib::BrowseList> phases_, results_;
};

// The test centres, opened through OpenRelations because Init reads them into the drop list.
constexpr int kFormFiles[] = {dict::file::ZKS50};


// The order of the bases matters: FormManager is given *formView_, which comes from a base listed
// before it and so must already be constructed. Destruction runs the other way, so the form
// manager goes before the view it uses.
class EditAnimalPhaseCWindow : private OpenRelations, private vlk02::CodeFormFile, public classlib::FormManager {
  public:
    EditAnimalPhaseCWindow()
        : OpenRelations(kFormFiles),
          CodeFormFile(dict::file::ZTP53), FormManager("EditAnimalPhaseC", "Edit Phase C & D data", *formView_) {
        StyleKind = 2;
        const int sheet = window.add(ControlType::Sheet, "?CurrentTab");
        const int group = window.add(ControlType::Tab, "?Tab:1", "Test Group", sheet);
        const int indexes = window.add(ControlType::Tab, "?Tab:2", "Index Measurements", sheet);
        const int body = window.add(ControlType::Tab, "?Tab:3", "Body Measurements", sheet);

        window.add(ControlType::Prompt, "?C10:ANIMALCODE:Prompt", "Animal .:", group);
        const int animal = window.add(ControlType::String, "?C10:ANIMALCODE", "", group);
        window.setUse(animal, fieldBinding("C10:ANIMALCODE"));
        window[animal].tip = "The animal code";
        window.add(ControlType::Prompt, "?LOC:TESTCENTRE:Prompt", "Test &Centre .:", group);
        centre_ = window.add(ControlType::DropCombo, "?LOC:TESTCENTRE", "", group);
        // The combo is bound to this member and not to P53:TCNUMB, so the record's centre changes
        // only where TakeAccepted assigns it.
        window.setUse(centre_, classlib::UseBinding::of(centreValue_));
        window[centre_].picture = "@s8";
        // A typed centre counts only as one of the listed centres (by its name
        // or number); other text would leave the result without its centre.
        window[centre_].mustMatch = true;
        phase_ = window.add(ControlType::Option, "?P53:TESTPHASE", "Test &Phase", group);
        window.setUse(phase_, fieldBinding("P53:TESTPHASE"));
        window[phase_].tip = "The test phase {C1,C2,C3,D1,D2 or D3}";
        AddHistoryField(phase_);
        for (const char* value : {"C3", "C1", "C2", "D1", "D2"}) {
            const int radio = window.add(ControlType::Radio, std::string("?P53:TESTPHASE:") + value, value, phase_);
            window[radio].value = value;
        }
        entry(group, "P53:BIRTHMASS", "&Birth Mass .:", "@n4");
        entry(group, "P53:ADPDATE", "Adaption Date .:", "@d17");
        start_ = entry(group, "P53:STRDATE", "Start Date .:", "@d17");
        // Leaving the start date counts as accepting it, so TakeAccepted can fill in the age even
        // when the user only passes through the field.
        window[start_].acceptWhenLeft = true;
        entry(group, "P53:TERDATE", "Ter&mination Date .:", "@d17");
        entry(group, "P53:AGEDAYS", "Age Days:", "@n6");

        static const char* const measured[][5] = {
            {"ADG .:", "P53:ADG", "P53:ADGINDEX", "P53:ADGRANKING", "@n-7"},
            {"ADA .:", "P53:ADA", "P53:ADAINDEX", "P53:ADARANKING", "@n4"},
            {"Feed Conversion .:", "P53:FEEDCONV", "P53:FEEDCONVIND", "P53:FCRANKING", "@n8.3"},
            {"Kleiber Ratio .:", "P53:KLEIBERRATIO", "P53:KLEIBERINDEX", "P53:KLRANKING", "@n8.3"},
            {"Efficiency .:", "P53:EFFICIENCY", "P53:EFFICIENCYINDEX", "", "@n-7.2"}};
        for (const char* heading : {"Units", "Index", "Rank"})
            window.add(ControlType::Prompt, std::string("?Heading:") + heading, heading, indexes);
        for (const auto& [prompt, units, index, rank, picture] : measured) {
            entry(indexes, units, prompt, picture);
            // The comparison goes through string_view because comparing two const char* would
            // compare addresses, not text. Efficiency's index and ADA's rank are the two that get
            // the wider @n6 picture.
            entry(indexes, index, "", std::string_view(units) == "P53:EFFICIENCY" ? "@n6" : "@n4");
            // Efficiency has an empty rank name in the table and so gets no third entry.
            if (*rank) entry(indexes, rank, "", std::string_view(units) == "P53:ADA" ? "@n6" : "@n4");
        }
        static const char* const bodyMeasures[][5] = {
            {"Height (mm) .:", "P53:ACTHEIGHT", "P53:CORHEIGHT", "@n4", "@n6"},
            {"Length (mm) .:", "P53:ACTLENGTH", "P53:CORLENGTH", "@n4", "@n4"},
            {"Scrotum (mm) .:", "P53:ACTSCROTUM", "P53:CORSCROTUM", "@n4", "@n4"},
            {"Skin Thickness (mm) .:", "P53:ACTSKINTHICK", "P53:CORSKINTHICK", "@n5.1", "@n5.1"},
            {"Tick Count .:", "P53:TICKCOUNT", "", "@n4", ""}};
        for (const char* heading : {"Actual", "Corrected"})
            window.add(ControlType::Prompt, std::string("?Heading:") + heading, heading, body);
        for (const auto& [prompt, actual, corrected, actualPicture, correctedPicture] : bodyMeasures) {
            entry(body, actual, prompt, actualPicture);
            // The tick count has no corrected counterpart, so its row ends after the actual value.
            if (*corrected) entry(body, corrected, "", correctedPicture);
        }
        const int ok = window.add(ControlType::Button, "?OK", "OK");
        const int cancel = window.add(ControlType::Button, "?Cancel", "Cancel");
        SetOkControl(ok);
        SetCancelControl(cancel);
        // The owner is set here as well as in the results list's own PrimeRecord, so the form does
        // not depend on that list to link a new result to its animal.
        PrimeRecord = [] {
            dict::P53().ANIMALNUMBER = dict::C10().ANIMALNUMBER;
            return true;
        };
    }

    Level Init() override {
        const Level level = FormManager::Init();
        if (!Opened) return level;
        // The view is needed only while the drop list is filled, so it stays local. Field 0, the
        // centre's name, gives the sort order and the text, and field 1 is its number.
        std::unique_ptr<classlib::RelationManagerView> centres =
            viewOver(dict::file::ZKS50, {"CS50:TESTCENTRE", "CS50:TCNUMB"});
        centres->setOrder({{0, false}});
        classlib::fillDropList(window, centre_, *centres, 0, 1);
        // The combo starts blank even when the result already has a centre; blank means "leave the
        // stored number alone" in TakeAccepted.
        centreValue_.clear();
        window.display();
        return level;
    }

    Level TakeAccepted() override {
        // The field is read before the base class handles the event, since that may move the focus
        // or close the window.
        const int field = window.field();
        const Level level = FormManager::TakeAccepted();
        if (!Opened) return level;
        if (field == centre_) {
            // The screen text has to reach centreValue_ before it is tested. A blank text leaves
            // TCNUMB as it was; otherwise the value is taken as a number, so "12" stores 12.
            window.update(centre_);
            if (!centreValue_.empty()) dict::P53().TCNUMB = rt::takenAsNumber<std::uint32_t>(centreValue_);
        }
        // An age of 0 stands for "not filled in". Once an age such as 400 is stored, a later
        // change of start date leaves it alone; setting it back to 0 lets the next acceptance work
        // it out again.
        if (field == start_ && dict::P53().AGEDAYS == 0) {
            const long days = static_cast<long>(dict::P53().STRDATE) - dict::C10().DATEOFBIRTH;
            // Start day 80400 less birth day 80000 gives 400. A start ten days before birth gives
            // -10, which is stored as 0. The upper limit is the most a 16-bit field holds; without
            // it 70000 would wrap to 4464.
            dict::P53().AGEDAYS = static_cast<std::uint16_t>(std::clamp(days, 0L, 65535L));
            window.display();
        }
        return level;
    }

  private:
    // Adds one bound entry to a tab and returns its control id, which only the start date's caller
    // keeps. Control names are made from the field name, so a field should be entered once per
    // form. An empty prompt adds the entry alone, as the index, rank and corrected columns need.
    int entry(int tab, const char* field, const char* prompt, std::string_view picture) {
        if (*prompt) window.add(ControlType::Prompt, std::string("?") + field + ":Prompt", prompt, tab);
        const int id = window.add(ControlType::Entry, std::string("?") + field, "", tab);
        window.setUse(id, fieldBinding(field));
        window[id].picture = std::string(picture);
        AddHistoryField(id);
        return id;
    }

    int centre_ = 0, phase_ = 0, start_ = 0;
    std::string centreValue_;
};

}  // namespace

// Runs as update procedure 2 of the window above and relies on the ZTC10 buffer for both the owner
// of a new result and the birth date behind its age.
void EditAnimalPhaseC() {
    EditAnimalPhaseCWindow window;
    window.Run();
}

// The caller must have loaded the animal into the ZTC10 buffer; the herd list does so by loading
// its highlighted row before it runs a window for one animal.
void AnimalPerformance() {
    AnimalPerformanceWindow window;
    window.Run();
}

}  // namespace vlk04
