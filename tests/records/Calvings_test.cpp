// The calving hub and form: the lists with the age or inter-calving period of
// each calving, a delete that removes a calving with its calves and works the
// cow's summaries out again in one transaction; the form's primed calving
// reserved at once and removed again by Cancel or the close box, OK carrying
// a new lactation into the cow and her weighing, the calf rows, and the sire
// proposal.
#include <gtest/gtest.h>

#include "platform/classlib/GraphPrint.h"
#include "platform/runtime/Picture.h"
#include "records/Vlk05.h"
#include "shared/HerdCalculations.h"
#include "tests/records/RecordsTest.h"

namespace {

using namespace dict;
using classlib::Window;
using recordstest::RecordsTest;

// Seeds cows, calvings, calves and services straight into the files, then works the hub, the form
// and the graphs through the host. Results are checked on disk as well as on screen, because a
// calving also changes the cow's own record.
class CalvingsTest : public RecordsTest {
  protected:
    void SetUp() override {
        RecordsTest::SetUp();
        seedCodes();
        // The sire proposal counts back by these 279 days from the calving date to a breeding
        // date.
        add(file::ZTS01, {{"S01:GESTATIONDAYS", "279"}});
        add(file::ZKS21, {{"CS21:IDMETHOD", "T"}, {"CS21:DESCRIPTION", "Tag"}});
    }
    static void calving(std::uint32_t number, std::uint32_t cow, std::uint16_t lactation, std::int32_t date,
                        std::uint16_t interval = 0) {
        add(file::ZTC15, {{"C15:CALVINGNUMBER", std::to_string(number)},
                          {"C15:ANIMALNUMBER", std::to_string(cow)},
                          {"C15:LACTNUMBER", std::to_string(lactation)},
                          {"C15:CALVINGDATE", std::to_string(date)},
                          {"C15:INTERCALVINGPERIOD", std::to_string(interval)}});
    }
    static void calf(std::uint32_t calving, const char* code) {
        add(file::ZTC16,
            {{"C16:CALVINGNUMBER", std::to_string(calving)}, {"C16:CALFCODE", code}, {"C16:SEX", "2"}});
    }
    // A single insemination has the same in and out date; a bull running with the cow has a span
    // between them and is passed as type 2.
    static void service(std::uint32_t cow, std::uint16_t lactation, std::int32_t in, std::int32_t out,
                        std::uint32_t sire, int type = 3) {
        add(file::ZTA10, {{"A10:ANIMALNUMBER", std::to_string(cow)},
                          {"A10:LACTNUMBER", std::to_string(lactation)},
                          {"A10:CYCLEDATE", std::to_string(in)},
                          {"A10:INSEMINATIONDATE", std::to_string(in)},
                          {"A10:BREEDINGOUTDATE", std::to_string(out)},
                          {"A10:TYPEOFCYCLE", std::to_string(type)},
                          {"A10:SIRENUMBER", std::to_string(sire)}});
    }
    // Opens the form as a caller would, with the cow's record loaded. A calving number is needed
    // when an existing calving is to be opened; 0 skips that fetch and suits a new one.
    Window& form(std::uint32_t cow, std::uint8_t request, std::uint32_t calvingNumber = 0) {
        // Captured by value, since the form goes on running after this function has returned.
        host_.start([=] {
            Access::ZTC10().UseFile();
            Access::ZTC10().ClearBuffer();
            C10().ANIMALNUMBER = cow;
            Access::ZTC10().Fetch(0);
            if (calvingNumber) {
                Access::ZTC15().UseFile();
                Access::ZTC15().ClearBuffer();
                C15().CALVINGNUMBER = calvingNumber;
                Access::ZTC15().Fetch(shared::keyIndex("C15:CALVINGNUMBERKEY"));
            }
            vlk05::EditCalvings(request);
        });
        return host_.window("Edit Calvings for");
    }
};

TEST_F(CalvingsTest, TheHubShowsAgeOrIntervalAndDeletesACalvingWithItsCalves) {
    cow(1, "K1");
    changeAnimal(1, [](ZTC10Record& c) {
        c.HISTORYANIMALCODE = "K1";
        c.DATEOFBIRTH = 70000;
        c.LACTATIONNUMBER = 2;
        c.LASTCALVINGDATE = 71100;
        c.BREEDINGSTATUS = 9;  // departed cows are listed too
    });
    // The first calving has no earlier one to measure from, so its row shows the cow's age, 730
    // days from 70000 to 70730. The second shows the interval, 71100 - 70730 = 370.
    calving(1, 1, 1, 70730);
    calving(2, 1, 2, 71100, 370);
    calf(2, "CALF2");
    Window& w = start(vlk05::Calvings, "Animal Calvings");
    EXPECT_EQ(shown(w, 0, "?LIST"), std::vector<std::string>{"K1"});
    EXPECT_EQ(shown(w, 4, "?LIST:2"), (std::vector<std::string>{shared::FCAGE(70000, 70730), "370"}));
    // The calf list follows the highlighted calving, and the delete below acts on this same row.
    host_.pick(w, "?LIST:2", 2);
    EXPECT_EQ(shown(w, 0, "?LIST:3"), std::vector<std::string>{"CALF2"});

    host.answer("No");
    host_.press(w, "?DELETE");
    EXPECT_EQ(column(file::ZTC15, "C15:CALVINGNUMBER").size(), 2u);
    host.answer("Yes");
    host_.press(w, "?DELETE");
    EXPECT_EQ(column(file::ZTC15, "C15:CALVINGNUMBER"), std::vector<std::string>{"1"});
    EXPECT_TRUE(column(file::ZTC16, "C16:CALFCODE").empty());
    // With calving 2 gone, the cow's summaries come from the calving that is left: lactation 1 on
    // day 70730.
    EXPECT_EQ(animalOnDisk(1).LACTATIONNUMBER, 1);
    EXPECT_EQ(animalOnDisk(1).LASTCALVINGDATE, 70730);
    host_.press(w, "?CLOSE");
}

TEST_F(CalvingsTest, ANewCalvingIsReservedAtOnceAndGoesAgainUnlessOk) {
    cow(1, "K1");
    bull(9, "B9");
    changeAnimal(1, [](ZTC10Record& c) {
        c.LACTATIONNUMBER = 1;
        c.LASTCALVINGDATE = 80000;
        c.EXPECTEDCALVINGDATE = 80400;
        c.LASTBREDSIRENUMBER = 9;
        c.LASTBREDNUMBER = 2;
        c.LASTMASS = 500;
        c.GROUPCODE = "G12";
        c.BREEDINGSTATUS = 1;
    });
    calving(5, 1, 1, 80000);  // her first calving: the form's closing works her lactation out from it
    // Cancel and the close box are separate ways out, and both have to remove the reserved row.
    for (bool closeBox : {false, true}) {
        Window& f = form(1, 1);
        // The second row is on disk while the form is still open, before anything is typed.
        EXPECT_EQ(column(file::ZTC15, "C15:ANIMALNUMBER"), (std::vector<std::string>{"1", "1"}));
        if (closeBox)
            host_.close(f);
        else
            host_.press(f, "?CANCEL");
        EXPECT_EQ(column(file::ZTC15, "C15:ANIMALNUMBER"), std::vector<std::string>{"1"}) << closeBox;
    }
    Window& f = form(1, 1);
    // The new calving is primed from the cow: lactation 1 + 1 = 2, and her expected calving date
    // as the calving date.
    EXPECT_EQ(host_.screen(f, "?C15:LACTNUMBER"), "2");
    EXPECT_EQ(host_.screen(f, "?C15:CALVINGDATE"), rt::format(80400, "@d17"));
    host_.type(f, "?C15:COWMASS", "480");
    host_.press(f, "?OK");
    EXPECT_FALSE(host_.isOpen("Edit Calvings for"));
    // The new calving takes sire 9 from the cow's last breeding; the seeded one had none and keeps
    // 0.
    EXPECT_EQ(column(file::ZTC15, "C15:SIRENUMBER"), (std::vector<std::string>{"0", "9"}));
    const ZTC10Record k1 = animalOnDisk(1);
    EXPECT_EQ(k1.LACTATIONNUMBER, 2);
    EXPECT_EQ(k1.LASTCALVINGDATE, 80400);
    // The calving ends the pregnancy, so the breeding status and last sire are reset.
    EXPECT_EQ(k1.BREEDINGSTATUS, 0);
    EXPECT_EQ(k1.LASTBREDSIRENUMBER, 0u);
    // The typed mass replaces the cow's last mass of 500 and is also stored as a weighing.
    EXPECT_EQ(k1.LASTMASS, 480);
    EXPECT_EQ(column(file::ZTM10, "M10:MASS"), std::vector<std::string>{"480"});
    // The cow's group is G12; the weighing holds its first two characters.
    EXPECT_EQ(column(file::ZTM10, "M10:GROUPCODE"), std::vector<std::string>{"G1"});
}

// Each cow is served on day 100 by EARLY and on day 150 by LATE. Day 385 less 279 gives 106, near
// the first service, so EARLY is named with day 106, not his service day. Day 390 is 240 days
// after the last service and 290 after the first, and neither bull fits. Day 430 is 280 days after
// the last service, and no message appears.
TEST_F(CalvingsTest, TheSireOfTheLikelyServiceIsProposed) {
    bull(8, "EARLY");
    bull(9, "LATE");
    bull(7, "RUNNER");
    struct Case {
        std::int32_t calved;
        std::vector<std::string> shown;
    } cases[] = {
        {385, {"The most likely candidate is Bull EARLY|Breeding date " + rt::format(106, "@d17")}},
        {390,
         {"The Calving date is 240 days after last breeding date ...|There are not any likely candidates"}},
        {430, {}},
    };
    const char* const codes[] = {"K1", "K2", "K3"};
    std::uint32_t number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calved);
        // The code is looked up before the number goes up: cow 1 gets codes[0], K1.
        cow(number + 1, codes[number]);
        ++number;
        changeAnimal(number, [&](ZTC10Record& k) { k.EXPECTEDCALVINGDATE = c.calved; });
        service(number, 0, 100, 100, 8);
        service(number, 0, 150, 150, 9);
        Window& f = form(number, 1);
        // Drops messages left from opening the form, so the check sees what typing the date
        // brought up.
        host.clear();
        host_.type(f, "?C15:CALVINGDATE", rt::format(c.calved, "@d17"));
        EXPECT_EQ(texts(), c.shown);
        host_.press(f, "?CANCEL");
    }
    // A bull with her from day 100 to 160: calvings from day 390 to 439 point to him.
    cow(10, "K10");
    service(10, 0, 100, 160, 7, 2);
    Window& f = form(10, 1);
    host.clear();
    // 420 - 279 = 141, a day inside the bull's stay, and that is the breeding date shown.
    host_.type(f, "?C15:CALVINGDATE", rt::format(420, "@d17"));
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0],
              "The most likely candidate is Bull RUNNER|Breeding date " + rt::format(141, "@d17"));
    host_.press(f, "?OK");
    // No sire was typed: OK stored the proposed bull. His is the one calving on file because the
    // three cancelled forms took theirs away.
    EXPECT_EQ(column(file::ZTC15, "C15:SIRENUMBER"), std::vector<std::string>{"7"});
}

