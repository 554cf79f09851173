// The code-table family: the one window every member runs, and the members
// that are nothing but their design. Every write goes through the code file's
// relation manager, so a changed code is carried into the files that use it
// and a used code is refused or cleared there by the file's own rules.
#include "codetables/CodeTableWindows.h"

#include <stdexcept>

#include "codetables/Vlk02.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/expr/Bind.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Text.h"
#include "shared/Confirmations.h"

namespace vlk02 {

namespace {

using classlib::ControlType;
using classlib::LocatorKind;

// A picker-only member offers no insert, change or delete: their keys end here
// (a double-click still selects in select mode).
class PickerOnlyKeys : public classlib::WindowComponent {
  public:
    // Holds a reference to the window's pointer, not the list itself: the component is made in the
    // constructor, while the list is made only in OpenFiles.
    PickerOnlyKeys(int list, const std::unique_ptr<classlib::BrowseList>& browse)
        : list_(list), browse_(browse) {}
    classlib::Level TakeEvent(classlib::WindowManager& wm) override {
        classlib::Window& w = wm.window;
        // Only keys pressed in the list are of interest; everything else passes on as Benign.
        if (w.field() != list_ || w.event() != classlib::Event::AlertKey) return classlib::Level::Benign;
        const int key = w.keyCode();
        if (key == classlib::Key::Insert || key == classlib::Key::Delete || key == classlib::Key::CtrlEnter)
            return classlib::Level::Notify;
        // A double-click is stopped unless the list exists and is in select mode, where it has to
        // get through to choose the row.
        if (key == classlib::Key::MouseLeft2 && !(browse_ && browse_->SelectMode()))
            return classlib::Level::Notify;
        return classlib::Level::Benign;
    }

