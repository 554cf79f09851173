// AnimalInspections: the breed society's inspections (by number or by date)
// and, beside them, the animals entered for the highlighted one, each with
// its generation, birth date, sire, dam and the inspector's remark (outer
// joins: an animal or remark not on file leaves its columns blank), a delete
// mark ("x") and a tick for a pass ("In"). The counters count the whole
// inspection, not only the rows on screen. Animals come one at a time
// through their form or a birth group at once; Toggle marks one, Multi
// removes every marked one without a question (the marks are the user's
// own); Delete and Remove ask FCDELETE and then the relation manager, and an
// inspection takes its animals with it. A double-click toggles the mark and
// then opens the animal's form. Results opens the inspection's results; the
// printed form is reached by name and its button lives only while it is there.
#include <chrono>
#include <memory>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "inspections/Vlk07.h"
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/classlib/ViewJoin.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowUse.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Transaction.h"
#include "shared/Confirmations.h"
#include "shared/FileListWindow.h"
#include "shared/PrintCopies.h"
#include "shared/RecordFetch.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"

namespace vlk07 {

namespace {

using classlib::ControlType;
namespace Key = classlib::Key;
using classlib::Level;

// The same name is tested in enableButtons and called in TakeAccepted, so the Print button and the
// call cannot disagree about which procedure is meant.
constexpr const char* kPrintForm = "PrintInspectionBonsmara";

// The inspection list's view fields.
enum InspectionField { Number, Date, Inspector, Km, FormCode, FormNumber, DateText };
// The animal list's view fields: the row's, then the animal's, its sire's and the remark's.
enum AnimalField {
    // These values are positions in a joined row, so their order must match the field lists in
    // OpenFiles: seven row fields (0 to 6), then the four of the animal join (Generation 7 to Sire
    // 10), then SireCode 11 and RemarkText 12. A field added to one of those lists shifts
    // everything after it.
    RowInspection,
    RowCode,
    RowAnimal,
    RowBreed,
    RowRemark,
    RowPassed,
    RowMark,
    Generation,
    Born,
    Dam,
    Sire,
    SireCode,
    RemarkText
};
// The numbers pick from the animal list's iconTable: Marked (1) is its first entry, Passed (2) its
// second, and 0 leaves the cell without an icon.
enum Icon { NoIcon, Marked, Passed };

// Two linked lists that share the record buffers: the highlighted inspection in B21 sets the range
// of the animal list, the counters and the number given to new animals. Whatever changes rows
// outside the lists must reset them afterwards, because the buttons are enabled from the loaded
// pages and from marked_.
class AnimalInspectionsWindow : public classlib::WindowManager {
  public:
    // Only the controls are made here; their numbers are kept because OpenFiles ties the lists and
    // buttons together by them and TakeAccepted compares against them.
    AnimalInspectionsWindow() : WindowManager("AnimalInspections", "Animal Inspections") {
        StyleKind = 1;
        sheet_ = window.add(ControlType::Sheet, "?CurrentTab");
        window.add(ControlType::Tab, "?Tab:1", "Inspection &Number", sheet_);
        window.add(ControlType::Tab, "?Tab:2", "Inspection D&ate", sheet_);
        inspections_ = window.add(ControlType::List, "?Browse:1");
        // The six columns stand in the order in which OpenFiles adds them to the list; a change
        // here needs the same change there.
        window.setFormat(inspections_,
                         "24R(2)|M~Ins#~L@n4@40R(2)|M~Date~C(0)@d17@120L(2)|M~Inspector~@s40@"
                         "28R(2)|M~KM~L@n6@16L(2)|M~Cde~@s1@28R(2)|M~Form#~L@n6@");
        select_ = window.add(ControlType::Button, "?Select:2", "&Select");
        insert_ = window.add(ControlType::Button, "?Insert:3", "&Insert");
        change_ = window.add(ControlType::Button, "?Change:3", "&Edit");
        delete_ = window.add(ControlType::Button, "?Delete:3", "&Delete");
        animals_ = window.add(ControlType::List, "?List");
        // Nine columns, again in the order of the AddColumn calls. The two icon columns are the
        // 2nd and the 7th, and ShowRow addresses them by those numbers.
        window.setFormat(animals_,
                         "56L(2)|M~Code~@s14@10C|MI~x~@s1@16L(2)|M~Gen~@s3@40R(2)|M~Birth Date~C(0)@d17@"
                         "56L(2)|M~Sire~@s14@56L(2)|M~Dam~@s14@10C|MI~In~@s1@"
                         "[24L(2)|M~Code~@s5@120L(2)|M~Remarks~@s64@]|M~Inspector Observations~");
        window[animals_].iconTable = {"~Delete.Ico", "~SmallTik.Ico"};
        window.add(ControlType::String, "?String1", "Selected .:");
        const int count = window.add(ControlType::String, "?LOC:COUNT");
        window.setUse(count, classlib::UseBinding::of(count_));
        window[count].picture = "@n6";
        window.add(ControlType::String, "?String2", "Passed .:");
        const int passed = window.add(ControlType::String, "?LOC:PASSED");
        window.setUse(passed, classlib::UseBinding::of(passed_));
        window[passed].picture = "@n6";
        results_ = window.add(ControlType::Button, "?EditResults", "Res&ults");
        one_ = window.add(ControlType::Button, "?Insert", "&One");
        changeAnimal_ = window.add(ControlType::Button, "?Change", "&Change");
        remove_ = window.add(ControlType::Button, "?Delete", "&Remove");
        const int close = window.add(ControlType::Button, "?Close", "Close");
        window[close].icon = "Close.ico";
        SetCloseControl(close);
        print_ = window.add(ControlType::Button, "?Print", "&Print");
        toggle_ = window.add(ControlType::Button, "?Toggle", "&Toggle");
        multi_ = window.add(ControlType::Button, "?MultiDelete", "&Multi");
        group_ = window.add(ControlType::Button, "?AddBirthGroup", "&Group");
        // The order counts: the inspection list uses UpdateProcedure 1, this form, and the animal
        // list uses 2, the form added next.
        AddUpdateProcedure(EditAnimalInspections);
        AddUpdateProcedure(EditInspectionAnimals);
    }

