// The history windows of one cow on one fixture: three calvings (twins in the
// second; a calf with herd and departed phase records, a departed calf with
// departed records only, a calf whose code names no animal beside a phase
// record of animal 0), their treatments and classifications.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>

#include "codetables/Vlk02.h"
#include "platform/classlib/Picture.h"
#include "platform/runtime/Text.h"
#include "shared/HerdCalculations.h"
#include "tests/codetables/CodeTableTest.h"

namespace {

using namespace dict;
namespace Key = classlib::Key;
using classlib::Window;
using codetabletest::CodeTableTest;

// The cow's birth date as a day number. Her calvings lie 800, 1195 and 1600 days later, so the
// periods 395 and 405 are the differences between them.
constexpr std::int32_t kBorn = 80000;

// The calf records name their calves by code, and the windows must get from that code to an animal
// number: KALF2 and KALF3 are in the herd file, KALF9 is found only in ZTC90, and NIKS is in
// neither.
class HistoryWindowsTest : public CodeTableTest {
  protected:
    void TearDown() override {
        // These names are global and outlive the fixture; left set, they would still point a later
        // test at this test's folder.
        names::W50.clear();
        names::W51.clear();
        CodeTableTest::TearDown();
    }
    void SetUp() override {
        CodeTableTest::SetUp();
        names::W50 = (folder_ / "ZtW50").string();
        names::W51 = (folder_ / "ZtW51").string();
        access(file::ZTC10).Open();
        animal(1, "KOE1", kBorn, 2);
        changeAnimal(1, [](ZTC10Record& c) {
            // The veterinary window starts its calving tab from this number.
            c.LACTATIONNUMBER = 3;
            // A value the calvings do not give, so that the 400 found later shows the progeny
            // window wrote the average.
            c.AVEICP = 111;
        });
        animal(2, "KALF2", kBorn + 800, 1);
        animal(3, "KALF3", kBorn + 1195, 2);
        animal(7, "BUL7", 0, 2);
        access(file::ZTC10).Close();
        add(file::ZTC90, {{"C90:ANIMALNUMBER", "9"},
                          {"C90:ANIMALCODE", "KALF9"},
                          {"C90:LEFTHERDCODE", "SOLD"},
                          {"C90:CLIENTCODE", "JAN"}});
        // The first calving has no earlier one to count from, so its period is 0. It is also the
        // only one with a sire.
        calving(1, 1, kBorn + 800, 0, "7");
        calving(2, 2, kBorn + 1195, 395, "0");
        calving(3, 3, kBorn + 1600, 405, "0");
        calf(1, "KALF2", "35");
        calf(2, "KALF3", "40");
        calf(2, "KALF9", "38");
        calf(3, "NIKS", "0");
        add(file::ZKS40, {{"CS40:PHASENUMBER", "1"}, {"CS40:DESCRIPTION", "Weaning"}, {"CS40:MEASUREDAYS", "205"}});
        phase(file::ZTP10, "P10", "2", "250", "200");
        phase(file::ZTP11, "P11", "2", "999", "200");  // herd records win
        phase(file::ZTP10, "P10", "3", "280", "210");
        phase(file::ZTP11, "P11", "9", "300", "200");
        phase(file::ZTP10, "P10", "0", "777", "200");  // nobody's calf
    }
    // Every calving goes to cow 1; the calves are added apart through calf(), tied by the calving
    // number.
    static void calving(int number, int lactation, std::int32_t date, int icp, const char* sire) {
        add(file::ZTC15, {{"C15:CALVINGNUMBER", std::to_string(number)},
                          {"C15:ANIMALNUMBER", "1"},
                          {"C15:LACTNUMBER", std::to_string(lactation)},
                          {"C15:CALVINGDATE", std::to_string(date)},
                          {"C15:INTERCALVINGPERIOD", std::to_string(icp)},
                          {"C15:SIRENUMBER", sire}});
    }
    static void calf(int calving, const char* code, const char* mass) {
        add(file::ZTC16,
            {{"C16:CALVINGNUMBER", std::to_string(calving)}, {"C16:CALFCODE", code}, {"C16:BIRTHMASS", mass}});
    }
    // Both phase files use the same field names behind their own prefix, so one helper fills
    // either. The phase is fixed at 1, the one phase that SetUp describes in ZKS40.
    static void phase(int file, const std::string& prefix, const char* animal, const char* mass, const char* days) {
        add(file, {{prefix + ":ANIMALNUMBER", animal},
                   {prefix + ":PHASENUMBER", "1"},
                   {prefix + ":MASS", mass},
                   {prefix + ":MASSDAYS", days}});
    }
    // The windows take no animal as an argument: they work on the current ZTC10 record, so the
    // set-up step opens the file and fetches cow 1.
    Window& open(void (*procedure)(), const std::string& title, int request = 0) {
        return start(procedure, title, request, [] {
            access(file::ZTC10).Open();
            fetchAnimal(1);
        });
    }
    std::vector<std::string> trimmed(Window& w, std::size_t index, const char* list) {
        std::vector<std::string> out;
        // Cells can carry padding, such as the right-aligned period. at() throws on a column that
        // does not exist instead of reading past the row.
        for (const auto& row : host_.rows(w, list)) out.push_back(rt::trim(row.at(index)));
        return out;
    }
};

TEST_F(HistoryWindowsTest, CalvingsShowTheirCalvesAndTheCalvesPhaseRecords) {
    Window& w = open(vlk02::ViewOneCalvings, "Calvings and Production for (KOE1)");
    EXPECT_EQ(trimmed(w, 2, "?Browse:1"), (std::vector<std::string>{"BUL7", "", ""}));
    // The first calving shows the cow's age in place of a period: 800 days are 2 years and 2
    // months, so 02:02.
    EXPECT_EQ(trimmed(w, 4, "?Browse:1"), (std::vector<std::string>{"02:02", "395", "405"}));
    EXPECT_EQ(host_.row(w, "?Browse:1", 2).at(4), " 395");  // right-aligned in four places
    struct Case {
        int calving;
        std::vector<std::string> calves, masses;
    } cases[] = {
        {1, {"KALF2"}, {"250"}},
        {2, {"KALF3", "KALF9"}, {"280", "300"}},  // a departed calf's own records
        {3, {"NIKS"}, {}},                        // no animal: not animal 0's records
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calving);
        // Selecting a calving refills the two lower lists. For calving 1 the mass must be 250 from
        // the herd file, not the 999 that the departed file holds for the same animal.
        host_.pick(w, "?Browse:1", c.calving);
        EXPECT_EQ(trimmed(w, 0, "?Browse:2"), c.calves);
        EXPECT_EQ(trimmed(w, 1, "?Browse:3"), c.masses);
    }
    host_.key(w, Key::Insert);  // changes nothing
    host_.press(w, "?Close");
    EXPECT_EQ(column(file::ZTC15, "C15:CALVINGNUMBER").size(), 3u);
}

