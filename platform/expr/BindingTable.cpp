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
    std::string key = nameKey(name);
    names_[key].push_back(Entry{std::move(binding), scopeDepth()});
    scopeNames_.back().push_back(std::move(key));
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
    for (auto it = names_.begin(); it != names_.end();) {
        auto& entries = it->second;
        std::erase_if(entries, [owner](const Entry& entry) { return entry.binding.owner == owner; });
        it = entries.empty() ? names_.erase(it) : std::next(it);
    }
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
