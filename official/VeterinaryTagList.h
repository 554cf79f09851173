// One tag list of the veterinary set-up window: a browse list whose rows are
// tagged in memory (a tick in the first column), with its five actions on
// buttons under it and on its right-click menu — Tag (the highlighted row),
// Tag All (every row of the list's current order and filter, after the tags
// are emptied), Untag All, Rev Tags (every row not tagged before, the rest
// untagged) and Show Tags (all rows, the tagged ones, the untagged ones in
// turn) — and its clicks: a click in the tag column or a Ctrl+click toggles
// the row, a Shift+click every shown row from the highlighted one to the
// clicked one, and Space the highlighted row (not passed to the locator).
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/classlib/BrowseList.h"
#include "platform/classlib/RelationManagerView.h"

namespace vlk3b {

class VeterinaryTagList {
  public:
    // `name` makes the buttons' equates ("?Tag" + name ...); `tags` the list's codes.
    VeterinaryTagList(classlib::WindowManager& owner, int list, const std::string& name,
                      std::set<std::string>& tags);

    // Builds the browse over `view`: the tag column first, then the view's
    // `columns` (kComputed ones filled by `fill`), its orders (one per tab),
    // `keep` the rows the list's filter passes (before its show state).
    void open(classlib::RelationManagerView& view, int codeField,
              const std::vector<classlib::BrowseColumn>& columns,
              const std::vector<classlib::SortOrder>& orders,
              std::function<bool(const classlib::ViewRow&)> keep,
              std::function<void(const classlib::ViewRow&, classlib::ListRow&)> fill = {});
    classlib::BrowseList& browse() { return *browse_; }

    // Takes the window's event when it concerns the list or its buttons. True when taken.
    bool take(int field, int event, int key);
    // Notes the highlighted row once the window has taken an event: a
    // Shift+click runs from there (the click has moved the highlight before
    // the window sees it).
    void remember() { anchor_ = browse_ ? browse_->Highlight() : 0; }
    // Hides Rev Tags and Show Tags and sets Show Tags' text to the show state.
    void start();

  private:
    enum Action { Tag = 1, TagAll, UntagAll, RevTags, ShowTags };
    void act(int action);
    void toggleRow(int row);
    void tagEvery(const std::set<std::string>& except);
    void showState();

    classlib::WindowManager& owner_;
    int list_;
    std::set<std::string>& tags_;
    int buttons_[5] = {};
    int codeField_ = 0;
    int state_ = 0;  // 0 all rows, 1 the tagged, 2 the untagged
    int anchor_ = 0;
    bool walking_ = false;
    classlib::RelationManagerView* view_ = nullptr;
    std::function<bool(const classlib::ViewRow&)> keep_;
    std::unique_ptr<classlib::BrowseList> browse_;
};

}  // namespace vlk3b