TEST_F(CalvingsTest, TheProgenyBornMakeTheirCalfRowsOnce) {
    // The calf rows take their year letter from the breed, so the cow below is given this breed.
    add(file::ZTB10, {{"B10:BREEDCODE", "BR"}, {"B10:YEARLETTER", "2024"}});
    cow(1, "K1");
    changeAnimal(1, [](ZTC10Record& c) { c.BREEDCODE = "BR"; });
    Window& f = form(1, 1);
    host_.type(f, "?LOC:GROUPCODE", "");
    // Zero calves make no rows and do not use up the one time that rows are made.
    host_.type(f, "?C15:NUMBEROFCALVES", "0");
    EXPECT_TRUE(host_.rows(f, "?LIST").empty());
    host_.type(f, "?C15:NUMBEROFCALVES", "2");
    // Cancelling the calf's form leaves both new rows in the list.
    host_.press(host_.window("Edit Calf Records for"), "?CANCEL");  // opened on the first calf
    EXPECT_EQ(shown(f, 5, "?LIST"), (std::vector<std::string>{"2024", "2024"}));
    EXPECT_EQ(shown(f, 1, "?LIST"), (std::vector<std::string>{"1", "1"}));
    host_.type(f, "?C15:NUMBEROFCALVES", "3");  // only once
    EXPECT_EQ(host_.rows(f, "?LIST").size(), 2u);
    host_.press(f, "?OK");
    // The stored birth status is 2, in line with the two rows made, although 3 was typed last.
    EXPECT_EQ(column(file::ZTC15, "C15:BIRTHSTATUS"), std::vector<std::string>{"2"});
    EXPECT_EQ(column(file::ZTC16, "C16:SEX").size(), 2u);
}

