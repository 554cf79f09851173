// "Edit Query Columns to print": a column format (ZTQ10) named in its entry
// and its columns (ZTQ11) edited in place, each finished row written at once.
// A new format is stored with its number as the form opens (see
// QueryHeaderForm), so its columns can name it; Cancel is possible only while
// it has no column.
//
// Guarantees: a format's columns stay numbered 1, 2, 3 … in their order: a
// move swaps two neighbours and the renumbering after a delete closes the gap,
// each in one transaction on ZTQ11 (nothing changes when it cannot start). A
// format never holds more than 20 columns (the result row has 20 values).
#include <algorithm>
#include <memory>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/BrowseCells.h"
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Text.h"
#include "queries/Queries.h"
#include "queries/QueryEditing.h"
#include "shared/FileListWindow.h"
#include "shared/Globals.h"
#include "shared/StraightWrite.h"
#include "shared/WorkFileClearing.h"

// g++ 12 warns falsely inside std::string when short texts are assigned at -O3 (GCC bug 105329).
#pragma GCC diagnostic ignored "-Wrestrict"

namespace vlk06 {

namespace {

using classlib::ControlType;
namespace Key = classlib::Key;
using classlib::Level;

// The view's fields: the ten shown columns, then what each row carries besides.
enum Field {
    // Each enumerator is an index into ViewRow::fields and stands for the label at the same place
    // in kFields, so Sort is 3 because kFields[3] is "Q11:SORTFIELD". A field added or moved must
    // change in both lists alike. The first ten must also keep the order of the list's visible
    // columns.
    Description, Header, Width, Sort, Sequence, Subtotals, Total, Average, Freeze, Resize,
    Format, Position, Name, Picture, Type, Length
};
const std::vector<std::string> kFields = {
    "Q11:FIELDDESCRIPTION", "Q11:COLHEADER",  "Q11:COLWIDTH",    "Q11:SORTFIELD",  "Q11:SORTSEQUENCE",
    "Q11:SUBTOTALS",        "Q11:TOTALFIELD", "Q11:AVEFIELD",    "Q11:COLFREEZE",  "Q11:COLRESIZE",
    "Q11:QUERYAUTONUMBER",  "Q11:DETAILNUMBER", "Q11:FIELDNAME", "Q11:FIELDPICTURE", "Q11:FIELDTYPE",
    "Q11:FIELDLENGTH"};
constexpr int kMostColumns = 20;
// It lies far above kMostColumns and still fits the 16-bit DETAILNUMBER, so a column waiting here
// cannot meet a real position.
constexpr std::uint16_t kSwapPlace = 30000;  // a column's number only while two change places

int number(const std::string& text) { return rt::takenAsNumber<int>(text); }
bool set(const std::string& flag) { return number(flag) != 0; }

// The column numbered `position` of the format is in the ZTQ11 buffer.
bool fetchColumn(std::uint32_t format, int position) {
    // The buffer is cleared before the two key fields are set, since clearing afterwards would
    // wipe them. A failed fetch has already overwritten what the buffer held, so a caller that
    // still needs the old column must fetch it again, as move does.
    dict::FileAccessClass& columns = dict::Access::ZTQ11();
    columns.ClearBuffer();
    dict::Q11().QUERYAUTONUMBER = format;
    dict::Q11().DETAILNUMBER = static_cast<std::uint16_t>(position);
    return columns.TryFetch(shared::keyIndex("Q11:KEYQUERYAUTONUMBERDETAILNUMBER")) == 0;
}

// Fetching first fills the whole record, so the update changes the number and keeps the other
// fields. A number that no column has is passed over.
void renumberColumn(std::uint32_t format, int from, int to) {
    if (fetchColumn(format, from)) {
        dict::Q11().DETAILNUMBER = static_cast<std::uint16_t>(to);
        dict::Access::ZTQ11().TryUpdate();
    }
}

class EditQueryFormatsWindow : public QueryHeaderForm {
  public:
    EditQueryFormatsWindow() : QueryHeaderForm(dict::file::ZTQ10, "EditQueryFormats", "Edit Query Columns to print") {
        StyleKind = 2;
        ConfirmCancel = true;
        AddDescription("Q10:QUERYDESCRIPTION", "Format Description .:");
        list_ = window.add(ControlType::List, "?BROWSE:2");
        window.setFormat(list_, std::string("126L(2)|M~Description~@s50@86L(2)|~Col Header~@s20@"
                                            "24R(2)|~Width~@n3@22L(2)|I~Sort~@n3@18R(2)|~Seq~@n2b@"
                                            "22L(2)|I~SubT~@n3@22L(2)|I~Total~@n3@22L(2)|I~Ave~@n3@"
                                            "18L(2)|~Frz~@s1@18L(2)|~Rez~@s1@"));
        window[list_].iconTable = {"~SmallTik.Ico"};
        insert_ = window.add(ControlType::Button, "?INSERT:3", "&Insert");
        change_ = window.add(ControlType::Button, "?CHANGE:3", "&Edit");
        delete_ = window.add(ControlType::Button, "?DELETE:3", "&Delete");
        up_ = window.add(ControlType::Button, "?UPBUTTON");
        window[up_].icon = "Up.ico";
        window[up_].tip = "Move the highlighted column up";
        down_ = window.add(ControlType::Button, "?DOWNBUTTON");
        window[down_].icon = "Down.ico";
        window[down_].tip = "Move the highlighted column down";
        SetOkControl(window.add(ControlType::Button, "?OK", "OK"));
        cancel_ = window.add(ControlType::Button, "?CANCEL", "Cancel");
        SetCancelControl(cancel_);
    }

