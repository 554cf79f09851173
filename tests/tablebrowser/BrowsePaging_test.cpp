// The browse window's hidden PgDn button: a timed walk through the list a
// page at a time, and the Active button beside it.
#include <chrono>
#include <tuple>

#include "platform/classlib/WindowEvents.h"
#include "tablebrowser/classes/PagingTimer.h"
#include "tablebrowser/tool/RegisterDictionary.h"
#include "tablebrowser/tool/TableBrowserLinks.h"
#include "tests/tablebrowser/TableBrowserFixture.h"

namespace tablebrowser {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(PagingTimer, PagesAreTheRecordsOverTheVisibleRowsPlusOneAndTheWalkIsTimedOnItsClock) {
    // records, visible rows, pages; a list not laid out yet counts as one row.
    for (const auto& [records, rows, pages] :
         {std::tuple{0, 12, 1}, {11, 12, 1}, {12, 12, 2}, {25, 12, 3}, {3, 0, 4}, {-1, 5, 1}}) {
        SCOPED_TRACE(std::to_string(records) + " records, " + std::to_string(rows) + " rows");
        PagingTimer timer;
        milliseconds now{5'000};
        timer.clock = [&] { return now; };
        int counted = 0;
        const auto count = [&] {
            ++counted;
            return static_cast<std::int64_t>(records);
        };
        int pagedDown = 0;
        while (timer.press(count, rows)) {
            ++pagedDown;
            now += seconds(1);
            ASSERT_LE(pagedDown, 100);
        }
        EXPECT_EQ(pages, pagedDown);
        EXPECT_EQ(1, counted);  // counted once a walk
        EXPECT_EQ("Time taken: 0:00:0" + std::to_string(pages) + "|Records: " +
                      std::to_string(std::max(records, 0)) + "|Pages: " + std::to_string(pages),
                  timer.report());
    }

    // Hours, minutes and seconds; the next press starts a new walk.
    PagingTimer timer;
    milliseconds now{0};
    timer.clock = [&] { return now; };
    const auto count = [] { return std::int64_t{5}; };
    EXPECT_TRUE(timer.press(count, 10));
    now = seconds(3725);
    EXPECT_FALSE(timer.press(count, 10));
    EXPECT_EQ("Time taken: 1:02:05|Records: 5|Pages: 1", timer.report());
    EXPECT_TRUE(timer.press(count, 10));
    now += seconds(59);
    EXPECT_FALSE(timer.press(count, 10));
    EXPECT_EQ("Time taken: 0:00:59|Records: 5|Pages: 1", timer.report());
}

class BrowsePagingTest : public TableBrowserTest {
  protected:
    void SetUp() override {
        TableBrowserTest::SetUp();
        dictionary.SETFILEDEFQ(files);
        RegisterDictionary(dictionary);
        browsers = prepareBrowseObjects(dictionary, list, nullptr);
        for (unsigned number = 1; number <= 7; ++number) {
            dict::Access::ZTC10().ClearBuffer();
            dict::C10().ANIMALNUMBER = number;
            ASSERT_EQ(0, dict::Access::ZTC10().Insert());
        }
    }
    ZEDUZIRIDAZIVA& browser(const char* label) { return *browsers.at(dict::indexOf(*dict::findFile(label))); }

    FileDefQueue files;
    PRODICTIONARYCLASS dictionary;
    BrowserListQueue list;
    BrowseObjects browsers;
    classlib::HeadlessHost windows;
};

TEST_F(BrowsePagingTest, TheHiddenPgDnButtonPagesThroughTheWholeListAndSaysHowLongItTook) {
    windows.setVisibleRows(3);
    windows.start([this] { browser("ZTC10").BROWSE(); });
    classlib::Window& animals = windows.window("ZtC10");
    EXPECT_FALSE(windows.visible(animals, "?PGDNBUTTON"));
    EXPECT_TRUE(windows.visible(animals, "?ACTIVEBUTTON"));
    // The Active button only shows: pressing it changes nothing.
    windows.press(animals, "?ACTIVEBUTTON");
    EXPECT_TRUE(host.shown().empty());
    EXPECT_EQ(1, windows.selection(animals, "?LIST"));

    // 7 records in rows of 3: three pages, paged down to the last row, on a
    // clock that stands still while the walk runs.
    for (int walk = 0; walk < 2; ++walk) {
        host.clear();
        animals.post(classlib::Event::Accepted, animals.control("?PGDNBUTTON").id);
        windows.settle();
        ASSERT_EQ(1u, host.shown().size());
        EXPECT_EQ("Time taken: 0:00:00|Records: 7|Pages: 3", host.shown()[0].box.text);
        EXPECT_EQ("7", windows.row(animals, "?LIST", windows.selection(animals, "?LIST")).at(0));
    }
    windows.close(animals);
}

TEST_F(BrowsePagingTest, InAfrikaansThePagingReportIsTranslated) {
    AfrikaansWindows afrikaans(folder_);
    windows.setVisibleRows(10);
    windows.start([this] { browser("ZTC10").BROWSE(); });
    classlib::Window& animals = windows.window("ZtC10");
    animals.post(classlib::Event::Accepted, animals.control("?PGDNBUTTON").id);
    windows.settle();
    ASSERT_EQ(1u, host.shown().size());
    EXPECT_EQ("Tyd geneem: 0:00:00|Rekords: 7|Bladsye: 1", host.shown()[0].box.text);
    windows.close(animals);
}

}  // namespace
}  // namespace tablebrowser
