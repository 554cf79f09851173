// The query engine: which rows a selection keeps, the row keys of each
// runner, phase columns, totals, the runner a format and selection need, and
// the result file emptied.
#include "queries/Queries.h"
#include "queries/QueryEngine.h"
#include "tests/queries/QueriesTest.h"

namespace {

using queriestest::Column;
using queriestest::QueriesTest;

class QueryEngineTest : public QueriesTest {
  protected:
    // Four animals: two bulls, a cow and a heifer.
    void animals() {
        beast(1, "B1", 2, 0, "", {{"C10:NAME", "Bulldog"}});
        beast(2, "B2", 2, 1, "", {{"C10:NAME", "Tiny"}});
        beast(3, "C3", 1, 1, "D9", {{"C10:NAME", "Bella"}});
        beast(4, "H4", 1, 2, "C3", {{"C10:NAME", "bully"}});
    }
    static void mass(std::uint32_t animal, int phaseNumber, int kilograms) {
        add(dict::file::ZTP10, {{"P10:ANIMALNUMBER", std::to_string(animal)},
                                {"P10:PHASENUMBER", std::to_string(phaseNumber)},
                                {"P10:MASS", std::to_string(kilograms)}});
    }
    static std::vector<std::string> codes(const std::vector<Row>& rows) {
        std::vector<std::string> out;
        for (const Row& row : rows) out.push_back(row.at(3));
        return out;
    }
};

TEST_F(QueryEngineTest, TheSelectionKeepsTheRowsItsJoinedLinesPass) {
    animals();
    format({{"Animal code", "C10:ANIMALCODE"}});
    struct Case {
        std::vector<std::pair<std::string, std::string>> lines;
        std::vector<std::string> codes;
    };
    const std::string male = "C10:SEX= 2", bul = "(Instring('BUL',Upper(C10:NAME),1,1) <> 0 )",
                      bella = "Upper(C10:NAME) = 'BELLA'";
    const Case cases[] = {
        {{{male, "EN"}, {bul, "AND"}}, {"B1"}},
        {{{male, "en"}, {bul, "OF"}}, {"B1"}},
        {{{male, "of"}, {bul, ""}}, {"B1", "B2", "H4"}},
        // Lines joined without brackets: AND binds tighter than OR, both ways round.
        {{{male, "AND"}, {bul, "OR"}, {bella, ""}}, {"B1", "C3"}},
        {{{bella, "OR"}, {male, "AND"}, {bul, ""}}, {"B1", "C3"}},
        // A word stored in lower case is kept; the last line's word joins nothing.
        {{{male, "and"}, {bul, "OF"}}, {"B1"}},
        {{{bella, "OR"}}, {"C3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.front().first + " " + c.lines.front().second);
        selection(c.lines);
        EXPECT_EQ(codes(run(vlk06::QueryMainDataFiles, 1)), c.codes);
    }
    EXPECT_TRUE(messages().empty());
}

// The part of a selection on the animal's own fields filters the animals
// before their related records are read, and its part on the treatments
// names the animals to walk. The same selection with a last line that neither
// part can be told of ("OR" a sire's name never written) is walked over every
// animal: both give the same rows.
TEST_F(QueryEngineTest, FilteringTheAnimalsFirstKeepsTheRowsOfTheWholeSelection) {
    animals();
    const auto treated = [](const char* animal, const char* day, const char* ailment) {
        add(dict::file::ZTV20,
            {{"V20:ANIMALNUMBER", animal}, {"V20:VETERINARYDATE", day}, {"V20:AILMENTCODE", ailment}});
    };
    treated("1", "80000", "A1");
    treated("1", "80100", "A2");
    treated("2", "80000", "A2");
    treated("3", "80200", "A1");
    format({{"Animal code", "C10:ANIMALCODE"}, {"Ailment", "V20:AILMENTCODE"}});
    const std::string male = "C10:SEX= 2", a1 = "Upper(V20:AILMENTCODE) = 'A1'",
                      bella = "Upper(C10:NAME) = 'BELLA'", untreated = "V20:AILMENTCODE = ''",
                      female = "C10:SEX= 1";
    struct Case {
        std::vector<std::pair<std::string, std::string>> lines;
        std::vector<std::string> codes;
    };
    const Case cases[] = {
        {{{male, "AND"}, {a1, ""}}, {"B1"}},
        {{{male, "OR"}, {a1, ""}}, {"B1", "B1", "B2", "C3"}},
        {{{male, "AND"}, {a1, "OR"}, {bella, ""}}, {"B1", "C3"}},
        {{{a1, "OR"}, {female, "AND"}, {untreated, ""}}, {"B1", "C3", "H4"}},
        {{{bella, "OR"}, {male, "AND"}, {"V20:AILMENTCODE = 'A2'", ""}}, {"B1", "B2", "C3"}},
        // Treatments only.
        {{{a1, ""}}, {"B1", "C3"}},
        {{{"V20:VETERINARYDATE>= 80100", "AND"}, {"V20:VETERINARYDATE<= 80200", ""}}, {"B1", "C3"}},
        {{{a1, "OR"}, {"V20:VETERINARYDATE>= 80100", ""}}, {"B1", "B1", "C3"}},
        {{{"V20:VETERINARYDATE= 80300", ""}}, {}},
        // An untreated animal's cleared treatment passes: nothing narrowed.
        {{{untreated, ""}}, {"H4"}},
        {{{untreated, "OR"}, {"Upper(V20:AILMENTCODE) = 'A2'", ""}}, {"B1", "B2", "H4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.front().first + " " + c.lines.front().second);
        selection(c.lines);
        const std::vector<Row> first = run(vlk06::QueryVetDataFiles, 2);
        EXPECT_EQ(codes(first), c.codes);
        auto everyAnimal = c.lines;
        everyAnimal.back().second = "OR";
        everyAnimal.push_back({"Upper(C10S:NAME) = 'NEVER WRITTEN'", ""});
        selection(everyAnimal);
        EXPECT_EQ(run(vlk06::QueryVetDataFiles, 2), first);
    }
    EXPECT_TRUE(messages().empty());
}

// A selection without lines is an empty filter, which no row passes: the
// run says so once, as it does for any filter that cannot be evaluated, in
// the user's language.
TEST_F(QueryEngineTest, AFilterThatCannotBeEvaluatedSaysSoOnceInTheUsersLanguageAndKeepsNoRow) {
    animals();
    format({{"Animal code", "C10:ANIMALCODE"}});
    struct Case {
        std::vector<std::pair<std::string, std::string>> lines;
        int language;
        std::string message;
    };
    const Case cases[] = {
        {{}, 1, "Error 800 -- Bad expression syntax: the expression is empty"},
        {{}, 2, "Fout 800 -- Foutiewe uitdrukking: die uitdrukking is leeg"},
        {{{"C10:SEX= ", ""}}, 1, "Error 800 -- Bad expression syntax: unexpected end of the expression"},
        {{{"C10:SEX= ", ""}}, 2, "Fout 800 -- Foutiewe uitdrukking: onverwagte einde van die uitdrukking"},
        {{{"C10:NOSUCHFIELD = 1", ""}}, 1, "Error 801 -- Unknown name in expression: C10:NOSUCHFIELD"},
        {{{"C10:NOSUCHFIELD = 1", ""}}, 2, "Fout 801 -- Onbekende naam in uitdrukking: C10:NOSUCHFIELD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        host.clear();
        shared::GLO().LANGUAGENO = static_cast<std::uint8_t>(c.language);
        selection(c.lines);
        EXPECT_TRUE(run(vlk06::QueryMainDataFiles, 1).empty());
        EXPECT_EQ(messages(), std::vector<std::string>{c.message});
    }
}

TEST_F(QueryEngineTest, PhaseColumnsTakeTheirPhasesRecordWhicheverRowBringsIt) {
    animals();
    mass(1, 1, 40);
    mass(1, 2, 250);
    mass(1, 3, 380);
    mass(2, 3, 300);  // no weaning record
    add(dict::file::ZTP10, {{"P10:ANIMALNUMBER", "3"}, {"P10:PHASENUMBER", "2"}, {"P10:MASS", "200"},
                            {"P10:CORRECTEDMASS", "210"}});
    format({{"Animal code", "C10:ANIMALCODE"},
            {"Mass weaning", "P10:MASS"},
            {"Mass 12 months", "P10:MASS"},
            {"Mass weaning", "P10:MASS"},  // the same column twice: both filled
            {"Dam's corrected mass weaning", "p10dam:correctedmass"},  // the dam's, by its prefix in any case
            // Saved under the Afrikaans names: the same phases.
            {"Massa 12 maande", "P10:MASS"}});
    // A condition on the weaning mass leaves the yearling column filled.
    selection({{"(P10:PHASENUMBER = 2 AND P10:MASS> 240)", ""}});
    EXPECT_EQ(run(vlk06::QueryMainDataFiles, 6),
              (std::vector<Row>{{"1", "1", "0", "B1", "250", "380", "250", "", "380"}}));
    selection({{"C10:SEX> 0", ""}});
    EXPECT_EQ(run(vlk06::QueryMainDataFiles, 6), (std::vector<Row>{{"1", "1", "0", "B1", "250", "380", "250", "", "380"},
                                                                   {"2", "2", "0", "B2", "", "300", "", "", "300"},
                                                                   {"3", "3", "0", "C3", "200", "", "200", "", ""},
                                                                   {"4", "4", "0", "H4", "", "", "", "210", ""}}));
}

TEST_F(QueryEngineTest, TotalsAndAveragesCountOnlyValuesThatAreNotZero) {
    animals();
    mass(1, 2, 5);
    mass(2, 2, 0);
    mass(4, 2, 7);  // animal 3 has none: an empty cell
    format({{"Animal code", "C10:ANIMALCODE"},
            {"Mass weaning", "P10:MASS", "@n6.2", "N", 1, 0},
            {"Mass weaning", "P10:MASS", "@n6.2", "N", 0, 1},
            {"Mass weaning", "P10:MASS", "@n6.2", "N", 1, 1}});
    selection({{"C10:SEX> 0", ""}});
    const std::vector<Row> rows = run(vlk06::QueryMainDataFiles, 4);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[4], (Row{"9999998", "zzzzzzzzzz0", "1", "", std::string(63, '*'), std::string(63, '*'),
                            std::string(63, '*')}));
    EXPECT_EQ(rows[5], (Row{"9999999", "zzzzzzzzzz1", "1", "", "12.00", "6.00", "12.00"}));
    // No column asks for a total: no totals rows.
    selection({{"C10:SEX> 0", ""}});
    dict::FileAccessClass& columns = dict::Access::ZTQ11();
    columns.Open();
    columns.SetOrder(-1);
    while (columns.TryNext() == 0) {
        dict::Q11().TOTALFIELD = 0;
        dict::Q11().AVEFIELD = 0;
        columns.TryUpdate();
    }
    columns.Close();
    EXPECT_EQ(run(vlk06::QueryMainDataFiles, 1).size(), 4u);
}

TEST_F(QueryEngineTest, EachRunnerMakesOneRowPerRelatedRecordOfItsKey) {
    animals();
    add(dict::file::ZTV20, {{"V20:ANIMALNUMBER", "1"}, {"V20:VETERINARYDATE", "80000"}, {"V20:AILMENTCODE", "A1"},
                            {"V20:REMARKS", "first"}});
    add(dict::file::ZTV20, {{"V20:ANIMALNUMBER", "1"}, {"V20:VETERINARYDATE", "80100"}, {"V20:AILMENTCODE", "A2"}});
    calving(50, 3, 1, 80000, 1, 0, 400);
    calving(51, 3, 2, 80400, 2, 400, 420);
    calf(50, "K1", 2, 30);
    calf(51, "K2", 1, 28);
    selection({{"C10:SEX> 0", ""}});

    format({{"Animal code", "C10:ANIMALCODE"}, {"Veterinary remarks", "V20:REMARKS"}});
    std::vector<Row> rows = run(vlk06::QueryVetDataFiles, 2);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], (Row{"1", "1080000A1    first", "0", "B1", "first"}));
    EXPECT_EQ(rows[1][1], "1080100A2");
    EXPECT_EQ(rows[2][1], "200");  // no veterinary record: its pieces "0" and blanks
    EXPECT_EQ(rows[2][1].size(), 3u);

    dict::FileAccessClass& columns = dict::Access::ZTQ11();
    columns.Open();
    columns.SetOrder(-1);
    while (columns.TryNext() == 0) columns.TryDeleteRecord();
    columns.Close();
    format({{"Calf code", "C16:CALFCODE"}});
    rows = run(vlk06::QueryCalvDataFiles, 1);
    ASSERT_EQ(rows.size(), 5u);  // a cow with two calvings: two rows; a bull: one
    EXPECT_EQ(rows[2], (Row{"3", "350K1", "0", "K1"}));
    EXPECT_EQ(rows[3], (Row{"3", "351K2", "0", "K2"}));
    EXPECT_EQ(rows[0][1], "10");
}

TEST_F(QueryEngineTest, AnEmptyAnimalFileGivesNoRowsAndTheResultIsEmptiedFirst) {
    format({{"Animal code", "C10:ANIMALCODE", "@s20", "C", 1, 0}});
    selection({{"C10:SEX> 0", ""}});
    std::vector<Row> rows;
    runOnThread(vlk06::QueryMainDataFiles, [&] {
        rows = resultRows(1);
        // FcClearQMain empties the thread's result file.
        dict::Relate::ZTQMAIN().Open();
        dict::Access::ZTQMAIN().ClearBuffer();
        dict::QM().ANIMALNUMBER = 7;
        dict::Access::ZTQMAIN().Insert();
        vlk06::FcClearQMain();
        EXPECT_EQ(dict::Access::ZTQMAIN().Records(), 0);
        dict::Relate::ZTQMAIN().Close();
    });
    EXPECT_TRUE(rows.empty());
}

// The bar follows the animals walked through the file, one animal a portion,
// not the rows read: the animals passed over (the cows, the untreated) move
// it on, and it is full when the walk ends.
TEST_F(QueryEngineTest, TheProgressFollowsTheAnimalNumbersWalkedToTheEnd) {
    animals();
    add(dict::file::ZTV20, {{"V20:ANIMALNUMBER", "3"}, {"V20:VETERINARYDATE", "80200"}});
    format({{"Animal code", "C10:ANIMALCODE"}});
    struct Case {
        std::string line;
        vlk06::QueryRunnerKind runner;
        std::vector<int> percents;  // after each portion of one animal
    };
    const Case cases[] = {
        {"C10:SEX= 2", vlk06::QueryRunnerKind::Main, {25, 50, 100}},
        {"V20:VETERINARYDATE>= 80100", vlk06::QueryRunnerKind::Veterinary, {100}},
        {"C10:SEX> 0", vlk06::QueryRunnerKind::Main, {25, 50, 75, 100, 100}},
    };
    static const Case* current = nullptr;
    static std::vector<int> percents;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        selection({{c.line, ""}});
        current = &c;
        percents.clear();
        runOnThread(
            +[] {
                for (int file : vlk06::queryRunnerFiles()) dict::relate(file).Open();
                vlk06::QueryRun run(vlk06::queryRunnerDesign(current->runner));
                run.start();
                EXPECT_EQ(run.percent(), 0);
                bool more = true;
                while (more) {
                    more = run.portion(1);
                    percents.push_back(run.percent());
                }
                run.finish();
                for (int file : vlk06::queryRunnerFiles()) dict::relate(file).Close();
            },
            nullptr);
        EXPECT_EQ(percents, c.percents);
    }
}

TEST(QueryRunnerChoice, TheMarkersOfColumnsAndLinesChooseTheRunner) {
    using vlk06::QueryRunnerKind;
    struct Case {
        std::vector<std::string> names;
        QueryRunnerKind runner;
    };
    const Case cases[] = {
        {{}, QueryRunnerKind::Main},
        {{"C10:NAME", "P10:MASS", "C10S:ANIMALCODE"}, QueryRunnerKind::Main},
        {{"C10:NAME", "c15:calvingdate"}, QueryRunnerKind::Calving},
        {{"C10CVS:ANIMALCODE"}, QueryRunnerKind::Calving},
        {{"P10CV:MASS"}, QueryRunnerKind::Calving},
        {{"A10:CYCLEDATE"}, QueryRunnerKind::Breeding},
        {{"C10SP:ANIMALCODE"}, QueryRunnerKind::Breeding},
        {{"V10:AILMENTDESCRIPTION"}, QueryRunnerKind::Veterinary},
        {{"C16:CALFCODE", "V20:REMARKS"}, QueryRunnerKind::Big},
        {{"A11:CHOICESEQUENCE", "C15:CALVINGNUMBER", "V20:REMARKS"}, QueryRunnerKind::Big},
        // Only the first ten characters count.
        {{"Upper(C10:NAME) = V20:REMARKS"}, QueryRunnerKind::Main},
    };
    for (const Case& c : cases) EXPECT_EQ(vlk06::chooseQueryRunner(c.names), c.runner) << c.names.size();
}

}  // namespace