// The cases sit on both sides of each band's edge. An upper limit belongs to its band: 330 falls
// in the first, 331 and 400 in the second, 401 and 450 in the third, 451 in the last. Cow 7 has no
// expected date and cow 8 has departed with status 9, so neither is counted.
TEST_F(CalvingsTest, TheGraphsCountTheLiveHerdByIntervalBandAndMonth) {
    const std::int32_t calved = rt::dayNumber(2024, 1, 10);
    struct Case {
        std::uint32_t number;
        int days;  // expected calving after the last; 0 none
        std::uint16_t status;
    } cases[] = {{1, 330, 0}, {2, 331, 0}, {3, 400, 0}, {4, 401, 1},
                 {5, 450, 1}, {6, 451, 1}, {7, 0, 0},   {8, 500, 9}};
    // Animal numbers start at 1, so the first entry is a filler that keeps number and index equal.
    const char* const codes[] = {"", "A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8"};
    for (const Case& c : cases) {
        animal(c.number, codes[c.number]);
        changeAnimal(c.number, [&](ZTC10Record& a) {
            a.LASTCALVINGDATE = calved;
            a.EXPECTEDCALVINGDATE = c.days ? calved + c.days : 0;
            a.BREEDINGSTATUS = c.status;
        });
    }
    Window& w = start(vlk05::CyclesGraphs, "Cycle Graphs");
    const classlib::GraphData& bands = host_.graph(w, "?INSIGHT");
    EXPECT_EQ(bands.title, "Inter Calving Periods");
    EXPECT_EQ(bands.points, (std::vector<std::pair<std::string, double>>{
                                {"0 - 330", 1}, {"330-400", 2}, {"400-450", 2}, {"450 +", 1}}));
    const classlib::GraphData& months = host_.graph(w, "?INSIGHT:3");
    // Months without calvings still get a point, so index 11 is December whatever the data.
    ASSERT_EQ(months.points.size(), 12u);
    double total = 0;
    for (const auto& [month, count] : months.points) total += count;
    // Cows 1 to 6, the same six that the bands add up to: 1 + 2 + 2 + 1.
    EXPECT_EQ(total, 6);
    // Counted from 10 January 2024, a leap year, these are 5 and 6 December.
    EXPECT_EQ(months.points[11].second, 2);  // 330 and 331 days on fall in December
    host_.press(w, "?PRINT");  // both graphs together, on one page
    ASSERT_FALSE(classlib::notedGraphPrints().empty());
    EXPECT_EQ(classlib::notedGraphPrints().back(), "Inter Calving Periods | Calving Pattern");
    host_.press(w, "?CLOSE");
}

}  // namespace
