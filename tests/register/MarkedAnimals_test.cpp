// The animals of a mark and the marks set in place: departed animals in
// neither list, a mark found whatever its letter case, a cancelled pick
// keeping the cell, a blank cell clearing the mark, the fatal flag in step.
#include <gtest/gtest.h>

#include "platform/classlib/Procedures.h"
#include "register/Vlk04.h"
#include "tests/codetables/CodeTableTest.h"

namespace {

using namespace dict;
namespace Key = classlib::Key;
using classlib::Window;
using codetabletest::CodeTableTest;
using Values = std::vector<std::string>;

class MarkedAnimalsTest : public CodeTableTest {
  protected:
    void SetUp() override {
        CodeTableTest::SetUp();
        classlib::registerProcedure("ViewUserMarkedAnimals", vlk04::ViewUserMarkedAnimals);
        add(file::ZTU10, {{"U10:USERMARK", "AA"}, {"U10:DESCRIPTION", "Sell"}});
        add(file::ZTU10, {{"U10:USERMARK", "FX"}, {"U10:DESCRIPTION", "Out"}, {"U10:THISISFATAL", "1"}});
        animal(1, "TR1", "AA", "", "0");
        animal(2, "TR2", "", "AA", "0");
        animal(3, "TR3", "AA", "", "9");  // departed
        animal(4, "TR4", "", "", "1");
    }
    void TearDown() override {
        classlib::unregisterProcedure("ViewUserMarkedAnimals");
        CodeTableTest::TearDown();
    }
    static void animal(int number, const char* code, const char* first, const char* second, const char* status) {
        add(file::ZTC10, {{"C10:ANIMALNUMBER", std::to_string(number)},
                          {"C10:ANIMALCODE", code},
                          {"C10:USERMARKCODE1", first},
                          {"C10:USERMARKCODE2", second},
                          {"C10:BREEDINGSTATUS", status}});
    }
};

TEST_F(MarkedAnimalsTest, TheMarksAnimalsInTheHerdByEitherMark) {
    Window& marks = start(vlk04::UserMarks, "User Marks");
    EXPECT_EQ(marks.cellIcon(marks.find("?Browse:1"), 2, 3), 1);  // FX is fatal
    EXPECT_EQ(marks.cellIcon(marks.find("?Browse:1"), 1, 3), 0);
    ASSERT_TRUE(host_.enabled(marks, "?Animals"));
    host_.press(marks, "?Animals");
    Window& w = host_.window("View animals");
    EXPECT_EQ(shown(w, 0), (Values{"TR2", "TR1"}));
    EXPECT_EQ(shown(w, 1), (Values{"", "AA"}));  // TR2 carries it as second mark
    host_.press(w, "?Cancel");
    host_.press(marks, "?Close");
}

TEST_F(MarkedAnimalsTest, MarksSetInPlaceAreLookedUpAndKeepTheFatalFlag) {
    Window& w = start(vlk04::AddUserMarks, "Add Users Mark");
    EXPECT_EQ(shown(w, 0), (Values{"TR1", "TR2", "TR4"}));
    EXPECT_FALSE(host_.visible(w, "?Insert"));
    EXPECT_FALSE(host_.visible(w, "?Delete"));

    host_.pick(w, "?Browse:1", 3);
    host_.press(w, "?Change");  // straight into the first mark
    host_.type(w, "?EditInPlace", "fx");
    host_.key(w, Key::Tab);
    host_.type(w, "?EditInPlace", "ZZ");  // no such mark: the picker, cancelled
    host_.key(w, Key::Enter);
    host_.press(host_.window("User Marks"), "?Close");
    EXPECT_EQ(host_.screen(w, "?EditInPlace"), "");  // emptied, still editing
    host_.key(w, Key::Enter);
    EXPECT_EQ(column(file::ZTC10, "C10:USERMARKCODE1").at(3), "FX");  // the stored letter case
    EXPECT_EQ(column(file::ZTC10, "C10:USERMARKCODE2").at(3), "");
    EXPECT_EQ(column(file::ZTC10, "C10:FATALMARK").at(3), "1");

    host_.pick(w, "?Browse:1", 1);
    host_.press(w, "?Change");
    host_.type(w, "?EditInPlace", "");
    host_.key(w, Key::Enter);  // a blank cell clears the mark
    host_.press(w, "?Cancel");
    EXPECT_EQ(column(file::ZTC10, "C10:USERMARKCODE1").at(0), "");
    EXPECT_EQ(column(file::ZTC10, "C10:FATALMARK").at(0), "0");
}

}  // namespace
