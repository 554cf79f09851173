// Bull measurement traits: descriptions unique whatever their case (blank
// ones allowed), a changed code carried into the links, the insert series,
// and two windows on two threads over the one shared record buffer.
#include <gtest/gtest.h>

#include "register/Vlk04.h"
#include "tests/codetables/CodeTableTest.h"

namespace {

using namespace dict;
using classlib::Window;
using codetabletest::CodeTableTest;
using Values = std::vector<std::string>;

class BullMeasurementsTest : public CodeTableTest {
  protected:
    void SetUp() override {
        CodeTableTest::SetUp();
        add(file::ZTC60, {{"C60:MEASURECODE", "AAA"}, {"C60:DESCRIPTON", "Scrotum"}});
        add(file::ZTC60, {{"C60:MEASURECODE", "BBB"}, {"C60:DESCRIPTON", "Height"}});
        add(file::CBC61, {{"C61:ANIMALNUMBER", "1"}, {"C61:MEASURECODE", "AAA"}});
    }
};

TEST_F(BullMeasurementsTest, AnInsertSeriesWithUniqueDescriptionsAndACodeCarriedIntoItsLinks) {
    Window& w = start(vlk04::BullMeasurements, "Bull Measurement Traits");
    host_.press(w, "?Insert");
    Window& form = host_.window("Edit Bull Measurement Traits");
    for (const char* code : {"CCC", "DDD"}) {  // blank descriptions, both kept
        host_.type(form, "?C60:MEASURECODE", code);
        host_.press(form, "?OK");
        EXPECT_EQ(host_.screen(form, "?C60:MEASURECODE"), "");
    }
    host_.type(form, "?C60:MEASURECODE", "EEE");
    host_.type(form, "?C60:DESCRIPTON", "HEIGHT");
    host_.press(form, "?OK");  // refused: the description is taken
    EXPECT_FALSE(host.shown().empty());
    host_.press(form, "?Cancel");
    EXPECT_EQ(shown(w, 0), (Values{"AAA", "BBB", "CCC", "DDD"}));

    host_.pick(w, "?Browse:1", 1);
    host_.press(w, "?Change");
    Window& change = host_.window("Edit Bull Measurement Traits");
    host_.type(change, "?C60:MEASURECODE", "ZZZ");
    host_.press(change, "?OK");
    host_.press(w, "?Close");
    EXPECT_EQ(column(file::CBC61, "C61:MEASURECODE"), Values{"ZZZ"});
}

TEST_F(BullMeasurementsTest, TwoWindowsOnTwoThreadsKeepTheirOwnRecord) {
    Window& first = start(vlk04::BullMeasurements, "Bull Measurement Traits");
    host_.pick(first, "?Browse:1", 1);
    host_.press(first, "?Change");
    Window& form = host_.window("Edit Bull Measurement Traits");
    host_.type(form, "?C60:DESCRIPTON", "Scrotal circumference");

    // Another thread's list loads another trait into the shared buffer.
    host_.start([] { vlk04::BullMeasurements(); });
    Window& second = host_.top();
    host_.pick(second, "?Browse:1", 2);

    host_.press(form, "?OK");
    host_.press(second, "?Close");
    host_.press(first, "?Close");
    EXPECT_EQ(column(file::ZTC60, "C60:MEASURECODE"), (Values{"AAA", "BBB"}));
    EXPECT_EQ(column(file::ZTC60, "C60:DESCRIPTON"), (Values{"Scrotal circumference", "Height"}));
}

}  // namespace