  private:
    int list_;
    const std::unique_ptr<classlib::BrowseList>& browse_;
};

}  // namespace

// Turns the design into controls. No file is read here: the lists of fields and buttons gathered
// now are used by OpenFiles and the event methods later.
CodeTableWindow::CodeTableWindow(const CodeTableDesign& design)
    : FileListWindow(design.procedure, design.title, design.file), design_(design) {
    // Later code takes the first tab without asking, so an empty list of tabs is refused at once.
    // A tab without fields passes this test.
    if (design.tabs.empty()) throw std::logic_error(design.procedure + ": a code table needs an order");
    StyleKind = 1;
    UseFontAdapter = design.fontAdapter;
    if (design.dialog) window.setProperty(classlib::Prop::Dialog, "1");
    // The position of a label in fields_ is its position in each row of the view. Computed columns
    // have no field and take no place; hidden fields follow the columns, so they can be sorted or
    // filtered on without being shown.
    for (const CodeTableColumn& column : design.columns)
        if (column.shown != Shown::Computed) fields_.push_back(column.field);
    for (const std::string& field : design.hidden) fields_.push_back(field);
    // The first caption decides for the whole window: if it is empty there is no sheet and no tab
    // control.
    if (!design.tabs.front().caption.empty()) {
        sheet_ = window.add(ControlType::Sheet, "?CurrentTab");
        for (std::size_t i = 0; i < design.tabs.size(); ++i)
            window.add(ControlType::Tab, "?Tab:" + std::to_string(i + 1), design.tabs[i].caption, sheet_);
        SheetControl = sheet_;
    }
    list_ = window.add(ControlType::List, "?Browse:1");
    window.setFormat(list_, design.format);
    window[list_].iconTable = {"~SmallTik.Ico"};
    select_ = window.add(ControlType::Button, "?Select", "&Select");
    window[select_].icon = "Select.ico";
    // A picker gets no editing buttons; the key handler added at the end of this constructor stops
    // the matching keys.
    if (!design.pickerOnly) {
        insert_ = window.add(ControlType::Button, "?Insert", "&Insert");
        change_ = window.add(ControlType::Button, "?Change", "&Edit");
        delete_ = window.add(ControlType::Button, "?Delete", "&Delete");
    }
    // The text chooses the role as well: "&Cancel" makes the button the cancel control with a
    // fixed icon, and every other text makes it the close control with the design's icon.
    if (design.closeText == "&Cancel") {
        close_ = window.add(ControlType::Button, "?Cancel", design.closeText);
        window[close_].icon = "Cancel.ico";
        SetCancelControl(close_);
    } else {
        close_ = window.add(ControlType::Button, "?Close", design.closeText);
        window[close_].icon = design.closeIcon;
        SetCloseControl(close_);
    }
    // buttons_ runs parallel to design_.buttons: the same index gives the control and its
    // description in Init, enableButtons and TakeAccepted.
    for (const CodeTableButton& button : design.buttons)
        buttons_.push_back(window.add(ControlType::Button, button.equate, button.text));
    if (design.form) AddUpdateProcedure(design.form);
    if (design.pickerOnly) {
        pickerOnlyKeys_ = std::make_unique<PickerOnlyKeys>(list_, browse_);
        AddItem(*pickerOnlyKeys_);
    }
}

// Compares without regard to case and returns a position counted from 0. A label that the design
// neither shows nor hides throws, so such a mistake in a design stops the window instead of
// reading a wrong field.
int CodeTableWindow::viewField(const std::string& label) const {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (rt::upper(fields_[i]) == rt::upper(label)) return static_cast<int>(i);
    throw std::logic_error(design_.procedure + ": " + label + " is not a field of its list");
}

// The reference points into the row and is good only as long as the row is.
const std::string& CodeTableWindow::field(const classlib::ViewRow& row, const std::string& label) const {
    return row.fields[static_cast<std::size_t>(viewField(label))];
}

// Builds the view, then the list over it, and then hands the list its columns, orders, range and
// rules from the design. The callbacks set here keep the window's this pointer or copies of the
// range values.
void CodeTableWindow::OpenFiles() {
    classlib::RelationManagerView& view = openView(fields_, design_.openRelated);
    // The records are bound before the filter text is set, so that the filter can name their
    // fields. CloseFiles releases the same records.
    for (int file : design_.filterFiles)
        expr::bindRecord(dict::access(file).Declaration(), dict::access(file).Buffer());
    if (!design_.filter.empty()) view.setFilterText(design_.filter);
    browse_ = std::make_unique<classlib::BrowseList>(*this, list_, view);
    classlib::BrowseList& b = *browse_;
    bool iconsOrComputed = false;
    for (const CodeTableColumn& column : design_.columns) {
        // Tick and computed columns are both declared as computed, since their cells are filled by
        // ShowRow and cannot be edited.
        if (column.shown != Shown::Value) {
            b.AddColumn({classlib::BrowseColumn::kComputed, false});
            iconsOrComputed = true;
            continue;
        }
        // A picker's columns are never editable, whatever the column itself says. Both capital
        // entries give capitals while typing; the difference between them comes in CellCompleted
        // below.
        b.AddColumn({viewField(column.field), column.editable && !design_.pickerOnly,
                     column.entry == Entry::Capitals || column.entry == Entry::CapitalsEachStep,
                     column.entry == Entry::Words});
    }
    if (iconsOrComputed)
        b.ShowRow = [this](const classlib::ViewRow& row, classlib::ListRow& shown) {
            std::vector<std::string> computed;
            if (design_.computed) computed = design_.computed(*this, row);
            // Counts only the computed columns, as the design's function returns values for those
            // alone. With columns value, tick, computed, the first result goes to cell 3. If there
            // are fewer results than columns, the remaining cells are left as they were.
            std::size_t next = 0;
            for (std::size_t i = 0; i < design_.columns.size(); ++i) {
                const CodeTableColumn& column = design_.columns[i];
                // Cells are numbered from 1, the design's columns from 0.
                const int at = static_cast<int>(i) + 1;
                if (column.shown == Shown::Tick) {
                    // An empty field and "0" both count as not ticked and get icon 0; any other
                    // value gets icon 1, the single entry in the list's icon table.
                    const std::string value = rt::trim(field(row, column.field));
                    browse_->SetIcon(shown, at, value.empty() || value == "0" ? 0 : 1);
                } else if (column.shown == Shown::Computed && next < computed.size()) {
                    browse_->SetCell(shown, at, computed[next++]);
                }
            }
        };
    // One order per tab, added in the order of the tabs, so that the sheet's tabs and the sort
    // orders correspond by position.
    for (const CodeTableTab& tab : design_.tabs) {
        classlib::SortOrder order;
        for (const std::string& field : tab.order) order.push_back({viewField(field), false});
        b.AddSortOrder(order, tab.locator);
    }
    if (sheet_) b.SetSheet(sheet_);
    if (design_.range) {
        // Asked for once, when the files are opened. The view and both row callbacks then use the
        // same values, even if the buffer they came from changes afterwards.
        const std::vector<std::string> range = design_.range();
        view.setRange(range);
        // A row always belongs to the listed parent, whichever cell it was left by.
        const CodeTableTab& tab = design_.tabs.front();
        std::vector<int> rangeFields;
        // The range values belong to the leading fields of the first tab's order, pair by pair,
        // and the shorter of the two lists ends the pairing. One value with an order of two fields
        // fixes only the first field.
        for (std::size_t i = 0; i < range.size() && i < tab.order.size(); ++i)
            rangeFields.push_back(viewField(tab.order[i]));
        b.RowStarted = [range, rangeFields](classlib::ViewRow& row, bool) {
            for (std::size_t i = 0; i < rangeFields.size(); ++i)
                row.fields[static_cast<std::size_t>(rangeFields[i])] = range[i];
        };
        // Written again at completion, so a value changed in the meantime cannot move the row to
        // another parent.
        b.RowCompleted = [range, rangeFields](classlib::ViewRow& row) {
            for (std::size_t i = 0; i < rangeFields.size(); ++i)
                row.fields[static_cast<std::size_t>(rangeFields[i])] = range[i];
            return true;
        };
    }
    if (design_.form) b.UpdateProcedure = 1;
    b.SetButtons(insert_, change_, delete_, select_);
    b.HeaderSort = design_.headerSort;
    switch (design_.deleting) {
        case CodeTableDelete::Confirmed:
            // The record goes only if the shared question returns 1.
            b.Deleting = classlib::DeleteMode::Confirmed;
            b.ConfirmDelete = [] { return shared::FCDELETE() == 1; };
            break;
        case CodeTableDelete::Immediate:
            b.Deleting = classlib::DeleteMode::Immediate;
            break;
        case CodeTableDelete::ByForm:
            b.Deleting = classlib::DeleteMode::ByForm;
            break;
    }
    bool eachStep = false;
    // The callback is installed only if some column needs it, so the other tables keep the list's
    // own behaviour.
    for (const CodeTableColumn& column : design_.columns) eachStep |= column.entry == Entry::CapitalsEachStep;
    if (eachStep)
        b.CellCompleted = [this](int column, classlib::ViewRow& row) {
            // The column number counts from 1. A column of 0 would wrap to a very large index,
            // which the size test below then turns away.
            const auto i = static_cast<std::size_t>(column - 1);
            if (i < design_.columns.size() && design_.columns[i].entry == Entry::CapitalsEachStep) {
                std::string& value = row.fields[static_cast<std::size_t>(viewField(design_.columns[i].field))];
                // The whole cell is raised again when it is left, so "za" is stored as "ZA"
                // however the text got there.
                value = rt::upper(value);
            }
            return true;
        };
}

void CodeTableWindow::CloseFiles() {
    // The base class closes first, so the view with its filter is finished before the records the
    // filter names are unbound.
    FileListWindow::CloseFiles();
    for (int file : design_.filterFiles) expr::unbindRecord(dict::access(file).Buffer());
}

classlib::Level CodeTableWindow::Init() {
    const classlib::Level level = FileListWindow::Init();
    // When the opening failed there may be no list to ask, so nothing below is run.
    if (!Opened) return level;
    if (design_.titleSuffix) window.setTitle(window.title() + design_.titleSuffix());
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (design_.buttons[i].hiddenWhenPicking && list().SelectMode()) window.hide(buttons_[i]);
    enableButtons();
    return level;
}

// Buttons that work on a row are disabled while the page is empty. The pointer is tested as well,
// because the list does not exist before the files are open.
void CodeTableWindow::enableButtons() {
    const bool rows = browse_ && !browse_->Page().empty();
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (design_.buttons[i].needsRows) window.disable(buttons_[i], !rows);
}

classlib::Level CodeTableWindow::TakeEvent() {
    const classlib::Level level = FileListWindow::TakeEvent();
    // Repeated after every event, since an event may have added the first row or removed the last
    // one.
    enableButtons();
    return level;
}

// Handles the design's own buttons; whatever is not one of them goes on to the base class at the
// end.
classlib::Level CodeTableWindow::TakeAccepted() {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (window.field() != buttons_[i]) continue;
        // The highlight counts from 1, and a value outside the page means no row to load. Loading
        // puts the highlighted row in the file's buffer, where the called procedure can find its
        // record.
        const int row = list().Highlight();
        if (row >= 1 && row <= static_cast<int>(list().Page().size()))
            view().load(list().Page()[static_cast<std::size_t>(row - 1)]);
        // The procedure starts with no request, so it does not take over this window's own, such
        // as one to select a record. The saved request is put back afterwards.
        const int request = classlib::GlobalRequest();
        classlib::GlobalRequest() = 0;
        design_.buttons[i].procedure();
        classlib::GlobalRequest() = request;
        // The procedure may have changed the records, so the list is reset from the buffer and
        // gets the focus back.
        list().ResetFromBuffer();
        window.select(list_);
        return classlib::Level::Benign;
    }
    return FileListWindow::TakeAccepted();
}

