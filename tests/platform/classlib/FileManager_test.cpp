// The file and relation managers over small declarations of their own: the
// physical open's steps with their messages, a record changed by another
// station, a delete that fails and is asked again, and a transaction whose
// lock wait runs out.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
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

void setText(char* field, std::size_t width, std::string_view text) {
    std::memset(field, ' ', width);
    std::memcpy(field, text.data(), std::min(width, text.size()));
}
std::string text(const char* field, std::size_t width) {
    std::string s(field, width);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

class FileManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("kovantra-filemanager-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        previous_ = rt::currentFolder();
        rt::setCurrentFolder(folder_);
        rt::setMessageHost(&host);
        rt::setProgramEndHandler([this](int) { ++ends; });
    }
    void TearDown() override {
        rt::setCurrentFolder(previous_);
        rt::setMessageHost(nullptr);
        rt::setProgramEndHandler({});
        std::filesystem::remove_all(folder_);
    }
    std::vector<std::string> captions() const {
        std::vector<std::string> out;
        for (const auto& s : host.shown()) out.push_back(s.box.caption);
        return out;
    }
    void addHerd(classlib::FileManager& m, Herd& h, const char* code) {
        m.ClearBuffer();
        setText(h.code, 4, code);
        ASSERT_EQ(m.Insert(), 0);
    }

    rt::ScriptedMessageHost host;
    rt::ErrorClass errors;
    int ends = 0;
    std::filesystem::path folder_, previous_;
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

}  // namespace
