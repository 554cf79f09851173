// The animal card: a cow's card with her pedigree, calf rows, averages and
// the wean percentage line; bulls and heifers with one empty calf row; the
// Afrikaans texts built in code; one page per card; and photos named by the
// data shown only when they are readable local pictures.
#include <gtest/gtest.h>

#include "cards/Vlk3a.h"
#include "platform/classlib/WindowRequests.h"
#include "tests/cards/CardsTest.h"
#include "tests/support/OversizedPng.h"

namespace {

using cardstest::Texts;

class PrintAnimalCardsTest : public cardstest::CardsTest {
  protected:
    int print(std::initializer_list<std::pair<std::uint32_t, const char*>> animals) {
        int answer = -1;
        host_.start([&] {
            cardRows(animals);
            vlk3a::PrintAnimalCards();
            answer = classlib::GlobalResponse();
        });
        waitForReport();
        return answer;
    }
};

TEST_F(PrintAnimalCardsTest, ACowsCardShowsHerPedigreeCalvesAndAverages) {
    herd();
    EXPECT_EQ(print({{10, "C1"}}), 1);
    ASSERT_EQ(previews, Texts{"PrintAnimalCards"});
    ASSERT_EQ(pageTexts.size(), 1u);
    const Texts& page = pageTexts[0];
    for (const char* text : {"Animal Card", "Karoo Stud", "F", "In Herd", "Red", "S1", "SS", "SSS", "SSD", "SD",
                             "SDS", "SDD", "D1", "DS", "DSS", "DSD", "DD", "DDS", "DDD"})
        EXPECT_TRUE(has(page, text)) << text;
    // Calf rows in lactation order; the twin without calving data; the first
    // calving's ICP is her age then, left out of the ICP average (381 and 375).
    const Texts rows = between(page, "K1", "Averages");
    std::vector<std::string> codes;
    for (const std::string& t : rows)
        if (t == "K1" || t == "K2A" || t == "K2B" || t == "K3") codes.push_back(t);
    EXPECT_EQ(codes, (Texts{"K1", "K2A", "K2B", "K3"}));
    EXPECT_TRUE(has(rows, "02:03"));
    EXPECT_TRUE(has(page, "378"));
    // The official index where there is one; the wean mass as % of the dam's.
    EXPECT_TRUE(has(rows, "105"));
    EXPECT_FALSE(has(rows, "98"));
    EXPECT_TRUE(has(rows, "% of Dam mass (440) .:"));
    EXPECT_TRUE(has(rows, "50.0"));
    EXPECT_TRUE(has(rows, "% of Dam mass (500) .:"));
    EXPECT_TRUE(has(rows, "40.0"));
    EXPECT_TRUE(has(rows, "Black"));
    // No cow-card extras.
    for (const char* text : {"Retained", "LeftH", "SOLD", "Left Herd Descriptions"})
        EXPECT_FALSE(has(page, text)) << text;
    EXPECT_TRUE(has(page, "Signed .:"));
}

TEST_F(PrintAnimalCardsTest, EveryAnimalHasAPageOfItsOwnWithNothingOfThePreviousCard) {
    herd();
    for (int language : {1, 2}) {
        shared::GLO().LANGUAGENO = language;
        const bool af = language == 2;
        EXPECT_EQ(print({{10, "C1"}, {30, "H1"}, {1, "B1"}}), 1);
        ASSERT_EQ(pageTexts.size(), 3u);  // B1, C1, H1 by code; no empty last page
        const Texts& bull = pageTexts[0];
        const Texts& heifer = pageTexts[2];
        EXPECT_TRUE(has(bull, af ? "Dierkaart" : "Animal Card"));
        EXPECT_TRUE(has(bull, "B1"));
        EXPECT_TRUE(has(bull, "M"));
        EXPECT_TRUE(has(heifer, "H1"));
        EXPECT_TRUE(has(heifer, af ? "V" : "F"));
        EXPECT_TRUE(has(heifer, af ? "In kudde" : "In Herd"));
        EXPECT_TRUE(has(heifer, af ? "Bls.   3" : "Page    3"));
        // Unknown parents and no calves: blank, never the cow's before it.
        for (const char* text : {"S1", "D1", "DDD", "Black", "K1", "% of Dam mass (440) .:", "% van Moer massa (440) .:"})
            EXPECT_FALSE(has(heifer, text)) << text;
        EXPECT_TRUE(has(heifer, "0.0"));
        EXPECT_TRUE(has(pageTexts[1], af ? "% van Moer massa (440) .:" : "% of Dam mass (440) .:"));
    }
}

TEST_F(PrintAnimalCardsTest, ADepartedAnimalShowsItsDeparture) {
    herd();
    add(dict::file::ZTC30, {{"C30:CLIENTCODE", "AB"}, {"C30:NAME", "Abe"}});
    dict::FileAccessClass& departures = dict::Access::ZTC90();
    departures.Open();
    dict::C90().ANIMALNUMBER = 21;
    ASSERT_EQ(departures.TryFetch(0), 0);
    dict::C90().CLIENTCODE = "AB";
    dict::C90().LEFTHERDDATE = day(2022, 3, 1);
    dict::C90().SOLDPRICE = 1500.5;
    ASSERT_EQ(departures.Update(), 0);
    departures.Close();
    EXPECT_EQ(print({{21, "K2A"}}), 1);
    ASSERT_EQ(pageTexts.size(), 1u);
    EXPECT_TRUE(has(pageTexts[0], "Sold"));
    // Date, buyer, price and age at leaving (unknown birth date: "0").
    const auto line = std::find_if(pageTexts[0].begin(), pageTexts[0].end(),
                                   [](const std::string& t) { return t.find("Abe") != std::string::npos; });
    ASSERT_NE(line, pageTexts[0].end());
    std::string words;
    for (char c : *line)
        if (c != ' ' || (!words.empty() && words.back() != ' ')) words += c;
    EXPECT_EQ(words, "01/03/2022 Abe 1500.50 - 0");
}

TEST_F(PrintAnimalCardsTest, AnEmptyWorkFilePrintsNothing) {
    herd();
    EXPECT_EQ(print({}), 2);
    EXPECT_TRUE(previews.empty());
    ASSERT_FALSE(host.shown().empty());
    EXPECT_EQ(host.shown().back().box.caption, "No Records");
}

TEST_F(PrintAnimalCardsTest, APhotoIsShownOnlyWhenItIsAReadableLocalPicture) {
    herd();
    static const unsigned char png[] = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
        0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00,
        0x00, 0x00, 0x0A, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01,
        0x0D, 0x0A, 0x2D, 0xB4, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    std::filesystem::create_directories(folder_ / "Photos");
    std::ofstream(folder_ / "Photos" / "Cow.png", std::ios::binary).write(reinterpret_cast<const char*>(png), sizeof png);
    std::ofstream(folder_ / "Photos" / "cut.jpg", std::ios::binary) << "\xFF\xD8\xFF";
    std::ofstream(folder_ / "Photos" / "huge.png", std::ios::binary) << testsupport::oversizedPng();
    struct Case {
        std::string name;
        long shown;
    };
    const Case cases[] = {
        {"Photos/Cow.png", 1},  {"Photos\\Cow.png", 1},         {"PHOTOS\\COW.PNG", 1},
        {(folder_ / "Photos" / "Cow.png").string(), 1},       {"Photos/none.png", 0},
        {"Photos", 0},          {"Photos/cut.jpg", 0},          {"//server/share/Cow.png", 0},
        {"Photos/huge.png", 0},  // 60,000 pixels square: never decoded, no photo
    };
    for (const Case& c : cases) {
        dict::FileAccessClass& photos = dict::Access::ZTF055();
        photos.Open();
        photos.ClearBuffer();
        photos.SetOrder(-1);
        while (photos.TryNext() == 0) photos.TryDeleteRecord();
        photos.Close();
        add(dict::file::ZTF055, {{"F55:ANIMALNUMBER", "10"}, {"F55:FILENAAM", c.name}, {"F55:ACTIVEPHOTO", "1"}});
        images.clear();
        EXPECT_EQ(print({{10, "C1"}}), 1) << c.name;
        ASSERT_EQ(images.size(), 1u) << c.name;
        EXPECT_EQ(images[0], c.shown) << c.name;
    }
}

}  // namespace
