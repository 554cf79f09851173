// A lean pass over a data file for counts and tables read once: every record
// of one key (an optional key leaves out those whose key fields are all
// blank), in no particular order, read in one statement that fetches only the
// named fields. Whole records would cost most of the time of a herd-wide
// count. The file's buffer, order and position stay as they are.
#pragma once

#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dictionary/Vlk01.h"
#include "platform/storage/KeyedFile.h"
#include "shared/FileListWindow.h"
#include "shared/StraightWrite.h"

namespace shared {

// Hands `each` a record of the file's type holding the named fields
// ("C10:SEX" ...), the rest blank, for the records whose first
// `rangeComponents` key components equal those in the file's buffer now.
// 0, or the file's error.
template <class Record, class Each>
int leanPass(dict::FileAccessClass& file, std::string_view key, int rangeComponents,
             std::initializer_list<const char*> fields, Each&& each) {
    std::vector<int> indexes;
    for (const char* label : fields) indexes.push_back(fieldIndex(label));
    if (int rc = file.UseFile()) return rc;  // an open file manager opens its file at first use
    storage::KeyedFile* driver = file.File();
    if (!driver) return storage::FileNotOpen;
    // The range is taken from a copy: the pass leaves the buffer as it was.
    const std::vector<unsigned char> range(file.Buffer(), file.Buffer() + file.RecordLength());
    return driver->scan(keyIndex(key), range.data(), rangeComponents, nullptr, indexes,
                        [&](const unsigned char* image) {
                            Record record;
                            std::memcpy(&record, image, sizeof record);
                            each(static_cast<const Record&>(record));
                        });
}

// The same with the range taken from `range` (a record of the file's type),
// for a look-up that leaves the file's buffer alone too.
template <class Record, class Each>
int leanPass(dict::FileAccessClass& file, std::string_view key, const Record& range, int rangeComponents,
             std::initializer_list<const char*> fields, Each&& each) {
    std::vector<int> indexes;
    for (const char* label : fields) indexes.push_back(fieldIndex(label));
    if (int rc = file.UseFile()) return rc;
    storage::KeyedFile* driver = file.File();
    if (!driver) return storage::FileNotOpen;
    return driver->scan(keyIndex(key), reinterpret_cast<const unsigned char*>(&range), rangeComponents,
                        nullptr, indexes, [&](const unsigned char* image) {
                            Record record;
                            std::memcpy(&record, image, sizeof record);
                            each(static_cast<const Record&>(record));
                        });
}

// Every record of the key.
template <class Record, class Each>
int leanPass(dict::FileAccessClass& file, std::string_view key, std::initializer_list<const char*> fields,
             Each&& each) {
    return leanPass<Record>(file, key, 0, fields, std::forward<Each>(each));
}

}  // namespace shared
