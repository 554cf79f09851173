// How a declared record maps to the columns of its table: one column per
// record-level field or array element (GROUP members have their own columns,
// OVER fields share the bytes of another and have none), with
//   integers, DATE, TIME         INTEGER
//   SREAL, REAL                  REAL
//   DECIMAL(d,p), d <= 18        INTEGER holding value * 10^p (exact, ordered)
//   DECIMAL(d,p), d > 18         TEXT, the plain decimal ("-123.45"), keyed by
//                                value through the collation KVDECIMAL
//   STRING, CSTRING, PSTRING     TEXT in UTF-8, trailing blanks clipped
//   MEMO, BLOB                   BLOB beside the record
// plus the row id (`rid`, which also gives file order and the order among
// equal keys) and the row version (`ver`, raised by every rewrite).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/storage/Connection.h"
#include "platform/storage/Declaration.h"

namespace storage {

struct Column {
    std::string name;        // quoted SQL name
    FieldType type;
    std::uint32_t offset;    // in the record image
    std::uint32_t width;     // bytes of this element
    std::uint8_t digits, places;
    int field;               // index of the declared field
    bool text() const { return type == FieldType::String || type == FieldType::CString || type == FieldType::PString; }
    bool scaledDecimal() const { return (type == FieldType::Decimal || type == FieldType::PDecimal) && digits <= 18; }
};

struct KeyPlan {
    std::string index;             // quoted index name
    std::vector<int> columns;      // indexes into RecordLayout::columns
    std::vector<bool> descending;
    std::vector<std::string> terms;  // "col", "col COLLATE KVNOCASE", "col COLLATE KVDECIMAL" (long decimals)
    std::string emptyFilter;       // for optional keys: "(c1 <> '' OR c2 <> 0)", else empty
    bool unique = false;
};

class RecordLayout {
public:
    // Fails (returns false, sets `problem`) when a name is unusable in SQL.
    bool build(const FileDeclaration& file, const std::string& table, std::string& problem);

    const std::string& table() const { return table_; }  // quoted
    const std::vector<Column>& columns() const { return columns_; }
    const std::vector<KeyPlan>& keys() const { return keys_; }
    std::uint32_t recordLength() const { return recordLength_; }
    const std::vector<int>& blobFields() const { return blobFields_; }
    const std::vector<std::string>& blobColumns() const { return blobColumns_; }  // quoted, same order

    // Canonical descriptions stored in the file and compared on open.
    const std::string& layoutSignature() const { return layoutSignature_; }
    const std::string& keySignature() const { return keySignature_; }

    std::string createTableSql() const;
    std::vector<std::string> createIndexSql() const;
    // "c1, c2, ..." and "?, ?, ..." in column order.
    const std::string& columnList() const { return columnList_; }
    const std::string& placeholders() const { return placeholders_; }
    const std::string& assignments() const { return assignments_; }  // "c1 = ?, c2 = ?"

    // Binds column c's value taken from the record image at parameter index
    // i. `inPlace`: the image stays as it is, where it is, until the statement
    // has run and is bound anew, so text is bound where it lies, not copied.
    void bind(sqlite3_stmt* s, int i, const Column& c, const unsigned char* image, bool inPlace = false) const;
    // Stores column value into the record image.
    void read(sqlite3_stmt* s, int i, const Column& c, unsigned char* image) const;
    // Whether the column's value in the image is empty (blank text, zero).
    bool empty(const Column& c, const unsigned char* image) const;
    // Whether reading every column writes every byte of the record (no
    // bytes of the record lie outside the columns).
    bool readCoversRecord() const { return readCoversRecord_; }
    // The column holding the record's byte at `offset`, -1 for none.
    int columnAt(std::uint32_t offset) const { return offset < columnOfByte_.size() ? columnOfByte_[offset] : -1; }

private:
    std::string table_;
    std::vector<Column> columns_;
    std::vector<KeyPlan> keys_;
    std::vector<int> blobFields_;
    std::vector<std::string> blobColumns_;
    std::uint32_t recordLength_ = 0;
    bool readCoversRecord_ = false;
    std::vector<int> columnOfByte_;
    std::string layoutSignature_, keySignature_, columnList_, placeholders_, assignments_;
};

// Packed BCD (sign in the low nibble of the last byte, 0xB/0xD negative) to
// and from a scaled integer, and to and from plain decimal text.
std::int64_t unpackScaled(const unsigned char* bytes, std::uint32_t width);
void packScaled(unsigned char* bytes, std::uint32_t width, std::int64_t value);
std::string unpackText(const unsigned char* bytes, std::uint32_t width, int places);
void packText(unsigned char* bytes, std::uint32_t width, int places, const std::string& text);

}  // namespace storage
