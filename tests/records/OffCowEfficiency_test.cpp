// The cows' official indexes keyed in place: only cows still in the herd are
// listed, a completed row is written at once, and closing undoes nothing.
#include <gtest/gtest.h>

#include "records/Vlk05.h"
#include "tests/records/WeighingTest.h"

namespace {

using namespace dict;
namespace Key = classlib::Key;
using classlib::Window;

class OffCowEfficiencyTest : public weighingtest::WeighingTest {};

TEST_F(OffCowEfficiencyTest, LiveCowsOnlyAndEachRowWrittenAsItIsCompleted) {
    animal(1, "K1", 70000, 1);
    animal(2, "K2", 70000, 1);
    changeAnimal(2, [](ZTC10Record& c) { c.REPRODUCTIONINDEX = 95; });
    animal(3, "B3", 70000, 2);  // a bull
    animal(4, "K4", 70000, 1);  // departed
    changeAnimal(4, [](ZTC10Record& c) { c.BREEDINGSTATUS = 9; });
    animal(5, "K5", 70000, 3);  // an ox
    Window& w = start(vlk05::OffCowEfficiency, "Edit Cow Efficiency Index");
    EXPECT_EQ(shown(w, 0), (std::vector<std::string>{"K1", "K2"}));
    host_.key(w, Key::Insert);  // adds nothing
    EXPECT_EQ(host_.rows(w, "?Browse:1").size(), 2u);

    host_.key(w, Key::CtrlHome);
    host_.press(w, "?Change");
    EXPECT_EQ(host_.screen(w, "?EditInPlace"), "0");  // the first editable column: "Eff Index"
    host_.type(w, "?EditInPlace", "-12");
    host_.key(w, Key::Tab);
    host_.type(w, "?EditInPlace", "104");
    host_.key(w, Key::Enter);
    // The second row changed and then abandoned keeps its value.
    host_.key(w, Key::Down);
    host_.press(w, "?Change");
    host_.type(w, "?EditInPlace", "77");
    host_.key(w, Key::Esc);
    host_.press(w, "?Cancel");
    EXPECT_EQ(animalOnDisk(1).EFFICIENCYINDEX, -12);
    EXPECT_EQ(animalOnDisk(1).REPRODUCTIONINDEX, 104);
    EXPECT_EQ(animalOnDisk(1).DATEOFBIRTH, 70000);  // the rest of the record as it was
    EXPECT_EQ(animalOnDisk(2).EFFICIENCYINDEX, 0);
    EXPECT_EQ(animalOnDisk(2).REPRODUCTIONINDEX, 95);
}

}  // namespace
