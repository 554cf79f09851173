/*
 * Declares the list's work file and fills both it and the window's rows from one directory
 * listing. rebuildBackupList reads the archives, appends the extra row, writes all of them to the
 * file if it is open, and then builds the display rows and the returned rows side by side. The
 * file is a copy only: nothing here reads it back, so the list is complete without it.
 */
#include "backup/vlkback/JwSy01.h"

#include <algorithm>

#include "platform/runtime/Text.h"
#include "platform/storage/KeyedFile.h"

namespace vlkback {

namespace {

using storage::FieldDeclaration;
using storage::FieldType;

// Offsets and sizes have to match the packed JWSY01Record, because records are filled through that
// struct. Each offset is the previous one plus its size: 0+2=2, 2+13=15, 15+4=19, 19+4=23, and
// 23+4=27 is the record length.
constexpr FieldDeclaration jwsy01Fields[] = {
    {.label = "S01:BACKUPNUMBER", .type = FieldType::UShort, .offset = 0, .size = 2, .picture = "@n3"},
    {.label = "S01:BACKUPNAME", .type = FieldType::String, .offset = 2, .size = 13, .picture = "@s13"},
    {.label = "S01:BACKUPDATE", .type = FieldType::Long, .offset = 15, .size = 4, .picture = "@d17b"},
    {.label = "S01:BACKUPTIME", .type = FieldType::Long, .offset = 19, .size = 4, .picture = "@T1b"},
    {.label = "S01:SIZE", .type = FieldType::Long, .offset = 23, .size = 4, .picture = "@n-14b"},
};

}  // namespace

const storage::FileDeclaration& JwSy01Declaration() {
    static const storage::FileDeclaration declaration{
        .label = "JWSY01",
        .prefix = "S01",
        .managerLabel = "JwSy01",
        .physicalName = "JWSY01",
        .flags = storage::file_flags::create | storage::file_flags::threadedBuffer,
        .recordLength = 27,
        .fields = jwsy01Fields,
    };
    return declaration;
}

// The pictures between the "@" signs repeat those of the field table, column by column; change
// them together.
const char* const kBackupListFormat =
    "16R(2)|M~#~L@n3@60L(2)|M~Backup File~L@s13@52R(2)|M~Date~L@d17b@"
    "30R(2)|M~Time~L@T1b@56R(2)|M~Size~L@n-14b@";

std::vector<BackupListRow> rebuildBackupList(storage::KeyedFile* file, const std::filesystem::path& folder,
                                             const std::string& extraRow, std::vector<classlib::ListRow>& rows) {
    auto entries = rt::listDirectory(rt::joinPath(rt::fromUtf8(folder.string()), "*.Zip"));
    rt::DirectoryEntry extra;
    extra.name = extraRow;
    entries.push_back(extra);
    if (file && file->isOpen()) {
        // The old records go first, so archives deleted since the last rebuild do not linger.
        file->eraseAll();
        // Views the file's own record buffer as the struct: assigning a member fills the buffer
        // that add then writes.
        auto& record = *reinterpret_cast<JWSY01Record*>(file->record());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            file->clearRecord();
            record.BACKUPNUMBER = static_cast<std::uint16_t>(i + 1);
            record.BACKUPNAME = entries[i].name;
            record.BACKUPDATE = entries[i].date;
            record.BACKUPTIME = entries[i].time;
            // The field is a signed 32-bit number, so a 3,000,000,000-byte archive is stored as
            // 2,147,483,647. The row on screen below gets the full size.
            record.SIZE = static_cast<std::int32_t>(std::min<std::int64_t>(entries[i].size, INT32_MAX));
            file->add();
        }
    }
    std::vector<BackupListRow> listed;
    rows.clear();
    // Both lists grow in step, so selection n on screen belongs to listed[n - 1];
    // BackupList::highlighted relies on this.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        rows.push_back({{std::to_string(i + 1), entry.name, std::to_string(entry.date), std::to_string(entry.time),
                         std::to_string(entry.size)}});
        listed.push_back({entry.name, entry.date});
    }
    return listed;
}

}  // namespace vlkback
