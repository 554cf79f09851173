// Which folders an older utility program finds, and which it takes for a data
// set: only one whose "Tworx.Ini" names a program folder listing it.
#include "legacy/common/ProgramFolders.h"
#include "shared/ProgramServices.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "dictionary/SystemFiles.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/Program.h"
#include "tests/codetables/CodeTableTest.h"

namespace {

class ProgramFoldersTest : public codetabletest::CodeTableTest {
  protected:
    std::string made(const std::string& name) {
        std::filesystem::create_directories(folder_ / name);
        return (folder_ / name).string();
    }
    void listSet(const std::string& program, std::uint16_t number, const std::string& directory,
                 bool deleted = false) {
        dict::GLO::SYS90 = (std::filesystem::path(program) / "JwS90").string();
        add(dict::file::JWS90, {{"S90:DATASETNUMBER", std::to_string(number)},
                                {"S90:DATASETNAME", "Set " + std::to_string(number)},
                                {"S90:DATASETDIRECTORY", directory}});
        if (deleted) {
            auto& sets = dict::Access::JWS90();
            sets.Open();
            sets.ClearBuffer();
            dict::S90().DATASETNUMBER = number;
            ASSERT_EQ(sets.Fetch(0), 0);
            dict::markDataSetDeleted(dict::S90());
            ASSERT_EQ(sets.Update(), 0);
            sets.Close();
        }
        dict::KillFileManagers();
    }
};

TEST_F(ProgramFoldersTest, FoldersFromTheSettingsOrTheirDefaults) {
    const std::string program = made("prog"), data = made("data"), start = made("start");
    rt::putIni("Specs", "Path", program, start + "/Tworx.Ini");
    rt::putIni("USER", "Datadrive", data, program + "/Tworx.Ini");
    EXPECT_EQ(legacy::findFolders(start, "1").program, program);
    EXPECT_EQ(legacy::findFolders(start, "1").data, data);
    // No settings: the program folder is the default, the data folder the start folder.
    const std::string bare = made("bare");
    EXPECT_EQ(legacy::findFolders(bare, "1").program, "1");
    EXPECT_EQ(legacy::findFolders(bare, "1").data, bare);
    EXPECT_EQ(legacy::findFolders(bare, bare).program, bare);
}

TEST_F(ProgramFoldersTest, OnlyAListedFolderIsADataSet) {
    const std::string program = made("prog");
    // The list holds folders relative to the program folder, as the main program
    // makes them (a test folder's absolute name is longer than the list's field).
    const std::string absolute = made("prog/Sets/One"), relative = made("prog/Two"), gone = made("prog/Gone"),
                      unlisted = made("Elsewhere"), bare = made("Bare");
    listSet(program, 1, "Sets/One");
    listSet(program, 2, "Two");
    listSet(program, 3, "Gone", true);
    for (const std::string& set : {absolute, relative, gone, unlisted})
        rt::putIni("Specs", "Path", program, set + "/Tworx.Ini");
    std::filesystem::create_directory_symlink(absolute, folder_ / "Link");

    EXPECT_EQ(legacy::dataSetProgramFolder(absolute), program);
    EXPECT_EQ(legacy::dataSetProgramFolder(relative), program);
    EXPECT_EQ(legacy::dataSetProgramFolder((folder_ / "Link").string()), program);
    EXPECT_EQ(legacy::dataSetProgramFolder(gone), std::nullopt);
    EXPECT_EQ(legacy::dataSetProgramFolder(unlisted), std::nullopt);
    EXPECT_EQ(legacy::dataSetProgramFolder(bare), std::nullopt);  // no Tworx.Ini
    rt::putIni("Specs", "Path", made("NoList"), bare + "/Tworx.Ini");
    EXPECT_EQ(legacy::dataSetProgramFolder(bare), std::nullopt);  // a program folder without a list
    EXPECT_FALSE(std::filesystem::exists(folder_ / "NoList" / "JwS90.tps"));
}

TEST_F(ProgramFoldersTest, TheUsersLanguageBeforeTheProgramsOwn) {
    const std::string program = made("prog"), ini = program + "/Tworx.Ini";
    EXPECT_EQ(shared::userLanguage(program), 1);
    rt::putIni("Language", "No", "2", ini);
    EXPECT_EQ(shared::userLanguage(program), 2);
    rt::putIni("Language", "No_" + rt::computerName() + "_" + rt::userName().value_or(""), "1", ini);
    EXPECT_EQ(shared::userLanguage(program), 1);
}

}  // namespace
