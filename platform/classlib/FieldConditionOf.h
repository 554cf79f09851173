// The part of a filter text that SQLite can test for a keyed file:
// comparisons of one of the file's fields with a constant and MATCH of one
// with a constant pattern (or its NOT), joined by AND and
// OR. Whatever it leaves out only lets more records through (an AND keeps the
// comparisons it can test, an OR only when it can test them all), so a reader
// that hands SQLite this part still tests the whole text on what comes back.
#pragma once

#include <optional>

#include "platform/expr/SyntaxTree.h"
#include "platform/storage/FieldCondition.h"
#include "platform/storage/KeyedFile.h"

namespace classlib {

// Empty when no part can be told (the constants stay parameters of the condition).
std::optional<storage::FieldCondition> fieldConditionOf(const expr::SyntaxTree& tree,
                                                        const storage::KeyedFile& file);

}  // namespace classlib
