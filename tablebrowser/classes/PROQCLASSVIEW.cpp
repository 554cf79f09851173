// PROQCLASS::VIEW and VIEWRECORD: the window "Queue", which shows any queue
// one column per field. A column whose values are all day numbers of 1950 to
// 2049 shows dates, one of numbers shows them right-aligned with as many
// decimals as the values have, text as wide as its longest value. The rows
// are only read: the queue's record buffer ends holding the last row read.
#include <algorithm>

#include "platform/classlib/WindowEvents.h"
#include "platform/classlib/WindowHost.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowServices.h"
#include "platform/classlib/WindowUse.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/Text.h"
#include "tablebrowser/classes/ClassMessages.h"
#include "tablebrowser/classes/PROQCLASS.h"
#include "tablebrowser/classes/PRORECORDEDITCLASS.h"

namespace tablebrowser {

namespace {

using classlib::ControlType;
namespace Key = classlib::Key;
using classlib::Level;

// Both limits are inclusive. Only the value is tested, so an ordinary count or amount between
// them, such as 60000, is also taken for a day.
constexpr long kFirstDay = 54425;  // 1 January 1950
constexpr long kLastDay = 90949;   // 31 December 2049

// A label in lower case with its first letter in upper case.
std::string shownName(std::string_view label) {
    // The whole label is lowered before its first letter is raised: "CUSTNO" becomes "Custno". An
    // empty label has no first character to replace and stays empty.
    std::string name = rt::lower(label);
    if (!name.empty()) name[0] = rt::upper(name.substr(0, 1))[0];
    return name;
}

// What VIEW learns about one field and QueueWindow then shows. A column's index equals its field's
// index in the queue, and the window relies on that when it passes a column number to the queue.
struct ViewColumn {
    std::string PFIELDNAME;  // 80
    // Starts true and is only ever cleared, by the first value that is not a number; so in a queue
    // without rows it is still true.
    bool NUMERIC = true;
    int DECIMALS = 0;
    std::string PICTURE = "@s20";
    // In characters: the longer of the heading and the longest value without its trailing blanks.
    std::size_t MAXLEN = 0;
    bool DATEFIELD = true;
    char justify = 'L';
};

// Design figures of the window (dialog units).
constexpr int kDesignWidth = 395;
constexpr int kListTop = 4;
constexpr int kListHeight = 230;
constexpr int kListWidth = 387;
// 259 - (4 + 230) = 25 units, added again under the list when the least height is worked out.
constexpr int kBelowList = 259 - (kListTop + kListHeight);  // from the list's bottom to the window's
constexpr int kRowHeight = 8;                               // a row of the design font
constexpr int kHeaderHeight = 9;
// The picture entry's right edge + 4 + the Close button + 4 + 60.
constexpr int kNarrowWidth = 132 + 60 + 4 + 45 + 4 + 60;

// The alignment a picture calls for: "@s" left, "@n" right, "@d" and "@t"
// centred; anything else keeps what the column had.
char alignmentOf(std::string_view picture, char current) {
    // Lowered first, so "@N-15.2" typed by the user aligns like "@n-15.2". A picture shorter than
    // two characters matches no kind and returns `current`.
    const std::string kind = rt::lower(picture.substr(0, 2));
    if (kind == "@s") return 'L';
    if (kind == "@n") return 'R';
    if (kind == "@d" || kind == "@t") return 'C';
    return current;
}

// The window over one queue. The constructor copies every row into the list as text, so list row n
// is queue row n; actions that need the record itself fetch it again by the selected row's number.
// A right click starts a picture edit, which lasts until the entry is accepted or Close is
// selected. The owner and the queue are held by reference and must outlive the window.
class QueueWindow : public classlib::WindowManager {
  public:
    QueueWindow(PROQCLASS& owner, RecordQueue& queue, std::vector<ViewColumn> columns, std::string title)
        : WindowManager("P1$QWINDOW", "Queue"), owner_(owner), queue_(queue), columns_(std::move(columns)),
          title_(std::move(title)) {
        KeepPosition = false;
        list_ = window.add(ControlType::List, "?LIST");
        close_ = window.add(ControlType::Button, "?CLOSEBUTTON", "Close");
        view_ = window.add(ControlType::Button, "?VIEWBUTTON", "View");
        export_ = window.add(ControlType::Button, "?EXPORTBUTTON", "Export");
        picturePrompt_ = window.add(ControlType::Prompt, "?PICFIELD:PROMPT", "Picture");
        pictureEntry_ = window.add(ControlType::Entry, "?PICFIELD");
        window[pictureEntry_].picture = "@s40";
        // The entry works on picture_: startPictureEdit fills it before the entry is displayed,
        // and TakeAccepted reads it after the update.
        window.setUse(pictureEntry_, classlib::UseBinding::of(picture_));
        window.hide(picturePrompt_);
        window.hide(pictureEntry_);
        // The first zone holds the row position and the second the number of the column being
        // edited; zones count from 1, the array from 0.
        for (int zone = 1; zone <= 3; ++zone)
            status_[zone - 1] = window.add(ControlType::String, "?Status:" + std::to_string(zone));
        SetCloseControl(close_);
        // The estimated width of all columns, 4 units a character plus 11 for each: lengths 20 and
        // 8 give 91 + 43 = 134. It only decides which least width the window gets.
        int total = 0;
        for (ViewColumn& column : columns_) {
            total += static_cast<int>(column.MAXLEN) * 4 + 11;
            column.justify = alignmentOf(column.PICTURE, 'L');
            if (!column.NUMERIC) column.justify = 'L';
        }
        // Comes after the loop above because the format contains each column's alignment.
        showFormat();
        std::vector<classlib::ListRow> rows;
        for (std::size_t i = 1; i <= queue_.records(); ++i) {
            // Rows count from 1. Each get replaces the queue's record buffer, so its texts are
            // copied out before the next one.
            queue_.get(i);
            classlib::ListRow row;
            for (std::size_t f = 0; f < columns_.size(); ++f) row.fields.push_back(queue_.text(f));
            rows.push_back(std::move(row));
        }
        window.setRows(list_, std::move(rows));
        // The least size: narrowed when the columns need less than the list's
        // width, and at least five rows (or every row) high.
        const int leastWidth = total < kListWidth ? kNarrowWidth : kDesignWidth;
        // (230 - 9) / 8 gives 27 whole rows.
        const int designRows = (kListHeight - kHeaderHeight) / kRowHeight;
        const int records = static_cast<int>(queue_.records());
        // With 27 rows or more the list may shrink to 5; below that every row must fit, but never
        // fewer than 5 are reckoned: 12 records give 12, 3 give 5.
        const int shown = records >= designRows ? 5 : std::max(5, records);
        // For 5 rows the height is 4 + 9 + 40 + 25 = 78 units.
        window.setMinimumSize(leastWidth, kListTop + kHeaderHeight + shown * kRowHeight + kBelowList);
    }

