// ZEDUZIRIDAZIVA::BROWSE: the "Browse:" window of one data file. One list
// column per field of the record (up to 117; groups, overlays and anything
// beside the record left out), headed by the registered field name and shown
// through the registered picture, sorted by the browse key or the key a
// related link gives, read a page at a time. A start filter is an expression
// over the record's fields, evaluated on each record in the buffer and never
// made part of SQL; one that cannot be evaluated is reported once and the
// list opens unfiltered. "Browse related tables" opens a related table on the
// rows that belong to the highlighted row.
//
// Each column's width (0: hidden) and options are kept per table in its
// "_browse.xml" settings, read when the window opens and written when it
// closes, with the window's place.
//
// "Export to CSV" writes the view's rows, in its order and under its filter,
// as CSV, XML or JSON.
//
// "Edit Record" changes the highlighted record in the record form, or in
// place in the list when the settings' "AskProcedure" is 0; "Insert Record"
// and "Delete Record" work while the browse object's options allow them.
// Every write goes through the table's relation manager with the declared
// rules, in one transaction: a change or delete the rules refuse is said by
// the managers and leaves every file as it was.
#include <memory>

#include "dictionary/Registration.h"
#include "dictionary/Vlk01.h"
#include "platform/classlib/BrowseEditActions.h"
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/classlib/ViewOdbcTable.h"
#include "platform/classlib/WindowHost.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowServices.h"
#include "platform/expr/Bind.h"
#include "platform/expr/Expression.h"
#include "platform/expr/Function.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Picture.h"
#include "platform/storage/Errors.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/LogicalThread.h"
#include "tablebrowser/classes/BrowseFilterPanel.h"
#include "tablebrowser/classes/BrowseSettings.h"
#include "tablebrowser/classes/BuildKeys.h"
#include "tablebrowser/classes/ClassMessages.h"
#include "tablebrowser/classes/EditGlobalSettings.h"
#include "tablebrowser/classes/ExportTable.h"
#include "tablebrowser/classes/FindReplace.h"
#include "tablebrowser/classes/MassUpdate.h"
#include "tablebrowser/classes/PROFONTCLASS.h"
#include "tablebrowser/classes/PROQCLASS.h"
#include "tablebrowser/classes/PRORECORDEDITCLASS.h"
#include "tablebrowser/classes/PagingTimer.h"
#include "tablebrowser/classes/SelectOtherTable.h"
#include "tablebrowser/classes/TagWindow.h"
#include "shared/Globals.h"
#include "tablebrowser/classes/ZEDUZIRIDAZIVA.h"

namespace tablebrowser {

namespace {

using classlib::ControlType;
using classlib::Level;

constexpr std::size_t kMaxColumns = 117;

// One list column: the field it shows and how.
struct Column {
    int field = 0;  // index in the file's declaration
    std::string header;
    std::string picture;
    ColumnSettings settings;  // its label, width and options as the settings file keeps them
    int defaultWidth = 0;     // the width "Reset column width" gives back
    bool hidden = false;      // width 0
    bool disabled = false;    // matched by a "DisableColumns" wildcard: not edited
    std::uint8_t updateCol = 0;  // tagged for the mass update
    bool formats = false;  // its picture changes how a value looks (FORMATCOL): it can be exported formatted
};

// Whether a picture changes the look of a value: dates, times and patterns,
// and numbers with anything beyond digits, a point, a sign or blanks for zero.
bool pictureFormats(std::string_view picture) {
    const std::string kind = rt::lower(picture.substr(0, std::min<std::size_t>(picture.size(), 2)));
    if (kind == "@d" || kind == "@t" || kind == "@p") return true;
    if (kind != "@n") return false;
    return picture.substr(2).find_first_not_of("0123456789.-_*`bB") != std::string_view::npos;
}

// The Tools popup; the items of what this window does not do are shown
// disabled: a data source's table has no keys to build.
std::string toolsMenu(bool settings, bool dataFile) {
    const bool afrikaans = shared::GLO().LANGUAGENO == 2;
    return std::string(afrikaans ? "Versteek kolomme|Herstel kolomwydtes|-|"
                                 : "Hide columns|Reset column width|-|") +
           (afrikaans ? "Massa-opdatering - Basies|" : "Mass update - Basic|") +
           (afrikaans ? "Massa-opdatering - Uitgebrei|-|" : "Mass update - Extended|-|") + (dataFile ? "" : "~") +
           (afrikaans ? "Bou sleutels|-|" : "Build keys|-|") + (settings ? "" : "~") +
           (afrikaans ? "Globale instellings" : "Global settings");
}

std::string pictureOfType(const storage::FieldDeclaration& field) {
    switch (field.type) {
        case storage::FieldType::String: return "@s" + std::to_string(field.size);
        case storage::FieldType::CString:
        case storage::FieldType::PString: return "@s" + std::to_string(field.size - 1);
        case storage::FieldType::Date: return "@d17";
        case storage::FieldType::Time: return "@t4";
        default: return "@n-15";
    }
}

// "@n" right with an indent of 2, "@d" and "@t" centred, the rest left with 2.
std::string columnFormat(const Column& column, int width, bool fixed, bool grid) {
    const std::string kind = rt::lower(column.picture.substr(0, 2));
    std::string format = std::to_string(width);
    if (kind == "@n")
        format += "R(2)";
    else if (kind == "@d" || kind == "@t")
        format += "C";
    else
        format += "L(2)";
    format += "|";
    if (grid) format += "_";
    if (fixed) format += "F";
    format += "M";
    if (!column.header.empty()) format += "~" + column.header + "~";
    if (!column.picture.empty()) format += column.picture + "@";  // the picture brings its own "@"
    return format;
}

// The related-tables popup: "<-->>" to children, "<<-->" to a parent, a
// separator where the kind changes.
std::string relatedMenu(const std::vector<RelatedBrowser>& links) {
    std::string menu;
    for (std::size_t i = 0; i < links.size(); ++i) {
        if (i > 0) {
            menu += "|";
            if (links[i].FILERELATIONTYPE.substr(0, 1) != links[i - 1].FILERELATIONTYPE.substr(0, 1)) menu += "-|";
        }
        menu += rt::pad(links[i].FILERELATIONTYPE.starts_with("1") ? "<-->>" : "<<-->", 7) + links[i].RELATEDFILENAME;
    }
    return menu;
}

// The list in the order of the key chosen last: order 1 is the key the
// window opened on, order 1 + n the table's key n.
class KeyedList : public classlib::BrowseList {
  public:
    KeyedList(classlib::WindowManager& manager, int list, classlib::ViewSource& view, const int& order)
        : BrowseList(manager, list, view), order_(order) {}
    int SetSort() override { return order_; }

