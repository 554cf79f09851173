// Small pieces the herd work tools share: keyed fetches by label, the
// roll-back after a failed write, views over a file, look-ups through the
// procedure registry and bilingual message pairs.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dictionary/Vlk01.h"
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/RelationManagerView.h"
#include "shared/RecordFetch.h"

namespace vlk06 {

using shared::fetchBy;
using shared::rolledBack;

// A view over the labelled fields of `file` through its relation manager.
std::unique_ptr<classlib::RelationManagerView> fileView(int file, const std::vector<std::string>& fields);

// Puts the list at the record whose key values stand in the view's buffer
// (not at the record last read there), or where it would stand.
void showAtBuffer(classlib::BrowseList& list, classlib::ViewSource& view);

// Runs the procedure registered under `procedure` as a look-up (request
// select meanwhile, the caller's request put back). True when a choice was
// made; one that is not registered takes the cancelled path.
bool pickRegistered(std::string_view procedure);

// Looks a code up in its code file: the code into the field `codeField`
// ("PREFIX:NAME") of the thread's buffer, then fetchBy `key`.
bool fetchCode(int file, std::string_view key, std::string_view codeField, std::string_view code);
// The clipped value text of the field "PREFIX:NAME" in its file's buffer.
std::string bufferText(int file, std::string_view field);

// The items of a drop list over a code file: (description, code) of every
// record in the order of the key named "PREFIX:NAME" (empty: file order).
std::vector<std::pair<std::string, std::string>> codeItems(int file, std::string_view key,
                                                           std::string_view codeField,
                                                           std::string_view descriptionField);

// Gives a drop list its items; a stored value that is none of them (a code
// since removed from its table) comes first, shown as itself, so that a
// save never blanks it.
void setDropItems(classlib::Window& window, int control, std::vector<std::pair<std::string, std::string>> items);

// The English text, or the Afrikaans one while the language in force is 2.
std::string inLanguage(std::string_view english, std::string_view afrikaans);

}  // namespace vlk06
