// The backup-list work file JwSy01: the archives of the data folder and an
// "Ext drive" row, rebuilt each time the restore window opens. A keyed file
// "JWSY01" in the current folder, no keys, read in record order.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime/FixedString.h"
#include "platform/classlib/Window.h"
#include "platform/runtime/Path.h"
#include "platform/storage/Declaration.h"

namespace storage {
class KeyedFile;
}

namespace vlkback {

#pragma pack(push, 1)
struct JWSY01Record {
    std::uint16_t BACKUPNUMBER;
    rt::FixedString<13> BACKUPNAME;
    std::int32_t BACKUPDATE;
    std::int32_t BACKUPTIME;
    std::int32_t SIZE;
};
#pragma pack(pop)
static_assert(sizeof(JWSY01Record) == 27);

const storage::FileDeclaration& JwSy01Declaration();

// The list's columns "#", "Backup File", "Date", "Time" and "Size".
extern const char* const kBackupListFormat;

// Rebuilds the list: the "*.Zip" archives of `folder` in name order, then
// one row named `extraRow` with date, time and size 0; written into `file`
// when it is open, and returned as the list's rows.
struct BackupListRow {
    std::string name;  // in full, also when the list shows it cut
    long date = 0;
};
std::vector<BackupListRow> rebuildBackupList(storage::KeyedFile* file, const std::filesystem::path& folder,
                                             const std::string& extraRow, std::vector<classlib::ListRow>& rows);

}  // namespace vlkback
