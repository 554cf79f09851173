// Opening a browse list to its first page, and paging it to the end, over
// the animals of the generated herd at 1k, 10k and 100k animals in three sort
// orders (code, number, herd then history code), through the headless host as
// a user would. Floors beside them: the same first page read with the driver
// alone, and the same over an in-memory table (which must sort).
// Sorting by a column heading no key covers (the birth date) builds the view's
// own temporary order once; its time is measured to the sorted first page.
// A filter that keeps about 1 % of the animals, in code order: one SQLite can
// test (the first births of each herd and year: the sequence number up to the
// herd's first percentile, spread over the whole order) and one only the
// expression evaluator can ("C10:ANIMALNUMBER % 100 = 7"), to the first page;
// the floor reads the same key with the driver alone and tests the field in
// plain C++.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>

#include "bench/herd/HerdGenerator.h"
#include "dictionary/Dictionary.h"
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/ViewFile.h"
#include "platform/classlib/ViewTable.h"
#include "platform/runtime/FixedString.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/storage/KeyedFile.h"

using namespace classlib;

namespace {

const storage::FileDeclaration& animals() {
    return dict::declarationFor(dict::file::ZTC10);
}

// The declared field of the animal file by its name without the prefix.
int fieldNamed(std::string_view name) {
    const auto& fields = animals().fields;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string_view label = fields[i].label;
        const auto colon = label.find(':');
        if ((colon == std::string_view::npos ? label : label.substr(colon + 1)) == name)
            return static_cast<int>(i);
    }
    throw std::logic_error("the animal file has no field " + std::string(name));
}

int keyNamed(std::string_view name) {
    const auto& keys = animals().keys;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string_view label = keys[i].label;
        const auto colon = label.find(':');
        if ((colon == std::string_view::npos ? label : label.substr(colon + 1)) == name)
            return static_cast<int>(i);
    }
    throw std::logic_error("the animal file has no key " + std::string(name));
}

// The view's fields: code, number, birth date, name (the list's columns),
// then herd and history code (the third order).
enum ViewField { Code, Number, Born, Name, HerdCode, HistoryCode };

SortOrder orderFor(int order) {
    switch (order) {
        case 0:
            return {{Code, false}};
        case 1:
            return {{Number, false}};
        default:
            return {{HerdCode, false}, {HistoryCode, false}};
    }
}

int keyFor(int order) {
    return keyNamed(order == 0 ? "ANIMALCODEKEY" : order == 1 ? "ANIMALNUMBERKEY" : "HERDCODEKEY");
}

template <class T>
T fieldValue(const storage::KeyedFile& file, int field) {
    T value;
    std::memcpy(&value, file.record() + animals().fields[static_cast<std::size_t>(field)].offset,
                sizeof value);
    return value;
}

