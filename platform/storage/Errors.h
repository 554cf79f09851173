// Driver error codes and their texts. Every driver operation sets one of these
// codes (0 = success) for the caller to read; the managers turn them into the
// messages the user sees.
#pragma once

#include <string_view>

namespace storage {

enum Error : int {
    NoError = 0,
    FileNotFound = 2,
    PathNotFound = 3,
    TooManyOpenFiles = 4,
    AccessDenied = 5,
    NoRecord = 33,  // end of file, no further record
    RecordNotFound = 35,
    InvalidDataFile = 36,  // damaged file
    FileNotOpen = 37,
    DuplicateKey = 40,
    InvalidFileName = 45,
    KeysNeedRebuild = 46,
    InvalidStructure = 47,  // stored layout differs from the declaration, or not a data file
    TransactionLogError = 48,
    FileAlreadyOpen = 52,
    TransactionActive = 56,
    NotSupported = 80,
    ChangedByOther = 89,
    SystemError = 90,
    NoTransaction = 91,
    DiskFull = 94,
    LineTooLong = 95,  // a line of a line file longer than its record
};

// A short text (at most 32 characters) for the error; "" for 0.
std::string_view errorText(int code);

}  // namespace storage
