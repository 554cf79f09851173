// The table browser over the generated herd at 1k, 10k and 100k animals, each
// case beside its floor in the same run:
// - the animal table's browse window from BROWSE to its first page shown
//   (columns built, the page read) on its browse key; under a typed filter that
//   keeps 50 %, 10 % or 1 % of the animals (their numbers ending in an odd
//   digit, in 3, in 37: the text the filter panel makes of one "Ends With" row
//   each), the same from the panel (its rows made into that text), and a typed
//   equality on the browse key's first component; floor: the same first page
//   read with the driver alone;
// - each key of the table chosen in the sort-key picker, to the list's first
//   row in that order; a click on a column heading a key leads with, and a
//   second click turning it round;
// - a heading no key orders: the click to the first page, turned round, a page
//   down afterwards, and the view's one-off order build beside plain SQLite
//   reading that column and the row ids in the column's order;
// - a related window: the calvings of one animal;
// - the export of every animal to CSV (raw) in key order, beside a floor of
//   the driver reading the same records in the same order and plain C++
//   writing the same lines through a buffered file; XML and JSON beside it;
// - opening the tool's list of tables (registration, browse objects, window),
//   which reads no data file and so costs the same at every size;
// - mass update (basic, one column) and replace "All" (one column) over the
//   100k animals, on a copy of the herd.
//
// Figures of 18 December, 04:15-04:42 UTC, on a machine shared with other
// builds (load average 9-23 on 8 cores, so every figure is high and noisy):
// CPU ms (first pages: google-benchmark's default time, load 9-17; the cases
// from the sort-key picker on: --benchmark_min_time=0.05, load 17-22; export:
// median of 3 repetitions, load 22). "x 1k" is the 100k figure over the 1k one
// (flat: at most 1.5); "x floor" the case over its floor in the same run.
//
// | case                                          | 1k        | 10k       | 100k      | x 1k | x floor (100k) |
// |-----------------------------------------------|-----------|-----------|-----------|------|----------------|
// | First page, browse key                        | 3.32      | 3.50      | 5.15      | 1.55 | 32 (window build, settings, widths) |
// | Typed filter 50 %                             | 4.63      | 5.05      | 5.51      | 1.19 | 34             |
// | Typed filter 10 %                             | 6.19      | 6.59      | 6.72      | 1.09 | 42             |
// | Typed filter 1 %                              | 10.7      | 11.3      | 12.7      | 1.19 | 79             |
// | Panel filter 50 %                             | 4.66      | 5.09      | 5.48      | 1.18 | 34             |
// | Panel filter 10 %                             | 5.86      | 5.99      | 7.40      | 1.26 | 46             |
// | Panel filter 1 %                              | 11.5      | 14.3      | 16.6      | 1.44 | 103            |
// | Typed equality on the key's first component   | 4.78      | 5.06      | 5.19      | 1.09 | 32             |
// | Floor: the same first page, driver alone      | 0.247     | 0.256     | 0.161     |      |                |
// | Sort-key picker, each of the 33 keys          | 0.19-0.73 | 0.24-0.85 | 0.27-1.00 | 1.4  |                |
// | Header sort, key-led column                   | 0.468     | 0.528     | 0.600     | 1.28 |                |
// | ... turned round                              | 0.537     | 0.758     | 0.912     | 1.70 |                |
// | Header sort, no-key column, click to 1st page | 1.38      | 10.3      | 160 (1 it.) |    |                |
// | ... turned round                              |           |           | 16.8      |      |                |
// | ... its order build / floor (SQLite)          | 0.883 / 0.472 | 11.7 / 6.41 | 112 / 79.8 |  | 1.40 (1.87 at 1k) |
// | ... a page down afterwards                    | 0.566     |           | 0.520     | 0.92 |                |
// | Related window (one animal's calvings)        | 5.59      | 5.20      | 4.80      | 0.86 |                |
// | Export 100k, CSV / XML / JSON                 |           |           | 785 / 1,202 / 845 | | CSV 1.35, XML 2.07, JSON 1.46 |
// | Export floor (SQLite + buffered CSV)          |           |           | 580       |      |                |
// | Open the tool                                 | 1.45      |           | 1.80      | 1.24 | (reads no data file) |
// | Mass update basic, every animal (wall)        |           |           | 8,866 (10,232) | |                |
// | Replace All, one column (wall)                |           |           | 8,247 (10,167) | |                |
//
// The first pages again at 05:43-05:45 UTC (load 13-21, CPU ms), once SQLite
// tests a filter's MATCH itself (the 1 % filters read a hundred records per
// row shown and tested each in C++ before; the rows above are from then):
//
// | case                                          | 1k        | 10k       | 100k      | x 1k | x floor (100k) |
// |-----------------------------------------------|-----------|-----------|-----------|------|----------------|
// | First page, browse key                        | 2.98      | 3.07      | 4.08      | 1.37 | 27             |
// | Typed filter 50 %                             | 3.46      | 3.41      | 5.22      | 1.51 | 35             |
// | Typed filter 10 %                             | 3.63      | 3.62      | 4.87      | 1.34 | 33             |
// | Typed filter 1 %                              | 3.52      | 3.94      | 4.78      | 1.36 | 32             |
// | Panel filter 50 %                             | 4.17      | 3.99      | 4.49      | 1.08 | 30             |
// | Panel filter 10 %                             | 3.82      | 4.36      | 5.17      | 1.35 | 35             |
// | Panel filter 1 %                              | 3.59      | 4.18      | 4.35      | 1.21 | 29             |
// | Typed equality on the key's first component   | 3.48      | 3.31      | 4.70      | 1.35 | 32             |
// | Floor: the same first page, driver alone      | 0.161     | 0.157     | 0.149     |      |                |
//
// The typed equality on the key's first component now seeks that part of the
// key (it walked the rest of the file before: 15.5 ms at 100k under load, 8.07
// quiet, against 2.96 at 1k); a second run of the first pages at 04:40 (load
// 22) gave it 5.76 / 5.81 / 6.26, the browse key 5.67 / 5.03 / 6.83. Before
// SQLite tested MATCH, the 1 % filters measured 8-9 ms quiet at every size
// (03:32).
// The no-key column's click at 100k is one iteration under load 22; quiet it
// was 45.7 ms (build 52.4 against 37.8, 1.39x).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include "bench/herd/HerdCopies.h"
#include "bench/herd/HerdGenerator.h"
#include "bench/herd/SqliteFloor.h"
#include "dictionary/Dictionary.h"
#include "dictionary/Vlk01.h"
#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/ViewFile.h"
#include "platform/classlib/WindowEvents.h"
#include "platform/expr/Bind.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/storage/KeyedFile.h"
#include "tablebrowser/classes/CFILTERBASE.h"
#include "tablebrowser/classes/FindReplace.h"
#include "tablebrowser/classes/TableExport.h"
#include "tablebrowser/tool/RegisterDictionary.h"
#include "tablebrowser/tool/TableBrowserLinks.h"
#include "tablebrowser/tool/VodediRodOvoru.h"

