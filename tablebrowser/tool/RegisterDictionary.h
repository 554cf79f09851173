// RegisterDictionary: every data file and field into the table browser's
// run-time dictionary (whose file list the caller has set), sorted by label.
#pragma once

#include "tablebrowser/classes/PRODICTIONARYCLASS.h"

namespace tablebrowser {

void RegisterDictionary(PRODICTIONARYCLASS& dictionary);

}  // namespace tablebrowser
