// The restore windows' list of archives (VlkBack's and twsys's): the list
// file JwSy01 opened in the current folder (created when missing), the rows
// rebuilt with the drive row last and the first one highlighted, the row the
// user highlighted, and the drive control enabled only on the drive row.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "backup/vlkback/JwSy01.h"
#include "platform/classlib/Window.h"
#include "platform/storage/KeyedFile.h"

namespace vlkback {

class BackupList {
  public:
    explicit BackupList(classlib::Window& window) : window_(window), file_(JwSy01Declaration()) {}

    // Adds the list control with its columns; its id.
    int add();

    // The window's OpenFiles and CloseFiles. A list file that cannot be opened
    // still gives the rows; they are not written.
    void open();
    void close();

    // The archives of `folder` in name order, then `driveRow`.
    void rebuild(const std::filesystem::path& folder, const std::string& driveRow);
    // The highlighted row; none when nothing is.
    const BackupListRow* highlighted() const;
    // `drive` is enabled only while the drive row (dated 0) is highlighted.
    void enableDrive(int drive) const;

  private:
    classlib::Window& window_;
    int list_ = 0;
    storage::KeyedFile file_;
    bool opened_ = false;
    std::vector<BackupListRow> rows_;
};

}  // namespace vlkback
