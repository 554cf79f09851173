#include "shared/DamAgeCorrection.h"

#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "platform/runtime/LogicalThread.h"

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

// The bands answered while a DamAgeBandsHeld lives on the thread.
struct HeldBands {
    int depth = 0;
    std::map<std::tuple<std::string, std::uint16_t, std::int64_t>, DamAgeCorrection, std::less<>> answers;
};

HeldBands& heldBands() {
    static rt::ThreadSlot<HeldBands> slot;
    return slot.get();
}

DamAgeCorrection readBand(std::string_view damBreed, std::uint16_t calfSex, std::int64_t damMonths) {
    dict::FileAccessClass& bands = dict::Access::ZTB12();
    KeepFile keep(bands);
    dict::ZTB12Record& band = dict::B12();
    static const int byBreedSex = keyIndex("B12:KEYBREEDSEXMONTHAGE");
    bands.ClearBuffer();
    band.BREEDCODE = damBreed;
    band.SEX = calfSex;
    band.MONTHAGE = 0;
    const std::string breed(band.BREEDCODE.clipped());
    if (bands.SetOrderFromBuffer(byBreedSex) != 0) return {};
    while (bands.TryNext() == 0 && band.BREEDCODE.clipped() == breed && band.SEX == calfSex)
        if (band.MINIMUMCALVINGAGE <= damMonths && band.MAXIMUMCALVINGAGE >= damMonths)
            return {band.MONTHAGE, band.CORRECTIONFACTOR};
    return {};
}

}  // namespace

DamAgeBandsHeld::DamAgeBandsHeld() {
    ++heldBands().depth;
}

DamAgeBandsHeld::~DamAgeBandsHeld() {
    HeldBands& held = heldBands();
    if (--held.depth == 0) held.answers.clear();
}

std::optional<std::int64_t> damAgeInMonths(std::int32_t calfBirth, std::int32_t damBirth) {
    if (calfBirth == 0 || damBirth == 0) return std::nullopt;
    const double days = static_cast<double>(calfBirth) - static_cast<double>(damBirth);
    return static_cast<std::int64_t>(std::trunc(days / daysPerMonth));
}

DamAgeCorrection damAgeBand(std::string_view damBreed, std::uint16_t calfSex, std::int64_t damMonths) {
    HeldBands& held = heldBands();
    if (held.depth == 0) return readBand(damBreed, calfSex, damMonths);
    auto key = std::make_tuple(std::string(damBreed), calfSex, damMonths);
    const auto found = held.answers.find(key);
    if (found != held.answers.end()) return found->second;
    const DamAgeCorrection answer = readBand(damBreed, calfSex, damMonths);
    held.answers.emplace(std::move(key), answer);
    return answer;
}

DamAgeCorrection damAgeCorrection(const dict::ZTC10Record& animal) {
    if (animal.DAMCODE.blank()) return {};
    const std::int32_t birth = animal.DATEOFBIRTH;
    const std::uint16_t sex = animal.SEX;
    const auto damCode = animal.DAMCODE;  // `animal` may be the buffer the dam is read into

    dict::FileAccessClass& animals = dict::Access::ZTC10();
    KeepFile keep(animals);
    static const int byCode = keyIndex("C10:ANIMALCODEKEY");
    dict::C10().ANIMALCODE = damCode;
    if (animals.TryFetch(byCode) != 0) return {};
    const auto months = damAgeInMonths(birth, dict::C10().DATEOFBIRTH);
    if (!months) return {};
    return damAgeBand(dict::C10().BREEDCODE.clipped(), sex, *months);
}

}  // namespace shared
