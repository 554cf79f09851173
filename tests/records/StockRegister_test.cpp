// The stock register as at a date: which animals each class counts (calved,
// in calf, maiden, age limits, departures, born after the date, recipients),
// one animal in several classes, the values and totals; a class deleted
// meanwhile gets all four values 0; an update whose commit cannot end keeps
// the rows; Print only while the report is there.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/classlib/Procedures.h"
#include "platform/runtime/Picture.h"
#include "records/Vlk05.h"
#include "tests/records/RecordsTest.h"

namespace {

using namespace dict;
using classlib::Window;
using recordstest::RecordsTest;
using Values = std::vector<std::string>;

constexpr const char* kTitle = "Calculate the Stock Register";
constexpr std::int32_t kAsAt = 80000;

class StockRegisterTest : public RecordsTest {
  protected:
    void SetUp() override {
        RecordsTest::SetUp();
        rt::fixNow(kAsAt + 100);
        // Description, type, sex, status, lowest, highest, tax, management, LSU.
        stockClass("Bulls", 2, 2, 0, 0, 0, "10", "5", "1.5");
        stockClass("Bulls too young", 2, 2, 0, 5, 0);
        stockClass("Cows in calf", 1, 1, 1, 0, 0);
        stockClass("Cows", 1, 1, 0, 0, 0, "100", "50", "1");
        stockClass("Heifers", 3, 1, 0, 0, 0);
        stockClass("Heifers in calf", 3, 1, 1, 0, 0);
        stockClass("Other females", 4, 1, 0, 0, 0);
    }
    static void stockClass(const char* name, int type, int sex, int status, int lowest, int highest,
                           const char* tax = "0", const char* management = "0", const char* lsu = "0") {
        add(file::ZTR10, {{"R10:DESCRIPTION", name},
                          {"R10:ANIMALTYPE", std::to_string(type)},
                          {"R10:SEX", std::to_string(sex)},
                          {"R10:PREGNANCYSTATUS", std::to_string(status)},
                          {"R10:MINIMUMAGEDAYS", std::to_string(lowest)},
                          {"R10:MAXIMUMAGEDAYS", std::to_string(highest)},
                          {"R10:TAXVALUE", tax},
                          {"R10:MANAGEMENTVALUE", management},
                          {"R10:LSU", lsu}});
    }
    static void calving(std::uint32_t cow, std::int32_t date) {
        add(file::ZTC15, {{"C15:ANIMALNUMBER", std::to_string(cow)}, {"C15:CALVINGDATE", std::to_string(date)}});
    }
    static void departed(std::uint32_t number, std::int32_t left) {
        changeAnimal(number, [](ZTC10Record& c) { c.BREEDINGSTATUS = 9; });
        add(file::ZTC90, {{"C90:ANIMALNUMBER", std::to_string(number)}, {"C90:LEFTHERDDATE", std::to_string(left)}});
    }
    // The window on a thread of its own; the rows it leaves in that thread's
    // work file are counted when it returns.
    Window& startWindow() {
        return start(vlk05::StockRegister, kTitle, 0, {},
                     [this] { rowsLeft = column(file::ZTW50, "W50:DESCRIPTION").size(); });
    }
    std::size_t rowsLeft = 99;
    // The shown rows as "description count LSU tax management".
    Values rows(Window& w) {
        Values out;
        for (const auto& row : host_.rows(w, "?Browse:1")) {
            std::string line;
            for (const std::string& cell : row) {
                if (!line.empty()) line += '|';
                line += rt::clip(cell);
            }
            out.push_back(line);
        }
        return out;
    }
};

TEST_F(StockRegisterTest, EachClassCountsItsAnimalsAsAtTheDate) {
    animal(1, "K1", kAsAt - 2000);  // calved on the date itself: calved and in calf
    calving(1, kAsAt);
    animal(2, "K2", kAsAt - 2000);  // calved before: calved, not in calf
    calving(2, kAsAt - 100);
    animal(3, "V3", kAsAt - 600);  // maiden heifer
    // A maiden recorded in calf within a gestation before today: in calf for a
    // heifer class only, having no calving of her own.
    animal(4, "V4", kAsAt - 600);
    changeAnimal(4, [](ZTC10Record& c) { c.EXPECTEDCALVINGDATE = kAsAt + 200; });
    animal(10, "B10", kAsAt - 300, 2);
    animal(11, "B11", kAsAt - 300, 2);  // left on the date: gone
    departed(11, kAsAt);
    animal(12, "B12", kAsAt - 300, 2);  // left the day after: still there
    departed(12, kAsAt + 1);
    animal(13, "B13", kAsAt - 300, 2);  // a non-herd animal belongs nowhere
    changeAnimal(13, [](ZTC10Record& c) { c.ANIMALCLASS = 100; });
    animal(14, "B14", kAsAt + 1, 2);  // born after the date
    animal(15, "B15", kAsAt, 2);      // born on it: 0 months old
    animal(16, "B16", kAsAt - 300, 3);

    Window& w = startWindow();
    EXPECT_EQ(host_.screen(w, "?LOC:DATE"), rt::format(kAsAt + 100, "@d17"));
    EXPECT_EQ(shown(w, 1), (Values{"0", "0", "0", "0", "0", "0", "0"}));  // zero counts until Update
    host_.type(w, "?LOC:DATE", rt::format(kAsAt, "@d17"));
    host_.press(w, "?Update");
    EXPECT_EQ(texts(), Values{});
    // Description order; no settings record: a gestation of 279 days.
    EXPECT_EQ(rows(w), (Values{"Bulls|3|4.50|30.00|15.00", "Bulls too young|0|||", "Cows|2|2.00|200.00|100.00",
                               "Cows in calf|1|||", "Heifers|2|||", "Heifers in calf|1|||",
                               "Other females|3|||"}));
    EXPECT_EQ(host_.screen(w, "?LOC:TOTALCOUNT"), "12");
    EXPECT_EQ(host_.screen(w, "?LOC:TOTALLSU"), "6.50");
    EXPECT_EQ(host_.screen(w, "?LOC:TOTALTAXVALUE"), "230.00");
    EXPECT_EQ(host_.screen(w, "?LOC:TOTALMANAGEMENT"), "115.00");

    host_.press(w, "?Close");
    EXPECT_FALSE(host_.isOpen(kTitle));
    EXPECT_EQ(rowsLeft, 0u);
}

TEST_F(StockRegisterTest, AClassDeletedMeanwhileKeepsItsRowWithNothingInIt) {
    animal(2, "K2", kAsAt - 2000);
    calving(2, kAsAt - 100);
    Window& w = startWindow();
    host_.press(w, "?Update");
    EXPECT_EQ(rows(w)[2], "Cows|1|1.00|100.00|50.00");

    Access::ZTR10().Open();
    Access::ZTR10().ClearBuffer();
    R10().DESCRIPTION = "Cows";
    ASSERT_EQ(Access::ZTR10().Fetch(shared::keyIndex("R10:DESCRIPTIONKEY")), 0);
    ASSERT_EQ(Access::ZTR10().DeleteRecord(), 0);
    Access::ZTR10().Close();
    stockClass("A new class", 4, 1, 0, 0, 0);
    host_.press(w, "?Update");
    const Values after = rows(w);
    EXPECT_EQ(after.size(), 7u);  // the new class waits for the window to open again
    EXPECT_EQ(after[2], "Cows|0|||");
    EXPECT_EQ(after[6], "Other females|1|||");
    host_.press(w, "?Close");
}

// Another program reading the window's work list keeps the update's commit
// from ending: the rows stay as they were, the user is told, and a second
// update works.
TEST_F(StockRegisterTest, ACommitThatCannotEndKeepsTheRowsAndIsShown) {
    animal(2, "K2", kAsAt - 2000);
    calving(2, kAsAt - 100);
    Window& w = startWindow();
    std::string list;  // the work list of the window's thread
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        if (entry.path().stem().string().rfind("ZtW50_T", 0) == 0 && entry.path().extension() == ".tps")
            list = entry.path().stem().string();
    ASSERT_FALSE(list.empty());
    {
        const auto reader = readerOf(list);
        host_.press(w, "?Update");
    }
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0].rfind("Transaction Error - ", 0), 0u);
    EXPECT_EQ(rows(w)[2], "Cows|0|||");
    host_.press(w, "?Update");
    EXPECT_EQ(rows(w)[2], "Cows|1|1.00|100.00|50.00");
    host_.press(w, "?Close");
}

TEST_F(StockRegisterTest, PrintHandsTheReportTheDateShownWithoutRecounting) {
    Window& w = startWindow();
    EXPECT_FALSE(host_.enabled(w, "?Print"));
    std::vector<std::int32_t> printed;
    classlib::registerProcedure<void(std::int32_t)>("PrintStockRegister",
                                                   [&printed](std::int32_t date) { printed.push_back(date); });
    host_.type(w, "?LOC:DATE", rt::format(kAsAt - 5, "@d17"));
    ASSERT_TRUE(host_.enabled(w, "?Print"));
    host_.press(w, "?Print");
    classlib::unregisterProcedure("PrintStockRegister");
    EXPECT_EQ(printed, std::vector<std::int32_t>{kAsAt - 5});
    EXPECT_EQ(shown(w, 1), (Values{"0", "0", "0", "0", "0", "0", "0"}));
    host_.press(w, "?Close");
}

}  // namespace
