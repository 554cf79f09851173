// Writing a multi-file transaction's journal (Journal.h) into its open draft
// file, for the commit alone.
#pragma once

#include <string_view>
#include <vector>

#include "platform/storage/Journal.h"

namespace storage {

// Writes exactly the bytes encodeJournal(id, entries) holds to `fd`, without
// gathering them in memory first. 0, or the errno of the write that failed.
int writeJournal(int fd, std::string_view id, const std::vector<JournalEntry>& entries);

}  // namespace storage
