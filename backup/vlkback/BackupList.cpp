// The restore windows' list of archives; see BackupList.h.
#include "backup/vlkback/BackupList.h"

namespace vlkback {

int BackupList::add() {
    list_ = window_.add(classlib::ControlType::List, "?List");
    window_.setFormat(list_, kBackupListFormat);
    return list_;
}

// A missing file is created and opened again, and the second open decides. If creating fails, rc
// keeps FileNotFound and rebuild works without the file.
void BackupList::open() {
    int rc = file_.open();
    if (rc == storage::FileNotFound && file_.create() == 0) rc = file_.open();
    opened_ = rc == 0;
}

void BackupList::close() {
    if (file_.isOpen()) file_.close();
}

void BackupList::rebuild(const std::filesystem::path& folder, const std::string& driveRow) {
    std::vector<classlib::ListRow> rows;
    rows_ = rebuildBackupList(opened_ ? &file_ : nullptr, folder, driveRow, rows);
    window_.setRows(list_, std::move(rows));
    window_.setSelection(list_, 1);
}

// Selections count from 1, so 1 is rows_[0]; 0 or a number past the end gives null. The pointer
// leads into rows_ and is invalid after the next rebuild.
const BackupListRow* BackupList::highlighted() const {
    const int selection = window_[list_].selection;
    if (selection < 1 || selection > static_cast<int>(rows_.size())) return nullptr;
    return &rows_[static_cast<std::size_t>(selection - 1)];
}

void BackupList::enableDrive(int drive) const {
    const BackupListRow* row = highlighted();
    window_.disable(drive, row && row->date != 0);
}

}  // namespace vlkback
