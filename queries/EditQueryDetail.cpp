// "Edit Query Selections": a selection (ZTQ15) named in its entry and its
// condition lines (ZTQ16) edited in place, Field, Operator, Value, Qualifier,
// each finished line written at once with its condition text. A new
// selection is stored with its number as the form opens (see
// QueryHeaderForm); Cancel is possible only while it has no line.
//
// A line's condition is composed by dict::conditionSyntax, so a typed value
// never changes what the expression does: text is quoted with its quotes
// doubled, a number or date is typed in the field's picture and stored as the
// number it reads as (a date as its day number). A value that does not suit
// the field is refused with a message and the cell stays open.
#include <memory>
#include <vector>

#include "dictionary/QueryConditions.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/BrowseCells.h"
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/Picture.h"
#include "platform/classlib/Procedures.h"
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

// g++ 12 warns falsely inside std::string when short texts are assigned at -O3 (GCC bug 105329).
#pragma GCC diagnostic ignored "-Wrestrict"

namespace vlk06 {

namespace {

using classlib::ControlType;
using classlib::Level;

enum Field { Description, Operator, Value, Qualifier, Selection, LineNumber, Name, Picture, Syntax };
const std::vector<std::string> kFields = {"Q16:FIELDDESCRIPTION", "Q16:FIELDOPERATOR", "Q16:FIELDVALUE",
                                          "Q16:FIELDQUALIFIER",   "Q16:QUERYAUTONUMBER", "Q16:QUERIENUMBER",
                                          "Q16:FIELDNAME",        "Q16:FIELDPICTURE",  "Q16:QUERYSYNTAX"};

bool afrikaans() { return shared::GLO().LANGUAGENO == 2; }

void refuseValue() {
    rt::message(afrikaans() ? "Die waarde pas nie by hierdie veld nie." : "The value does not suit this field.",
                afrikaans() ? "Navrae" : "Queries", rt::Icon::Exclamation);
}

// A picture that shows text as it is ("@s…") or none: the value is shown and typed unchanged.
bool plainPicture(const std::string& picture) {
    return picture.empty() || rt::upper(picture).find("@S") != std::string::npos;
}

bool isSearch(const std::string& op) {
    return op == "Contains" || op == "Bevat" || op == "Begins" || op == "Begin met";
}

// The thread's buffer of a code file holds the entry typed (case ignored), or
// the one its picker (another library's) returns; false when neither.
bool fetchOrPick(dict::FileAccessClass& file, const char* key, const std::function<void()>& setKey,
                 const char* picker) {
    file.ClearBuffer();
    setKey();
    if (file.TryFetch(shared::keyIndex(key)) == 0) return true;
    const auto* procedure = classlib::findProcedure<void()>(picker);
    if (!procedure) return false;
    classlib::GlobalRequest() = classlib::SelectRecord;
    (*procedure)();
    return classlib::GlobalResponse() == classlib::RequestCompleted;
}

class EditQueryDetailWindow : public QueryHeaderForm {
  public:
    EditQueryDetailWindow() : QueryHeaderForm(dict::file::ZTQ15, "EditQueryDetail", "Edit Query Selections") {
        StyleKind = 2;
        AddDescription("Q15:QUERYDESCRIPTION", "&Selection Description .:");
        list_ = window.add(ControlType::List, "?BROWSE:2");
        window.setFormat(list_, std::string("120L(2)|M~Field~@s50@46L(2)|~Operator~@s10@142L(2)|~Value~@s50@"
                                            "40L(2)|~Qualifier~@s10@"));
        insert_ = window.add(ControlType::Button, "?INSERT:3", "&Insert");
        change_ = window.add(ControlType::Button, "?CHANGE:3", "&Edit");
        delete_ = window.add(ControlType::Button, "?DELETE:3", "&Delete");
        SetOkControl(window.add(ControlType::Button, "?OK", "OK"));
        cancel_ = window.add(ControlType::Button, "?CANCEL", "Cancel");
        SetCancelControl(cancel_);
    }

    void OpenFiles() override {
        for (int file : kFiles) dict::relate(file).Open();
        std::vector<int> fields;
        for (const std::string& label : kFields) fields.push_back(shared::fieldIndex(label));
        lineView_ = std::make_unique<classlib::RelationManagerView>(dict::Relate::ZTQ16(), fields);
        lines_ = std::make_unique<classlib::BrowseList>(*this, list_, *lineView_);
        classlib::BrowseList& list = *lines_;
        for (int field : {Description, Operator, Value, Qualifier}) list.AddColumn({field, true});
        list.AddSortOrder({{Selection, false}, {LineNumber, false}}, classlib::LocatorKind::None);
        list.SetButtons(insert_, change_, delete_);
        list.HeaderSort = true;
        list.ShowRow = [this](const classlib::ViewRow& row, classlib::ListRow& shown) {
            const std::string picture = rt::clip(row.fields[Picture]);
            if (!plainPicture(picture))
                lines_->SetCell(shown, Value + 1, classlib::formatPicture(row.fields[Value], picture));
        };
        classlib::BrowseCells& cells = classlib::browseCells(list);
        // A number or date is typed in its field's picture; an empty cell stays
        // empty (a blank zero), so it is refused rather than taken for 0.
        cells.picture = [](int column, const classlib::ViewRow& row) {
            const std::string picture = rt::clip(row.fields[Picture]);
            if (column != Value + 1 || plainPicture(picture)) return std::string();
            return picture.ends_with('b') || picture.ends_with('B') ? picture : picture + "b";
        };
        cells.refused = [](int) { refuseValue(); };
        list.RowStarted = [this](classlib::ViewRow& row, bool isNew) {
            editingNew_ = isNew;
            nextLine_ = false;
            if (isNew) row.fields[Selection] = std::to_string(selection());
            // The line's own field decides how its condition is composed.
            current_ = {};
            dict::FileAccessClass& fields = dict::Access::ZTQ01();
            fields.ClearBuffer();
            dict::Q01().FIELDDESCRIPTION = rt::clip(row.fields[Description]);
            if (!dict::Q01().FIELDDESCRIPTION.clipped().empty() &&
                fields.TryFetch(shared::keyIndex("Q01:KEYFIELDDESCRIPTION")) == 0)
                current_ = dict::Q01();
        };
        list.CellCompleted = [this](int column, classlib::ViewRow& row) { return cellCompleted(column - 1, row); };
        list.RowCompleted = [this](classlib::ViewRow& row) {
            row.fields[Selection] = std::to_string(selection());
            // Choosing AND or OR on a new line opens the next one at once.
            lines_->ContinuousInsert = editingNew_ && nextLine_;
            nextLine_ = false;
            return true;
        };
    }

