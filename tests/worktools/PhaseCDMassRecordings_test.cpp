// Growth-test weighings: a new weigh day pre-filled from the latest
// weighings and saved (weighings, gains per day, the day's count and days,
// the group averages over the bulls weighed after take-on); a switched-off
// measurement keeps what is stored; a day with weighings is not deleted and
// removing a weighing leaves the day's count alone.
#include <gtest/gtest.h>

#include "platform/runtime/Picture.h"
#include "tests/records/RecordsTest.h"
#include "worktools/Vlk06.h"

namespace {

using namespace dict;
using classlib::Window;
using Values = std::vector<std::string>;
using recordstest::Fields;

// The take-on day, from which the days in test are counted and before which the bulls' births are
// set.
constexpr std::int32_t kStart = 80000;

// Every test starts with test group 1, its take-on day 7 and one weighing on that day for each of
// two bulls. The tests work through the group's window and then compare the stored columns.
class PhaseWeighingsTest : public recordstest::RecordsTest {
  protected:
    void SetUp() override {
        RecordsTest::SetUp();
        add(file::ZTP50, {{"P50:TGNUMB", "1"}, {"P50:TESTGROUP", "G1"}, {"P50:TESTPHASE", "D1"},
                          {"P50:STRDATE", std::to_string(kStart)}});
        add(file::ZTP51, {{"P51:TGNUMB", "1"}, {"P51:TDNUMB", "7"}, {"P51:WEIGHSEQ", "-1"},
                          {"P51:WEIGHDATE", std::to_string(kStart)}, {"P51:NOWEIGHED", "2"}});
        // Born 300 and 200 days before take-on, so on a weigh day 100 days later the bulls are 400
        // and 300 days old.
        bull(1, "B1", kStart - 300, 40);
        bull(2, "B2", kStart - 200, 30);
        takeOn(1, 300, {{"P52:ACTHEIGHT", "100"}});
        // Only B2 has a length, which decides the length switch in the form, and neither bull has
        // a scrotum measurement.
        takeOn(2, 250, {{"P52:ACTHEIGHT", "90"}, {"P52:ACTLENGTH", "50"}});
    }
    static void bull(std::uint32_t number, const char* code, std::int32_t born, int birthMass) {
        animal(number, code, born, 2);
        changeAnimal(number, [&](ZTC10Record& c) {
            // Ties the bull to the test group; the birth mass is needed for the gain since birth.
            c.TGNUMB = 1;
            c.BIRTHMASS = static_cast<std::uint16_t>(birthMass);
        });
    }
    // A weighing belongs to its day through TDNUMB 7, the number the take-on day has in SetUp. The
    // measurements in `more` are added behind the fixed fields.
    static void takeOn(std::uint32_t bull, int mass, const Fields& more) {
        Fields fields = {{"P52:TDNUMB", "7"}, {"P52:TGNUMB", "1"}, {"P52:ANIMALNUMBER", std::to_string(bull)},
                         {"P52:WEIGHDATE", std::to_string(kStart)}, {"P52:WEIGHT", std::to_string(mass)}};
        fields.insert(fields.end(), more.begin(), more.end());
        add(file::ZTP52, fields);
    }
    Window& hub() {
        return start(vlk06::PhaseCDMassRecordings, "Mass Recordings for test group", 0, [] {
            // The window takes its group from the record in the ZTP50 buffer, so the group is
            // fetched by number before the procedure runs. The record stays in the buffer after
            // the Close, as the "G1" in the title shows.
            Access::ZTP50().Open();
            Access::ZTP50().ClearBuffer();
            P50().TGNUMB = 1;
            Access::ZTP50().TryFetch(shared::keyIndex("P50:TGNUMBKEY"));
            Access::ZTP50().Close();
        });
    }
    // Edits the mass in place; rows count from 1. Enter ends the edit of the row, whereas Tab
    // would go on to the next measurement that is switched on.
    void typeMass(Window& form, int row, const char* mass) {
        host_.pick(form, "?List", row);
        host_.press(form, "?Change");
        host_.type(form, "?EditInPlace", mass);
        host_.key(form, classlib::Key::Enter);
    }
};

TEST_F(PhaseWeighingsTest, ANewWeighDayIsSavedWithItsGainsAndTheGroupAverages) {
    Window& w = hub();
    EXPECT_EQ(w.title(), "Mass Recordings for test group G1");
    host_.press(w, "?Insert");
    Window& form = host_.window("Edit Phase Weighings");
    EXPECT_EQ(shown(form, 0, "?List"), (Values{"B1", "B2"}));
    EXPECT_EQ(shown(form, 1, "?List"), (Values{"300", "250"}));
    // Column 1 is the previous mass and column 2 the new one, which starts at 0 because it must be
    // typed; the height in column 3 is carried over.
    EXPECT_EQ(shown(form, 2, "?List"), (Values{"0", "0"}));
    EXPECT_EQ(shown(form, 3, "?List"), (Values{"100", "90"}));
    // The switches follow the last bull's latest measurements.
    EXPECT_EQ(host_.screen(form, "?LOC:GETHEIGHT"), "1");
    EXPECT_EQ(host_.screen(form, "?LOC:GETLENGTH"), "1");
    EXPECT_EQ(host_.screen(form, "?LOC:GETSCROTUM"), "");
    // One hundred days after take-on, which gives the 100 in P51:DAYS and the divisor of the gains
    // below.
    host_.type(form, "?P51:WEIGHDATE", rt::format(kStart + 100, "@d17"));
    typeMass(form, 1, "450");
    typeMass(form, 2, "320");
    host_.press(form, "?OK");
    EXPECT_FALSE(host_.isOpen("Edit Phase Weighings"));

    EXPECT_EQ(column(file::ZTP51, "P51:DAYS"), (Values{"0", "100"}));
    EXPECT_EQ(column(file::ZTP51, "P51:NOWEIGHED"), (Values{"2", "2"}));
    EXPECT_EQ(column(file::ZTP52, "P52:WEIGHT"), (Values{"300", "250", "450", "320"}));
    // The gain per day is the difference to the previous mass over the days, times 1000: (450 -
    // 300) / 100 gives 1500 and (320 - 250) / 100 gives 700.
    EXPECT_EQ(column(file::ZTP52, "P52:ADG"), (Values{"0", "0", "1500", "700"}));
    // The heights were not typed for the new day: the carried-over 100 and 90 are stored again
    // with it.
    EXPECT_EQ(column(file::ZTP52, "P52:ACTHEIGHT"), (Values{"100", "90", "100", "90"}));
    // Ages 400 and 300; gains 1500 and 700; since birth 1025 and 967.
    EXPECT_EQ(column(file::ZTP50, "P50:AVGAGE"), (Values{"350"}));
    EXPECT_EQ(column(file::ZTP50, "P50:AVGADG"), (Values{"1100"}));
    // Gains since birth are (450 - 40) / 400 and (320 - 30) / 300, times 1000: 1025 and 966.7,
    // with a mean of 996 after rounding.
    EXPECT_EQ(column(file::ZTP50, "P50:AVGADA"), (Values{"996"}));
    EXPECT_EQ(column(file::ZTP50, "P50:CONTEMP"), (Values{"2"}));
    EXPECT_EQ(shown(w, 2, "?List"), (Values{"2", "2"}));
    host_.press(w, "?Close");
}

TEST_F(PhaseWeighingsTest, ASwitchedOffMeasurementKeepsWhatIsStored) {
    Window& w = hub();
    host_.pick(w, "?List", 1);
    host_.press(w, "?Change");
    Window& form = host_.window("Edit Phase Weighings");
    EXPECT_EQ(host_.screen(form, "?LOC:GETHEIGHT"), "1");  // the take-on day
    // For a day already stored, column 2 holds its own masses instead of zeros.
    EXPECT_EQ(shown(form, 2, "?List"), (Values{"300", "250"}));
    host_.press(form, "?LOC:GETHEIGHT");  // off
    host_.pick(form, "?List", 1);
    host_.press(form, "?Change");
    host_.type(form, "?EditInPlace", "310");
    host_.key(form, classlib::Key::Tab);  // the height is skipped: the length
    host_.type(form, "?EditInPlace", "60");
    host_.key(form, classlib::Key::Enter);
    host_.press(form, "?OK");
    EXPECT_EQ(column(file::ZTP52, "P52:WEIGHT"), (Values{"310", "250"}));
    EXPECT_EQ(column(file::ZTP52, "P52:ACTHEIGHT"), (Values{"100", "90"}));
    // Only B1's length was typed; B2's row was not touched and keeps its 50.
    EXPECT_EQ(column(file::ZTP52, "P52:ACTLENGTH"), (Values{"60", "50"}));
    host_.press(w, "?Close");
}

TEST_F(PhaseWeighingsTest, ADayWithWeighingsStaysAndARemovedWeighingLeavesItsCount) {
    Window& w = hub();
    // The answers are given before the press, because the questions come up while it is being
    // handled. Even with "Yes" the day must stay, as it still has weighings.
    host.answer("Yes");
    host.answer("Yes");
    host_.press(w, "?Delete");
    EXPECT_EQ(column(file::ZTP51, "P51:TDNUMB"), (Values{"7"}));
    host.answer("Yes");
    host.answer("Yes");
    // The first weighing of the day is B1's, so animal 2 is the one left.
    host_.pick(w, "?List:2", 1);
    host_.press(w, "?Remove");
    EXPECT_EQ(column(file::ZTP52, "P52:ANIMALNUMBER"), (Values{"2"}));
    // The count stays at 2 although one weighing remains: it is set when the form is saved, not
    // when a weighing is removed.
    EXPECT_EQ(column(file::ZTP51, "P51:NOWEIGHED"), (Values{"2"}));
    EXPECT_EQ(shown(w, 0, "?List:2"), (Values{"B2"}));
    host_.press(w, "?Close");
}

}  // namespace
