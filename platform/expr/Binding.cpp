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

Value readBinding(const Binding& binding) noexcept {
    const auto* bytes = static_cast<const unsigned char*>(binding.address);
    switch (binding.kind) {
        case Binding::Kind::DecimalObject:
            return Value::decimal(*static_cast<const rt::Decimal*>(binding.address));
        case Binding::Kind::TextObject:
            return Value::borrowedText(*static_cast<const std::string*>(binding.address));
        case Binding::Kind::Procedure:
            return Value();
        case Binding::Kind::Field:
            break;
    }
    using storage::FieldType;
    switch (binding.type) {
        case FieldType::Byte:
            return Value::integer(load<std::uint8_t>(bytes));
        case FieldType::Short:
            return Value::integer(load<std::int16_t>(bytes));
        case FieldType::UShort:
            return Value::integer(load<std::uint16_t>(bytes));
        case FieldType::Long:
        case FieldType::Date:
        case FieldType::Time:
            return Value::integer(load<std::int32_t>(bytes));
        case FieldType::ULong:
            return Value::integer(load<std::uint32_t>(bytes));
        case FieldType::SReal:
            return Value::real(load<float>(bytes));
        case FieldType::Real:
            return Value::real(load<double>(bytes));
        case FieldType::Decimal:
        case FieldType::PDecimal:
            return Value::decimal(rt::detail::unpackDecimal(bytes, binding.size, binding.places));
        case FieldType::CString: {
            const void* end = std::memchr(bytes, '\0', binding.size);
            const std::size_t length = end ? static_cast<std::size_t>(static_cast<const unsigned char*>(end) - bytes)
                                           : binding.size;
            return Value::borrowedText({reinterpret_cast<const char*>(bytes), length});
        }
        case FieldType::PString: {
            if (binding.size == 0) return Value::borrowedText({});
            const std::size_t length = std::min<std::size_t>(bytes[0], binding.size - 1);
            return Value::borrowedText({reinterpret_cast<const char*>(bytes + 1), length});
        }
        case FieldType::String:
        case FieldType::Group:
        case FieldType::Memo:
        case FieldType::Blob:
            break;
    }
    return Value::borrowedText({reinterpret_cast<const char*>(bytes), binding.size});
}

}  // namespace expr
