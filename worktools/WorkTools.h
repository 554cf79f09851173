// Small pieces the herd work tools share: keyed fetches by label, the
// roll-back after a failed write, views over a file, the highlighted row,
// field controls with their prompts, look-ups through the procedure registry
// and bilingual message pairs.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dictionary/Vlk01.h"
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/RelationManagerView.h"
#include "shared/ReadsWhere.h"
#include "shared/RecordFetch.h"

namespace vlk06 {

using shared::fetchBy;
using shared::rolledBack;

// A view over the labelled fields of `file` through its relation manager.
std::unique_ptr<classlib::RelationManagerView> fileView(int file, const std::vector<std::string>& fields);

// Puts the list at the record whose key values stand in the view's buffer
// (not at the record last read there), or where it would stand.
void showAtBuffer(classlib::BrowseList& list, classlib::ViewSource& view);

// The highlighted row of the list's page; nullptr when no row of the page is.
const classlib::ViewRow* highlightedRow(const classlib::BrowseList& list);
// Loads the highlighted row into the view's buffers; false when no row is highlighted.
bool loadHighlighted(const classlib::BrowseList& list, classlib::ViewSource& view);

// A field's prompt "?PREFIX:NAME:Prompt" (none when `prompt` is empty) and
// its control "?PREFIX:NAME" of `type`, bound to the field with its picture.
int fieldControl(classlib::Window& window, classlib::ControlType type, const std::string& field,
                 const std::string& prompt, const std::string& picture);

// A button with its tip.
int tippedButton(classlib::Window& window, const char* equate, const char* text, const char* tip);

// An entry for an animal code (14 characters, upper case) bound to `text`,
// with its prompt "<equate>:Prompt".
int codeEntry(classlib::Window& window, const std::string& equate, const std::string& prompt, std::string& text);

// A record list's Edit and Delete buttons: Edit runs the window's update
// procedure, Delete asks FCDELETE and then the relation manager's question.
// The headers sort.
void editAndDelete(classlib::BrowseList& list, int change, int remove);

// Starts the thread's transaction over the files (each opened for use), with
// a lock wait of one second: 0, or the error.
int startTransaction(std::initializer_list<dict::FileAccessClass*> used);

// Field conditions on a walk, shared with the other libraries.
using shared::allOf;
using shared::anyOf;
using shared::fieldIs;
using shared::ReadsWhere;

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
