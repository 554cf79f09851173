// The breeder's address as the society's forms print it: two lines, the
// post code after the last filled one, a single line always on the first.
#pragma once

#include <string>

#include "dictionary/Records.h"

namespace vlk07 {

void herdAddressLines(const dict::ZTH10Record& herd, std::string& add1, std::string& add2);

}  // namespace vlk07