using namespace tablebrowser;

namespace {

const storage::FileDeclaration& animals() {
    return dict::declarationFor(dict::file::ZTC10);
}

void useHerd(int rows) {
    const auto count = static_cast<std::uint32_t>(rows);
    rt::setCurrentFolder(herd::sharedHerd(count, rows >= 100000 ? 20 : rows >= 10000 ? 10 : 5));
}

// The browse objects of every table, made once per run.
struct Tool {
    FileDefQueue files;
    PRODICTIONARYCLASS dictionary;
    BrowserListQueue list;
    BrowseObjects browsers;
    Tool() {
        dictionary.SETFILEDEFQ(files);
        RegisterDictionary(dictionary);
        browsers = prepareBrowseObjects(dictionary, list, nullptr);
    }
    ZEDUZIRIDAZIVA& animalBrowser() { return *browsers.at(dict::file::ZTC10); }
    static Tool& get() {
        static Tool tool;
        return tool;
    }
};

// Times `open` up to the window's first page shown (its first row read as
// shown, when it has one); the window is closed untimed.
template <class Open>
void timeFirstRow(benchmark::State& state, Open open) {
    classlib::HeadlessHost host;
    for (auto _ : state) {
        host.start(open);
        if (!host.top().control("?LIST").rows.empty())
            benchmark::DoNotOptimize(host.row(host.top(), "?LIST", 1));
        state.PauseTiming();
        host.close(host.top());
        state.ResumeTiming();
    }
}

// The filters of the first-page cases: the animals whose number ends in an
// odd digit (50 %), in 3 (10 %), in 37 (1 %), as the filter panel makes them
// from its rows (one "Ends With" row each, OR'ed for the odd digits); and an
// equality on the browse key's first component (one animal).
std::vector<FilterRow> panelRows(int share) {
    if (share == 50)
        return {{"AnimalNumber", "Ends With", "1", "OR"},
                {"AnimalNumber", "Ends With", "3", "OR"},
                {"AnimalNumber", "Ends With", "5", "OR"},
                {"AnimalNumber", "Ends With", "7", "OR"},
                {"AnimalNumber", "Ends With", "9", "DONE"}};
    return {{"AnimalNumber", "Ends With", share == 10 ? "3" : "37", "DONE"}};
}

// The panel's text of those rows.
std::string panelFilter(const std::vector<FilterRow>& rows) {
    CFILTERBASE filter;
    filter.COLFILTERQ = {{"AnimalNumber", "C10:ANIMALNUMBER", FilterNumber, "@n-14", 0}};
    filter.COLOPEQREF = &CFILTERBASE::expressionOperators();
    filter.COLOPEEXQREF = &CFILTERBASE::typedExpressionOperators();
    filter.FILTERQ = rows;
    return filter.GENERATEFILTER() ? filter.SQLFILTERSTR : std::string();
}

// range(1): 0 no filter; 50, 10, 1 the typed filter keeping that share;
// -1 the typed equality on the key's first component.
void BrowseWindowFirstPage(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    useHerd(rows);
    const int share = static_cast<int>(state.range(1));
    const std::string filter = share > 0   ? panelFilter(panelRows(share))
                               : share < 0 ? "C10:ANIMALNUMBER = " + std::to_string(rows / 2)
                                           : std::string();
    ZEDUZIRIDAZIVA& browser = Tool::get().animalBrowser();
    timeFirstRow(state, [&] { browser.BROWSE(filter); });
}

// The same filters from the panel: its rows made into text, the window opened on it.
void BrowseWindowPanelFilter(benchmark::State& state) {
    useHerd(static_cast<int>(state.range(0)));
    const std::vector<FilterRow> rows = panelRows(static_cast<int>(state.range(1)));
    ZEDUZIRIDAZIVA& browser = Tool::get().animalBrowser();
    timeFirstRow(state, [&] { browser.BROWSE(panelFilter(rows)); });
}

// Key `range(1)` of the animal table chosen in the sort-key picker ("Sort
// according to keys", its row, Select) until the list shows its first row in
// that order; the picker's opening is not timed.
void BrowseWindowOtherKey(benchmark::State& state) {
    useHerd(static_cast<int>(state.range(0)));
    const auto key = static_cast<int>(state.range(1));
    ZEDUZIRIDAZIVA& browser = Tool::get().animalBrowser();
    classlib::HeadlessHost host;
    for (auto _ : state) {
        state.PauseTiming();
        host.start([&] { browser.BROWSE(); });
        classlib::Window& browse = host.top();
        host.press(browse, "?SORTBUTTON");
        classlib::Window& picker = host.window("Select key for sorting");
        state.ResumeTiming();
        host.pick(picker, "?KEYLIST", key + 1);
        host.press(picker, "?SELECTBUTTON");
        benchmark::DoNotOptimize(host.row(browse, "?LIST", 1));
        state.PauseTiming();
        host.close(browse);
        state.ResumeTiming();
    }
}

// A click on list column `range(1)`'s heading (range(2) clicks: the second
// turns the order round; only the last is timed) until the list shows its
// first row in that order.
void BrowseWindowHeaderSort(benchmark::State& state) {
    useHerd(static_cast<int>(state.range(0)));
    const auto column = static_cast<int>(state.range(1));
    const auto clicks = static_cast<int>(state.range(2));
    ZEDUZIRIDAZIVA& browser = Tool::get().animalBrowser();
    classlib::HeadlessHost host;
    for (auto _ : state) {
        state.PauseTiming();
        host.start([&] { browser.BROWSE(); });
        for (int i = 1; i < clicks; ++i) host.header(host.top(), "?LIST", column);
        state.ResumeTiming();
        host.header(host.top(), "?LIST", column);
        benchmark::DoNotOptimize(host.row(host.top(), "?LIST", 1));
        state.PauseTiming();
        host.close(host.top());
        state.ResumeTiming();
    }
}

// After a click on a heading no key orders: a page down the list, again and
// again (from the top once the end is reached, untimed).
void BrowseWindowHeaderSortPaging(benchmark::State& state) {
    useHerd(static_cast<int>(state.range(0)));
    const auto column = static_cast<int>(state.range(1));
    ZEDUZIRIDAZIVA& browser = Tool::get().animalBrowser();
    classlib::HeadlessHost host;
    host.start([&] { browser.BROWSE(); });
    classlib::Window& browse = host.top();
    host.header(browse, "?LIST", column);
    std::string last;
    for (auto _ : state) {
        host.scroll(browse, "?LIST", classlib::Event::PageDown);
        const auto rows = browse.control("?LIST").rows.size();
        const std::string now =
            rows ? host.row(browse, "?LIST", static_cast<int>(rows)).at(0) : std::string();
        if (now == last) {
            state.PauseTiming();
            host.key(browse, classlib::Key::CtrlHome);
            state.ResumeTiming();
        }
        last = now;
    }
    host.close(browse);
}

// The declared field of the animal list's column `column` (1-based), as the
// browse window lays the columns out.
int listColumnField(int column) {
    const auto& fields = animals().fields;
    int n = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto& f = fields[i];
        if (f.type == storage::FieldType::Group || f.over >= 0 || !storage::inRecord(f)) continue;
        if (++n == column) return static_cast<int>(i);
    }
    return -1;
}

