// The notes and weights lists of tagged animals: inclusive ranges, untagged
// animals never listed, the outer joins with a From date of 0 (a tagged
// animal without notes or weighings still prints its code), the code order
// of the notes and the number order of the weights with the code and name on
// an animal's first weighing only; the set-up window printing its list.
#include <string>

#include "official/Vlk3b.h"
#include "tests/official/OfficialTest.h"

namespace {

using officialtest::Lines;

class AnimalHistoryTest : public officialtest::OfficialTest {
  protected:
    static void tagged(int number, const char* code, bool mark) {
        add(dict::file::ZTC10, {{"C10:ANIMALNUMBER", std::to_string(number)},
                                {"C10:ANIMALCODE", code},
                                {"C10:NAME", std::string("Name ") + code},
                                {"C10:SEX", "1"},
                                {"C10:MARKRECORD", mark ? "1" : ""}});
    }
    static void note(int animal, int date, const char* text) {
        add(dict::file::ZTC13,
            {{"C13:ANIMALNUMBER", std::to_string(animal)}, {"C13:NOTEDATE", std::to_string(date)}, {"C13:REMARKS", text}});
    }
    static void weighing(int animal, int date, int mass, const char* gain) {
        add(dict::file::ZTM10, {{"M10:ANIMALNUMBER", std::to_string(animal)},
                                {"M10:RECORDDATE", std::to_string(date)},
                                {"M10:MASS", std::to_string(mass)},
                                {"M10:AVEDAILYGAIN", gain}});
    }
    void herd() {
        tagged(1, "Z1", true);
        tagged(2, "A2", true);
        tagged(3, "C3", false);
        note(1, 80100, "first");
        note(1, 80150, "last");
        note(1, 80151, "too late");
        note(3, 80120, "untagged");
        weighing(1, 80100, 200, "0.8");
        weighing(1, 80150, 240, "0.81");
        weighing(1, 80151, 241, "0.5");
        weighing(3, 80120, 300, "1");
    }
    // The texts printed at layout x `x`, in order (blank ones included).
    Lines column(std::int32_t x) const {
        Lines out;
        for (const report::Page& page : pages)
            for (const report::PageItem& item : page.items)
                if (item.kind == report::ItemKind::Text && item.rect.x == 500 + x) out.push_back(rt::trim(item.text));
        return out;
    }
};

TEST_F(AnimalHistoryTest, NotesOfTaggedAnimalsInCodeOrderWithinTheRange) {
    herd();
    print([] { vlk3b::PrintAnimalNotes(80100, 80150); });
    ASSERT_EQ(previews, Lines{"PrintAnimalNotes"});
    const Lines inRange = column(3100);
    EXPECT_EQ(Lines(inRange.begin() + 1, inRange.end()), (Lines{"first", "last"}));  // under the heading
    print([] { vlk3b::PrintAnimalNotes(0, 80100); });
    // A2 has no notes: its missing date 0 lies in the range.
    EXPECT_EQ(column(33), (Lines{"A2", "Z1"}));
    const Lines notes = column(3100);
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "first"), 1);
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "last"), 0);
}

TEST_F(AnimalHistoryTest, WeightsInNumberOrderShowTheCodeOnTheFirstWeighingOnly) {
    herd();
    print([] { vlk3b::PrintAnimalWeights(80100, 80150); });
    ASSERT_EQ(previews, Lines{"PrintAnimalWeights"});
    const Lines codes = column(33), masses = column(4283), gains = column(5133);
    EXPECT_EQ(masses, (Lines{"200", "240"}));
    EXPECT_EQ(gains, (Lines{"0.800", "0.810"}));
    EXPECT_EQ(std::count(codes.begin(), codes.end(), "Z1"), 1);
    print([] { vlk3b::PrintAnimalWeights(0, 80100); });
    EXPECT_EQ(column(33), (Lines{"Z1", "A2"}));
    print([] { vlk3b::PrintAnimalWeights(80152, 80200); });
    EXPECT_EQ(captions(), Lines{"No Records"});
}

TEST_F(AnimalHistoryTest, TheWindowPrintsItsListForTheTaggedAnimals) {
    herd();
    classlib::Window& w = start(vlk3b::PrnAnimalWeights, "Print Animal Weights");
    host_.press(w, "?Print");  // no dates: the tagged animals without weighings on day 0
    for (int i = 0; i < 400 && host_.isOpen("Progress..."); ++i) host_.advance(std::chrono::milliseconds(100));
    EXPECT_EQ(previews, Lines{"PrintAnimalWeights"});
    EXPECT_FALSE(host_.isOpen("Print Animal Weights"));
}

}  // namespace
