// The list separator of the program's locale: what separates the values of a
// list written as text (the table exports' CSV). Like the date conventions it
// is a program setting, never the machine's locale, so a file exported on one
// machine reads the same on every other. "," until the program sets another.
#pragma once

#include <string>
#include <string_view>

namespace rt {

std::string listSeparator();
// One to three characters; a blank text, or one holding a double quote, CR or
// LF (which would break the values it separates), sets "," again.
void setListSeparator(std::string_view separator);

}  // namespace rt
