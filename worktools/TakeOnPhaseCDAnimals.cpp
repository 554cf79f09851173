// TakeOnPhaseCDAnimals: the bulls that may join the growth-test group in the
// ZTP50 buffer (live bulls born before its start date, in no other group),
// those already in it ticked with their take-on mass; a bull is selected or
// unselected and a selected bull's start mass typed in place. The list lives
// in the thread's work file, emptied as the window opens and closes.
//
// Guarantees: closing writes in one transaction over ZTP51, ZTP52 and ZTC10:
// the group's take-on day (the day of the group on its start date, else a new
// one), the take-on weighing of every selected bull, the bulls' membership,
// and the release of every bull unselected since the window opened (also
// when none is left selected); the take-on day's count of animals weighed is
// its number of weighings afterwards. A failed write rolls all of it back and
// is shown.
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/classlib/WindowEvents.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Picture.h"
#include "platform/storage/Errors.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "shared/Confirmations.h"
#include "shared/FileListWindow.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"
#include "worktools/Vlk06.h"
#include "worktools/WorkTools.h"

namespace vlk06 {

namespace {

using classlib::ControlType;
using classlib::Level;

// Opening the window copies the eligible bulls into the work file ZTW50, where EXPECTEDICP holds
// the tick and MASS the start mass. Selecting and editing change those rows alone; the herd and
// group files are written once, at the close, from what the rows then hold. Two things found while
// the list is built steer that write: the bulls that were already members and the number of the
// take-on day. The group itself is read from the ZTP50 buffer from construction to close, so
// nothing may load another group there meanwhile.
enum RowField { Code, Born, Mark, Mass, Number };

// The group's take-on day (a weigh day numbered below 0), 0 when it has none.
std::uint32_t takeOnDayOf(std::uint32_t group) {
    dict::FileAccessClass& days = dict::Access::ZTP51();
    days.ClearBuffer();
    dict::P51().TGNUMB = group;
    days.SetOrderFromBuffer(shared::keyIndex("P51:TGNUMBWAYDATEKEY"));
    // Relies on the key keeping a group's days together, so the first day of another group ends
    // the search. The day found stays in the ZTP51 buffer.
    while (days.TryNext() == 0 && dict::P51().TGNUMB == group)
        if (dict::P51().WEIGHSEQ < 0) return dict::P51().TDNUMB;
    return 0;
}

// Reads the bull's weighing of day `day` into ZTP52; false when it has none.
bool weighingOn(std::uint32_t day, std::uint32_t bull) {
    dict::FileAccessClass& weighings = dict::Access::ZTP52();
    weighings.ClearBuffer();
    dict::P52().TDNUMB = day;
    dict::P52().ANIMALNUMBER = bull;
    // Day 0 means no take-on day and is answered without a read. The ZTP52 buffer has been
    // overwritten by then in either case: after true it holds the weighing, for the caller to read
    // or update; after false it must be cleared before a new weighing is filled in.
    return day != 0 && weighings.TryFetch(shared::keyIndex("P52:TDNUMBANIMALNUMBKEY")) == 0;
}

class TakeOnPhaseCDAnimalsWindow : public shared::FileListWindow {
  public:
    TakeOnPhaseCDAnimalsWindow()
        : FileListWindow("TakeOnPhaseCDAnimals", "Take on Animals for Group", dict::file::ZTW50) {
        StyleKind = 1;
        // The three dates are formatted once, here, so the ZTP50 buffer must hold the group before
        // the window is constructed.
        date("?P50:STRDATE", "&Starting Date .:", "Test start date", dict::P50().STRDATE);
        date("?P50:ADPDATE", "&Adaption Date .:", "The adaption date", dict::P50().ADPDATE);
        date("?P50:TERDATE", "&Ending Date .:", "The termination date", dict::P50().TERDATE);
        list_ = window.add(ControlType::List, "?List");
        window.setFormat(list_, "56L(2)|M~Code~@s14@40R(2)|M~Birth Date~L@d17@12CI|M~S~@n1@28R(2)|M~Mass~L@n6@");
        window[list_].iconTable = {"~SmallTik.Ico"};
        progress_ = window.add(ControlType::Progress, "?LOC:PERCENT");
        window.setUse(progress_, classlib::UseBinding::of(percent_));
        window.hide(progress_);
        toggle_ = window.add(ControlType::Button, "?SelectUnselect", "&Select / Unselect");
        change_ = window.add(ControlType::Button, "?Change", "&Edit");
        SetCloseControl(window.add(ControlType::Button, "?Close", "Close"));
    }

