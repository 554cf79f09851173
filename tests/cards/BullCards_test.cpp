// The bull cards: progeny from his calvings (the dam's age at her first
// calving, each calving once in the averages) then from the animal file (after
// them, outside the inter-calving average), one legend line per left-herd
// code, the ease-of-calving legend and the growth-test results; the bulls'
// tag list (sires and males once each) and which card its options print; the
// breeding-value bull cards in date order.
#include <gtest/gtest.h>

#include "cards/Vlk3a.h"
#include "platform/classlib/WindowRequests.h"
#include "tests/cards/CardsTest.h"

namespace {

using cardstest::Texts;
using classlib::Window;

class BullCardsTest : public cardstest::CardsTest {
  protected:
    void SetUp() override {
        CardsTest::SetUp();
        dict::GLO::CS09 = (folder_ / "ZkS09").string();
    }
    void bulls() {
        herd();
        beast(40, "K9", 2, 1, "D1", {{"C10:DATEOFBIRTH", std::to_string(day(2023, 1, 1))}});
        beast(41, "B9", 2, 0, "");
        add(dict::file::ZKS09, {{"CS09:EASEOFCALVING", "1"}, {"CS09:DESCRIPTION", "Easy"}});
        add(dict::file::ZKS09, {{"CS09:EASEOFCALVING", "2"}, {"CS09:DESCRIPTION", "Pulled"}});
        add(dict::file::ZKS50, {{"CS50:TCNUMB", "7"}, {"CS50:TESTCENTRE", "Irene"}});
        for (const char* phase : {"D1", "C1"})
            add(dict::file::ZTP53, {{"P53:TGNUMB", phase[0] == 'C' ? "1" : "2"},
                                    {"P53:ANIMALNUMBER", "1"},
                                    {"P53:TCNUMB", "7"},
                                    {"P53:TESTPHASE", phase},
                                    {"P53:ADGINDEX", phase[0] == 'C' ? "111" : "122"}});
    }
    void print(std::initializer_list<std::pair<std::uint32_t, const char*>> animals, void (*report)()) {
        host_.start([&] {
            cardRows(animals);
            report();
        });
        waitForReport();
    }
};

TEST_F(BullCardsTest, ProgenyFromCalvingsThenFromTheAnimalFile) {
    bulls();
    print({{1, "B1"}}, vlk3a::PrintBullCards);
    ASSERT_EQ(previews, Texts{"PrintBullCards"});
    Texts page;  // the card runs over more than one page
    for (const Texts& texts : pageTexts) page.insert(page.end(), texts.begin(), texts.end());
    Texts codes;
    for (const std::string& t : between(page, "LeftH", "Averages"))
        if (t == "K1" || t == "K2A" || t == "K2B" || t == "K3" || t == "K9") codes.push_back(t);
    EXPECT_EQ(codes, (Texts{"K1", "K2A", "K2B", "K3", "K9"}));  // each calf once; the animal file's after
    EXPECT_TRUE(has(page, "02:03"));  // the dam's age at her first calving
    EXPECT_TRUE(has(page, "378"));    // 381 and 375: K9 counts in no inter-calving average
    EXPECT_TRUE(has(between(page, "Averages", "Left Herd Descriptions"), "2"));
    EXPECT_EQ(std::count(page.begin(), page.end(), "Sold"), 1);
    EXPECT_FALSE(has(page, "100.0"));
    const Texts legend = between(page, "Ease of Calving Legend", "Phase C / D data");
    EXPECT_TRUE(has(legend, "Easy"));
    EXPECT_TRUE(has(legend, "Pulled"));
    const Texts growth = between(page, "Phase C / D data", "~");
    const auto c = std::find(growth.begin(), growth.end(), "111");
    const auto d = std::find(growth.begin(), growth.end(), "122");
    ASSERT_NE(c, growth.end());
    ASSERT_NE(d, growth.end());
    EXPECT_LT(c - growth.begin(), d - growth.begin());  // phase C before D
    EXPECT_TRUE(has(growth, "Irene"));
}

TEST_F(BullCardsTest, ABullWithoutProgenyAndAnEmptyWorkFile) {
    bulls();
    print({{41, "B9"}, {1, "B1"}}, vlk3a::PrintBullCards);
    ASSERT_GE(pageTexts.size(), 2u);
    const Texts& lone = pageTexts.back();  // B9's card starts a page of its own
    EXPECT_TRUE(has(lone, "B9"));
    EXPECT_TRUE(has(lone, "Ease of Calving Legend"));
    EXPECT_FALSE(has(lone, "Averages"));
    EXPECT_FALSE(has(lone, "K1"));
    EXPECT_FALSE(has(lone, "Phase C / D data"));
    previews.clear();
    shared::GLO().LANGUAGENO = 2;
    print({}, vlk3a::PrintBullCards);
    EXPECT_TRUE(previews.empty());
    ASSERT_FALSE(host.shown().empty());
    EXPECT_EQ(host.shown().back().box.caption, "Data tekort");
}

TEST_F(BullCardsTest, TheBullListHoldsEverySireAndMaleOnce) {
    bulls();
    beast(42, "X2", 1, 7, "");  // names a female as its sire
    Window& w = start(vlk3a::PrnBullCard, "Print Bull Cards");
    host_.advance(std::chrono::milliseconds(100));
    EXPECT_EQ(shown(w, 1, "?LIST"), (Texts{"B1", "B9", "D1", "DDS", "DS", "DSS", "K1", "K9", "S1", "SDS", "SS", "SSS"}));
    host_.press(w, "?CANCEL");
}

TEST_F(BullCardsTest, TheOptionsChooseTheCards) {
    bulls();
    add(dict::file::ZTB90, {{"B90:ANIMALNUMBER", "20"}, {"B90:DATE", std::to_string(day(2024, 3, 1))}});
    struct Case {
        Texts clicks;
        Texts reports;
    };
    const Case cases[] = {
        {{}, {"PrintBullCards"}},
        {{"?LOC:VALUES:2"}, {}},
        {{"?LOC:VALUES:2", "?LOC:INTERGIS"}, {"PrintIntergisBullCards"}},
        {{"?LOC:VALUES:2", "?LOC:BREEDPLAN", "?LOC:GROUP"}, {"PrintBreedPlanBullCards"}},
    };
    for (const Case& c : cases) {
        previews.clear();
        Window& w = start(vlk3a::PrnBullCard, "Print Bull Cards");
        host_.advance(std::chrono::milliseconds(100));
        host_.doubleClick(w, "?LIST", 1);  // B1
        for (const std::string& click : c.clicks) host_.press(w, click);
        host_.press(w, "?PRINT");
        waitForReport();
        EXPECT_EQ(previews, c.reports);
        EXPECT_FALSE(host_.isOpen("Print Bull Cards"));
    }
}

TEST_F(BullCardsTest, NationalValuesOfTheProgenyInDateOrder) {
    bulls();
    add(dict::file::ZTB90, {{"B90:ANIMALNUMBER", "40"}, {"B90:DATE", std::to_string(day(2024, 3, 1))},
                            {"B90:BIRTHDIRECT", "-99999.99"}});
    add(dict::file::ZTB90, {{"B90:ANIMALNUMBER", "20"}, {"B90:DATE", std::to_string(day(2024, 3, 1))},
                            {"B90:BIRTHDIRECT", "1.5"}});
    print({{1, "B1"}}, vlk3a::PrintIntergisBullCards);
    ASSERT_EQ(pageTexts.size(), 1u);
    const Texts& page = pageTexts[0];
    EXPECT_TRUE(has(page, "Bull Code .:"));
    Texts codes;
    for (const std::string& t : page)
        if (t == "K1" || t == "K2A" || t == "K3" || t == "K9") codes.push_back(t);
    EXPECT_EQ(codes, (Texts{"K1", "K9"}));  // only the calves with values
    EXPECT_TRUE(has(page, "02:03"));
    EXPECT_TRUE(has(page, "1.5"));  // the shortest text that reads back
    EXPECT_TRUE(has(page, "-99999.9"));  // the first 8 characters
    EXPECT_FALSE(has(page, "Averages"));
}

}  // namespace
