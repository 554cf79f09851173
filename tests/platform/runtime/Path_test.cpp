/*
 * Exercises the mapping of Windows-style names to files on a case-sensitive file system, and the
 * file operations built on it. Names with backslashes, drive letters, Windows-1252 letters or
 * another case go through resolvePath and are compared with real paths below a PathTestFolder.
 * Operations tell failure by their result and leave the reason in errorCode. Drive folders and the
 * current folder are shared by the process, so a test that changes them has to put them back.
 */
#include "platform/runtime/Path.h"

#include <gtest/gtest.h>

#include "platform/runtime/ErrorClass.h"
#include "tests/platform/runtime/PathTestFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(JoinPath, OneSeparatorWhateverTheParts) {
    struct Case {
        const char* folder;
        const char* name;
        const char* joined;
    };
    // A separator ending the folder and one starting the name become a single one, and an empty
    // part adds none. Masks pass through unchanged, so a joined path can go on to a directory
    // search.
    const Case cases[] = {
        {"C:\\Kovantra\\Data", "Tworx.Ini", "C:/Kovantra/Data/Tworx.Ini"},
        {"/srv/data/", "Tworx.Ini", "/srv/data/Tworx.Ini"},
        {"/srv/data", "\\ZtC10.Tps", "/srv/data/ZtC10.Tps"},
        {"", "mavro.INI", "mavro.INI"},
        {"data", "", "data"},
        {"..", "zk*.tps", "../zk*.tps"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::joinPath(c.folder, c.name), c.joined) << c.folder << " + " << c.name;
}

TEST(ResolvePath, RelativeNamesFollowTheCurrentFolderAtEachCall) {
    PathTestFolder program;
    fs::create_directories(program.path() / "DataSet1");
    EXPECT_EQ(rt::resolvePath(".\\mavro.INI"), program.path() / "mavro.INI");
    // The same text names another file once the current folder has moved, and ".." then leads back
    // to the program's folder.
    rt::setCurrentFolder("DataSet1");
    EXPECT_EQ(rt::resolvePath(".\\mavro.INI"), program.path() / "DataSet1" / "mavro.INI");
    EXPECT_EQ(rt::resolvePath("..\\zk01.tps"), program.path() / "zk01.tps");
}

TEST(ResolvePath, ExistingComponentsAreFoundWithoutRegardToCase) {
    PathTestFolder folder;
    folder.write("Data/Tworx.Ini", "x");
    // The e is written as \x65 because a plain e after \xaa would be read as one more hex digit of
    // that escape.
    folder.write("Data/L\xc3\xaa\x65r.txt", "x");  // "Lêer" on disk, UTF-8
    struct Case {
        std::string name;
        fs::path found;
    };
    // Components that exist take their spelling from the disk; from the first missing one on, the
    // caller's spelling stays. The Windows-1252 name must be converted as well as compared without
    // case before it fits the UTF-8 name.
    const Case cases[] = {
        {"data\\tworx.ini", folder.path() / "Data" / "Tworx.Ini"},
        {"DATA/TWORX.INI", folder.path() / "Data" / "Tworx.Ini"},
        {"Data\\Tworx.Ini", folder.path() / "Data" / "Tworx.Ini"},
        {"data\\L\xca\x45R.TXT",
         folder.path() / "Data" / "L\xc3\xaa\x65r.txt"},  // "LÊER.TXT" in Windows-1252
        // a new file keeps the code's spelling, in the existing folder
        {"DATA\\NewFile.Tps", folder.path() / "Data" / "NewFile.Tps"},
        {"Missing\\Sub\\X.ini", folder.path() / "Missing" / "Sub" / "X.ini"},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::resolvePath(c.name), c.found) << c.name;
    EXPECT_TRUE(rt::fileExists("data\\TWORX.ini"));
    EXPECT_FALSE(rt::fileExists("data\\Tworx2.ini"));
    EXPECT_FALSE(rt::fileExists(""));
}

