// The condition lines of a saved query selection (ZTQ16): the run-time
// expression each line stores, the word joining it to the next line, and the
// filter a selection makes of its lines.
//
// The value a user types never changes what the expression does: in a text
// comparison it stands inside a quoted literal with its quotes doubled, and a
// number or date field only takes a plain number. A line that cannot be made
// safe, or whose expression would not fit the line, gets no expression
// (nullopt), and the caller asks for another value.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "dictionary/Records.h"

namespace dict {

// The expression of a condition: `field` the data field's full name, `type` its
// type letter ('C' text, 'N' number, 'D' date), `op` the operator as the
// catalogue lists it ("Contains"/"Bevat", "Begins"/"Begin met", "=", "<>",
// "<", ">", "<=", ">="), `value` as typed. Text values compare upper-cased,
// the field's value too. A number or date value is typed in the field's
// `picture` ("15/03/2024" under "@d17") and refused when it is no value of
// it; without a picture it must be a plain number. A field of a performance
// phase file (P10, P10S, P10DAM, P10CV, P10CVS) with a `phase` above 0 only
// compares that phase's record.
std::optional<std::string> conditionSyntax(std::string_view field, char type, std::string_view op,
                                           std::string_view value, std::string_view picture = {},
                                           int phase = 0);

// The joining word stored with a line: AND/EN, OR/OF and FINISHED/KLAAR stay;
// any other word becomes "AND" ("EN" in Afrikaans, language 2).
std::string lineQualifier(std::string_view qualifier, int languageNo);

// A selection's filter: its lines' expressions in key order, each line after
// the first joined by the previous line's word ("EN" read as "AND", "OF" as
// "OR", any other word as stored). A line whose word is FINISHED/KLAAR is the
// last one taken.
std::string selectionFilter(std::span<const ZTQ16Record> lines);

}  // namespace dict
