// Reads and appends dBase III records. Every length and offset taken from the
// file is checked against the file before it is used, so a damaged or hostile
// table gives an error or diagnostics, never a read outside its buffers.
#include "platform/storage/DbaseTable.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "platform/runtime/Date.h"
#include "platform/runtime/Text.h"
#include "platform/storage/PathLookup.h"

namespace storage {
namespace {

// Moves records between a dBase table and a record buffer laid out by the file declaration. open()
// reads the header and ties columns to declared fields by name; next() then finds the following
// live record and has store() turn the text of its tied columns into the fields' own binary form.
// add() goes the other way through format() and appends at the end. Reading goes by nextRecord_,
// which open() and set() put back to the first record, and a value that cannot be read is noted in
// the diagnostics while the record is still delivered.
std::string fieldColumn(const FieldDeclaration& f) {
    std::string name(columnName(f));
    if (const auto eq = name.find('='); eq != std::string::npos) name = name.substr(0, eq);
    return rt::upper(rt::clip(name));
}

// When iconv does not know the pair of encodings the text comes back unconverted, so a table can
// still be read without that converter.
std::string convert(const char* to, const char* from, std::string_view text) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(text);
    // Four output bytes for each input byte leave room for any single-byte character written as
    // UTF-8; the other direction does not grow.
    std::string in(text), out(text.size() * 4 + 4, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    std::size_t inLeft = in.size(), outLeft = out.size();
    while (inLeft > 0 && iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
        if (errno != EILSEQ && errno != EINVAL) break;
        // A character the other side lacks becomes "?" rather than ending the text.
        ++inPtr;
        --inLeft;
        if (outLeft == 0) break;
        *outPtr++ = '?';
        --outLeft;
    }
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

// Windows-1252 text of a column written in codePage ("" = already 1252).
std::string fromCodePage(const std::string& codePage, std::string_view text) {
    if (codePage.empty()) return std::string(text);
    return rt::fromUtf8(convert("UTF-8", codePage.c_str(), text));
}

std::string toCodePage(const std::string& codePage, std::string_view text) {
    if (codePage.empty()) return std::string(text);
    return convert(codePage.c_str(), "UTF-8", rt::toUtf8(text));
}

bool isText(FieldType t) {
    return t == FieldType::String || t == FieldType::CString || t == FieldType::PString;
}

// Fields start at whatever offset the declaration gives, which need not suit the type's alignment,
// so values are copied rather than reached through a cast pointer.
template <typename T>
void put(unsigned char* p, T v) {
    std::memcpy(p, &v, sizeof v);
}
template <typename T>
T get(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// A number as dBase writes it: blanks around, an optional sign, digits with at
// most one point. Whole text or nothing, in the C locale's form always.
bool parseNumber(std::string_view text, double& value) {
    // from_chars takes no leading plus, so it is removed first. The fixed format stops at an
    // exponent, so "1e5" fails the whole-text test, and isfinite turns away "inf" and "nan", which
    // from_chars would accept. On failure `value` may already hold the leading digits, so callers
    // set it back to 0.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

std::string fieldText(const FieldDeclaration& f, const unsigned char* p) {
    // The length byte comes from the buffer and is held to the bytes that follow it in the field.
    if (f.type == FieldType::PString) return std::string(reinterpret_cast<const char*>(p + 1), std::min<std::size_t>(*p, f.size - 1));
    if (f.type == FieldType::CString) return std::string(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), f.size));
    return rt::clip(std::string_view(reinterpret_cast<const char*>(p), f.size));
}

double fieldNumber(const FieldDeclaration& f, const unsigned char* p) {
    switch (f.type) {
        case FieldType::Byte: return *p;
        case FieldType::Short: return get<std::int16_t>(p);
        case FieldType::UShort: return get<std::uint16_t>(p);
        case FieldType::Long:
        case FieldType::Date:
        case FieldType::Time: return get<std::int32_t>(p);
        case FieldType::ULong: return get<std::uint32_t>(p);
        case FieldType::SReal: return get<float>(p);
        case FieldType::Real: return get<double>(p);
        default: return 0;
    }
}

// A value rounded into an integer field, held within the field's range.
template <typename T>
T clamped(double value) {
    const double r = std::round(value);
    // The range is tested before the cast because converting a double outside the type's range is
    // undefined. 300 into a byte gives 255, -5 gives 0, and 2.5 rounds away from zero to 3. NaN
    // would pass both tests, but store() only hands over finite values.
    if (r <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    if (r >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    return static_cast<T>(r);
}

}  // namespace

DbaseTable::DbaseTable(const FileDeclaration& declaration)
    : declaration_(declaration), buffer_(declaration.recordLength, 0) {
    clearRecord();
}

DbaseTable::~DbaseTable() {
    if (file_) std::fclose(file_);
}

void DbaseTable::clearRecord() {
    // Zero suits numbers and the other string types; plain strings are then filled with blanks. A
    // field laid over another is left out, as blanks there would overwrite the bytes of the field
    // beneath.
    std::fill(buffer_.begin(), buffer_.end(), 0);
    for (const FieldDeclaration& f : declaration_.fields)
        if (f.type == FieldType::String && f.over < 0) std::memset(buffer_.data() + f.offset, ' ', f.size);
}

std::string DbaseTable::path() const {
    const std::string n = currentName(declaration_);
    if (n.empty()) return n;
    std::filesystem::path p = lookUpPath(n);
    // A name without an extension is looked up again with ".dbf" added, so "orders" finds
    // "orders.dbf".
    if (!p.has_extension()) p = lookUpPath(n + ".dbf");
    return p.string();
}

// Record numbers in diagnostics count from 1. next() moves nextRecord_ on only after storing the
// columns, so a note made by store() still names the record being read.
void DbaseTable::note(DbaseDiagnostic::Kind kind, const Column* c, std::string text) {
    diagnostics_.push_back({kind, nextRecord_ + 1, c ? c->name : std::string(), std::move(text)});
}

int DbaseTable::open() {
    if (isOpen()) return fail(FileAlreadyOpen);
    path_ = path();
    if (path_.empty()) return fail(InvalidFileName);
    file_ = std::fopen(path_.c_str(), "rb");
    if (!file_) return fail(errno == ENOENT ? FileNotFound : AccessDenied);
    writable_ = false;
    diagnostics_.clear();
    unsigned char header[32];
    // The comma matters here and below: close() ends with ok(), so fail() has to run after it for
    // the error to be what the caller gets.
    if (std::fread(header, 1, 32, file_) != 32) return close(), fail(InvalidStructure);
    // The count is stored low byte first: 05 01 00 00 is 261. The cast keeps the top byte's shift
    // out of an int's sign bit.
    recordCount_ = header[4] | header[5] << 8 | header[6] << 16 | static_cast<std::uint32_t>(header[7]) << 24;
    headerLength_ = header[8] | header[9] << 8;
    recordLength_ = header[10] | header[11] << 8;
    // A mark that is none of these three, zero included, is read as CP850.
    codePage_ = header[29] == 0x01 ? "CP437" : (header[29] == 0x03 || header[29] == 0x57) ? "" : "CP850";
    columns_.clear();
    std::uint32_t offset = 1;  // the deletion flag comes first
    for (;;) {
        unsigned char d[32];
        // The first byte is read alone because the list ends with a single 0x0D, which need not
        // have 31 more bytes after it.
        if (std::fread(d, 1, 1, file_) != 1) return close(), fail(InvalidStructure);
        if (d[0] == 0x0D) break;
        if (std::fread(d + 1, 1, 31, file_) != 31) return close(), fail(InvalidStructure);
        Column c{rt::upper(std::string(reinterpret_cast<char*>(d), strnlen(reinterpret_cast<char*>(d), 11))),
                 static_cast<char>(d[11]), offset, d[16], d[17], -1};
        if (c.type == 'C') {
            // Character columns use the byte for decimal places as the high byte of their length,
            // so 44 and 1 mean 300 characters.
            c.length = d[16] | d[17] << 8;
            c.places = 0;
        }
        offset += c.length;
        for (std::size_t i = 0; i < declaration_.fields.size(); ++i)
            if (inRecord(declaration_.fields[i]) && declaration_.fields[i].type != FieldType::Group &&
                fieldColumn(declaration_.fields[i]) == c.name)
                c.field = static_cast<int>(i);
        columns_.push_back(std::move(c));
        // This bounds the loop on a file whose descriptors never reach the end mark.
        if (columns_.size() > 1024) return close(), fail(InvalidStructure);
    }
    const auto descriptorsEnd = static_cast<std::uint32_t>(std::ftell(file_));
    // The flag and the column widths must add up to exactly the record length: next() and add()
    // size their buffers by recordLength_ and reach into them by column offset. The records must
    // also start after the descriptors, or add() could write over them.
    if (offset != recordLength_ || headerLength_ < descriptorsEnd) return close(), fail(InvalidStructure);
    nextRecord_ = 0;
    return ok();
}

int DbaseTable::create() {
    if (isOpen()) return fail(FileAlreadyOpen);
    std::string p = path();
    if (p.empty()) return fail(InvalidFileName);
    std::string descriptors;
    std::uint32_t length = 1;
    for (const FieldDeclaration& f : declaration_.fields) {
        if (!inRecord(f) || f.type == FieldType::Group || f.over >= 0) continue;
        unsigned char d[32] = {0};
        // Ten characters at most leave a zero byte at the end of the eleven-byte name slot, as `d`
        // starts zeroed.
        const std::string name = fieldColumn(f).substr(0, 10);
        std::memcpy(d, name.data(), name.size());
        const std::string definition(columnName(f));
        int width = 19, places = 4;
        // A column name such as "PRICE=N(10.2)" sets width 10 and 2 places; without the "=N(" part
        // 19 and 4 stand.
        if (const auto n = definition.find("=N("); n != std::string::npos) {
            const char* at = definition.c_str() + n + 3;
            const char* end = definition.c_str() + definition.size();
            const auto w = std::from_chars(at, end, width);
            if (w.ptr < end && *w.ptr == '.') std::from_chars(w.ptr + 1, end, places);
        }
        if (isText(f.type)) {
            d[11] = 'C';
            // The other two string types spend one byte of the field on the terminator or the
            // length, which the column does not need.
            width = static_cast<int>(f.type == FieldType::String ? f.size : f.size - 1);
            places = width >> 8;  // the high length byte of a long character column
        } else if (f.type == FieldType::Date) {
            d[11] = 'D';
            width = 8;
            places = 0;
        } else {
            d[11] = 'N';
            width = std::clamp(width, 1, 255);
            // Two characters are kept for a digit and the point, so a width of 5 allows 3 places.
            // The max() keeps the upper bound from falling below the lower one at width 1, which
            // std::clamp does not permit.
            places = std::clamp(places, 0, std::max(0, width - 2));
        }
        d[16] = static_cast<unsigned char>(width & 0xFF);
        d[17] = static_cast<unsigned char>(places);
        length += width;
        descriptors.append(reinterpret_cast<char*>(d), 32);
    }
    // The header holds the record length in two bytes. This is tested before fopen, whose "wb"
    // mode empties an existing table of that name.
    if (length > 0xFFFF) return fail(InvalidStructure);
    unsigned char header[32] = {0x03};
    const std::int64_t today = rt::today();
    header[1] = static_cast<unsigned char>(rt::year(today) - 1900);
    header[2] = static_cast<unsigned char>(rt::month(today));
    header[3] = static_cast<unsigned char>(rt::day(today));
    // Two columns give 32 + 64 + 1 = 97; the last byte is the 0x0D that ends the list.
    const std::uint32_t headerLength = 32 + static_cast<std::uint32_t>(descriptors.size()) + 1;
    header[8] = headerLength & 0xFF;
    header[9] = headerLength >> 8;
    header[10] = length & 0xFF;
    header[11] = length >> 8;
    // open() reads this mark as Windows-1252, so text in tables made here needs no conversion.
    header[29] = 0x57;
    std::FILE* f = std::fopen(p.c_str(), "wb");
    if (!f) return fail(AccessDenied);
    std::fwrite(header, 1, 32, f);
    std::fwrite(descriptors.data(), 1, descriptors.size(), f);
    std::fputc(0x0D, f);
    // The end mark lies just past the header length, where the first add() writes its record over
    // it. The new table is left closed, and open() has to follow.
    std::fputc(0x1A, f);
    return std::fclose(f) == 0 ? ok() : fail(SystemError);
}

int DbaseTable::close() {
    if (!isOpen()) return fail(FileNotOpen);
    std::fclose(file_);
    file_ = nullptr;
    return ok();
}

int DbaseTable::set() {
    if (!isOpen()) return fail(FileNotOpen);
    nextRecord_ = 0;
    return ok();
}

// `c` must be tied to a field, as its index is used unchecked; next() passes over columns whose
// field is -1.
void DbaseTable::store(const Column& c, const char* raw) {
    const FieldDeclaration& f = declaration_.fields[c.field];
    unsigned char* p = buffer_.data() + f.offset;
    const std::string_view text(raw, c.length);
    if (isText(f.type)) {
        // Other column types hold plain ASCII forms, so their text is only trimmed and keeps its
        // dBase spelling, a date as "20240105".
        const std::string value = c.type == 'C' ? fromCodePage(codePage_, text) : rt::trim(text);
        if (f.type == FieldType::String) {
            std::memset(p, ' ', f.size);
            std::memcpy(p, value.data(), std::min<std::size_t>(value.size(), f.size));
        } else {
            std::memset(p, 0, f.size);
            const std::size_t n = std::min<std::size_t>(value.size(), f.size - 1);
            // The comparison adds 1 for a PString, whose first byte is its length. At most size -
            // 1 bytes are copied, so a CString keeps a zero from the memset as its terminator.
            std::memcpy(p + (f.type == FieldType::PString), value.data(), n);
            if (f.type == FieldType::PString) *p = static_cast<unsigned char>(n);
        }
        return;
    }
    double value = 0;
    const std::string trimmed = rt::trim(text);
    if (c.type == 'D') {
        // An empty date is ordinary and stores 0 without a note. Text like "2024-1-5" is eight
        // long but not all digits, so it is noted and stores 0 too.
        if (!trimmed.empty()) {
            int y = 0, m = 0, d = 0;
            const bool digits = trimmed.size() == 8 && std::all_of(trimmed.begin(), trimmed.end(), [](char ch) {
                                    return ch >= '0' && ch <= '9';
                                });
            if (digits) {
                std::from_chars(trimmed.data(), trimmed.data() + 4, y);
                std::from_chars(trimmed.data() + 4, trimmed.data() + 6, m);
                std::from_chars(trimmed.data() + 6, trimmed.data() + 8, d);
            }
            if (digits && rt::isValidDate(y, m, d) && rt::dayNumber(y, m, d) > 0)
                value = rt::dayNumber(y, m, d);
            else
                note(DbaseDiagnostic::Kind::NotADate, &c, trimmed);
        }
    } else if (c.type == 'L') {
        // Anything else, a blank or "?" included, counts as false and is not noted.
        value = (text[0] == 'T' || text[0] == 't' || text[0] == 'Y' || text[0] == 'y') ? 1 : 0;
    } else if (!trimmed.empty() && !parseNumber(trimmed, value)) {
        // parseNumber may have left 12 here from "12abc".
        value = 0;
        note(DbaseDiagnostic::Kind::NotANumber, &c, trimmed);
    }
    switch (f.type) {
        case FieldType::Byte: *p = clamped<std::uint8_t>(value); break;
        case FieldType::Short: put(p, clamped<std::int16_t>(value)); break;
        case FieldType::UShort: put(p, clamped<std::uint16_t>(value)); break;
        case FieldType::Long:
        case FieldType::Date:
        case FieldType::Time: put(p, clamped<std::int32_t>(value)); break;
        case FieldType::ULong: put(p, clamped<std::uint32_t>(value)); break;
        case FieldType::SReal: put(p, static_cast<float>(value)); break;
        case FieldType::Real: put(p, value); break;
        default: break;
    }
}

int DbaseTable::next() {
    if (!isOpen()) return fail(FileNotOpen);
    std::vector<char> raw(recordLength_);
    for (; nextRecord_ < recordCount_; ++nextRecord_) {
        // With a header of 97 and records of 20 bytes, the third record (nextRecord_ 2) starts at
        // 137. Seeking each time lets records() or add() move the stream between two calls without
        // disturbing the reading.
        const long at = static_cast<long>(headerLength_) + static_cast<long>(nextRecord_) * recordLength_;
        if (std::fseek(file_, at, SEEK_SET) != 0 || std::fread(raw.data(), 1, raw.size(), file_) != raw.size()) {
            note(DbaseDiagnostic::Kind::ShortTable, nullptr, std::to_string(recordCount_));
            break;  // a table shorter than its header says ends here
        }
        if (raw[0] == '*') continue;
        if (raw[0] != ' ') {
            note(DbaseDiagnostic::Kind::DeletionFlag, nullptr, std::string(1, raw[0]));
            continue;
        }
        // Fields that no column feeds would otherwise keep what an earlier record or the caller
        // left in them.
        clearRecord();
        for (const Column& c : columns_)
            if (c.field >= 0) store(c, raw.data() + c.offset);
        ++nextRecord_;
        return ok();
    }
    // After a short table this stops later calls from trying the missing record and noting it
    // again. A record added afterwards raises recordCount_, and next() goes on to it.
    nextRecord_ = recordCount_;
    return fail(NoRecord);
}

// Deleted records are not counted. nextRecord_ stays as it is, so a read in progress goes on where
// it was.
long DbaseTable::records() {
    if (!isOpen()) return fail(FileNotOpen), -1;
    // One pass from the first record on: a seek before each record would
    // throw the stream's buffer away every time. A table shorter than its
    // header says counts what it holds, its last record's flag included.
    long count = 0;
    if (std::fseek(file_, static_cast<long>(headerLength_), SEEK_SET) == 0) {
        std::vector<char> raw(recordLength_);
        for (std::uint32_t i = 0; i < recordCount_; ++i) {
            const std::size_t read = std::fread(raw.data(), 1, raw.size(), file_);
            if (read >= 1 && raw[0] == ' ') ++count;
            if (read < raw.size()) break;
        }
    }
    ok();
    return count;
}

void DbaseTable::format(const Column& c, char* raw) const {
    // Blanks first: shorter values are then padded, and a column without a field is written empty.
    std::memset(raw, ' ', c.length);
    if (c.field < 0) return;
    const FieldDeclaration& f = declaration_.fields[c.field];
    const unsigned char* p = buffer_.data() + f.offset;
    std::string value;
    if (c.type == 'C') {
        if (isText(f.type)) {
            value = toCodePage(codePage_, fieldText(f, p));
        } else {
            char digits[32];
            const auto r = std::to_chars(digits, digits + sizeof digits, fieldNumber(f, p), std::chars_format::fixed, 0);
            value.assign(digits, r.ptr);
        }
        std::memcpy(raw, value.data(), std::min<std::size_t>(value.size(), c.length));
        return;
    }
    if (c.type == 'D') {
        if (isText(f.type)) {
            value = fieldText(f, p);
        } else if (const auto day = static_cast<std::int64_t>(fieldNumber(f, p)); day > 0) {
            // A day of 0 or less never gets here and leaves the column blank, which store() reads
            // back as 0.
            char digits[40];
            std::snprintf(digits, sizeof digits, "%04d%02d%02d", rt::year(day), rt::month(day), rt::day(day));
            value = digits;
        }
        std::memcpy(raw, value.data(), std::min<std::size_t>(value.size(), c.length));
        return;
    }
    double number = 0;
    if (isText(f.type)) {
        // Text that is no number is written as 0, without a diagnostic.
        if (!parseNumber(rt::trim(fieldText(f, p)), number)) number = 0;
    } else {
        number = fieldNumber(f, p);
    }
    if (c.type == 'L') {
        raw[0] = number != 0 ? 'T' : 'F';
        return;
    }
    char digits[400];
    const auto r = std::to_chars(digits, digits + sizeof digits, number, std::chars_format::fixed, c.places);
    // A number too long even for `digits` becomes an empty value and is starred like one too wide
    // for its column. With 1 place, 12345.5 in a width of 5 becomes "*****", which next() will
    // note as not a number; 3.14159 in a width of 8 with 2 places is "3.14" behind four blanks.
    value.assign(digits, r.ec == std::errc() ? r.ptr : digits);
    if (value.empty() || value.size() > c.length)
        std::memset(raw, '*', c.length);  // dBase's own mark of a value too wide for its column
    else
        std::memcpy(raw + c.length - value.size(), value.data(), value.size());
}

int DbaseTable::add() {
    if (!isOpen()) return fail(FileNotOpen);
    // The table is opened for reading only and reopened at the first add, so one without write
    // permission can still be read. freopen closes the old stream even when it fails, which leaves
    // the table closed.
    if (!writable_) {
        file_ = std::freopen(path_.c_str(), "r+b", file_);
        if (!file_) return fail(AccessDenied);
        writable_ = true;
    }
    // The blank in byte 0 is the flag of a live record; format() fills the rest from column offset
    // 1 on.
    std::string raw(recordLength_, ' ');
    for (const Column& c : columns_) format(c, raw.data() + c.offset);
    const long at = static_cast<long>(headerLength_) + static_cast<long>(recordCount_) * recordLength_;
    // The record goes over the old end mark and a new mark follows it. The header's count is
    // written afterwards, so if this step fails the count in the file still covers only the
    // earlier records.
    if (std::fseek(file_, at, SEEK_SET) != 0 || std::fwrite(raw.data(), 1, raw.size(), file_) != raw.size() ||
        std::fputc(0x1A, file_) == EOF)
        return fail(SystemError);
    ++recordCount_;
    const std::int64_t today = rt::today();
    // Bytes 1 to 7 of the header: the date of the last change, then the count, low byte first as
    // open() reads it.
    const unsigned char header[7] = {static_cast<unsigned char>(rt::year(today) - 1900),
                                     static_cast<unsigned char>(rt::month(today)),
                                     static_cast<unsigned char>(rt::day(today)),
                                     static_cast<unsigned char>(recordCount_ & 0xFF),
                                     static_cast<unsigned char>(recordCount_ >> 8 & 0xFF),
                                     static_cast<unsigned char>(recordCount_ >> 16 & 0xFF),
                                     static_cast<unsigned char>(recordCount_ >> 24)};
    // The flush hands record and count to the system before success is reported, so a write error
    // held back by buffering shows here.
    if (std::fseek(file_, 1, SEEK_SET) != 0 || std::fwrite(header, 1, sizeof header, file_) != sizeof header ||
        std::fflush(file_) != 0)
        return fail(SystemError);
    return ok();
}

}  // namespace storage
