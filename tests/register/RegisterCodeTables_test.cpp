// The register's code tables: staff codes in capitals, carried into the
// services that name them and kept while named; the registration-class
// picker hands a class back or leaves the buffer as it was.
#include <gtest/gtest.h>

#include "platform/runtime/Picture.h"
#include "register/Vlk04.h"
#include "tests/codetables/CodeTableTest.h"

namespace {

using namespace dict;
namespace Key = classlib::Key;
using classlib::Window;
using codetabletest::CodeTableTest;

// CS05 finds its table through a path held in a global, so the path is set here, before a test
// body adds a class row or opens the picker.
class RegisterCodeTablesTest : public CodeTableTest {
  protected:
    void SetUp() override {
        CodeTableTest::SetUp();
        dict::GLO::CS05 = (folder_ / "ZkS05").string();
    }
};

// One staff row goes through insert, rename and a refused delete. The list is closed and opened
// again between the first two, so the rename works on the row as stored.
TEST_F(RegisterCodeTablesTest, StaffCodesInCapitalsCarriedIntoServicesAndKeptWhileNamed) {
    Window& w = start(vlk04::HerdStaff, "Staff Files");
    host_.press(w, "?Insert");
    host_.type(w, "?EditInPlace", "jb");
    host_.key(w, Key::Tab);
    host_.type(w, "?EditInPlace", "jan botha");
    host_.key(w, Key::Enter);
    EXPECT_EQ(shown(w, 0), std::vector<std::string>{"JB"});
    EXPECT_EQ(shown(w, 1), std::vector<std::string>{"Jan Botha"});
    host_.press(w, "?Close");

    // One service naming JB is enough for both later checks: the rename has a row to change, and
    // the delete has a reason to be refused.
    add(file::ZTA10, {{"A10:ANIMALNUMBER", "1"}, {"A10:INSEMINATORCODE", "JB"}});
    Window& again = start(vlk04::HerdStaff, "Staff Files");
    host_.press(again, "?Change");
    host_.type(again, "?EditInPlace", "jv");
    host_.key(again, Key::Enter);
    // Enter on the edited row is what carries JB to JV in the service; the list is still open at
    // this point.
    EXPECT_EQ(column(file::ZTA10, "A10:INSEMINATORCODE"), std::vector<std::string>{"JV"});
    // Answers are queued before the press that raises the questions. Both are Yes, so the row can
    // only survive because the service still names JV, not because the user declined.
    host.answer("Yes");  // the bilingual question
    host.answer("Yes");  // the standard confirmation
    host_.press(again, "?Delete");
    host_.press(again, "?Close");
    EXPECT_EQ(column(file::ZTS20, "S20:STAFFCODE"), std::vector<std::string>{"JV"});  // still named
}

// The same picker runs twice, once ended by Select and once by Close, and the buffer is read after
// each.
TEST_F(RegisterCodeTablesTest, TheClassPickerHandsAClassBackOrLeavesTheBufferAlone) {
    add(file::ZKS05, {{"CS05:REGCLASS", "1"}, {"CS05:DESCRIPTION", "SP"}});
    add(file::ZKS05, {{"CS05:REGCLASS", "3"}, {"CS05:DESCRIPTION", "Grade"}});
    std::string picked;
    // The first lambda puts 7 in the buffer and the second copies what the buffer holds once the
    // picker is done. 7 matches neither stored class, so a 3 must come from the picked row and a 7
    // from a buffer left alone.
    Window& w = start(
        vlk04::RegClasses, "Select a Registration Class", classlib::SelectRecord, [] { CS05().REGCLASS = 7; },
        [&] { picked = std::to_string(CS05().REGCLASS); });
    // A control number of 0 means there is no such control: the list opened for selection offers
    // no insert.
    EXPECT_EQ(w.find("?Insert"), 0);
    host_.pick(w, "?Browse:1", 2);
    host_.press(w, "?Select");
    EXPECT_EQ(picked, "3");
    EXPECT_EQ(response, classlib::RequestCompleted);

    Window& again = start(
        vlk04::RegClasses, "Select a Registration Class", classlib::SelectRecord, [] { CS05().REGCLASS = 7; },
        [&] { picked = std::to_string(CS05().REGCLASS); });
    host_.press(again, "?Close");
    // Browsing has passed over classes 1 and 3, yet the caller's 7 is back after Close.
    EXPECT_EQ(picked, "7");
    EXPECT_EQ(response, classlib::RequestCancelled);
}

}  // namespace

