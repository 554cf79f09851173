// The backup program's windows through the headless host: with a recording
// stand-in for kvzip for every branch of a backup, and with the real kvzip
// for backups and restores end to end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <iostream>
#include <random>
#include <thread>

#include "backup/archive/Archive.h"
#include "backup/archive/Generations.h"
#include "backup/vlkback/VlkBack.h"
#include "dictionary/Dictionary.h"
#include "dictionary/Vlk01Upgrades.h"
#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/WindowServices.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/StandardMessages.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Declaration.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/ReplaceFiles.h"
#include "platform/storage/ShareLock.h"
#include "shared/Globals.h"
#include "shared/LanguageSeeds.h"
#include "shared/ProTaalClass.h"
#include "tests/backup/BackupFolders.h"
#include "upgrade/component/UpgradeInit.h"

namespace {

using namespace backuptest;

// A small database of ours (it carries the table of layouts).
void writeDatabase(const fs::path& file, const std::string& content) {
    // An old file has to go first: on an existing database CREATE TABLE would fail, sqlite3_exec
    // would stop there, and the old content would stay.
    fs::remove(file);
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // The content is pasted into a quoted SQL literal, so callers pass plain text without single
    // quotes.
    const std::string sql =
        "CREATE TABLE kovantra_tables(name TEXT); CREATE TABLE data(v TEXT); INSERT INTO data VALUES('" +
        content + "');";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The data set's own files (not the list file, the settings of the program,
// lock files or archives), with their contents; "Tworx.Ini" is looked at apart.
std::map<std::string, std::string> dataFiles(const fs::path& folder) {
    std::map<std::string, std::string> result;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // The exact extension does most of the sorting: "ZtC10.tps-lock" has the extension
        // ".tps-lock" and drops out, as do "VLK01.Zip" and "Tworx.Ini". Folders are not entered,
        // so what a restore keeps aside does not count as part of the set.
        if (!entry.is_regular_file() || entry.path().extension() != ".tps" || name.rfind("JWSY01", 0) == 0)
            continue;
        result[name] = read(entry.path());
    }
    return result;
}

// A newline at the end gives no extra empty line: "a\nb\n" becomes two entries, and empty text
// becomes none.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

class VlkBackTest : public ::testing::Test {
  protected:
    // Each test gets its own tree: the data folder and the target lie inside the program folder,
    // and the two Tworx.Ini files point at each other's folder. The current folder is set to the
    // data folder before readFolders runs.
    void SetUp() override {
        program = freshFolder("vlkback");
        data = program / "Herd A";
        target = program / "USB stick";
        fs::create_directories(data);
        fs::create_directories(target);
        write(program / "Tworx.Ini", "[USER]\r\nProg=VLK\r\nDatadrive=" + data.string() + "\r\n");
        write(data / "Tworx.Ini", "[Specs]\r\nPath=" + program.string() + "\r\nVersion=4.0e\r\n");
        // This code table lies in the program folder, one level above the data, where a backup
        // fetches it with the pattern "..\zk*.tps".
        writeDatabase(program / "ZkS03.tps", "codes");
        writeDatabase(data / "ZtC10.tps", "animals");
        writeDatabase(data / "CbC61.tps", "calf book");
        previousFolder = rt::currentFolder();
        rt::setCurrentFolder(data);
        // The runtime keeps a pointer to a member of this fixture, so TearDown takes it away
        // before the fixture is destroyed.
        rt::setMessageHost(&messages);
        // The expected texts are English. Setting this for each test also undoes the change to 2
        // that one of them makes.
        shared::GLO().LANGUAGENO = 1;
        vlkback::readFolders();
        vlkback::setKvzipProgram(KVZIP_PROGRAM);
    }
    // Message host, current folder, kvzip program and environment outlive a test, so each is put
    // back here. The current folder is left before the tree that holds it is removed.
    void TearDown() override {
        rt::setMessageHost(nullptr);
        rt::setCurrentFolder(previousFolder);
        vlkback::setKvzipProgram({});
        unsetenv("FAKE_KVZIP_LOG");
        unsetenv("FAKE_KVZIP_CODES");
        fs::remove_all(program);
    }

