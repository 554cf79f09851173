// The inspection take-on: rows typed in place (a blank pass is "Y", or "J"
// in Afrikaans; anything else is refused with the message in the language),
// Finished writing the complete rows into the animals with a note and
// emptying the list, Cancel writing nothing.
#include <string>

#include "inspections/Vlk07.h"
#include "platform/classlib/Procedures.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Picture.h"
#include "shared/Globals.h"
#include "tests/codetables/CodeTableTest.h"

namespace {

using namespace dict;
using classlib::Window;
using Values = std::vector<std::string>;

// Fixture for the inspection take-on. Each test starts with two remark codes of different breeds
// and three animals. Rows are entered through the window as a user would type them, and the
// results are read back from the files.
class TakeOnInspectionsTest : public codetabletest::CodeTableTest {
  protected:
    void SetUp() override {
        CodeTableTest::SetUp();
        // The list file is pointed into the test's own folder before a window opens, so the checks
        // that it ends up empty see only this test's rows.
        dict::names::W50 = (folder_ / "ZtW50").string();
        // Each breed has one code of its own. LEG belongs to BON, the breed of A1 and C1, and OK
        // to SIM, the breed of B1, so a row's remark has to suit its animal's breed.
        add(file::ZTB17, {{"B17:BREEDCODE", "BON"}, {"B17:REJECTIONCODE", "LEG"}, {"B17:REJECTIONREASON", "Legs"},
                          {"B17:THISPASSED", "0"}});
        add(file::ZTB17, {{"B17:BREEDCODE", "SIM"}, {"B17:REJECTIONCODE", "OK"}, {"B17:REJECTIONREASON", "Good"},
                          {"B17:THISPASSED", "1"}});
        for (auto [number, code, breed] : {std::tuple{1, "A1", "BON"}, {2, "B1", "SIM"}, {3, "C1", "BON"}})
            add(file::ZTC10, {{"C10:ANIMALNUMBER", std::to_string(number)},
                              {"C10:ANIMALCODE", code},
                              {"C10:BREEDCODE", breed}});
    }
    // Types one whole row in place. Insert starts the edit in the animal cell, each Tab moves on
    // to the pass and then the remark, and Enter ends the row. The order of the keys must follow
    // the order of the columns.
    void row(Window& w, const char* animal, const char* pass, const char* remark) {
        host_.press(w, "?Insert");
        host_.type(w, "?EditInPlace", animal);
        host_.key(w, classlib::Key::Tab);
        host_.type(w, "?EditInPlace", pass);
        host_.key(w, classlib::Key::Tab);
        host_.type(w, "?EditInPlace", remark);
        host_.key(w, classlib::Key::Enter);
    }
    // The date and inspector are entered once for the window and go with every row Finished
    // writes. The date is passed as the text a user would type.
    Window& open(const std::string& date, const char* inspector) {
        Window& w = start(vlk07::TakeOnInspections, "Take On Inspection Results");
        host_.type(w, "?LOC:CLASSIFICATIONDATE", date);
        host_.type(w, "?LOC:CLASSIFIEDBY", inspector);
        return w;
    }
};

TEST_F(TakeOnInspectionsTest, FinishedWritesTheCompleteRowsWithANoteAndEmptiesTheList) {
    const std::int32_t day = rt::dayNumber(2021, 3, 10);
    Window& w = open(rt::format(day, "@d17"), "An Inspector With A Very Long Name");
    row(w, "a1", "n", "leg");  // the remark of A1's own breed
    row(w, "b1", "", "ok");    // a blank pass passes
    row(w, "c1", "", "");      // no remark: left out
    EXPECT_EQ(shown(w, 1, "?List"), (Values{"N", "Y", "Y"}));
    EXPECT_EQ(shown(w, 3, "?List"), (Values{"Legs", "Good", ""}));
    host_.press(w, "?Finished");
    EXPECT_FALSE(host_.isOpen("Take On Inspection Results"));
    // The animal keeps only the first 24 characters of this name, while the note checked below
    // carries it whole. C1 stays blank because its row has no remark.
    EXPECT_EQ(column(file::ZTC10, "C10:INSPECTEDBY"), (Values{"An Inspector With A Very", "An Inspector With A Very", ""}));
    // C1's 0 is its untouched value, although its row showed "Y". A1's 0 comes from a written row,
    // as its inspector and date show.
    EXPECT_EQ(column(file::ZTC10, "C10:PASSEDINSPECTION"), (Values{"0", "1", "0"}));
    EXPECT_EQ(column(file::ZTC10, "C10:REJECTIONCODE"), (Values{"LEG", "OK", ""}));
    EXPECT_EQ(column(file::ZTC10, "C10:ISNOTES"), (Values{"1", "1", ""}));
    EXPECT_EQ(column(file::ZTC10, "C10:INSPECTEDDATE"), (Values{std::to_string(day), std::to_string(day), "0"}));
    EXPECT_EQ(column(file::ZTC13, "C13:REMARKS"),
              (Values{"An Inspector With A Very Long Name - Legs", "An Inspector With A Very Long Name - Good"}));
    // C1's incomplete row is gone from the list too, though nothing of it was written.
    EXPECT_TRUE(column(file::ZTW50, "W50:ANIMALCODE").empty());
}

TEST_F(TakeOnInspectionsTest, APassOtherThanYJOrNIsRefusedInTheLanguage) {
    for (int language : {1, 2}) {
        SCOPED_TRACE(language);
        shared::GLO().LANGUAGENO = language;
        Window& w = open("", "X");
        host_.press(w, "?Insert");
        host_.type(w, "?EditInPlace", "A1");
        host_.key(w, classlib::Key::Tab);
        host_.type(w, "?EditInPlace", "Q");
        // Leaving the cell sets off the check. After the refusal the edit is still in the pass
        // cell, so the blank typed next replaces the "Q".
        host_.key(w, classlib::Key::Tab);
        ASSERT_FALSE(host.shown().empty());
        EXPECT_EQ(host.shown().back().box.caption, language == 2 ? "Verstaan nie!" : "Do not understand!");
        host_.type(w, "?EditInPlace", "");
        host_.key(w, classlib::Key::Tab);
        host_.key(w, classlib::Key::Enter);
        EXPECT_EQ(shown(w, 1, "?List"), Values{language == 2 ? "J" : "Y"});
        // Cancel empties the list and writes nothing.
        host_.press(w, "?Cancel");
        EXPECT_TRUE(column(file::ZTW50, "W50:ANIMALCODE").empty());
        EXPECT_EQ(column(file::ZTC10, "C10:WASINSPECTED"), (Values{"0", "0", "0"}));
    }
    // The language is a shared global, not part of the window, so it is put back to 1 after the
    // Afrikaans round.
    shared::GLO().LANGUAGENO = 1;
}

}  // namespace
