// A process window working through a long view on screen: its thermometer
// and percentage move as it goes, another thread's window stays usable
// between its portions, and its Cancel button ends it.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>

#include "QtTesting.h"
#include "platform/classlib/ProcessWindow.h"
#include "platform/classlib/ViewTable.h"

using namespace classlib;

namespace {

// Adds the bound field of each record to the caller's sum. Both are held by reference, so the
// variables must outlive the run, and sum_ is never reset here: a second run adds to whatever the
// first left.
class Summing : public ProcessWindow {
public:
    Summing(ViewSource& source, long& number, std::uint64_t total, long& sum)
        : ProcessWindow("Summing", source, total), number_(number), sum_(sum) {}
    Level TakeRecord() override {
        sum_ += number_;
        return Level::Benign;
    }

private:
    long& number_;
    long& sum_;
};

// Stands in for the user's other work: a press is counted before the base class handles the event.
class Pressing : public WindowManager {
public:
    Pressing() : WindowManager("Pressing", "Pressing") {
        button = window.add(ControlType::Button, "?Press", "&Press");
        SetCloseControl(window.add(ControlType::Button, "?Close", "&Close"));
    }
    Level TakeAccepted() override {
        if (window.field() == button) ++presses;
        return WindowManager::TakeAccepted();
    }
    int button = 0;
    int presses = 0;
};

using QtProcess = qttest::HostFixture;

TEST_F(QtProcess, ShowsItsProgressAndLeavesOtherWindowsUsable) {
    long number = 0;
    ViewTable table({UseBinding::of(number)});
    constexpr int kRows = 40'000;
    // The values cycle 1 to 6 and then 0, so seven rows add 21. The 40,000 rows make 5,714 full
    // cycles plus 1 and 2, a sum of 119,997.
    for (int n = 1; n <= kRows; ++n) table.append({std::to_string(n % 7)});
    long sum = 0;
    // Zero means still running: the waits below end once Run() has returned a nonzero response.
    int response = 0;
    // Points at a window on the other procedure's stack, so it is valid only until that Run()
    // returns.
    Pressing* pressing = nullptr;
    host.start([&] {
        Pressing w;
        pressing = &w;
        w.Run();
        pressing = nullptr;
    });
    Window& other = window("Pressing");
    host.start([&] {
        Summing process(table, number, kRows, sum);
        response = process.Run();
    });
    Window& progress = window("Progress");
    auto* thermometer = qobject_cast<QProgressBar*>(widget(progress, "?Progress:Thermometer"));
    ASSERT_NE(thermometer, nullptr);

    // Between portions the other window takes clicks.
    ASSERT_TRUE(host.waitUntil([&] { return thermometer->value() > 0; }, std::chrono::seconds(20)));
    click(other, "?Press");
    EXPECT_EQ(pressing->presses, 1);
    ASSERT_TRUE(host.waitUntil([&] { return response != 0; }, std::chrono::seconds(60)));
    EXPECT_EQ(response, RequestCompleted);
    long expected = 0;
    for (int n = 1; n <= kRows; ++n) expected += n % 7;
    EXPECT_EQ(sum, expected);

    // Cancel ends a second run between portions.
    sum = 0;
    // Without this reset the wait below would end at once on the first run's response.
    response = 0;
    host.start([&] {
        Summing process(table, number, kRows, sum);
        response = process.Run();
    });
    Window& again = window("Progress");
    click(again, "?Progress:Cancel");
    ASSERT_TRUE(host.waitUntil([&] { return response != 0; }, std::chrono::seconds(20)));
    EXPECT_EQ(response, RequestCancelled);
    // Falling short of the full sum shows that records were left unread when Cancel took effect.
    EXPECT_LT(sum, expected);
    click(other, "?Close");
}

}  // namespace
