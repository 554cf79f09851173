// The per-animal panels: the herd graphs' counts, labels by language and the
// nine months of expected calvings (the year compared, the warning once), and
// the general panel's looked-up descriptions and approved letter.
#include <gtest/gtest.h>

#include "platform/runtime/Date.h"
#include "register/Vlk04.h"
#include "shared/Globals.h"
#include "tests/codetables/CodeTableTest.h"

namespace {

using namespace dict;
using classlib::Window;
using codetabletest::CodeTableTest;
using codetabletest::Fields;

// The graphs are tried on a herd built with animal(), where each record lies on one side of a
// counting rule; the general panel is tried on a buffer filled by hand. Dates are relative to
// today_ or chosen around it, so the expected counts hold only while the clock is fixed there.
class AnimalPanelsTest : public CodeTableTest {
  protected:
    void SetUp() override {
        CodeTableTest::SetUp();
        rt::fixNow(today_);
    }
    // The clock and the language outlast a test, so both are put back; the general panel's last
    // case, for one, ends in language 2.
    void TearDown() override {
        rt::fixNow(std::nullopt);
        shared::GLO().LANGUAGENO = 1;
        CodeTableTest::TearDown();
    }
    // The counter is static and SetUp does not reset it, so numbers run on through the whole
    // process. Refer to these animals by code, not by number.
    static void animal(const char* code, Fields fields) {
        static int number = 0;
        fields.insert(fields.begin(), {{"C10:ANIMALNUMBER", std::to_string(++number)}, {"C10:ANIMALCODE", code}});
        add(file::ZTC10, fields);
    }
    // Drops the labels and keeps the order of the points, so a comparison also fixes which bar
    // holds which count.
    static std::vector<double> values(const classlib::GraphData& graph) {
        std::vector<double> out;
        for (const auto& point : graph.points) out.push_back(point.second);
        return out;
    }
    // Initialised with the fixture, before SetUp passes it to fixNow. The nine months counted from
    // it run from May 2024 to January 2025.
    const long today_ = rt::dayNumber(2024, 5, 15);
};

TEST_F(AnimalPanelsTest, TheGraphsCountTheHerdOnce) {
    // The two birth dates are a day apart around an age of 365 days; the neighbouring counts 1 and
    // 1 in the herd analysis fit one animal on each side of that limit.
    const std::string born365 = std::to_string(today_ - 365), born366 = std::to_string(today_ - 366);
    animal("CIC2", {{"C10:SEX", "1"}, {"C10:BREEDINGSTATUS", "1"}, {"C10:LACTATIONNUMBER", "2"},
                    {"C10:EXPECTEDCALVINGDATE", std::to_string(today_)}});
    animal("H365", {{"C10:SEX", "1"}, {"C10:DATEOFBIRTH", born365}});
    animal("H366", {{"C10:SEX", "1"}, {"C10:DATEOFBIRTH", born366}});
    animal("GONE", {{"C10:SEX", "1"}, {"C10:BREEDINGSTATUS", "9"}, {"C10:LACTATIONNUMBER", "3"}});
    animal("NH5", {{"C10:SEX", "1"}, {"C10:ANIMALCLASS", "101"}, {"C10:LACTATIONNUMBER", "5"},
                   {"C10:EXPECTEDCALVINGDATE", std::to_string(rt::dayNumber(2025, 1, 2))}});
    animal("PAST", {{"C10:SEX", "1"}, {"C10:LACTATIONNUMBER", "1"},
                    {"C10:EXPECTEDCALVINGDATE", std::to_string(rt::dayNumber(2024, 4, 30))}});
    // The month is May again but a year later: compared by month alone, it would be added to the
    // first bar.
    animal("FAR1", {{"C10:SEX", "1"}, {"C10:LACTATIONNUMBER", "1"},
                    {"C10:EXPECTEDCALVINGDATE", std::to_string(rt::dayNumber(2025, 5, 1))}});
    animal("FAR2", {{"C10:SEX", "1"}, {"C10:LACTATIONNUMBER", "1"},
                    {"C10:EXPECTEDCALVINGDATE", std::to_string(rt::dayNumber(2025, 2, 1))}});
    animal("BULL", {{"C10:SEX", "2"}});
    animal("OX", {{"C10:SEX", "3"}});

    Window& w = start(vlk04::AnimalGraphs, "Herd Analysis");
    // An ASSERT, because front() below needs an entry. FAR2 is also past January 2025 but brings
    // no second message.
    ASSERT_EQ(host.shown().size(), 1u);  // the first animal beyond the nine months, once
    EXPECT_EQ(host.shown().front().box.caption, "Warning!");
    // Cut after the F that FAR1 and FAR2 share; month 5 is what points to FAR1, as FAR2 is due in
    // month 2.
    EXPECT_EQ(host.shown().front().box.text.substr(0, 33), "Unable to find month # 5|Animal F");
    const classlib::GraphData& ratio = host_.graph(w, "?HerdRatio");
    EXPECT_EQ(ratio.title, "Herd Ratio");
    EXPECT_EQ(ratio.axisLabel, "# Animals");
    // Sex 1 gives 6: CIC2, H365, H366, PAST, FAR1 and FAR2. GONE has left and NH5 is not of the
    // herd, so neither counts here.
    EXPECT_EQ(values(ratio), (std::vector<double>{6, 1, 1, 0}));
    // The last four counts match the lactations: three animals in their first, CIC2 in its second,
    // none for GONE's third, and NH5's fifth in the last bar, although the herd ratio leaves NH5
    // out.
    EXPECT_EQ(values(host_.graph(w, "?HerdAnalysis")), (std::vector<double>{1, 4, 1, 1, 3, 1, 0, 1}));
    const classlib::GraphData& calvings = host_.graph(w, "?ExpectedCalvings");
    EXPECT_EQ(calvings.points.front().first, "May");
    EXPECT_EQ(calvings.points.back().first, "Jan");
    // CIC2, due today, falls in May and NH5, due on 2 January, in the ninth month. PAST, due
    // before this month, is counted nowhere.
    EXPECT_EQ(values(calvings), (std::vector<double>{1, 0, 0, 0, 0, 0, 0, 0, 1}));
    host_.close(w);
}

TEST_F(AnimalPanelsTest, AnEmptyHerdInAfrikaans) {
    // Set before the window opens. Only the graph texts are expected to change; the window is
    // still found by its English title.
    shared::GLO().LANGUAGENO = 2;
    Window& w = start(vlk04::AnimalGraphs, "Herd Analysis");
    const classlib::GraphData& ratio = host_.graph(w, "?HerdRatio");
    EXPECT_EQ(ratio.title, "Kudde Samestelling");
    EXPECT_EQ(ratio.points.front().first, "AV");
    // Without animals the four bars remain, each at 0, rather than the graph having no points.
    EXPECT_EQ(values(ratio), (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(host_.graph(w, "?ExpectedCalvings").points.front().first, "Mei");
    EXPECT_EQ(host_.graph(w, "?HerdAnalysis").points.front().first, "Sik");
    host_.close(w);
}

TEST_F(AnimalPanelsTest, TheGeneralPanelLooksUpItsCodes) {
    add(file::ZTC50, {{"C50:COLOURCODE", "RED"}, {"C50:DESCRIPTION", "Red"}});
    add(file::ZTU10, {{"U10:USERMARK", "AA"}, {"U10:DESCRIPTION", "Sell"}});
    add(file::ZTP60, {{"P60:PADDOCKCODE", "P1"}, {"P60:DESCRIPTION", "River camp"}});
    struct Case {
        int language;
        const char* passed;
        const char* approved;
    } cases[] = {{1, "1", "Y"}, {2, "1", "J"}, {1, "0", "N"}, {2, "0", "N"}};
    // No ZTC10 record is stored, so the panel has to work from the buffer its caller filled. The
    // callback holds c by reference, which is sound because each window is closed within its own
    // pass of the loop.
    for (const Case& c : cases) {
        shared::GLO().LANGUAGENO = c.language;
        Window& w = start(
            vlk04::ViewOneGeneral, "General", 0, [&c] {
                dict::Access::ZTC10().ClearBuffer();
                dict::C10().ANIMALCODE = "TR1";
                // Turns the digit into its value: '1' - '0' is 1.
                dict::C10().PASSEDINSPECTION = static_cast<std::uint8_t>(c.passed[0] - '0');
                dict::C10().COLOURCODE = "RED";
                dict::C10().PATTERNCODE = "ZZ";  // no such pattern
                dict::C10().USERMARKCODE2 = "AA";
                dict::C10().PADDOCKCODE = "P1";
            });
        EXPECT_EQ(host_.screen(w, "?LOC:APPROVED"), c.approved);
        EXPECT_EQ(host_.screen(w, "?LOC:COLOUR"), "Red");
        // Two ways to an empty description: the pattern code has no record, while the first user
        // mark was left blank by ClearBuffer. Neither may disturb the second mark, which is found.
        EXPECT_EQ(host_.screen(w, "?LOC:PATERN"), "");
        EXPECT_EQ(host_.screen(w, "?LOC:USERMARK1"), "");
        EXPECT_EQ(host_.screen(w, "?LOC:USERMARK2"), "Sell");
        EXPECT_EQ(host_.screen(w, "?P60:DESCRIPTION"), "River camp");
        host_.press(w, "?Cancel");
    }
}

}  // namespace
