// Query-by-example rows into filter text: the templates of both forms, and
// the rows that are refused rather than left out.
#include <gtest/gtest.h>

#include "platform/runtime/Message.h"
#include "tablebrowser/classes/CFILTERBASE.h"

namespace tablebrowser {
namespace {

// A test hands query rows to generated, which runs GENERATEFILTER on the one CFILTERBASE and
// returns its text to be compared with a literal, character for character. SetUp gives the filter
// five columns and the operator tables of the expression form; a test of the SQL form switches
// them with useSql. A refusal comes back as a marker text, and what was reported about it is read
// from the scripted host, which stays installed until TearDown takes it out again.
class FilterText : public ::testing::Test {
  protected:
    void SetUp() override {
        rt::setMessageHost(&host);
        // The last number decides on case: Name has 0, so kr becomes 'KR*' against
        // upper(C10:NAME), while Code has 1 and keeps both the column and a'b as they are.
        filter.COLFILTERQ = {{"Name", "C10:NAME", FilterString, "@s20", 0},
                             {"Code", "C10:ANIMALCODE", FilterString, "@s12", 1},
                             {"Sex", "C10:SEX", FilterNumber, "@n3", 0},
                             {"Born", "C10:BIRTHDATE", FilterDate, "@d06", 0},
                             {"At", "C10:TIME", FilterTime, "@t04", 0}};
        useSql(false);
    }
    void TearDown() override { rt::setMessageHost(nullptr); }
    // The flag and both operator tables have to change together, since a filter holding one form's
    // flag and the other's templates would mix the two. The filter keeps only pointers to the
    // tables.
    void useSql(bool sql) {
        filter.USESQL = sql;
        filter.COLOPEQREF = sql ? &CFILTERBASE::sqlOperators() : &CFILTERBASE::expressionOperators();
        filter.COLOPEEXQREF =
            sql ? &CFILTERBASE::typedSqlOperators() : &CFILTERBASE::typedExpressionOperators();
    }
    // SQLFILTERSTR is read only after GENERATEFILTER returned true, so text left from an earlier
    // case cannot pass for the result of a refused one.
    std::string generated(std::vector<FilterRow> rows) {
        filter.FILTERQ = std::move(rows);
        return filter.GENERATEFILTER() ? filter.SQLFILTERSTR : "(refused)";
    }

