// ReGroup: the breeding groups, the cows of the highlighted group with the
// group's statistics (cows, cows certified in calf, services per cow in
// calf), and the highlighted cow's cycle records of her current lactation.
// Groups are kept through the register library's form and deleted after both
// questions (never while a cow carries the code); a cow changes group through
// EditAnimalGroup, many through ReGroupAll.
//
// Closing writes each cow's breeding group from before her first change
// while the window was open into her previous-group code, in one transaction
// over ZTC10; a failure rolls it back and is shown.
#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/classlib/WindowEvents.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Decimal.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "shared/Confirmations.h"
#include "shared/FileListWindow.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"
#include "worktools/BreedingGroupChanges.h"
#include "worktools/Vlk06.h"
#include "worktools/WorkTools.h"

namespace vlk06 {

namespace {

using classlib::ControlType;
using classlib::Level;

// Chains three lists: the highlighted group limits the cows, and the highlighted cow limits the
// cycles to her number and lactation. The cow list's reset hook runs countGroup, which walks the
// group on file to renew the statistics. The button handlers share one pattern: load the
// highlighted rows into the record buffers, call the form or window, then refill the lists. On
// closing, the remembered earlier groups are written while the files are still open.
constexpr const char* kGroupForm = "EditBreedingGroups";

// Each value is a field's position in the label list given to the view. Columns, sort orders,
// filters and ShowRow all index by it, so a label and its enumerator have to move together; the
// same holds for the two enums below.
enum GroupField { GroupCode, GroupDescription };
enum CowField { CowGroup, CowHistory, CowCode, CowName, CowBorn, CowLastCalving, CowLactation, CowExpected,
                CowStatus, CowBredDate, CowNumber };
enum CycleField { CycleAnimal, CycleLactation, CycleDate, CycleDays, CycleType, CycleBredNumber, CycleSire,
                  CycleResult, CycleVeterinary };

class ReGroupWindow : public shared::FileListWindow {
  public:
    ReGroupWindow() : FileListWindow("ReGroup", "Re-Group Animal Breeding Groups", dict::file::ZTG11) {
        StyleKind = 1;
        list_ = window.add(ControlType::List, "?List", "List of Breeding Groups");
        window.setFormat(list_, "24L(2)|M~Cd~@s4@100L(2)|M~Description~@s25@");
        cowList_ = window.add(ControlType::List, "?List:2");
        window.setFormat(cowList_,
                         "56L(2)|M~Code~@s14@100L(2)|M~Name~@s25@40R(2)|M~Birth Date~L@d17@"
                         "40R(2)|M~Last Calv~L@d17@20R(2)|M~CN~L@n3@40R(2)|M~ExpCalvDt~L@d17@"
                         "28R(2)|M~DayCalv~L@n5@");
        cycleList_ = window.add(ControlType::List, "?List:4");
        window.setFormat(cycleList_,
                         "40R(2)|M~Date~L@d17@20R(2)|M~Days~L@n4@16R(2)|M~Tp~L@n2@20R(2)|M~Br#~L@n3@"
                         "56L(2)|M~Sire~@s14@16L(2)|M~Cic~@s1@100L(2)|M~Veterinary~@s40@");
        insert_ = button("?Insert", "&Insert", "Insert a new Group");
        change_ = button("?Change", "&Edit", "Edit the highlighted group");
        delete_ = button("?Delete", "&Delete", "Delete the highlighted group");
        const int statistics = window.add(ControlType::Group, "?Statistics", "Group Statistics");
        // Each total is bound to a member variable, so countGroup only has to set the members and
        // redisplay these three controls.
        statistics_ = {total(statistics, "?LOC:COUNT", "Number of Animals", classlib::UseBinding::of(count_), "@n5"),
                       total(statistics, "?LOC:CIC", "Certified in Calf", classlib::UseBinding::of(inCalf_), "@n5"),
                       total(statistics, "?LOC:AVECONCEPTION", "Ave Breedings",
                             classlib::UseBinding::of(averageText_), "@s6")};
        changeGroup_ = button("?ChangeGroup", "&Change", "Change the highlighted animals group");
        reGroup_ = button("?ReGroup", "&ReGroup", "ReGroup ALL animals");
        SetCloseControl(button("?Close", "Close", "Close this Window"));
        // The form is reached by its registered name. EnableControls tests the same name, which
        // keeps the insert and edit buttons disabled while nothing is registered under it.
        AddUpdateProcedure([] { classlib::callProcedure(kGroupForm); });
    }

