// Breeding groups: the bull taken by his code (a cow refused with the sex
// message, an unknown code looked up, a number past 16 bits kept whole, a
// blank code clearing him), the type of cycle looked up, the list showing the
// bull's code, and a delete asked twice.
#include <gtest/gtest.h>

#include "register/Vlk04.h"
#include "shared/Globals.h"
#include "tests/codetables/CodeTableTest.h"

namespace {

using namespace dict;
using classlib::Window;
using codetabletest::CodeTableTest;
using Values = std::vector<std::string>;

class BreedingGroupsTest : public CodeTableTest {
  protected:
    void SetUp() override {
        CodeTableTest::SetUp();
        dict::GLO::CS10 = (folder_ / "ZkS10").string();
        add(file::ZKS10, {{"CS10:TYPEOFCYCLE", "1"}, {"CS10:DESCRIPTION", "Natural"}});
        add(file::ZTC10, {{"C10:ANIMALNUMBER", "70000"},
                          {"C10:ANIMALCODE", "BUL7"},
                          {"C10:NAME", "Big"},
                          {"C10:SEX", "2"},
                          {"C10:ANIMALCLASS", "2"}});
        add(file::ZTC10, {{"C10:ANIMALNUMBER", "5"},
                          {"C10:ANIMALCODE", "COW5"},
                          {"C10:SEX", "1"},
                          {"C10:ANIMALCLASS", "1"}});
        add(file::ZTG11, {{"G11:BREEDINGGROUP", "OLD"}, {"G11:SIRENUMBER", "99"}});  // his bull is gone
    }
    void TearDown() override {
        shared::GLO().LANGUAGENO = 1;
        CodeTableTest::TearDown();
    }
    std::string stored(const char* group, const char* label) {
        const Values groups = column(file::ZTG11, "G11:BREEDINGGROUP"), values = column(file::ZTG11, label);
        for (std::size_t i = 0; i < groups.size(); ++i)
            if (groups[i] == group) return values[i];
        return "(none)";
    }
};

TEST_F(BreedingGroupsTest, TheBullIsTakenByHisCodeAndKeptWhole) {
    Window& list = start(vlk04::BreedingGroups, "Breeding Groups");
    host_.press(list, "?Insert");
    Window& form = host_.window("Edit Breeding Groups");
    host_.type(form, "?G11:BREEDINGGROUP", "g1");
    shared::GLO().LANGUAGENO = 2;
    host_.type(form, "?LOC:SIRECODE", "COW5");
    EXPECT_EQ(host.shown().back().box.text, "Oops! Hy het nie die nodige gereedskap nie ...|Geslag = 1");
    EXPECT_EQ(host.shown().back().box.caption, "Waarskuwing! Dragtigheids Probleme");
    EXPECT_EQ(host_.screen(form, "?LOC:SIRECODE"), "");
    shared::GLO().LANGUAGENO = 1;
    host_.type(form, "?LOC:SIRECODE", "BUL7");
    EXPECT_EQ(host_.screen(form, "?C10S:NAME"), "Big");
    host_.type(form, "?G11:TYPEOFCYCLE", "1");
    EXPECT_EQ(host_.screen(form, "?CS10:DESCRIPTION"), "Natural");
    host_.press(form, "?OK");
    EXPECT_EQ(stored("G1", "G11:SIRENUMBER"), "70000");
    EXPECT_EQ(stored("G1", "G11:TYPEOFCYCLE"), "1");
    // The list shows the bull's code, and nothing for a bull no longer there.
    EXPECT_EQ(shown(list, 2), (Values{"BUL7", ""}));

    // A blank code takes the bull out; the group without a bull keeps its number until changed.
    host_.pick(list, "?Browse:1", 1);
    host_.press(list, "?Change");
    Window& change = host_.window("Edit Breeding Groups");
    EXPECT_EQ(host_.screen(change, "?LOC:SIRECODE"), "BUL7");
    host_.type(change, "?LOC:SIRECODE", "");
    host_.press(change, "?OK");
    EXPECT_EQ(stored("G1", "G11:SIRENUMBER"), "0");
    EXPECT_EQ(stored("OLD", "G11:SIRENUMBER"), "99");
    host_.press(list, "?Close");
}

TEST_F(BreedingGroupsTest, UnknownCodesOpenTheirPickers) {
    Window& form = start(vlk04::EditBreedingGroups, "Edit Breeding Groups", classlib::InsertRecord);
    host_.type(form, "?G11:TYPEOFCYCLE", "0");  // no look-up
    host_.type(form, "?G11:TYPEOFCYCLE", "7");
    host_.press(host_.window("Select the Type of Cycle"), "?Close");
    host_.type(form, "?LOC:SIRECODE", "NOBODY");
    Window& sires = host_.window("Select a Sire");
    host_.press(sires, "?Close");
    EXPECT_EQ(host_.screen(form, "?LOC:SIRECODE"), "");
    host_.press(form, "?Cancel");
    EXPECT_EQ(column(file::ZTG11, "G11:BREEDINGGROUP"), Values{"OLD"});
}

TEST_F(BreedingGroupsTest, DeletingAsksTwice) {
    Window& list = start(vlk04::BreedingGroups, "Breeding Groups");
    host.answer("Yes");  // the delete question
    host.answer("No");   // the relation manager's confirmation
    host_.press(list, "?Delete");
    EXPECT_EQ(column(file::ZTG11, "G11:BREEDINGGROUP"), Values{"OLD"});
    host.answer("Yes");
    host.answer("Yes");
    host_.press(list, "?Delete");
    host_.press(list, "?Close");
    EXPECT_TRUE(column(file::ZTG11, "G11:BREEDINGGROUP").empty());
}

}  // namespace
