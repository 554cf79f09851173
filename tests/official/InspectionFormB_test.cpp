// Inspection form B through its set-up window: the birth group's animals of
// the chosen sex that are still in the herd, their indices (official where
// there is one, else the own), parents and calf-book numbers, the title by
// the boxes and the language, each herd on pages of its own under its own
// breeder, and the breeder's commitment once at the end; an unknown group
// with no birth-group picker prints nothing.
#include <string>

#include "official/Vlk3b.h"
#include "tests/official/OfficialTest.h"

namespace {

using officialtest::Lines;

class InspectionFormBTest : public officialtest::OfficialTest {
  protected:
    static void animal(int number, const char* code, const char* herd, int sex, int status, const char* group = "G1") {
        add(dict::file::ZTC10, {{"C10:ANIMALNUMBER", std::to_string(number)},
                                {"C10:ANIMALCODE", code},
                                {"C10:HERDCODE", herd},
                                {"C10:SEX", std::to_string(sex)},
                                {"C10:BREEDINGSTATUS", std::to_string(status)},
                                {"C10:GROUPCODE", group},
                                {"C10:SIRENUMBER", "50"},
                                {"C10:DAMCODE", "DAM1"},
                                {"C10:CALFBOOKNUMBER", std::string("CB ") + code}});
    }
    static void phase(int animal, int number, int own, int official) {
        add(dict::file::ZTP10, {{"P10:ANIMALNUMBER", std::to_string(animal)},
                                {"P10:PHASENUMBER", std::to_string(number)},
                                {"P10:PHASEINDEX", std::to_string(own)},
                                {"P10:OFFICIALINDEX", std::to_string(official)}});
    }
    void herd() {
        add(dict::file::ZTG10, {{"G10:GROUPCODE", "G1"}, {"G10:GROUPDESCRIPTION", "Spring calves"}});
        add(dict::file::ZTH10, {{"H10:HERDCODE", "H1"}, {"H10:BREEDERNAME", "First Breeder"}});
        add(dict::file::ZTH10, {{"H10:HERDCODE", "H2"}, {"H10:BREEDERNAME", "Second Breeder"}});
        add(dict::file::ZTC10, {{"C10:ANIMALNUMBER", "50"}, {"C10:ANIMALCODE", "SIRE1"}, {"C10:SEX", "2"},
                                {"C10:CALFBOOKNUMBER", "SB 1"}});
        add(dict::file::ZTC10, {{"C10:ANIMALNUMBER", "51"}, {"C10:ANIMALCODE", "DAM1"}, {"C10:SEX", "1"},
                                {"C10:CALFBOOKNUMBER", "DB 2"}});
        animal(1, "B1", "H1", 2, 1);
        animal(2, "A1", "H1", 1, 1);
        animal(3, "C1", "H1", 2, 9);  // left the herd
        animal(4, "D2", "H2", 2, 1);
        animal(5, "E1", "H1", 2, 1, "G2");
        phase(1, 3, 95, 0);
        phase(1, 4, 90, 102);
    }
    void printGroup(const char* group, std::initializer_list<const char*> boxes) {
        classlib::Window& w = start(vlk3b::PrnInspectionFormB, "Inspection Form B");
        host_.type(w, "?LOC:GROUPCODE", group);
        for (const char* box : boxes) host_.press(w, box);
        host_.press(w, "?OKBUTTON");
        for (int i = 0; i < 400 && host_.isOpen("Progress..."); ++i) host_.advance(std::chrono::milliseconds(100));
        EXPECT_FALSE(host_.isOpen("Inspection Form B"));
    }
    // The page's text at layout x `x` of the landscape body rows.
    Lines page(std::size_t p, std::int32_t x) const {
        Lines out;
        for (const report::PageItem& item : pages.at(p).items)
            if (item.kind == report::ItemKind::Text && item.rect.x == 500 + x && item.rect.y > 2100)
                out.push_back(rt::trim(item.text));
        return out;
    }
};

TEST_F(InspectionFormBTest, BullsOfTheGroupInTheHerdEachHerdOnItsOwnPages) {
    herd();
    printGroup("G1", {"?LOC:BULLS"});
    ASSERT_EQ(previews, Lines{"PrintInspectionFormB"});
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(row("First Breeder")[0], "First Breeder");
    EXPECT_EQ(row("Bulls")[5350], "Bulls");
    // The first herd's bull with his indices: official 0 gives the own 95, official 102 wins.
    EXPECT_EQ(page(0, 0), Lines{"B1"});
    auto b1 = row("B1");
    EXPECT_EQ(b1[950], "CB B1");
    EXPECT_EQ(b1[3650], "95");
    EXPECT_EQ(b1[4000], "102");
    EXPECT_EQ(b1[5400], "SIRE1");
    EXPECT_EQ(b1[6350], "SB 1");
    EXPECT_EQ(b1[7250], "DAM1");
    EXPECT_EQ(b1[8200], "DB 2");
    // The second herd on a page of its own under its breeder, the commitment at the end.
    EXPECT_EQ(page(1, 0).front(), "D2");
    bool second = false, commitment = false;
    for (const report::PageItem& item : pages[1].items) {
        second = second || rt::trim(item.text) == "Second Breeder";
        commitment = commitment || rt::trim(item.text) == "Commitment by Breeder/Onderneming deur Teler";
    }
    EXPECT_TRUE(second);
    EXPECT_TRUE(commitment);
    EXPECT_EQ(column(dict::file::ZTW50, "W50:ANIMALCODE").size(), 0u);
}

TEST_F(InspectionFormBTest, TheTitleFollowsTheBoxesAndTheLanguage) {
    herd();
    struct Case {
        int language;
        std::vector<const char*> boxes;
        const char* title;
        Lines codes;
    } cases[] = {{1, {}, "Heifers & Bulls", {"A1", "B1"}},
                 {2, {"?LOC:HEIFERS"}, "Verse", {"A1"}},
                 {2, {"?LOC:HEIFERS", "?LOC:BULLS"}, "Verse & Bulle", {"A1", "B1"}}};
    for (const Case& c : cases) {
        shared::GLO().LANGUAGENO = c.language;
        previews.clear();
        classlib::Window& w = start(vlk3b::PrnInspectionFormB, "Inspection Form B");
        host_.type(w, "?LOC:GROUPCODE", "G1");
        for (const char* box : c.boxes) host_.press(w, box);
        host_.press(w, "?OKBUTTON");
        for (int i = 0; i < 400 && host_.isOpen("Progress..."); ++i) host_.advance(std::chrono::milliseconds(100));
        ASSERT_EQ(previews, Lines{"PrintInspectionFormB"}) << c.title;
        EXPECT_EQ(row(c.title)[5350], c.title);
        // The first herd's animals (the commitment may follow them on that page).
        Lines got = page(0, 0);
        ASSERT_GE(got.size(), c.codes.size()) << c.title;
        got.resize(c.codes.size());
        EXPECT_EQ(got, c.codes) << c.title;
    }
}

TEST_F(InspectionFormBTest, AnUnknownGroupWithoutTheBirthGroupPickerPrintsNothing) {
    herd();
    printGroup("XX", {});
    EXPECT_TRUE(previews.empty());
    EXPECT_TRUE(host.shown().empty());
}

}  // namespace
