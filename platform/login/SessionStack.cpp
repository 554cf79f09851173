/*
 * Edits the handle list and derives current_ again after each push or remove, so the cached handle
 * always matches the list's front entry.
 */
#include "platform/login/SessionStack.h"

#include <algorithm>

namespace login {

void SessionStack::push(Session handle) {
    if (handle != 0) entries_.insert(entries_.begin(), handle);
    currentFromFirst();
}

void SessionStack::remove(Session handle) {
    if (const auto it = std::ranges::find(entries_, handle); it != entries_.end()) entries_.erase(it);
    currentFromFirst();
}

void SessionStack::currentFromFirst() {
    current_ = entries_.empty() ? 0 : entries_.front();
}

}  // namespace login
