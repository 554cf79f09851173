// Wall and CPU time of the timed iterations of a benchmark's cases, and the
// ratio of each system case to its floor, printed when the program ends:
//
//   herd::Ratios ratios{herd::Ratios::Pair{"writers", "writers floor"}};
//   for (auto _ : state) { herd::Timed timed("writers"); ... }
#pragma once

#include <chrono>
#include <cstdio>
#include <ctime>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace herd {

struct Times {
    double wall = 0, cpu = 0;
    int runs = 0;
};

inline std::map<std::string, Times>& timesByCase() {
    static auto* kept = new std::map<std::string, Times>();  // outlives the printer
    return *kept;
}

// Adds the time from its making to its end to the case's total.
class Timed {
  public:
    explicit Timed(std::string name) : name_(std::move(name)) {}
    Timed(const Timed&) = delete;
    Timed& operator=(const Timed&) = delete;
    ~Timed() {
        Times& t = timesByCase()[name_];
        t.wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_).count();
        t.cpu += static_cast<double>(std::clock() - cpu_) / CLOCKS_PER_SEC;
        ++t.runs;
    }

  private:
    std::string name_;
    std::chrono::steady_clock::time_point wall_ = std::chrono::steady_clock::now();
    std::clock_t cpu_ = std::clock();
};

// Prints, when destroyed, each pair's seconds a run and the ratio. A case
// timed in parts (several procedures a run) names how many parts make a run.
class Ratios {
  public:
    struct Pair {
        std::string system, floor;
        int partsPerRun = 1;
    };
    Ratios(std::initializer_list<Pair> pairs) : pairs_(pairs) {}
    ~Ratios() {
        std::printf("\n%-14s %10s %10s %7s %10s %10s %7s\n", "case", "system s", "floor s", "ratio", "sys cpu",
                    "floor cpu", "ratio");
        for (const Pair& pair : pairs_) {
            const Times system = perRun(pair.system, pair.partsPerRun), floor = perRun(pair.floor, 1);
            if (system.wall == 0 || floor.wall == 0) continue;
            std::printf("%-14s %10.3f %10.3f %7.2f %10.3f %10.3f %7.2f\n", pair.system.c_str(), system.wall,
                        floor.wall, system.wall / floor.wall, system.cpu, floor.cpu,
                        floor.cpu > 0 ? system.cpu / floor.cpu : 0.0);
        }
    }

  private:
    static Times perRun(const std::string& name, int parts) {
        const auto found = timesByCase().find(name);
        if (found == timesByCase().end() || found->second.runs < parts) return {};
        const double runs = static_cast<double>(found->second.runs) / parts;
        return {found->second.wall / runs, found->second.cpu / runs, found->second.runs};
    }
    std::vector<Pair> pairs_;
};

}  // namespace herd
