// The nine system code tables through the headless host: each opens by code
// and switches to description and back; select and view modes; the system's
// own cycle types 0-5 are protected; a new rear-status row is numbered as
// text; the per-language tables change the copy of the chosen language.
#include <gtest/gtest.h>

#include "inspections/Vlk07.h"
#include "shared/ControlFiles.h"
#include "shared/Globals.h"
#include "tests/codetables/CodeTableTest.h"

namespace {

using namespace dict;
namespace Key = classlib::Key;
using classlib::Window;

// Runs the nine table windows through one shared check, then tests apart what single tables do
// differently. A Member holds what the shared check needs to fill a table, open its window and
// read its file back. Each test adds rows to the control files, drives the window by keys and
// buttons, and compares both the screen and the stored columns. SETCONTROLFILES has to run again
// after each change of language, since it decides which copy the later reads and windows use.
struct Member {
    void (*procedure)();
    const char* title;
    int file;
    // The part before the colon also names the description field, so it must stay four characters
    // long.
    const char* code;
    const char* first;   // two codes in code order ...
    const char* second;  // ... whose descriptions sort the other way
};

// The cycle types use 6 and 7 because the shared check expects Delete to ask a question, which
// codes 0-5 never reach.
const Member kMembers[] = {
    {vlk07::MaintBirthRemarks, "System Files - Birth Remarks", file::ZKS07, "CS07:BIRTHREMARKS", "A", "B"},
    {vlk07::MaintBirthStatus, "System Files - Birth Status", file::ZKS08, "CS08:BIRTHSTATUS", "A", "B"},
    {vlk07::MaintConceivedBy, "System Files - Conceived By Codes", file::ZKS02, "CS02:CONCEIVEDBY", "1", "2"},
    {vlk07::MaintEaseOfCalving, "System Files - Ease of Calving", file::ZKS09, "CS09:EASEOFCALVING", "A", "B"},
    {vlk07::MaintSexes, "System Files - Sexes", file::ZKS03, "CS03:SEX", "1", "2"},
    {vlk07::MaintTypeOfCycles, "System Files - Type Of Cycles", file::ZKS10, "CS10:TYPEOFCYCLE", "6", "7"},
    {vlk07::MaintRearStatus, "System Files - Rear Status", file::ZKS14, "CS14:CODE", "01", "02"},
    {vlk07::MaintFeedStatus, "System Files - Feed Status", file::ZKS15, "CS15:CODE", "01", "02"},
    {vlk07::MaintUnreliableCodes, "System Files - Unreliable Codes", file::ZKS16, "CS16:CODE", "01", "02"},
};

class SystemCodeTablesTest : public codetabletest::CodeTableTest {
  protected:
    void SetUp() override {
        CodeTableTest::SetUp();
        // The program folder is set before SETCONTROLFILES, so that the control files are looked
        // for in the test's own folder.
        shared::GLO().PROGRAMDIR = folder_.string();
        shared::SETCONTROLFILES();
    }
    // Builds the field name from the code's prefix: "CS07:BIRTHREMARKS" gives "CS07:DESCRIPTION".
    static std::string description(const Member& m) { return std::string(m.code).substr(0, 4) + ":DESCRIPTION"; }
};

TEST_F(SystemCodeTablesTest, EveryTableOpensByCodeAndSortsByDescriptionOnItsSecondTab) {
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.title);
        // The first code gets the later description, so the two sort orders are opposite and a tab
        // that failed to re-sort would show.
        add(m.file, {{m.code, m.first}, {description(m), "Zulu"}});
        add(m.file, {{m.code, m.second}, {description(m), "Alpha"}});
        Window& w = start(m.procedure, m.title);
        EXPECT_EQ(shown(w, 0), (std::vector<std::string>{m.first, m.second}));
        host_.tab(w, "?CurrentTab", 2);
        EXPECT_EQ(shown(w, 1), (std::vector<std::string>{"Alpha", "Zulu"}));
        host_.tab(w, "?CurrentTab", 1);
        EXPECT_EQ(shown(w, 0), (std::vector<std::string>{m.first, m.second}));
        // Select belongs to the picker mode only; this window was started without a request.
        EXPECT_FALSE(host_.visible(w, "?Select"));
        EXPECT_FALSE(host_.enabled(w, "?Help"));
        // Delete asks FCDELETE first: No leaves the row.
        host.answer("No");
        host_.press(w, "?Delete");
        EXPECT_EQ(column(m.file, m.code).size(), 2u);
        host_.press(w, "?Close");
        // Close completes a maintenance run, whereas the same button cancels a picker.
        EXPECT_EQ(response, classlib::RequestCompleted);
    }
}