  private:
    const int& order_;
};

class BrowseWindow : public classlib::WindowManager {
  public:
    BrowseWindow(ZEDUZIRIDAZIVA& browser, std::string filter, int key)
        : WindowManager("ZEDUZIRIDAZIVA", "Browse:"), browser_(browser), filter_(std::move(filter)), key_(key) {
        KeepPosition = false;
        UseFontAdapter = false;
        // The commands on a toolbar above the list: icon buttons, each telling
        // its text as its tip, in groups.
        const int bar = window.add(ControlType::Toolbar, "?TOOLBAR");
        int lines = 0;
        const auto button = [&](const char* equate, const char* text, const char* icon) {
            const int id = window.add(ControlType::Button, equate, text, bar);
            window[id].icon = icon;
            return id;
        };
        const auto separator = [&] {
            window.add(ControlType::Line, "?TOOLBARLINE" + std::to_string(++lines), {}, bar);
        };
        open_ = button("?OPENBUTTON", "Open other tables", "~BrowseOpen.ico");
        sort_ = button("?SORTBUTTON", "Sort according to keys", "~BrowseSort.ico");
        separator();
        insert_ = button("?INSERT", "Insert Record", "Insert.ico");
        edit_ = button("?EDIT", "Edit Record", "Edit.ico");
        delete_ = button("?DELETE", "Delete Record", "Delete.ico");
        separator();
        find_ = button("?FIND", "Find / Replace", "~browsefind.ico");
        setFilter_ = button("?FILTER", "Set Filter", "~BrowseFilter.ico");
        reset_ = button("?RESET", "Reset Filter", "~BrowseReset.ico");
        separator();
        related_ = button("?RELATEDBUTTON", "Browse related tables", "~BrowseRelated.ico");
        export_ = button("?EXPORTBUTTON", "Export to CSV", "~BrowseExport.ico");
        separator();
        tools_ = button("?TOOLSBUTTON", "Tools", "~BrowseTools.ico");
        info_ = button("?INFOBUTTON", "Info", "~BrowseInfo.ico");
        button("?ACTIVEBUTTON", "Active", "~BrowseActive.ico");  // shown only: it has no command
        pageDown_ = button("?PGDNBUTTON", "PgDn", "~BrowsePgDn.ico");
        window[pageDown_].hidden = true;
        font_button_ = button("?FONT", "Change Font", "~BrowseFont.ico");
        separator();
        close_ = button("?CLOSE", "Close Window", "Exit.ico");
        list_ = window.add(ControlType::List, "?LIST");
        // Below the list, which gives up the panel's height while it shows.
        panel_.addControls(window);
        status_ = window.add(ControlType::String, "?Status:1");
        SetCloseControl(close_);
        settingsFile_ = browseSettingsFile(declaration(), browser_.FILELABEL);
        buildColumns();
    }

    void OpenFiles() override {
        dict::FileRelateClass& relation = dict::relate(browser_.file());
        relation.SetOpenRelated();
        relation.Open();
        opened_ = true;
        std::vector<int> fields;
        for (const Column& column : columns_) fields.push_back(column.field);
        auto& access = dict::access(browser_.file());
        if (storage::OdbcTable* table = access.Table()) {
            // Rows are loaded into the file manager's buffer, where the form
            // and the filter's names find them.
            auto view = std::make_unique<classlib::ViewOdbcTable>(*table, fields, access.Buffer());
            tableView_ = view.get();
            view_ = std::move(view);
        } else {
            auto view = std::make_unique<classlib::RelationManagerView>(relation, fields);
            fileView_ = view.get();
            view_ = std::move(view);
        }
        applyStartFilter();
        if (std::vector<std::string> range = linkRange(); filtered_ && !range.empty())
            view_->setRange(std::move(range));
        browse_ = std::make_unique<KeyedList>(*this, list_, *view_, sortKey_);
        // "AskProcedure" 1 (the default): the record form; 0: edit in place.
        const std::string ask = browser_.BROWSEATTRIBUTE ? rt::clip(browser_.BROWSEATTRIBUTE->VALUE("AskProcedure")) : "";
        const bool inPlace = ask == "0";
        for (std::size_t i = 0; i < columns_.size(); ++i) browse_->AddColumn({static_cast<int>(i), true});
        browse_->UpdateProcedure = inPlace ? 0 : 1;
        if (browser_.BROWSEATTRIBUTE) eip_ = readEIPSettings(*browser_.BROWSEATTRIBUTE);
        classlib::BrowseEditActions& actions = classlib::browseEditActions(*browse_);
        applyEIPSettings(actions, eip_);
        actions.AskSave = [] {
            return static_cast<int>(
                rt::message(said("Save changes?"), said("Save"), rt::Icon::Question, said("Yes|No|Cancel")));
        };
        browse_->CellEditable = [this](int column, const classlib::ViewRow&) {
            return browser_.ALLOWCHANGE != 0 && (column < 1 || column > static_cast<int>(columns_.size()) ||
                                                 !columns_[static_cast<std::size_t>(column - 1)].disabled);
        };
        browse_->Deleting = classlib::DeleteMode::ByForm;
        browse_->AddSortOrder(sortOrder(key_ >= 0 ? key_ : browser_.browseKey()));
        for (std::size_t key = 0; key < declaration().keys.size(); ++key)
            browse_->AddSortOrder(sortOrder(static_cast<int>(key)));
        // The list enables the change and delete buttons whenever it shows a
        // row: it gets only those the browse object's options allow.
        browse_->SetButtons(insert_, browser_.ALLOWCHANGE ? edit_ : 0, browser_.ALLOWDELETE ? delete_ : 0, 0);
        // Every table shares this window's name, so a heading clicked in one
        // table would come back in the next: the list opens in its key order
        // and takes heading clicks only once it is open (see Init).
        browse_->HeaderSort = false;
        // Ctrl+F asks what to find in the list's column, F3 finds the next match.
        window.addAlert(classlib::Key::ctrl('F'));
        window.addAlert(classlib::Key::F(3));
        finder_ = std::make_unique<BrowseFind>(*browse_, *view_, declaration(), access.Buffer(), access.File(),
                                               access.Table());
        finder_->allowChange = browser_.ALLOWCHANGE != 0;
        openFilterPanel();
    }

