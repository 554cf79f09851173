// Cycles: the breeding-records hub. The herd's cows in four tab orders; for
// the highlighted cow her heats, services and pregnancy checks of one
// lactation (her current one first, earlier ones through the spin box) and
// her planned bull choices. Cycle records are entered and changed in
// EditCycles; a delete of a record of her current lactation re-posts that
// lactation, so her last-service and in-calf fields follow. Windows of other
// libraries (family tree, diary) are reached through the registry.
#include <memory>
#include <string>
#include <vector>

#include "codetables/CodeForm.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/ViewJoin.h"
#include "platform/expr/Bind.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Text.h"
#include "records/RecordsCommon.h"
#include "records/Vlk05.h"
#include "shared/Confirmations.h"
#include "shared/FileListWindow.h"
#include "shared/Pickers.h"
#include "shared/Reposting.h"

namespace vlk05 {

namespace {

using classlib::ControlType;
namespace Event = classlib::Event;
namespace Key = classlib::Key;
using classlib::Level;
using shared::fieldIndex;

// The cow list's view fields.
enum CowField { Code, Name, CodeText, CodeNumber, Group, History, Number };
// The positions match CowField, so a field added or moved here has to be added or moved there too.
const std::vector<std::string> kCowFields = {"C10:ANIMALCODE",       "C10:NAME",      "C10:ANIMALCODETEXT",
                                             "C10:ANIMALCODENUMBER", "C10:GROUPCODE", "C10:HISTORYANIMALCODE",
                                             "C10:ANIMALNUMBER"};
enum CowOrder { ByName = 1, ByNumber, ByGroup, ByHistory };
// Indexed by CowOrder, which counts from 1, so entry 0 is empty. The name, number and group orders
// leave out cows with breeding status 9; the history order keeps them in. A field standing alone,
// such as C10:GroupCode, must be filled, so a cow without a birth group does not appear in that
// order.
const char* const kCowFilters[] = {
    "",
    "(C10:Sex = 1 AND C10:BreedingStatus <> 9)",
    "(C10:AnimalCodeNumber AND C10:Sex = 1 AND C10:BreedingStatus <> 9)",
    "(C10:GroupCode  AND C10:Sex = 1  AND C10:BreedingStatus <> 9)",
    "(C10:HistoryAnimalCode AND C10:Sex = 1)",
};

// These fields are addressed by position: the sort order uses 0 to 2, the bull is linked by 14,
// and his code, added by the join, follows as 15. A field put in the middle shifts the ones after
// it.
const std::vector<std::string> kCycleFields = {
    "A10:ANIMALNUMBER",     "A10:LACTNUMBER",      "A10:CYCLEDATE",      "A10:TYPEOFCYCLE",
    "A10:BREEDINGNUMBER",   "A10:CYCLEDAYS",       "A10:OBSERVERCODE",   "A10:INSEMINATORCODE",
    "A10:INSEMINATIONDATE", "A10:BREEDINGOUTDATE", "A10:NUMBEROFSTRAWS", "A10:CICRESULT",
    "A10:VETERINARY",       "A10:CERTIFIEDBYWHOM", "A10:SIRENUMBER"};
// Also read by position: 3 links to the bull, and his joined code becomes field 4.
const std::vector<std::string> kChoiceFields = {"A11:ANIMALNUMBER", "A11:CHOICESEQUENCE", "A11:PLANNEDDATE",
                                                "A11:SIRENUMBER"};

// The cow list drives the other two. When another cow is highlighted, the child link calls
// followCow, which sets the lactation before her cycles are read; the spin box changes lactation_
// alone, and TakeEvent then reads the cycles again. Most buttons go through buttonAction, which
// loads the highlighted rows into the record buffers, calls the procedure and ends with refresh.
// Through those buffers CertifyCalf, for one, learns which cow is meant.
class CyclesWindow : public shared::FileListWindow {
  public:
    CyclesWindow() : FileListWindow("Cycles", "Animal Cycles", dict::file::ZTC10) {
        StyleKind = 1;
        const CowListControls cows = addCowList(window, codeText_);
        sheet_ = cows.sheet;
        SheetControl = sheet_;
        code_ = cows.code;
        list_ = cows.list;

        window.add(ControlType::Prompt, "?LOC:LACTATIONNUMBER:Prompt", "&Calving # .:");
        spin_ = window.add(ControlType::Spin, "?LOC:LACTATIONNUMBER");
        window.setUse(spin_, classlib::UseBinding::of(lactation_));
        window[spin_].picture = "@n2";
        panel("C10:LACTATIONNUMBER", "Current Calving # .:", "@n2");
        panel("C10:GROUPCODE", "Birth Group .:", "@s3");
        panel("C10:BREEDINGGROUP", "Breeding Group .:", "@s4");
        panel("C10:LASTCALVINGDATE", "Last Calving date .:", "@d17");
        panel("C10:LASTCONDITIONSCORE", "Condition Score .:", "@n3.1");
        window.add(ControlType::Prompt, "?LOC:DAYSSINCELAST:Prompt", "Days since last cycle .:");
        const int days = window.add(ControlType::String, "?LOC:DAYSSINCELAST");
        window.setUse(days, classlib::UseBinding::of(daysSinceLast_));
        // The b in the picture leaves a zero blank, so a cow without a last service shows no
        // count.
        window[days].picture = "@n4b";
        panel_.push_back(days);
        window.add(ControlType::Prompt, "?Expected:Prompt", "Expected");
        panel("C10:EXPECTEDCALVINGDATE", "Calving date .:", "@d17b");
        panel("C10:EXPECTEDICP", "Inter CalvPeriod .:", "@n4b");

        cycleList_ = window.add(ControlType::List, "?LIST:2");
        window[cycleList_].tip = "Cycle Information";
        // The headings must stay in step with the AddColumn list in OpenFiles, which fills them
        // from left to right.
        window.setFormat(cycleList_,
                         "16R(2)|M~CN~L@n2@12R(2)|M~ToC~L@n1@16R(2)|M~Cy#~L@n3@44R(2)|M~Cycle Date~L@d17@"
                         "16R(2)|M~Days~L@n3b@56L(2)|M~Bull~@s14@20L(2)|M~Obsr~@s4@20L(2)|M~Insm~@s4@"
                         "44R(2)|M~Bred Date~L@d17b@44R(2)|M~Out Date~L@d17b@20R(2)|M~Straw~L@n3.1b@"
                         "12L(2)|M~Cic~@s1@160L(2)|M~Veterinary~@s40@100L(2)|M~Certified By Whom~@s25@");
        choiceList_ = window.add(ControlType::List, "?LIST:3");
        window[choiceList_].tip = "List of Bulls";
        window.setFormat(choiceList_, "56L(2)|M~Bull~@s14@16R(2)|M~No.~L@n3@44R(2)|M~Date~L@d17@");

        insert_ = window.add(ControlType::Button, "?INSERT", "&Insert");
        edit_ = window.add(ControlType::Button, "?EDIT", "&Edit");
        delete_ = window.add(ControlType::Button, "?DELETE", "&Delete");
        certify_ = window.add(ControlType::Button, "?CERTIFYINCALF", "Ce&rtify");
        nominated_ = window.add(ControlType::Button, "?NOMINATEDBREED", "&Nominated");
        group_ = window.add(ControlType::Button, "?GROUPBREEDING", "&Group");
        add_ = window.add(ControlType::Button, "?INSERT:2", "&Add");
        remove_ = window.add(ControlType::Button, "?DELETE:2", "&Remove");
        const int close = window.add(ControlType::Button, "?CLOSE", "Close");
        SetCloseControl(close);
        graphs_ = window.add(ControlType::Button, "?BUTTON10", "Cycle Gr&aphs");
        tree_ = window.add(ControlType::Button, "?BUTTON11", "Famil&y Tree");
        diary_ = window.add(ControlType::Button, "?DIARYBUTTON", "Diary");
        // Both lists send Insert and Delete to the cycle buttons, so Delete pressed on the cow
        // list is about the highlighted cycle record and not about the cow.
        for (int list : {list_, cycleList_}) {
            window.mapKey(list, Key::Insert, insert_);
            window.mapKey(list, Key::Delete, delete_);
        }
        window.mapKey(spin_, Key::Insert, insert_);
        // The first procedure added here, which is the one choiceBrowse_ names with
        // UpdateProcedure 1.
        AddUpdateProcedure(EditBullChoices);
    }