    void OpenFiles() override {
        for (int file : kUsed) dict::relate(file).Open();
        // Emptied before the view is opened, so rows left from an earlier use cannot mix with the
        // new list.
        shared::FCCLEARW50();
        // The fields must stand in the order of RowField, whose values index them in the columns,
        // the sort order and ShowRow.
        classlib::RelationManagerView& rows = openView(
            {"W50:ANIMALCODE", "W50:BIRTHDATE", "W50:EXPECTEDICP", "W50:MASS", "W50:ANIMALNUMBER"});
        browse_ = std::make_unique<classlib::BrowseList>(*this, list_, rows);
        browse_->AddColumn({Code, false});
        browse_->AddColumn({Born, false});
        // The tick column shows an icon instead of its field's value; ShowRow below chooses it for
        // each row.
        browse_->AddColumn({classlib::BrowseColumn::kComputed, false});
        browse_->AddColumn({Mass, true});
        browse_->AddSortOrder({{Code, false}});
        browse_->SetButtons(0, change_, 0);
        browse_->HeaderSort = true;
        // Rows stand for bulls in the register, so the keys that would insert or delete one are
        // taken here, and only changing has a button.
        browse_->TakeKey = [](int key) { return key == classlib::Key::Insert || key == classlib::Key::Delete; };
        browse_->ShowRow = [this](const classlib::ViewRow& row, classlib::ListRow& shown) {
            // Columns count from 1 here, so 3 is the tick column. Icon 1 is the first entry of
            // iconTable, 0 shows none.
            browse_->SetIcon(shown, 3, row.fields[Mark] == "1" ? 1 : 0);
        };
    }
    void CloseFiles() override {
        // Discards the ticks and masses, so writeTakeOn must have read them before this runs.
        shared::FCCLEARW50();
        FileListWindow::CloseFiles();
        for (int file : kUsed) dict::relate(file).Close();
    }

    Level Init() override {
        const Level level = FileListWindow::Init();
        if (Opened) {
            buildRows();
            // The browse was made over an empty work file, so it has to be read again once
            // buildRows has filled it.
            browse_->ResetFromStart();
            Reset(true);
        }
        return level;
    }

    Level TakeAccepted() override {
        if (window.field() == toggle_) return toggle();
        return FileListWindow::TakeAccepted();
    }

    Level TakeCloseEvent() override {
        if (!written_) {
            // Set before the write, so a further close event does not write again. This holds
            // after a failure too: the error is shown and the close goes on without a second
            // attempt.
            written_ = true;
            window.setBusy(true);
            const int rc = writeTakeOn();
            window.setBusy(false);
            if (rc != 0) shared::transactionError(rc);
        }
        return FileListWindow::TakeCloseEvent();
    }

  private:
    static constexpr int kUsed[] = {dict::file::ZTC10, dict::file::ZTP51, dict::file::ZTP52};

    void date(const char* equate, const char* prompt, const char* tip, std::int32_t value) {
        window.add(ControlType::Prompt, std::string(equate) + ":Prompt", prompt);
        const int id = window.add(ControlType::String, equate);
        window[id].picture = "@d17";
        window[id].tip = tip;
        window[id].text = window[id].screen = value == 0 ? "" : rt::format(value, "@d17");
    }

    // Every bull that may join, with the bulls of the group ticked.
    void buildRows() {
        window.unhide(progress_);
        const dict::ZTP50Record& group = dict::P50();
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        dict::FileAccessClass& rows = dict::Access::ZTW50();
        const long total = animals.Records();
        rows.UseFile();
        storage::KeyedFile* const files[] = {rows.File()};
        // One transaction around all the inserts spares a commit per row. When it cannot be
        // started the rows are still added, singly, and the commit at the end is left out.
        const bool batched = storage::logout(std::chrono::seconds(1), files) == 0;
        long read = 0;
        // A reference to the ZTC10 buffer, so it follows each TryNext. The lookups in the loop use
        // ZTP51 and ZTP52 and leave it alone.
        const dict::ZTC10Record& bull = dict::C10();
        animals.ClearBuffer();
        animals.SetOrder(shared::keyIndex("C10:ANIMALCODEKEY"));
        while (animals.TryNext() == 0) {
            ++read;
            const int percent = total > 0 ? static_cast<int>(read * 100 / total) : 100;
            // Redrawn only when the whole percentage changes: with 1000 animals, once in ten
            // reads.
            if (percent != percent_) {
                percent_ = percent;
                window.display(progress_);
            }
            // A bull born on the start date itself is left out. The test also applies to bulls
            // already in the group: one that fails it is neither listed nor put in members_, so
            // closing leaves it untouched.
            if (bull.SEX != 2 || bull.BREEDINGSTATUS == 9 || bull.DATEOFBIRTH >= group.STRDATE) continue;
            if (bull.TGNUMB != 0 && bull.TGNUMB != group.TGNUMB) continue;
            rows.ClearBuffer();
            dict::ZTW50Record& row = dict::W50();
            row.ANIMALNUMBER = bull.ANIMALNUMBER;
            row.ANIMALCODE = bull.ANIMALCODE;
            row.BIRTHDATE = bull.DATEOFBIRTH;
            if (bull.TGNUMB != 0) {
                // Looked up at the first member found, and again only while it is still 0. Without
                // any member it stays 0 and writeTakeOn settles the day.
                if (takeOnDay_ == 0) takeOnDay_ = takeOnDayOf(group.TGNUMB);
                row.EXPECTEDICP = 1;
                // A member without a take-on weighing shows 0; a bull not yet in the group is
                // offered its last mass as the start mass.
                row.MASS = weighingOn(takeOnDay_, bull.ANIMALNUMBER) ? dict::P52().WEIGHT : 0;
                members_.push_back(bull.ANIMALNUMBER);
            } else {
                row.EXPECTEDICP = 0;
                row.MASS = bull.LASTMASS;
            }
            rows.TryInsert();
        }
        if (batched) storage::commit();
        window.hide(progress_);
    }

