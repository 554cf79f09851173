// The query run window: runs the format in the thread's ZTQ10 buffer over the
// selection in its ZTQ15 buffer and lists the result rows of ZTQMAIN, from
// which the user sorts, prints and exports them. Closing it empties ZTQMAIN.
//
// The per-run sort options in ZTQ17 are rebuilt at every opening, one record
// per column in column order, each naming its column's result field
// ("QM:QueryField" & n), so two columns with one description stay apart. The
// list's columns are built as values, so a heading holds whatever the user
// typed. Sort is enabled only while its procedure is registered.
#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

#include "dictionary/Dictionary.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/ListFormat.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/classlib/WindowUse.h"
#include "platform/expr/Bind.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Text.h"
#include "platform/storage/KeyedFile.h"
#include "queries/Queries.h"
#include "queries/QueryEngine.h"
#include "queries/QueryRecords.h"
#include "shared/WorkFileClearing.h"

namespace vlk06 {

namespace {

using classlib::ControlType;
using classlib::Level;

// The result list's row: QM:QUERYFIELD1, QM:ANIMALNUMBER, QM:QUERYFIELD2 to
// 20 (the positions ZTQ02's queue numbers give), then the row key.
std::vector<std::string> resultRowFields() {
    std::vector<std::string> fields = {"QM:QUERYFIELD1", "QM:ANIMALNUMBER"};
    for (int n = 2; n <= 20; ++n) fields.push_back("QM:QUERYFIELD" + std::to_string(n));
    fields.push_back("QM:SORTFIELD1");
    return fields;
}
constexpr int kRowKeyField = 21;

int keyOf(std::string_view label) { return dict::findKey(label)->index; }

// Where "QM:QueryField" & n stands in the list's row (ZTQ02), 0 when the result field list lacks it.
int queueNumber(int n) {
    dict::Q02().FIELDNAME = "QM:QueryField" + std::to_string(n);
    if (dict::Access::ZTQ02().TryFetch(keyOf("Q02:KEYFIELDNAME")) != 0) return 0;
    return dict::Q02().QUEUEFIELDNUMBER;
}

// A quarter of a column's width, made whole by cutting.
int quarter(int width) { return width / 4; }

class ViewQueriesDataFilesWindow : public classlib::WindowManager {
  public:
    ViewQueriesDataFilesWindow() : WindowManager("ViewQueriesDataFiles", "Queries") {
        StyleKind = 1;
        sheet_ = window.add(ControlType::Sheet, "?SHEET1");
        tab_ = window.add(ControlType::Tab, "?TAB1", "No sort order set", sheet_);
        SheetControl = sheet_;
        list_ = window.add(ControlType::List, "?LIST");
        window.setFormat(list_, std::string("252L(2)|~Settring up Query columns~@s63@"));
        openLine_ = window.add(ControlType::Check, "?LOC:OPENLINE", "Skip line");
        window.setUse(openLine_, classlib::UseBinding::of(openLineValue_));
        sort_ = window.add(ControlType::Button, "?SORT", "Sort");
        export_ = window.add(ControlType::Button, "?EXPORTCSV", "E&xport");
        window.add(ControlType::String, "?STRING1", "Records .:");
        records_ = window.add(ControlType::String, "?LOC:RECORDS");
        window[records_].picture = "@n6";
        window.setUse(records_, classlib::UseBinding::of(recordCount_));
        print_ = window.add(ControlType::Button, "?PRINT", "&Print");
        window[print_].icon = "Print.ico";
        close_ = window.add(ControlType::Button, "?CLOSE", "Close");
        window[close_].icon = "Close.ico";
        SetCloseControl(close_);
    }

    void OpenFiles() override {
        for (int file : files()) dict::relate(file).Open();
        std::vector<int> fields;
        for (const std::string& label : resultRowFields()) fields.push_back(dict::findField(label)->index);
        view_ = std::make_unique<classlib::RelationManagerView>(dict::Relate::ZTQMAIN(), fields);
        browse_ = std::make_unique<classlib::BrowseList>(*this, list_, *view_);
        browse_->AddSortOrder({{kRowKeyField, false}}, classlib::LocatorKind::Incremental);
        browse_->SetButtons(0, 0, 0);
    }

    void CloseFiles() override {
        browse_.reset();
        view_.reset();
        for (int file : files()) dict::relate(file).Close();
    }

    // The run, once the files are open and before the window shows its rows.
    Level PrimeUpdate() override {
        line_ = std::string(60, '_');
        lineName_.emplace();
        expr::bind("Loc:Line", line_);
        columns_ = formatColumns();
        rebuildSortOptions();
        buildList();
        std::vector<std::string> names;
        for (const dict::ZTQ11Record& column : columns_) names.push_back(column.FIELDNAME.clipped());
        for (const dict::ZTQ16Record& line : selectionLines()) names.push_back(line.FIELDNAME.clipped());
        runQuery(chooseQueryRunner(names));
        UpdateSort();
        window.setText(tab_, FcFillTab());
        return Level::Benign;
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        if (Opened) {
            // After the title is translated: the selection's description is the user's own.
            window.setTitle(window.title() + " - " + dict::Q15().QUERYDESCRIPTION.clipped());
            countRows();
            enableButtons();
        }
        return level;
    }

    Level Kill() override {
        if (Opened) FcClearQMain();
        const Level level = WindowManager::Kill();
        lineName_.reset();
        return level;
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == print_) {
            Update();
            printResult();
            Reset(true);
            countRows();
            window.select(list_);
            return Level::Benign;
        }
        const Level level = WindowManager::TakeAccepted();
        if (field == sort_) {
            Update();
            classlib::GlobalRequest() = classlib::SelectRecord;
            if (const auto* sort = classlib::findProcedure<void()>("QuerySort")) (*sort)();
            Reset();
            if (classlib::GlobalResponse() == classlib::RequestCompleted) {
                window.setText(tab_, FcFillTab());
                Reset(true);
            }
            countRows();
            window.select(list_);
        } else if (field == export_) {
            Update();
            ExportQueryData();
            Reset();
        }
        return level;
    }

