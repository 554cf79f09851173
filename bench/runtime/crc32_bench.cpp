// CRC-32 over a 64 KiB block: the checksum the translator and backups use.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/runtime/Crc32.h"

static void BM_Crc32_64k(benchmark::State& state) {
    const std::string block(64 * 1024, 'x');
    for (auto _ : state) benchmark::DoNotOptimize(rt::crc32(block));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(block.size()));
}
BENCHMARK(BM_Crc32_64k);
