// PRORECORDEDITCLASS::EDIT: the record form "Edit". The first EDIT shows a
// record's fields (or a caller's rows) as names and values, lets the user
// change the values one at a time in the editor over the current row, and
// returns how the caller is to save: 0 nothing, 1 the record (Yes), 2 with
// its related records (Cascade), 3 an unchanged record in the choosing mode.
// The record buffer is changed only by Save (the user's values) and Cancel
// (the values as they were); closing the window by its close box leaves it.
//
// The second EDIT saves what the form returns through the table's relation
// manager: both Yes and Cascade go through it with the declared rules, so a
// change of linking values can never orphan dependent records. Refused or
// failed, the managers say why, the form adds "Changes to record not saved",
// and the file is as it was.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/classlib/Picture.h"
#include "platform/classlib/RelationManager.h"
#include "platform/classlib/WindowEvents.h"
#include "platform/classlib/WindowHost.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowServices.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/Text.h"
#include "tablebrowser/classes/ClassMessages.h"
#include "tablebrowser/classes/PROFONTCLASS.h"
#include "tablebrowser/classes/PROQCLASS.h"
#include "tablebrowser/classes/PRORECORDEDITCLASS.h"
#include "tablebrowser/classes/RecordQueue.h"

namespace tablebrowser {

namespace {

using classlib::ControlType;
using classlib::Level;
namespace Key = classlib::Key;
namespace Event = classlib::Event;

// One row of the form.
struct RecFieldRow {
    std::string FIELDNAME;   // 80
    // Number of the list style for the name cell: 1 for an ordinary row, 2 for the current one.
    // moveTo keeps at most one row at 2.
    std::int32_t NAMESTYLE = 1;
    std::string FIELDVALUE;  // 4096
    // Style of the value cell: 3 is plain, and 4 to 255 carry a date, time or pattern picture
    // handed out by addRow.
    std::int32_t FIELDSTYLE = 3;
    std::int32_t FIELDCOLNO = 0;
    // The row's way back to its source: the 1-based row of RECORDFIELDQ, or of the caller's queue.
    // It differs from the position on the form once fields are left out, so saving must use this
    // number.
    std::int32_t FIELDQNO = 0;
    // Bytes in the source field. addRow decides from it whether the row is listed and which editor
    // it gets.
    std::int32_t FIELDLEN = 0;
    bool ISTEXT = false;
    std::string FIELDTYPE;  // 15
    std::string PICTURE;    // 40
    bool DISABLED = false;
};

// Field offsets and the length below must agree: 80 bytes of name and 1024 of value end at 1104.
// exportRows fills the fields by position, name first.
constexpr storage::FieldDeclaration kExportFields[] = {
    {.label = "EXPORTNAME", .type = storage::FieldType::String, .offset = 0, .size = 80},
    {.label = "EXPORTVALUE", .type = storage::FieldType::String, .offset = 80, .size = 1024},
};
constexpr std::size_t kExportLength = 1104;

// The pictures the form had to change.
constexpr storage::FieldDeclaration kChangeFields[] = {
    {.label = "CHANGECOL", .type = storage::FieldType::Long, .offset = 0, .size = 4},
    {.label = "CHANGENAME", .type = storage::FieldType::String, .offset = 4, .size = 80},
    {.label = "PREVPICTURE", .type = storage::FieldType::String, .offset = 84, .size = 40},
    {.label = "NEWPICTURE", .type = storage::FieldType::String, .offset = 124, .size = 40},
    {.label = "CHANGEVALUE", .type = storage::FieldType::String, .offset = 164, .size = 64},
};
// The end of the last field, 164 + 64. addRow writes these fields by their index, so their order
// matters too.
constexpr std::size_t kChangeLength = 228;

std::string cut(std::string_view text, std::size_t width) {
    return std::string(text.substr(0, std::min(text.size(), width)));
}

bool startsNoCase(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && rt::equalNoCase(text.substr(0, start.size()), start);
}

// A numeric picture the value does not fit is widened to hold it; a value
// that is no number is shown as text.
std::string fittedPicture(const std::string& value, const std::string& picture) {
    // Decides the picture from the value itself, so a row's picture can differ from what SETFIELD
    // gave it.
    const std::string clipped = rt::clip(value);
    if (!rt::isNumeric(clipped)) return "@s255";
    // A formatted result that starts with "#" is the sign that the value did not fit; any other
    // result keeps the picture.
    if (!rt::format(clipped, picture).starts_with("#")) return picture;
    const auto length = static_cast<long>(clipped.size());
    const auto point = clipped.find('.');
    // A value without a point is given 2 decimals. With a point, `whole` includes the point
    // itself: "1234.56" has 2 decimals and a `whole` of 5, so the width is floor(5 / 3 + 1 + 2 +
    // 5) = 9 and the picture "@n9.2". "1234567" gives floor(7 / 3 + 1 + 2 + 7) = 12, hence
    // "@n12.2". The third of `whole` leaves room for group separators.
    const long decimals = point == std::string::npos ? 2 : length - static_cast<long>(point + 1);
    const long whole = point == std::string::npos ? length : static_cast<long>(point + 1);
    // The fraction of whole / 3 is dropped from the sum.
    const long width = static_cast<long>(std::floor(static_cast<double>(whole) / 3.0 + 1 + decimals + whole));
    return "@n" + std::to_string(width) + "." + std::to_string(decimals);
}

// Edits copies of the values in rows_ and touches the source only on Save or Cancel. A non-null
// queue_ selects the caller's rows, otherwise the record is used through the owner's RECORDFIELDQ.
// Events reach the rows by two methods: takeEditor moves the editor's text into the current row,
// and moveTo opens the editor on another one.
class EditForm : public classlib::WindowManager {
  public:
    // Owner, record and queue are kept by reference or pointer and must outlive the form. The rows
    // are built here and not in Init, so that `changes` is complete before the window runs.
    EditForm(PRORECORDEDITCLASS& owner, const RecordRef* record, RecordQueue* queue, std::string title)
        : WindowManager("EDITWINDOW", "Edit"), owner_(owner), record_(record), queue_(queue),
          title_(std::move(title)) {
        list_ = window.add(ControlType::List, "?LIST");
        fieldName_ = window.add(ControlType::Entry, "?FIELDNAME");
        value_ = window.add(ControlType::Entry, "?FIELDVALUE");
        text_ = window.add(ControlType::Text, "?FIELDTEXT");
        export_ = window.add(ControlType::Button, "?EXPORTBUTTON", "Export");
        ok_ = window.add(ControlType::Button, "?OKBUTTON", "&Save");
        cancel_ = window.add(ControlType::Button, "?CANCELBUTTON", "&Cancel");
        for (int zone = 1; zone <= 3; ++zone)
            status_[zone - 1] = window.add(ControlType::String, "?Status:" + std::to_string(zone));
        window.hide(fieldName_);
        window.hide(text_);
        const std::string grid = owner_.GRIDON ? "_" : "";
        // Each of the two columns has its own style, which is why showRows supplies four cells a
        // row: name, name style, value, value style.
        window.setFormat(list_, "120L(2)|" + grid + "MZ~Column~@s80@1020L(2)|" + grid + "MZ~Value~@s255@");
        window[list_].lineHeight = owner_.LINEHEIGHT;
        // Keys that leave the editor for another row.
        window[value_].alertKeys = {Key::Tab,  Key::Enter, Key::ShiftTab, Key::Esc,       Key::Up,
                                    Key::Down, Key::PgUp,  Key::PgDn,     Key::Home,      Key::CtrlHome,
                                    Key::ctrl(Key::PgUp), Key::CtrlEnd, Key::ctrl(Key::PgDn), Key::End};
        // Enter, Up, Down, Home and End are not listed here, unlike above, because they are needed
        // inside a text of several lines.
        window[text_].alertKeys = {Key::Tab,      Key::ShiftTab,         Key::Esc,     Key::PgUp,
                                   Key::PgDn,     Key::CtrlHome,         Key::ctrl(Key::PgUp),
                                   Key::CtrlEnd,  Key::ctrl(Key::PgDn)};
        SetCloseControl(0);
        buildRows();
    }