    void OpenFiles() override {
        dict::Relate::ZTQ01().Open();
        dict::Relate::ZTQ11().Open();
        std::vector<int> fields;
        for (const std::string& label : kFields) fields.push_back(shared::fieldIndex(label));
        // The view delivers its fields in the order of kFields, which is what lets row.fields be
        // indexed with the Field values everywhere below.
        columnView_ = std::make_unique<classlib::RelationManagerView>(dict::Relate::ZTQ11(), fields);
        columns_ = std::make_unique<classlib::BrowseList>(*this, list_, *columnView_);
        classlib::BrowseList& list = *columns_;
        list.AddColumn({Description, true});
        list.AddColumn({Header, true});
        list.AddColumn({Width, true});
        for (int field : {Sort, Sequence, Subtotals, Total, Average}) list.AddColumn({field, true});
        // List columns count from 1 and Field values from 0, hence the + 1: Sort is 3 and appears
        // as list column 4.
        classlib::browseCells(list).checkColumns = {Sort + 1, Subtotals + 1, Total + 1, Average + 1};
        list.AddColumn({Freeze, true, true});
        list.AddColumn({Resize, true, true});
        // Format leads the order because PrimeUpdate limits the view to one format number;
        // Position then puts that format's columns in their sequence.
        list.AddSortOrder({{Format, false}, {Position, false}}, classlib::LocatorKind::None);
        // Only the edit button is handed to the list. Insert and delete are passed as 0 because
        // TakeAccepted sends them to insertColumn and deleteColumn, which add the limit of 20 and
        // the renumbering.
        list.SetButtons(0, change_, 0);
        list.HeaderSort = true;
        // The Insert and Delete keys take the same route as the buttons, so the keyboard cannot
        // get past the limit or leave a gap in the numbers.
        list.TakeKey = [this](int key) {
            if (key == Key::Insert) insertColumn();
            else if (key == Key::Delete) deleteColumn();
            else return false;
            return true;
        };
        list.RowStarted = [this](classlib::ViewRow& row, bool isNew) {
            if (isNew) row.fields[Format] = std::to_string(format());
        };
        // The list column is turned back into a Field value, so column 5 is tested as Sequence.
        // Subtotals reads the row itself, while Sequence, Total and Average depend on flags set
        // when earlier cells were completed.
        list.CellEditable = [this](int column, const classlib::ViewRow& row) {
            switch (column - 1) {
                case Sequence: return sequenceOn_;
                case Subtotals: return set(row.fields[Sort]);
                case Total: return totalOn_;
                case Average: return averageOn_;
                default: return true;
            }
        };
        list.CellCompleted = [this](int column, classlib::ViewRow& row) { return cellCompleted(column - 1, row); };
        // Sequence and subtotals mean nothing without sorting, so they are cleared here once more
        // for the whole row, even if its Sort cell was not completed in this edit.
        list.RowCompleted = [this](classlib::ViewRow& row) {
            row.fields[Format] = std::to_string(format());
            if (!set(row.fields[Sort])) {
                row.fields[Sequence] = "0";
                row.fields[Subtotals] = "0";
            }
            return true;
        };
    }

    void CloseFiles() override {
        // The list works on the view and the view on the open file, so they are taken down in that
        // order before the files close.
        columns_.reset();
        columnView_.reset();
        dict::Relate::ZTQ11().Close();
        dict::Relate::ZTQ01().Close();
    }

    // A new format has its number once it is primed: its columns only from then on.
    Level PrimeUpdate() override {
        const Level level = QueryHeaderForm::PrimeUpdate();
        columnView_->setRange({std::to_string(format())});
        return level;
    }

