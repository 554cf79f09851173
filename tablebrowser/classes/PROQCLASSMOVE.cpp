// PROQCLASS::MOVEX … RESIZEXY: a control of the window that is current on the
// calling thread moved or sized by a number of dialog units.
#include "platform/classlib/Window.h"
#include "tablebrowser/classes/PROQCLASS.h"

namespace tablebrowser {

namespace {

void shift(std::int32_t feq, int dx, int dy, int dw, int dh) {
    const std::vector<classlib::Window*> windows = classlib::Window::threadWindows();
    if (windows.empty() || !windows.back()->exists(feq)) return;
    classlib::Window& window = *windows.back();
    const classlib::Control& c = window[feq];
    window.setPosition(feq, c.x + dx, c.y + dy, c.width + dw, c.height + dh);
}

}  // namespace

void PROQCLASS::MOVEX(std::int32_t feq, std::int32_t delta) {
    shift(feq, delta, 0, 0, 0);
}
void PROQCLASS::MOVEY(std::int32_t feq, std::int32_t delta) {
    shift(feq, 0, delta, 0, 0);
}
void PROQCLASS::MOVEXY(std::int32_t feq, std::int32_t deltaX, std::int32_t deltaY) {
    shift(feq, deltaX, deltaY, 0, 0);
}
void PROQCLASS::RESIZEX(std::int32_t feq, std::int32_t delta) {
    shift(feq, 0, 0, delta, 0);
}
void PROQCLASS::RESIZEY(std::int32_t feq, std::int32_t delta) {
    shift(feq, 0, 0, 0, delta);
}
void PROQCLASS::RESIZEXY(std::int32_t feq, std::int32_t deltaX, std::int32_t deltaY) {
    shift(feq, 0, 0, deltaX, deltaY);
}

}  // namespace tablebrowser