    void OpenFiles() override {
        classlib::RelationManagerView& groups = openView({"G11:BREEDINGGROUP", "G11:DESCRIPTION"}, true);
        for (int file : kUsed) dict::relate(file).Open();
        browse_ = std::make_unique<classlib::BrowseList>(*this, list_, groups);
        browse_->AddColumn({GroupCode, false});
        browse_->AddColumn({GroupDescription, false});
        browse_->AddSortOrder({{GroupCode, false}});
        browse_->HeaderSort = true;
        // Reports both keys as handled without acting on them, so groups are added and deleted
        // through the window's buttons, where the rows are loaded first.
        browse_->TakeKey = [](int key) { return key == classlib::Key::Insert || key == classlib::Key::Delete; };

        cowView_ = fileView(dict::file::ZTC10,
                            {"C10:BREEDINGGROUP", "C10:HISTORYANIMALCODE", "C10:ANIMALCODE", "C10:NAME",
                             "C10:DATEOFBIRTH", "C10:LASTCALVINGDATE", "C10:LACTATIONNUMBER",
                             "C10:EXPECTEDCALVINGDATE", "C10:BREEDINGSTATUS", "C10:LASTBREDDATE",
                             "C10:ANIMALNUMBER"});
        // Cows without a history code or without a group are left out. countGroup applies the same
        // two tests, so a change here has to be made there too, or the count and the list will
        // disagree.
        cowView_->setFilter([](const classlib::ViewRow& row) {
            return !rt::clip(row.fields[CowHistory]).empty() && !rt::clip(row.fields[CowGroup]).empty();
        });
        cows_ = std::make_unique<classlib::BrowseList>(*this, cowList_, *cowView_);
        for (int field : {CowCode, CowName, CowBorn, CowLastCalving, CowLactation, CowExpected})
            cows_->AddColumn({field, false});
        cows_->AddColumn({classlib::BrowseColumn::kComputed, false});
        cows_->AddSortOrder({{CowGroup, false}, {CowHistory, false}});
        cows_->HeaderSort = true;
        cows_->TakeKey = [](int key) { return key == classlib::Key::Insert || key == classlib::Key::Delete; };
        cows_->ShowRow = [this](const classlib::ViewRow& row, classlib::ListRow& shown) {
            // Cell 7 is the computed column after the six field columns. A cow with status 1 last
            // bred 30 days ago shows 30; any other status, or a missing breeding date, shows 0.
            const bool inCalf = rt::clip(row.fields[CowStatus]) == "1";
            const long bred = rt::takenAsNumber<long>(row.fields[CowBredDate]);
            cows_->SetCell(shown, 7, inCalf && bred != 0 ? std::to_string(rt::today() - bred) : "0");
        };
        cows_->ResetFromView = [this] { countGroup(); };
        browse_->AddChild(*cows_, [] { return std::vector<std::string>{dict::G11().BREEDINGGROUP.clipped()}; });

        cycleView_ = fileView(dict::file::ZTA10,
                              {"A10:ANIMALNUMBER", "A10:LACTNUMBER", "A10:CYCLEDATE", "A10:CYCLEDAYS",
                               "A10:TYPEOFCYCLE", "A10:BREEDINGNUMBER", "A10:SIRENUMBER", "A10:CICRESULT",
                               "A10:VETERINARY"});
        // The filter reads lactation_ afresh for each row, so the member must be set before the
        // cycles are read; the child callback below does that.
        cycleView_->setFilter([this](const classlib::ViewRow& row) {
            return rt::takenAsNumber<long>(row.fields[CycleLactation]) == lactation_;
        });
        cycles_ = std::make_unique<classlib::BrowseList>(*this, cycleList_, *cycleView_);
        for (int field : {CycleDate, CycleDays, CycleType, CycleBredNumber}) cycles_->AddColumn({field, false});
        cycles_->AddColumn({classlib::BrowseColumn::kComputed, false});
        cycles_->AddColumn({CycleResult, false});
        cycles_->AddColumn({CycleVeterinary, false});
        cycles_->AddSortOrder({{CycleAnimal, false}, {CycleLactation, false}, {CycleDate, false}},
                              classlib::LocatorKind::None);
        cycles_->HeaderSort = true;
        cycles_->TakeKey = [](int key) { return key == classlib::Key::Insert || key == classlib::Key::Delete; };
        cycles_->ShowRow = [this](const classlib::ViewRow& row, classlib::ListRow& shown) {
            // The sire is looked up through C10S because the C10 buffer holds the highlighted cow,
            // whose number and lactation the child callback reads. A sire not on file leaves the
            // cell blank.
            dict::FileAccessClass& sires = dict::Access::ZTC10S();
            sires.ClearBuffer();
            dict::C10S().ANIMALNUMBER = rt::takenAsNumber<std::uint32_t>(row.fields[CycleSire]);
            const bool found = sires.TryFetch(shared::keyIndex("C10S:ANIMALNUMBERKEY")) == 0;
            cycles_->SetCell(shown, 5, found ? dict::C10S().ANIMALCODE.clipped() : "");
        };
        cows_->AddChild(*cycles_, [this] {
            // Besides returning the cow's number as the range value, the callback stores her
            // lactation for the filter. Only CycleAnimal is limited by the range; the lactation is
            // narrowed by the filter alone.
            lactation_ = dict::C10().LACTATIONNUMBER;
            return std::vector<std::string>{std::to_string(dict::C10().ANIMALNUMBER)};
        });
    }

