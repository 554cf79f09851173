// The file and relation managers over small declarations of their own: the
// physical open's steps with their messages, a record changed by another
// station, a delete that fails and is asked again, and a transaction whose
// lock wait runs out.
#include <gtest/gtest.h>

#include "tests/support/DataSetFolderTest.h"
#include "tests/support/FixedText.h"
#include "tests/support/OdbcSource.h"

#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "platform/classlib/FileManager.h"
#include "platform/classlib/RelationManager.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Program.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"

namespace {

using storage::FieldDeclaration;
using storage::FieldType;
using storage::KeyComponent;
using storage::KeyDeclaration;
namespace kf = storage::key_flags;

#pragma pack(push, 1)
struct Herd {
    char code[4];
    char name[20];
};
struct Cow {
    std::uint32_t number;
    char herd[4];
    char name[20];
};
#pragma pack(pop)

constexpr FieldDeclaration herdFields[] = {
    {.label = "HD:CODE", .type = FieldType::String, .offset = 0, .size = 4},
    {.label = "HD:NAME", .type = FieldType::String, .offset = 4, .size = 20},
};
constexpr KeyComponent herdByCode[] = {{0, false}};
constexpr KeyComponent herdByName[] = {{1, false}};
constexpr KeyDeclaration herdKeysMore[] = {
    {.label = "HD:CODEKEY",
     .description = "Primary Key",
     .flags = kf::primary | kf::noCase,
     .components = herdByCode},
    {.label = "HD:NAMEKEY", .flags = kf::noCase, .components = herdByName},
};
constexpr std::span<const KeyDeclaration> herdKeys = std::span(herdKeysMore).first(1);
constexpr storage::FileDeclaration herdFile(std::uint16_t flags, std::span<const KeyDeclaration> keys) {
    return {.label = "ZTHD",
            .prefix = "HD",
            .physicalName = "ZtHerd",
            .flags = flags,
            .recordLength = 24,
            .fields = herdFields,
            .keys = keys};
}
constexpr storage::FileDeclaration herds = herdFile(storage::file_flags::create, herdKeys);
constexpr storage::FileDeclaration herdsNoCreate = herdFile(0, herdKeys);
constexpr storage::FileDeclaration herdsMoreKeys = herdFile(storage::file_flags::create, herdKeysMore);

constexpr FieldDeclaration cowFields[] = {
    {.label = "CW:NUMBER", .type = FieldType::ULong, .offset = 0, .size = 4},
    {.label = "CW:HERD", .type = FieldType::String, .offset = 4, .size = 4},
    {.label = "CW:NAME", .type = FieldType::String, .offset = 8, .size = 20},
};
constexpr KeyComponent cowByNumber[] = {{0, false}};
constexpr KeyComponent cowByHerd[] = {{1, false}, {0, false}};
constexpr KeyDeclaration cowKeys[] = {
    {.label = "CW:NUMBERKEY",
     .description = "Primary Key",
     .flags = kf::primary | kf::autoNumber,
     .components = cowByNumber},
    {.label = "CW:HERDKEY", .flags = kf::noCase, .components = cowByHerd},
};
constexpr storage::FileDeclaration cows = {.label = "ZTCW",
                                           .prefix = "CW",
                                           .physicalName = "ZtCow",
                                           .flags = storage::file_flags::create,
                                           .recordLength = 28,
                                           .fields = cowFields,
                                           .keys = cowKeys};
// Same name, another layout.
constexpr storage::FileDeclaration cowsAsHerds = {.label = "ZTCW",
                                                  .prefix = "CW",
                                                  .physicalName = "ZtCow",
                                                  .recordLength = 24,
                                                  .fields = herdFields,
                                                  .keys = herdKeys};

using testsupport::setText;
using testsupport::text;

class FileManagerTest : public testsupport::DataSetFolderTest {
  protected:
    void addHerd(classlib::FileManager& m, Herd& h, const char* code) {
        m.ClearBuffer();
        setText(h.code, 4, code);
        ASSERT_EQ(m.Insert(), 0);
    }

