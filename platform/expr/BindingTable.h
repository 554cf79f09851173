// The names known to the expressions of one logical thread, in nested scopes.
// A name may be bound several times; the most recent binding wins until it is
// unbound or its scope ends, and the earlier one shows through again.
// Names are matched without regard to case.
//
// A record buffer's fields are bound as one entry under the record's prefix
// and only made into bindings of their own when an expression names one:
// opening a file binds a hundred-odd names, and most are never asked for.
// Between such an entry and single names bound one by one, the later binding
// still wins, whichever way it was made.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/expr/Binding.h"
#include "platform/storage/Declaration.h"

namespace expr {

class BindingTable {
  public:
    BindingTable() : scopeNames_(1), scopePrefixes_(1), generation_(nextGeneration()) {}

    void bind(std::string_view name, Binding binding);
    // The same for a name given as its key (upper case already).
    void bindKey(std::string key, Binding binding);
    // Binds the fields of a record buffer under prefix + ":" + the field's
    // name. The fields are read when a name is looked up, so they (like the
    // buffer) must outlive the binding.
    void bindRecord(std::string_view prefix, std::span<const storage::FieldDeclaration> fields,
                    const void* buffer);
    // Removes the most recent binding of the name; false when it had none.
    bool unbind(std::string_view name);
    // Removes every binding of fields of that record buffer, in every scope.
    void unbindOwner(const void* owner);

    // Opens a scope; popScope removes every binding made in it. A pop without
    // an open scope does nothing (the outermost scope always stays).
    void pushScope();
    void popScope();
    int scopeDepth() const noexcept { return static_cast<int>(scopeNames_.size()) - 1; }

    // The binding in force for a name given in upper case, or null. It stays
    // valid while the generation stays the same.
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
        std::uint64_t order;  // when it was bound, against the record entries
    };
    // The fields of one record buffer under one prefix.
    struct RecordEntry {
        std::span<const storage::FieldDeclaration> fields;
        const void* buffer;
        int scope;
        std::uint64_t order;
        std::vector<std::string> unbound;  // field names unbound one by one since
        // The bindings made of its fields so far, by field index (a node map:
        // what find handed out stays where it is).
        mutable std::unordered_map<std::size_t, Binding> made;
        const Binding* field(std::string_view name) const;
    };
    // The record entry with a field that `key` names, the most recent such
    // binding made after `after`, and the field's name in the key; null when
    // there is none.
    struct RecordField {
        const RecordEntry* record = nullptr;
        std::string_view name;
    };
    RecordField recordFor(const std::string& key, std::uint64_t after) const;

    std::unordered_map<std::string, std::vector<Entry>> names_;
    // Record entries by prefix key, in the order bound.
    std::unordered_map<std::string, std::vector<RecordEntry>> records_;
    // The names and record prefixes bound in each scope opened, to unbind them
    // when it ends (the outermost never ends, so it keeps no list), and the
    // names of each record buffer bound one by one in the outermost scope, to
    // unbind them when its file closes.
    std::vector<std::vector<std::string>> scopeNames_;
    std::vector<std::vector<std::string>> scopePrefixes_;
    std::unordered_map<const void*, std::vector<std::string>> ownerNames_;
    std::uint64_t order_ = 0;
    std::uint64_t generation_;
};

// The current logical thread's table.
BindingTable& threadBindings();

}  // namespace expr
