#include "platform/classlib/WindowClosing.h"

#include <algorithm>
#include <vector>

#include "platform/classlib/Window.h"
#include "platform/classlib/WindowEvents.h"
#include "platform/classlib/WindowHost.h"
#include "platform/runtime/LogicalThread.h"

namespace classlib {
namespace {

// The newest open window of `thread`, or null.
Window* topOf(rt::ThreadId thread) {
    const std::vector<Window*>& open = Window::openWindows();
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if ((*it)->thread() == thread) return *it;
    return nullptr;
}

bool stillOpen(const Window* window, rt::ThreadId thread) {
    const std::vector<Window*>& open = Window::openWindows();
    return std::any_of(open.begin(), open.end(),
                       [&](const Window* w) { return w == window && w->thread() == thread; });
}

struct Closing {
    rt::ThreadId thread = rt::kNoThread;
    Window* window = nullptr;  // the window told to close; it may be gone (destroyed) by now
    bool refused = false;
};

}  // namespace

bool closeOtherWindows() {
    const rt::ThreadId self = rt::ThreadContext::current().id();
    std::vector<Closing> closing;
    for (Window* w : Window::openWindows()) {
        if (w->thread() == self) continue;
        const bool seen = std::any_of(closing.begin(), closing.end(),
                                      [&](const Closing& c) { return c.thread == w->thread(); });
        if (!seen) closing.push_back({w->thread(), nullptr, false});
    }
    // A shut-down close: each window hears CloseDown before its CloseWindow.
    const auto closeDown = [](Window& w) {
        w.post(Event::CloseDown);
        w.post(Event::CloseWindow);
    };
    Window::watchWindows(true);
    for (Closing& c : closing) {
        c.window = topOf(c.thread);
        closeDown(*c.window);
    }
    for (bool told = true;;) {
        // The posted closes run only while this thread waits. Right after
        // telling a window it lets that window's thread take what was posted
        // first: until then the window may still look as if it waited, with
        // the close on its way (a window under it that was waiting when the
        // one on top closed). Otherwise it waits for a window to close or to
        // wait again, never spinning: a close that asks the user something
        // needs the host's own loop to run meanwhile.
        if (told)
            rt::yield();
        else
            rt::waitForEventOfKind(Window::kWindowsChanged);
        told = false;
        bool busy = false;
        for (Closing& c : closing) {
            if (c.refused || !c.window) continue;
            if (stillOpen(c.window, c.thread)) {
                // Back waiting for events with the close taken: refused. Anything
                // else (a question still open) is waited for.
                if (c.window->waitingForEvent())
                    c.refused = true;
                else
                    busy = true;
                continue;
            }
            c.window = topOf(c.thread);
            if (c.window) {
                closeDown(*c.window);
                told = true;
                busy = true;
            }
        }
        if (!busy) break;
    }
    Window::watchWindows(false);
    return std::none_of(closing.begin(), closing.end(), [](const Closing& c) { return c.refused; });
}

}  // namespace classlib