namespace {

// A group is typed in with its ending date 1000 days before its start, and the stored row shows
// how that is settled.
TEST_F(RegisterCodeTablesTest, BirthGroupsKeepTheEndingDateAfterTheStart) {
    classlib::Window& w = start(vlk04::Groups, "Animal Birth Groups / Calving Seasons Files");
    EXPECT_FALSE(host_.enabled(w, "?UpdateSeason"));  // no rows, and no season count to run
    host_.press(w, "?Insert");
    host_.type(w, "?EditInPlace", "s1");
    host_.key(w, Key::Tab);
    host_.type(w, "?EditInPlace", "Season one");
    host_.key(w, Key::Tab);
    host_.key(w, Key::Tab);
    // Dates are typed as text, so the day number goes through the date picture first.
    host_.type(w, "?EditInPlace", rt::format(80000, "@d17"));
    host_.key(w, Key::Tab);
    host_.type(w, "?EditInPlace", rt::format(79000, "@d17"));
    host_.key(w, Key::Enter);
    host_.press(w, "?Close");
    EXPECT_EQ(column(file::ZTG10, "G10:GROUPCODE"), std::vector<std::string>{"S1"});
    // The 79000 typed for the end is raised to the starting date, 80000, rather than refused.
    EXPECT_EQ(column(file::ZTG10, "G10:ENDINGDATE"), std::vector<std::string>{"80000"});
}

}  // namespace

namespace {

// The list shows the address of the highlighted client, and a client named by a departed animal is
// renamed there and kept at delete.
TEST_F(RegisterCodeTablesTest, ClientsWithTheirAddressAndTheRulesOfTheirDepartedAnimals) {
    add(file::ZTC30, {{"C30:CLIENTCODE", "AB"}, {"C30:NAME", "Abe"}, {"C30:ADD1", "Farm 1"}});
    add(file::ZTC30, {{"C30:CLIENTCODE", "CD"}, {"C30:NAME", "Cid"}, {"C30:ADD1", "Farm 2"}});
    // CD is named only in the departed table, with no row among the registered animals. That keeps
    // the animals button disabled while still blocking the delete.
    add(file::ZTC90, {{"C90:ANIMALNUMBER", "1"}, {"C90:CLIENTCODE", "CD"}});
    classlib::Window& w = start(vlk04::Clients, "Edit Clients");
    EXPECT_EQ(host_.screen(w, "?C30:ADD1"), "Farm 1");
    host_.pick(w, "?Browse:1", 2);
    EXPECT_EQ(host_.screen(w, "?C30:ADD1"), "Farm 2");
    EXPECT_FALSE(host_.enabled(w, "?Animals"));  // the client's animals are not registered
    host_.press(w, "?Change");
    // The form has the same title as the list, so it is looked up only after the change button has
    // opened it.
    classlib::Window& form = host_.window("Edit Clients");
    host_.type(form, "?C30:CLIENTCODE", "xy");
    host_.press(form, "?OK");
    EXPECT_EQ(column(file::ZTC90, "C90:CLIENTCODE"), std::vector<std::string>{"XY"});
    host.answer("Yes");
    host.answer("Yes");
    host_.press(w, "?Delete");  // still named by a departed animal: kept
    host_.press(w, "?Close");
    // The extra parentheses are needed because the macro would otherwise split its arguments at
    // the comma between the braces.
    EXPECT_EQ(column(file::ZTC30, "C30:CLIENTCODE"), (std::vector<std::string>{"AB", "XY"}));
}

}  // namespace

namespace {

// Rename and refused delete again, this time for a code that an animal can carry in either of two
// fields.
TEST_F(RegisterCodeTablesTest, AMarkRenamedInBothMarksAndKeptWhileEitherCarriesIt) {
    add(file::ZTU10, {{"U10:USERMARK", "AA"}, {"U10:DESCRIPTION", "Sell"}});
    // Only the second mark field holds AA. Code that looked at the first field alone would miss
    // both the rename and the reason to keep the mark.
    add(file::ZTC10, {{"C10:ANIMALNUMBER", "1"}, {"C10:ANIMALCODE", "TR1"}, {"C10:USERMARKCODE2", "AA"}});
    classlib::Window& w = start(vlk04::UserMarks, "User Marks");
    host_.press(w, "?Change");
    classlib::Window& form = host_.window("User Marks");
    host_.type(form, "?U10:USERMARK", "bb");
    host_.press(form, "?OK");
    EXPECT_EQ(column(file::ZTC10, "C10:USERMARKCODE2"), std::vector<std::string>{"BB"});
    host.answer("Yes");
    host.answer("Yes");
    host_.press(w, "?Delete");
    host_.press(w, "?Close");
    EXPECT_EQ(column(file::ZTU10, "U10:USERMARK"), std::vector<std::string>{"BB"});
}

}  // namespace
