// Condition lines of saved query selections.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/QueryConditions.h"
#include "platform/runtime/Date.h"

namespace {

TEST(QueryConditions, EachOperatorBuildsItsExpression) {
    struct Case {
        const char* field;
        char type;
        const char* op;
        const char* value;
        const char* picture;
        int phase;
        std::string expected;  // empty: refused
    };
    const std::string march15 = std::to_string(rt::dayNumber(2024, 3, 15));
    const Case cases[] = {
        {"C10:NAME", 'C', "Contains", "bull", "@s25", 0, "(Instring('BULL',Upper(C10:NAME),1,1) <> 0 )"},
        {"C10:NAME", 'C', "Bevat", "bul  ", "", 0, "(Instring('BUL',Upper(C10:NAME),1,1) <> 0 )"},
        // Both sides upper-cased, so "re" finds "Red Bull".
        {"C10:ANIMALCODE", 'C', "Begins", "re", "@s14", 0, "Sub(Upper(C10:ANIMALCODE),1,2) = 'RE'"},
        {"C10:ANIMALCODE", 'C', "Begin met", "abc", "", 0, "Sub(Upper(C10:ANIMALCODE),1,3) = 'ABC'"},
        {"C10:HERDCODE", 'C', "=", "ab", "@s2", 0, "Upper(C10:HERDCODE) = 'AB'"},
        {"C10:LASTMASS", 'N', ">=", "350", "", 0, "C10:LASTMASS>= 350"},
        {"C10:LASTMASS", 'N', ">=", "220", "@n5", 0, "C10:LASTMASS>= 220"},
        {"P10:CORRECTEDADG", 'N', "<", "0.85", "@n5.2", 0, "P10:CORRECTEDADG< 0.85"},
        {"C10:SEMENSTOCK", 'N', "<>", "-2.5", "", 0, "C10:SEMENSTOCK<> -2.5"},
        // A date typed as a date under its picture, or as its day number without one.
        {"C10:DATEOFBIRTH", 'D', ">=", "15/03/2024", "@d6", 0, "C10:DATEOFBIRTH>= " + march15},
        {"C10:DATEOFBIRTH", 'D', "<", "80000", "", 0, "C10:DATEOFBIRTH< 80000"},
        // Values the picture cannot read, and no value at all, are refused.
        {"C10:DATEOFBIRTH", 'D', "=", "someday", "@d6", 0, ""},
        {"C10:LASTMASS", 'N', "=", "heavy", "@n5", 0, ""},
        {"C10:LASTMASS", 'N', "=", "  ", "@n5", 0, ""},
        // A phase file's field compares its phase's record only; the prefix as written.
        {"P10:MASS", 'N', ">", "220", "@n5", 2, "(P10:PHASENUMBER = 2 AND P10:MASS> 220)"},
        {"p10dam:mass", 'N', ">", "300", "@n5", 3, "(p10dam:PHASENUMBER = 3 AND p10dam:mass> 300)"},
        {"C10:LASTMASS", 'N', ">", "300", "@n5", 3, "C10:LASTMASS> 300"},
        {"P10:MASS", 'N', ">", "300", "@n5", 0, "P10:MASS> 300"},
    };
    for (const Case& c : cases) {
        const auto syntax = dict::conditionSyntax(c.field, c.type, c.op, c.value, c.picture, c.phase);
        if (c.expected.empty()) {
            EXPECT_FALSE(syntax) << c.value << " " << *syntax;
            continue;
        }
        ASSERT_TRUE(syntax) << c.value;
        EXPECT_EQ(*syntax, c.expected);
    }
    // The phase clause counts towards the line's 128 characters.
    EXPECT_TRUE(dict::conditionSyntax("P10:MASS", 'C', "=", std::string(96, 'x'), "", 0));
    EXPECT_FALSE(dict::conditionSyntax("P10:MASS", 'C', "=", std::string(96, 'x'), "", 2));
}

TEST(QueryConditions, TypedValuesCannotChangeTheExpression) {
    // A quote stays inside the literal, doubled; its length counts the characters typed.
    EXPECT_EQ(dict::conditionSyntax("C10:NAME", 'C', "=", "o'neil') OR (1"),
              "Upper(C10:NAME) = 'O''NEIL'') OR (1'");
    EXPECT_EQ(dict::conditionSyntax("C10:NAME", 'C', "Begins", "o'n"), "Sub(Upper(C10:NAME),1,3) = 'O''N'");
    // A number field takes a plain number only.
    EXPECT_FALSE(dict::conditionSyntax("C10:LASTMASS", 'N', "=", "1 OR 1"));
    EXPECT_FALSE(dict::conditionSyntax("C10:LASTMASS", 'N', "=", "Clock()"));
    EXPECT_FALSE(dict::conditionSyntax("C10:LASTMASS", 'N', "=", ""));
    // More whole digits than an exact decimal holds: the query could never run.
    EXPECT_TRUE(dict::conditionSyntax("C10:LASTMASS", 'N', "=", std::string(38, '9')));
    EXPECT_FALSE(dict::conditionSyntax("C10:LASTMASS", 'N', "=", std::string(39, '9')));
    EXPECT_FALSE(dict::conditionSyntax("C10:DATEOFBIRTH", 'D', ">", "-1" + std::string(40, '0')));
    // Fifty quotes double to a hundred: the expression would not fit the line.
    EXPECT_FALSE(dict::conditionSyntax("C10:MATERNALSIRENAME", 'C', "Contains", std::string(50, '\'')));
    // Only names and the known operators.
    EXPECT_FALSE(dict::conditionSyntax("C10:NAME) OR (1", 'C', "=", "x"));
    EXPECT_FALSE(dict::conditionSyntax("C10:NAME", 'C', "= 1 OR", "x"));
}

TEST(QueryConditions, QualifiersAndTheSelectionFilter) {
    EXPECT_EQ(dict::lineQualifier("of", 1), "OF");
    EXPECT_EQ(dict::lineQualifier("KLAAR", 2), "KLAAR");
    EXPECT_EQ(dict::lineQualifier("maybe", 1), "AND");
    EXPECT_EQ(dict::lineQualifier("", 2), "EN");

    auto line = [](const char* syntax, const char* qualifier) {
        dict::ZTQ16Record record{};
        record.QUERYSYNTAX = syntax;
        record.FIELDQUALIFIER = qualifier;
        return record;
    };
    const std::vector<dict::ZTQ16Record> lines = {line("A", "EN"), line("B", "OF"), line("C", "AND"),
                                                  line("D", "KLAAR"), line("E", "AND")};
    EXPECT_EQ(dict::selectionFilter(lines), "A AND B OR C AND D");
    EXPECT_EQ(dict::selectionFilter(std::span(lines).first(1)), "A");
    EXPECT_EQ(dict::selectionFilter({}), "");
}

}  // namespace
