// The query catalogue: the formats and selections listed, the run started
// with the highlighted pair only when both lists hold one, and the lists
// read again after the run.
#include "queries/Queries.h"
#include "tests/queries/QueriesTest.h"

namespace {

using queriestest::Column;
using queriestest::QueriesTest;

// Drives the catalogue window by control name through the host, with rows written straight to the
// query files beforehand.
class ViewMainQueryTest : public QueriesTest {
  protected:
    // Tests write their rows before calling this, so the lists hold them when the window comes up.
    classlib::Window& open() {
        host_.start(vlk06::ViewMainQuery);
        return host_.window("Queries");
    }
};

// No row is picked here: the first row of each list is already highlighted, so the run pairs
// "Format" with "Bulls", as its title shows.
TEST_F(ViewMainQueryTest, TheHighlightedFormatRunsOverTheHighlightedSelection) {
    beast(1, "B1", 2, 0, "", {{"C10:NAME", "Bulldog"}});
    beast(2, "C2", 1, 0, "", {{"C10:NAME", "Bella"}});
    format({{"Animal code", "C10:ANIMALCODE"}, {"Name", "C10:NAME"}});
    add(dict::file::ZTQ10, {{"Q10:QUERYAUTONUMBER", "2"}, {"Q10:QUERYDESCRIPTION", "Empty format"}});
    add(dict::file::ZTQ15, {{"Q15:QUERYAUTONUMBER", "2"}, {"Q15:QUERYDESCRIPTION", "Cows"}});
    // B1 has sex 2 and C2 has sex 1, so a single result row shows that the selection was applied.
    selection({{"C10:SEX= 2", ""}});
    classlib::Window& w = open();
    EXPECT_EQ(shown(w, 0, "?LIST:2"), (std::vector<std::string>{"Format", "Empty format"}));
    EXPECT_EQ(shown(w, 0, "?LIST"), (std::vector<std::string>{"Bulls", "Cows"}));
    EXPECT_TRUE(host_.enabled(w, "?QUERY"));
    // The forms are not there: their buttons stay disabled.
    for (const char* button : {"?INSERT", "?CHANGE", "?DELETE", "?INSERT:2", "?CHANGE:2", "?DELETE:2"})
        EXPECT_FALSE(host_.enabled(w, button)) << button;

    host_.press(w, "?QUERY");
    // The result window comes up some time after the press, so the wait is bounded: 200 steps of
    // 20 ms, 4 seconds of host time.
    for (int i = 0; i < 200 && !host_.isOpen("Queries - "); ++i) host_.advance(std::chrono::milliseconds(20));
    classlib::Window& run = host_.window("Queries - Bulls");
    EXPECT_EQ(host_.rows(run, "?LIST").size(), 1u);
    EXPECT_EQ(rt::trim(host_.rows(run, "?LIST")[0][0]), "B1");
    host_.press(run, "?CLOSE");
    host_.settle();
    EXPECT_TRUE(host_.isOpen("Queries"));
    host_.press(w, "?CLOSE");
    host_.settle();
}

TEST_F(ViewMainQueryTest, WithoutASelectionNothingCanBeRun) {
    // The fixture brings a selection of its own, so the file has to be emptied before the window
    // opens.
    dict::FileAccessClass& selections = dict::Access::ZTQ15();
    selections.Open();
    selections.SetOrder(-1);
    while (selections.TryNext() == 0) selections.TryDeleteRecord();
    selections.Close();
    classlib::Window& w = open();
    EXPECT_EQ(shown(w, 0, "?LIST:2"), std::vector<std::string>{"Format"});
    EXPECT_TRUE(shown(w, 0, "?LIST").empty());
    // A format is still listed, but a run needs a row from both lists.
    EXPECT_FALSE(host_.enabled(w, "?QUERY"));
    host_.press(w, "?CLOSE");
    host_.settle();
}

}  // namespace