    // Meaningful once Run has returned; it stays EditCancelled unless finish sets another code.
    std::uint8_t code() const { return code_; }
    // Filled by addRow during construction, one record for each numeric picture that was replaced,
    // and shown by EDIT before the form opens.
    RecordQueue changes{kChangeFields, kChangeLength};  // ChangeQ

    Level Init() override {
        const Level level = WindowManager::Init();
        if (level != Level::Benign) return level;
        window.setTitle(window.title() + " " + rt::clip(title_));
        if (owner_.MAXIMIZED)
            window.maximize();
        // Without confirmation the button is not followed by a Yes or No question, except in the
        // choosing mode, where save still asks about a changed record.
        if (!owner_.CONFIRMSAVE) window.setText(ok_, "OK");
        if (owner_.READONLY) {
            window.hide(ok_);
            window.setText(cancel_, "Close");
        }
        // Styles 1 to 3 are fixed: name of an ordinary row, name of the current row in bold on a
        // darker ground, and plain value. Numbers from 4 on come from styles_, so a new fixed
        // style would have to move the start value in addRow.
        classlib::ListStyle name;
        name.font = {"MS Sans Serif", 8, -1, 400, 0};
        name.backColour = 0xCFCFCF;
        window.setListStyle(list_, 1, name);
        classlib::ListStyle current = name;
        current.font.style = 700;
        current.backColour = 0xC0C0C0;
        window.setListStyle(list_, 2, current);
        window.setListStyle(list_, 3, classlib::ListStyle{});
        for (const auto& [number, picture] : styles_) {
            classlib::ListStyle patterned;
            patterned.picture = picture;
            window.setListStyle(list_, number, patterned);
        }
        const classlib::FontSpec own = windowFont(window);
        font_.INIT(window, "editonthespot", own.name, own.size);
        showRows();
        // Opens the editor on the first row. A form without rows keeps current_ at 0, which
        // takeEditor and editor() allow for.
        if (!rows_.empty()) moveTo(1);
        return level;
    }

