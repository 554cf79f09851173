// The browse list (see BrowseList.h).
#include "platform/classlib/BrowseList.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <unordered_map>

#include "platform/classlib/BrowseCells.h"
#include "platform/classlib/BrowseEditActions.h"
#include "platform/classlib/Picture.h"
#include "platform/classlib/WindowHost.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/classlib/WindowServices.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/IniClass.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Errors.h"
#include "platform/storage/ReadPass.h"

namespace classlib {

namespace {
// Shift is masked out before the range test, so a letter counts with or without it; codes at or
// above CtrlOffset are turned away first. Digits, letters and the space pass, and takeLocatorKey
// hands the rest back as not taken.
bool isLocatorChar(int key) {
    const int k = key & ~Key::ShiftOffset;
    return key < Key::CtrlOffset && ((k >= '0' && k <= '9') || (k >= 'A' && k <= 'Z') || k == Key::Space);
}
// Call it after isLocatorChar has accepted the key. The codes accepted for letters are those of
// 'A' to 'Z', so the search text is built in capitals however the user typed it.
char locatorChar(int key) {
    const int k = key & ~Key::ShiftOffset;
    return static_cast<char>(k);
}
// While a typed text is taken on its own (not as the cell is left), a refusal is not told.
bool quietRefusal = false;
// A check-box cell's value: set unless blank or zero.
bool isSet(const std::string& value) {
    // Blank text is ruled out before it is read as a number, so an empty field and "0.00" both
    // show as off, while "1" or "5" shows as on.
    const std::string v = rt::clip(value);
    return !v.empty() && !rt::Decimal::fromText(v).isZero();
}
// These keys reach takeEditKey as alerts. showEditCell starts from this set for each entry cell
// and adds Space and the left click for a check box.
const std::vector<int> kEditKeys = {Key::Enter, Key::Tab, Key::ShiftTab, Key::Up, Key::Down, Key::Esc};
// A drop list keeps the arrows: they move in its items.
const std::vector<int> kDropKeys = {Key::Tab, Key::ShiftTab, Key::Enter, Key::Esc};

// The cell kinds of each list by its address; a list made where an earlier
// one stood starts without that one's (lists live on the one GUI thread).
std::unordered_map<const BrowseList*, BrowseCells>& cellKinds() {
    // The map hands out references to its elements, and an unordered_map keeps those valid while
    // other lists are added. Only erasing the entry, as the constructor does for its own address,
    // ends them.
    static std::unordered_map<const BrowseList*, BrowseCells> kinds;
    return kinds;
}
std::unordered_map<const BrowseList*, BrowseEditActions>& editActions() {
    static std::unordered_map<const BrowseList*, BrowseEditActions> actions;
    return actions;
}
// What a row's save action says: 1 save, 2 drop the changes, 0 keep editing.
int saveChoice(const BrowseEditActions& actions, int action) {
    // The mask strips the bits for what happens after the save: 12 (8 + 4) gives 4, prompted, and
    // 24 (8 + 16) gives 0, which saves. A value with no case of its own, such as 3, saves too.
    switch (action & eip_action::SaveMask) {
        case eip_action::SaveNever:
            return 2;
        case eip_action::SavePrompted: {
            if (!actions.AskSave) return 1;
            const int answer = actions.AskSave();
            return answer == 1 || answer == 2 ? answer : 0;
        }
        default:
            return 1;
    }
}
// Ends the row being edited as `action`'s save action says: saved (`save`,
// which may refuse), dropped (`drop`), or kept in editing (`stay`). True when
// the row is done.
bool finishRow(const BrowseEditActions& actions, int action, const std::function<bool()>& save,
               const std::function<void()>& drop, const std::function<void()>& stay) {
    // A refused save gives false, and the save function itself has then put the user back in the
    // cell; `stay` has that duty only when the prompt was answered with neither save nor drop.
    switch (saveChoice(actions, action)) {
        case 1:
            return save();
        case 2:
            drop();
            return true;
        default:
            stay();
            return false;
    }
}
}  // namespace

// Both side tables are cleared for this address first, so cell kinds and edit actions can be set
// only once the list exists. Columns, sort orders and buttons are added after construction and
// must be in place before Init, which reads the first page with them.
BrowseList::BrowseList(WindowManager& manager, int list, ViewSource& source)
    : manager_(manager), window_(manager.window), list_(list), source_(source) {
    cellKinds().erase(this);
    editActions().erase(this);
    manager.AddItem(*this);
}

// Asking creates an empty entry when the list has none yet. The settings live outside the list
// object, which is why a const list still gives a reference that can be changed.
BrowseCells& browseCells(const BrowseList& list) {
    return cellKinds()[&list];
}

BrowseEditActions& browseEditActions(const BrowseList& list) {
    return editActions()[&list];
}

// Columns are matched by position: the first one added fills the first column of the list's
// format, and so on. A field below 0 marks a computed column, which showPage leaves blank for the
// ShowRow hook and which can be neither edited nor sorted.
void BrowseList::AddColumn(BrowseColumn column) {
    columns_.push_back(column);
}

// Orders are matched to the tabs of the sheet by position too, so the first one added belongs to
// tab 1 and is also the one used without a sheet.
void BrowseList::AddSortOrder(SortOrder order, LocatorKind locator) {
    orders_.emplace_back(std::move(order), locator);
}

// A 0 means the window has no such button; the code that hides, disables or matches a button
// allows for that.
void BrowseList::SetButtons(int insert, int change, int remove, int select) {
    insert_ = insert;
    change_ = change;
    delete_ = remove;
    select_ = select;
}

// The highlight counts from 1 within the page, so its row is page_[Highlight() - 1]. It is 0 when
// the page is empty, which has to be ruled out before indexing.
int BrowseList::Highlight() const {
    return window_[list_].selection;
}

// A tab with no order of its own falls back to the first: with two orders, tab 3 gives 1. The
// result is 1 even when no order was added, so code that indexes orders_ must test for an empty
// table itself.
int BrowseList::SetSort() {
    if (!sheet_) return 1;
    const int tab = window_[sheet_].selection;
    return tab >= 1 && tab <= static_cast<int>(orders_.size()) ? tab : 1;
}

// ---- life cycle ------------------------------------------------------------------

void BrowseList::Init(WindowManager& wm) {
    mode_ = wm.Request == SelectRecord ? Mode::Select
            : wm.Request == ViewRecord ? Mode::View
                                       : Mode::Maintain;
    Control& list = window_[list_];
    // The control holds one page of rows at a time; scrolling comes back as events, and moveBy
    // reads the rows that come into view.
    list.ownerScrolls = true;
    for (int key : {Key::Insert, Key::Delete, Key::CtrlEnter, Key::MouseLeft2, Key::MouseRight})
        list.alertKeys.push_back(key);
    if (mode_ == Mode::Select) {
        // The buffer as it was before browsing is kept, because each move of the highlight loads
        // another row into it. Kill puts it back when the window closes without a choice.
        savedBuffer_ = source_.current();
        if (select_) {
            window_.unhide(select_);
            wm.window.setDefaultButton(select_);
        }
    } else if (select_) {
        window_.hide(select_);
        window_.disable(select_);
    }
    if (mode_ == Mode::View)
        for (int button : {insert_, change_, delete_})
            if (button) {
                window_.hide(button);
                window_.disable(button);
            }
    // A control that reports no visible rows leaves PageSize as it was, since a page of 0 rows
    // would read nothing.
    if (list.visibleRows > 0) PageSize = list.visibleRows;
    // The list shows a few fields of each row: a page from the start reads
    // those alone, and the highlighted row is read whole as it is loaded.
    source_.setShownFieldsOnly(true);
    // The tab's order comes first because applySort clears any header sort; the remembered header
    // sort then goes over it. Both must be set before the first read, or the page would come in
    // the wrong order and be read twice.
    applySort();
    restoreHeaderSort();
    // Until this is set, a parent list only sets this list's range; from here on a change of the
    // parent's row also reads this list again.
    started_ = true;
    ResetFromStart();
    // Focus moves to the list when nothing or a button has it; an entry or another control that
    // already holds it keeps it.
    if (!window_.focus() || window_[window_.focus()].type == ControlType::Button) window_.select(list_);
}

void BrowseList::Kill(WindowManager& wm) {
    if (editing_) saveEdit();
    // When a record was chosen the buffer is left alone, because it holds the choice that
    // AskSelect loaded. In any other ending the record the caller had before browsing comes back.
    if (mode_ == Mode::Select && savedBuffer_ && wm.Response != RequestCompleted) source_.load(*savedBuffer_);
}

void BrowseList::Reset(WindowManager&, bool force) {
    // The header column is copied first because applySort sets it to 0, and both branches still
    // need to know whether the user had a header sort.
    const int header = headerColumn_;
    if (SetSort() != currentOrder_) {
        applySort();  // another order: the header sort is forgotten
        // applySort has already cleared the header column, so this stores 0 and the next opening
        // starts in the tab's order.
        if (header) rememberHeaderSort();
    } else if (force) {
        applySort();
        // Quiet, so a view that no longer gives this order shows no message; the list then stays
        // in the tab's order that applySort has just set.
        if (header) setHeaderOrder(header, true);  // a forced refresh keeps the user's header sort
    }
    ResetFromBuffer();
}

void BrowseList::Update(WindowManager&) {
    loadHighlighted();
}

// ---- reading -----------------------------------------------------------------------

void BrowseList::applySort() {
    // Brings the list back to the plain order of the current tab. The typed locator text goes as
    // well, since it was typed for a search in the order being left.
    currentOrder_ = SetSort();
    headerColumn_ = 0;
    locatorText_.clear();
    if (currentOrder_ >= 1 && currentOrder_ <= static_cast<int>(orders_.size()))
        source_.setOrder(orders_[static_cast<std::size_t>(currentOrder_ - 1)].first);
    Control& list = window_[list_];
    const LocatorKind kind =
        orders_.empty() ? LocatorKind::None : orders_[static_cast<std::size_t>(currentOrder_ - 1)].second;
    // Typed characters arrive as alert keys only for the two locator kinds that search while the
    // user types; takeLocatorKey reads them from there.
    list.typedKeysAsAlerts = kind == LocatorKind::Incremental || kind == LocatorKind::Step;
}

void BrowseList::showPage(int highlight) {
    Control& list = window_[list_];
    // Each shown row gets room for whichever is larger, the fields of the format or the columns
    // added, so columns beyond the format still have a place.
    const int fields = std::max(list.format.fieldCount(), static_cast<int>(columns_.size()));
    std::vector<ListRow> rows;
    rows.reserve(page_.size());
    for (const ViewRow& row : page_) {
        ListRow r;
        r.fields.resize(static_cast<std::size_t>(fields));
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            // The format says which field of the shown row a column reads, counted from 1. A
            // column past the end of the format uses its own position: index 2 gives field 3,
            // stored at index 2.
            const int target =
                c < list.format.columns.size() ? list.format.columns[c].valueField : static_cast<int>(c) + 1;
            const auto source = static_cast<std::size_t>(columns_[c].field);
            // A computed column, or a field the row does not reach, stays blank here and can be
            // filled by the ShowRow hook.
            if (columns_[c].field >= 0 && source < row.fields.size())
                r.fields[static_cast<std::size_t>(target - 1)] = row.fields[source];
        }
        for (int column : browseCells(*this).checkColumns) {
            const auto c = static_cast<std::size_t>(column - 1);
            if (c >= columns_.size() || columns_[c].field < 0) continue;
            SetIcon(r, column, isSet(row.fields[static_cast<std::size_t>(columns_[c].field)]) ? 1 : 0);
        }
        // The hook runs after the fields and check-box icons are filled, so what it sets with
        // SetCell or SetIcon is what the list shows.
        if (ShowRow) ShowRow(row, r);
        rows.push_back(std::move(r));
    }
    window_.setRows(list_, std::move(rows));
    const int count = static_cast<int>(page_.size());
    // The highlight is brought into the page, so callers may pass a rough place: 12 on a page of
    // 10 rows becomes 10, and 0 becomes 1. An empty page gets 0.
    window_.setSelection(list_, count ? std::clamp(highlight, 1, count) : 0);
    updateButtons();
}