    void CloseFiles() override {
        panel_.close();
        finder_.reset();
        browse_.reset();
        fileView_ = nullptr;
        tableView_ = nullptr;
        view_.reset();
        if (opened_) dict::relate(browser_.file()).Close();
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        if (level != Level::Benign) return level;
        browse_->HeaderSort = browser_.COLUMNSORTING != 0;
        // The table's columns come after the window's texts are translated:
        // every table shares this window's layout, and its headings are the
        // fields' names, which no language changes.
        std::vector<int> widths;
        for (const Column& column : columns_) widths.push_back(column.settings.colwidth);
        setWidths(widths);
        // The layout names no font of its own, so the one chosen with "Change
        // Font" is kept in the set "font_anybrowse" and comes back next time.
        font_.INIT(window, "anybrowse");
        window.setTitle(rt::clip(browser_.FILELABEL));
        window[list_].lineHeight = browser_.LINEHEIGHT;
        window.control("?FILTERLIST").lineHeight = browser_.LINEHEIGHT;
        window.disable(related_, browser_.relatedBrowsers().empty());
        window.disable(open_, !browser_.BROWSERLISTQ || browser_.BROWSERLISTQ->size() < 2);
        window.disable(export_, browse_->Page().empty());
        window.disable(reset_, !filtered_);
        window.disable(insert_, !browser_.ALLOWINSERT);
        window.disable(edit_, !browser_.ALLOWCHANGE);
        window.disable(delete_, !browser_.ALLOWDELETE);
        window.disable(find_, !finder_);
        prepareForm();
        ApplyDisableColumns();
        buildInfo();
        editor_.ENABLETEXTHISTORY = true;
        for (const Column& column : columns_)
            editor_.ADDTOKEN(column.header, rt::clip(browser_.FILEPREFIX) + ":" + column.header);
        return level;
    }

    Level Kill() override {
        std::vector<ColumnSettings> kept;
        const auto& shown = window[list_].format.columns;
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            kept.push_back(columns_[i].settings);
            if (i < shown.size()) kept.back().colwidth = shown[i].width;
        }
        writeBrowseSettings(settingsFile_, kept, window.place());
        return WindowManager::Kill();
    }

    Level TakeEvent() override {
        if (window.event() == classlib::Event::Dragged && window.field() == list_) {
            window.setDropText(dragText());
            return Level::Benign;
        }
        if (window.event() == classlib::Event::AlertKey &&
            (window.keyCode() == classlib::Key::ctrl('F') || window.keyCode() == classlib::Key::F(3))) {
            find(window.keyCode() == classlib::Key::F(3));
            return Level::Benign;
        }
        return WindowManager::TakeEvent();
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == related_) {
            browseRelated();
            return Level::Benign;
        }
        if (field == open_) {
            openOther();
            return Level::Benign;
        }
        if (field == setFilter_) {
            if (filterMethod_ == 2)
                panel_.show(!panel_.shown());
            else
                setFilter();
            return Level::Benign;
        }
        if (field == reset_) {
            removeFilter();
            return Level::Benign;
        }
        if (panel_.takeAccepted(field)) return Level::Benign;
        if (field == sort_) {
            chooseSortKey();
            return Level::Benign;
        }
        if (field == export_) {
            exportRows();
            return Level::Benign;
        }
        if (field == find_) {
            find(false);
            return Level::Benign;
        }
        if (field == tools_) {
            const int item =
                classlib::popupMenu(window, toolsMenu(browser_.BROWSEATTRIBUTE != nullptr, fileView_ != nullptr));
            switch (item) {
                case 1: HideColumns(); break;
                case 2: ResetColumnWidths(); break;
                case 3:
                case 4:
                    massUpdate(item == 3 ? MassUpdateBasic : MassUpdateExtended);
                    return Level::Benign;
                case 5:
                    if (auto* file = dict::access(browser_.file()).File()) BuildKeys(*file, shownFont());
                    browse_->Reset(*this, true);
                    return Level::Benign;
                case 6: globalSettings(); return Level::Benign;
                default: return Level::Benign;
            }
            buildInfo();
            ApplyDisableColumns();
            return Level::Benign;
        }
        if (field == font_button_) {
            font_.SELECT();
            return Level::Benign;
        }
        if (field == pageDown_) {
            pageThrough();
            return Level::Benign;
        }
        if (field == info_) {
            RecordQueue info = buildInfo();
            PROQCLASS().VIEW(info, "Info");
            return Level::Benign;
        }
        return WindowManager::TakeAccepted();
    }

    using WindowManager::Run;
    // The list's insert, change and delete in form mode.
    int Run(int number, int request) override {
        if (number != 1) return WindowManager::Run(number, request);
        if (Request == classlib::ViewRecord) return classlib::RequestCancelled;
        // The list's keys (Insert, Delete, a double-click) ask too: only what the options allow.
        if ((request == classlib::InsertRecord && !browser_.ALLOWINSERT) ||
            (request == classlib::ChangeRecord && !browser_.ALLOWCHANGE) ||
            (request == classlib::DeleteRecord && !browser_.ALLOWDELETE))
            return classlib::RequestCancelled;
        switch (request) {
            case classlib::InsertRecord: return insertRecord();
            case classlib::ChangeRecord:
                // The list has put the highlighted record in the buffer.
                return form_.EDIT(true) != EditCancelled ? classlib::RequestCompleted : classlib::RequestCancelled;
            case classlib::DeleteRecord: return deleteRecord();
            default: return WindowManager::Run(number, request);
        }
    }

