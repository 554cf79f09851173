// Opening a browse list to its first page, and paging it to the end, over
// 1k, 10k and 100k animals in three sort orders (code, number, birth date
// descending then code), through the headless host as a user would, on a
// real keyed data file. Floors beside them: the same first page read with the
// driver alone, and the same over an in-memory table (which must sort).
// Sorting by a column heading no key covers (the name) builds the view's own
// temporary order once; its time is measured to the sorted first page.
// A filter that keeps 1 % of the animals, in code order: one SQLite can test
// ("AN:NUMBER < 1000") and one only the expression evaluator can
// ("AN:NUMBER % 100 = 7"), to the first page; the floor reads the same key
// with the driver alone and tests the number in plain C++.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>

#include "platform/classlib/BrowseList.h"
#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/ViewFile.h"
#include "platform/classlib/ViewTable.h"
#include "platform/runtime/FixedString.h"
#include "platform/storage/KeyedFile.h"

using namespace classlib;
namespace kf = storage::key_flags;

namespace {

constexpr storage::FieldDeclaration animalFields[] = {
    {.label = "AN:CODE", .type = storage::FieldType::String, .offset = 0, .size = 12},
    {.label = "AN:NUMBER", .type = storage::FieldType::Long, .offset = 12, .size = 4},
    {.label = "AN:BIRTHDATE", .type = storage::FieldType::Date, .offset = 16, .size = 4},
    {.label = "AN:NAME", .type = storage::FieldType::String, .offset = 20, .size = 30},
};
constexpr storage::KeyComponent byCode[] = {{0, false}};
constexpr storage::KeyComponent byNumber[] = {{1, false}};
constexpr storage::KeyComponent byBirth[] = {{2, true}, {0, false}};
constexpr storage::KeyDeclaration animalKeys[] = {
    {.label = "AN:CODEKEY", .flags = kf::noCase, .components = byCode},
    {.label = "AN:NUMBERKEY", .flags = 0, .components = byNumber},
    {.label = "AN:BIRTHKEY", .flags = kf::noCase, .components = byBirth},
};
constexpr storage::FileDeclaration animalFile = {
    .label = "ZTAN", .prefix = "AN", .physicalName = "ZtAnimal", .flags = storage::file_flags::create,
    .recordLength = 50, .fields = animalFields, .keys = animalKeys};

SortOrder orderFor(int order) {
    switch (order) {
        case 0: return {{0, false}};
        case 1: return {{1, false}};
        default: return {{2, true}, {0, false}};
    }
}

// One generated herd file per size, made once per run.
struct Herd {
    std::filesystem::path folder;
    std::unique_ptr<storage::KeyedFile> file;
    std::unique_ptr<ViewFile> view;
    explicit Herd(int rows) {
        folder = std::filesystem::temp_directory_path() / ("kovantra-bench-windows-" + std::to_string(rows));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        rt::setCurrentFolder(folder);
        file = std::make_unique<storage::KeyedFile>(animalFile);
        file->create();
        file->open();
        std::mt19937 random(42);
        file->stream();
        for (int i = 0; i < rows; ++i) {
            file->clearRecord();
            ViewFile::setFieldText(animalFields[0], file->record(), "A" + std::to_string(random() % 1000000));
            ViewFile::setFieldText(animalFields[1], file->record(), std::to_string(random() % 100000));
            ViewFile::setFieldText(animalFields[2], file->record(), std::to_string(70000 + random() % 10000));
            ViewFile::setFieldText(animalFields[3], file->record(), "Animal " + std::to_string(i));
            file->add();
        }
        file->flush();
        view = std::make_unique<ViewFile>(*file, std::vector<int>{0, 1, 2, 3});
    }
    static Herd& of(int rows) {
        static std::map<int, std::unique_ptr<Herd>> herds;
        auto& herd = herds[rows];
        if (!herd) herd = std::make_unique<Herd>(rows);
        return *herd;
    }
};

class AnimalList : public WindowManager {
public:
    AnimalList(ViewSource& source, int order) : WindowManager("Animals", "Animals") {
        list = window.add(ControlType::List, "?Browse:1");
        window.setFormat(list, "60L(2)|M~Code~@s12@40R(2)|M~Number~@n8@40R(2)|M~Born~@n6@120L(2)|M~Name~@s30@");
        browse = std::make_unique<BrowseList>(*this, list, source);
        browse->AddColumn({0});
        browse->AddColumn({1});
        browse->AddColumn({2});
        browse->AddColumn({3});
        browse->AddSortOrder(orderFor(order));
        browse->HeaderSort = true;
        browse->PageSize = 20;
    }
    int list = 0;
    std::unique_ptr<BrowseList> browse;
};

void OpenToFirstPage(benchmark::State& state) {
    Herd& herd = Herd::of(static_cast<int>(state.range(0)));
    HeadlessHost host;
    for (auto _ : state) {
        host.start([&] {
            AnimalList w(*herd.view, static_cast<int>(state.range(1)));
            w.Run();
        });
        benchmark::DoNotOptimize(host.row(host.top(), "?Browse:1", 1));
        state.PauseTiming();
        host.close(host.top());
        state.ResumeTiming();
    }
}

void PageToTheEnd(benchmark::State& state) {
    Herd& herd = Herd::of(static_cast<int>(state.range(0)));
    HeadlessHost host;
    std::size_t pages = 0;
    for (auto _ : state) {
        host.start([&] {
            AnimalList w(*herd.view, static_cast<int>(state.range(1)));
            w.Run();
        });
        Window& w = host.top();
        std::string last;
        for (;;) {
            host.key(w, Key::PgDn);
            ++pages;
            const std::string now = host.row(w, "?Browse:1", host.selection(w, "?Browse:1"))[0] + "/" +
                                    std::to_string(host.selection(w, "?Browse:1"));
            if (now == last) break;
            last = now;
        }
        host.close(w);
    }
    state.counters["pages"] = static_cast<double>(pages);
}

void SortByAColumnNoKeyGives(benchmark::State& state) {
    Herd& herd = Herd::of(static_cast<int>(state.range(0)));
    HeadlessHost host;
    for (auto _ : state) {
        state.PauseTiming();
        host.start([&] {
            AnimalList w(*herd.view, 0);
            w.Run();
        });
        Window& w = host.top();
        state.ResumeTiming();
        host.header(w, "?Browse:1", 4);
        benchmark::DoNotOptimize(host.row(w, "?Browse:1", 1));
        state.PauseTiming();
        host.close(w);
        state.ResumeTiming();
    }
}

const char* const filters[] = {"AN:NUMBER < 1000", "AN:NUMBER % 100 = 7"};

void FilteredFirstPage(benchmark::State& state) {
    Herd& herd = Herd::of(static_cast<int>(state.range(0)));
    ViewFile view(*herd.file, {0, 1, 2, 3});
    view.setFilterText(filters[state.range(1)]);
    HeadlessHost host;
    for (auto _ : state) {
        host.start([&] {
            AnimalList w(view, 0);
            w.Run();
        });
        benchmark::DoNotOptimize(host.row(host.top(), "?Browse:1", 1));
        state.PauseTiming();
        // An empty page would time a list that failed its filter, not one that read it.
        if (host.rows(host.top(), "?Browse:1").empty())
            state.SkipWithError("the filtered list shows no rows");
        host.close(host.top());
        state.ResumeTiming();
    }
}

// The same first page read from the view alone, without the list around it.
void FilteredFirstPageViewOnly(benchmark::State& state) {
    Herd& herd = Herd::of(static_cast<int>(state.range(0)));
    ViewFile view(*herd.file, {0, 1, 2, 3});
    view.setOrder(orderFor(0));
    view.setFilterText(filters[state.range(1)]);
    for (auto _ : state) benchmark::DoNotOptimize(view.read(nullptr, 20, true));
}

void FloorFilteredFirstPageDriverOnly(benchmark::State& state) {
    Herd& herd = Herd::of(static_cast<int>(state.range(0)));
    const bool modulo = state.range(1) == 1;
    for (auto _ : state) {
        herd.file->set(0);
        for (int found = 0; found < 20 && herd.file->next() == 0;) {
            std::int32_t number = 0;
            std::memcpy(&number, herd.file->record() + 12, sizeof number);
            if (modulo ? number % 100 == 7 : number < 1000) ++found;
        }
    }
}

void Filters(benchmark::internal::Benchmark* b) {
    for (int rows : {1000, 10000, 100000})
        for (int filter : {0, 1}) b->Args({rows, filter});
    b->Unit(benchmark::kMillisecond);
}

void FloorFirstPageDriverOnly(benchmark::State& state) {
    Herd& herd = Herd::of(static_cast<int>(state.range(0)));
    const int key = static_cast<int>(state.range(1));
    for (auto _ : state) {
        herd.file->set(key);
        for (int i = 0; i < 20 && herd.file->next() == 0; ++i) benchmark::DoNotOptimize(herd.file->record()[0]);
    }
}

void InMemoryFirstPage(benchmark::State& state) {
    struct Row {
        rt::FixedString<12> code;
        long number = 0, birth = 0;
    } buffer;
    ViewTable table{{UseBinding::of(buffer.code), UseBinding::of(buffer.number), UseBinding::of(buffer.birth)}};
    std::mt19937 random(42);
    for (int i = 0; i < state.range(0); ++i)
        table.append({"A" + std::to_string(random() % 1000000), std::to_string(random() % 100000),
                      std::to_string(70000 + random() % 10000)});
    for (auto _ : state) {
        table.setOrder(orderFor(static_cast<int>(state.range(1))));
        benchmark::DoNotOptimize(table.read(nullptr, 20, true));
    }
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int rows : {1000, 10000, 100000})
        for (int order : {0, 1, 2}) b->Args({rows, order});
    b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(OpenToFirstPage)->Apply(Sizes);
BENCHMARK(PageToTheEnd)->Apply(Sizes)->Iterations(1);
BENCHMARK(SortByAColumnNoKeyGives)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(FloorFirstPageDriverOnly)->Apply(Sizes);
BENCHMARK(FilteredFirstPage)->Apply(Filters);
BENCHMARK(FilteredFirstPageViewOnly)->Apply(Filters);
BENCHMARK(FloorFilteredFirstPageDriverOnly)->Apply(Filters);
BENCHMARK(InMemoryFirstPage)->Apply(Sizes);