// For members without behaviour of their own; one that needs more derives from CodeTableWindow and
// runs its own window, as PhaseClasses does.
void runCodeTable(const CodeTableDesign& design) {
    CodeTableWindow window(design);
    window.Run();
}

// ---- the members that are only their design --------------------------------------------

namespace {
using dict::file::ZKS17;
}  // namespace

// The design is built at the first call and reused by later ones, as in the other members. Its one
// tab has no caption, so the window shows no sheet and has a single order, by colour code.
void Colours() {
    static const CodeTableDesign design{
        .procedure = "Colours",
        .file = dict::file::ZTC50,
        .title = "Animal Colour Files",
        .columns = {{"C50:COLOURCODE", Entry::Capitals}, {"C50:DESCRIPTION"}},
        .format = "24L(2)|M~Cd~@s3@100L(2)|M~Description~@s25@",
        .tabs = {{"", {"C50:COLOURCODE"}}},
        .deleting = CodeTableDelete::Confirmed,
        .headerSort = true,
        .openRelated = true,
    };
    runCodeTable(design);
}

// Two captioned tabs give a sheet that switches between code and name order. The code is raised to
// capitals again each time its cell is left.
void Countries() {
    static const CodeTableDesign design{
        .procedure = "Countries",
        .file = dict::file::ZTC20,
        .title = "Country Files",
        .columns = {{"C20:COUNTRYCODE", Entry::CapitalsEachStep}, {"C20:COUNTRYNAME"}},
        .format = "28L(2)|M~Code~@s3@160L(2)|M~Country Name~@s40@",
        .tabs = {{"&Code", {"C20:COUNTRYCODE"}}, {"Country &Name", {"C20:COUNTRYNAME"}}},
        .deleting = CodeTableDelete::Confirmed,
    };
    runCodeTable(design);
}

