// Cost of the value operations reports and lists run per row: decimal
// arithmetic, FORMAT of numbers and dates, DEFORMAT of typed dates.
#include <benchmark/benchmark.h>

#include "platform/runtime/Decimal.h"
#include "platform/runtime/Picture.h"

namespace {

void DecimalMultiplyAdd(benchmark::State& state) {
    const rt::Decimal mass = rt::Decimal::fromText("412.5"), factor = rt::Decimal::fromText("1.0375");
    rt::Decimal total;
    for (auto _ : state) {
        total += mass * factor;
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(DecimalMultiplyAdd);

void DecimalDivide(benchmark::State& state) {
    const rt::Decimal a = rt::Decimal::fromText("1234.567"), b = rt::Decimal::fromText("30.4375");
    // 30.4375 is 487/16, so the quotient, about 40.56, has no finite decimal form and the division
    // cannot end on an exact result.
    for (auto _ : state) benchmark::DoNotOptimize(a / b);
}
BENCHMARK(DecimalDivide);

void FormatNumber(benchmark::State& state) {
    const rt::Decimal value = rt::Decimal::fromText("-1234.567");
    for (auto _ : state) benchmark::DoNotOptimize(rt::format(value, "@n-10.2"));
}
BENCHMARK(FormatNumber);

void FormatDate(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(rt::format(73000, "@d17"));
}
BENCHMARK(FormatDate);

void DeformatDate(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(rt::deformat("09/11/2000", "@d17"));
}
BENCHMARK(DeformatDate);

}  // namespace
