// The five-generation pedigree: the 31 boxes against a pedigree with
// ancestors on file (with and without a prefix), ancestors known only from
// their child's record, and unknown ones; the breed-generation suffixes; the
// female-only particulars; one page per animal; and the set-up window's range.
#include <gtest/gtest.h>

#include <bit>

#include "cards/Vlk3a.h"
#include "platform/classlib/WindowRequests.h"
#include "tests/cards/CardsTest.h"

namespace {

using cardstest::Fields;
using cardstest::Texts;
using classlib::Window;

class PrintGenerationsTest : public cardstest::CardsTest {
  protected:
    void pedigree() {
        add(dict::file::ZTB16, {{"B16:BREEDCODE", "QQQ"}, {"B16:GENERATION", "F2"}, {"B16:DESCRIPTION", "F2 cross"}});
        add(dict::file::ZTB16, {{"B16:BREEDCODE", "QQQ"}, {"B16:GENERATION", "A"}, {"B16:DESCRIPTION", "A cross"}});
        add(dict::file::ZTB16, {{"B16:BREEDCODE", "QQQ"}, {"B16:GENERATION", "F1"}, {"B16:DESCRIPTION", "Fo cross"}});
        // The animal, a cow of generation F2; her dam is not on file.
        beast(50, "X1", 1, 51, "XD",
              {{"C10:PREFIX", "Pre"}, {"C10:NAME", "Xena"}, {"C10:BREEDCODE", "QQQ"}, {"C10:GENERATION", "F2"},
               {"C10:DAMNAME", "Stored Dam"}, {"C10:MATERNALSIRECODE", "XMS"}, {"C10:AVEICP", "380"}});
        // Her sire with a prefix; his sire without one; his dam on file.
        beast(51, "B12", 2, 52, "SD1",
              {{"C10:PREFIX", "Stud"}, {"C10:NAME", "Major"}, {"C10:BREEDCODE", "QQQ"}, {"C10:GENERATION", "F1"},
               {"C10:DAMNAME", "Sd Name"}, {"C10:MATERNALSIRECODE", "MS1"}, {"C10:MATERNALSIRENAME", "Ms Name"},
               {"C10:MATERNALDAMCODE", "MD1"}, {"C10:MATERNALDAMNAME", "Md Name"}});
        beast(52, "SS1", 2, 0, "", {{"C10:NAME", "Grand"}});
        beast(53, "SD1", 1, 54, "", {{"C10:BREEDCODE", "QQQ"}, {"C10:GENERATION", "A"}});
        beast(54, "P10", 2, 55, "P10D", {{"C10:NAME", "Ten"}, {"C10:DAMNAME", "Ten Dam"}});
        beast(55, "P9", 2, 0, "", {{"C10:NAME", "Nine"}});
        beast(60, "Y1", 2, 0, "", {{"C10:NAME", "Yves"}});
    }
    int print(std::initializer_list<std::pair<std::uint32_t, const char*>> animals) {
        int answer = -1;
        host_.start([&] {
            for (const auto& [number, code] : animals) {
                dict::Access::ZTW50().ClearBuffer();
                dict::W50().ANIMALNUMBER = number;
                dict::W50().ANIMALCODE = code;
                dict::Access::ZTC10().ClearBuffer();
                dict::C10().ANIMALNUMBER = number;
                if (dict::Access::ZTC10().TryFetch(0) == 0) dict::W50().SIRENUMBER = dict::C10().SIRENUMBER;
                ASSERT_EQ(dict::Access::ZTW50().Insert(), 0);
            }
            vlk3a::PrintGenerations();
            answer = classlib::GlobalResponse();
        });
        waitForReport();
        return answer;
    }
    // The box and suffix texts at a tree position of a page.
    std::pair<std::string, std::string> box(std::size_t page, int position) const {
        const auto& items = pageItems.at(page);
        const auto own = std::find_if(items.begin(), items.end(), [](const report::PageItem& i) {
            return i.kind == report::ItemKind::Text && rt::trim(i.text) == "(X1) Xena";
        });
        EXPECT_NE(own, items.end());
        if (own == items.end()) return {};
        const int generation = 4 - std::countr_zero(static_cast<unsigned>(position));
        const std::int32_t x = own->rect.x + generation * 1500, y = own->rect.y + (position - 16) * 200;
        std::pair<std::string, std::string> found{"?", generation == 4 ? "" : "?"};
        for (const report::PageItem& i : items) {
            if (i.kind != report::ItemKind::Text || i.rect.y != y) continue;
            if (i.rect.x == x) found.first = rt::trim(i.text);
            if (i.rect.x == x + 1190) found.second = rt::trim(i.text);
        }
        return found;
    }
};

TEST_F(PrintGenerationsTest, TheThirtyOneBoxesAndTheirSuffixes) {
    herd();
    pedigree();
    ASSERT_EQ(print({{50, "X1"}}), 1);
    ASSERT_EQ(pageItems.size(), 1u);
    struct Case {
        int position;
        const char* text;
        const char* suffix;
    };
    const Case cases[] = {
        {16, "(X1) Xena", "[F2]"},          // own form: never the prefix
        {8, "(B12) Stud Major", "[Fo]"},    // record form with a prefix
        {4, "(SS1)  Grand", "[]"},          // without one; no breed generation row
        {12, "(SD1) Sd Name", "[A]"},       // stored on the sire, suffix from her own record
        {10, "(MS1) Ms Name", "[]"},        // stored, not on file
        {14, "(MD1) Md Name", "[]"},
        {9, "(P9)  Nine", ""},              // through the sire's dam's sire; no suffix in generation 4
        {11, "(P10D) Ten Dam", ""},
        {2, "()", "[]"},                    // unknown: blank record form
        {24, "()", "[]"},                   // the dam not on file
        {28, "()", "[]"},                   // and what hangs on her record
        {26, "()", "[]"},
        {1, "()", ""},
    };
    for (const Case& c : cases) {
        const auto [text, suffix] = box(0, c.position);
        EXPECT_EQ(text, c.text) << c.position;
        EXPECT_EQ(suffix, c.suffix) << c.position;
    }
    EXPECT_TRUE(has(pageTexts[0], "Stud Major"));  // the sire's name in the particulars
}

TEST_F(PrintGenerationsTest, FemaleOnlyRowsAndOnePagePerAnimal) {
    herd();
    pedigree();
    ASSERT_EQ(print({{60, "Y1"}, {50, "X1"}, {1, "B1"}}), 1);
    ASSERT_EQ(pageTexts.size(), 3u);  // B1, X1, Y1 by code; no empty last page
    for (const char* prompt : {"Ave ICP .:", "Ave Birth mass .:", "Last Breed date .:", "Last Calving date .:",
                               "Last Calving # .:", "Expected Calving date .:"}) {
        EXPECT_FALSE(has(pageTexts[0], prompt)) << prompt;
        EXPECT_TRUE(has(pageTexts[1], prompt)) << prompt;
        EXPECT_FALSE(has(pageTexts[2], prompt)) << prompt;
    }
    EXPECT_TRUE(has(pageTexts[1], "380"));
    EXPECT_TRUE(has(pageTexts[2], "Animal Generation Tree"));
}

// The set-up window: which animals a range selects.
class PrnGenerationsTest : public PrintGenerationsTest {
  protected:
    Texts selected(const std::string& from, const std::string& to, bool byNumber) {
        shared::SORTBYNUMBER() = byNumber ? 1 : 0;
        previews.clear();
        pageTexts.clear();
        Window& w = start(vlk3a::PrnGenerations, "Print Generation Report");
        host_.type(w, "?LOC:FROMCOW", from);
        host_.type(w, "?LOC:TOCOW", to);
        host_.press(w, "?PRINT");
        waitForReport();
        EXPECT_FALSE(host_.isOpen("Print Generation Report"));
        Texts codes;
        for (const Texts& page : pageTexts)
            for (std::size_t i = 0; i + 1 < page.size(); ++i)
                if (page[i] == "Animal Code .:") codes.push_back(page[i + 1]);
        return codes;
    }
};

TEST_F(PrnGenerationsTest, TheRangeSelectsLiveHerdAnimalsInTheListOrder) {
    for (const char* code : {"5", "7", "12", "20", "25", "A3"}) beast(100 + std::atoi(code), code, 1, 0, "");
    beast(130, "15", 1, 0, "", {{"C10:BREEDINGSTATUS", "9"}});
    beast(131, "16", 1, 0, "", {{"C10:ANIMALCLASS", "101"}});
    struct Case {
        const char* from;
        const char* to;
        bool byNumber;
        Texts codes;
    };
    const Case cases[] = {
        {"5", "20", true, {"5", "7", "12", "20"}},  // by number, bounded by number
        {"12", "5", false, {"12", "20", "25", "5"}},  // as text "5" comes after "25"
        {"", "12", false, {"12"}},                  // a blank first code starts at the first
        {"7", "", false, {}},                       // a blank last code selects nothing
        {"20", "7", true, {}},                      // reversed
        {"A3", "A3", true, {"A3"}},                 // letters start at their own part
    };
    for (const Case& c : cases) {
        std::string label = std::string(c.from) + " to " + c.to + (c.byNumber ? " by number" : "");
        EXPECT_EQ(selected(c.from, c.to, c.byNumber), c.codes) << label;
    }
}

}  // namespace
