// CalculateIndexes: the herd's own indexes of one birth group and phase.
// Every phase record of each taken animal up to its first record of the
// chosen phase gets its age-corrected mass (with the dam-age factor of the
// shared rule, the factor stored beside it), its corrected daily gain since
// the record before and its corrected mass per day of age; the record of the
// chosen phase gets a phase index against its comparison group (index group,
// herd, sex) and a cow-efficiency index against the group's mean ratio of
// corrected mass to the dam's metabolic mass.
//
// Guarantees: every rewrite goes in one transaction over ZTP10; the first
// that fails rolls the run back, is said under "Warning! Aborting", and the
// window stays open. An animal whose index group has two different
// characters is left out and none of its records is touched. Running again
// recomputes everything from the stored masses.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/WindowManager.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Text.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "shared/CorrectedMass.h"
#include "shared/DamAgeCorrection.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"
#include "worktools/Vlk06.h"
#include "worktools/WorkTools.h"

namespace vlk06 {

namespace {

using classlib::ControlType;
using classlib::Level;

// One comparison group's sums over its animals' records of the chosen phase.
struct ComparisonGroup {
    std::uint64_t totalMass = 0;
    std::uint32_t animals = 0;
    rt::Decimal totalEfficiency;
    std::int32_t efficiencies = 0;
};
using GroupKey = std::tuple<std::string, std::string, std::uint16_t>;

// Whether the index group passes the test the calculation has always made:
// both characters the same (blank, "11", "22" pass; "12" or "1 " do not).
bool takenIndexGroup(const dict::ZTC10Record& animal) {
    const std::string code(animal.INDEXGROUP.bytes, animal.INDEXGROUP.bytes + 2);
    return code[0] == code[1];
}

// The dam's mass of a record: the one on the calf's record, else the phase
// record's; 0 when neither is known.
std::uint32_t damMass(const dict::ZTC10Record& animal, const dict::ZTP10Record& record) {
    return animal.BIRTHDAMMASS != 0 ? animal.BIRTHDAMMASS : record.DAMMASS;
}

class CalculateIndexesWindow : public classlib::WindowManager {
  public:
    CalculateIndexesWindow() : WindowManager("CalculateIndexes", "Calculate Indexes") {
        StyleKind = 2;
        window.add(ControlType::Panel, "?PANEL1");
        window.add(ControlType::Prompt, "?LOC:GROUPCODE:Prompt", "&Birth Group .:");
        group_ = window.add(ControlType::DropList, "?LOC:GROUPCODE");
        window.setUse(group_, classlib::UseBinding::of(groupCode_));
        window.setFormat(group_, "20L(2)|M~Cd~@s3@160L(2)|M~Group Description~@s40@");
        const int description = window.add(ControlType::String, "?G10:GROUPDESCRIPTION");
        window.setUse(description, classlib::UseBinding::of(groupDescription_));
        window[description].tip = "The group description";
        window.add(ControlType::Prompt, "?LOC:DESCRIPTION:Prompt", "&Phase .:");
        phase_ = window.add(ControlType::DropList, "?LOC:DESCRIPTION");
        window.setUse(phase_, classlib::UseBinding::of(phaseText_));
        window.setFormat(phase_, "100L(2)|M~Description~@s25@");
        ok_ = window.add(ControlType::Button, "?OK", "OK");
        SetCancelControl(window.add(ControlType::Button, "?CANCEL", "Cancel"));
        progress_ = window.add(ControlType::Progress, "?LOC:PERCENT");
        window.setUse(progress_, classlib::UseBinding::of(percent_));
        window.hide(progress_);
    }

    void OpenFiles() override {
        dict::relate(dict::file::ZTB12).SetOpenRelated();
        dict::relate(dict::file::ZTB12).Open();
        dict::relate(dict::file::ZTC10A).Open();
        for (int file : {dict::file::ZTC10, dict::file::ZTG10, dict::file::ZTP10, dict::file::ZKS40})
            dict::access(file).UseFile();
    }
    void CloseFiles() override {
        dict::relate(dict::file::ZTC10A).Close();
        dict::relate(dict::file::ZTB12).Close();
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        if (!Opened) return level;
        // Nothing is chosen for the user: OK waits for a group and a phase.
        auto groups = codeItems(dict::file::ZTG10, "G10:GROUPCODEKEY", "G10:GROUPCODE", "G10:GROUPDESCRIPTION");
        for (auto& [text, code] : groups) {
            std::string shown(code);
            shown.append("  ").append(text);
            text = std::move(shown);
        }
        window.setItems(group_, std::move(groups));
        window.setItems(phase_, codeItems(dict::file::ZKS40, "CS40:DESCRIPTIONKEY", "CS40:PHASENUMBER",
                                          "CS40:DESCRIPTION"));
        enableOk();
        window.display();
        return level;
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == group_ || field == phase_) {
            window.update(field);
            if (field == group_) {
                dict::Access::ZTG10().ClearBuffer();
                dict::G10().GROUPCODE = groupCode_;
                groupDescription_ = fetchBy(dict::Access::ZTG10(), "G10:GROUPCODEKEY")
                                        ? dict::G10().GROUPDESCRIPTION.clipped()
                                        : std::string();
            }
            enableOk();
            window.display();
            return Level::Benign;
        }
        if (field == ok_ && !window[ok_].disabled) return calculate();
        return WindowManager::TakeAccepted();
    }

