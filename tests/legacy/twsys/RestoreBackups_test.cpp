// The older backup program's restore window: the list with its "Floppy
// drive" row, restores from a generation and from a drive's archive through
// the staged restore, and a damaged and a hostile archive refused with the
// data set as it was.
#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>

#include "tests/legacy/twsys/TwsysTest.h"

namespace {

namespace fs = std::filesystem;

class RestoreBackupsTest : public twsystest::TwsysTest {
  protected:
    void SetUp() override {
        TwsysTest::SetUp();
        backupTo("B");
        backedUp_ = herdFile();
    }
    std::string herdFile() const { return twsystest::read(rt::findWithoutCase(folder_ / "ZtH10.tps")); }
    void changeTheSet() {
        add(dict::file::ZTH10, {{"H10:HERDCODE", "2"}});
        dict::KillFileManagers();
        ASSERT_NE(herdFile(), backedUp_);
    }
    bool keptAside() const {
        for (const auto& entry : fs::directory_iterator(folder_))
            if (entry.path().filename().string().rfind("Before-restore-", 0) == 0) return true;
        return false;
    }
    bool stagingLeft() const {
        for (const auto& entry : fs::directory_iterator(folder_))
            if (entry.path().filename().string().rfind(".restore-", 0) == 0) return true;
        return false;
    }
    classlib::Window& openRestore() {
        host_.start(twsys::RestoreBackups);
        return host_.window("Restore a Backup");
    }
    std::string backedUp_;
};

TEST_F(RestoreBackupsTest, AGenerationOrTheDrivesArchiveBringsTheSetBackAfterTheQuestion) {
    changeTheSet();
    const std::string changed = herdFile();
    classlib::Window& w = openRestore();
    const auto rows = host_.rows(w, "?List");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rt::clip(rows[0][1]), "TwSys01.Zip");
    EXPECT_EQ(rt::clip(rows[1][1]), "Floppy drive");
    EXPECT_FALSE(host_.enabled(w, "?Drive"));
    host_.pick(w, "?List", 2);
    EXPECT_TRUE(host_.enabled(w, "?Drive"));

    // The "Floppy drive" row without a letter: the entry is selected, nothing else.
    host.clear();
    host_.press(w, "?Restore");
    EXPECT_TRUE(host.shown().empty());
    EXPECT_TRUE(host_.isOpen("Restore a Backup"));

    // The generation, answered No: nothing changes.
    host_.pick(w, "?List", 1);
    host.answer("No");
    host_.press(w, "?Restore");
    ASSERT_EQ(host.shown().size(), 1u);
    EXPECT_NE(host.shown()[0].box.text.find("TwSys01.Zip"), std::string::npos);
    EXPECT_EQ(herdFile(), changed);
    EXPECT_FALSE(host_.isOpen("Restore a Backup"));

    // Yes: the set as backed up, the replaced files kept aside, no message after.
    classlib::Window& again = openRestore();
    host.clear();
    host.answer("Yes");
    host_.press(again, "?Restore");
    EXPECT_EQ(host.shown().size(), 1u);
    EXPECT_EQ(herdFile(), backedUp_);
    EXPECT_TRUE(keptAside());
    EXPECT_FALSE(stagingLeft());

    // A lower-case "b" typed on the "Floppy drive" row stays when a generation
    // is highlighted: the drive's archive is restored.
    changeTheSet();
    classlib::Window& third = openRestore();
    host_.pick(third, "?List", 2);
    host_.type(third, "?Drive", "b");
    host_.pick(third, "?List", 1);
    host.clear();
    host.answer("Yes");
    host_.press(third, "?Restore");
    ASSERT_EQ(host.shown().size(), 1u);
    EXPECT_NE(host.shown()[0].box.text.find("TwSys.Zip"), std::string::npos);
    EXPECT_EQ(herdFile(), backedUp_);
}

TEST_F(RestoreBackupsTest, ADamagedOrHostileArchiveIsRefusedWithTheSetAsItWas) {
    changeTheSet();
    const std::string changed = herdFile();
    // A hostile archive: a data file beside an entry that climbs out of the folder.
    const fs::path hostile = folder_ / "TwSys02.Zip";
    zip_t* zip = zip_open(hostile.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    const std::string bytes = "not ours";
    zip_file_add(zip, "ZtH10.tps", zip_source_buffer(zip, bytes.data(), bytes.size(), 0), ZIP_FL_ENC_RAW);
    zip_file_add(zip, "../evil.tps", zip_source_buffer(zip, bytes.data(), bytes.size(), 0), ZIP_FL_ENC_RAW);
    zip_close(zip);
    // A damaged generation: its bytes cut short.
    const std::string whole = twsystest::read(folder_ / "TwSys01.Zip");
    std::ofstream(folder_ / "TwSys01.Zip", std::ios::binary) << whole.substr(0, whole.size() / 2);

    for (int row : {1, 2}) {
        SCOPED_TRACE(row);
        classlib::Window& w = openRestore();
        host_.pick(w, "?List", row);
        host.clear();
        host.answer(std::size_t{1});  // Yes to the question, when the archive gets that far
        host_.press(w, "?Restore");
        ASSERT_FALSE(host.shown().empty());
        EXPECT_EQ(host.shown().back().box.lines.at(0), "Error - Restore was unsuccessful");
        EXPECT_EQ(herdFile(), changed);
        EXPECT_FALSE(fs::exists(folder_.parent_path() / "evil.tps"));
        EXPECT_FALSE(keptAside());
        EXPECT_FALSE(stagingLeft());
    }
}

}  // namespace
