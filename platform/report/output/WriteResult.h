// What a writer reports: the full name of the file and whether it was
// written. A failed write never reports the name as made; its message says
// what went wrong.
#pragma once

#include <string>
#include <vector>

#include "platform/report/PageFile.h"
#include "platform/report/PageGrid.h"

namespace report {

enum class WriteError { None, NoPages, PageUnreadable, CannotWrite };

struct WriteResult {
    WriteError error = WriteError::None;
    std::string fileName;
    std::string message;  // empty on success

    bool ok() const noexcept { return error == WriteError::None; }
};

WriteResult writeFailure(WriteError error, const std::string& fileName, std::string detail = {});

// Writes the bytes as fileName. A file that could not be opened is left as
// it was; one that failed part-way is removed, never left half written.
WriteResult writeFileBytes(const std::string& fileName, const char* data, std::size_t size);

// Reads every page of the queue; a page that cannot be read fails the
// output rather than leaving a page out of it without a word.
bool loadPages(const PageQueue& queue, std::vector<Page>& pages, WriteResult& result);
// The pages and their cell grid, for the editable outputs.
bool loadPageGrid(const PageQueue& queue, std::vector<Page>& pages, PageGrid& grid, WriteResult& result);

}  // namespace report
