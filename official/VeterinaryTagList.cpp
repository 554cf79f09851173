// One tag list of the veterinary set-up window (see VeterinaryTagList.h).
#include "official/VeterinaryTagList.h"

#include <algorithm>

#include "platform/classlib/WindowEvents.h"
#include "platform/classlib/WindowManager.h"
#include "platform/runtime/Text.h"
#include "shared/Globals.h"

namespace vlk3b {

namespace {
using classlib::ControlType;
namespace Key = classlib::Key;

// The show state's text in the user's language.
const char* stateText(int state) {
    // Language number 2 selects Afrikaans; any other number falls back to English.
    const bool afrikaans = shared::GLO().LANGUAGENO == 2;
    switch (state) {
        case 1:
            return afrikaans ? "Wys Gemerkte" : "Showing Tagged";
        case 2:
            return afrikaans ? "Wys Ongemerkte" : "Showing UnTagged";
        default:
            return afrikaans ? "Wys Almal" : "Show All";
    }
}
}  // namespace

VeterinaryTagList::VeterinaryTagList(classlib::WindowManager& owner, int list, const std::string& name,
                                     std::set<std::string>& tags)
    : owner_(owner), list_(list), tags_(tags) {
    classlib::Window& w = owner_.window;
    // The tick is the table's first icon, so the row display below asks for icon 1 on a tagged row
    // and 0 for none.
    w[list_].iconTable = {"~SmallTik.Ico"};
    const char* texts[] = {"&Tag", "tag &All", "&Untag all", "&Rev tags", "sho&W tags"};
    const char* equates[] = {"?Tag", "?TagAll", "?UnTagAll", "?RevTags", "?ShowTags"};
    // The buttons are stored in the order of the action numbers, which start at 1: take and start
    // find a button as buttons_[action - 1], so both text tables must keep that order. The list's
    // name ends each equate, which keeps several lists on one window apart.
    for (int i = 0; i < 5; ++i) buttons_[i] = w.add(ControlType::Button, equates[i] + name, texts[i]);
}

void VeterinaryTagList::open(classlib::RelationManagerView& view, int codeField,
                             const std::vector<classlib::BrowseColumn>& columns,
                             const std::vector<classlib::SortOrder>& orders,
                             std::function<bool(const classlib::ViewRow&)> keep,
                             std::function<void(const classlib::ViewRow&, classlib::ListRow&)> fill) {
    // Only the address is kept, and tagEvery reads through it later, so the view must outlive this
    // object.
    view_ = &view;
    codeField_ = codeField;
    keep_ = std::move(keep);
    view.setFilter([this](const classlib::ViewRow& row) {
        if (keep_ && !keep_(row)) return false;
        // During tagEvery the show state is ignored, while keep_ still applies. Its callers empty
        // the tags first, so with only tagged rows showing no row would pass and nothing would be
        // tagged.
        if (walking_ || state_ == 0) return true;
        const bool tagged = tags_.count(rt::clip(row.fields[static_cast<std::size_t>(codeField_)])) != 0;
        return state_ == 1 ? tagged : !tagged;
    });
    browse_ = std::make_unique<classlib::BrowseList>(owner_, list_, view);
    // The tick column is added before the caller's, so it is column 1, the number SetIcon and the
    // mouse test in take rely on.
    browse_->AddColumn({classlib::BrowseColumn::kComputed, false});
    for (const classlib::BrowseColumn& column : columns) browse_->AddColumn(column);
    for (const classlib::SortOrder& order : orders) browse_->AddSortOrder(order);
    browse_->HeaderSort = true;
    browse_->SetButtons(0, 0, 0, 0);
    browse_->ShowRow = [this, fill = std::move(fill)](const classlib::ViewRow& row,
                                                      classlib::ListRow& shown) {
        // The code is clipped here just as when a tag is stored; an unclipped one with trailing
        // blanks would not be found in the set.
        browse_->SetIcon(shown, 1,
                         tags_.count(rt::clip(row.fields[static_cast<std::size_t>(codeField_)])) ? 1 : 0);
        if (fill) fill(row, shown);
    };
    browse_->PopupMenu = "-|Tag|Tag All|UnTag All|Rev Tags|Show Tag";
    // The chosen item's number goes to act unchanged, so the menu must list its items in the order
    // of the actions.
    browse_->PopupChosen = [this](int item) { act(item); };
    browse_->TakeKey = [this](int key) {
        // Other keys are answered with false and left to the list's own handling.
        if (key != Key::Space) return false;
        toggleRow(browse_->Highlight());
        browse_->ResetFromBuffer();
        return true;
    };
}

void VeterinaryTagList::start() {
    classlib::Window& w = owner_.window;
    // Reversing and the show state stay within reach through the popup menu, which calls act
    // directly.
    w.hide(buttons_[RevTags - 1]);
    w.hide(buttons_[ShowTags - 1]);
    state_ = 0;
    showState();
}

bool VeterinaryTagList::take(int field, int event, int key) {
    classlib::Window& w = owner_.window;
    if (event == classlib::Event::Accepted) {
        for (int action = Tag; action <= ShowTags; ++action)
            if (field == buttons_[action - 1]) {
                w.update();
                act(action);
                return true;
            }
        return false;
    }
    // Until open has built the browse, a new selection is not handled here.
    if (field != list_ || event != classlib::Event::NewSelection || !browse_) return false;
    const int row = browse_->Highlight();
    // Shift and click toggles a range once an anchor row is known; Ctrl and click toggles the row
    // from any column, a plain click only from the tick column.
    if (key == Key::MouseLeft + Key::ShiftOffset && anchor_ >= 1) {
        // The range works in both directions and includes both ends: anchor 5 and row 2 toggle
        // rows 2 to 5. Each row flips on its own, so those already tagged lose their tag.
        for (int r = std::min(anchor_, row); r <= std::max(anchor_, row); ++r) toggleRow(r);
    } else if (key == Key::MouseLeft + Key::CtrlOffset || (key == Key::MouseLeft && w[list_].column == 1)) {
        toggleRow(row);
    } else {
        return false;
    }
    browse_->ResetFromBuffer();
    return true;
}

void VeterinaryTagList::act(int action) {
    switch (action) {
        case Tag:
            toggleRow(browse_->Highlight());
            break;
        case TagAll:
            tags_.clear();
            tagEvery({});
            break;
        case UntagAll:
            tags_.clear();
            break;
        case RevTags: {
            // The old tags are moved aside and the set cleared, since a moved-from set has no
            // guaranteed content. With A and B tagged in a list of A, B and C, only C is tagged
            // afterwards. Tags on rows that keep_ rejects are dropped, because the walk never
            // meets them.
            const std::set<std::string> before = std::move(tags_);
            tags_.clear();
            tagEvery(before);
            break;
        }
        case ShowTags:
            // Steps from all (0) to tagged (1) to untagged (2) and back to all.
            state_ = (state_ + 1) % 3;
            showState();
            break;
        default:
            return;
    }
    // Read again from the start, because a changed tag or show state can change which rows pass
    // the filter.
    browse_->ResetFromStart();
    owner_.window.select(list_);
}

void VeterinaryTagList::toggleRow(int row) {
    const auto& page = browse_->Page();
    // Rows count from 1 within the loaded page; a row outside it, as on an empty list, is ignored.
    if (row < 1 || row > static_cast<int>(page.size())) return;
    const std::string code =
        rt::clip(page[static_cast<std::size_t>(row - 1)].fields[static_cast<std::size_t>(codeField_)]);
    // erase answers how many it removed, so 0 means the code was not tagged and is added now.
    if (!tags_.erase(code)) tags_.insert(code);
}

// Tags every row of the list's order and filter whose code is not in `except`.
void VeterinaryTagList::tagEvery(const std::set<std::string>& except) {
    // Must be set before the first read and cleared only after the last, since the view's filter
    // looks at it for each row.
    walking_ = true;
    std::vector<classlib::ViewRow> rows = view_->read(nullptr, 500, true);
    while (!rows.empty()) {
        for (const classlib::ViewRow& row : rows) {
            const std::string code = rt::clip(row.fields[static_cast<std::size_t>(codeField_)]);
            if (!except.count(code)) tags_.insert(code);
        }
        // A copy, because the assignment below destroys the rows it came from while the next read
        // still needs it as its starting point. Blocks of up to 500 follow each other until one
        // comes back empty.
        const classlib::ViewRow last = rows.back();
        rows = view_->read(&last, 500, true);
    }
    walking_ = false;
}

void VeterinaryTagList::showState() {
    classlib::Window& w = owner_.window;
    const int button = buttons_[ShowTags - 1];
    w.setText(button, stateText(state_));
    w[button].tip = stateText(state_);
    w[button].message = stateText(state_);
}

}  // namespace vlk3b
