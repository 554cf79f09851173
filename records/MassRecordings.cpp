// MassRecordings: the weighing hub. The herd's animals on the left, and for
// the highlighted one its weighings and its performance-phase records. A
// weighing is added or corrected through the mass form, deleted after both
// questions (the animal's weighing summary then recomputed), a phase record
// removed after both questions; the group weighing starts from here.
#include <memory>
#include <string>
#include <vector>

#include "codetables/CodeForm.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/ViewJoin.h"
#include "platform/classlib/WindowEvents.h"
#include "records/RecordsCommon.h"
#include "records/Vlk05.h"
#include "shared/Confirmations.h"
#include "shared/FileListWindow.h"
#include "shared/Globals.h"
#include "shared/Pickers.h"
#include "shared/Reposting.h"

namespace vlk05 {

namespace {

using classlib::ControlType;
using classlib::Level;
namespace Event = classlib::Event;
namespace Key = classlib::Key;

// The animal list's view fields.
enum AnimalField { Code, Name, CodeText, CodeNumber, HistoryCode, Group, Number };
// The values are both tab numbers and positions of the AddSortOrder calls in OpenFiles, counted
// from 1. Adding or moving a tab or an order means changing all three together.
enum AnimalOrder { ByHistoryCode = 1, ByName, ByCodeNumber, ByGroup };

// The animal list: its order follows the tab and the data set's choice of
// sorting codes by number.
class AnimalBrowse : public classlib::BrowseList {
  public:
    AnimalBrowse(classlib::WindowManager& owner, int list, classlib::ViewSource& view, int sheet)
        : BrowseList(owner, list, view), owner_(owner), sheet_(sheet) {}
    // The first tab, or no tab, gives order 3 or 1 depending on the data set's setting; the other
    // tabs give their own number, so tab 4 sorts by group.
    int SetSort() override {
        const int tab = owner_.window[sheet_].selection;
        if (tab <= 1) return shared::SORTBYNUMBER() ? ByCodeNumber : ByHistoryCode;
        return tab;
    }

  private:
    classlib::WindowManager& owner_;
    int sheet_;
};

// Files the hub opens besides the animals (the forms it calls use them too).
constexpr int kOpened[] = {dict::file::ZTM10, dict::file::ZTP10, dict::file::ZKS40, dict::file::ZTB12,
                           dict::file::ZTC10A};

// The animal list drives the two lists beside it: each is a child that receives the current
// animal's number. Actions first load the highlighted rows into the record buffers, because the
// forms and deletions work on those buffers, and afterwards the lists are read again.
class MassRecordingsWindow : public shared::FileListWindow {
  public:
    MassRecordingsWindow() : FileListWindow("MassRecordings", "Animal Mass Recordings", dict::file::ZTC10) {
        StyleKind = 1;
        sheet_ = window.add(ControlType::Sheet, "?CurrentTab");
        SheetControl = sheet_;
        const int codeTab = window.add(ControlType::Tab, "?Tab:1", "&Code", sheet_);
        window.add(ControlType::Tab, "?Tab:2", "&Name", sheet_);
        const int hidden = window.add(ControlType::Tab, "?Tab:3", "Number - Hide", sheet_);
        // Hidden but still counted: it holds place 3 for ByCodeNumber, so that the BG tab stays
        // number 4 and matches ByGroup.
        window.hide(hidden);
        window.add(ControlType::Tab, "?Tab:4", "BG", sheet_);
        codeEntry_ = window.add(ControlType::Entry, "?LOC:ANIMALCODE", {}, codeTab);
        window.setUse(codeEntry_, classlib::UseBinding::of(codeText_));
        window[codeEntry_].picture = "@s14";
        window[codeEntry_].upper = true;
        list_ = window.add(ControlType::List, "?Browse:1");
        window.setFormat(list_, "56L(2)|M~Code~@s14@100L(2)|M~Name~@s25@");
        weighingList_ = window.add(ControlType::List, "?Browse:2");
        // The columns here must stand in the same order as the AddColumn calls for this list,
        // since the format carries headings and pictures but no field names.
        window.setFormat(weighingList_,
                         "40R(2)|M~Date~C(0)@d17@16L(2)|M~Grp~@s2@28R(2)|M~Mass~C(0)@n6@"
                         "28R(2)|M~ConSc~C(0)@n5.1@28R(2)|M~HH~C(0)@n6@36R(2)|M~ADG~C(0)@n-10.3@"
                         "36R(2)|M~ADA~C(0)@n-10.3@");
        phaseList_ = window.add(ControlType::List, "?Browse:3");
        window.setFormat(phaseList_,
                         "100L(2)|M~Description~@s25@40R(2)|M~Date~C(0)@d17@28R(2)|M~Mass~C(0)@n6@"
                         "28R(2)|M~Age~C(0)@n6@28R(2)|M~C-M~C(0)@n6@36R(2)|M~C-Ada~C(0)@n-10.3@"
                         "28R(2)|M~Dam~C(0)@n6@");
        insert_ = window.add(ControlType::Button, "?Insert", "Insert");
        edit_ = window.add(ControlType::Button, "?Edit", "&Edit");
        delete_ = window.add(ControlType::Button, "?Delete", "&Delete");
        remove_ = window.add(ControlType::Button, "?Delete:2", "&Remove");
        autoGroup_ = window.add(ControlType::Button, "?AutoGroup", "&Auto Birth Group");
        const int close = window.add(ControlType::Button, "?Close", "Close");
        SetCloseControl(close);
    }

