// Evaluation of expressions over a bound record and bound variables: values of
// every field type, operators and their precedence, the functions, failures.
#include "platform/expr/Expression.h"

#include <gtest/gtest.h>

#include "platform/expr/Bind.h"
#include "tests/platform/expr/TestRecord.h"

namespace expr {
namespace {

using test::AnimalRecord;

// Supplies one record and a few variables with known values for the expressions in the tests. The
// bindings refer to members of the fixture, which outlive the pop in TearDown.
class ExpressionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        record.animalNumber = 1234;
        record.sex = 1;
        record.breedingStatus = 9;
        record.animalClass = 100;
        record.name = "Krul Bull";
        // A digit held as text, used to show that a text field compared with a number is compared
        // as a number.
        record.markRecord = "2";
        // Left blank on purpose, since the truth tests need a text field that counts as false.
        record.groupCode = "";
        record.expectedCalvingDate = 80000;
        record.mass = rt::Decimal::fromText("451.25");
        record.ratio = 0.1;
        record.weight = 2.5f;
        record.balance = -7;
        record.note = "abc";
        record.code = "XY";
        // The scope must be opened before the record and variables are bound, so that popBind
        // takes them away again.
        pushBind();
        bindRecord(test::kAnimalFile, &record);
        expr::bind("Loc:FromDate", fromDate);
        expr::bind("Loc:ToDate", toDate);
        expr::bind("Loc:LactationNumber", lactationNumber);
    }
    void TearDown() override { popBind(); }

    AnimalRecord record;
    // Together with toDate this encloses the record's calving date: 79990 <= 80000 <= 80010.
    // Changing one of the three can turn the range tests false.
    std::int32_t fromDate = 79990;
    std::int32_t toDate = 80010;
    std::uint16_t lactationNumber = 3;
};

// The expected value is a text, because results are compared in their text form, numbers included.
struct Case {
    const char* text;
    const char* expected;
};

// Uses EXPECT and not ASSERT, so one failing expression does not hide those after it. The
// expression is added to the message because the line reported is the same for the whole table.
void expectValues(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        const Result result = evaluate(c.text);
        EXPECT_TRUE(result.ok()) << c.text << ": " << result.error.text;
        EXPECT_EQ(result.text(), c.expected) << c.text;
    }
}

// The text form depends on the field's type. The fixed-length name keeps its trailing blanks, and
// the floating-point 0.1 prints as 0.1 without binary rounding digits.
TEST_F(ExpressionTest, FieldsReadAsTheirTypes) {
    expectValues({
        {"T10:AnimalNumber", "1234"},
        {"t10:sex", "1"},
        {"T10:NAME", "Krul Bull           "},  // text unchanged, padding kept
        {"T10:MASS", "451.25"},
        {"T10:RATIO", "0.1"},
        {"T10:WEIGHT", "2.5"},
        {"T10:BALANCE", "-7"},
        {"T10:NOTE", "abc"},
        {"T10:CODE", "XY"},
        {"T10:ExpectedCalvingDate", "80000"},  // a date as its day number
        {"Loc:LactationNumber", "3"},
    });
}

// Two texts are compared by their bytes with trailing blanks ignored, so 'a' (97) is greater than
// 'B' (66). When a text meets a number it is converted first: '12' equals 12.0, and 'abc' becomes
// 0 and so equals 0.
TEST_F(ExpressionTest, ComparisonsFollowTheTypesOfTheirSides) {
    expectValues({
        {"T10:SEX = 1", "1"},
        {"T10:SEX=2", "0"},
        {"T10:SEX>= 1", "1"},  // a label directly followed by an operator
        {"T10:ANIMALCLASS<> 100", "0"},
        {"T10:SEX < 2", "1"},
        {"T10:SEX > 1", "0"},
        {"T10:SEX <= 0", "0"},
        {"T10:NAME = 'Krul Bull'", "1"},  // trailing blanks do not count
        {"T10:NAME = 'krul bull'", "0"},  // case does
        {"UPPER(T10:NAME) = 'KRUL BULL'", "1"},
        {"'B' > 'A'", "1"},
        {"'a' > 'B'", "1"},           // byte order
        {"T10:MARKRECORD = 2", "1"},  // a text field against a number: numeric
        {"T10:MARKRECORD = '2'", "1"},
        {"'abc' = 0", "1"},  // text that is not a number counts 0
        {"'12' = 12.0", "1"},
        {"T10:MASS > 451.2", "1"},
        {"T10:MASS = 451.25", "1"},
        {"T10:RATIO = 0.1", "1"},
        {"T10:WEIGHT = 2.5", "1"},
        {"T10:BALANCE < 0", "1"},
        {"T10:ExpectedCalvingDate >= Loc:FromDate AND T10:ExpectedCalvingDate <= Loc:ToDate", "1"},
    });
}