// The one-off order of a column no key leads with: a view of every field of
// the animals (as the browse window's), set to that column, to its first row.
void HeaderSortOrderBuild(benchmark::State& state) {
    useHerd(static_cast<int>(state.range(0)));
    const int field = listColumnField(static_cast<int>(state.range(1)));
    storage::KeyedFile file(animals());
    if (file.open(storage::open_mode::readOnly | storage::open_mode::denyNone)) {
        state.SkipWithError("the herd's animal file does not open");
        return;
    }
    std::vector<int> fields;
    for (std::size_t i = 0; i < animals().fields.size(); ++i)
        if (storage::inRecord(animals().fields[i])) fields.push_back(static_cast<int>(i));
    const auto at = std::find(fields.begin(), fields.end(), field);
    classlib::ViewFile view(file, fields);
    for (auto _ : state) {
        view.setOrder({{0, false}});
        view.setOrder({{static_cast<int>(at - fields.begin()), false}});
        benchmark::DoNotOptimize(view.read(nullptr, 1, true));
    }
    state.counters["rows"] = static_cast<double>(file.records());
}

// Floor: plain SQLite reading that column and the row ids in the column's order.
void HeaderSortOrderFloor(benchmark::State& state) {
    useHerd(static_cast<int>(state.range(0)));
    const int field = listColumnField(static_cast<int>(state.range(1)));
    herd::SqliteFloor floor(rt::currentFolder());
    const std::string column(storage::columnName(animals().fields[static_cast<std::size_t>(field)]));
    sqlite3_stmt* s = floor.sql(
        dict::file::ZTC10, "SELECT rid, \"" + column + "\" FROM records ORDER BY \"" + column + "\", rid");
    if (!s) {
        state.SkipWithError("the floor's query does not prepare");
        return;
    }
    for (auto _ : state) {
        std::int64_t sum = 0;
        while (sqlite3_step(s) == SQLITE_ROW) sum += sqlite3_column_int64(s, 0) + sqlite3_column_bytes(s, 1);
        sqlite3_reset(s);
        benchmark::DoNotOptimize(sum);
    }
}

