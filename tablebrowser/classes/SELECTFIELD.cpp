// PRODICTIONARYCLASS::SELECTFIELD: the field picker. The table list and the
// list of the highlighted table's fields; "Column" picks one field, "Table"
// the table's label, "All Columns" the highlighted field and every later one
// (joined by ", ", each on a line of its own when asked). The last choice is
// remembered for the next opening, on whatever thread it is made.
#include <algorithm>

#include "platform/classlib/WindowEvents.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowUse.h"
#include "platform/runtime/Text.h"
#include "tablebrowser/classes/PRODICTIONARYCLASS.h"

namespace tablebrowser {

namespace {

using classlib::ControlType;
namespace Key = classlib::Key;
using classlib::Level;

// Shows a two-list window and turns the highlighted rows into reference text for the caller. The
// constructor fills the table list and may take its starting rows from the text already in the
// result; Init then restores the remembered rows, and showFields refills the field list when the
// table changes. "Select" and a double-click both go through chooseColumns, which builds the text
// with reference(), while picking a table writes its name straight from TakeAccepted. The two
// file-level row numbers carry the last choice over to the next window. The result is written just
// before the window closes on a choice, so leaving without one keeps the caller's text.
enum SelectType : std::int32_t { kColumn = 1, kTable = 2, kAllColumns = 3 };

// The last choice's rows (1-based; 0 none).
int lastFileRow = 0;
// Counts within the table of lastFileRow, so the two belong together and are set together.
int lastFieldRow = 0;

// Works on the caller's queue and result by reference, so both must outlive Run().
class SelectFieldWindow : public classlib::WindowManager {
  public:
    SelectFieldWindow(const FileDefQueue& files, std::string& result, bool withPrefix)
        : WindowManager("SELECTFIELDWINDOW", ""), files_(files), result_(result), withPrefix_(withPrefix) {
        KeepPosition = false;
        fileList_ = window.add(ControlType::List, "?FILEQ");
        window.setFormat(fileList_, "120L(2)|M~File~@s30@240L(2)|M~Beskrywing~@s60@");
        fieldList_ = window.add(ControlType::List, "?FIELDQ");
        window.setFormat(fieldList_, "120L(2)|M@s30@240L(2)|M@s60@");
        selectFile_ = window.add(ControlType::Button, "?SELECTFILEBUTTON");
        window[selectFile_].icon = "prodct_parent.ico";
        select_ = window.add(ControlType::Button, "?SELECTBUTTON");
        window[select_].icon = "prodct_select.ico";
        onNewLine_ = window.add(ControlType::Check, "?ONNEWLINE", "On new line");
        // The use binding ties the tick box to newLine_, but the variable follows the screen only
        // after window.update(); that is why the handlers update before they read it.
        window.setUse(onNewLine_, classlib::UseBinding::of(newLine_));
        attach_ = window.add(ControlType::Check, "?INCLUDETABLENAME", "Attach Table");
        window.setUse(attach_, classlib::UseBinding::of(attachTable_));
        type_ = window.add(ControlType::Option, "?SELECTTYPE");
        window.setUse(type_, classlib::UseBinding::of(selectType_));
        // The radio values are the SelectType numbers as text, so selectType_ can be compared with
        // kTable and kAllColumns directly. Change both together.
        window[window.add(ControlType::Radio, "?SELECTTYPE:1", "Column", type_)].value = "1";
        window[window.add(ControlType::Radio, "?SELECTTYPE:2", "Table", type_)].value = "2";
        window[window.add(ControlType::Radio, "?SELECTTYPE:3", "All Columns", type_)].value = "3";

        std::vector<classlib::ListRow> rows;
        for (const FILEDEFQTYPE& file : files_)
            rows.push_back(classlib::ListRow{{file.FILENAME, file.FILEDESCRIPTION}});
        window.setRows(fileList_, std::move(rows));
        // Must run before Init, which reads the remembered rows; a reference found here overrides
        // the last choice.
        rememberFromResult();
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        if (level != Level::Benign) return level;
        // Without this alert the double-click would not arrive as the AlertKey event that
        // TakeFieldEvent waits for.
        window[fieldList_].alertKeys.push_back(Key::MouseLeft2);
        window.display();  // the last choices; "Select" takes back what the window shows
        // Line breaks matter only between several fields, so the box shows for "All Columns"
        // alone.
        window.hide(onNewLine_, selectType_ != kAllColumns);
        if (!files_.empty()) {
            // The remembered row may stem from a longer table list. With row 7 remembered and 3
            // tables now, the start is row 1.
            const int fileRow =
                lastFileRow >= 1 && lastFileRow <= static_cast<int>(files_.size()) ? lastFileRow : 1;
            window.setSelection(fileList_, fileRow);
            // The table row has to be selected first, because showFields reads it to know whose
            // fields to list. A field row beyond the end is cut back there.
            showFields(lastFieldRow >= 1 ? lastFieldRow : 1);
        }
        window.select(fileList_);
        return level;
    }

