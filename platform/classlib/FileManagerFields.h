// Field values inside record images: a field read and written as a number or
// a text whatever its declared width, so that linking fields of different
// widths compare and assign by value, and the file manager numbers keys of
// any type.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/storage/Declaration.h"

namespace classlib {

bool isIntegerField(storage::FieldType type);
bool isTextField(storage::FieldType type);
// Whole-number fields (BYTE … ULONG, DATE, TIME) at `p`, the field's own bytes.
std::int64_t readInteger(const storage::FieldDeclaration& field, const unsigned char* p);
void writeInteger(const storage::FieldDeclaration& field, unsigned char* p, std::int64_t value);
// Text fields without trailing blanks (and NULs); writing pads or cuts to the width.
std::string readText(const storage::FieldDeclaration& field, const unsigned char* p);
void writeText(const storage::FieldDeclaration& field, unsigned char* p, std::string_view text);

// A field's value read as a number or a text, and written back, so that
// linking fields of different widths compare and assign by value.
std::string fieldValueText(const storage::FieldDeclaration& field, const unsigned char* record);
bool sameFieldValue(const storage::FieldDeclaration& a, const unsigned char* recordA,
                    const storage::FieldDeclaration& b, const unsigned char* recordB, bool noCase);
void assignFieldValue(const storage::FieldDeclaration& to, unsigned char* recordTo,
                      const storage::FieldDeclaration& from, const unsigned char* recordFrom);
// Blank text, zero numbers; `lowest` gives the lowest value in a key's order
// (highest for a descending component).
void clearFieldValue(const storage::FieldDeclaration& field, unsigned char* record, int lowest = 0);

}  // namespace classlib
