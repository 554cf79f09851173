// The handheld transfer's herd writers against a private "Tarvello" data
// source: the animals (PZ_id) with their sire, last calving and first two
// calves, 7-character codes that collide named instead of lost; the events
// and heats of the last year; the seven latest weighings of each animal.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/runtime/Date.h"
#include "platform/runtime/Text.h"
#include "tests/codetables/CodeTableTest.h"
#include "tests/support/TarvelloSource.h"
#include "worktools/RecorderStep.h"
#include "worktools/Vlk06.h"

namespace {

using codetabletest::Fields;
using Rows = std::vector<std::string>;

// The day the clock is fixed to; the dates of the calvings, events, heats and weighings are
// counted back from it, so the limits of a year fall on exact days.
constexpr std::int32_t kToday = 80000;

// A row of the source as its columns.
std::vector<std::string> columns(const std::string& row) {
    // Splits at each bar and keeps empty columns: "a||b" gives "a", "" and "b". The piece after
    // the last bar is added behind the loop, so a row ending in a bar gets a last empty column and
    // a row without bars gives one column.
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t bar; (bar = row.find('|', start)) != std::string::npos; start = bar + 1)
        out.push_back(row.substr(start, bar - start));
    out.push_back(row.substr(start));
    return out;
}

// Each test fills the animal files, runs a writer step to its end through the headless host and
// then reads the rows back from the data source. The clock is fixed and the list of outcomes
// emptied before each test, as both are shared beyond the fixture.
class HerdWritersTest : public codetabletest::CodeTableTest {
  protected:
    void SetUp() override {
        CodeTableTest::SetUp();
        rt::fixNow(kToday);
        // Without this the outcomes of an earlier test would still be in the list, and the check
        // for exactly one outcome would fail.
        vlk06::transferOutcomes().clear();
    }
    void TearDown() override {
        // Gives the clock back before the base class cleans up, so that later tests do not run on
        // the fixed day.
        rt::fixNow(std::nullopt);
        CodeTableTest::TearDown();
    }
    // Settling after the start lets the step finish before the test looks at the rows.
    void run(void (*step)()) {
        host_.start(step);
        host_.settle();
    }
    static void animal(const Fields& fields) { add(dict::file::ZTC10, fields); }
    // The rows of PZ_id by IdNr, each as its columns.
    static std::map<std::string, std::vector<std::string>> byIdNr(const testsupport::TarvelloSource& source) {
        // Keyed by the first column. Of two rows with the same IdNr the later would replace the
        // earlier, so the size of the map counts different codes, not rows.
        std::map<std::string, std::vector<std::string>> out;
        for (const std::string& row : source.rows("PZ_id")) {
            const auto cells = columns(row);
            out[cells[0]] = cells;
        }
        return out;
    }
};

// PZ_id's columns, 0-based.
enum IdColumn {
    // Only the columns these tests name are listed, so the numbering jumps: HerdCode is 9, SireNr
    // 14 to WhereIsAnimal 17, and CalfDate 22 to EaseOfBirth 27. The two calf numbers come before
    // the two sexes. The enum is unscoped so that its names can index a row directly.
    IdNr, Name, Active, DateOfBirth, BirthMass, StatusCode, BirthGroupCode, IdLactationNr, Sex, HerdCode,
    SireNr = 14, DamNr, Tag, WhereIsAnimal, CalfDate = 22, CalfNr1, CalfNr2, CalfSex1, CalfSex2, EaseOfBirth
};

