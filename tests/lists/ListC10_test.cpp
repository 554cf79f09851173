// ListC10 and PrintC10: the animals of a range, class, sex and herd, listed
// in the data set's order.
#include "lists/Vlk03.h"
#include "platform/classlib/Procedures.h"
#include "shared/Globals.h"
#include "shared/ProTaalClass.h"
#include "tests/lists/ListsTest.h"

namespace {

using classlib::Window;
using liststest::Fields;
using liststest::Texts;

class ListC10Test : public liststest::ListsTest {
  protected:
    // A herd animal: its history code is its code.
    static void animal(std::uint32_t number, const std::string& code, int sex, Fields more = {}) {
        more.push_back({"C10:HISTORYANIMALCODE", code});
        beast(number, code, static_cast<std::uint16_t>(sex), 0, "", more);
    }
    void dozen() {
        add(dict::file::ZTH10, {{"H10:HERDCODE", "01"}, {"H10:DESCRIPTION", "Home"}});
        add(dict::file::ZTH10, {{"H10:HERDCODE", "02"}, {"H10:DESCRIPTION", "Away"}});
        animal(1, "KR10", 1,
               {{"C10:NAME", "Bella"}, {"C10:MRIDNUMBER", "4000000000"}, {"C10:BREEDCODE", "BON"}});
        animal(2, "KR11", 2, {{"C10:SIRENUMBER", "9"}, {"C10:MRIDNUMBER", "ABC"}});
        animal(3, "KR100", 1,
               {{"C10:HERDCODE", "02"}, {"C10:MRIDNUMBER", "123456789012"}, {"C10:SIRENUMBER", "9"}});
        animal(4, "KR99999", 2);
        animal(5, "KR100000", 3);
        // Departed: no history code, and the number key leaves it out.
        beast(6, "KR12", 0, 0, "", {{"C10:BREEDINGSTATUS", "9"}, {"C10:ANIMALCODETEXT", ""},
                                    {"C10:ANIMALCODENUMBER", "0"}});
        animal(7, "KR13", 1, {{"C10:ANIMALCLASS", "101"}});
        animal(8, "KR14", 1, {{"C10:ANIMALCLASS", "100"}});
        animal(9, "KR15", 2, {{"C10:ANIMALCLASS", "102"}});
        animal(10, "KR16", 1, {{"C10:SIRENUMBER", "999"}});
    }
    // The codes listed (the first column), or none when no report ran.
    Texts listed() {
        Texts codes;
        if (previews.empty()) return codes;
        for (const auto& page : pageItems)
            for (const report::PageItem& item : page)
                if (item.kind == report::ItemKind::Text && item.rect.x == 510 && item.text.starts_with("KR"))
                    codes.push_back(rt::trim(item.text));
        return codes;
    }
};

struct Choice {
    const char* from;
    const char* to;
    int whichClass;  // 0: none chosen
    int sex;
    const char* herd;
    bool byNumber;
    Texts codes;
};

TEST_F(ListC10Test, TheChoicesPickTheAnimalsInTheDataSetsOrder) {
    dozen();
    const Choice cases[] = {
        {"", "", 0, 0, "", false, {"KR10", "KR100", "KR100000", "KR11", "KR12", "KR14", "KR15", "KR16", "KR99999"}},
        {"", "", 0, 0, "", true, {"KR10", "KR11", "KR12", "KR14", "KR15", "KR16", "KR100", "KR99999", "KR100000"}},
        {"KR10", "KR11", 3, 3, "", true, {"KR10", "KR11"}},
        {"KR10", "KR11", 3, 3, "", false, {"KR10", "KR100", "KR100000", "KR11"}},
        {"KR10", "KR16", 1, 0, "", false, {"KR10", "KR100", "KR100000", "KR11", "KR14", "KR15", "KR16"}},
        {"", "", 2, 0, "", false, {"KR12"}},
        {"", "", 2, 0, "", true, {"KR12"}},
        {"", "", 0, 1, "", false, {"KR10", "KR100", "KR12", "KR14", "KR16"}},
        {"", "", 0, 2, "", false, {"KR100000", "KR11", "KR15", "KR99999"}},
        {"", "", 0, 0, "02", false, {"KR100"}},
        {"KR16", "KR10", 0, 0, "", false, {}},
        {"KR10", " ", 0, 0, "", false, {}},
    };
    for (const Choice& c : cases) {
        SCOPED_TRACE(std::string(c.from) + "-" + c.to + " class " + std::to_string(c.whichClass) + " sex " +
                     std::to_string(c.sex) + " herd " + c.herd + (c.byNumber ? " by number" : ""));
        shared::SORTBYNUMBER() = c.byNumber;
        previews.clear();
        Window& w = start(vlk03::ListC10, "Print List of Animals");
        if (*c.from) host_.type(w, "?LOC:FROMANIMAL", c.from);
        if (*c.to) host_.type(w, "?LOC:TOANIMAL", c.to);
        if (c.whichClass) host_.press(w, ("?LOC:WHICHANIMALS:" + std::to_string(c.whichClass)).c_str());
        if (c.sex) host_.press(w, ("?LOC:SEX:" + std::to_string(c.sex)).c_str());
        if (*c.herd) host_.type(w, "?LOC:HERDCODE", c.herd);
        host_.press(w, "?PRINT");
        waitForReport();
        EXPECT_FALSE(host_.isOpen("Print List of Animals"));
        EXPECT_EQ(listed(), c.codes);
        EXPECT_EQ(dict::Access::ZTW50().Records(), 0);
    }
}

TEST_F(ListC10Test, EachRowShowsItsAnimalAndMarksDepartedOnes) {
    dozen();
    Window& w = start(vlk03::ListC10, "Print List of Animals");
    EXPECT_EQ(host_.screen(w, "?LOC:FROMANIMAL"), "KR10");
    EXPECT_EQ(host_.screen(w, "?LOC:FROMDESC"), "Bella");
    EXPECT_EQ(host_.screen(w, "?LOC:TOANIMAL"), "KR99999");
    host_.type(w, "?LOC:FROMANIMAL", "kr10");
    EXPECT_EQ(host_.screen(w, "?LOC:FROMANIMAL"), "KR10");
    host_.type(w, "?LOC:TOANIMAL", "KR16");
    host_.press(w, "?PRINT");
    waitForReport();
    ASSERT_EQ(previews, std::vector<std::string>{"PrintC10"});
    const Texts texts = allTexts();
    // The heading keeps the blanks of the 14-character codes.
    EXPECT_TRUE(has(texts, "From KR10" + std::string(12, ' ') + "to  KR16"));
    // The MRID as a number, 0 for text or a number past 32 bits; the sire's
    // code (for each calf of a sire), blank for a sire not on file; "**" for a
    // departed animal.
    EXPECT_EQ(between(texts, "KR10", "KR100"), (Texts{"KR10", "Bella", "01", "BON", "1", "4000000000"}));
    EXPECT_EQ(between(texts, "KR100", "KR100000"), (Texts{"KR100", "KR15", "02", "1", "0"}));
    EXPECT_EQ(between(texts, "KR11", "KR12"), (Texts{"KR11", "KR15", "01", "2", "0"}));
    EXPECT_EQ(between(texts, "KR12", "KR14"), (Texts{"KR12", "01", "0", "0", "**"}));
    EXPECT_EQ(between(texts, "KR16", "End of Report"), (Texts{"KR16", "01", "1", "0"}));
    EXPECT_EQ(between(texts, "End of Report", "none"), (Texts{"End of Report", "8", "animals listed"}));
    // A breed code of capitals has the room up to the sex column.
    EXPECT_EQ(clippedTexts(), Texts{});
}

// The report's texts come from the shipped Afrikaans texts: every heading
// prints whole in its column.
TEST_F(ListC10Test, InAfrikaansTheRangeSaysVanafAndTotAndEveryHeadingPrintsWhole) {
    dozen();
    shared::PROTAALCLASS translator;
    translator.INIT("VLK", folder_.string(), 1, 2, true, true);
    shared::GLO().LANGUAGENO = 2;
    Window& w = start(vlk03::ListC10, "Print List of Animals");
    host_.type(w, "?LOC:TOANIMAL", "KR10");
    host_.press(w, "?PRINT");
    waitForReport();
    shared::GLO().LANGUAGENO = 1;
    translator.KILL();
    EXPECT_TRUE(has(allTexts(), "Vanaf KR10" + std::string(12, ' ') + "tot  KR10"));
    EXPECT_TRUE(has(allTexts(), "Geboortedatum"));
    EXPECT_EQ(clippedTexts(), Texts{});
}

// Without the herd list a herd not on file keeps the window on the herd code.
TEST_F(ListC10Test, AnUnknownHerdWithoutTheHerdListKeepsTheWindow) {
    dozen();
    ASSERT_FALSE(classlib::isRegistered("Herds"));
    Window& w = start(vlk03::ListC10, "Print List of Animals");
    host_.type(w, "?LOC:HERDCODE", "77");
    EXPECT_TRUE(host_.isOpen("Print List of Animals"));
    host_.type(w, "?LOC:HERDCODE", "01");
    EXPECT_EQ(host_.screen(w, "?H10:DESCRIPTION"), "Home");
    host_.press(w, "?CANCEL");
    EXPECT_FALSE(host_.isOpen("Print List of Animals"));
    EXPECT_TRUE(previews.empty());
}

// Each logical thread fills a work file of its own.
TEST_F(ListC10Test, TwoWindowsOnTwoThreadsKeepTheirOwnRows) {
    dozen();
    Window& first = start(vlk03::ListC10, "Print List of Animals");
    host_.type(first, "?LOC:TOANIMAL", "KR10");
    Window& second = host_.top(host_.start([] { vlk03::ListC10(); }));
    host_.type(second, "?LOC:FROMANIMAL", "KR99999");
    host_.press(second, "?PRINT");
    waitForReport();
    EXPECT_EQ(listed(), Texts{"KR99999"});
    previews.clear();
    host_.press(first, "?PRINT");
    waitForReport();
    EXPECT_EQ(listed(), Texts{"KR10"});
}

}  // namespace
