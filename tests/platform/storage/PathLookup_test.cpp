// Names of data files with a drive letter open the file in the drive's folder.
#include "platform/storage/PathLookup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Path.h"

namespace {

namespace fs = std::filesystem;

TEST(PathLookup, ADriveLetterStandsForItsFolderOrForNoFile) {
    const fs::path root = fs::temp_directory_path() / ("kovantra-lookup-" + std::to_string(::getpid()));
    fs::create_directories(root / "cdrive" / "Scale");
    const fs::path previous = rt::currentFolder();
    rt::setCurrentFolder(root);
    rt::setDriveFolder('C', (root / "cdrive").string());
    EXPECT_EQ(storage::lookUpPath("c:\\scale\\read.dat"), root / "cdrive" / "Scale" / "read.dat");
    rt::setDriveFolder('C', "");
    EXPECT_TRUE(storage::lookUpPath("c:\\scale\\read.dat").empty());
    EXPECT_EQ(storage::lookUpPath("scale\\read.dat"), root / "scale" / "read.dat");
    rt::setCurrentFolder(previous);
    fs::remove_all(root);
}

}  // namespace