// Meant for the ShowRow hook: it writes into the shown copy of the row and leaves the view's data
// alone. A column outside the format, or one without a value field, is ignored, and a short row is
// lengthened to reach the field.
void BrowseList::SetCell(ListRow& shown, int column, std::string value) const {
    const Control& list = window_[list_];
    if (column < 1 || column > static_cast<int>(list.format.columns.size())) return;
    const int field = list.format.columns[static_cast<std::size_t>(column - 1)].valueField;
    if (field < 1) return;
    if (shown.fields.size() < static_cast<std::size_t>(field))
        shown.fields.resize(static_cast<std::size_t>(field));
    shown.fields[static_cast<std::size_t>(field - 1)] = std::move(value);
}

// Works like SetCell but fills the column's icon field, as a number in text. Columns whose format
// has no icon field ignore it, so a check-box column needs one to show its state.
void BrowseList::SetIcon(ListRow& shown, int column, int icon) const {
    const Control& list = window_[list_];
    if (column < 1 || column > static_cast<int>(list.format.columns.size())) return;
    const int field = list.format.columns[static_cast<std::size_t>(column - 1)].iconField;
    if (field < 1) return;
    if (shown.fields.size() < static_cast<std::size_t>(field))
        shown.fields.resize(static_cast<std::size_t>(field));
    shown.fields[static_cast<std::size_t>(field - 1)] = std::to_string(icon);
}

