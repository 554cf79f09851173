// Calvings: the calving hub. The herd's cows in four tab orders; for the
// highlighted cow her calvings, each with her inter-calving period (her age at
// a first calving), and for the highlighted calving its calves. Calvings are
// entered and changed in the calving form.
//
// Guarantees: deleting a calving removes its calf rows and the calving and
// brings the cow's last calving, lactation, inter-calving periods and averages
// up to date in one transaction over ZTC16, ZTC15 and ZTC10; a failure rolls
// all of it back and is said. Declining the question writes nothing. The
// calves' own animal records stay.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "codetables/CodeForm.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/ViewJoin.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Text.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "records/RecordsCommon.h"
#include "records/Vlk05.h"
#include "shared/Confirmations.h"
#include "shared/FileListWindow.h"
#include "shared/Globals.h"
#include "shared/HerdCalculations.h"
#include "shared/Pickers.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"

namespace vlk05 {

namespace {

using classlib::ControlType;
namespace Event = classlib::Event;
namespace Key = classlib::Key;
using classlib::Level;
using shared::fieldIndex;

// Positions in kCowFields, counted from 0. The two lists must be kept in the same order.
enum CowField { Code, Name, CodeText, CodeNumber, Group, History };
const std::vector<std::string> kCowFields = {"C10:ANIMALCODE",     "C10:NAME",
                                             "C10:ANIMALCODETEXT", "C10:ANIMALCODENUMBER",
                                             "C10:GROUPCODE",      "C10:HISTORYANIMALCODE"};
// The orders count from 1 and match the slots of kCowFilters: ByNumber is 3, and slot 3 holds
// kByNumberFilter. A new order needs its filter in the same place.
enum CowOrder { ByHistory = 1, ByName, ByNumber, ByGroup };
const char* const kByNumberFilter = "(C10:AnimalCodeNumber AND C10:Sex = 1 AND C10:AnimalClass < 101)";
// The first slot is a filler that lets the order number serve as the index.
const char* const kCowFilters[] = {
    "",
    "(C10:HistoryAnimalCode AND C10:Sex = 1)",
    "(C10:Sex = 1 AND C10:HistoryAnimalCode)",
    kByNumberFilter,
    "(C10:GroupCode  AND C10:Sex = 1)",
};

// The calvings view: the calving's fields, then the sire's and the donor's codes.
enum CalvingField {
    CalvingNumber,
    CowNumber,
    Lactation,
    CalvingDate,
    SireNumber,
    Calves,
    Interval,
    Serves,
    Score,
    CowMass,
    ConceivedBy,
    DonorNumber,
    // These two lie past the twelve stored fields, at positions 12 and 13. They are filled by the
    // joins in OpenFiles, so the sire's join has to be added before the donor's.
    SireCode,
    DonorCode
};
// In the order of CalvingField up to DonorNumber. A field added here moves the joined codes, so
// the enum must get it at the same place.
const std::vector<std::string> kCalvingFields = {
    "C15:CALVINGNUMBER",  "C15:ANIMALNUMBER",   "C15:LACTNUMBER",         "C15:CALVINGDATE",
    "C15:SIRENUMBER",     "C15:NUMBEROFCALVES", "C15:INTERCALVINGPERIOD", "C15:NUMBEROFSERVES",
    "C15:CONDITIONSCORE", "C15:COWMASS",        "C15:CONCEIVEDBY",        "C15:DONATORNUMBER"};
// List columns count from 1: lactation, date, sire and number of calves come before it.
constexpr int kIcpColumn = 5;

// Positions in kCalfFields. CalfCalving has no column; it ties the calf rows to their calving.
enum CalfField { CalfCalving, CalfCode, Sex, Mass, Notification, Registration, Year, Sequence, Colour };
const std::vector<std::string> kCalfFields = {"C16:CALVINGNUMBER",
                                              "C16:CALFCODE",
                                              "C16:SEX",
                                              "C16:BIRTHMASS",
                                              "C16:PRINTBIRTHNOTIFICATION",
                                              "C16:FORREGISTRATION",
                                              "C16:YEARLETTER",
                                              "C16:SEQUENCENUMBER",
                                              "C16:COLOURCODE"};
// Also counted from 1, after calf code, sex and mass.
constexpr int kNotificationColumn = 4, kRegistrationColumn = 5;

// Three lists in a chain: the cow list drives the calvings through the animal number, and the
// calvings drive the calves through the calving number. The links read the ZTC10 and ZTC15 record
// buffers, so the actions first load the highlighted rows into them and afterwards read the cow
// again.
class CalvingsWindow : public shared::FileListWindow {
  public:
    // Creates the controls alone. The browses that fill the lists are made in OpenFiles, because
    // they need the views.
    CalvingsWindow() : FileListWindow("Calvings", "Animal Calvings", dict::file::ZTC10) {
        StyleKind = 1;
        const CowListControls cows = addCowList(window, codeText_);
        sheet_ = cows.sheet;
        SheetControl = sheet_;
        code_ = cows.code;
        list_ = cows.list;
        calvingList_ = window.add(ControlType::List, "?LIST:2");
        window[calvingList_].tip = "Calwing record of highlighted Animal";
        // Ten columns, which must stay in the order of the AddColumn calls in OpenFiles. ICP has a
        // text picture because its cell is filled with a computed string.
        window.setFormat(calvingList_,
                         "16R(2)|M~CN~L@n2@44R(2)|M~CalvDate~L@d17@56L(2)|M~Sire~@s14@16R(2)|M~#Cv~L@n2@"
                         "24R(2)|M~ICP~L@s5@16R(2)|M~#Sv~L@n2@20R(2)|M~Mass~L@n4b@16R(2)|M~CS~L@n3.1b@"
                         "16R(2)|M~CvB~L@n1@56L(2)|M~Donator~@s14@");
        calfList_ = window.add(ControlType::List, "?LIST:3");
        window[calfList_].tip = "Calwing Detail";
        // Eight columns, again in AddColumn order. The B and R columns carry the tick icons.
        window.setFormat(calfList_,
                         "56L(2)|M~Calf~@s14@12R(2)|M~Sex~L@n1@20R(2)|M~Mass~L@n4b@12CI|M~B~@s1@12CI|M~R~@s1@"
                         "20L(2)|M~Year~@s4@20R(2)|M~Seq#~L@n4b@16L(2)|M~Col~@s3@");
        // Icon 1 is the tick; ShowRow uses 0 for a flag that is not set.
        window[calfList_].iconTable = {"~SmallTik.Ico"};
        for (auto [field, prompt] :
             {std::pair{"C10:AVEICP", "Ave ICP .:"}, std::pair{"C10:AVEBIRTHMASS", "Ave BM .:"}}) {
            window.add(ControlType::Prompt, std::string("?") + field + ":Prompt", prompt);
            const int id = window.add(ControlType::String, std::string("?") + field);
            // Bound to the ZTC10 fields themselves, so the averages shown are those of the record
            // in the buffer when update() displays them.
            window.setUse(id, vlk02::fieldBinding(field));
            window[id].picture = "@n4b";
            averages_.push_back(id);
        }
        insert_ = window.add(ControlType::Button, "?INSERT", "Insert");
        edit_ = window.add(ControlType::Button, "?EDIT", "&Edit");
        delete_ = window.add(ControlType::Button, "?DELETE", "&Delete");
        SetCloseControl(window.add(ControlType::Button, "?CLOSE", "Close"));
        diary_ = window.add(ControlType::Button, "?DIARYBUTTON", "Diary");
        // Insert works from all three lists and adds a calving even when the calf list has the
        // focus. Delete and Alt+E are mapped on the calving list alone.
        for (int list : {list_, calvingList_, calfList_}) window.mapKey(list, Key::Insert, insert_);
        window.mapKey(calvingList_, Key::Delete, delete_);
        window.mapKey(calvingList_, Key::alt('E'), edit_);
    }

