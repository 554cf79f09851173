// The controls the official reports' set-up windows share: date entries in
// the user's short date form, check boxes that hold 1 when ticked, and the
// pickers of other libraries run by their registered names.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace classlib {
class Window;
}

namespace vlk3b {

// A date entry (@d17) on `value`; `tip` when given.
int dateEntry(classlib::Window& window, const char* equate, std::int32_t& value, const char* tip = nullptr);
// A check box on `value`: 1 ticked, 0 not.
int checkBox(classlib::Window& window, const char* equate, const char* text, int& value);

// Runs the picker registered as `name` with the select request (the
// caller's request put back); true when the user chose, the choice then in
// the picked file's record buffer. A picker not registered counts as
// cancelled.
bool pickRegistered(std::string_view name);

// Runs `walk` in one transaction on the thread's work file ZTW50 (a
// one-second lock wait). A transaction that cannot start, a walk answering
// false (a row it could not write) or a commit that fails is undone and said
// ("Transaction Error - "); false then, and nothing of the walk stays.
bool inCheckedWorkFileTransaction(const std::function<bool()>& walk);

// The birth group typed in `code`: a group on file is taken; another opens
// the birth-group picker. False when the picker was cancelled (or is not
// there); else `code` and `description` are the group's. A blank code stays
// blank and answers true.
bool takeBirthGroup(std::string& code, std::string& description);

}  // namespace vlk3b
