/*
 * Shared ground of the writers: building failure results, writing finished bytes to disk and
 * loading queued pages. The loaders return false and fill in the result on failure, taking the
 * file name from it, so the caller sets result.fileName first; on success they leave the result
 * unchanged.
 */
#include "platform/report/output/WriteResult.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/runtime/Text.h"

namespace report {

// The detail goes in brackets before the full stop, as in "A page of the report could not be read
// (name)."
WriteResult writeFailure(WriteError error, const std::string& fileName, std::string detail) {
    WriteResult result;
    result.error = error;
    result.fileName = fileName;
    switch (error) {
        case WriteError::None: break;
        case WriteError::NoPages: result.message = "No pages selected"; break;
        case WriteError::PageUnreadable: result.message = "A page of the report could not be read"; break;
        case WriteError::CannotWrite: result.message = "The file " + fileName + " could not be written"; break;
    }
    if (!detail.empty()) result.message += " (" + detail + ")";
    result.message += ".";
    return result;
}

WriteResult writeFileBytes(const std::string& fileName, const char* data, std::size_t size) {
    std::FILE* file = std::fopen(fileName.c_str(), "wb");
    if (file == nullptr) return writeFailure(WriteError::CannotWrite, fileName, std::strerror(errno));
    const bool written = std::fwrite(data, 1, size, file) == size;
    // Kept now, because fclose may change errno.
    const int error = written ? 0 : errno;
    // Buffered data may reach the disk only at fclose, so a full disk can first show up here. The
    // partial file is then removed.
    if (std::fclose(file) != 0 || !written) {
        std::remove(fileName.c_str());
        return writeFailure(WriteError::CannotWrite, fileName, std::strerror(error != 0 ? error : errno));
    }
    WriteResult result;
    result.fileName = fileName;
    return result;
}

// Pages are appended in queue order. On an unreadable page, those loaded before it stay in the
// vector.
bool loadPages(const PageQueue& queue, std::vector<Page>& pages, WriteResult& result) {
    if (queue.empty()) {
        result = writeFailure(WriteError::NoPages, result.fileName);
        return false;
    }
    pages.reserve(queue.size());
    for (const std::string& file : queue) {
        auto page = readPageFile(rt::clip(file));
        if (!page) {
            result = writeFailure(WriteError::PageUnreadable, result.fileName, rt::clip(file));
            return false;
        }
        pages.push_back(std::move(*page));
    }
    return true;
}

// The grid is built from the whole set of pages, so it is assigned only once all of them have
// loaded.
bool loadPageGrid(const PageQueue& queue, std::vector<Page>& pages, PageGrid& grid, WriteResult& result) {
    if (!loadPages(queue, pages, result)) return false;
    grid = buildGrid(pages);
    return true;
}

}  // namespace report