    // Built from the bottom up: files first, then the views over them, then the lists over the
    // views, and last the link between the lists, which needs both.
    void OpenFiles() override {
        dict::FileRelateClass& inspections = dict::Relate::ZTB21();
        inspections.SetOpenRelated();
        inspections.Open();
        dict::Relate::ZTB22().Open();
        for (int file : {dict::file::ZTC10, dict::file::ZTC10S, dict::file::ZTB17}) dict::access(file).UseFile();

        inspectionView_ = std::make_unique<classlib::RelationManagerView>(
            inspections, fields({"B21:INSPECTIONNUMBER", "B21:INSPECTIONDATE", "B21:INSPECTOR", "B21:KMTRAVELLED",
                                 "B21:INSPECTIONFORMCODE", "B21:INSPECTIONFORMNUMBER", "B21:INSPECTIONDATESTR"}));
        inspectionList_ = std::make_unique<classlib::BrowseList>(*this, inspections_, *inspectionView_);
        classlib::BrowseList& upper = *inspectionList_;
        for (int field : {Number, Date, Inspector, Km, FormCode, FormNumber}) upper.AddColumn({field, false});
        upper.AddSortOrder({{Number, false}});
        // Sort orders follow the order of the tabs: number for the first, date for the second. The
        // date order runs on the text field DateText, which is read for this purpose and not shown
        // as a column.
        upper.AddSortOrder({{DateText, false}});
        upper.SetSheet(sheet_);
        upper.HeaderSort = true;
        upper.SetButtons(insert_, change_, delete_, select_);
        upper.UpdateProcedure = 1;
        upper.Deleting = classlib::DeleteMode::Confirmed;
        upper.ConfirmDelete = [] { return shared::FCDELETE() == 1; };

        rows_ = std::make_unique<classlib::RelationManagerView>(
            dict::Relate::ZTB22(),
            fields({"B22:INSPECTIONNUMBER", "B22:ANIMALCODE", "B22:ANIMALNUMBER", "B22:BREEDCODE",
                    "B22:REJECTIONCODE", "B22:PASSEDINSPECTION", "B22:MARKRECORD"}));
        animalView_ = std::make_unique<classlib::ViewJoin>(*rows_);
        // The animal is found by its number, not by the code shown in the row. This join also
        // brings in SIRENUMBER, which the next join needs.
        animalView_->addJoin({.file = dict::Access::ZTC10().File(),
                              .key = dict::findKey("C10:ANIMALNUMBERKEY")->index,
                              .link = {{RowAnimal, shared::fieldIndex("C10:ANIMALNUMBER")}},
                              .fields = fields({"C10:GENERATION", "C10:DATEOFBIRTH", "C10:DAMCODE",
                                                "C10:SIRENUMBER"})});
        // Links from Sire, a field the animal join has just supplied, so it has to be added after
        // that one. Without an animal on file there is no sire number to follow.
        animalView_->addJoin({.file = dict::Access::ZTC10S().File(),
                              .key = dict::findKey("C10S:ANIMALNUMBERKEY")->index,
                              .link = {{Sire, shared::fieldIndex("C10S:ANIMALNUMBER")}},
                              .fields = fields({"C10S:ANIMALCODE"})});
        // Reasons are keyed by breed and code together, so the same remark code can carry a
        // different text for another breed.
        animalView_->addJoin({.file = dict::Access::ZTB17().File(),
                              .key = dict::findKey("B17:KEYBREEDCODEREASON")->index,
                              .link = {{RowBreed, shared::fieldIndex("B17:BREEDCODE")},
                                       {RowRemark, shared::fieldIndex("B17:REJECTIONCODE")}},
                              .fields = fields({"B17:REJECTIONREASON"})});
        animalList_ = std::make_unique<classlib::BrowseList>(*this, animals_, *animalView_);
        classlib::BrowseList& lower = *animalList_;
        lower.AddColumn({RowCode, false});
        // A computed column has no view field behind it; this one and the later one get only an
        // icon, set in ShowRow.
        lower.AddColumn({classlib::BrowseColumn::kComputed, false});
        for (int field : {Generation, Born, SireCode, Dam}) lower.AddColumn({field, false});
        lower.AddColumn({classlib::BrowseColumn::kComputed, false});
        lower.AddColumn({RowRemark, false});
        lower.AddColumn({RemarkText, false});
        // The inspection number leads the order because the list is limited to the value that
        // AddChild supplies below; within one inspection the animals run by code.
        lower.AddSortOrder({{RowInspection, false}, {RowCode, false}});
        lower.HeaderSort = true;
        lower.SetButtons(one_, changeAnimal_, remove_);
        lower.UpdateProcedure = 2;
        lower.Deleting = classlib::DeleteMode::Confirmed;
        lower.ConfirmDelete = [] { return shared::FCDELETE() == 1; };
        // A new animal gets the number of the highlighted inspection before its form opens;
        // without it the row would not belong to the list it was added from.
        lower.PrimeRecord = [] { dict::B22().INSPECTIONNUMBER = dict::B21().INSPECTIONNUMBER; };
        // The two tests differ: any mark other than blank or 0 shows the delete icon, while a pass
        // shows its tick for exactly 1.
        lower.ShowRow = [this](const classlib::ViewRow& row, classlib::ListRow& shown) {
            const std::string mark = rt::trim(row.fields[RowMark]);
            animalList_->SetIcon(shown, 2, mark.empty() || mark == "0" ? NoIcon : Marked);
            animalList_->SetIcon(shown, 7, rt::trim(row.fields[RowPassed]) == "1" ? Passed : NoIcon);
        };
        lower.ResetFromView = [this] { countAnimals(); };
        // A double-click toggles the row's mark, then opens its form as the list does.
        lower.TakeKey = [this](int key) {
            if (key == Key::MouseLeft2 && !animalList_->Page().empty()) toggle();
            return false;
        };
        // The range value is read from the B21 buffer each time it is asked for, so the animals
        // follow whichever inspection is in that buffer.
        upper.AddChild(lower, [] { return std::vector<std::string>{std::to_string(dict::B21().INSPECTIONNUMBER)}; });
    }