void BrowseList::loadHighlighted() {
    const int h = Highlight();
    // The highlighted row goes into the buffer before the children are looked at, because their
    // range functions are called with the parent's record loaded. With no highlight the buffer
    // stays as it is and the children are emptied.
    if (h >= 1 && h <= static_cast<int>(page_.size())) source_.load(page_[static_cast<std::size_t>(h - 1)]);
    refreshChildren(false);
}

void BrowseList::AddChild(BrowseList& child, std::function<std::vector<std::string>()> range) {
    // The child is kept by address, so it must live as long as this list goes on refreshing it.
    // The range function is called anew for each parent record.
    children_.push_back(Child{&child, std::move(range)});
}

void BrowseList::refreshChildren(bool force) {
    if (children_.empty()) return;
    const int h = Highlight();
    // A position of 0 stands for no record. That covers an empty page and also the blank row of an
    // insert, which has no stored record whose children could be shown.
    const std::uint64_t record =
        h >= 1 && h <= static_cast<int>(page_.size()) ? page_[static_cast<std::size_t>(h - 1)].position : 0;
    // Redraws and repeated loads of the same row stop here, so the children are read again only
    // when the parent record changes or `force` is set.
    if (!force && childrenFor_ == record) return;
    childrenFor_ = record;
    for (Child& child : children_) {
        BrowseList& list = *child.list;
        // Without a parent record the child keeps its old range but is marked, and its
        // ResetFromStart then shows an empty page instead of rows of the last parent. That call
        // also reaches the child's own children through loadHighlighted.
        list.withoutParentRow_ = !record;
        if (record) list.source_.setRange(child.range());
        // A list not started yet reads once, as it starts, in its own order
        // (read before its order is set, its range could not narrow the read).
        if (list.started_) list.ResetFromStart();
    }
}

// A page is read in a read pass: each file of the view (a join reads
// several per row) keeps its lock until the page is shown, instead of taking
// and letting go of it at every record, and the page shows the files as of
// one moment.
void BrowseList::ResetFromStart() {
    if (withoutParentRow_) {  // a child follows its parent's row: with none, it shows nothing
        page_.clear();
        showPage(0);
        loadHighlighted();
        return;
    }
    if (ResetFromView) ResetFromView();
    const storage::ReadPass pass;
    page_ = source_.read(nullptr, PageSize, true);
    showPage(1);
    loadHighlighted();
}

void BrowseList::fillAround(const ViewRow& anchor, int above) {
    const storage::ReadPass pass;
    // Rows read backwards come nearest first, hence the reversals below. The last argument of the
    // forward read takes in the anchor itself. With a page of 10 and 3 above, this reads 3 rows,
    // then 7 from the anchor on, and the highlight lands on row 4. The anchor may be an element of
    // page_, so page_ must not change before the reads from it are done.
    std::vector<ViewRow> before = source_.read(&anchor, above, false);
    std::vector<ViewRow> after =
        source_.read(&anchor, PageSize - static_cast<int>(before.size()), true, true);
    if (after.empty()) {  // the anchor and everything after it are gone: show the end
        before = source_.read(nullptr, PageSize, false);
        std::reverse(before.begin(), before.end());
        page_ = std::move(before);
        showPage(static_cast<int>(page_.size()));
        return;
    }
    std::reverse(before.begin(), before.end());
    // A short page (the anchor near the end) fills up with the rows above it.
    if (static_cast<int>(before.size() + after.size()) < PageSize) {
        // Reading goes on from the topmost row found so far. With a page of 10, 3 rows above and 4
        // from the anchor on, 3 more are put in front and the highlight moves down to row 7, still
        // on the anchor.
        const ViewRow& top = before.empty() ? after.front() : before.front();
        auto more = source_.read(&top, PageSize - static_cast<int>(before.size() + after.size()), false);
        before.insert(before.begin(), more.rbegin(), more.rend());
    }
    const int highlight = static_cast<int>(before.size()) + 1;
    page_ = std::move(before);
    page_.insert(page_.end(), after.begin(), after.end());
    showPage(highlight);
}

void BrowseList::followVisibleRows() {
    const int rows = window_[list_].visibleRows;
    // No usable size, or the same one, needs no read.
    if (rows < 1 || rows == PageSize) return;
    PageSize = rows;
    // A row in editing keeps its place in the page: the next read takes the new size.
    if (editing_ || page_.empty()) return;
    const int h = std::clamp(Highlight(), 1, static_cast<int>(page_.size()));
    // The highlighted row stays in sight at its old line if that line still exists. When a page of
    // 20 shrinks to 8 with row 15 highlighted, 7 rows go above it and it becomes the last line.
    // The row is copied because page_ is replaced during the call.
    fillAround(ViewRow(page_[static_cast<std::size_t>(h - 1)]), std::min(h, PageSize) - 1);
    loadHighlighted();
}

void BrowseList::ResetFromBuffer() {
    if (ResetFromView) ResetFromView();
    const storage::ReadPass pass;
    // The page is rebuilt around the record in the buffer, not the one highlighted, so a form that
    // has just added or changed a record finds it again. It is placed on the line where the
    // highlight was: row 5 asks for 4 rows above.
    const ViewRow anchor = source_.current();
    fillAround(anchor, std::max(0, Highlight() - 1));
    loadHighlighted();
}

void BrowseList::moveBy(int event) {
    const storage::ReadPass pass;
    const int count = static_cast<int>(page_.size());
    int h = Highlight();
    switch (event) {
        case Event::ScrollDown:
            if (h < count) {
                ++h;
            } else if (count) {
                // With the highlight on the last row the page slides by one: the top row goes, the
                // next comes in below, and the highlight keeps its line. At the end of the view
                // nothing changes.
                auto next = source_.read(&page_.back(), 1, true);
                if (!next.empty()) {
                    page_.erase(page_.begin());
                    page_.push_back(std::move(next.front()));
                }
            }
            break;
        case Event::ScrollUp:
            if (h > 1) {
                --h;
            } else if (count) {
                auto prev = source_.read(&page_.front(), 1, false);
                if (!prev.empty()) {
                    // The bottom row is dropped only from a full page; a short one grows by the
                    // row that comes in at the top.
                    if (count >= PageSize) page_.pop_back();
                    page_.insert(page_.begin(), std::move(prev.front()));
                }
            }
            break;
        case Event::PageDown:
            if (count) {
                auto next = source_.read(&page_.back(), PageSize, true);
                if (next.empty()) {
                    // Nothing lies below the page, so the highlight goes to its last row instead.
                    h = count;
                } else if (static_cast<int>(next.size()) < PageSize) {
                    // Fewer rows than a page remain, so the last full page is read from the end.
                    // With a page of 10 and 4 rows left, the list shows the final 10 with the last
                    // one highlighted, not 4 rows and a gap.
                    page_ = source_.read(nullptr, PageSize, false);
                    std::reverse(page_.begin(), page_.end());
                    h = static_cast<int>(page_.size());
                } else {
                    page_ = std::move(next);
                }
            }
            break;
        case Event::PageUp:
            if (count) {
                auto prev = source_.read(&page_.front(), PageSize, false);
                if (prev.empty()) {
                    h = 1;
                } else if (static_cast<int>(prev.size()) < PageSize) {
                    // Near the top the first page is read from the start, for the same reason as
                    // the last page in PageDown: the list stays full.
                    page_ = source_.read(nullptr, PageSize, true);
                    h = 1;
                } else {
                    std::reverse(prev.begin(), prev.end());
                    page_ = std::move(prev);
                }
            }
            break;
        case Event::ScrollTop:
            page_ = source_.read(nullptr, PageSize, true);
            h = 1;
            break;
        case Event::ScrollBottom:
            page_ = source_.read(nullptr, PageSize, false);
            std::reverse(page_.begin(), page_.end());
            h = static_cast<int>(page_.size());
            break;
        default:
            return;
    }
    showPage(h);
    loadHighlighted();
}