    Level TakeEvent() override {
        const int field = window.field();
        const int event = window.event();
        if (field == list_ && event == Event::NewSelection) {
            moveTo(window[list_].selection);
            return Level::Benign;
        }
        if ((field == value_ || field == text_) && event == Event::Accepted) {
            // A value its picture rejects stays in the editor, and the focus goes back to it.
            if (!takeEditor()) window.select(editor());
            return Level::Benign;
        }
        if ((field == value_ || field == text_) && event == Event::AlertKey) {
            // The text has to be taken before the key is obeyed, because moveTo loads the editor
            // afresh from the target row. If it is rejected, the user stays on this row.
            if (!takeEditor()) {
                window.select(editor());
                return Level::Benign;
            }
            leaveBy(window.keyCode());
            return Level::Benign;
        }
        // finish sets closing_ before it asks for the close, so a CloseWindow event that follows
        // does not overwrite the code it chose.
        if (event == Event::CloseWindow && !closing_) code_ = EditCancelled;  // the close box: nothing written
        return WindowManager::TakeEvent();
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == export_) {
            // The focus may still be in the editor when a button is pressed, so its text is taken
            // first. The three buttons share this rule: while the picture rejects the value, the
            // action does not run.
            if (takeEditor()) exportRows();
            return Level::Benign;
        }
        if (field == ok_) {
            if (takeEditor()) save();
            return Level::Benign;
        }
        if (field == cancel_) {
            if (takeEditor()) cancel();
            return Level::Benign;
        }
        return WindowManager::TakeAccepted();
    }