// Six animals give four rows: GONE has departed, and ABCDEFG1 and ABCDEFG2 both shorten to
// ABCDEFG, of which only the first is written.
TEST_F(HerdWritersTest, AnimalsOfTheHerdWithTheirSireAndLastCalving) {
    testsupport::TarvelloSource source(folder_);
    // A row left from an earlier transfer; it must be gone afterwards, so the writer has to clear
    // the table and not just add to it.
    source.exec("INSERT INTO \"PZ_id\" (\"IdNr\") VALUES ('OLD')");
    const std::int32_t calved = kToday - 100;
    animal({{"C10:ANIMALNUMBER", "1"}, {"C10:ANIMALCODE", "SIRE1"}, {"C10:SEX", "2"}, {"C10:BIRTHMASS", "38"}});
    animal({{"C10:ANIMALNUMBER", "2"}, {"C10:ANIMALCODE", "GONE"}, {"C10:BREEDINGSTATUS", "9"}});
    // Values longer than their columns: the code is cut to COW0000 and the dam's to DAMCODE, both
    // 7 characters, and the 18-digit bolus number to 15.
    animal({{"C10:ANIMALNUMBER", "3"},
            {"C10:ANIMALCODE", "COW0000003"},
            {"C10:NAME", "Bella"},
            {"C10:SEX", "1"},
            {"C10:SIRENUMBER", "1"},
            {"C10:DAMCODE", "DAMCODE99"},
            {"C10:BOLUSNUMBER", "123456789012345678"},
            {"C10:BREEDINGSTATUS", "1"},
            {"C10:LACTATIONNUMBER", "2"},
            {"C10:LASTCALVINGDATE", std::to_string(calved)},
            {"C10:DATEOFBIRTH", std::to_string(rt::dayNumber(2019, 3, 2))},
            {"C10:REGCLASS", "12"}});
    // Sire 77 is not on file, so the row is still written but with an empty SireNr.
    animal({{"C10:ANIMALNUMBER", "4"}, {"C10:ANIMALCODE", "NOSIRE"}, {"C10:SIRENUMBER", "77"},
            {"C10:LASTCALVINGDATE", std::to_string(calved)}, {"C10:LACTATIONNUMBER", "1"}});
    animal({{"C10:ANIMALNUMBER", "5"}, {"C10:ANIMALCODE", "ABCDEFG1"}});
    animal({{"C10:ANIMALNUMBER", "6"}, {"C10:ANIMALCODE", "ABCDEFG2"}});
    // Cow 3's triplets of her second calving; cow 4's calving without calves.
    add(dict::file::ZTC15, {{"C15:CALVINGNUMBER", "10"}, {"C15:ANIMALNUMBER", "3"}, {"C15:LACTNUMBER", "2"},
                            {"C15:CALVINGDATE", std::to_string(calved)}, {"C15:EASEOFCALVING", "2"}});
    // Added as C, A, B to show that the first two are chosen by calf code and not by the order of
    // adding: CALFA and CALFB are written and CALFC is dropped.
    for (const auto& [code, sex] : {std::pair{"CALFC", "1"}, {"CALFA", "2"}, {"CALFB", "1"}})
        add(dict::file::ZTC16, {{"C16:CALVINGNUMBER", "10"}, {"C16:CALFCODE", code}, {"C16:SEX", sex}});
    // A calving on the animal's last calving date but with no calf rows: the ease of birth is
    // still taken from it, while the calf columns stay empty.
    add(dict::file::ZTC15, {{"C15:CALVINGNUMBER", "11"}, {"C15:ANIMALNUMBER", "4"}, {"C15:LACTNUMBER", "1"},
                            {"C15:CALVINGDATE", std::to_string(calved)}, {"C15:EASEOFCALVING", "1"}});
    run(vlk06::WritePZid);

    auto rows = byIdNr(source);
    EXPECT_EQ(rows.size(), 4u);  // not the departed animal, not the second ABCDEFG
    EXPECT_EQ(rows.count("GONE"), 0u);
    EXPECT_EQ(rows.count("OLD"), 0u);
    const auto& cow = rows.at("COW0000");
    // The row has all forty columns, including those the enum does not name.
    EXPECT_EQ(cow.size(), 40u);
    EXPECT_EQ(cow[Name], "Bella");
    EXPECT_EQ(cow[DateOfBirth], "2019-03-02");
    // The cow was given no birth mass, and a missing number is written as 0, not as an empty text.
    EXPECT_EQ(cow[BirthMass], "0");
    EXPECT_EQ(cow[StatusCode], "12");
    EXPECT_EQ(cow[IdLactationNr], "2");
    EXPECT_EQ(cow[Sex], "F");
    EXPECT_EQ(cow[SireNr], "SIRE1");
    EXPECT_EQ(cow[DamNr], "DAMCODE");
    EXPECT_EQ(cow[Tag], "123456789012345");
    EXPECT_EQ(cow[WhereIsAnimal], "1");
    EXPECT_EQ(cow[CalfDate], rt::isoDate(calved));
    // Calf sex 2 is written as M and 1 as F, the same coding as for the animals: CALFA has 2 and
    // CALFB has 1.
    EXPECT_EQ((std::vector<std::string>{cow[CalfNr1], cow[CalfSex1], cow[CalfNr2], cow[CalfSex2], cow[EaseOfBirth]}),
              (std::vector<std::string>{"CALFA", "M", "CALFB", "F", "2"}));
    EXPECT_EQ(cow[Active], "");  // empty columns are written as empty texts, never NULL
    const auto& other = rows.at("NOSIRE");
    EXPECT_EQ(other[SireNr], "");
    EXPECT_EQ((std::vector<std::string>{other[CalfNr1], other[CalfSex1], other[EaseOfBirth]}),
              (std::vector<std::string>{"", "", "1"}));
    const auto& sire = rows.at("SIRE1");
    // An animal that never calved has an empty calving date and ease of birth instead of 0.
    EXPECT_EQ((std::vector<std::string>{sire[BirthMass], sire[Sex], sire[CalfDate], sire[EaseOfBirth]}),
              (std::vector<std::string>{"38", "M", "", ""}));

    ASSERT_EQ(vlk06::transferOutcomes().size(), 1u);
    const vlk06::TableOutcome& outcome = vlk06::transferOutcomes()[0];
    EXPECT_EQ(outcome.written, 4);
    EXPECT_EQ(outcome.failed, 1);
    // The refused animal is named by its full code, as the shortened one would not tell it from
    // the ABCDEFG already written.
    EXPECT_EQ(outcome.refused, Rows{"ABCDEFG2"});
    EXPECT_EQ(outcome.error, "");
}

