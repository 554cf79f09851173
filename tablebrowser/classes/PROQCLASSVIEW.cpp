// PROQCLASS::VIEW and VIEWRECORD: the window "Queue", which shows any queue
// one column per field. A column whose values are all day numbers of 1950 to
// 2049 shows dates, one of numbers shows them right-aligned with as many
// decimals as the values have, text as wide as its longest value. The rows
// are only read: the queue's record buffer ends holding the last row read.
#include <algorithm>

#include "platform/classlib/WindowEvents.h"
#include "platform/classlib/WindowHost.h"
#include "platform/classlib/WindowManager.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/Text.h"
#include "tablebrowser/classes/PROQCLASS.h"
#include "tablebrowser/classes/PRORECORDEDITCLASS.h"

namespace tablebrowser {

namespace {

using classlib::ControlType;
using classlib::Level;

constexpr long kFirstDay = 54425;  // 1 January 1950
constexpr long kLastDay = 90949;   // 31 December 2049

// A label in lower case with its first letter in upper case.
std::string shownName(std::string_view label) {
    std::string name = rt::lower(label);
    if (!name.empty()) name[0] = rt::upper(name.substr(0, 1))[0];
    return name;
}

struct ViewColumn {
    std::string PFIELDNAME;  // 80
    bool NUMERIC = true;
    int DECIMALS = 0;
    std::string PICTURE = "@s20";
    std::size_t MAXLEN = 0;
    bool DATEFIELD = true;
};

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
        for (int zone = 1; zone <= 3; ++zone)
            status_[zone - 1] = window.add(ControlType::String, "?Status:" + std::to_string(zone));
        SetCloseControl(close_);
        std::string format;
        for (const ViewColumn& column : columns_) {
            const std::string kind = rt::lower(column.PICTURE.substr(0, 2));
            const int width = kind == "@d" ? 50 : static_cast<int>(column.MAXLEN) * 4 + 10;
            const std::string justify = kind == "@d" ? "C" : kind == "@n" ? "R(2)" : "L(2)";
            format += std::to_string(width) + justify + "|M~" + column.PFIELDNAME + "~" + column.PICTURE + "@";
        }
        if (!format.empty()) window.setFormat(list_, format);
        std::vector<classlib::ListRow> rows;
        for (std::size_t i = 1; i <= queue_.records(); ++i) {
            queue_.get(i);
            classlib::ListRow row;
            for (std::size_t f = 0; f < columns_.size(); ++f) row.fields.push_back(queue_.text(f));
            rows.push_back(std::move(row));
        }
        window.setRows(list_, std::move(rows));
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        if (level != Level::Benign) return level;
        if (!title_.empty()) window.setTitle(title_);
        if (queue_.records() > 0) window.setSelection(list_, 1);
        showRow();
        window.select(list_);
        return level;
    }

    Level TakeNewSelection() override {
        if (window.field() == list_) showRow();
        return WindowManager::TakeNewSelection();
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == view_) {
            const int row = window[list_].selection;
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
    void showRow() {
        window.setText(status_[0], "Row " + std::to_string(window[list_].selection) + " / " +
                                       std::to_string(queue_.records()));
    }

    void exportQueue() {
        const int chosen = classlib::popupMenu(window, "Csv|Xml");
        if (chosen < 1) return;
        const bool csv = chosen == 1;
        classlib::FileDialogRequest request;
        request.kind = classlib::FileDialogRequest::Kind::Save;
        request.title = csv ? "Save queue to csv file" : "Save queue to xml file";
        request.filters = {csv ? classlib::FileFilter{"CSV", "*.csv"} : classlib::FileFilter{"xml", "*.xml"}};
        request.startFolder = rt::currentFolder().string();
        request.fileName =
            (title_.empty() ? std::string("queue") : PROQCLASS::LEGALIZEFILENAME(rt::lower(title_))) +
            (csv ? ".csv" : ".xml");
        const std::optional<std::string> name = classlib::fileDialog(window, request);
        if (!name) return;
        const int written =
            csv ? owner_.EXPORTTOCSV(queue_, title_, *name, true) : owner_.EXPORTTOXML(queue_, "Queue", *name);
        if (written == 1) rt::message(*name, "Exported", rt::Icon::Information);
    }

    PROQCLASS& owner_;
    RecordQueue& queue_;
    std::vector<ViewColumn> columns_;
    std::string title_;
    int list_ = 0, close_ = 0, view_ = 0, export_ = 0;
    int status_[3] = {0, 0, 0};
};

}  // namespace

void PROQCLASS::VIEW(RecordQueue& queue, std::string_view title) {
    std::vector<ViewColumn> columns;
    for (const storage::FieldDeclaration& field : queue.fields()) {
        if (field.label.empty()) break;
        if (storage::elementCount(field) > 1) {
            rt::message("Column: " + std::string(field.label) + " has " +
                            std::to_string(storage::elementCount(field)) + " dimensions" +
                            "|Cannot view a queue wih dimensioned fields",
                        "Exit", rt::Icon::Exclamation);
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
                if (const auto point = value.find('.'); point != std::string::npos && point + 1 < value.size())
                    column.DECIMALS = std::max(column.DECIMALS, static_cast<int>(value.size() - point - 1));
                const double number = std::stod(rt::trim(value));
                if (number < kFirstDay || number > kLastDay) column.DATEFIELD = false;
            } else {
                column.NUMERIC = column.DATEFIELD = false;
            }
            column.MAXLEN = std::max(column.MAXLEN, value.size());
        }
    }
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
    QueueWindow window(*this, queue, std::move(columns), rt::clip(title));
    window.Run();
}

void PROQCLASS::VIEWRECORD(const RecordRef& record, std::string_view title, bool stripPrefix) {
    static constexpr storage::FieldDeclaration kRecordFields[] = {
        {.label = "PFIELDNAME", .type = storage::FieldType::String, .offset = 0, .size = 80},
        {.label = "FIELDVALUE", .type = storage::FieldType::String, .offset = 80, .size = 1024},
    };
    RecordQueue rows(kRecordFields, 1104);
    RecordFieldQueue fields;
    PRORECORDEDITCLASS::BUILDRECORDFIELDQ(record, fields);
    for (const RECORDFIELDQTYPE& field : fields) {
        if (field.ISGROUP) continue;
        std::string name = shownName(stripPrefix ? PRORECORDEDITCLASS::PREFIXREMOVED(field.FIELDLABEL)
                                                 : field.FIELDLABEL);
        if (field.NOOFDIMS > 1) name += "_" + std::to_string(field.DIMNO);
        std::string value = PRORECORDEDITCLASS::elementText(record, field).substr(0, 1024);
        if (rt::isNumeric(value) && value.find('.') == std::string::npos) {
            const double day = std::stod(rt::trim(value));
            if (day >= kFirstDay && day <= kLastDay)
                value += " (" + rt::format(static_cast<long>(day), "@d06") + ")";
        }
        rows.clearRecord();
        rows.setText(0, name);
        rows.setText(1, value.substr(0, 1024));
        rows.add();
    }
    VIEW(rows, rt::clip(title).empty() ? std::string("Record") : rt::clip(title));
}

}  // namespace tablebrowser