  private:
    void enableOk() { window.disable(ok_, rt::clip(groupCode_).empty() || rt::clip(phaseText_).empty()); }

    Level calculate() {
        const std::string phase = rt::clip(phaseText_);
        chosenPhase_ = phase.empty() ? 0 : static_cast<std::uint16_t>(std::stoul(phase));
        const long phaseRecords = dict::Access::ZTP10().Records();
        const long groups = std::max(1L, dict::Access::ZTG10().Records());
        estimate_ = std::max(1L, phaseRecords / groups * 2);
        counter_ = 0;
        bands_.clear();
        window.unhide(progress_);
        window.setBusy(true);
        const int rc = run();
        window.setBusy(false);
        if (rc != 0) {
            shared::transactionErrorAborting(rc);
            window.hide(progress_);
            return Level::Notify;
        }
        CloseWith(classlib::RequestCompleted);
        return Level::Notify;
    }

    void counted() {
        ++counter_;
        const int now = static_cast<int>(std::min<long>(counter_ * 100 / estimate_, 100));
        if (now != percent_) {
            percent_ = now;
            window.display(progress_);
        }
    }

    // The taken animals of the birth group, in birth-group order.
    std::vector<dict::ZTC10Record> groupAnimals() {
        std::vector<dict::ZTC10Record> animals;
        dict::FileAccessClass& file = dict::Access::ZTC10();
        file.ClearBuffer();
        dict::C10().GROUPCODE = rt::clip(groupCode_);
        file.SetOrderFromBuffer(shared::keyIndex("C10:GROUPCODEKEY"));
        while (file.TryNext() == 0 && rt::equalNoCase(dict::C10().GROUPCODE.clipped(), rt::clip(groupCode_)))
            if (takenIndexGroup(dict::C10())) animals.push_back(dict::C10());
        return animals;
    }

    std::uint16_t measureDays(std::uint16_t phase) {
        auto found = measureDays_.find(phase);
        if (found != measureDays_.end()) return found->second;
        dict::Access::ZKS40().ClearBuffer();
        dict::CS40().PHASENUMBER = phase;
        const std::uint16_t days = fetchBy(dict::Access::ZKS40(), "CS40:PHASENUMBERKEY") ? dict::CS40().MEASUREDAYS : 0;
        measureDays_[phase] = days;
        return days;
    }

    // The dam-age band of the breed, sex and age, read once a run.
    shared::DamAgeCorrection damAgeBand(const std::string& breed, std::uint16_t sex, std::int64_t months) {
        const auto key = std::make_tuple(breed, sex, months);
        const auto found = bands_.find(key);
        if (found != bands_.end()) return found->second;
        return bands_[key] = shared::damAgeBand(breed, sex, months);
    }

    // Steps through the animal's phase records in phase order, `take`
    // returning false to stop; false when a rewrite failed.
    template <class Take>
    bool eachRecord(std::uint32_t animal, Take take) {
        dict::FileAccessClass& records = dict::Access::ZTP10();
        records.ClearBuffer();
        dict::P10().ANIMALNUMBER = animal;
        records.SetOrderFromBuffer(shared::keyIndex("P10:ANIMALNUMBERKEY"));
        while (records.TryNext() == 0 && dict::P10().ANIMALNUMBER == animal) {
            counted();
            bool failed = false;
            if (!take(dict::P10(), failed)) return !failed;
        }
        return true;
    }

