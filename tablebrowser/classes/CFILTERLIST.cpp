// CFILTERLIST: the panel's rows and the named queries, with the windows
// "Query Name" and "Query List".
#include "tablebrowser/classes/CFILTERLIST.h"

#include <algorithm>
#include <optional>

#include "platform/classlib/BrowseEditActions.h"
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/ViewTable.h"
#include "platform/classlib/WindowEvents.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowUse.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/IniClass.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/Text.h"
#include "tablebrowser/classes/ClassMessages.h"
#include "tablebrowser/classes/FilterCellEditors.h"

namespace tablebrowser {

namespace {

using classlib::ControlType;
using classlib::Level;

// The test looks for DONE anywhere in the text, in any case, so both "DONE" and "...) DONE" end
// the filter.
bool ends(std::string_view connector) {
    return rt::upper(connector).find("DONE") != std::string::npos;
}

// The last row's connector before a row is added after it: it goes on with "AND".
void goOn(std::string& connector) {
    // The comparison takes the whole trimmed connector, so the closing bracket of "...) DONE" is
    // kept as "...) AND", and a connector that already goes on stays as it is.
    if (rt::upper(rt::clip(connector)) == "DONE")
        connector = "AND";
    else if (rt::upper(rt::clip(connector)) == "...) DONE")
        connector = "...) AND";
}

// A row's part in the settings file: between "[" and "]" when it holds a ",".
std::string entryPart(std::string_view part) {
    // A value Smith, John is stored as [Smith, John]; without the brackets splitEntry would cut it
    // at the comma into two parts.
    const std::string text = rt::clip(part);
    return text.find(',') == std::string::npos ? text : "[" + text + "]";
}

// Undoes the join made in SAVE: Name,Equal,[a,b],DONE gives the four parts Name, Equal, a,b and
// DONE.
std::vector<std::string> splitEntry(std::string_view entry) {
    // Starting with one empty part means parts.back() is valid from the first character, and an
    // empty entry gives one empty part.
    std::vector<std::string> parts(1);
    bool enclosed = false;
    for (std::size_t i = 0; i < entry.size(); ++i) {
        const char c = entry[i];
        // A "[" encloses only as the first character of a part; further on it is ordinary text.
        if (c == '[' && parts.back().empty() && !enclosed) {
            // Neither the opening nor the closing bracket is added to the part. A "]" closes only
            // before a "," or at the end of the entry, so one in the middle of a value is kept.
            enclosed = true;
        } else if (c == ']' && enclosed && (i + 1 == entry.size() || entry[i + 1] == ',')) {
            enclosed = false;
        } else if (c == ',' && !enclosed) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

// Asks for the name of a query. The caller runs the window and then reads chosen, which stays
// blank unless Ok accepted a name.
class QueryNameWindow : public classlib::WindowManager {
  public:
    explicit QueryNameWindow(const std::vector<std::string>& existing)
        : WindowManager("QueryNameWindow", "Query Name"), existing_(existing) {
        KeepPosition = false;
        window.add(ControlType::Prompt, "?PROMPT1", "&Query Name:");
        entry_ = window.add(ControlType::Entry, "?SQUERY");
        window[entry_].picture = "@s50";
        // The entry is bound to name_, which is how TakeAccepted gets the typed text.
        window.setUse(entry_, classlib::UseBinding::of(name_));
        ok_ = window.add(ControlType::Button, "?BTNOK", "Ok");
        window.setDefaultButton(ok_);
        cancel_ = window.add(ControlType::Button, "?BTNCANCEL", "Cancel");
        window.setCancelButton(cancel_);
        SetCancelControl(cancel_);
    }

    // Handles Ok alone; Cancel and the other controls go to the base class. A rejected name puts
    // the user back in the entry with the window still open.
    Level TakeAccepted() override {
        if (window.field() != ok_) return WindowManager::TakeAccepted();
        // The name is cut to the 50 characters of the entry's picture before it is trimmed, so the
        // checks below see exactly the text that would be stored.
        const std::string name = rt::clip(name_.substr(0, std::min<std::size_t>(name_.size(), 50)));
        // The settings file lists a name up to its first "," and keeps a row's
        // parts between "[" and "]": such a name could not be found again.
        if (name.find_first_of(",[]\r\n") != std::string::npos) {
            rt::message(said("A query name cannot hold ',', '[' or ']'"), said("Error!"),
                        rt::Icon::Exclamation);
            window.select(entry_);
            return Level::Benign;
        }
        if (std::find(existing_.begin(), existing_.end(), name) != existing_.end()) {
            rt::message(said("This Query name already exists!"), said("Error!"), rt::Icon::Exclamation);
            window.select(entry_);
            return Level::Benign;
        }
        // An empty entry also gets here and leaves chosen blank, which the callers take as a
        // cancelled window.
        chosen = name;
        CloseWith(classlib::RequestCompleted);
        return Level::Benign;
    }

    std::string chosen;

  private:
    // A reference, not a copy: the caller's list must outlive the window.
    const std::vector<std::string>& existing_;
    std::string name_;
    int entry_ = 0, ok_ = 0, cancel_ = 0;
};

}  // namespace

// Stands outside the unnamed namespace because the friend declaration in CFILTERLIST names this
// class in tablebrowser; choosing and deleting call its private loadQuery and deleteQuery.
class QueryListWindow : public classlib::WindowManager {
  public:
    // Each name comes with its ENTRY_n number. The number travels with the name, so a deletion
    // still blanks the right entry after rows above it have gone from the list.
    QueryListWindow(CFILTERLIST& owner, std::vector<std::pair<std::string, int>> names)
        : WindowManager("QueryListWindow", "Query List"), owner_(owner), names_(std::move(names)) {
        KeepPosition = false;
        list_ = window.add(ControlType::List, "?LIST1");
        window.setFormat(list_, "50L(2)|M~Query Name~@s50@");
        select_ = window.add(ControlType::Button, "?BTNSELECT", "Select");
        delete_ = window.add(ControlType::Button, "?BTNDELETE", "Delete");
        cancel_ = window.add(ControlType::Button, "?BTNCANCEL", "Cancel");
        window.setCancelButton(cancel_);
        SetCancelControl(cancel_);
        show();
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        if (level != Level::Benign) return level;
        // A double click on the list arrives as an AlertKey event, which TakeFieldEvent turns into
        // a choice.
        window[list_].alertKeys = {classlib::Key::MouseLeft2};
        if (!names_.empty()) window.setSelection(list_, 1);
        return level;
    }

    Level TakeFieldEvent() override {
        if (window.field() == list_ && window.event() == classlib::Event::AlertKey) choose();
        return WindowManager::TakeFieldEvent();
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == select_) {
            choose();
            return Level::Benign;
        }
        if (field == delete_) {
            remove();
            return Level::Benign;
        }
        return WindowManager::TakeAccepted();
    }

  private:
    // The selection counts from 1, and 0 means that no name is selected; callers subtract 1 to
    // index names_.
    int selected() const {
        const int at = window[list_].selection;
        return at >= 1 && at <= static_cast<int>(names_.size()) ? at : 0;
    }
    // The list rows follow the order of names_, which selected() relies on, so this has to run
    // after each change to names_.
    void show() {
        std::vector<classlib::ListRow> rows;
        for (const auto& [name, number] : names_) rows.push_back({{name}});
        window.setRows(list_, std::move(rows));
        window.disable(delete_, names_.empty());
    }
    // The owner loads the rows before the window closes; without a selection the window stays
    // open.
    void choose() {
        const int at = selected();
        if (!at) return;
        owner_.loadQuery(names_[static_cast<std::size_t>(at - 1)].first);
        CloseWith(classlib::RequestCompleted);
    }
    void remove() {
        const int at = selected();
        // No is the default button, so a deletion takes a deliberate Yes.
        if (!at || rt::message(said("Ok to delete this query?"), said("Please confirm!"), rt::Icon::Question,
                               rt::ButtonYes | rt::ButtonNo, rt::ButtonNo) != rt::ButtonYes)
            return;
        // The pair is copied, so name and number do not depend on the element erased below.
        const auto [name, number] = names_[static_cast<std::size_t>(at - 1)];
        owner_.deleteQuery(name, number);
        names_.erase(names_.begin() + (at - 1));
        show();
        // The selection stays at the same place, or moves to the new last name: deleting row 3 of
        // 3 selects row 2, deleting row 1 of 3 selects the name that moved up to row 1.
        if (!names_.empty()) window.setSelection(list_, std::min(at, static_cast<int>(names_.size())));
    }

    CFILTERLIST& owner_;
    std::vector<std::pair<std::string, int>> names_;
    int list_ = 0, select_ = 0, delete_ = 0, cancel_ = 0;
};

// The panel's list: a row's edit that ends is taken into the rows, and a
// list cell dropped on it becomes a row.
class FilterPanelList : public classlib::BrowseList {
  public:
    FilterPanelList(classlib::WindowManager& manager, int list, classlib::ViewSource& rows,
                    CFILTERLIST& owner)
        : BrowseList(manager, list, rows), owner_(owner), list_(list) {}