TEST(FileOperations, DeleteRenameCopyAndCreateFolder) {
    PathTestFolder folder;
    folder.write("ZtC10.Tps", "animals");

    EXPECT_TRUE(rt::removeFile("never-there.tps"));  // missing is no error
    EXPECT_TRUE(rt::copyFile("ztc10.tps", "Copy.Tps"));
    EXPECT_EQ(folder.read("Copy.Tps"), "animals");
    // Gives the target other content, so that the next copy must be seen to replace it. Had that
    // copy made a second file named copy.tps, Copy.Tps would still read "old".
    folder.write("Copy.Tps", "old");
    EXPECT_TRUE(rt::copyFile("ZTC10.TPS", "copy.tps"));  // replaces, keeps the existing file's name
    EXPECT_EQ(folder.read("Copy.Tps"), "animals");

    EXPECT_FALSE(rt::renameFile("Copy.Tps", "ZtC10.Tps"));  // never replaces
    EXPECT_EQ(rt::errorCode(), rt::kAccessDenied);
    EXPECT_FALSE(rt::renameFile("Gone.Tps", "Other.Tps"));
    EXPECT_EQ(rt::errorCode(), rt::kFileNotFound);
    EXPECT_TRUE(rt::renameFile("copy.tps", "ZtC10.His"));
    EXPECT_EQ(folder.read("ZtC10.His"), "animals");
    EXPECT_FALSE(fs::exists(folder.path() / "Copy.Tps"));
    // Looked up without regard to case, the target exists already, as the source itself. The rule
    // against replacing must not refuse this rename.
    EXPECT_TRUE(rt::renameFile("ZtC10.His", "ZTC10.HIS"));  // a change of case only
    EXPECT_TRUE(fs::exists(folder.path() / "ZTC10.HIS"));

    EXPECT_TRUE(rt::removeFile("ztc10.his"));
    EXPECT_FALSE(fs::exists(folder.path() / "ZTC10.HIS"));

    EXPECT_TRUE(rt::createFolder("Sets\\Set 1\\Backup"));
    EXPECT_TRUE(fs::is_directory(folder.path() / "Sets" / "Set 1" / "Backup"));
    EXPECT_TRUE(rt::createFolder("sets\\SET 1"));  // already there
    // Plain is a file, so no folder can be made below it.
    folder.write("Plain", "file");
    EXPECT_FALSE(rt::createFolder("Plain\\Sub"));
    EXPECT_NE(rt::errorCode(), 0);
}

// A drive letter stands for the folder its setting names, never for a
// folder "c:" under the current folder; a drive without one stands for no file.
TEST(DriveLetters, MappedThroughTheirSettingAndNeverReadAsAFolder) {
    PathTestFolder folder;
    folder.write("weighbridge/scale/READ.DAT", "412");
    // The relative folder for C counts from where the settings file stands: "../weighbridge" seen
    // from "settings" is the weighbridge folder beside it. Counted from the current folder it
    // would lie outside the test folder.
    folder.write("settings/Drives.ini", "[Drives]\r\nC=../weighbridge\r\nD=/srv/nowhere\r\n");
    rt::readDriveFolders("settings\\Drives.ini");
    EXPECT_EQ(rt::driveFolder('c'), (folder.path() / "weighbridge").string());
    EXPECT_EQ(rt::driveFolder('D'), "/srv/nowhere");
    EXPECT_EQ(rt::resolvePath("c:\\scale\\read.dat"), folder.path() / "weighbridge" / "scale" / "READ.DAT");
    EXPECT_EQ(rt::resolvePath("C:/scale"), folder.path() / "weighbridge" / "scale");
    EXPECT_EQ(rt::resolvePath("c:"), folder.path() / "weighbridge");
    EXPECT_TRUE(rt::fileExists("C:\\Scale\\Read.dat"));
    EXPECT_EQ(rt::mapDriveLetter("scale\\read.dat"), "scale\\read.dat");  // no drive: as it is

    // No folder for drive Q: nothing is found, made or removed in its place.
    EXPECT_EQ(rt::mapDriveLetter("q:\\x"), "");
    EXPECT_EQ(rt::errorCode(), rt::kPathNotFound);
    EXPECT_TRUE(rt::resolvePath("q:\\export\\out.txt").empty());
    EXPECT_FALSE(rt::fileExists("q:\\export"));
    EXPECT_FALSE(rt::createFolder("q:\\export"));
    EXPECT_FALSE(rt::writeWholeFile("q:\\export.txt", "lost"));
    // A colon is an ordinary character in a Linux file name, so a drive letter taken literally
    // would have left an entry such as "q:" here.
    for (const auto& entry : fs::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename().string().find(':'), std::string::npos) << entry.path();

    // Folder q does not exist yet; createFolder makes it along with the export folder below it.
    rt::setDriveFolder('Q', (folder.path() / "q").string());
    EXPECT_TRUE(rt::createFolder("q:\\export"));
    EXPECT_TRUE(fs::is_directory(folder.path() / "q" / "export"));
    // The drive folders outlast this test, so the letters set here are emptied again; later tests
    // would otherwise resolve them into a folder that has been removed.
    rt::setDriveFolder('Q', "");
    rt::setDriveFolder('C', "");
    rt::setDriveFolder('D', "");
}

