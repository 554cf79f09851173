/*
 * Exercises reading and writing of settings files through the free functions getIni and putIni,
 * and through IniClass, which holds a file name for such calls. A PathTestFolder is made before a
 * file is touched, because relative names are resolved against the current folder. Where the
 * layout matters, the raw bytes on disk are compared, line ends included. The cases cover lookup
 * without regard to case, edits that leave other lines alone, refused names, failed writes and a
 * window placement kept as keys in a section.
 */
#include "platform/runtime/IniFile.h"

#include <gtest/gtest.h>

#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/IniClass.h"
#include "tests/platform/runtime/PathTestFolder.h"

namespace {

TEST(GetIni, SectionsAndKeysIgnoreCaseAndValuesAreTrimmed) {
    PathTestFolder folder;
    // The file is written as Tworx.Ini and read by the table as tworx.ini, so the name too must be
    // found without regard to case. The only live Version line stands in the repeated [specs]
    // section, so getting the default proves that a lookup stops at the first matching section.
    folder.write("Tworx.Ini",
                 "; language settings\r\n"
                 "[Language]\r\n"
                 "No_PC1_anna=2\r\n"
                 "Mode =  ask \r\n"
                 "\r\n"
                 "[ SPECS ]\r\n"
                 "Add1=12 Main Road\r\n"
                 "Empty=\r\n"
                 "Path=C:\\Kovantra\\Data=1\r\n"
                 ";Version=9\r\n"
                 "[specs]\r\n"
                 "Add1=second section is never read\r\n"
                 "Version=3\r\n"
                 "[L\xea"
                 "er]\r\n"  // Windows-1252 "Lêer"
                 "Naam=Tatoe\xeb"
                 "er\r\n");
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"Language", "No_PC1_anna", "2"},
        {"LANGUAGE", "no_pc1_ANNA", "2"},
        {"language", "Mode", "ask"},
        {"Specs", "ADD1", "12 Main Road"},
        {"SPECS", "Empty", ""},                     // present but empty: not the default
        {"SPECS", "Path", "C:\\Kovantra\\Data=1"},  // only the first "=" divides
        {"SPECS", "Version", "default"},            // commented out; later duplicate section unseen
        {"Language", "Add1", "default"},            // keys belong to their own section
        {"Missing", "Mode", "default"},
        {"L\xca"
         "ER",
         "NAAM",
         "Tatoe\xeb"
         "er"},  // "LÊER": Windows-1252 case rules
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::getIni(c.section, c.key, "default", "tworx.ini"), c.expected)
            << c.section << "/" << c.key;
    // A file that does not exist and an empty file name both yield the caller's default.
    EXPECT_EQ(rt::getIni("Language", "Mode", "none", "Missing.ini"), "none");
    EXPECT_EQ(rt::getIni("Language", "Mode", "none", ""), "none");
}

TEST(PutIni, CreatesFileAndSectionWithCrLf) {
    PathTestFolder folder;
    // This call creates the file with the spelling given. The next two spell the name differently
    // and must land in the same file, and "user" must find the existing [USER] section instead of
    // adding a second one.
    ASSERT_TRUE(rt::putIni("USER", "Name", "Anna", ".\\VlkS.Ini"));
    ASSERT_TRUE(rt::putIni("user", "Prog", "VLK", "vlks.ini"));
    ASSERT_TRUE(rt::putIni("SPECS", "Version", "4.0e", "VLKS.INI"));
    EXPECT_EQ(folder.read("VlkS.Ini"), "[USER]\r\nName=Anna\r\nProg=VLK\r\n[SPECS]\r\nVersion=4.0e\r\n");
}

TEST(PutIni, ReplacesInPlaceAndKeepsEveryOtherLine) {
    PathTestFolder folder;
    folder.write("mavro.INI",
                 "; written by hand\n"
                 "[USER]\n"
                 "name = Old Name\n"
                 "LastUsed=3\n"
                 "\n"
                 "[AnyFont]\n"
                 "FontName=Arial\n");
    // The whole line is rebuilt as the file's spelling of the key, an equals sign and the value as
    // passed. "name = Old Name" thus loses the blanks around its equals sign, while the new value
    // keeps its own; getIni trims them again on reading.
    ASSERT_TRUE(rt::putIni("user", "NAME", "  New Name ", "mavro.INI"));
    // A new key goes below the last filled line of its section, so Datadrive stands above the
    // blank line before [AnyFont]. Added lines take over the bare line feeds this file already
    // uses.
    ASSERT_TRUE(rt::putIni("USER", "Datadrive", "D:", "mavro.INI"));
    ASSERT_TRUE(rt::putIni("AnyFont", "FontSize", "8", "mavro.INI"));
    EXPECT_EQ(folder.read("mavro.INI"),
              "; written by hand\n"
              "[USER]\n"
              "name=  New Name \n"
              "LastUsed=3\n"
              "Datadrive=D:\n"
              "\n"
              "[AnyFont]\n"
              "FontName=Arial\n"
              "FontSize=8\n");
    EXPECT_EQ(rt::getIni("USER", "Name", "", "mavro.INI"), "New Name");
}

