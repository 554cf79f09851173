// The names known to the expressions of one logical thread, in nested scopes.
// A name may be bound several times; the most recent binding wins until it is
// unbound or its scope ends, and the earlier one shows through again.
// Names are matched without regard to case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/expr/Binding.h"

namespace expr {

class BindingTable {
  public:
    BindingTable() : scopeNames_(1), generation_(nextGeneration()) {}

    void bind(std::string_view name, Binding binding);
    // The same for a name given as its key (upper case already).
    void bindKey(std::string key, Binding binding);
    // Removes the most recent binding of the name; false when it had none.
    bool unbind(std::string_view name);
    // Removes every binding of fields of that record buffer, in every scope.
    void unbindOwner(const void* owner);

    // Opens a scope; popScope removes every binding made in it. A pop without
    // an open scope does nothing (the outermost scope always stays).
    void pushScope();
    void popScope();
    int scopeDepth() const noexcept { return static_cast<int>(scopeNames_.size()) - 1; }

    // The binding in force for a name given in upper case, or null.
    const Binding* find(const std::string& key) const;
    // Changes whenever a binding is added or removed; evaluators keep what they
    // resolved while it stays the same. Numbers are never reused, not even by
    // another thread's table, so nothing resolved against an ended thread's
    // table can be taken for current.
    std::uint64_t generation() const noexcept { return generation_; }

  private:
    static std::uint64_t nextGeneration() noexcept;
    void changed() noexcept { generation_ = nextGeneration(); }

    struct Entry {
        Binding binding;
        int scope;
    };
    std::unordered_map<std::string, std::vector<Entry>> names_;
    // The names bound in each scope opened, to unbind them when it ends (the
    // outermost never ends, so it keeps no list), and the names of each record
    // buffer bound in the outermost scope, to unbind them when its file closes.
    std::vector<std::vector<std::string>> scopeNames_;
    std::unordered_map<const void*, std::vector<std::string>> ownerNames_;
    std::uint64_t generation_;
};

// The current logical thread's table.
BindingTable& threadBindings();

}  // namespace expr
