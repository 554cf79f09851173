// RegisterDictionary: every data file and field into the table browser's
// run-time dictionary (whose file list the caller has set), sorted by label.
#pragma once

#include <span>
#include <string_view>

#include "tablebrowser/classes/PRODICTIONARYCLASS.h"

namespace tablebrowser {

void RegisterDictionary(PRODICTIONARYCLASS& dictionary);
// The registered labels, in registration order.
std::span<const std::string_view> registeredLabels();

}  // namespace tablebrowser
