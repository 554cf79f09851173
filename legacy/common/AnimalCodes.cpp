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
            numbers_[keyOf(animal.ANIMALCODE.clippedView())] = animal.ANIMALNUMBER;
        });
}

std::uint32_t AnimalCodes::find(std::string_view code) const {
    const std::string key = keyOf(code);
    if (key.empty()) return 0;
    const auto found = numbers_.find(key);
    return found == numbers_.end() ? 0 : found->second;
}

void AnimalCodes::add(std::string_view code, std::uint32_t number) {
    const std::string key = keyOf(code);
    if (!key.empty()) numbers_[key] = number;
}

std::string AnimalCodes::keyOf(std::string_view code) {
    decltype(dict::ZTC10Record::ANIMALCODE) field;
    field = code;
    return rt::upper(field.clippedView());
}

}  // namespace legacy
