// A typical list filter evaluated over 100 000 animal records read one by one
// into a bound record buffer, beside the same test written in C++ (the floor).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "platform/expr/Bind.h"
#include "platform/expr/Expression.h"
#include "platform/runtime/FixedString.h"
#include "platform/runtime/Text.h"

namespace {

#pragma pack(push, 1)
struct Animal {
    std::uint32_t animalNumber;
    std::uint8_t sex;
    std::uint8_t breedingStatus;
    std::uint16_t animalClass;
    rt::FixedString<20> name;
};
#pragma pack(pop)

using storage::FieldType;
constexpr storage::FieldDeclaration kFields[] = {
    {.label = "C10:ANIMALNUMBER",
     .type = FieldType::ULong,
     .offset = offsetof(Animal, animalNumber),
     .size = 4},
    {.label = "C10:SEX", .type = FieldType::Byte, .offset = offsetof(Animal, sex), .size = 1},
    {.label = "C10:BREEDINGSTATUS",
     .type = FieldType::Byte,
     .offset = offsetof(Animal, breedingStatus),
     .size = 1},
    {.label = "C10:ANIMALCLASS",
     .type = FieldType::UShort,
     .offset = offsetof(Animal, animalClass),
     .size = 2},
    {.label = "C10:NAME", .type = FieldType::String, .offset = offsetof(Animal, name), .size = 20},
};

constexpr std::size_t kRecords = 100000;

const std::vector<Animal>& herd() {
    static const std::vector<Animal> animals = [] {
        std::vector<Animal> v(kRecords);
        std::mt19937 random(42);
        const char* names[] = {"KRUL BULL", "Bessie", "Kraal Queen", "Daisy", "Bonsmara Bull"};
        for (std::size_t i = 0; i < kRecords; ++i) {
            v[i].animalNumber = static_cast<std::uint32_t>(i + 1);
            v[i].sex = static_cast<std::uint8_t>(1 + random() % 2);
            v[i].breedingStatus = static_cast<std::uint8_t>(random() % 10);
            v[i].animalClass = static_cast<std::uint16_t>(random() % 200);
            v[i].name = names[random() % 5];
        }
        return v;
    }();
    return animals;
}

// The file's buffer, into which each record is read before the filter runs.
Animal buffer;

// Reads every record into the bound buffer and counts those the filter passes.
void evaluateOverHerd(benchmark::State& state, const char* filterText) {
    const auto& animals = herd();
    expr::BindScope scope;
    expr::bindRecord("C10", kFields, &buffer);
    expr::Filter filter(filterText);
    for (auto _ : state) {
        std::size_t passed = 0;
        for (const Animal& animal : animals) {
            std::memcpy(&buffer, &animal, sizeof buffer);
            passed += filter.passes();
        }
        benchmark::DoNotOptimize(passed);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRecords));
}

// The same walk with the test written in C++.
template <class Test>
void testOverHerd(benchmark::State& state, Test test) {
    const auto& animals = herd();
    for (auto _ : state) {
        std::size_t passed = 0;
        for (const Animal& animal : animals) {
            std::memcpy(&buffer, &animal, sizeof buffer);
            benchmark::ClobberMemory();  // the buffer is read as the evaluator reads it, once per record
            passed += test(buffer);
        }
        benchmark::DoNotOptimize(passed);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRecords));
}

// A typical list filter: three comparisons and a "~".
void BM_FilterEvaluated(benchmark::State& state) {
    evaluateOverHerd(state, "(~C10:BreedingStatus = 9 AND C10:AnimalClass < 101 AND C10:Sex = 1)");
}
BENCHMARK(BM_FilterEvaluated)->Unit(benchmark::kMillisecond);

void BM_FilterInCpp(benchmark::State& state) {
    testOverHerd(
        state, [](const Animal& a) { return !(a.breedingStatus == 9) && a.animalClass < 101 && a.sex == 1; });
}
BENCHMARK(BM_FilterInCpp)->Unit(benchmark::kMillisecond);

// A query selection as the selection editor composes it: a text search and a number condition.
void BM_QuerySelectionEvaluated(benchmark::State& state) {
    evaluateOverHerd(state, "(Instring('BULL',Upper(C10:NAME),1,1) <> 0 ) AND C10:SEX>= 1");
}
BENCHMARK(BM_QuerySelectionEvaluated)->Unit(benchmark::kMillisecond);

void BM_QuerySelectionInCpp(benchmark::State& state) {
    testOverHerd(state, [](const Animal& a) {
        return rt::instring("BULL", rt::upper(a.name.view()), 1, 1) != 0 && a.sex >= 1;
    });
}
BENCHMARK(BM_QuerySelectionInCpp)->Unit(benchmark::kMillisecond);

}  // namespace
