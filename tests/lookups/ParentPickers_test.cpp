// The sire and dam pickers from one table: which sex each lists, what a row
// added in place gets, which members change rows, that Delete does nothing,
// the herd and breed cells checked against their files, and the placeholder.
#include <gtest/gtest.h>

#include "lookups/Vlks1.h"
#include "shared/Pickers.h"
#include "tests/codetables/CodeTableTest.h"

namespace {

using namespace dict;
namespace Key = classlib::Key;
using classlib::Window;
using codetabletest::CodeTableTest;

// Fixture of four animals whose last argument decides the picker: 2 for the sires, 1 for the dams,
// and 3 for KR40, which no picker's expected list contains.
class ParentPickersTest : public CodeTableTest {
  protected:
    void SetUp() override {
        // The base set-up runs first, since the records below are added to the data set it
        // prepares. SORTBYNUMBER is shared by the whole program, so it is put back to 0 here and
        // again in TearDown, and a test that sets it to 1 cannot change the next one.
        CodeTableTest::SetUp();
        shared::SORTBYNUMBER() = 0;
        add(file::ZTH10, {{"H10:HERDCODE", "KR"}, {"H10:DESCRIPTION", "Home herd"}});
        add(file::ZTB10, {{"B10:BREEDCODE", "BRA"}, {"B10:BREEDDESCRIPTION", "Brahman"}});
        // With only BRA and SIM on file, "sim" is found, "XX" is unknown, and row 1 of the breed
        // picker is BRA.
        add(file::ZTB10, {{"B10:BREEDCODE", "SIM"}, {"B10:BREEDDESCRIPTION", "Simmentaler"}});
        animal(1, "KR10", 0, 2);
        animal(2, "KR20", 0, 1);
        animal(3, "KR30", 0, 2);
        animal(4, "KR40", 0, 3);
        // Status 9 makes KR30 the departed animal: it stays listed, but its W icon is 1 where KR10
        // shows 2.
        changeAnimal(3, [](ZTC10Record& c) { c.BREEDINGSTATUS = 9; });
    }
    void TearDown() override {
        shared::SORTBYNUMBER() = 0;
        CodeTableTest::TearDown();
    }
};

// One picker and what is expected of it. The table fills the fields by position, so a new field
// must be placed in the same order in every row.
struct Member {
    void (*procedure)();
    const char* title;
    std::vector<std::string> listed;
    bool changesRows;
    // after adding "KR204": class, code text, code number, history code, status
    std::uint16_t addedClass;
    const char* addedText;
    std::uint32_t addedNumber;
    const char* addedHistory;
    // An empty list also means that the picker has no W column, which lowers the expected column
    // count from 6 to 5.
    std::vector<int> wIcons;  // the W column per listed row: 1 departed, 2 in the herd; none without it
};

TEST_F(ParentPickersTest, EachMemberListsItsSexAndAddsAnAnimalInPlace) {
    const Member members[] = {
        {vlks1::SelectAllSires, "Select a Sire", {"KR10", "KR30"}, false, 2, "KR", 204, "KR204", {2, 1}},
        {vlks1::SelectBreedingSires, "Select a Sire", {"KR10", "KR30"}, false, 2, "KR", 204, "KR204", {}},
        {vlks1::SelectMaternalDam, "Select a Maternal Dam", {"KR20"}, true, 1, "KR", 204, "KR204", {2}},
        {vlks1::SelectMaternalSire, "Select a Maternal Sire", {"KR10", "KR30"}, false, 2, "KR", 204, "KR204",
         {2, 1}},
        {vlks1::SelectSires, "Select a Sire", {"KR10", "KR30"}, true, 2, "KR", 204, "KR204", {2, 1}},
    };
    for (const Member& m : members) {
        // Three members share the title "Select a Sire", so the index is added: a failure in the
        // last one reads "Select a Sire 4". The subtraction needs `m` to be a reference into the
        // array, not a copy.
        SCOPED_TRACE(std::string(m.title) + " " + std::to_string(&m - members));
        Window& w = start(m.procedure, m.title, classlib::SelectRecord);
        EXPECT_EQ(shown(w, 0), m.listed);
        const int list = w.find("?Browse:1");
        EXPECT_EQ(w[list].format.columns.size(), m.wIcons.empty() ? 5u : 6u);
        for (std::size_t row = 0; row < m.wIcons.size(); ++row)
            EXPECT_EQ(w.cellIcon(list, static_cast<int>(row) + 1, 3), m.wIcons[row]) << row;
        // Delete does nothing; Edit only where the member changes rows.
        host_.press(w, "?Delete");
        host_.key(w, Key::Delete);
        EXPECT_EQ(shown(w, 0), m.listed);
        host_.press(w, "?Change");
        // The cell is looked up before its visibility is asked for, as a member that doesn't
        // change rows may have no such control.
        EXPECT_EQ(host_.isOpen(m.title) && w.find("?EditInPlace") && host_.visible(w, "?EditInPlace"),
                  m.changesRows);
        // Leaves the cell opened by Change, so that Insert starts from the plain list.
        if (m.changesRows) host_.key(w, Key::Esc);
        // A new animal: code, herd (found), breed (found), Enter.
        host_.press(w, "?Insert");
        // Typed in small letters on purpose: the row is fetched below as "KR204", and its herd and
        // breed must read "KR" and "SIM".
        host_.type(w, "?EditInPlace", "kr204");
        host_.key(w, Key::Tab);
        host_.type(w, "?EditInPlace", "New one");
        host_.key(w, Key::Tab);
        host_.type(w, "?EditInPlace", "kr");
        host_.key(w, Key::Tab);
        host_.type(w, "?EditInPlace", "sim");
        host_.key(w, Key::Enter);
        host_.press(w, "?Close");
        // The new row is already saved, yet leaving by Close still counts as cancelled because no
        // animal was picked.
        EXPECT_EQ(response, classlib::RequestCancelled);

        Access::ZTC10().ClearBuffer();
        C10().ANIMALCODE = "KR204";
        Access::ZTC10().Open();
        // Key 1 finds the animal by its code, which is set in the cleared buffer beforehand.
        ASSERT_EQ(Access::ZTC10().TryFetch(1), 0);
        // A copy, because the file's buffer is shared and is used again by the fetches further
        // down.
        const ZTC10Record added = C10();
        Access::ZTC10().Close();
        EXPECT_NE(added.ANIMALNUMBER, 0u);
        EXPECT_EQ(added.SEX, m.addedClass == 1 ? 1 : 2);
        EXPECT_EQ(added.ANIMALCLASS, m.addedClass);
        EXPECT_EQ(added.ANIMALCODETEXT.clipped(), m.addedText);
        EXPECT_EQ(added.ANIMALCODENUMBER, m.addedNumber);
        EXPECT_EQ(added.HISTORYANIMALCODE.clipped(), m.addedHistory);
        EXPECT_EQ(added.BREEDINGSTATUS, 0);
        EXPECT_EQ(added.HERDCODE.clipped(), "KR");
        EXPECT_EQ(added.BREEDCODE.clipped(), "SIM");
        EXPECT_EQ(added.NAME.clipped(), "New one");
        fetchAnimal(added.ANIMALNUMBER);
        Access::ZTC10().Open();
        ASSERT_EQ(Access::ZTC10().Fetch(0), 0);
        // The members run over one data set, so the added animal is removed after each pass.
        // Otherwise the KR204 added as a sire by the first member could turn up beside KR10 and
        // KR30 in the second one's list.
        ASSERT_EQ(Access::ZTC10().DeleteRecord(), 0);
        Access::ZTC10().Close();
    }
}

// Column 1 is the code cell and column 2 the name. After "kr204" and Tab the dam picker is still
// in column 1 and moves on only after "204", while the sire picker accepts the letters even with
// the same setting.
TEST_F(ParentPickersTest, WithTheListsByNumberTheDamsCodeCellTakesOnlyNumbers) {
    shared::SORTBYNUMBER() = 1;
    using Case = std::tuple<void (*)(), const char*, bool>;
    for (auto [procedure, title, numeric] :
         {Case{vlks1::SelectMaternalDam, "Select a Maternal Dam", true}, Case{vlks1::SelectAllSires, "Select a Sire", false}}) {
        SCOPED_TRACE(title);
        Window& w = start(procedure, title, classlib::SelectRecord);
        host_.press(w, "?Insert");
        host_.type(w, "?EditInPlace", "kr204");
        host_.key(w, Key::Tab);
        EXPECT_EQ(w.control("?EditInPlace").column, numeric ? 1 : 2);  // letters are no number
        if (numeric) {
            host_.type(w, "?EditInPlace", "204");
            host_.key(w, Key::Tab);
            EXPECT_EQ(w.control("?EditInPlace").column, 2);
        }
        // Esc gives up the half-entered row before the window is closed, so neither case goes on
        // to complete an animal.
        host_.key(w, Key::Esc);
        host_.press(w, "?Close");
    }
}

TEST_F(ParentPickersTest, AnUnknownBreedOpensTheBreedPickerAndACancelKeepsTheCellOpen) {
    Window& w = start(vlks1::SelectAllSires, "Select a Sire", classlib::SelectRecord);
    host_.press(w, "?Insert");
    host_.type(w, "?EditInPlace", "KR99");
    // Three Tabs go from the code past the name and herd to the breed cell; the blank herd doesn't
    // hold the cursor back.
    for (int i = 0; i < 3; ++i) host_.key(w, Key::Tab);
    host_.type(w, "?EditInPlace", "XX");
    host_.key(w, Key::Tab);
    Window& breeds = host_.window("Breed Files");
    host_.press(breeds, "?Close");  // cancelled: the cell stays open
    EXPECT_TRUE(host_.visible(w, "?EditInPlace"));
    // The unknown code is entered a second time to bring up the breed picker again, now to choose
    // from it. It is a newly opened window, hence the fresh lookup.
    host_.type(w, "?EditInPlace", "XX");
    host_.key(w, Key::Tab);
    Window& again = host_.window("Breed Files");
    host_.doubleClick(again, "?Browse:1", 1);  // BRA
    // Enter completes the row with the picked breed, and the fetch by code below proves that BRA,
    // not XX, was stored.
    host_.key(w, Key::Enter);
    host_.press(w, "?Close");
    Access::ZTC10().Open();
    Access::ZTC10().ClearBuffer();
    C10().ANIMALCODE = "KR99";
    ASSERT_EQ(Access::ZTC10().TryFetch(1), 0);
    EXPECT_EQ(C10().BREEDCODE.clipped(), "BRA");
    Access::ZTC10().Close();
}

TEST_F(ParentPickersTest, PickingHandsTheAnimalBackInTheAliasBuffer) {
    std::string code;
    // The code is read from the maternal dam's own buffer, C10MD, inside the callback given to
    // `start`, and kept in a local for the check after the pick.
    Window& w = start(vlks1::SelectMaternalDam, "Select a Maternal Dam", classlib::SelectRecord, {},
                      [&] { code = C10MD().ANIMALCODE.clipped(); });
    host_.doubleClick(w, "?Browse:1", 1);
    EXPECT_EQ(response, classlib::RequestCompleted);
    EXPECT_EQ(code, "KR20");
}

TEST_F(ParentPickersTest, SelectAllFemalesSaysItIsNotDefined) {
    // Started directly on the host because no picker window is expected, only a message. The
    // response is read in the same function, right after the call.
    host_.start([this] {
        vlks1::SelectAllFemales();
        response = classlib::GlobalResponse();
    });
    host_.settle();
    EXPECT_EQ(response, classlib::RequestCancelled);
    // Stops the test when no message was shown, since `back()` on an empty list is undefined.
    ASSERT_FALSE(host.shown().empty());
    EXPECT_EQ(host.shown().back().box.caption, "Procedure not defined");
}

}  // namespace
