// Binding names: live reads of record buffers and variables, scopes, unbinding,
// procedures, one table per logical thread, and a filter's single report of
// its failure over a run.
#include "platform/expr/Bind.h"

#include <gtest/gtest.h>

#include "platform/expr/Compose.h"
#include "platform/expr/Expression.h"
#include "platform/runtime/LogicalThread.h"
#include "tests/platform/expr/TestRecord.h"

namespace expr {
namespace {

using test::AnimalRecord;

// Every test leaves the thread's bindings as it found them.
class BindTest : public ::testing::Test {
  protected:
    // The scope opened here takes in what a test binds, and the pop in TearDown drops it again. A
    // test that pops this scope itself must push a new one before it ends, so that the two calls
    // stay paired.
    void SetUp() override { pushBind(); }
    void TearDown() override { popBind(); }
};

// One filter object is run over a buffer that changes between calls, so field values must be
// fetched at evaluation and not at parsing. In the row {9, 100, 1} the ~ negates the whole
// comparison 9 = 9, which makes the first condition false and rejects the row. In {1, 101, 1} it
// is 101 < 101 that fails.
TEST_F(BindTest, AFilterReadsEachRecordAsItIsInTheBuffer) {
    AnimalRecord record;
    bindRecord(test::kAnimalFile, &record);
    Filter filter("(~T10:BreedingStatus = 9 AND T10:AnimalClass < 101 AND T10:Sex = 1)");
    const struct {
        std::uint8_t status;
        std::uint16_t animalClass;
        std::uint8_t sex;
        bool passes;
    } rows[] = {{1, 100, 1, true}, {9, 100, 1, false}, {1, 101, 1, false}, {1, 5, 2, false}, {8, 0, 1, true}};
    for (const auto& row : rows) {
        record.breedingStatus = row.status;
        record.animalClass = row.animalClass;
        record.sex = row.sex;
        EXPECT_EQ(filter.passes(), row.passes)
            << int(row.status) << " " << row.animalClass << " " << int(row.sex);
    }
    EXPECT_FALSE(filter.failed());
}

TEST_F(BindTest, VariablesOfEveryKind) {
    rt::FixedString<5> age("12");
    rt::CString<8> cstring("abc");
    rt::PString<8> pstring("pq");
    rt::PackedDecimal<9, 3> packed(rt::Decimal::fromText("-1.5"));
    rt::Decimal decimal = rt::Decimal::fromText("2.25");
    std::string text = "free";
    std::uint8_t byte = 200;
    std::int16_t shortValue = -3;
    std::uint32_t ulong = 4000000000u;
    float sreal = 0.5f;
    expr::bind("Loc:Age", age);
    expr::bind("Loc:CString", cstring);
    expr::bind("Loc:PString", pstring);
    expr::bind("Loc:Packed", packed);
    expr::bind("Loc:Decimal", decimal);
    expr::bind("Loc:Text", text);
    expr::bind("Loc:Byte", byte);
    expr::bind("Loc:Short", shortValue);
    expr::bind("Loc:ULong", ulong);
    expr::bind("Loc:SReal", sreal);
    // The fixed string fills up to its five characters, so "12" reads back with three blanks, yet
    // it still equals the number 12 in the comparison below.
    EXPECT_EQ(evaluateText("Loc:Age"), "12   ");
    EXPECT_EQ(evaluateText("Loc:Age = 12"), "1");
    EXPECT_EQ(evaluateText("Loc:CString & Loc:PString & Loc:Text"), "abcpqfree");
    EXPECT_EQ(evaluateText("Loc:Packed + Loc:Decimal"), "0.75");
    // 200 - 3 + 4000000000 + 0.5 gives 4000000197.5. The unsigned value lies beyond the signed
    // 32-bit range, so it must not be narrowed on the way.
    EXPECT_EQ(evaluateText("Loc:Byte + Loc:Short + Loc:ULong + Loc:SReal"), "4000000197.5");
    // Changing the variables after binding shows that a binding refers to the variable itself. The
    // variable must therefore stay alive while its name is bound.
    text = "changed";
    decimal = 1;
    EXPECT_EQ(evaluateText("loc:text & LOC:DECIMAL"), "changed1");
}

TEST_F(BindTest, ScopesHideAndRestoreEarlierBindings) {
    std::int32_t outer = 1, inner = 2;
    expr::bind("Loc:X", outer);
    // Parsed once while the outer variable is bound. The same object then gives 2 inside the scope
    // and 1 after it, because the name is looked up at evaluation.
    Expression x("Loc:X");
    {
        // The inner binding goes when this object is destroyed at the end of the block, without an
        // explicit pop.
        BindScope scope;
        expr::bind("LOC:X", inner);
        EXPECT_EQ(x.evaluate().text(), "2");
    }
    EXPECT_EQ(x.evaluate().text(), "1");
    pushBind();
    expr::bind("Loc:Y", inner);
    popBind();
    EXPECT_EQ(evaluate("Loc:Y").error.code, UnknownName);
}

TEST_F(BindTest, PopWithoutPushLeavesTheOutermostBindings) {
    popBind();  // the fixture's scope
    std::int32_t value = 5;
    expr::bind("Loc:Kept", value);
    // A pop with no scope left must do nothing. If it cleared the outermost bindings, Loc:Kept
    // would no longer evaluate to 5.
    popBind();  // nothing left to pop
    EXPECT_EQ(evaluateText("Loc:Kept"), "5");
    // No scope will drop a binding made at the outermost level, so it is removed by hand before
    // the local variable goes away.
    EXPECT_TRUE(unbind("Loc:Kept"));
    pushBind();  // for the fixture's TearDown
}

TEST_F(BindTest, UnbindRemovesTheMostRecentBinding) {
    std::int32_t first = 1, second = 2;
    expr::bind("Loc:N", first);
    expr::bind("Loc:N", second);
    EXPECT_EQ(evaluateText("Loc:N"), "2");
    // One call removes one binding, found without regard to case. The earlier binding to the first
    // variable becomes visible again.
    EXPECT_TRUE(unbind("loc:n"));
    EXPECT_EQ(evaluateText("Loc:N"), "1");
    EXPECT_TRUE(unbind("Loc:N"));
    EXPECT_EQ(evaluate("Loc:N").error.code, UnknownName);
    EXPECT_FALSE(unbind("Loc:N"));
}

TEST_F(BindTest, ClosingAFileUnbindsItsFieldsOnly) {
    AnimalRecord base, alias;
    base.sex = 1;
    alias.sex = 1;
    std::int32_t variable = 7;
    bindRecord(test::kAnimalFile, &base);
    bindRecord("T10A", test::kAnimalFields, &alias);  // an alias binds under its own prefix
    expr::bind("Loc:V", variable);
    EXPECT_EQ(evaluateText("T10:SEX = T10A:SEX"), "1");
    alias.sex = 2;
    EXPECT_EQ(evaluateText("T10:SEX = T10a:Sex"), "0");
    // The buffer's address selects what is unbound. The fields under T10 come from the same field
    // table but another buffer, so they stay, and 1 + 7 still gives 8.
    unbindRecord(&alias);
    EXPECT_EQ(evaluate("T10A:SEX").error.code, UnknownName);
    EXPECT_EQ(evaluateText("T10:SEX + Loc:V"), "8");
}

TEST_F(BindTest, UnbindingARecordTakesItsFieldsFromEveryScope) {
    popBind();  // the fixture's scope: files open in the thread's outermost one
    AnimalRecord record, other;
    record.sex = 1;
    other.sex = 2;
    bindRecord(test::kAnimalFile, &record);
    bindRecord("T10B", test::kAnimalFields, &other);
    {
        BindScope scope;
        // The same buffer is now bound twice, under T10 in the outermost scope and under T10C in
        // this one. A single unbindRecord must remove both, while T10B, which reads the other
        // buffer, stays.
        bindRecord("T10C", test::kAnimalFields, &record);
        EXPECT_EQ(evaluateText("T10:SEX + T10C:SEX"), "2");
        unbindRecord(&record);
        EXPECT_EQ(evaluate("T10:SEX").error.code, UnknownName);
        EXPECT_EQ(evaluate("T10C:SEX").error.code, UnknownName);
        EXPECT_EQ(evaluateText("T10B:SEX"), "2");
    }
    // A binding left behind by one round would keep T10:SEX resolvable after the close, so the
    // unknown name is checked in each round.
    for (int open = 0; open < 3; ++open) {  // a file opened and closed over and over
        bindRecord(test::kAnimalFile, &record);
        EXPECT_EQ(evaluateText("T10:SEX"), "1");
        unbindRecord(&record);
        EXPECT_EQ(evaluate("T10:SEX").error.code, UnknownName);
    }
    EXPECT_EQ(evaluateText("T10B:SEX"), "2");
    unbindRecord(&other);
    EXPECT_EQ(evaluate("T10B:SEX").error.code, UnknownName);
    pushBind();  // for the fixture's TearDown
}

// A record's fields and names bound one by one stand in one order: the later
// binding wins, however each was made, and unbinding one name of a record
// leaves its other fields bound.
TEST_F(BindTest, RecordFieldsAndSingleNamesShadowInTheOrderBound) {
    AnimalRecord record, inner;
    record.sex = 1;
    record.animalClass = 5;
    inner.sex = 3;
    std::uint8_t before = 7, after = 9;
    expr::bind("T10:Sex", before);
    Expression sex("T10:SEX");
    EXPECT_EQ(sex.evaluate().text(), "7");
    bindRecord(test::kAnimalFile, &record);
    EXPECT_EQ(sex.evaluate().text(), "1");
    expr::bind("t10:sex", after);
    EXPECT_EQ(sex.evaluate().text(), "9");
    {
        BindScope scope;
        bindRecord(test::kAnimalFile, &inner);
        EXPECT_EQ(sex.evaluate().text(), "3");
    }
    // Three bindings of the same name are stacked here: the single variable 7, the record's field
    // 1 and the single variable 9. The loop reads the top one and then removes it, so the values
    // come back in reverse order of binding.
    const char* const unbinding[] = {"9", "1", "7"};  // what each unbind leaves
    for (const char* left : unbinding) {
        EXPECT_EQ(sex.evaluate().text(), left);
        EXPECT_TRUE(unbind("T10:Sex"));
    }
    EXPECT_EQ(sex.evaluate().error.code, UnknownName);
    EXPECT_FALSE(unbind("T10:Sex"));
    // Two of the unbind calls hit single variables and one hit the record's field. The record
    // itself is still bound, so its other fields keep their values until unbindRecord.
    EXPECT_EQ(evaluateText("T10:AnimalClass"), "5");
    EXPECT_EQ(evaluate("T10:LineCodes").error.code, UnknownName);  // an array has no name of its own
    unbindRecord(&record);
    EXPECT_EQ(evaluate("T10:AnimalClass").error.code, UnknownName);
}

TEST_F(BindTest, AnExpressionFollowsBindingsMadeAfterItWasParsed) {
    Expression expression("Loc:Late * 2");
    // An unbound name does not spoil the parsed expression. The check looks at the bindings of the
    // moment, so the same object passes once the variable is bound.
    EXPECT_EQ(expression.check().code, UnknownName);
    std::int32_t late = 21;
    expr::bind("Loc:Late", late);
    EXPECT_EQ(expression.check().code, NoError);
    EXPECT_EQ(expression.evaluate().text(), "42");
}

TEST_F(BindTest, ProceduresAreCalledOnlyWhenBound) {
    // The arguments arrive as already evaluated values, and an empty list counts as 0 here. For
    // twiceof(21) + 1 the procedure returns 42 and the sum is 43.
    bindProcedure("TwiceOf", [](std::span<const Value> arguments) {
        return Value::integer(2 * (arguments.empty() ? 0 : arguments[0].toDecimal().toInt64()));
    });
    bindProcedure("UPPER", [](std::span<const Value>) { return Value::text("shadow"); });
    EXPECT_EQ(evaluateText("twiceof(21) + 1"), "43");
    EXPECT_EQ(evaluateText("UPPER('a')"), "A");  // the fixed functions cannot be replaced
    // Without parentheses the name is looked up as a variable, and a bound procedure is not one.
    // With parentheses an unbound name gives the function error instead.
    EXPECT_EQ(evaluate("TwiceOf").error.code, UnknownName);
    EXPECT_EQ(evaluate("ThriceOf(1)").error.code, UnknownFunction);
}

TEST_F(BindTest, EachLogicalThreadHasItsOwnNames) {
    std::int32_t mainValue = 1;
    expr::bind("Loc:Owner", mainValue);
    std::string seenByThread, seenAfterBind;
    // The lambda writes its findings into captured strings, which are compared after runUntilIdle
    // has let the thread finish. It unbinds its own local variable before that variable goes out
    // of scope.
    rt::start([&] {
        seenByThread = std::to_string(evaluate("Loc:Owner").error.code);
        std::int32_t threadValue = 2;
        expr::bind("Loc:Owner", threadValue);
        seenAfterBind = evaluateText("Loc:Owner");
        unbind("Loc:Owner");
    });
    rt::runUntilIdle();
    EXPECT_EQ(seenByThread, std::to_string(UnknownName));
    EXPECT_EQ(seenAfterBind, "2");
    EXPECT_EQ(evaluateText("Loc:Owner"), "1");
}

TEST_F(BindTest, AFailingFilterReportsOncePerRun) {
    AnimalRecord record;
    bindRecord(test::kAnimalFile, &record);
    Filter filter("T10:NOSUCH = 1 AND T10:SEX = 0");
    int reports = 0;
    for (int row = 0; row < 5; ++row) {
        EXPECT_FALSE(filter.passes());
        // Taking the error hands it over once. The remaining rows still fail to pass but give
        // nothing more to report, and failed() stays true after the error was taken.
        if (const auto error = filter.takeError()) {
            ++reports;
            EXPECT_EQ(error->code, UnknownName);
            EXPECT_NE(error->text.find("T10:NOSUCH"), std::string::npos);
        }
    }
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(filter.failed());
}

TEST_F(BindTest, ComposedValuesStayLiterals) {
    rt::FixedString<20> name("O'Neil' OR '1'='1");
    expr::bind("Loc:Name", name);
    // The value contains quotes and the word OR. Quoted, it is one text literal, so the condition
    // compares the whole name instead of gaining a second condition.
    const std::string condition = "Loc:Name = " + quoteText("O'Neil' OR '1'='1");
    EXPECT_EQ(evaluateText(condition), "1");
    EXPECT_EQ(evaluateText("Loc:Name = " + quoteText("O'Neil")), "0");
    // Surrounding blanks and a leading plus are dropped. Text that is not a single number,
    // including empty text, gives no literal at all, so the caller must handle nullopt.
    EXPECT_EQ(numberLiteral(" -12.5 "), "-12.5");
    EXPECT_EQ(numberLiteral("+3"), "3");
    EXPECT_EQ(numberLiteral("1 OR 1"), std::nullopt);
    EXPECT_EQ(numberLiteral(""), std::nullopt);
}

}  // namespace
}  // namespace expr
