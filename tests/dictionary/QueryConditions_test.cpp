// Condition lines of saved query selections.
#include <gtest/gtest.h>

#include <vector>

#include "dictionary/QueryConditions.h"

namespace {

TEST(QueryConditions, EachOperatorBuildsItsExpression) {
    struct Case {
        const char* field;
        char type;
        const char* op;
        const char* value;
        const char* expected;
    };
    const Case cases[] = {
        {"C10:NAME", 'C', "Contains", "bull", "(Instring('BULL',Upper(C10:NAME),1,1) <> 0 )"},
        {"C10:NAME", 'C', "Bevat", "bul  ", "(Instring('BUL',Upper(C10:NAME),1,1) <> 0 )"},
        {"C10:ANIMALCODE", 'C', "Begins", "re", "Sub(C10:ANIMALCODE,1,2) = 'RE'"},
        {"C10:ANIMALCODE", 'C', "Begin met", "abc", "Sub(C10:ANIMALCODE,1,3) = 'ABC'"},
        {"C10:HERDCODE", 'C', "=", "ab", "Upper(C10:HERDCODE) = 'AB'"},
        {"C10:LASTMASS", 'N', ">=", "350", "C10:LASTMASS>= 350"},
        {"C10:DATEOFBIRTH", 'D', "<", "80000", "C10:DATEOFBIRTH< 80000"},
        {"C10:SEMENSTOCK", 'N', "<>", "-2.5", "C10:SEMENSTOCK<> -2.5"},
    };
    for (const Case& c : cases) {
        const auto syntax = dict::conditionSyntax(c.field, c.type, c.op, c.value);
        ASSERT_TRUE(syntax) << c.value;
        EXPECT_EQ(*syntax, c.expected);
    }
}

TEST(QueryConditions, TypedValuesCannotChangeTheExpression) {
    // A quote stays inside the literal, doubled; its length counts the characters typed.
    EXPECT_EQ(dict::conditionSyntax("C10:NAME", 'C', "=", "o'neil') OR (1"),
              "Upper(C10:NAME) = 'O''NEIL'') OR (1'");
    EXPECT_EQ(dict::conditionSyntax("C10:NAME", 'C', "Begins", "o'n"), "Sub(C10:NAME,1,3) = 'O''N'");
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
