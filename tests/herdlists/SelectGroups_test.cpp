// SelectGroups: the birth groups kept in place and picked.
#include "herdlists/HerdLists.h"
#include "platform/runtime/Picture.h"
#include "tests/herdlists/HerdListsTest.h"

namespace {

namespace Key = classlib::Key;
using classlib::Window;
using dict::file::ZTG10;

// Works the birth group list in its three roles: editing rows in place, picking a group for a
// caller, and viewing only. The request passed to start() sets the role, and the response left at
// the end tells whether the call counted as completed or cancelled. Edits are checked against the
// columns stored in ZTG10, a pick against the G10 buffer the caller reads afterwards.
constexpr const char* kTitle = "Animal Birth Groups / Calving Seasons Files";

class SelectGroupsTest : public herdliststest::HerdListsTest {};

TEST_F(SelectGroupsTest, InPlaceTheEndingDateIsRaisedToTheStartAndACodeOnFileIsRefused) {
    group("S1", "Spring", day(2024, 9, 1), day(2024, 11, 30));
    Window& w = start(vlk3a::SelectGroups, kTitle);
    EXPECT_FALSE(host_.enabled(w, "?Help"));
    host_.press(w, "?Insert");
    // Typed in small letters and stored as A1, the form the checks below expect.
    host_.type(w, "?EditInPlace", "a1");
    host_.key(w, Key::Tab);
    host_.type(w, "?EditInPlace", "Autumn");
    host_.key(w, Key::Tab);
    host_.type(w, "?EditInPlace", rt::format(day(2025, 3, 1), "@d17"));
    host_.key(w, Key::Tab);
    // This end, 1 February, lies before the start of 1 March. The row is accepted and the end
    // stored as 1 March, so a group never ends before it starts.
    host_.type(w, "?EditInPlace", rt::format(day(2025, 2, 1), "@d17"));
    host_.key(w, Key::Enter);
    // column() reads in file order, so the older S1 comes first here although A1 sorts before it
    // in the list on screen.
    EXPECT_EQ(column(ZTG10, "G10:GROUPCODE"), (std::vector<std::string>{"S1", "A1"}));
    EXPECT_EQ(column(ZTG10, "G10:ENDINGDATE")[1], std::to_string(day(2025, 3, 1)));

    // The same code again: the relation manager refuses it, nothing is added.
    host_.press(w, "?Insert");
    host_.type(w, "?EditInPlace", "s1");
    host_.key(w, Key::Tab);
    host_.type(w, "?EditInPlace", "Twice");
    host_.key(w, Key::Enter);
    ASSERT_FALSE(host.shown().empty());
    // Leaves the refused row; without this the edit would still be open when the deletes below
    // begin.
    host_.key(w, Key::Esc);
    EXPECT_EQ(column(ZTG10, "G10:GROUPCODE"), (std::vector<std::string>{"S1", "A1"}));

    // Delete asks the bilingual question; No keeps the group, Yes removes it.
    host.answer("No");
    // The answers are used up in the order given: the first Delete gets No and keeps both groups,
    // the second gets Yes and removes A1.
    host.answer("Yes");
    host_.pick(w, "?Browse:1", 1);  // A1
    host_.press(w, "?Delete");
    EXPECT_EQ(column(ZTG10, "G10:GROUPCODE").size(), 2u);
    host_.press(w, "?Delete");
    EXPECT_EQ(captions().back(), "Confirm Delete");
    EXPECT_EQ(column(ZTG10, "G10:GROUPCODE"), std::vector<std::string>{"S1"});
    host_.press(w, "?Close");
    EXPECT_EQ(response, classlib::RequestCompleted);
}

TEST_F(SelectGroupsTest, AsAPickerItLeavesTheChosenGroupAndCloseCancels) {
    group("A1", "Autumn");
    group("S1", "Spring");
    std::string picked;
    // The last argument reads the G10 buffer as a calling procedure would, since the chosen group
    // is handed over there and not as a return value.
    Window& w = start(vlk3a::SelectGroups, kTitle, classlib::SelectRecord, {},
                      [&] { picked = dict::G10().GROUPCODE.clipped(); });
    // Row 2 is S1, as the list runs by code.
    host_.pick(w, "?Browse:1", 2);
    host_.press(w, "?Select");
    EXPECT_EQ(response, classlib::RequestCompleted);
    EXPECT_EQ(picked, "S1");

    Window& again = start(vlk3a::SelectGroups, kTitle, classlib::SelectRecord);
    host_.press(again, "?Close");
    EXPECT_EQ(response, classlib::RequestCancelled);

    Window& viewing = start(vlk3a::SelectGroups, kTitle, classlib::ViewRecord);
    for (const char* button : {"?Insert", "?Change", "?Delete"}) EXPECT_FALSE(host_.visible(viewing, button)) << button;
    host_.press(viewing, "?Close");
}

}  // namespace