    std::vector<std::string> shownTexts() const {
        std::vector<std::string> texts;
        for (const auto& shown : messages.shown()) texts.push_back(shown.box.text);
        return texts;
    }

    // Presses Drive (answering with `folder`) and Backup in a new backup window.
    void backupTo(const std::optional<std::string>& folder) {
        host.start(vlkback::MakeBackups);
        classlib::Window& window = host.window("Make a Backup");
        if (folder) {
            // The answer has to be waiting before Drive is pressed, because the press is what asks
            // for the folder.
            host.answerFolder(*folder);
            host.press(window, "?Drive");
        }
        host.press(window, "?Backup");
    }

    // Unfinished ".new" archives are included on purpose: comparing with an earlier result then
    // also shows one that was left behind. Only the data folder is looked at, not the target.
    std::map<std::string, std::string> archives() const {
        std::map<std::string, std::string> found;
        for (const auto& entry : fs::directory_iterator(data))
            if (entry.path().extension() == ".Zip" || entry.path().extension() == ".new")
                found[entry.path().filename().string()] = read(entry.path());
        return found;
    }

    classlib::HeadlessHost host;
    rt::ScriptedMessageHost messages;
    fs::path program, data, target, previousFolder;
};

TEST_F(VlkBackTest, EveryBranchOfABackupWithARecordingZipProgram) {
    const fs::path log = program / "zip.log";
    setenv("FAKE_KVZIP_LOG", log.c_str(), 1);
    vlkback::setKvzipProgram(FAKE_KVZIP_PROGRAM);
    write(data / "VLK01.Zip", "generation 1");
    write(data / "VLK02.Zip", "generation 2");
    const auto before = archives();
    // The recording program logs one line a run: its working folder, then its arguments, joined by
    // "|". The new archive is made as VLK01.new, so the existing generations are not touched until
    // it has been tested.
    const std::string add =
        data.string() + "|-add|" + (data / "VLK01.new").string() + "|*.tps|*.ini|..\\zk*.tps";
    const std::string test = data.string() + "|-test|" + (data / "VLK01.new").string();
    const std::string testTarget = data.string() + "|-test|" + (target / "VLK.Zip.new").string();

    struct Case {
        std::string label;
        std::string codes;
        std::vector<std::string> runs;
        std::string message;
    };
    // The codes are the exit codes of successive runs. With "0,3" the add succeeds and the test
    // fails, so two runs are logged; with "0,0,3" the copy on the target fails its test as the
    // third run. Nothing may run after the first code that is not zero.
    const std::vector<Case> cases = {
        {"add fails", "5", {add}, "Error in ZIP file on harddisk"},
        {"test fails", "0,3", {add, test}, "Error in ZIP file on harddisk"},
        {"target test fails", "0,0,3", {add, test, testTarget}, "Error with ZIP file on disk "},
    };
    for (const Case& c : cases) {
        // The log is removed for each case, so that it holds the runs of this backup alone.
        fs::remove(log);
        setenv("FAKE_KVZIP_CODES", c.codes.c_str(), 1);
        messages.clear();
        backupTo(target.string());
        EXPECT_EQ(lines(read(log)), c.runs) << c.label;
        // The first message asks for the disk, the second reports the failure. The count also
        // shows that no success message followed.
        ASSERT_EQ(messages.shown().size(), 2u) << c.label;
        EXPECT_EQ(messages.shown()[0].box.text,
                  "If not internal drive, insert disk/CD in drive " + target.string() + " ...");
        EXPECT_EQ(messages.shown()[1].box.lines.at(0), c.message) << c.label;
        EXPECT_EQ(archives(), before) << c.label;  // the generations as they were, nothing new left
        EXPECT_FALSE(fs::exists(target / "VLK.Zip.new")) << c.label;
        // The default "none" comes back because a failed backup must not write its date.
        EXPECT_EQ(rt::getIni("USER", "LastBackup", "none", (data / "Tworx.Ini").string()), "none");
        EXPECT_FALSE(host.isOpen("Make a Backup")) << c.label;
    }

    // No target: the Drive button is selected and nothing runs; the window stays.
    fs::remove(log);
    backupTo(std::nullopt);
    EXPECT_FALSE(fs::exists(log));
    EXPECT_TRUE(host.isOpen("Make a Backup"));
    // Closed by hand because this window stayed open, and the next backupTo looks up a window with
    // the same title.
    host.close(host.window("Make a Backup"));

    // kvzip cannot be started: as a failed add.
    vlkback::setKvzipProgram(program / "no such program");
    messages.clear();
    backupTo(target.string());
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[1].box.lines.at(0), "Error in ZIP file on harddisk");
    EXPECT_EQ(archives(), before);

