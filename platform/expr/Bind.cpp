// Binding names on the current logical thread.
#include "platform/expr/Bind.h"

#include "platform/expr/BindingTable.h"

namespace expr {

// Describes a variable, procedure or record buffer as a binding and hands it to the current
// thread's table, which does the storing, lookup and removal. Variables and buffers are passed on
// by address, not copied, while a procedure object is moved in. Nothing here checks names or
// addresses.
void bind(std::string_view name, storage::FieldType type, const void* address, std::uint32_t size,
          std::uint8_t places) {
    Binding binding;
    binding.kind = Binding::Kind::Field;
    binding.type = type;
    binding.address = address;
    binding.size = size;
    binding.places = places;
    threadBindings().bind(name, std::move(binding));
}

void bind(std::string_view name, const rt::Decimal& variable) {
    Binding binding;
    binding.kind = Binding::Kind::DecimalObject;
    binding.address = &variable;
    threadBindings().bind(name, std::move(binding));
}

// Holds the address of the string object, not of its characters, so the variable may grow and
// reallocate while bound.
void bind(std::string_view name, const std::string& variable) {
    Binding binding;
    binding.kind = Binding::Kind::TextObject;
    binding.address = &variable;
    threadBindings().bind(name, std::move(binding));
}

void bindProcedure(std::string_view name, Procedure procedure) {
    Binding binding;
    binding.kind = Binding::Kind::Procedure;
    binding.procedure = std::move(procedure);
    threadBindings().bind(name, std::move(binding));
}

void bindRecord(std::string_view prefix, std::span<const storage::FieldDeclaration> fields,
                const void* buffer) {
    threadBindings().bindRecord(prefix, fields, buffer);
}

void bindRecord(const storage::FileDeclaration& file, const void* buffer) {
    bindRecord(file.prefix, file.fields, buffer);
}

bool unbind(std::string_view name) {
    return threadBindings().unbind(name);
}

// The buffer's address is the key, so pass the same pointer that bindRecord was given.
void unbindRecord(const void* buffer) {
    threadBindings().unbindOwner(buffer);
}

void pushBind() {
    threadBindings().pushScope();
}

// Calls must pair with pushBind; BindScope does this even when an exception leaves the block.
void popBind() {
    threadBindings().popScope();
}

}  // namespace expr