    Level TakeNewSelection() override {
        // A field row of the previous table means nothing in the new one, so the list starts at
        // its top.
        if (window.field() == fileList_) showFields(1);
        return WindowManager::TakeNewSelection();
    }

    Level TakeFieldEvent() override {
        if (window.field() == fieldList_ && window.event() == classlib::Event::AlertKey &&
            window.keyCode() == Key::MouseLeft2) {
            // A double-click takes the one field, whatever the radio buttons say.
            chooseColumns(kColumn);
            return Level::Benign;
        }
        return WindowManager::TakeFieldEvent();
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == type_) {
            // Brings the new choice into selectType_ first; the next line and later the "Select"
            // button decide by it.
            window.update(type_);
            window.hide(onNewLine_, selectType_ != kAllColumns);
            return Level::Benign;
        }
        // Two ways to the table's name: its own button at any time, or "Select" while "Table" is
        // chosen. Neither needs a highlighted field, and no prefix is added.
        if (field == selectFile_ || (field == select_ && selectType_ == kTable)) {
            const FILEDEFQTYPE* file = selectedFile();
            if (!file) return Level::Benign;
            result_ = rt::clip(file->FILENAME);
            remember();
            CloseWith(classlib::RequestCompleted);
            return Level::Benign;
        }
        if (field == select_) {
            // Takes over the window's values before selectType_ is passed on.
            window.update();
            chooseColumns(selectType_);
            return Level::Benign;
        }
        return WindowManager::TakeAccepted();
    }

  private:
    // Turns the 1-based list row into a pointer into the caller's queue. Null when nothing is
    // highlighted or the row is out of range, so callers must test it.
    const FILEDEFQTYPE* selectedFile() const {
        const int row = window[fileList_].selection;
        return row >= 1 && row <= static_cast<int>(files_.size()) ? &files_[static_cast<std::size_t>(row - 1)]
                                                                  : nullptr;
    }

    // Rebuilds the field list from the highlighted table. A table without a field queue, or no
    // table at all, gives an empty list.
    void showFields(int fieldRow) {
        std::vector<classlib::ListRow> rows;
        const FILEDEFQTYPE* file = selectedFile();
        if (file && file->FIELDQ)
            for (const FIELDDEFQTYPE& f : *file->FIELDQ)
                rows.push_back(classlib::ListRow{{f.FIELDNAME, f.FIELDDESCRIPTION}});
        const int count = static_cast<int>(rows.size());
        window.setRows(fieldList_, std::move(rows));
        // The empty case is kept apart because std::clamp needs its lower bound not above its
        // upper one. Otherwise row 9 of a table with 4 fields becomes row 4.
        window.setSelection(fieldList_, count == 0 ? 0 : std::clamp(fieldRow, 1, count));
    }

