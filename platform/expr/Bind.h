// BIND, UNBIND, PUSHBIND and POPBIND: making names known to the expressions of
// the current logical thread.
//
// - Fields: opening a file binds every field of its record buffer under its
//   label "PREFIX:NAME" (an alias under its own prefix); closing it for the
//   last time unbinds them. `bindRecord` is the hook the file managers and the
//   run-time dictionary call.
// - Variables: a procedure binds its own variables under the names its
//   filters use ("Loc:LactationNumber") and unbinds them when it ends.
// - Procedures: program code may make one of its functions callable by name.
//   Only code binds; expression text can reach nothing that was not bound.
//
// Everything bound is read in place at each evaluation, so the storage must
// outlive its binding. Names are matched without regard to case.
//
// Call these qualified (expr::bind): unqualified, a std::string or
// std::string_view argument lets argument-dependent lookup pick std::bind.
#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/expr/Binding.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/FixedString.h"
#include "platform/storage/Declaration.h"

namespace expr {

// Binds a name to `size` bytes of the given field type at `address`.
void bind(std::string_view name, storage::FieldType type, const void* address, std::uint32_t size,
          std::uint8_t places = 0);

void bind(std::string_view name, const rt::Decimal& variable);
void bind(std::string_view name, const std::string& variable);

template <class T>
requires std::is_arithmetic_v<T>
void bind(std::string_view name, const T& variable) {
    using storage::FieldType;
    if constexpr (std::same_as<T, std::uint8_t>)
        expr::bind(name, FieldType::Byte, &variable, 1);
    else if constexpr (std::same_as<T, std::int16_t>)
        expr::bind(name, FieldType::Short, &variable, 2);
    else if constexpr (std::same_as<T, std::uint16_t>)
        expr::bind(name, FieldType::UShort, &variable, 2);
    else if constexpr (std::same_as<T, std::int32_t>)
        expr::bind(name, FieldType::Long, &variable, 4);
    else if constexpr (std::same_as<T, std::uint32_t>)
        expr::bind(name, FieldType::ULong, &variable, 4);
    else if constexpr (std::same_as<T, float>)
        expr::bind(name, FieldType::SReal, &variable, 4);
    else if constexpr (std::same_as<T, double>)
        expr::bind(name, FieldType::Real, &variable, 8);
    else
        static_assert(sizeof(T) == 0, "no field type of the language has this C++ type");
}

template <std::size_t N>
void bind(std::string_view name, const rt::FixedString<N>& variable) {
    expr::bind(name, storage::FieldType::String, variable.bytes, N);
}
template <std::size_t N>
void bind(std::string_view name, const rt::CString<N>& variable) {
    expr::bind(name, storage::FieldType::CString, variable.bytes, N);
}
template <std::size_t N>
void bind(std::string_view name, const rt::PString<N>& variable) {
    expr::bind(name, storage::FieldType::PString, &variable, N);
}
template <int Digits, int Places>
void bind(std::string_view name, const rt::PackedDecimal<Digits, Places>& variable) {
    expr::bind(name, storage::FieldType::Decimal, variable.bytes, rt::PackedDecimal<Digits, Places>::width,
               Places);
}

// The procedure runs inside an evaluation: it may read and evaluate, but must
// not bind or unbind names while it runs.
void bindProcedure(std::string_view name, Procedure procedure);

// Binds every field of a record buffer under prefix + ":" + the field's name
// (its label without the label's own prefix). Array fields and fields outside
// the record image (MEMO, BLOB) are not bound. The declared fields are read
// when a name is first looked up: like the buffer, they must outlive the
// binding.
void bindRecord(std::string_view prefix, std::span<const storage::FieldDeclaration> fields,
                const void* buffer);
// The same under the file's own prefix.
void bindRecord(const storage::FileDeclaration& file, const void* buffer);

// Removes the most recent binding of a name; false when it had none.
bool unbind(std::string_view name);
// Removes every field binding of that record buffer.
void unbindRecord(const void* buffer);

// A new binding scope: names bound after pushBind are removed by the popBind
// that matches it, and until then hide earlier bindings of the same names.
void pushBind();
void popBind();

class BindScope {
  public:
    BindScope() { pushBind(); }
    ~BindScope() { popBind(); }
    BindScope(const BindScope&) = delete;
    BindScope& operator=(const BindScope&) = delete;
};

}  // namespace expr