    void CloseFiles() override {
        // This must come first, because it still reads and updates ZTC10, which the loop below
        // closes. The lists then go from the innermost outwards, each before its view.
        writePreviousGroups();
        cycles_.reset();
        cycleView_.reset();
        cows_.reset();
        cowView_.reset();
        for (int file : kUsed) dict::relate(file).Close();
        FileListWindow::CloseFiles();
    }

    Level Init() override {
        const Level level = FileListWindow::Init();
        if (Opened) takeGroupsBeforeChange();  // nothing carried over from an earlier window
        return level;
    }
    Level TakeAccepted() override {
        const int field = window.field();
        if (field == insert_) return editGroup(classlib::InsertRecord);
        if (field == change_) return editGroup(classlib::ChangeRecord);
        if (field == delete_) return deleteGroup();
        if (field == changeGroup_) return changeCowGroup();
        if (field == reGroup_) return reGroupAll();
        return FileListWindow::TakeAccepted();
    }

  private:
    static constexpr int kUsed[] = {dict::file::ZTC10, dict::file::ZTA10, dict::file::ZTC10S, dict::file::ZTC10SP,
                                    dict::file::ZTW50};

    int button(const char* equate, const char* text, const char* tip) {
        return tippedButton(window, equate, text, tip);
    }
    // The prompt's equate is derived from the value's: "?LOC:CIC" gets a prompt "?LOC:CIC:Prompt".
    // Only the value's id is returned, since the prompt is not touched again.
    int total(int group, const char* equate, const char* prompt, classlib::UseBinding use, const char* picture) {
        window.add(ControlType::Prompt, std::string(equate) + ":Prompt", prompt, group);
        const int id = window.add(ControlType::String, equate, {}, group);
        window.setUse(id, std::move(use));
        window[id].picture = picture;
        return id;
    }

    // The statistics over every cow of the highlighted group.
    void countGroup() {
        // The members are zeroed before reading, so an empty group shows 0, 0 and 0.0 and not the
        // figures of the group shown before.
        count_ = inCalf_ = 0;
        long services = 0;
        const std::string group = dict::G11().BREEDINGGROUP.clipped();
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        // The count moves through ZTC10 with the same access object and buffer that hold the
        // highlighted cow, so the place is saved here and restored after the loop.
        const int saved = animals.SaveFile();
        animals.ClearBuffer();
        dict::C10().BREEDINGGROUP = group;
        animals.SetOrderFromBuffer(shared::keyIndex("C10:BREEDINGGROUPKEY"));
        // Reading in breeding-group order keeps the group's cows together, so the first record of
        // another group ends the loop. A blank group code skips the loop, so cows without a group
        // are not counted as one.
        while (!group.empty() && animals.TryNext() == 0 && rt::equalNoCase(dict::C10().BREEDINGGROUP.clipped(), group)) {
            if (dict::C10().HISTORYANIMALCODE.clipped().empty()) continue;
            ++count_;
            if (dict::C10().BREEDINGSTATUS == 1) ++inCalf_;
            // Services are summed over every counted cow, in calf or not, while the average
            // divides by the cows in calf only.
            services += dict::C10().LASTBREDNUMBER;
        }
        int restore = saved;
        animals.RestoreFile(restore);
        // Services per cow in calf, one place; 0.0 without a cow in calf.
        averageText_ = inCalf_ == 0 ? "0.0" : rt::Decimal::fromParts((services * 100 / inCalf_ + 5) / 10, 1).toString();
        // The integer steps above round to one place: 5 services for 3 cows in calf give 500 / 3 =
        // 166, plus 5 is 171, over 10 is 17, so 1.7. A whole result whose text lacks a point gets
        // ".0" here.
        if (averageText_.find('.') == std::string::npos) averageText_ += ".0";
        for (int id : statistics_) window.display(id);
    }

