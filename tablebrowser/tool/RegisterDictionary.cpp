// RegisterDictionary: fills the table browser's run-time dictionary with every
// data file of the system and every field of its record, then sorts the files
// by label. Labels, descriptions, prefixes, drivers, the fields' layout-case
// names and their display pictures are the dictionary's registration data
// (kept in the schema), so a field added to a layout is registered without a
// change here. A photo or memo beside the record is no field of it and is not
// registered; an alias registers its base file's fields under its own label.
#include "tablebrowser/tool/RegisterDictionary.h"

#include "dictionary/Dictionary.h"
#include "dictionary/Registration.h"
#include "platform/storage/TypeName.h"

namespace tablebrowser {

void RegisterDictionary(PRODICTIONARYCLASS& dictionary) {
    for (const dict::FileInfo& info : dict::files()) {
        const dict::FileRegistration& file = dict::registration(info);
        dictionary.ADDFILE(file.label, file.description, file.prefix, file.driver);
        const auto& fields = info.declaration->fields;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (!storage::inRecord(fields[i])) continue;
            dictionary.ADDFIELD(file.fieldNames[i], fields[i].description, storage::typeName(fields[i].type),
                                fields[i].picture);
        }
    }
    dictionary.sortByLabel();
}

}  // namespace tablebrowser
