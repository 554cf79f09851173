// Files a logical thread makes for its own scratch work (work lists, query
// results), emptied or removed when it ends. Nobody reads them after a crash,
// so their writes are not synced to the disk. Paths are absolute, with or
// without the ".tps" extension.
#pragma once

#include <string>

namespace storage {

void markScratchFile(const std::string& path);
void forgetScratchFile(const std::string& path);

}  // namespace storage
