// The sire evaluation through the headless host: the results of the phase
// highlighted in the phase list for a table of date ranges, exact corrected
// masses averaged once, own or official indexes, calves, sires and phases
// that are not on file, and the missing ending date.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/Date.h"
#include "platform/runtime/Picture.h"
#include "tests/codetables/CodeTableTest.h"
#include "worktools/Vlk06.h"

namespace {

using classlib::Window;
using codetabletest::Fields;
using Rows = std::vector<std::string>;

const std::int32_t kFirst = static_cast<std::int32_t>(rt::dayNumber(std::chrono::year{2020} / 3 / 1));
const std::int32_t kSecond = kFirst + 30, kThird = kFirst + 60;

class SireEvaluationsTest : public codetabletest::CodeTableTest {
  protected:
    void SetUp() override {
        CodeTableTest::SetUp();
        dict::names::W50 = (folder_ / "ZtW50").string();
        for (const Fields& phase : {Fields{{"CS40:PHASENUMBER", "1"}, {"CS40:DESCRIPTION", "Pre-wean"},
                                           {"CS40:MEASUREDAYS", "200"}},
                                    Fields{{"CS40:PHASENUMBER", "2"}, {"CS40:DESCRIPTION", "Wean"},
                                           {"CS40:MEASUREDAYS", "400"}}})
            add(dict::file::ZKS40, phase);
        dict::Access::ZTC10().Open();
        animal(100, "SIREA", 0, 2);
        animal(101, "SIREB", 0, 2);
        animal(50, "DAM", 0, 1);
        animal(1, "CALF1");
        animal(2, "CALF2");
        animal(3, "CALF3");
        animal(4, "CALF4");
        dict::Access::ZTC10().Close();
        // Lactation 1, first date: two calves by SIREA. Corrected masses
        // (229-30)/160x200+30 = 278.75 and (240-41)/160x200+41 = 289.75:
        // averaged exactly 284 (one by one, fractions dropped, it was 283).
        calving(1, 1, kFirst, {{"CALF1", 30}, {"CALF2", 41}});
        phaseRecord(1, 100, 1, 229, 160, 100, 0);
        phaseRecord(2, 100, 1, 240, 160, 0, 105);
        // Lactation 2, second date: SIREB's record has no days of age (no
        // corrected mass); SIREA's phase-2 record counts, its record of a
        // phase that is not on file adds no corrected mass.
        calving(2, 2, kSecond, {{"CALF3", 0}, {"NOTANANIMAL", 35}});
        phaseRecord(3, 101, 1, 300, 0, 0, 0);
        phaseRecord(3, 100, 2, 400, 300, 0, 0);
        phaseRecord(3, 100, 9, 500, 400, 0, 0);
        // Third date: a sire that is not in the register gets no row.
        calving(3, 3, kThird, {{"CALF4", 33}});
        phaseRecord(4, 999, 1, 250, 200, 90, 90);
        // A calving without a date is never evaluated.
        calving(4, 1, 0, {{"CALF1", 30}});
    }

    static void calving(std::uint32_t number, std::uint16_t lactation, std::int32_t date,
                        const std::vector<std::pair<const char*, int>>& calves) {
        add(dict::file::ZTC15, {{"C15:CALVINGNUMBER", std::to_string(number)},
                                {"C15:ANIMALNUMBER", "50"},
                                {"C15:LACTNUMBER", std::to_string(lactation)},
                                {"C15:CALVINGDATE", std::to_string(date)}});
        for (const auto& [code, birthMass] : calves)
            add(dict::file::ZTC16, {{"C16:CALVINGNUMBER", std::to_string(number)},
                                    {"C16:CALFCODE", code},
                                    {"C16:BIRTHMASS", std::to_string(birthMass)}});
    }
    static void phaseRecord(std::uint32_t animal, std::uint32_t sire, int phase, int mass, int days, int own,
                            int official) {
        add(dict::file::ZTP10, {{"P10:ANIMALNUMBER", std::to_string(animal)},
                                {"P10:SIRENUMBER", std::to_string(sire)},
                                {"P10:PHASENUMBER", std::to_string(phase)},
                                {"P10:MASS", std::to_string(mass)},
                                {"P10:MASSDAYS", std::to_string(days)},
                                {"P10:PHASEINDEX", std::to_string(own)},
                                {"P10:OFFICIALINDEX", std::to_string(official)}});
    }

