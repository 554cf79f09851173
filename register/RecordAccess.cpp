#include "register/RecordAccess.h"

#include <stdexcept>

#include "dictionary/Vlk01.h"
#include "platform/classlib/ViewFile.h"
#include "platform/runtime/Text.h"

namespace vlk04 {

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
    return access.TryFetch(keyIndex(access.Declaration(), key)) == 0;
}

}  // namespace vlk04
