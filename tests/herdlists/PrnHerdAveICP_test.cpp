// PrnHerdAveICP and PrintHerdAveICP: a herd's cows and its average ICP.
#include "herdlists/HerdLists.h"
#include "platform/classlib/Procedures.h"
#include "tests/herdlists/HerdListsTest.h"

namespace {

using classlib::Window;
using herdliststest::Fields;
using herdliststest::Texts;

class PrnHerdAveICPTest : public herdliststest::HerdListsTest {};

TEST_F(PrnHerdAveICPTest, EachCowsOwnSpanAndIntervalsMakeTheHerdAverage) {
    add(dict::file::ZTH10, {{"H10:HERDCODE", "01"}, {"H10:DESCRIPTION", "Home herd"}});
    const std::int32_t first = day(2020, 1, 1);
    beast(1, "C1", 1, 0, "", {{"C10:LACTATIONNUMBER", "2"}, {"C10:AVEICP", "400"}});
    calving(10, 1, 1, first, 0, 0, 0);
    calving(11, 1, 2, first + 400, 0, 400, 0);
    beast(2, "C2", 1, 0, "", {{"C10:LACTATIONNUMBER", "3"}, {"C10:AVEICP", "370"}});
    calving(20, 2, 1, first + 10, 0, 0, 0);
    calving(21, 2, 2, first + 380, 0, 370, 0);
    calving(22, 2, 3, first + 750, 0, 370, 0);
    // Her first calving is not on file: she is listed and adds nothing to the average.
    beast(3, "C3", 1, 0, "", {{"C10:LACTATIONNUMBER", "2"}, {"C10:AVEICP", "390"}});
    calving(31, 3, 2, first + 900, 0, 390, 0);
    // Never listed: a bull, a departed cow, a cow of another herd, a cow with one calving.
    beast(4, "B4", 2, 0, "", {{"C10:LACTATIONNUMBER", "2"}});
    beast(5, "C5", 1, 0, "", {{"C10:LACTATIONNUMBER", "2"}, {"C10:BREEDINGSTATUS", "9"}});
    beast(6, "C6", 1, 0, "", {{"C10:LACTATIONNUMBER", "2"}, {"C10:HERDCODE", "02"}});
    beast(7, "C7", 1, 0, "", {{"C10:LACTATIONNUMBER", "1"}});

    ASSERT_FALSE(classlib::isRegistered("Herds"));
    Window& w = start(vlk3a::PrnHerdAveICP, "Herd Average ICP");
    host_.type(w, "?H10:HERDCODE", "zz");  // not on file, no herd list to pick from: the cursor stays
    EXPECT_TRUE(host_.isOpen("Herd Average ICP"));
    host_.type(w, "?H10:HERDCODE", "01");
    EXPECT_EQ(host_.screen(w, "?H10:DESCRIPTION"), "Home herd");
    host_.press(w, "?Print");
    waitForReport();
    ASSERT_EQ(previews, std::vector<std::string>{"PrintHerdAveICP"});
    const Texts texts = allTexts();
    for (const char* absent : {"B4", "C5", "C6", "C7"}) EXPECT_FALSE(has(texts, absent)) << absent;
    EXPECT_EQ(between(texts, "C3", "End of Report"), (Texts{"C3", "390", "1"}));
    // (400 + 740) / (1 + 2)
    EXPECT_EQ(between(texts, "End of Report", "none"), (Texts{"End of Report", "3", "animals listed", "380"}));
}

}  // namespace
