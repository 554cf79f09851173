// ReGroupAll: the cows of the breeding group in the ZTG11 buffer beside the
// cows that may join it (females in the herd of another group or none). Add
// (Left arrow) asks the inbreeding question when the group's bull is the
// cow's sire or a grandsire and puts her in; Remove (Right arrow) takes the
// highlighted cow out; Zap takes every cow out. The group's list lives in the
// thread's work file, emptied as the window opens and closes.
//
// Guarantees: each Add, Remove and Zap writes in one transaction over ZTC10
// and the work file, checked; a failure rolls it back and is shown.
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
#include "platform/runtime/Date.h"
#include "platform/runtime/Number.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "shared/Confirmations.h"
#include "shared/FileListWindow.h"
#include "shared/HerdCalculations.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"
#include "worktools/BreedingGroupChanges.h"
#include "worktools/Vlk06.h"
#include "worktools/WorkTools.h"

namespace vlk06 {

namespace {

using classlib::ControlType;
using classlib::Level;

// Keeps a group's cows as rows in a work file and shows them beside a live view of the candidates
// in ZTC10. Opening clears the work file and fills it from the group; after that, addCow and
// takeOut change the animal's group code and her work row together, so the two stay in step.
// Buttons and arrow keys lead to the same handlers, and each handler rereads both lists because a
// cow leaving one may appear in the other.
enum RowField { RowCode, RowSire, RowBorn };
// The values are positions in the candidate view's label list; CowSex and CowCode also form its
// sort order.
enum CowField { CowSex, CowCode, CowBorn, CowLastCalving, CowLactation, CowSireNumber, CowGroup, CowStatus };

// The code of an animal by number (blank when it is not on file).
std::string codeOf(std::uint32_t number) {
    // Number 0 means no animal and returns blank without a fetch. The lookup uses C10S, so callers
    // can rely on their C10 buffer staying as it was.
    dict::FileAccessClass& animals = dict::Access::ZTC10S();
    animals.ClearBuffer();
    dict::C10S().ANIMALNUMBER = number;
    if (number == 0 || animals.TryFetch(shared::keyIndex("C10S:ANIMALNUMBERKEY")) != 0) return {};
    return dict::C10S().ANIMALCODE.clipped();
}

class ReGroupAllWindow : public shared::FileListWindow {
  public:
    ReGroupAllWindow() : FileListWindow("ReGroupAll", "ReGroup ALL Cows", dict::file::ZTW50) {
        StyleKind = 1;
        list_ = window.add(ControlType::List, "?List", "Selected Animals");
        window.setFormat(list_, "56L(2)|M~Code~@s14@56L(2)|M~Sire Code~@s14@40R(2)|M~Birth Date~L@d17@");
        candidateList_ = window.add(ControlType::List, "?List:2");
        window.setFormat(candidateList_,
                         "56L(2)|M~Code~@s14@56L(2)|M~Sire~@s14@40R(2)|M~Birth Date~L@d17@"
                         "[40R(2)|M~CalvDate~L@d17@20R(2)|M~Calv#~L@n3@24R(2)|M~Age~@s5@]|M~Last~");
        // The arrows move cows in and out from either list.
        for (int list : {list_, candidateList_}) window[list].alertKeys = {classlib::Key::Left, classlib::Key::Right};
        zap_ = button("?Zap", "&Zap", "Remove ALL the animals from the group");
        remove_ = button("?DeleteCow", "Right arrow to remove", "Remove the highlighted animal from the group");
        add_ = button("?AddCow", "Left arrow to add", "Add the highlighted animal to the group");
        SetCloseControl(window.add(ControlType::Button, "?Close", "Close"));
    }