    void OpenFiles() override {
        dict::relate(dict::file::ZTA10).SetOpenRelated();
        dict::relate(dict::file::ZTA10).Open();
        dict::relate(dict::file::ZTW50).Open();
        for (int file : {dict::file::ZTA11, dict::file::ZTC10S, dict::file::ZTC10SP})
            dict::relate(file).Open();
        dict::Access::ZTC15().UseFile();

        classlib::RelationManagerView& cows = openView(kCowFields);
        cowBrowse_ = cowBrowse(*this, {sheet_, code_, list_}, cows, {ByHistory, ByName, ByNumber, ByGroup},
                               kCowFilters);

        // The filters read the window's lactation and day count by these names.
        expr::bind("Loc:LactationNumber", lactation_);
        expr::bind("Loc:DaysSinceLast", daysSinceLast_);
        // Three layers are built: the view reads ZTA10, the join adds the bull's code, and the
        // browse shows the result.
        cycleRows_ = fileView(dict::file::ZTA10, kCycleFields);
        cycles_ = std::make_unique<classlib::ViewJoin>(*cycleRows_);
        cycles_->setPrimaryDeclaration(dict::access(dict::file::ZTA10).Declaration());
        cycles_->setFilterText("(A10:LactNumber = Loc:LactationNumber)");
        // The cycles of other lactations are left out as they are read,
        // before their bull is looked up.
        cycleRows_->setFilterText("(A10:LactNumber = Loc:LactationNumber)");
        cycles_->addJoin({.file = dict::access(dict::file::ZTC10S).File(),
                          .key = dict::findKey("C10S:ANIMALNUMBERKEY")->index,
                          .link = {{14, fieldIndex("C10S:ANIMALNUMBER")}},
                          .fields = {fieldIndex("C10S:ANIMALCODE")}});
        cycleBrowse_ = std::make_unique<classlib::BrowseList>(*this, cycleList_, *cycles_);
        // Field 15, the bull's code from the join, stands sixth, between the cycle days and the
        // observer, to match its heading.
        for (int field : {1, 3, 4, 2, 5, 15, 6, 7, 8, 9, 10, 11, 12, 13})
            cycleBrowse_->AddColumn({field, false});
        // Sorted by cow, calving number and date. The cow comes first because the link below
        // limits the list to one cow by that field.
        cycleBrowse_->AddSortOrder({{0, false}, {1, false}, {2, false}});
        cycleBrowse_->HeaderSort = true;
        cowBrowse_->AddChild(*cycleBrowse_, [this] {
            // followCow has to run before the cow's number is returned: the cycles are filtered on
            // lactation_, which would otherwise still hold the number chosen for the previous cow.
            followCow();
            return std::vector<std::string>{std::to_string(dict::C10().ANIMALNUMBER)};
        });

        choiceRows_ = fileView(dict::file::ZTA11, kChoiceFields);
        choices_ = std::make_unique<classlib::ViewJoin>(*choiceRows_);
        // The planned bull is looked up through ZTC10SP and the bull of a cycle through ZTC10S, so
        // the two lists do not share one bull record.
        choices_->addJoin({.file = dict::access(dict::file::ZTC10SP).File(),
                           .key = dict::findKey("C10SP:ANIMALNUMBERKEY")->index,
                           .link = {{3, fieldIndex("C10SP:ANIMALNUMBER")}},
                           .fields = {fieldIndex("C10SP:ANIMALCODE")}});
        choiceBrowse_ = std::make_unique<classlib::BrowseList>(*this, choiceList_, *choices_);
        for (int field : {4, 1, 2}) choiceBrowse_->AddColumn({field, false});
        choiceBrowse_->AddSortOrder({{0, false}, {1, false}});
        // The 0 takes the place of a change button: a choice can be added and removed here, but
        // not changed.
        choiceBrowse_->SetButtons(add_, 0, remove_);
        choiceBrowse_->UpdateProcedure = 1;
        choiceBrowse_->Deleting = classlib::DeleteMode::Confirmed;
        choiceBrowse_->ConfirmDelete = [] { return shared::FCDELETE() == 1; };
        // A new choice gets the highlighted cow's number from the start; without it the choice
        // would not appear in her list.
        choiceBrowse_->PrimeRecord = [] { dict::A11().ANIMALNUMBER = dict::C10().ANIMALNUMBER; };
        choiceBrowse_->HeaderSort = true;
        cowBrowse_->AddChild(*choiceBrowse_,
                   [] { return std::vector<std::string>{std::to_string(dict::C10().ANIMALNUMBER)}; });
    }