    // Builds the chain from the top: the cows, then the calvings with their joins, then the
    // calves. A parent browse must exist before a child can be added to it.
    void OpenFiles() override {
        dict::relate(dict::file::ZTC10).SetOpenRelated();
        classlib::RelationManagerView& cows = openView(kCowFields, true);
        for (int file : {dict::file::ZTC15, dict::file::ZTC16, dict::file::ZTC10S, dict::file::ZTC10A})
            dict::access(file).UseFile();
        cowBrowse_ = cowBrowse(*this, {sheet_, code_, list_}, cows, {ByHistory, ByName, ByNumber, ByGroup},
                               kCowFilters);

        // The join and the browse below are built on this view, so it has to outlive them;
        // CloseFiles keeps to that.
        calvingRows_ = fileView(dict::file::ZTC15, kCalvingFields);
        calvings_ = std::make_unique<classlib::ViewJoin>(*calvingRows_);
        // Finds the sire by the number in the calving and adds its animal code to the row as
        // SireCode.
        calvings_->addJoin({.file = dict::access(dict::file::ZTC10S).File(),
                            .key = dict::findKey("C10S:ANIMALNUMBERKEY")->index,
                            .link = {{SireNumber, fieldIndex("C10S:ANIMALNUMBER")}},
                            .fields = {fieldIndex("C10S:ANIMALCODE")}});
        // The same for the donor, through ZTC10A, so that one calving can show the codes of two
        // different animals.
        calvings_->addJoin({.file = dict::access(dict::file::ZTC10A).File(),
                            .key = dict::findKey("C10A:ANIMALNUMBERKEY")->index,
                            .link = {{DonorNumber, fieldIndex("C10A:ANIMALNUMBER")}},
                            .fields = {fieldIndex("C10A:ANIMALCODE")}});
        calvingBrowse_ = std::make_unique<classlib::BrowseList>(*this, calvingList_, *calvings_);
        classlib::BrowseList& v = *calvingBrowse_;
        for (int field : {Lactation, CalvingDate, SireCode, Calves}) v.AddColumn({field, false});
        v.AddColumn({classlib::BrowseColumn::kComputed, false});
        for (int field : {Serves, CowMass, Score, ConceivedBy, DonorCode}) v.AddColumn({field, false});
        // The cow number comes first because it is the value the cow list supplies; within one cow
        // the calvings run by lactation.
        v.AddSortOrder({{CowNumber, false}, {Lactation, false}});
        v.HeaderSort = true;
        // Fills the ICP column. Lactation 1 or lower has no earlier calving to count from, so the
        // cow's age at calving is shown, worked out from the birth date in the ZTC10 buffer.
        // Lactation 3 with a stored interval of 390 shows "390".
        v.ShowRow = [this](const classlib::ViewRow& row, classlib::ListRow& shown) {
            const auto number = [&row](int field) {
                return rt::takenAsNumber<long>(row.fields[static_cast<std::size_t>(field)]);
            };
            calvingBrowse_->SetCell(
                shown, kIcpColumn,
                number(Lactation) <= 1
                    ? shared::FCAGE(dict::C10().DATEOFBIRTH, static_cast<std::int32_t>(number(CalvingDate)))
                    : std::to_string(number(Interval)));
        };
        // Supplies the value for CowNumber, the leading field of the calvings' sort order. It is
        // read from the buffer when called, so it follows the cow loaded there.
        cowBrowse_->AddChild(v, [] { return std::vector<std::string>{std::to_string(dict::C10().ANIMALNUMBER)}; });

        calfRows_ = fileView(dict::file::ZTC16, kCalfFields);
        calfBrowse_ = std::make_unique<classlib::BrowseList>(*this, calfList_, *calfRows_);
        classlib::BrowseList& f = *calfBrowse_;
        for (int field : {CalfCode, Sex, Mass}) f.AddColumn({field, false});
        // The two computed columns are the places for the B and R icons, which ShowRow sets.
        f.AddColumn({classlib::BrowseColumn::kComputed, false});
        f.AddColumn({classlib::BrowseColumn::kComputed, false});
        for (int field : {Year, Sequence, Colour}) f.AddColumn({field, false});
        f.AddSortOrder({{CalfCalving, false}, {CalfCode, false}}, classlib::LocatorKind::Step);
        f.HeaderSort = true;
        // Row fields arrive as text; a flag that reads as a number other than 0 gets the tick.
        f.ShowRow = [this](const classlib::ViewRow& row, classlib::ListRow& shown) {
            const auto flag = [&row](int field) {
                return rt::takenAsNumber<long>(row.fields[static_cast<std::size_t>(field)]) != 0;
            };
            calfBrowse_->SetIcon(shown, kNotificationColumn, flag(Notification) ? 1 : 0);
            calfBrowse_->SetIcon(shown, kRegistrationColumn, flag(Registration) ? 1 : 0);
        };
        // The calving number from the ZTC15 buffer selects the calf rows through CalfCalving.
        v.AddChild(f, [] { return std::vector<std::string>{std::to_string(dict::C15().CALVINGNUMBER)}; });
    }