// The three writers treat the departed animal differently: its event and its weighings are
// written, its heat is not. Records of animal 9, which is not on file, give no rows.
TEST_F(HerdWritersTest, EventsAndHeatsOfTheLastYearAndTheSevenLatestWeighings) {
    testsupport::TarvelloSource source(folder_);
    animal({{"C10:ANIMALNUMBER", "1"}, {"C10:ANIMALCODE", "COW1234567"}, {"C10:BOLUSNUMBER", "BOLUS123456789"}});
    animal({{"C10:ANIMALNUMBER", "2"}, {"C10:ANIMALCODE", "GONE"}, {"C10:BREEDINGSTATUS", "9"}});
    animal({{"C10:ANIMALNUMBER", "3"}, {"C10:ANIMALCODE", "BULL"}, {"C10:SEX", "2"}});
    // The year includes its first day: the event 365 days back is written and the one 366 days
    // back is not.
    for (const auto& [animalNumber, date] :
         {std::pair{1, kToday}, {1, kToday - 365}, {1, kToday - 366}, {2, kToday - 10}, {9, kToday - 5}})
        add(dict::file::ZTV20, {{"V20:ANIMALNUMBER", std::to_string(animalNumber)},
                                {"V20:VETERINARYDATE", std::to_string(date)},
                                {"V20:AILMENTCODE", "A1"},
                                {"V20:TREATMENTCODE", "T1"},
                                {"V20:QTY", "2.5"},
                                {"V20:CLASSCODE", "C"},
                                {"V20:REMARKS", "Dosed"}});
    // The cases are a bull on file, a bull number 99 that is not on file, a cycle one day too old,
    // a cycle with bull 0 and the result "J", and a cycle of the departed cow.
    struct Cycle {
        int cow, bull, date;
        const char* result;
        int type;
    } cycles[] = {{1, 3, kToday, "", 1},      {1, 99, kToday - 365, "", 1}, {1, 3, kToday - 366, "", 1},
                  {1, 0, kToday - 1, "J", 99}, {2, 3, kToday - 2, "", 1}};
    for (const Cycle& c : cycles)
        add(dict::file::ZTA10, {{"A10:ANIMALNUMBER", std::to_string(c.cow)},
                                {"A10:LACTNUMBER", "2"},
                                {"A10:CYCLEDATE", std::to_string(c.date)},
                                {"A10:SIRENUMBER", std::to_string(c.bull)},
                                {"A10:CICRESULT", c.result},
                                {"A10:TYPEOFCYCLE", std::to_string(c.type)}});
    // The newest weighing is n = 1, 10 days ago with mass 301, and the seventh is n = 7, 70 days
    // ago. Those of n = 8 to 10 are beyond the seven and are left out.
    for (int n = 1; n <= 10; ++n)
        add(dict::file::ZTM10, {{"M10:ANIMALNUMBER", "1"}, {"M10:RECORDDATE", std::to_string(kToday - n * 10)},
                                {"M10:MASS", std::to_string(300 + n)}, {"M10:CONDITIONSCORE", "3.5"}});
    // Fewer than seven weighings, so all three are written.
    for (int n = 1; n <= 3; ++n)
        add(dict::file::ZTM10, {{"M10:ANIMALNUMBER", "2"}, {"M10:RECORDDATE", std::to_string(kToday - n)},
                                {"M10:MASS", "500"}});
    add(dict::file::ZTM10, {{"M10:ANIMALNUMBER", "9"}, {"M10:RECORDDATE", std::to_string(kToday)}});
    for (void (*step)() : {vlk06::WritePZEvent, vlk06::WritePZHeat, vlk06::WritePZWeights}) run(step);

    const std::string today = rt::isoDate(kToday), yearAgo = rt::isoDate(kToday - 365);
    EXPECT_EQ(source.rows("PZ_Event"), (Rows{"COW1234|" + yearAgo + "|A1|T1|2.5|C|Dosed|0",
                                             "COW1234|" + today + "|A1|T1|2.5|C|Dosed|0",
                                             "GONE|" + rt::isoDate(kToday - 10) + "|A1|T1|2.5|C|Dosed|0"}));
    // Three of the five cycles remain, the oldest first. Bull 99 and bull 0 both give an empty
    // bull column, bull 3 gives his code, and "J" is written as "Y".
    EXPECT_EQ(source.rows("PZ_heat"), (Rows{"COW1234|2|0|" + yearAgo + "||||||1|0",
                                            "COW1234|2|0|" + rt::isoDate(kToday - 1) + "|||||Y|99|0",
                                            "COW1234|2|0|" + today + "||BULL||||1|0"}));
    Rows weights = source.rows("PZ_Weights");
    ASSERT_EQ(weights.size(), 10u);  // seven of the cow's ten, the departed animal's three
    // The bolus number is cut to 10 characters here, not to 15 as in PZ_id.
    EXPECT_EQ(weights[0], "BOLUS12345|COW1234|" + rt::isoDate(kToday - 10) + "|301|3.5|||||0");
    EXPECT_EQ(columns(weights[6])[2], rt::isoDate(kToday - 70));
    // The cow's rows come first, at 0 to 6, so the departed animal's start at 7.
    EXPECT_EQ(columns(weights[7])[1], "GONE");
    for (const vlk06::TableOutcome& outcome : vlk06::transferOutcomes()) EXPECT_EQ(outcome.error, "") << outcome.table;
}

}  // namespace
