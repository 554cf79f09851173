/*
 * Reaches record fields by label and records by key name, so that callers need no field or key
 * numbers. Labels and key names are resolved against the dictionary's declarations at run time,
 * and an unknown one throws std::logic_error. Reads work through the file's record buffer: the key
 * fields are set there first, then fetchBy reads, and a found record's fields are taken from the
 * same buffer. The remaining functions run pickers, hold files open and build views and joins from
 * labels.
 */
#include "register/RecordAccess.h"

#include <cstring>
#include <stdexcept>
#include <vector>

#include "dictionary/Vlk01.h"
#include "platform/classlib/ViewFile.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/classlib/ViewJoin.h"
#include "platform/classlib/WindowRequests.h"
#include "shared/FileListWindow.h"
#include "platform/runtime/Text.h"

namespace vlk04 {

// Compares without regard to case and without the label's prefix, so "GROUPCODEKEY" finds
// "C10:GROUPCODEKEY". The name itself must come without a prefix.
int keyIndex(const storage::FileDeclaration& declaration, std::string_view name) {
    for (std::size_t i = 0; i < declaration.keys.size(); ++i) {
        std::string_view label = declaration.keys[i].label;
        if (const auto colon = label.find(':'); colon != std::string_view::npos)
            label = label.substr(colon + 1);
        if (rt::equalNoCase(label, name)) return static_cast<int>(i);
    }
    throw std::logic_error("no key " + std::string(name) + " in " + std::string(declaration.label));
}

namespace {
struct Located {
    dict::FileAccessClass& file;
    const storage::FieldDeclaration& field;
};
Located locate(std::string_view label) {
    const auto info = dict::findField(std::string(label));
    if (!info) throw std::logic_error("no field " + std::string(label));
    dict::FileAccessClass& file = dict::access(dict::indexOf(*info->file));
    return {file, file.Declaration().fields[static_cast<std::size_t>(info->index)]};
}
}  // namespace

std::string fieldText(std::string_view label) {
    const Located at = locate(label);
    return rt::clip(classlib::ViewFile::fieldText(at.field, at.file.Buffer()));
}

void setFieldText(std::string_view label, std::string_view text) {
    const Located at = locate(label);
    classlib::ViewFile::setFieldText(at.field, at.file.Buffer(), text);
}

bool fetchBy(int file, std::string_view key) {
    dict::FileAccessClass& access = dict::access(file);
    // Any result other than 0 gives false, so a failed read looks the same as a missing record.
    return access.TryFetch(keyIndex(access.Declaration(), key)) == 0;
}

bool runPicker(const std::function<void()>& picker) {
    const int request = classlib::GlobalRequest();
    classlib::GlobalRequest() = classlib::SelectRecord;
    // Cleared first, so an earlier window's completed response can't pass for a choice when the
    // picker sets none.
    classlib::GlobalResponse() = 0;
    picker();
    classlib::GlobalRequest() = request;
    return classlib::GlobalResponse() == classlib::RequestCompleted;
}

bool lookUpWith(int formRequest, const std::function<void()>& picker) {
    // The request is tested first, so in a viewing form the picker never runs.
    return formRequest != classlib::ViewRecord && runPicker(picker);
}

// Only the span is kept, not a copy of the numbers: the caller's array must outlive this object,
// as the destructor walks it again.
OpenRelations::OpenRelations(std::span<const int> files) : files_(files) {
    for (int file : files_) dict::relate(file).Open();
}
OpenRelations::~OpenRelations() {
    for (int file : files_) dict::relate(file).Close();
}

std::unique_ptr<classlib::RelationManagerView> viewOver(int file, const std::vector<std::string>& fields) {
    std::vector<int> indexes;
    for (const std::string& label : fields) indexes.push_back(shared::fieldIndex(label));
    return std::make_unique<classlib::RelationManagerView>(dict::relate(file), indexes);
}

void addJoin(classlib::ViewJoin& join, int file, std::string_view key, int link,
             const std::vector<std::string>& fields) {
    const storage::FileDeclaration& declaration = dict::access(file).Declaration();
    classlib::ViewJoinSpec related;
    related.file = dict::access(file).File();
    related.key = keyIndex(declaration, key);
    // The join matches on the key's first component alone, so the key must have at least one.
    const int linked = declaration.keys[static_cast<std::size_t>(related.key)].components[0].field;
    related.link = {{link, linked}};
    for (const std::string& label : fields) related.fields.push_back(shared::fieldIndex(label));
    join.addJoin(std::move(related));
}

std::string lookUp(int file, std::string_view key, std::string_view keyField, std::string_view value,
                   std::string_view result) {
    const std::string typed = rt::trim(std::string(value));
    // Tested after trimming, so " 0 " also returns blank without touching the buffer.
    if (typed.empty() || typed == "0") return {};
    dict::FileAccessClass& access = dict::access(file);
    std::vector<unsigned char> kept(access.Buffer(), access.Buffer() + access.RecordLength());
    access.ClearBuffer();
    // The label picks the buffer, so `keyField` must belong to `file`; the key's other components
    // stay as ClearBuffer left them.
    setFieldText(keyField, typed);
    // The result is copied out before the old bytes return, since they overwrite the record just
    // read.
    const std::string found = fetchBy(file, key) ? fieldText(result) : std::string();
    std::memcpy(access.Buffer(), kept.data(), kept.size());
    return found;
}

}  // namespace vlk04
