// Screen text of a value under a control's picture, and back.
//
// Values travel as plain value text (see WindowUse.h). Text pictures (@sN)
// cut to N characters; number, date and time pictures format through the
// runtime's pictures, without the blanks that align them in a column;
// other pictures show the value text unchanged.
#pragma once

#include <string>
#include <string_view>

namespace classlib {

// "s25" and "@s25@" and "@S25" name the same picture.
std::string normalizePicture(std::string_view picture);
std::string formatPicture(std::string_view value, std::string_view picture);
// Screen text back to value text; false when the text is no value of the picture.
bool deformatPicture(std::string_view screen, std::string_view picture, std::string& value);

}  // namespace classlib
