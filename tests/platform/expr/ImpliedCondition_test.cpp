// The part of a condition on some names only: what an AND keeps, when an OR
// gives nothing, and the part written back so that it means what it meant.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/expr/Bind.h"
#include "platform/expr/Expression.h"
#include "platform/expr/ImpliedCondition.h"

namespace expr {
namespace {

bool animalsOwn(const std::string& name) {
    return name.starts_with("C10:");
}

TEST(ImpliedCondition, AnAndKeepsItsKnownPartsAnOrNeedsOneFromEachOperand) {
    struct Case {
        const char* text;
        const char* part;
    };
    const Case cases[] = {
        {"C10:SEX = 2 AND V20:AILMENTCODE = 'X'", "C10:SEX = 2"},
        {"C10:SEX = 2 OR V20:AILMENTCODE = 'X'", ""},
        {"C10:SEX = 2 AND V20:AILMENTCODE = 'X' OR c10:sex = 1", "(C10:SEX = 2) OR (C10:SEX = 1)"},
        {"(C10:SEX = 2 OR V20:AILMENTCODE = 'X') AND C10:CLASS < 101", "C10:CLASS < 101"},
        {"V20:AILMENTCODE = 'X' AND P10:MASS > 200", ""},
        // A NOT over an unknown name tells nothing: the rest of it may be false.
        {"NOT (C10:SEX = 2 AND V20:AILMENTCODE = 'X')", ""},
        {"~C10:SEX = 2 AND V20:X = 1", "NOT (C10:SEX = 2)"},
        // Calls, quotes doubled anew, pictures as texts, places of a number kept.
        {"Instring('O''BUL', Upper(C10:NAME), 1, 1) <> 0 AND V20:X = 1",
         "INSTRING('O''BUL', UPPER(C10:NAME), 1, 1) <> 0"},
        {"Format(C10:DATEOFBIRTH, @d17) = '01/01/2020' AND V20:X = 1",
         "FORMAT(C10:DATEOFBIRTH, '@d17') = '01/01/2020'"},
        {"C10:MASS * 1.50 - -2 > C10:A & 'x' AND V20:X = 1", "((C10:MASS * 1.50) - (-2)) > (C10:A & 'x')"},
        // A procedure may read anything: never part of it.
        {"TwiceOf(C10:SEX) = 4 AND C10:SEX = 2", "C10:SEX = 2"},
        {"C10:SEX = 2 AND", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(impliedCondition(c.text, animalsOwn), c.part) << c.text;
}

// A text that names only known names comes back meaning the same: evaluated
// over the same values, it gives the same result.
TEST(ImpliedCondition, AWholeConditionComesBackWithTheSameValue) {
    std::int32_t sex = 2, mass = 241;
    std::string name = "O'Bully";
    BindScope scope;
    expr::bind("C10:SEX", sex);
    expr::bind("C10:MASS", mass);
    expr::bind("C10:NAME", name);
    const char* const texts[] = {
        "C10:SEX = 2 AND NOT (C10:MASS / 3 > 80.33 OR -C10:MASS + 500 < 260)",
        "Instring('''BUL', Upper(C10:NAME), 1, 1) = 2 AND Sub(C10:NAME, 1, 2) & '!' = 'O''!'",
        "InRange(C10:MASS % 7, 0.5, 3) OR InList(C10:SEX, 1, 3)",
        "C10:MASS * 1.250",
    };
    for (const char* text : texts) {
        const std::string part = impliedCondition(text, animalsOwn);
        ASSERT_FALSE(part.empty()) << text;
        const Result whole = Expression(text).evaluate(), again = Expression(part).evaluate();
        ASSERT_TRUE(whole.ok() && again.ok()) << text << " | " << part;
        EXPECT_EQ(again.text(), whole.text()) << text << " | " << part;
    }
}

}  // namespace
}  // namespace expr