// The fields the work rows copy of the phase records of animals 2 and 3, as
// stored in the database files under `folder` whose names begin with `name`.
std::vector<std::string> storedPhaseFields(const std::filesystem::path& folder, const std::string& name) {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string file = entry.path().filename().string();
        // Matches on the beginning and the ending, so whatever stands between them in the file
        // name does not matter. The .tps files are opened as SQLite databases below.
        if (!file.starts_with(name) || !file.ends_with(".tps")) continue;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(entry.path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            // SQLite usually hands out a handle even when opening fails, and it has to be closed
            // all the same.
            sqlite3_close(db);
            continue;
        }
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT ANIMALNUMBER, SIRENUMBER, PHASENUMBER, RECORDDATE, MASS, MASSDAYS, CORRECTEDMASS, "
                           "CORRECTEDADG, CORRECTEDADA, CORRECTIONFACTOR, PHASEINDEX, OFFICIALINDEX FROM records "
                           "WHERE ANIMALNUMBER IN (2, 3)",
                           -1, &s, nullptr);
        // The statement stays null if it cannot be prepared, for instance without a records table;
        // the file then adds no rows, and finalizing a null statement does nothing.
        while (s && sqlite3_step(s) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(s); ++i) {
                if (i) row += ' ';
                row += std::to_string(sqlite3_column_int64(s, i));
            }
            out.push_back(row);
        }
        sqlite3_finalize(s);
        sqlite3_close(db);
    }
    // Neither the directory walk nor a query without ORDER BY promises an order, so the rows are
    // sorted before two files are compared.
    std::sort(out.begin(), out.end());
    return out;
}