// The related window of one animal's calvings, as "Browse related tables" opens it.
void RelatedWindowFirstPage(benchmark::State& state) {
    useHerd(static_cast<int>(state.range(0)));
    ZEDUZIRIDAZIVA& browser = Tool::get().animalBrowser();
    const RelatedBrowser* calvings = nullptr;
    for (const RelatedBrowser& link : browser.relatedBrowsers())
        if (link.RELATEDFILENAME == "ZtC15" && link.FILERELATIONTYPE == "1:MANY" && !calvings)
            calvings = &link;
    if (!calvings || !calvings->BROWSER) {
        state.SkipWithError("no link to the calvings");
        return;
    }
    auto& parent = dict::access(dict::file::ZTC10);
    parent.Open();
    parent.SetOrder(0);
    for (std::int64_t n = 0; n < state.range(0) / 2 && parent.TryNext() == 0; ++n) {
    }
    expr::bindRecord(animals(), parent.Buffer());
    timeFirstRow(state, [&] {
        calvings->BROWSER->BROWSE(calvings->FILTER, calvings->RELATIONKEY, calvings->LOCATORFIELD);
    });
    parent.Close();
}

// Floor: the first 20 records of the browse key through the driver, every field as text.
void BrowseWindowFirstPageFloor(benchmark::State& state) {
    useHerd(static_cast<int>(state.range(0)));
    storage::KeyedFile file(animals());
    if (file.open(storage::open_mode::readOnly | storage::open_mode::denyNone)) {
        state.SkipWithError("the herd's animal file does not open");
        return;
    }
    for (auto _ : state) {
        file.set(0);
        std::size_t bytes = 0;
        for (int row = 0; row < 20 && file.next() == 0; ++row)
            for (const auto& field : animals().fields)
                if (storage::inRecord(field))
                    bytes += classlib::ViewFile::fieldText(field, file.record()).size();
        benchmark::DoNotOptimize(bytes);
    }
}