    void OpenFiles() override {
        // The labels must follow the order of AnimalField, because columns and sort orders below
        // refer to them by position.
        classlib::RelationManagerView& animals =
            openView({"C10:ANIMALCODE", "C10:NAME", "C10:ANIMALCODETEXT", "C10:ANIMALCODENUMBER",
                      "C10:HISTORYANIMALCODE", "C10:GROUPCODE", "C10:ANIMALNUMBER"},
                     true);
        // Opened before the weighing and phase views are built on them.
        for (int file : kOpened) dict::relate(file).Open();
        browse_ = std::make_unique<AnimalBrowse>(*this, list_, animals, sheet_);
        classlib::BrowseList& b = *browse_;
        b.AddColumn({Code, false});
        b.AddColumn({Name, false});
        // The four orders are added in the sequence of AnimalOrder; SetSort returns their numbers.
        b.AddSortOrder({{HistoryCode, false}});
        b.AddSortOrder({{Name, false}});
        // Animals with equal code text are sorted by the number, so 9 comes before 10.
        b.AddSortOrder({{CodeText, false}, {CodeNumber, false}});
        b.AddSortOrder({{Group, false}, {HistoryCode, false}}, classlib::LocatorKind::Step);
        b.SetSheet(sheet_);
        b.HeaderSort = true;
        b.TakeKey = [this](int key) { return takeListKey(key, true, false); };

        // Position 0, the animal number, is not shown; it leads the sort order and ties the
        // weighings to the animal. Positions 1 to 7 are the visible columns.
        weighingView_ = std::make_unique<classlib::RelationManagerView>(
            dict::relate(dict::file::ZTM10),
            fields({"M10:ANIMALNUMBER", "M10:RECORDDATE", "M10:GROUPCODE", "M10:MASS", "M10:CONDITIONSCORE",
                    "M10:SHOULDERHEIGHT", "M10:AVEDAILYGAIN", "M10:AVEDAYAGE"}));
        weighings_ = std::make_unique<classlib::BrowseList>(*this, weighingList_, *weighingView_);
        for (int field = 1; field <= 7; ++field) weighings_->AddColumn({field, false});
        weighings_->AddSortOrder({{0, false}, {1, false}}, classlib::LocatorKind::None);
        weighings_->HeaderSort = true;
        weighings_->TakeKey = [this](int key) { return takeListKey(key, true, true); };
        // The function reads the number from the animal buffer when it is called, so the child
        // follows whichever animal is loaded there. The value answers to position 0 of the child's
        // sort order.
        b.AddChild(*weighings_, [] { return std::vector<std::string>{std::to_string(dict::C10().ANIMALNUMBER)}; });

        phaseView_ = std::make_unique<classlib::RelationManagerView>(
            dict::relate(dict::file::ZTP10),
            fields({"P10:ANIMALNUMBER", "P10:PHASENUMBER", "P10:RECORDDATE", "P10:MASS", "P10:MASSDAYS",
                    "P10:CORRECTEDMASS", "P10:CORRECTEDADA", "P10:DAMMASS"}));
        phaseJoin_ = std::make_unique<classlib::ViewJoin>(*phaseView_);
        const auto phaseNumber = dict::findField("CS40:PHASENUMBER");
        // Links the phase number at position 1 of the phase view to the phase table. The view has
        // eight fields, 0 to 7, so the joined description becomes position 8.
        phaseJoin_->addJoin({.file = dict::access(dict::file::ZKS40).File(),
                             .key = dict::findKey("CS40:PHASENUMBERKEY")->index,
                             .link = {{1, phaseNumber->index}},
                             .fields = {shared::fieldIndex("CS40:DESCRIPTION")}});
        phases_ = std::make_unique<classlib::BrowseList>(*this, phaseList_, *phaseJoin_);
        // The description comes first on screen although it is last in the row. The phase number
        // at position 1 is used for sorting and joining but not shown.
        for (int field : {8, 2, 3, 4, 5, 6, 7}) phases_->AddColumn({field, false});
        phases_->AddSortOrder({{0, false}, {1, false}}, classlib::LocatorKind::None);
        phases_->HeaderSort = true;
        // Both keys are swallowed in this list: a phase record can be removed by its button but
        // not by the Delete key.
        phases_->TakeKey = [this](int key) { return takeListKey(key, false, false); };
        b.AddChild(*phases_, [] { return std::vector<std::string>{std::to_string(dict::C10().ANIMALNUMBER)}; });
    }