    Level Init() override {
        const Level level = QueryHeaderForm::Init();
        if (!Opened) return level;
        const bool afrikaans = shared::GLO().LANGUAGENO == 2;
        window.setTitle(Request == classlib::ViewRecord     ? (afrikaans ? "Bekyk Rekord" : "View Record")
                        : Request == classlib::InsertRecord ? (afrikaans ? "Rekord sal bygevoeg word"
                                                                         : "Record Will Be Added")
                                                            : (afrikaans ? "Rekord sal verander word"
                                                                         : "Record Will Be Changed"));
        enableButtons();
        return level;
    }

    Level TakeEvent() override {
        const Level level = QueryHeaderForm::TakeEvent();
        if (Opened) enableButtons();
        return level;
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == insert_) {
            insertColumn();
            return Level::Benign;
        }
        if (field == delete_) {
            deleteColumn();
            return Level::Benign;
        }
        if (field == up_ || field == down_) {
            move(field == up_ ? -1 : 1);
            return Level::Benign;
        }
        return QueryHeaderForm::TakeAccepted();
    }

  protected:
    // A first column still being typed counts as a line although the page is empty. The null test
    // covers the time before OpenFiles and after CloseFiles.
    bool HasLines() const override { return columns_ && (!columns_->Page().empty() || columns_->Editing()); }

  private:
    static std::uint32_t format() { return dict::Q10().QUERYAUTONUMBER; }

    // Counts through the view and not from the visible page, so columns scrolled out of sight are
    // included.
    int columnCount() const { return static_cast<int>(columnView_->read(nullptr, 1000, true).size()); }

    // Here the column is a Field value, counted from 0. Only a Description that leads to no
    // queryable field returns false; other cells are corrected in place and accepted.
    bool cellCompleted(int column, classlib::ViewRow& row) {
        switch (column) {
            case Description: return describe(row);
            case Width: {
                // A narrow width never hides the field's own length.
                const int floor = 4 * number(row.fields[Length]);
                const int width = number(row.fields[Width]);
                // With a length of 2 the floor is 8, so a width of 5 becomes 8. With a length of
                // 10 the floor is 40 and a width of 10 becomes 40, but 12 or more is kept as typed
                // even below the floor.
                if (width < 12 && width < floor) row.fields[Width] = std::to_string(floor);
                return true;
            }
            case Sort:
                sequenceOn_ = set(row.fields[Sort]);
                if (!sequenceOn_) {
                    row.fields[Sequence] = "0";
                    row.fields[Subtotals] = "0";
                }
                return true;
            case Freeze:
            case Resize: {
                const std::string flag = rt::upper(rt::clip(row.fields[column]));
                // Only the upper-case copy is compared, so a typed "y" or "j" stays as it is; an
                // empty cell becomes "N".
                if (flag != "Y" && flag != "J") row.fields[column] = "N";
                return true;
            }
            default: return true;
        }
    }

    // The Description cell: the queryable field it names (or the one picked),
    // copied into the row with the row's defaults.
    bool describe(classlib::ViewRow& row) {
        // On failure the row is left untouched. On success the chosen field is in the ZTQ01
        // buffer, from which the lines below copy.
        if (!fetchQueryField(rt::clip(row.fields[Description]))) return false;
        const dict::ZTQ01Record& field = dict::Q01();
        row.fields[Format] = std::to_string(format());
        row.fields[Description] = field.FIELDDESCRIPTION.clipped();
        row.fields[Name] = field.FIELDNAME.clipped();
        row.fields[Picture] = rt::clip(field.FIELDPICTURE.view());
        row.fields[Type] = rt::clip(field.FIELDTYPE.view());
        row.fields[Length] = std::to_string(field.FIELDLENGTH);
        if (rt::clip(row.fields[Header]).empty()) row.fields[Header] = row.fields[Description].substr(0, 20);
        // Four list units for each character and 6 to spare: a field of length 10 gets 46. A width
        // already entered is kept.
        if (number(row.fields[Width]) == 0) row.fields[Width] = std::to_string(4 * field.FIELDLENGTH + 6);
        if (rt::clip(row.fields[Freeze]).empty()) row.fields[Freeze] = "N";
        if (rt::clip(row.fields[Resize]).empty()) row.fields[Resize] = "N";
        // Because the numbers have no gaps, the count plus one is free: with three columns stored
        // the new one gets 4. An existing column keeps its place.
        if (number(row.fields[Position]) == 0) row.fields[Position] = std::to_string(columnCount() + 1);
        totalOn_ = averageOn_ = false;
        const std::string type = rt::upper(row.fields[Type]);
        // Texts and dates lose any total and average, and both cells are locked. Type N opens the
        // cells; another type leaves them locked but keeps their values.
        if (type == "C" || type == "D") {
            row.fields[Total] = "0";
            row.fields[Average] = "0";
        } else if (type == "N") {
            totalOn_ = averageOn_ = true;
        }
        return true;
    }

