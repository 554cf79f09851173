// Qt's application object sets the C library's locale from the environment.
// Numbers in files (dBase columns, pictures) are always written with a point,
// so every Qt program puts the numeric part of the locale back to "C" right
// after it has made its application object.
#pragma once

namespace qthost {

void useCNumbers();

}  // namespace qthost