    // A reference already in the result ("C10:ANIMALNUMBER") preselects its rows.
    void rememberFromResult() {
        const std::string text = rt::clip(result_);
        const auto colon = text.find(':');
        // Without a colon, or with nothing before it, there is no prefix to look up, and the
        // remembered rows stay as they are.
        if (text.empty() || colon == std::string::npos || colon == 0) return;
        // "C10:ANIMALNUMBER" has its colon at 3, so the prefix is "C10" and the name
        // "ANIMALNUMBER". They are cut at 10 and 30 characters.
        const std::string prefix = text.substr(0, std::min<std::size_t>(colon, 10));
        const std::string name = text.substr(colon + 1, 30);
        for (std::size_t f = 0; f < files_.size(); ++f) {
            // A matching prefix does not end the search: if the field isn't in this table, later
            // tables with the same prefix are tried too.
            if (!rt::equalNoCase(rt::clip(files_[f].FILEPREFIX), prefix) || !files_[f].FIELDQ) continue;
            const FieldDefQueue& fields = *files_[f].FIELDQ;
            for (std::size_t i = 0; i < fields.size(); ++i)
                if (rt::equalNoCase(rt::clip(fields[i].FIELDNAME), rt::clip(name))) {
                    // The loop indexes count from 0, the list rows from 1.
                    lastFileRow = static_cast<int>(f + 1);
                    lastFieldRow = static_cast<int>(i + 1);
                    return;
                }
        }
    }

    // Builds from the inside out: field, then prefix, then table name. Field SEX with prefix C10
    // in a table ANIMAL gives "C10:SEX", and "ANIMAL.C10:SEX" with "Attach Table" ticked. An empty
    // prefix leaves out its colon as well.
    std::string reference(const FILEDEFQTYPE& file, const FIELDDEFQTYPE& field) const {
        std::string text = rt::clip(field.FIELDNAME);
        const std::string prefix = rt::clip(file.FILEPREFIX);
        if (withPrefix_ && !prefix.empty()) text = prefix + ":" + text;
        if (attachTable_) text = rt::clip(file.FILENAME) + "." + text;
        return text;
    }

    void chooseColumns(std::int32_t type) {
        // The double-click comes here without passing the full update in TakeAccepted, so the two
        // tick boxes are read here.
        window.update(attach_);
        window.update(onNewLine_);
        const FILEDEFQTYPE* file = selectedFile();
        const int row = window[fieldList_].selection;
        if (!file || !file->FIELDQ || row < 1 || row > static_cast<int>(file->FIELDQ->size())) {
            // With no valid field row the window stays open and the first field is highlighted, so
            // the next "Select" has something to take.
            if (file && file->FIELDQ && !file->FIELDQ->empty()) window.setSelection(fieldList_, 1);
            return;
        }
        const FieldDefQueue& fields = *file->FIELDQ;
        std::string text = reference(*file, fields[static_cast<std::size_t>(row - 1)]);
        // The 1-based row, used as a 0-based index, already points at the field after the
        // highlighted one. With row 2 of 4, the text starts with fields[1] and the loop adds
        // fields[2] and fields[3].
        if (type == kAllColumns)
            for (std::size_t i = static_cast<std::size_t>(row); i < fields.size(); ++i)
                text += (newLine_ ? ", \r\n" : ", ") + reference(*file, fields[i]);
        result_ = text;
        remember();
        CloseWith(classlib::RequestCompleted);
    }

    // Reads the rows from the lists, so it is called before CloseWith.
    void remember() {
        lastFileRow = window[fileList_].selection;
        lastFieldRow = window[fieldList_].selection;
    }

    const FileDefQueue& files_;
    std::string& result_;
    bool withPrefix_;
    std::int32_t newLine_ = 0, attachTable_ = 0;
    // Starts at "Column" for each new window; the type is not remembered as the rows are.
    std::int32_t selectType_ = kColumn;
    int fileList_ = 0, fieldList_ = 0, selectFile_ = 0, select_ = 0, onNewLine_ = 0, attach_ = 0, type_ = 0;
};

}  // namespace

// Returns once the window has closed. There is no success flag: a caller sees a choice only by the
// changed result.
void PRODICTIONARYCLASS::SELECTFIELD(const FileDefQueue& files, std::string& result, bool withPrefix) {
    SelectFieldWindow window(files, result, withPrefix);
    window.Run();
}

}  // namespace tablebrowser