    // Passes each event on to the base list, then lets the owner check whether it ended a row's
    // edit. A drop is dealt with here and does not reach the base class.
    Level TakeEvent(classlib::WindowManager& wm) override {
        classlib::Window& w = wm.window;
        const int field = w.field();
        if (field == list_ && w.event() == classlib::Event::Dropped) {
            // A drop while a row is edited waits for the row: it is ignored.
            if (!Editing()) owner_.ONDROP(w.dropText());
            return Level::Notify;
        }
        // Worked out before the base class handles the event, because that handling may end the
        // edit. Field 0 is ruled out first, so an event without a field does not count as coming
        // from an editor.
        const bool byEditor =
            field && (field == w.find(kEditor) || field == w.find(std::string(kEditor) + "Drop"));
        const Level level = BrowseList::TakeEvent(wm);
        // Called whether or not a row was being edited; editEnded returns at once when there is
        // nothing to take over.
        owner_.editEnded(byEditor);
        return level;
    }

    // INIT gives this name to the browse cells and TakeEvent looks the controls up by it, so both
    // must use this constant.
    static constexpr const char* kEditor = "?FilterCell";

  private:
    CFILTERLIST& owner_;
    int list_;
};

// The state of the on-screen list. The table is bound to row and index, and the list works on the
// table, so the order of declaration matters: what is bound is declared before its user and
// destroyed after it. The panel lives behind a pointer, which keeps these addresses fixed.
struct CFILTERLIST::Panel {
    Panel(CFILTERLIST& owner, classlib::WindowManager& manager, int list)
        : window(manager),
          table({classlib::UseBinding::of(row.COLUMN), classlib::UseBinding::of(row.OPERATOR),
                 classlib::UseBinding::of(row.VALUE), classlib::UseBinding::of(row.CONNECTION),
                 classlib::UseBinding::of(index)}),
          EIP(manager, list, table, owner),
          COLEDITCLASS(owner.COLQ),
          COLOPECLASS(owner.COLOPEQREF),
          CONEDITCLASS(owner.CONNECTOPEQ) {}

