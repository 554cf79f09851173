// Traits and their scores, test centres, ailments and treatments, paddocks:
// the scores of the trait in the buffer, the unit cost, the couplings below
// their ailment, the paddock yields and the stocking form's date check.
#include <gtest/gtest.h>

#include "shared/PaddockYields.h"
#include "codetables/Vlk02.h"
#include "tests/codetables/CodeTableTest.h"

namespace {

using namespace dict;
namespace Key = classlib::Key;
using classlib::Window;
using codetabletest::CodeTableTest;

class CareTablesTest : public CodeTableTest {};

// The delete at the end queues no answers, because this window removes the trait and its scores
// without asking.
TEST_F(CareTablesTest, ScoresBelongToTheHighlightedTraitAndGoWithIt) {
    Window& empty = start(vlk02::Traits, "Traits");
    // With no trait in the list there is nothing the scores could belong to, so the button is off
    // until the first row is saved.
    EXPECT_FALSE(host_.enabled(empty, "?Scores"));
    host_.press(empty, "?Insert");
    host_.type(empty, "?EditInPlace", "frm");
    host_.key(empty, Key::Tab);
    host_.type(empty, "?EditInPlace", "Frame");
    host_.key(empty, Key::Enter);
    EXPECT_TRUE(host_.enabled(empty, "?Scores"));
    host_.press(empty, "?Scores");
    // The title carries the trait's description, not its code, so finding this window also shows
    // that the new trait is the current one.
    Window& scores = host_.window("Trait Scores for Frame");
    host_.press(scores, "?Insert");
    host_.type(scores, "?EditInPlace", "a1");
    // Clicking on a row ends the edit just as Enter would, and the score must be saved by it: the
    // column checks below read it back from the file.
    host_.pick(scores, "?Browse:1", 1);  // left by a click, not a key
    host_.press(scores, "?Close");
    // Nobody typed a trait code in the scores window. FRM has to come from the trait that was
    // highlighted when the window opened.
    EXPECT_EQ(column(file::ZTT11, "T11:TRAITCODE"), std::vector<std::string>{"FRM"});
    EXPECT_EQ(column(file::ZTT11, "T11:SCORECODE"), std::vector<std::string>{"A1"});
    host_.press(empty, "?Delete");  // immediate: the trait and its scores
    EXPECT_TRUE(column(file::ZTT10, "T10:TRAITCODE").empty());
    EXPECT_TRUE(column(file::ZTT11, "T11:TRAITCODE").empty());
    host_.press(empty, "?Close");
}

TEST_F(CareTablesTest, TestCentresComeInASeries) {
    Window& list = start(vlk02::PerformanceTestCentres, "Browse the Performance Testing Centres");
    host_.press(list, "?Insert");
    Window& form = host_.window("Update the Performance Test Centres");
    // Insert is pressed once but two centres are entered: after OK the same form stays open for
    // the next record, so the reference to it remains usable.
    for (const char* centre : {"BOSVELD", "HIGHVELD"}) {
        host_.type(form, "?CS50:TESTCENTRE", centre);
        host_.press(form, "?OK");
    }
    EXPECT_TRUE(host_.isOpen("Update the Performance Test Centres"));
    EXPECT_EQ(column(file::ZKS50, "CS50:TESTCENTRE"), (std::vector<std::string>{"BOSVELD", "HIGHVELD"}));
    // A centre already on file: the error shows, the form keeps the entries.
    host.clear();
    host_.type(form, "?CS50:TESTCENTRE", "BOSVELD");
    host_.type(form, "?CS50:FARM", "Other farm");
    host_.press(form, "?OK");
    ASSERT_EQ(host.shown().size(), 1u);
    EXPECT_NE(host.shown()[0].box.caption.find("Duplicate"), std::string::npos)
        << host.shown()[0].box.caption;
    // This one is an ASSERT because the screen reads that follow need the form to be open still.
    ASSERT_TRUE(host_.isOpen("Update the Performance Test Centres"));
    EXPECT_EQ(host_.screen(form, "?CS50:TESTCENTRE"), "BOSVELD");
    EXPECT_EQ(host_.screen(form, "?CS50:FARM"), "Other farm");
    EXPECT_EQ(column(file::ZKS50, "CS50:TESTCENTRE"), (std::vector<std::string>{"BOSVELD", "HIGHVELD"}));
    // Both farms are blank, so "Other farm" from the refused entry reached neither the existing
    // BOSVELD record nor a new one.
    EXPECT_EQ(column(file::ZKS50, "CS50:FARM"), (std::vector<std::string>{"", ""}));
    host_.press(form, "?Cancel");
    host_.press(list, "?Close");
}

// 12.50 over 50 gives 0.25 and 10 over 4 gives 2.5. A pack size of 0 must give a unit cost of 0
// instead of a division by zero.
TEST_F(CareTablesTest, TheUnitCostIsThePackCostOverThePackSize) {
    struct Case {
        const char* cost;
        const char* size;
        double unit;
    } cases[] = {{"12.50", "50", 0.25}, {"12.50", "0", 0.0}, {"10", "4", 2.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cost) + " / " + c.size);
        // Each case stores the same code PEN and the read below takes the first record found, so
        // the record of the case before has to go first.
        emptyFile(access(file::ZTV11));
        Window& list = start(vlk02::Treatments, "Treatments File");
        host_.press(list, "?Insert");
        Window& form = host_.window("Edit Treatment Files");
        host_.type(form, "?V11:TREATMENTCODE", "PEN");
        host_.type(form, "?V11:PACKCOST", c.cost);
        host_.type(form, "?V11:PACKSIZE", c.size);
        host_.press(form, "?OK");
        host_.press(list, "?Close");
        // Reads the record itself instead of using column(), so that UNITCOST is compared as a
        // number and not as formatted text.
        access(file::ZTV11).Open();
        access(file::ZTV11).ClearBuffer();
        ASSERT_EQ(access(file::ZTV11).SetOrder(-1), 0);
        ASSERT_EQ(access(file::ZTV11).TryNext(), 0);
        EXPECT_DOUBLE_EQ(V11().UNITCOST, c.unit);
        access(file::ZTV11).Close();
    }
}