void BrowseList::locate(const std::string& text) {
    auto found = source_.locate(text, PageSize);
    if (found.empty()) {  // past the last row: show the end
        moveBy(Event::ScrollBottom);
        return;
    }
    // The row found goes to the top line with the rows that follow below it; near the end of the
    // view fillAround adds rows above, and the highlight moves down with it.
    fillAround(found.front(), 0);
    loadHighlighted();
}

bool BrowseList::takeLocatorKey(int key) {
    if (orders_.empty()) return false;
    // currentOrder_ is at least 1 once applySort has run, so with the empty table ruled out above
    // the index is in range.
    const LocatorKind kind = orders_[static_cast<std::size_t>(currentOrder_ - 1)].second;
    if (kind != LocatorKind::Incremental && kind != LocatorKind::Step) return false;
    if (key == Key::Backspace && kind == LocatorKind::Incremental) {
        if (!locatorText_.empty()) locatorText_.pop_back();
    } else if (isLocatorChar(key)) {
        // A step locator searches by the last character alone, an incremental one by everything
        // typed: after A and then B the first looks for "B", the second for "AB". Backspace works
        // only in the incremental kind.
        if (kind == LocatorKind::Step) locatorText_.clear();
        locatorText_ += locatorChar(key);
    } else {
        return false;
    }
    locate(locatorText_);
    return true;
}

void BrowseList::headerPressed(int column) {
    if (!HeaderSort || column < 1 || column > static_cast<int>(columns_.size())) return;
    if (Sortable && !Sortable(column)) return;
    // A second click turns the order round.
    if (!setHeaderOrder(headerColumn_ == column ? -column : column)) return;
    rememberHeaderSort();
    const int h = Highlight();
    if (h >= 1 && h <= static_cast<int>(page_.size()))
        fillAround(page_[static_cast<std::size_t>(h - 1)], 0);
    else
        ResetFromStart();
    loadHighlighted();
}

bool BrowseList::setHeaderOrder(int column, bool quiet) {
    const int index = std::abs(column);
    if (index < 1 || index > static_cast<int>(columns_.size())) return false;
    // A computed column has no view field to order by.
    if (columns_[static_cast<std::size_t>(index - 1)].field < 0) {
        if (!quiet) rt::message(SortRefusedText, "Sort", rt::Icon::Exclamation);
        return false;
    }
    const SortOrder order{{columns_[static_cast<std::size_t>(index - 1)].field, column < 0}};
    // Setting an order can still throw although canOrder agreed, so the order in force is noted
    // and put back on failure. headerColumn_ and the locator text change only after success, so a
    // refusal leaves the list's state as it was.
    const SortOrder before = source_.order();
    bool ordered = source_.canOrder(order);
    if (ordered) {
        try {
            source_.setOrder(order);
        } catch (const std::exception&) {
            source_.setOrder(before);
            ordered = false;
        }
    }
    if (!ordered) {
        if (!quiet) rt::message(SortRefusedText, "Sort", rt::Icon::Exclamation);
        return false;
    }
    headerColumn_ = column;
    if (NewHeaderOrder) NewHeaderOrder(headerColumn_);
    locatorText_.clear();
    window_[list_].typedKeysAsAlerts = true;
    return true;
}

// The equate without its question mark tells the lists of one procedure apart in the settings:
// "?List" gives "List HeaderSort". Renaming the control therefore loses the remembered sort.
std::string BrowseList::headerSetting() const {
    std::string name = window_[list_].equate;
    if (!name.empty() && name[0] == '?') name.erase(0, 1);
    return name + " HeaderSort";
}

void BrowseList::rememberHeaderSort() {
    // The signed column is stored, so the direction is kept as well, and 0 means no header sort.
    // Without a settings store nothing is kept.
    if (rt::IniClass* settings = windowServices().settings)
        settings->update(manager_.ProcedureName, headerSetting(), std::to_string(headerColumn_));
}

void BrowseList::restoreHeaderSort() {
    rt::IniClass* settings = windowServices().settings;
    if (!HeaderSort || !settings) return;
    const long column =
        rt::Decimal::fromText(settings->fetch(manager_.ProcedureName, headerSetting(), "0")).toInt64();
    // The stored number may come from a time when the list had more columns. The sign is direction
    // only, so the absolute value is checked against the columns and passed to Sortable.
    if (!column || std::abs(column) > static_cast<long>(columns_.size())) return;
    if (Sortable && !Sortable(static_cast<int>(std::abs(column)))) return;
    setHeaderOrder(static_cast<int>(column), true);  // a remembered order the view no longer gives is dropped
}

void BrowseList::ClearHeaderSort() {
    if (!headerColumn_) return;
    if (NewHeaderOrder) NewHeaderOrder(0);
    // Cleared before it is remembered, so that 0 is what gets stored.
    headerColumn_ = 0;
    rememberHeaderSort();
    const int h = Highlight();
    // The row is copied because fillAround replaces page_. It is taken under the old order and
    // used after applySort, so the same record is highlighted when the tab's order is back.
    const std::optional<ViewRow> anchor = h >= 1 && h <= static_cast<int>(page_.size())
                                              ? std::optional(page_[static_cast<std::size_t>(h - 1)])
                                              : std::nullopt;
    applySort();
    if (anchor)
        fillAround(*anchor, 0);
    else
        ResetFromStart();
    loadHighlighted();
}

void BrowseList::updateButtons() {
    // Change, delete and select need a row to act on. The insert button is left alone because an
    // empty list can take its first row, and a view-only list is skipped because Init has already
    // hidden and disabled its buttons.
    const bool rows = !page_.empty();
    if (mode_ != Mode::View) {
        if (change_) window_.disable(change_, !rows);
        if (delete_) window_.disable(delete_, !rows);
    }
    if (select_ && mode_ == Mode::Select) window_.disable(select_, !rows);
}

// ---- events ------------------------------------------------------------------------

