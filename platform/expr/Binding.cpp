// Reading bound storage as expression values.
#include "platform/expr/Binding.h"

#include <cstring>
#include <string>

namespace expr {

namespace {

template <class T>
T load(const void* address) noexcept {
    T value;
    std::memcpy(&value, address, sizeof value);  // record fields need not be aligned
    return value;
}

}  // namespace

// Widens the field's bytes to 64 bits by its declared type: a Byte of 0xFF gives 255, a Short of
// 0xFFFF gives -1, and the largest ULong, 4294967295, still fits. On false, `number` is left as
// the caller had it.
bool readWholeNumber(const Binding& binding, std::int64_t& number) noexcept {
    if (binding.kind != Binding::Kind::Field) return false;
    using storage::FieldType;
    switch (binding.type) {
        case FieldType::Byte:
            number = load<std::uint8_t>(binding.address);
            return true;
        case FieldType::Short:
            number = load<std::int16_t>(binding.address);
            return true;
        case FieldType::UShort:
            number = load<std::uint16_t>(binding.address);
            return true;
        case FieldType::Long:
        case FieldType::Date:
        case FieldType::Time:
            number = load<std::int32_t>(binding.address);
            return true;
        case FieldType::ULong:
            number = load<std::uint32_t>(binding.address);
            return true;
        default:
            return false;
    }
}

Value readBinding(const Binding& binding) noexcept {
    std::int64_t number = 0;
    // Whole-number fields are finished here, so the type switch below only meets reals, decimals
    // and texts.
    if (readWholeNumber(binding, number)) return Value::integer(number);
    const auto* bytes = static_cast<const unsigned char*>(binding.address);
    switch (binding.kind) {
        case Binding::Kind::DecimalObject:
            return Value::decimal(*static_cast<const rt::Decimal*>(binding.address));
        case Binding::Kind::TextObject:
            return Value::borrowedText(*static_cast<const std::string*>(binding.address));
        case Binding::Kind::Procedure:
            // A procedure has no bytes to read; its value comes from calling it, which the
            // evaluator does for procedure nodes.
            return Value();
        case Binding::Kind::Field:
            break;
    }
    using storage::FieldType;
    switch (binding.type) {
        case FieldType::SReal:
            return Value::real(load<float>(bytes));
        case FieldType::Real:
            return Value::real(load<double>(bytes));
        case FieldType::Decimal:
        case FieldType::PDecimal:
            return Value::decimal(rt::unpackDecimal(bytes, binding.size, binding.places));
        case FieldType::CString: {
            // The search stops at the field's size, so a full field without a terminator is valid:
            // "ABCDE" in 5 bytes has length 5, "AB" and a zero byte has length 2.
            const void* end = std::memchr(bytes, '\0', binding.size);
            const std::size_t length =
                end ? static_cast<std::size_t>(static_cast<const unsigned char*>(end) - bytes) : binding.size;
            return Value::borrowedText({reinterpret_cast<const char*>(bytes), length});
        }
        case FieldType::PString: {
            // Without this test there would be no length byte to read, and `size - 1` would wrap
            // round.
            if (binding.size == 0) return Value::borrowedText({});
            // The stored length is capped at the bytes that follow it: a length byte of 9 in a
            // field of size 4 gives 3.
            const std::size_t length = std::min<std::size_t>(bytes[0], binding.size - 1);
            return Value::borrowedText({reinterpret_cast<const char*>(bytes + 1), length});
        }
        default:
            break;
    }
    // The remaining field types are texts of their full size, any padding included.
    return Value::borrowedText({reinterpret_cast<const char*>(bytes), binding.size});
}

}  // namespace expr
