// The five query runners: each a small window with a progress bar and no
// buttons that runs its query once it has opened, a portion of animals on
// each timer event so other windows stay usable, and closes itself.
#include <chrono>

#include "dictionary/Vlk01.h"
#include "platform/classlib/ProcessWindow.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/classlib/WindowUse.h"
#include "queries/Queries.h"
#include "queries/QueryEngine.h"

namespace vlk06 {

namespace {

using classlib::ControlType;
using classlib::Level;

class QueryRunnerWindow : public classlib::WindowManager {
  public:
    explicit QueryRunnerWindow(const QueryRunnerDesign& design)
        : WindowManager(std::string(design.procedure), std::string(design.title)), run_(design) {
        progress_ = window.add(ControlType::Progress, "?LOC:PERCENT");
        window.setUse(progress_, classlib::UseBinding::of(percent_));
        window.setTimer(timer_);
    }

    void OpenFiles() override {
        for (int file : queryRunnerFiles()) dict::relate(file).Open();
    }
    void CloseFiles() override {
        for (int file : queryRunnerFiles()) dict::relate(file).Close();
    }

    Level TakeEvent() override {
        if (window.event() == classlib::Event::Timer && !done_) takePortion();
        return WindowManager::TakeEvent();
    }

    // A run cannot be cancelled: asked to close, the window completes the run first.
    Level TakeCloseEvent() override {
        while (!done_) takePortion();
        return WindowManager::TakeCloseEvent();
    }

  private:
    void takePortion() {
        const auto started = std::chrono::steady_clock::now();
        if (!started_) {
            started_ = true;
            run_.start();
        }
        const bool more = run_.portion(animals_);
        percent_ = run_.percent();
        window.display(progress_);
        if (more) {
            animals_ = classlib::nextPortion(animals_, std::chrono::steady_clock::now() - started,
                                             portionHundredths_, 2000);
            return;
        }
        done_ = true;
        run_.finish();
        CloseWith(classlib::RequestCompleted);
    }

    QueryRun run_;
    int progress_ = 0;
    int percent_ = 0;
    int animals_ = 10;
    bool started_ = false;
    bool done_ = false;
    static constexpr int timer_ = 1;
    // Each portion ends with a commit whose flush to disk takes 10 to 30 ms on
    // a busy machine: portions sized to the timer's 10 ms shrank to one animal
    // each and the flushes took over half of a run. A tenth of a second a
    // portion keeps the window answering and the flushes a small part of it.
    static constexpr int portionHundredths_ = 10;
};

}  // namespace

void runQuery(QueryRunnerKind kind) {
    QueryRunnerWindow window(queryRunnerDesign(kind));
    window.Run();
}

void QueryMainDataFiles() { runQuery(QueryRunnerKind::Main); }
void QueryCalvDataFiles() { runQuery(QueryRunnerKind::Calving); }
void QueryAIDataFiles() { runQuery(QueryRunnerKind::Breeding); }
void QueryVetDataFiles() { runQuery(QueryRunnerKind::Veterinary); }
void QueryBigFileSet() { runQuery(QueryRunnerKind::Big); }

}  // namespace vlk06
