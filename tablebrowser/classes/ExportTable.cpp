// ExportTable: the window "EXPORTWINDOW". It opens its file dialog at once;
// the chosen name's extension picks CSV, XML or JSON (anything else is CSV),
// and Export writes every row of the browse window's view and says how many
// in how long, or why it failed (nothing is then put in place).
#include "tablebrowser/classes/ExportTable.h"

#include <algorithm>
#include <chrono>

#include "platform/classlib/WindowHost.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowServices.h"
#include "platform/classlib/WindowUse.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Text.h"
#include "tablebrowser/classes/ClassMessages.h"
#include "tablebrowser/classes/TagWindow.h"

namespace tablebrowser {

namespace {

using classlib::ControlType;
using classlib::Level;

// Lets the user pick a file and a format, then writes the rows of a view through TableExport. Init
// posts a press of the file button, chooseFile derives the file type from the chosen name and only
// then enables Export, and run() does the writing, reports the result and closes the window. The
// choice of formatted columns is made in the tag window and kept in the caller's own column list,
// so it outlives this window. It takes effect only while the format is "Formatted".
class ExportWindow : public classlib::WindowManager {
  public:
    ExportWindow(classlib::ViewSource& view, const std::string& label, std::vector<ExportColumn>& columns,
                 const std::string& separator, const std::string& defaultName, const classlib::FontSpec& font)
        : WindowManager("EXPORTWINDOW", "Export"),
          font_(font),
          view_(view),
          label_(label),
          columns_(columns),
          separator_(separator),
          fileName_(rt::clip(defaultName)) {
        KeepPosition = false;
        header_ = window.add(ControlType::Check, "?EXPORTHEADER", "Export header");
        window.setUse(header_, classlib::UseBinding::of(exportHeader_));
        const int fileFormat = window.add(ControlType::Option, "?FILEFORMAT", "Export File");
        window.setUse(fileFormat, classlib::UseBinding::of(fileFormat_));
        // These values must agree with the numbers of ExportFormat, since chooseFile puts the
        // format into fileFormat_ as a number and run() casts it back.
        for (const auto& [text, value] : {std::pair{"CSV", "1"}, {"XML", "2"}, {"JSON", "3"}}) {
            const int radio =
                window.add(ControlType::Radio, std::string("?FILEFORMAT:") + value, text, fileFormat);
            window[radio].value = value;
            window.disable(radio);  // the file name's extension decides
        }
        name_ = window.add(ControlType::Entry, "?EXPORTFILENAME");
        window[name_].picture = "@s255";
        window.setUse(name_, classlib::UseBinding::of(fileName_));
        window.setReadOnly(name_);
        select_ = window.add(ControlType::Button, "?SELECTFILEBUTTON", "...");
        exportFormatOption_ = window.add(ControlType::Option, "?EXPORTFORMAT", "Format");
        const int exportFormat = exportFormatOption_;
        window.setUse(exportFormat, classlib::UseBinding::of(exportFormat_));
        const int raw = window.add(ControlType::Radio, "?EXPORTFORMAT:1", "Raw", exportFormat);
        window[raw].value = "1";
        const int formatted = window.add(ControlType::Radio, "?EXPORTFORMAT:2", "Formatted", exportFormat);
        window[formatted].value = "2";
        // Formatting is offered only if at least one column has a picture that changes its values;
        // an empty column list disables it too.
        window.disable(formatted,
                       std::none_of(columns.begin(), columns.end(),
                                    [](const ExportColumn& column) { return column.formattable; }));
        tagColumns_ = window.add(ControlType::Button, "?TAGFORMATCOLUMNSBUTTON", "Select columns to format");
        window.hide(tagColumns_);
        exportNow_ = window.add(ControlType::Button, "?EXPORTNOWBUTTON", "Export");
        cancel_ = window.add(ControlType::Button, "?CANCELEXPORTBUTTON", "Cancel");
        window.setCancelButton(cancel_);
        SetCancelControl(cancel_);
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        if (level != Level::Benign) return level;
        window.display();  // also when the file dialog is cancelled at once
        // Stays disabled until chooseFile has a name, because fileFormat_ is still 0 and no file
        // type is chosen before that.
        window.disable(exportNow_);
        // Posted rather than called, so the dialog opens through TakeAccepted like a real press of
        // the button.
        window.post(classlib::Event::Accepted, select_);
        return level;
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == select_) {
            chooseFile();
            return Level::Benign;
        }
        if (field == exportFormatOption_) {
            // Choosing "Formatted" reveals the button and opens the tag window at once; the button
            // is for changing the ticks later.
            window.hide(tagColumns_, exportFormat_ != 2);
            if (exportFormat_ == 2) tagFormatted();
            return Level::Benign;
        }
        if (field == tagColumns_) {
            tagFormatted();
            return Level::Benign;
        }
        if (field == exportNow_) {
            if (!rt::clip(fileName_).empty()) run();
            return Level::Benign;
        }
        return WindowManager::TakeAccepted();
    }