    rt::ScriptedMessageHost host;
    CFILTERBASE filter;
};

TEST_F(FilterText, RowsMakeOneExpression) {
    struct Case {
        std::vector<FilterRow> rows;
        const char* text;
    };
    // Spacing counts: the upper(...) text carries a blank of its own, hence two blanks before the
    // = that follows it. String values are quoted one by one and an apostrophe inside is doubled,
    // while numbers go in bare.
    const Case cases[] = {
        {{{"Name", "Begins With", "kr", "AND"}, {"Sex", "Equal", "1", "DONE"}},
         "( MATCH(upper(C10:NAME) , 'KR*') AND C10:SEX = 1)"},
        {{{"Name", "IN", "1,2,3", "DONE"}}, "( INLIST(upper(C10:NAME) , '1','2','3') <> 0)"},
        {{{"Name", "Equal", "O'Neil", "DONE"}}, "( upper(C10:NAME)  = 'O''NEIL')"},
        {{{"Code", "Contains", "a'b", "DONE"}}, "( MATCH(C10:ANIMALCODE, '*a''b*'))"},
        {{{"Born", "Between", "01/01/2020,31/12/2020", "DONE"}},
         "( inrange(C10:BIRTHDATE, deformat('01/01/2020', @d06), deformat('31/12/2020', @d06)))"},
        // Spelled as the general operator, a date still compares as a date.
        {{{"Born", "Not Less or Equal", "01/01/2020", "DONE"}},
         "( C10:BIRTHDATE > deformat('01/01/2020', @d06))"},
        {{{"Sex", "Between", "1 and 2", "DONE"}}, "( INRANGE(C10:SEX, 1, 2))"},
        {{{"Name", "Between", "'A',M", "DONE"}}, "( upper(C10:NAME)  >= 'A' AND upper(C10:NAME)  <= 'M')"},
        {{{"Sex", "Equal", "1", "AND (..."},
          {"Name", "Is Null", "", "OR"},
          {"Code", "Not Null", "", "...) DONE"}},
         "( C10:SEX = 1 AND ( NULL(upper(C10:NAME) ) = 1 OR NULL(C10:ANIMALCODE) = 0 ))"},
        {{{"Sex", "Equal", "1", "...) AND"}}, "(refused)"},  // not terminated
        {{}, "(refused)"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, generated(c.rows));
    // Checked once for the whole table: an unterminated last row and an empty list are refused
    // without a message, unlike the rows of the next test.
    EXPECT_TRUE(host.shown().empty());
}

TEST_F(FilterText, ARowThatCannotBeMadeIntoTextRefusesTheFilterAndSaysWhichRow) {
    struct Case {
        FilterRow row;
        const char* message;
    };
    // The bad row follows a good Name row, so the 2 in each text shows that rows are counted from
    // 1. Values of a list are checked singly: of "1,x" only x is named.
    const Case cases[] = {
        {{"Sex", "Between", "1", "DONE"}, "Row 2: Between needs two values separated by ','"},
        {{"Weight", "Equal", "1", "DONE"}, "Row 2: the column Weight is not known"},
        {{"Sex", "Like", "1", "DONE"}, "Row 2: the operator Like is not known"},
        {{"Sex", "Equal", "1 OR 1 = 1", "DONE"}, "Row 2: the value 1 OR 1 = 1 of Sex is not a number"},
        {{"Sex", "IN", "1,x", "DONE"}, "Row 2: the value x of Sex is not a number"},
        {{"Born", "Equal", "1') OR ('", "DONE"}, "Row 2: the value 1') OR (' of Born is not a date"},
    };
    for (const Case& c : cases) {
        // Messages pile up in the host, so without this the count of one would fail from the
        // second case on.
        host.clear();
        EXPECT_EQ("(refused)", generated({{"Name", "Equal", "x", "AND"}, c.row}));
        ASSERT_EQ(1u, host.shown().size());
        EXPECT_EQ("Illegal filter", host.shown()[0].box.caption);
        EXPECT_EQ(c.message, host.shown()[0].box.text);
    }
}

TEST_F(FilterText, TheSqlFormWritesDatesAndTimesWithItsOwnPictures) {
    useSql(true);
    // The value is read with the column's own picture, day first, and written year first to match
    // what CONVERT yields; in the time case below, 08:00 gains its seconds for the same reason.
    EXPECT_EQ("( CONVERT(char(15), C10:BIRTHDATE, 111) = '2020/01/31')",
              generated({{"Born", "Equal", "31/01/2020", "DONE"}}));
    EXPECT_EQ("( CONVERT(char(15), C10:TIME, 108) BETWEEN '08:00:00' AND '17:30:00')",
              generated({{"At", "Between", "08:00,17:30", "DONE"}}));
    EXPECT_EQ("( C10:NAME LIKE 'KR%')", generated({{"Name", "Begins With", "kr", "DONE"}}));
    std::string error;
    EXPECT_EQ("", filter.GENERATESET("", FilterString, "@d10", "@s20", error));
    // The first picture is the one written and the second the one read: 01/02/2021 is 1 February
    // and becomes 2021/02/01. The blank after the comma is dropped.
    EXPECT_EQ("'2020/01/31','2021/02/01'",
              filter.GENERATESET("31/01/2020, 01/02/2021", FilterDate, "@d10", "@d06", error));
    EXPECT_TRUE(error.empty());
}

TEST(FilterTemplates, TheTablesHoldEveryOperatorInNameOrder) {
    // An operator added to or taken from a table has to be matched by its count here. The order is
    // checked by plain string comparison of the OPERATORUSER names.
    EXPECT_EQ(22u, CFILTERBASE::expressionOperators().size());
    EXPECT_EQ(22u, CFILTERBASE::sqlOperators().size());
    EXPECT_EQ(30u, CFILTERBASE::typedExpressionOperators().size());
    EXPECT_EQ(28u, CFILTERBASE::typedSqlOperators().size());
    EXPECT_TRUE(std::is_sorted(CFILTERBASE::expressionOperators().begin(),
                               CFILTERBASE::expressionOperators().end(),
                               [](const auto& a, const auto& b) { return a.OPERATORUSER < b.OPERATORUSER; }));
    EXPECT_EQ((std::vector<std::string>{"AND", "AND (...", "...) AND", "OR", "OR (...", "...) OR", "DONE",
                                        "...) DONE"}),
              filterConnectors());
}

}  // namespace
}  // namespace tablebrowser
