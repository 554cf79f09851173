// The growth-test reports over a small stored test: the summary's weights by
// the test days' sequence, its averages (fractions dropped, efficiency to two
// decimals) and sire-and-dam lines; the weighings per test day with the
// outer joins; the weighings per animal from the caller's work rows; and the
// empty source files' "Data shortage".
#include <string>

#include "official/Vlk3b.h"
#include "tests/official/OfficialTest.h"

namespace {

using dict::file::ZTP50;
using dict::file::ZTP51;
using dict::file::ZTP52;
using dict::file::ZTP53;
using officialtest::Lines;

class GrowthTestsTest : public officialtest::OfficialTest {
  protected:
    static void group(int number, const char* name) {
        add(ZTP50, {{"P50:TGNUMB", std::to_string(number)},
                    {"P50:TCNUMB", "7"},
                    {"P50:TESTGROUP", name},
                    {"P50:TESTYEAR", "2024"},
                    {"P50:TESTPHASE", "D1"},
                    {"P50:TESTLGTH", "84"},
                    {"P50:CONTEMP", "5"}});
    }
    static void day(int group, int number, int sequence, int date) {
        add(ZTP51, {{"P51:TGNUMB", std::to_string(group)},
                    {"P51:TDNUMB", std::to_string(number)},
                    {"P51:WEIGHSEQ", std::to_string(sequence)},
                    {"P51:WEIGHDATE", std::to_string(date)},
                    {"P51:DAYS", std::to_string(number)},
                    {"P51:NOWEIGHED", "3"}});
    }
    static void weighing(int group, int day, int animal, int date, int weight, int adg = 0) {
        add(ZTP52, {{"P52:TGNUMB", std::to_string(group)},
                    {"P52:TDNUMB", std::to_string(day)},
                    {"P52:ANIMALNUMBER", std::to_string(animal)},
                    {"P52:WEIGHDATE", std::to_string(date)},
                    {"P52:WEIGHT", std::to_string(weight)},
                    {"P52:ADG", std::to_string(adg)},
                    {"P52:ACTHEIGHT", "112"}});
    }
    static void result(int animal, int adg, const char* efficiency, int age) {
        add(ZTP53, {{"P53:TGNUMB", "1"},
                    {"P53:TESTPHASE", "D1"},
                    {"P53:ANIMALNUMBER", std::to_string(animal)},
                    {"P53:BIRTHMASS", "35"},
                    {"P53:ADG", std::to_string(adg)},
                    {"P53:ADGINDEX", "100"},
                    {"P53:EFFICIENCY", efficiency},
                    {"P53:AGEDAYS", std::to_string(age)}});
    }
    static void bull(int number, const char* code, int sire, const char* dam) {
        add(dict::file::ZTC10, {{"C10:ANIMALNUMBER", std::to_string(number)},
                                {"C10:ANIMALCODE", code},
                                {"C10:SIRENUMBER", std::to_string(sire)},
                                {"C10:DAMCODE", dam},
                                {"C10:HERDCODE", "H1"}});
    }
    // Group 1 at centre 7: an adaptation day, two start days, a later day;
    // A100 and B200 by S1 out of D1, C300 by S1 out of D2 weighed on a day
    // that is not on file, and two bulls without an animal record.
    void smallTest() {
        add(dict::file::ZKS50, {{"CS50:TCNUMB", "7"}, {"CS50:TESTCENTRE", "CENTRE1"}});
        add(dict::file::ZTH10, {{"H10:HERDCODE", "H1"}, {"H10:BREEDERNUMBER", "BR123"}});
        group(1, "G1");
        group(2, "G2");
        day(1, 11, -1, 80000);
        day(1, 12, 0, 80010);
        day(1, 13, 0, 80020);
        day(1, 14, 1, 80050);
        bull(5, "S1", 0, "");
        bull(1, "B200", 5, "D1");
        bull(2, "A100", 5, "D1");
        bull(3, "C300", 5, "D2");
        for (auto [d, date, w] : {std::tuple{11, 80000, 200}, {12, 80010, 210}, {13, 80020, 220}, {14, 80050, 300}})
            weighing(1, d, 1, date, w);
        weighing(1, 12, 2, 80010, 205);
        weighing(1, 13, 2, 80020, 215);
        weighing(1, 99, 3, 80020, 250);
        weighing(1, 14, 4, 80050, 100);
        weighing(1, 14, 6, 80050, 110);
        weighing(2, 21, 9, 80050, 999);
        result(1, 801, "1.23", 300);
        result(2, 802, "1.24", 301);
        result(3, 700, "1.10", 310);
    }
    void printGroup(void (*report)(), int number) {
        print(report, [number] {
            dict::Access::ZTP50().ClearBuffer();
            dict::P50().TGNUMB = static_cast<std::uint32_t>(number);
            dict::Access::ZTP50().Open();
            dict::Access::ZTP50().Fetch(shared::keyIndex("P50:TGNUMBKEY"));
            dict::Access::ZTP50().Close();
        });
    }
};

TEST_F(GrowthTestsTest, SummaryTakesWeightsByTheTestDaysAndAveragesDropTheFraction) {
    smallTest();
    rt::putIni("SPECS", "User", "J. Breeder", (folder_ / "Tworx.Ini").string());
    rt::putIni("SPECS", "PCode", "0123  ", (folder_ / "Tworx.Ini").string());
    rt::putIni("SPECS", "ADD3", "Bloemfontein", (folder_ / "Tworx.Ini").string());
    printGroup(vlk3b::PrintPhaseDSummary, 1);
    ASSERT_EQ(previews, Lines{"PrintPhaseDSummary"});
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].orientation, report::Orientation::Landscape);
    EXPECT_EQ(row("J. Breeder")[0], "J. Breeder");
    EXPECT_EQ(row("0123 Bloemfontein")[0], "0123 Bloemfontein");

    // Adaptation, the last start day and the last day; a day not on file counts as a start day.
    struct Expected {
        const char* code;
        const char* adapt;
        const char* start;
        const char* end;
        const char* adg;
    } cases[] = {{"A100", "0", "215", "215", "802"}, {"B200", "200", "220", "300", "801"},
                 {"C300", "0", "250", "250", "700"}};
    for (const Expected& e : cases) {
        auto line = row(e.code);
        EXPECT_EQ(line[1000], "BR123") << e.code;
        EXPECT_EQ(line[2688], "S1") << e.code;
        EXPECT_EQ(line[4625], e.adapt) << e.code;
        EXPECT_EQ(line[4979], e.start) << e.code;
        EXPECT_EQ(line[5323], e.end) << e.code;
        EXPECT_EQ(line[5677], e.adg) << e.code;
    }
    // The bulls without an animal record keep a line each (blank code).
    Lines endWeights, dams;
    std::size_t sireLines = 0;
    for (const report::Page& page : pages)
        for (const report::PageItem& item : page.items) {
            if (item.kind != report::ItemKind::Text) continue;
            const std::string text = rt::trim(item.text);
            if (item.rect.x == 500 + 5323 && (text == "100" || text == "110")) endWeights.push_back(text);
            if (item.rect.x == 500 + 3667 && !text.empty()) dams.push_back(text);
            if (item.rect.x == 500 + 5813) ++sireLines;
        }
    EXPECT_EQ(endWeights, (Lines{"100", "110"}));
    // The group's averages over five animals: ADG (802+801+700+0+0)/5 = 460.
    auto total = row("Total");
    EXPECT_EQ(total[802], "(5)");
    EXPECT_EQ(total[5677], "460");
    EXPECT_EQ(total[7198], "0.71");  // (1.23 + 1.24 + 1.10) / 5 = 0.714
    // One sire line per sire and dam (the unknown sire and dam one of them): 801 and 802
    // average to 801, efficiency 1.235 to 1.24.
    EXPECT_EQ(sireLines, 3u);
    EXPECT_EQ(dams, (Lines{"D1", "D2"}));
    for (const report::Page& page : pages)
        for (const report::PageItem& item : page.items)
            if (item.kind == report::ItemKind::Text && item.rect.x == 500 + 3667 && rt::trim(item.text) == "D1") {
                std::map<std::int32_t, std::string> line;
                for (const report::PageItem& other : page.items)
                    if (other.kind == report::ItemKind::Text && other.rect.y == item.rect.y)
                        line[other.rect.x - 500] = rt::trim(other.text);
                EXPECT_EQ(line[5813], "801");
                EXPECT_EQ(line[7198], "1.24");
                EXPECT_EQ(line[8219], "300");
            }
    // Another group's weighings are not in it.
    EXPECT_TRUE(row("999").empty());
}

