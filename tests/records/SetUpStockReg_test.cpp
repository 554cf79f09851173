// The stock-register classes: the type decides sex and pregnancy status, a
// class without a type is refused, codes are looked up (an unknown one opens
// its picker, a cancelled pick keeps the typed code), a generation needs a
// breed, and the registration class is looked up as the cursor enters it.
#include <gtest/gtest.h>

#include "platform/classlib/Procedures.h"
#include "records/Vlk05.h"
#include "tests/codetables/CodeTableTest.h"

namespace {

using namespace dict;
using classlib::Window;
using codetabletest::CodeTableTest;
using Values = std::vector<std::string>;

constexpr const char* kForm = "Edit Stock Register Specifications";

class StockClassesTest : public CodeTableTest {
  protected:
    // The CS05 path is set before the ZKS05 row is added, so that the row goes into this test's
    // own folder. Each lookup gets one valid row: sexes 1 and 2, breed BN and registration class
    // 3.
    void SetUp() override {
        CodeTableTest::SetUp();
        dict::GLO::CS05 = (folder_ / "ZkS05").string();
        add(file::ZKS03, {{"CS03:SEX", "1"}, {"CS03:DESCRIPTION", "Female"}});
        add(file::ZKS03, {{"CS03:SEX", "2"}, {"CS03:DESCRIPTION", "Bull"}});
        add(file::ZTB10, {{"B10:BREEDCODE", "BN"}, {"B10:BREEDDESCRIPTION", "Bonsmara"}});
        add(file::ZKS05, {{"CS05:REGCLASS", "3"}, {"CS05:DESCRIPTION", "Stud"}});
        // Stands in for a user who backs out of the breed list: it logs the call, clears the
        // request and answers cancelled without touching a record buffer.
        classlib::registerProcedure("Breeds", [this] {
            asked.push_back("Breeds");
            classlib::GlobalRequest() = 0;
            classlib::GlobalResponse() = classlib::RequestCancelled;
        });
        // The pick travels in the CS05 buffer, so REGCLASS is filled before the procedure returns
        // completed. The 3 matches the seeded row, which lets the form show "Stud" beside it.
        classlib::registerProcedure("RegClasses", [this] {
            asked.push_back("RegClasses");
            classlib::GlobalRequest() = 0;
            CS05().REGCLASS = 3;
            classlib::GlobalResponse() = classlib::RequestCompleted;
        });
    }
    // Both pickers capture this fixture and are registered under global names, so they must be
    // removed before the fixture is destroyed, or a later lookup would call into a dead object.
    void TearDown() override {
        classlib::unregisterProcedure("Breeds");
        classlib::unregisterProcedure("RegClasses");
        CodeTableTest::TearDown();
        dict::GLO::CS05 = "";
    }
    Window& newClass(Window& list) {
        host_.press(list, "?Insert");
        return host_.window(kForm);
    }
    // Picker names in the order they were called. It is not cleared within a test, so a later
    // check also shows that no extra picker ran in between.
    std::vector<std::string> asked;
};

TEST_F(StockClassesTest, TheTypeDecidesSexAndPregnancyAndAClassNeedsAType) {
    Window& list = start(vlk05::SetUpStockReg, "Set Up Stock Register");
    Window& form = newClass(list);
    EXPECT_EQ(form.control("?ActionMessage").screen, "Adding a ZtR10 Record");
    host_.type(form, "?R10:DESCRIPTION", "Cows in calf");
    host_.press(form, "?OK");
    // An ASSERT, because the steps below go on using the form reference, which needs the window
    // still open.
    ASSERT_TRUE(host_.isOpen(kForm));  // no type: the value check refuses it
    EXPECT_FALSE(host.shown().empty());

    host_.press(form, "?R10:ANIMALTYPE:1");
    EXPECT_EQ(host_.screen(form, "?R10:SEX"), "1");
    EXPECT_FALSE(host_.enabled(form, "?R10:SEX"));
    // Status 1 is chosen first so that the 0 seen after switching to type 2 proves a reset and not
    // just an untouched field.
    host_.press(form, "?R10:PREGNANCYSTATUS:1");
    EXPECT_EQ(form.control("?CS03:DESCRIPTION").text, "Female");
    host_.press(form, "?R10:ANIMALTYPE:2");  // a bull has no pregnancy status
    EXPECT_EQ(host_.screen(form, "?R10:SEX"), "2");
    EXPECT_EQ(host_.screen(form, "?R10:PREGNANCYSTATUS"), "0");
    EXPECT_FALSE(host_.enabled(form, "?R10:PREGNANCYSTATUS"));
    host_.press(form, "?R10:ANIMALTYPE:4");  // other: the sex is entered
    EXPECT_TRUE(host_.enabled(form, "?R10:SEX"));
    // Type 4 follows the bull, so pregnancy status is still disabled until the sex changes from 2
    // to 1.
    host_.type(form, "?R10:SEX", "1");
    EXPECT_TRUE(host_.enabled(form, "?R10:PREGNANCYSTATUS"));
    host_.type(form, "?R10:LSU", "1.5");
    host_.press(form, "?OK");
    EXPECT_FALSE(host_.isOpen(kForm));
    EXPECT_EQ(column(file::ZTR10, "R10:ANIMALTYPE"), (Values{"4"}));
    EXPECT_EQ(column(file::ZTR10, "R10:SEX"), (Values{"1"}));
    // The register number was not typed: the first class saved in the empty file receives 1.
    EXPECT_EQ(column(file::ZTR10, "R10:REGISTERNUMBER"), (Values{"1"}));
    EXPECT_EQ(shown(list, 0), (Values{"Cows in calf"}));
}

TEST_F(StockClassesTest, CodesAreLookedUpAndAGenerationNeedsABreed) {
    Window& list = start(vlk05::SetUpStockReg, "Set Up Stock Register");
    Window& form = newClass(list);
    host_.type(form, "?R10:BREEDCODE", "XX");  // unknown; the picker is cancelled
    EXPECT_EQ(asked, (Values{"Breeds"}));
    EXPECT_EQ(host_.screen(form, "?R10:BREEDCODE"), "XX");
    EXPECT_EQ(form.focus(), form.find("?R10:BREEDCODE"));
    // Lower case still finds BN, and the picker stays closed: the list checked further down holds
    // "Breeds" only once.
    host_.type(form, "?R10:BREEDCODE", "bn");
    EXPECT_EQ(form.control("?B10:BREEDDESCRIPTION").text, "Bonsmara");
    EXPECT_TRUE(host_.enabled(form, "?R10:GENERATION"));
    host_.type(form, "?R10:BREEDCODE", "");
    EXPECT_FALSE(host_.enabled(form, "?R10:GENERATION"));

    // Moving the focus is enough to open the picker; nothing is typed into the field.
    host_.focus(form, "?R10:REGCLASS");  // 0 is no registration class here
    EXPECT_EQ(asked, (Values{"Breeds", "RegClasses"}));
    EXPECT_EQ(host_.screen(form, "?R10:REGCLASS"), "3");
    EXPECT_EQ(form.control("?CS05:DESCRIPTION").text, "Stud");
    host_.press(form, "?Cancel");
    EXPECT_TRUE(column(file::ZTR10, "R10:DESCRIPTION").empty());
}

}  // namespace
