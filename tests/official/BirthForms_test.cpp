// The birth-notification forms over the rows the set-up window leaves in the
// work file: the standard page form prints one calf a page under the society
// of the calf's breed, with its numbered items as the rows hold them.
#include <algorithm>
#include <map>
#include <string>

#include "official/Vlk3b.h"
#include "tests/official/OfficialTest.h"

namespace {

using officialtest::Lines;

class BirthFormsTest : public officialtest::OfficialTest {
  protected:
    void SetUp() override {
        OfficialTest::SetUp();
        add(dict::file::ZTB10, {{"B10:BREEDCODE", "SM"}, {"B10:BREEDSOCIETYNAME", "Simmentaler Society"}});
        add(dict::file::ZTB10, {{"B10:BREEDCODE", "BO"}, {"B10:BREEDSOCIETYNAME", "Bonsmara Society"}});
        add(dict::file::ZKS21, {{"CS21:IDMETHOD", "T"}, {"CS21:DESCRIPTION", "Tattoo"}});
        add(dict::file::ZTH10, {{"H10:HERDCODE", "HA"}, {"H10:BREEDERNAME", "First Breeder"}});
        add(dict::file::ZTH10, {{"H10:HERDCODE", "HB"}, {"H10:BREEDERNAME", "Second Breeder"}});
        for (const auto& [number, breed] : {std::pair{1, "SM"}, {2, "BO"}, {3, "SM"}, {4, "SM"}, {5, "SM"}, {6, "SM"},
                                            {7, "SM"}})
            add(dict::file::ZTC10, {{"C10:ANIMALNUMBER", std::to_string(number)},
                                    {"C10:ANIMALCODE", std::string(1, 'K').append(std::to_string(number))},
                                    {"C10:NAME", std::string("CALF ").append(std::to_string(number))},
                                    {"C10:BREEDCODE", breed},
                                    {"C10:IDMETHOD", "T"}});
    }
    // A Print-pass row of calf `number`, written on the report's thread.
    static void row(std::uint32_t number, const char* forRegistration, std::uint16_t sequence, const char* suffix,
                    std::uint16_t twin, const char* herd = "") {
        dict::FileAccessClass& rows = dict::Access::ZTW50();
        rows.Open();
        rows.ClearBuffer();
        dict::ZTW50Record& w = dict::W50();
        w.ANIMALNUMBER = number;
        w.NAME = std::string("CALF ").append(std::to_string(number));
        w.FORREGISTRATION = forRegistration;
        w.SEQUENCENUMBER = sequence;
        w.LEFTHERDCODE = suffix;
        w.TWINWITHSEX = twin;
        w.BREEDERNAME = "J Breeder";
        w.HERDCODE = herd;
        w.ANIMALCODE = std::string(1, 'K').append(std::to_string(number));
        w.SORTFIELD = std::string(herd).append(rt::format(number, "@n04"));
        ASSERT_EQ(rows.TryInsert(), 0);
        rows.Close();
    }
    static bool has(const Lines& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

TEST_F(BirthFormsTest, TheStandardFormPrintsOneCalfAPageUnderItsBreedsSociety) {
    print(vlk3b::PrintStandardBN, [] {
        row(3, "0", 7, "A", 0);
        row(2, "1", 0, "", 2);
        row(1, "", 12, "", 0);
    });
    ASSERT_EQ(previews, Lines{"PrintStandardBN"});
    ASSERT_EQ(pages.size(), 3u);
    // Page one: calf 3, not for registration, single, sequence 0007 with its suffix beside it.
    EXPECT_EQ(lines(0).front(), "Simmentaler Society");
    EXPECT_TRUE(has(lines(0), "Name of animal .: 6 CALF 3"));
    EXPECT_TRUE(has(lines(0), "Not for registration .: 12 1"));
    EXPECT_TRUE(has(lines(0), "Twin with .: 10 0"));
    EXPECT_TRUE(has(lines(0), "Sequence number .: 18 0007 A"));
    EXPECT_TRUE(has(lines(0), "Identification method .: 15 Tattoo"));
    EXPECT_TRUE(has(lines(0), "of the Stud Book Association and the Simmentaler Society"));
    // Page two: calf 2 of the other breed, for registration, a twin, no sequence.
    EXPECT_EQ(lines(1).front(), "Bonsmara Society");
    EXPECT_TRUE(has(lines(1), "Not for registration .: 12"));
    EXPECT_TRUE(has(lines(1), "Twin with .: 10 2"));
    EXPECT_TRUE(has(lines(1), "Sequence number .: 18"));
    // A blank registration flag counts as not for registration.
    EXPECT_TRUE(has(lines(2), "Not for registration .: 12 1"));
    EXPECT_TRUE(has(lines(2), "Document number .: 1 2321"));
}

TEST_F(BirthFormsTest, AnEmptyWorkFileSaysDataShortageAndPrintsNothing) {
    print(vlk3b::PrintStandardBN);
    EXPECT_TRUE(previews.empty());
    EXPECT_EQ(captions().back(), "Data shortage");
}

// The calves' codes of each page of the multi form, and each page's breeder.
TEST_F(BirthFormsTest, TheMultiFormPrintsFiveCalvesAPageAndEachHerdOnPagesOfItsOwn) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, const char*>> calves;  // number, herd
        std::vector<std::string> pages;                    // the page's calf names, then its breeder
    } cases[] = {
        {"seven of one herd", {{1, "HA"}, {2, "HA"}, {3, "HA"}, {4, "HA"}, {5, "HA"}, {6, "HA"}, {7, "HA"}},
         {"CALF 1 CALF 2 CALF 3 CALF 4 CALF 5|First Breeder", "CALF 6 CALF 7|First Breeder"}},
        {"three and two", {{1, "HA"}, {2, "HA"}, {3, "HA"}, {4, "HB"}, {5, "HB"}},
         {"CALF 1 CALF 2 CALF 3|First Breeder", "CALF 4 CALF 5|Second Breeder"}},
        {"a herd change after a full page", {{1, "HA"}, {2, "HA"}, {3, "HA"}, {4, "HA"}, {5, "HA"}, {6, "HB"}},
         {"CALF 1 CALF 2 CALF 3 CALF 4 CALF 5|First Breeder", "CALF 6|Second Breeder"}},
    };
    for (const Case& c : cases) {
        previews.clear();
        print(vlk3b::PrintStandardMulti, [&c] {
            for (const auto& [number, herd] : c.calves) row(static_cast<std::uint32_t>(number), "1", 1, "", 0, herd);
        });
        ASSERT_EQ(previews, Lines{"PrintStandardMulti"}) << c.name;
        std::vector<std::string> got;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            std::string names, breeder;
            for (const std::string& line : lines(p)) {
                if (line.rfind("6 Name of animal ", 0) == 0) names = line.substr(17);
                if (line.rfind("I declare", 0) == 0) breeder = line.substr(line.find("perdigree") + 10);
            }
            got.push_back(names + "|" + breeder);
        }
        EXPECT_EQ(got, c.pages) << c.name;
    }
}