  private:
    const storage::FileDeclaration& declaration() const { return *dict::fileAt(browser_.file()).declaration; }
    // The font this window shows in, handed to every window it opens.
    classlib::FontSpec shownFont() const { return {rt::clip(font_.FONTNAME), font_.FONTSIZE}; }

    void buildColumns() {
        const auto saved = readBrowseSettings(settingsFile_);
        const auto& fields = declaration().fields;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const auto& field = fields[i];
            if (field.type == storage::FieldType::Group || field.over >= 0 || !storage::inRecord(field)) continue;
            if (columns_.size() == kMaxColumns) {
                if (browser_.COLUMNWARNING)
                    rt::message(
                        said("No of columns in table: %1|Maximum no of columns to view: 117||Increase "
                             "number of columns in global extension",
                             {std::to_string(fields.size())}),
                        said("Cannot display all columns"), rt::Icon::Exclamation);
                break;
            }
            Column column{static_cast<int>(i), std::string(storage::columnName(field)), pictureOfType(field), {}};
            column.settings.colname = field.label;
            column.settings.colwidth = browser_.COLUMNWIDTH;
            column.defaultWidth = browser_.COLUMNWIDTH;
            if (const auto kept = saved.find(column.settings.colname); kept != saved.end()) column.settings = kept->second;
            column.hidden = column.settings.colwidth == 0;
            if (browser_.FIELDDEFQ)
                for (const auto& registered : *browser_.FIELDDEFQ)
                    if (rt::equalNoCase(registered.FIELDNAME, storage::columnName(field))) {
                        column.header = registered.FIELDNAME;
                        if (!registered.FIELDPICTURE.empty()) column.picture = registered.FIELDPICTURE;
                        break;
                    }
            column.formats = pictureFormats(column.picture);
            if (!column.formats) column.settings.colformat = 0;
            columns_.push_back(std::move(column));
        }
    }

    void setWidths(const std::vector<int>& widths) {
        std::string format;
        for (std::size_t i = 0; i < columns_.size(); ++i)
            format += columnFormat(columns_[i], widths[i], browser_.FIXEDCOLNO == static_cast<int>(i + 1),
                                   browser_.GRIDON != 0);
        window.setFormat(list_, format);
    }
    // The widths the list shows now (a host hands back the ones the user dragged).
    std::vector<int> shownWidths() const {
        std::vector<int> widths;
        const auto& shown = window[list_].format.columns;
        for (std::size_t i = 0; i < columns_.size(); ++i)
            widths.push_back(i < shown.size() ? shown[i].width : columns_[i].settings.colwidth);
        return widths;
    }

    // The tag window over the columns; a newly hidden column gets width 0, one
    // shown again its default width. Every column cannot be hidden.
    void HideColumns() {
        std::vector<TagRow> rows;
        for (const Column& column : columns_) rows.push_back({column.header, {}, column.hidden, true});
        for (;;) {
            if (!TagWindow(
                    rows, false, tagPlace_,
                    shared::GLO().LANGUAGENO == 2 ? "Kies kolomme om te versteek" : "Select columns to hide",
                    shownFont()))
                return;
            if (std::all_of(rows.begin(), rows.end(), [](const TagRow& row) { return row.TICKED; })) {
                rt::message(said("Cannot hide all columns"), said("Denied"), rt::Icon::Exclamation);
                continue;
            }
            break;
        }
        std::vector<int> widths = shownWidths();
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            if (rows[i].TICKED == columns_[i].hidden) continue;
            columns_[i].hidden = rows[i].TICKED;
            widths[i] = columns_[i].hidden ? 0 : columns_[i].defaultWidth;
        }
        setWidths(widths);
    }

    void ResetColumnWidths() {
        if (rt::message(said("Reset all columns to it's default width"), said("Confirm"), rt::Icon::Question,
                        rt::ButtonYes | rt::ButtonNo, rt::ButtonYes) != rt::ButtonYes)
            return;
        std::vector<int> widths;
        for (Column& column : columns_) {
            column.hidden = false;
            widths.push_back(column.defaultWidth);
        }
        setWidths(widths);
    }

    // Hidden columns are hidden in the record form too; a column whose name
    // a "DisableColumns" wildcard matches (without regard to case) is not
    // edited, in the form nor in place.
    void ApplyDisableColumns() {
        std::vector<std::string> wildcards;
        const std::string setting = browser_.BROWSEATTRIBUTE ? browser_.BROWSEATTRIBUTE->VALUE("DisableColumns") : "";
        if (!rt::clip(setting).empty()) {
            std::size_t from = 0;
            for (;;) {
                const auto bar = setting.find('|', from);
                wildcards.push_back(rt::upper(rt::clip(setting.substr(from, bar - from))));
                if (bar == std::string::npos) break;
                from = bar + 1;
            }
        }
        for (Column& column : columns_) {
            const std::string_view label = declaration().fields[static_cast<std::size_t>(column.field)].label;
            form_.HIDEFIELD(label, column.hidden);
            form_.DISABLEFIELD(label, false);
            column.disabled = std::any_of(wildcards.begin(), wildcards.end(), [&](const std::string& wildcard) {
                return !wildcard.empty() && expr::matchPattern(rt::upper(column.header), wildcard);
            });
            if (column.disabled) form_.DISABLEFIELD(label, true);
        }
    }

    int viewColumnOf(int declaredField) const {
        for (std::size_t i = 0; i < columns_.size(); ++i)
            if (columns_[i].field == declaredField) return static_cast<int>(i);
        return -1;
    }

    classlib::SortOrder sortOrder(int key) const {
        classlib::SortOrder order;
        if (key < 0) return order;
        for (const auto& component : declaration().keys[static_cast<std::size_t>(key)].components) {
            const int at = viewColumnOf(component.field);
            if (at < 0) break;
            order.push_back({at, component.descending});
        }
        return order;
    }

    // A related window's rows are those whose link fields equal the parent's,
    // which the parent's record in its buffer holds; its filter says so
    // ("C15:ANIMALNUMBER = C10:ANIMALNUMBER AND ..."). The parent's values
    // also make a range on the related key, so the window reads the rows of
    // that one parent instead of testing every row of the table; the filter
    // still decides. Anything else in the filter: no range.
    std::vector<std::string> linkRange() const {
        if (key_ < 0) return {};
        const auto& components = declaration().keys[static_cast<std::size_t>(key_)].components;
        const auto inner = [](std::string_view side) {
            std::string text = rt::trim(side);
            if (text.size() > 7 && rt::equalNoCase(std::string_view(text).substr(0, 6), "UPPER(") &&
                text.back() == ')')
                text = rt::trim(std::string_view(text).substr(6, text.size() - 7));
            return text;
        };
        std::vector<std::string> values;
        std::string_view rest = filter_;
        while (!rt::trim(rest).empty()) {
            const std::size_t joint = rest.find(" AND ");
            const std::string_view part = rest.substr(0, joint);
            rest = joint == std::string_view::npos ? std::string_view{} : rest.substr(joint + 5);
            const std::size_t equals = part.find(" = ");
            const std::size_t i = values.size();
            if (equals == std::string_view::npos || i >= components.size() ||
                viewColumnOf(components[i].field) < 0 ||
                !rt::equalNoCase(inner(part.substr(0, equals)),
                                 declaration().fields[static_cast<std::size_t>(components[i].field)].label))
                return {};
            const expr::Result value = expr::Expression(inner(part.substr(equals + 3))).evaluate();
            if (!value.ok()) return {};
            values.push_back(value.text());
        }
        return values;
    }

    void applyStartFilter() {
        const std::string filter = rt::clip(filter_);
        if (filter.empty()) return;
        expr::bindRecord(declaration(), dict::access(browser_.file()).Buffer());
        const expr::Error error = expr::Expression(filter).check();
        if (error) {
            rt::message(saidError(error.text) + "|" + filter, said("Illegal filter"), rt::Icon::Exclamation);
            return;
        }
        setViewFilter(filter);
        filterText_ = filter;
        filtered_ = true;
    }

    void setViewFilter(const std::string& filter) {
        if (fileView_) fileView_->setFilterText(filter);
        if (tableView_) tableView_->setFilterText(filter);
    }

    // A typed filter: an expression over the record's fields, asked again
    // until it can be evaluated or the editor is cancelled; a blank one keeps
    // the filter in use.
    void setFilter() {
        std::string text = filterText_;
        for (;;) {
            if (!editor_.EDITTEXT("Filter: " + rt::clip(browser_.FILELABEL), text, true)) return;
            const std::string filter = rt::clip(text);
            if (filter.empty()) return;
            expr::bindRecord(declaration(), dict::access(browser_.file()).Buffer());
            if (const expr::Error error = expr::Expression(filter).check()) {
                rt::message(saidError(error.text), said("Illegal filter"), rt::Icon::Exclamation);
                continue;
            }
            useFilter(filter);
            return;
        }
    }

    // The list's filter (blank: none), with "Reset Filter" enabled while there is one.
    void useFilter(const std::string& filter) {
        filterText_ = filter;
        showFilter();
    }

    // The view filtered by the list's filter and the panel's rows together: a
    // related window's panel looks among the rows of its parent only.
    std::string viewFilter() const {
        if (panelFilter_.empty()) return filterText_;
        if (rt::clip(filterText_).empty()) return panelFilter_;
        return "(" + rt::clip(filterText_) + ") AND " + panelFilter_;
    }
    void showFilter() {
        const std::string filter = viewFilter();
        setViewFilter(filter);
        filtered_ = !rt::clip(filter).empty();
        window.disable(reset_, !filtered_);
        browse_->Reset(*this, true);
    }

    // "Reset Filter": the panel's rows reset (which removes their filter) and
    // the panel hidden, or the typed filter removed.
    void removeFilter() {
        if (filterMethod_ == 2) {
            panel_.reset();
            panel_.show(false);
            return;
        }
        useFilter({});
    }

    // The panel's filter object: one column per list column, by the field's
    // type (text, date, time, else a number), prefix + ":" + heading in the
    // filter text, dates and times read with the column's picture.
    void openFilterPanel() {
        const std::string method = browser_.BROWSEATTRIBUTE
                                       ? rt::clip(browser_.BROWSEATTRIBUTE->VALUE("FilterMethod"))
                                       : std::string();
        filterMethod_ = method == "2" ? 2 : 1;
        CFILTERLIST& filter =
            panel_.open(*this, browser_.FILELABEL, vlk01::sharedSettings(), [this](const std::string& text) {
                // The rows' text is an expression over the record, never SQL.
                if (!text.empty()) {
                    expr::bindRecord(declaration(), dict::access(browser_.file()).Buffer());
                    if (const expr::Error error = expr::Expression(text).check()) {
                        rt::message(saidError(error.text) + "|" + text, said("Illegal filter"), rt::Icon::Exclamation);
                        return;
                    }
                }
                panelFilter_ = text;
                showFilter();
            });
        const std::string prefix = rt::clip(browser_.FILEPREFIX);
        for (const Column& column : columns_) {
            const std::int32_t type = filterType(column);
            filter.ADDCOL(column.header, prefix + ":" + column.header, type,
                          type == FilterDate || type == FilterTime ? column.picture : std::string(), 0);
        }
        window.setDragIds(list_, {"FilterObj"});
    }

    std::int32_t filterType(const Column& column) const {
        if (isText(column)) return FilterString;
        const std::string picture =
            rt::lower(column.picture.substr(0, std::min<std::size_t>(column.picture.size(), 2)));
        const auto& field = declaration().fields[static_cast<std::size_t>(column.field)];
        std::string type = rt::upper(browser_.FIELDTYPE(browser_.FILEPREFIX + ":" + column.header));
        if (type.empty())
            type = field.type == storage::FieldType::Date   ? "DATE"
                   : field.type == storage::FieldType::Time ? "TIME"
                   : field.type == storage::FieldType::Long ? "LONG"
                                                            : "";
        if (type == "DATE" || (type == "LONG" && picture == "@d")) return FilterDate;
        if (type == "TIME" || (type == "LONG" && picture == "@t")) return FilterTime;
        return FilterNumber;
    }

    // A dragged list cell: its column's heading and the cell's value.
    std::string dragText() const {
        const int column = window.current().column;
        const int row = browse_->Highlight();
        if (column < 1 || column > static_cast<int>(columns_.size()) || row < 1 ||
            row > static_cast<int>(browse_->Page().size()))
            return {};
        const auto& fields = browse_->Page()[static_cast<std::size_t>(row - 1)].fields;
        const auto at = static_cast<std::size_t>(column - 1);
        return rt::clip(columns_[at].header) + ";" +
               (at < fields.size() ? rt::clip(fields[at]) : std::string());
    }

    void browseRelated() {
        const auto& links = browser_.relatedBrowsers();
        if (links.empty() || browse_->Highlight() < 1) return;
        std::size_t chosen = 0;
        if (links.size() > 1) {
            const int item = classlib::popupMenu(window, relatedMenu(links));
            if (item < 1) return;
            chosen = static_cast<std::size_t>(item - 1);
        }
        const RelatedBrowser& link = links[chosen];
        if (!link.BROWSER) return;
        // The related rows are those whose link fields equal this row's, so
        // this table's record stays in its buffer while the related window is open.
        browse_->Update(*this);
        expr::bindRecord(declaration(), dict::access(browser_.file()).Buffer());
        link.BROWSER->BROWSE(link.FILTER, link.RELATIONKEY, link.LOCATORFIELD);
    }

    // The export takes the settings' separator, else the object's; it is
    // offered only while the list shows a row.
    void exportRows() {
        if (browse_->Page().empty()) return;
        std::string separator = exportSeparator();
        if (separator.empty()) separator = ",";
        std::vector<ExportColumn> columns;
        std::vector<std::size_t> exported;  // the columns behind `columns`
        const std::vector<int> widths = shownWidths();  // a column dragged to width 0 is hidden too
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            if (columns_[i].hidden || widths[i] == 0) continue;
            const bool text = isText(columns_[i]);
            columns.push_back({static_cast<int>(i), exportName(columns_[i].header), text, columns_[i].picture,
                               columns_[i].formats && columns_[i].settings.colformat != 0, columns_[i].formats});
            exported.push_back(i);
        }
        const std::string label = rt::clip(browser_.FILELABEL);
        ExportTable(*view_, label, columns, separator, (rt::currentFolder() / (label + ".csv")).string(),
                    shownFont());
        // The columns tagged for formatting stay tagged for the window's life (and in its settings).
        for (std::size_t i = 0; i < columns.size(); ++i)
            columns_[exported[i]].settings.colformat = columns[i].formatted ? 1 : 0;
        browse_->Reset(*this, true);
    }

    // A string field, by its registered type, else by its declaration.
    bool isText(const Column& column) const {
        const std::string type = browser_.FIELDTYPE(browser_.FILEPREFIX + ":" + column.header);
        const auto& field = declaration().fields[static_cast<std::size_t>(column.field)];
        return type.empty() ? field.type == storage::FieldType::String || field.type == storage::FieldType::CString ||
                                  field.type == storage::FieldType::PString
                            : type == "STRING" || type == "CSTRING" || type == "PSTRING";
    }

    // The hidden PgDn button: while the timed walk goes on the list pages
    // down and the button is pressed again; at its end the time is shown.
    void pageThrough() {
        storage::KeyedFile* file = dict::access(browser_.file()).File();
        const auto records = [file]() -> std::int64_t {
            return file ? static_cast<std::int64_t>(file->records()) : 0;
        };
        if (paging_.press(records, window[list_].visibleRows)) {
            window.post(classlib::Event::PageDown, list_);
            window.post(classlib::Event::Accepted, pageDown_);
        } else {
            rt::message(paging_.report());
        }
    }

    // The view's records changed in the chosen columns, basic or extended; the
    // list is read again afterwards.
    void massUpdate(std::uint8_t mode) {
        if (!view_) return;
        auto& access = dict::access(browser_.file());
        MassUpdateTable table;
        table.view = view_.get();
        table.declaration = &declaration();
        table.buffer = access.Buffer();
        table.file = access.File();
        table.table = access.Table();
        table.form = &form_;
        for (Column& column : columns_)
            table.columns.push_back({column.header,
                                     std::string(declaration().fields[static_cast<std::size_t>(column.field)].label),
                                     column.field, column.picture, isText(column), &column.updateCol});
        table.filtered = filtered_;
        table.allowChange = browser_.ALLOWCHANGE != 0;
        table.confirmSave = browser_.CONFIRMSAVE;
        table.cascadeUpdates = browser_.CASCADEUPDATES;
        table.recordsPerUpdate = browser_.RECORDSPERUPDATE;
        table.numberOfRecords = access.File()    ? access.File()->records()
                                : access.Table() ? access.Table()->records()
                                                 : 0;
        table.font = shownFont();
        MassUpdate(table, mode);
        ApplyDisableColumns();  // hidden columns hidden in the form again
        browse_->Reset(*this, true);
    }

    // A heading made fit for an export column name: an array element's
    // "[" and "," become "_", its "]" is dropped.
    static std::string exportName(const std::string& header) {
        const auto open = header.find('[');
        if (open == std::string::npos) return header;
        std::string name = header.substr(0, open);
        for (const char c : header.substr(open))
            if (c == '[' || c == ',')
                name += '_';
            else if (c != ']')
                name += c;
        return name;
    }

    // The search of the list's column (Ctrl+F, the button) or its next match (F3).
    void find(bool next) {
        if (!finder_) return;
        if (!next || !finder_->active()) {
            int column = window[list_].column;
            if (column < 1 || column > static_cast<int>(columns_.size())) column = 1;
            Column& chosen = columns_[static_cast<std::size_t>(column - 1)];
            const FindColumn about{
                chosen.header,
                std::string(declaration().fields[static_cast<std::size_t>(chosen.field)].label),
                chosen.picture, orderText(), shownFont()};
            finder_->ask(column, chosen.settings, about, column - 1, chosen.field);
            next = false;
        }
        if (finder_->active()) finder_->next(next);
        window[find_].icon = finder_->active() ? "~browsefindactive.ico" : "~browsefind.ico";
        window.touch(find_);
    }

    // The view's order as the fields' labels, "+C10:ANIMALNUMBER,-C10:BIRTHDATE".
    std::string orderText() const {
        std::string text;
        for (const classlib::SortComponent& component : view_->order()) {
            if (component.field < 0 || component.field >= static_cast<int>(columns_.size())) continue;
            if (!text.empty()) text += ",";
            text += component.descending ? "-" : "+";
            const Column& column = columns_[static_cast<std::size_t>(component.field)];
            text += declaration().fields[static_cast<std::size_t>(column.field)].label;
        }
        return text;
    }

    // The settings' separator, else the browse object's.
    std::string exportSeparator() const {
        std::string separator = browser_.BROWSEATTRIBUTE ? browser_.BROWSEATTRIBUTE->VALUE("CSVSeparator") : "";
        separator = rt::clip(separator.substr(0, std::min<std::size_t>(separator.size(), 3)));
        return separator.empty() ? browser_.CSVSEPARATOR : separator;
    }

    void openOther() {
        if (!browser_.BROWSERLISTQ || browser_.BROWSERLISTQ->size() < 2) return;
        int current = 1;
        for (std::size_t i = 0; i < browser_.BROWSERLISTQ->size(); ++i)
            if ((*browser_.BROWSERLISTQ)[i].BROWSER == &browser_) current = static_cast<int>(i + 1);
        if (!SelectOtherTable(*browser_.BROWSERLISTQ, current, shownFont(), browser_.LINEHEIGHT)) return;
        (*browser_.BROWSERLISTQ)[static_cast<std::size_t>(current - 1)].BROWSER->BROWSE();
    }

    // The table's keys, each with its components as an order text.
    void chooseSortKey() {
        KeyQueue keys;
        editor_.BUILDKEYQ(declaration(), keys, false, false);
        std::vector<SortKeyRow> rows;
        for (const KEYQTYPE& key : keys) rows.push_back({key.KEYLABEL, key.KEYCOMPONENTS});
        PRODICTIONARYCLASS::FREEKEYQ(keys);
        int current = sortKey_ > 1 ? sortKey_ - 1 : (key_ >= 0 ? key_ : browser_.browseKey()) + 1;
        if (!SelectSortKey(rows, current, shownFont())) return;
        sortKey_ = current + 1;
        browse_->ClearHeaderSort();
        browse_->Reset(*this, true);  // the highlighted record stays, among its neighbours in the new order
    }

    // The record form on the table's record buffer, its fields named and
    // shown as the dictionary registers them; hidden columns hidden in it.
    void prepareForm() {
        form_.LINEHEIGHT = 11;
        auto& access = dict::access(browser_.file());
        form_.INIT(dict::relate(browser_.file()), browser_.browseKey(),
                   RecordRef{declaration().fields, access.Buffer(), access.RecordLength()},
                   rt::clip(browser_.FILELABEL));
        form_.GRIDON = 1;
        form_.CONFIRMSAVE = browser_.CONFIRMSAVE;
        form_.CASCADEUPDATES = browser_.CASCADEUPDATES;
        if (browser_.FIELDDEFQ)
            for (const FIELDDEFQTYPE& field : *browser_.FIELDDEFQ)
                if (field.FIELDTYPE != "BLOB" && field.FIELDTYPE != "MEMO")
                    form_.SETFIELD(rt::clip(browser_.FILEPREFIX) + ":" + field.FIELDNAME, field.FIELDTYPE,
                                   field.FIELDPICTURE, field.EXTERNALNAME, field.DIM1, field.DIM2, field.DIM3,
                                   field.DIM4);
    }

    // The table's information, one row per item (blank rows between the
    // groups), and its summary in the status bar.
    RecordQueue buildInfo() {
        static constexpr storage::FieldDeclaration kInfoFields[] = {
            {.label = "INFONAME", .type = storage::FieldType::String, .offset = 0, .size = 40},
            {.label = "INFOVALUE", .type = storage::FieldType::String, .offset = 40, .size = 260},
        };
        RecordQueue info(kInfoFields, 300);
        std::string summary;
        // Names in the window's language; the first ones also make the summary.
        auto add = [&](const std::string& name, const std::string& value) {
            const std::string shown = name.empty() ? name : classlib::translateText(ProcedureName, name);
            info.clearRecord();
            info.setText(0, shown);
            info.setText(1, value);
            info.add();
            if (name == "Driver" || name == "Prefix" || name == "Size in bytes" || name == "Number of records" ||
                name == "Record length" || name == "Number of columns" || name == "Hidden columns")
                summary += (summary.empty() ? "" : "  ") + shown + ": " + value;
        };
        auto number = [](long long n) { return rt::trim(rt::format(n, "@n15")); };
        auto& access = dict::access(browser_.file());
        const dict::FileInfo& file = dict::fileAt(browser_.file());
        const std::string path = access.File() ? access.File()->databasePath() : std::string();
        const long long size = path.empty() ? -1 : rt::fileSize(path);
        const long records = access.File()    ? access.File()->records()
                             : access.Table() ? access.Table()->records()
                                              : -1;
        int hidden = 0;
        for (const Column& column : columns_) hidden += column.hidden;
        add("Filename", rt::clip(storage::currentName(*file.declaration)));
        add("Driver", std::string(dict::registration(file).driver));
        add("Prefix", rt::clip(browser_.FILEPREFIX));
        add("", "");
        add("Size in bytes", size < 0 ? "?" : number(size));
        add("Number of records", records < 0 ? "?" : number(records));
        add("Record length", number(declaration().recordLength));
        add("Number of columns", number(static_cast<long long>(form_.RECORDFIELDQ.size())));
        if (hidden) add("Hidden columns", number(hidden));
        add("", "");
        add("Filter", viewFilter());
        add("Sort order", browser_.KEYSORTCOMPONENTS);
        add("", "");
        add("Window size", std::to_string(window.place().width) + " x " + std::to_string(window.place().height));
        add("Font", rt::clip(font_.FONTNAME));
        add("Font size", number(font_.FONTSIZE));
        add("", "");
        add("Browse type", classlib::translateText(ProcedureName, records >= 0 && records <= browser_.FILELOADEDMAX
                                                                        ? "File loaded"
                                                                        : "Page loaded"));
        add("Queue records", number(static_cast<long long>(window[list_].rows.size())));
        add("", "");
        add("List separator", exportSeparator());
        const std::string disable =
            browser_.BROWSEATTRIBUTE ? rt::clip(browser_.BROWSEATTRIBUTE->VALUE("DisableColumns")) : std::string();
        if (!disable.empty()) add("Columns to disable", disable);
        std::string base = settingsFile_;
        if (base.ends_with("_browse.xml")) base.erase(base.size() - std::string_view("_browse.xml").size());
        add("Base File", base);
        window.setText(status_, summary);
        return info;
    }

    // The settings every browse window shares; the edit mode and the column
    // disabling change in this window at once.
    void globalSettings() {
        GlobalSettingsState state;
        state.filterMethod = filterMethod_;
        state.askProcedure = browse_->UpdateProcedure ? 1 : 0;
        state.eip = eip_;
        state.font = shownFont();
        if (!EditGlobalSettings(*browser_.BROWSEATTRIBUTE, state)) return;
        browse_->UpdateProcedure = state.askProcedure ? 1 : 0;
        eip_ = state.eip;
        applyEIPSettings(classlib::browseEditActions(*browse_), eip_);
        if (state.wildcardsChanged) ApplyDisableColumns();
        if (state.filterMethod != filterMethod_) {
            // The filter of the method left goes with it.
            removeFilter();
            filterMethod_ = state.filterMethod;
        }
        if (rt::clip(exportSeparator()).empty())
            rt::message(said("Blank SELF.CSVSeparator"), said("Global Settings"), rt::Icon::Exclamation);
        browse_->Reset(*this, true);
    }

    // A new record through the form, every field shown, the rules' cascade off.
    int insertRecord() {
        auto& relation = dict::relate(browser_.file());
        const std::uint8_t cascade = form_.CASCADEUPDATES;
        form_.CASCADEUPDATES = 0;
        form_.HIDEALL(false);
        int result = classlib::RequestCancelled;
        if (form_.EDIT(form_.EDITFILEBUFFER, "Insert", false) != EditCancelled && relation.Insert() == 0)
            result = classlib::RequestCompleted;
        else
            relation.CancelAutoInc();
        form_.CASCADEUPDATES = cascade;
        ApplyDisableColumns();
        return result;
    }

    // "Yes" and "Cascade" both delete through the relation manager, so the
    // declared rules decide what happens to dependent records.
    int deleteRecord() {
        const std::size_t pressed = rt::message(said("Delete the highlighted record"), said("Confirm delete"),
                                                rt::Icon::Question, said("Yes|Cascade|No"), 3);
        if (pressed != 1 && pressed != 2) return classlib::RequestCancelled;
        return dict::relate(browser_.file()).Delete(false) == 0 ? classlib::RequestCompleted
                                                                 : classlib::RequestCancelled;
    }

    ZEDUZIRIDAZIVA& browser_;
    std::string filter_;
    int key_ = -1;
    std::vector<Column> columns_;
    std::unique_ptr<classlib::ViewSource> view_;
    classlib::RelationManagerView* fileView_ = nullptr;  // a data file's, through its relation manager
    classlib::ViewOdbcTable* tableView_ = nullptr;       // a data source's table's
    std::unique_ptr<KeyedList> browse_;
    EIPSettings eip_;  // what editing in place does, as stored
    std::unique_ptr<BrowseFind> finder_;  // the search of Find / Replace
    bool opened_ = false;
    PRORECORDEDITCLASS form_;
    int info_ = 0, status_ = 0, font_button_ = 0;
    int pageDown_ = 0;
    PagingTimer paging_;  // the hidden PgDn button's timed walk through the list
    PROFONTCLASS font_;  // saves the chosen font as the window closes
    TagPlace tagPlace_;
    int tools_ = 0;
    int insert_ = 0, edit_ = 0, delete_ = 0, find_ = 0;
    int open_ = 0, sort_ = 0, setFilter_ = 0, reset_ = 0, related_ = 0, export_ = 0, list_ = 0, close_ = 0;
    std::string filterText_;   // the start or typed filter
    std::string panelFilter_;  // the one the panel's rows make
    std::string settingsFile_;
    bool filtered_ = false;
    PRODICTIONARYCLASS editor_;  // the filter editor's tokens: each column's field
    int sortKey_ = 1;  // the order in use: 1 the opening key, 1 + n the table's key n
    BrowseFilterPanel panel_;  // the query-by-example rows ("Data Filter Center")
    int filterMethod_ = 1;     // 1 typed filters, 2 the panel
};