    void insertColumn() {
        if (Request == classlib::ViewRecord || columns_->Editing()) return;
        if (columnCount() >= kMostColumns) {
            const bool afrikaans = shared::GLO().LANGUAGENO == 2;
            rt::message(afrikaans ? "'n Navraagformaat hou hoogstens 20 kolomme."
                                  : "A query format holds at most 20 columns.",
                        afrikaans ? "Navrae" : "Queries", rt::Icon::Exclamation);
            return;
        }
        columns_->AskInsert();
    }

    // A deleted column leaves no gap: the rest are numbered 1, 2, 3 … again.
    void deleteColumn() {
        if (Request == classlib::ViewRecord) return;
        const int before = columnCount();
        columns_->AskDelete();
        // An unchanged count means nothing was deleted, for instance because the user declined, so
        // there is no gap to close.
        if (columnCount() >= before) return;
        std::vector<int> positions;
        for (const classlib::ViewRow& row : columnView_->read(nullptr, 1000, true))
            positions.push_back(number(row.fields[Position]));
        shared::inFileTransaction(dict::Access::ZTQ11(), [&] {
            // The positions come in ascending order, so each target number is already free. After
            // 2 is deleted from 1 to 4 they read 1, 3, 4; then 3 becomes 2 and 4 becomes 3.
            for (std::size_t i = 0; i < positions.size(); ++i)
                if (positions[i] != static_cast<int>(i) + 1) renumberColumn(format(), positions[i], static_cast<int>(i) + 1);
            return true;
        });
        columns_->ResetFromStart();
    }

    // The highlighted column changes places with its neighbour above (-1) or
    // below (+1); the highlight goes with it.
    void move(int direction) {
        window.select(list_);
        if (columns_->Page().empty() || columns_->Editing()) return;
        // Brings the highlighted row into the ZTQ11 buffer, from which its number is read next.
        columns_->Update(*this);
        const int here = dict::Q11().DETAILNUMBER;
        const int there = here + direction;
        if (there < 1 || !fetchColumn(format(), there)) {
            // At either end there is no neighbour. The search for one may have disturbed the
            // buffer, so the highlighted column is fetched back.
            fetchColumn(format(), here);
            return;
        }
        shared::inFileTransaction(dict::Access::ZTQ11(), [&] {
            // Columns are found by number, so two must not share one even briefly. Moving column 3
            // up runs 2 to 30000, 3 to 2, then 30000 to 3.
            renumberColumn(format(), there, kSwapPlace);
            renumberColumn(format(), here, there);
            renumberColumn(format(), kSwapPlace, here);
            return true;
        });
        if (!fetchColumn(format(), there)) fetchColumn(format(), here);
        columns_->ResetFromBuffer();
        // The highlight stays on the moved column.
        const auto& page = columns_->Page();
        for (std::size_t i = 0; i < page.size(); ++i)
            if (number(page[i].fields[Position]) == there && number(page[i].fields[Format]) == static_cast<int>(format())) {
                // Page rows count from 0 and list selections from 1. The Update that follows
                // brings the buffer back in line with the new highlight.
                window.setSelection(list_, static_cast<int>(i) + 1);
                columns_->Update(*this);
            }
    }

    void enableButtons() {
        const bool rows = columns_ && !columns_->Page().empty();
        window.disable(up_, !rows);
        window.disable(down_, !rows);
        // Columns are written as soon as they are finished, so a new format with rows can no
        // longer be abandoned. For other requests the button is left alone.
        if (Request == classlib::InsertRecord) window.disable(cancel_, rows);
    }

    int list_ = 0, insert_ = 0, change_ = 0, delete_ = 0, up_ = 0, down_ = 0, cancel_ = 0;
    bool sequenceOn_ = false, totalOn_ = false, averageOn_ = false;
    // The view is declared before the list so that the list, which refers to it, is destroyed
    // first.
    std::unique_ptr<classlib::RelationManagerView> columnView_;
    std::unique_ptr<classlib::BrowseList> columns_;
};

}  // namespace

void EditQueryFormats() {
    EditQueryFormatsWindow window;
    window.Run();
}

}  // namespace vlk06