    Level Kill() override {
        // The place is handed to the owner, which outlives the form; MAXIMIZED is read again by
        // the next Init on the same owner.
        const classlib::WindowPlace& place = window.place();
        owner_.XPOS = place.x;
        owner_.YPOS = place.y;
        owner_.WIDTH = place.width;
        owner_.HEIGHT = place.height;
        owner_.MAXIMIZED = place.maximized;
        return WindowManager::Kill();
    }

  private:
    void addRow(RecFieldRow row) {
        // Only numeric pictures are checked against the value. A replaced one is recorded with the
        // position the row is about to take, its old and new picture and the first 64 characters
        // of the value.
        if (startsNoCase(row.PICTURE, "@n")) {
            const std::string fitted = fittedPicture(row.FIELDVALUE, row.PICTURE);
            if (fitted != row.PICTURE) {
                changes.clearRecord();
                changes.setText(0, std::to_string(rows_.size() + 1));
                changes.setText(1, row.FIELDNAME);
                changes.setText(2, row.PICTURE);
                changes.setText(3, fitted);
                changes.setText(4, cut(row.FIELDVALUE, 64));
                changes.add();
                row.PICTURE = fitted;
            }
        }
        // Equal pictures share one list style. The first "@d6" gets style 4, a following "@t4"
        // gets 5, and a second "@d6" gets 4 again. Numbers grow by one, so the last entry holds
        // the highest, with 255 as the limit.
        if (startsNoCase(row.PICTURE, "@p") || startsNoCase(row.PICTURE, "@t") || startsNoCase(row.PICTURE, "@d")) {
            auto at = std::find_if(styles_.begin(), styles_.end(),
                                   [&](const auto& style) { return style.second == row.PICTURE; });
            if (at != styles_.end()) {
                row.FIELDSTYLE = at->first;
            } else if (styles_.empty() || styles_.back().first < 255) {
                styles_.emplace_back(styles_.empty() ? 4 : styles_.back().first + 1, row.PICTURE);
                row.FIELDSTYLE = styles_.back().first;
            } else {
                row.FIELDSTYLE = 255;
            }
        }
        // A row left out here is never written back. Cutting it to 4096 instead would lose the
        // tail of the field on Save.
        if (row.FIELDLEN > 4096) return;  // longer than the form holds: kept as it is
        // The entry control's default picture holds 255 characters, so a field of 255 bytes still
        // uses it and one of 256 gets the text control.
        row.ISTEXT = row.FIELDLEN >= 256;
        rows_.push_back(std::move(row));
    }

    void buildRows() {
        if (queue_) {
            for (std::size_t i = 1; i <= queue_->records(); ++i) {
                // get loads the row into the queue's own record, from which the text calls below
                // read; it must come first for each row.
                queue_->get(i);
                RecFieldRow row;
                row.FIELDNAME = cut(queue_->text(0), 80);
                row.FIELDVALUE = cut(queue_->text(1), 4096);
                row.FIELDCOLNO = row.FIELDQNO = static_cast<std::int32_t>(i);
                row.FIELDTYPE = "STRING";
                row.PICTURE = cut(queue_->text(2), 40);
                row.FIELDLEN = static_cast<std::int32_t>(rt::Decimal::fromText(queue_->text(3)).toInt64());
                addRow(std::move(row));
            }
            return;
        }
        // The before-image is taken before anything can write to the buffer. It serves both to
        // detect a change and to undo one.
        before_.assign(record_->buffer, record_->buffer + record_->length);
        const RecordFieldQueue& fields = owner_.RECORDFIELDQ;
        for (std::size_t k = 0; k < fields.size(); ++k) {
            const RECORDFIELDQTYPE& field = fields[k];
            // Where fields overlay each other only the last one is listed, and groups are
            // represented by their members. Two rows over the same bytes would overwrite each
            // other in assignRows.
            if (field.HIDDEN || field.ISGROUP || field.ISOVER) continue;
            RecFieldRow row;
            row.FIELDNAME = cut(field.FIELDNAME, 80);
            row.FIELDVALUE = PRORECORDEDITCLASS::elementText(*record_, field);
            row.FIELDCOLNO = field.FIELDNO;
            // Counts every row of RECORDFIELDQ, listed or not: with the first two hidden, the
            // third is row 1 of the form but has FIELDQNO 3.
            row.FIELDQNO = static_cast<std::int32_t>(k + 1);
            row.DISABLED = field.DISABLED || owner_.READONLY;
            row.FIELDTYPE = field.FIELDTYPE;
            row.PICTURE = field.FIELDPICTURE;
            row.FIELDLEN = field.FIELDSIZE;
            addRow(std::move(row));
        }
    }

