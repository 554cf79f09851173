// VlkConv's unit of work killed (SIGKILL) at every step of its one-step
// replace and at random moments while it converts a set of twenty older
// files: the set is afterwards either as before or converted, never half, and
// one more run gives exactly the files of an uninterrupted run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <thread>

#include "dictionary/Dictionary.h"
#include "platform/classlib/FileManagerFields.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/ReplaceFiles.h"
#include "upgrade/component/Component.h"
#include "upgrade/component/OlderLayouts.h"

namespace {

namespace fs = std::filesystem;

struct SetFile {
    int file;
    std::string name;  // as the program declares it
    fs::path path;
};

// Every table of a database as text, row by row (the transaction table aside:
// its ids differ from run to run).
std::string dump(const fs::path& path) {
    sqlite3* db = nullptr;
    std::string text;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "unreadable";
    }
    std::vector<std::string> tables;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name <> 'kovantra_txn' ORDER BY name",
                       -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW) tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    for (const std::string& table : tables) {
        text += "[" + table + "]\n";
        sqlite3_prepare_v2(db, ("SELECT * FROM \"" + table + "\" ORDER BY rowid").c_str(), -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                const auto* v = sqlite3_column_text(s, c);
                text += (v ? reinterpret_cast<const char*>(v) : "NULL") + std::string("|");
            }
            text += "\n";
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return text;
}

class VlkConvKillTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device random;
        root = fs::temp_directory_path() / ("kv-vlkconv-kill-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        pristine = root / "pristine";
        fs::create_directories(pristine);
        previous = rt::currentFolder();
        rt::setCurrentFolder(pristine);
        // Twenty files of the set, each in its oldest known layout, three records each.
        for (int file = 0; file < dict::file::count && files.size() < 20; ++file) {
            const auto& versions = upgrade::olderVersionsOf(file);
            if (versions.empty() || dict::fileAt(file).threadCopy) continue;
            storage::KeyedFile f(versions.back().declaration);
            ASSERT_EQ(f.create(), 0) << dict::fileAt(file).label();
            ASSERT_EQ(f.open(), 0);
            for (int i = 1; i <= 3; ++i) {
                f.clearRecord();
                for (const storage::FieldDeclaration& field : f.declaration().fields) {
                    unsigned char* p = f.record() + field.offset;
                    if (classlib::isTextField(field.type))
                        classlib::writeText(field, p, std::to_string(i));
                    else if (classlib::isIntegerField(field.type))
                        classlib::writeInteger(field, p, i);
                    else if (field.type == storage::FieldType::Decimal)
                        rt::packDecimal(p, field.size, field.digits, field.places, rt::Decimal(i));
                    else if (field.type == storage::FieldType::SReal) {
                        const float v = static_cast<float>(i);
                        std::memcpy(p, &v, 4);
                    }
                }
                ASSERT_EQ(f.add(), 0) << f.errorText();
            }
            files.push_back({file, std::string(dict::fileAt(file).declaration->physicalName), f.databasePath()});
            f.close();
        }
        ASSERT_EQ(files.size(), 20u);
        rt::setCurrentFolder(previous);
    }
    void TearDown() override {
        rt::setCurrentFolder(previous);
        fs::remove_all(root);
    }

    fs::path copyOfSet(const std::string& name) {
        const fs::path copy = root / name;
        fs::remove_all(copy);
        fs::copy(pristine, copy, fs::copy_options::recursive);
        return copy;
    }

    // The data files of `folder` as text; the unit's own record and kept folders aside.
    std::map<std::string, std::string> state(const fs::path& folder) {
        std::map<std::string, std::string> found;
        for (const SetFile& f : files) found[f.path.filename().string()] = dump(folder / f.path.filename());
        return found;
    }

    // Runs the unit in a child process over `folder`; `stopAt` > 0 kills it at
    // that step of the replace. The child's wait status.
    pid_t startUnit(const fs::path& folder, int stopAt) {
        const pid_t child = fork();
        if (child == 0) {
            int steps = 0;
            storage::testing::setReplaceHook([&](const char*) {
                if (++steps == stopAt) raise(SIGKILL);
            });
            rt::setCurrentFolder(folder);
            upgrade::reset();
            for (const SetFile& f : files) upgrade::ds_UsingFileEx(f.file, f.name, dict::fileAt(f.file).prefix(), 99, 0);
            _exit(upgrade::ds_FileOpen(files.front().file, 66));
        }
        return child;
    }
    int finish(pid_t child) {
        int status = 0;
        waitpid(child, &status, 0);
        return status;
    }

    // After a kill: what the next opener finds is all before or all after, and
    // one more run gives the uninterrupted run's files.
    void checkAfterKill(const fs::path& set, const std::string& where, int& sawBefore, int& sawAfter) {
        storage::recoverReplacements(set);
        const auto found = state(set);
        EXPECT_TRUE(found == before || found == after) << where;
        sawBefore += found == before;
        sawAfter += found == after;
        const int status = finish(startUnit(set, 0));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << where;
        EXPECT_TRUE(state(set) == after) << where << ": the run after the kill";
        for (const auto& entry : fs::directory_iterator(set))
            EXPECT_NE(entry.path().filename().string().rfind(".vlkconv-", 0), 0u) << where << ": staging left";
    }

    fs::path root, pristine, previous;
    std::vector<SetFile> files;
    std::map<std::string, std::string> before, after;
};

TEST_F(VlkConvKillTest, KilledAtAnyMomentTheSetIsAsBeforeOrConverted) {
    before = state(pristine);
    const fs::path whole = copyOfSet("whole");
    const auto started = std::chrono::steady_clock::now();
    const int status = finish(startUnit(whole, 0));
    const auto took = std::chrono::steady_clock::now() - started;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    after = state(whole);
    ASSERT_NE(after, before);

    int killPoints = 0, sawBefore = 0, sawAfter = 0;
    // At every step of the replace.
    for (int stopAt = 1;; ++stopAt) {
        const fs::path set = copyOfSet("step");
        const int stopped = finish(startUnit(set, stopAt));
        if (WIFEXITED(stopped)) {
            ASSERT_EQ(WEXITSTATUS(stopped), 0);
            break;  // ran to the end: every step was a kill point
        }
        ++killPoints;
        checkAfterKill(set, "killed at replace step " + std::to_string(stopAt), sawBefore, sawAfter);
    }
    // At random moments of the whole run.
    std::mt19937 random(27);
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(took).count();
    for (int moment = 0; moment < 20; ++moment) {
        const fs::path set = copyOfSet("moment");
        const pid_t child = startUnit(set, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % (span + 1)));
        kill(child, SIGKILL);
        finish(child);
        ++killPoints;
        checkAfterKill(set, "killed at a random moment " + std::to_string(moment), sawBefore, sawAfter);
    }
    std::cout << "VlkConv kill points: " << killPoints << " (" << sawBefore << " before, " << sawAfter << " after)\n";
    EXPECT_GT(sawBefore, 0);
    EXPECT_GT(sawAfter, 0);
}

}  // namespace