    void CloseFiles() override {
        // Each browse refers to its join and each join to its view, so they are released in that
        // order. The names are unbound only after the cycle rows that filter by them are gone, and
        // the cow browse goes before the base class does its own closing.
        choiceBrowse_.reset();
        choices_.reset();
        choiceRows_.reset();
        cycleBrowse_.reset();
        cycles_.reset();
        cycleRows_.reset();
        for (const char* name : {"Loc:LactationNumber", "Loc:DaysSinceLast"}) expr::unbind(name);
        cowBrowse_.reset();
        for (int file : {dict::file::ZTC10SP, dict::file::ZTC10S, dict::file::ZTA11, dict::file::ZTW50,
                         dict::file::ZTA10})
            dict::relate(file).Close();
        FileListWindow::CloseFiles();
    }

    Level Init() override {
        const Level level = FileListWindow::Init();
        if (!Opened) return level;
        // When the window is opened for viewing, the planned bulls can be neither added to nor
        // removed.
        if (Request == classlib::ViewRecord)
            for (int id : {add_, remove_}) window.disable(id);
        showPanel();
        enableButtons();
        return level;
    }

    Level TakeEvent() override {
        const classlib::Window& w = window;
        if (w.field() == code_ && w.event() == Event::Selected) window.touch(code_);
        const Level level = FileListWindow::TakeEvent();
        // The event may have closed the window, and CloseFiles releases the browses that the lines
        // below use.
        if (!Opened) return level;
        if (w.event() == Event::NewSelection && w.field() == sheet_) window.select(list_);
        if (w.field() == spin_ && (w.event() == Event::Accepted || w.event() == Event::NewSelection))
            window.update(spin_);
        // Catches a new number in the spin box. followCow sets both values together, so a change
        // of cow does not cause a second reading here.
        if (lactation_ != lastLactation_) {
            lastLactation_ = lactation_;
            cycleBrowse_->ResetFromStart();
        }
        showPanel();
        enableButtons();
        return level;
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == code_) return jumpToCode();
        if (field == insert_ || field == edit_ || field == delete_ || field == certify_ ||
            field == nominated_ || field == group_ || field == graphs_ || field == tree_ || field == diary_)
            return buttonAction(field);
        return FileListWindow::TakeAccepted();
    }