  private:
    static std::vector<int> files() {
        return {dict::file::ZTQ01, dict::file::ZTQ02, dict::file::ZTQ10, dict::file::ZTQ15,
                dict::file::ZTQ17, dict::file::ZTQMAIN, dict::file::ZTW50};
    }

    // ZTQ17: one record per column, in column order, in one transaction.
    void rebuildSortOptions() {
        dict::FileAccessClass& options = dict::Access::ZTQ17();
        shared::inFileTransaction(options, [&] {
            options.File()->eraseAll();
            int n = 0;
            for (const dict::ZTQ11Record& column : columns_) {
                ++n;
                options.ClearBuffer();
                dict::ZTQ17Record& option = dict::Q17();
                option.FIELDDESCRIPTION = column.FIELDDESCRIPTION.clipped();
                // The column's result field: empty when the result field list lacks it.
                option.FIELDNAME = queueNumber(n) != 0 ? dict::Q02().FIELDNAME.clipped() : std::string();
                option.SEQUENCE = column.SORTFIELD ? static_cast<std::uint16_t>(column.SORTSEQUENCE) : 0;
                option.FIELDLENGTH = static_cast<std::uint16_t>(
                    rt::clip(column.FIELDTYPE.view()) == "D" ? 12 : quarter(column.COLWIDTH));
                option.SUBTOTALS = column.SUBTOTALS;
                options.TryInsert();
            }
            return true;
        });
    }

    // The list's columns from the format, as values.
    void buildList() {
        classlib::ListFormat format;
        int n = 0;
        for (const dict::ZTQ11Record& column : columns_) {
            ++n;
            const std::string type = rt::upper(rt::clip(column.FIELDTYPE.view()));
            classlib::ListColumn shown;
            if (type == "N" || type == "D" || type == "C" || type == "L") {
                shown.width = column.COLWIDTH;
                shown.justify = type == "N" || type == "D" ? 'R' : 'L';
                shown.indent = 2;
                shown.rightBorder = true;
            }
            const std::string freeze = rt::upper(rt::clip(column.COLFREEZE.view()));
            shown.fixed = freeze == "Y" || freeze == "J";
            shown.resizable = !shown.fixed;
            shown.heading = rt::clip(column.COLHEADER.view());
            shown.hasHeading = true;
            if (type == "D") {
                std::string picture = rt::clip(column.FIELDPICTURE.view());
                if (picture.starts_with('@')) picture.erase(0, 1);
                shown.picture = picture + "b";
            } else {
                shown.picture = "s64b";
            }
            // The value's place in the row; a column without a result field
            // shows a place no value fills, so it stays blank.
            const int queue = n <= 20 ? queueNumber(n) : 0;
            shown.fieldNumber = queue;
            shown.valueField = queue > 0 ? queue : kRowKeyField + 2 + n;
            format.columns.push_back(shown);
            browse_->AddColumn({queue > 0 ? queue - 1 : classlib::BrowseColumn::kComputed, false});
        }
        // Set as a value: the text notation cannot carry a heading holding
        // "~", "@", "#" or "|"; the text is kept beside it for the host.
        classlib::Control& control = window[list_];
        control.formatText = format.format();
        control.format = std::move(format);
        window.touch(list_);
    }

    void countRows() {
        recordCount_ = dict::Access::ZTQMAIN().Records();
        window.display(records_);
    }

    void enableButtons() {
        window.disable(sort_, !classlib::isRegistered("QuerySort"));
    }

    // Portrait below 7001 thousandths of print width, landscape from there;
    // nothing at all for an empty result.
    void printResult() {
        long width = 1;
        for (const dict::ZTQ11Record& column : columns_) width = width + quarter(column.COLWIDTH) * 65;
        if (dict::Access::ZTQMAIN().Records() == 0) return;
        const auto skipLine = static_cast<std::uint8_t>(openLineValue_);
        if (width < 7001)
            PrintQueriesMainFiles(skipLine);
        else
            PrintLSQueriesMainFiles(skipLine);
    }

    std::vector<dict::ZTQ11Record> columns_;
    std::unique_ptr<classlib::RelationManagerView> view_;
    std::unique_ptr<classlib::BrowseList> browse_;
    std::optional<expr::BindScope> lineName_;
    std::string line_;
    int openLineValue_ = 0;
    long recordCount_ = 0;
    int sheet_ = 0, tab_ = 0, list_ = 0, openLine_ = 0, sort_ = 0, export_ = 0, records_ = 0, print_ = 0,
        close_ = 0;
};

}  // namespace

void ViewQueriesDataFiles() {
    ViewQueriesDataFilesWindow window;
    window.Run();
}

std::string FcFillTab() {
    dict::FileAccessClass& options = dict::Access::ZTQ17();
    options.UseFile();
    dict::Q17().SEQUENCE = 1;
    options.SetOrderFromBuffer(keyOf("Q17:KEYFIELDSEQUENCE"));
    std::string tab;
    while (options.TryNext() == 0) {
        if (dict::Q17().SEQUENCE == 0) continue;
        if (!tab.empty()) tab += ", ";
        tab += dict::Q17().FIELDDESCRIPTION.clipped();
    }
    if (tab.size() > 255) tab.resize(255);
    return tab;
}

}  // namespace vlk06
