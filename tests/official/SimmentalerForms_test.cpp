// The grids on the Simmentaler row: which calves each form prints (F1 by the
// first two characters of the generation), what it puts in the row (the
// not-for-registration mark, the parents' tattoos and breeds), the newer
// form's row codes, eleven rows and calf-record message, and the herd book's
// page numbers.
#include <algorithm>
#include <map>
#include <string>

#include "official/Vlk3b.h"
#include "shared/StraightWrite.h"
#include "shared/WorkFileClearing.h"
#include "tests/official/OfficialTest.h"

namespace {

using officialtest::Lines;

class SimmentalerFormsTest : public officialtest::OfficialTest {
  protected:
    void SetUp() override {
        OfficialTest::SetUp();
        add(dict::file::ZTB10, {{"B10:BREEDCODE", "SM"}, {"B10:BREEDSOCIETYNAME", "Herd Book Society"}});
        add(dict::file::ZTH10,
            {{"H10:HERDCODE", "HA"}, {"H10:BREEDERNAME", "First Breeder"}, {"H10:BREEDERNUMBER", "M-1"}});
        add(dict::file::ZTC10, {{"C10:ANIMALNUMBER", "90"},
                                {"C10:ANIMALCODE", "S90"},
                                {"C10:NAME", "BIG BULL"},
                                {"C10:PREFIX", "KWA"},
                                {"C10:HERDDESIGNATIONMARK", "HM"},
                                {"C10:TATOOCODE", "77"},
                                {"C10:REGISTRATIONNUMBER", "REG90"},
                                {"C10:BREEDCODE", "SM"}});
        add(dict::file::ZTC10, {{"C10:ANIMALNUMBER", "91"},
                                {"C10:ANIMALCODE", "D91"},
                                {"C10:NAME", "OLD COW"},
                                {"C10:PREFIX", "VAN"},
                                {"C10:HERDDESIGNATIONMARK", "DM"},
                                {"C10:TATOOCODE", "12345"},
                                {"C10:REGISTRATIONNUMBER", "REG91"},
                                {"C10:BREEDCODE", "XX"}});
    }
    // Calf `number` of dam D91 and sire 90, born 5 March 2023, with its calving.
    static void calf(int number, const char* generation, const char* remarks, int regClass = 1) {
        const std::string n = std::to_string(number);
        add(dict::file::ZTC10, {{"C10:ANIMALNUMBER", n},
                                {"C10:ANIMALCODE", "K" + n},
                                {"C10:NAME", "CALF " + n},
                                {"C10:SEQUENCENUMBER", n},
                                {"C10:SEX", "2"},
                                {"C10:GENERATION", generation},
                                {"C10:REGCLASS", std::to_string(regClass)},
                                {"C10:DATEOFBIRTH", std::to_string(rt::dayNumber(2023, 3, 5))},
                                {"C10:DAMCODE", "D91"},
                                {"C10:SIRENUMBER", "90"}});
        add(dict::file::ZTC15, {{"C15:CALVINGNUMBER", n}, {"C15:BIRTHREMARKS", remarks}});
    }
    // The set-up's work rows of calves `numbers`, written on the report's thread.
    static std::function<void()> rows(std::vector<int> numbers, const char* forRegistration = "1") {
        return [=] {
            dict::FileAccessClass& work = dict::Access::ZTW50();
            work.Open();
            shared::clearWorkFile(work);
            for (int number : numbers) {
                work.ClearBuffer();
                dict::ZTW50Record& w = dict::W50();
                w.ANIMALNUMBER = static_cast<std::uint32_t>(number);
                w.CALVINGNUMBER = static_cast<std::uint32_t>(number);
                w.HERDCODE = "HA";
                w.ANIMALCODE = std::string("K").append(std::to_string(number));
                w.FORREGISTRATION = forRegistration;
                w.SORTFIELD = std::string("HA").append(rt::format(number, "@n04"));
                ASSERT_EQ(work.TryInsert(), 0);
            }
            work.Close();
        };
    }
    // The names of the calves printed, in order.
    Lines printedCalves() const {
        Lines out;
        for (const std::string& line : allLines())
            if (line.rfind("CALF ", 0) == 0) out.push_back(line.substr(0, line.find(' ', 5)));
        return out;
    }
};

TEST_F(SimmentalerFormsTest, EachFormPrintsItsCalvesByTheFirstTwoCharactersOfTheGeneration) {
    calf(31, "F1", "2");
    calf(32, "F1A", "");
    calf(33, "F2", "2");
    calf(34, "", "1");
    const std::vector<int> all{31, 32, 33, 34};
    struct Case {
        void (*form)();
        Lines calves;
    } cases[] = {{vlk3b::PrintSimbraF1BN, {"CALF 31", "CALF 32"}},
                 {vlk3b::PrintSimmentalerBN, {"CALF 33", "CALF 34"}},
                 {vlk3b::PrintSimbraBN, {"CALF 33", "CALF 34"}},
                 {vlk3b::PrintZimHerdBook, {"CALF 31", "CALF 32", "CALF 33", "CALF 34"}}};
    for (const Case& c : cases) {
        print(c.form, rows(all));
        EXPECT_EQ(printedCalves(), c.calves) << previews.back();
    }
    // Without F1 calves the F1 form has no row to print.
    pages.clear();
    print(vlk3b::PrintSimbraF1BN, rows({33, 34}));
    EXPECT_TRUE(printedCalves().empty());
}

TEST_F(SimmentalerFormsTest, TheRowShowsTheRegistrationMarkTattoosAndBreedsAsEachFormHasThem) {
    calf(33, "F2", "2");
    calf(34, "", "1");
    calf(31, "F1", "");
    // The Simmentaler form: remarks 2 mark a calf for registration "Not Reg"; remarks 1 leave it blank.
    print(vlk3b::PrintSimmentalerBN, rows({33, 34}));
    std::map<std::int32_t, std::string> marked = row("CALF 33"), unmarked = row("CALF 34");
    EXPECT_EQ(marked[2999], "1");
    EXPECT_EQ(unmarked.count(2999), 0u);
    EXPECT_EQ(marked[1280], "2023");
    EXPECT_EQ(marked[1740], "03");
    EXPECT_EQ(marked[2060], "05");
    EXPECT_EQ(marked[5311], "KWA BIG BULL");
    EXPECT_EQ(marked[7405], "OLD COW");
    std::map<std::int32_t, std::string> parents = row("HM77");
    EXPECT_EQ(parents[5311], "REG90");
    EXPECT_EQ(parents[7405], "REG91");
    EXPECT_EQ(parents[8458], "DM12345");

    // The F1 form: breeds for registration numbers (the dam's breed is not on file), tattoos cut to four,
    // zeros shown.
    print(vlk3b::PrintSimbraF1BN, rows({31}));
    std::map<std::int32_t, std::string> f1 = row("CALF 31");
    EXPECT_EQ(f1[2999], "0");
    std::map<std::int32_t, std::string> f1Parents = row("1234");
    EXPECT_EQ(f1Parents[5311], "SM");
    EXPECT_EQ(f1Parents[6312], "77");
    EXPECT_EQ(f1Parents.count(7405), 0u);

    // The herd book: tattoo codes alone, the dam's prefix with her name, the calf's code under its name, and
    // the society of the breed the set-up left in hand.
    print(vlk3b::PrintZimHerdBook, [] {
        rows({33})();
        dict::Access::ZTB10().Open();
        dict::Access::ZTB10().ClearBuffer();
        dict::B10().BREEDCODE = "SM";
        ASSERT_EQ(dict::Access::ZTB10().TryFetch(shared::keyIndex("B10:BREEDCODEKEY")), 0);
        dict::Access::ZTB10().Close();
    });
    EXPECT_EQ(row("CALF 33")[7405], "VAN OLD COW");
    std::map<std::int32_t, std::string> zim = row("12345");
    EXPECT_EQ(zim[6312], "77");
    EXPECT_EQ(zim[30], "K33");
    EXPECT_FALSE(linesStarting("of the Zimbabwe Herd Book and the Herd Book Society").empty());
}

TEST_F(SimmentalerFormsTest, TheNewFormPrintsElevenRowsAPageWithItsRowCodes) {
    for (int n = 1; n <= 12; ++n) calf(n, "F1", "1");
    // Row codes: F1 gives S; remarks C give D; class 3 gives C, each later rule over the earlier.
    calf(21, "F1", "C", 3);
    calf(22, "F1", "C", 1);
    add(dict::file::ZTC16, {{"C16:CALVINGNUMBER", "1"}, {"C16:CALFCODE", "K1"}, {"C16:REARSTATUSCODE", "R"}});
    std::vector<int> numbers;
    for (int n = 1; n <= 12; ++n) numbers.push_back(n);
    print(vlk3b::PrintNewSimmentalerBN, rows(numbers));
    ASSERT_EQ(previews, Lines{"PrintNewSimmentalerBN"});
    ASSERT_EQ(pages.size(), 2u);
    auto rowsOf = [this](std::size_t p) {
        std::size_t n = 0;
        for (const report::PageItem& item : pages.at(p).items)
            if (item.kind == report::ItemKind::Text && item.text.rfind("CALF ", 0) == 0) ++n;
        return n;
    };
    EXPECT_EQ(rowsOf(0), 11u);
    EXPECT_EQ(rowsOf(1), 1u);
    std::map<std::int32_t, std::string> first = row("CALF 1");
    EXPECT_EQ(first[30], "S");
    EXPECT_EQ(first[5633 + 30], "R");
    EXPECT_EQ(lines(0).front(), "GEBOORTEKENNISGEWING VIR RAS (MERK ASB.) :");
    EXPECT_FALSE(linesStarting("SIMMENTALER (  ) SIMBRA (  ) COM - KOM (  )").empty());
    // The Afrikaans heading prints its "e" with the diaeresis as one letter.
    EXPECT_TRUE(std::any_of(pages.at(0).items.begin(), pages.at(0).items.end(), [](const report::PageItem& item) {
        return item.text == "Tatoe\xC3\xAB" "er";
    }));
    // One message names the calves without a calf record; their rows print all the same.
    ASSERT_EQ(host.shown().size(), 1u);
    EXPECT_EQ(host.shown().back().box.text,
              "These calves have no calf record; their rear status is left blank: K2, K3, K4, K5, K6, K7, "
              "K8, K9, K10, "
              "K11, K12");

    print(vlk3b::PrintNewSimmentalerBN, rows({21, 22}));
    EXPECT_EQ(row("CALF 21")[30], "C");
    EXPECT_EQ(row("CALF 22")[30], "D");
}

TEST_F(SimmentalerFormsTest, TheHerdBookNumbersItsPagesFromOne) {
    std::vector<int> numbers;
    for (int n = 1; n <= 12; ++n) {
        calf(n, "", "");
        numbers.push_back(n);
    }
    print(vlk3b::PrintZimHerdBook, rows(numbers));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(lines(0).at(1), "Birth Notification Page 1");
    EXPECT_EQ(lines(1).at(1), "Birth Notification Page 2");
    EXPECT_EQ(lines(0).front(), "Zimbabwe Herd Book");
}

}  // namespace