    void CloseFiles() override {
        lines_.reset();
        lineView_.reset();
        for (int file : kFiles) dict::relate(file).Close();
    }

    // A new selection has its number once it is primed: its lines only from then on.
    Level PrimeUpdate() override {
        const Level level = QueryHeaderForm::PrimeUpdate();
        lineView_->setRange({std::to_string(selection())});
        return level;
    }

    Level Init() override {
        const Level level = QueryHeaderForm::Init();
        if (Opened) enableCancel();
        return level;
    }

    Level TakeEvent() override {
        const Level level = QueryHeaderForm::TakeEvent();
        if (Opened) enableCancel();
        return level;
    }

  protected:
    bool HasLines() const override { return lines_ && (!lines_->Page().empty() || lines_->Editing()); }

  private:
    static constexpr int kFiles[] = {dict::file::ZTQ01, dict::file::ZTQ03, dict::file::ZTQ04, dict::file::ZTQ16};

    static std::uint32_t selection() { return dict::Q15().QUERYAUTONUMBER; }

    bool cellCompleted(int column, classlib::ViewRow& row) {
        switch (column) {
            case Description:
                if (!fetchQueryField(rt::clip(row.fields[Description]))) return false;
                current_ = dict::Q01();
                row.fields[Selection] = std::to_string(selection());
                row.fields[Description] = current_.FIELDDESCRIPTION.clipped();
                row.fields[Name] = current_.FIELDNAME.clipped();
                row.fields[Picture] = rt::clip(current_.FIELDPICTURE.view());
                compose(row);
                return true;
            case Operator:
                if (!fetchOrPick(
                        dict::Access::ZTQ03(), "Q03:KEYOPERATORSIGN",
                        [&] { dict::Q03().OPERATORSIGN = rt::clip(row.fields[Operator]); }, "QueryOperators"))
                    return false;
                row.fields[Operator] = dict::Q03().OPERATORSIGN.clipped();
                compose(row);
                return true;
            case Value: {
                const std::string type = typeLetter();
                const bool number = type == "N" || type == "D";
                if (number && rt::trim(window[lines_->EditControl()].screen).empty()) {
                    refuseValue();
                    return false;
                }
                if (rt::clip(row.fields[Operator]).empty() || compose(row)) return true;
                if (type != "C" && !number && !isSearch(rt::clip(row.fields[Operator]))) return true;
                refuseValue();  // too long for a line, or no value of the field
                return false;
            }
            case Qualifier: {
                if (!fetchOrPick(
                        dict::Access::ZTQ04(), "Q04:KEYQUERYQUALIFIER",
                        [&] { dict::Q04().QUERYQUALIFIER = rt::clip(row.fields[Qualifier]); }, "QueryQualifiers"))
                    return false;
                row.fields[Qualifier] = dict::Q04().QUERYQUALIFIER.clipped();
                const std::string word = rt::upper(rt::clip(row.fields[Qualifier]));
                if (word == "AND" || word == "EN" || word == "OR" || word == "OF") {
                    nextLine_ = true;
                } else if (word == "FINISHED" || word == "KLAAR") {
                    nextLine_ = false;
                    row.fields[Qualifier] = afrikaans() ? "EN" : "AND";
                }
                compose(row);
                return true;
            }
            default: return true;
        }
    }

    std::string typeLetter() const { return rt::upper(rt::clip(current_.FIELDTYPE.view())); }

    // The line's condition text from its operator, field and value; false
    // (the text kept as it was) when none can be composed.
    bool compose(classlib::ViewRow& row) {
        const std::string op = rt::clip(row.fields[Operator]);
        if (op.empty()) return false;
        const std::string type = typeLetter();
        // The value is stored as the number its picture read; the phase a
        // performance-phase field stands for limits the line to that phase.
        const auto syntax =
            dict::conditionSyntax(rt::clip(row.fields[Name]), type.empty() ? ' ' : type[0], op,
                                  rt::clip(row.fields[Value]), {},
                                  rt::takenAsNumber<int>(current_.CODESPECIFIC.clipped()));
        if (!syntax) return false;
        row.fields[Syntax] = *syntax;
        return true;
    }

    void enableCancel() {
        if (Request == classlib::InsertRecord) window.disable(cancel_, lines_ && !lines_->Page().empty());
    }

    int list_ = 0, insert_ = 0, change_ = 0, delete_ = 0, cancel_ = 0;
    dict::ZTQ01Record current_{};
    bool editingNew_ = false, nextLine_ = false;
    std::unique_ptr<classlib::RelationManagerView> lineView_;
    std::unique_ptr<classlib::BrowseList> lines_;
};

}  // namespace

void EditQueryDetail() {
    EditQueryDetailWindow window;
    window.Run();
}

}  // namespace vlk06