    void OpenFiles() override {
        // Copied once, so the title, the filter and every write keep to the same group even if the
        // G11 buffer changes while the window is open.
        group_ = dict::G11().BREEDINGGROUP.clipped();
        for (int file : kUsed) dict::relate(file).Open();
        // The order matters: rows left from earlier use are cleared, then the group's cows are
        // written, and only then is the list's view opened over them.
        shared::FCCLEARW50();
        fillRows();
        classlib::RelationManagerView& rows = openView({"W50:ANIMALCODE", "W50:SIRECODE", "W50:BIRTHDATE"});
        browse_ = std::make_unique<classlib::BrowseList>(*this, list_, rows);
        for (int field : {RowCode, RowSire, RowBorn}) browse_->AddColumn({field, false});
        browse_->AddSortOrder({{RowCode, false}});
        browse_->HeaderSort = true;
        browse_->TakeKey = [this](int key) { return takeKey(key); };

        candidateView_ = fileView(dict::file::ZTC10,
                                  {"C10:SEX", "C10:ANIMALCODE", "C10:DATEOFBIRTH", "C10:LASTCALVINGDATE",
                                   "C10:LACTATIONNUMBER", "C10:SIRENUMBER", "C10:BREEDINGGROUP",
                                   "C10:BREEDINGSTATUS"});
        // The range value belongs to CowSex, the first field of the sort order, so only animals
        // with sex 1 are read.
        candidateView_->setRange({"1"});
        // Groups are compared without regard to case, as in fillRows, so a cow coded "a1" counts
        // as a member of "A1" and is not offered again. Cows without a group pass while group_ is
        // not blank. Status 9 is kept out of both lists.
        candidateView_->setFilter([this](const classlib::ViewRow& row) {
            return !rt::equalNoCase(rt::clip(row.fields[CowGroup]), group_) && rt::clip(row.fields[CowStatus]) != "9";
        });
        candidates_ = std::make_unique<classlib::BrowseList>(*this, candidateList_, *candidateView_);
        candidates_->AddColumn({CowCode, false});
        candidates_->AddColumn({classlib::BrowseColumn::kComputed, false});
        for (int field : {CowBorn, CowLastCalving, CowLactation}) candidates_->AddColumn({field, false});
        candidates_->AddColumn({classlib::BrowseColumn::kComputed, false});
        candidates_->AddSortOrder({{CowSex, false}, {CowCode, false}});
        candidates_->HeaderSort = true;
        candidates_->TakeKey = [this](int key) { return takeKey(key); };
        candidates_->ShowRow = [this](const classlib::ViewRow& row, classlib::ListRow& shown) {
            candidates_->SetCell(shown, 2, codeOf(rt::takenAsNumber<std::uint32_t>(row.fields[CowSireNumber])));
            const std::int32_t born = rt::takenAsNumber<std::int32_t>(row.fields[CowBorn]);
            const std::int32_t days = rt::today() - born;
            // Up to 365 days the age is shown as a plain day count, so 365 gives "365"; from 366
            // days FCAGE makes the text.
            candidates_->SetCell(shown, 6, days > 365 ? shared::FCAGE(born, rt::today()) : std::to_string(days));
        };
    }
    void CloseFiles() override {
        // The work file is emptied while the files are still open; after that the list goes before
        // the view it was built on.
        shared::FCCLEARW50();
        candidates_.reset();
        candidateView_.reset();
        for (int file : kUsed) dict::relate(file).Close();
        FileListWindow::CloseFiles();
    }

    Level Init() override {
        const Level level = FileListWindow::Init();
        if (Opened) window.setTitle(window.title() + " (" + group_ + ") " + dict::G11().DESCRIPTION.clipped());
        return level;
    }
    Level TakeAccepted() override {
        const int field = window.field();
        if (field == add_) return addCow();
        if (field == remove_) return removeCow();
        if (field == zap_) return zap();
        return FileListWindow::TakeAccepted();
    }

  private:
    static constexpr int kUsed[] = {dict::file::ZTC10, dict::file::ZTC10S, dict::file::ZTC10SP};

    int button(const char* equate, const char* text, const char* tip) {
        return tippedButton(window, equate, text, tip);
    }

    bool takeKey(int key) {
        // Both lists share this handler, so Left takes the highlighted candidate even when the
        // focus is in the members' list, and Right the highlighted member. With nothing to move
        // the key still counts as handled.
        if (key == classlib::Key::Left) {
            if (!candidates_->Page().empty()) addCow();
            return true;
        }
        if (key == classlib::Key::Right) {
            if (!browse_->Page().empty()) removeCow();
            return true;
        }
        return key == classlib::Key::Insert || key == classlib::Key::Delete;
    }

    // The arrows' buttons follow opposite lists: removing needs a member on show, adding needs a
    // candidate.
    void EnableControls() override {
        const bool members = !browse_->Page().empty();
        window.disable(zap_, !members);
        window.disable(remove_, !members);
        window.disable(add_, candidates_->Page().empty());
    }

    // The group's cows in the herd, in one commit of the work file.
    void fillRows() {
        // The cows are collected first and written afterwards, so the walk through ZTC10 is
        // finished before any work row is inserted.
        std::vector<dict::ZTC10Record> members;
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        animals.ClearBuffer();
        dict::C10().BREEDINGGROUP = group_;
        animals.SetOrderFromBuffer(shared::keyIndex("C10:BREEDINGGROUPKEY"));
        // The key keeps the group's records together, so the first other code ends the walk. A
        // blank group code reads nothing, which keeps cows without a group out of the list.
        while (!group_.empty() && animals.TryNext() == 0 && rt::equalNoCase(dict::C10().BREEDINGGROUP.clipped(), group_))
            if (dict::C10().BREEDINGSTATUS != 9) members.push_back(dict::C10());
        dict::FileAccessClass& rows = dict::Access::ZTW50();
        // If no transaction can be started the rows are still inserted, one by one, and the commit
        // is left out. A row that fails is reported and the loop goes on with the next cow.
        const bool batched = startTransaction({&rows}) == 0;
        for (const dict::ZTC10Record& cow : members)
            if (addRow(cow) != 0) shared::transactionError(rows.GetError());
        if (batched) storage::commit();
    }
    // Overwrites the W50 buffer and returns the insert's error code, 0 for success; rolling back
    // is left to the caller.
    static int addRow(const dict::ZTC10Record& cow) {
        dict::FileAccessClass& rows = dict::Access::ZTW50();
        rows.ClearBuffer();
        dict::W50().ANIMALCODE = cow.ANIMALCODE;
        dict::W50().BIRTHDATE = cow.DATEOFBIRTH;
        dict::W50().SIRECODE = codeOf(cow.SIRENUMBER);
        return rows.TryInsert();
    }