    Level Init() override {
        // The base class goes first, and any level but Benign is handed back before the window is
        // touched.
        const Level level = WindowManager::Init();
        if (level != Level::Benign) return level;
        if (!title_.empty()) window.setTitle(title_);
        // TakeFieldEvent gets the two right clicks as AlertKey events because they are listed
        // here.
        window[list_].alertKeys = {Key::MouseRight, Key::ctrl(Key::MouseRight)};
        // Row 1 exists only in a queue with rows. The selection is set before showRow, which reads
        // it for the status text.
        if (queue_.records() > 0) window.setSelection(list_, 1);
        showRow();
        window.select(list_);
        return level;
    }

    Level TakeNewSelection() override {
        if (window.field() == list_) showRow();
        return WindowManager::TakeNewSelection();
    }

    Level TakeFieldEvent() override {
        const int field = window.field();
        if (field == list_ && window.event() == classlib::Event::AlertKey) {
            if (window.keyCode() == Key::MouseRight) startPictureEdit(window[list_].column);
            if (window.keyCode() == Key::ctrl(Key::MouseRight)) viewReferencedQueue(window[list_].column);
            return Level::Benign;
        }
        // During an edit, selecting Close only ends the edit. That clears editing_, so a later
        // selection goes to the base class as usual.
        if (field == close_ && window.event() == classlib::Event::Selected && editing_) {
            endPictureEdit();  // leaving the entry for Close keeps the picture
            return Level::Benign;
        }
        return WindowManager::TakeFieldEvent();
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == pictureEntry_ && editing_) {
            // Brings the typed text into picture_ before it is read below.
            window.update(pictureEntry_);
            ViewColumn& column = columns_[static_cast<std::size_t>(editColumn_ - 1)];
            const std::string picture = rt::clip(picture_);
            // A blank entry changes nothing: the column keeps its picture and the edit ends.
            if (!picture.empty()) {
                column.PICTURE = picture;
                column.justify = alignmentOf(picture, column.justify);
                showFormat();
            }
            endPictureEdit();
            return Level::Benign;
        }
        if (field == view_) {
            const int row = window[list_].selection;
            // The selection is checked before it is cast to an unsigned row number. The RecordRef
            // points into the queue's own buffer, so the row has to be loaded first.
            if (row >= 1 && queue_.get(static_cast<std::size_t>(row)))
                owner_.VIEWRECORD(RecordRef{queue_.fields(), queue_.record(), queue_.recordLength()}, title_, true);
            return Level::Benign;
        }
        if (field == export_) {
            exportQueue();
            return Level::Benign;
        }
        return WindowManager::TakeAccepted();
    }

