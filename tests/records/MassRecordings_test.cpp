// The weighing hub: the highlighted animal's weighings and phase records,
// its buttons following the weighing list, a typed code finding the animal,
// Insert through the mass form, and the two deletes with their questions
// (a weighing's followed by the summary's recalculation, a phase record's
// by nothing).
#include <gtest/gtest.h>

#include "records/Vlk05.h"
#include "tests/records/WeighingTest.h"

namespace {

using namespace dict;
using classlib::Window;
using weighingtest::calfBorn;
using Values = std::vector<std::string>;

class MassRecordingsTest : public weighingtest::WeighingTest {
  protected:
    void SetUp() override {
        WeighingTest::SetUp();
        herd();
        animal(3, "ANON", calfBorn);
        for (std::uint32_t number : {1u, 2u, 3u})
            changeAnimal(number, [](ZTC10Record& c) { c.HISTORYANIMALCODE = c.ANIMALCODE; });
        for (auto [date, mass] : {std::pair{100, 150}, std::pair{190, 220}})
            add(file::ZTM10, {{"M10:ANIMALNUMBER", "2"},
                              {"M10:RECORDDATE", std::to_string(calfBorn + date)},
                              {"M10:MASS", std::to_string(mass)}});
        add(file::ZTP10, {{"P10:ANIMALNUMBER", "2"},
                          {"P10:PHASENUMBER", "1"},
                          {"P10:RECORDDATE", std::to_string(calfBorn + 190)},
                          {"P10:CORRECTEDMASS", "249"}});
        changeAnimal(2, [](ZTC10Record& c) { c.LASTMASS = 220; });
    }
    Window& hub() { return start(vlk05::MassRecordings, "Animal Mass Recordings"); }
    void highlight(Window& w, const char* code) {
        const Values codes = shown(w, 0);
        for (std::size_t i = 0; i < codes.size(); ++i)
            if (codes[i] == code) host_.pick(w, "?Browse:1", static_cast<int>(i) + 1);
    }
};

TEST_F(MassRecordingsTest, TheHighlightedAnimalsRecordsAndTheButtonsFollowingThem) {
    Window& w = hub();
    EXPECT_EQ(shown(w, 0), (Values{"ANON", "CALF2", "DAM1"}));
    EXPECT_TRUE(host_.rows(w, "?Browse:2").empty());
    EXPECT_FALSE(host_.enabled(w, "?Edit"));
    EXPECT_FALSE(host_.enabled(w, "?Delete"));

    host_.type(w, "?LOC:ANIMALCODE", "calf2");
    EXPECT_EQ(shown(w, 2, "?Browse:2"), (Values{"150", "220"}));
    EXPECT_EQ(shown(w, 0, "?Browse:3"), (Values{"Weaning"}));
    EXPECT_EQ(shown(w, 4, "?Browse:3"), (Values{"249"}));
    EXPECT_TRUE(host_.enabled(w, "?Edit"));
    EXPECT_TRUE(host_.enabled(w, "?Delete"));
    EXPECT_EQ(w.focus(), w.find("?Browse:1"));

    host_.type(w, "?LOC:ANIMALCODE", "NOBODY");  // the list goes to its first animal, no message
    EXPECT_EQ(host_.selection(w, "?Browse:1"), 1);
    EXPECT_TRUE(host_.rows(w, "?Browse:2").empty());
    EXPECT_TRUE(host.shown().empty());

    // Insert for an animal without weighings: the form, then the new weighing listed.
    host_.press(w, "?Insert");
    Window& form = host_.window("Edit Mass Recordings for ANON");
    host_.type(form, "?M10:MASS", "99");
    host_.press(form, "?OK");
    EXPECT_EQ(shown(w, 2, "?Browse:2"), (Values{"99"}));
}

TEST_F(MassRecordingsTest, DeletesAskTwiceAndOnlyAWeighingsIsFollowedByTheRecalculation) {
    Window& w = hub();
    highlight(w, "CALF2");
    host_.pick(w, "?Browse:2", 2);
    host.answer("No");  // the first question
    host_.press(w, "?Delete");
    host.answer("Yes");
    host.answer("No");  // the relation manager's question
    host_.press(w, "?Delete");
    EXPECT_EQ(column(file::ZTM10, "M10:MASS"), (Values{"150", "220"}));

    host.clear();
    host.answer("Yes");
    host.answer("Yes");
    host_.pick(w, "?Browse:2", 2);
    host_.key(w, classlib::Key::Delete);  // the Delete key of the weighing list
    ASSERT_EQ(host.shown().size(), 2u);
    EXPECT_EQ(host.shown()[1].box.text, "Are you sure you want to delete the highlighted record?");
    EXPECT_EQ(column(file::ZTM10, "M10:MASS"), (Values{"150"}));
    EXPECT_EQ(animalOnDisk(2).LASTMASS, 150);  // recomputed from the weighing left
    EXPECT_EQ(shown(w, 2, "?Browse:2"), (Values{"150"}));

    host.answer("Yes");
    host.answer("Yes");
    host_.press(w, "?Delete:2");
    EXPECT_TRUE(column(file::ZTP10, "P10:ANIMALNUMBER").empty());
    EXPECT_TRUE(host_.rows(w, "?Browse:3").empty());
    EXPECT_EQ(column(file::ZTM10, "M10:MASS"), (Values{"150"}));
}

}  // namespace
