/*
 * Sets only LC_NUMERIC; the other locale categories stay as they are.
 */
#include "platform/qt/NumericLocale.h"

#include <clocale>

namespace qthost {

void useCNumbers() {
    std::setlocale(LC_NUMERIC, "C");
}

}  // namespace qthost
