// A browse list: a list control over a view, read a page at a time.
//
// The list shows the view's rows in the order its SetSort chooses (by
// default the sort order of the selected tab), keeps the highlighted row in
// the record buffer, moves by keys and scroll bar a page at a time, finds
// rows by locator (incremental, step or entry), sorts by a clicked column
// heading, and edits rows through update forms or in place. Its buttons
// follow the list: Change, Delete and Select only work while there are rows.
//
// Modes by the window's request: select (4): Select is visible, the default
// button, and a double-click selects; the record buffer is given back exactly
// as it was unless the window completes. View (6): Insert, Change and Delete
// are hidden and do nothing. Otherwise the list maintains its file.
//
// Edit in place (no update procedure): Insert opens a blank row below the
// highlight, Change (Ctrl+Enter, double-click at a column) edits the
// highlighted row. Enter saves and ends; Tab goes to the next column and past
// the last saves; Shift+Tab goes back and stays in the first; Up and Down
// save and go on in the same column of the row above or below; clicking
// another row or closing the window saves; Esc abandons (a new row vanishes,
// a changed one gets its values back). Saving never asks; an unchanged row is
// not written; a new row with no value vanishes; a failed write shows the
// error and keeps the row in editing.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/classlib/ViewSource.h"
#include "platform/classlib/WindowManager.h"

namespace rt {
class ErrorClass;
}

namespace classlib {

enum class LocatorKind { None, Incremental, Step, Entry };
enum class DeleteMode { Confirmed, Immediate, ByForm };

struct BrowseColumn {
    // 0-based view field shown in this list column; kComputed: a column the
    // list's ShowRow hook fills for each row (never edited in place).
    int field = 0;
    static constexpr int kComputed = -1;
    bool editable = true;  // in place
    bool upper = false;    // typed letters become capitals
    bool words = false;    // each word capitalised
    // The cell editor's picture where it differs from the column's (a code
    // column taking numbers: "@n8"); empty: the column's own.
    std::string entryPicture{};
};

class BrowseList : public WindowComponent {
  public:
    BrowseList(WindowManager& manager, int list, ViewSource& source);

    // One entry per list column, in format order.
    void AddColumn(BrowseColumn column);
    // A sort order (1-based in the order added; tab n uses order n).
    void AddSortOrder(SortOrder order, LocatorKind locator = LocatorKind::Incremental);
    void SetSheet(int sheet) { sheet_ = sheet; }
    void SetButtons(int insert, int change, int remove, int select = 0);
    void SetLocatorEntry(int entry) { locatorEntry_ = entry; }
    // Update procedure number of the window's dispatcher; 0 edits in place.
    int UpdateProcedure = 0;
    DeleteMode Deleting = DeleteMode::Confirmed;
    // Asked before a confirmed or an immediate delete (the bilingual
    // question); false ends it. An immediate delete asks nothing else.
    std::function<bool()> ConfirmDelete;
    // Primes a new record in the buffer (after it was cleared).
    std::function<void()> PrimeRecord;
    // Edit-in-place hooks. RowStarted pre-fills a row as editing starts;
    // CellCompleted runs when a cell is left other than by Esc (it may change
    // the row: clamp, fill, look up; false keeps the cursor in the cell);
    // CellEditable greys a cell for a row; RowCompleted runs before a row is
    // written (false keeps the row in editing).
    std::function<void(ViewRow& row, bool isNew)> RowStarted;
    std::function<bool(int column, ViewRow& row)> CellCompleted;
    std::function<bool(int column, const ViewRow& row)> CellEditable;
    std::function<bool(ViewRow& row)> RowCompleted;
    // Where the edit goes after a cell is left by Tab, Shift+Tab, Enter or an arrow: the
    // column to edit next in the row, 0 as the key says, -1 to save the row there,
    // -2 to save it and go on in the same column of the row below (above for Up).
    std::function<int(int column, int key, const ViewRow& row)> NextCell;
    // After a new row is saved, another new row opens at once (until Esc).
    bool ContinuousInsert = false;
    // A tab switch shows the new order from its start (its first row
    // highlighted) instead of the rows around the highlighted record.
    bool TabFromStart = false;
    // Sorting by a clicked heading; the choice is remembered per list in the
    // settings object and comes back when the list opens again.
    bool HeaderSort = false;
    // Shown when the view cannot be ordered by the clicked column.
    std::string SortRefusedText = "This list cannot be sorted by that column.";
    std::function<bool(int column)> Sortable;
    // Told of each order a heading click (or clearing it) sets: the column, negative
    // when turned round, 0 when the list's own order is back.
    std::function<void(int column)> NewHeaderOrder;
    // The rows read for a page: as many as the list shows (its visibleRows
    // once the host has shown it), 12 until then.
    int PageSize = 12;
    rt::ErrorClass* Errors =
        nullptr;  // reports write failures, asks the delete confirmation (default: errorObject())

