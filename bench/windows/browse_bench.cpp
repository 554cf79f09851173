// Opening a browse list to its first page, and paging it to the end, over
// 1k, 10k and 100k rows in three sort orders (text code, number, date
// descending), through the headless host as a user would. The floor beside
// it reads the same first page straight from the view source.
#include <benchmark/benchmark.h>

#include <random>

#include "platform/classlib/BrowseList.h"
#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/ViewTable.h"
#include "platform/runtime/FixedString.h"

using namespace classlib;

namespace {

struct Animal {
    rt::FixedString<12> code;
    long number = 0;
    long birthDate = 0;
};

struct Herd {
    Animal buffer;
    ViewTable table{{UseBinding::of(buffer.code), UseBinding::of(buffer.number), UseBinding::of(buffer.birthDate)}};
    explicit Herd(int rows) {
        std::mt19937 random(42);
        for (int i = 0; i < rows; ++i)
            table.append({"A" + std::to_string(random() % 1000000), std::to_string(random() % 100000),
                          std::to_string(70000 + random() % 10000)});
    }
};

SortOrder orderFor(int order) {
    switch (order) {
        case 0: return {{0, false}};
        case 1: return {{1, false}};
        default: return {{2, true}, {0, false}};
    }
}

class AnimalList : public WindowManager {
public:
    AnimalList(Herd& herd, int order) : WindowManager("Animals", "Animals") {
        list = window.add(ControlType::List, "?Browse:1");
        window.setFormat(list, "60L(2)|M~Code~@s12@40R(2)|M~Number~@n8@40R(2)|M~Born~@n6@");
        browse = std::make_unique<BrowseList>(*this, list, herd.table);
        browse->AddColumn({0});
        browse->AddColumn({1});
        browse->AddColumn({2});
        browse->AddSortOrder(orderFor(order));
        browse->PageSize = 20;
    }
    int list = 0;
    std::unique_ptr<BrowseList> browse;
};

void OpenToFirstPage(benchmark::State& state) {
    Herd herd(static_cast<int>(state.range(0)));
    HeadlessHost host;
    for (auto _ : state) {
        host.start([&] {
            AnimalList w(herd, static_cast<int>(state.range(1)));
            w.Run();
        });
        benchmark::DoNotOptimize(host.row(host.top(), "?Browse:1", 1));
        state.PauseTiming();
        host.close(host.top());
        state.ResumeTiming();
    }
}

void PageToTheEnd(benchmark::State& state) {
    Herd herd(static_cast<int>(state.range(0)));
    HeadlessHost host;
    for (auto _ : state) {
        host.start([&] {
            AnimalList w(herd, static_cast<int>(state.range(1)));
            w.Run();
        });
        Window& w = host.top();
        std::string last;
        for (;;) {
            host.key(w, Key::PgDn);
            const std::string now = host.row(w, "?Browse:1", host.selection(w, "?Browse:1"))[0] +
                                    std::to_string(host.selection(w, "?Browse:1"));
            if (now == last) break;
            last = now;
        }
        host.close(w);
    }
}

void FloorFirstPageFromSource(benchmark::State& state) {
    Herd herd(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        herd.table.setOrder(orderFor(static_cast<int>(state.range(1))));
        benchmark::DoNotOptimize(herd.table.read(nullptr, 20, true));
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
BENCHMARK(FloorFirstPageFromSource)->Apply(Sizes);