// The handheld recorder's tables are another program's ODBC tables: one
// whose data source or table is missing is said and the window does not
// open, instead of the file manager's fatal error ending the program.
bool browsable(const ZEDUZIRIDAZIVA& browser) {
    const dict::FileInfo& info = dict::fileAt(browser.file());
    if (info.declaration->driver == storage::Driver::TopSpeed) return true;
    auto& access = dict::access(browser.file());
    const std::string label = rt::clip(browser.FILELABEL);
    if (access.TryOpen() != 0) {
        rt::message(said("The table %1 cannot be opened:|%2",
                         {label, saidError(storage::errorText(access.GetError()))}),
                    said("Cannot Browse"), rt::Icon::Exclamation);
        return false;
    }
    access.Close();
    if (info.declaration->driver == storage::Driver::Odbc) return true;
    rt::message(said("The table %1 is no keyed data file: it cannot be browsed here.", {label}),
                said("Cannot Browse"), rt::Icon::Exclamation);
    return false;
}

}  // namespace

void ZEDUZIRIDAZIVA::BROWSE(std::string_view filter, int key, int locatorField, std::string_view /*value*/) {
    if (!initialized()) {
        rt::message(said("ZedUziridAziva not initialized"), said("Cannot Browse"), rt::Icon::Exclamation);
        return;
    }
    if (!browsable(*this)) return;
    // A key replaces the browse key only together with its locator field.
    BrowseWindow window(*this, std::string(filter.substr(0, std::min<std::size_t>(filter.size(), 4096))),
                        locatorField >= 0 ? key : -1);
    window.Run();
}

}  // namespace tablebrowser