Level BrowseList::TakeEvent(WindowManager& wm) {
    Window& w = window_;
    const int event = w.event(), field = w.field();
    if (field == list_ && event == Event::Sized) {
        followVisibleRows();
        return Level::Benign;
    }
    if (editing_) {
        // The row is left other than by a key: the focus-loss action ends it.
        const auto leaveRow = [this] {
            return finishRow(
                browseEditActions(*this), browseEditActions(*this).focusLoss, [this] { return saveEdit(); },
                [this] { abandonEdit(); }, [this] { showEditCell(); });
        };
        // While a row is in editing its events are looked at before the list's ordinary ones.
        // Events not answered in this block, or let through after the row was ended, go on to the
        // handling below.
        if (field == editControl_ && event == Event::AlertKey) return takeEditKey(w.keyCode());
        if (field == editControl_ && event == Event::Accepted) {
            // The text is checked again as the cell is left: a refusal is told then, once.
            quietRefusal = true;
            if (!takeEditText()) window_.select(editControl_);
            quietRefusal = false;
            return Level::Notify;
        }
        if (field == list_ && event == Event::NewSelection) {
            // Clicking another row saves the row being edited.
            const int target = Highlight();
            const ViewRow* clicked = target >= 1 && target <= static_cast<int>(page_.size())
                                         ? &page_[static_cast<std::size_t>(target - 1)]
                                         : nullptr;
            const std::optional<ViewRow> anchor = clicked ? std::optional(*clicked) : std::nullopt;
            if (!takeEditText()) {
                // The click has already moved the highlight, so it is set back to the row whose
                // text was refused.
                window_.setSelection(list_, editing_->row + 1);
                window_.select(editControl_);
                return Level::Notify;
            }
            if (!finishRow(
                    browseEditActions(*this), browseEditActions(*this).focusLoss,
                    [this] { return saveEdit(); }, [this] { abandonEdit(); },
                    [this] {
                        window_.setSelection(list_, editing_->row + 1);
                        showEditCell();
                    }))
                return Level::Notify;
            // Saving or dropping has redrawn the page around the edited row, so it is read again
            // around the clicked one, on the line where it was clicked. A position of 0 is a blank
            // new row with no place in the view to read from.
            if (anchor && anchor->position) fillAround(*anchor, std::max(0, target - 1));
            loadHighlighted();
            return Level::Notify;
        }
        if (event == Event::CloseWindow) {
            // The typed text is taken into the row first, so that the save covers the cell still
            // open. Notify is returned while the row stays in editing, Benign once it is done.
            if (!takeEditText()) {
                window_.select(editControl_);
                return Level::Notify;
            }
            return leaveRow() ? Level::Benign : Level::Notify;
        }
        if (field && field != editControl_ && field != list_ &&
            (event == Event::Accepted || event == Event::Selected)) {
            // Leaving the list ends the row by the focus-loss action.
            if (!takeEditText()) {
                window_.select(editControl_);
                return Level::Notify;
            }
            // When the row is done there is no return, so the button that took the focus still
            // does its own work further down.
            if (!leaveRow()) return Level::Notify;
        }
    }
    // The second test matters when there is no sheet: sheet_ is then 0 and would match an event
    // that belongs to no field.
    if (field == sheet_ && sheet_ && event == Event::NewSelection) {
        const std::optional<ViewRow> anchor =
            Highlight() >= 1 ? std::optional(page_[static_cast<std::size_t>(Highlight() - 1)]) : std::nullopt;
        // Noted before applySort clears the header column; the settings are written only if there
        // was a header sort to forget.
        const bool headerSorted = headerColumn_ != 0;
        applySort();  // another tab: the tab's own order, the header sort forgotten
        if (headerSorted) rememberHeaderSort();
        if (anchor && !TabFromStart)
            fillAround(*anchor, 0);
        else
            ResetFromStart();
        loadHighlighted();
        return Level::Benign;
    }
    if (field == list_) {
        switch (event) {
            case Event::NewSelection:
                loadHighlighted();
                return Level::Benign;
            case Event::ScrollUp:
            case Event::ScrollDown:
            case Event::PageUp:
            case Event::PageDown:
            case Event::ScrollTop:
            case Event::ScrollBottom:
                moveBy(event);
                return Level::Notify;
            case Event::HeaderPressed:
                headerPressed(w.current().column);
                return Level::Notify;
            case Event::AlertKey: {
                const int key = w.keyCode();
                // The hook sees each alert key of the list before the built-in meanings, so it can
                // replace Insert, Delete or the double click by returning true.
                if (TakeKey && TakeKey(key)) return Level::Notify;
                if (key == Key::MouseRight) {
                    if (!PopupMenu.empty()) {
                        const int chosen = popupMenu(window_, PopupMenu);
                        if (chosen && PopupChosen) PopupChosen(chosen);
                    }
                    return Level::Notify;
                }
                if (key == Key::Insert)
                    AskInsert();
                else if (key == Key::Delete)
                    AskDelete();
                else if (key == Key::CtrlEnter)
                    AskChange(1);
                else if (key == Key::MouseLeft2) {
                    if (mode_ == Mode::Select)
                        AskSelect();
                    else
                        AskChange(std::max(1, w.current().column));
                } else if (!takeLocatorKey(key))
                    return Level::Benign;
                return Level::Notify;
            }
            default:
                return Level::Benign;
        }
    }
    if (locatorEntry_ && field == locatorEntry_ && event == Event::Accepted) {
        // A separate locator entry searches with its text as it stands on the screen, whatever
        // locator kind the order has.
        locate(w[locatorEntry_].screen);
        return Level::Notify;
    }
    // The test for a field of 0 keeps events without a control from matching a button the window
    // does not have, which is also 0.
    if (event == Event::Accepted && field) {
        if (field == insert_)
            AskInsert();
        else if (field == change_)
            AskChange(1);
        else if (field == delete_)
            AskDelete();
        else if (field == select_)
            AskSelect();
        else
            return Level::Benign;
        return Level::Notify;
    }
    (void)wm;
    return Level::Benign;
}

// ---- actions -----------------------------------------------------------------------

int BrowseList::runForm(int request) {
    int response = manager_.Run(UpdateProcedure, request);
    // The form asks for the next or previous record: open it again there.
    while (request == ChangeRecord && VCRRequest() != Vcr::None) {
        const long vcr = VCRRequest();
        // Taken and cleared before the form opens again, so the loop goes on only if that form
        // asks for another move.
        VCRRequest() = Vcr::None;
        // The form may have changed the record and its place in the order, so the list is first
        // put back on it and the move is counted from there.
        ResetFromBuffer();
        const int before = Highlight();
        const std::uint64_t was = before >= 1 ? page_[static_cast<std::size_t>(before - 1)].position : 0;
        moveBy(vcr == Vcr::Forward       ? Event::ScrollDown
               : vcr == Vcr::Backward    ? Event::ScrollUp
               : vcr == Vcr::First       ? Event::ScrollTop
               : vcr == Vcr::Last        ? Event::ScrollBottom
               : vcr == Vcr::PageForward ? Event::PageDown
                                         : Event::PageUp);
        const int after = Highlight();
        // At either end of the view the move leads to the same record, and on an empty page to
        // none; the form is then not opened again. Otherwise moveBy has already loaded the new row
        // for it.
        if (after < 1 || page_[static_cast<std::size_t>(after - 1)].position == was) break;
        response = manager_.Run(UpdateProcedure, request);
    }
    // A request left by an insert or delete form must not reach the next change, so it is cleared
    // whatever the request was. The page is then read again to show what the form did.
    VCRRequest() = Vcr::None;
    ResetFromBuffer();
    return response;
}

