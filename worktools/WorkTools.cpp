// The pieces the herd work tools share.
#include "worktools/WorkTools.h"

#include "dictionary/Vlk01Access.h"
#include "dictionary/Dictionary.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/ViewFile.h"
#include "platform/classlib/Window.h"
#include "platform/runtime/Text.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/storage/Errors.h"
#include "platform/storage/Transaction.h"
#include "shared/FileListWindow.h"
#include "shared/Globals.h"
#include "shared/StraightWrite.h"

namespace vlk06 {

std::unique_ptr<classlib::RelationManagerView> fileView(int file, const std::vector<std::string>& fields) {
    std::vector<int> indexes;
    for (const std::string& label : fields) indexes.push_back(shared::fieldIndex(label));
    return std::make_unique<classlib::RelationManagerView>(dict::relate(file), indexes);
}

void showAtBuffer(classlib::BrowseList& list, classlib::ViewSource& view) {
    classlib::ViewRow row = view.current();
    row.anchor.clear();
    view.load(row);
    list.ResetFromBuffer();
}

bool pickRegistered(std::string_view procedure) {
    if (!classlib::isRegistered(procedure)) {
        classlib::GlobalResponse() = classlib::RequestCancelled;
        return false;
    }
    const int request = classlib::GlobalRequest();
    classlib::GlobalRequest() = classlib::SelectRecord;
    classlib::GlobalResponse() = 0;
    classlib::callProcedure(procedure);
    classlib::GlobalRequest() = request;
    return classlib::GlobalResponse() == classlib::RequestCompleted;
}

namespace {
const storage::FieldDeclaration& declared(dict::FileAccessClass& file, std::string_view field) {
    return file.Declaration().fields[static_cast<std::size_t>(dict::findField(field)->index)];
}
}  // namespace

bool fetchCode(int file, std::string_view key, std::string_view codeField, std::string_view code) {
    dict::FileAccessClass& codes = dict::access(file);
    if (codes.UseFile() != 0) return false;
    codes.ClearBuffer();
    classlib::ViewFile::setFieldText(declared(codes, codeField), codes.Buffer(), code);
    return fetchBy(codes, key);
}

std::string bufferText(int file, std::string_view field) {
    dict::FileAccessClass& codes = dict::access(file);
    return rt::clip(classlib::ViewFile::fieldText(declared(codes, field), codes.Buffer()));
}

std::vector<std::pair<std::string, std::string>> codeItems(int file, std::string_view key,
                                                           std::string_view codeField,
                                                           std::string_view descriptionField) {
    dict::FileAccessClass& codes = dict::access(file);
    std::vector<std::pair<std::string, std::string>> items;
    if (codes.UseFile() != 0) return items;
    const auto& code = declared(codes, codeField);
    const auto& description = declared(codes, descriptionField);
    codes.ClearBuffer();
    codes.SetOrder(key.empty() ? -1 : shared::keyIndex(key));
    while (codes.TryNext() == 0)
        items.emplace_back(rt::clip(classlib::ViewFile::fieldText(description, codes.Buffer())),
                           rt::clip(classlib::ViewFile::fieldText(code, codes.Buffer())));
    return items;
}

void setDropItems(classlib::Window& window, int control, std::vector<std::pair<std::string, std::string>> items) {
    const std::string stored = rt::clip(window[control].use.get());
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