    // Insert depends only on the form being registered, so the first group can be entered into an
    // empty list. Moving a single cow needs both a group and a cow on show.
    void EnableControls() override {
        const bool groups = !browse_->Page().empty();
        window.disable(change_, !groups || !classlib::isRegistered(kGroupForm));
        window.disable(insert_, !classlib::isRegistered(kGroupForm));
        window.disable(delete_, !groups);
        window.disable(changeGroup_, !groups || cows_->Page().empty());
        window.disable(reGroup_, !groups);
    }

    // The result speaks for the group only. A group without cows still loads, so a caller that
    // needs a cow has to test the cow page itself.
    bool loadRows() {
        const bool group = loadHighlighted(*browse_, *view_);
        loadHighlighted(*cows_, *cowView_);
        return group;
    }
    // The groups are repositioned from the G11 buffer, so the current group is kept; cows and
    // cycles depend on it and start again from the top.
    void refill() {
        browse_->ResetFromBuffer();
        cows_->ResetFromStart();
        cycles_->ResetFromStart();
        Reset(true);
    }

    Level editGroup(int request) {
        // The rows are loaded for an insert as well, but only a change is given up when there is
        // no group to load.
        if (!loadRows() && request == classlib::ChangeRecord) return Level::Benign;
        Run(1, request);
        refill();
        return Level::Benign;
    }

    Level deleteGroup() {
        // The load comes before the question, so nothing is asked when there is no group, and the
        // record to delete is in the buffer when the relation manager is called.
        if (!loadRows() || shared::FCDELETE() != 1) return Level::Benign;
        dict::relate(dict::file::ZTG11).Delete(true);
        // The deleted group can no longer be returned to, so the list goes to its start before
        // refill positions it from the buffer.
        browse_->ResetFromStart();
        refill();
        return Level::Benign;
    }

    Level changeCowGroup() {
        // The cow must be in the C10 buffer and the group in the G11 buffer before the form is
        // called, hence the load and the test for an empty cow list.
        if (!loadRows() || cows_->Page().empty()) return Level::Benign;
        EditAnimalGroup();
        refill();
        window.select(cowList_);
        return Level::Benign;
    }

    Level reGroupAll() {
        // ReGroupAll takes its group from the G11 buffer as it opens, so the highlighted group has
        // to be loaded first.
        if (!loadRows()) return Level::Benign;
        ReGroupAll();
        refill();
        window.select(list_);
        return Level::Benign;
    }

    // Each changed cow's group from before her first change, into her
    // previous-group code.
    void writePreviousGroups() {
        // Holds one earlier group per animal number: a cow moved from A to B and then to C gets A.
        // An empty map ends here, without starting a transaction.
        const std::map<std::uint32_t, std::string> before = takeGroupsBeforeChange();
        if (before.empty()) return;
        window.setBusy(true);
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        int rc = startTransaction({&animals});
        // The first failure sets rc and ends the loop, so no later cow is written once the
        // transaction has been rolled back.
        for (auto it = before.begin(); rc == 0 && it != before.end(); ++it) {
            animals.ClearBuffer();
            dict::C10().ANIMALNUMBER = it->first;
            // A cow no longer on file is passed over and does not count as a failure; the others
            // are still written.
            if (animals.TryFetch(shared::keyIndex("C10:ANIMALNUMBERKEY")) != 0) continue;
            dict::C10().PREVIOUSGROUPCODE = it->second;
            if (animals.TryUpdate() != 0) rc = rolledBack(animals);
        }
        // Reached with rc at 0 only when the transaction started and every update succeeded;
        // otherwise there is nothing left to commit.
        if (rc == 0) rc = storage::commit();
        window.setBusy(false);
        if (rc != 0) shared::transactionError(rc);
    }

    int cowList_ = 0, cycleList_ = 0, insert_ = 0, change_ = 0, delete_ = 0, changeGroup_ = 0, reGroup_ = 0;
    std::array<int, 3> statistics_{};
    long count_ = 0, inCalf_ = 0;
    std::string averageText_ = "0.0";
    // Lactation of the highlighted cow, set by the cycle list's child callback and read by the
    // cycle filter.
    long lactation_ = 0;
    std::unique_ptr<classlib::RelationManagerView> cowView_, cycleView_;
    std::unique_ptr<classlib::BrowseList> cows_, cycles_;
};

}  // namespace

void ReGroup() {
    ReGroupWindow window;
    window.Run();
}

}  // namespace vlk06