// The society grids: ten calves a page, each herd on pages of its own under
// its own member number, and the society's name in the user's language.
TEST_F(BirthFormsTest, AGridPrintsTenCalvesAPageAndEachHerdOnPagesOfItsOwn) {
    for (int n = 8; n <= 13; ++n)
        add(dict::file::ZTC10, {{"C10:ANIMALNUMBER", std::to_string(n)},
                                {"C10:ANIMALCODE", std::string(1, 'K').append(std::to_string(n))},
                                {"C10:SEQUENCENUMBER", std::to_string(n)},
                                {"C10:SEX", "2"},
                                {"C10:BREEDCODE", "SM"}});
    add(dict::file::ZTH10, {{"H10:HERDCODE", "HC"}, {"H10:BREEDERNUMBER", "M-3"}});
    // Twelve calves of herd HA, then one of HC: 10, 2, then HC's own page.
    print(vlk3b::PrintBonsmaraBN, [] {
        for (std::uint32_t n = 1; n <= 12; ++n) row(n, "1", 0, "", 0, "HA");
        row(13, "0", 0, "", 2, "HC");
    });
    ASSERT_EQ(previews, Lines{"PrintBonsmaraBN"});
    ASSERT_EQ(pages.size(), 3u);
    // The rows of a page: the sex column holds a digit on every row.
    auto rowsOf = [this](std::size_t p) {
        std::size_t n = 0;
        for (const report::PageItem& item : pages.at(p).items)
            if (item.kind == report::ItemKind::Text && item.rect.x == 500 + 1680 && item.rect.y >= 2340) ++n;
        return n;
    };
    EXPECT_EQ(rowsOf(0), 10u);
    EXPECT_EQ(rowsOf(1), 2u);
    EXPECT_EQ(rowsOf(2), 1u);
    EXPECT_EQ(lines(0).front(), "Bonsmara Cattle Breeders Society of South Africa");
    EXPECT_TRUE(has(lines(0), "1. Document Code .: 2321 2. Member No. .: 3. Breed Code .:"));
    EXPECT_TRUE(has(lines(2), "1. Document Code .: 2321 2. Member No. .: M-3 3. Breed Code .:"));
    // The last calf: sequence 0013, a twin with a bull, not for registration.
    std::map<std::int32_t, std::string> last = OfficialTest::row("0013");
    EXPECT_EQ(last[1980], "2");
    EXPECT_EQ(last[2330], "2");
    EXPECT_EQ(last[2680], "1");
    // A single calf for registration: single, no twin, no mark.
    std::map<std::int32_t, std::string> single = OfficialTest::row("0008");
    EXPECT_EQ(single[1980], "1");
    EXPECT_EQ(single.count(2330) ? single[2330] : "", "");
    EXPECT_EQ(single.count(2680) ? single[2680] : "", "");
}

TEST_F(BirthFormsTest, AfrikaansUsersGetTheSocietysAfrikaansNameAndTheBrahmanDateIsSplit) {
    shared::GLO().LANGUAGENO = 2;
    print(vlk3b::PrintBrahmanBN, [] {
        row(1, "1", 0, "", 0, "HA");
        dict::FileAccessClass& rows = dict::Access::ZTW50();
        rows.Open();
        rows.SetOrder(-1);
        rows.ClearBuffer();
        ASSERT_EQ(rows.TryNext(), 0);
        dict::W50().BIRTHDATE = static_cast<std::int32_t>(rt::dayNumber(2023, 3, 5));
        ASSERT_EQ(rows.TryUpdate(), 0);
        rows.Close();
    });
    shared::GLO().LANGUAGENO = 1;
    ASSERT_EQ(previews, Lines{"PrintBrahmanBN"});
    EXPECT_EQ(lines(0).front(), "Brahman Beestelersgenootskap van Suid Afrika");
    EXPECT_FALSE(linesStarting("2023 03 05").empty());
    print(vlk3b::PrintNguniBN, [] { row(1, "1", 0, "", 0, "HA"); });
    EXPECT_EQ(lines(0).front(), "NGUNI Cattle Breeders Society");
}

}  // namespace
