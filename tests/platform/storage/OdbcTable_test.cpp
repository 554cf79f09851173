// The handheld recorder's tables through unixODBC and a private SQLite ODBC
// data source named "Tarvello", set up in a temporary folder.
#include "platform/storage/OdbcTable.h"

#include <memory>

#include "tests/platform/storage/Fixture.h"
#include "tests/support/OdbcSource.h"

namespace {

using namespace fixture;
using storage::OdbcTable;

// Each size counts the closing NUL, so 11 and 51 bytes hold the 10 and 50 characters of the
// columns made in SetUp. Desc starts at 11, right after Code, and 11 + 51 gives the record length
// of 62.
constexpr FieldDeclaration rearFields[] = {
    {.label = "RSC:CODE", .name = "Code", .type = FieldType::CString, .offset = 0, .size = 11},
    {.label = "RSC:DESC", .name = "Desc", .type = FieldType::CString, .offset = 11, .size = 51},
};
constexpr KeyComponent rearCode[] = {{0, false}};
// SetUp makes no index for this key, yet open() succeeds with it marked optional, and set(0) can
// still read in Code order.
constexpr KeyDeclaration rearKeys[] = {
    {.label = "RSC:PRIMARYKEY", .flags = kf::optional | kf::noCase, .components = rearCode}};
constexpr storage::FileDeclaration rearStatus = {.label = "PZ_REARSTATUSCODES", .prefix = "RSC",
                                                 .physicalName = "PZ_RearStatusCodes", .driver = storage::Driver::Odbc,
                                                 .owner = "Tarvello", .recordLength = 62, .fields = rearFields,
                                                 .keys = rearKeys};

constexpr FieldDeclaration idFields[] = {
    {.label = "PZI:IDNR", .name = "IdNr", .type = FieldType::CString, .offset = 0, .size = 8},
    {.label = "PZI:NAME", .name = "Name", .type = FieldType::CString, .offset = 8, .size = 26},
};
constexpr KeyComponent idNr[] = {{0, false}};
// externalName matches the index that SetUp creates, dot included. The index is unique, so a
// repeated IdNr is refused.
constexpr KeyDeclaration idKeys[] = {
    {.label = "PZI:COWNR", .externalName = "DZ_id.CowNr", .flags = kf::unique, .components = idNr}};
constexpr storage::FileDeclaration animalsOnRecorder = {
    .label = "PZ_ID", .prefix = "PZI", .physicalName = "PZ_id", .driver = storage::Driver::Odbc, .owner = "Tarvello",
    .recordLength = 34, .fields = idFields, .keys = idKeys};

class OdbcTableTest : public TempFolder {
protected:
    void SetUp() override {
        TempFolder::SetUp();
        // The base fixture must run first because the data source is set up in folder(). Desc is
        // quoted in the SQL because it is a keyword there, and the dotted index name needs quotes
        // to be read as one name.
        source_ = std::make_unique<testsupport::OdbcSource>(folder(), "Tarvello",
                                                            "CREATE TABLE PZ_RearStatusCodes (Code VARCHAR(10), \"Desc\" VARCHAR(50));"
                                                            "CREATE TABLE PZ_id (IdNr VARCHAR(7), Name VARCHAR(25));"
                                                            "CREATE UNIQUE INDEX \"DZ_id.CowNr\" ON PZ_id (IdNr);");
    }
    void TearDown() override {
        // The data source is released before the base fixture tears down the folder it was set up
        // in.
        source_.reset();
        TempFolder::TearDown();
    }
    std::unique_ptr<testsupport::OdbcSource> source_;
    static void setCString(OdbcTable& t, const FieldDeclaration& f, std::string_view text) {
        // memcpy adds no NUL, so the zeros written first end a shorter text and wipe what a longer
        // earlier value left behind.
        std::memset(t.record() + f.offset, 0, f.size);
        std::memcpy(t.record() + f.offset, text.data(), std::min<std::size_t>(text.size(), f.size));  // may fill the NUL: the driver cuts
    }
    static std::string cString(OdbcTable& t, const FieldDeclaration& f) {
        // The length is bounded by the field size, so a field filled without a NUL is not read
        // past its end.
        return std::string(reinterpret_cast<const char*>(t.record() + f.offset),
                           strnlen(reinterpret_cast<const char*>(t.record() + f.offset), f.size));
    }
};

TEST_F(OdbcTableTest, EmptyFillAndReadBackInATransaction) {
    OdbcTable t(rearStatus);
    ASSERT_EQ(t.open(), 0) << t.sourceMessage();
    // logout() opens the transaction that commit() ends below; the delete and the four adds all
    // fall inside it.
    ASSERT_EQ(t.logout(), 0);
    ASSERT_EQ(t.empty(), 0);  // an empty table: nothing to delete is success
    const std::string longText(80, 'x');
    const std::pair<const char*, std::string> rows[] = {
        {"B", "Creep fed"}, {"A", "Caf\xE9"}, {"C", longText}, {"x'); DROP TABLE PZ_id; --", "bound, not run"}};
    for (const auto& [code, desc] : rows) {
        t.clearRecord();
        setCString(t, rearFields[0], code);
        setCString(t, rearFields[1], desc);
        ASSERT_EQ(t.add(), 0) << t.sourceMessage();
    }
    ASSERT_EQ(t.commit(), 0);
    EXPECT_EQ(t.records(), 4);

    std::vector<std::pair<std::string, std::string>> read;
    t.set();
    while (t.next() == 0) read.emplace_back(cString(t, rearFields[0]), cString(t, rearFields[1]));
    EXPECT_EQ(t.error(), storage::NoRecord);
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read[0], std::make_pair(std::string("B"), std::string("Creep fed")));  // the table's own order
    EXPECT_EQ(read[1].second, "Caf\xE9");
    EXPECT_EQ(read[2].second, std::string(50, 'x'));  // 51 bytes hold 50 characters
    // The first 10 characters end in a blank, which is dropped, so 9 remain.
    EXPECT_EQ(read[3].first, "x'); DROP");            // cut to 10, clipped; stored as text, never run

