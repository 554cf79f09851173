// The part of a condition that names only some of its names: a condition made
// of the whole one's own parts that holds whenever the whole one holds. A
// reader that can test only those names (the records of one file, before the
// records related to them are looked up) may leave out whatever fails the
// part; the whole condition is still tested on what is left.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace expr {

// `known` is asked about each name as the parsed text holds it (upper case).
// An AND keeps those of its operands that have such a part, an OR needs one
// from each of its operands; any other part counts only when it names known
// names alone and calls no bound procedure. The part is given as expression
// text (its literals quoted anew). Empty when nothing can be told: the text is
// no expression, or no part of it names known names alone.
std::string impliedCondition(std::string_view text, const std::function<bool(const std::string&)>& known);

}  // namespace expr