    // Each object goes before the one it was built on: lists, then the join, then the plain views,
    // and the files last. With the lists gone, enableButtons returns at once.
    void CloseFiles() override {
        animalList_.reset();
        inspectionList_.reset();
        animalView_.reset();
        rows_.reset();
        inspectionView_.reset();
        dict::Relate::ZTB22().Close();
        dict::Relate::ZTB21().Close();
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        if (Opened) enableButtons();
        return level;
    }

    // The buttons are set before the event, so that it meets the current state, and again after
    // it, because handling it may have moved the highlight or changed the rows.
    Level TakeEvent() override {
        enableButtons();
        const Level level = WindowManager::TakeEvent();
        enableButtons();
        return level;
    }

    // Toggle, Multi and Print are handled wholly here. Group and Results let the base class take
    // the press first and then open their procedure; every other control goes straight to the base
    // class.
    Level TakeAccepted() override {
        const int field = window.field();
        if (field == toggle_) {
            toggle();
            window.select(animals_);
            return Level::Benign;
        }
        if (field == multi_) {
            removeMarked();
            window.select(animals_);
            return Level::Benign;
        }
        if (field == group_ || field == results_) {
            const Level level = WindowManager::TakeAccepted();
            if (field == group_)
                InspectAddBirthGroup();
            else
                EditInspectionsResults();
            refresh();
            window.select(animals_);
            return level;
        }
        if (field == print_) {
            // Zero copies skips the call, but the lists are still refreshed. The argument type in
            // the template has to be the one the form was registered with.
            if (const std::int16_t copies = shared::fcPrintCopies(); copies != 0)
                classlib::callProcedure<void(std::int16_t)>(kPrintForm, copies);
            refresh();
            window.select(inspections_);
            return Level::Benign;
        }
        return WindowManager::TakeAccepted();
    }

