// Names of data files: found without regard to case, spelled as on disk, and
// with a drive letter in the drive's folder.
#include "platform/storage/PathLookup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Path.h"

namespace {

namespace fs = std::filesystem;

// Builds a folder tree of its own under the temp folder, makes it the current folder and compares
// each lookup with the path expected. The process id in the tree's name keeps test processes
// running at the same time apart. The checks are EXPECT, not ASSERT, so a failed one still runs on
// to the lines that put the old current folder back and remove the tree.
TEST(PathLookup, ADriveLetterStandsForItsFolderOrForNoFile) {
    const fs::path root = fs::temp_directory_path() / ("kovantra-lookup-" + std::to_string(::getpid()));
    fs::create_directories(root / "cdrive" / "Scale");
    const fs::path previous = rt::currentFolder();
    rt::setCurrentFolder(root);
    rt::setDriveFolder('C', (root / "cdrive").string());
    // The drive was set as 'C' and the name says c:, so the letter's case does not count.
    // cdrive/Scale exists, so scale becomes Scale; read.dat was not made and keeps the spelling
    // given.
    EXPECT_EQ(storage::lookUpPath("c:\\scale\\read.dat"), root / "cdrive" / "Scale" / "read.dat");
    rt::setDriveFolder('C', "");
    EXPECT_TRUE(storage::lookUpPath("c:\\scale\\read.dat").empty());
    // A name without a drive letter starts at the current folder. The only Scale folder lies below
    // cdrive, so scale finds no match here and stays in lower case.
    EXPECT_EQ(storage::lookUpPath("scale\\read.dat"), root / "scale" / "read.dat");
    rt::setCurrentFolder(previous);
    fs::remove_all(root);
}

// Whether the name is found as given in one look or folder by folder, the
// path is the same: each existing part spelled as on disk.
TEST(PathLookup, ANameIsSpelledAsOnDiskWhetherGivenSoOrNot) {
    const fs::path root = fs::temp_directory_path() / ("kovantra-spelling-" + std::to_string(::getpid()));
    fs::create_directories(root / "Data" / "Sub");
    // Two of the names differ in case only, so the test needs a file system that tells them apart.
    // Each stream is a temporary that closes at once and leaves an empty file.
    for (const char* file : {"ZtC10.tps", "ztc15.tps", "ZTC15.tps"}) std::ofstream(root / "Data" / file);
    std::ofstream(root / "ZtRoot.tps");
    const fs::path previous = rt::currentFolder();
    rt::setCurrentFolder(root);
    // Paths are compared element by element, without folding: Data/ is not equal to Data, nor
    // Data/Sub/.. to Data. The lookup itself must therefore drop the trailing slash and resolve
    // the dots. Where a part is missing it stays as given: data/NewFile.tps gives
    // Data/NewFile.tps, but Other/NewFile.tps comes back unchanged below the root.
    const struct {
        const char* name;
        fs::path found;
    } cases[] = {
        {"Data\\ZtC10.tps", root / "Data" / "ZtC10.tps"},
        {"DATA/ztc10.TPS", root / "Data" / "ZtC10.tps"},
        {"./Data/./ZtC10.tps", root / "Data" / "ZtC10.tps"},
        {"Data/Sub/../ZtC10.tps", root / "Data" / "ZtC10.tps"},
        {"data/", root / "Data"},
        {"Data/", root / "Data"},
        {"Data/ztc10.TPS", root / "Data" / "ZtC10.tps"},
        {"Data/Sub/../ZTC10.tps", root / "Data" / "ZtC10.tps"},
        {"Data/ZTC15.tps", root / "Data" / "ZTC15.tps"},  // the spelling given, when two are there
        {"data/NewFile.tps", root / "Data" / "NewFile.tps"},
        {"Other/NewFile.tps", root / "Other" / "NewFile.tps"},
        {"ZtRoot.tps", root / "ZtRoot.tps"},
        {"ztroot.TPS", root / "ZtRoot.tps"},
        {"NewFile.tps", root / "NewFile.tps"},
    };
    for (const auto& c : cases) EXPECT_EQ(storage::lookUpPath(c.name), c.found) << c.name;
    const struct {
        fs::path name, found;
    } absolute[] = {
        {root / "Data" / "ZtC10.tps", root / "Data" / "ZtC10.tps"},
        {root / "Data" / "ztc10.TPS", root / "Data" / "ZtC10.tps"},
        {root / "data" / "ztc10.tps", root / "Data" / "ZtC10.tps"},
        {root / "Data" / "Sub" / ".." / "ZtC10.tps", root / "Data" / "ZtC10.tps"},
        {root / "Data" / "NewFile.tps", root / "Data" / "NewFile.tps"},
    };
    for (const auto& c : absolute) EXPECT_EQ(storage::lookUpPath(c.name.string()), c.found) << c.name;
    rt::setCurrentFolder(previous);
    fs::remove_all(root);
}

// A name to be made: its folders spelled as on disk, its own name as given,
// whatever else the folder holds.
TEST(PathLookup, AFolderIsSpelledAsOnDiskAndTheNameAsGiven) {
    const fs::path root = fs::temp_directory_path() / ("kovantra-folderof-" + std::to_string(::getpid()));
    fs::create_directories(root / "Data" / "Sub");
    std::ofstream(root / "Data" / "ZtW50_T3");
    const fs::path previous = rt::currentFolder();
    rt::setCurrentFolder(root);
    // The file on disk is ZtW50_T3, yet ztw50_t3 must keep its lower case, since only the folders
    // before the last part are matched: data/sub/../ZtW50_T4 goes through Data and Sub, back to
    // Data, and then adds the name untouched.
    const struct {
        const char* name;
        fs::path path;
    } cases[] = {
        {"Data\\ztw50_t3", root / "Data" / "ztw50_t3"},
        {"DATA/ZtW50_T3", root / "Data" / "ZtW50_T3"},
        {"data/sub/../ZtW50_T4", root / "Data" / "ZtW50_T4"},
        {"Other/ZtW50_T3", root / "Other" / "ZtW50_T3"},
        {"ZtW50_T3", root / "ZtW50_T3"},
    };
    for (const auto& c : cases) EXPECT_EQ(storage::lookUpFolderOf(c.name), c.path) << c.name;
    EXPECT_EQ(storage::lookUpFolderOf((root / "Data" / "ztw50_t3").string()), root / "Data" / "ztw50_t3");
    EXPECT_EQ(storage::lookUpFolderOf((root / "data" / "ZtW50_T3").string()), root / "Data" / "ZtW50_T3");
    rt::setCurrentFolder(previous);
    fs::remove_all(root);
}

}  // namespace
