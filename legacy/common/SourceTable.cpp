/*
 * Builds a storage declaration from a list of columns and gives access to a single record buffer
 * by column name. The constructor fixes the layout, place ties it to a folder, and the getters and
 * setters work on whatever record the buffer holds at that moment. They reach their bytes through
 * field, which turns a name into an offset, a size and a type.
 */
#include "legacy/common/SourceTable.h"

#include <cstring>
#include <stdexcept>

#include "platform/runtime/Path.h"
#include "platform/runtime/Text.h"

namespace legacy {

SourceTable::SourceTable(std::string label, std::string prefix, std::span<const SourceColumn> columns)
    : label_(std::move(label)), prefix_(std::move(prefix)) {
    labels_.reserve(columns.size());
    names_.reserve(columns.size());
    std::uint32_t offset = 0;
    // Fields lie end to end without padding: a text column of width 6, a number and a date get
    // offsets 0, 6 and 14, and the record length is 18.
    for (const SourceColumn& c : columns) {
        labels_.push_back(prefix_ + ":" + std::string(c.name));
        storage::FieldDeclaration f;
        f.offset = offset;
        if (c.kind == 'C') {
            f.type = storage::FieldType::String;
            f.size = static_cast<std::uint32_t>(c.width);
            names_.emplace_back(c.name);
        } else if (c.kind == 'D') {
            f.type = storage::FieldType::Date;
            f.size = 4;
            names_.emplace_back(c.name);
        } else {
            f.type = storage::FieldType::Real;
            f.size = 8;
            names_.push_back(std::string(c.name) + "=N(" + std::to_string(c.width) + "." + std::to_string(c.places) +
                             ")");
        }
        offset += f.size;
        fields_.push_back(f);
    }
    // Labels and names are linked only once their vectors are full, because the declarations hold
    // views into those strings and a growing vector would move them.
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        fields_[i].label = labels_[i];
        fields_[i].name = names_[i];
        byColumn_.emplace(rt::upper(columns[i].name), i);
        columnNames_.emplace_back(columns[i].name);
    }
    buffer_.assign(offset, 0);
    declaration_.label = label_;
    declaration_.prefix = prefix_;
    declaration_.driver = storage::Driver::Clipper;
    declaration_.recordLength = offset;
    declaration_.fields = fields_;
}

void SourceTable::place(std::string_view folder, bool create, rt::ErrorClass* errors) {
    // The manager is shut before the path and flags in its declaration change, so one table object
    // can be placed again in another folder.
    file_.Kill();
    path_ = rt::joinPath(folder, label_);
    declaration_.physicalName = path_;
    declaration_.flags = create ? storage::file_flags::create : 0;
    file_.Init(&declaration_, buffer_.data(), label_, errors);
}

// The slot comes from the name's address and length: address 4096 and length 4 give 512 ^ 4 = 516,
// so slot 4. Two names that clash merely overwrite each other's slot. The text is compared too,
// because the same address may later hold another name. A name asked for in a different letter
// case fails that comparison and goes through the map each time.
const storage::FieldDeclaration& SourceTable::field(std::string_view column) const {
    // Every value is read by its column's name, many times a record.
    LookUp& last =
        recent_[(reinterpret_cast<std::uintptr_t>(column.data()) >> 3 ^ column.size()) % recent_.size()];
    if (last.text == column.data() && last.size == column.size() && columnNames_[last.index] == column)
        return fields_[last.index];
    const auto found = byColumn_.find(column);
    if (found == byColumn_.end()) throw std::logic_error("no column " + std::string(column) + " in " + label_);
    last = {column.data(), column.size(), found->second};
    return fields_[found->second];
}

std::string SourceTable::text(std::string_view column) const {
    const storage::FieldDeclaration& f = field(column);
    if (f.type == storage::FieldType::String)
        return rt::clip(std::string_view(reinterpret_cast<const char*>(buffer_.data() + f.offset), f.size));
    // A number loses its fraction, 12.7 giving "12", and a date gives its day number.
    return std::to_string(static_cast<long long>(number(column)));
}

double SourceTable::number(std::string_view column) const {
    const storage::FieldDeclaration& f = field(column);
    const unsigned char* p = buffer_.data() + f.offset;
    if (f.type == storage::FieldType::Real) {
        double v;
        // Copied rather than cast, since a text column before it can leave the field at an
        // unaligned offset.
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    if (f.type == storage::FieldType::Date) {
        std::int32_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    return 0;
}

void SourceTable::setText(std::string_view column, std::string_view value) {
    const storage::FieldDeclaration& f = field(column);
    if (f.type != storage::FieldType::String) throw std::logic_error("not a text column: " + std::string(column));
    unsigned char* p = buffer_.data() + f.offset;
    // Blanks go in first, so "AB" in a width of 4 leaves nothing of an older, longer value; text
    // beyond the width is cut.
    std::memset(p, ' ', f.size);
    std::memcpy(p, value.data(), std::min<std::size_t>(value.size(), f.size));
}

void SourceTable::setNumber(std::string_view column, double value) {
    const storage::FieldDeclaration& f = field(column);
    unsigned char* p = buffer_.data() + f.offset;
    if (f.type == storage::FieldType::Real) {
        std::memcpy(p, &value, sizeof value);
    } else if (f.type == storage::FieldType::Date) {
        // A day number is whole, so a fraction in the value is dropped.
        const auto day = static_cast<std::int32_t>(value);
        std::memcpy(p, &day, sizeof day);
    } else {
        throw std::logic_error("not a number column: " + std::string(column));
    }
}

}  // namespace legacy