  private:
    // Keeps the order of the labels, since a field's place in the result is its index in the view
    // rows and so its value in the enums above.
    static std::vector<int> fields(std::initializer_list<const char*> labels) {
        std::vector<int> out;
        for (const char* label : labels) out.push_back(shared::fieldIndex(label));
        return out;
    }
    classlib::BrowseList& lower() { return *animalList_; }

    // Both lists read again around their highlighted rows.
    void refresh() {
        // The inspections come first because the animal list takes its range from the B21 buffer.
        inspectionList_->ResetFromBuffer();
        lower().ResetFromBuffer();
        enableButtons();
    }

    // The counters over every animal of the inspection.
    void countAnimals() {
        window.setBusy(true);
        long count = 0, passed = 0, marked = 0;
        // Counts over rows_, the view without the joins, as the pass and the mark are both fields
        // of the row itself. The range is the same inspection number that the animal list uses.
        rows_->setRange({std::to_string(dict::B21().INSPECTIONNUMBER)});
        // Reads blocks of 256, each starting after the last row of the block before, until one
        // comes back empty: 600 animals take blocks of 256, 256 and 88 and then an empty read.
        std::vector<classlib::ViewRow> rows = rows_->read(nullptr, 256, true);
        while (!rows.empty()) {
            for (const classlib::ViewRow& row : rows) {
                ++count;
                if (rt::trim(row.fields[RowPassed]) == "1") ++passed;
                const std::string mark = rt::trim(row.fields[RowMark]);
                if (!mark.empty() && mark != "0") ++marked;
            }
            rows = rows_->read(&rows.back(), 256, true);
        }
        count_ = static_cast<std::uint16_t>(count);
        passed_ = static_cast<std::uint16_t>(passed);
        // Not shown on the window; enableButtons uses it to decide whether Multi has anything to
        // remove.
        marked_ = marked;
        window.display();
        window.setBusy(false);
    }