struct ExportHerd {
    std::unique_ptr<storage::KeyedFile> file;
    std::unique_ptr<classlib::ViewFile> view;
    std::vector<ExportColumn> columns;
    explicit ExportHerd(int rows) {
        useHerd(rows);
        file = std::make_unique<storage::KeyedFile>(animals());
        if (file->open(storage::open_mode::readOnly | storage::open_mode::denyNone))
            throw std::runtime_error("the herd's animal file does not open");
        std::vector<int> fields;
        for (std::size_t i = 0; i < animals().fields.size(); ++i) {
            const auto& field = animals().fields[i];
            if (!storage::inRecord(field) || field.type == storage::FieldType::Group || field.over >= 0)
                continue;
            columns.push_back({static_cast<int>(fields.size()), std::string(storage::columnName(field)),
                               field.type == storage::FieldType::String, "", false});
            fields.push_back(static_cast<int>(i));
        }
        view = std::make_unique<classlib::ViewFile>(*file, fields);
        view->setOrder({{0, false}});
    }
    static ExportHerd& of(int rows) {
        static std::map<int, std::unique_ptr<ExportHerd>> herds;
        auto& herd = herds[rows];
        if (!herd) herd = std::make_unique<ExportHerd>(rows);
        return *herd;
    }
};

void ExportAnimals(benchmark::State& state) {
    ExportHerd& herd = ExportHerd::of(static_cast<int>(state.range(0)));
    const auto format = static_cast<ExportFormat>(state.range(1));
    const auto out = std::filesystem::temp_directory_path() / "kovantra-bench-export";
    for (auto _ : state) {
        TableExport exporter(format, "ZtC10", herd.columns, ",", true);
        if (!exporter.run(*herd.view, out.string())) state.SkipWithError(exporter.error().c_str());
        benchmark::DoNotOptimize(exporter.records());
    }
    std::filesystem::remove(out);
}