    rt::ErrorClass errors;
};

TEST_F(FileManagerTest, PhysicalOpenStepsAndTheirMessages) {
    struct Case {
        const char* what;
        const storage::FileDeclaration* prepare;  // the file as it is on disk beforehand (null: none)
        const storage::FileDeclaration* opened;
        int result;
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases = {
        {"missing, created", nullptr, &herds, 0, {}},
        {"missing, not to be created", nullptr, &herdsNoCreate, 3, {"File Access Error"}},
        {"keys changed: rebuilt", &herds, &herdsMoreKeys, 0, {"Invalid Key"}},
        {"another layout", &cows, &cowsAsHerds, 3, {"Invalid File"}},
    };
    for (const Case& c : cases) {
        host.clear();
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) std::filesystem::remove(entry);
        if (c.prepare) {
            storage::KeyedFile f(*c.prepare);
            ASSERT_EQ(f.create(), 0);
        }
        Herd buffer{};
        classlib::FileManager m;
        m.Init(c.opened, &buffer, "ZtHerd", &errors);
        EXPECT_EQ(m.UseFile(), c.result) << c.what;
        EXPECT_EQ(captions(), c.messages) << c.what;
        EXPECT_EQ(m.File()->isOpen(), c.result == 0) << c.what;
        m.Kill();
    }
    EXPECT_EQ(ends, 2);  // the fatal errors end the program
    EXPECT_NE(host.shown().back().box.text.find("ZtCow has an invalid File structure."), std::string::npos);
}

TEST_F(FileManagerTest, WriteDeniedOpensReadOnlyAfterSayingSo) {
    storage::KeyedFile other(herds);
    ASSERT_EQ(other.create(), 0);
    ASSERT_EQ(other.open(storage::open_mode::readOnly | storage::open_mode::denyWrite), 0);
    Herd buffer{};
    classlib::FileManager m;
    m.Init(&herds, &buffer, "ZtHerd", &errors);
    m.lockRecoverSeconds = 0;
    EXPECT_EQ(m.UseFile(), 0);
    ASSERT_EQ(captions(), std::vector<std::string>{"Access Denied"});
    EXPECT_EQ(host.shown()[0].box.text, "Could not get write access to ZtHerd so trying read-only.");
    setText(buffer.code, 4, "H1");
    EXPECT_EQ(m.Insert(), 5);
    EXPECT_EQ(captions().back(), "Record Insert Error");
    m.Kill();
    other.close();
}

TEST_F(FileManagerTest, RecordChangedByAnotherStationIsShownInstead) {
    Herd mine{}, theirs{};
    classlib::FileManager a, b;
    a.Init(&herds, &mine, "ZtHerd", &errors);
    b.Init(&herds, &theirs, "ZtHerd", &errors);
    addHerd(a, mine, "H1");
    classlib::RelationManager relation;
    relation.Init(a);

    for (bool fromForm : {false, true}) {
        host.clear();
        setText(mine.code, 4, "H1");
        ASSERT_EQ(a.Fetch(0), 0);
        setText(theirs.code, 4, "H1");
        ASSERT_EQ(b.Fetch(0), 0);
        setText(theirs.name, 20, fromForm ? "Theirs again" : "Theirs");
        ASSERT_EQ(b.Update(), 0);
        setText(mine.name, 20, "Mine");
        EXPECT_EQ(fromForm ? relation.Update(true) : a.Update(), 5);
        ASSERT_EQ(captions(), std::vector<std::string>{"Record Was Not Updated"});
        EXPECT_EQ(host.shown()[0].box.text.find("Those changes will now be displayed") != std::string::npos,
                  fromForm);
        EXPECT_EQ(text(mine.name, 20), fromForm ? "Theirs again" : "Theirs");
    }
    a.Kill();
    b.Kill();
}

TEST_F(FileManagerTest, FailedDeleteIsReportedAndAskedAgain) {
    Herd mine{}, theirs{};
    classlib::FileManager a, b;
    a.Init(&herds, &mine, "ZtHerd", &errors);
    b.Init(&herds, &theirs, "ZtHerd", &errors);
    addHerd(a, mine, "H1");
    classlib::RelationManager relation;
    relation.Init(a);
    setText(mine.code, 4, "H1");
    ASSERT_EQ(a.Fetch(0), 0);
    setText(theirs.code, 4, "H1");
    ASSERT_EQ(b.Fetch(0), 0);
    ASSERT_EQ(b.DeleteRecord(), 0);  // gone under the first station's feet

    for (const char* answer : {"OK", "Yes", "OK", "No"}) host.answer(answer);
    EXPECT_EQ(relation.Delete(false), 5);
    EXPECT_EQ(captions(), (std::vector<std::string>{"Record was not deleted", "Record Delete Error",
                                                    "Record was not deleted", "Record Delete Error"}));
    a.Kill();
    b.Kill();
}

TEST_F(FileManagerTest, ChildRulesFollowAndLockWaitEndsInTransactionCancelled) {
    Herd herd{};
    Cow cow{};
    classlib::FileManager herdFile, cowFile;
    herdFile.Init(&herds, &herd, "ZtHerd", &errors);
    cowFile.Init(&cows, &cow, "ZtCow", &errors);
    classlib::RelationManager herdRelate, cowRelate;
    herdRelate.Init(herdFile);
    cowRelate.Init(cowFile);
    herdRelate.AddRelation(cowRelate, classlib::Rule::Cascade, classlib::Rule::Restrict, 1, {{0, 1}});
    cowRelate.AddRelation(herdRelate);
    addHerd(herdFile, herd, "H1");
    for (int i = 0; i < 3; ++i) {
        cowFile.PrimeRecord();
        EXPECT_EQ(cow.number, static_cast<std::uint32_t>(i + 1));
        setText(cow.herd, 4, "h1");  // the key ignores case
        ASSERT_EQ(cowFile.Insert(), 0);
    }

    setText(herd.code, 4, "H1");
    ASSERT_EQ(herdFile.Fetch(0), 0);
    herdRelate.Save();
    setText(herd.code, 4, "H2");
    ASSERT_EQ(herdRelate.Update(), 0);
    cowFile.SetOrder(1);
    int moved = 0;
    while (cowFile.TryNext() == 0) moved += text(cow.herd, 4) == "H2";
    EXPECT_EQ(moved, 3);

    // Another logical thread holds the cow file in a transaction meanwhile.
    herdRelate.lockWait = std::chrono::milliseconds(50);
    bool holding = true, began = false;
    rt::start([&] {
        storage::KeyedFile other(cows);
        ASSERT_EQ(other.open(), 0);
        storage::KeyedFile* files[] = {&other};
        ASSERT_EQ(storage::logout(std::chrono::milliseconds(0), files), 0);
        began = true;
        while (holding) rt::yield();
        storage::rollback();
        other.close();
    });
    rt::runReady();
    ASSERT_TRUE(began);
    setText(herd.code, 4, "H2");
    ASSERT_EQ(herdFile.Fetch(0), 0);
    herdRelate.Save();
    setText(herd.code, 4, "H3");
    EXPECT_EQ(herdRelate.Update(), 5);
    holding = false;
    rt::runUntilIdle();
    ASSERT_EQ(captions(), std::vector<std::string>{"Transaction cancelled"});
    setText(herd.code, 4, "H2");
    EXPECT_EQ(herdFile.Fetch(0), 0);  // nothing changed

    host.clear();
    EXPECT_EQ(herdRelate.Delete(false), 5);
    EXPECT_EQ(captions(), std::vector<std::string>{"Referential Integrity Delete Error"});
    EXPECT_NE(host.shown()[0].box.text.find("the file ZtCow."), std::string::npos);
    herdFile.Kill();
    cowFile.Kill();
}

// ---- line files and the handheld recorder's tables through their managers ----

constexpr FieldDeclaration lineField[] = {
    {.label = "LN:LINE", .type = FieldType::String, .offset = 0, .size = 12}};
constexpr storage::FileDeclaration lineFile(std::uint16_t flags) {
    return {.label = "JWLN",
            .prefix = "LN",
            .physicalName = "JwLines",
            .driver = storage::Driver::Ascii,
            .flags = flags,
            .recordLength = 12,
            .fields = lineField};
}
constexpr storage::FileDeclaration lines = lineFile(storage::file_flags::create);
constexpr storage::FileDeclaration linesNoCreate = lineFile(0);

TEST_F(FileManagerTest, LineFileCreatedAddedCountedAndReadBack) {
    char line[12];
    classlib::FileManager m;
    m.Init(&lines, line, "JwLines", &errors);
    ASSERT_EQ(m.Open(), 0);
    for (const char* t : {"first", "", "third"}) {
        m.ClearBuffer();
        setText(line, 12, t);
        ASSERT_EQ(m.Insert(), 0) << t;
    }
    EXPECT_EQ(m.Records(), 3);
    ASSERT_EQ(m.SetOrder(-1), 0);
    std::vector<std::string> read;
    while (m.Next() == 0) read.push_back(text(line, 12));
    EXPECT_EQ(read, (std::vector<std::string>{"first", "", "third"}));
    EXPECT_TRUE(m.GetEOF());
    // What a line file cannot do fails without touching the buffer.
    EXPECT_EQ(m.TryFetch(0), 5);
    EXPECT_EQ(m.TryPrevious(), 5);
    EXPECT_EQ(text(line, 12), "third");
    EXPECT_TRUE(captions().empty());
    m.Close();
    EXPECT_FALSE(m.Lines()->isOpen());
    EXPECT_EQ(m.File(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(folder_ / "JwLines"));

    // A line too long for the record: the import is told which line, and
    // reads on after it.
    {
        std::ofstream out(folder_ / "JwLines", std::ios::binary | std::ios::trunc);
        out << "short\r\nmuch too long for it\r\nlast\r\n";
    }
    host.clear();
    ASSERT_EQ(m.Open(), 0);
    ASSERT_EQ(m.SetOrder(-1), 0);
    EXPECT_EQ(m.Next(), 0);
    EXPECT_NE(m.Next(), 0);
    ASSERT_EQ(captions(), std::vector<std::string>{"Record Retrieval Error"});
    EXPECT_NE(host.shown()[0].box.text.find("(Line 2 is longer than the record)"), std::string::npos)
        << host.shown()[0].box.text;
    EXPECT_EQ(m.Next(), 0);
    EXPECT_EQ(text(line, 12), "last");
    m.Close();
    host.clear();

    classlib::FileManager missing;
    missing.Init(&linesNoCreate, line, "JwLines", &errors);
    std::filesystem::remove(folder_ / "JwLines");
    EXPECT_EQ(missing.UseFile(), 3);
    EXPECT_EQ(captions(), std::vector<std::string>{"File Access Error"});
    EXPECT_FALSE(std::filesystem::exists(folder_ / "JwLines"));
    missing.Kill();
}

#pragma pack(push, 1)
struct RecorderAnimal {
    char idNr[8];
    char name[26];
};
#pragma pack(pop)

constexpr FieldDeclaration recorderFields[] = {
    {.label = "PZI:IDNR", .name = "IdNr", .type = FieldType::CString, .offset = 0, .size = 8},
    {.label = "PZI:NAME", .name = "Name", .type = FieldType::CString, .offset = 8, .size = 26},
};
constexpr KeyComponent recorderByNr[] = {{0, false}};
constexpr KeyDeclaration recorderKeys[] = {
    {.label = "PZI:COWNR", .description = "Cow Nr", .flags = kf::unique, .components = recorderByNr}};
constexpr storage::FileDeclaration recorderTable(std::string_view name, std::string_view source) {
    return {.label = "PZ_ID",
            .prefix = "PZI",
            .physicalName = name,
            .driver = storage::Driver::Odbc,
            .owner = source,
            .flags = storage::file_flags::create,  // never honoured for a data source's table
            .recordLength = 34,
            .fields = recorderFields,
            .keys = recorderKeys};
}
constexpr storage::FileDeclaration recorderAnimals = recorderTable("PZ_id", "Tarvello");

class RecorderTableTest : public FileManagerTest {
  protected:
    void SetUp() override {
        FileManagerTest::SetUp();
        source_ = std::make_unique<testsupport::OdbcSource>(folder_, "Tarvello",
                                                            "CREATE TABLE PZ_id (IdNr VARCHAR(7), Name VARCHAR(25));"
                                                            "CREATE UNIQUE INDEX \"DZ_id.CowNr\" ON PZ_id (IdNr);");
        database_ = source_->database();
    }
    void TearDown() override {
        source_.reset();
        FileManagerTest::TearDown();
    }
    static void setCString(char* field, std::size_t width, std::string_view value) {
        std::memset(field, 0, width);
        std::memcpy(field, value.data(), std::min(width - 1, value.size()));
    }
    std::unique_ptr<testsupport::OdbcSource> source_;
    std::filesystem::path database_;
};

TEST_F(RecorderTableTest, AddedRowsAreCountedAndReadInKeyOrder) {
    RecorderAnimal a{};
    classlib::FileManager m;
    m.Init(&recorderAnimals, &a, "PZ_id", &errors);
    ASSERT_EQ(m.Open(), 0);
    for (const auto& [nr, name] : {std::pair{"B7", "Bella"}, std::pair{"A1", "Anna"}}) {
        m.ClearBuffer();
        setCString(a.idNr, 8, nr);
        setCString(a.name, 26, name);
        ASSERT_EQ(m.Insert(), 0) << nr << " " << m.Table()->sourceMessage();
    }
    EXPECT_EQ(m.Records(), 2);
    ASSERT_EQ(m.SetOrder(0), 0);
    ASSERT_EQ(m.Next(), 0);
    EXPECT_STREQ(a.idNr, "A1");
    EXPECT_STREQ(a.name, "Anna");
    ASSERT_EQ(m.Next(), 0);
    EXPECT_STREQ(a.idNr, "B7");
    EXPECT_EQ(m.Next(), 5);
    EXPECT_TRUE(m.GetEOF());
    // A change writes over the row last read.
    setCString(a.name, 26, "Bel'la");
    ASSERT_EQ(m.Update(), 0) << m.Table()->sourceMessage();
    EXPECT_EQ(source_->rows("PZ_id"), (std::vector<std::string>{"B7|Bel'la", "A1|Anna"}));

    // A duplicate is the manager's duplicate-key message, the buffer as it was.
    setCString(a.idNr, 8, "A1");
    setCString(a.name, 26, "Again");
    EXPECT_EQ(m.Insert(), 5);
    EXPECT_EQ(captions(), std::vector<std::string>{"Duplicate Key Error"});
    EXPECT_STREQ(a.name, "Again");
    EXPECT_EQ(m.Records(), 2);
    m.Kill();
    EXPECT_FALSE(m.Table()->isOpen());
}

TEST_F(RecorderTableTest, MissingTableOrDataSourceIsAFileAccessErrorAndNothingIsCreated) {
    constexpr storage::FileDeclaration missingTable = recorderTable("PZ_gone", "Tarvello");
    constexpr storage::FileDeclaration missingSource = recorderTable("PZ_id", "Nowhere");
    for (const storage::FileDeclaration* d : {&missingTable, &missingSource}) {
        host.clear();
        RecorderAnimal a{};
        classlib::FileManager m;
        m.Init(d, &a, "PZ_id", &errors);
        EXPECT_EQ(m.UseFile(), 3) << d->owner;
        ASSERT_EQ(captions(), std::vector<std::string>{"File Access Error"}) << d->owner;
        EXPECT_NE(
            host.shown()[0].box.text.find("File " + std::string(d->physicalName) + " could not be opened."),
            std::string::npos)
            << host.shown()[0].box.text;
        m.Kill();
    }
    EXPECT_EQ(ends, 2);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database_.c_str(), &db), SQLITE_OK);
    int tables = 0;
    sqlite3_exec(
        db, "SELECT count(*) FROM sqlite_master WHERE type = 'table'",
        [](void* n, int, char** v, char**) { return *static_cast<int*>(n) = std::atoi(v[0]), 0; }, &tables,
        nullptr);
    sqlite3_close(db);
    EXPECT_EQ(tables, 1);
}