// The work rows of both windows take every field they copy of a calf's phase
// records, whatever else those records hold.
TEST_F(HistoryWindowsTest, WorkRowsTakeEveryCopiedFieldOfThePhaseRecords) {
    // Each copied field gets a value of its own that is not zero, among them fractions and a
    // negative factor, so that a field left out or swapped with another can show in the
    // comparison.
    add(file::ZTP10, {{"P10:ANIMALNUMBER", "3"},      {"P10:SIRENUMBER", "7"},       {"P10:DAMNUMBER", "1"},
                      {"P10:PHASENUMBER", "2"},       {"P10:RECORDDATE", "81000"},   {"P10:MASS", "410"},
                      {"P10:MASSDAYS", "400"},        {"P10:CORRECTEDMASS", "405"},  {"P10:CORRECTEDADG", "1.25"},
                      {"P10:CORRECTEDADA", "0.875"},  {"P10:CORRECTIONFACTOR", "-2.5"},
                      {"P10:PHASEINDEX", "104"},      {"P10:OFFICIALINDEX", "98"},   {"P10:GROUPCODE", "G1"}});
    const std::vector<std::string> herd = storedPhaseFields(folder_, "ZtP10");
    // One record of animal 2 and two of animal 3. Checking the count first keeps the later
    // comparison from passing on two empty lists.
    ASSERT_EQ(herd.size(), 3u);
    const struct {
        void (*procedure)();
        // The second title stops after the code because the window pads it with spaces before the
        // closing bracket.
        const char* title;
    } windows[] = {{vlk02::ViewOneCalvings, "Calvings and Production for (KOE1)"},
                   {vlk02::ViewOneProgeny, "View progeny for (KOE1"}};
    for (const auto& [procedure, title] : windows) {
        SCOPED_TRACE(title);
        Window& w = open(procedure, title);
        // The window is still open here. Equality also rules out extra rows: the 999 record of
        // animal 2 would be a fourth one, and rows left by the first window would double those of
        // the second.
        EXPECT_EQ(storedPhaseFields(folder_, "ZtW51"), herd);
        host_.press(w, "?Close");
    }
}

// An animal without calvings: every list of both windows stays empty (the
// lower lists follow a calving or calf that is not there), and nothing is
// written to her record.
TEST_F(HistoryWindowsTest, AnAnimalWithoutCalvingsShowsEmptyLists) {
    // BUL7 is a sire in the fixture but has no calving of his own.
    const auto bull = [] {
        access(file::ZTC10).Open();
        fetchAnimal(7);
    };
    Window& calvings = start(vlk02::ViewOneCalvings, "Calvings and Production for (BUL7)", 0, bull);
    for (const char* list : {"?Browse:1", "?Browse:2", "?Browse:3"})
        EXPECT_TRUE(host_.rows(calvings, list).empty()) << list;
    host_.press(calvings, "?Close");
    Window& progeny = start(vlk02::ViewOneProgeny, "View progeny for (BUL7", 0, bull);
    for (const char* list : {"?Browse:1", "?Browse:2"}) EXPECT_TRUE(host_.rows(progeny, list).empty()) << list;
    EXPECT_EQ(host_.screen(progeny, "?LOC:AVEICP"), "0");
    EXPECT_EQ(host_.screen(progeny, "?LOC:AVEBM"), "0");
    host_.press(progeny, "?Close");
    access(file::ZTC10).Open();
    // Read from the file and not from the record buffer, since only the file shows whether the
    // window wrote anything.
    const ZTC10Record stored = animalOnDisk(7);
    access(file::ZTC10).Close();
    EXPECT_EQ(stored.AVEICP, 0);
    EXPECT_EQ(stored.AVEBIRTHMASS, 0);
}

