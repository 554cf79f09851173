// Official indexes: the birth group's animals with a record of the picked
// phase (narrowed by a given index group), their indexes typed in place and
// written by "&Finished" alone, the work list emptied however the window ends.
#include <gtest/gtest.h>

#include "records/Vlk05.h"
#include "tests/records/WeighingTest.h"

namespace {

using namespace dict;
using classlib::Window;
using Values = std::vector<std::string>;

class PerformanceIndexesTest : public weighingtest::WeighingTest {
  protected:
    void SetUp() override {
        WeighingTest::SetUp();
        phase(1, 80, 300, 205, "Weaning");
        phase(2, 301, 500, 365, "Yearling");
        add(file::ZTG10, {{"G10:GROUPCODE", "G24"}, {"G10:GROUPDESCRIPTION", "Spring 24"}});
        add(file::ZKS41, {{"CS41:INDEXGROUP", "IA"}, {"CS41:DESCRIPTION", "Index A"}});
        struct Member {
            std::uint32_t number;
            const char *code, *group, *indexGroup;
            bool weaned;
        } members[] = {
            {1, "B1", "G24", "IA", true}, {2, "A2", "G24", "IB", true}, {3, "C3", "G24", "IA", false},
            {4, "D4", "G25", "IA", true}, {5, "E5", "", "IA", true},    {6, "F6", "G24", "IA", true},
        };
        for (const Member& m : members) {
            animal(m.number, m.code);
            changeAnimal(m.number, [&](ZTC10Record& c) {
                c.GROUPCODE = m.group;
                c.HISTORYANIMALCODE = m.code;
                c.INDEXGROUP = m.indexGroup;
                c.BREEDINGSTATUS = m.number == 6 ? 9 : 0;  // a departed animal is listed all the same
            });
            if (m.weaned) record(m.number, 1, 200 + m.number);
            record(m.number, 2, 300 + m.number);
        }
    }
    static void record(std::uint32_t animal, std::uint16_t phase, std::uint16_t mass) {
        add(file::ZTP10, {{"P10:ANIMALNUMBER", std::to_string(animal)},
                          {"P10:PHASENUMBER", std::to_string(phase)},
                          {"P10:RECORDDATE", std::to_string(80000 + mass)},
                          {"P10:CORRECTEDMASS", std::to_string(mass)},
                          {"P10:OFFICIALINDEX", "100"}});
    }
    // The phase picker answers with this phase.
    void pickPhase(std::uint16_t number) {
        registerPicker("PhaseClasses", [number] {
            CS40().PHASENUMBER = number;
            CS40().DESCRIPTION = number == 1 ? "Weaning" : "Yearling";
            return true;
        });
    }
    // Each phase record's official index: "animal/phase=index".
    static Values indexes() {
        const Values animal = column(file::ZTP10, "P10:ANIMALNUMBER"), phase = column(file::ZTP10, "P10:PHASENUMBER"),
                     index = column(file::ZTP10, "P10:OFFICIALINDEX");
        Values out;
        for (std::size_t i = 0; i < animal.size(); ++i)
            if (index[i] != "100") out.push_back(animal[i] + "/" + phase[i] + "=" + index[i]);
        return out;
    }
    // The window on a thread of its own; when it ends, the rows left in that thread's work list.
    Window& open() {
        return start(vlk05::PerformanceIndexes, "Take On Official Performance Indexes", 0, {},
                     [this] { workRows = column(file::ZTW50, "W50:ANIMALNUMBER").size(); });
    }
    std::size_t workRows = 99;
    void typeIndex(Window& w, int row, const char* index) {
        host_.pick(w, "?Browse:1", row);
        host_.press(w, "?CHANGE");
        host_.type(w, "?EditInPlace", index);
        host_.key(w, classlib::Key::Enter);
    }
};

TEST_F(PerformanceIndexesTest, TheGroupsRecordsOfThePhaseAndOnlyFinishedWrites) {
    Window& w = open();
    EXPECT_FALSE(host_.enabled(w, "?LOOKUPPTPHASE"));  // no phase picker yet
    host.clear();
    pickPhase(1);
    host_.type(w, "?LOC:GROUPCODE", "g24");
    EXPECT_EQ(host_.screen(w, "?LOC:GROUPCODE"), "G24");
    EXPECT_EQ(host_.screen(w, "?G10:GROUPDESCRIPTION"), "Spring 24");
    // Leaving the index group moves to the phase button, which presses itself.
    host_.type(w, "?LOC:INDEXGROUP", "");
    host_.focus(w, "?LOOKUPPTPHASE");
    EXPECT_EQ(shown(w, 0), (Values{"A2", "B1", "F6"}));  // C3 has no weaning record
    EXPECT_EQ(shown(w, 2), (Values{"202", "201", "206"}));
    EXPECT_EQ(shown(w, 3), (Values{"100", "100", "100"}));
    EXPECT_EQ(host_.screen(w, "?CS40:DESCRIPTION"), "Weaning");

    host_.key(w, classlib::Key::Insert);  // the list holds exactly the animals found
    host_.press(w, "?DELETE");
    EXPECT_EQ(shown(w, 0), (Values{"A2", "B1", "F6"}));
    typeIndex(w, 1, "97");
    typeIndex(w, 2, "104");
    EXPECT_TRUE(indexes().empty());  // nothing written yet

    // Another group does not refill the list until a phase is picked again.
    host_.type(w, "?LOC:GROUPCODE", "");
    EXPECT_EQ(shown(w, 0).size(), 3u);
    host_.type(w, "?LOC:GROUPCODE", "G24");
    host_.press(w, "?FINISHED");
    EXPECT_FALSE(host_.isOpen("Take On Official Performance Indexes"));
    EXPECT_EQ(indexes(), (Values{"1/1=104", "2/1=97"}));
    EXPECT_EQ(workRows, 0u);
}

TEST_F(PerformanceIndexesTest, AnIndexGroupOrABlankGroupNarrowsAndCancelWritesNothing) {
    pickPhase(2);
    struct Case {
        const char *group, *indexGroup;
        Values codes;
    } cases[] = {
        {"G24", "IA", {"B1", "C3", "F6"}},  // the index group narrows the list
        {"", "", {"E5"}},                   // a blank group: the animals without one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        Window& w = open();
        host_.type(w, "?LOC:GROUPCODE", c.group);
        host_.type(w, "?LOC:INDEXGROUP", c.indexGroup);
        host_.press(w, "?LOOKUPPTPHASE");
        EXPECT_EQ(shown(w, 0), c.codes);
        typeIndex(w, 1, "55");
        host_.press(w, "?CANCEL");
        EXPECT_FALSE(host_.isOpen("Take On Official Performance Indexes"));
        EXPECT_TRUE(indexes().empty());
        EXPECT_EQ(workRows, 0u);
        workRows = 99;
    }
}

}  // namespace
