/*
 * Turns a file's declaration into an SQLite table and moves records between their fixed byte image
 * and its columns. build() comes first: it checks the names, gives each element of a field in the
 * record a column, plans the indexes and composes the column lists and signatures.
 * createTableSql() and createIndexSql() then only spell out what it stored. bind() takes one
 * column's value from a record image to a statement parameter, and read() puts a result column
 * back into the image; both rely on the packed decimal helpers, which hold two digits to a byte
 * with the sign in the last half byte.
 */
#include "platform/storage/RecordLayout.h"
#include "platform/storage/TypeName.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/runtime/Text.h"

namespace storage {
namespace {

// Names go into SQL text and into the signatures, so quotes, colons, semicolons and control
// characters are refused along with the empty name. A length of exactly 100 bytes still passes.
bool usableName(std::string_view name) {
    if (name.empty() || name.size() > 100) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == '$' || c == ' '))
            return false;
    return true;
}

// Each column is NOT NULL with a default that reads as empty, so the comparisons in a key's
// emptyFilter never meet a NULL. A decimal for which scaledDecimal() holds is an integer counting
// units of its last place: 12.34 with two places is stored as 1234. Other decimals are stored as
// text, which keeps all their digits.
const char* sqlType(const Column& c) {
    if (c.text()) return "TEXT NOT NULL DEFAULT ''";
    if (c.type == FieldType::SReal || c.type == FieldType::Real) return "REAL NOT NULL DEFAULT 0";
    if ((c.type == FieldType::Decimal || c.type == FieldType::PDecimal) && !c.scaledDecimal())
        return "TEXT NOT NULL DEFAULT '0'";
    return "INTEGER NOT NULL DEFAULT 0";
}

