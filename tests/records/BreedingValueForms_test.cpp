// The three breeding-value forms: the animal's first record shown and
// changed, or a new one added with the animal's number; the BreedPlan forms
// show different fields under the same labels.
#include <gtest/gtest.h>

#include "records/Vlk05.h"
#include "tests/records/WeighingTest.h"

namespace {

using namespace dict;
using classlib::Window;

// Runs each form as its caller would: the animal is fetched first, the request is set, and the
// form then finds the breeding values that belong to that animal.
class BreedingValueFormsTest : public weighingtest::WeighingTest {
  protected:
    Window& open(void (*form)(std::uint8_t), const std::string& title) {
        return host_.window(startForm(form, title));
    }
    // Returns the title so that open() can start the form and look up its window in one
    // expression. The title holds the animal's code, so finding the window also shows that the
    // right animal was loaded.
    std::string startForm(void (*form)(std::uint8_t), const std::string& title) {
        // The form and title are captured by value because the procedure can still be running
        // after this function has returned and its parameters are gone.
        host_.start([=, this] {
            fetchAnimal(3);
            classlib::GlobalRequest() = classlib::ChangeRecord;  // what the animal list passes
            form(2);
            // Read straight after the form ends, before another procedure can overwrite the global
            // response.
            response = classlib::GlobalResponse();
        });
        return title;
    }
};

// The request is to change a record, yet none exists for animal 3, so the form has to add one and
// fill in the animal number itself.
TEST_F(BreedingValueFormsTest, AnAnimalWithoutARecordGetsOneWithItsNumber) {
    animal(3, "BUL3", 70000, 2);
    Window& w = open(vlk05::EditBlup, "Edit Blup (Intergis) Recordings for BUL3");
    EXPECT_EQ(host_.screen(w, "?B90:WEANDIRECT"), "0.00");
    host_.type(w, "?B90:WEANDIRECT", "-3.25");
    host_.type(w, "?B90:WEANDIRECTACC", "71");
    host_.press(w, "?OK");
    // One row in the whole file: OK wrote the new record once.
    EXPECT_EQ(column(file::ZTB90, "B90:ANIMALNUMBER"), (std::vector<std::string>{"3"}));
    EXPECT_EQ(column(file::ZTB90, "B90:WEANDIRECT"), (std::vector<std::string>{"-3.25"}));
    EXPECT_EQ(column(file::ZTB90, "B90:WEANDIRECTACC"), (std::vector<std::string>{"71"}));

    // Cancel writes nothing.
    Window& again = open(vlk05::EditBlup, "Edit Blup (Intergis) Recordings for BUL3");
    host_.type(again, "?B90:WEANDIRECT", "9");
    host_.press(again, "?Cancel");
    EXPECT_EQ(column(file::ZTB90, "B90:WEANDIRECT"), (std::vector<std::string>{"-3.25"}));
}

TEST_F(BreedingValueFormsTest, TheFirstOfTwoRecordsIsShownAndChanged) {
    animal(3, "BUL3", 70000, 2);
    add(file::ZTB91,
        {{"B91:ANIMALNUMBER", "3"}, {"B91:BIRTHWEIGHTEBV", "+1.2"}, {"B91:CARCASERIBFATEBV", "0.5"}});
    // A second record for the same animal. It must come through the edit untouched: +1.2 becomes
    // +2.0 while +9.9 stays.
    add(file::ZTB91, {{"B91:ANIMALNUMBER", "3"}, {"B91:BIRTHWEIGHTEBV", "+9.9"}});
    // The two rib fat fields get different values, -0.3 and 7, so showing the wrong one would be
    // noticed.
    add(file::ZTB92, {{"B92:ANIMALNUMBER", "3"}, {"B92:RIBVATEBV", "-0.3"}, {"B92:CARCASERIBFATEBV", "7"}});
    Window& group = open(vlk05::EditBreedplanGroup, "Edit BreedPlan Group Breedingvalues BUL3");
    EXPECT_EQ(host_.screen(group, "?B91:BIRTHWEIGHTEBV"), "+1.2");
    EXPECT_EQ(host_.screen(group, "?B91:CARCASERIBFATEBV"), "0.5");
    host_.type(group, "?B91:BIRTHWEIGHTEBV", "+2.0");
    host_.press(group, "?OK");
    EXPECT_EQ(column(file::ZTB91, "B91:BIRTHWEIGHTEBV"), (std::vector<std::string>{"+2.0", "+9.9"}));

    // The interim form: the live-scan rib fat under "Rib Fat .:", and its own spelling.
    Window& interim = open(vlk05::EditBreedplanInterim, "Edit BreedPlan Interim Breedingvalues BUL3");
    EXPECT_EQ(host_.screen(interim, "?B92:RIBVATEBV"), "-0.3");
    // A result of 0 from find means the window has no such control.
    EXPECT_EQ(interim.find("?B92:CARCASERIBFATEBV"), 0);
    EXPECT_EQ(interim[interim.find("?B92:GESTATIONLENGTHEBV:Prompt")].text, "Geatation Length .:");
    host_.press(interim, "?Cancel");
}

}  // namespace
