// Performance data of one animal: the weighings with their phase names, the
// phase C and D results kept for bulls only, the age in days filled from the
// start date only while 0 (never below 0), a second result of test group 0
// refused, and a result's centre kept unless another is chosen (a typed centre
// is taken by its name or number only when listed).
#include <gtest/gtest.h>

#include "platform/classlib/Procedures.h"
#include "platform/runtime/Picture.h"
#include "register/Vlk04.h"
#include "tests/codetables/CodeTableTest.h"

namespace {

using namespace dict;
using classlib::Window;
using codetabletest::CodeTableTest;
using Values = std::vector<std::string>;

class AnimalPerformanceTest : public CodeTableTest {
  protected:
    void SetUp() override {
        CodeTableTest::SetUp();
        add(file::ZKS40, {{"CS40:PHASENUMBER", "2"}, {"CS40:DESCRIPTION", "Weaning"}});
        add(file::ZKS50, {{"CS50:TCNUMB", "7"}, {"CS50:TESTCENTRE", "IRENE"}});
        add(file::ZTP10, {{"P10:ANIMALNUMBER", "1"}, {"P10:PHASENUMBER", "2"}, {"P10:MASS", "220"}});
        add(file::ZTP10, {{"P10:ANIMALNUMBER", "1"}, {"P10:PHASENUMBER", "5"}, {"P10:MASS", "400"}});
        add(file::ZTP53, {{"P53:ANIMALNUMBER", "1"}, {"P53:TGNUMB", "4"}, {"P53:TESTPHASE", "C1"},
                          {"P53:TCNUMB", "9"}, {"P53:AGEDAYS", "0"}});
    }
    Window& performance(const char* sex) {
        return start(vlk04::AnimalPerformance, "Performance Data for TR1" + std::string(11, ' '), 0, [sex] {
            dict::Access::ZTC10().ClearBuffer();
            dict::C10().ANIMALNUMBER = 1;
            dict::C10().ANIMALCODE = "TR1";
            dict::C10().SEX = static_cast<std::uint16_t>(sex[0] - '0');
            dict::C10().DATEOFBIRTH = 80000;
        });
    }
};

TEST_F(AnimalPerformanceTest, ResultsAreKeptForBullsOnly) {
    Window& cow = performance("1");
    EXPECT_EQ(shown(cow, 1), (Values{"Weaning", ""}));  // a phase without a code has no name
    EXPECT_EQ(shown(cow, 0, "?Browse:2"), Values{"C1"});
    for (const char* button : {"?Insert:2", "?Change:2", "?Delete:2", "?Insert"})
        EXPECT_FALSE(host_.enabled(cow, button)) << button;  // nor the weighings' unregistered form
    host_.press(cow, "?Close");

    Window& bull = performance("2");
    for (const char* button : {"?Insert:2", "?Change:2", "?Delete:2"})
        EXPECT_TRUE(host_.enabled(bull, button)) << button;
    host_.press(bull, "?Close");
}

TEST_F(AnimalPerformanceTest, TheAgeFillsOnceAndTheCentreStaysUnlessChosen) {
    Window& w = performance("2");
    host_.press(w, "?Change:2");
    Window& form = host_.window("Edit Phase C & D data");
    EXPECT_EQ(host_.screen(form, "?LOC:TESTCENTRE"), "");
    struct Case {
        const char *start, *age;
    } starts[] = {{"79990", "0"}, {"80100", "100"}, {"80200", "100"}};  // before birth; filled; kept
    for (const Case& c : starts) {
        if (std::string(c.start) == "80100") host_.type(form, "?P53:AGEDAYS", "0");
        host_.type(form, "?P53:STRDATE", rt::format(std::stol(c.start), "@d17"));
        EXPECT_EQ(host_.screen(form, "?P53:AGEDAYS"), c.age) << c.start;
    }
    host_.press(form, "?OK");
    EXPECT_EQ(column(file::ZTP53, "P53:TCNUMB"), Values{"9"});
    EXPECT_EQ(column(file::ZTP53, "P53:AGEDAYS"), Values{"100"});

    host_.press(w, "?Insert:2");
    Window& second = host_.window("Edit Phase C & D data");
    host_.type(second, "?LOC:TESTCENTRE", "7");
    host_.press(second, "?P53:TESTPHASE:D1");
    host_.press(second, "?OK");
    EXPECT_EQ(column(file::ZTP53, "P53:TCNUMB"), (Values{"9", "7"}));
    host_.press(w, "?Insert:2");  // a second result of test group 0: refused
    Window& third = host_.window("Edit Phase C & D data");
    host_.press(third, "?P53:TESTPHASE:D2");
    host_.press(third, "?OK");
    EXPECT_TRUE(host_.isOpen("Edit Phase C & D data"));
    host_.press(third, "?Cancel");
    host_.press(w, "?Close");
    EXPECT_EQ(column(file::ZTP53, "P53:ANIMALNUMBER").size(), 2u);
}

TEST_F(AnimalPerformanceTest, ATypedCentreCountsOnlyWhenItIsListed) {
    add(file::ZKS50, {{"CS50:TCNUMB", "8"}, {"CS50:TESTCENTRE", "BETHAL"}});
    Window& w = performance("2");
    struct Case {
        const char *typed, *shown, *stored;
    } cases[] = {
        {"NOPE", "", "9"},        // not listed: cleared, the record's centre kept
        {"irene", "7", "7"},      // by its name
        {"8", "8", "8"},          // by its number
        {"", "", "8"},            // left blank: kept
    };
    for (const Case& c : cases) {
        host_.press(w, "?Change:2");
        Window& form = host_.window("Edit Phase C & D data");
        host_.type(form, "?LOC:TESTCENTRE", c.typed);
        EXPECT_EQ(host_.screen(form, "?LOC:TESTCENTRE"), c.shown) << c.typed;
        host_.press(form, "?OK");
        EXPECT_FALSE(host_.isOpen("Edit Phase C & D data")) << c.typed;
        EXPECT_EQ(column(file::ZTP53, "P53:TCNUMB"), Values{c.stored}) << c.typed;
    }
    host_.press(w, "?Close");
}

}  // namespace