    void showRows() {
        // The whole list is replaced on each call, so the selection is set again afterwards.
        std::vector<classlib::ListRow> shown;
        for (const RecFieldRow& row : rows_)
            shown.push_back({{row.FIELDNAME, std::to_string(row.NAMESTYLE), row.FIELDVALUE,
                              std::to_string(row.FIELDSTYLE)}});
        window.setRows(list_, std::move(shown));
        if (current_ >= 1) window.setSelection(list_, current_);
    }

    int editor() const {
        // The choice follows the current row's ISTEXT, so current_ must already be set when this
        // is asked; with no current row it is the entry control.
        return current_ >= 1 && rows_[static_cast<std::size_t>(current_ - 1)].ISTEXT ? text_ : value_;
    }
    std::string editorPicture(const RecFieldRow& row) const {
        // Used both to show a value and to read it back, so that the two directions agree for a
        // row without a picture.
        return rt::clip(row.PICTURE).empty() ? "@s255" : rt::clip(row.PICTURE);
    }

    // The editor opens over the value of row `to`, which becomes current.
    void moveTo(int to) {
        // Text still in the editor is not saved here; takeEditor must have run for it to survive.
        if (rows_.empty()) return;
        // Targets outside the list are allowed and end at its edge: PgUp from row 5 asks for -5
        // and gets 1, and Down on the last row stays there.
        to = std::clamp(to, 1, static_cast<int>(rows_.size()));
        if (current_ >= 1) rows_[static_cast<std::size_t>(current_ - 1)].NAMESTYLE = 1;
        current_ = to;
        RecFieldRow& row = rows_[static_cast<std::size_t>(to - 1)];
        row.NAMESTYLE = 2;
        showRows();
        // Exactly one of the two editors is visible, and it has to match what editor() returns for
        // this row.
        window.hide(value_, row.ISTEXT);
        window.hide(text_, !row.ISTEXT);
        if (row.ISTEXT) {
            window[text_].screen = row.FIELDVALUE;
        } else {
            window[value_].picture = editorPicture(row);
            // The row holds the plain value and only the control holds the formatted one;
            // takeEditor reverses this with the same picture.
            window[value_].screen = classlib::formatPicture(row.FIELDVALUE, editorPicture(row));
        }
        window.setReadOnly(editor(), row.DISABLED);
        window[editor()].font.style = 700;
        const auto text = [](const char* english) { return classlib::translateText("EDITWINDOW", english); };
        window.setText(status_[0],
                       text("Column") + " " + std::to_string(to) + " / " + std::to_string(rows_.size()));
        window.setText(status_[1], row.FIELDTYPE);
        window.setText(status_[2], text("Size:") + " " + std::to_string(row.FIELDLEN) + "  " +
                                       text("Picture:") + " " + row.PICTURE);
        window.display(editor());
        window.select(editor());
    }

    // The editor's text into the current row; false when the picture rejects it.
    bool takeEditor() {
        if (current_ < 1) return true;
        RecFieldRow& row = rows_[static_cast<std::size_t>(current_ - 1)];
        // A disabled row's editor is read-only, so there is nothing to take. Returning true lets
        // the user move on from it.
        if (row.DISABLED) return true;
        std::string value = window[editor()].screen;
        // The text control has no picture, so its content is taken as typed. For the entry control
        // the text is turned back into the plain value, and a failure leaves the row as it was.
        if (!row.ISTEXT && !classlib::deformatPicture(value, editorPicture(row), value)) return false;
        row.FIELDVALUE = cut(value, 4096);
        showRows();
        return true;
    }