  private:
    // The string is bound to the cow's field in the record buffer and follows it only when
    // displayed again. Its id is therefore kept in panel_ for showPanel.
    void panel(const std::string& field, const std::string& prompt, const std::string& picture) {
        window.add(ControlType::Prompt, "?" + field + ":Prompt", prompt);
        const int id = window.add(ControlType::String, "?" + field);
        window.setUse(id, vlk02::fieldBinding(field));
        window[id].picture = picture;
        panel_.push_back(id);
    }

    // Another cow highlighted: her current lactation is shown, and the spin
    // box reaches no further than it.
    void followCow() {
        const dict::ZTC10Record& cow = dict::C10();
        // The same cow again, as after a refresh, keeps the lactation the user chose in the spin
        // box.
        if (cow.ANIMALNUMBER == lastCow_) return;
        lastCow_ = cow.ANIMALNUMBER;
        lactation_ = cow.LACTATIONNUMBER;
        lastLactation_ = lactation_;
        // For a cow that has calved 3 times the box runs from 0 to 3, where 0 stands for the time
        // before her first calving.
        window[spin_].rangeLow = 0;
        window[spin_].rangeHigh = cow.LACTATIONNUMBER;
        window.display(spin_);
    }

    void showPanel() {
        const dict::ZTC10Record& cow = dict::C10();
        // With today on day 80000, a last service on day 79979 gives 21. Without a service date
        // the count is set to 0, as the subtraction would give today's whole day number.
        daysSinceLast_ =
            cow.LASTBREDDATE != 0 ? static_cast<std::int16_t>(rt::today() - cow.LASTBREDDATE) : 0;
        for (int id : panel_) window.display(id);
    }

    // A cow is enough for a new record, but editing and deleting need a cycle row as well. The
    // nominated, group and diary buttons are left alone, because buttonAction runs those without a
    // cow.
    void enableButtons() {
        const bool cows = !cowBrowse_->Page().empty();
        const bool records = !cycleBrowse_->Page().empty();
        window.disable(insert_, !cows);
        window.disable(edit_, !records);
        window.disable(delete_, !records);
        window.disable(certify_, !cows);
        window.disable(graphs_, !cows);
        window.disable(tree_, !cows);
    }

    Level jumpToCode() {
        jumpToCow(*this, *cowBrowse_, code_, list_, codeText_);
        return Level::Notify;
    }

    // The highlighted row of each list into its record buffer (none: cleared).
    void loadHighlighted() {
        loadHighlightedRow(*cowBrowse_, *view_);
        loadHighlightedRow(*cycleBrowse_, *cycles_);
        loadHighlightedRow(*choiceBrowse_, *choices_);
    }