    void CloseFiles() override {
        // Taken down from the outside in: the phase list reads through the join, the join through
        // its view, and the views through the files closed last.
        phases_.reset();
        phaseJoin_.reset();
        phaseView_.reset();
        weighings_.reset();
        weighingView_.reset();
        for (int file : kOpened) dict::relate(file).Close();
        FileListWindow::CloseFiles();
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == codeEntry_) return findCode();
        if (field == insert_) return insertWeighing();
        if (field == edit_) return editWeighing();
        if (field == delete_) return deleteWeighing();
        if (field == remove_) return removePhaseRecord();
        if (field == autoGroup_) return groupWeighing();
        return FileListWindow::TakeAccepted();
    }

  private:
    // Keeps the order of the labels, because the callers address fields by their position in this
    // list.
    static std::vector<int> fields(const std::vector<std::string>& labels) {
        std::vector<int> out;
        for (const std::string& label : labels) out.push_back(shared::fieldIndex(label));
        return out;
    }

    // Insert adds a weighing from the animal and weighing lists; Delete
    // deletes a weighing from the weighing list only; the lists add and
    // delete nothing of their own.
    bool takeListKey(int key, bool inserts, bool deletes) {
        // The answer is true even when nothing was done, which keeps the list from acting on the
        // key itself. Other keys return false.
        if (key == Key::Insert) {
            if (inserts) insertWeighing();
            return true;
        }
        if (key == Key::Delete) {
            if (deletes) deleteWeighing();
            return true;
        }
        return false;
    }

    void EnableControls() override {
        // The lists exist only between OpenFiles and CloseFiles, so the pointers are tested before
        // their pages. Insert is not limited here, since an animal without weighings must be able
        // to get its first.
        const bool weighed = weighings_ && !weighings_->Page().empty();
        window.disable(edit_, !weighed);
        window.disable(delete_, !weighed);
        window.disable(remove_, !phases_ || phases_->Page().empty());
    }

    // Highlight counts from 1 and the page from 0, so highlight 3 loads element 2. Without a valid
    // highlight the buffer is left as it was and the answer is false.
    static bool load(classlib::BrowseList& list, classlib::ViewSource& view) {
        const int row = list.Highlight();
        if (row < 1 || row > static_cast<int>(list.Page().size())) return false;
        view.load(list.Page()[static_cast<std::size_t>(row - 1)]);
        return true;
    }
    // Before every action the highlighted row of each list goes into its buffer.
    bool loadHighlighted() {
        // Only the animal's result is returned. A missing weighing or phase row goes unreported,
        // which is why the actions on those rows also test for an empty page.
        const bool animal = load(*browse_, *view_);
        load(*weighings_, *weighingView_);
        load(*phases_, *phaseJoin_);
        return animal;
    }

