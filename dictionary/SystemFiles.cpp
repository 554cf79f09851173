/*
 * Keeps a data set's deletion mark in its postcode field, finds the calling thread's export line
 * file through its declaration, and moves a finished export over its target.
 */
#include "dictionary/SystemFiles.h"

#include "dictionary/Dictionary.h"
#include "platform/runtime/Path.h"
#include "platform/storage/PathLookup.h"

namespace dict {

bool isDeletedDataSet(const JWS90Record& dataSet) {
    return dataSet.POSTCODE.clippedView() == deletedDataSetMark;
}

void markDataSetDeleted(JWS90Record& dataSet) {
    // Changes only the record in memory and overwrites its postcode.
    dataSet.POSTCODE = deletedDataSetMark;
}

std::filesystem::path exportLinesFile() {
    return storage::lookUpPath(std::string(declarationFor(file::JWA90).physicalName));
}

std::error_code putExportInPlace(const std::filesystem::path& written, const std::filesystem::path& target) {
    return rt::replaceFile(written, target);
}

}  // namespace dict
