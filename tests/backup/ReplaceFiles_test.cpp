// Replacing a set of files in one step, killed at every step of the replace,
// and the rotation of backup generations.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iostream>

#include "backup/archive/Generations.h"
#include "platform/storage/FolderLock.h"
#include "platform/storage/Journal.h"
#include "platform/storage/ReplaceFiles.h"
#include "platform/storage/Declaration.h"
#include "platform/storage/ShareLock.h"
#include "tests/backup/BackupFolders.h"

namespace {

using namespace backuptest;

// Data folder with three data files and a settings file; a staging folder
// with new versions of two of them and a new file; "ZtOld.tps" is not in the
// new set and goes aside.
struct SetFixture {
    // Members are set up before the constructor's body runs, so the folder exists when the files
    // are written into it.
    fs::path folder = freshFolder("replace");
    std::vector<storage::StagedFile> files;

    SetFixture() {
        for (const char* name : {"ZtA10.tps", "ZtC10.tps", "ZtOld.tps", "Tworx.Ini"}) write(folder / name, std::string("old ") + name);
        fs::create_directories(folder / "staging");
        // Content is the word "old" or "new" plus the file name, so a comparison shows both a
        // version left behind and a file moved to the wrong name.
        for (const char* name : {"ZtA10.tps", "ZtC10.tps", "Tworx.Ini", "ZtNew.tps"}) {
            write(folder / "staging" / name, std::string("new ") + name);
            files.push_back({folder / "staging" / name, folder / name});
        }
        // An empty staged path means that nothing takes the target's place: the old file is only
        // moved aside.
        files.push_back({{}, folder / "ZtOld.tps"});
    }
    ~SetFixture() { fs::remove_all(folder); }

    // Looks at the top level alone, so the staging folder and the folder of kept files don't
    // count, and leaves out journals and locks. What remains compares directly with `before` and
    // `after`.
    std::map<std::string, std::string> dataFiles() const {
        std::map<std::string, std::string> result;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().extension() != ".tpr" &&
                entry.path().filename().string().find("-lock") == std::string::npos &&
                entry.path().filename() != ".kovantra-lock")
                result[entry.path().filename().string()] = read(entry.path());
        return result;
    }
};

const std::map<std::string, std::string> before = {{"Tworx.Ini", "old Tworx.Ini"},
                                                   {"ZtA10.tps", "old ZtA10.tps"},
                                                   {"ZtC10.tps", "old ZtC10.tps"},
                                                   {"ZtOld.tps", "old ZtOld.tps"}};
// "ZtOld.tps" is gone and "ZtNew.tps" has come, so a replace that merely overwrote existing files
// would not match.
const std::map<std::string, std::string> after = {{"Tworx.Ini", "new Tworx.Ini"},
                                                  {"ZtA10.tps", "new ZtA10.tps"},
                                                  {"ZtC10.tps", "new ZtC10.tps"},
                                                  {"ZtNew.tps", "new ZtNew.tps"}};

// The kept folder must equal `before` exactly: it holds "ZtOld.tps", which has no successor, and
// lacks "ZtNew.tps", which had no predecessor.
TEST(ReplaceFilesTest, TheSetIsReplacedWholeAndTheOldOneKept) {
    SetFixture set;
    ASSERT_EQ(storage::replaceFiles(set.folder, set.files, set.folder / "Before-restore-x"), 0);
    EXPECT_EQ(set.dataFiles(), after);
    EXPECT_EQ(contents(set.folder / "Before-restore-x"), before);
}

// Even a reader that denies others nothing blocks the replace.
TEST(ReplaceFilesTest, ATargetInUseRefusesTheWholeReplace) {
    SetFixture set;
    storage::ShareLock other;
    ASSERT_EQ(other.acquire((set.folder / "ZtC10.tps-lock").string(),
                            storage::open_mode::readOnly | storage::open_mode::denyNone),
              0);
    std::string reason;
    EXPECT_EQ(storage::replaceFiles(set.folder, set.files, set.folder / "Kept", &reason), 5);
    // The reason is the bare name of the file in use. "ZtA10.tps" comes earlier in the set and was
    // free, yet the next check shows it unchanged too, so no file is moved before the whole set is
    // known to be free.
    EXPECT_EQ(reason, "ZtC10.tps");
    EXPECT_EQ(set.dataFiles(), before);
}