    // In Afrikaans.
    vlkback::setKvzipProgram(FAKE_KVZIP_PROGRAM);
    // Only the message changes language here. No translator is installed, so backupTo still finds
    // the window by its English title.
    shared::GLO().LANGUAGENO = 2;
    setenv("FAKE_KVZIP_CODES", "5", 1);
    messages.clear();
    backupTo(target.string());
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[1].box.lines.at(0), rt::fromUtf8("Fout in ZIP-lêer op hardeskyf"));
}

TEST_F(VlkBackTest, BackupsKeepThreeGenerationsAndTheTargetArchive) {
    // Four backups for three generations, so the last one has to push the oldest out. The animals
    // differ each time, which keeps the archives from being alike.
    for (int backupNumber = 1; backupNumber <= 4; ++backupNumber) {
        writeDatabase(data / "ZtC10.tps", "animals " + std::to_string(backupNumber));
        messages.clear();
        // With and without a trailing separator; the blank in the folder's name is no problem.
        backupTo(backupNumber % 2 ? target.string() : target.string() + "/");
        ASSERT_EQ(shownTexts().back(), "Data backup was successful") << backupNumber;
    }
    const auto found = archives();
    EXPECT_EQ(found.size(), 3u);
    EXPECT_TRUE(found.count("VLK01.Zip") && found.count("VLK02.Zip") && found.count("VLK03.Zip"));
    EXPECT_EQ(read(target / "VLK.Zip"), found.at("VLK01.Zip"));  // the byte copy of generation 01
    // This is the name that would come out if folder and file name were joined without a
    // separator.
    EXPECT_FALSE(fs::exists(program / "USB stickVLK.Zip"));
    EXPECT_EQ(rt::getIni("USER", "LastBackup", "", (data / "Tworx.Ini").string()),
              std::to_string(rt::today()));
}