    // Key 0 sorts by Code, so A comes first although B was added before it.
    t.set(0);
    ASSERT_EQ(t.next(), 0);
    EXPECT_EQ(cString(t, rearFields[0]), "A");

    OdbcTable ids(animalsOnRecorder);
    ASSERT_EQ(ids.open(), 0);  // still there
}

TEST_F(OdbcTableTest, DuplicateKeyAndRollback) {
    OdbcTable t(animalsOnRecorder);
    ASSERT_EQ(t.open(), 0);
    setCString(t, idFields[0], "1234567");
    // This row is added before logout(), so the rollback leaves it in place. The 7654321 row
    // belongs to the transaction and is undone, which gives the count of 1.
    ASSERT_EQ(t.add(), 0);
    ASSERT_EQ(t.logout(), 0);
    setCString(t, idFields[0], "7654321");
    ASSERT_EQ(t.add(), 0);
    setCString(t, idFields[0], "1234567");
    EXPECT_EQ(t.add(), storage::DuplicateKey);
    ASSERT_EQ(t.rollback(), 0);
    EXPECT_EQ(t.records(), 1);
}

TEST_F(OdbcTableTest, MissingTablesColumnsAndSources) {
    constexpr storage::FileDeclaration missingTable = {
        .label = "PZ_HEAT", .prefix = "PZI", .physicalName = "PZ_heat", .driver = storage::Driver::Odbc,
        .owner = "Tarvello", .recordLength = 34, .fields = idFields};
    OdbcTable heat(missingTable);
    EXPECT_EQ(heat.open(), storage::FileNotFound);

    // The array is static because a constexpr declaration can refer only to an object with static
    // storage.
    static constexpr FieldDeclaration otherColumn[] = {
        {.label = "PZI:TAG", .name = "Tag", .type = FieldType::CString, .offset = 0, .size = 16}};
    constexpr storage::FileDeclaration wrongColumns = {
        .label = "PZ_ID", .prefix = "PZI", .physicalName = "PZ_id", .driver = storage::Driver::Odbc,
        .owner = "Tarvello", .recordLength = 16, .fields = otherColumn};
    OdbcTable tag(wrongColumns);
    // The table exists but has no Tag column, and that gives a different code from a missing
    // table.
    EXPECT_EQ(tag.open(), storage::InvalidStructure);

    // The copy differs just in its owner, so the unknown data source name is what makes open()
    // fail. The test accepts any nonzero code.
    storage::FileDeclaration noSource = animalsOnRecorder;
    noSource.owner = "Nowhere";
    OdbcTable none(noSource);
    EXPECT_NE(none.open(), 0);
}

}  // namespace
