// Scoped name table of a logical thread's expressions.
#include "platform/expr/BindingTable.h"

#include <algorithm>
#include <atomic>

#include "platform/expr/NameKey.h"

namespace expr {

std::uint64_t BindingTable::nextGeneration() noexcept {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

void BindingTable::bind(std::string_view name, Binding binding) {
    bindKey(nameKey(name), std::move(binding));
}

void BindingTable::bindKey(std::string key, Binding binding) {
    const int scope = scopeDepth();
    const void* owner = binding.owner;
    names_[key].push_back(Entry{std::move(binding), scope});
    if (scope > 0)
        scopeNames_.back().push_back(std::move(key));
    else if (owner)
        ownerNames_[owner].push_back(std::move(key));
    changed();
}

bool BindingTable::unbind(std::string_view name) {
    const auto found = names_.find(nameKey(name));
    if (found == names_.end()) return false;
    found->second.pop_back();
    if (found->second.empty()) names_.erase(found);
    changed();
    return true;
}

void BindingTable::unbindOwner(const void* owner) {
    if (owner == nullptr) return;
    // Its bindings in the outermost scope are listed by owner, those in the
    // scopes opened since by scope: only those names are looked at.
    const auto drop = [&](const std::string& key) {
        const auto found = names_.find(key);
        if (found == names_.end()) return;
        std::erase_if(found->second, [owner](const Entry& entry) { return entry.binding.owner == owner; });
        if (found->second.empty()) names_.erase(found);
    };
    if (const auto bound = ownerNames_.find(owner); bound != ownerNames_.end()) {
        for (const std::string& key : bound->second) drop(key);
        ownerNames_.erase(bound);
    }
    for (std::size_t scope = 1; scope < scopeNames_.size(); ++scope)
        for (const std::string& key : scopeNames_[scope]) drop(key);
    changed();
}

void BindingTable::pushScope() {
    scopeNames_.emplace_back();
    changed();
}

void BindingTable::popScope() {
    if (scopeNames_.size() == 1) return;
    const int scope = scopeDepth();
    for (const std::string& key : scopeNames_.back()) {
        const auto found = names_.find(key);
        if (found == names_.end()) continue;  // unbound already
        std::erase_if(found->second, [scope](const Entry& entry) { return entry.scope == scope; });
        if (found->second.empty()) names_.erase(found);
    }
    scopeNames_.pop_back();
    changed();
}

const Binding* BindingTable::find(const std::string& key) const {
    const auto found = names_.find(key);
    return found == names_.end() ? nullptr : &found->second.back().binding;
}

}  // namespace expr
