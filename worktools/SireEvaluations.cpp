// SireEvaluations: sires compared by their calves. For every calving dated
// from the starting to the ending date (both inclusive) each calf is followed
// into its performance-phase records, and per sire of the phase record, dam's
// lactation at the calving and phase the calves' birth masses, masses
// corrected to the phase's standard age and phase indexes are averaged.
//
// The averages go to the thread's own ZTW50 only; no herd record is changed.
// Corrected masses are summed exactly and the average's fraction is dropped
// once, so an average is never biased low by the fractions of its parts. A
// phase record whose phase is not a known phase, or which has no days of age,
// adds no corrected mass (its birth mass would pass for one). Without an
// ending date nothing is evaluated and the user is told so.
#include <cstdint>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/classlib/WindowEvents.h"
#include "platform/classlib/WindowUse.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Text.h"
#include "platform/storage/KeyedFile.h"
#include "shared/Confirmations.h"
#include "shared/FileListWindow.h"
#include "shared/Globals.h"
#include "shared/StraightWrite.h"
#include "worktools/Vlk06.h"

namespace vlk06 {

namespace {

using classlib::ControlType;
using classlib::Level;

// The sums of one (sire, lactation, phase).
struct Accumulated {
    std::uint32_t birthMassSum = 0, birthMassCount = 0;
    rt::Decimal correctedMassSum;
    std::uint32_t correctedMassCount = 0;
    std::uint32_t phaseIndexSum = 0, phaseIndexCount = 0;
    std::uint32_t officialIndexSum = 0, officialIndexCount = 0;
};
using Key = std::tuple<std::uint32_t, std::uint16_t, std::uint16_t>;  // sire, lactation, phase

// The whole part of sum / count, 0 without a count, kept within the stored field.
std::uint16_t average(const rt::Decimal& sum, std::uint32_t count) {
    if (count == 0) return 0;
    const std::int64_t whole = (sum / rt::Decimal(count)).toInt64();
    return static_cast<std::uint16_t>(std::clamp<std::int64_t>(whole, 0, 65535));
}

// A list that only shows: the keys that would insert, change or delete a row are taken.
bool showOnly(int key) {
    namespace Key = classlib::Key;
    return key == Key::Insert || key == Key::Delete || key == Key::CtrlEnter || key == Key::MouseLeft2;
}

class SireEvaluationsWindow : public shared::FileListWindow {
  public:
    SireEvaluationsWindow() : FileListWindow("SireEvaluations", "Sire Evaluations", dict::file::ZKS40) {
        phaseList_ = window.add(ControlType::List, "?LIST");
        window.setFormat(phaseList_, "100L(2)|M~Phase Description~@s25@");
        window.add(ControlType::Prompt, "?LOC:STARTDATE:Prompt", "&Starting date .:");
        const int start = window.add(ControlType::Entry, "?LOC:STARTDATE");
        window.setUse(start, classlib::UseBinding::of(startDate_));
        window[start].picture = "@d17";
        window.add(ControlType::Prompt, "?LOC:ENDDATE:Prompt", "&Ending date .:");
        const int end = window.add(ControlType::Entry, "?LOC:ENDDATE");
        window.setUse(end, classlib::UseBinding::of(endDate_));
        window[end].picture = "@d17";
        const int own = window.add(ControlType::Check, "?LOC:OWNINDEXES", "Use own indexes");
        window.setUse(own, classlib::UseBinding::of(ownIndexes_));
        progress_ = window.add(ControlType::Progress, "?LOC:PERCENT");
        window.setUse(progress_, classlib::UseBinding::of(percent_));
        window.hide(progress_);
        update_ = window.add(ControlType::Button, "?UPDATE", "&Update");
        close_ = window.add(ControlType::Button, "?CLOSE", "Close");
        SetCloseControl(close_);
        resultList_ = window.add(ControlType::List, "?LIST:2");
        window.setFormat(resultList_,
                         "56L(2)|M~Sire~@s14@16R(2)|M~Calv~C(0)@n2@"
                         "[20R(2)|M~Birth~C(0)@n3@24R(2)|M~Mass~C(0)@n4@]|M~Mass~"
                         "28R(2)|M~Ave Index~C(0)@n4@");
    }