// Immediate deletion means that the question other tables ask through FCDELETE is not set up here.
void IDMethods() {
    static const CodeTableDesign design{
        .procedure = "IDMethods",
        .file = dict::file::ZKS21,
        .title = "Methods of Identification",
        .columns = {{"CS21:IDMETHOD", Entry::Capitals}, {"CS21:DESCRIPTION", Entry::Words}},
        .format = "24L(2)|M~Cd~@s2@100L(2)|M~Description~@s25@",
        .tabs = {{"", {"CS21:IDMETHOD"}}},
        .deleting = CodeTableDelete::Immediate,
        .headerSort = true,
    };
    runCodeTable(design);
}

// Can be read by group or by description; as in IDMethods, deleting sets up no question.
void IndexGroups() {
    static const CodeTableDesign design{
        .procedure = "IndexGroups",
        .file = dict::file::ZKS41,
        .title = "Index Groups",
        .columns = {{"CS41:INDEXGROUP", Entry::Capitals}, {"CS41:DESCRIPTION"}},
        .format = "24L(2)|M~Cd~@s2@160L(2)|M~Description~@s40@",
        .tabs = {{"&Code", {"CS41:INDEXGROUP"}}, {"&Description", {"CS41:DESCRIPTION"}}},
        .deleting = CodeTableDelete::Immediate,
    };
    runCodeTable(design);
}