  private:
    // Builds the format of all columns anew, as the list takes it as one string. A text column
    // "Name" with MAXLEN 12 gives "58L(2)|M~Name~@s20@", a date column "Born" gives
    // "50C|M~Born~@d06@".
    void showFormat() {
        std::string format;
        for (const ViewColumn& column : columns_) {
            const std::string kind = rt::lower(column.PICTURE.substr(0, 2));
            // A date column has a fixed width because MAXLEN was measured on the day numbers, not
            // on the longer dates shown for them.
            const int width = kind == "@d" ? 50 : static_cast<int>(column.MAXLEN) * 4 + 10;
            format += std::to_string(width) + column.justify + (column.justify == 'C' ? "" : "(2)") + "|M~" +
                      column.PFIELDNAME + "~" + column.PICTURE + "@";
        }
        if (format.empty()) return;
        try {
            window.setFormat(list_, format);
        } catch (const classlib::ListFormatError&) {
            // A picture the list cannot show: the column keeps the one it had.
            rt::message(said("Illegal picture"), said("Picture"), rt::Icon::Exclamation);
        }
    }

    void showRow() {
        window.setText(status_[0], classlib::translateText("P1$QWINDOW", "Row") + " " +
                                       std::to_string(window[list_].selection) + " / " +
                                       std::to_string(queue_.records()));
    }

    // A right click over a column: its picture in the entry below the list.
    void startPictureEdit(int column) {
        // Keeps editColumn_ within 1 to the number of columns, which TakeAccepted relies on when
        // it indexes columns_.
        if (column < 1 || column > static_cast<int>(columns_.size())) return;
        editing_ = true;
        editColumn_ = column;
        const ViewColumn& shown = columns_[static_cast<std::size_t>(column - 1)];
        window.setText(status_[1],
                       classlib::translateText("P1$QWINDOW", "Column") + " " + std::to_string(column));
        // Keeps the list from taking another click while the entry is open; endPictureEdit enables
        // it again.
        window.disable(list_);
        window.setText(picturePrompt_,
                       classlib::translateText("P1$QWINDOW", "Picture") + " - " + shown.PFIELDNAME + ": ");
        picture_ = shown.PICTURE;
        window.unhide(picturePrompt_);
        window.unhide(pictureEntry_);
        window.display(pictureEntry_);
        // Leaving the entry counts as accepting it even when nothing was typed, so TakeAccepted
        // gets to end the edit.
        window[pictureEntry_].acceptWhenLeft = true;
        window.select(pictureEntry_);
    }

    // Undoes startPictureEdit. The list is enabled before it is selected, since a disabled control
    // cannot take the focus.
    void endPictureEdit() {
        editing_ = false;
        window.setText(status_[1], "");
        window.hide(picturePrompt_);
        window.hide(pictureEntry_);
        window.enable(list_);
        window.enable(close_);
        window.select(list_);
    }

