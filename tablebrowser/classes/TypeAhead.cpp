// The type-ahead search of the table lists.
#include "tablebrowser/classes/TypeAhead.h"

#include "platform/classlib/WindowEvents.h"
#include "platform/runtime/Text.h"

namespace tablebrowser {

namespace {
namespace Key = classlib::Key;
constexpr std::size_t kSearchWidth = 80;
}  // namespace

// Appends to whatever keys the list already reports, so a second call would add them all twice.
// Each key added here has its branch in key(), which returns false for anything else.
void TypeAhead::alertKeys() {
    std::vector<int>& keys = window_[list_].alertKeys;
    for (int key = '0'; key <= '9'; ++key) keys.push_back(key);
    for (int key = 'A'; key <= 'Z'; ++key) keys.push_back(key);
    for (int key = 'A'; key <= 'Z'; ++key) keys.push_back(Key::shift(key));
    keys.push_back(Key::Backspace);
    keys.push_back(Key::F(3));
    keys.push_back(Key::Enter);
    keys.push_back(Key::MouseLeft2);
}

void TypeAhead::newSelection(int keyCode) {
    if (keyCode == Key::CtrlHome) clear();
}

// `text` must already be in lower case, because only the labels are lowered here; key() sees to
// that as it adds each character. With labels Bull, Cow and Bullock, row 2 selected and "bull"
// typed, rows 2 and 3 are tried and 3 is returned.
int TypeAhead::locate(const std::vector<std::string>& labels, int selected, std::string_view text) {
    if (text.empty() || labels.empty()) return 0;
    const int count = static_cast<int>(labels.size());
    // A selection of 0 would index before the first label, and one past the end would skip the
    // first loop, so both are brought into 1 to count.
    selected = std::clamp(selected, 1, count);
    auto matches = [&](int row) {
        return rt::lower(labels[static_cast<std::size_t>(row - 1)]).find(text) != std::string::npos;
    };
    for (int row = selected; row <= count; ++row)
        if (matches(row)) return row;
    for (int row = 1; row <= selected; ++row)
        if (matches(row)) return row;
    return 0;
}

void TypeAhead::search(const std::vector<std::string>& labels) {
    // The selected row is tried first, so a longer text stays on it while it still matches. On 0
    // the selection is left where it was.
    if (const int row = locate(labels, window_[list_].selection, search_)) window_.setSelection(list_, row);
}

bool TypeAhead::key(int keyCode, const std::vector<std::string>& labels) {
    if ((keyCode >= '0' && keyCode <= '9') || (keyCode >= 'A' && keyCode <= 'Z') ||
        (keyCode >= Key::shift('A') && keyCode <= Key::shift('Z'))) {
        if (search_.size() >= kSearchWidth) return true;  // the text is full: the key is ignored
        search_ += rt::lowerChar(static_cast<char>(Key::base(keyCode)));
        window_.enable(prompt_);
        window_.display(text_);
        search(labels);
        return true;
    }
    if (keyCode == Key::Backspace) {
        if (!search_.empty()) {
            search_.pop_back();
            window_.display(text_);
            search(labels);
        }
        if (search_.empty()) window_.disable(prompt_);
        return true;
    }
    if (keyCode == Key::F(3)) {
        const int count = static_cast<int>(labels.size());
        const int selected = window_[list_].selection;
        // Stepping first keeps F3 from finding the current row again. With 5 rows, 4 goes to 5 and
        // 5 goes to 1.
        window_.setSelection(list_, selected >= count ? 1 : selected + 1);
        search(labels);
        return true;
    }
    if (keyCode == Key::Enter || keyCode == Key::MouseLeft2) {
        window_.post(classlib::Event::Accepted, accept_);
        return true;
    }
    return false;
}

void TypeAhead::clear() {
    search_.clear();
    window_.disable(prompt_);
    window_.display(text_);
}

}  // namespace tablebrowser