    // Called after takeEditor has accepted the text. The jumps need no bounds check because moveTo
    // clamps them.
    void leaveBy(int key) {
        const int last = static_cast<int>(rows_.size());
        const int page = 10;  // the lines a form's list shows at least
        switch (key) {
            case Key::Tab:
            case Key::Enter:
            case Key::Down: moveTo(current_ + 1); break;
            case Key::ShiftTab:
            case Key::Esc:
            case Key::Up: moveTo(current_ - 1); break;
            case Key::PgUp: moveTo(current_ - page); break;
            case Key::PgDn: moveTo(current_ + page); break;
            case Key::Home:
            case Key::CtrlHome:
            case Key::ctrl(Key::PgUp): moveTo(1); break;
            case Key::CtrlEnd:
            case Key::ctrl(Key::PgDn): moveTo(last); break;
            // End leaves the rows and puts the focus on Save; it does not press it.
            case Key::End: window.select(ok_); break;
            default: break;
        }
    }

    // The rows' values into the record; whether it now differs from the before-image.
    bool assignRows() {
        // Disabled rows are skipped, and hidden, overlaid or overlong fields have no row at all,
        // so their bytes are not written through rows of their own. FIELDQNO leads back to the
        // field and its element.
        for (const RecFieldRow& row : rows_) {
            if (row.DISABLED) continue;
            const RECORDFIELDQTYPE& field = owner_.RECORDFIELDQ[static_cast<std::size_t>(row.FIELDQNO - 1)];
            PRORECORDEDITCLASS::setElementText(*record_, field, rt::clip(row.FIELDVALUE));
        }
        // Compares the whole record image, so a value that was changed and then typed back as it
        // was does not count as a change.
        return std::memcmp(record_->buffer, before_.data(), before_.size()) != 0;
    }
    void restoreRecord() { std::memcpy(record_->buffer, before_.data(), before_.size()); }

    void finish(std::uint8_t code) {
        // Code and flag are set before the close request, since TakeEvent consults closing_ when
        // the window closes.
        code_ = code;
        closing_ = true;
        CloseWith(classlib::RequestCompleted);
    }

    void save() {
        if (queue_) {
            for (const RecFieldRow& row : rows_) {
                // A row the queue no longer has is passed over. For the others get makes the row
                // current, so that put writes the new value back to it and leaves its other fields
                // alone.
                if (!queue_->get(static_cast<std::size_t>(row.FIELDQNO))) continue;
                queue_->setText(1, row.FIELDVALUE);
                queue_->put();
            }
            // The caller's rows are stored without a question and always answered with code 1,
            // changed or not.
            finish(EditSaveAlone);
            return;
        }
        const std::uint8_t mode = owner_.CASCADEUPDATES;
        const bool changed = assignRows();
        // No question is asked for an unchanged record, nor without CONFIRMSAVE in modes 0 and 1.
        // The code is then mode + 1: 0 gives 1 and 1 gives 2. An unchanged record in mode 2 gives
        // 3, while a changed one in mode 2 goes on to the question, as the user has to choose.
        if (!changed || (!owner_.CONFIRMSAVE && mode != 2)) {
            finish(!changed && mode == 2 ? static_cast<std::uint8_t>(EditUnchangedRelated)
                                         : static_cast<std::uint8_t>(std::min<int>(mode, 1) + 1));
            return;
        }
        const char* buttons = mode == 0 ? "Yes|No" : mode == 1 ? "Cascade|No" : "Yes|Cascade|No";
        const std::size_t pressed = rt::message(said("Record changed - Save changes"), said("Confirm"),
                                                rt::Icon::Exclamation, said(buttons));
        std::uint8_t code = EditCancelled;
        if (mode == 0 && pressed == 1) code = EditSaveAlone;
        if (mode == 1 && pressed == 1) code = EditSaveRelated;
        // The buttons count from 1 and match the save codes: Yes is 1, Cascade is 2, and No as 3
        // leaves EditCancelled.
        if (mode == 2 && pressed <= 2) code = static_cast<std::uint8_t>(pressed);
        // assignRows has already written the new values, so No must put the before-image back. The
        // form closes all the same.
        if (code == EditCancelled) restoreRecord();
        finish(code);
    }

