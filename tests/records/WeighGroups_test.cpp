// Weigh dates: the worked example, animals that are left out, a weigh group
// left empty and a phase without an age window; the edited weigh groups
// recorded on the animals; the print of the work list by weigh group and
// animal code; the work list gone when the window closes.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/report/PageFile.h"
#include "platform/report/preview/Premiere.h"
#include "platform/runtime/Picture.h"
#include "records/Vlk05.h"
#include "tests/records/RecordsTest.h"

namespace {

using namespace dict;
using classlib::Window;
using recordstest::RecordsTest;
using Values = std::vector<std::string>;

constexpr const char* kTitle = "Calculate Performance Testing Weigh Dates";

class WeighGroupsTest : public RecordsTest {
  protected:
    void SetUp() override {
        RecordsTest::SetUp();
        rt::fixNow(1100);  // the group's births lie within the years around today
        add(file::ZTG10, {{"G10:GROUPCODE", "G1"}, {"G10:GROUPDESCRIPTION", "Autumn calves"}});
        registerPicker("PhaseClasses", [this] {
            CS40().PHASENUMBER = 1;
            CS40().DESCRIPTION = "Weaning";
            CS40().YOUNGESTDAYSAGE = youngest;
            CS40().OLDESTDAYSAGE = oldest;
            CS40().MEASUREDAYS = 205;
            return true;
        });
    }
    static void calf(std::uint32_t number, const char* code, std::int32_t born, const char* group = "G1") {
        animal(number, code, born);
        changeAnimal(number, [&](ZTC10Record& c) {
            c.GROUPCODE = group;
            c.HISTORYANIMALCODE = code;
        });
    }
    Window& calculated() {
        Window& w = start(vlk05::WeighGroups, kTitle, 0, {},
                          [this] { rowsLeft = column(file::ZTW50, "W50:ANIMALCODE").size(); });
        host_.type(w, "?LOC:GROUPCODE", "g1");  // found: the phase is asked for at once
        return w;
    }
    static std::string date(std::int32_t day) { return rt::format(day, "@d17"); }
    std::uint16_t youngest = 80, oldest = 300;
    std::size_t rowsLeft = 99;  // in the window thread's work list when it returned
};

TEST_F(WeighGroupsTest, TheGroupIsSplitAndDatedForThePhase) {
    calf(1, "C1", 1000);
    calf(2, "C2", 1030);
    calf(3, "C3", 1060);
    calf(4, "C4", 900);  // gone
    changeAnimal(4, [](ZTC10Record& c) { c.BREEDINGSTATUS = 9; });
    calf(5, "C5", 900);  // not of the herd
    changeAnimal(5, [](ZTC10Record& c) { c.ANIMALCLASS = 100; });
    calf(6, "C6", 900, "G2");

    Window& w = calculated();
    EXPECT_EQ(host_.screen(w, "?LOC:GROUPCODE"), "G1");
    EXPECT_EQ(host_.screen(w, "?G10:GROUPDESCRIPTION"), "Autumn calves");
    EXPECT_EQ(host_.screen(w, "?CS40:DESCRIPTION"), "Weaning");
    // One weigh group from day 1080 to 1300, weighed on day 1235.
    EXPECT_EQ(host_.screen(w, "?LOC:GROUPS"), "1");
    EXPECT_EQ(shown(w, 0), (Values{"C1", "C2", "C3"}));
    EXPECT_EQ(shown(w, 2), (Values{"1", "1", "1"}));
    EXPECT_EQ(shown(w, 3), (Values{date(1235), date(1235), date(1235)}));
    EXPECT_EQ(shown(w, 4), (Values{"235", "205", "175"}));

    host_.press(w, "?Close");
    EXPECT_EQ(rowsLeft, 0u);
    EXPECT_EQ(animalOnDisk(1).WEIGHGROUP, 0);  // nothing recorded without Update
}

TEST_F(WeighGroupsTest, EmptyWeighGroupsCountAndAPhaseWithoutAnAgeWindowHasNone) {
    calf(1, "C1", 1000);
    calf(2, "C2", 1220);  // one window length later: still the first group
    Window& w = calculated();
    EXPECT_EQ(host_.screen(w, "?LOC:GROUPS"), "2");
    EXPECT_EQ(shown(w, 2), (Values{"1", "1"}));

    youngest = oldest = 205;
    host_.press(w, "?LOOKUPPTPHASE");
    EXPECT_EQ(host_.screen(w, "?LOC:GROUPS"), "0");
    EXPECT_EQ(shown(w, 2), (Values{"0", "0"}));
    EXPECT_EQ(shown(w, 3), (Values{"", ""}));

    // A birth group without an animal that qualifies has no weigh groups either.
    youngest = 80;
    add(file::ZTG10, {{"G10:GROUPCODE", "G2"}, {"G10:GROUPDESCRIPTION", "Empty"}});
    host_.type(w, "?LOC:GROUPCODE", "G2");
    host_.press(w, "?LOOKUPPTPHASE");
    EXPECT_EQ(host_.screen(w, "?LOC:GROUPS"), "0");
    EXPECT_TRUE(host_.rows(w, "?Browse:1").empty());
    host_.press(w, "?Close");
}

TEST_F(WeighGroupsTest, EditedWeighGroupsAreRecordedOnTheAnimalsAndPrinted) {
    calf(1, "C1", 1000);
    calf(2, "C2", 1030);
    calf(3, "C3", 1060);
    Window& w = calculated();
    host_.pick(w, "?Browse:1", 1);
    host_.press(w, "?CHANGE");
    host_.type(w, "?EditInPlace", "2");
    host_.key(w, classlib::Key::Enter);
    EXPECT_EQ(shown(w, 2), (Values{"2", "1", "1"}));
    EXPECT_EQ(shown(w, 3), (Values{date(1235), date(1235), date(1235)}));  // dates stay as calculated
    host_.press(w, "?UPDATEWEIGHGROUPS");
    EXPECT_EQ(animalOnDisk(1).WEIGHGROUP, 2);
    EXPECT_EQ(animalOnDisk(2).WEIGHGROUP, 1);
    EXPECT_EQ(animalOnDisk(3).WEIGHGROUP, 1);

    std::vector<std::string> header, lines;
    std::string names;
    classlib::registerProcedure<report::PremiereSignature>(
        "Premiere", [&](const report::PageQueue& pages, report::Report*, report::PremierePreviewerOptions& options) {
            names = options.REPORTNAME + " " + options.PDFFILENAME + " " + options.EXCELFILENAME + " " +
                    options.WORDFILENAME;
            for (const std::string& file : pages) {
                const std::optional<report::Page> page = report::readPageFile(file);
                if (!page) continue;
                for (const report::PageItem& item : page->items)
                    if (item.kind == report::ItemKind::Text)
                        (item.band == report::BandRole::PageHeader ? header : lines).push_back(rt::trim(item.text));
            }
            return 0;
        });
    host_.press(w, "?PRINTBUTTON");
    for (int i = 0; i < 200 && host_.isOpen("Progress..."); ++i) host_.advance(std::chrono::milliseconds(100));
    classlib::unregisterProcedure("Premiere");
    EXPECT_EQ(names, "PrintWeighGroups PrintWeighGroups.pdf PrintWeighGroups.xlsx PrintWeighGroups.docx");
    for (const std::string& text : {std::string("Weigh Dates"), std::string("as at .:"), date(rt::today()),
                                    std::string("Autumn calves"), std::string("Weaning"), std::string("Animal Code"),
                                    std::string("Birth Date"), std::string("WeighDate"), std::string("Days Age"),
                                    std::string("Weigh Group")})
        EXPECT_NE(std::find(header.begin(), header.end(), text), header.end()) << text;
    EXPECT_EQ(lines, (Values{"C2", date(1030), date(1235), "205", "1", "C3", date(1060), date(1235), "175", "1",
                             "C1", date(1000), date(1235), "235", "2"}));

    // A transaction that cannot start changes no animal and is shown.
    host_.pick(w, "?Browse:1", 3);
    host_.press(w, "?CHANGE");
    host_.type(w, "?EditInPlace", "3");
    host_.key(w, classlib::Key::Enter);
    holdInTransaction(Access::ZTC10());
    host_.press(w, "?UPDATEWEIGHGROUPS");
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0].rfind("Transaction Error - ", 0), 0u);
    releaseHold();
    // Nor does a commit that cannot end while another program reads the animals.
    {
        const auto reader = readerOf("ZtC10");
        host_.press(w, "?UPDATEWEIGHGROUPS");
    }
    ASSERT_EQ(texts().size(), 2u);
    EXPECT_EQ(texts()[1].rfind("Transaction Error - ", 0), 0u);
    EXPECT_EQ(animalOnDisk(3).WEIGHGROUP, 1);
    host_.press(w, "?UPDATEWEIGHGROUPS");
    EXPECT_EQ(animalOnDisk(3).WEIGHGROUP, 3);
    host_.press(w, "?Close");
}

}  // namespace