    // Each result row as "sire|calving|birth|mass|index".
    Rows results(Window& w) {
        Rows out;
        for (const auto& row : host_.rows(w, "?LIST:2")) {
            std::string line;
            for (const std::string& cell : row) {
                if (!line.empty()) line += '|';
                line += rt::trim(cell);
            }
            out.push_back(line);
        }
        return out;
    }
    void evaluate(Window& w, std::int32_t start, std::int32_t end, bool own) {
        host_.type(w, "?LOC:STARTDATE", start ? rt::format(start, "@d17") : "");
        host_.type(w, "?LOC:ENDDATE", end ? rt::format(end, "@d17") : "");
        if ((host_.screen(w, "?LOC:OWNINDEXES") == "1") != own) host_.press(w, "?LOC:OWNINDEXES");
        host_.press(w, "?UPDATE");
    }
};

TEST_F(SireEvaluationsTest, ResultsOfTheHighlightedPhaseForEachRangeOfCalvings) {
    struct Case {
        std::int32_t start, end;
        bool own;
        Rows phase1, phase2;
    } cases[] = {
        // From the first dated calving; official indexes, non-zero ones only.
        {0, kThird, false, {"SIREA|1|35|284|105", "SIREB|2|0|0|0"}, {"SIREA|2|0|533|0"}},
        // Both ends inclusive; the program's own indexes.
        {kFirst, kFirst, true, {"SIREA|1|35|284|100"}, {}},
        {kSecond, kThird, false, {"SIREB|2|0|0|0"}, {"SIREA|2|0|533|0"}},
        {kFirst + 1, kSecond - 1, false, {}, {}},
        {kSecond, kFirst, false, {}, {}},
    };
    Window& w = start(vlk06::SireEvaluations, "Sire Evaluations");
    EXPECT_FALSE(host_.visible(w, "?LOC:PERCENT"));
    for (const Case& c : cases) {
        evaluate(w, c.start, c.end, c.own);
        EXPECT_FALSE(host_.visible(w, "?LOC:PERCENT"));
        host_.pick(w, "?LIST", 1);
        EXPECT_EQ(results(w), c.phase1) << c.start << ".." << c.end;
        host_.pick(w, "?LIST", 2);
        EXPECT_EQ(results(w), c.phase2) << c.start << ".." << c.end;
    }
    EXPECT_EQ(shown(w, 0, "?LIST"), (std::vector<std::string>{"Pre-wean", "Wean"}));
    EXPECT_TRUE(host.shown().empty());
    host_.press(w, "?CLOSE");
    EXPECT_FALSE(host_.isOpen("Sire Evaluations"));
}

TEST_F(SireEvaluationsTest, WithoutAnEndingDateNothingIsEvaluatedAndTheUserIsTold) {
    Window& w = start(vlk06::SireEvaluations, "Sire Evaluations");
    evaluate(w, 0, kThird, false);
    host_.pick(w, "?LIST", 1);
    ASSERT_EQ(results(w).size(), 2u);
    evaluate(w, kFirst, 0, false);
    EXPECT_EQ(results(w), Rows{});
    ASSERT_EQ(host.shown().size(), 1u);
    EXPECT_EQ(host.shown()[0].box.text, "Give an ending date");
    shared::GLO().LANGUAGENO = 2;
    evaluate(w, kFirst, 0, false);
    ASSERT_EQ(host.shown().size(), 2u);
    EXPECT_EQ(host.shown()[1].box.text, "Gee 'n einddatum");
    host_.close(w);
}

}  // namespace
