/*
 * Copies the entries into text rows and runs them in a window built on the spot from a list and a
 * close button. The caller's entries stay unchanged, and the call returns when the window ends.
 */
#include "shared/QueueView.h"

#include "platform/classlib/WindowManager.h"

namespace shared {

void viewControlTexts(const std::vector<ControlTexts>& entries, const std::string& title) {
    struct QueueWindow : classlib::WindowManager {
        explicit QueueWindow(const std::string& title) : WindowManager("ProQView", title) {
            list = window.add(classlib::ControlType::List, "?List");
            // These five columns must keep the order of the cells in the rows filled below.
            window.setFormat(list,
                             "24R(2)|M~No~@n-7@24R(2)|M~Tipe~@n-7@120L(2)|M~Teks~@s255@80L(2)|M~Bds~@s128@"
                             "120L(2)|M~Tip~@s255@");
            SetCloseControl(window.add(classlib::ControlType::Button, "?Close", "&Close"));
        }
        int list = 0;
    } view(title);
    std::vector<classlib::ListRow> rows;
    for (const ControlTexts& e : entries)
        rows.push_back(
            classlib::ListRow{{std::to_string(e.no), std::to_string(e.tipe), e.teks, e.bds, e.tip}});
    view.window.setRows(view.list, std::move(rows));
    view.Run();
}

}  // namespace shared