// A child process replaces the set and is killed at the n-th step; the next
// recovery leaves the set all before or all after, never a mixture.
TEST(ReplaceFilesTest, KilledAtAnyStepTheSetIsWholeBeforeOrAfter) {
    int killPoints = 0, sawBefore = 0, sawAfter = 0;
    // The number of steps isn't known beforehand. If a replace has n steps, rounds 1 to n are
    // killed at their own step and round n + 1 runs to the end, which stops the loop with n kill
    // points.
    for (int stopAt = 1;; ++stopAt) {
        SetFixture set;
        const pid_t child = fork();
        if (child == 0) {
            int steps = 0;
            // Set in the child after the fork, so it never reaches the parent, whose recovery
            // below runs unhindered.
            storage::testing::setReplaceHook([&](const char*) {
                // _exit runs no destructors, as in a real kill. A normal exit path could tidy up
                // the locks or journals that the recovery has to cope with.
                if (++steps == stopAt) _exit(9);
            });
            storage::replaceFiles(set.folder, set.files, set.folder / "Kept");
            // Leaving the block normally would run the fixture's destructor in the child and
            // delete the folder the parent is about to examine. The 0 tells the parent that no
            // step was cut short.
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // Every other kill is finished by the storage layer's folder recovery.
        if (stopAt % 2) {
            storage::recoverReplacements(set.folder);
        } else {
            // This way in needs the folder lock and an open transaction around the recovery, each
            // with a wait of at most one second.
            auto lock = storage::FolderLock::open(set.folder);
            ASSERT_EQ(lock->beginTransaction(std::chrono::seconds(1)), 0);
            storage::recoverFolder(*lock, std::chrono::seconds(1));
            lock->endTransaction();
        }
        // Taken after the recovery, because right after the kill the folder may well be a mixture.
        const auto found = set.dataFiles();
        EXPECT_TRUE(found == before || found == after) << "killed at step " << stopAt;
        sawBefore += found == before;
        sawAfter += found == after;
        // A second recovery changes nothing more.
        storage::recoverReplacements(set.folder);
        // A recovery may itself be followed by another when the folder is next opened, so it must
        // leave nothing that a later one would act on.
        EXPECT_EQ(set.dataFiles(), found);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) break;  // ran to the end: every step was a kill point
        ++killPoints;
    }
    std::cout << "replace kill points: " << killPoints << " (" << sawBefore << " before, " << sawAfter << " after)\n";
    // Guards the test itself: if the hook were no longer called, the first round would run to the
    // end and the loop would pass without a kill. The next check wants at least one early kill to
    // have been undone.
    EXPECT_GT(killPoints, 5);
    EXPECT_GT(sawBefore, 0);
}

TEST(ReplaceFilesTest, AJournalThatFailsItsCheckIsRemovedAndNothingMoves) {
    SetFixture set;
    // The journal names a staged file that really exists, so following it despite the wrong check
    // value would change "ZtA10.tps" and fail the last comparison.
    write(set.folder / "0123456789abcdef.tpr", "KOVANTRA-REPLACE 1\nid=0123456789abcdef\nkeep=\npair=1:2\tstaging/ZtA10.tps\tZtA10.tps\ncheck=00000000\n");
    write(set.folder / "0123456789abcdee.tpr", "garbage");
    // Unusable journals count as dealt with: the result is 0 and both files are gone, so they
    // don't come up again at the next recovery.
    EXPECT_EQ(storage::recoverReplacements(set.folder), 0);
    EXPECT_FALSE(fs::exists(set.folder / "0123456789abcdef.tpr"));
    EXPECT_FALSE(fs::exists(set.folder / "0123456789abcdee.tpr"));
    EXPECT_EQ(set.dataFiles(), before);
}

