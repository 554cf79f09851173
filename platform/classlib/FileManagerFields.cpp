// Field values inside record images; see FileManagerFields.h.
#include "platform/classlib/FileManagerFields.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/runtime/Text.h"

namespace classlib {

using storage::FieldType;

// Turns the bytes of one field in a record image into a number or a text and back, so that fields
// of different types and widths can be compared, assigned and cleared. The two type tests choose
// the path: integers travel as 64-bit numbers, texts as strings without trailing blanks, the rest
// as raw bytes or formatted text. The readers and writers take a pointer to the field itself,
// while the functions built on them take the start of the record and add the offset. Nothing is
// kept between calls.
bool isIntegerField(FieldType t) {
    switch (t) {
        case FieldType::Byte:
        case FieldType::Short:
        case FieldType::UShort:
        case FieldType::Long:
        case FieldType::ULong:
        case FieldType::Date:
        case FieldType::Time:
            return true;
        default:
            return false;
    }
}

// Goes through memcpy because a field may start at an offset where a direct 16- or 32-bit load
// would be misaligned. Widening keeps the value's sign: the bytes FF FF give -1 for a Short and
// 65535 for a UShort.
std::int64_t readInteger(const storage::FieldDeclaration& f, const unsigned char* p) {
    switch (f.type) {
        case FieldType::Byte:
            return *p;
        case FieldType::Short: {
            std::int16_t v;
            std::memcpy(&v, p, 2);
            return v;
        }
        case FieldType::UShort: {
            std::uint16_t v;
            std::memcpy(&v, p, 2);
            return v;
        }
        case FieldType::ULong: {
            std::uint32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
        // Long, Date and Time land here as signed 32-bit values; so would a type that fails
        // isIntegerField, so test the type first.
        default: {
            std::int32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
    }
}

// Keeps the low bits that fit the width, without a range check: 70000 written to a UShort stores
// 4464.
void writeInteger(const storage::FieldDeclaration& f, unsigned char* p, std::int64_t v) {
    switch (f.type) {
        case FieldType::Byte:
            *p = static_cast<std::uint8_t>(v);
            break;
        case FieldType::Short: {
            auto x = static_cast<std::int16_t>(v);
            std::memcpy(p, &x, 2);
            break;
        }
        case FieldType::UShort: {
            auto x = static_cast<std::uint16_t>(v);
            std::memcpy(p, &x, 2);
            break;
        }
        case FieldType::ULong: {
            auto x = static_cast<std::uint32_t>(v);
            std::memcpy(p, &x, 4);
            break;
        }
        default: {
            auto x = static_cast<std::int32_t>(v);
            std::memcpy(p, &x, 4);
            break;
        }
    }
}

bool isTextField(FieldType t) {
    return t == FieldType::String || t == FieldType::CString || t == FieldType::PString;
}

std::string readText(const storage::FieldDeclaration& f, const unsigned char* p) {
    std::string s;
    if (f.type == FieldType::PString) {
        // The stored length is capped by the declared size, so a length byte of 200 in a field of
        // size 10 yields 9 characters.
        const std::size_t n = std::min<std::size_t>(p[0], f.size ? f.size - 1 : 0);
        s.assign(reinterpret_cast<const char*>(p + 1), n);
    } else {
        s.assign(reinterpret_cast<const char*>(p), f.size);
        // Without a NUL, find gives npos and min turns that into the whole width.
        if (f.type == FieldType::CString) s = s.substr(0, std::min(s.find('\0'), s.size()));
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}

// The field is filled before the text is copied in, so `s` must not point into that same field.
void writeText(const storage::FieldDeclaration& f, unsigned char* p, std::string_view s) {
    if (f.type == FieldType::PString) {
        // One byte of the width holds the length: "ABC" in a PString of size 6 becomes 3, A, B, C,
        // 0, 0.
        const std::size_t n = std::min<std::size_t>(s.size(), f.size ? f.size - 1 : 0);
        std::memset(p, 0, f.size);
        p[0] = static_cast<unsigned char>(n);
        std::memcpy(p + 1, s.data(), n);
        return;
    }
    const std::size_t n = std::min<std::size_t>(s.size(), f.size);
    std::memset(p, f.type == FieldType::CString ? 0 : ' ', f.size);
    std::memcpy(p, s.data(), n);
}

std::string fieldValueText(const storage::FieldDeclaration& f, const unsigned char* record) {
    const unsigned char* p = record + f.offset;
    if (isIntegerField(f.type)) return std::to_string(readInteger(f, p));
    if (isTextField(f.type)) return readText(f, p);
    if (f.type == FieldType::SReal) {
        float v;
        std::memcpy(&v, p, 4);
        // std::to_string writes six decimals, so 1.5 becomes "1.500000".
        return std::to_string(v);
    }
    if (f.type == FieldType::Real) {
        double v;
        std::memcpy(&v, p, 8);
        return std::to_string(v);
    }
    return std::string(reinterpret_cast<const char*>(p), f.size);
}

bool sameFieldValue(const storage::FieldDeclaration& a, const unsigned char* recordA,
                    const storage::FieldDeclaration& b, const unsigned char* recordB, bool noCase) {
    if (isIntegerField(a.type) && isIntegerField(b.type))
        return readInteger(a, recordA + a.offset) == readInteger(b, recordB + b.offset);
    if (isTextField(a.type) && isTextField(b.type)) {
        const std::string x = readText(a, recordA + a.offset), y = readText(b, recordB + b.offset);
        // Case is ignored for text pairs alone; the other branches do not look at noCase.
        return noCase ? rt::upper(x) == rt::upper(y) : x == y;
    }
    if (a.type == b.type && a.size == b.size)
        return std::memcmp(recordA + a.offset, recordB + b.offset, a.size) == 0;
    // Mixed types meet as text: a Long 5 equals the text "5" but not "05".
    return fieldValueText(a, recordA) == fieldValueText(b, recordB);
}

void assignFieldValue(const storage::FieldDeclaration& to, unsigned char* recordTo,
                      const storage::FieldDeclaration& from, const unsigned char* recordFrom) {
    if (to.type == from.type && to.size == from.size) {
        // memmove allows both fields to lie in the same record, even overlapping.
        std::memmove(recordTo + to.offset, recordFrom + from.offset, to.size);
    } else if (isIntegerField(to.type) && isIntegerField(from.type)) {
        writeInteger(to, recordTo + to.offset, readInteger(from, recordFrom + from.offset));
    } else if (isTextField(to.type) && isTextField(from.type)) {
        writeText(to, recordTo + to.offset, readText(from, recordFrom + from.offset));
    } else if (isIntegerField(to.type) && isTextField(from.type)) {
        // atoll takes the leading number and stops at the first other character: "12AB" gives 12,
        // a blank text 0.
        writeInteger(to, recordTo + to.offset, std::atoll(readText(from, recordFrom + from.offset).c_str()));
    } else if (isTextField(to.type)) {
        writeText(to, recordTo + to.offset, fieldValueText(from, recordFrom));
    }
}

// The sign of `lowest` picks the value: 0 blank or zero, negative the lowest, positive the
// highest.
void clearFieldValue(const storage::FieldDeclaration& f, unsigned char* record, int lowest) {
    unsigned char* p = record + f.offset;
    if (isTextField(f.type)) {
        if (lowest == 0) {
            writeText(f, p, "");
        } else if (f.type == FieldType::PString) {
            std::memset(p, lowest < 0 ? 0 : 0xFF, f.size);
            // Overwrites the fill byte with a real length, so the highest value counts as a
            // full-width text.
            p[0] = lowest < 0 ? 0 : static_cast<unsigned char>(f.size - 1);
        } else {
            // The lowest text is NULs rather than blanks, because a NUL sorts before a blank.
            std::memset(p, lowest < 0 ? 0 : 0xFF, f.size);
        }
        return;
    }
    if (isIntegerField(f.type) && lowest != 0) {
        std::int64_t low = 0, high = 0;
        switch (f.type) {
            case FieldType::Byte:
                high = 255;
                break;
            case FieldType::Short:
                low = -32768;
                high = 32767;
                break;
            case FieldType::UShort:
                high = 65535;
                break;
            case FieldType::ULong:
                high = 4294967295LL;
                break;
            default:
                low = std::numeric_limits<std::int32_t>::min();
                high = std::numeric_limits<std::int32_t>::max();
        }
        writeInteger(f, p, lowest < 0 ? low : high);
        return;
    }
    if (f.type == FieldType::SReal && lowest != 0) {
        // The lowest float is -max(); min() would be the smallest positive normal number.
        const float v = lowest < 0 ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
        std::memcpy(p, &v, 4);
        return;
    }
    if (f.type == FieldType::Real && lowest != 0) {
        const double v =
            lowest < 0 ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
        std::memcpy(p, &v, 8);
        return;
    }
    // Reached by numbers when `lowest` is 0, and by types that are neither text, integer nor real
    // whatever `lowest` says.
    std::memset(p, 0, f.size);
}

}  // namespace classlib
