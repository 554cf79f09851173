// A tag list over the thread's work file ZTW50: one row per listed record,
// the tag in W50:BREDNUMBER (1 tagged) shown as a tick in the list's first
// column. Toggle One or a double click flips the highlighted row, Select All
// and Clear All set every row in one statement; each change is written at
// once, so what is tagged is what the work file holds when the window prints.
#pragma once

#include <string>

#include "shared/FileListWindow.h"

namespace shared {

class WorkFileTagList : public FileListWindow {
  protected:
    WorkFileTagList(std::string procedure, std::string title);

    // A double click in the list toggles the row under it.
    classlib::Level TakeEvent() override;
    // Toggle One, Select All or Clear All when `field` is one of them (true);
    // the derived window adds the buttons and sets their ids.
    bool TakeTagButton(int field);
    // The tick of a shown row whose view field `tag` holds W50:BREDNUMBER.
    void ShowTag(const classlib::ViewRow& row, classlib::ListRow& shown, int tag = 0);

    void ToggleOne();
    void TagAll(bool tag);

    int toggle_ = 0, selectAll_ = 0, clearAll_ = 0;
};

}  // namespace shared
