// What the expressions keep per logical thread: the bound names, the parsed
// texts, and the outcome of the last evaluation.
#pragma once

#include <string>
#include <unordered_map>

#include "platform/expr/BindingTable.h"
#include "platform/expr/Error.h"
#include "platform/expr/Parser.h"

namespace expr {

struct ThreadState {
    BindingTable bindings;
    std::unordered_map<std::string, ParseResult> parsed;  // by text
    Error lastError;
};

ThreadState& threadState();

// The parse of a text, from this thread's cache when it was parsed before.
const ParseResult& parseCached(std::string_view text);

}  // namespace expr
