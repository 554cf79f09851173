// dBase tables of an earlier product, read in file order. The file is the
// declared name with ".dbf" added when it has no extension, found without
// regard to case. Columns are matched to fields by name (the field's
// external name up to any "=", else its name without prefix):
//   C(n)    into a text field, blank padded or cut
//   N, F    into a numeric field (REAL, SREAL, LONG ...) at its value
//   D       into a text field as "yyyymmdd", or into a LONG/DATE field as a day number
//   L       into a BYTE field, 1 for T/Y
// Text is converted from the table's code page (byte 29 of the header: 1 =
// 437, 2 = 850, 3 or 0x57 = Windows-1252; unknown = 850). Deleted records are
// skipped. Fields without a column stay as clearRecord() leaves them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/storage/Declaration.h"
#include "platform/storage/Errors.h"

namespace storage {

class DbaseTable {
public:
    explicit DbaseTable(const FileDeclaration& declaration);
    DbaseTable(const DbaseTable&) = delete;
    DbaseTable& operator=(const DbaseTable&) = delete;
    ~DbaseTable();

    unsigned char* record() { return buffer_.data(); }
    void clearRecord();
    int error() const { return error_; }
    std::string_view errorText() const { return storage::errorText(error_); }
    bool isOpen() const { return file_ != nullptr; }

    int open();
    // An empty table with a column for each field (text C(n), DATE D, numbers
    // N as their external definition "NAME=N(4.0)" gives, else N(19.4)).
    int create();
    int close();
    int set();
    int next();
    long records();  // records not deleted

private:
    struct Column {
        std::string name;
        char type;
        std::uint32_t offset, length;
        int field;  // declared field, -1 when none matches
    };
    int fail(int code) { return error_ = code; }
    int ok() { return error_ = NoError; }
    std::string path() const;
    void store(const Column& c, const char* raw);

    const FileDeclaration& declaration_;
    std::vector<unsigned char> buffer_;
    int error_ = NoError;
    std::FILE* file_ = nullptr;
    std::vector<Column> columns_;
    std::uint32_t headerLength_ = 0, recordLength_ = 0, recordCount_ = 0, nextRecord_ = 0;
    std::string codePage_;
};

}  // namespace storage