    Level toggle() {
        if (!loadHighlighted(*browse_, *view_)) return Level::Benign;
        dict::ZTW50Record& row = dict::W50();
        // Only 1 counts as ticked, so any other value becomes 1.
        row.EXPECTEDICP = row.EXPECTEDICP == 1 ? 0 : 1;
        if (dict::Access::ZTW50().TryUpdate() != 0) {
            shared::transactionError(dict::Access::ZTW50().GetError());
            return Level::Notify;
        }
        browse_->ResetFromBuffer();
        Reset(true);
        window.select(list_);
        if (row.EXPECTEDICP == 1) {
            browse_->ClearLocator();
            // Column 4 is the mass: a bull just selected goes straight to typing its start mass,
            // while unselecting ends without an edit.
            browse_->AskChange(4);
        }
        return Level::Benign;
    }

    // The closing writes, in one transaction: 0, or the error (rolled back).
    int writeTakeOn() {
        struct Row {
            std::uint32_t animal;
            bool selected;
            std::uint16_t mass;
        };
        // The list is copied to memory because it is gone through twice: first to see whether
        // there is anything to write, then to write it.
        std::vector<Row> listed;
        dict::FileAccessClass& rows = dict::Access::ZTW50();
        rows.ClearBuffer();
        rows.SetOrder(shared::keyIndex("W50:ANIMALCODEKEY"));
        while (rows.TryNext() == 0)
            listed.push_back({dict::W50().ANIMALNUMBER, dict::W50().EXPECTEDICP == 1, dict::W50().MASS});
        bool anySelected = false, anyReleased = false;
        for (const Row& row : listed) {
            anySelected |= row.selected;
            // A release needs a bull that was a member at opening. If bull 7 was a member and is
            // now unticked, it is released; if bull 8 was ticked and unticked again in this
            // window, it does not count.
            anyReleased |= !row.selected && std::find(members_.begin(), members_.end(), row.animal) != members_.end();
        }
        // Leaves before the transaction is started, so there is nothing to roll back.
        if (!anySelected && !anyReleased) return 0;

        const dict::ZTP50Record& group = dict::P50();
        dict::FileAccessClass& days = dict::Access::ZTP51();
        dict::FileAccessClass& weighings = dict::Access::ZTP52();
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        for (dict::FileAccessClass* file : {&days, &weighings, &animals}) file->UseFile();
        // Every file written below must be in this list, or a rollback would not undo its changes.
        // The work file is only read and stays out.
        storage::KeyedFile* const files[] = {days.File(), weighings.File(), animals.File()};
        // Nothing has been started when this fails, so the error is returned as it is. From here
        // on a failed write must leave through rolledBack.
        if (int rc = storage::logout(std::chrono::seconds(1), files)) return rc;

        // Holds for a day added below; an existing take-on day replaces it with its own date, so
        // that the weighings agree with the day they belong to.
        std::int32_t weighDate = group.STRDATE;
        if (anySelected) {
            // The day found at opening comes first, then a weigh day on the start date, and only
            // then is a new one added.
            if (takeOnDay_ == 0) takeOnDay_ = dayOnStartDate(group);
            if (takeOnDay_ == 0) {
                days.ClearBuffer();
                dict::P51().TGNUMB = group.TGNUMB;
                // The negative sequence is what takeOnDayOf recognises the day by at the next
                // opening.
                dict::P51().WEIGHSEQ = -1;
                dict::P51().WEIGHDATE = group.STRDATE;
                if (days.TryInsert() != 0) return rolledBack(days);  // numbered as it is added
                takeOnDay_ = dict::P51().TDNUMB;
            } else {
                days.ClearBuffer();
                dict::P51().TDNUMB = takeOnDay_;
                if (days.TryFetch(shared::keyIndex("P51:TDNUMBKEY")) != 0) return rolledBack(days);
                weighDate = dict::P51().WEIGHDATE;
            }
        }
        for (const Row& row : listed) {
            animals.ClearBuffer();
            dict::C10().ANIMALNUMBER = row.animal;
            // An animal no longer found in the register is passed over without failing the rest.
            if (animals.TryFetch(shared::keyIndex("C10:ANIMALNUMBERKEY")) != 0) continue;
            if (row.selected) {
                // Decides between update and insert, which keeps one take-on weighing per bull
                // however often the window is used. An existing one is now in the buffer, and its
                // fields not set below are kept.
                const bool exists = weighingOn(takeOnDay_, row.animal);
                if (!exists) {
                    weighings.ClearBuffer();
                    dict::P52().TGNUMB = group.TGNUMB;
                    dict::P52().TDNUMB = takeOnDay_;
                    dict::P52().ANIMALNUMBER = row.animal;
                }
                dict::P52().WEIGHDATE = weighDate;
                dict::P52().WEIGHT = row.mass;
                dict::P52().ADG = 0;
                if ((exists ? weighings.TryUpdate() : weighings.TryInsert()) != 0) return rolledBack(weighings);
                // The animal record is written only when its group changes; the weighing above is
                // rewritten for every selected bull.
                if (dict::C10().TGNUMB != group.TGNUMB) {
                    dict::C10().TGNUMB = group.TGNUMB;
                    if (animals.TryUpdate() != 0) return rolledBack(animals);
                }
            } else if (dict::C10().TGNUMB != 0) {
                // Only the membership is cleared. The bull's weighing stays in ZTP52 and is part
                // of the count below.
                dict::C10().TGNUMB = 0;
                if (animals.TryUpdate() != 0) return rolledBack(animals);
            }
        }
        // Still 0 when bulls were only released and the group had no take-on day; there is then no
        // count to keep.
        if (takeOnDay_ != 0) {
            std::uint16_t weighed = 0;
            weighings.ClearBuffer();
            dict::P52().TDNUMB = takeOnDay_;
            weighings.SetOrderFromBuffer(shared::keyIndex("P52:TDNUMBANIMALNUMBKEY"));
            while (weighings.TryNext() == 0 && dict::P52().TDNUMB == takeOnDay_) ++weighed;
            days.ClearBuffer();
            dict::P51().TDNUMB = takeOnDay_;
            // The whole record is loaded before the update, so only the count changes in it.
            if (days.TryFetch(shared::keyIndex("P51:TDNUMBKEY")) != 0) return rolledBack(days);
            dict::P51().NOWEIGHED = weighed;
            if (days.TryUpdate() != 0) return rolledBack(days);
        }
        return storage::commit();
    }

