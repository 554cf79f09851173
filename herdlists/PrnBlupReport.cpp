// PrnBlupReport: the tag list "Print Breeding values" — the herd's animals
// (not departed) by code with their tag; Toggle One (or a double click) tags
// or untags the highlighted animal, Select All tags every listed animal and
// Clear All takes every tag off (a mark other than the tag, "1", is left as
// it is), each in one transaction that a failure undoes with "Transaction
// Error - "; Print prints the Intergis values (the default when no scheme is
// ticked) or the BreedPlan values of the ticked run, and closes the window.
// The tags stay on the animals for the next tag list.
#include <chrono>
#include <memory>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "herdlists/HerdLists.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/classlib/WindowUse.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Transaction.h"
#include "shared/FileListWindow.h"
#include "shared/RecordFetch.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"

namespace vlk3a {

namespace {

using classlib::ControlType;
using classlib::Level;

// Positions of the columns in a view row, in the order openView is given the field names; a field
// added to one must be added at the same place in the other.
enum Field { Mark, Code, Name, Sex, Group, Number, Status };

// The boxes, buttons and list all work on members of this class, while the tag itself lives in
// MARKRECORD of the animal's record, so every change to it goes through the ZTC10 buffer and the
// list is then refreshed.
class PrnBlupReportWindow : public shared::FileListWindow {
  public:
    PrnBlupReportWindow() : FileListWindow("PrnBlupReport", "Print Breeding values", dict::file::ZTC10) {
        StyleKind = 1;
        list_ = window.add(ControlType::List, "?List");
        // The five list columns stand in the same order as the AddColumn calls in OpenFiles: mark,
        // code, name, sex, group.
        window.setFormat(list_, "10L(2)|I~M~@s1@55L(2)|~Code~@s14@100L(2)|~Name~@s25@18R(2)|~Sex~L@n1@"
                                "8R(2)|~Group~L@s2@");
        // The icon number set in ShowRow counts from 1 into this table, so the tick must stay its
        // first entry.
        window[list_].iconTable = {"~SmallTik.ico"};
        toggle_ = button("?TOGGLEONE", "Toggle &One", "OnOff.ico");
        selectAll_ = button("?SELECTALL", "Select &All", "Select.ico");
        clearAll_ = button("?CLEARALL", "&Clear All", "Cancel.ico");
        print_ = window.add(ControlType::Button, "?PRINT", "Print");
        window[print_].tip = "Print the report";
        cancel_ = window.add(ControlType::Button, "?CANCEL", "Cancel");
        window[cancel_].tip = "Cancel the report";
        window.setCancelButton(cancel_);
        intergis_ = box("?LOC:INTERGIS", "Intergis", intergisTicked_);
        breedPlan_ = box("?LOC:BREEDPLAN", "BreedPlan", breedPlanTicked_);
        group_ = box("?LOC:GROUP", "Group", groupTicked_);
        interim_ = box("?LOC:INTERIM", "Interim", interimTicked_);
    }

    void OpenFiles() override {
        Request = classlib::ViewRecord;
        CloseResponse = classlib::RequestCancelled;
        classlib::RelationManagerView& view = openView({"C10:MARKRECORD", "C10:ANIMALCODE", "C10:NAME", "C10:SEX",
                                                        "C10:GROUPCODE", "C10:ANIMALNUMBER", "C10:BREEDINGSTATUS"});
        // The same bound of 9 is tested again in markAll, which reads the file and not this view;
        // change both together or Select All will tag animals the list does not show.
        view.setFilter([](const classlib::ViewRow& row) { return rt::takenAsNumber<long>(row.fields[Status]) < 9; });
        browse_ = std::make_unique<classlib::BrowseList>(*this, list_, view);
        // The mark column is bound to no field; ShowRow gives it its icon.
        browse_->AddColumn({classlib::BrowseColumn::kComputed, false});
        for (int field : {Code, Name, Sex, Group}) browse_->AddColumn({field, false});
        browse_->AddSortOrder({{Code, false}});
        browse_->SetButtons(0, 0, 0, 0);
        browse_->HeaderSort = true;
        // Only the mark "1" gets the tick; a row with some other mark looks untagged.
        browse_->ShowRow = [this](const classlib::ViewRow& row, classlib::ListRow& shown) {
            browse_->SetIcon(shown, 1, rt::trim(row.fields[Mark]) == "1" ? 1 : 0);
        };
    }

    Level Init() override {
        const Level level = FileListWindow::Init();
        if (Opened) enableBoxes();
        return level;
    }
    Level TakeEvent() override {
        // A double click is used up here and does not reach the base class.
        if (window.field() == list_ && window.event() == classlib::Event::AlertKey &&
            window.keyCode() == classlib::Key::MouseLeft2) {
            toggleOne();
            return Level::Benign;
        }
        return FileListWindow::TakeEvent();
    }
    Level TakeAccepted() override {
        const int field = window.field();
        if (field == toggle_) {
            toggleOne();
        } else if (field == selectAll_ || field == clearAll_) {
            markAll(field == selectAll_);
        } else if (field == intergis_ || field == breedPlan_ || field == group_ || field == interim_) {
            // The tick must be copied into its variable first, because enableBoxes reads the
            // variables and not the controls.
            window.update(field);
            enableBoxes();
            Reset(true);
        } else if (field == print_) {
            print();
            CloseWith(classlib::RequestCompleted);
        } else if (field == cancel_) {
            CloseWith(classlib::RequestCancelled);
        } else {
            return FileListWindow::TakeAccepted();
        }
        return Level::Benign;
    }