    void cancel() {
        // There is no before-image for a caller's queue, and a read-only record has had nothing
        // assigned, so both close at once.
        if (queue_ || owner_.READONLY) {
            finish(EditCancelled);
            return;
        }
        // The rows are assigned even though they may be discarded, because only the comparison in
        // assignRows tells whether there is anything to ask about. restoreRecord below undoes it.
        if (assignRows() && owner_.CONFIRMSAVE &&
            rt::message(said("Record changed - Discard changes"), said("Confirm"), rt::Icon::Exclamation,
                        rt::ButtonYes | rt::ButtonNo, rt::ButtonYes) != rt::ButtonYes)
            return;
        restoreRecord();
        finish(EditCancelled);
    }

    // The rows' names and values to a CSV or XML file the user names.
    void exportRows() {
        RecordQueue exportQ(kExportFields, kExportLength);
        // Exports what the form holds now, saved or not, with values cut to the 1024 bytes the
        // export record has room for.
        for (const RecFieldRow& row : rows_) {
            exportQ.clearRecord();
            exportQ.setText(0, row.FIELDNAME);
            exportQ.setText(1, cut(row.FIELDVALUE, 1024));
            exportQ.add();
        }
        std::string proposed = rt::clip(title_);
        // Drops the title up to its first dot and adds the first row's value: "Farm.Animal" with a
        // first value of "17" proposes "Animal_17".
        if (const auto dot = proposed.find('.'); dot != std::string::npos) proposed.erase(0, dot + 1);
        if (!rows_.empty()) proposed += "_" + rt::clip(rows_.front().FIELDVALUE);
        classlib::FileDialogRequest request;
        request.kind = classlib::FileDialogRequest::Kind::Save;
        request.title = "Save " + rt::clip(title_);
        request.filters = {{"CSV File", "*.csv"}, {"XML File", "*.xml"}};
        request.startFolder = rt::currentFolder().string();
        // Only the dialog's choice names a folder: the proposal is a plain name.
        request.fileName = PROQCLASS::LEGALIZEFILENAME(proposed);
        request.defaultExtension = "csv";
        const std::optional<std::string> chosen = classlib::fileDialog(window, request);
        if (!chosen) return;
        PROQCLASS files;
        // The chosen name decides the format, not the filter: one containing ".csv" in upper or
        // lower case is written as CSV, any other as XML.
        if (rt::lower(*chosen).find(".csv") != std::string::npos)
            files.EXPORTTOCSV(exportQ, rt::clip(title_), *chosen, false);
        else
            files.EXPORTTOXML(exportQ, "Record", *chosen);
    }

    // Supplies the settings and the field list, and receives the window's place in Kill.
    PRORECORDEDITCLASS& owner_;
    const RecordRef* record_;
    // Null when the form works on a record; buildRows, save and cancel branch on it.
    RecordQueue* queue_;
    std::string title_;
    std::vector<RecFieldRow> rows_;
    std::vector<std::pair<int, std::string>> styles_;  // StyleQ
    // Stays empty when the form works on a caller's queue.
    std::vector<unsigned char> before_;
    // The current row counted from 1, 0 while there is none.
    int current_ = 0;
    std::uint8_t code_ = EditCancelled;
    bool closing_ = false;
    int list_ = 0, fieldName_ = 0, value_ = 0, text_ = 0, export_ = 0, ok_ = 0, cancel_ = 0;
    int status_[3] = {0, 0, 0};
    PROFONTCLASS font_;
};

}  // namespace

