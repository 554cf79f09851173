// dBase tables of an earlier product, read in file order. The file is the
// declared name with ".dbf" added when it has no extension, found without
// regard to case. Columns are matched to fields by name (the field's
// external name up to any "=", else its name without prefix):
//   C(n)    into a text field, blank padded or cut (n up to 65535: a column
//           longer than 255 keeps its high length byte in the decimals byte)
//   N, F    into a numeric field (REAL, SREAL, LONG ...) at its value, read
//           the same whatever the process's locale
//   D       into a text field as "yyyymmdd", or into a LONG/DATE field as a day number
//   L       into a BYTE field, 1 for T/Y
// Text is converted from the table's code page (byte 29 of the header: 1 =
// 437, 2 = 850, 3 or 0x57 = Windows-1252; unknown = 850). Deleted records are
// skipped. Fields without a column stay as clearRecord() leaves them.
//
// Damaged input never stops the reading: a number column holding text that
// is no number reads as 0, a date that is not eight digits of a real date as
// 0, a record with a deletion flag other than blank or "*" is skipped, and a
// table that ends before the record count of its header ends there. Each is
// kept as a diagnostic for the caller to list.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/storage/Declaration.h"
#include "platform/storage/Errors.h"

namespace storage {

struct DbaseDiagnostic {
    enum class Kind { NotANumber, NotADate, DeletionFlag, ShortTable };
    Kind kind;
    std::uint32_t record;  // 1-based place of the record in the table
    std::string column;    // empty for a whole record or the table
    std::string text;      // the value as it stands in the table
};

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
    // Appends the record in the buffer (text blank padded, numbers right
    // aligned at their width and places, dates as yyyymmdd, logicals T/F)
    // and brings the header's count and date up to date.
    int add();

    // What the reads since open() found wrong, in the order found.
    const std::vector<DbaseDiagnostic>& diagnostics() const { return diagnostics_; }

private:
    struct Column {
        std::string name;
        char type;
        std::uint32_t offset, length;
        int places;
        int field;  // declared field, -1 when none matches
    };
    int fail(int code) { return error_ = code; }
    int ok() { return error_ = NoError; }
    std::string path() const;
    void store(const Column& c, const char* raw);
    void format(const Column& c, char* raw) const;
    void note(DbaseDiagnostic::Kind kind, const Column* c, std::string text);

    const FileDeclaration& declaration_;
    std::vector<unsigned char> buffer_;
    int error_ = NoError;
    std::FILE* file_ = nullptr;
    bool writable_ = false;
    std::string path_;
    std::vector<Column> columns_;
    std::uint32_t headerLength_ = 0, recordLength_ = 0, recordCount_ = 0, nextRecord_ = 0;
    std::string codePage_;
    std::vector<DbaseDiagnostic> diagnostics_;
};

}  // namespace storage