    // A list limited to this list's highlighted row: `range` gives the child's
    // range from the record in this list's buffer; the child is read again
    // whenever the highlight moves to another record.
    void AddChild(BrowseList& child, std::function<std::vector<std::string>()> range);
    // Runs before every page fill (totals over the whole view, for instance).
    std::function<void()> ResetFromView;
    // Runs for every row the list shows, after its view fields are placed:
    // fills computed columns and icon numbers (SetCell, SetIcon).
    std::function<void(const ViewRow& row, ListRow& shown)> ShowRow;
    // Puts a text (a plain value, shown through the column's picture) or an
    // icon number (into the list's icon table) in list column `column` of a shown row.
    void SetCell(ListRow& shown, int column, std::string value) const;
    void SetIcon(ListRow& shown, int column, int icon) const;
    // The list's popup on a right click (a popup text, see WindowPopup.h);
    // PopupChosen gets the chosen item's number. Empty: no popup.
    std::string PopupMenu;
    std::function<void(int item)> PopupChosen;
    // Sees each key the list reports before the list's own handling (the
    // locator, Insert, Delete ...): true when the procedure took it. Space
    // can so mark a row instead of going to the locator.
    std::function<bool(int key)> TakeKey;

    // The order number for the current state (tab); override to choose otherwise.
    virtual int SetSort();
    // Re-reads the page around the record in the buffer.
    void ResetFromBuffer();
    void ResetFromStart();
    void ClearHeaderSort();
    void ClearLocator() { locatorText_.clear(); }

    // State for tests and procedures.
    const std::vector<ViewRow>& Page() const { return page_; }
    int Highlight() const;
    bool Editing() const { return editing_.has_value(); }
    int EditColumn() const { return editing_ ? editing_->column : 0; }
    int EditControl() const { return editControl_; }
    const std::string& LocatorText() const { return locatorText_; }
    int HeaderColumn() const { return headerColumn_; }
    bool SelectMode() const { return mode_ == Mode::Select; }

    // WindowComponent
    void Init(WindowManager&) override;
    Level TakeEvent(WindowManager&) override;
    void Reset(WindowManager&, bool force) override;
    void Update(WindowManager&) override;
    void Kill(WindowManager&) override;

    // Actions (what the buttons and keys do).
    void AskInsert();
    void AskChange(int column = 1);
    void AskDelete();
    void AskSelect();
    // Moves as a scroll event does (Event::ScrollDown, PageUp, ScrollTop ...).
    void Scroll(int event);

  private:
    enum class Mode { Maintain, Select, View };
    struct Edit {
        int row = 0;  // index in the page, 0-based
        int column = 1;
        bool isNew = false;
        ViewRow original;
        ViewRow working;
    };

    void applySort();
    void showPage(int highlight);
    void loadHighlighted();
    void updateButtons();
    void fillAround(const ViewRow& anchor, int above);
    // The list shows another count of rows: a page of that many around the highlight.
    void followVisibleRows();
    void moveBy(int event);
    void locate(const std::string& text);
    bool takeLocatorKey(int key);
    void headerPressed(int column);
    // Orders the view by a list column (negative: turned round); false, with
    // the order as it was, when the view cannot give that order (said unless quiet).
    bool setHeaderOrder(int column, bool quiet = false);
    std::string headerSetting() const;
    void rememberHeaderSort();
    void restoreHeaderSort();
    int runForm(int request);

    // Edit in place.
    void startEdit(int row, int column, bool isNew);
    void showEditCell();
    // False, with the typed text kept in the cell, when it is no value of the column's picture.
    bool takeEditText();
    std::string columnPicture(int column) const;
    bool saveEdit();
    void endEdit(bool keepPage);
    void abandonEdit();
    Level takeEditKey(int key);
    bool editable(int column) const;
    int firstEditable() const;
    bool leaveCell();

    WindowManager& manager_;
    Window& window_;
    int list_;
    ViewSource& source_;
    std::vector<BrowseColumn> columns_;
    std::vector<std::pair<SortOrder, LocatorKind>> orders_;
    int sheet_ = 0;
    int insert_ = 0, change_ = 0, delete_ = 0, select_ = 0;
    int locatorEntry_ = 0;
    int editControl_ = 0;
    int currentOrder_ = 0;
    int headerColumn_ = 0;  // 0 none; negative: descending
    std::string locatorText_;
    std::vector<ViewRow> page_;
    std::optional<Edit> editing_;
    Mode mode_ = Mode::Maintain;
    std::optional<ViewRow> savedBuffer_;
    struct Child {
        BrowseList* list;
        std::function<std::vector<std::string>()> range;
    };
    std::vector<Child> children_;
    std::optional<std::uint64_t> childrenFor_;  // the record the children were last read for
    bool started_ = false;           // Init has run: the list reads itself from now on
    bool withoutParentRow_ = false;  // a child list whose parent list has no row: it shows nothing
    void refreshChildren(bool force);
};

}  // namespace classlib