// "LongStem9" is cut after seven characters to "LongSte", and blanks at the end are dropped. A
// blank inside, a path or a letter beyond ASCII gives "TwSys" for the whole name, not a name with
// those characters removed.
TEST(GenerationsTest, TheStemIsSevenLettersOrDigitsElseTwSys) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"VLK", "VLK"}, {"LongStem9", "LongSte"}, {"", "TwSys"}, {"../x", "TwSys"}, {"A B", "TwSys"},
        {"VLK   ", "VLK"}, {"é", "TwSys"}};
    for (const auto& [prog, stem] : cases) EXPECT_EQ(backup::archiveStem(prog), stem) << prog;
}

// Each round writes the new file and rotates: it becomes 01, and the older ones move up by one.
// After the fourth round backup 1 has passed 03 and is gone, leaving 4, 3 and 2.
TEST(GenerationsTest, FourBackupsKeepTheNewestThree) {
    const fs::path folder = freshFolder("generations");
    for (int backupNumber = 1; backupNumber <= 4; ++backupNumber) {
        write(backup::newGenerationFile(folder, "VLK"), "backup " + std::to_string(backupNumber));
        ASSERT_EQ(backup::rotateGenerations(folder, "VLK"), 0);
    }
    std::map<std::string, std::string> found;
    // Files ending in ".new" are collected too, so a new backup left unrotated would fail the
    // comparison.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".Zip" || entry.path().extension() == ".new")
            found[entry.path().filename().string()] = read(entry.path());
    EXPECT_EQ(found, (std::map<std::string, std::string>{
                         {"VLK01.Zip", "backup 4"}, {"VLK02.Zip", "backup 3"}, {"VLK03.Zip", "backup 2"}}));
    fs::remove_all(folder);
}

// Works like the kill test for the replace: one round for each step, in a fresh folder, until the
// child runs to its end.
TEST(GenerationsTest, ARotationKilledAtAnyStepIsBeforeOrAfter) {
    int killPoints = 0;
    for (int stopAt = 1;; ++stopAt) {
        const fs::path folder = freshFolder("rotation");
        // All three places are filled, so the rotation has to drop "generation 3" as well as move
        // the others.
        for (int n = 1; n <= 3; ++n) write(backup::generationFile(folder, "VLK", n), "generation " + std::to_string(n));
        write(backup::newGenerationFile(folder, "VLK"), "new");
        const pid_t child = fork();
        if (child == 0) {
            int steps = 0;
            storage::testing::setReplaceHook([&](const char*) {
                if (++steps == stopAt) _exit(9);
            });
            backup::rotateGenerations(folder, "VLK");
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        storage::recoverReplacements(folder);
        const std::string first = read(backup::generationFile(folder, "VLK", 1));
        // A missing generation reads as an empty text and matches neither state, so a gap in the
        // row fails the test.
        const bool asBefore = first == "generation 1" && read(backup::generationFile(folder, "VLK", 2)) == "generation 2" &&
                              read(backup::generationFile(folder, "VLK", 3)) == "generation 3";
        // Once rotated, the new file must be gone from its first name, or the next rotation would
        // take the same backup again.
        const bool asAfter = first == "new" && read(backup::generationFile(folder, "VLK", 2)) == "generation 1" &&
                             read(backup::generationFile(folder, "VLK", 3)) == "generation 2" &&
                             !fs::exists(backup::newGenerationFile(folder, "VLK"));
        EXPECT_TRUE(asBefore || asAfter) << "killed at step " << stopAt;
        fs::remove_all(folder);
        // Comes after the check and the removal, so the round that ran to its end is checked and
        // tidied up as well.
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) break;
        ++killPoints;
    }
    std::cout << "rotation kill points: " << killPoints << "\n";
}

}  // namespace