    // A weigh day of the group dated on its start date, 0 when there is none.
    static std::uint32_t dayOnStartDate(const dict::ZTP50Record& group) {
        dict::FileAccessClass& days = dict::Access::ZTP51();
        days.ClearBuffer();
        dict::P51().TGNUMB = group.TGNUMB;
        dict::P51().WEIGHDATE = group.STRDATE;
        days.SetOrderFromBuffer(shared::keyIndex("P51:TGNUMBWAYDATEKEY"));
        // One read is enough, as the key starts at this group and date. Both are checked because,
        // without an exact match, the read may return a later day or another group's. WEIGHSEQ is
        // not tested, so an ordinary weigh day on that date serves as well.
        if (days.TryNext() == 0 && dict::P51().TGNUMB == group.TGNUMB && dict::P51().WEIGHDATE == group.STRDATE)
            return dict::P51().TDNUMB;
        return 0;
    }

    int progress_ = 0, toggle_ = 0, change_ = 0, percent_ = 0;
    // The take-on day's number in ZTP51, 0 while none is known; set by buildRows or by
    // writeTakeOn.
    std::uint32_t takeOnDay_ = 0;
    std::vector<std::uint32_t> members_;  // the bulls in the group as the window opened
    bool written_ = false;
};

}  // namespace

void TakeOnPhaseCDAnimals() {
    TakeOnPhaseCDAnimalsWindow window;
    window.Run();
}

}  // namespace vlk06
