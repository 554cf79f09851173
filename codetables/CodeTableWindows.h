// The code-table family: small lists over one code file each that maintain
// their table in place and double as pickers. One window runs every member;
// a member is its design (title, file, tabs, columns with their entry rules,
// delete kind, header sort, picker-only) plus, where it has them, its own
// particulars added by a subclass.
//
// Modes by request, as every browse list: select (4) picks and gives the
// caller's record buffer back untouched on Close; view (6) changes nothing;
// anything else maintains the table. A picker-only member has no Insert, Edit
// or Delete and takes none of their keys.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/BrowseList.h"
#include "shared/FileListWindow.h"

namespace vlk02 {

// How a column's entry treats what is typed.
enum class Entry {
    AsTyped,
    Capitals,          // typed letters become capitals
    CapitalsEachStep,  // capitals, and the cell forced to capitals again after each editing step
    Words,             // each word capitalised
};

class CodeTableWindow;

// How a column shows its row.
enum class Shown {
    Value,     // the field through the column's picture
    Tick,      // only an icon: the tick ("~SmallTik.Ico") where the field is set (not 0, not blank)
    Computed,  // a text the design's `computed` works out for the row (no field)
};

struct CodeTableColumn {
    std::string field{};  // "PREFIX:NAME"; none for a computed column
    Entry entry = Entry::AsTyped;
    bool editable = true;
    Shown shown = Shown::Value;
};

struct CodeTableTab {
    std::string caption;             // empty: a list without a sheet
    std::vector<std::string> order;  // the key's fields; empty: the file's record order
    classlib::LocatorKind locator = classlib::LocatorKind::Incremental;
};

enum class CodeTableDelete { Confirmed, Immediate, ByForm };

// A button that opens another window for the highlighted row: the row is
// loaded into the file's buffer, the procedure runs on this thread without a
// request, then the list is read again and gets the focus back.
struct CodeTableButton {
    std::string equate;
    std::string text;
    void (*procedure)() = nullptr;
    bool needsRows = true;  // disabled while the list is empty
    bool hiddenWhenPicking = false;
};

struct CodeTableDesign {
    std::string procedure{};
    int file = 0;  // dict::file index
    std::string title{};
    std::vector<CodeTableColumn> columns{};  // the shown columns, in format order
    std::vector<std::string> hidden{};       // further fields carried with each row
    std::string format{};
    std::vector<CodeTableTab> tabs{};  // at least one
    CodeTableDelete deleting = CodeTableDelete::Confirmed;
    bool headerSort = false;
    bool pickerOnly = false;
    bool openRelated = false;        // the relation manager opens the related files too
    std::string filter{};            // an expression over the file's fields; empty: every row
    std::vector<int> filterFiles{};  // other files whose record buffers the filter names
    bool fontAdapter = true;
    bool dialog = false;  // a dialog of its own, never a child window of the frame
    std::string closeText = "Close";  // "&Cancel": a Cancel button that always cancels
    std::string closeIcon = "Close.ico";
    // The update form Insert and Edit open (with the request) in place of
    // editing in place; null: the list edits in place.
    void (*form)() = nullptr;
    // A list limited to the leading fields of its order: their values, read
    // as the window opens (from a parent's record buffer); a new or edited
    // row takes them in the same fields.
    std::function<std::vector<std::string>()> range{};
    std::vector<CodeTableButton> buttons{};
    // Appended to the translated title as the window opens (the parent's name).
    std::function<std::string()> titleSuffix{};
    // The texts of the computed columns of a row, in column order (plain
    // values, shown through their columns' pictures).
    std::function<std::vector<std::string>(const CodeTableWindow&, const classlib::ViewRow&)> computed{};
};

class CodeTableWindow : public shared::FileListWindow {
  public:
    explicit CodeTableWindow(const CodeTableDesign& design);

    void OpenFiles() override;
    void CloseFiles() override;
    classlib::Level Init() override;
    classlib::Level TakeEvent() override;
    classlib::Level TakeAccepted() override;
    classlib::BrowseList& list() { return *browse_; }
    classlib::RelationManagerView& view() { return *view_; }
    // The view field of a row field ("PREFIX:NAME").
    int viewField(const std::string& label) const;
    // A field of a row by label, as value text.
    const std::string& field(const classlib::ViewRow& row, const std::string& label) const;

  protected:
    const CodeTableDesign& design_;
    int sheet_ = 0, insert_ = 0, change_ = 0, delete_ = 0, close_ = 0;
    std::vector<std::string> fields_;  // the view's fields, shown ones first

  private:
    void enableButtons();
    std::unique_ptr<classlib::WindowComponent> pickerOnlyKeys_;
    std::vector<int> buttons_;
};

// Runs a member on the caller's thread; leaves GlobalResponse.
void runCodeTable(const CodeTableDesign& design);

}  // namespace vlk02