// A file rewritten whole is replaced in one step: the old content until the
// new one is complete, and nothing left beside it.
TEST(WholeFiles, ReplacedInOneStepOrNotAtAll) {
    PathTestFolder folder;
    folder.write("History.txt", "old");
    // The name differs in case from the file on disk, and the existing History.txt must be the one
    // rewritten.
    EXPECT_TRUE(rt::writeWholeFile("history.TXT", "new\r\n"));
    EXPECT_EQ(folder.read("History.txt"), "new\r\n");
    EXPECT_FALSE(fs::exists(folder.path() / "History.txt.new"));

    folder.write("written.tmp", "export");
    // A true result from replaceFile means an error, the reverse of writeWholeFile. Here it is
    // false: the written file has taken the target's place and its old name is gone.
    EXPECT_FALSE(rt::replaceFile(folder.path() / "written.tmp", folder.path() / "History.txt"));
    EXPECT_EQ(folder.read("History.txt"), "export");
    EXPECT_FALSE(fs::exists(folder.path() / "written.tmp"));

    // A target that cannot be written keeps what it had, and so does the written file.
    folder.write("again.tmp", "second");
    EXPECT_TRUE(rt::replaceFile(folder.path() / "again.tmp", folder.path() / "missing" / "History.txt"));
    EXPECT_EQ(folder.read("again.tmp"), "second");
    EXPECT_NE(rt::errorCode(), 0);
}

TEST(MatchesMask, WindowsWildcardsWithoutRegardToCase) {
    struct Case {
        const char* name;
        const char* mask;
        bool matches;
    };
    // As on Windows, "*.*" also fits a name without a dot, and "ZtC10.*" fits plain ZtC10. For
    // "abcb" the star in "a*b" must take "bc", since stopping at the first b would leave one over.
    // In "ZtC1.Tps" the question mark would use up the dot, and the mask's own dot then finds a T.
    const Case cases[] = {
        {"ZtC10.Tps", "zt*.tps", true},
        {"ZtC10.Tps", "*.TPS", true},
        {"ZkS03.tps", "zt*.tps", false},
        {"Vlk01.Zip", "*.Zip", true},
        {"Vlk01.Zip.bak", "*.Zip", false},
        {"upg.tps", "upg.tps", true},
        {"anything", "*.*", true},
        {"ZtC10", "ZtC10.*", true},
        {"ZtC10.Tps", "ZtC1?.Tps", true},
        {"ZtC1.Tps", "ZtC1?.Tps", false},
        {"a.b.c", "*.c", true},
        {"", "*", true},
        {"abc", "a*b*c", true},
        {"abcb", "a*b", true},
        {"acb", "a*bc", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::matchesMask(c.name, c.mask), c.matches) << c.name << " ~ " << c.mask;
}

TEST(ListDirectory, FilesFittingTheMaskInNameOrderWithSizeAndDate) {
    PathTestFolder folder;
    folder.write("Vlk02.zip", "22");
    folder.write("vlk01.ZIP", "1");
    folder.write("notes.txt", "x");
    // This folder fits the mask but is left out unless the second argument is true, which raises
    // the count from two to three. Vlk03.Zip is not listed with them, as the search does not go
    // into subfolders.
    fs::create_directories(folder.path() / "Old.Zip");
    folder.write("Sub/Vlk03.Zip", "333");

    auto entries = rt::listDirectory("*.Zip");
    ASSERT_EQ(entries.size(), 2u);
    // The order ignores case; by plain byte values the capital V of Vlk02.zip would come first.
    EXPECT_EQ(entries[0].name, "vlk01.ZIP");
    EXPECT_EQ(entries[0].size, 1);
    EXPECT_EQ(entries[1].name, "Vlk02.zip");
    EXPECT_EQ(entries[1].shortName, "Vlk02.zip");
    EXPECT_EQ(entries[1].size, 2);
    EXPECT_NEAR(entries[1].date, rt::today(), 1);  // written just now (midnight may pass)
    EXPECT_EQ(entries[1].attributes & rt::kDirectoryAttribute, 0);

    EXPECT_EQ(rt::listDirectory("*.zip", true).size(), 3u);
    auto sub = rt::listDirectory("SUB\\*.zip");
    ASSERT_EQ(sub.size(), 1u);
    EXPECT_EQ(sub[0].name, "Vlk03.Zip");
    EXPECT_TRUE(rt::listDirectory("Missing\\*.*").empty());

    EXPECT_EQ(rt::fileSize("sub\\VLK03.zip"), 3);
    // A missing file gives -1, which no real size can be.
    EXPECT_EQ(rt::fileSize("nothing.zip"), -1);
}

}  // namespace