TEST_F(HistoryWindowsTest, ProgenyShowsCorrectedMassesAndWritesOnlyTheCowsAverages) {
    Window& w = start(vlk02::ViewOneProgeny, "View progeny for (KOE1", 0, [] {
        access(file::ZTC10).Open();
        fetchAnimal(1);
        const ZTC10Record read = C10();
        changeAnimal(1, [](ZTC10Record& c) { c.NAME = "Bessie"; });  // saved elsewhere meanwhile
        // Puts back the copy read before the name was saved, so the window starts from a record
        // that lacks it. If closing wrote this whole record instead of only the averages, "Bessie"
        // would be lost.
        C10() = read;
    });
    EXPECT_EQ(w.title(), "View progeny for (KOE1          )");  // the code unclipped
    // By the calves' animal numbers: a calf not in the herd has none.
    EXPECT_EQ(trimmed(w, 1, "?Browse:1"), (std::vector<std::string>{"KALF9", "NIKS", "KALF2", "KALF3"}));
    // This column shows the period, or the cow's age where the calf is from her first calving; the
    // next column shows her age at each calving, such as 1195 days as 03:03.
    EXPECT_EQ(trimmed(w, 6, "?Browse:1"), (std::vector<std::string>{"395", "405", "02:02", "395"}));
    EXPECT_EQ(trimmed(w, 7, "?Browse:1"), (std::vector<std::string>{"03:03", "04:04", "02:02", "03:03"}));
    // (395 + 405) / 2. Calving 2 counts once although it has two calves; counted per calf, the
    // result would be 398.
    EXPECT_EQ(host_.screen(w, "?LOC:AVEICP"), "400");
    // (35 + 40 + 38) / 3 is 37.67, and the fraction is dropped. The 0 of NIKS counts as not
    // weighed; included, it would pull the average down to 28.
    EXPECT_EQ(host_.screen(w, "?LOC:AVEBM"), "37");
    // The daily gain since birth is taken to the phase's 205 days and added to the birth mass:
    // (250 - 35) / 200 * 205 + 35 gives 255.4 for KALF2, and (280 - 40) / 210 * 205 + 40 gives
    // 274.3 for KALF3.
    for (auto [row, corrected] : {std::pair{3, "255"}, {4, "274"}}) {
        host_.pick(w, "?Browse:1", row);
        ASSERT_EQ(host_.rows(w, "?Browse:2").size(), 1u);
        EXPECT_EQ(rt::trim(host_.row(w, "?Browse:2", 1).at(6)), corrected);
        EXPECT_EQ(rt::trim(host_.row(w, "?Browse:2", 1).at(7)), "264");  // (255 + 274) / 2
    }
    host_.pick(w, "?Browse:1", 1);
    // Row 1 is KALF9. Its departed phase record appears in the calvings window, but this window
    // lists none for a calf outside the herd.
    EXPECT_TRUE(host_.rows(w, "?Browse:2").empty());
    host_.press(w, "?Close");
    access(file::ZTC10).Open();
    const ZTC10Record cow = animalOnDisk(1);
    access(file::ZTC10).Close();
    EXPECT_EQ(cow.AVEICP, 400);
    EXPECT_EQ(cow.AVEBIRTHMASS, 37);
    EXPECT_EQ(cow.NAME.clipped(), "Bessie");
}