  private:
    // The tag window over the columns whose pictures change their values;
    // cancelled, the export goes back to raw values.
    void tagFormatted() {
        // One row per column in the same order, because the ticks are copied back by index. The
        // rows are copies, so a cancelled tag window leaves the earlier ticks as they were.
        std::vector<TagRow> rows;
        for (const ExportColumn& column : columns_)
            rows.push_back({column.name, column.picture, column.formatted, column.formattable});
        if (TagWindow(rows, true, tagPlace_,
                      classlib::translateText("EXPORTWINDOW", "Select columns to format"), font_)) {
            for (std::size_t i = 0; i < columns_.size(); ++i)
                columns_[i].formatted = rows[i].TICKED && rows[i].LISTED;
        } else {
            exportFormat_ = 1;
            window.hide(tagColumns_);
        }
        // Needed after a cancel, so that the option shows "Raw" again.
        window.display();
    }

    void chooseFile() {
        classlib::FileDialogRequest request;
        request.kind = classlib::FileDialogRequest::Kind::Save;
        const auto text = [](const char* english) {
            return classlib::translateText("EXPORTWINDOW", english);
        };
        request.title = text("Export File");
        request.filters = {{text("Comma separated values"), "*.csv"},
                           {text("Extensible Markup Language"), "*.xml"},
                           {text("JavaScript Object Notation"), "*.json"}};
        std::string start = rt::clip(fileName_);
        // The extension is dropped from the suggested name, so one of another type is not carried
        // along: "a.b.csv" becomes "a.b". A name that only starts with a dot, such as ".csv", is
        // kept whole.
        if (const auto dot = start.rfind('.'); dot != std::string::npos && dot > 0) start.erase(dot);
        request.fileName = start;
        const std::optional<std::string> chosen = classlib::fileDialog(window, request);
        // Cancelling keeps the earlier name, file type and state of the Export button, so a second
        // look at the dialog loses nothing.
        if (!chosen) return;
        fileName_ = *chosen;
        fileFormat_ = static_cast<std::uint8_t>(exportFormatOf(fileName_));
        // The header option applies to CSV alone and is hidden for XML and JSON.
        window.hide(header_, fileFormat_ != static_cast<std::uint8_t>(ExportFormat::Csv));
        window.enable(exportNow_);
        window.display();
    }

    void run() {
        const auto started = std::chrono::steady_clock::now();
        window.setBusy(true);
        // Works on a copy, since the next line clears the ticks for a raw export. The user's ticks
        // in columns_ stay for the next time: a ticked column with format 1 is exported raw but
        // remains ticked.
        std::vector<ExportColumn> columns = columns_;
        for (ExportColumn& column : columns) column.formatted = column.formatted && exportFormat_ == 2;
        TableExport exporter(static_cast<ExportFormat>(fileFormat_), label_, columns, separator_,
                             exportHeader_ != 0);
        const bool done = exporter.run(view_, rt::clip(fileName_));
        // The busy state ends before either message box appears.
        window.setBusy(false);
        if (done)
            rt::message(said("File: %1||Number of records exported: %2||Time taken: %3",
                             {rt::clip(fileName_), std::to_string(exporter.records()),
                              elapsedText(std::chrono::steady_clock::now() - started)}),
                        said("Export completed"));
        else
            rt::message(said("File: %1||%2||Nothing was exported.", {rt::clip(fileName_), exporter.error()}),
                        said("Error WriteFile"), rt::Icon::Exclamation);
        // The window closes after a failure too; another try means opening it again.
        CloseWith(done ? classlib::RequestCompleted : classlib::RequestCancelled);
    }

    classlib::FontSpec font_;  // the browse window's, for the tag window
    classlib::ViewSource& view_;
    std::string label_;
    // A reference to the caller's list, through which the ticks get back to it.
    std::vector<ExportColumn>& columns_;
    std::string separator_;
    std::string fileName_;
    std::uint8_t exportHeader_ = 1;
    std::uint8_t fileFormat_ = 0;
    std::uint8_t exportFormat_ = 1;
    // A member, so that each opening of the tag window from this window gets the same object.
    TagPlace tagPlace_;
    int exportFormatOption_ = 0, tagColumns_ = 0;
    int header_ = 0, name_ = 0, select_ = 0, exportNow_ = 0, cancel_ = 0;
};

}  // namespace

// Returns nothing about success, which the user has already been told; the caller sees only the
// changed ticks in columns. The view and columns must stay valid until the window has closed.
void ExportTable(classlib::ViewSource& view, const std::string& label, std::vector<ExportColumn>& columns,
                 const std::string& separator, const std::string& defaultName,
                 const classlib::FontSpec& font) {
    ExportWindow window(view, label, columns, separator, defaultName, font);
    window.Run();
}

}  // namespace tablebrowser
