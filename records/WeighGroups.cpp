// WeighGroups: the live animals of one birth group split by birth date into
// weigh groups for a performance-testing phase, each with the date on which
// to weigh it, so that every animal weighed is inside the phase's age window
// and the middle of the group's ages is near the phase's standard age. The
// user may move animals between weigh groups, record the weigh groups on the
// animals and print the weigh dates.
//
// For a phase of youngest age Y, oldest age O and standard age M (days), and
// the animals' birth dates b: E = min(b + Y), L = max(b + O), W = O - Y,
// N = |(L - E) / W| weigh groups (none when W is 0 or no animal qualifies);
// group k runs from its start (E for the first) to start + W, the next starts
// the day after. An animal joins the first group with start - 1 <= b + Y <= end.
// A group's date is worked out from D = min(b + O) of its animals and their
// youngest and oldest ages A and B on D: shift = A + (B - A) / 2 - M, and the
// date is D - shift while the youngest is then still older than Y, else D.
//
// The work list is the thread's own ZTW50, emptied whenever the window
// closes. Recording the weigh groups on the animals is one transaction on
// ZTC10: a failed write changes no animal and is shown.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/WindowEvents.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Text.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "records/RecordsCommon.h"
#include "records/Vlk05.h"
#include "shared/Confirmations.h"
#include "shared/FileListWindow.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"

namespace vlk05 {

namespace {

using classlib::ControlType;
using classlib::Level;

constexpr const char* kGroupPicker = "Groups";
constexpr const char* kPhasePicker = "PhaseClasses";

enum Column { Code, BirthDate, WeighGroup, WeighDate, DaysAge };

struct Weighed {
    std::uint32_t number = 0;
    std::string code;
    std::int32_t birth = 0;
    std::uint16_t group = 0;
};

struct WeighGroupSpan {
    std::int64_t start = 0, end = 0, earliestOldest = 0;
};

// The live herd animals of the birth group, in the group's key order.
std::vector<Weighed> groupAnimals(const std::string& groupCode) {
    std::vector<Weighed> out;
    if (groupCode.empty()) return out;
    dict::FileAccessClass& animals = dict::Access::ZTC10();
    const dict::ZTC10Record& animal = dict::C10();
    animals.ClearBuffer();
    dict::C10().GROUPCODE = groupCode;
    animals.SetOrderFromBuffer(shared::keyIndex("C10:GROUPCODEKEY"));
    while (animals.TryNext() == 0) {
        if (animal.BREEDINGSTATUS == 9 || animal.ANIMALCLASS >= 100) continue;
        if (!rt::equalNoCase(animal.GROUPCODE.clipped(), groupCode)) break;
        out.push_back({animal.ANIMALNUMBER, animal.ANIMALCODE.clipped(), animal.DATEOFBIRTH, 0});
    }
    return out;
}

class WeighGroupsWindow : public shared::FileListWindow {
  public:
    WeighGroupsWindow()
        : FileListWindow("WeighGroups", "Calculate Performance Testing Weigh Dates", dict::file::ZTW50) {
        StyleKind = 1;
        const BirthGroupControls group = addBirthGroupEntry(window, groupCode_);
        group_ = group.entry;
        groupLookup_ = group.lookup;
        window.setUse(group.description, classlib::UseBinding::of(groupDescription_));
        window[group.description].picture = "@s40";
        phaseLookup_ = window.add(ControlType::Button, "?LOOKUPPTPHASE", "&Performance Testing Phase .:");
        const int phaseName = window.add(ControlType::String, "?CS40:DESCRIPTION");
        window.setUse(phaseName, classlib::UseBinding::of(phaseDescription_));
        window[phaseName].picture = "@s25";
        window.add(ControlType::Prompt, "?LOC:GROUPS:Prompt", "Weigh Groups .:");
        groups_ = window.add(ControlType::String, "?LOC:GROUPS");
        window.setUse(groups_, classlib::UseBinding::of(groupCount_));
        window[groups_].picture = "@n5";
        list_ = window.add(ControlType::List, "?Browse:1");
        window.setFormat(list_,
                         "60L(2)|M~Code~@s14@52R(2)|M~Birth Date~L@d17@36R(2)|M~Weigh Grp~L@n5@"
                         "52R(2)|M~WeighDate~L@d17@36R(2)|M~Days Age~L@n5@");
        change_ = window.add(ControlType::Button, "?CHANGE", "&Edit");
        update_ = window.add(ControlType::Button, "?UPDATEWEIGHGROUPS", "&Update");
        print_ = window.add(ControlType::Button, "?PRINTBUTTON", "Print");
        SetCloseControl(window.add(ControlType::Button, "?Close", "Close"));
    }