    void OpenFiles() override {
        for (int file : kOpened) dict::relate(file).Open();
        for (int file : kUsed) dict::access(file).UseFile();
        classlib::RelationManagerView& phases = openView({"CS40:PHASENUMBER", "CS40:DESCRIPTION"});
        browse_ = std::make_unique<classlib::BrowseList>(*this, phaseList_, phases);
        browse_->AddColumn({1, false});
        browse_->AddSortOrder({{0, false}}, classlib::LocatorKind::Step);
        browse_->HeaderSort = true;
        browse_->TakeKey = showOnly;

        results_ = std::make_unique<classlib::RelationManagerView>(
            dict::relate(dict::file::ZTW50),
            std::vector<int>{shared::fieldIndex("W50:PHASENUMBER"), shared::fieldIndex("W50:LACTNUMBER"),
                             shared::fieldIndex("W50:PHASEINDEX"), shared::fieldIndex("W50:SIRECODE"),
                             shared::fieldIndex("W50:BIRTHMASS"), shared::fieldIndex("W50:LASTMASS")});
        resultBrowse_ = std::make_unique<classlib::BrowseList>(*this, resultList_, *results_);
        for (int field : {3, 1, 4, 5, 2}) resultBrowse_->AddColumn({field, false});
        // Phase, lactation, then the index from high to low; the step locator on the lactation.
        resultBrowse_->AddSortOrder({{0, false}, {1, false}, {2, true}}, classlib::LocatorKind::Step);
        resultBrowse_->HeaderSort = true;
        resultBrowse_->TakeKey = showOnly;
        browse_->AddChild(*resultBrowse_,
                          [] { return std::vector<std::string>{std::to_string(dict::CS40().PHASENUMBER)}; });
    }

    void CloseFiles() override {
        // The results live only from one Update to the next or to the close.
        shared::FCCLEARW50();
        resultBrowse_.reset();
        results_.reset();
        FileListWindow::CloseFiles();
        for (int file : kUsed) dict::access(file).Close();
        for (int file : kOpened) dict::relate(file).Close();
    }

    Level Init() override {
        const Level level = FileListWindow::Init();
        if (Opened) window.display();
        return level;
    }

    Level TakeAccepted() override {
        if (window.field() == update_) {
            window.update();
            evaluate();
            return Level::Benign;
        }
        return FileListWindow::TakeAccepted();
    }

  private:
    static constexpr int kOpened[] = {dict::file::ZTC10, dict::file::ZTW50};
    static constexpr int kUsed[] = {dict::file::ZTC15, dict::file::ZTC16, dict::file::ZTP10,
                                    dict::file::ZTP11, dict::file::ZTC90, dict::file::ZTC10S};

    void evaluate() {
        window.setBusy(true);
        shared::FCCLEARW50();
        if (endDate_ == 0) {
            window.setBusy(false);
            const bool afrikaans = shared::GLO().LANGUAGENO == 2;
            rt::message(afrikaans ? "Gee 'n einddatum" : "Give an ending date",
                        afrikaans ? "Vaar Evaluasies" : "Sire Evaluations", rt::Icon::Exclamation);
            refresh();
            return;
        }
        total_ = dict::Access::ZTC15().Records();
        counter_ = 0;
        percent_ = 0;
        window.unhide(progress_);
        window.display(progress_);
        accumulate();
        writeResults();
        window.hide(progress_);
        window.setBusy(false);
        refresh();
    }

