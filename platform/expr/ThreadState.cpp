// Per-thread state of the expressions, held in a logical-thread slot so each
// thread sees the fields of its own record buffers.
#include "platform/expr/ThreadState.h"

#include "platform/runtime/LogicalThread.h"

namespace expr {

namespace {

// Distinct texts a thread parses are few (its filters, columns, tokens); the
// bound stops a thread that evaluates generated texts from growing without end.
constexpr std::size_t kMaxParsedTexts = 1024;

rt::ThreadSlot<ThreadState> state;

}  // namespace

ThreadState& threadState() {
    return state.get();
}

BindingTable& threadBindings() {
    return state.get().bindings;
}

const ParseResult& parseCached(std::string_view text) {
    auto& parsed = threadState().parsed;
    std::string key(text);
    if (const auto found = parsed.find(key); found != parsed.end()) return found->second;
    if (parsed.size() >= kMaxParsedTexts) parsed.clear();
    return parsed.emplace(std::move(key), parse(text)).first->second;
}

}  // namespace expr