  private:
    int button(const std::string& equate, const std::string& text, const std::string& icon) {
        const int id = window.add(ControlType::Button, equate, text);
        window[id].icon = icon;
        return id;
    }
    int box(const std::string& equate, const std::string& text, int& value) {
        const int id = window.add(ControlType::Check, equate, text);
        window.setUse(id, classlib::UseBinding::of(value));
        return id;
    }
    // Intergis excludes the BreedPlan boxes, BreedPlan excludes Intergis, Group and Interim each other.
    void enableBoxes() {
        // All four states are worked out afresh from the ticks, so taking a tick off frees the
        // boxes it had locked. With only interimTicked_ set, just the group box is disabled.
        window.disable(breedPlan_, intergisTicked_ != 0);
        window.disable(group_, intergisTicked_ != 0 || interimTicked_ != 0);
        window.disable(interim_, intergisTicked_ != 0 || groupTicked_ != 0);
        window.disable(intergis_, breedPlanTicked_ != 0);
    }

    void toggleOne() {
        const int highlight = browse_->Highlight();
        // Highlight counts rows from 1 and the page from 0, so highlight 1 loads Page()[0]; below
        // 1 there is no row to toggle.
        if (highlight >= 1) {
            view_->load(browse_->Page()[static_cast<std::size_t>(highlight - 1)]);
            // Any mark that is not blank is emptied here, whereas Clear All takes off only "1".
            dict::C10().MARKRECORD = dict::C10().MARKRECORD.clipped().empty() ? "1" : "";
            shared::putStraight(dict::Access::ZTC10());
            browse_->ResetFromBuffer();
        }
        window.select(list_);
    }

    // Tags every listed animal, or takes every tag off, in one transaction.
    void markAll(bool tag) {
        window.setBusy(true);
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        storage::KeyedFile* const files[] = {animals.File()};
        // A failure to start the transaction skips the whole pass and goes straight to the error
        // message.
        int rc = storage::logout(std::chrono::seconds(1), files);
        if (rc == 0) {
            animals.ClearBuffer();
            animals.SetOrder(shared::keyIndex("C10:ANIMALCODEKEY"));
            dict::ZTC10Record& animal = dict::C10();
            while (rc == 0 && animals.TryNext() == 0) {
                const bool tagged = animal.MARKRECORD.clipped() == "1";
                // Tagging passes over animals already tagged or with status 9 and up; clearing
                // looks only at the mark. An animal with status 9 and mark "1" is therefore left
                // alone by Select All but loses its tag to Clear All.
                if (tag ? (tagged || animal.BREEDINGSTATUS >= 9) : !tagged) continue;
                animal.MARKRECORD = tag ? "1" : "";
                // The first failed write undoes the pass, and its error code in rc ends the loop
                // and keeps the commit below from running.
                if (animals.TryUpdate() != 0) rc = shared::rolledBack(animals);
            }
            if (rc == 0 && (rc = storage::commit()) != 0) storage::rollback();
        }
        window.setBusy(false);
        if (rc != 0) shared::transactionError(rc);
        // The list is read again after a failure too, so it shows what the file holds.
        browse_->ResetFromStart();
        window.select(list_);
    }

    void print() {
        Update();
        window.setBusy(true);
        // Group or Interim ticked without breedPlanTicked_ does not count as a choice, so this
        // default applies then as well.
        if (!intergisTicked_ && !breedPlanTicked_) intergisTicked_ = 1;
        if (intergisTicked_) PrintBlupReport();
        if (breedPlanTicked_) {
            if (groupTicked_) PrintBreedPlanGroupReport();
            if (interimTicked_) PrintBreedPlanInterimReport();
        }
        window.setBusy(false);
    }

    // The check boxes are bound to these variables, where 0 means not ticked.
    int intergisTicked_ = 0, breedPlanTicked_ = 0, groupTicked_ = 0, interimTicked_ = 0;
    // Control numbers handed out by window.add in the constructor; TakeAccepted compares them with
    // window.field().
    int toggle_ = 0, selectAll_ = 0, clearAll_ = 0, print_ = 0, cancel_ = 0;
    int intergis_ = 0, breedPlan_ = 0, group_ = 0, interim_ = 0;
};

}  // namespace

// The window lives for one call, so the four boxes start unticked at each opening.
void PrnBlupReport() {
    PrnBlupReportWindow window;
    window.Run();
}

}  // namespace vlk3a
