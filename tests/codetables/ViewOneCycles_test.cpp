// The cycles of one cow, one lactation at a time: the spin field's range,
// the list read again with the lactation chosen, and the bull's code.
#include <gtest/gtest.h>

#include "codetables/Vlk02.h"
#include "tests/codetables/CodeTableTest.h"

namespace {

using namespace dict;
using classlib::Window;
using codetabletest::CodeTableTest;

class ViewOneCyclesTest : public CodeTableTest {};

// Cow 1 is in lactation 2, which sets the top of the spin range and is the lactation first listed.
// She has one cycle in lactation 0, none in 1 and two in 2.
TEST_F(ViewOneCyclesTest, TheSpinFieldChoosesTheLactationAndTheBullIsNamed) {
    animal(1, "KOE1");
    changeAnimal(1, [](ZTC10Record& c) { c.LACTATIONNUMBER = 2; });
    animal(7, "BUL7", 0, 2);
    add(file::ZTA10, {{"A10:ANIMALNUMBER", "1"},
                      {"A10:LACTNUMBER", "0"},
                      {"A10:CYCLEDATE", "80000"},
                      {"A10:SIRENUMBER", "7"}});
    // No animal 99 exists, so this cycle must be listed with an empty bull code, not dropped.
    add(file::ZTA10, {{"A10:ANIMALNUMBER", "1"},
                      {"A10:LACTNUMBER", "2"},
                      {"A10:CYCLEDATE", "81000"},
                      {"A10:SIRENUMBER", "99"}});
    add(file::ZTA10, {{"A10:ANIMALNUMBER", "1"},
                      {"A10:LACTNUMBER", "2"},
                      {"A10:CYCLEDATE", "81021"},
                      {"A10:SIRENUMBER", "7"}});
    // Another animal's cycle: a list limited by lactation alone would show three rows.
    add(file::ZTA10, {{"A10:ANIMALNUMBER", "2"}, {"A10:LACTNUMBER", "2"}, {"A10:CYCLEDATE", "81000"}});
    Window& w = start(vlk02::ViewOneCycles, "View Cycles for (KOE1)", 0, [] { fetchAnimal(1); });
    EXPECT_EQ(w[w.find("?Loc:LactationNumber")].rangeHigh, 2);
    host_.focus(w, "?Browse:1");
    host_.key(w, classlib::Key::CtrlHome);
    EXPECT_EQ(shown(w, 5), (std::vector<std::string>{"", "BUL7"}));  // no bull 99
    // The first pair fixes the element type for the braced ones. Starting with 1 leaves the
    // opening lactation, so each step changes the value.
    for (auto [lactation, rows] : {std::pair{"1", 0u}, {"0", 1u}, {"2", 2u}}) {
        SCOPED_TRACE(lactation);
        host_.type(w, "?Loc:LactationNumber", lactation);
        host_.focus(w, "?Browse:1");
        EXPECT_EQ(host_.rows(w, "?Browse:1").size(), rows);
    }
    host_.key(w, classlib::Key::Insert);  // changes nothing
    EXPECT_EQ(column(file::ZTA10, "A10:ANIMALNUMBER").size(), 4u);
    host_.press(w, "?Close");
}

}  // namespace