    void OpenFiles() override {
        dict::relate(dict::file::ZTC10).SetOpenRelated();
        dict::relate(dict::file::ZTC10).Open();
        for (int file : kUsed) dict::access(file).Open();
        shared::FCCLEARW50();
        classlib::RelationManagerView& view = openView(
            {"W50:ANIMALCODE", "W50:BIRTHDATE", "W50:WEIGHGROUP", "W50:BREEDINGDATE", "W50:BREDNUMBER"});
        browse_ = std::make_unique<classlib::BrowseList>(*this, list_, view);
        browse_->AddColumn({Code, false});
        browse_->AddColumn({BirthDate, false});
        browse_->AddColumn({WeighGroup, true});
        browse_->AddColumn({WeighDate, false});
        browse_->AddColumn({DaysAge, false});
        browse_->AddSortOrder({{Code, false}});
        browse_->SetButtons(0, change_, 0);
        browse_->HeaderSort = true;
    }

    void CloseFiles() override {
        FileListWindow::CloseFiles();
        shared::FCCLEARW50();
        for (int file : kUsed) dict::access(file).Close();
        dict::relate(dict::file::ZTC10).Close();
    }

    Level Init() override {
        const Level level = FileListWindow::Init();
        if (Opened) {
            enableLookups();
            window.display();
        }
        return level;
    }

    Level TakeEvent() override {
        // The list holds the calculated animals only: none is added or removed here.
        if (window.field() == list_ && window.event() == classlib::Event::AlertKey &&
            (window.keyCode() == classlib::Key::Insert || window.keyCode() == classlib::Key::Delete))
            return Level::Benign;
        return FileListWindow::TakeEvent();
    }

    Level TakeSelected() override {
        // The phase is asked for as soon as the cursor reaches it without one.
        if (window.field() == phaseLookup_ && !phaseChosen_) return lookUpPhase();
        return FileListWindow::TakeSelected();
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == group_) return groupAccepted();
        if (field == groupLookup_) return lookUpGroup();
        if (field == phaseLookup_) return lookUpPhase();
        if (field == update_) return recordWeighGroups();
        if (field == print_) {
            PrintWeighGroups(groupDescription_, phaseDescription_);
            return Level::Benign;
        }
        return FileListWindow::TakeAccepted();
    }

  private:
    static constexpr int kUsed[] = {dict::file::ZTG10, dict::file::ZKS40};

    void enableLookups() {
        window.disable(groupLookup_, !classlib::isRegistered(kGroupPicker));
        window.disable(phaseLookup_, !classlib::isRegistered(kPhasePicker));
    }

    void takeGroup() {
        groupCode_ = dict::G10().GROUPCODE.clipped();
        groupDescription_ = dict::G10().GROUPDESCRIPTION.clipped();
        window.display();
        window.select(phaseLookup_);
    }

    Level groupAccepted() {
        window.update(group_);
        groupCode_ = rt::clip(groupCode_);
        if (groupCode_.empty()) return Level::Benign;
        if (readBirthGroup(groupCode_)) {
            takeGroup();
            return Level::Benign;
        }
        return lookUpGroup();
    }

    Level lookUpGroup() {
        if (pickRegistered(kGroupPicker)) {
            takeGroup();
            return Level::Benign;
        }
        groupDescription_ = readBirthGroup(rt::clip(groupCode_)) ? dict::G10().GROUPDESCRIPTION.clipped() : "";
        window.display();
        return Level::Notify;
    }

    Level lookUpPhase() {
        if (!pickRegistered(kPhasePicker)) {
            dict::CS40() = phase_;
            return Level::Notify;
        }
        phase_ = dict::CS40();
        phaseChosen_ = true;
        phaseDescription_ = phase_.DESCRIPTION.clipped();
        window.setBusy(true);
        calculate();
        window.setBusy(false);
        browse_->ResetFromStart();
        Reset(true);
        window.select(list_);
        return Level::Benign;
    }