// A number is true when it is not zero, negative ones too: the balance is -7, so ~T10:Balance
// gives 0. Text is judged by whether it is blank, not by its numeric value, or the name would
// count as 0 and be false.
TEST_F(ExpressionTest, TruthOfBareOperands) {
    expectValues({
        {"(T10:GroupCode  AND T10:Sex = 1)", "0"},  // blank text is false
        {"(T10:Name AND T10:Sex = 1)", "1"},        // text with letters is true
        {"(T10:AnimalNumber AND T10:Sex = 1)", "1"},
        {"~T10:Balance", "0"},
        {"~0", "1"},
        {"NOT ''", "1"},
        {"not 'x'", "0"},
    });
}

// The cases are picked so that a wrong grouping gives another result. ~T10:BreedingStatus = 8
// means NOT (9 = 8), which is 1, whereas (NOT 9) = 8 would be 0. Likewise 1 OR 0 AND 0 would be 0
// if read from left to right, 10 - 4 - 3 would be 9 if grouped from the right, and 1 + 2 & 3 would
// be 24 if the join came first.
TEST_F(ExpressionTest, Precedence) {
    expectValues({
        // NOT binds looser than a comparison and tighter than AND
        {"~T10:BreedingStatus = 9 AND T10:AnimalClass < 101", "0"},
        {"~T10:BreedingStatus = 8 AND T10:AnimalClass < 101", "1"},
        {"NOT T10:SEX = 2 AND NOT T10:SEX = 3", "1"},
        // AND binds tighter than OR, whichever comes first
        {"1 OR 0 AND 0", "1"},
        {"0 AND 0 OR 1", "1"},
        {"0 AND 1 OR 0", "0"},
        {"(1 OR 0) AND 0", "0"},
        {"1 or 1 And 0", "1"},
        {"2 + 3 * 4", "14"},
        {"(2 + 3) * 4", "20"},
        {"10 - 4 - 3", "3"},
        {"-2 * -3", "6"},
        {"1 + 2 & 3", "33"},  // arithmetic before concatenation
        {"1 + 2 = 3", "1"},   // both before comparison
        {"'A' & 'B' = 'AB'", "1"},
    });
}

// A zero divisor gives 0 for decimals and floating-point fields alike, not an error or infinity.
// The remainder takes the sign of the dividend, so -7 % 3 is -1. Results beyond the signed 64-bit
// range must carry on exactly, as in 9223372036854775807 + 1, instead of wrapping round.
TEST_F(ExpressionTest, Arithmetic) {
    expectValues({
        {"7 / 2", "3.5"},
        {"6 / 3", "2"},
        {"1 / 0", "0"},  // division by zero gives 0
        {"T10:MASS / 0", "0"},
        {"T10:RATIO / 0", "0"},
        {"7 % 3", "1"},
        {"-7 % 3", "-1"},
        {"5 % 0", "0"},
        {"7.5 % 2", "1.5"},
        {"0.1 + 0.2 = 0.3", "1"},  // exact decimals
        {"T10:MASS * 2", "902.5"},
        {"T10:WEIGHT * 2", "5"},
        {"-T10:BALANCE", "7"},
        {"'12' + 1", "13"},
        {"9223372036854775807 + 1", "9223372036854775808"},
        {"2 * 4611686018427387904", "9223372036854775808"},
        {".5 + 1.", "1.5"},
    });
}

// Numbers are joined in their text form, so joining with '' turns a number into text. A doubled
// quote inside a literal stands for one quote.
TEST_F(ExpressionTest, Concatenation) {
    expectValues({
        {"'AB' & 'CD'", "ABCD"},
        {"T10:SEX & '-' & T10:CODE", "1-XY"},
        {"T10:NOTE & 'x'", "abcx"},
        {"T10:MASS & ''", "451.25"},
        {"'It''s'", "It's"},
    });
}