    Level buttonAction(int field) {
        loadHighlighted();
        // Loading clears the buffer of a list without a row, so a number of 0 means there is no
        // cow to work on.
        const bool cow = dict::C10().ANIMALNUMBER != 0;
        const int request = classlib::GlobalRequest();
        // Set to 0 during the call so that the opened window does not take over a request meant
        // for this one, and put back afterwards.
        classlib::GlobalRequest() = 0;
        if (field == insert_ && cow) {
            // The lactation handed over is the one in the spin box, which may be an earlier one
            // than the cow's current. The form opens only when the check returns 0.
            if (shared::FCCHECKUSERMARK() == 0) EditCycles(1, lactation_);
        } else if (field == edit_ && cow && cycleBrowse_->Highlight() > 0) {
            EditCycles(2, lactation_);
        } else if (field == delete_ && cow && cycleBrowse_->Highlight() > 0) {
            deleteCycle();
        } else if (field == certify_ && cow) {
            CertifyCalf(lactation_);
        } else if (field == nominated_) {
            NominatedBreed();
        } else if (field == group_) {
            GroupBreeding();
        } else if (field == graphs_) {
            CyclesGraphs();
        } else if (field == tree_ && cow) {
            ViewFamilyTree();
        } else if (field == diary_) {
            DIARY();
        }
        classlib::GlobalRequest() = request;
        // The called window may have changed records and moved the buffers, so the lists are read
        // again whichever branch ran.
        refresh();
        return Level::Notify;
    }

    void deleteCycle() {
        if (shared::FCDELETE() != 1) return;
        // Deletes the record that loadHighlighted put in the A10 buffer. If that fails, nothing is
        // reposted and the cow keeps her fields.
        if (dict::relate(dict::file::ZTA10).Delete(true) != 0) return;
        if (lactation_ == dict::C10().LACTATIONNUMBER) {
            shared::FCREPOSTCYCLES(lactation_);
        }
    }

    // The lists read anew around their records; the cow's fields as written.
    void refresh() {
        // The cow comes from lastCow_ because the called window may have left another one in the
        // C10 buffer. Her number and the lactation are copied because resetting the cow list can
        // lead to followCow, which overwrites both members.
        const std::uint32_t cow = lastCow_;
        dict::Access::ZTC10().ClearBuffer();
        dict::C10().ANIMALNUMBER = cow;
        fetchBy(dict::Access::ZTC10(), "C10:ANIMALNUMBERKEY");
        const std::uint16_t lactation = lactation_;
        cowBrowse_->ResetFromBuffer();
        // Still the same cow: the lactation being looked at is put back, and the upper limit is
        // taken from her record again in case her calving number has changed. If the list has
        // landed on another cow, the values followCow set for her stand.
        if (dict::C10().ANIMALNUMBER == cow) {
            lactation_ = lactation;
            lastLactation_ = lactation;
            window[spin_].rangeHigh = dict::C10().LACTATIONNUMBER;
            // The cycles are limited to this cow again before Reset reads the lists.
            cycles_->setRange({std::to_string(cow)});
        }
        Reset(true);
        showPanel();
        enableButtons();
    }

    int sheet_ = 0, code_ = 0, spin_ = 0, cycleList_ = 0, choiceList_ = 0;
    int insert_ = 0, edit_ = 0, delete_ = 0, certify_ = 0, nominated_ = 0, group_ = 0, add_ = 0, remove_ = 0;
    int graphs_ = 0, tree_ = 0, diary_ = 0;
    std::vector<int> panel_;  // the highlighted cow's fields
    std::string codeText_;
    // The spin box and the cycle filter both use lactation_, so a change is seen by the filter at
    // the next reading. lastLactation_ is the value the list was last read for.
    std::uint16_t lactation_ = 0, lastLactation_ = 0;
    // Zero until a first cow is highlighted; refresh finds its way back to the cow by this number.
    std::uint32_t lastCow_ = 0;
    std::int16_t daysSinceLast_ = 0;
    std::unique_ptr<ChosenOrderBrowse> cowBrowse_;
    std::unique_ptr<classlib::RelationManagerView> cycleRows_, choiceRows_;
    std::unique_ptr<classlib::ViewJoin> cycles_, choices_;
    std::unique_ptr<classlib::BrowseList> cycleBrowse_, choiceBrowse_;
};

}  // namespace

// The window exists only for the length of Run, so the highlighted cow and the chosen lactation
// are not kept for the next call.
void Cycles() {
    CyclesWindow window;
    window.Run();
}

}  // namespace vlk05