void BrowseList::AskInsert() {
    if (mode_ == Mode::View || (insert_ && window_[insert_].disabled)) return;
    if (UpdateProcedure) {
        source_.clearBuffer();
        if (PrimeRecord) PrimeRecord();
        runForm(InsertRecord);
        return;
    }
    // A blank row directly below the highlight (the first row of an empty list).
    const int at = page_.empty() ? 0 : Highlight();
    source_.clearBuffer();
    if (PrimeRecord) PrimeRecord();
    ViewRow blank = source_.current();
    // Position 0 marks the row as not stored yet. The child lists are emptied for it, and a click
    // on it gives no anchor to read around.
    blank.position = 0;
    page_.insert(page_.begin() + at, blank);
    showPage(at + 1);
    startEdit(at, firstEditable(), true);
}

void BrowseList::AskChange(int column) {
    if (mode_ == Mode::View || page_.empty() || (change_ && window_[change_].disabled)) return;
    if (!UpdateProcedure && columns_.empty()) return;
    loadHighlighted();
    if (UpdateProcedure) {
        runForm(ChangeRecord);
        return;
    }
    // A column past the last is brought back to it, and one that cannot be edited gives way to the
    // first that can. startEdit checks again once the row is in editing, because only then is the
    // CellEditable hook asked.
    const int c = std::clamp(column, 1, static_cast<int>(columns_.size()));
    startEdit(Highlight() - 1, editable(c) ? c : firstEditable(), false);
}

void BrowseList::AskDelete() {
    if (mode_ == Mode::View || page_.empty() || (delete_ && window_[delete_].disabled)) return;
    loadHighlighted();
    if (Deleting == DeleteMode::ByForm) {
        runForm(DeleteRecord);
        return;
    }
    rt::ErrorClass& errors = Errors ? *Errors : errorObject();
    bool go = true;
    // The list's own question comes first in either mode; the standard
    // confirmation only in the confirmed mode.
    if (ConfirmDelete && !ConfirmDelete()) go = false;
    if (go && Deleting == DeleteMode::Confirmed &&
        errors.report(rt::Msg::ConfirmDelete) != rt::ErrorResponse::Yes)
        go = false;
    // A result other than 0 is a failure; the general message appears only when writeFailureShown
    // returns false.
    if (go)
        if (const int result = source_.remove(); result != 0 && !writeFailureShown(source_, result, true))
            errors.report(rt::Msg::DeleteError);
    // Re-read around the buffer's place, whether or not a record went.
    fillAround(source_.current(), std::max(0, Highlight() - 1));
    loadHighlighted();
}

void BrowseList::Scroll(int event) {
    // A row in editing is saved first, and a refused save stops the scroll, because moveBy would
    // replace the page that the edited row stands in.
    if (editing_ && !saveEdit()) return;
    moveBy(event);
}

void BrowseList::AskSelect() {
    if (mode_ != Mode::Select || page_.empty()) return;
    // The chosen row has to be in the buffer before the window closes: the completed response
    // makes Kill leave the buffer alone, and that is how the choice reaches the caller.
    loadHighlighted();
    manager_.CloseWith(RequestCompleted);
}

// ---- edit in place -------------------------------------------------------------------

std::string BrowseList::columnPicture(int column) const {
    const Control& list = window_[list_];
    if (column < 1 || column > static_cast<int>(list.format.columns.size())) return {};
    return list.format.columns[static_cast<std::size_t>(column - 1)].picture;
}

bool BrowseList::editable(int column) const {
    if (column < 1 || column > static_cast<int>(columns_.size())) return false;
    const BrowseColumn& col = columns_[static_cast<std::size_t>(column - 1)];
    if (!col.editable || col.field < 0) return false;
    // The hook decides by the values of the row in editing, so the answer for a column can change
    // as other cells are filled. With no row in editing, the column's own setting decides alone.
    return !CellEditable || !editing_ || CellEditable(column, editing_->working);
}

int BrowseList::firstEditable() const {
    for (int c = 1; c <= static_cast<int>(columns_.size()); ++c)
        if (editable(c)) return c;
    return 1;
}

// The cell's text is in the row; the cell hook may still refuse it.
bool BrowseList::leaveCell() {
    if (!CellCompleted) return true;
    const bool ok = CellCompleted(editing_->column, editing_->working);
    // The hook is handed the working row, so that row is put back into the page and shown on a
    // refusal too. The cell is then opened again and the key that was leaving it has no further
    // effect.
    page_[static_cast<std::size_t>(editing_->row)] = editing_->working;
    showPage(editing_->row + 1);
    if (!ok) showEditCell();
    return ok;
}

void BrowseList::startEdit(int row, int column, bool isNew) {
    Edit edit;
    edit.row = row;
    edit.column = column;
    edit.isNew = isNew;
    // The row as it was is kept before the RowStarted hook runs. saveEdit compares against it and
    // abandonEdit puts it back, so values the hook fills in count as changes and are undone by
    // Esc.
    edit.original = page_[static_cast<std::size_t>(row)];
    edit.working = edit.original;
    editing_ = std::move(edit);
    if (RowStarted) {
        RowStarted(editing_->working, isNew);
        page_[static_cast<std::size_t>(row)] = editing_->working;
        showPage(row + 1);
    }
    // Asked again now that editing_ is set, since the CellEditable hook may close a column for
    // this very row.
    if (!editable(editing_->column)) editing_->column = firstEditable();
    window_.setSelection(list_, row + 1);
    showEditCell();
}