// Positions count from 1, and 0 means not found: BULL starts at the sixth character of KRUL BULL.
// A start position does not shift the answer, so searching ABAB from 3 gives 4. INLIST returns the
// place of the matching item, SUB stops at the end of the text, MATCH must cover the whole text,
// and LEFT moves leading blanks to the end so the length stays the same.
TEST_F(ExpressionTest, Functions) {
    expectValues({
        {"INSTRING('BULL', UPPER(T10:NAME), 1, 1)", "6"},
        {"(Instring('BULL',Upper(T10:NAME),1,1) <> 0 )", "1"},
        {"Instring('X', 'ABC', 1, 1)", "0"},
        {"Instring('', 'ABC', 1, 1)", "0"},  // an empty value finds nothing
        {"instring('B', 'ABAB')", "2"},
        {"INSTRING('B', 'ABAB', 1, 3)", "4"},
        {"INSTRING('B', 'ABAB', 1, 9)", "0"},
        {"UPPER('abc') & upper('\xe9')", "ABC\xc9"},  // Windows-1252 letters too
        {"SUB(T10:NAME, 1, 4)", "Krul"},
        {"Sub(T10:AnimalNumber,1,2) = '12'", "1"},  // a number is sliced as its text
        {"SUB('ABCDE', 2, 3)", "BCD"},
        {"SUB('ABC', 2, 0)", ""},
        {"SUB('ABC', 3, 5)", "C"},
        {"MATCH(UPPER(T10:NAME), 'KR*')", "1"},
        {"MATCH(T10:NAME, '*Bull')", "1"},  // the field's padding does not count
        {"MATCH('KRUL', 'K?UL')", "1"},
        {"MATCH('ABC', '*D*')", "0"},
        {"MATCH('AB', 'A')", "0"},
        {"MATCH('', '*')", "1"},
        {"MATCH('A*C', 'A*C')", "1"},
        {"NOT MATCH(upper(T10:NAME) , '*KR*')", "0"},
        {"INRANGE(T10:SEX, 1, 2)", "1"},
        {"INRANGE(5, 1, 2)", "0"},
        {"not inrange(5, 1, 2)", "1"},
        {"INRANGE(T10:ExpectedCalvingDate, Loc:FromDate, Loc:ToDate)", "1"},
        {"INLIST(UPPER(T10:CODE), 'AA', 'XY')", "2"},
        {"INLIST(T10:SEX, '1','2','3') <> 0", "1"},
        {"NOT (INLIST(T10:SEX, 2, 3) <> 0)", "1"},
        {"NULL(T10:NAME)", "0"},
        {"NULL(T10:NAME) = 1", "0"},
        {"LEFT('  AB')", "AB  "},
    });
}

// Dates are day numbers, with day 4 as 01/01/1801. Times count hundredths of a second starting at
// 1 for midnight: (3600001 - 1) / 100 is 36000 seconds, or 10:00. Formatting and deformatting with
// the same picture must give the original day number back.
TEST_F(ExpressionTest, PicturesFormatAndDeformat) {
    expectValues({
        {"format(T10:MASS, @n-10.2)", "    451.25"},
        {"FORMAT(4, @d6)", "01/01/1801"},  // day 4 is the first of January 1801
        {"deformat('01/01/1801', @d6)", "4"},
        {"format(3600001, @t1)", "10:00"},
        {"deformat('12', @s5)", "12"},
        {"T10:ExpectedCalvingDate = deformat(format(T10:ExpectedCalvingDate, @d6), @d6)", "1"},
        {"INLIST(left(format(4, @d6)), '01/01/1801','02/01/1801') <> 0", "1"},
        {"inrange(5, deformat('01/01/1801', @d6), deformat('03/01/1801', @d6))", "1"},
    });
}

