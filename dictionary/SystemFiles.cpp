#include "dictionary/SystemFiles.h"

#include "dictionary/Dictionary.h"
#include "platform/storage/PathLookup.h"

namespace dict {

bool isDeletedDataSet(const JWS90Record& dataSet) { return dataSet.POSTCODE.clippedView() == deletedDataSetMark; }

void markDataSetDeleted(JWS90Record& dataSet) { dataSet.POSTCODE = deletedDataSetMark; }

std::filesystem::path exportLinesFile() {
    return storage::lookUpPath(std::string(declarationFor(file::JWA90).physicalName));
}

std::error_code putExportInPlace(const std::filesystem::path& written, const std::filesystem::path& target) {
    std::error_code error;
    if (std::filesystem::equivalent(written, target, error)) return {};
    error.clear();
    // A rename replaces the target in one step on the same file system.
    std::filesystem::rename(written, target, error);
    if (!error) return {};
    // Across file systems: copy beside the target first, then swap it in.
    error.clear();
    std::filesystem::path staging = target;
    staging += ".partial";
    std::filesystem::copy_file(written, staging, std::filesystem::copy_options::overwrite_existing, error);
    if (error) return error;
    std::filesystem::rename(staging, target, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(staging, ignored);
        return error;
    }
    std::filesystem::remove(written, error);
    return error;
}

}  // namespace dict
