// The process window works in portions on its timer and lets other threads run.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/ProcessWindow.h"
#include "platform/classlib/ViewTable.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/FixedString.h"

using namespace classlib;

namespace {

// Adds up the variable the table is bound to. The process window loads a record into that variable
// before each TakeRecord(), so the sum shows whether a record was missed or taken twice. Both
// references must outlive the run.
struct Counted : ProcessWindow {
    Counted(ViewSource& source, std::uint64_t total, long& value, std::uint64_t& sum)
        : ProcessWindow("CountAnimals", source, total), value_(value), sum_(sum) {}
    Level TakeRecord() override {
        sum_ += static_cast<std::uint64_t>(value_);
        return Level::Benign;
    }
    long& value_;
    std::uint64_t& sum_;
};

struct ProcessFixture : ::testing::Test {
    HeadlessHost host;
    long value = 0;
    // The binding refers to `value`, which is therefore declared before the table.
    ViewTable table{{UseBinding::of(value)}};
    std::uint64_t sum = 0;
    int response = 0;
    std::uint64_t processed = 0;
    ProcessFixture() {
        for (int i = 1; i <= 10000; ++i) table.append({std::to_string(i)});
        table.setOrder({{0, false}});
    }
    // The process object lives on the logical thread and is gone when the body ends, so its
    // results are copied into the fixture straight after Run().
    void start() {
        host.start([this] {
            Counted p(table, table.size(), value, sum);
            p.Run();
            response = GlobalResponse();
            processed = p.RecordsProcessed();
        });
    }
};

}  // namespace

TEST_F(ProcessFixture, WorksThroughEveryRecordInPortionsWhileOtherWindowsStayUsable) {
    std::string typed;
    // A second window on a thread of its own; typing into it later shows that the process gives up
    // control between portions.
    host.start([&typed] {
        WindowManager other("Other", "Other Window");
        const int entry = other.window.add(ControlType::Entry, "?Name");
        other.window.setUse(entry, UseBinding::of(typed));
        other.Run();
    });
    start();
    Window& progress = host.window("Progress...");
    host.advance(std::chrono::milliseconds(100));
    EXPECT_TRUE(host.isOpen("Progress..."));  // not all in one go
    const std::string shown = progress.control("?Progress:PctText").text;
    EXPECT_TRUE(shown.ends_with("% Complete")) << shown;
    host.type(host.window("Other Window"), "?Name", "between portions");
    EXPECT_EQ(typed, "between portions");
    // The limit of 1000 steps makes a process that never ends fail the next check instead of
    // hanging the test.
    for (int i = 0; i < 1000 && host.isOpen("Progress..."); ++i) host.advance(std::chrono::milliseconds(100));
    EXPECT_FALSE(host.isOpen("Progress..."));
    EXPECT_EQ(response, RequestCompleted);
    EXPECT_EQ(processed, 10000u);
    // 1 + 2 + ... + 10000 = 50005000; a record left out or repeated would change it.
    EXPECT_EQ(sum, 10000ull * 10001 / 2);  // every record exactly once
    host.close(host.window("Other Window"));
}

TEST_F(ProcessFixture, CancelIsSeenBetweenPortions) {
    start();
    // The time has to be long enough for the window to open and too short for all 10000 records,
    // or there would be nothing left to cancel.
    host.advance(std::chrono::milliseconds(200));
    host.press(host.window("Progress..."), "?Progress:Cancel");
    EXPECT_FALSE(host.isOpen("Progress..."));
    EXPECT_EQ(response, RequestCancelled);
    EXPECT_LT(processed, 10000u);
}

TEST(ProcessSteps, ProgressFollowsTheKeyByTextOrNumberStep) {
    HeadlessHost host;
    rt::FixedString<6> code;
    long number = 0;
    ViewTable table{{UseBinding::of(code), UseBinding::of(number)}};
    // Twenty rows for each of 36 leading characters: i = 45 gives 45 / 20 = 2 and 45 % 20 = 5, so
    // code "25" with number 45.
    for (int i = 0; i < 36 * 20; ++i) {
        std::string c(1, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[i / 20]);
        c += std::to_string(i % 20);
        table.append({c, std::to_string(i)});
    }
    // Step 0 sorts and measures by the code, step 1 by the number; the sort column and the step
    // have to be the same one.
    for (int step : {0, 1}) {
        table.setOrder({{step, false}});
        std::vector<int> seen;
        struct Watch : ProcessWindow {
            std::vector<int>& seen;
            // The total is passed as 0, so progress has to come from the key step and not from a
            // record count.
            Watch(ViewSource& s, std::vector<int>& v) : ProcessWindow("Steps", s, 0), seen(v) {}
            Level TakeRecord() override {
                seen.push_back(Percent());
                return Level::Benign;
            }
        };
        host.start([&] {
            Watch p(table, seen);
            // 720 rows at 36 a cycle make 20 portions, and fixing both values keeps the cycle size
            // constant.
            p.RecordsPerCycle = 36;
            p.MaxRecordsPerCycle = 36;
            if (step == 0) p.SetTextStep(0);
            else p.SetNumberStep(1, 0, 36 * 20);
            p.Run();
        });
        for (int i = 0; i < 100 && host.isOpen("Progress..."); ++i) host.advance(std::chrono::milliseconds(100));
        ASSERT_EQ(seen.size(), 720u);
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        // Row 360 has number 360 of 720. By code it is the first with "I", the character at
        // position 18 of 36. Both are half way.
        EXPECT_NEAR(seen[360], 50, 3);  // half way through the key, half way on the thermometer
        EXPECT_GE(seen.back(), 94);
    }
}