    void accumulate() {
        entries_.clear();
        order_.clear();
        std::map<std::uint16_t, std::uint16_t> measureDays;  // phase -> its standard days
        dict::FileAccessClass& phaseCodes = dict::Access::ZKS40();
        phaseCodes.ClearBuffer();
        phaseCodes.SetOrder(shared::keyIndex("CS40:PHASENUMBERKEY"));
        while (phaseCodes.TryNext() == 0) measureDays[dict::CS40().PHASENUMBER] = dict::CS40().MEASUREDAYS;

        dict::FileAccessClass& calvings = dict::Access::ZTC15();
        dict::FileAccessClass& calves = dict::Access::ZTC16();
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        dict::FileAccessClass& phaseRecords = dict::Access::ZTP10();
        static const int byDate = shared::keyIndex("C15:KEYCALVINGDATE");
        static const int byCalving = shared::keyIndex("C16:CALVINGNUMBERKEY");
        static const int byCode = shared::keyIndex("C10:ANIMALCODEKEY");
        static const int byAnimal = shared::keyIndex("P10:ANIMALNUMBERKEY");
        calvings.ClearBuffer();
        dict::C15().CALVINGDATE = startDate_;
        if (calvings.SetOrderFromBuffer(byDate) != 0) return;
        while (calvings.TryNext() == 0) {
            ++counter_;
            percent_ = total_ ? static_cast<int>(counter_ * 100 / total_) : 0;
            window.display(progress_);
            const dict::ZTC15Record calving = dict::C15();
            if (calving.CALVINGDATE > endDate_) break;
            calves.ClearBuffer();
            dict::C16().CALVINGNUMBER = calving.CALVINGNUMBER;
            if (calves.SetOrderFromBuffer(byCalving) != 0) continue;
            while (calves.TryNext() == 0 && dict::C16().CALVINGNUMBER == calving.CALVINGNUMBER) {
                const std::uint16_t birthMass = dict::C16().BIRTHMASS;
                animals.ClearBuffer();
                dict::C10().ANIMALCODE = dict::C16().CALFCODE;
                if (animals.TryFetch(byCode) != 0) continue;  // a calf that is not in the register
                const std::uint32_t calf = dict::C10().ANIMALNUMBER;
                phaseRecords.ClearBuffer();
                dict::P10().ANIMALNUMBER = calf;
                if (phaseRecords.SetOrderFromBuffer(byAnimal) != 0) continue;
                while (phaseRecords.TryNext() == 0 && dict::P10().ANIMALNUMBER == calf) {
                    const dict::ZTP10Record& record = dict::P10();
                    Accumulated& sums = entry({record.SIRENUMBER, calving.LACTNUMBER, record.PHASENUMBER});
                    if (birthMass != 0) {
                        sums.birthMassSum += birthMass;
                        ++sums.birthMassCount;
                    }
                    const auto days = measureDays.find(record.PHASENUMBER);
                    if (record.MASS != 0 && record.MASSDAYS != 0 && days != measureDays.end()) {
                        const rt::Decimal birth(birthMass);
                        sums.correctedMassSum += (rt::Decimal(record.MASS) - birth) / rt::Decimal(record.MASSDAYS) *
                                                     rt::Decimal(days->second) +
                                                 birth;
                        ++sums.correctedMassCount;
                    }
                    if (record.PHASEINDEX != 0) {
                        sums.phaseIndexSum += record.PHASEINDEX;
                        ++sums.phaseIndexCount;
                    }
                    if (record.OFFICIALINDEX != 0) {
                        sums.officialIndexSum += record.OFFICIALINDEX;
                        ++sums.officialIndexCount;
                    }
                }
            }
        }
    }

    // The entry of `key`, added after the others when it is new.
    Accumulated& entry(const Key& key) {
        const auto [at, added] = entries_.try_emplace(key);
        if (added) order_.push_back(key);
        return at->second;
    }

    // One result row per entry whose sire is in the register, in the order
    // the entries were added, appended as one batch.
    void writeResults() {
        dict::FileAccessClass& work = dict::Access::ZTW50();
        dict::FileAccessClass& sires = dict::Access::ZTC10S();
        static const int bySireNumber = shared::keyIndex("C10S:ANIMALNUMBERKEY");
        storage::KeyedFile* file = work.File();
        const bool streamed = file && file->stream() == 0;
        for (const Key& key : order_) {
            const auto& [sire, lactation, phase] = key;
            sires.ClearBuffer();
            dict::C10S().ANIMALNUMBER = sire;
            if (sires.TryFetch(bySireNumber) != 0) continue;
            const Accumulated& sums = entries_.at(key);
            work.ClearBuffer();
            dict::ZTW50Record& row = dict::W50();
            row.SIRECODE = dict::C10S().ANIMALCODE;
            row.PHASENUMBER = phase;
            row.LACTNUMBER = lactation;
            row.BIRTHMASS = average(rt::Decimal(sums.birthMassSum), sums.birthMassCount);
            row.LASTMASS = average(sums.correctedMassSum, sums.correctedMassCount);
            row.PHASEINDEX = ownIndexes_ ? average(rt::Decimal(sums.phaseIndexSum), sums.phaseIndexCount)
                                         : average(rt::Decimal(sums.officialIndexSum), sums.officialIndexCount);
            work.TryInsert();
        }
        if (streamed) file->flush();
        entries_.clear();
        order_.clear();
    }

    void refresh() {
        browse_->ResetFromBuffer();
        resultBrowse_->ResetFromStart();
        Reset(true);
        window.select(phaseList_);
    }

    int phaseList_ = 0, resultList_ = 0, progress_ = 0, update_ = 0, close_ = 0;
    std::int32_t startDate_ = 0, endDate_ = 0;
    std::uint8_t ownIndexes_ = 0;
    int percent_ = 0;
    long total_ = 0, counter_ = 0;
    std::map<Key, Accumulated> entries_;
    std::vector<Key> order_;
    std::unique_ptr<classlib::RelationManagerView> results_;
    std::unique_ptr<classlib::BrowseList> resultBrowse_;
};

}  // namespace

void SireEvaluations() {
    SireEvaluationsWindow window;
    window.Run();
}

}  // namespace vlk06
