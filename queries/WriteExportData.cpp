// The progress window "Export Query Data": writes the thread's query result
// to the file GLO:EXPORT names, in the data set's folder, as soon as it has
// opened, and closes itself.
//
// The file is written aside and put in place only when it is complete: a
// failure leaves an older file of that name as it was and says so; success
// says nothing. Every column of the format is in the heading; columns past
// the twentieth have no values. Only data rows are written, in sort order.
#include <filesystem>
#include <fstream>

#include "dictionary/Dictionary.h"
#include "dictionary/Records.h"
#include "dictionary/SystemFiles.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/ViewFile.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/classlib/WindowUse.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Text.h"
#include "queries/Queries.h"
#include "queries/QueryExportFile.h"
#include "queries/QueryRecords.h"
#include "shared/Globals.h"

namespace vlk06 {

namespace {

using classlib::ControlType;
using classlib::Level;

struct ExportColumn {
    std::string header;
    bool date = false;
};

std::vector<ExportColumn> exportColumns() {
    std::vector<ExportColumn> columns;
    for (const dict::ZTQ11Record& column : formatColumns())
        columns.push_back({column.COLHEADER.clipped(), rt::upper(rt::clip(column.FIELDTYPE.view())) == "D"});
    return columns;
}

// Writes the file aside; true when every line reached it.
bool writeLines(const std::filesystem::path& aside) {
    const std::vector<ExportColumn> columns = exportColumns();
    std::ofstream out(aside, std::ios::binary | std::ios::trunc);
    std::vector<std::string> values;
    for (const ExportColumn& column : columns) values.push_back(column.header);
    out << csvLine(values) << "\r\n";
    dict::FileAccessClass& results = dict::Access::ZTQMAIN();
    dict::QM().SORTFIELD1 = "";
    results.SetOrderFromBuffer(dict::findKey("QM:KEYSORTFIELD1")->index);
    while (out && results.TryNext() == 0) {
        if (dict::QM().TOTALLINE != 0) continue;
        values.clear();
        for (std::size_t n = 1; n <= columns.size(); ++n) {
            std::string stored;
            if (n <= 20) {
                const auto field = dict::findField("QM:QUERYFIELD" + std::to_string(n));
                stored = classlib::ViewFile::fieldText(*field->declaration, results.Buffer());
            }
            values.push_back(exportValue(stored, columns[n - 1].date));
        }
        out << csvLine(values) << "\r\n";
    }
    out.close();
    return static_cast<bool>(out);
}

class WriteExportDataWindow : public classlib::WindowManager {
  public:
    WriteExportDataWindow() : WindowManager("WriteExportData", "Export Query Data") {
        progress_ = window.add(ControlType::Progress, "?LOC:PERCENT");
        window.setUse(progress_, classlib::UseBinding::of(percent_));
        window.setTimer(1);
    }
    void OpenFiles() override {
        for (int file : {dict::file::ZTQ01, dict::file::ZTQ10, dict::file::ZTQMAIN}) dict::relate(file).Open();
        dict::Access::ZTQ11().UseFile();
    }
    void CloseFiles() override {
        for (int file : {dict::file::ZTQMAIN, dict::file::ZTQ10, dict::file::ZTQ01}) dict::relate(file).Close();
    }
    Level TakeEvent() override {
        if (window.event() == classlib::Event::Timer && !done_) write();
        return WindowManager::TakeEvent();
    }
    // The export is not cancelled: asked to close, the window writes first.
    Level TakeCloseEvent() override {
        if (!done_) write();
        return WindowManager::TakeCloseEvent();
    }

  private:
    void write() {
        done_ = true;
        const std::string name = rt::clip(dict::GLO::EXPORT.view());
        // An existing file keeps its spelling: "HERD.CSV" is replaced, not joined by "herd.Csv".
        const std::filesystem::path target = rt::findWithoutCase(rt::currentFolder() / name);
        const std::filesystem::path aside = rt::currentFolder() / (name + ".writing");
        const bool written = writeLines(aside) && !dict::putExportInPlace(aside, target);
        std::error_code ignored;
        std::filesystem::remove(aside, ignored);
        percent_ = 100;
        window.display(progress_);
        if (!written)
            rt::message(shared::GLO().LANGUAGENO == 2 ? "L\xEA" "er " + name + " kon nie geskryf word nie"
                                                      : "Writing of file " + name + " failed");
        CloseWith(written ? classlib::RequestCompleted : classlib::RequestCancelled);
    }

    int progress_ = 0;
    int percent_ = 0;
    bool done_ = false;
};

}  // namespace

void WriteExportData() {
    WriteExportDataWindow window;
    window.Run();
}

}  // namespace vlk06
