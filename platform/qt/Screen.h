// Whether the program has a screen to show its windows on.
#pragma once

#include <cstdlib>

namespace qthost {

// True when one of QT_QPA_PLATFORM, DISPLAY or WAYLAND_DISPLAY is set: Qt
// then has a platform to draw on (a desktop, Xvfb or the offscreen one).
inline bool haveScreen() {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

}  // namespace qthost