    // Ctrl and a right click over a column that refers to a queue: that queue in a window of its own.
    void viewReferencedQueue(int column) {
        const int row = window[list_].selection;
        if (column < 1 || column > static_cast<int>(columns_.size()) || row < 1) return;
        if (!isQueueReference(queue_.fields()[static_cast<std::size_t>(column - 1)])) return;
        // The reference belongs to a row, so the selected row must be in the buffer before
        // referencedQueue reads it.
        if (!queue_.get(static_cast<std::size_t>(row))) return;
        RecordQueue* nested = queue_.referencedQueue(static_cast<std::size_t>(column - 1));
        if (!nested) return;
        if (rt::message(said("View the queue this column refers to?"), said("View reference queue"),
                        rt::Icon::Question, rt::ButtonYes | rt::ButtonNo, rt::ButtonNo) != rt::ButtonYes)
            return;
        // Runs a second window on top of this one, titled for example "Items: 3" for row 3, and
        // comes back when that one closes. It can open further queues in the same way.
        owner_.VIEW(*nested,
                    columns_[static_cast<std::size_t>(column - 1)].PFIELDNAME + ": " + std::to_string(row));
    }

    void exportQueue() {
        const int chosen = classlib::popupMenu(window, "Csv|Xml");
        // The menu's choices count from 1; anything lower means none was taken.
        if (chosen < 1) return;
        const bool csv = chosen == 1;
        classlib::FileDialogRequest request;
        request.kind = classlib::FileDialogRequest::Kind::Save;
        request.title = csv ? "Save queue to csv file" : "Save queue to xml file";
        request.filters = {csv ? classlib::FileFilter{"CSV", "*.csv"} : classlib::FileFilter{"xml", "*.xml"}};
        request.startFolder = rt::currentFolder().string();
        // The title may hold characters a file name cannot: "Items: 3" is offered as "items_
        // 3.csv".
        request.fileName =
            (title_.empty() ? std::string("queue") : PROQCLASS::LEGALIZEFILENAME(rt::lower(title_))) +
            (csv ? ".csv" : ".xml");
        const std::optional<std::string> name = classlib::fileDialog(window, request);
        if (!name) return;
        const int written =
            csv ? owner_.EXPORTTOCSV(queue_, title_, *name, true) : owner_.EXPORTTOXML(queue_, "Queue", *name);
        // Only success is reported here, as both writers show their own message when they fail.
        if (written == 1) rt::message(*name, said("Exported"), rt::Icon::Information);
    }

    PROQCLASS& owner_;
    RecordQueue& queue_;
    std::vector<ViewColumn> columns_;
    std::string title_;
    std::string picture_;
    bool editing_ = false;
    // Counts from 1 and has a meaning only while editing_ is true.
    int editColumn_ = 0;
    int list_ = 0, close_ = 0, view_ = 0, export_ = 0, picturePrompt_ = 0, pictureEntry_ = 0;
    int status_[3] = {0, 0, 0};
};

}  // namespace

