// Binding names on the current logical thread.
#include "platform/expr/Bind.h"

#include "platform/expr/BindingTable.h"
#include "platform/expr/NameKey.h"

namespace expr {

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
    auto& table = threadBindings();
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    for (const storage::FieldDeclaration& field : fields) {
        if (!storage::inRecord(field) || storage::elementCount(field) != 1 || field.dims[0] != 0) continue;
        const auto colon = field.label.find(':');
        const std::string_view name =
            colon == std::string_view::npos ? field.label : field.label.substr(colon + 1);
        Binding binding;
        binding.kind = Binding::Kind::Field;
        binding.type = field.type;
        binding.address = bytes + field.offset;
        binding.size = field.size;
        binding.places = field.places;
        binding.owner = buffer;
        std::string key;
        key.reserve(prefix.size() + 1 + name.size());
        for (char c : prefix) key += asciiUpper(c);
        key += ':';
        for (char c : name) key += asciiUpper(c);
        table.bindKey(std::move(key), std::move(binding));
    }
}

void bindRecord(const storage::FileDeclaration& file, const void* buffer) {
    bindRecord(file.prefix, file.fields, buffer);
}

bool unbind(std::string_view name) {
    return threadBindings().unbind(name);
}

void unbindRecord(const void* buffer) {
    threadBindings().unbindOwner(buffer);
}

void pushBind() {
    threadBindings().pushScope();
}

void popBind() {
    threadBindings().popScope();
}

}  // namespace expr