    int run() {
        dict::FileAccessClass& records = dict::Access::ZTP10();
        storage::KeyedFile* const files[] = {records.File()};
        if (const int rc = storage::logout(std::chrono::seconds(1), files)) return rc;
        const std::vector<dict::ZTC10Record> animals = groupAnimals();
        std::map<GroupKey, ComparisonGroup> table;
        auto keyOf = [](const dict::ZTC10Record& animal) {
            return GroupKey{animal.INDEXGROUP.clipped(), animal.HERDCODE.clipped(), animal.SEX};
        };

        for (const dict::ZTC10Record& animal : animals) {
            dict::Access::ZTC10A().ClearBuffer();
            dict::C10A().ANIMALCODE = animal.DAMCODE.clipped();
            const bool damFound = !animal.DAMCODE.blank() && fetchBy(dict::Access::ZTC10A(), "C10A:ANIMALCODEKEY");
            const std::uint32_t dam = damFound ? dict::C10A().ANIMALNUMBER : 0;
            // The shared rule of shared::damAgeCorrection, from the dam just read.
            const std::optional<std::int64_t> months =
                damFound ? shared::damAgeInMonths(animal.DATEOFBIRTH, dict::C10A().DATEOFBIRTH) : std::nullopt;
            const shared::DamAgeCorrection correction =
                months ? damAgeBand(dict::C10A().BREEDCODE.clipped(), animal.SEX, *months) : shared::DamAgeCorrection{};
            const rt::Decimal birthMass(static_cast<std::int64_t>(animal.BIRTHMASS));
            std::uint16_t previousMass = animal.BIRTHMASS;
            std::int32_t previousDate = animal.DATEOFBIRTH;
            const bool ok = eachRecord(animal.ANIMALNUMBER, [&](dict::ZTP10Record& record, bool& failed) {
                const std::uint16_t mass = shared::correctedMass(
                    rt::Decimal(static_cast<std::int64_t>(record.MASS)), birthMass, record.MASSDAYS,
                    measureDays(record.PHASENUMBER), correction.factor);
                record.CORRECTEDMASS = mass;
                const std::int64_t days = std::int64_t{record.RECORDDATE} - previousDate;
                const rt::Decimal gain = days == 0 ? rt::Decimal()
                                                   : (rt::Decimal(std::int64_t{mass} - previousMass) / rt::Decimal(days)).rounded(3);
                record.CORRECTEDADG = gain;
                record.CORRECTEDADA = shared::correctedAda(mass, std::int64_t{record.RECORDDATE} - animal.DATEOFBIRTH);
                if (correction.band != 0) record.MONTHAGE = correction.band;
                record.CORRECTIONFACTOR = correction.factor;
                record.DAMNUMBER = dam;
                record.SEX = animal.SEX;
                if (dict::Access::ZTP10().TryUpdate() != 0) {
                    failed = true;
                    return false;
                }
                if (record.PHASENUMBER == chosenPhase_) {
                    ComparisonGroup& group = table[keyOf(animal)];
                    group.totalMass += mass;
                    ++group.animals;
                    if (const std::uint32_t damKg = damMass(animal, record); mass != 0 && damKg != 0) {
                        group.totalEfficiency += rt::Decimal(mass / std::pow(double(damKg), 0.75)).rounded(2);
                        ++group.efficiencies;
                    }
                    return false;
                }
                previousMass = mass;
                previousDate = record.RECORDDATE;
                return true;
            });
            if (!ok) return rolledBack(records);
        }

        for (const dict::ZTC10Record& animal : animals) {
            const bool ok = eachRecord(animal.ANIMALNUMBER, [&](dict::ZTP10Record& record, bool& failed) {
                if (record.PHASENUMBER != chosenPhase_) return true;
                const auto found = table.find(keyOf(animal));
                record.PHASEINDEX = 0;
                if (found != table.end() && found->second.totalMass != 0)
                    record.PHASEINDEX = static_cast<std::uint16_t>(std::min<std::uint64_t>(
                        std::uint64_t{record.CORRECTEDMASS} * 100 * found->second.animals / found->second.totalMass,
                        0xFFFF));
                if (const std::uint32_t damKg = damMass(animal, record);
                    found != table.end() && record.CORRECTEDMASS != 0 && damKg != 0) {
                    const ComparisonGroup& group = found->second;
                    const double mean =
                        group.efficiencies ? (group.totalEfficiency / rt::Decimal(std::int64_t{group.efficiencies})).toDouble() : 0.0;
                    const double ratio = record.CORRECTEDMASS / std::pow(double(damKg), 0.75);
                    const double index = mean == 0.0 ? 0.0 : std::trunc(ratio / mean * 100.0);
                    record.COWEFFICIENCY = static_cast<std::int16_t>(
                        std::clamp(index, double(std::numeric_limits<std::int16_t>::min()),
                                   double(std::numeric_limits<std::int16_t>::max())));
                }
                if (dict::Access::ZTP10().TryUpdate() != 0) failed = true;
                return false;
            });
            if (!ok) return rolledBack(records);
        }
        return storage::commit();
    }

    int group_ = 0, phase_ = 0, ok_ = 0, progress_ = 0;
    std::string groupCode_, groupDescription_, phaseText_;
    int percent_ = 0;
    long estimate_ = 1, counter_ = 0;
    std::uint16_t chosenPhase_ = 0;
    std::map<std::uint16_t, std::uint16_t> measureDays_;
    std::map<std::tuple<std::string, std::uint16_t, std::int64_t>, shared::DamAgeCorrection> bands_;
};

}  // namespace

void CalculateIndexes() {
    CalculateIndexesWindow window;
    window.Run();
}

}  // namespace vlk06