TEST_F(VlkBackTest, ARestoreAsksThenBringsBackTheSetAsBackedUp) {
    backupTo(target.string());
    ASSERT_EQ(shownTexts().back(), "Data backup was successful");
    const auto backedUp = dataFiles(data);
    // One change of each kind: a file altered, one removed, one added, and a code table altered in
    // the program folder. The restore has to deal with all four.
    writeDatabase(data / "ZtC10.tps", "changed after the backup");
    fs::remove(data / "CbC61.tps");
    writeDatabase(data / "ZtNew.tps", "made after the backup");
    writeDatabase(program / "ZkS03.tps", "codes changed");

    // The list: the archives of the data folder, then "Ext drive"; Drive only on that row.
    host.start(vlkback::RestoreBackups);
    classlib::Window& window = host.window("Restore a Backup");
    const auto rows = host.rows(window, "?List");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_THAT(rows[0][1], ::testing::StartsWith("VLK01.Zip"));
    EXPECT_THAT(rows[1][1], ::testing::StartsWith("Ext drive"));
    // The list opens on an archive row, where a folder choice has no meaning. Row numbers for pick
    // count from 1, while `rows` counts from 0.
    EXPECT_FALSE(host.enabled(window, "?Drive"));
    host.pick(window, "?List", 2);
    EXPECT_TRUE(host.enabled(window, "?Drive"));
    host.pick(window, "?List", 1);

    // Answered No: nothing changes.
    messages.clear();
    // No answer is scripted after the clear, and the restore stops at its question. The single
    // message shows that nothing was tried after it.
    host.press(window, "?Restore");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_THAT(messages.shown()[0].box.text, ::testing::HasSubstr("VLK01.Zip"));
    EXPECT_THAT(messages.shown()[0].box.text, ::testing::HasSubstr("data version 4.0e"));
    EXPECT_NE(read(data / "ZtC10.tps").find("changed after"), std::string::npos);

    // Yes, then No to the program folder's code tables.
    host.start(vlkback::RestoreBackups);
    classlib::Window& again = host.window("Restore a Backup");
    messages.clear();
    // Answers are used up in the order they are given: the first goes to the restore question, the
    // second to the question about the code tables.
    messages.answer("Yes");
    messages.answer("No");
    host.press(again, "?Restore");
    EXPECT_EQ(messages.shown().back().box.lines.at(0), "Restore was successful");
    // Equal maps cover three cases at once: the altered file has its old content, the removed one
    // is back, and the added one is gone.
    EXPECT_EQ(dataFiles(data), backedUp);
    EXPECT_FALSE(fs::exists(data / "ZtNew.tps"));  // not in the backup: kept aside
    // The folder is looked for by the start of its name, since the rest of the name is not fixed
    // for the test.
    bool keptAside = false;
    for (const auto& entry : fs::directory_iterator(data))
        if (entry.path().filename().string().rfind("Before-restore-", 0) == 0)
            keptAside = fs::exists(entry.path() / "ZtNew.tps");
    EXPECT_TRUE(keptAside);
    // The archive takes in *.ini too, so this looks at the settings after the restore: the path
    // must still name the program folder.
    EXPECT_EQ(rt::getIni("Specs", "Path", "", (data / "Tworx.Ini").string()), program.string());

    // From the target, Yes to the code tables too.
    host.start(vlkback::RestoreBackups);
    classlib::Window& third = host.window("Restore a Backup");
    host.pick(third, "?List", 2);
    host.answerFolder(target.string());
    host.press(third, "?Drive");
    host.pick(third, "?List", 1);  // the target wins over a highlighted archive
    messages.clear();
    // Restoring from the target shows one message more, answered with OK. The question that names
    // the archive is therefore the second one, at index 1.
    messages.answer("OK");
    messages.answer("Yes");
    messages.answer("Yes");
    host.press(third, "?Restore");
    EXPECT_EQ(messages.shown().back().box.lines.at(0), "Restore was successful");
    EXPECT_THAT(messages.shown().at(1).box.text, ::testing::HasSubstr("VLK.Zip"));
    // Read through SQLite to see the stored value: "codes" is what SetUp wrote, "codes changed"
    // what the restore had to replace. The text belongs to the statement, so it is compared before
    // the finalize.
    sqlite3* db = nullptr;
    sqlite3_open((program / "ZkS03.tps").c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT v FROM data", -1, &statement, nullptr);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "codes");
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

TEST_F(VlkBackTest, ARestoreIsRefusedForAFileInUseOrAnotherProgramsFormat) {
    backupTo(target.string());
    writeDatabase(data / "ZtC10.tps", "changed after the backup");
    const auto now = dataFiles(data);

    // Stands for another user of the data file. It asks for the least, reading only and denying
    // nothing to others, and even that has to stop the restore.
    storage::ShareLock other;
    ASSERT_EQ(other.acquire((data / "ZtC10.tps-lock").string(),
                            storage::open_mode::readOnly | storage::open_mode::denyNone),
              0);
    host.start(vlkback::RestoreBackups);
    messages.clear();
    messages.answer("Yes");
    host.press(host.window("Restore a Backup"), "?Restore");
    EXPECT_EQ(messages.shown().back().box.lines.at(0), "Error - Restore was unsuccessful");
    other.release();
    // Comparing the whole set shows that no other file was replaced before the one in use was met.
    EXPECT_EQ(dataFiles(data), now);

    // An archive whose data files are not our databases.
    fs::remove(data / "VLK01.Zip");
    const fs::path foreign = freshFolder("foreign");
    write(foreign / "ZtC10.tps", "tOpS\x00\x01 binary of the old platform");
    ASSERT_EQ(kvzip(foreign, {"-add", (data / "VLK01").string(), "*.tps"}).code, 0);
    host.start(vlkback::RestoreBackups);
    messages.clear();
    messages.answer("Yes");
    host.press(host.window("Restore a Backup"), "?Restore");
    // An ASSERT, because the second line is read with at(1) and would throw if the reason were
    // absent.
    ASSERT_GE(messages.shown().back().box.lines.size(), 2u);
    EXPECT_EQ(messages.shown().back().box.lines.at(0), "Error - Restore was unsuccessful");
    EXPECT_THAT(messages.shown().back().box.lines.at(1), ::testing::HasSubstr("another program's format"));
    fs::remove_all(foreign);
}

// A backup of a set that still holds a file of an older layout restores
// (VlkConv converts it when the set is next chosen); a data file of a layout
// no version of the system wrote is refused, the set as it was.
TEST_F(VlkBackTest, ARestoreTakesAnOlderLayoutAndRefusesAnUnknownOne) {
    // Registers the "upgrade" library for this test; the last line of the test takes it out again,
    // so that later tests run without it.
    upgrade::INIT();
    // Only real data files here: the layouts are looked at.
    fs::remove(data / "ZtC10.tps");
    fs::remove(data / "CbC61.tps");
    // Adds one breeding group in the layout of `declaration`, creating the file if there is none.
    // An ASSERT in a lambda leaves only the lambda, so after a failure in here the test itself
    // goes on.
    const auto addGroup = [](const storage::FileDeclaration& declaration, const char* code) {
        storage::KeyedFile groups(declaration);
        int opened = groups.open();
        if (opened == storage::FileNotFound) {
            ASSERT_EQ(groups.create(), 0);
            opened = groups.open();
        }
        ASSERT_EQ(opened, 0);
        groups.clearRecord();
        // Exactly four bytes are copied to the start of the record, so `code` has to be padded
        // with blanks to four characters, as in "G1  ".
        std::memcpy(groups.record(), code, 4);
        ASSERT_EQ(groups.add(), 0) << groups.errorText();
    };
    addGroup(*dict::earlierDeclaration(dict::file::ZTG11), "G1  ");
    backupTo(target.string());
    ASSERT_EQ(shownTexts().back(), "Data backup was successful");
    const auto backedUp = dataFiles(data);
    // With the file gone, the restore can only pass by bringing it back from the archive, still in
    // its older layout.
    fs::remove(data / "ZTG11.tps");
    host.start(vlkback::RestoreBackups);
    messages.clear();
    messages.answer("Yes");
    messages.answer("No");
    host.press(host.window("Restore a Backup"), "?Restore");
    EXPECT_EQ(messages.shown().back().box.lines.at(0), "Restore was successful");
    EXPECT_EQ(dataFiles(data), backedUp);

    // The breeding groups without their last field: a layout of no version.
    fs::remove(data / "ZTG11.tps");
    // A copy, so the dictionary's own declaration stays as it is. Taking the first fields or keys
    // only narrows what the copy looks at.
    storage::FileDeclaration unknown = *dict::fileAt(dict::file::ZTG11).declaration;
    // The length has to be reduced while the last field is still in the list, because its size is
    // read from there.
    unknown.recordLength -= unknown.fields.back().size;
    unknown.fields = unknown.fields.first(unknown.fields.size() - 1);
    unknown.keys = unknown.keys.first(2);
    addGroup(unknown, "G1  ");
    backupTo(target.string());
    ASSERT_EQ(shownTexts().back(), "Data backup was successful");
    // Without this second group the set would equal the archive, and the comparison with `now`
    // could not tell a refused restore from one that was carried out.
    addGroup(unknown, "G2  ");  // changed after the backup
    const auto now = dataFiles(data);
    host.start(vlkback::RestoreBackups);
    messages.clear();
    messages.answer("Yes");
    host.press(host.window("Restore a Backup"), "?Restore");
    ASSERT_GE(messages.shown().back().box.lines.size(), 2u);
    EXPECT_EQ(messages.shown().back().box.lines.at(0), "Error - Restore was unsuccessful");
    EXPECT_THAT(messages.shown().back().box.lines.at(1), ::testing::HasSubstr("record layout"));
    // The reason has to name the file as well, so that the user knows which one stopped the
    // restore.
    EXPECT_THAT(messages.shown().back().box.lines.at(1), ::testing::HasSubstr("ZTG11.tps"));
    EXPECT_EQ(dataFiles(data), now);
    classlib::unregisterLibrary("upgrade");
}

TEST_F(VlkBackTest, EveryTextOfTheWindowsHasItsAfrikaans) {
    // procedureName and structure are the keys under which the translations of a window are looked
    // up; title is the English one by which the host finds it.
    struct Case {
        std::function<void()> procedure;
        std::string procedureName, title, structure;
    };
    const std::vector<Case> cases = {
        {vlkback::Main, "Main", "Fennick Works Backup / Restore", "AppFrame"},
        {vlkback::MakeBackups, "MakeBackups", "Make a Backup", "QuickWindow"},
        {vlkback::RestoreBackups, "RestoreBackups", "Restore a Backup", "QuickWindow"}};
    for (const Case& c : cases) {
        host.start(c.procedure);
        classlib::Window& window = host.window(c.title);
        // No translator is installed here, so the window shows its English texts, and each of
        // those can be looked up as it stands.
        const shared::StructureSeeds* seeds = shared::seedsFor("vlkback", c.procedureName, c.structure);
        ASSERT_NE(seeds, nullptr) << c.procedureName;
        EXPECT_TRUE(seeds->afrikaans(window.title())) << window.title();
        for (const auto& control : window.controls()) {
            // Only these control types are checked for a translated caption. Controls of other
            // types may hold data, and an empty caption has nothing to translate.
            const bool caption = control.type == classlib::ControlType::Prompt ||
                                 control.type == classlib::ControlType::Button ||
                                 control.type == classlib::ControlType::Item ||
                                 control.type == classlib::ControlType::Menu;
            if (caption && !control.text.empty()) {
                EXPECT_TRUE(seeds->afrikaans(control.text)) << c.procedureName << ": " << control.text;
            }
        }
        host.close(window);
    }
    // The busy window is not opened by this test, so its translation is looked up directly.
    const shared::StructureSeeds* busy = shared::seedsFor("vlkback", "fcBackupRestore", "QuickWindow");
    ASSERT_NE(busy, nullptr);
    EXPECT_EQ(busy->afrikaans("System busy ...... please wait"), "Stelsel besig ...... wag asseblief");
}

// In Afrikaans the frame's menus and toolbar, which carry negative numbers,
// are translated with its title.
TEST_F(VlkBackTest, TheFrameShowsItsMenusAndToolbarInAfrikaans) {
    shared::PROTAALCLASS().INIT("VLK", rt::fromUtf8(program.string()), 1, 2, false, false);
    // Installed before the window is started, because the title is already expected in Afrikaans
    // when the window is looked up.
    shared::installTranslator("vlkback");
    host.start(vlkback::Main);
    classlib::Window& frame = host.window("Fennick Works Rugsteun / Herstel");
    // The expected text goes through fromUtf8 because of the ê. The captions below are plain ASCII
    // and are compared as they are.
    EXPECT_EQ(frame.control("?FileMenu").text, rt::fromUtf8("&Lêer"));
    EXPECT_EQ(frame.control("?ToolBackup").text, "&Rugsteun");
    EXPECT_EQ(frame.control("?ToolRestore").text, "&Herstel");
    host.close(frame);
    // The translation hooks belong to the process, not to the fixture. Left in place, they would
    // keep later tests from finding windows by their English titles.
    shared::PROTAALCLASS().KILL();
    classlib::windowServices().translate = nullptr;
    classlib::windowServices().translateText = nullptr;
    rt::setStandardMessageTranslation(nullptr);
}

TEST_F(VlkBackTest, OnlyOneArchiveOperationRunsAtATime) {
    ASSERT_TRUE(vlkback::beginOperation());
    EXPECT_FALSE(vlkback::beginOperation());
    EXPECT_EQ(shownTexts().back(), "A backup or restore is already running");
    // One end is enough although begin was called twice: a refused begin takes nothing, so it must
    // not be paired with an end.
    vlkback::endOperation();
    EXPECT_TRUE(vlkback::beginOperation());
    vlkback::endOperation();
}

// ---- killed at any moment -----------------------------------------------------

// Runs `work` in a child process of its own process group (with the kvzip
// runs it starts), killed at the `stopAt`-th step of a replace (0: never).
pid_t startKillable(int stopAt, const std::function<void()>& work) {
    // The child works on a copy of the fixture's memory. Its windows, messages and replace hook
    // never reach the parent, which sees the outcome in the files and the exit status alone.
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        int steps = 0;
        // Steps count from 1, so a stopAt of 0 never matches. kill(0, ...) reaches the whole
        // process group, which takes a running kvzip along with the child.
        storage::testing::setReplaceHook([&](const char*) {
            if (++steps == stopAt) kill(0, SIGKILL);
        });
        work();
        // Leaves at once, without running destructors or the rest of the test program a second
        // time in the child.
        _exit(0);
    }
    // Done on both sides of the fork because either process may run first. killAll needs the group
    // to exist by the time the parent goes on.
    setpgid(child, child);
    return child;
}

// Gives the raw status: WIFEXITED is true for a child that came to its end and false for one that
// was killed.
int waitFor(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

// Kills the child and every kvzip run it started.
void killAll(pid_t child) {
    // A negative number addresses the process group. If the child has already ended it has not
    // been waited for yet, so its number cannot have passed to another process.
    kill(-child, SIGKILL);
    waitFor(child);
}

TEST_F(VlkBackTest, ABackupKilledAtAnyMomentLeavesTheGenerationsAsBeforeOrAfter) {
    backupTo(target.string());
    ASSERT_EQ(shownTexts().back(), "Data backup was successful");
    writeDatabase(data / "ZtC10.tps", "animals changed");
    // Kept beside the program folder and not in it, because `fresh` deletes the program folder
    // before each copy.
    const fs::path pristine = program.parent_path() / (program.filename().string() + "-pristine");
    fs::copy(program, pristine, fs::copy_options::recursive);
    // The finished generations only. A killed backup may leave its VLK01.new behind; that is no
    // damage, and the next backup has to clear it.
    const auto generations = [&] {
        auto found = archives();
        for (auto it = found.begin(); it != found.end();)
            it = it->first.ends_with(".new") ? found.erase(it) : std::next(it);
        return found;
    };
    const auto before = generations();
    ASSERT_EQ(before.size(), 1u);
    const auto fresh = [&] {
        fs::remove_all(program);
        fs::copy(pristine, program, fs::copy_options::recursive);
    };
    const auto backup = [&] {
        messages.clear();
        backupTo(target.string());
    };
    // Uninterrupted, for the time it takes.
    const auto started = std::chrono::steady_clock::now();
    // This run changes the folders as well, which does no harm since each kill point starts with
    // `fresh`. It must end by itself, or the time measured would mean nothing.
    ASSERT_TRUE(WIFEXITED(waitFor(startKillable(0, backup))));
    const auto span =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started)
            .count();

    int killPoints = 0, sawBefore = 0, sawAfter = 0;
    // A fixed seed gives the same series of numbers in each run, though the delays made from them
    // still depend on the measured span.
    std::mt19937 random(25);
    // Two ways of killing: points 1 to 20 die at that step of a replace, points 21 to 60 after a
    // random time. Point 7 is killed at the seventh step; point 21 gets stopAt 0 and is killed
    // from outside.
    for (int point = 1; point <= 60; ++point) {
        fresh();
        const bool atStep = point <= 20;
        const pid_t child = startKillable(atStep ? point : 0, backup);
        if (atStep) {
            const int status = waitFor(child);
            if (WIFEXITED(status)) continue;  // fewer steps than that
        } else {
            // A delay from 0 up to and including the full span, so that a kill can fall before the
            // first write or just at the end.
            std::this_thread::sleep_for(std::chrono::microseconds(random() % (span + 1)));
            killAll(child);
        }
        ++killPoints;
        // What the next backup finds, once a replace under way is finished.
        storage::recoverReplacements(data);
        const auto found = generations();
        const bool asBefore = found == before;
        // After a finished backup the old generation 01 has become 02, byte for byte, and the new
        // 01 is a different archive that passes its test. Anything between this and the old state,
        // such as a missing 01, fails.
        const bool asAfter = found.size() == 2 && found.count("VLK02.Zip") &&
                             found.at("VLK02.Zip") == before.at("VLK01.Zip") && found.count("VLK01.Zip") &&
                             found.at("VLK01.Zip") != before.at("VLK01.Zip") &&
                             backup::testArchive(data / "VLK01.Zip").ok();
        EXPECT_TRUE(asBefore || asAfter) << "kill point " << point;
        sawBefore += asBefore;
        sawAfter += asAfter;
        // The next backup runs whole and leaves no unfinished archive behind.
        ASSERT_TRUE(WIFEXITED(waitFor(startKillable(0, backup))));
        // Here archives() is used and not `generations`, because this time a leftover ".new" is
        // just what is looked for.
        for (const auto& [name, content] : archives())
            EXPECT_FALSE(name.ends_with(".new")) << name << " after point " << point;
        EXPECT_FALSE(fs::exists(target / "VLK.Zip.new"));
    }
    fs::remove_all(pristine);
    std::cout << "backup kill points: " << killPoints << " (" << sawBefore << " before, " << sawAfter
              << " after)\n";
    // At least one kill must have come before the change, or the loop proved little. The number of
    // "after" states is only printed.
    EXPECT_GT(sawBefore, 0);
}

TEST_F(VlkBackTest, ARestoreKilledAtAnyMomentLeavesEachFolderAsBeforeOrAfter) {
    backupTo(target.string());
    ASSERT_EQ(shownTexts().back(), "Data backup was successful");
    const auto backedUpData = dataFiles(data);
    const std::string backedUpCodes = read(program / "ZkS03.tps");
    writeDatabase(data / "ZtC10.tps", "changed after the backup");
    writeDatabase(data / "ZtNew.tps", "made after the backup");
    writeDatabase(program / "ZkS03.tps", "codes changed");
    // The two states allowed after a kill are this one and backedUpData. They differ in ZtC10.tps
    // and in ZtNew.tps, so a half restored set equals neither.
    const auto changedData = dataFiles(data);
    const std::string changedCodes = read(program / "ZkS03.tps");
    const fs::path pristine = program.parent_path() / (program.filename().string() + "-pristine");
    fs::copy(program, pristine, fs::copy_options::recursive);
    const auto fresh = [&] {
        fs::remove_all(program);
        fs::copy(pristine, program, fs::copy_options::recursive);
    };
    // Yes to both questions, so that the data folder and the program folder are both replaced, and
    // a kill can fall in either of them.
    const auto restore = [&] {
        host.start(vlkback::RestoreBackups);
        classlib::Window& window = host.window("Restore a Backup");
        host.pick(window, "?List", 1);
        messages.clear();
        messages.answer("Yes");
        messages.answer("Yes");
        host.press(window, "?Restore");
    };
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(WIFEXITED(waitFor(startKillable(0, restore))));
    // Checked before the loop: if an undisturbed restore did not give the backed up set, the
    // "after" state below could never be met.
    ASSERT_EQ(dataFiles(data), backedUpData);
    const auto span =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started)
            .count();

    int killPoints = 0, sawBefore = 0, sawAfter = 0;
    std::mt19937 random(27);
    for (int point = 1; point <= 60; ++point) {
        fresh();
        const bool atStep = point <= 20;
        const pid_t child = startKillable(atStep ? point : 0, restore);
        if (atStep) {
            // A normal end means that the restore has fewer steps than `point`, so nothing was
            // killed and there is nothing to check.
            if (WIFEXITED(waitFor(child))) continue;
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(random() % (span + 1)));
            killAll(child);
        }
        ++killPoints;
        // What the next opener of each folder finds.
        storage::recoverReplacements(data);
        // Each folder is recovered by itself, as its own replacement.
        storage::recoverReplacements(program);
        const auto found = dataFiles(data);
        EXPECT_TRUE(found == changedData || found == backedUpData) << "kill point " << point;
        const std::string codes = read(program / "ZkS03.tps");
        // Judged apart from the data folder: after a kill between the two, restored data beside
        // unrestored code tables is a permitted outcome. Each folder has to be whole, not both at
        // the same stage.
        EXPECT_TRUE(codes == changedCodes || codes == backedUpCodes) << "kill point " << point;
        // Both counts go by the data folder alone; the state of the code tables does not enter
        // into them.
        sawBefore += found == changedData;
        sawAfter += found == backedUpData;
    }
    fs::remove_all(pristine);
    std::cout << "restore kill points: " << killPoints << " (" << sawBefore << " before, " << sawAfter
              << " after)\n";
    EXPECT_GT(sawBefore, 0);
    // Unlike the backup test, this one also requires a kill that came after the data was restored,
    // so both outcomes must really have been seen.
    EXPECT_GT(sawAfter, 0);
}

}  // namespace
