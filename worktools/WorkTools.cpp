// The pieces the herd work tools share.
#include "worktools/WorkTools.h"

#include "codetables/CodeForm.h"
#include <chrono>

#include "dictionary/Vlk01Access.h"
#include "dictionary/Dictionary.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/ViewFile.h"
#include "platform/classlib/Window.h"
#include "platform/runtime/Text.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/storage/Errors.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "shared/Confirmations.h"
#include "shared/FileListWindow.h"
#include "shared/Globals.h"
#include "shared/StraightWrite.h"

namespace vlk06 {

// Each label is turned into a field index in the order given, so the view receives its fields in
// the order of `fields`.
std::unique_ptr<classlib::RelationManagerView> fileView(int file, const std::vector<std::string>& fields) {
    std::vector<int> indexes;
    for (const std::string& label : fields) indexes.push_back(shared::fieldIndex(label));
    return std::make_unique<classlib::RelationManagerView>(dict::relate(file), indexes);
}

void showAtBuffer(classlib::BrowseList& list, classlib::ViewSource& view) {
    classlib::ViewRow row = view.current();
    // The anchor would tie the row to the record last read. Once it is cleared, only the row's
    // values are loaded, and the list positions itself by the key values in the buffer.
    row.anchor.clear();
    view.load(row);
    list.ResetFromBuffer();
}

const classlib::ViewRow* highlightedRow(const classlib::BrowseList& list) {
    const int row = list.Highlight();
    // Highlight counts from 1: on a page of 10 rows, 10 reads index 9, while 0 or 11 gives
    // nullptr. The pointer refers to the page's own row, so use it before the page is refilled.
    if (row < 1 || row > static_cast<int>(list.Page().size())) return nullptr;
    return &list.Page()[static_cast<std::size_t>(row - 1)];
}

bool loadHighlighted(const classlib::BrowseList& list, classlib::ViewSource& view) {
    const classlib::ViewRow* row = highlightedRow(list);
    if (row) view.load(*row);
    return row != nullptr;
}

int fieldControl(classlib::Window& window, classlib::ControlType type, const std::string& field,
                 const std::string& prompt, const std::string& picture) {
    if (!prompt.empty()) window.add(classlib::ControlType::Prompt, "?" + field + ":Prompt", prompt);
    const int id = window.add(type, "?" + field);
    window.setUse(id, vlk02::fieldBinding(field));
    window[id].picture = picture;
    return id;
}

int tippedButton(classlib::Window& window, const char* equate, const char* text, const char* tip) {
    const int id = window.add(classlib::ControlType::Button, equate, text);
    window[id].tip = tip;
    return id;
}

// The entry is bound to the caller's string itself, so `text` must live as long as the window uses
// it.
int codeEntry(classlib::Window& window, const std::string& equate, const std::string& prompt, std::string& text) {
    window.add(classlib::ControlType::Prompt, equate + ":Prompt", prompt);
    const int id = window.add(classlib::ControlType::Entry, equate);
    window.setUse(id, classlib::UseBinding::of(text));
    window[id].picture = "@s14";
    window[id].upper = true;
    return id;
}

void editAndDelete(classlib::BrowseList& list, int change, int remove) {
    list.SetButtons(0, change, remove);
    list.UpdateProcedure = 1;
    list.Deleting = classlib::DeleteMode::Confirmed;
    // Only the answer 1 lets the delete go on; every other result counts as a refusal.
    list.ConfirmDelete = [] { return shared::FCDELETE() == 1; };
    list.HeaderSort = true;
}

int startTransaction(std::initializer_list<dict::FileAccessClass*> used) {
    std::vector<storage::KeyedFile*> files;
    for (dict::FileAccessClass* file : used) {
        // The file is opened before its KeyedFile is collected, because the transaction is started
        // on those.
        file->UseFile();
        files.push_back(file->File());
    }
    return storage::logout(std::chrono::seconds(1), files);
}

bool pickRegistered(std::string_view procedure) {
    if (!classlib::isRegistered(procedure)) {
        // The response is set as well as the return value, so a caller that reads GlobalResponse
        // also sees a cancelled look-up.
        classlib::GlobalResponse() = classlib::RequestCancelled;
        return false;
    }
    const int request = classlib::GlobalRequest();
    classlib::GlobalRequest() = classlib::SelectRecord;
    // Clearing the response keeps a completed one left by an earlier call from passing as a choice
    // when the procedure sets none.
    classlib::GlobalResponse() = 0;
    classlib::callProcedure(procedure);
    // The request is shared by all callers of the registry; left at SelectRecord, it would make
    // the caller's later code act as a look-up.
    classlib::GlobalRequest() = request;
    return classlib::GlobalResponse() == classlib::RequestCompleted;
}

namespace {
// `field` must be a label the dictionary knows and must belong to `file`: the result of findField
// is used unchecked, and its index is applied to this file's declaration.
const storage::FieldDeclaration& declared(dict::FileAccessClass& file, std::string_view field) {
    return file.Declaration().fields[static_cast<std::size_t>(dict::findField(field)->index)];
}
}  // namespace

bool fetchCode(int file, std::string_view key, std::string_view codeField, std::string_view code) {
    dict::FileAccessClass& codes = dict::access(file);
    if (codes.UseFile() != 0) return false;
    // Clearing first leaves no values of an earlier record beside the code, which matters when the
    // key has further parts.
    codes.ClearBuffer();
    classlib::ViewFile::setFieldText(declared(codes, codeField), codes.Buffer(), code);
    return fetchBy(codes, key);
}

// Nothing is read from disk here: the text comes from whatever record the thread's buffer holds,
// so call this after fetchCode and before another read of the same file.
std::string bufferText(int file, std::string_view field) {
    dict::FileAccessClass& codes = dict::access(file);
    return rt::clip(classlib::ViewFile::fieldText(declared(codes, field), codes.Buffer()));
}

std::vector<std::pair<std::string, std::string>> codeItems(int file, std::string_view key,
                                                           std::string_view codeField,
                                                           std::string_view descriptionField) {
    dict::FileAccessClass& codes = dict::access(file);
    std::vector<std::pair<std::string, std::string>> items;
    // A file that cannot be opened gives an empty list, not an error.
    if (codes.UseFile() != 0) return items;
    const auto& code = declared(codes, codeField);
    const auto& description = declared(codes, descriptionField);
    codes.ClearBuffer();
    codes.SetOrder(key.empty() ? -1 : shared::keyIndex(key));
    // The walk reads through the thread's shared buffer, so a record fetched earlier from this
    // file is no longer there afterwards.
    while (codes.TryNext() == 0)
        items.emplace_back(rt::clip(classlib::ViewFile::fieldText(description, codes.Buffer())),
                           rt::clip(classlib::ViewFile::fieldText(code, codes.Buffer())));
    return items;
}

void setDropItems(classlib::Window& window, int control, std::vector<std::pair<std::string, std::string>> items) {
    const std::string stored = rt::clip(window[control].use.get());
    // An empty value or "0" counts as nothing chosen and gets no row of its own. With items A1 and
    // B2, a stored "X7" gives X7, A1, B2, while a stored "a1" matches A1 because case is ignored.
    bool listed = stored.empty() || stored == "0";
    for (const auto& item : items)
        if (rt::equalNoCase(rt::clip(item.second), stored)) listed = true;
    if (!listed) items.insert(items.begin(), {stored, stored});
    window.setItems(control, std::move(items));
    window.display(control);
}

std::string inLanguage(std::string_view english, std::string_view afrikaans) {
    return std::string(shared::GLO().LANGUAGENO == 2 ? afrikaans : english);
}

}  // namespace vlk06
