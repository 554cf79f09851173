// The table browser over the generated herd at 1k, 10k and 100k animals:
// - the animal table's browse window from BROWSE to its first page shown
//   (columns built, the page read), on its browse key and under a typed filter
//   that keeps about 10 % of the animals; floor: the same first page read with
//   the driver alone;
// - the export of every animal to CSV (raw) in key order, beside a floor of
//   the driver reading the same records in the same order and plain C++
//   writing the same lines through a buffered file; XML and JSON beside it;
// - the same first page on each other key of the table (the key given to
//   BROWSE as a related link gives it), after a click on a column heading
//   (one a key leads with, one no key orders), and a related window: the
//   calvings of one animal;
// - opening the tool's list of tables (registration, browse objects, window),
//   which reads no data file and so costs the same at every size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include "bench/herd/HerdGenerator.h"
#include "dictionary/Dictionary.h"
#include "dictionary/Vlk01.h"
#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/ViewFile.h"
#include "platform/expr/Bind.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/storage/KeyedFile.h"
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
        if (!host.top().control("?LIST").rows.empty()) benchmark::DoNotOptimize(host.row(host.top(), "?LIST", 1));
        state.PauseTiming();
        host.close(host.top());
        state.ResumeTiming();
    }
}

void BrowseWindowFirstPage(benchmark::State& state) {
    useHerd(static_cast<int>(state.range(0)));
    const std::string filter = state.range(1) ? "C10:ANIMALNUMBER % 10 = 3" : "";
    ZEDUZIRIDAZIVA& browser = Tool::get().animalBrowser();
    timeFirstRow(state, [&] { browser.BROWSE(filter); });
}

// The first page on key `range(1)` of the animal table, its first component as locator.
void BrowseWindowOtherKey(benchmark::State& state) {
    useHerd(static_cast<int>(state.range(0)));
    const auto key = static_cast<int>(state.range(1));
    const int locator = animals().keys[static_cast<std::size_t>(key)].components[0].field;
    ZEDUZIRIDAZIVA& browser = Tool::get().animalBrowser();
    timeFirstRow(state, [&] { browser.BROWSE({}, key, locator); });
}

// A click on list column `range(1)`'s heading until the list shows its first row in that order.
void BrowseWindowHeaderSort(benchmark::State& state) {
    useHerd(static_cast<int>(state.range(0)));
    const auto column = static_cast<int>(state.range(1));
    ZEDUZIRIDAZIVA& browser = Tool::get().animalBrowser();
    classlib::HeadlessHost host;
    for (auto _ : state) {
        state.PauseTiming();
        host.start([&] { browser.BROWSE(); });
        state.ResumeTiming();
        host.header(host.top(), "?LIST", column);
        benchmark::DoNotOptimize(host.row(host.top(), "?LIST", 1));
        state.PauseTiming();
        host.close(host.top());
        state.ResumeTiming();
    }
}

// The related window of one animal's calvings, as "Browse related tables" opens it.
void RelatedWindowFirstPage(benchmark::State& state) {
    useHerd(static_cast<int>(state.range(0)));
    ZEDUZIRIDAZIVA& browser = Tool::get().animalBrowser();
    const RelatedBrowser* calvings = nullptr;
    for (const RelatedBrowser& link : browser.relatedBrowsers())
        if (link.RELATEDFILENAME == "ZtC15" && link.FILERELATIONTYPE == "1:MANY" && !calvings) calvings = &link;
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
    timeFirstRow(state,
                 [&] { calvings->BROWSER->BROWSE(calvings->FILTER, calvings->RELATIONKEY, calvings->LOCATORFIELD); });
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
                if (storage::inRecord(field)) bytes += classlib::ViewFile::fieldText(field, file.record()).size();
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
            if (!storage::inRecord(field) || field.type == storage::FieldType::Group || field.over >= 0) continue;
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
                if (!storage::inRecord(field) || field.type == storage::FieldType::Group || field.over >= 0) continue;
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

}  // namespace

BENCHMARK(BrowseWindowFirstPage)->ArgsProduct({{1000, 10000, 100000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BrowseWindowOtherKey)->Apply([](benchmark::internal::Benchmark* b) {
    for (std::size_t key = 0; key < dict::declarationFor(dict::file::ZTC10).keys.size(); ++key)
        b->Args({100000, static_cast<long>(key)});
})->Unit(benchmark::kMillisecond);
// Column 2 is the animal code (a key leads with it); column 12 (the second eye code) is ordered by no key.
BENCHMARK(BrowseWindowHeaderSort)->ArgsProduct({{1000, 100000}, {2, 12}})->Unit(benchmark::kMillisecond);
BENCHMARK(RelatedWindowFirstPage)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BrowseWindowFirstPageFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportAnimals)->ArgsProduct({{100000}, {1, 2, 3}})->Unit(benchmark::kMillisecond);
BENCHMARK(ExportAnimalsFloor)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenTheTool)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
