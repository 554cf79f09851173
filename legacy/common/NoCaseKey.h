// Hashing and comparing texts as their Windows-1252 upper-case forms, for
// tables that are looked up many times a record: a text is found under its
// upper-case key without making an upper-case copy of it first.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/runtime/Text.h"

namespace legacy {

struct NoCaseHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
        std::size_t hash = 14695981039346656037ull;
        for (const char c : text) {
            hash ^= static_cast<unsigned char>(rt::upperChar(c));
            hash *= 1099511628211ull;
        }
        return hash;
    }
};

struct NoCaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (rt::upperChar(a[i]) != rt::upperChar(b[i])) return false;
        return true;
    }
};

}  // namespace legacy