namespace {
bool isCheck(const BrowseList& list, int column) {
    return browseCells(list).checkColumns.count(column) != 0;
}
bool isDrop(const BrowseList& list, int column) {
    return browseCells(list).dropLists.count(column) != 0;
}

// The cell editor of a list: an entry, or the drop list of drop-list cells.
// Lists of one window share one unless a list names its own; one row is
// edited at a time.
int cellEditor(Window& window, int list, const BrowseCells& cells, bool drop) {
    const std::string name =
        (cells.editor.empty() ? std::string("?EditInPlace") : cells.editor) + (drop ? "Drop" : "");
    int id = window.find(name);
    // The control is made on first use and found by name afterwards, so lists that share a name
    // share the control. It starts hidden, and showEditCell brings it up.
    if (!id) {
        id = window.add(drop ? ControlType::DropList : ControlType::Entry, name);
        Control& e = window[id];
        e.hidden = true;
        e.skip = true;
        e.alertKeys = drop ? kDropKeys : kEditKeys;
    }
    if (window.property(Prop::EditInPlaceOf, id) != std::to_string(list))
        window.setProperty(Prop::EditInPlaceOf, std::to_string(list), id);
    return id;
}

// The picture a cell is shown and typed in: the row's choice, else the column's own.
std::string cellPicture(const BrowseList& list, int column, const ViewRow& row, const BrowseColumn& col,
                        const std::string& listPicture) {
    // An empty answer from the hook means no choice for this row, and the column's entry picture,
    // then the one in the list's format, is used.
    if (const auto& rowPicture = browseCells(list).picture)
        if (std::string picture = rowPicture(column, row); !picture.empty()) return picture;
    return col.entryPicture.empty() ? listPicture : col.entryPicture;
}
}  // namespace

void BrowseList::showEditCell() {
    const BrowseColumn& col = columns_[static_cast<std::size_t>(editing_->column - 1)];
    const bool drop = isDrop(*this, editing_->column);
    const int editor = cellEditor(window_, list_, browseCells(*this), drop);
    // Going from a text cell to a drop-list cell, or back, changes the control; the one used
    // before is hidden so that two editors never stand over the list.
    if (editControl_ && editControl_ != editor && window_.exists(editControl_)) window_.hide(editControl_);
    editControl_ = editor;
    window_.unhide(editControl_);
    Control& e = window_[editControl_];
    // The cell is edited as it is shown: a date as a date, a number with its
    // picture; a check box shows no text and takes Space or a click; a
    // drop-list cell offers its items with the cell's value chosen.
    const std::string& value = editing_->working.fields[static_cast<std::size_t>(col.field)];
    if (drop) {
        DropItems items = browseCells(*this).dropLists.at(editing_->column)();
        const std::string now = rt::clip(value);
        int chosen = 0;
        // An exact match is looked for through all items before letter case is ignored. With "a"
        // and "A" both listed, a value of "A" finds its own item even when "a" comes first.
        for (std::size_t i = 0; i < items.size() && !chosen; ++i)
            if (rt::clip(items[i].second) == now) chosen = static_cast<int>(i) + 1;
        for (std::size_t i = 0; i < items.size() && !chosen; ++i)
            if (rt::equalNoCase(rt::clip(items[i].second), now)) chosen = static_cast<int>(i) + 1;
        window_.setItems(editControl_, std::move(items));
        window_.setSelection(editControl_, chosen);
        // With no matching item nothing is chosen and the value itself is shown; takeEditText then
        // leaves the value as it is, so passing through the cell does not change it.
        e.screen = chosen ? e.items[static_cast<std::size_t>(chosen - 1)].second : now;
        e.column = editing_->column;
        window_[list_].column = editing_->column;
        window_.select(editControl_);
        return;
    }
    // Keys and the read-only state are set afresh for each cell, because one entry serves them
    // all: Space and the click left over from a check box would otherwise be taken as keys in a
    // text cell.
    e.alertKeys = kEditKeys;
    const bool check = isCheck(*this, editing_->column);
    e.readOnly = check;
    if (check) {
        e.screen.clear();
        e.alertKeys.push_back(Key::Space);
        e.alertKeys.push_back(Key::MouseLeft);
    } else {
        const std::string picture =
            cellPicture(*this, editing_->column, editing_->working, col, columnPicture(editing_->column));
        e.screen = rt::clip(picture.empty() ? value : formatPicture(value, picture));
    }
    e.upper = col.upper;
    e.column = editing_->column;
    window_[list_].column = editing_->column;
    window_.select(editControl_);
}

bool BrowseList::takeEditText() {
    if (!editing_) return true;
    const BrowseColumn& col = columns_[static_cast<std::size_t>(editing_->column - 1)];
    if (isCheck(*this, editing_->column)) return true;  // toggled, never typed
    if (isDrop(*this, editing_->column)) {
        // The item chosen; with none chosen the value stays as it was.
        const Control& e = window_[editControl_];
        // The item's second part is stored, not the text shown for it.
        if (e.selection >= 1 && e.selection <= static_cast<int>(e.items.size()))
            editing_->working.fields[static_cast<std::size_t>(col.field)] =
                e.items[static_cast<std::size_t>(e.selection - 1)].second;
        page_[static_cast<std::size_t>(editing_->row)] = editing_->working;
        showPage(editing_->row + 1);
        return true;
    }
    std::string text = window_[editControl_].screen;
    // Case changes are made before the picture is applied and written back to the screen, so the
    // user sees what was taken even if the text is then refused.
    if (col.upper) text = rt::upper(text);
    if (col.words) text = rt::capitalizeWords(text);
    window_[editControl_].screen = text;
    std::string value = text;
    const std::string picture =
        cellPicture(*this, editing_->column, editing_->working, col, columnPicture(editing_->column));
    // Without a picture the text is stored as typed. With one it is read back to the stored form,
    // and on failure the method returns before the row is touched, so the working row keeps its
    // last good value.
    if (!picture.empty() && !deformatPicture(text, picture, value)) {
        if (const auto& refused = browseCells(*this).refused; refused && !quietRefusal)
            refused(editing_->column);
        return false;
    }
    editing_->working.fields[static_cast<std::size_t>(col.field)] = value;
    page_[static_cast<std::size_t>(editing_->row)] = editing_->working;
    showPage(editing_->row + 1);
    return true;
}

bool BrowseList::saveEdit() {
    if (!editing_) return true;
    Edit& edit = *editing_;
    // "0" counts as blank, so a new row holding nothing but empty fields and plain zeros in its
    // columns is taken as not filled in.
    auto blank = [](const std::string& v) { return rt::clip(v).empty() || v == "0"; };
    bool changed = false, anyValue = false;
    for (std::size_t i = 0; i < edit.working.fields.size(); ++i) {
        // The whole row is compared, not just the columns shown, so a field changed by a hook is
        // saved as well.
        if (edit.working.fields[i] != edit.original.fields[i]) changed = true;
    }
    for (const BrowseColumn& c : columns_)
        if (c.field >= 0 && !blank(edit.working.fields[static_cast<std::size_t>(c.field)])) anyValue = true;
    if ((edit.isNew && !anyValue) || (!edit.isNew && !changed)) {
        // Nothing is worth writing: an untouched new row leaves the page and an unchanged one
        // stays as it was. True is returned because the row is done, so neither the RowCompleted
        // hook nor the source is called.
        abandonEdit();
        return true;
    }
    // The hook sees the full row before anything is written. If it refuses, the row as the hook
    // left it is shown and the last cell opens again.
    if (RowCompleted && !RowCompleted(edit.working)) {
        page_[static_cast<std::size_t>(edit.row)] = edit.working;
        showPage(edit.row + 1);
        showEditCell();
        return false;
    }
    source_.load(edit.working);
    // put or add works on the buffer, so the working row must be loaded right before it.
    const int result = edit.isNew ? source_.add() : source_.put();
    if (result != 0) {
        rt::ErrorClass& errors = Errors ? *Errors : errorObject();
        if (result == 40)
            errors.reportMessage(rt::Msg::DuplicateKey, duplicateKeyText(source_));
        else if (result == storage::ChangedByOther)
            errors.report(rt::Msg::RecordChanged);  // saving again overwrites it
        else if (!writeFailureShown(source_, result, false))
            errors.report(edit.isNew ? rt::Msg::InsertError : rt::Msg::UpdateError);
        showEditCell();  // the row stays in editing for correction
        return false;
    }
    const ViewRow saved = source_.current();
    // `edit` refers into editing_, which endEdit clears, so the row number and the new-row mark
    // are copied first. The saved row is read after the write because a new row had no position
    // until then.
    const int row = edit.row;
    const bool wasNew = edit.isNew;
    endEdit(true);
    fillAround(saved, row);
    loadHighlighted();
    // The next blank row is opened before returning, so a true result does not mean that editing
    // is over; takeEditKey checks for that.
    if (wasNew && ContinuousInsert) AskInsert();
    return true;
}