    // Taken down from the bottom up: a browse goes before the view it reads, and the join before
    // the rows under it. The base class closes the files last, when nothing here refers to them
    // any more.
    void CloseFiles() override {
        calfBrowse_.reset();
        calfRows_.reset();
        calvingBrowse_.reset();
        calvings_.reset();
        calvingRows_.reset();
        cowBrowse_.reset();
        FileListWindow::CloseFiles();
    }

    Level Init() override {
        const Level level = FileListWindow::Init();
        // update() uses the browses through their pointers, which OpenFiles has to have set, so it
        // is skipped when the window did not open.
        if (Opened) update();
        return level;
    }

    Level TakeEvent() override {
        const classlib::Window& w = window;
        const Level level = FileListWindow::TakeEvent();
        // Tested after the base class has handled the event, since update() must not run on
        // browses that are gone.
        if (!Opened) return level;
        // After a change of tab the focus moves to the cow list, so the arrow keys work there at
        // once.
        if (w.event() == Event::NewSelection && w.field() == sheet_) window.select(list_);
        update();
        return level;
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == code_) return jumpToCode();
        if (field == insert_ || field == edit_) return calvingForm(field == insert_);
        if (field == delete_) return deleteCalving();
        if (field == diary_) {
            DIARY();
            return Level::Notify;
        }
        return FileListWindow::TakeAccepted();
    }