// Floor: the same records in the same key order through the driver, the same
// CSV lines written through a buffered file.
void ExportAnimalsFloor(benchmark::State& state) {
    ExportHerd& herd = ExportHerd::of(static_cast<int>(state.range(0)));
    const auto out = std::filesystem::temp_directory_path() / "kovantra-bench-export-floor";
    const auto& fields = animals().fields;
    for (auto _ : state) {
        std::FILE* file = std::fopen(out.c_str(), "wb");
        std::string line;
        herd.file->set(herd.view->key());
        while (herd.file->next() == 0) {
            line.clear();
            bool first = true;
            for (const auto& field : fields) {
                if (!storage::inRecord(field) || field.type == storage::FieldType::Group || field.over >= 0)
                    continue;
                if (!first) line += ',';
                first = false;
                const std::string text = classlib::ViewFile::fieldText(field, herd.file->record());
                if (field.type == storage::FieldType::String) {
                    line += '"';
                    line += text;
                    line += '"';
                } else {
                    line += text;
                }
            }
            line += "\r\n";
            std::fwrite(line.data(), 1, line.size(), file);
        }
        std::fclose(file);
    }
    std::filesystem::remove(out);
}

void OpenTheTool(benchmark::State& state) {
    useHerd(static_cast<int>(state.range(0)));
    classlib::HeadlessHost host;
    for (auto _ : state) {
        host.start([] { VodediRodOvoru(); });
        benchmark::DoNotOptimize(host.row(host.top(), "?FILEQ", 1));
        state.PauseTiming();
        host.close(host.top());
        state.ResumeTiming();
    }
}

// A copy of the 100k herd the writing cases change, one per run.
herd::HerdCopies& writtenHerd() {
    static rt::ScriptedMessageHost messages;
    static herd::HerdCopies copies("tablebrowser", herd::sharedHerd(100000, 20), messages, nullptr);
    rt::setCurrentFolder(copies.managed);
    return copies;
}

// Mass update basic of one column ("BreedType" := range(0) alternating
// "MA"/"MB", so every run changes every record) over every animal, from Update
// pressed to its summary.
void MassUpdateAll(benchmark::State& state) {
    writtenHerd();
    auto& messages = dynamic_cast<rt::ScriptedMessageHost&>(rt::messageHost());
    ZEDUZIRIDAZIVA& browser = Tool::get().animalBrowser();
    classlib::HeadlessHost host;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        host.start([&] { browser.BROWSE(); });
        classlib::Window& browse = host.top();
        host.answerPopup(3);
        host.press(browse, "?TOOLSBUTTON");
        classlib::Window& tags = host.window("Select columns to update");
        const auto rows = host.rows(tags, "?TAGQ");
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].back() == "BreedType") {
                host.pick(tags, "?TAGQ", static_cast<int>(i + 1));
                host.press(tags, "?TAGSELECTBUTTON");
            }
        host.press(tags, "?TAGOKBUTTON");
        classlib::Window& update =
            host.window("Mass update Basic - Constant values checked against pictures");
        classlib::Window& form = host.window("Edit Columns to change");
        host.type(form, "?FIELDVALUE", ++run % 2 ? "MA" : "MB");
        host.press(form, "?OKBUTTON");
        messages.clear();
        messages.answer("Yes");
        state.ResumeTiming();
        host.press(update, "?UPDATEBUTTON");
        state.PauseTiming();
        if (messages.shown().size() < 2 ||
            messages.shown().back().box.text.find("Number of records updated: 100000") != 0)
            state.SkipWithError(messages.shown().empty() ? "no summary"
                                                         : messages.shown().back().box.text.c_str());
        host.press(update, "?MASSCLOSEBUTTON");
        host.close(browse);
        state.ResumeTiming();
    }
}