TEST_F(GrowthTestsTest, AGroupWithoutWeighingsPrintsNoLinesAndEmptyFilesAreADataShortage) {
    printGroup(vlk3b::PrintPhaseDSummary, 1);
    printGroup(vlk3b::PrintPhaseCDDate, 1);
    print(vlk3b::PrintPhaseCDAnimal);
    EXPECT_EQ(captions(), (Lines{"Data shortage", "Data shortage", "Data shortage"}));
    EXPECT_TRUE(previews.empty());

    group(1, "G1");
    printGroup(vlk3b::PrintPhaseDSummary, 1);
    ASSERT_EQ(previews, Lines{"PrintPhaseDSummary"});
    EXPECT_TRUE(row("Total").empty());
    EXPECT_TRUE(row("Sire Analysis").empty());
}

TEST_F(GrowthTestsTest, WeighingsByDateGroupEachTestDayAndKeepADayWithoutWeighings) {
    smallTest();
    day(1, 15, 2, 80070);  // nobody weighed yet
    printGroup(vlk3b::PrintPhaseCDDate, 1);
    ASSERT_EQ(previews, Lines{"PrintPhaseCDDate"});
    EXPECT_EQ(row("G1")[1450], "G1");
    EXPECT_EQ(row("CENTRE1")[1450], "CENTRE1");
    // Each day's heading, then its weighings in animal-number order (bulls without a record: blank code).
    Lines codesAndMasses;
    for (const report::Page& page : pages) {
        std::map<std::int32_t, std::map<std::int32_t, std::string>> rows;
        for (const report::PageItem& item : page.items)
            if (item.kind == report::ItemKind::Text) rows[item.rect.y][item.rect.x - 500] = rt::trim(item.text);
        for (auto& [y, cells] : rows) {
            if (cells.count(0) && cells[0] == "Date weighed .:") codesAndMasses.push_back("day " + cells[3950]);
            if (cells.count(2354)) codesAndMasses.push_back(cells[1010] + "=" + cells[2354]);
        }
    }
    EXPECT_EQ(codesAndMasses, (Lines{"day 11", "B200=200", "day 12", "B200=210", "A100=205", "day 13", "B200=220",
                                     "A100=215", "day 14", "B200=300", "=100", "=110", "day 15", "=0"}));
}

