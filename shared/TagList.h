// The one design behind the tag lists: a list with a tick on every tagged
// row, Toggle One (or a double click) for the highlighted row, Select All and
// Clear All in one transaction, OK to close.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace shared {

struct TagListDesign {
    std::string procedure{};
    int file = 0;
    std::string title{};
    std::vector<std::string> fields{};  // mark, code, name, then hidden row fields
    std::string format{};
    std::string walkKey{};  // the key Select All and Clear All walk in
    // The mark in the file's record buffer: whether it counts as a tag, and
    // setting or clearing it.
    std::function<bool()> tagged{};
    std::function<void(bool)> setTag{};
    // Whether a list row's mark text counts as a tag.
    std::function<bool(const std::string&)> shownTagged{};
    // Whether Select All tags the record in the buffer (the records the list shows).
    std::function<bool()> listed{};
    // The list's filter over its row fields.
    std::function<bool(const std::vector<std::string>&)> keep{};
};

void runTagList(const TagListDesign& design);

}  // namespace shared
