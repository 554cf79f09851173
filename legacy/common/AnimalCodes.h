// The animal numbers of the animal file by code, held for one conversion
// step: read in one lean pass of the codes and numbers, then kept up to date
// by the step as it adds animals. A look-up finds what a fetch on the code
// key would: the code as the field stores it (cut to its width, trailing
// blanks dropped) and compared upper-cased.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "legacy/common/NoCaseKey.h"

namespace legacy {

class AnimalCodes {
  public:
    // Reads every coded animal of the animal file. 0, or the file's error.
    int load();
    // The number of the animal with this code; 0 when there is none.
    std::uint32_t find(std::string_view code) const;
    // An animal the step has added.
    void add(std::string_view code, std::uint32_t number);

  private:
    // The code as the field stores it: cut to its width, trailing blanks dropped.
    static std::string_view stored(std::string_view code);
    std::unordered_map<std::string, std::uint32_t, NoCaseHash, NoCaseEqual> numbers_;  // by upper-case code
};

}  // namespace legacy