void BrowseList::abandonEdit() {
    if (!editing_) return;
    // A copy, because endEdit clears editing_ while the row number and the old values are still
    // needed.
    const Edit edit = *editing_;
    if (edit.isNew) {
        page_.erase(page_.begin() + edit.row);
        endEdit(false);
        // The blank stood below the row it was inserted under, so its index is that row's number:
        // a blank at index 3 gives the highlight back to row 3. showPage sets 0 if the page is now
        // empty.
        showPage(std::max(1, edit.row));
    } else {
        page_[static_cast<std::size_t>(edit.row)] = edit.original;
        endEdit(false);
        showPage(edit.row + 1);
    }
    // The buffer may still hold the cleared or primed values of the dropped row; loading the
    // highlighted one replaces them.
    loadHighlighted();
}

void BrowseList::endEdit(bool) {
    editing_.reset();
    // The editor is hidden, not removed, so the next cell finds it again by name. Focus goes to
    // the list so that its own keys work.
    window_.hide(editControl_);
    window_.select(list_);
}

Level BrowseList::takeEditKey(int key) {
    // This reference ends with the row: after saveEdit, abandonEdit or endRowByKey it must not be
    // used, which is why those paths return at once.
    Edit& edit = *editing_;
    const BrowseEditActions& actions = browseEditActions(*this);
    // The row ends as `action` says; then, when it says to remain editing,
    // editing goes on in the row below (above) at `column`. An arrow that
    // does not remain still moves the highlight.
    const auto endRowByKey = [this, &actions](int action, bool forward, int column, bool arrow = false) {
        if (!finishRow(
                actions, action, [this] { return saveEdit(); }, [this] { abandonEdit(); },
                [this] { showEditCell(); }))
            return;
        const bool remain = action & eip_action::RemainEditing;
        if (!remain && !arrow) return;
        if (Editing() || Highlight() < 1) return;  // a continuous insert goes on
        // The position before the move tells afterwards whether there was another row. At the end
        // of the view moveBy stays on the same record, and editing is not opened again on the row
        // just finished.
        const std::uint64_t saved = page_[static_cast<std::size_t>(Highlight() - 1)].position;
        moveBy(forward ? Event::ScrollDown : Event::ScrollUp);
        const int after = Highlight();
        // Go on in the row above or below, if there is one.
        if (remain && after >= 1 && page_[static_cast<std::size_t>(after - 1)].position != saved)
            startEdit(after - 1, column, false);
    };
    if (key == Key::Esc) {
        // Esc is handled before the text is taken, so a text that does not fit the picture cannot
        // keep the user in the row.
        abandonEdit();
        return Level::Notify;
    }
    if ((key == Key::Space || key == Key::MouseLeft) && isCheck(*this, edit.column)) {
        // A check box: the value turns over; the row stays in editing.
        const BrowseColumn& col = columns_[static_cast<std::size_t>(edit.column - 1)];
        std::string& value = edit.working.fields[static_cast<std::size_t>(col.field)];
        // A blank or zero value becomes "1" and anything else becomes "0", so a stored "5" turns
        // to "0" at the first click.
        value = isSet(value) ? "0" : "1";
        page_[static_cast<std::size_t>(edit.row)] = edit.working;
        showPage(edit.row + 1);
        showEditCell();
        return Level::Notify;
    }
    if (!takeEditText()) {
        // Not a value of the column's picture: the text stays for correction.
        window_.select(editControl_);
        return Level::Notify;
    }
    if (!leaveCell()) return Level::Notify;
    if (NextCell && (key == Key::Tab || key == Key::ShiftTab || key == Key::Enter || key == Key::Up ||
                     key == Key::Down)) {
        // The hook's answer decides: a positive editable column is opened, -2 moves to the next
        // row, another negative number saves the row, and 0 or a column that cannot be edited
        // leaves the key its usual meaning.
        const int next = NextCell(edit.column, key, edit.working);
        if (next == -2)
            key = key == Key::Up ? Key::Up : Key::Down;  // on in the row below (above)
        else if (next < 0) {
            // This is a plain save whatever the action set for the key says, and editing does not
            // go on by that action.
            saveEdit();
            return Level::Notify;
        }
        if (next > 0 && editable(next)) {
            edit.column = next;
            showEditCell();
            return Level::Notify;
        }
    }
    switch (key) {
        case Key::Tab:
            for (int c = edit.column + 1; c <= static_cast<int>(columns_.size()); ++c)
                if (editable(c)) {
                    edit.column = c;
                    showEditCell();
                    return Level::Notify;
                }
            // No editable column is left to the right, so the row ends here. The first editable
            // column is worked out for the row being left; startEdit checks it again for the row
            // that comes next.
            endRowByKey(actions.tab, true, firstEditable());
            return Level::Notify;
        case Key::ShiftTab:
            // At the first editable column the search finds nothing and the same cell is opened
            // again, so Shift+Tab does not leave the row.
            for (int c = edit.column - 1; c >= 1; --c)
                if (editable(c)) {
                    edit.column = c;
                    break;
                }
            showEditCell();
            return Level::Notify;
        case Key::Enter:
            endRowByKey(actions.enter, true, firstEditable());
            return Level::Notify;
        case Key::Up:
        case Key::Down:
            // The column is worked out before the call, while `edit` is still valid. With the
            // default of 24 the row is saved and editing goes on in the same column one row up or
            // down.
            endRowByKey(actions.arrow, key == Key::Down,
                        actions.arrow & eip_action::RetainColumn ? edit.column : firstEditable(), true);
            return Level::Notify;
        default:
            return Level::Notify;
    }
}

}  // namespace classlib