// TryOpen leaves a file that cannot be used to its caller: no message, no
// program end, nothing counted; a file that can be used is open and counted.
TEST_F(RecorderTableTest, TryOpenReportsNothingAndCountsOnlyWhatOpened) {
    constexpr storage::FileDeclaration missingTable = recorderTable("PZ_gone", "Tarvello");
    constexpr storage::FileDeclaration missingSource = recorderTable("PZ_id", "Nowhere");
    for (const storage::FileDeclaration* d : {&missingTable, &missingSource, &herdsNoCreate}) {
        RecorderAnimal a{};
        classlib::FileManager m;
        m.Init(d, &a, "PZ_id", &errors);
        EXPECT_EQ(m.TryOpen(), 3) << d->physicalName;
        EXPECT_NE(m.GetError(), 0) << d->physicalName;
        EXPECT_EQ(m.OpenCount(), 0) << d->physicalName;
        m.Kill();
    }
    EXPECT_TRUE(host.shown().empty());
    EXPECT_EQ(ends, 0);

    RecorderAnimal a{};
    classlib::FileManager m;
    m.Init(&recorderAnimals, &a, "PZ_id", &errors);
    ASSERT_EQ(m.TryOpen(), 0);
    EXPECT_TRUE(m.Table()->isOpen());
    EXPECT_EQ(m.OpenCount(), 1);
    EXPECT_EQ(m.Close(), 0);
    EXPECT_FALSE(m.Table()->isOpen());
}