// The animal file of the generated herd of each size, opened once per run.
struct Herd {
    std::unique_ptr<storage::KeyedFile> file;
    std::unique_ptr<ViewFile> view;
    std::uint16_t early = 0;  // the sequence number about 1 % of the animals are born within
    explicit Herd(int rows) {
        const auto count = static_cast<std::uint32_t>(rows);
        rt::setCurrentFolder(herd::sharedHerd(count, rows >= 100000 ? 20 : rows >= 10000 ? 10 : 5));
        file = std::make_unique<storage::KeyedFile>(animals());
        if (file->open(storage::open_mode::readOnly | storage::open_mode::denyNone))
            throw std::runtime_error("the generated herd's animal file does not open");
        view = std::make_unique<ViewFile>(
            *file,
            std::vector<int>{fieldNamed("ANIMALCODE"), fieldNamed("ANIMALNUMBER"), fieldNamed("DATEOFBIRTH"),
                             fieldNamed("NAME"), fieldNamed("HERDCODE"), fieldNamed("HISTORYANIMALCODE")});
        std::vector<std::uint16_t> sequences;
        const int sequence = fieldNamed("SEQUENCENUMBER");
        file->set(-1);
        while (file->next() == 0) sequences.push_back(fieldValue<std::uint16_t>(*file, sequence));
        std::sort(sequences.begin(), sequences.end());
        early = sequences.empty() ? 0 : sequences[sequences.size() / 100];
    }
    std::string filter(int which) const {
        return which == 0 ? "C10:SEQUENCENUMBER <= " + std::to_string(early) : "C10:ANIMALNUMBER % 100 = 7";
    }
    bool passes(int which) const {
        if (which == 0) return fieldValue<std::uint16_t>(*file, fieldNamed("SEQUENCENUMBER")) <= early;
        return fieldValue<std::uint32_t>(*file, fieldNamed("ANIMALNUMBER")) % 100 == 7;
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
        window.setFormat(list,
                         "60L(2)|M~Code~@s14@40R(2)|M~Number~@n8@40R(2)|M~Born~@n6@120L(2)|M~Name~@s25@");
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
        host.header(w, "?Browse:1", 3);
        benchmark::DoNotOptimize(host.row(w, "?Browse:1", 1));
        state.PauseTiming();
        host.close(w);
        state.ResumeTiming();
    }
}

void FilteredFirstPage(benchmark::State& state) {
    Herd& herd = Herd::of(static_cast<int>(state.range(0)));
    ViewFile view(*herd.file, {fieldNamed("ANIMALCODE"), fieldNamed("ANIMALNUMBER"),
                               fieldNamed("DATEOFBIRTH"), fieldNamed("NAME")});
    view.setFilterText(herd.filter(static_cast<int>(state.range(1))));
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
    ViewFile view(*herd.file, {fieldNamed("ANIMALCODE"), fieldNamed("ANIMALNUMBER"),
                               fieldNamed("DATEOFBIRTH"), fieldNamed("NAME")});
    view.setOrder(orderFor(0));
    view.setFilterText(herd.filter(static_cast<int>(state.range(1))));
    for (auto _ : state) benchmark::DoNotOptimize(view.read(nullptr, 20, true));
}

void FloorFilteredFirstPageDriverOnly(benchmark::State& state) {
    Herd& herd = Herd::of(static_cast<int>(state.range(0)));
    const int which = static_cast<int>(state.range(1));
    const int key = keyFor(0);
    for (auto _ : state) {
        herd.file->set(key);
        for (int found = 0; found < 20 && herd.file->next() == 0;)
            if (herd.passes(which)) ++found;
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
        herd.file->set(keyFor(key));
        for (int i = 0; i < 20 && herd.file->next() == 0; ++i) benchmark::DoNotOptimize(herd.file->record()[0]);
    }
}

void InMemoryFirstPage(benchmark::State& state) {
    Herd& herd = Herd::of(static_cast<int>(state.range(0)));
    struct Row {
        rt::FixedString<14> code;
        long number = 0, born = 0;
        rt::FixedString<2> herdCode;
        rt::FixedString<14> history;
    } buffer;
    ViewTable table{{UseBinding::of(buffer.code), UseBinding::of(buffer.number), UseBinding::of(buffer.born),
                     UseBinding::of(buffer.herdCode), UseBinding::of(buffer.history)}};
    const auto text = [&](const char* name) {
        return ViewFile::fieldText(animals().fields[static_cast<std::size_t>(fieldNamed(name))],
                                   herd.file->record());
    };
    herd.file->set(-1);
    while (herd.file->next() == 0)
        table.append({text("ANIMALCODE"), text("ANIMALNUMBER"), text("DATEOFBIRTH"), text("HERDCODE"),
                      text("HISTORYANIMALCODE")});
    // The table's fields: code, number, born, herd, history code.
    const int order = static_cast<int>(state.range(1));
    const SortOrder sort = order == 2 ? SortOrder{{3, false}, {4, false}} : orderFor(order);
    for (auto _ : state) {
        table.setOrder(sort);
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