// Sorted by code or by description according to the tab, with deletion confirmed first.
void Patterns() {
    static const CodeTableDesign design{
        .procedure = "Patterns",
        .file = dict::file::ZTC51,
        .title = "Animal Pattern Files",
        .columns = {{"C51:PATTERNCODE", Entry::Capitals}, {"C51:DESCRIPTION"}},
        .format = "24L(2)|M~Cd~@s2@100L(2)|M~Description~@s25@",
        .tabs = {{"&Code", {"C51:PATTERNCODE"}}, {"&Description", {"C51:DESCRIPTION"}}},
        .deleting = CodeTableDelete::Confirmed,
    };
    runCodeTable(design);
}

// The same shape as Patterns over another file: capitals in the code column, free text in the
// description, and a confirmed delete.
void EyeCodes() {
    static const CodeTableDesign design{
        .procedure = "EyeCodes",
        .file = dict::file::ZTE20,
        .title = "Animal EyeCodes Files",
        .columns = {{"E20:EYECODE", Entry::Capitals}, {"E20:EYEDESCRIPTION"}},
        .format = "24L(2)|M~Cd~@s3@120L(2)|M~Description~@s30@",
        .tabs = {{"&Code", {"E20:EYECODE"}}, {"&Description", {"E20:EYEDESCRIPTION"}}},
        .deleting = CodeTableDelete::Confirmed,
    };
    runCodeTable(design);
}

// The only column is also the only sort field, and the tab asks for the Step locator instead of
// the default one. The sign is taken as typed, without a capitals rule.
void QueryOperators() {
    static const CodeTableDesign design{
        .procedure = "QueryOperators",
        .file = dict::file::ZTQ03,
        .title = "Querry Operators",
        .columns = {{"Q03:OPERATORSIGN"}},
        .format = "60L(2)|M~Operator Sign~@s10@",
        .tabs = {{"", {"Q03:OPERATORSIGN"}, LocatorKind::Step}},
        .deleting = CodeTableDelete::Immediate,
    };
    runCodeTable(design);
}

// Follows QueryOperators in everything but its file and texts.
void QueryQualifiers() {
    static const CodeTableDesign design{
        .procedure = "QueryQualifiers",
        .file = dict::file::ZTQ04,
        .title = "Querry Qualifiers",
        .columns = {{"Q04:QUERYQUALIFIER"}},
        .format = "60L(2)|M~Query Qualifier~@s10@",
        .tabs = {{"", {"Q04:QUERYQUALIFIER"}, LocatorKind::Step}},
        .deleting = CodeTableDelete::Immediate,
    };
    runCodeTable(design);
}

// The tab has no fields but must be there, because the constructor refuses a design without tabs;
// it adds an empty sort order and no locator. The "&Cancel" text turns the closing button into the
// cancel control.
void SelectHornStatus() {
    static const CodeTableDesign design{
        .procedure = "SelectHornStatus",
        .file = ZKS17,
        .title = "Select Horn Status",
        .columns = {{"CS17:CODE"}, {"CS17:DESCRIPTION"}},
        .format = "20L(2)|M~Cd~@s1@80L(2)|M~Description~@s20@",
        .tabs = {{"", {}, LocatorKind::None}},
        .pickerOnly = true,
        .fontAdapter = false,
        .dialog = true,
        .closeText = "&Cancel",
    };
    runCodeTable(design);
}

// DISPLAYRECORD is listed as hidden so that the view reads it for the filter without showing it;
// it takes position 2, after the two columns. Only records for which it is true are offered.
void SelectAnimalClass() {
    static const CodeTableDesign design{
        .procedure = "SelectAnimalClass",
        .file = dict::file::ZKS70,
        .title = "Select an Animal Class",
        .columns = {{"CS70:ANIMALCLASS"}, {"CS70:DESCRIPTION"}},
        .hidden = {"CS70:DISPLAYRECORD"},
        .format = "28R(2)|M~Class~L@n3@120L(2)|M~Description~@s30@",
        .tabs = {{"", {"CS70:ANIMALCLASS"}}},
        .headerSort = true,
        .pickerOnly = true,
        .filter = "(CS70:DisplayRecord)",
    };
    runCodeTable(design);
}

