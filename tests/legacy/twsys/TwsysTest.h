// What the older backup program's tests share: a data set with one herd, a
// program folder, drive B as a folder of the test and kvzip as the zip
// program, and a backup made through the backup window.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "legacy/common/ProgramMain.h"
#include "legacy/twsys/Twsys.h"
#include "platform/runtime/Path.h"
#include "tests/codetables/CodeTableTest.h"

namespace twsystest {

namespace fs = std::filesystem;

inline std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class TwsysTest : public codetabletest::CodeTableTest {
  protected:
    void SetUp() override {
        CodeTableTest::SetUp();
        add(dict::file::ZTH10, {{"H10:HERDCODE", "1"}});
        dict::KillFileManagers();
        drive_ = folder_ / "stick";
        fs::create_directories(drive_);
        fs::create_directories(folder_ / "prog");
        legacy::programState().dataFolder = folder_.string();
        legacy::programState().programFolder = (folder_ / "prog").string();
        rt::setDriveFolder('B', drive_.string());
        rt::setDriveFolder('A', "");
        twsys::kvzipProgram() = KVZIP_PROGRAM;
    }
    void TearDown() override {
        rt::setDriveFolder('B', "");
        CodeTableTest::TearDown();
    }
    // The backup window with the drive typed and "&Backup" pressed.
    void backupTo(const std::string& drive) {
        host_.start(twsys::MakeBackups);
        classlib::Window& w = host_.window("Make a Backup");
        host_.type(w, "?Drive", drive);
        host_.press(w, "?Backup");
        if (host_.isOpen("Make a Backup")) host_.close(w);
    }
    fs::path drive_;
};

}  // namespace twsystest
