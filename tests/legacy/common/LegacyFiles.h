// What the older programs' tests share: writing a foreign table's rows,
// reading a data-set folder's data files and folders as they lie on disk,
// and the rounds of a kill test.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "legacy/common/SourceTable.h"
#include "platform/storage/ReplaceFiles.h"

namespace legacytest {

// Each row gives the columns it sets: text columns as text, number and date
// columns as numbers (dates as day numbers); the rest stay blank or 0.
using Row = std::map<std::string, std::string>;
inline void writeRows(legacy::SourceTable& table, const std::vector<Row>& rows) {
    ASSERT_EQ(table.file().Open(), 0) << table.label();
    for (const Row& row : rows) {
        table.file().ClearBuffer();
        for (const auto& [column, value] : row) {
            bool text = false;
            for (const auto& f : table.declaration().fields)
                if (f.label.substr(f.label.find(':') + 1) == column) text = f.type == storage::FieldType::String;
            if (text) {
                table.setText(column, value);
            } else {
                table.setNumber(column, std::stod(value));
            }
        }
        ASSERT_EQ(table.file().Insert(), 0) << table.label();
    }
    table.file().Close();
}

// Every data file of the folder with its bytes.
inline std::map<std::string, std::string> dataFiles(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".tps") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        files[entry.path().filename().string()] = bytes.str();
    }
    return files;
}

// The folders of the folder whose names hold `part`.
inline std::vector<std::string> foldersNamed(const std::filesystem::path& folder, const std::string& part) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_directory() && entry.path().filename().string().find(part) != std::string::npos)
            found.push_back(entry.path().filename().string());
    return found;
}

// The names of the files in which two folder images differ (a test message
// that does not print whole databases).
inline std::vector<std::string> differingFiles(const std::map<std::string, std::string>& a,
                                               const std::map<std::string, std::string>& b) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : a)
        if (!b.count(name) || b.at(name) != bytes) names.push_back(name);
    for (const auto& [name, bytes] : b)
        if (!a.count(name)) names.push_back(name);
    return names;
}

// Runs `work` (a conversion or merge of the data set in `folder`) in child
// processes killed with SIGKILL: at each of the replace's first
// `replaceSteps` steps, then `randomKills` times at a random moment within
// `within`. After each, `nextStart` does what the program's next start does
// (recovery), and `settled` says whether the set holds the work's result; a
// set that does not must be byte for byte as before. Then the set is put back
// as it was. The kill points are printed; both outcomes must have been seen.
inline void killRounds(const std::filesystem::path& folder, int replaceSteps, int randomKills,
                       std::chrono::microseconds within, const std::function<void()>& work,
                       const std::function<void()>& nextStart, const std::function<bool()>& settled,
                       const std::string& what) {
    namespace fs = std::filesystem;
    const auto before = dataFiles(folder);
    const fs::path saved = folder.parent_path() / (folder.filename().string() + "-saved");
    fs::remove_all(saved);
    fs::create_directories(saved);
    for (const auto& [name, bytes] : before) fs::copy_file(folder / name, saved / name);
    std::mt19937 random(20261217);
    int killPoints = 0, sawBefore = 0, sawAfter = 0;
    for (int round = 1; round <= replaceSteps + randomKills; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int replaceStep = round <= replaceSteps ? round : 0;
        const pid_t child = fork();
        if (child == 0) {
            int steps = 0;
            storage::testing::setReplaceHook([&](const char*) {
                if (++steps == replaceStep) raise(SIGKILL);
            });
            work();
            _exit(0);
        }
        if (replaceStep == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(random() % within.count()));
            kill(child, SIGKILL);
        }
        int status = 0;
        waitpid(child, &status, 0);
        nextStart();
        const auto found = dataFiles(folder);  // before reading, which may create missing files
        const bool after = settled();
        if (!after) {
            EXPECT_EQ(differingFiles(found, before), std::vector<std::string>{});
        }
        sawBefore += !after;
        sawAfter += after;
        killPoints += WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        for (const auto& [name, bytes] : dataFiles(folder)) fs::remove(folder / name);
        for (const auto& [name, bytes] : before) fs::copy_file(saved / name, folder / name);
    }
    fs::remove_all(saved);
    std::cout << what << " kill points: " << killPoints << " (" << sawBefore << " before, " << sawAfter << " after)\n";
    EXPECT_GT(killPoints, 5);
    EXPECT_GT(sawBefore, 0);
    EXPECT_GT(sawAfter, 0);
}

}  // namespace legacytest