// With pickerOnly set there are no editing buttons, no cell can be edited, and the Insert, Delete
// and Ctrl+Enter keys are stopped in the list. The two dates stand under one common heading.
void SelectBirthGroups() {
    static const CodeTableDesign design{
        .procedure = "SelectBirthGroups",
        .file = dict::file::ZTG10,
        .title = "Select a Birth Group",
        .columns = {{"G10:GROUPCODE"}, {"G10:GROUPDESCRIPTION"}, {"G10:STARTINGDATE"}, {"G10:ENDINGDATE"}},
        .format =
            "24L(2)|M~Cd~@s3@160L(2)|M~Group "
            "Description~@s40@[48R(2)|M~Starting~L@d17@48R(2)|M~Ending~L@d17@]|M~Dates~",
        .tabs = {{"", {"G10:GROUPCODE"}}},
        .headerSort = true,
        .pickerOnly = true,
    };
    runCodeTable(design);
}

// Like Countries in its two orders and the repeated capitals on the code, but with the related
// files opened along with its own.
void VeterinaryClasses() {
    static const CodeTableDesign design{
        .procedure = "VeterinaryClasses",
        .file = dict::file::ZTV15,
        .title = "Veterinary Classes",
        .columns = {{"V15:CLASSCODE", Entry::CapitalsEachStep}, {"V15:DESCRIPTION"}},
        .format = "24L(2)|M~Code~@s2@100L(2)|M~Description~@s25@",
        .tabs = {{"&Code", {"V15:CLASSCODE"}}, {"&Description", {"V15:DESCRIPTION"}}},
        .deleting = CodeTableDelete::Confirmed,
        .openRelated = true,
    };
    runCodeTable(design);
}

}  // namespace vlk02

// ---- members with particulars ---------------------------------------------------------

namespace vlk02 {

namespace {

// The phases keep Youngest <= Measure days <= Oldest as their cells are left:
// From is lowered to Age, To raised to Age, also when Age itself changes.
class PhaseClassesWindow : public CodeTableWindow {
  public:
    using CodeTableWindow::CodeTableWindow;
    // The base method has to run first, since it creates the list this callback is set on. The
    // assignment replaces any CellCompleted the base installed, so a design for this window cannot
    // rely on CapitalsEachStep.
    void OpenFiles() override {
        CodeTableWindow::OpenFiles();
        list().CellCompleted = [](int column, classlib::ViewRow& row) {
            // Column numbers counted from 1; the row is indexed one lower. This holds because the
            // design's columns are all plain fields and come first in the view, so adding or
            // moving a column means changing these numbers.
            enum { Age = 3, From = 4, To = 5 };
            if (column != Age && column != From && column != To) return true;
            // With Age 205, From 210 and To 190, leaving the Age cell sets both limits to 205.
            // Leaving the From cell corrects only From, and leaving To only To.
            const long age = rt::takenAsNumber<long>(row.fields[Age - 1]);
            if ((column == From || column == Age) && rt::takenAsNumber<long>(row.fields[From - 1]) > age)
                row.fields[From - 1] = std::to_string(age);
            if ((column == To || column == Age) && rt::takenAsNumber<long>(row.fields[To - 1]) < age)
                row.fields[To - 1] = std::to_string(age);
            return true;
        };
    }
};

}  // namespace

// Sorted by the phase number, which is not shown: as a hidden field it follows the five columns in
// the row and so does not disturb the positions PhaseClassesWindow uses.
void PhaseClasses() {
    static const CodeTableDesign design{
        .procedure = "PhaseClasses",
        .file = dict::file::ZKS40,
        .title = "Performance Testing Phases",
        .columns = {{"CS40:PHASECODE"},
                    {"CS40:DESCRIPTION"},
                    {"CS40:MEASUREDAYS"},
                    {"CS40:YOUNGESTDAYSAGE"},
                    {"CS40:OLDESTDAYSAGE"}},
        .hidden = {"CS40:PHASENUMBER"},
        .format =
            "24L(2)|M~Code~@s3@100L(2)|M~Description~@s25@24R(2)|M~Age~L@n4@"
            "[24R(2)|M~From~L@n4@24R(2)|M~To~L@n4@]|M~Age Limits - Days~",
        .tabs = {{"", {"CS40:PHASENUMBER"}}},
        .deleting = CodeTableDelete::Immediate,
        .headerSort = true,
    };
    // Run directly, because runCodeTable would create the plain window without the age rule.
    PhaseClassesWindow window(design);
    window.Run();
}

}  // namespace vlk02
