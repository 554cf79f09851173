// The upgrade's field rules; see FieldRules.h.
#include "upgrade/component/FieldRules.h"

#include <cstring>

#include "platform/classlib/FileManagerFields.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Text.h"

namespace upgrade {

namespace {

using storage::FieldType;

// "C10:GENERATION" gives "GENERATION". Without a colon, find returns npos, adding 1 wraps to 0,
// and the whole label is returned. The result is a view into the declaration's label and lives no
// longer than that.
std::string_view nameOf(const storage::FieldDeclaration& f) {
    return f.label.substr(f.label.find(':') + 1);
}

bool sameName(std::string_view a, std::string_view b) {
    return rt::upper(std::string(a)) == rt::upper(std::string(b));
}

bool isReal(FieldType t) {
    return t == FieldType::SReal || t == FieldType::Real;
}

bool isDecimal(FieldType t) {
    return t == FieldType::Decimal || t == FieldType::PDecimal;
}

// The constructor pairs these fields apart from the others, and convert() does not move them.
bool isBlob(const storage::FieldDeclaration& f) {
    return f.type == FieldType::Blob || f.type == FieldType::Memo;
}

// A numeric field's value, exact for whole numbers and decimals.
rt::Decimal numberOf(const storage::FieldDeclaration& f, const unsigned char* record) {
    // Call this only for types isNumeric accepts: what is no integer, decimal or SReal is read as
    // an 8-byte double at the end. The reals are copied out with memcpy because a field's offset
    // need not be aligned.
    const unsigned char* p = record + f.offset;
    if (classlib::isIntegerField(f.type)) return rt::Decimal(classlib::readInteger(f, p));
    if (isDecimal(f.type)) return rt::unpackDecimal(p, f.size, f.places);
    if (f.type == FieldType::SReal) {
        float v;
        std::memcpy(&v, p, 4);
        return rt::Decimal(v);
    }
    double v;
    std::memcpy(&v, p, 8);
    return rt::Decimal(v);
}

bool isNumeric(FieldType t) {
    return classlib::isIntegerField(t) || isReal(t) || isDecimal(t);
}

// True when the value fits `to` (rounded to its places for a decimal).
bool writeNumber(const storage::FieldDeclaration& to, unsigned char* record, const rt::Decimal& value) {
    unsigned char* p = record + to.offset;
    if (classlib::isIntegerField(to.type)) {
        // A fraction is refused for an integer field, not rounded away: 2.00 is written as 2, but
        // 2.5 does not fit.
        const rt::Decimal whole = value.rounded(0);
        if (whole != value) return false;
        const std::int64_t n = whole.toInt64();
        // The low bound stays 0 for the unsigned types, so -1 is refused there. Integer types not
        // named in the switch get the signed 32-bit range.
        std::int64_t low = 0, high = 0;
        switch (to.type) {
            case FieldType::Byte: high = 255; break;
            case FieldType::Short: low = -32768; high = 32767; break;
            case FieldType::UShort: high = 65535; break;
            case FieldType::ULong: high = 4294967295LL; break;
            default: low = INT32_MIN; high = INT32_MAX;
        }
        if (n < low || n > high) return false;
        classlib::writeInteger(to, p, n);
        return true;
    }
    if (isDecimal(to.type)) {
        // Rounding comes before the limit check because it can carry into a new digit. With 5
        // digits and 2 places the limit is 1000: 999.996 rounds to 1000.00 and is refused, while
        // 999.994 is stored as 999.99.
        const rt::Decimal r = value.rounded(to.places);
        rt::Decimal limit = 1;
        for (int i = 0; i < to.digits - to.places; ++i) limit = limit * rt::Decimal(10);
        if (r.abs() >= limit) return false;
        rt::packDecimal(p, to.size, to.digits, to.places, r);
        return true;
    }
    if (to.type == FieldType::SReal) {
        // The real types take the nearest value they can hold, so these last two branches never
        // report a misfit.
        const float v = static_cast<float>(value.toDouble());
        std::memcpy(p, &v, 4);
        return true;
    }
    const double v = value.toDouble();
    std::memcpy(p, &v, 8);
    return true;
}

// Decides whether a dropped field is worth reporting: empty text, a zero number, or for other
// types nothing but zero bytes counts as empty.
bool isEmpty(const storage::FieldDeclaration& f, const unsigned char* record) {
    if (classlib::isTextField(f.type)) return classlib::readText(f, record + f.offset).empty();
    if (isNumeric(f.type)) return numberOf(f, record).isZero();
    for (std::uint32_t i = 0; i < f.size; ++i)
        if (record[f.offset + i]) return false;
    return true;
}

// Text and numbers are read the same way convert() reads them, so a message shows the value that
// was tried.
std::string valueText(const storage::FieldDeclaration& f, const unsigned char* record) {
    if (classlib::isTextField(f.type)) return classlib::readText(f, record + f.offset);
    if (isNumeric(f.type)) return numberOf(f, record).toString();
    return classlib::fieldValueText(f, record);
}

}  // namespace

// Fields are matched by name, not by position. The moves and dropped fields are kept as pointers
// into `older` and `current`, so both declarations must outlive the converter.
RecordConverter::RecordConverter(const storage::FileDeclaration& older, const storage::FileDeclaration& current,
                                 const std::vector<std::pair<std::string, std::string>>& alternates) {
    std::vector<bool> used(older.fields.size(), false);
    const auto olderNamed = [&](std::string_view name) -> int {
        for (std::size_t i = 0; i < older.fields.size(); ++i)
            if (sameName(nameOf(older.fields[i]), name)) return static_cast<int>(i);
        return -1;
    };
    for (std::size_t t = 0; t < current.fields.size(); ++t) {
        const storage::FieldDeclaration& to = current.fields[t];
        // A group or an overlay shares its bytes with other fields, which are matched on their
        // own; moving it as well would write the same bytes twice.
        if (to.type == FieldType::Group || to.over >= 0) continue;
        int from = olderNamed(nameOf(to));
        // Alternates are tried only when the field's own name is not in the older layout. The
        // first part is compared with the full current label, the second with the older name
        // without its prefix. An alternate the older layout lacks leaves `from` negative, and the
        // search goes on.
        if (from < 0)
            for (const auto& [field, olderName] : alternates)
                if (sameName(field, to.label) && (from = olderNamed(olderName)) >= 0) break;
        // A field with no older counterpart gets no move. convert() leaves its bytes alone, so it
        // keeps what the caller's buffer held.
        if (from < 0) continue;
        used[from] = true;
        if (isBlob(to) && isBlob(older.fields[from]))
            blobs_.emplace_back(static_cast<int>(t), from);
        else if (!isBlob(to) && !isBlob(older.fields[from]))
            moves_.push_back({&to, &older.fields[from]});
    }
    // Older fields that no current field claimed are remembered, so that convert() can report
    // their values. Groups are left out because their members are looked at one by one.
    for (std::size_t i = 0; i < older.fields.size(); ++i)
        if (!used[i] && !isBlob(older.fields[i]) && older.fields[i].type != FieldType::Group)
            droppedFields_.push_back(&older.fields[i]);
}

// Stops at the first value that does not fit. By then `current` may be partly written, so the
// caller must not use it after false. `dropped` is added to, not cleared, and a record that fails
// adds nothing.
bool RecordConverter::convert(const unsigned char* older, unsigned char* current, std::string& problem,
                              std::vector<DroppedValue>& dropped) const {
    for (const Move& m : moves_) {
        const storage::FieldDeclaration& to = *m.to;
        const storage::FieldDeclaration& from = *m.from;
        bool fits = true;
        // The same type, size and places mean the same storage form, so the bytes are copied
        // without being interpreted.
        if (to.type == from.type && to.size == from.size && to.places == from.places) {
            std::memcpy(current + to.offset, older + from.offset, to.size);
        } else if (classlib::isTextField(to.type) && classlib::isTextField(from.type)) {
            const std::string text = classlib::readText(from, older + from.offset);
            // Text types other than String need one byte of their size for themselves: 10 bytes
            // hold 10 characters as String but 9 otherwise. Longer text is refused, not cut.
            fits = text.size() <= to.size - (to.type == FieldType::String ? 0 : 1);
            if (fits) classlib::writeText(to, current + to.offset, text);
        } else if (classlib::isTextField(to.type) && isNumeric(from.type)) {
            // Zero becomes blank text instead of "0", the counterpart of the text-to-number case
            // below, where blank text is accepted as a number.
            const rt::Decimal n = numberOf(from, older);
            const std::string digits = n.isZero() ? "" : n.toString();
            fits = digits.size() <= to.size;
            if (fits) classlib::writeText(to, current + to.offset, digits);
        } else if (isNumeric(to.type) && isNumeric(from.type)) {
            fits = writeNumber(to, current, numberOf(from, older));
        } else if (isNumeric(to.type) && classlib::isTextField(from.type)) {
            const std::string text = classlib::readText(from, older + from.offset);
            rt::Decimal n;
            // Empty text skips the parse and writes `n` as constructed. Parsed text must still
            // pass writeNumber, so "12.5" is refused for an integer field.
            fits = (text.empty() || rt::Decimal::parse(text, n)) && writeNumber(to, current, n);
        } else {
            // Types with no rule above are moved only as identical bytes; a change of type, size
            // or places refuses the record.
            fits = false;
        }
        if (!fits) {
            // The older field appears without its prefix and the current one with its full label,
            // as in: YEARLETTER "1998" does not fit C10:YEARLETTER.
            problem = std::string(nameOf(from)) + " \"" + valueText(from, older) + "\" does not fit " +
                      std::string(to.label);
            return false;
        }
    }
    // Reached only when each move has fitted. Values without a place in the current layout do not
    // fail the record; the non-empty ones are handed back by name and text.
    for (const storage::FieldDeclaration* f : droppedFields_)
        if (!isEmpty(*f, older)) dropped.push_back({std::string(nameOf(*f)), valueText(*f, older)});
    return true;
}

const std::vector<std::pair<std::string, std::string>>& builtInAlternates() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. Each pair is the full current label and then the older name without prefix, the form
    // the constructor compares.
    static const std::vector<std::pair<std::string, std::string>> alternates = {
        {"C10:GENERATION", "FGENERATION"},
        {"C90:GENERATION", "FGENERATION"},
        {"C16:FEADINGSTATUSCODE", "FEEDINGSTATUSCODE"},
        {"C40:CLASSIFICATIONNUMBER", "DETAILNUMBER"},
        {"C41:CLASSIFICATIONNUMBER", "DETAILNUMBER"},
        {"C41:TRAITCODE", "TRAITNUMBER"},
        {"C41:SCORECODE", "LINEARSCORE"},
    };
    return alternates;
}

}  // namespace upgrade
