// Scoped name table of a logical thread's expressions.
#include "platform/expr/BindingTable.h"

#include <algorithm>
#include <atomic>

#include "platform/expr/NameKey.h"

namespace expr {

namespace {

// The part of a field's label after its own prefix.
std::string_view fieldName(const storage::FieldDeclaration& field) {
    // The label is cut at its first colon: "CUS:NAME" gives "NAME", and a label without a colon is
    // the name as it stands.
    const auto colon = field.label.find(':');
    return colon == std::string_view::npos ? field.label : field.label.substr(colon + 1);
}

// Only the label is folded to upper case, so `key` must be in upper case already or nothing
// matches.
bool sameName(std::string_view label, std::string_view key) {
    if (label.size() != key.size()) return false;
    for (std::size_t i = 0; i < key.size(); ++i)
        if (asciiUpper(label[i]) != key[i]) return false;
    return true;
}

}  // namespace

// One atomic counter serves all tables. The increment comes first, so the first number handed out
// is 1.
std::uint64_t BindingTable::nextGeneration() noexcept {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

void BindingTable::bind(std::string_view name, Binding binding) {
    bindKey(nameKey(name), std::move(binding));
}

void BindingTable::bindKey(std::string key, Binding binding) {
    // Scope and owner are read before `binding` is moved from below.
    const int scope = scopeDepth();
    const void* owner = binding.owner;
    // New entries go to the back, so the back is always the most recent. `order_` also numbers the
    // record entries, which lets find compare the two kinds.
    names_[key].push_back(Entry{std::move(binding), scope, ++order_});
    // Each list is what a later removal walks: popScope the scope's, unbindOwner the owner's. The
    // key is moved only here, after its last other use.
    if (scope > 0)
        scopeNames_.back().push_back(std::move(key));
    else if (owner)
        ownerNames_[owner].push_back(std::move(key));
    changed();
}

void BindingTable::bindRecord(std::string_view prefix, std::span<const storage::FieldDeclaration> fields,
                              const void* buffer) {
    const int scope = scopeDepth();
    std::string key = nameKey(prefix);
    records_[key].push_back(RecordEntry{fields, buffer, scope, ++order_, {}, {}});
    if (scope > 0) scopePrefixes_.back().push_back(std::move(key));
    changed();
}

// Array fields and fields outside the record image (MEMO, BLOB) have no
// binding; of two fields of one name, the later one is the name's.
const Binding* BindingTable::RecordEntry::field(std::string_view name) const {
    // The unbound name hides every field of that name in this entry, so an earlier duplicate does
    // not show through after an unbind.
    if (std::find(unbound.begin(), unbound.end(), name) != unbound.end()) return nullptr;
    // Walking backwards makes the later of two equal names win, while a skipped field leaves an
    // earlier one of its name reachable.
    for (std::size_t i = fields.size(); i-- > 0;) {
        const storage::FieldDeclaration& declared = fields[i];
        // The `dims[0]` test also excludes an array declared with a single element, whose element
        // count is 1 like a plain field's.
        if (!storage::inRecord(declared) || storage::elementCount(declared) != 1 || declared.dims[0] != 0)
            continue;
        if (!sameName(fieldName(declared), name)) continue;
        // The binding is filled in on the first lookup only; later lookups return the same object,
        // and so the same address.
        auto [made_, added] = made.try_emplace(i);
        if (added) {
            Binding& binding = made_->second;
            binding.kind = Binding::Kind::Field;
            binding.type = declared.type;
            binding.address = static_cast<const unsigned char*>(buffer) + declared.offset;
            binding.size = declared.size;
            binding.places = declared.places;
            binding.owner = buffer;
        }
        return &made_->second;
    }
    return nullptr;
}

BindingTable::RecordField BindingTable::recordFor(const std::string& key, std::uint64_t after) const {
    RecordField best;
    if (records_.empty()) return best;
    // A prefix holds no colon as a rule, but every split is tried as a prefix
    // with one would have been bound.
    for (std::size_t colon = key.find(':'); colon != std::string::npos; colon = key.find(':', colon + 1)) {
        // For the key "A:B:C" this tries prefix "A" with field "B:C", then prefix "A:B" with field
        // "C".
        const auto found = records_.find(key.substr(0, colon));
        if (found == records_.end()) continue;
        const std::string_view name = std::string_view(key).substr(colon + 1);
        for (auto entry = found->second.rbegin(); entry != found->second.rend(); ++entry) {
            // Entries of one prefix have rising orders, so the first one too old ends the walk:
            // those before it are older still. A candidate from an earlier split is replaced only
            // by a more recent one.
            if (entry->order <= after || (best.record && entry->order <= best.record->order)) break;
            if (entry->field(name)) {
                best = {&*entry, name};
                break;
            }
        }
    }
    return best;
}

// Takes the last single binding and asks for a record entry bound after it. Orders start at 1, so
// passing 0 when there is no single binding admits every record entry.
const Binding* BindingTable::find(const std::string& key) const {
    const auto found = names_.find(key);
    const Entry* single = found == names_.end() ? nullptr : &found->second.back();
    if (const RecordField field = recordFor(key, single ? single->order : 0); field.record)
        return field.record->field(field.name);
    return single ? &single->binding : nullptr;
}

bool BindingTable::unbind(std::string_view name) {
    const std::string key = nameKey(name);
    const auto found = names_.find(key);
    const std::uint64_t singleOrder = found == names_.end() ? 0 : found->second.back().order;
    // The same choice as in find, so what is unbound is exactly the binding in force, whichever
    // scope it was made in.
    if (const RecordField field = recordFor(key, singleOrder); field.record) {
        // Only this field of the record goes; its other fields stay bound.
        const_cast<RecordEntry*>(field.record)->unbound.emplace_back(field.name);
        changed();
        return true;
    }
    if (found == names_.end()) return false;
    found->second.pop_back();
    // No empty vector may stay in the map, since find takes `back()` without testing. The key may
    // remain in a scope or owner list; the code that walks those lists skips names it no longer
    // finds.
    if (found->second.empty()) names_.erase(found);
    changed();
    return true;
}

void BindingTable::unbindOwner(const void* owner) {
    // Bindings of plain variables have a null owner, so going on with null would remove them too.
    if (owner == nullptr) return;
    // Its single bindings in the outermost scope are listed by owner, those in
    // the scopes opened since by scope: only those names are looked at.
    const auto drop = [&](const std::string& key) {
        const auto found = names_.find(key);
        if (found == names_.end()) return;
        // All entries of this owner go, wherever they stand in the stack; entries of other owners
        // under the same name keep their order.
        std::erase_if(found->second, [owner](const Entry& entry) { return entry.binding.owner == owner; });
        if (found->second.empty()) names_.erase(found);
    };
    if (const auto bound = ownerNames_.find(owner); bound != ownerNames_.end()) {
        for (const std::string& key : bound->second) drop(key);
        ownerNames_.erase(bound);
    }
    // Starts at 1 because bindKey never adds to the list of scope 0.
    for (std::size_t scope = 1; scope < scopeNames_.size(); ++scope)
        for (const std::string& key : scopeNames_[scope]) drop(key);
    // Record entries are not listed by owner, so every prefix is looked through. `erase` returns
    // the next element, which keeps the loop valid while it removes.
    for (auto entries = records_.begin(); entries != records_.end();) {
        std::erase_if(entries->second, [owner](const RecordEntry& entry) { return entry.buffer == owner; });
        entries = entries->second.empty() ? records_.erase(entries) : std::next(entries);
    }
    changed();
}

void BindingTable::pushScope() {
    scopeNames_.emplace_back();
    scopePrefixes_.emplace_back();
    changed();
}

void BindingTable::popScope() {
    if (scopeNames_.size() == 1) return;
    const int scope = scopeDepth();
    for (const std::string& key : scopeNames_.back()) {
        const auto found = names_.find(key);
        if (found == names_.end()) continue;  // unbound already
        // Entries are matched by scope number, not popped from the back, because unbind may have
        // removed this scope's entry and left an outer one last. A name bound twice in the scope
        // loses both entries at its first listing.
        std::erase_if(found->second, [scope](const Entry& entry) { return entry.scope == scope; });
        if (found->second.empty()) names_.erase(found);
    }
    for (const std::string& prefix : scopePrefixes_.back()) {
        const auto found = records_.find(prefix);
        if (found == records_.end()) continue;  // unbound already
        std::erase_if(found->second, [scope](const RecordEntry& entry) { return entry.scope == scope; });
        if (found->second.empty()) records_.erase(found);
    }
    // Both lists shrink together, as scopeDepth is taken from `scopeNames_` while bindRecord uses
    // the back of `scopePrefixes_`.
    scopeNames_.pop_back();
    scopePrefixes_.pop_back();
    changed();
}

}  // namespace expr