// Copies the bytes instead of casting the pointer, because a field may start at an offset that is
// not aligned for its type. The bytes are taken in the machine's own order.
template <typename T>
T load(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <typename T>
void store(unsigned char* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

// The column's text in the record image, without its trailing blanks.
std::string_view textView(const Column& c, const unsigned char* image) {
    const char* p = reinterpret_cast<const char*>(image + c.offset);
    std::size_t n = c.width;
    if (c.type == FieldType::CString) {
        // A text that fills the whole column has no terminator, so the search stops at the
        // column's width.
        n = strnlen(p, c.width);
    } else if (c.type == FieldType::PString) {
        // The first byte holds the length. It is capped at the bytes that follow it, so a length
        // byte of 200 in a column 21 wide yields 20 characters.
        n = std::min<std::size_t>(static_cast<unsigned char>(*p), c.width - 1);
        ++p;
    }
    while (n > 0 && p[n - 1] == ' ') --n;
    // The view points into the image and is good only while the image stays in place and
    // unchanged.
    return {p, n};
}

std::string textOf(const Column& c, const unsigned char* image) {
    return std::string(textView(c, image));
}

}  // namespace

// These spellings become part of layoutSignature_: changing one changes the signature of every
// layout with a column of that type.
std::string_view typeName(FieldType t) {
    switch (t) {
    case FieldType::Byte: return "BYTE";
    case FieldType::Short: return "SHORT";
    case FieldType::UShort: return "USHORT";
    case FieldType::Long: return "LONG";
    case FieldType::ULong: return "ULONG";
    case FieldType::Date: return "DATE";
    case FieldType::Time: return "TIME";
    case FieldType::SReal: return "SREAL";
    case FieldType::Real: return "REAL";
    case FieldType::Decimal: return "DECIMAL";
    case FieldType::PDecimal: return "PDECIMAL";
    case FieldType::String: return "STRING";
    case FieldType::CString: return "CSTRING";
    case FieldType::PString: return "PSTRING";
    case FieldType::Memo: return "MEMO";
    case FieldType::Blob: return "BLOB";
    case FieldType::Group: return "GROUP";
    }
    return "?";
}

// Reads the digits as one whole number and leaves the decimal places to the caller: bytes 12 34 5D
// give -12345. A half byte above 9 counts as 0. Width must be at least 1; nine bytes (17 digits)
// fit 64 bits, while the 19 digits of ten bytes may not.
std::int64_t unpackScaled(const unsigned char* bytes, std::uint32_t width) {
    std::int64_t v = 0;
    for (std::uint32_t i = 0; i < width; ++i) {
        const unsigned hi = bytes[i] >> 4, lo = bytes[i] & 0x0F;
        v = v * 10 + (hi > 9 ? 0 : hi);
        if (i + 1 < width) v = v * 10 + (lo > 9 ? 0 : lo);
    }
    // 0B and 0D mark a negative number; every other sign value is taken as positive.
    const unsigned sign = bytes[width - 1] & 0x0F;
    return (sign == 0x0B || sign == 0x0D) ? -v : v;
}

// The reverse of unpackScaled, filled from the last byte backwards: -12345 in three bytes gives
// 5D, then 34, then 12. Digits beyond the width are dropped from the high end without notice.
void packScaled(unsigned char* bytes, std::uint32_t width, std::int64_t value) {
    const bool negative = value < 0;
    // Negated as an unsigned number, since the lowest 64-bit value has no positive counterpart in
    // the signed type.
    std::uint64_t v = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    bytes[width - 1] = static_cast<unsigned char>(((v % 10) << 4) | (negative ? 0x0D : 0x0C));
    v /= 10;
    for (int i = static_cast<int>(width) - 2; i >= 0; --i) {
        bytes[i] = static_cast<unsigned char>((v % 10) | (((v / 10) % 10) << 4));
        v /= 100;
    }
}

// Gives the number as text with exactly `places` decimals: 12 34 5D with two places becomes
// -123.45, and 00 00 5C becomes 0.05. Places must not exceed the digit count, width * 2 - 1, or
// the position of the point would wrap around.
std::string unpackText(const unsigned char* bytes, std::uint32_t width, int places) {
    std::string digits;
    for (std::uint32_t i = 0; i < width; ++i) {
        const unsigned hi = bytes[i] >> 4, lo = bytes[i] & 0x0F;
        digits += static_cast<char>('0' + (hi > 9 ? 0 : hi));
        if (i + 1 < width) digits += static_cast<char>('0' + (lo > 9 ? 0 : lo));
    }
    const unsigned sign = bytes[width - 1] & 0x0F;
    // A zero never gets a minus, whatever its sign half byte says.
    const bool negative = (sign == 0x0B || sign == 0x0D) && digits.find_first_not_of('0') != std::string::npos;
    const std::size_t point = digits.size() - static_cast<std::size_t>(places);
    std::size_t first = 0;
    while (first + 1 < point && digits[first] == '0') ++first;
    std::string out;
    if (negative) out.push_back('-');
    for (std::size_t i = point == 0 ? digits.size() : first; i < point; ++i) out.push_back(digits[i]);
    if (point == 0) out.push_back('0');
    if (places > 0) {
        out.push_back('.');
        for (std::size_t i = point; i < digits.size(); ++i) out.push_back(digits[i]);
    }
    return out;
}

// The reverse of unpackText, for text with a point and an optional leading minus. "1.239" with two
// places in three bytes gives whole 1 and fraction 23, padded to 00123 and packed as 00 12 3C:
// extra decimals are cut, not rounded.
void packText(unsigned char* bytes, std::uint32_t width, int places, const std::string& text) {
    const bool negative = !text.empty() && text[0] == '-';
    std::string whole, fraction;
    const std::size_t point = text.find('.');
    // Only digits are collected; the sign, the point and anything else are passed over. Without a
    // point all digits belong to the whole part.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (std::isdigit(static_cast<unsigned char>(text[i]))) (point != std::string::npos && i > point ? fraction : whole) += text[i];
    fraction.resize(places, '0');
    std::string digits = whole + fraction;
    // One digit fewer than there are half bytes, the last being the sign. Longer numbers lose
    // their leading digits, shorter ones get zeros in front.
    const std::size_t count = width * 2 - 1;
    if (digits.size() > count) digits = digits.substr(digits.size() - count);
    digits.insert(0, count - digits.size(), '0');
    for (std::uint32_t i = 0; i < width; ++i) {
        const unsigned hi = digits[2 * i] - '0';
        const unsigned lo = i + 1 < width ? static_cast<unsigned>(digits[2 * i + 1] - '0') : (negative ? 0x0Du : 0x0Cu);
        bytes[i] = static_cast<unsigned char>((hi << 4) | lo);
    }
}

// Can be called again for another declaration, as the lists and signatures are started afresh. On
// false `problem` says why, and unless the table name was at fault the layout is left partly
// filled, not fit for use.
bool RecordLayout::build(const FileDeclaration& file, const std::string& table, std::string& problem) {
    if (!usableName(table)) {
        problem = "unusable table name " + table;
        return false;
    }
    table_ = sqlName(table);
    recordLength_ = file.recordLength;
    columns_.clear();
    keys_.clear();
    blobFields_.clear();
    blobColumns_.clear();
    // From a declared field to its first column. Fields without a column stay at -1, which is how
    // a key that names one is caught below.
    std::vector<int> firstColumn(file.fields.size(), -1);
    for (std::size_t i = 0; i < file.fields.size(); ++i) {
        const FieldDeclaration& f = file.fields[i];
        if (f.type == FieldType::Group || f.over >= 0) continue;
        const std::string_view name = columnName(f);
        if (!usableName(name)) {
            problem = "unusable field name " + std::string(f.label);
            return false;
        }
        // Fields kept outside the record become blob columns, listed apart because they have no
        // offset in the image.
        if (!inRecord(f)) {
            blobFields_.push_back(static_cast<int>(i));
            blobColumns_.push_back(sqlName(name));
            continue;
        }
        // An array is spread over one column per element: 12 bytes with 3 elements give columns
        // with the suffixes _1 to _3, each 4 wide, at offsets 0, 4 and 8 from the field's own.
        const std::uint32_t elements = elementCount(f);
        firstColumn[i] = static_cast<int>(columns_.size());
        for (std::uint32_t e = 0; e < elements; ++e) {
            Column c{sqlName(elements == 1 ? std::string(name) : std::string(name) + "_" + std::to_string(e + 1)),
                     f.type, f.offset + e * (f.size / elements), f.size / elements, f.digits, f.places,
                     static_cast<int>(i)};
            columns_.push_back(std::move(c));
        }
    }
    // The bytes read() writes of each column: all of a text or decimal
    // column, the value's own size of a number.
    std::vector<bool> written(recordLength_, false);
    for (const Column& c : columns_) {
        const std::uint32_t fixed = fixedWidth(c.type);
        const std::uint32_t bytes = fixed ? fixed : c.width;
        for (std::uint32_t b = c.offset; b < c.offset + std::min(bytes, c.width) && b < recordLength_; ++b)
            written[b] = true;
    }
    // True when reading all columns overwrites every byte of the image, so nothing of its former
    // content can remain.
    readCoversRecord_ = std::all_of(written.begin(), written.end(), [](bool w) { return w; });
    // Bytes that belong to no column keep -1.
    columnOfByte_.assign(recordLength_, -1);
    for (std::size_t i = 0; i < columns_.size(); ++i)
        for (std::uint32_t b = columns_[i].offset; b < columns_[i].offset + columns_[i].width && b < recordLength_; ++b)
            columnOfByte_[b] = static_cast<int>(i);
    layoutSignature_.clear();
    columnList_.clear();
    placeholders_.clear();
    assignments_.clear();
    // The three lists follow the order of columns_, so with any of them parameter 1 belongs to
    // columns_[0], parameter 2 to columns_[1], and so on.
    for (const Column& c : columns_) {
        layoutSignature_ += c.name + ":" + std::string(typeName(c.type)) + ":" + std::to_string(c.width) + ":" +
                            std::to_string(c.places) + ";";
        if (!columnList_.empty()) {
            columnList_ += ", ";
            placeholders_ += ", ";
            assignments_ += ", ";
        }
        columnList_ += c.name;
        placeholders_ += "?";
        assignments_ += c.name + " = ?";
    }
    for (const std::string& b : blobColumns_) layoutSignature_ += b + ":BLOB;";

    keySignature_.clear();
    for (std::size_t k = 0; k < file.keys.size(); ++k) {
        const KeyDeclaration& key = file.keys[k];
        KeyPlan plan;
        // Drops a prefix up to the first colon. Without a colon find() gives npos, and adding 1
        // wraps to 0, which keeps the whole label.
        std::string keyName(key.label.substr(key.label.find(':') + 1));
        if (!usableName(keyName)) {
            problem = "unusable key name " + std::string(key.label);
            return false;
        }
        // SQLite keeps index names in one namespace for the whole database, so the table's name
        // goes in front to let two tables have keys of the same name.
        plan.index = sqlName(table + "." + keyName);
        plan.unique = key.isUnique();
        for (const KeyComponent& kc : key.components) {
            // For an array this is its first element's column; the other elements are not part of
            // the key.
            const int col = firstColumn[kc.field];
            if (col < 0) {
                problem = "key " + std::string(key.label) + " names a field without a column";
                return false;
            }
            plan.columns.push_back(col);
            plan.descending.push_back(kc.descending);
            const Column& c = columns_[col];
            // The KV collations are not SQLite's own: a connection must have them registered
            // before it uses these indexes. Decimals stored as text need one because plain text
            // order would put 10 before 9.
            if (c.text())
                plan.terms.push_back(c.name + (key.isNoCase() ? " COLLATE KVNOCASE" : " COLLATE KVTEXT"));
            else if (c.type == FieldType::Decimal || c.type == FieldType::PDecimal)
                plan.terms.push_back(c.scaledDecimal() ? c.name : c.name + " COLLATE KVDECIMAL");
            else
                plan.terms.push_back(c.name);
        }
        // An optional key leaves out a row only when all its components are empty, hence the OR.
        // Decimals stored as text are compared as numbers, since zero may be spelled 0 or 0.00.
        if (key.isOptional()) {
            plan.emptyFilter = "(";
            for (std::size_t j = 0; j < plan.columns.size(); ++j) {
                const Column& c = columns_[plan.columns[j]];
                if (j) plan.emptyFilter += " OR ";
                if (c.text())
                    plan.emptyFilter += c.name + " <> ''";
                else if (c.type == FieldType::Decimal || c.type == FieldType::PDecimal)
                    plan.emptyFilter += c.scaledDecimal() ? c.name + " <> 0" : "CAST(" + c.name + " AS REAL) <> 0";
                else
                    plan.emptyFilter += c.name + " <> 0";
            }
            plan.emptyFilter += ")";
        }
        // Uniqueness, terms with their collations, directions and filter all enter the signature,
        // so a change in any of them shows.
        keySignature_ += plan.index + (plan.unique ? " UNIQUE" : "") + "(";
        for (std::size_t j = 0; j < plan.terms.size(); ++j)
            keySignature_ += plan.terms[j] + (plan.descending[j] ? " DESC" : "") + ",";
        keySignature_ += ")" + plan.emptyFilter + ";";
        keys_.push_back(std::move(plan));
    }
    return true;
}

// rid, as INTEGER PRIMARY KEY, is SQLite's own row number, and ver starts at 1. Needs a successful
// build().
std::string RecordLayout::createTableSql() const {
    std::string sql = "CREATE TABLE " + table_ + " (rid INTEGER PRIMARY KEY, ver INTEGER NOT NULL DEFAULT 1";
    for (const Column& c : columns_) sql += ", " + c.name + " " + sqlType(c);
    for (const std::string& b : blobColumns_) sql += ", " + b + " BLOB NOT NULL DEFAULT x''";
    sql += ")";
    return sql;
}

std::vector<std::string> RecordLayout::createIndexSql() const {
    std::vector<std::string> out;
    for (const KeyPlan& k : keys_) {
        std::string sql = std::string("CREATE ") + (k.unique ? "UNIQUE " : "") + "INDEX " + k.index + " ON " + table_ + " (";
        for (std::size_t j = 0; j < k.terms.size(); ++j) sql += (j ? ", " : "") + k.terms[j] + (k.descending[j] ? " DESC" : "");
        sql += ")";
        // Makes it a partial index: rows that fail the filter are neither indexed nor held to its
        // uniqueness.
        if (!k.emptyFilter.empty()) sql += " WHERE " + k.emptyFilter;
        out.push_back(std::move(sql));
    }
    return out;
}

// Parameter numbers start at 1, unlike the column numbers read() takes, which start at 0. With
// inPlace, SQLite may read ASCII text straight from the image, which must then stay unchanged
// until the statement is done with it or bound anew.
void RecordLayout::bind(sqlite3_stmt* s, int i, const Column& c, const unsigned char* image,
                        bool inPlace) const {
    const unsigned char* p = image + c.offset;
    switch (c.type) {
    case FieldType::Byte: sqlite3_bind_int(s, i, *p); break;
    case FieldType::Short: sqlite3_bind_int(s, i, load<std::int16_t>(p)); break;
    case FieldType::UShort: sqlite3_bind_int(s, i, load<std::uint16_t>(p)); break;
    case FieldType::Long:
    case FieldType::Date:
    case FieldType::Time: sqlite3_bind_int(s, i, load<std::int32_t>(p)); break;
    // Bound as 64 bits: values above 2147483647 would turn negative in a 32-bit int and sort
    // before the small ones.
    case FieldType::ULong: sqlite3_bind_int64(s, i, load<std::uint32_t>(p)); break;
    case FieldType::SReal: sqlite3_bind_double(s, i, load<float>(p)); break;
    case FieldType::Real: sqlite3_bind_double(s, i, load<double>(p)); break;
    case FieldType::Decimal:
    case FieldType::PDecimal:
        if (c.scaledDecimal())
            sqlite3_bind_int64(s, i, unpackScaled(p, c.width));
        else
            bindText(s, i, unpackText(p, c.width, c.places));
        break;
    default: {
        // Plain ASCII, most text, reads the same in UTF-8: it is bound as it
        // stands in the record, without converting a copy.
        const std::string_view text = textView(c, image);
        bool ascii = true;
        for (std::size_t k = 0; k < text.size() && ascii; ++k) ascii = static_cast<unsigned char>(text[k]) < 0x80;
        if (ascii)
            sqlite3_bind_text(s, i, text.data(), static_cast<int>(text.size()),
                              inPlace ? SQLITE_STATIC : SQLITE_TRANSIENT);
        else
            bindText(s, i, rt::toUtf8(std::string(text)));
    }
    }
}

// Writes only the bytes of this column; gaps between columns keep what the caller had there.
// Numbers too large for the field are cut to its size by the casts.
void RecordLayout::read(sqlite3_stmt* s, int i, const Column& c, unsigned char* image) const {
    unsigned char* p = image + c.offset;
    switch (c.type) {
    case FieldType::Byte: *p = static_cast<unsigned char>(sqlite3_column_int(s, i)); break;
    case FieldType::Short: store<std::int16_t>(p, static_cast<std::int16_t>(sqlite3_column_int(s, i))); break;
    case FieldType::UShort: store<std::uint16_t>(p, static_cast<std::uint16_t>(sqlite3_column_int(s, i))); break;
    case FieldType::Long:
    case FieldType::Date:
    case FieldType::Time: store<std::int32_t>(p, sqlite3_column_int(s, i)); break;
    case FieldType::ULong: store<std::uint32_t>(p, static_cast<std::uint32_t>(sqlite3_column_int64(s, i))); break;
    case FieldType::SReal: store<float>(p, static_cast<float>(sqlite3_column_double(s, i))); break;
    case FieldType::Real: store<double>(p, sqlite3_column_double(s, i)); break;
    case FieldType::Decimal:
    case FieldType::PDecimal:
        if (c.scaledDecimal())
            packScaled(p, c.width, sqlite3_column_int64(s, i));
        else
            packText(p, c.width, c.places, reinterpret_cast<const char*>(sqlite3_column_text(s, i)));
        break;
    default: {
        // One call for the column, then its text and length from the value.
        sqlite3_value* value = sqlite3_column_value(s, i);
        const auto* raw = reinterpret_cast<const char*>(sqlite3_value_text(value));
        // Asked for after the text, because the byte count is that of the value's current form. A
        // NULL has no text and is read as empty.
        const std::size_t length = raw ? static_cast<std::size_t>(sqlite3_value_bytes(value)) : 0;
        bool ascii = true;
        for (std::size_t k = 0; k < length && ascii; ++k) ascii = static_cast<unsigned char>(raw[k]) < 0x80;
        std::string converted;
        std::string_view text(raw ? raw : "", length);
        if (!ascii) {
            // The limits below count bytes after this conversion, so a letter that takes two bytes
            // in UTF-8 can take one in the record. `converted` is declared outside the block
            // because the view points into it.
            converted = rt::fromUtf8(text);
            text = converted;
        }
        // Text too long for the column is cut in each of the three forms; this one fills the rest
        // with blanks.
        if (c.type == FieldType::String) {
            const std::size_t n = std::min<std::size_t>(text.size(), c.width);
            std::memcpy(p, text.data(), n);
            std::memset(p + n, ' ', c.width - n);
        } else if (c.type == FieldType::CString) {
            // One byte is held back, so there is always a terminating zero.
            const std::size_t n = std::min<std::size_t>(text.size(), c.width - 1);
            std::memset(p, 0, c.width);
            std::memcpy(p, text.data(), n);
        } else {
            // The length must fit both the column after its length byte and the single byte that
            // stores it. "abc" in a column 6 wide becomes 3, a, b, c and two blanks.
            const std::size_t n = std::min<std::size_t>({text.size(), std::size_t{c.width} - 1, std::size_t{255}});
            std::memset(p, ' ', c.width);
            *p = static_cast<unsigned char>(n);
            std::memcpy(p + 1, text.data(), n);
        }
    }
    }
}

// Tests in the record image what emptyFilter tests in SQL. Text made up of blanks alone counts as
// empty.
bool RecordLayout::empty(const Column& c, const unsigned char* image) const {
    if (c.text()) return textOf(c, image).empty();
    const unsigned char* p = image + c.offset;
    switch (c.type) {
    case FieldType::SReal: return load<float>(p) == 0;
    case FieldType::Real: return load<double>(p) == 0;
    case FieldType::Decimal:
    case FieldType::PDecimal:
        // Shifts the sign out of the last byte, so 00 00 0C and 00 00 0D are both zero.
        for (std::uint32_t b = 0; b < c.width; ++b)
            if ((b + 1 < c.width ? p[b] : p[b] >> 4) & 0xFF) return false;
        return true;
    default:
        for (std::uint32_t b = 0; b < c.width; ++b)
            if (p[b]) return false;
        return true;
    }
}

}  // namespace storage