  private:
    // Sets the buttons by what the lists hold. For a cow without calvings Insert stays enabled
    // while Edit and Delete are disabled; with an empty cow list Insert is disabled too.
    void update() {
        const bool calvings = !calvingBrowse_->Page().empty();
        window.disable(insert_, cowBrowse_->Page().empty());
        window.disable(edit_, !calvings);
        window.disable(delete_, !calvings);
        for (int id : averages_) window.display(id);
    }

    Level jumpToCode() {
        jumpToCow(*this, *cowBrowse_, code_, list_, codeText_);
        return Level::Notify;
    }

    // Loads from the top down, cow, calving and calf, so the buffers agree with what is
    // highlighted before an action reads them.
    void loadHighlighted() {
        loadHighlightedRow(*cowBrowse_, *view_);
        loadHighlightedRow(*calvingBrowse_, *calvings_);
        loadHighlightedRow(*calfBrowse_, *calfRows_);
    }

    // Adds a calving for the highlighted cow or changes the highlighted calving. Adding needs a
    // cow; changing needs a calving as well.
    Level calvingForm(bool insert) {
        loadHighlighted();
        const bool calving = calvingBrowse_->Highlight() > 0 && !calvingBrowse_->Page().empty();
        if (dict::C10().ANIMALNUMBER != 0 && (insert || calving)) {
            // The user mark and the breeding status are tested for a new calving alone; an
            // existing one can be opened whatever they hold.
            if (!insert || (shared::FCCHECKUSERMARK() == 0 && dict::C10().BREEDINGSTATUS != 9)) {
                // The global request belongs to whoever opened this window. It is zero while the
                // form runs and put back afterwards; the form learns what to do from its argument,
                // 1 to add or 2 to change.
                const int request = classlib::GlobalRequest();
                classlib::GlobalRequest() = 0;
                EditCalvings(insert ? 1 : 2);
                classlib::GlobalRequest() = request;
            }
        }
        // Runs even when the form was not opened, so lists and buttons match the files either way.
        refresh();
        window.select(list_);
        return Level::Notify;
    }

    Level deleteCalving() {
        loadHighlighted();
        if (calvingBrowse_->Page().empty() || dict::C10().ANIMALNUMBER == 0) return Level::Notify;
        const bool afrikaans = shared::GLO().LANGUAGENO == 2;
        // No is the default button, so pressing Enter deletes nothing.
        const unsigned answer =
            rt::message(afrikaans ? "Skrap die verligte rekord!  Is u seker?"
                                  : "Delete the highlighted record!  Are you sure?",
                        afrikaans ? "Bevestig Skrap" : "Confirm Delete", rt::Icon::Exclamation,
                        rt::ButtonYes | rt::ButtonNo, rt::ButtonNo);
        if (answer == rt::ButtonYes) {
            // By the time the error is shown the transaction has been rolled back, so no files
            // stay held while the message waits for an answer.
            if (const int rc = removeCalving()) shared::transactionError(rc);
        }
        refresh();
        return Level::Notify;
    }

