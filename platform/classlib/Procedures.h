// The procedure registry: the procedures a library exports, found and called
// by name, so that libraries call each other without linking upward or in a
// ring, and a command whose library is not there is simply disabled.
//
// Guarantees:
// - Names are found without regard to case ("Herds" is "HERDS").
// - An entry has one signature. Most are `void()`; the few procedures that
//   take arguments across libraries are typed entries (`void(std::int32_t)`).
//   A lookup or call with another signature finds nothing.
// - Calling a name that is not registered (or not with that signature) shows
//   the error object's message 30 ("Procedure not defined") naming it, and
//   leaves GlobalResponse cancelled; a typed call then returns a value-
//   initialised result.
// - A call runs its own copy of the entry, so a procedure that replaces or
//   removes its own entry while it runs keeps running.
// - Every change advances `proceduresVersion()`, so whoever enables commands
//   by registration (the frame's menus and toolbar) can follow changes.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace classlib {

using Procedure = std::function<void()>;

namespace detail {
// Adds or replaces the entry `name`; `function` holds a std::function of the
// entry's signature.
void addProcedure(std::string_view name, std::any function, std::type_index signature,
                  std::string_view library);
// The entry's std::function, or null when there is none with `signature`.
const std::any* lookUpProcedure(std::string_view name, std::type_index signature);
}  // namespace detail

// Adds or replaces a procedure of signature `void()`; `library` names the
// library that exports it (for unregisterLibrary and the registry's listing).
void registerProcedure(std::string_view name, Procedure procedure, std::string_view library = {});

// One `void()` procedure a library exports, under the name it is registered by.
struct ProcedureExport {
    const char* name;
    void (*procedure)();
};
// Registers each of `library`'s exports, in order, as registerProcedure does.
void registerProcedures(std::span<const ProcedureExport> exports, std::string_view library);

// Adds or replaces a typed entry: registerProcedure<void(std::int32_t)>(name, f).
template <class Signature, class F>
void registerProcedure(std::string_view name, F&& procedure, std::string_view library = {}) {
    detail::addProcedure(name, std::any(std::function<Signature>(std::forward<F>(procedure))),
                         std::type_index(typeid(Signature)), library);
}

// The entry with that signature, or null. The pointer stays valid until the
// entry is replaced or removed; to run it, prefer callProcedure.
template <class Signature = void()>
const std::function<Signature>* findProcedure(std::string_view name) {
    const std::any* found = detail::lookUpProcedure(name, std::type_index(typeid(Signature)));
    return found ? std::any_cast<std::function<Signature>>(found) : nullptr;
}

// True when `name` is registered with any signature.
bool isRegistered(std::string_view name);
// The library that registered `name` (any signature); empty when none did.
std::string libraryOf(std::string_view name);

void unregisterProcedure(std::string_view name);
// Removes every entry `library` registered. A library's KILL leaves its
// entries: they stay while the process lives, as a loaded library's exports
// do, so a program started again in the same process (tests) finds them.
void unregisterLibrary(std::string_view library);

// What a caller does when the procedure is not there: message 30 naming it,
// GlobalResponse cancelled.
void reportProcedureNotDefined(std::string_view name);

// Runs the `void()` entry `name`; without one, reports it as not defined.
// True when a procedure ran.
bool callProcedure(std::string_view name);

// Runs the typed entry `name`: callProcedure<void(std::int32_t)>("PrintStockRegister", date).
template <class Signature, class... Args>
auto callProcedure(std::string_view name, Args&&... args) -> typename std::function<Signature>::result_type {
    using Result = typename std::function<Signature>::result_type;
    const std::function<Signature>* found = findProcedure<Signature>(name);
    if (!found || !*found) {
        reportProcedureNotDefined(name);
        if constexpr (std::is_void_v<Result>)
            return;
        else
            return Result{};
    }
    const std::function<Signature> procedure = *found;  // its own copy
    return procedure(std::forward<Args>(args)...);
}

// One registered entry, as listed.
struct ProcedureEntry {
    std::string name;               // as registered
    std::string library;            // as registered; may be empty
    bool withoutArguments = false;  // `void()`
};
// Every entry, sorted by name without regard to case.
std::vector<ProcedureEntry> registeredProcedures();

// Advances with every change of the registry.
std::uint64_t proceduresVersion();

}  // namespace classlib