// The ailment is deleted twice, before and after its coupling is removed, so the coupling alone
// makes the difference between refusal and success.
TEST_F(CareTablesTest, AnAilmentListsItsCouplingsAndKeepsItselfWhileItHasAny) {
    add(file::ZTV10, {{"V10:AILMENTCODE", "RW"}, {"V10:AILMENTDESCRIPTION", "Redwater"}});
    add(file::ZTV11, {{"V11:TREATMENTCODE", "BER"}, {"V11:TREATMENTDESCRIPTION", "Berenil"}});
    add(file::ZTV12,
        {{"V12:AILMENTCODE", "RW"}, {"V12:TREATMENTCODE", "BER"}, {"V12:USAGEINSTRUCTIONS", "5 ml"}});
    Window& w = start(vlk02::Ailments, "Ailments File");
    ASSERT_EQ(host_.rows(w, "?Browse:2").size(), 1u);
    // The coupling holds only the code BER. The name Berenil has to be looked up in the
    // treatment's own record.
    EXPECT_EQ(host_.row(w, "?Browse:2", 1).at(1), "Berenil");
    // Answers are queued before the press, since the questions come up while the delete is
    // running. Each delete here gets two.
    host.answer("Yes");
    host.answer("Yes");
    host_.press(w, "?Delete");  // refused: it has a coupling
    EXPECT_EQ(column(file::ZTV10, "V10:AILMENTCODE").size(), 1u);
    host.answer("Yes");
    host.answer("Yes");
    host_.press(w, "?Remove");
    EXPECT_TRUE(column(file::ZTV12, "V12:AILMENTCODE").empty());
    EXPECT_TRUE(host_.rows(w, "?Browse:2").empty());
    host.answer("Yes");
    host.answer("Yes");
    host_.press(w, "?Delete");
    EXPECT_TRUE(column(file::ZTV10, "V10:AILMENTCODE").empty());
    host_.press(w, "?Close");
}

