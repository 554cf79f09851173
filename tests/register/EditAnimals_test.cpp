// The animal form: the code parts by class, the registration number, the
// birth's calving and calf carried along with a change (and left alone when
// the change is refused), the parents from their records, the fatal mark,
// the sex tabs and the inspection and multi-sire reactions.
#include <gtest/gtest.h>

#include "register/EditAnimalsRules.h"
#include "register/Vlk04.h"
#include "tests/codetables/CodeTableTest.h"

namespace {

using namespace dict;
using classlib::Window;
using codetabletest::CodeTableTest;
using Codes = std::vector<std::string>;

TEST(EditAnimalsRulesTest, CodePartsByClassAndStatus) {
    struct Case {
        int cls, status;
        const char* text;
        std::uint32_t number;
        const char* history;
    } cases[] = {
        {1, 0, "TR", 123, "TR123"}, {4, 1, "TR", 123, "TR123"}, {101, 0, "", 0, ""},
        {100, 0, "", 0, ""},        {1011, 9, "", 0, ""},       {1, 9, "OLD", 7, "OLD7"},  // departed: kept
    };
    for (const Case& c : cases) {
        ZTC10Record animal{};
        animal.ANIMALCODE = "TR123";
        animal.ANIMALCLASS = static_cast<std::uint16_t>(c.cls);
        animal.BREEDINGSTATUS = static_cast<std::uint16_t>(c.status);
        animal.ANIMALCODETEXT = "OLD";
        animal.ANIMALCODENUMBER = 7;
        animal.HISTORYANIMALCODE = "OLD7";
        vlk04::splitCode(animal);
        EXPECT_EQ(animal.ANIMALCODETEXT.clipped(), c.text) << c.cls;
        EXPECT_EQ(animal.ANIMALCODENUMBER, c.number) << c.cls;
        EXPECT_EQ(animal.HISTORYANIMALCODE.clipped(), c.history) << c.cls;
    }
}

TEST(EditAnimalsRulesTest, RegistrationNumbers) {
    struct Case {
        const char *breed, *mark, *year;
        int sex, sequence;
        const char* number;
    } cases[] = {
        {"SIM", "XY", "2014", 1, 7, "SIMFXY  140007"},
        {"SIM", "XY", "K", 1, 7, "SIMFXY  K0007"},
        {"SIM", "XY", "K", 2, 7, "SIMMXY  K0007"},
        {"SIM", "XY", "201", 1, 7, "SIMFXY  200007"},  // not four long: its first two characters
        {"SIM", "ABCD", "2014", 1, 0, "SIMFABCD14"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vlk04::formRegistrationNumber(c.breed, c.sex, c.mark, c.year, c.sequence), c.number)
            << c.year;
}

class EditAnimalsTest : public CodeTableTest {
  protected:
    void SetUp() override {
        CodeTableTest::SetUp();
        dict::GLO::CS02 = (folder_ / "ZkS02").string();
        dict::GLO::CS05 = (folder_ / "ZkS05").string();
        dict::GLO::CS13 = (folder_ / "ZkS13").string();
        add(file::ZKS03, {{"CS03:SEX", "1"}, {"CS03:DESCRIPTION", "Female"}});
        add(file::ZKS03, {{"CS03:SEX", "2"}, {"CS03:DESCRIPTION", "Male"}});
        add(file::ZKS70, {{"CS70:ANIMALCLASS", "1"}, {"CS70:DESCRIPTION", "Cow"}});
        add(file::ZKS70, {{"CS70:ANIMALCLASS", "4"}, {"CS70:DESCRIPTION", "Heifer"}});
        add(file::ZTC10, {{"C10:ANIMALNUMBER", "1"},
                          {"C10:ANIMALCODE", "DAM1"},
                          {"C10:NAME", "Bella"},
                          {"C10:PREFIX", "Vlakte"},
                          {"C10:DAMCODE", "GRAN"},
                          {"C10:DAMNAME", "Granny"},
                          {"C10:SEX", "1"},
                          {"C10:ANIMALCLASS", "1"},
                          {"C10:SIRENUMBER", "2"}});
        add(file::ZTC10, {{"C10:ANIMALNUMBER", "2"},
                          {"C10:ANIMALCODE", "BUL2"},
                          {"C10:NAME", "Bull"},
                          {"C10:SEX", "2"},
                          {"C10:ANIMALCLASS", "2"}});
        add(file::ZTC10, {{"C10:ANIMALNUMBER", "3"},
                          {"C10:ANIMALCODE", "TR3"},
                          {"C10:DAMCODE", "DAM1"},
                          {"C10:SEX", "1"},
                          {"C10:ANIMALCLASS", "4"},
                          {"C10:DATEOFBIRTH", "80000"}});
        add(file::ZTC15,
            {{"C15:CALVINGNUMBER", "5"}, {"C15:ANIMALNUMBER", "1"}, {"C15:CALVINGDATE", "79000"}});
        add(file::ZTC16, {{"C16:CALVINGNUMBER", "5"}, {"C16:CALFCODE", "TR3"}, {"C16:SEX", "1"}});
    }
    // Opens the form for a change of animal `number`.
    Window& change(std::uint32_t number) {
        return start(vlk04::EditAnimals, "Update Animal File", classlib::ChangeRecord, [number] {
            Access::ZTC10().ClearBuffer();
            C10().ANIMALNUMBER = number;
            ASSERT_EQ(Access::ZTC10().Fetch(0), 0);
        });
    }
};

TEST_F(EditAnimalsTest, ANewCowGetsHerCodePartsAndHerDamsFamily) {
    Window& w = start(vlk04::EditAnimals, "Update Animal File", classlib::InsertRecord);
    EXPECT_TRUE(host_.visible(w, "?Tab:4"));  // both sex tabs until the sex is accepted
    EXPECT_TRUE(host_.visible(w, "?Tab:5"));
    host_.type(w, "?C10:ANIMALCODE", "TR123");
    host_.type(w, "?C10:SEX", "1");
    EXPECT_TRUE(host_.visible(w, "?Tab:4"));
    EXPECT_FALSE(host_.visible(w, "?Tab:5"));
    host_.type(w, "?C10:ANIMALCLASS", "1");
    host_.type(w, "?C10:DAMCODE", "DAM1");
    EXPECT_EQ(host_.screen(w, "?C10:DAMNAME"), "Vlakte Bella");
    EXPECT_EQ(host_.screen(w, "?C10:MATERNALDAMCODE"), "GRAN");
    EXPECT_EQ(host_.screen(w, "?C10:MATERNALSIRECODE"), "BUL2");
    host_.press(w, "?OK");
    EXPECT_EQ(response, classlib::RequestCompleted);
    std::vector<std::string> stored;
    dict::Access::ZTC10().ClearBuffer();
    C10().ANIMALCODE = "TR123";
    ASSERT_EQ(Access::ZTC10().Fetch(1), 0);
    EXPECT_EQ(C10().ANIMALCODETEXT.clipped(), "TR");
    EXPECT_EQ(C10().ANIMALCODENUMBER, 123u);
    EXPECT_EQ(C10().HISTORYANIMALCODE.clipped(), "TR123");
}

TEST_F(EditAnimalsTest, ARenamedCalfIsCarriedIntoItsBirthRecordsOnlyWhenItsSaveSucceeds) {
    // Refused: the new code is another animal's. The calf record keeps the old code.
    Window& w = change(3);
    host_.type(w, "?C10:ANIMALCODE", "BUL2");
    host.answer("OK");  // the duplicate key
    host.answer("No");  // not again
    host_.press(w, "?OK");
    EXPECT_EQ(column(file::ZTC16, "C16:CALFCODE"), Codes{"TR3"});
    EXPECT_EQ(column(file::ZTC15, "C15:CALVINGDATE"), Codes{"79000"});
    host_.press(w, "?Cancel");

    Window& again = change(3);
    host_.type(again, "?C10:ANIMALCODE", "TR30");
    host_.press(again, "?OK");
    EXPECT_EQ(response, classlib::RequestCompleted);
    EXPECT_EQ(column(file::ZTC16, "C16:CALFCODE"), Codes{"TR30"});
    EXPECT_EQ(column(file::ZTC15, "C15:CALVINGDATE"), Codes{"80000"});
}

TEST_F(EditAnimalsTest, InspectionAndMultiSireClearWhatTheyDisable) {
    changeAnimal(2, [](ZTC10Record& c) {
        c.REGCLASS = 1;
        c.WASINSPECTED = 1;
        c.PASSEDINSPECTION = 1;
        c.REJECTIONCODE = "R1";
        c.SEMENCODE = "S1";
        c.SEMENSTOCK = 5;
    });
    Window& w = change(2);
    EXPECT_FALSE(host_.visible(w, "?Tab:4"));
    EXPECT_TRUE(host_.visible(w, "?Tab:5"));
    host_.press(w, "?C10:WASINSPECTED");
    EXPECT_EQ(host_.screen(w, "?C10:REJECTIONCODE"), "");
    EXPECT_FALSE(host_.enabled(w, "?C10:INSPECTEDDATE"));
    host_.press(w, "?C10:MULTISIREBULL");
    EXPECT_EQ(host_.screen(w, "?C10:SEMENCODE"), "");
    EXPECT_FALSE(host_.enabled(w, "?C10:SEMENCODE"));
    host_.press(w, "?Cancel");
}

}  // namespace
