// The relation manager's rules where the linking field does not lead the
// child's key, so the children are not found by positioning on the key: a
// change or delete of the parent reaches exactly the children that hold its
// old value (under the child key's own case rule), whatever their order, and
// leaves every other record as it was.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "tests/support/DataSetFolderTest.h"
#include "tests/support/FixedText.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/classlib/FileManager.h"
#include "platform/classlib/RelationManager.h"
#include "platform/runtime/Text.h"
#include "platform/storage/KeyedFile.h"

namespace {

using storage::FieldDeclaration;
using storage::FieldType;
using storage::KeyComponent;
using storage::KeyDeclaration;
namespace kf = storage::key_flags;
using classlib::Rule;

#pragma pack(push, 1)
// Packed, so the members sit at the offsets parentFields declares (0 and 4) and sizeof is the
// record length. A member added or moved here needs the same change in that table.
struct Parent {
    char code[4];
    std::uint32_t number;
};
// Packed to 18 bytes: 4 + 4 + 4 + 6. With default alignment sizeof would round up to 20 and no
// longer end where CH:NAME ends, at 12 + 6.
struct Child {
    std::uint32_t id;
    char code[4];
    std::uint32_t number;
    char name[6];
};
#pragma pack(pop)

constexpr FieldDeclaration parentFields[] = {
    {.label = "PA:CODE", .type = FieldType::String, .offset = 0, .size = 4},
    {.label = "PA:NUMBER", .type = FieldType::ULong, .offset = 4, .size = 4},
};
// The first value is an index into the field array, the second whether the component runs from
// high to low.
constexpr KeyComponent parentByCode[] = {{0, false}};
constexpr KeyComponent parentByNumber[] = {{1, false}};
// A key's position here is its number: parentOnFile fetches by key 0, the code key.
constexpr KeyDeclaration parentKeys[] = {
    {.label = "PA:CODEKEY", .flags = kf::primary | kf::noCase, .components = parentByCode},
    {.label = "PA:NUMBERKEY", .flags = kf::unique, .components = parentByNumber},
};
constexpr storage::FileDeclaration parents = {.label = "ZTPA",
                                              .prefix = "PA",
                                              .physicalName = "ZtParent",
                                              .flags = storage::file_flags::create,
                                              .recordLength = sizeof(Parent),
                                              .fields = parentFields,
                                              .keys = parentKeys};

// The order matters as well as the offsets: key components and the tests' LinkFields name these
// fields by position.
constexpr FieldDeclaration childFields[] = {
    {.label = "CH:ID", .type = FieldType::ULong, .offset = 0, .size = 4},
    {.label = "CH:CODE", .type = FieldType::String, .offset = 4, .size = 4},
    {.label = "CH:NUMBER", .type = FieldType::ULong, .offset = 8, .size = 4},
    {.label = "CH:NAME", .type = FieldType::String, .offset = 12, .size = 6},
};
constexpr KeyComponent childById[] = {{0, false}};
// Name first, code second: the key holds the linking field, yet a code alone gives no place to
// position on.
constexpr KeyComponent childByNameCode[] = {{3, false}, {1, false}};
constexpr int byId = 0, byNameCode = 1;  // the link never leads either key
// Besides their order, the keys differ in case rule: under the first "p1" is not "P1", under the
// second, being noCase, it is. IDs are numbered by the file, so the setup never sets one.
constexpr KeyDeclaration childKeys[] = {
    {.label = "CH:IDKEY", .flags = kf::primary | kf::autoNumber, .components = childById},
    {.label = "CH:NAMECODEKEY", .flags = kf::noCase, .components = childByNameCode},
};
constexpr storage::FileDeclaration children = {.label = "ZTCH",
                                               .prefix = "CH",
                                               .physicalName = "ZtChild",
                                               .flags = storage::file_flags::create,
                                               .recordLength = sizeof(Child),
                                               .fields = childFields,
                                               .keys = childKeys};

using testsupport::setText;
using testsupport::text;

// The two fields a relation may link on. Whole maps of these are compared, so a change to either
// field of a child shows up.
struct Row {
    std::string code;
    std::uint32_t number;
    bool operator==(const Row&) const = default;
};

// Forty children, more than one read-ahead batch, their codes and numbers
// mixed so the ones that match lie between ones that do not: "p1" differs
// from "P1" only in case, "P10" only by a character more.
const char* const codes[] = {"P1", "P2", "p1", "P10"};
// Three numbers against four codes: the pairs repeat only after twelve children, so a code comes
// with different numbers. 70 begins with the digit of 7, to catch a comparison by leading text.
const std::uint32_t numbers[] = {7, 8, 70};
constexpr int childCount = 40;

class RelationRulesTest : public testsupport::DataSetFolderTest {
  protected:
    // Also called by hand for each case of the first test, so it must build everything anew: one
    // parent, P1/7, and forty children. The relations themselves are left to the tests.
    void SetUp() override {
        DataSetFolderTest::SetUp();
        parentFile.Init(&parents, &parent, "ZtParent", &errors);
        childFile.Init(&children, &child, "ZtChild", &errors);
        parentRelate.Init(parentFile);
        childRelate.Init(childFile);
        parentFile.ClearBuffer();
        setText(parent.code, 4, "P1");
        parent.number = 7;
        ASSERT_EQ(parentFile.Insert(), 0);
        ASSERT_EQ(childFile.UseFile(), 0);
        childFile.File()->stream();
        for (int i = 0; i < childCount; ++i) {
            // Priming comes before the fields are filled, so that it cannot undo the values set
            // for this child.
            childFile.PrimeRecord();
            setText(child.code, 4, codes[i % 4]);
            child.number = numbers[i % 3];
            char name[8];
            // The first child is N40 and the last N01, so walking by name meets the children in
            // the opposite order to walking by ID.
            std::snprintf(name, sizeof name, "N%02d", childCount - i);  // the name order runs backwards
            setText(child.name, 6, name);
            ASSERT_EQ(childFile.Insert(), 0);
        }
        ASSERT_EQ(childFile.File()->flush(), 0);
    }
    // Undoes SetUp from the top down: the relation managers were initialised on the file managers,
    // so they are killed before them, and the base fixture goes last.
    void TearDown() override {
        parentRelate.Kill();
        childRelate.Kill();
        parentFile.Kill();
        childFile.Kill();
        DataSetFolderTest::TearDown();
    }

