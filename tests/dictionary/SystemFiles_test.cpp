// The data-set list's deleted mark and the placing of an export file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "dictionary/SystemFiles.h"

namespace {

std::string contentOf(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SystemFiles, DeletedDataSetsAreMarkedNotRemoved) {
    dict::JWS90Record dataSet{};
    dataSet.DATASETNUMBER = 4;
    dataSet.POSTCODE = "0002";
    EXPECT_FALSE(dict::isDeletedDataSet(dataSet));
    dict::markDataSetDeleted(dataSet);
    EXPECT_TRUE(dict::isDeletedDataSet(dataSet));
    EXPECT_EQ(dataSet.DATASETNUMBER, 4);
    dataSet.POSTCODE = "DELETE";
    EXPECT_FALSE(dict::isDeletedDataSet(dataSet));
}

TEST(SystemFiles, AnExportReplacesTheFileOfItsTargetName) {
    const auto folder = std::filesystem::temp_directory_path() / "kovantra-dictionary-export";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto written = folder / "JWA90";
    const auto target = folder / "births.txt";
    std::ofstream(written) << "new lines\r\n";
    std::ofstream(target) << "last month's export\r\n";

    EXPECT_FALSE(dict::putExportInPlace(written, target));
    EXPECT_EQ(contentOf(target), "new lines\r\n");
    EXPECT_FALSE(std::filesystem::exists(written));

    // A missing export leaves the old target as it was.
    EXPECT_TRUE(dict::putExportInPlace(written, target));
    EXPECT_EQ(contentOf(target), "new lines\r\n");
    std::filesystem::remove_all(folder);
}

}  // namespace