TEST_F(SystemCodeTablesTest, AsAPickerSelectAnswersTheRowAndCloseCancels) {
    add(file::ZKS15, {{"CS15:CODE", "01"}, {"CS15:DESCRIPTION", "Creep fed"}});
    add(file::ZKS15, {{"CS15:CODE", "02"}, {"CS15:DESCRIPTION", "Veld"}});
    std::string picked;
    // The chosen row reaches the caller through the record buffer of CS15, so the code is taken
    // from there.
    auto after = [&] { picked = CS15().CODE.clipped(); };
    Window& w = start(vlk07::MaintFeedStatus, "System Files - Feed Status", classlib::SelectRecord, {}, after);
    EXPECT_TRUE(host_.visible(w, "?Select"));
    // The list opens on 01, so one Down makes 02 the answer and shows that Select takes the
    // highlighted row, not the first.
    host_.key(w, Key::Down);
    host_.press(w, "?Select");
    EXPECT_EQ(response, classlib::RequestCompleted);
    EXPECT_EQ(picked, "02");

    Window& again = start(vlk07::MaintFeedStatus, "System Files - Feed Status", classlib::SelectRecord);
    host_.press(again, "?Close");
    EXPECT_EQ(response, classlib::RequestCancelled);

    Window& view = start(vlk07::MaintFeedStatus, "System Files - Feed Status", classlib::ViewRecord);
    EXPECT_EQ(shown(view, 0).size(), 2u);
    host_.key(view, Key::Insert);
    host_.key(view, Key::Delete);
    // The button may be either hidden or disabled in view mode; only being both visible and
    // enabled fails.
    EXPECT_FALSE(host_.enabled(view, "?Insert") && host_.visible(view, "?Insert"));
    EXPECT_EQ(column(file::ZKS15, "CS15:CODE").size(), 2u);
    host_.press(view, "?Close");
}

TEST_F(SystemCodeTablesTest, TheSystemsOwnCycleTypesKeepTheirCodesAndCannotBeDeleted) {
    for (const char* code : {"3", "4", "7"})
        add(file::ZKS10, {{"CS10:TYPEOFCYCLE", code}, {"CS10:DESCRIPTION", std::string("Type ") + code}});
    Window& w = start(vlk07::MaintTypeOfCycles, "System Files - Type Of Cycles");
    // Delete on code 3: nothing, not even a question.
    const std::size_t asked = host.shown().size();
    host_.press(w, "?Delete");
    EXPECT_EQ(host.shown().size(), asked);
    EXPECT_EQ(column(file::ZKS10, "CS10:TYPEOFCYCLE"), (std::vector<std::string>{"3", "4", "7"}));
    // Row 4: the code cell stays shut, the description can be changed.
    host_.doubleClick(w, "?Browse:1", 2, 1);
    // The double click was on the code column, yet the open field holds the description, which
    // shows that the entry skipped the code.
    EXPECT_EQ(rt::clip(host_.screen(w, "?EditInPlace")), "Type 4");
    host_.type(w, "?EditInPlace", "Embryo");
    host_.key(w, Key::Enter);
    EXPECT_EQ(column(file::ZKS10, "CS10:DESCRIPTION"), (std::vector<std::string>{"Type 3", "Embryo", "Type 7"}));
    // Code 7 is the user's own: asked twice, then deleted.
    host_.key(w, Key::CtrlEnd);
    // Both answers are queued before the press, because the questions come up while Delete is
    // being handled.
    host.answer("Yes");
    host.answer("Yes");
    host_.press(w, "?Delete");
    EXPECT_EQ(host.shown().size(), asked + 2);
    EXPECT_EQ(column(file::ZKS10, "CS10:TYPEOFCYCLE"), (std::vector<std::string>{"3", "4"}));
    host_.press(w, "?Close");
}

TEST_F(SystemCodeTablesTest, ANewRearStatusIsNumberedAsTextAfterTheHighestCode) {
    add(file::ZKS14, {{"CS14:CODE", "05"}, {"CS14:DESCRIPTION", "Bottle fed"}});
    Window& w = start(vlk07::MaintRearStatus, "System Files - Rear Status");
    host_.press(w, "?Insert");
    // The code is already filled in, so Tab leaves it untouched and moves on to the description.
    // The highest code 05 gives 06, with its leading zero kept.
    host_.key(w, Key::Tab);
    host_.type(w, "?EditInPlace", "Foster dam");
    host_.key(w, Key::Enter);
    EXPECT_EQ(column(file::ZKS14, "CS14:CODE"), (std::vector<std::string>{"05", "06"}));
    EXPECT_EQ(column(file::ZKS14, "CS14:DESCRIPTION"), (std::vector<std::string>{"Bottle fed", "Foster dam"}));
    host_.press(w, "?Close");
}

TEST_F(SystemCodeTablesTest, InAfrikaansThePerLanguageTablesChangeTheirAfrikaansCopy) {
    shared::GLO().LANGUAGENO = 2;
    shared::SETCONTROLFILES();
    host_.start(vlk07::MaintBirthRemarks);
    // The window is taken as the topmost one, so the test does not rely on its title in Afrikaans.
    Window& w = host_.top();
    host_.press(w, "?Insert");
    host_.type(w, "?EditInPlace", "TW");
    host_.key(w, Key::Tab);
    host_.type(w, "?EditInPlace", "Tweeling");
    host_.key(w, Key::Enter);
    host_.press(w, "?Close");
    // While the language is still 2 this reads the Afrikaans copy; the same column is empty once
    // language 1 is set.
    EXPECT_EQ(column(file::ZKS07, "CS07:BIRTHREMARKS"), std::vector<std::string>{"TW"});
    shared::GLO().LANGUAGENO = 1;
    shared::SETCONTROLFILES();
    EXPECT_TRUE(column(file::ZKS07, "CS07:BIRTHREMARKS").empty());
    // The rear-status codes are one table for both languages.
    add(file::ZKS14, {{"CS14:CODE", "01"}, {"CS14:DESCRIPTION", "Own dam"}});
    // The row was stored under language 1 and must still be found under 2, the opposite of the
    // birth remarks above.
    shared::GLO().LANGUAGENO = 2;
    shared::SETCONTROLFILES();
    EXPECT_EQ(column(file::ZKS14, "CS14:CODE"), std::vector<std::string>{"01"});
}

}  // namespace