    // The weigh groups of the birth group for the phase, into the work list.
    void calculate() {
        shared::FCCLEARW50();
        std::vector<Weighed> animals = groupAnimals(rt::clip(groupCode_));
        const std::int64_t youngest = phase_.YOUNGESTDAYSAGE, oldest = phase_.OLDESTDAYSAGE;
        const std::int64_t standard = phase_.MEASUREDAYS;
        const std::int64_t today = rt::today();
        std::int64_t earliest = today + 3000, latest = today - 3000;
        for (const Weighed& a : animals) {
            earliest = std::min(earliest, a.birth + youngest);
            latest = std::max(latest, a.birth + oldest);
        }
        // A birth group without an animal that qualifies has no weigh groups.
        const std::int64_t length = oldest - youngest, span = latest - earliest;
        const std::int64_t count = length == 0 || animals.empty() ? 0 : std::abs(span) / std::abs(length);
        std::vector<WeighGroupSpan> spans;
        for (std::int64_t k = 0, start = earliest; k < count; ++k) {
            spans.push_back({start, start + length, latest + 200});
            start = start + length + 1;
        }
        groupCount_ = count;

        for (Weighed& a : animals) {
            for (std::size_t k = 0; k < spans.size(); ++k) {
                WeighGroupSpan& g = spans[k];
                if (g.start - 1 <= a.birth + youngest && a.birth + youngest <= g.end) {
                    a.group = static_cast<std::uint16_t>(k + 1);
                    g.earliestOldest = std::min(g.earliestOldest, a.birth + oldest);
                    break;
                }
            }
        }
        std::vector<std::int64_t> dates(spans.size(), 0);
        for (std::size_t k = 0; k < spans.size(); ++k) {
            const std::int64_t day = spans[k].earliestOldest;
            std::int64_t youngestAge = 999, oldestAge = 1;
            for (const Weighed& a : animals) {
                if (a.group != static_cast<std::uint16_t>(k + 1)) continue;
                youngestAge = std::min(youngestAge, day - a.birth);
                oldestAge = std::max(oldestAge, day - a.birth);
            }
            const std::int64_t shift = youngestAge + (oldestAge - youngestAge) / 2 - standard;
            dates[k] = youngestAge - shift > youngest ? day - shift : day;
        }

        dict::FileAccessClass& rows = dict::Access::ZTW50();
        rows.UseFile();
        storage::KeyedFile* file = rows.File();
        const bool streamed = file && file->stream() == 0;
        dict::ZTW50Record& row = dict::W50();
        for (const Weighed& a : animals) {
            rows.ClearBuffer();
            row.ANIMALNUMBER = a.number;
            row.ANIMALCODE = a.code;
            row.BIRTHDATE = a.birth;
            row.WEIGHGROUP = a.group;
            if (a.group != 0) {
                const std::int64_t date = dates[a.group - 1];
                row.BREEDINGDATE = static_cast<std::int32_t>(date);
                row.BREDNUMBER = static_cast<std::uint16_t>(date - a.birth);
                row.BREEDINGOUTDATE = static_cast<std::int32_t>(spans[a.group - 1].start);
                row.EXPECTEDCALVINGDATE = static_cast<std::int32_t>(spans[a.group - 1].end);
            }
            rows.TryInsert();
        }
        if (streamed) file->flush();
    }

    // The weigh groups of the list onto the animals, in one transaction.
    Level recordWeighGroups() {
        window.setBusy(true);
        const int rc = writeWeighGroups();
        window.setBusy(false);
        if (rc != 0) shared::transactionError(rc);
        Reset(true);
        return Level::Benign;
    }

    static int writeWeighGroups() {
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        dict::FileAccessClass& rows = dict::Access::ZTW50();
        animals.UseFile();
        storage::KeyedFile* const files[] = {animals.File()};
        if (int rc = storage::logout(std::chrono::seconds(1), files)) return rc;
        const dict::ZTW50Record& row = dict::W50();
        rows.ClearBuffer();
        rows.SetOrder(shared::keyIndex("W50:ANIMALCODEKEY"));
        while (rows.TryNext() == 0) {
            animals.ClearBuffer();
            dict::C10().ANIMALCODE = row.ANIMALCODE;
            if (!fetchBy(animals, "C10:ANIMALCODEKEY")) continue;
            dict::C10().WEIGHGROUP = row.WEIGHGROUP;
            if (animals.TryUpdate() != 0) return rolledBack(animals);
        }
        return storage::commit();  // a commit that fails is undone as a whole
    }

    int group_ = 0, groupLookup_ = 0, phaseLookup_ = 0, groups_ = 0, change_ = 0, update_ = 0, print_ = 0;
    std::string groupCode_, groupDescription_, phaseDescription_;
    std::int64_t groupCount_ = 0;
    dict::ZKS40Record phase_{};
    bool phaseChosen_ = false;
};

}  // namespace

void WeighGroups() {
    WeighGroupsWindow window;
    window.Run();
}

}  // namespace vlk05