// The code tells which stage refused the text: its form, a name, a function, or the number of
// arguments. A field name followed by parentheses is taken as a function call, so T10:SEX(1) is an
// unknown function and not an unknown name. The 45-digit number is refused rather than rounded.
TEST_F(ExpressionTest, FailuresGiveAnEmptyResultAndAnError) {
    const struct {
        const char* text;
        int code;
    } cases[] = {
        {"", BadSyntax},
        {"   ", BadSyntax},
        {"T10:SEX= ", BadSyntax},  // an empty value in a number condition
        {"T10:SEX ~= 1", BadSyntax},
        {"T10:SEX == 1", BadSyntax},
        {"T10:SEX != 1", BadSyntax},
        {"T10:SEX =< 1", BadSyntax},
        {"(T10:SEX = 1", BadSyntax},
        {"T10:SEX = 1)", BadSyntax},
        {"'abc", BadSyntax},
        {"1 2", BadSyntax},
        {"AND", BadSyntax},
        {"T10:SEX = 1 AND", BadSyntax},
        {"T10:", BadSyntax},
        {"#", BadSyntax},
        {"T10:NOSUCH = 1", UnknownName},
        {"QM:QueryField21", UnknownName},
        {"T10:LINECODES", UnknownName},  // arrays are not bound
        {"SHELL('rm -rf /')", UnknownFunction},
        {"T10:SEX(1)", UnknownFunction},
        {"UPPER()", WrongArguments},
        {"SUB('a', 1)", WrongArguments},
        {"INLIST(1)", WrongArguments},
        {"123456789012345678901234567890123456789012345", BadSyntax},
    };
    for (const auto& c : cases) {
        const Result result = evaluate(c.text);
        EXPECT_EQ(result.error.code, c.code) << c.text << " -> " << result.error.text;
        EXPECT_FALSE(result.error.text.empty()) << c.text;
        // A message shown in Afrikaans says the same in Afrikaans.
        EXPECT_FALSE(result.error.textIn(true).empty()) << c.text;
        // Fails when a message has no translation of its own and the English text is returned for
        // both languages.
        EXPECT_NE(result.error.textIn(true), result.error.text) << c.text;
        EXPECT_EQ(result.text(), "") << c.text;
        // A failed condition must count as false, so that a caller testing just the truth value
        // does not accept a record because of an error.
        EXPECT_FALSE(result.isTrue()) << c.text;
        EXPECT_EQ(lastError().code, c.code) << c.text;
    }
    // A successful evaluation clears the error left by the last failing case, so lastError
    // describes the most recent evaluation.
    EXPECT_EQ(evaluateText("T10:SEX"), "1");
    EXPECT_EQ(lastError().code, NoError);
}

// Brackets and repeated prefix operators must hit a depth limit and come back as an ordinary
// error, since unlimited recursion over 5000 levels could exhaust the stack.
TEST_F(ExpressionTest, DeepNestingIsRefusedNotCrashed) {
    const Error nested = evaluate(std::string(5000, '(') + "1" + std::string(5000, ')')).error;
    EXPECT_EQ(nested.code, TooComplex);
    EXPECT_EQ(nested.textIn(true), "Uitdrukking te ingewikkeld: te diep genestel");
    EXPECT_EQ(evaluate(std::string(5000, '~') + "1").error.code, TooComplex);
    EXPECT_EQ(evaluate(std::string(5000, '-') + "1").error.code, TooComplex);
    std::string sum = "1";
    // This text has no brackets, yet it is refused as well: a long run of additions counts towards
    // the limit, unlike the AND and OR chain below.
    for (int i = 0; i < 5000; ++i) sum += "+1";
    EXPECT_EQ(evaluate(sum).error.code, TooComplex);
    // Long AND and OR chains are flat, so a long filter still evaluates.
    std::string conditions = "T10:SEX = 1";
    // AND binds first, so the text falls into groups joined by OR. The opening group, T10:SEX = 1
    // AND T10:SEX = 1, is true, which makes the whole chain 1 although the later groups contain
    // T10:SEX = 2.
    for (int i = 0; i < 2000; ++i) conditions += " AND T10:SEX = 1 OR T10:SEX = 2";
    EXPECT_EQ(evaluateText(conditions), "1");
}

// A condition may be spread over several lines. Both sides hold here, 1 = 1 and 100 < 101, so a
// result other than 1 means the line break or tab was not taken as a separator.
TEST_F(ExpressionTest, CarriageReturnsAndTabsSeparateLikeBlanks) {
    EXPECT_EQ(evaluateText("T10:SEX = 1\r\nAND\tT10:AnimalClass < 101"), "1");
}

// A text result counts as numeric when it reads as a number, with blanks around it allowed. Empty
// text and failed evaluations do not, although text such as 'abc' is still taken as 0 in a numeric
// comparison.
TEST_F(ExpressionTest, NumericResultsForNumericFields) {
    EXPECT_TRUE(evaluate("T10:MASS * 2").isNumeric());
    EXPECT_TRUE(evaluate("'12'").isNumeric());
    EXPECT_TRUE(evaluate("' -3.5 '").isNumeric());
    EXPECT_FALSE(evaluate("'abc'").isNumeric());
    EXPECT_FALSE(evaluate("''").isNumeric());
    EXPECT_FALSE(evaluate("T10:NOSUCH").isNumeric());
}

}  // namespace
}  // namespace expr