TEST(PutIni, AValueStaysOnItsLineAndUnusableNamesAreRefused) {
    PathTestFolder folder;
    // Each carriage return and each line feed in a value is stored as one blank, hence the double
    // blanks in the expected text. Neither [Evil] nor Key can then begin a line of its own.
    ASSERT_TRUE(rt::putIni("USER", "Name", "Anna\r\n[Evil]\r\nKey=1", "x.ini"));
    EXPECT_EQ(rt::getIni("Evil", "Key", "absent", "x.ini"), "absent");
    EXPECT_EQ(rt::getIni("USER", "Name", "", "x.ini"), "Anna  [Evil]  Key=1");
    // These names could not be read back as written: a closing bracket ends the header early, an
    // equals sign ends the key early, and a leading semicolon makes the line a comment.
    const std::pair<const char*, const char*> refused[] = {
        {"", "Key"},     {"Bad]Section", "Key"},  {"USER", ""},
        {"USER", "A=B"}, {"USER", "Line\nBreak"}, {"USER", ";x"},
    };
    for (auto [section, key] : refused)
        EXPECT_FALSE(rt::putIni(section, key, "v", "x.ini")) << section << key;
    EXPECT_FALSE(rt::putIni("USER", "Name", "v", "NoSuchFolder\\x.ini"));
}

TEST(PutIni, AFailedWriteKeepsTheOldFileWhole) {
    PathTestFolder folder;
    folder.write("mavro.INI", "[USER]\r\nName=Anna\r\n");
    // The draft cannot be made (its name is taken by a folder): nothing changes.
    std::filesystem::create_directory(folder.path() / "mavro.INI.new");
    EXPECT_FALSE(rt::putIni("USER", "Name", "Bert", "mavro.INI"));
    EXPECT_NE(rt::errorCode(), 0);
    EXPECT_EQ(folder.read("mavro.INI"), "[USER]\r\nName=Anna\r\n");
    // With the folder gone the same call succeeds, and its draft must not stay behind.
    std::filesystem::remove(folder.path() / "mavro.INI.new");
    ASSERT_TRUE(rt::putIni("USER", "Name", "Bert", "mavro.INI"));
    EXPECT_EQ(folder.read("mavro.INI"), "[USER]\r\nName=Bert\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "mavro.INI.new"));
}

TEST(PutIni, RelativeNamesFollowTheCurrentFolderAtEachAccess) {
    PathTestFolder program;
    std::filesystem::create_directories(program.path() / "Set1");
    rt::IniClass settings(".\\mavro.INI");
    ASSERT_TRUE(settings.update("BrowseAnimals", "Width", "400"));
    // The object keeps its relative name and does not tie it to a folder, so from here on it reads
    // and writes a second file. The empty fetch shows that the first is no longer seen.
    rt::setCurrentFolder("Set1");
    EXPECT_EQ(settings.tryFetch("BrowseAnimals", "Width"), "");
    ASSERT_TRUE(settings.update("BrowseAnimals", "Width", "500"));
    EXPECT_EQ(program.read("mavro.INI"), "[BrowseAnimals]\r\nWidth=400\r\n");
    EXPECT_EQ(program.read("Set1/mavro.INI"), "[BrowseAnimals]\r\nWidth=500\r\n");
}

TEST(IniClass, FetchAndWindowPlacement) {
    PathTestFolder folder;
    rt::IniClass settings;
    settings.init(".\\vlk01.INI");
    EXPECT_EQ(settings.fetch("USER", "Prog", "VLK"), "VLK");

    rt::WindowPlacement placement{1, 2, 3, 4, false};
    // A missing section gives false and leaves the struct alone, so a caller can fill in its
    // defaults beforehand.
    EXPECT_FALSE(settings.fetchWindow("EditAnimals", placement));
    EXPECT_EQ(placement.width, 3);  // untouched

    ASSERT_TRUE(settings.updateWindow("EditAnimals", {-8, 20, 640, 480, true}));
    rt::WindowPlacement stored;
    ASSERT_TRUE(settings.fetchWindow("editanimals", stored));
    EXPECT_EQ(stored.x, -8);
    EXPECT_EQ(stored.y, 20);
    EXPECT_EQ(stored.width, 640);
    EXPECT_EQ(stored.height, 480);
    EXPECT_TRUE(stored.maximized);

    // One value that is not a number fails the whole fetch, although the other keys are still
    // good.
    settings.update("EditAnimals", "Width", "wide");  // a hand-edited file
    EXPECT_FALSE(settings.fetchWindow("EditAnimals", stored));
}

}  // namespace
