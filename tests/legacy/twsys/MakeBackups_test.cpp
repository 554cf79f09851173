// The older backup program's backup window: drive letters A, B and D only as
// folders named for them (a lower-case letter too), the generations and the
// drive's archive with the real zip program, and every failing step with a
// stand-in zip program: the generations and the drive's old archive stay as
// they were.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <map>

#include "tests/legacy/twsys/TwsysTest.h"

namespace {

namespace fs = std::filesystem;

class MakeBackupsTest : public twsystest::TwsysTest {
  protected:
    void TearDown() override {
        unsetenv("FAKE_KVZIP_LOG");
        unsetenv("FAKE_KVZIP_CODES");
        TwsysTest::TearDown();
    }
    // The archives of the data folder and the drive, with their bytes.
    std::map<std::string, std::string> archives() const {
        std::map<std::string, std::string> found;
        for (const fs::path& folder : {folder_, drive_})
            for (const auto& entry : fs::directory_iterator(folder))
                if (entry.is_regular_file() && entry.path().string().find(".Zip") != std::string::npos)
                    found[entry.path().filename().string()] = twsystest::read(entry.path());
        return found;
    }
};

TEST_F(MakeBackupsTest, OnlyDrivesANamedBOrDAndTheGenerationsMoveOnAfterTheTests) {
    std::ofstream(folder_ / "TwSys01.Zip") << "older generation";
    for (const char* drive : {"C", "A", ""}) {
        SCOPED_TRACE(drive);
        host.clear();
        backupTo(drive);
        ASSERT_FALSE(host.shown().empty());
        EXPECT_EQ(host.shown().back().box.text, "Invalid drive selected to backup to ...|Only backups to Drive, A, B or D");
        EXPECT_EQ(host.shown().back().box.caption, "Warning!");
    }
    host.clear();
    backupTo("b");
    EXPECT_TRUE(host.shown().empty()) << host.shown().back().box.text;
    const auto made = archives();
    EXPECT_EQ(made.at("TwSys02.Zip"), "older generation");
    EXPECT_TRUE(made.count("TwSys01.Zip"));
    EXPECT_TRUE(made.count("TwSys.Zip"));
    EXPECT_EQ(made.size(), 3u);  // no ".new" left
}

TEST_F(MakeBackupsTest, AFailingStepLeavesTheGenerationsAndTheDrivesArchive) {
    std::ofstream(folder_ / "TwSys01.Zip") << "generation 1";
    std::ofstream(drive_ / "TwSys.Zip") << "drive archive";
    const auto before = archives();
    twsys::kvzipProgram() = FAKE_KVZIP_PROGRAM;
    const fs::path log = folder_ / "zip.log";
    setenv("FAKE_KVZIP_LOG", log.c_str(), 1);
    struct Case {
        const char* codes;
        const char* caption;
    };
    for (const Case& c : {Case{"5", "Warning! Error on Harddrive Backup"}, Case{"0,3", "Warning! Error on Harddrive Backup"},
                          Case{"0,0,7", "Warning! Error on Floppy Backup"}, Case{"0,0,0,3", "Warning! Error Verifying Backup"}}) {
        SCOPED_TRACE(c.codes);
        fs::remove(log);
        setenv("FAKE_KVZIP_CODES", c.codes, 1);
        host.clear();
        backupTo("B");
        ASSERT_FALSE(host.shown().empty());
        EXPECT_EQ(host.shown().back().box.caption, c.caption);
        EXPECT_EQ(host.shown().back().box.text.rfind("Received an Error from PkZip - Error Code ", 0), 0u);
        for (const auto& entry : fs::directory_iterator(folder_))
            if (entry.path().filename() == "-span") fs::remove(entry.path());
        EXPECT_EQ(archives(), before);
    }
}

// The window names the data set it backs up.
TEST_F(MakeBackupsTest, TheWindowShowsTheDataSetItBacksUp) {
    host_.start(twsys::MakeBackups);
    classlib::Window& w = host_.window("Make a Backup");
    EXPECT_EQ(rt::clip(w.control("?GLO:DATADIR").screen), legacy::programState().dataFolder);
    EXPECT_FALSE(legacy::programState().dataFolder.empty());
    host_.close(w);
}

}  // namespace
