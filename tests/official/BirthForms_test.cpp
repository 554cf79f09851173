// The birth-notification forms over the rows the set-up window leaves in the
// work file: the standard page form prints one calf a page under the society
// of the calf's breed, with its numbered items as the rows hold them.
#include <algorithm>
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

}  // namespace
