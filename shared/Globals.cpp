/*
 * Holds one instance of each settings struct, built on first call.
 */
#include "shared/Globals.h"

namespace shared {

Globals& GLO() {
    static Globals globals;
    return globals;
}

AnyFontSettings& AnyFont() {
    static AnyFontSettings settings;
    return settings;
}

}  // namespace shared
