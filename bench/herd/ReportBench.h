// What the benchmarks of report windows share: the managed copy made ready as
// a set-up window finds its data set (the thread's work file named and made,
// the program folder's code files, the program and data folders), and the
// preview replaced by a counter of the pages a report hands it.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>

#include "bench/herd/HerdCopies.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/Procedures.h"
#include "platform/report/preview/Premiere.h"
#include "shared/Globals.h"

namespace herd {

// Runs in the managed copy before the floor's copy is taken.
inline void prepareReportCopy() {
    dict::names::W50 = (rt::currentFolder() / "ZtW50").string();
    nameProgramFiles();
    shared::GLO().PROGRAMDIR = rt::currentFolder().string();
    shared::GLO().DATADIR = rt::currentFolder().string();
    dict::Access::ZTW50().UseFile();  // the work file exists before anything is measured
}

// While it lives, "Premiere" counts the pages of each report instead of showing them.
class PageCounter {
  public:
    PageCounter() {
        classlib::registerProcedure<report::PremiereSignature>(
            "Premiere", [this](const report::PageQueue& queue, report::Report*, report::PremierePreviewerOptions&) {
                pages_ = queue.size();
                return 0;
            });
    }
    ~PageCounter() { classlib::unregisterProcedure("Premiere"); }
    PageCounter(const PageCounter&) = delete;
    PageCounter& operator=(const PageCounter&) = delete;

    std::size_t pages() const { return pages_; }
    // The last report's pages, and pages a second over the runs' `seconds`.
    void count(benchmark::State& state, double seconds) const {
        state.counters["pages"] = static_cast<double>(pages_);
        state.counters["pages/s"] =
            seconds > 0 ? static_cast<double>(pages_ * state.iterations()) / seconds : 0;
    }

  private:
    std::size_t pages_ = 0;
};

}  // namespace herd
