// A dBase table of an earlier herd product, as the converters declare it: its
// columns in the table's order, each a field of the table's prefix, read in
// file order through a file manager of its own. Character columns are text of
// their width, numbers are REAL (the column's form kept in the field's
// external name, "NAME=N(6.0)"), real dBase dates are DATE day numbers. The
// table is found by absolute name in the folder it was exported to and is
// never created there: a missing table is an open failure its caller lists.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "legacy/common/NoCaseKey.h"
#include "platform/classlib/FileManager.h"
#include "platform/runtime/ErrorClass.h"
#include "platform/storage/Declaration.h"

namespace legacy {

struct SourceColumn {
    std::string_view name;  // the dBase column name, at most 10 characters
    char kind;              // 'C' text, 'N' number, 'D' dBase date
    int width;
    int places = 0;
};

class SourceTable {
public:
    // label: the table's name ("CONB11"); prefix: its fields' prefix ("CONB").
    SourceTable(std::string label, std::string prefix, std::span<const SourceColumn> columns);
    SourceTable(const SourceTable&) = delete;
    SourceTable& operator=(const SourceTable&) = delete;

    const std::string& label() const { return label_; }
    // The table's name in folder; create lets a fixture or benchmark make it.
    void place(std::string_view folder, bool create, rt::ErrorClass* errors);
    const std::string& path() const { return path_; }
    const storage::FileDeclaration& declaration() const { return declaration_; }
    classlib::FileManager& file() { return file_; }
    unsigned char* buffer() { return buffer_.data(); }

    // The value of a column in the buffer: text without trailing blanks, a
    // number or a day number; an unknown column is a programming error.
    std::string text(std::string_view column) const;
    double number(std::string_view column) const;
    void setText(std::string_view column, std::string_view value);
    void setNumber(std::string_view column, double value);

private:
    const storage::FieldDeclaration& field(std::string_view column) const;

    std::string label_, prefix_, path_;
    std::vector<std::string> labels_, names_;  // storage the declaration's views point at
    std::vector<storage::FieldDeclaration> fields_;
    // Each field by its column's name, found whatever the letter case.
    std::unordered_map<std::string, std::size_t, NoCaseHash, NoCaseEqual> byColumn_;
    // The columns' names as declared, and the last look-ups by where the
    // name asked for lay: a caller names the same columns from the same
    // texts record after record, and a name found there is checked against
    // the column's before it is taken.
    std::vector<std::string> columnNames_;
    struct LookUp {
        const char* text = nullptr;
        std::size_t size = 0, index = 0;
    };
    mutable std::array<LookUp, 256> recent_{};
    storage::FileDeclaration declaration_;
    std::vector<unsigned char> buffer_;
    classlib::FileManager file_;
};

}  // namespace legacy
