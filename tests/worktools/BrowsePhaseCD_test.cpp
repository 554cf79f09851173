// The growth-test groups: the form (test length, the phase check), the
// buttons following the list, a delete refused while the group has weigh
// days; Completed on a small group worked by hand (gains, indexes, ranks with
// a tie, Kleiber ratio and index, corrected measurements above and below the
// mean age, a stale result removed, a second run the same; a results file it
// cannot write changes nothing); the Print popup.
#include <gtest/gtest.h>

#include "platform/runtime/Picture.h"
#include "tests/records/RecordsTest.h"
#include "worktools/Vlk06.h"

namespace {

using namespace dict;
using classlib::Window;
using Values = std::vector<std::string>;
using recordstest::Fields;

// Dates are kept as plain day numbers, so ages and test lengths below are simple differences from
// this take-on day.
constexpr std::int32_t kStart = 80000;

class BrowsePhaseCDTest : public recordstest::RecordsTest {
  protected:
    // Writes a group of phase D1 at test centre 1 that starts on kStart. No end date or test
    // length is set.
    static void group(std::uint32_t number, const char* name) {
        add(file::ZTP50, {{"P50:TGNUMB", std::to_string(number)}, {"P50:TESTGROUP", name},
                          {"P50:TESTYEAR", "2026"}, {"P50:TESTPHASE", "D1"}, {"P50:TCNUMB", "1"},
                          {"P50:STRDATE", std::to_string(kStart)}});
    }
    // Adds a weigh day to group 1, whatever its own number, so a test must create that group
    // first. smallGroup gives the take-on day sequence -1.
    static void day(std::uint32_t number, std::int32_t date, int sequence) {
        add(file::ZTP51, {{"P51:TGNUMB", "1"}, {"P51:TDNUMB", std::to_string(number)},
                          {"P51:WEIGHSEQ", std::to_string(sequence)}, {"P51:WEIGHDATE", std::to_string(date)}});
    }
    // Records one bull's mass on a weigh day of group 1. The date is stored beside the day number
    // and is not checked against it, so callers must pass the same date they gave day().
    // Measurements go in through `more`.
    static void weighing(std::uint32_t day, std::uint32_t bull, std::int32_t date, int mass, const Fields& more = {}) {
        Fields fields = {{"P52:TDNUMB", std::to_string(day)}, {"P52:TGNUMB", "1"},
                         {"P52:ANIMALNUMBER", std::to_string(bull)}, {"P52:WEIGHDATE", std::to_string(date)},
                         {"P52:WEIGHT", std::to_string(mass)}};
        fields.insert(fields.end(), more.begin(), more.end());
        add(file::ZTP52, fields);
    }
    // Adds a bull (sex 2) coded "B" plus its number, such as B1. The birth mass is written in a
    // second step, because animal() is not given one; the gain per day of age depends on it.
    static void testBull(std::uint32_t number, std::int32_t born, int birthMass) {
        std::string code(1, 'B');
        code += std::to_string(number);
        animal(number, code.c_str(), born, 2);
        changeAnimal(number, [&](ZTC10Record& c) { c.BIRTHMASS = static_cast<std::uint16_t>(birthMass); });
    }
    // Three bulls: 1 and 3 alike (a tie), 2 weighed at take-on only.
    void smallGroup() {
        group(1, "G1");
        day(1, kStart, -1);
        day(2, kStart + 100, 0);
        testBull(1, kStart - 300, 40);
        testBull(2, kStart - 200, 30);
        testBull(3, kStart - 300, 40);
        weighing(1, 1, kStart, 300);
        weighing(1, 2, kStart, 250, {{"P52:ACTHEIGHT", "100"}});
        weighing(1, 3, kStart, 300);
        weighing(2, 1, kStart + 100, 450, {{"P52:ACTHEIGHT", "120"}, {"P52:ACTSCROTUM", "300"}});
        weighing(2, 3, kStart + 100, 450, {{"P52:ACTLENGTH", "100"}});
        // Animal 9 has a result but no weighing: a good run must remove it, and a failed one must
        // leave it.
        add(file::ZTP53, {{"P53:TGNUMB", "1"}, {"P53:ANIMALNUMBER", "9"}, {"P53:TESTPHASE", "D1"}});
    }
    Window& open() { return start(vlk06::BrowsePhaseCD, "Phase D Tests"); }
    static Values results(const char* field) { return column(file::ZTP53, field); }
};

TEST_F(BrowsePhaseCDTest, TheFormWorksOutTheTestLengthAndRefusesAGroupWithoutAPhase) {
    add(file::ZKS50, {{"CS50:TCNUMB", "4"}, {"CS50:TESTCENTRE", "IRENE"}});
    Window& w = open();
    // With no group in the list there is nothing to print or complete, so both buttons start
    // disabled.
    EXPECT_FALSE(host_.enabled(w, "?Print"));
    EXPECT_FALSE(host_.enabled(w, "?TestCompleted"));
    host_.press(w, "?Insert");
    Window& form = host_.window("Update the Phase Test Groups");
    // Typed in lower case to show that the code is stored in capitals, as G7.
    host_.type(form, "?P50:TESTGROUP", "g7");
    host_.type(form, "?LOC:TESTCENTRE", "NOWHERE");  // not a centre: cleared
    EXPECT_EQ(host_.screen(form, "?LOC:TESTCENTRE"), "");
    host_.type(form, "?LOC:TESTCENTRE", "IRENE");
    host_.type(form, "?P50:STRDATE", rt::format(kStart, "@d17"));
    // 84 days after the start, which is the test length expected in the saved record.
    host_.type(form, "?P50:TERDATE", rt::format(kStart + 84, "@d17"));
    host_.press(form, "?OK");
    ASSERT_TRUE(host_.isOpen("Update the Phase Test Groups"));  // no phase
    EXPECT_EQ(host.shown().back().box.caption, "Value Error");
    host_.press(form, "?P50:TESTPHASE:D2");
    host_.press(form, "?OK");
    EXPECT_FALSE(host_.isOpen("Update the Phase Test Groups"));
    // Saving a new group leads on to taking on its animals; that window has to be closed before
    // the list is used again.
    host_.press(host_.window("Take on Animals for Group"), "?Close");
    EXPECT_EQ(column(file::ZTP50, "P50:TESTGROUP"), (Values{"G7"}));
    EXPECT_EQ(column(file::ZTP50, "P50:TESTLGTH"), (Values{"84"}));
    // The form takes the centre's name, but the record keeps its number, 4 for IRENE.
    EXPECT_EQ(column(file::ZTP50, "P50:TCNUMB"), (Values{"4"}));
    EXPECT_TRUE(host_.enabled(w, "?TestCompleted"));
    host_.press(w, "?Close");
}

TEST_F(BrowsePhaseCDTest, AGroupWithWeighDaysIsNotDeleted) {
    group(1, "G1");
    day(1, kStart, -1);
    Window& w = open();
    // Two answers are queued so that confirmation boxes cannot be what stops the delete.
    host.answer("Yes");
    host.answer("Yes");
    host_.press(w, "?Delete");
    EXPECT_EQ(column(file::ZTP50, "P50:TESTGROUP"), (Values{"G1"}));
    host_.press(w, "?Close");
}

TEST_F(BrowsePhaseCDTest, CompletedWorksEveryResultOutFromTheWeighings) {
    smallGroup();
    Window& w = open();
    host_.press(w, "?TestCompleted");
    EXPECT_TRUE(host.shown().empty());
    // Held in a lambda because the same values must come out of both runs; a second run that added
    // rows or built on old results would fail here.
    const auto check = [] {
        EXPECT_EQ(results("P53:ANIMALNUMBER"), (Values{"1", "2", "3"}));  // the stale result of 9 went
        // Age runs from birth to the bull's last weighing: 300 + 100 days for bulls 1 and 3, but
        // 200 for bull 2, last weighed at take-on.
        EXPECT_EQ(results("P53:AGEDAYS"), (Values{"400", "200", "400"}));
        // Grams per day on test: (450 - 300) kg over 100 days is 1500. Bull 2 has no second
        // weighing, so it gets 0.
        EXPECT_EQ(results("P53:ADG"), (Values{"1500", "0", "1500"}));
        // Grams per day of age, birth mass taken off: (450 - 40) kg over 400 days is 1025.
        EXPECT_EQ(results("P53:ADA"), (Values{"1025", "0", "1025"}));
        EXPECT_EQ(results("P53:BIRTHMASS"), (Values{"40", "30", "40"}));
        // H = 333, mean ADG 1000, mean ADA 683.
        EXPECT_EQ(results("P53:ADGINDEX"), (Values{"150", "0", "150"}));
        // An index is the bull's value as a percentage of the group mean, and bull 2's 0 counts in
        // that mean: 2050 / 3 is 683, and 1025 against it gives 150.
        EXPECT_EQ(results("P53:ADAINDEX"), (Values{"150", "0", "150"}));
        // Tied bulls do not share a rank: they take 1 and 2 in number order, and bull 2 comes
        // third.
        EXPECT_EQ(results("P53:ADGRANKING"), (Values{"1", "3", "2"}));
        EXPECT_EQ(results("P53:ADARANKING"), (Values{"1", "3", "2"}));
        // W = 381: 1500 / 381^0.75 = 17.39; the mean 11.59.
        EXPECT_EQ(results("P53:EFFICIENCY"), (Values{"17.39", "0", "17.39"}));
        EXPECT_EQ(results("P53:EFFICIENCYINDEX"), (Values{"150", "0", "150"}));
        // Measurements are brought to the mean age of 333 days. Bull 1 is 67 days older, so 120
        // drops to 90; bull 2 is 133 days younger, so 100 rises to 160. A bull not measured stays
        // 0.
        EXPECT_EQ(results("P53:CORHEIGHT"), (Values{"90", "160", "0"}));
        EXPECT_EQ(results("P53:CORLENGTH"), (Values{"0", "0", "63"}));
        EXPECT_EQ(results("P53:CORSCROTUM"), (Values{"276", "0", "0"}));
        EXPECT_EQ(results("P53:TESTPHASE"), (Values{"D1", "D1", "D1"}));
    };
    check();
    host_.press(w, "?TestCompleted");
    check();
    host_.press(w, "?Close");
}

TEST_F(BrowsePhaseCDTest, AGroupWithoutWeighingsGetsNoResults) {
    group(1, "G1");
    Window& w = open();
    host_.press(w, "?TestCompleted");
    EXPECT_TRUE(results("P53:ANIMALNUMBER").empty());
    EXPECT_TRUE(host.shown().empty());
    host_.press(w, "?Close");
}

TEST_F(BrowsePhaseCDTest, PrintByAnimalFillsTheWorkFileForItsReportAndEmptiesItAfterwards) {
    smallGroup();
    std::vector<std::size_t> rowsSeen;
    Values codes;
    // The work file is read from inside the report call, the moment at which its rows must be
    // there.
    registerPicker("PrintPhaseCDAnimal", [&] {
        rowsSeen.push_back(column(file::ZTW50, "W50:ANIMALNUMBER").size());
        codes = column(file::ZTW50, "W50:SIRECODE");
        return true;
    });
    // Starts at a value that cannot be right, so the final 0 must come from the count taken after
    // the browse returns.
    std::size_t rowsLeft = 99;
    // Started by hand instead of through open(), so that the work file can be counted once the
    // procedure has ended.
    host_.start([&] {
        vlk06::BrowsePhaseCD();
        rowsLeft = column(file::ZTW50, "W50:ANIMALNUMBER").size();
    });
    Window& w = host_.window("Phase D Tests");
    // The choice is queued before the press, since the popup is answered while Print is being
    // handled.
    host_.answerPopup(3);
    host_.press(w, "?Print");
    // One row for each weighing: two each for bulls 1 and 3, one for bull 2.
    EXPECT_EQ(rowsSeen, (std::vector<std::size_t>{5}));
    EXPECT_EQ(codes, (Values{"B1", "B1", "B2", "B3", "B3"}));
    host_.answerPopup(1);  // the summary report is not there
    host_.press(w, "?Print");
    ASSERT_FALSE(texts().empty());
    EXPECT_NE(texts().back().find("PrintPhaseDSummary"), std::string::npos);
    host_.press(w, "?Close");
    EXPECT_EQ(rowsLeft, 0u);
}

TEST_F(BrowsePhaseCDTest, CompletedThatCannotWriteItsResultsSaysSoAndChangesNothing) {
    smallGroup();
    // Makes the writes to the results file fail until releaseHold().
    holdInTransaction(Access::ZTP53());
    Window& w = open();
    host_.press(w, "?TestCompleted");
    ASSERT_FALSE(texts().empty());
    EXPECT_EQ(texts().back().rfind("Transaction Error - ", 0), 0u);
    releaseHold();
    // The stale row is still there, so its removal did not outlive the failed run either, and no
    // new result was left behind.
    EXPECT_EQ(results("P53:ANIMALNUMBER"), (Values{"9"}));
    EXPECT_EQ(results("P53:ADG"), (Values{"0"}));
    host_.press(w, "?Close");
}

}  // namespace