// Works in three steps: columns from the field declarations, then one pass over all values to find
// type, decimals and length, then a picture for each column. Only then is the window built, and
// the call lasts until it closes.
void PROQCLASS::VIEW(RecordQueue& queue, std::string_view title) {
    std::vector<ViewColumn> columns;
    for (const storage::FieldDeclaration& field : queue.fields()) {
        // Stops at the first field without a label instead of skipping it, which keeps column and
        // field indexes equal.
        if (field.label.empty()) break;
        // One array field refuses the whole queue, as a column shows a single value; VIEWRECORD
        // gives each element a row instead.
        if (storage::elementCount(field) > 1) {
            rt::message(said("Column: %1 has %2 dimensions|Cannot view a queue wih dimensioned fields",
                             {std::string(field.label), std::to_string(storage::elementCount(field))}),
                        said("Exit"), rt::Icon::Exclamation);
            return;
        }
        ViewColumn column;
        column.PFIELDNAME = shownName(field.label).substr(0, 80);
        column.MAXLEN = column.PFIELDNAME.size();
        columns.push_back(std::move(column));
    }
    for (std::size_t row = 1; row <= queue.records(); ++row) {
        queue.get(row);
        for (std::size_t f = 0; f < columns.size(); ++f) {
            ViewColumn& column = columns[f];
            const std::string value = rt::clip(queue.text(f));
            if (rt::isNumeric(value)) {
                // "12.50" counts 2 decimals, "12." none. The column keeps the highest count found.
                if (const auto point = value.find('.'); point != std::string::npos && point + 1 < value.size())
                    column.DECIMALS = std::max(column.DECIMALS, static_cast<int>(value.size() - point - 1));
                const double number = std::stod(rt::trim(value));
                // One number outside the range is enough to make the whole column plain numbers.
                if (number < kFirstDay || number > kLastDay) column.DATEFIELD = false;
            } else {
                column.NUMERIC = column.DATEFIELD = false;
            }
            column.MAXLEN = std::max(column.MAXLEN, value.size());
        }
    }
    // Flags start true, so the row count is tested too; otherwise every column of an empty queue
    // would become a date. Values 5 and 12.25 give "@n-15.2", and a single decimal also gets two
    // places. Text up to 20 long keeps "@s20", 21 gives "@s21", 256 and more "@s255".
    for (ViewColumn& column : columns) {
        if (column.NUMERIC && column.DATEFIELD && queue.records() > 0)
            column.PICTURE = "@d06";
        else if (column.NUMERIC && queue.records() > 0)
            column.PICTURE = column.DECIMALS == 0   ? "@n-15"
                             : column.DECIMALS == 1 ? "@n-15.2"
                                                    : "@n-15." + std::to_string(column.DECIMALS);
        else if (column.MAXLEN > 20)
            column.PICTURE = column.MAXLEN < 256 ? "@s" + std::to_string(column.MAXLEN) : "@s255";
    }
    // A title of blanks becomes empty, and the window then keeps the name "Queue".
    QueueWindow window(*this, queue, std::move(columns), rt::clip(title));
    window.Run();
}

// Turns the record into a queue of two fields, name and value, and lets VIEW show it. That queue
// lives in this call, which lasts as long as the window.
void PROQCLASS::VIEWRECORD(const RecordRef& record, std::string_view title, bool stripPrefix) {
    static constexpr storage::FieldDeclaration kRecordFields[] = {
        {.label = "PFIELDNAME", .type = storage::FieldType::String, .offset = 0, .size = 80},
        {.label = "FIELDVALUE", .type = storage::FieldType::String, .offset = 80, .size = 1024},
    };
    // 1104 is the 80 bytes of the name plus the 1024 of the value.
    RecordQueue rows(kRecordFields, 1104);
    RecordFieldQueue fields;
    PRORECORDEDITCLASS::BUILDRECORDFIELDQ(record, fields);
    for (const RECORDFIELDQTYPE& field : fields) {
        if (field.ISGROUP) continue;
        std::string name = shownName(stripPrefix ? PRORECORDEDITCLASS::PREFIXREMOVED(field.FIELDLABEL)
                                                 : field.FIELDLABEL);
        // Elements of an array share one label, so the element's number tells them apart:
        // "Price_3".
        if (field.NOOFDIMS > 1) name += "_" + std::to_string(field.DIMNO);
        std::string value = PRORECORDEDITCLASS::elementText(record, field).substr(0, 1024);
        if (rt::isNumeric(value) && value.find('.') == std::string::npos) {
            const double day = std::stod(rt::trim(value));
            // The number stays and the date is added in brackets, since it may not be a day at
            // all: 54425 is followed by 1 January 1950 in the form of "@d06".
            if (day >= kFirstDay && day <= kLastDay)
                value += " (" + rt::format(static_cast<long>(day), "@d06") + ")";
        }
        rows.clearRecord();
        rows.setText(0, name);
        // Cut a second time because the added date may have made the value longer than its field.
        rows.setText(1, value.substr(0, 1024));
        rows.add();
    }
    VIEW(rows, rt::clip(title).empty() ? std::string("Record") : rt::clip(title));
}

}  // namespace tablebrowser
