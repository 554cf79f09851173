// The calving-season results of a birth group: services, pregnancy checks,
// births and weaned animals at the edges of the season, from the group list's
// button; a second run gives the same figures.
#include <gtest/gtest.h>

#include "platform/classlib/Procedures.h"
#include "register/Vlk04.h"
#include "tests/codetables/CodeTableTest.h"

namespace {

using namespace dict;
using classlib::Window;
using codetabletest::CodeTableTest;
using Values = std::vector<std::string>;

// The season runs from S to E; with gestation G services count from S - G to E - G.
constexpr long S = 80000, E = 80100, G = 279;

class SeasonResultsTest : public CodeTableTest {
  protected:
    void SetUp() override {
        CodeTableTest::SetUp();
        classlib::registerProcedure("UpdateCalvingSeasonResults", vlk04::UpdateCalvingSeasonResults);
        add(file::ZTG10, {{"G10:GROUPCODE", "S1"},
                          {"G10:STARTINGDATE", std::to_string(S)},
                          {"G10:ENDINGDATE", std::to_string(E)},
                          {"G10:TOTALWEAN", "99"}});
    }
    void TearDown() override {
        classlib::unregisterProcedure("UpdateCalvingSeasonResults");
        CodeTableTest::TearDown();
    }
    static void cycle(int type, long insemination, long out = 0, long date = 0, const char* result = "") {
        add(file::ZTA10, {{"A10:ANIMALNUMBER", "1"},
                          {"A10:TYPEOFCYCLE", std::to_string(type)},
                          {"A10:INSEMINATIONDATE", std::to_string(insemination)},
                          {"A10:BREEDINGOUTDATE", std::to_string(out)},
                          {"A10:CYCLEDATE", std::to_string(date)},
                          {"A10:CICRESULT", result}});
    }
    static void calving(int number, long date, int calves) {
        add(file::ZTC15, {{"C15:CALVINGNUMBER", std::to_string(number)},
                          {"C15:CALVINGDATE", std::to_string(date)},
                          {"C15:NUMBEROFCALVES", std::to_string(calves)}});
    }
    static void animal(int number, const char* group, int status, long left = -1) {
        const std::string code = std::to_string(number * 11);
        add(file::ZTC10, {{"C10:ANIMALNUMBER", std::to_string(number)},
                          {"C10:ANIMALCODE", code},
                          {"C10:HISTORYANIMALCODE", code},
                          {"C10:GROUPCODE", group},
                          {"C10:BREEDINGSTATUS", std::to_string(status)},
                          {"C10:DATEOFBIRTH", std::to_string(S)}});
        if (left >= 0)
            add(file::ZTC90, {{"C90:ANIMALNUMBER", std::to_string(number)},
                              {"C90:LEFTHERDDATE", std::to_string(S + left)}});
    }
    // Runs the update from the group list and gives Bred, CiC, Births and Wean.
    Values update() {
        Window& w = start(vlk04::Groups, "Animal Birth Groups / Calving Seasons Files");
        EXPECT_TRUE(host_.enabled(w, "?UpdateSeason"));
        host_.press(w, "?UpdateSeason");
        EXPECT_FALSE(host_.isOpen("Updating Calving Season Results"));
        host_.press(w, "?Close");
        Values out;
        for (const char* field : {"G10:TOTALSERVES", "G10:TOTALPREGNANT", "G10:TOTALBIRTHS", "G10:TOTALWEAN"})
            out.push_back(column(file::ZTG10, field).at(0));
        return out;
    }
};

TEST_F(SeasonResultsTest, FiguresAtTheEdgesOfTheSeason) {
    add(file::ZTS01, {{"S01:GESTATIONDAYS", "0"}});  // taken as 279
    cycle(1, S - G);                                 // no out date: the insemination is the end
    cycle(5, E - G);                                 // the window's last day
    cycle(2, E - G + 1);                             // a day late
    cycle(3, S - G - 1);                             // a day early
    cycle(4, S - G, E - G);                          // out on the last day
    cycle(1, S - G, E - G + 1);                      // out a day late
    cycle(6, S);                                     // no service
    cycle(99, 0, 0, S, "J");                         // checks on S and E count
    cycle(99, 0, 0, E, "Y");
    cycle(99, 0, 0, S - 1, "J");  // the day before S does not
    cycle(99, 0, 0, S, "N");
    calving(1, S, 2);  // twins
    calving(2, E, 1);
    calving(3, E + 1, 1);
    calving(4, S - 1, 1);
    animal(1, "S1", 0);       // in the herd, whatever its age
    animal(2, "S1", 9, 161);  // left on day 161
    animal(3, "S1", 9, 160);  // left on day 160
    animal(4, "S1", 9);       // left, no departure record
    animal(5, "OTHER", 0);    // another group
    const Values expected{"3", "2", "3", "2"};
    EXPECT_EQ(update(), expected);
    EXPECT_EQ(update(), expected);  // from 0 again
}

TEST_F(SeasonResultsTest, TheSettingsGestationMovesTheServiceWindow) {
    add(file::ZTS01, {{"S01:GESTATIONDAYS", "290"}});
    cycle(1, S - 290);
    cycle(1, S - G);  // inside both windows
    cycle(1, E - G);  // outside with 290 days
    EXPECT_EQ(update()[0], "2");
}

}  // namespace