TEST_F(GrowthTestsTest, WeighingsByAnimalHeadEachNewCodeFromTheWorkRows) {
    smallTest();
    // The caller writes the rows on the report's thread (each thread has its own work file).
    const auto workRow = [](const char* code, int date, int mass) {
        dict::FileAccessClass& rows = dict::Access::ZTW50();
        rows.ClearBuffer();
        dict::W50().SIRECODE = code;
        dict::W50().ANIMALCODE = code;
        dict::W50().BIRTHDATE = date;
        dict::W50().MASS = static_cast<std::uint16_t>(mass);
        EXPECT_EQ(rows.TryInsert(), 0) << code;
    };
    std::size_t rowsLeft = 0;
    host_.start([&] {
        dict::Access::ZTP50().Open();
        dict::Access::ZTP50().ClearBuffer();
        dict::P50().TGNUMB = 1;
        dict::Access::ZTP50().Fetch(shared::keyIndex("P50:TGNUMBKEY"));
        dict::Access::ZTP50().Close();
        dict::Access::ZTW50().Open();
        workRow("", 80000, 90);  // a blank first code: the group heading, no animal line
        workRow("B200", 80000, 200);
        workRow("A100", 80010, 205);
        workRow("B200", 80010, 210);
        workRow("A100", 80020, 215);
        vlk3b::PrintPhaseCDAnimal();
        rowsLeft = dict::Access::ZTW50().Records();
        dict::Access::ZTW50().Close();
    });
    for (int i = 0; i < 400 && host_.isOpen("Progress..."); ++i) host_.advance(std::chrono::milliseconds(100));
    ASSERT_EQ(previews, Lines{"PrintPhaseCDAnimal"});
    EXPECT_EQ(row("CENTRE1")[1450], "CENTRE1");
    Lines seen;
    for (const report::Page& page : pages) {
        std::map<std::int32_t, std::map<std::int32_t, std::string>> rows;
        for (const report::PageItem& item : page.items)
            if (item.kind == report::ItemKind::Text) rows[item.rect.y][item.rect.x - 500] = rt::trim(item.text);
        for (auto& [y, cells] : rows) {
            if (cells.count(719)) seen.push_back("animal " + cells[719]);
            if (cells.count(2583)) seen.push_back(cells[2583]);
        }
    }
    // Equal codes in the order written; the rows stay for the caller.
    EXPECT_EQ(seen, (Lines{"90", "animal A100", "205", "215", "animal B200", "200", "210"}));
    EXPECT_EQ(rowsLeft, 5u);
}

}  // namespace
