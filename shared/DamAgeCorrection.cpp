#include "shared/DamAgeCorrection.h"

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/LogicalThread.h"

#include "shared/LeanPass.h"
#include "shared/StraightWrite.h"

namespace shared {

namespace {

constexpr double daysPerMonth = 30.4375;

// Gives a file's buffer, order and position back when the look-up is done.
class KeepFile {
  public:
    explicit KeepFile(dict::FileAccessClass& file) : file_(file), id_(file.SaveFile()) {}
    ~KeepFile() { file_.RestoreFile(id_); }
    KeepFile(const KeepFile&) = delete;
    KeepFile& operator=(const KeepFile&) = delete;

  private:
    dict::FileAccessClass& file_;
    int id_;
};

struct Band {
    std::int64_t youngest = 0, oldest = 0;
    DamAgeCorrection correction;
};
// A dam as the correction needs her: found or not, birth date and breed.
struct Dam {
    bool found = false;
    std::int32_t birth = 0;
    std::string breed;
};

// What a DamAgeBandsHeld keeps on its thread: the bands of each breed and
// sex in key order, and the dams looked up, by code.
struct HeldBands {
    int depth = 0;
    std::map<std::pair<std::string, std::uint16_t>, std::vector<Band>> bands;
    std::map<std::string, Dam, std::less<>> dams;
};

HeldBands& heldBands() {
    static rt::ThreadSlot<HeldBands> slot;
    return slot.get();
}

// Every band of the breed and sex, in the order they are searched.
template <class Take>
void readBands(std::string_view damBreed, std::uint16_t calfSex, Take&& take) {
    dict::FileAccessClass& bands = dict::Access::ZTB12();
    KeepFile keep(bands);
    dict::ZTB12Record& band = dict::B12();
    static const int byBreedSex = keyIndex("B12:KEYBREEDSEXMONTHAGE");
    bands.ClearBuffer();
    band.BREEDCODE = damBreed;
    band.SEX = calfSex;
    band.MONTHAGE = 0;
    const std::string breed(band.BREEDCODE.clipped());
    if (bands.SetOrderFromBuffer(byBreedSex) != 0) return;
    while (bands.TryNext() == 0 && band.BREEDCODE.clipped() == breed && band.SEX == calfSex)
        if (!take(
                Band{band.MINIMUMCALVINGAGE, band.MAXIMUMCALVINGAGE, {band.MONTHAGE, band.CORRECTIONFACTOR}}))
            return;
}

bool holds(const Band& band, std::int64_t damMonths) {
    return band.youngest <= damMonths && band.oldest >= damMonths;
}

}  // namespace

DamAgeBandsHeld::DamAgeBandsHeld() {
    ++heldBands().depth;
}

DamAgeBandsHeld::~DamAgeBandsHeld() {
    HeldBands& held = heldBands();
    if (--held.depth == 0) {
        held.bands.clear();
        held.dams.clear();
    }
}

std::optional<std::int64_t> damAgeInMonths(std::int32_t calfBirth, std::int32_t damBirth) {
    if (calfBirth == 0 || damBirth == 0) return std::nullopt;
    const double days = static_cast<double>(calfBirth) - static_cast<double>(damBirth);
    return static_cast<std::int64_t>(std::trunc(days / daysPerMonth));
}

DamAgeCorrection damAgeBand(std::string_view damBreed, std::uint16_t calfSex, std::int64_t damMonths) {
    HeldBands& held = heldBands();
    if (held.depth == 0) {
        DamAgeCorrection found;
        readBands(damBreed, calfSex, [&](const Band& band) {
            if (!holds(band, damMonths)) return true;
            found = band.correction;
            return false;
        });
        return found;
    }
    auto key = std::make_pair(std::string(damBreed), calfSex);
    auto at = held.bands.find(key);
    if (at == held.bands.end()) {
        at = held.bands.emplace(std::move(key), std::vector<Band>{}).first;
        readBands(damBreed, calfSex, [&](const Band& band) {
            at->second.push_back(band);
            return true;
        });
    }
    for (const Band& band : at->second)
        if (holds(band, damMonths)) return band.correction;
    return {};
}

void holdDam(std::string_view damCode, bool found, std::int32_t birth, std::string_view breed) {
    HeldBands& held = heldBands();
    if (held.depth == 0) return;
    held.dams.insert_or_assign(std::string(damCode), Dam{found, birth, std::string(breed)});
}

namespace {

DamAgeCorrection correctionOf(const dict::ZTC10Record& animal) {
    if (animal.DAMCODE.blank()) return {};
    const std::int32_t birth = animal.DATEOFBIRTH;
    const std::uint16_t sex = animal.SEX;
    const auto damCode = animal.DAMCODE;

    HeldBands& held = heldBands();
    const std::string code = held.depth > 0 ? damCode.clipped() : std::string();
    auto known = held.depth > 0 ? held.dams.find(code) : held.dams.end();
    if (known == held.dams.end()) {
        // Only her birth date and breed are read, in one statement that leaves
        // the animal file's buffer, order and position alone: a dam's whole
        // record (a hundred fields, part of it on overflow pages) cost most of
        // a calf's re-posting in a group weighing's save.
        Dam dam;
        dict::ZTC10Record range = animal;
        range.ANIMALCODE = damCode;
        leanPass<dict::ZTC10Record>(dict::Access::ZTC10(), "C10:ANIMALCODEKEY", range, 1,
                                    {"C10:DATEOFBIRTH", "C10:BREEDCODE"},
                                    [&](const dict::ZTC10Record& found) {
                                        if (dam.found) return;  // a unique key: one at most
                                        dam = {true, found.DATEOFBIRTH, found.BREEDCODE.clipped()};
                                    });
        if (held.depth == 0) {
            if (!dam.found) return {};
            const auto months = damAgeInMonths(birth, dam.birth);
            return months ? damAgeBand(dam.breed, sex, *months) : DamAgeCorrection{};
        }
        known = held.dams.emplace(code, std::move(dam)).first;
    }
    const Dam& dam = known->second;
    if (!dam.found) return {};
    const auto months = damAgeInMonths(birth, dam.birth);
    if (!months) return {};
    return damAgeBand(dam.breed, sex, *months);
}

}  // namespace

DamAgeCorrection damAgeCorrection(const dict::ZTC10Record& animal) {
    return correctionOf(animal);
}

}  // namespace shared
