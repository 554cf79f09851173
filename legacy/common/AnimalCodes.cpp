/*
 * Keeps a map from upper-cased animal code to number, filled by one pass over ZTC10 and extended
 * through add. Loading, adding and finding put the code through stored first, so they agree on one
 * key form.
 */
#include "legacy/common/AnimalCodes.h"

#include "dictionary/Vlk01Access.h"
#include "platform/runtime/Text.h"
#include "shared/LeanPass.h"

namespace legacy {

int AnimalCodes::load() {
    numbers_.clear();
    return shared::leanPass<dict::ZTC10Record>(
        dict::Access::ZTC10(), "C10:ANIMALCODEKEY", {"C10:ANIMALCODE", "C10:ANIMALNUMBER"},
        [&](const dict::ZTC10Record& animal) {
            numbers_[rt::upper(stored(animal.ANIMALCODE.clippedView()))] = animal.ANIMALNUMBER;
        });
}

std::uint32_t AnimalCodes::find(std::string_view code) const {
    const std::string_view key = stored(code);
    // A blank code gives 0 without a look-up. Other keys need no upper-casing here, since the
    // map's hash and comparison fold case.
    if (key.empty()) return 0;
    const auto found = numbers_.find(key);
    return found == numbers_.end() ? 0 : found->second;
}

void AnimalCodes::add(std::string_view code, std::uint32_t number) {
    const std::string_view key = stored(code);
    if (!key.empty()) numbers_[rt::upper(key)] = number;
}

std::string_view AnimalCodes::stored(std::string_view code) {
    return rt::clipView(code.substr(0, decltype(dict::ZTC10Record::ANIMALCODE)::width));
}

}  // namespace legacy