    // The list finds a fetched animal in its order by the record's values;
    // without one it starts at its first animal.
    void showFetched(bool found) {
        if (found) {
            classlib::ViewRow fetched = view_->current();
            // Without its anchor the row carries only field values, and the list must look for its
            // place by them.
            fetched.anchor.clear();
            view_->load(fetched);
            browse_->ResetFromBuffer();
        } else {
            browse_->ResetFromStart();
        }
        refresh();
    }

    // Both child lists go back to their first row before the window is reset, as their old
    // positions may belong to another animal or to a deleted row.
    void refresh() {
        weighings_->ResetFromStart();
        phases_->ResetFromStart();
        Reset(true);
    }

    // A code that is not found sends the list to its first animal; no message is given. Either way
    // the cursor moves to the list.
    Level findCode() {
        window.update(codeEntry_);
        dict::Access::ZTC10().ClearBuffer();
        dict::C10().ANIMALCODE = rt::clip(codeText_);
        showFetched(fetchBy(dict::Access::ZTC10(), "C10:ANIMALCODEKEY"));
        window.select(list_);
        return Level::Benign;
    }

    Level insertWeighing() {
        // Only an animal is required here; the weighing list may be empty.
        if (!loadHighlighted()) return Level::Benign;
        EditMass(classlib::InsertRecord);
        afterForm();
        return Level::Benign;
    }

    Level editWeighing() {
        if (!loadHighlighted() || weighings_->Page().empty()) return Level::Benign;
        EditMass(classlib::ChangeRecord);
        afterForm();
        return Level::Benign;
    }

    // The animal highlighted before a form stays highlighted after it.
    void afterForm() {
        // The number is saved first because ClearBuffer wipes it, and the animal is then read
        // afresh so that changes made meanwhile are shown. If it can no longer be found, the list
        // starts at its first animal.
        const std::uint32_t animal = dict::C10().ANIMALNUMBER;
        dict::Access::ZTC10().ClearBuffer();
        dict::C10().ANIMALNUMBER = animal;
        showFetched(fetchBy(dict::Access::ZTC10(), "C10:ANIMALNUMBERKEY"));
    }

    Level deleteWeighing() {
        if (!loadHighlighted() || weighings_->Page().empty()) return Level::Benign;
        if (shared::FCDELETE() != 1) return Level::Benign;
        if (dict::relate(dict::file::ZTM10).Delete(true) != 0) return Level::Benign;
        // Runs only after the deletion succeeded, so the summary is worked out from the weighings
        // that remain. The animal number is still the one loaded from the highlighted row.
        shared::FCREPOSTMASS(dict::C10().ANIMALNUMBER);
        afterForm();
        return Level::Benign;
    }

    // The animal's weighing summary is not recomputed here, and the animal and weighing lists keep
    // their places; only the phase list starts again.
    Level removePhaseRecord() {
        if (!loadHighlighted() || phases_->Page().empty()) return Level::Benign;
        if (shared::FCDELETE() != 1) return Level::Benign;
        if (dict::relate(dict::file::ZTP10).Delete(true) != 0) return Level::Benign;
        phases_->ResetFromStart();
        Reset(true);
        return Level::Benign;
    }

    Level groupWeighing() {
        // The result is ignored on purpose of the call: group weighing can start without a
        // highlighted animal.
        loadHighlighted();
        EditAutoMass();
        afterForm();
        return Level::Benign;
    }

    int sheet_ = 0, codeEntry_ = 0, weighingList_ = 0, phaseList_ = 0;
    int insert_ = 0, edit_ = 0, delete_ = 0, remove_ = 0, autoGroup_ = 0;
    std::string codeText_;
    // Views are declared before the join, and the join before the lists. Members are destroyed in
    // reverse order, so a list goes before the view it reads from.
    std::unique_ptr<classlib::RelationManagerView> weighingView_, phaseView_;
    std::unique_ptr<classlib::ViewJoin> phaseJoin_;
    std::unique_ptr<classlib::BrowseList> weighings_, phases_;
};

}  // namespace

void MassRecordings() {
    MassRecordingsWindow window;
    window.Run();
}

}  // namespace vlk05
