// What a name in an expression stands for: a typed location whose current
// bytes are read at each evaluation (a field of a record buffer or a program
// variable), or a procedure of the program. A binding refers to the storage,
// never to a copy, so a filter sees each record as it is read into the buffer.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "platform/expr/Value.h"
#include "platform/storage/Declaration.h"

namespace expr {

using Procedure = std::function<Value(std::span<const Value> arguments)>;

struct Binding {
    enum class Kind : std::uint8_t {
        Field,          // `type`, `size`, `places` describe the bytes at `address`
        DecimalObject,  // an rt::Decimal variable
        TextObject,     // a std::string variable (Windows-1252 bytes)
        Procedure,      // `procedure`, called with the evaluated arguments
    };
    Kind kind = Kind::Field;
    storage::FieldType type = storage::FieldType::Long;
    std::uint8_t places = 0;
    std::uint32_t size = 0;
    const void* address = nullptr;
    const void* owner = nullptr;  // the record buffer a field belongs to, else null
    Procedure procedure;
};

// The current value at a binding of a field or variable. Texts are borrowed
// from the bound storage.
Value readBinding(const Binding& binding) noexcept;
// The same for a field of a whole-number type (BYTE to ULONG, DATE, TIME);
// false for every other binding.
bool readWholeNumber(const Binding& binding, std::int64_t& number) noexcept;

}  // namespace expr