    // Walks the file in ID order through the shared child buffer, whose contents are lost. Keying
    // by ID lets a test pair a child's state before and after a change, even when some are
    // deleted.
    std::map<std::uint32_t, Row> childRows() {
        std::map<std::uint32_t, Row> rows;
        childFile.SetOrder(byId);
        while (childFile.TryNext() == 0) rows[child.id] = {text(child.code, 4), child.number};
        return rows;
    }
    // More than a check: on success the record is left in the parent buffer, ready for Save,
    // Update or Delete. Unsaved changes in that buffer are lost.
    bool parentOnFile(std::string_view code) {
        parentFile.ClearBuffer();
        setText(parent.code, 4, code);
        return parentFile.Fetch(0) == 0;
    }

    // The managers are given the addresses of the error class and buffers, so these are declared
    // first and therefore destroyed last.
    rt::ErrorClass errors;
    Parent parent{};
    Child child{};
    classlib::FileManager parentFile, childFile;
    classlib::RelationManager parentRelate, childRelate;
};

TEST_F(RelationRulesTest, ARuleReachesExactlyTheChildrenHoldingTheOldValue) {
    struct Case {
        const char* what;
        bool byNumber;  // the link: the number, else the code
        // Also decides the case rule by which a child's code matches.
        int childKey;
        Rule rule;
        // Puts the rule in the delete slot of AddRelation instead of the update slot.
        bool forDelete;
        // Set for the Restrict cases: the write must fail and change nothing.
        bool refused;
    };
    const Case cases[] = {
        {"code, case-sensitive key: cascade", false, byId, Rule::Cascade, false, false},
        {"code, case-sensitive key: clear", false, byId, Rule::Clear, false, false},
        {"code, case-sensitive key: restrict", false, byId, Rule::Restrict, false, true},
        {"code, case-sensitive key: cascading delete", false, byId, Rule::Cascade, true, false},
        {"code, case-sensitive key: restricted delete", false, byId, Rule::Restrict, true, true},
        {"code, case-insensitive key: cascade", false, byNameCode, Rule::Cascade, false, false},
        {"code, case-insensitive key: clear", false, byNameCode, Rule::Clear, false, false},
        {"code, case-insensitive key: cascading delete", false, byNameCode, Rule::Cascade, true, false},
        {"number: cascade", true, byId, Rule::Cascade, false, false},
        {"number: clear", true, byId, Rule::Clear, false, false},
        {"number: restrict", true, byId, Rule::Restrict, false, true},
        {"number: cascading delete", true, byId, Rule::Cascade, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already run SetUp, so the first pass tears that down too. Every case
        // thus starts from fresh files without the previous relation, and the framework's own
        // TearDown ends the last one.
        TearDown();
        SetUp();
        host.clear();
        const Rule none = Rule::None;
        // The rule for updates comes first, then the one for deletes; the one not under test stays
        // None. LinkFields pairs a parent field with a child field: {1, 2} is PA:NUMBER to
        // CH:NUMBER, {0, 1} is PA:CODE to CH:CODE.
        parentRelate.AddRelation(childRelate, c.forDelete ? none : c.rule, c.forDelete ? c.rule : none, c.childKey,
                                 {c.byNumber ? classlib::LinkFields{1, 2} : classlib::LinkFields{0, 1}});
        childRelate.AddRelation(parentRelate);
        const std::map<std::uint32_t, Row> before = childRows();
        // Whether a child holds the parent's value, as its key compares it.
        auto holdsOld = [&](const Row& r) {
            if (c.byNumber) return r.number == 7u;
            // "p1" counts under the name-code key and not under the ID key; "P10" counts under
            // neither.
            return c.childKey == byNameCode ? rt::upper(r.code) == "P1" : r.code == "P1";
        };

        ASSERT_TRUE(parentOnFile("P1"));
        int rc;
        if (c.forDelete) {
            rc = parentRelate.Delete(false);
        } else {
            // Must stand between the fetch and the change: the old linking value is what finds the
            // children, and the next lines overwrite it in the buffer.
            parentRelate.Save();
            if (c.byNumber)
                parent.number = 9;
            else
                setText(parent.code, 4, "P9");
            rc = parentRelate.Update();
        }

        const std::map<std::uint32_t, Row> after = childRows();
        if (c.refused) {
            EXPECT_NE(rc, 0);
            // Comparing the whole list also proves that a single message was shown.
            EXPECT_EQ(captions(), std::vector<std::string>{c.forDelete ? "Referential Integrity Delete Error"
                                                                      : "Referential Integrity Update Error"});
            EXPECT_EQ(after, before);
            EXPECT_TRUE(parentOnFile("P1"));
            continue;
        }
        ASSERT_EQ(rc, 0);
        EXPECT_TRUE(captions().empty());
        // With forty children the count is 10 for the code with case, 20 without case and 14 for
        // the number.
        int reached = 0;
        // Goes through the earlier rows, since a deleted child would be missing from the later
        // ones.
        for (const auto& [id, old] : before) {
            SCOPED_TRACE("child " + std::to_string(id) + " " + old.code + "/" + std::to_string(old.number));
            const auto found = after.find(id);
            if (!holdsOld(old)) {
                ASSERT_NE(found, after.end());
                EXPECT_EQ(found->second, old);
                continue;
            }
            ++reached;
            if (c.forDelete) {
                EXPECT_EQ(found, after.end());
                continue;
            }
            ASSERT_NE(found, after.end());
            // Starts from the old row so that the other field must survive: cascading the code
            // turns P1/8 into P9/8, clearing it gives a blank code and 8.
            Row expected = old;
            if (c.byNumber)
                expected.number = c.rule == Rule::Clear ? 0 : 9;
            else
                expected.code = c.rule == Rule::Clear ? "" : "P9";
            EXPECT_EQ(found->second, expected);
        }
        EXPECT_GT(reached, 4);  // the case reached matching children beyond the first read-ahead batch
        // Looks the parent up under the code it should now have: P9 after a code change, P1 after
        // a number change. After a delete P1 must not be found.
        EXPECT_EQ(parentOnFile(c.forDelete ? "P1" : (c.byNumber ? "P1" : "P9")), !c.forDelete);
    }
}

// A write takes into its transaction only the files its rules change: while
// another program holds the child file for writing, a change that leaves the
// linking value as it was goes through, and one that would cascade into the
// child is refused whole until the child is free again.
TEST_F(RelationRulesTest, AWriteEnlistsOnlyTheFilesItsRulesChange) {
    parentRelate.AddRelation(childRelate, Rule::Cascade, Rule::Cascade, byId, {classlib::LinkFields{0, 1}});
    childRelate.AddRelation(parentRelate);
    // Keeps short the wait for the child file that is held below, so the refused update returns
    // soon.
    parentRelate.lockWait = std::chrono::milliseconds(100);
    const std::map<std::uint32_t, Row> before = childRows();
    // SQLite opens a private temporary database for an empty path, and a lock on that would hold
    // up nobody.
    ASSERT_FALSE(childFile.File()->databasePath().empty());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(childFile.File()->databasePath().c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once, without a write of its own; reading the file remains
    // possible.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    ASSERT_TRUE(parentOnFile("P1"));
    parentRelate.Save();
    parent.number = 11;  // not a linking field
    // Can succeed under the lock only if the child's database is left out of the transaction.
    EXPECT_EQ(parentRelate.Update(), 0);
    EXPECT_TRUE(captions().empty());

    ASSERT_TRUE(parentOnFile("P1"));
    EXPECT_EQ(parent.number, 11u);
    parentRelate.Save();
    setText(parent.code, 4, "P9");
    EXPECT_NE(parentRelate.Update(), 0);
    EXPECT_FALSE(captions().empty());
    // The parent's own change must not remain when the cascade fails: the record is still found
    // under its old code.
    EXPECT_TRUE(parentOnFile("P1"));

    // Frees the child file without having written to it, so the comparison that follows tests the
    // refused update alone.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(childRows(), before);

    // Fetches afresh, then repeats the very change that was refused, to show that the lock was the
    // sole obstacle.
    ASSERT_TRUE(parentOnFile("P1"));
    parentRelate.Save();
    setText(parent.code, 4, "P9");
    ASSERT_EQ(parentRelate.Update(), 0);
    EXPECT_TRUE(parentOnFile("P9"));
    int cascaded = 0;
    for (const auto& [id, row] : childRows()) {
        EXPECT_NE(row.code, "P1");
        // The link uses the ID key, so "p1" children are not expected to change. at() would throw
        // on an ID that was not there before.
        if (before.at(id).code == "P1") {
            EXPECT_EQ(row.code, "P9");
            ++cascaded;
        }
    }
    // Without this the loop would also pass if no child had held P1.
    EXPECT_GT(cascaded, 0);
}

}  // namespace
