// Texts of the driver errors, short enough for "Transaction Error - " + text.
#include "platform/storage/Errors.h"

namespace storage {

// Maps a driver error code to a fixed text through one switch, with a case for each code of the
// Error enum. The views refer to string literals, so they stay valid for the whole run and the
// caller frees nothing. A new code needs its own case here, with a text within the 32 characters
// the header promises.
std::string_view errorText(int code) {
    switch (code) {
    case NoError: return "";
    case FileNotFound: return "File not found";
    case PathNotFound: return "Folder not found";
    case TooManyOpenFiles: return "Too many open files";
    case AccessDenied: return "Access denied";
    case NoRecord: return "No more records";
    case RecordNotFound: return "Record not found";
    case InvalidDataFile: return "Data file is damaged";
    case FileNotOpen: return "File is not open";
    case DuplicateKey: return "Duplicate key";
    case InvalidFileName: return "Invalid file name";
    case KeysNeedRebuild: return "Keys must be rebuilt";
    case InvalidStructure: return "Invalid file structure";
    case TransactionLogError: return "Transaction could not be logged";
    case FileAlreadyOpen: return "File is already open";
    case TransactionActive: return "Transaction already active";
    case NotSupported: return "Function not supported";
    case ChangedByOther: return "Record changed by another user";
    case SystemError: return "File system error";
    case NoTransaction: return "No transaction active";
    case DiskFull: return "The disk is full";
    case LineTooLong: return "Line longer than the record";
    // Takes any int outside the enum, such as 1, so a caller still gets a text to show.
    default: return "Unknown error";
    }
}

}  // namespace storage
