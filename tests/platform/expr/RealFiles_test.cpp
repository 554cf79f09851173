// The binding hook over the system's own file declarations: every field of
// every file binds and evaluates, and the list filters and the conditions the
// selection editor composes select the right animals from the animal file's
// buffer (and its sire alias beside it).
#include <gtest/gtest.h>

#include "dictionary/Dictionary.h"
#include "dictionary/QueryConditions.h"
#include "platform/expr/Bind.h"
#include "platform/expr/Expression.h"

namespace expr {
namespace {

// Names are tied to the file's live buffer, not to a snapshot: the tests below write to the buffer
// after binding and expect the next evaluation to see the new values.
void bindFile(const dict::FileInfo& file) {
    bindRecord(*file.declaration, file.buffer());
}

// The first loop binds every file before the second evaluates anything, so each field is read with
// all the other files bound beside it.
TEST(RealFilesTest, EveryFieldOfEveryFileEvaluatesOnceItsFileIsBound) {
    BindScope scope;
    for (const dict::FileInfo& file : dict::files()) bindFile(file);
    int evaluated = 0;
    for (const dict::FileInfo& file : dict::files()) {
        for (const storage::FieldDeclaration& field : file.declaration->fields) {
            // Only single values inside the record are evaluated by plain name. An array of one
            // element also has a count of 1, so the test on dims[0] is needed to leave it out.
            if (!storage::inRecord(field) || storage::elementCount(field) != 1 || field.dims[0] != 0)
                continue;
            // The name is put together from the file's own prefix and the part of the label from
            // the colon on, so an alias gets its own names: prefix C10S with label "C10:NAME"
            // gives "C10S:NAME". A label without a colon would make substr throw.
            std::string label(file.prefix());
            label += field.label.substr(field.label.find(':'));
            const Result result = evaluate(label);
            EXPECT_TRUE(result.ok()) << label << ": " << result.error.text;
            ++evaluated;
        }
    }
    // Guards against an empty pass: with no files listed, or a skip condition that drops too much,
    // the loops above would succeed without testing anything.
    EXPECT_GT(evaluated, 2000);
}

// Binds the animal file and its sire alias in a binding level of their own for each test. The
// buffers belong to the dictionary and SetUp does not clear them, so a test must set every field
// its conditions read.
class AnimalFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pushBind();
        animals = dict::findFile("ZTC10");
        sires = dict::findFile("C10S");
        // Stops before the null pointers would be dereferenced below. GoogleTest still runs
        // TearDown after a fatal failure here, so the pushBind above stays paired with its
        // popBind.
        ASSERT_TRUE(animals && sires);
        bindFile(*animals);
        bindFile(*sires);
    }
    void TearDown() override { popBind(); }

    // Both accessors use the same record type because the alias has the animal file's layout; only
    // the buffer differs.
    dict::ZTC10Record& animal() { return *static_cast<dict::ZTC10Record*>(animals->buffer()); }
    dict::ZTC10Record& sire() { return *static_cast<dict::ZTC10Record*>(sires->buffer()); }

    const dict::FileInfo* animals = nullptr;
    const dict::FileInfo* sires = nullptr;
};

// Each filter is built once and asked again for every row, so the rows also show that a filter
// rereads the buffer on each call.
TEST_F(AnimalFileTest, ListFiltersSelectFromTheBuffer) {
    // The ~ negates the whole comparison, not the field: status 1 passes because 1 = 9 is false.
    // In the third row class 101 fails, as the bound is exclusive.
    Filter inHerd("(~C10:BreedingStatus = 9 AND C10:AnimalClass < 101)");
    // A bare field counts as true when it is not zero: the second row has mark "1" but calving
    // date 0, so it is rejected.
    Filter marked("C10:MarkRecord = 1 AND C10:ExpectedCalvingDate");
    const struct {
        std::uint16_t status, animalClass;
        const char* mark;
        std::int32_t calving;
        bool inHerd, marked;
    } rows[] = {
        {1, 100, "1", 80000, true, true},
        {9, 100, "1", 0, false, false},
        {3, 101, "2", 80000, false, false},
        {0, 5, " ", 80000, true, false},
    };
    for (const auto& row : rows) {
        animal().BREEDINGSTATUS = row.status;
        animal().ANIMALCLASS = row.animalClass;
        animal().MARKRECORD = row.mark;
        animal().EXPECTEDCALVINGDATE = row.calving;
        EXPECT_EQ(inHerd.passes(), row.inHerd) << row.status << " " << row.animalClass;
        EXPECT_EQ(marked.passes(), row.marked) << row.mark << " " << row.calving;
    }
    // A rejected row and a filter that failed to evaluate could both show up as false, so errors
    // are checked separately.
    EXPECT_FALSE(inHerd.failed() || marked.failed());
}

TEST_F(AnimalFileTest, AnAliasIsReadFromItsOwnBuffer) {
    animal().SIRENUMBER = 42;
    sire().ANIMALNUMBER = 42;
    sire().NAME = "Kraal Bull";
    animal().NAME = "Daisy";
    EXPECT_EQ(evaluateText("C10:SireNumber = C10S:AnimalNumber AND UPPER(C10S:Name) = 'KRAAL BULL'"), "1");
    // Gives "1" if both names were read from one buffer; the lower-case prefix also shows that
    // names ignore case.
    EXPECT_EQ(evaluateText("c10s:name = C10:NAME"), "0");
}

TEST_F(AnimalFileTest, ComposedConditionsSelectWhatTheUserAskedFor) {
    animal().NAME = "O'Neil Krul Bull";
    animal().SEX = 1;
    animal().DATEOFBIRTH = 80000;
    const struct {
        const char* field;
        char type;
        const char* op;
        const char* value;
        const char* expected;
    } cases[] = {
        {"C10:NAME", 'C', "Contains", "bull", "1"},
        {"C10:NAME", 'C', "Bevat", "koei", "0"},
        {"C10:NAME", 'C', "Contains", "o'neil", "1"},  // the quote stays inside the literal
        {"C10:NAME", 'C', "=", "o'neil krul bull", "1"},
        {"C10:NAME", 'C', "Begins", "O'N", "1"},
        {"C10:NAME", 'C', "Begins", "o'neil k", "1"},  // the stored name's case does not count
        {"C10:NAME", 'C', "<>", "x' OR '1'='1", "1"},
        {"C10:SEX", 'N', ">=", "1", "1"},
        {"C10:SEX", 'N', "<", "1", "0"},
        {"C10:DATEOFBIRTH", 'D', "=", "80000", "1"},
        {"C10:DATEOFBIRTH", 'D', "<", "99999999999999999999999999999999999999",
         "1"},  // the longest number a query takes
    };
    // Each case goes the whole way from the user's choices through the composed text to its value,
    // so a quoting error shows up as a failed evaluation or a wrong answer.
    for (const auto& c : cases) {
        const auto condition = dict::conditionSyntax(c.field, c.type, c.op, c.value);
        ASSERT_TRUE(condition) << c.op << " " << c.value;
        const Result result = evaluate(*condition);
        EXPECT_TRUE(result.ok()) << *condition << ": " << result.error.text;
        EXPECT_EQ(result.text(), c.expected) << *condition;
    }
}

}  // namespace
}  // namespace expr
