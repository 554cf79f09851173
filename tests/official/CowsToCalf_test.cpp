// The cows-to-calf lists: the range inclusive at both ends, departed animals
// never listed, a From date of 0 taking the animals without a date, the
// animal-number and the date order, the range line in both languages; the
// set-up window's two order boxes excluding each other and Print running the
// chosen list (none without a box).
#include <string>

#include "official/Vlk3b.h"
#include "tests/official/OfficialTest.h"

namespace {

using officialtest::Lines;

class CowsToCalfTest : public officialtest::OfficialTest {
  protected:
    static void cow(int number, const char* code, int status, int expected) {
        add(dict::file::ZTC10, {{"C10:ANIMALNUMBER", std::to_string(number)},
                                {"C10:ANIMALCODE", code},
                                {"C10:NAME", std::string("Name ") + code},
                                {"C10:SEX", "1"},
                                {"C10:BREEDINGSTATUS", std::to_string(status)},
                                {"C10:EXPECTEDCALVINGDATE", std::to_string(expected)}});
    }
    void herd() {
        cow(1, "Z1", 1, 80120);
        cow(2, "B2", 9, 80100);  // left the herd
        cow(3, "A3", 2, 0);      // no expected date
        cow(4, "D4", 1, 80099);  // a day early
        cow(5, "A5", 3, 80100);  // on the From date
        cow(6, "E6", 1, 80150);  // on the To date
        cow(7, "F6", 1, 80151);  // a day late
    }
    // The codes the list printed, in order.
    Lines codes() const {
        Lines out;
        for (const report::Page& page : pages)
            for (const report::PageItem& item : page.items)
                if (item.kind == report::ItemKind::Text && item.rect.x == 500 + 33) out.push_back(rt::trim(item.text));
        return out;
    }
};

TEST_F(CowsToCalfTest, TheListsTakeTheRangeInclusiveInTheirOrder) {
    herd();
    struct Case {
        void (*report)(std::int32_t, std::int32_t);
        std::int32_t from, to;
        const char* name;
        Lines codes;
    } cases[] = {
        {vlk3b::PrintCowsToCalf, 80100, 80150, "PrintCowsToCalf", {"Z1", "A5", "E6"}},
        {vlk3b::PrintCowsToCalfDate, 80100, 80150, "PrintCowsToCalfDate", {"A5", "Z1", "E6"}},
        {vlk3b::PrintCowsToCalf, 0, 80100, "PrintCowsToCalf", {"A3", "D4", "A5"}},
    };
    for (const Case& c : cases) {
        previews.clear();
        print([&c] { c.report(c.from, c.to); });
        ASSERT_EQ(previews, Lines{c.name});
        EXPECT_EQ(codes(), c.codes) << c.name << " " << c.from;
    }
    EXPECT_TRUE(host.shown().empty());
}

TEST_F(CowsToCalfTest, TheRangeLineFollowsTheLanguageAndAnEmptyRangeHasNoRecords) {
    herd();
    shared::GLO().LANGUAGENO = 2;
    print([] { vlk3b::PrintCowsToCalf(80100, 80150); });
    const std::string range = "Vanaf " + rt::format(80100, "@d6") + " tot " + rt::format(80150, "@d6");
    EXPECT_EQ(range.size(), 31u);  // dd/mm/yyyy twice
    EXPECT_EQ(row(range)[2458], range);
    shared::GLO().LANGUAGENO = 1;
    previews.clear();
    print([] { vlk3b::PrintCowsToCalf(80150, 80100); });  // To before From
    EXPECT_TRUE(previews.empty());
    EXPECT_EQ(captions(), Lines{"No Records"});
}

TEST_F(CowsToCalfTest, TheWindowsOrderBoxesExcludeEachOtherAndPrintRunsTheChosenList) {
    herd();
    classlib::Window& w = start(vlk3b::PrnCowsToCalf, "Print Cows to Calf");
    host_.press(w, "?LOC:SORT2");
    EXPECT_FALSE(host_.enabled(w, "?LOC:SORT1"));
    host_.press(w, "?LOC:SORT2");
    EXPECT_TRUE(host_.enabled(w, "?LOC:SORT1"));
    host_.press(w, "?LOC:SORT1");
    EXPECT_FALSE(host_.enabled(w, "?LOC:SORT2"));
    host_.press(w, "?Print");  // dates left empty: the animals without an expected date
    for (int i = 0; i < 400 && host_.isOpen("Progress..."); ++i) host_.advance(std::chrono::milliseconds(100));
    EXPECT_EQ(previews, Lines{"PrintCowsToCalf"});
    EXPECT_EQ(codes(), Lines{"A3"});
    EXPECT_FALSE(host_.isOpen("Print Cows to Calf"));

    previews.clear();
    classlib::Window& again = start(vlk3b::PrnCowsToCalf, "Print Cows to Calf");
    host_.press(again, "?Print");
    EXPECT_TRUE(previews.empty());
    EXPECT_FALSE(host_.isOpen("Print Cows to Calf"));
}

}  // namespace