// The window works the cow's averages out from its own walk over her calvings
// and calves; the calving form's FCAVERAGES reads them itself. Both show and
// store the same, whatever the calvings hold. A stored average with nothing
// to count keeps its value (111 and 11 here); the window shows 0 then.
TEST_F(HistoryWindowsTest, ProgenyAveragesAreThoseOfFcAverages) {
    // One calving record to create, with one calf for each birth mass; an empty list makes a
    // calving without calves.
    struct Calving {
        int lactation, period;
        std::vector<const char*> masses;
    };
    // In the second case the repeated record of lactation 2 adds no period, or the average would
    // be 200 instead of 395. Its calf does count: (30 + 35 + 40 + 33) / 4 is 34.5, shown as 34. In
    // the first case the calving without calves still counts: (400 + 380) / 2 is 390.
    struct Case {
        const char* what;
        std::vector<Calving> calvings;
        const char *icpShown, *birthMassShown;
        std::uint16_t icp, birthMass;  // stored
    } cases[] = {
        {"a calving without calves", {{2, 400, {}}, {3, 380, {"36"}}}, "390", "36", 390, 36},
        {"a lactation with two calves and a second record",
         {{1, 0, {"30"}}, {2, 395, {"35", "40"}}, {2, 5, {"33"}}},
         "395",
         "34",
         395,
         34},
        {"no weighed calf", {{1, 0, {"0"}}, {2, 410, {"0", "0"}}}, "410", "0", 410, 11},
        {"first lactation only", {{1, 0, {"38"}}}, "0", "38", 111, 38},
    };
    // Raised before use, so the cases get cows 21 to 24, clear of the fixture's animals. The
    // lambdas below hold it by reference and so follow the current case.
    std::uint32_t cow = 20;
    int calving = 100, calves = 0;
    // Sets both averages to values that no case works out, so that a stored result can be told
    // from one left untouched.
    const auto unset = [&cow] {
        access(file::ZTC10).Open();
        changeAnimal(cow, [](ZTC10Record& c) {
            c.AVEICP = 111;
            c.AVEBIRTHMASS = 11;
        });
        access(file::ZTC10).Close();
    };
    const auto stored = [&cow] {
        access(file::ZTC10).Open();
        const ZTC10Record record = animalOnDisk(cow);
        access(file::ZTC10).Close();
        return std::pair{record.AVEICP, record.AVEBIRTHMASS};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string code = std::string("KOE").append(std::to_string(++cow));
        access(file::ZTC10).Open();
        animal(cow, code.c_str(), kBorn, 2);
        access(file::ZTC10).Close();
        for (const Calving& k : c.calvings) {
            add(file::ZTC15, {{"C15:CALVINGNUMBER", std::to_string(++calving)},
                              {"C15:ANIMALNUMBER", std::to_string(cow)},
                              {"C15:LACTNUMBER", std::to_string(k.lactation)},
                              {"C15:INTERCALVINGPERIOD", std::to_string(k.period)}});
            // These codes name no animal on file, so the birth masses have to come from the calf
            // records alone.
            for (const char* mass : k.masses)
                add(file::ZTC16, {{"C16:CALVINGNUMBER", std::to_string(calving)},
                                  {"C16:CALFCODE", std::string("K").append(std::to_string(++calves))},
                                  {"C16:BIRTHMASS", mass}});
        }

        unset();
        Window& w = start(vlk02::ViewOneProgeny, "View progeny for (" + code, 0, [&cow] {
            access(file::ZTC10).Open();
            fetchAnimal(cow);
        });
        EXPECT_EQ(host_.screen(w, "?LOC:AVEICP"), c.icpShown);
        EXPECT_EQ(host_.screen(w, "?LOC:AVEBM"), c.birthMassShown);
        host_.press(w, "?Close");
        EXPECT_EQ(stored(), std::pair(c.icp, c.birthMass));

        // Reset again, or FCAVERAGES would pass on the averages the window has just stored, even
        // if it wrote nothing.
        unset();
        for (int f : {file::ZTC10, file::ZTC15, file::ZTC16}) access(f).Open();
        // FCAVERAGES takes no arguments: the cow reaches it as the current ZTC10 record, with the
        // three files already open.
        fetchAnimal(cow);
        shared::FCAVERAGES();
        for (int f : {file::ZTC10, file::ZTC15, file::ZTC16}) access(f).Close();
        EXPECT_EQ(stored(), std::pair(c.icp, c.birthMass));
    }
}