// Find and replace "All" in one column ("BreedType", "*" with range "MC"/"MD"
// alternating) from the first row, from Replace pressed to its summary.
void ReplaceAllAnimals(benchmark::State& state) {
    writtenHerd();
    auto& messages = dynamic_cast<rt::ScriptedMessageHost&>(rt::messageHost());
    ZEDUZIRIDAZIVA& browser = Tool::get().animalBrowser();
    classlib::HeadlessHost host;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        host.start([&] { browser.BROWSE(); });
        classlib::Window& browse = host.top();
        const auto& columns = browse.control("?LIST").format.columns;
        int column = 0;
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (columns[i].heading == "BreedType") column = static_cast<int>(i + 1);
        host.pick(browse, "?LIST", 1, column);
        host.press(browse, "?FIND");
        classlib::Window& finding = host.window("Find and Replace");
        host.type(finding, "?THISFINDSTRING", "*");
        host.press(finding, "?THISFINDTYPE:" + std::to_string(FindWildcard));
        if (!host.visible(finding, "?THISREPLACESTRING")) host.press(finding, "?THISREPLACE");
        host.type(finding, "?THISREPLACESTRING", ++run % 2 ? "MC" : "MD");
        messages.clear();
        messages.answer("All");
        state.ResumeTiming();
        host.press(finding, "?FINDBUTTON");
        state.PauseTiming();
        if (messages.shown().empty() ||
            messages.shown().back().box.text != "Number of records changed: 100000")
            state.SkipWithError(messages.shown().empty() ? "no summary"
                                                         : messages.shown().back().box.text.c_str());
        host.close(browse);
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BrowseWindowFirstPage)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 50, 10, 1, -1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BrowseWindowPanelFilter)
    ->ArgsProduct({{1000, 10000, 100000}, {50, 10, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BrowseWindowFirstPageFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BrowseWindowOtherKey)
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (long rows : {1000, 10000, 100000})
            for (std::size_t key = 0; key < dict::declarationFor(dict::file::ZTC10).keys.size(); ++key)
                b->Args({rows, static_cast<long>(key)});
    })
    ->Unit(benchmark::kMillisecond);
// Column 2 is the animal code (a key leads with it); column 12 (the second eye code) is ordered by no key.
BENCHMARK(BrowseWindowHeaderSort)
    ->ArgsProduct({{1000, 10000, 100000}, {2}, {1, 2}})
    ->Args({1000, 12, 1})
    ->Args({10000, 12, 1})
    ->Args({100000, 12, 1})
    ->Args({100000, 12, 2})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(HeaderSortOrderBuild)->ArgsProduct({{1000, 10000, 100000}, {12}})->Unit(benchmark::kMillisecond);
BENCHMARK(HeaderSortOrderFloor)->ArgsProduct({{1000, 10000, 100000}, {12}})->Unit(benchmark::kMillisecond);
BENCHMARK(BrowseWindowHeaderSortPaging)->ArgsProduct({{1000, 100000}, {12}})->Unit(benchmark::kMillisecond);
BENCHMARK(RelatedWindowFirstPage)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportAnimals)->ArgsProduct({{100000}, {1, 2, 3}})->Unit(benchmark::kMillisecond);
BENCHMARK(ExportAnimalsFloor)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenTheTool)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(MassUpdateAll)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(ReplaceAllAnimals)->Iterations(2)->Unit(benchmark::kMillisecond);