    // Group, One and Results need an inspection; Toggle and Print an animal; Multi a marked one.
    void enableButtons() {
        // TakeEvent calls this for every event, so it must cope with the lists not being there, as
        // after CloseFiles.
        if (!inspectionList_ || !animalList_) return;
        const bool inspection = !inspectionList_->Page().empty();
        const bool animal = !lower().Page().empty();
        window.disable(group_, !inspection);
        window.disable(one_, !inspection);
        window.disable(results_, !inspection);
        window.disable(toggle_, !animal);
        window.disable(print_, !animal || !classlib::isRegistered(kPrintForm));
        window.disable(multi_, !animal || marked_ == 0);
    }

    // Flips the highlighted animal's delete mark.
    void toggle() {
        const auto& page = lower().Page();
        const int at = lower().Highlight();
        // Highlight counts from 1, so highlight 3 is page[2]; a value outside the loaded page
        // means there is no row to flip.
        if (at < 1 || at > static_cast<int>(page.size())) return;
        // The file is put back on the row: reading the counters moved it.
        animalView_->load(page[static_cast<std::size_t>(at - 1)]);
        dict::ZTB22Record& row = dict::B22();
        // Any mark other than 0 is cleared, not only 1, which agrees with how ShowRow and the
        // counters read it.
        row.MARKRECORD = row.MARKRECORD == 0 ? 1 : 0;
        if (dict::Relate::ZTB22().Update() != 0) return;  // reported by the relation manager
        lower().ResetFromBuffer();
        enableButtons();
    }

    // Removes the inspection's marked animals in one transaction.
    void removeMarked() {
        dict::FileAccessClass& rows = dict::Access::ZTB22();
        storage::KeyedFile* const enlisted[] = {rows.File()};
        if (const int rc = storage::logout(std::chrono::seconds(1), enlisted); rc != 0) {
            shared::transactionError(rc);
            return;
        }
        // Kept in a local so that the end of the walk is tested against a fixed number while the
        // record buffers are in use.
        const std::uint32_t inspection = dict::B21().INSPECTIONNUMBER;
        rows.ClearBuffer();
        dict::B22().INSPECTIONNUMBER = inspection;
        // With the rest of the buffer cleared, the walk starts ahead of the inspection's first
        // animal code; it ends at the first row of another inspection or at the end of the file.
        rows.SetOrderFromBuffer(shared::keyIndex("B22:KEYINSPECTIONANIMALCODE"));
        while (rows.TryNext() == 0 && dict::B22().INSPECTIONNUMBER == inspection) {
            if (dict::B22().MARKRECORD == 0) continue;
            // One failed delete undoes those before it, so the inspection loses all its marked
            // animals or none. The list is left as it was, since nothing was removed.
            if (rows.TryDeleteRecord() != 0) {
                const int code = shared::rolledBack(rows);
                shared::transactionError(code);
                return;
            }
        }
        if (const int rc = storage::commit(); rc != 0) {
            shared::transactionError(rc);
            return;
        }
        // Starts from the top rather than from the buffer, as toggle does, because the highlighted
        // row may be among those just removed.
        lower().ResetFromStart();
        enableButtons();
    }

    int sheet_ = 0, inspections_ = 0, select_ = 0, insert_ = 0, change_ = 0, delete_ = 0;
    int animals_ = 0, results_ = 0, one_ = 0, changeAnimal_ = 0, remove_ = 0;
    int print_ = 0, toggle_ = 0, multi_ = 0, group_ = 0;
    // Bound to the two counter strings in the constructor, so a new value reaches the screen at
    // the next display.
    std::uint16_t count_ = 0, passed_ = 0;
    long marked_ = 0;
    // Declared so that destruction, which runs in reverse, also drops the lists before the join
    // and the join before the views they refer to.
    std::unique_ptr<classlib::RelationManagerView> inspectionView_, rows_;
    std::unique_ptr<classlib::ViewJoin> animalView_;
    std::unique_ptr<classlib::BrowseList> inspectionList_, animalList_;
};

}  // namespace

// Highlight, marks count and open views belong to the window object, so each call starts afresh.
void AnimalInspections() {
    AnimalInspectionsWindow window;
    window.Run();
}

}  // namespace vlk07