std::uint8_t PRORECORDEDITCLASS::EDIT(const RecordRef& record, std::string_view title, bool rebuild,
                                      RecordQueue* rows) {
    // Without `rebuild`, RECORDFIELDQ must already describe this record; its settings are then
    // kept. A caller's rows leave the list untouched.
    if (!rows && rebuild) BUILDRECORDFIELDQ(record, RECORDFIELDQ, &FIELDREFQ);
    EditForm form(*this, &record, rows, std::string(title));
    // Must stand between construction, which fills `changes`, and Run, so the user learns of
    // replaced pictures before seeing the values.
    if (form.changes.records() > 0) PROQCLASS().VIEW(form.changes, "Pictures changed to fit field size or type");
    form.Run();
    return form.code();
}

std::uint8_t PRORECORDEDITCLASS::EDIT(bool noFetch) {
    // The pointer is set by INIT, so this catches a call made before it.
    if (!EDITRELATIONMANAGER) {
        rt::message(said("Object not initialized"), "proRecordEditClass", rt::Icon::Information);
        return EditCancelled;
    }
    classlib::RelationManager& relation = *EDITRELATIONMANAGER;
    classlib::FileManager& file = relation.Me();
    const bool opened = CASCADEUPDATES != 0;
    // A failed Open returns directly and not through `done`, so no Close is issued for it. With
    // CASCADEUPDATES 0 this method neither opens nor closes anything.
    if (opened && relation.Open() != 0) {
        rt::message("EditRelationManager.Open", said("Error proRecordEditClass"), rt::Icon::Information);
        return EditCancelled;
    }
    std::uint8_t code = EditCancelled;
    // Every return from here on goes through this, which pairs the Close with the Open above and
    // passes the code on.
    auto done = [&](std::uint8_t result) {
        if (opened) relation.Close();
        return result;
    };
    if (!noFetch) {
        const auto& keys = file.Declaration().keys;
        // The default key of -1 ends here too. The key must be unique because its values could
        // otherwise match several records, and the form edits just one.
        if (EDITFILEKEY < 0 || EDITFILEKEY >= static_cast<int>(keys.size()) ||
            !keys[static_cast<std::size_t>(EDITFILEKEY)].isUnique()) {
            rt::message(said("FileManager Fetch|The key is not unique"), said("Error proRecordEditClass"),
                        rt::Icon::Information);
            return done(EditCancelled);
        }
        // Looks the record up by the key values in the file's record, so the caller has to set
        // them first. A nonzero result means it was not read, and the form is not shown.
        if (file.TryFetch(EDITFILEKEY) != 0) {
            rt::message(said("FileManager Fetch|Make sure to set the key values"),
                        said("Error proRecordEditClass"), rt::Icon::Information);
            return done(EditCancelled);
        }
    }
    // The record as it is now is the reference for whether a change touches
    // its linking values.
    relation.Save();
    // Passes false for `rebuild` so that the list made by INIT keeps what SETFIELD, HIDEFIELD and
    // DISABLEFIELD have added to it.
    code = EDIT(EDITFILEBUFFER, FILEDESCRIPTION, false);
    // Codes 0 and 3 skip the update; 3 still reaches the caller, who can tell an unchanged record
    // from a cancelled form.
    if (code == EditSaveAlone || code == EditSaveRelated) {
        // Both codes take the same path, and the code only selects the name in the message. After
        // a nonzero result the caller gets EditCancelled, and the buffer is not restored.
        if (relation.Update(true) != 0) {
            rt::message(said("%1|Changes to record not saved",
                             {code == EditSaveAlone ? "FileManager Update" : "RelationManager Update"}),
                        said("Error proRecordEditClass"), rt::Icon::Information);
            code = EditCancelled;
        }
    }
    return done(code);
}

}  // namespace tablebrowser
