// The pieces of a query result row's sort key: each sort column's value made
// into text of the column's sort length that orders as the value does.
#pragma once

#include <string>
#include <string_view>

namespace vlk06 {

// A number ('N'): a sign character ("0" below zero, "1" otherwise), then the
// value scaled by the picture's decimal places, zero-filled to the rest of
// the length; below zero its complement, so -3 sorts before -2; a value too
// wide for the length saturates. A date ('D'): its day number zero-filled to
// the length. Anything else: the first `length` characters, leading blanks
// removed, blank-filled to the length. Text that is no number counts as 0.
std::string sortPiece(std::string_view value, char type, int length, int places);

}  // namespace vlk06
