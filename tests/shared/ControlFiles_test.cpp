/*
 * Checks how SETCONTROLFILES turns the program folder, the data folder and the language number
 * into the names of the shared tables and work files, and into the settings in Secwin.Ini. The
 * inputs are process-wide globals, and the results are read back from other globals and from the
 * ini file on disk. Names are worked out only during the call, so each test sets its globals first
 * and calls again after changing one.
 */
#include "shared/ControlFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "dictionary/Records.h"
#include "platform/runtime/IniFile.h"
#include "shared/Globals.h"

namespace {

class ControlFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number keeps test programs running at the same time out of each other's
        // folder and ini file.
        program = std::filesystem::temp_directory_path() / ("kovantra-controlfiles-" + std::to_string(::getpid()));
        std::filesystem::create_directories(program);
        shared::GLO().PROGRAMDIR = program.string() + "   ";  // blanks are clipped
        shared::GLO().DATADIR = "/data/DATA001";
    }
    void TearDown() override {
        // Puts the globals back to their defaults for the next test. The file names in dict::GLO
        // and dict::names are not reset here, so a test has to call SETCONTROLFILES before it
        // reads them.
        shared::GLO() = shared::Globals();
        std::filesystem::remove_all(program);
    }
    std::string secwin(const char* key) const {
        // The default "?" tells a missing key from one stored with an empty value.
        return rt::getIni("SecWin", key, "?", (program / "Secwin.Ini").string());
    }
    std::filesystem::path program;
};

TEST_F(ControlFiles, VersionIsTheDataVersion) { EXPECT_EQ(shared::FCVERSION(), "4.0e"); }

TEST_F(ControlFiles, LanguageChoosesTheCopyOfTheSharedCodeTables) {
    const std::string p = program.string();
    shared::GLO().LANGUAGENO = 2;
    EXPECT_TRUE(shared::SETCONTROLFILES());
    EXPECT_EQ(dict::GLO::CS03.clipped(), p + "\\ZkS03a");
    EXPECT_EQ(dict::GLO::CS17.clipped(), p + "\\ZkS17A");
    EXPECT_EQ(dict::GLO::CS14.clipped(), p + "\\ZkS14");
    EXPECT_EQ(dict::GLO::QFILE.clipped(), p + "\\ZtQ01a");
    EXPECT_EQ(dict::GLO::SYS90.clipped(), p + "\\JwS90");
    EXPECT_EQ(dict::names::W50.clipped(), "/data/DATA001\\ZtW50");
    EXPECT_EQ(dict::names::W51.clipped(), "/data/DATA001\\ZtW51");
    EXPECT_EQ(secwin("Path"), "HERE");
    EXPECT_EQ(secwin("LanguageFile"), "Afrik.Irf");
    EXPECT_EQ(secwin("LanguagePath"), "HERE");

    // Runs after language 2 on the same ini file, so the Afrikaans names and settings must be
    // overwritten, not just filled in when absent. Language 3 gets the English set, as 1 does.
    for (int language : {1, 3}) {
        shared::GLO().LANGUAGENO = language;
        EXPECT_TRUE(shared::SETCONTROLFILES());
        EXPECT_EQ(dict::GLO::CS03.clipped(), p + "\\ZkS03") << language;
        EXPECT_EQ(dict::GLO::CS17.clipped(), p + "\\ZkS17E") << language;
        EXPECT_EQ(dict::GLO::CN01.clipped(), p + "\\ZkN01") << language;
        EXPECT_EQ(secwin("LanguageFile"), "Eng.Irf") << language;
    }
}

TEST_F(ControlFiles, NoDataSetYetLeavesTheWorkFilesWithoutAName) {
    // Without a data folder the names must be empty, not a bare "\ZtW50"; the second call shows
    // they are built anew once a folder is known.
    shared::GLO().DATADIR = "";
    shared::SETCONTROLFILES();
    EXPECT_TRUE(dict::names::W50.clipped().empty());
    EXPECT_TRUE(dict::names::W51.clipped().empty());
    shared::GLO().DATADIR = "/data/DATA002";
    shared::SETCONTROLFILES();
    EXPECT_EQ(dict::names::W50.clipped(), "/data/DATA002\\ZtW50");
}

}  // namespace
