// The procedure registry (see Procedures.h). One process-wide table: fibers
// never run at the same time, so it needs no lock.
#include "platform/classlib/Procedures.h"

#include <algorithm>
#include <map>

#include "platform/classlib/WindowServices.h"
#include "platform/runtime/Text.h"

namespace classlib {
namespace {

// Stores each procedure in a map under its upper-cased name, as a std::any holding a std::function
// beside the type_index of its signature. The header's templates wrap the function on the way in
// and cast it back on the way out, so the code here never needs to know the signature. Changes
// also advance a counter that callers can compare.
struct Entry {
    std::string name;
    std::string library;
    std::type_index signature;
    std::any function;
};

// Built on first use, so a registration made during static initialisation still finds a
// constructed map.
std::map<std::string, Entry>& table() {
    static std::map<std::string, Entry> entries;
    return entries;
}

std::uint64_t version = 0;

}  // namespace

namespace detail {

void addProcedure(std::string_view name, std::any function, std::type_index signature,
                  std::string_view library) {
    table().insert_or_assign(rt::upper(name),
                             Entry{std::string(name), std::string(library), signature, std::move(function)});
    ++version;
}

// A wrong signature counts as absence, which keeps the header's any_cast from failing. The pointer
// leads into a map node, so adding other names leaves it valid.
const std::any* lookUpProcedure(std::string_view name, std::type_index signature) {
    const auto found = table().find(rt::upper(name));
    if (found == table().end() || found->second.signature != signature) return nullptr;
    return &found->second.function;
}

}  // namespace detail

void registerProcedure(std::string_view name, Procedure procedure, std::string_view library) {
    // The explicit template argument selects the typed overload; without it this function would
    // call itself.
    registerProcedure<void()>(name, std::move(procedure), library);
}

void registerProcedures(std::span<const ProcedureExport> exports, std::string_view library) {
    for (const ProcedureExport& entry : exports) registerProcedure(entry.name, entry.procedure, library);
}

bool isRegistered(std::string_view name) {
    return table().count(rt::upper(name)) != 0;
}

std::string libraryOf(std::string_view name) {
    const auto found = table().find(rt::upper(name));
    return found == table().end() ? std::string() : found->second.library;
}

void unregisterProcedure(std::string_view name) {
    if (table().erase(rt::upper(name))) ++version;
}

void unregisterLibrary(std::string_view library) {
    // Entries registered without a library carry an empty name, and an empty argument would remove
    // them all.
    if (library.empty()) return;
    const std::size_t removed = std::erase_if(
        table(), [library](const auto& item) { return rt::equalNoCase(item.second.library, library); });
    if (removed) ++version;
}

void reportProcedureNotDefined(std::string_view name) {
    procedureNotDefined(std::string(name));
}

bool callProcedure(std::string_view name) {
    const Procedure* found = findProcedure(name);
    // An entry can exist yet hold an empty std::function, whose call would throw, so it is
    // reported as not defined.
    if (!found || !*found) {
        reportProcedureNotDefined(name);
        return false;
    }
    const Procedure procedure = *found;  // its own copy
    procedure();
    return true;
}

std::vector<ProcedureEntry> registeredProcedures() {
    std::vector<ProcedureEntry> entries;
    entries.reserve(table().size());
    for (const auto& [key, entry] : table())
        entries.push_back({entry.name, entry.library, entry.signature == std::type_index(typeid(void()))});
    return entries;  // the table is ordered by the upper-cased name
}

std::uint64_t proceduresVersion() {
    return version;
}

}  // namespace classlib