    // The calving with its calf rows, and the cow's summaries, in one
    // transaction: 0, or the error of the write that failed (all rolled back).
    static int removeCalving() {
        dict::FileAccessClass& calves = dict::Access::ZTC16();
        dict::FileAccessClass& calvings = dict::Access::ZTC15();
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        // Calving and cow number are copied before the work starts, because the buffers they come
        // from are cleared below. The caller must have loaded the highlighted rows.
        const dict::ZTC15Record calving = dict::C15();
        const std::uint32_t cow = dict::C10().ANIMALNUMBER;
        // The files written here are named together, so that one rollback covers the calf rows,
        // the calving and the cow.
        storage::KeyedFile* const files[] = {calves.File(), calvings.File(), animals.File()};
        // Nothing has been written yet at this point, so a failure simply returns its code without
        // a rollback.
        if (const int rc = storage::logout(std::chrono::seconds(1), files)) return rc;
        calves.ClearBuffer();
        dict::C16().CALVINGNUMBER = calving.CALVINGNUMBER;
        // Starts reading at the calving's first calf row in key order.
        calves.SetOrderFromBuffer(shared::keyIndex("C16:CALVINGNUMBERKEY"));
        // Rows of one calving lie next to each other in this key, so the loop ends at the first
        // other number. With rows 12, 12 and 13, deleting calving 12 removes two and stops at 13.
        // A calving without calf rows passes straight through.
        while (calves.TryNext() == 0 && dict::C16().CALVINGNUMBER == calving.CALVINGNUMBER)
            if (calves.TryDeleteRecord() != 0) return rolledBack(calves);
        calvings.ClearBuffer();
        dict::C15().CALVINGNUMBER = calving.CALVINGNUMBER;
        // The record is read again before it is deleted. If it cannot be found, the calf rows
        // deleted above are brought back by the rollback.
        if (!fetchBy(calvings, "C15:CALVINGNUMBERKEY") || calvings.TryDeleteRecord() != 0)
            return rolledBack(calvings);
        animals.ClearBuffer();
        dict::C10().ANIMALNUMBER = cow;
        if (!fetchBy(animals, "C10:ANIMALNUMBERKEY")) return rolledBack(animals);
        // Both are cleared and saved before the recalculation, so the number and date of the
        // deleted calving cannot linger, for instance when it was the cow's last one.
        dict::C10().LACTATIONNUMBER = 0;
        dict::C10().LASTCALVINGDATE = 0;
        if (animals.TryUpdate() != 0) return rolledBack(animals);
        // These run after the calving is gone and before the commit, so they work on the remaining
        // calvings and their writes belong to the same transaction.
        shared::FCCALCICP();
        shared::FCAVERAGES();
        return commitWrites();
    }

    // Reads the cow again, since an action may have changed its averages, and puts the cow list
    // back on it. The lists and buttons follow.
    void refresh() {
        // Kept aside because ClearBuffer would erase it.
        const std::uint32_t cow = dict::C10().ANIMALNUMBER;
        dict::Access::ZTC10().ClearBuffer();
        dict::C10().ANIMALNUMBER = cow;
        fetchBy(dict::Access::ZTC10(), "C10:ANIMALNUMBERKEY");
        // Has to follow the fetch: the list takes its position from the record in the buffer.
        cowBrowse_->ResetFromBuffer();
        Reset(true);
        update();
    }

    int sheet_ = 0, code_ = 0, calvingList_ = 0, calfList_ = 0;
    int insert_ = 0, edit_ = 0, delete_ = 0, diary_ = 0;
    // The controls for C10:AVEICP and C10:AVEBIRTHMASS, kept so that update() can redraw them.
    std::vector<int> averages_;
    std::string codeText_;
    std::unique_ptr<ChosenOrderBrowse> cowBrowse_;
    // Members are destroyed in reverse order, so the views stand before the join and the browses
    // that use them. Keep that order when adding one.
    std::unique_ptr<classlib::RelationManagerView> calvingRows_, calfRows_;
    std::unique_ptr<classlib::ViewJoin> calvings_;
    std::unique_ptr<classlib::BrowseList> calvingBrowse_, calfBrowse_;
};

}  // namespace

void Calvings() {
    CalvingsWindow window;
    window.Run();
}

}  // namespace vlk05
