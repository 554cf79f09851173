// A list of control entries (the translator's VeldQ and NuweVeldQ) shown in
// a window of its own, one line per entry, until the user closes it.
#pragma once

#include <string>
#include <vector>

#include "shared/DefinitionBuffer.h"

namespace shared {

void viewControlTexts(const std::vector<ControlTexts>& entries, const std::string& title);

}  // namespace shared
