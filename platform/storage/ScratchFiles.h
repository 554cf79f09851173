// Files a logical thread makes for its own scratch work and removes when it
// ends (work lists, query results). Nobody reads them after a crash, so their
// writes are not synced to the disk, and their connections are never kept for
// another thread. Paths are absolute, with or without the ".tps" extension.
#pragma once

#include <string>

namespace storage {

void markScratchFile(const std::string& path);
void forgetScratchFile(const std::string& path);

}  // namespace storage