// Kilograms are mass out less mass in, per unit divides them by the units, and per day divides
// that again by the days. For the gain: 6200 - 5000 = 1200, 1200 / 10 = 120, 120 / 30 = 4. Without
// animals out or mass out all three are 0; a divisor of 0 makes its own quotient 0.
TEST(PaddockYieldTest, YieldsNeedAMassOutAndAnimalsOutAndGuardTheirDivisors) {
    struct Case {
        const char* what;
        const char* units;
        int days;
        // The masses are unsigned while kilograms is signed, because a loss must come out
        // negative: 4500 - 5000 is -500 and must not wrap round.
        std::uint32_t massIn, animalsOut, massOut;
        std::int64_t kilograms;
        const char* perUnit;
        const char* perDay;
    } cases[] = {
        {"a gain", "10", 30, 5000, 20, 6200, 1200, "120", "4"},
        {"a loss", "10", 30, 5000, 20, 4500, -500, "-50", "-1.667"},
        {"still open", "10", 30, 5000, 0, 0, 0, "0", "0"},
        {"animals out, no mass out", "10", 30, 5000, 20, 0, 0, "0", "0"},
        {"no units", "0", 30, 5000, 20, 6200, 1200, "0", "0"},
        {"out the day it went in", "10", 0, 5000, 20, 6200, 1200, "120", "0"},
        {"a third place rounded", "3", 1, 0, 1, 1000, 1000, "333.333", "333.333"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 1000 is just a starting day; the gap between the two day numbers is what gives the
        // length of the period.
        const shared::PaddockYield y = shared::paddockYield(rt::Decimal::fromText(c.units), 1000, 1000 + c.days,
                                                          c.massIn, c.animalsOut, c.massOut);
        EXPECT_EQ(y.kilograms, c.kilograms);
        // The yields are decimals compared exactly, so the rounding to three places counts: -50 /
        // 30 must be -1.667.
        EXPECT_EQ(y.perUnit, rt::Decimal::fromText(c.perUnit));
        EXPECT_EQ(y.perDay, rt::Decimal::fromText(c.perDay));
    }
}

TEST_F(CareTablesTest, PaddocksKeepTheirPeriodsInOrderAndListOnlyPresentAnimals) {
    add(file::ZTP60,
        {{"P60:PADDOCKCODE", "K1"}, {"P60:DESCRIPTION", "River camp"}, {"P60:PADDOCKUNITS", "10"}});
    // The period lasts 80030 - 80000 = 30 days and gains 6200 - 5000 = 1200 kg on 10 units, which
    // gives the 120 and 4 expected in the list below.
    add(file::ZTP61, {{"P61:PADDOCKCODE", "K1"},
                      {"P61:DATEIN", "80000"},
                      {"P61:MASSIN", "5000"},
                      {"P61:DATEOUT", "80030"},
                      {"P61:ANIMALSOUT", "20"},
                      {"P61:MASSOUT", "6200"}});
    animal(1, "A1");
    animal(2, "A2");
    changeAnimal(1, [](ZTC10Record& c) {
        c.PADDOCKCODE = "K1";
        c.HISTORYANIMALCODE = "A1";
    });
    // A2 carries the same paddock code as A1 and differs in its breeding status of 9, which must
    // keep it out of the paddock's animal list.
    changeAnimal(2, [](ZTC10Record& c) {
        c.PADDOCKCODE = "K1";
        c.HISTORYANIMALCODE = "A2";
        c.BREEDINGSTATUS = 9;
    });
    Window& w = start(vlk02::Paddocks, "Paddocks");
    host_.press(w, "?Animals");
    Window& animals = host_.window("Paddock K1");
    EXPECT_EQ(shown(animals, 0), std::vector<std::string>{"A1"});
    host_.press(animals, "?Cancel");

    host_.press(w, "?Populated");
    Window& periods = host_.window("View Paddock record for K1");
    ASSERT_EQ(host_.rows(periods, "?Browse:1").size(), 1u);
    const auto row = host_.row(periods, "?Browse:1", 1);  // the period's yields
    EXPECT_EQ((std::vector<std::string>{rt::trim(row.at(6)), rt::trim(row.at(7)), rt::trim(row.at(8))}),
              (std::vector<std::string>{"1200", "120.000", "4.000"}));
    host_.press(periods, "?Insert");
    Window& form = host_.window("Edit Paddocks Stocking");
    // The paddock code is filled in from the paddock whose periods are open, so the user does not
    // type it.
    EXPECT_EQ(host_.screen(form, "?P61:PADDOCKCODE"), "K1");
    host_.type(form, "?P61:DATEIN", "15/03/2024");
    host_.type(form, "?P61:DATEOUT", "01/03/2024");  // before the date in: refused
    const std::size_t shownBefore = host.shown().size();
    host_.press(form, "?OK");
    EXPECT_EQ(host.shown().size(), shownBefore + 1);
    EXPECT_TRUE(host_.isOpen("Edit Paddocks Stocking"));
    host_.type(form, "?P61:DATEOUT", "31/03/2024");
    host_.press(form, "?OK");
    // The last message is still the one from the refused try. That the corrected period was really
    // saved is shown by the second row counted below.
    EXPECT_EQ(host.shown().back().box.text, "The date out is before the date in.");
    host_.pick(periods, "?Browse:1", 1);
    host_.key(periods, Key::CtrlHome);
    EXPECT_EQ(host_.rows(periods, "?Browse:1").size(), 2u);
    host_.press(periods, "?Close");

    host.answer("Yes");
    host_.press(w, "?Delete");  // animals carry it: refused
    EXPECT_EQ(column(file::ZTP60, "P60:PADDOCKCODE").size(), 1u);
    // Once no animal refers to K1 any more, the same delete goes through.
    changeAnimal(1, [](ZTC10Record& c) { c.PADDOCKCODE = ""; });
    changeAnimal(2, [](ZTC10Record& c) { c.PADDOCKCODE = ""; });
    host.answer("Yes");
    host_.press(w, "?Delete");
    EXPECT_TRUE(column(file::ZTP60, "P60:PADDOCKCODE").empty());
    // Deleting the paddock takes its stocking periods with it, both the stored one and the one
    // entered through the form.
    EXPECT_TRUE(column(file::ZTP61, "P61:PADDOCKCODE").empty());
    host_.press(w, "?Close");
}

}  // namespace
