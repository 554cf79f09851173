// VlkConv: the data-upgrade program, run by the main program without
// arguments in the data set's folder. With no screen (none of DISPLAY,
// WAYLAND_DISPLAY or QT_QPA_PLATFORM set) it runs unattended: every message
// goes to standard error and is answered with its default button.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "platform/classlib/HeadlessHost.h"
#include "platform/qt/NumericLocale.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/Screen.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Text.h"
#include "upgrade/vlkconv/VlkConv.h"

namespace {

// Messages of an unattended run: written to standard error, default button pressed.
class StandardErrorMessages : public rt::ScriptedMessageHost {
  public:
    std::size_t showMessage(const rt::MessageBox& box) override {
        std::string line = "VlkConv: " + rt::toUtf8(box.caption) + ": ";
        for (std::size_t i = 0; i < box.lines.size(); ++i) line += (i ? " " : "") + rt::toUtf8(box.lines[i]);
        std::fprintf(stderr, "%s\n", line.c_str());
        return rt::ScriptedMessageHost::showMessage(box);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (!qthost::haveScreen()) {
        StandardErrorMessages messages;
        rt::setMessageHost(&messages);
        classlib::HeadlessHost host;
        host.start([] { vlkconv::VlkConv(); });
        host.settle();
        rt::setMessageHost(nullptr);
        return vlkconv::exitCode();
    }
    QApplication application(argc, argv);
    qthost::useCNumbers();
    qthost::QtHost host;
    host.useSettings(vlkconv::settings());
    const int rc = host.exec([] { vlkconv::VlkConv(); });
    return rc ? rc : vlkconv::exitCode();
}