// dBase tables of an earlier product through the file manager: created when
// the declaration says so, otherwise a missing table is an open failure (said
// by Open, left to the caller by TryOpen) and nothing is made in its folder.
constexpr storage::FieldDeclaration dbaseFields[] = {
    {.label = "DB:CODE", .type = storage::FieldType::String, .offset = 0, .size = 8},
    {.label = "DB:MASS", .name = "MASS=N(4.0)", .type = storage::FieldType::Real, .offset = 8, .size = 8},
};
constexpr storage::FileDeclaration dbaseTable(std::uint16_t flags) {
    return {.label = "CONB11", .prefix = "DB", .physicalName = "CONB11", .driver = storage::Driver::Clipper,
            .flags = flags, .recordLength = 16, .fields = dbaseFields};
}
constexpr storage::FileDeclaration dbaseCreated = dbaseTable(storage::file_flags::create);
constexpr storage::FileDeclaration dbaseNotCreated = dbaseTable(0);

#pragma pack(push, 1)
struct DbaseRow {
    char code[8];
    double mass;
};
#pragma pack(pop)

TEST_F(FileManagerTest, DbaseTableCreatedOnlyWhenDeclaredSoAndReadInFileOrder) {
    DbaseRow r{};
    {
        classlib::FileManager m;
        m.Init(&dbaseNotCreated, &r, "CONB11", &errors);
        EXPECT_EQ(m.TryOpen(), 3);
        EXPECT_TRUE(captions().empty());
        EXPECT_EQ(m.UseFile(), 3);
        EXPECT_EQ(captions(), std::vector<std::string>{"File Access Error"});
        EXPECT_FALSE(std::filesystem::exists(folder_ / "CONB11.dbf"));
        m.Kill();
    }
    classlib::FileManager m;
    m.Init(&dbaseCreated, &r, "CONB11", &errors);
    ASSERT_EQ(m.Open(), 0);
    EXPECT_EQ(m.Records(), 0);
    for (const auto& [code, mass] : std::vector<std::pair<const char*, double>>{{"B2", 412}, {"A1", 37}}) {
        m.ClearBuffer();
        setText(r.code, 8, code);
        r.mass = mass;
        ASSERT_EQ(m.Insert(), 0) << code;
    }
    m.Close();
    ASSERT_EQ(m.Open(), 0);
    EXPECT_EQ(m.Records(), 2);
    ASSERT_EQ(m.SetOrder(-1), 0);
    std::vector<std::string> read;
    while (m.Next() == 0) read.push_back(text(r.code, 8) + "=" + std::to_string(static_cast<int>(r.mass)));
    EXPECT_EQ(read, (std::vector<std::string>{"B2=412", "A1=37"}));
    EXPECT_TRUE(m.GetEOF());
    EXPECT_EQ(m.TryPrevious(), 5);
    EXPECT_TRUE(m.Dbase()->diagnostics().empty());
    m.Close();
    EXPECT_FALSE(m.Dbase()->isOpen());
    EXPECT_EQ(ends, 1);  // only the reported open failure ended the program
}

}  // namespace

