// Writes a generated herd into a folder and says what it wrote:
//   generate_herd <folder> [animals=50000] [years=20] [seed=1]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/herd/HerdGenerator.h"

// Turns the command line into HerdOptions, has generateHerd fill the folder, then prints the
// record count of each file and a line of totals with the time taken. The exit code is 2 for a
// wrong number of arguments, 1 when generateHerd throws a HerdError, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc < 2 || argc > 5) {
        std::fprintf(stderr, "usage: %s <folder> [animals=50000] [years=20] [seed=1]\n", argv[0]);
        return 2;
    }
    herd::HerdOptions options;
    // Text that is no number reads as 0, which generateHerd turns down for animals and years but
    // accepts as a seed.
    options.animals = argc > 2 ? static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 50000;
    options.years = argc > 3 ? std::atoi(argv[3]) : 20;
    options.seed = argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 1;
    const auto started = std::chrono::steady_clock::now();
    try {
        const herd::HerdSummary summary = herd::generateHerd(argv[1], options);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        for (const auto& [file, count] : summary.records)
            std::printf("%-8s %10llu\n", file.c_str(), static_cast<unsigned long long>(count));
        std::printf("%u animals (%u in the herd, %u departed, %u sires), %llu records in %.2f s\n",
                    summary.animals, summary.inHerd, summary.departed, summary.bulls,
                    static_cast<unsigned long long>(summary.total()), seconds);
    } catch (const herd::HerdError& error) {
        std::fprintf(stderr, "generate_herd: %s\n", error.what());
        return 1;
    }
    return 0;
}