// Each calving's sire by its number (one met again, one not on file), and
// each phase record's corrected mass by its own phase's measure days, with
// the phase's average over the cow's calves.
TEST_F(HistoryWindowsTest, ProgenyRowsTakeEachCalvingsSireAndEachPhasesMeasureDays) {
    access(file::ZTC10).Open();
    animal(30, "KOE30", kBorn, 2);
    animal(31, "CALFA", kBorn + 800, 1);
    animal(32, "CALFB", kBorn + 1200, 1);
    animal(33, "CALFC", kBorn + 1600, 1);
    access(file::ZTC10).Close();
    // A second phase with other measure days than the 205 of phase 1, so that using the wrong
    // phase's days changes the result.
    add(file::ZKS40, {{"CS40:PHASENUMBER", "2"}, {"CS40:DESCRIPTION", "Yearling"}, {"CS40:MEASUREDAYS", "400"}});
    const auto calving = [](const char* number, const char* lactation, const char* sire, const char* calf,
                            const char* mass) {
        add(file::ZTC15, {{"C15:CALVINGNUMBER", number},
                          {"C15:ANIMALNUMBER", "30"},
                          {"C15:LACTNUMBER", lactation},
                          {"C15:SIRENUMBER", sire}});
        add(file::ZTC16, {{"C16:CALVINGNUMBER", number}, {"C16:CALFCODE", calf}, {"C16:BIRTHMASS", mass}});
    };
    calving("31", "1", "7", "CALFA", "35");
    calving("32", "2", "8", "CALFB", "40");  // no animal 8
    calving("33", "3", "7", "CALFC", "38");
    const auto record = [](const char* animal, const char* phase, const char* mass, const char* days) {
        add(file::ZTP10, {{"P10:ANIMALNUMBER", animal},
                          {"P10:PHASENUMBER", phase},
                          {"P10:MASS", mass},
                          {"P10:MASSDAYS", days}});
    };
    // (400 - 35) / 380 * 400 + 35 is 419.2; with the 205 days of phase 1 it would be 231.9. Phase
    // 2 is added before phase 1, while the list is expected in phase order.
    record("31", "2", "400", "380");  // 419.2
    record("31", "1", "250", "200");  // 255.4
    record("32", "1", "280", "210");  // 274.3
    record("33", "2", "420", "400");  // 420
    Window& w = start(vlk02::ViewOneProgeny, "View progeny for (KOE30", 0, [] {
        access(file::ZTC10).Open();
        fetchAnimal(30);
    });
    EXPECT_EQ(trimmed(w, 1, "?Browse:1"), (std::vector<std::string>{"CALFA", "CALFB", "CALFC"}));
    EXPECT_EQ(trimmed(w, 5, "?Browse:1"), (std::vector<std::string>{"BUL7", "", "BUL7"}));
    // The averages run over all her calves with that phase, whichever calf is picked: (255.4 +
    // 274.3) / 2 is 264.8 for Weaning and (419.2 + 420) / 2 is 419.6 for Yearling, both shown
    // without the fraction.
    struct Case {
        int calf;
        std::vector<std::string> phases, corrected, averages;
    } cases[] = {
        {1, {"Weaning", "Yearling"}, {"255", "419"}, {"264", "419"}},
        {2, {"Weaning"}, {"274"}, {"264"}},
        {3, {"Yearling"}, {"420"}, {"419"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calf);
        host_.pick(w, "?Browse:1", c.calf);
        EXPECT_EQ(trimmed(w, 0, "?Browse:2"), c.phases);
        EXPECT_EQ(trimmed(w, 6, "?Browse:2"), c.corrected);
        EXPECT_EQ(trimmed(w, 7, "?Browse:2"), c.averages);
    }
    host_.press(w, "?Close");
}

TEST_F(HistoryWindowsTest, VeterinaryCostsFollowTheTabTheCalvingAndTheFilter) {
    add(file::ZTV10, {{"V10:AILMENTCODE", "RW"}, {"V10:AILMENTDESCRIPTION", "Redwater"}});
    const auto treatment = [](const char* animal, const char* lactation, const char* date, const char* ailment,
                              const char* cost) {
        add(file::ZTV20, {{"V20:ANIMALNUMBER", animal},
                          {"V20:LACTATIONNUMBER", lactation},
                          {"V20:VETERINARYDATE", date},
                          {"V20:AILMENTCODE", ailment},
                          {"V20:COST", cost}});
    };
    treatment("1", "2", "81000", "RW", "12.50");
    treatment("1", "2", "81010", "AB", "7.25");
    treatment("1", "3", "81400", "RW", "30");
    // A treatment of another animal in the same lactation and on the same date; its 99 must not
    // enter any total.
    treatment("2", "2", "81000", "RW", "99");
    Window& w = open(vlk02::ViewOneVeterinary, "View Veterinary for (KOE1)");
    // 12.50 + 7.25 + 30 over all lactations of cow 1.
    EXPECT_EQ(host_.screen(w, "?LOC:COSTS"), "49.75");
    // The ailment AB is not on file, so its row stays in the list with a blank description.
    EXPECT_EQ(trimmed(w, 3, "?Browse:1"), (std::vector<std::string>{"Redwater", "", "Redwater"}));
    host_.tab(w, "?CurrentTab", 2);
    EXPECT_EQ(host_.screen(w, "?LOC:COSTS"), "30.00");  // the animal's own calving: 3
    host_.type(w, "?Loc:LactationNumber", "2");
    EXPECT_EQ(host_.screen(w, "?LOC:COSTS"), "19.75");
    host_.tab(w, "?CurrentTab", 1);
    host_.press(w, "?SelectedAilment");
    Window& ailments = host_.window("Ailments File");
    // RW is the only ailment on file, so Select takes it without a row being picked. The total
    // then leaves out AB: 12.50 + 30.
    host_.press(ailments, "?Select");
    EXPECT_EQ(host_.rows(w, "?Browse:1").size(), 2u);
    EXPECT_EQ(host_.screen(w, "?LOC:COSTS"), "42.50");
    host_.tab(w, "?CurrentTab", 2);
    host_.press(w, "?CalvingAilment");  // within calving 2
    EXPECT_EQ(host_.screen(w, "?LOC:COSTS"), "12.50");
    // Clear lifts only the ailment filter. Calving 2 still applies, so the total is 12.50 + 7.25
    // and not the lifetime's 49.75.
    host_.press(w, "?Clear");
    EXPECT_EQ(host_.screen(w, "?LOC:COSTS"), "19.75");
    host_.tab(w, "?CurrentTab", 1);  // the lifetime starts unfiltered
    EXPECT_EQ(host_.screen(w, "?LOC:COSTS"), "49.75");
    host_.press(w, "?Close");
}

TEST_F(HistoryWindowsTest, ClassificationsKeepTheirScoresAndCheckTheirCodes) {
    add(file::ZTT10, {{"T10:TRAITCODE", "FRM"}, {"T10:DESCRIPTION", "Frame"}});
    add(file::ZTT11, {{"T11:TRAITCODE", "FRM"}, {"T11:SCORECODE", "A1"}, {"T11:DESCRIPTON", "Large"}});
    // B2 is a real score code, but under another trait, so checking the code without its trait
    // would wrongly accept it for FRM.
    add(file::ZTT11, {{"T11:TRAITCODE", "XYZ"}, {"T11:SCORECODE", "B2"}});
    Window& w = open(vlk02::AnimalTraits, "Traits for (KOE1)");
    host_.press(w, "?Insert");
    // The cell takes text, so the day number is first turned into a written date.
    host_.type(w, "?EditInPlace", classlib::formatPicture("81000", "@d17"));
    host_.key(w, Key::Tab);
    host_.type(w, "?EditInPlace", "The judge");
    host_.key(w, Key::Enter);
    // The animal number was never typed; the window fills it in from the cow it was opened for.
    EXPECT_EQ(column(file::ZTC40, "C40:ANIMALNUMBER"), std::vector<std::string>{"1"});
    host_.press(w, "?Add");
    host_.type(w, "?EditInPlace", "frm");
    host_.key(w, Key::Tab);
    host_.type(w, "?EditInPlace", "b2");  // a score of another trait
    host_.key(w, Key::Tab);
    // Tabbing off the refused score opens the list of the trait's own scores. Closing it without a
    // choice must leave the cell in edit, so that a valid code can still be typed.
    host_.press(host_.window("Trait Scores for Frame"), "?Close");
    EXPECT_TRUE(host_.visible(w, "?EditInPlace"));
    host_.type(w, "?EditInPlace", "a1");
    host_.key(w, Key::Enter);
    // Typed as frm and a1, stored in capitals.
    EXPECT_EQ(column(file::ZTC41, "C41:TRAITCODE"), std::vector<std::string>{"FRM"});
    EXPECT_EQ(column(file::ZTC41, "C41:SCORECODE"), std::vector<std::string>{"A1"});
    EXPECT_EQ(column(file::ZTC41, "C41:CLASSIFICATIONNUMBER"), column(file::ZTC40, "C40:CLASSIFICATIONNUMBER"));
    EXPECT_EQ(rt::trim(host_.row(w, "?Browse:2", 1).at(3)), "Large");
    // Answers are set before the press, because the question comes up while Delete is being
    // handled. After "No" the record must still be there.
    host.answer("No");
    host_.press(w, "?Delete");
    EXPECT_EQ(column(file::ZTC40, "C40:ANIMALNUMBER").size(), 1u);
    // This Delete is given two answers, and afterwards both the classification and its score must
    // be gone.
    host.answer("Yes");
    host.answer("Yes");
    host_.press(w, "?Delete");
    EXPECT_TRUE(column(file::ZTC40, "C40:ANIMALNUMBER").empty());
    EXPECT_TRUE(column(file::ZTC41, "C41:TRAITCODE").empty());
    host_.press(w, "?Close");
}

}  // namespace