    classlib::WindowManager& window;
    FilterRow row;      // the list's record buffer
    std::string index;  // and the row's place in FILTERQ
    classlib::ViewTable table;
    FilterPanelList EIP;
    TCOLEDITCLASS COLEDITCLASS;
    TCOLOPECLASS COLOPECLASS;
    TCONNEDITCLASS CONEDITCLASS;
    // Set just before an edit is asked for and cleared by editEnded, which tells from it whether
    // the finished edit was a new row or a changed one.
    enum class Edit { None, Insert, Change } pending = Edit::None;
    // The place in FILTERQ of the row being changed; it has meaning only while pending is Change.
    std::size_t editedRow = 0;
    // Empty after an edit means that the row was not saved, so editEnded keeps the old row or
    // drops the new one.
    std::optional<FilterRow> completed;  // the edited row as it was saved
};

CFILTERLIST::CFILTERLIST() {
    ISNEW = 1;
}

// Defined here, where Panel is a complete type; the header only declares it, and unique_ptr needs
// the full type to delete it.
CFILTERLIST::~CFILTERLIST() = default;

void CFILTERLIST::INIT(classlib::WindowManager& window, int list) {
    // Has to come before the panel is made: the panel's constructor takes COLOPEQREF and
    // CONNECTOPEQ, which are set there. USESQL must therefore be set earlier still.
    INIT();
    panel_ = std::make_unique<Panel>(*this, window, list);
    FilterPanelList& eip = panel_->EIP;
    // The four columns are the parts of a FilterRow. The table's fifth field, the row's index,
    // gets no column.
    for (int field : {0, 1, 2, 3}) eip.AddColumn({field, true});
    eip.UpdateProcedure = 0;
    classlib::browseCells(eip).editor = FilterPanelList::kEditor;
    // Columns 1, 2 and 4 get their own editors; column 3, the value, has none here.
    panel_->COLEDITCLASS.CREATECONTROL(eip, 1);
    panel_->COLOPECLASS.CREATECONTROL(eip, 2);
    panel_->CONEDITCLASS.CREATECONTROL(eip, 4);
    // An arrow ends the row as Enter does: the next row is the panel's to open.
    classlib::browseEditActions(eip).arrow = 0;
    // A new row starts as the end of the filter until the user picks another connector.
    eip.PrimeRecord = [this] { panel_->row.CONNECTION = "DONE"; };
    // Only keeps a copy of the saved row. FILTERQ is changed later, in editEnded, once the list is
    // no longer editing.
    eip.RowCompleted = [this](classlib::ViewRow& row) {
        panel_->completed = FilterRow{row.fields[0], row.fields[1], row.fields[2], row.fields[3]};
        return true;
    };
    // Returns true for the four keys the panel handles itself; false leaves the key to the list.
    eip.TakeKey = [this](int key) {
        if (key != classlib::Key::MouseLeft2 && key != classlib::Key::CtrlEnter &&
            key != classlib::Key::Insert && key != classlib::Key::Delete)
            return false;
        ONALERTKEY(key);
        return true;
    };
    window.window.setDropIds(list, {"FilterObj"});
    showRows();
}

bool CFILTERLIST::EDITING() const {
    return panel_ && panel_->EIP.Editing();
}

// Rebuilds the whole table from FILTERQ. During an edit it does nothing, so the table is not
// replaced under the open row; editEnded calls it again afterwards.
void CFILTERLIST::showRows() {
    if (!panel_ || panel_->EIP.Editing()) return;
    classlib::ViewTable& table = panel_->table;
    for (const classlib::ViewRow& row : table.read(nullptr, static_cast<int>(table.size()), true)) {
        table.load(row);
        table.remove();
    }
    // Each table row carries its position in FILTERQ as text. These positions go stale when a row
    // is inserted or erased, so such changes must be followed by a rebuild.
    for (std::size_t i = 0; i < FILTERQ.size(); ++i)
        table.append({FILTERQ[i].COLUMN, FILTERQ[i].OPERATOR, FILTERQ[i].VALUE, FILTERQ[i].CONNECTION,
                      std::to_string(i)});
    panel_->EIP.ResetFromStart();
}

void CFILTERLIST::addRows() {
    if (!panel_ || panel_->EIP.Editing()) return;
    // The last row is switched to go on before the new one exists. If no row comes of it,
    // editEnded turns "AND" back into "DONE" and "...) AND" into "...) DONE".
    if (!FILTERQ.empty()) goOn(FILTERQ.back().CONNECTION);
    showRows();
    // The new row goes below the last one.
    panel_->EIP.Scroll(classlib::Event::ScrollBottom);
    // Both are set before the edit starts, so a result left from an earlier edit cannot be taken
    // for this one.
    panel_->pending = Panel::Edit::Insert;
    panel_->completed.reset();
    panel_->EIP.AskInsert();
}

std::uint8_t CFILTERLIST::ONALERTKEY(int key) {
    if (!panel_ || panel_->EIP.Editing()) return 0;
    FilterPanelList& eip = panel_->EIP;
    const int at = eip.Highlight();
    const bool onRow = at >= 1 && at <= static_cast<int>(eip.Page().size());
    // The highlight counts within the visible page, so the row is found through the index stored
    // in its fifth field: on a page scrolled down by 5 rows, highlight 2 is FILTERQ[6].
    const std::size_t row =
        onRow ? static_cast<std::size_t>(
                    rt::Decimal::fromText(eip.Page()[static_cast<std::size_t>(at - 1)].fields[4]).toInt64())
              : 0;
    if (key == classlib::Key::Insert) {
        addRows();
    } else if (key == classlib::Key::Delete) {
        if (onRow && row < FILTERQ.size()) {
            DELETEROW(row);
            showRows();
        }
    } else if (FILTERQ.empty()) {
        // A double click or Ctrl+Enter on an empty panel has no row to change, so it starts a new
        // one.
        addRows();
    } else if (onRow && row < FILTERQ.size()) {
        panel_->pending = Panel::Edit::Change;
        panel_->editedRow = row;
        panel_->completed.reset();
        // Editing opens in the list's current column, or in column 1 when that is 0.
        eip.AskChange(std::max(1, panel_->window.window.current().column));
    }
    // After Insert nothing has changed yet for the user; editEnded clears SAVED when that edit
    // finishes.
    if (key != classlib::Key::Insert) SAVED = 0;
    return 0;
}

void CFILTERLIST::editEnded(bool byEditor) {
    // This runs after nearly every event of the list, so it goes on only when an edit was asked
    // for and is now over.
    if (!panel_ || panel_->pending == Panel::Edit::None || panel_->EIP.Editing()) return;
    const Panel::Edit edit = panel_->pending;
    // The panel's state is taken and cleared before the rows are touched, because addRows below
    // can start the next edit and set it anew.
    panel_->pending = Panel::Edit::None;
    const std::optional<FilterRow> row = std::move(panel_->completed);
    panel_->completed.reset();
    SAVED = 0;
    if (edit == Panel::Edit::Insert) {
        // The connector is left out of the test, since PrimeRecord fills it in even when the user
        // typed nothing.
        const bool blank = row && rt::clip(row->COLUMN).empty() && rt::clip(row->OPERATOR).empty() &&
                           rt::clip(row->VALUE).empty();
        if (row && !blank) {
            FILTERQ.push_back(*row);
            showRows();
            // A row ended with "AND" opens the next one only when a key in its cells finished it.
            // If the user left it another way, the filter stays open-ended and SAVE refuses it
            // until a row ends it.
            if (byEditor && !ends(row->CONNECTION)) addRows();
            return;
        }
        // No row after all: the last one ends the filter again.
        if (!FILTERQ.empty() && !ends(FILTERQ.back().CONNECTION))
            FILTERQ.back().CONNECTION =
                FILTERQ.back().CONNECTION.find(')') != std::string::npos ? "...) DONE" : "DONE";
        showRows();
        return;
    }
    const std::size_t at = panel_->editedRow;
    // When the edit was not saved, the row in FILTERQ keeps its former content.
    if (row && at < FILTERQ.size()) FILTERQ[at] = *row;
    // The last row was given a connector that goes on, so a further row is needed; this is the
    // counterpart of ROWCHANGED, which handles an earlier row that now ends the filter.
    if (at + 1 == FILTERQ.size() && !ends(FILTERQ.back().CONNECTION)) {
        showRows();
        if (byEditor) addRows();
        return;
    }
    ROWCHANGED(at);
    showRows();
}

void CFILTERLIST::INIT() {
    CONNECTOPEQ = filterConnectors();
    // USESQL picks both operator tables together, so the two always belong to the same form.
    COLOPEQREF = USESQL ? &sqlOperators() : &expressionOperators();
    COLOPEEXQREF = USESQL ? &typedSqlOperators() : &typedExpressionOperators();
    // Cleared first, so that a form without a plain equality operator leaves it blank; ONDROP then
    // falls back to "Equal".
    DEFAULTOPEONDROP.clear();
    for (const FilterOperator& op : *COLOPEQREF)
        if (op.OPERATOR == "[COL] = [VAL]") DEFAULTOPEONDROP = op.OPERATORUSER;
    ASCINDICATOR = "[+]";
    DESCINDICATOR = "[-]";
}

void CFILTERLIST::ADDCOL(std::string_view name, std::string_view nameInFilter, std::int32_t type,
                         std::string_view picture, std::uint8_t caseSensitive) {
    // The same shortened name, at most 25 characters, goes into COLFILTERQ and COLQ, so a name
    // picked in the drop list matches its column. The name used in the filter is only trimmed, not
    // shortened.
    const std::string shown = rt::clip(name.substr(0, std::min<std::size_t>(name.size(), 25)));
    COLFILTERQ.push_back({shown, std::string(rt::clipView(nameInFilter)), type,
                          rt::clip(picture.substr(0, std::min<std::size_t>(picture.size(), 25))),
                          caseSensitive});
    COLQ.push_back(shown);
}

std::string CFILTERLIST::GETFILTER() {
    // SQLFILTERSTR is read only after GENERATEFILTER has succeeded, so text from an earlier filter
    // is not handed out.
    return GENERATEFILTER() ? SQLFILTERSTR : std::string();
}

void CFILTERLIST::RESET() {
    CFILTERBASE::RESET();
    // Without a current name the next SAVE asks for one instead of replacing the query used
    // before.
    CURRENTQUERY.clear();
    showRows();
}

void CFILTERLIST::ADDROW(FilterRow row) {
    if (!FILTERQ.empty()) goOn(FILTERQ.back().CONNECTION);
    // A connector given by the caller is kept; only a blank one becomes "DONE". The panel is not
    // redrawn here, so the caller does that.
    if (rt::clip(row.CONNECTION).empty()) row.CONNECTION = "DONE";
    FILTERQ.push_back(std::move(row));
    SAVED = 0;
}

void CFILTERLIST::DELETEROW(std::size_t row) {
    if (row >= FILTERQ.size()) return;
    // Copied before the erase, which destroys the row it belongs to.
    const std::string connector = FILTERQ[row].CONNECTION;
    FILTERQ.erase(FILTERQ.begin() + static_cast<std::ptrdiff_t>(row));
    // With the connectors AND, AND, "...) DONE", deleting the third row gives the second "...)
    // DONE", closing bracket included. Deleting an earlier row leaves the end untouched.
    if (ends(connector) && !FILTERQ.empty()) FILTERQ.back().CONNECTION = connector;
    SAVED = 0;
}

void CFILTERLIST::ROWCHANGED(std::size_t row) {
    // With four rows, setting row 1 to "DONE" erases rows 2 and 3. On the last row there is
    // nothing to drop.
    if (row + 1 < FILTERQ.size() && ends(FILTERQ[row].CONNECTION))
        FILTERQ.erase(FILTERQ.begin() + static_cast<std::ptrdiff_t>(row + 1), FILTERQ.end());
    SAVED = 0;
}

std::uint8_t CFILTERLIST::ONDROP(std::string_view dropText) {
    std::string text = rt::clip(dropText);
    if (text.empty()) return 0;
    // The sort mark has to go before the column is looked up: Name[+];Smith becomes Name;Smith,
    // which gives the column Name and the value Smith.
    for (const std::string& mark : {ASCINDICATOR, DESCINDICATOR})
        if (const auto at = text.find(mark); !mark.empty() && at != std::string::npos)
            text.erase(at, mark.size());
    const auto semicolon = text.find(';');
    if (semicolon == std::string::npos) return 0;
    const FilterColumn* col = column(rt::clip(text.substr(0, semicolon)));
    if (!col) return 0;
    // Only the first ";" separates, so a value may hold further ones.
    std::string value = text.substr(semicolon + 1);
    if (col->COLDATATYPE == FilterDate || col->COLDATATYPE == FilterTime) {
        const std::string picture = rt::clip(col->COLPICTURE);
        // In the SQL form the cell's text is first read back with a fixed picture and then written
        // with the column's own; otherwise the value goes straight to the column's picture.
        if (USESQL) value = rt::deformat(value, col->COLDATATYPE == FilterDate ? "@d17" : "@t4");
        value = rt::clip(rt::format(value, picture));
    }
    ADDROW({col->COLNAME, DEFAULTOPEONDROP.empty() ? std::string("Equal") : DEFAULTOPEONDROP, value, "DONE"});
    showRows();
    return 0;
}

std::string CFILTERLIST::listSection() const {
    return rt::clip(APPNAME) + "_" + rt::clip(PROCNAME) + "_QUERIES";
}

std::string CFILTERLIST::querySection(std::string_view name) const {
    return rt::clip(APPNAME) + "_" + rt::clip(PROCNAME) + "_" + rt::clip(name);
}

std::vector<std::pair<std::string, int>> CFILTERLIST::savedNames() const {
    std::vector<std::pair<std::string, int>> names;
    // Without settings the list is empty, so LOAD returns before it opens a window that would read
    // them.
    if (!INIMGR) return names;
    const long entries = rt::Decimal::fromText(INIMGR->fetch(listSection(), "ENTRIES")).toInt64();
    for (long n = 1; n <= entries; ++n) {
        std::string name = rt::clip(INIMGR->fetch(listSection(), "ENTRY_" + std::to_string(n)));
        // Deleted queries leave blank entries. They are skipped, but n still counts them, so each
        // name keeps its own number.
        if (name.empty()) continue;
        if (const auto comma = name.find(','); comma != std::string::npos) name.erase(comma);
        names.emplace_back(name, static_cast<int>(n));
    }
    return names;
}

void CFILTERLIST::ASKQUERYNAME() {
    std::vector<std::string> existing;
    for (const auto& [name, number] : savedNames()) existing.push_back(name);
    QueryNameWindow window(existing);
    window.Run();
    // Overwrites the current name even when the window was cancelled; SAVEAS therefore keeps a
    // copy to put back.
    CURRENTQUERY = window.chosen;
}

void CFILTERLIST::SAVE(std::string_view) {
    // An empty filter is not stored; the name is forgotten, so the next filter does not replace
    // that query by accident.
    if (FILTERQ.empty()) {
        CURRENTQUERY.clear();
        return;
    }
    if (!ends(FILTERQ.back().CONNECTION)) {
        rt::message(said("Query is not terminated by 'DONE' or '...) DONE'"), said("Error!"),
                    rt::Icon::Exclamation);
        return;
    }
    if (rt::clip(CURRENTQUERY).empty()) ASKQUERYNAME();
    // Tested again because the name window may have been cancelled; nothing has been written up to
    // here.
    if (rt::clip(CURRENTQUERY).empty() || !INIMGR) return;
    const std::string section = querySection(CURRENTQUERY);
    const long held = rt::Decimal::fromText(INIMGR->fetch(section, "ENTRIES")).toInt64();
    // A row count other than 0 means the query is already stored and listed. Its old rows are
    // blanked first: going from 5 rows to 2 would otherwise leave ENTRY_3 to ENTRY_5 behind.
    if (held != 0) {
        for (long i = 1; i <= held; ++i) INIMGR->update(section, "ENTRY_" + std::to_string(i), "");
        INIMGR->update(section, "ENTRIES", "0");
    } else {
        // A new name takes the number after the highest one given out; numbers of deleted queries
        // are not used again.
        const long n = rt::Decimal::fromText(INIMGR->fetch(listSection(), "ENTRIES")).toInt64();
        INIMGR->update(listSection(), "ENTRIES", std::to_string(n + 1));
        INIMGR->update(listSection(), "ENTRY_" + std::to_string(n + 1), rt::clip(CURRENTQUERY));
    }
    INIMGR->update(section, "Entries", std::to_string(FILTERQ.size()));
    for (std::size_t i = 0; i < FILTERQ.size(); ++i) {
        const FilterRow& row = FILTERQ[i];
        INIMGR->update(section, "ENTRY_" + std::to_string(i + 1),
                       entryPart(row.COLUMN) + "," + entryPart(row.OPERATOR) + "," + entryPart(row.VALUE) +
                           "," + entryPart(row.CONNECTION));
    }
    SAVED = 1;
}

void CFILTERLIST::SAVEAS(std::string_view) {
    if (FILTERQ.empty()) return;
    // Cancelling the name window brings back the former name, so a later SAVE still goes to the
    // same query.
    const std::string kept = CURRENTQUERY;
    ASKQUERYNAME();
    if (rt::clip(CURRENTQUERY).empty()) {
        CURRENTQUERY = kept;
        return;
    }
    // The name is set by now, so SAVE does not ask for it again.
    SAVE();
}

std::uint8_t CFILTERLIST::LOAD() {
    auto names = savedNames();
    if (names.empty()) return 0;
    QueryListWindow window(*this, std::move(names));
    // The window does the work itself through loadQuery and deleteQuery; the return value does not
    // tell whether a query was chosen.
    window.Run();
    return 0;
}

// Uses INIMGR without testing it: it is reached from the query list, which LOAD opens only when
// the settings gave names.
void CFILTERLIST::loadQuery(std::string_view name) {
    FILTERQ.clear();
    const std::string section = querySection(name);
    const long rows = rt::Decimal::fromText(INIMGR->fetch(section, "Entries")).toInt64();
    for (long i = 1; i <= rows; ++i) {
        const std::string entry = rt::clip(INIMGR->fetch(section, "ENTRY_" + std::to_string(i)));
        if (entry.empty()) continue;
        std::vector<std::string> parts = splitEntry(entry);
        // Brings each entry to exactly four parts: missing ones become blank, extra ones are
        // dropped, so the indexes below are valid.
        parts.resize(4);
        FILTERQ.push_back({parts[0], parts[1], parts[2], parts[3]});
    }
    CURRENTQUERY = std::string(name);
    SAVED = 1;
    showRows();
}

void CFILTERLIST::deleteQuery(std::string_view name, int number) {
    // The name is blanked but the list's ENTRIES stays, because lowering it would hide the last
    // name and shift the numbering.
    INIMGR->update(listSection(), "ENTRY_" + std::to_string(number), "");
    const std::string section = querySection(name);
    const long rows = rt::Decimal::fromText(INIMGR->fetch(section, "ENTRIES")).toInt64();
    for (long i = 1; i <= rows; ++i) INIMGR->update(section, "ENTRY_" + std::to_string(i), "");
    // With the count blank, a later SAVE under this name treats it as new and lists it again under
    // a fresh number.
    INIMGR->update(section, "ENTRIES", "");
}

}  // namespace tablebrowser
