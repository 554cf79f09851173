// The one design behind the code pickers: a code table listed in its code and
// description orders, a Select button in select mode, Close bound to the
// response, the choice handed back in the code file's record buffer.
#pragma once

#include <string>
#include <vector>

#include "platform/classlib/BrowseList.h"

namespace shared {

struct PickerOrder {
    std::vector<classlib::SortComponent> order;  // over the picker's view fields
    classlib::LocatorKind locator = classlib::LocatorKind::Incremental;
    std::string tab;  // the tab's caption
};

struct CodePickerDesign {
    std::string procedure{};  // its name for the error object, settings and translator
    int file = 0;             // dict::file index
    std::string title{};
    std::vector<std::string> fields{};  // "PREFIX:NAME" of every row field; the shown ones first
    std::string format{};               // the list's format string
    std::vector<PickerOrder> orders{};  // one per tab
    bool headerSort = false;
    bool openRelated = false;  // open the files related to the code file with it
    std::string closeIcon = "Cancel.ico";
};

// Runs the picker on the caller's thread; leaves GlobalResponse.
void runCodePicker(const CodePickerDesign& design);

}  // namespace shared
