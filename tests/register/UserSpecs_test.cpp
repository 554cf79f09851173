// The program settings: the default record once, the stored values after,
// Cancel changing nothing, and the sort flag set by a saved OK.
#include <gtest/gtest.h>

#include "register/Vlk04.h"
#include "shared/Pickers.h"
#include "tests/codetables/CodeTableTest.h"

namespace {

using namespace dict;
using classlib::Window;
using codetabletest::CodeTableTest;
using Values = std::vector<std::string>;

// The sort flag belongs to the whole process, so it is put back to 0 after each test before the
// base class cleans up.
class UserSpecsTest : public CodeTableTest {
  protected:
    void TearDown() override {
        shared::SORTBYNUMBER() = 0;
        CodeTableTest::TearDown();
    }
    // Gives the eight day counts as the screen shows them, in a fixed order that the expected
    // lists must follow.
    Values shownDays(Window& w) {
        Values out;
        for (const char* field : {"GESTATIONDAYS", "RESTPERIOD", "WARNNOTCYCLING", "WARNNOTBRED",
                                  "WARNNOTINCALF", "WARNBRINGHOME", "DAYSTOFIRSTCIC", "DAYSTOSECONDCIC"})
            out.push_back(host_.screen(w, std::string("?S01:") + field));
        return out;
    }
};

// The window is opened three times on one table: the first creates the record, the second changes
// it, the third shows it.
TEST_F(UserSpecsTest, DefaultsOnceThenTheStoredValues) {
    shared::SORTBYNUMBER() = 0;
    Window& w = start(vlk04::UserSpecs, "Program Specifications");
    EXPECT_EQ(shownDays(w), (Values{"279", "50", "30", "60", "150", "14", "42", "100"}));
    host_.type(w, "?S01:GESTATIONDAYS", "0");
    host_.press(w, "?Cancel");
    // This proves two things: the default record was stored by opening the window, and the typed 0
    // was dropped by Cancel.
    EXPECT_EQ(column(file::ZTS01, "S01:GESTATIONDAYS"), Values{"279"});

    Window& again = start(vlk04::UserSpecs, "Program Specifications");
    host_.type(again, "?S01:GESTATIONDAYS", "0");
    host_.press(again, "?S01:SORTANIMALSNUMBER");
    host_.press(again, "?OK");
    EXPECT_EQ(column(file::ZTS01, "S01:GESTATIONDAYS"), Values{"0"});
    // The flag was cleared at the start, so the 1 can only come from ticking the box and saving
    // with OK.
    EXPECT_EQ(shared::SORTBYNUMBER(), 1);

    Window& third = start(vlk04::UserSpecs, "Program Specifications");
    EXPECT_EQ(shownDays(third)[0], "");  // zero shown blank, never the default again
    host_.press(third, "?Cancel");
    // Three openings leave one record, so a stored 0 is not mistaken for a missing record.
    EXPECT_EQ(column(file::ZTS01, "S01:GESTATIONDAYS").size(), 1u);
}

}  // namespace
