// PrnAnimalTraits, PrintAnimalTraits and PrintTraits: classifications and traits.
#include "herdlists/HerdLists.h"
#include "platform/runtime/Picture.h"
#include "tests/herdlists/HerdListsTest.h"

namespace {

using classlib::Window;
using herdliststest::Fields;
using herdliststest::Texts;

// Covers two reports: the table of traits with their possible scores, and the animals with the
// classifications they were given. The fixture stores two traits, one with scores and one without,
// and its helpers add a classification and its scores, joined by the classification number. The
// animal report follows that chain from animal to classification to score and looks up the
// descriptions in the trait tables, so a score unknown there shows how a missing description
// prints.
class ClassificationsTest : public herdliststest::HerdListsTest {
  protected:
    void SetUp() override {
        HerdListsTest::SetUp();
        add(dict::file::ZTT10, {{"T10:TRAITCODE", "CONF"}, {"T10:DESCRIPTION", "Conformation"}});
        add(dict::file::ZTT10, {{"T10:TRAITCODE", "SIZE"}, {"T10:DESCRIPTION", "Size"}});
        // Stored ahead of score 01 on purpose for the check: the reports must list the scores by
        // code and not in the order they were added.
        add(dict::file::ZTT11, {{"T11:TRAITCODE", "CONF"}, {"T11:SCORECODE", "02"}, {"T11:DESCRIPTON", "Good"}});
        add(dict::file::ZTT11, {{"T11:TRAITCODE", "CONF"}, {"T11:SCORECODE", "01"}, {"T11:DESCRIPTON", "Fair"}});
    }
    // The number given here is what score() must be given to attach a trait to this
    // classification.
    static void classification(std::uint32_t number, std::uint32_t animal, std::int32_t date, const char* by) {
        add(dict::file::ZTC40, {{"C40:CLASSIFICATIONNUMBER", std::to_string(number)},
                                {"C40:ANIMALNUMBER", std::to_string(animal)},
                                {"C40:CLASSIFICATIONDATE", std::to_string(date)},
                                {"C40:CLASSIFIEDBY", by}});
    }
    static void score(std::uint32_t classificationNumber, const char* trait, const char* code) {
        add(dict::file::ZTC41, {{"C41:CLASSIFICATIONNUMBER", std::to_string(classificationNumber)},
                                {"C41:TRAITCODE", trait},
                                {"C41:SCORECODE", code}});
    }
};

TEST_F(ClassificationsTest, TheTraitsWithTheirScoresAndATraitWithoutAny) {
    // This report has no range to ask for, so the test starts it directly without a window.
    host_.start([] { vlk3a::PrintTraits(); });
    waitForReport();
    ASSERT_EQ(previews, std::vector<std::string>{"PrintTraits"});
    // SIZE has no scores, so its description is followed directly by the end of the report, and it
    // still counts as one of the 2 traits.
    EXPECT_EQ(between(allTexts(), "CONF", "none"),
              (Texts{"CONF", "Conformation", "01", "Fair", "02", "Good", "SIZE", "Size", "End of Report", "2",
                     "traits listed"}));
}

TEST_F(ClassificationsTest, EachAnimalOnceWithItsClassificationsAndTheirScores) {
    beast(9, "SIRE9", 2, 0, "");
    beast(1, "A1", 1, 9, "D1", {{"C10:NAME", "Bella"}, {"C10:MATERNALDAMCODE", "MD1"}});
    beast(2, "A2", 1, 0, "", {{"C10:BREEDINGSTATUS", "9"}});  // departed, listed, never classified
    // The range below ends at A3, so she lies inside it and only her class 101 keeps her out.
    beast(3, "A3", 1, 0, "", {{"C10:ANIMALCLASS", "101"}});
    classification(100, 1, day(2023, 5, 1), "Inspector One");
    score(100, "CONF", "02");
    score(100, "SIZE", "07");  // a score the trait does not list
    classification(101, 1, day(2024, 5, 1), "Inspector Two");
    score(101, "CONF", "01");
    Window& w = start(vlk3a::PrnAnimalTraits, "Print Animal Traits");
    // Ending the range here leaves out SIRE9, whose code sorts after A3; he appears only as A1's
    // sire.
    host_.type(w, "?LOC:TOCOW", "A3");
    host_.press(w, "?PRINT");
    waitForReport();
    ASSERT_EQ(previews, std::vector<std::string>{"PrintAnimalTraits"});
    const Texts texts = allTexts();
    EXPECT_FALSE(has(texts, "A3"));
    // A1's own details come once, ahead of both classifications, which follow by number and date.
    // Score 07 is printed without a description, so the next text is already the second
    // classification's date.
    EXPECT_EQ(between(texts, "A1", "A2"),
              (Texts{"A1", "Bella", "D1", "SIRE9", "MD1", rt::format(day(2023, 5, 1), "@d17"), "Inspector One", "CONF",
                     "Conformation", "02", "Good", "SIZE", "Size", "07", rt::format(day(2024, 5, 1), "@d17"),
                     "Inspector Two", "CONF", "Conformation", "01", "Fair"}));
    // Animals are counted, not classifications: A1 with two and A2 with none make 2.
    EXPECT_EQ(between(texts, "End of Report", "none"), (Texts{"End of Report", "2", "animals listed"}));
}

}  // namespace