    // Both lists are read again after a failure too, so they show what is on file and not what was
    // attempted.
    void refill(int focus) {
        browse_->ResetFromStart();
        candidates_->ResetFromStart();
        Reset(true);
        window.select(focus);
    }

    Level addCow() {
        if (!loadHighlighted(*candidates_, *candidateView_)) return Level::Benign;
        // The question is asked before the transaction starts, so the files are not held in a
        // transaction while the user decides.
        if (!inbreedingAllowed()) return Level::Benign;
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        dict::FileAccessClass& rows = dict::Access::ZTW50();
        int rc = startTransaction({&animals, &rows});
        if (rc == 0) {
            // A copy of the whole record, because the buffer is set from it again just before the
            // group is written.
            const dict::ZTC10Record cow = dict::C10();
            rows.ClearBuffer();
            dict::W50().ANIMALCODE = cow.ANIMALCODE;
            rows.SetOrderFromBuffer(shared::keyIndex("W50:ANIMALCODEKEY"));
            // The read lands on the first row at or after this code, so only an equal code means
            // she is listed already. She then gets no second row, but her group is still written.
            const bool listed = rows.TryNext() == 0 && rt::equalNoCase(dict::W50().ANIMALCODE.clipped(), cow.ANIMALCODE.clipped());
            if (!listed && addRow(cow) != 0) rc = rolledBack(rows);
            // Restores the cow as she was loaded and changes the group alone, the one field named
            // in the write below.
            dict::C10() = cow;
            dict::C10().BREEDINGGROUP = group_;
            // A failed work row skips this write, as rolledBack has already ended the transaction.
            // A failure here is rolled back on the spot, with rc kept for the message.
            if (rc == 0 && (rc = shared::putAnimalStraight({"C10:BREEDINGGROUP"})) != 0) storage::rollback();
            if (rc == 0) rc = storage::commit();
        }
        if (rc != 0) shared::transactionError(rc);
        candidates_->ClearLocator();
        refill(candidateList_);
        return Level::Benign;
    }

    // Takes the cow of the work row in the buffer out of the group and drops
    // the row; a cow not on file loses her row only.
    static int takeOut() {
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        // Clears only the C10 buffer; the W50 buffer must still hold the work row, which gives the
        // code to look up and is the record deleted below.
        animals.ClearBuffer();
        dict::C10().ANIMALCODE = dict::W50().ANIMALCODE;
        if (animals.TryFetch(shared::keyIndex("C10:ANIMALCODEKEY")) == 0) {
            dict::C10().BREEDINGGROUP = "";
            // Returning at once leaves the work row in place, so a cow whose group could not be
            // changed stays listed.
            if (animals.TryUpdate() != 0) return rolledBack(animals);
        }
        if (dict::Access::ZTW50().TryDeleteRecord() != 0) return rolledBack(dict::Access::ZTW50());
        return 0;
    }

    Level removeCow() {
        // Loading puts the highlighted work row into the W50 buffer, which takeOut works from.
        if (!loadHighlighted(*browse_, *view_)) return Level::Benign;
        int rc = startTransaction({&dict::Access::ZTC10(), &dict::Access::ZTW50()});
        if (rc == 0) rc = takeOut();
        if (rc == 0) rc = storage::commit();
        if (rc != 0) shared::transactionError(rc);
        browse_->ClearLocator();
        refill(list_);
        return Level::Benign;
    }

    Level zap() {
        dict::FileAccessClass& rows = dict::Access::ZTW50();
        int rc = startTransaction({&dict::Access::ZTC10(), &rows});
        if (rc == 0) {
            // In the list's order; each row is gone before the next is read.
            rows.ClearBuffer();
            // takeOut deletes the row just read, and TryNext goes on to the next. Running out of
            // rows leaves rc at 0 and leads to the commit; an error stops the loop after takeOut
            // has rolled back the cows already taken out.
            rows.SetOrder(shared::keyIndex("W50:ANIMALCODEKEY"));
            while (rc == 0 && rows.TryNext() == 0) rc = takeOut();
            if (rc == 0) rc = storage::commit();
        }
        if (rc != 0) shared::transactionError(rc);
        refill(list_);
        return Level::Benign;
    }

    int candidateList_ = 0, zap_ = 0, remove_ = 0, add_ = 0;
    // The code of the group being filled, fixed in OpenFiles before fillRows and the candidate
    // filter use it.
    std::string group_;
    std::unique_ptr<classlib::RelationManagerView> candidateView_;
    std::unique_ptr<classlib::BrowseList> candidates_;
};

}  // namespace

// The caller must have the breeding group's record in the G11 buffer, since its code decides the
// members and its description goes into the title.
void ReGroupAll() {
    ReGroupAllWindow window;
    window.Run();
}

}  // namespace vlk06
