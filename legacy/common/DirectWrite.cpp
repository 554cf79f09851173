/*
 * Copies the record in a file's access buffer into the storage layer's own record area, then adds
 * or puts it. UseFile has to succeed first; when it fails without leaving an error code,
 * FileNotFound is returned, so the caller still sees a failure.
 */
#include "legacy/common/DirectWrite.h"

#include <cstring>

#include "platform/storage/Errors.h"

namespace legacy {

int directAdd(dict::FileAccessClass& file) {
    if (file.UseFile()) return file.GetError() ? file.GetError() : storage::FileNotFound;
    std::memcpy(file.File()->record(), file.Buffer(), file.RecordLength());
    return file.File()->add();
}

int directPut(dict::FileAccessClass& file) {
    if (file.UseFile()) return file.GetError() ? file.GetError() : storage::FileNotFound;
    std::memcpy(file.File()->record(), file.Buffer(), file.RecordLength());
    return file.File()->put();
}

std::string lastErrorText(dict::FileAccessClass& file) {
    return file.File() ? std::string(file.File()->errorText()) : std::string();
}

}  // namespace legacy
