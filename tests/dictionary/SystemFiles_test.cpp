// The data-set list's deleted mark and the placing of an export file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "dictionary/Dictionary.h"
#include "dictionary/SystemFiles.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/storage/LineFile.h"

namespace {

std::string contentOf(const std::filesystem::path& path) {
    // A missing file gives an empty string here, so the tests check separately that a file exists
    // or is gone.
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SystemFiles, DeletedDataSetsAreMarkedNotRemoved) {
    dict::JWS90Record dataSet{};
    dataSet.DATASETNUMBER = 4;
    dataSet.POSTCODE = "0002";
    EXPECT_FALSE(dict::isDeletedDataSet(dataSet));
    // Marking changes the record in memory only and leaves the data set's number as it was.
    dict::markDataSetDeleted(dataSet);
    EXPECT_TRUE(dict::isDeletedDataSet(dataSet));
    EXPECT_EQ(dataSet.DATASETNUMBER, 4);
    // Writing the postcode takes the mark away, so the mark lives in that field, and the word
    // "DELETE" typed as a postcode is not mistaken for it.
    dataSet.POSTCODE = "DELETE";
    EXPECT_FALSE(dict::isDeletedDataSet(dataSet));
}

TEST(SystemFiles, AnExportReplacesTheFileOfItsTargetName) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("kovantra-dictionary-export-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto written = folder / "JWA90";
    const auto target = folder / "births.txt";
    std::ofstream(written) << "new lines\r\n";
    std::ofstream(target) << "last month's export\r\n";

    // The result is false on success and true on failure, in the manner of an error code. The
    // target already exists, so this also shows that an old export is replaced and not added to.
    EXPECT_FALSE(dict::putExportInPlace(written, target));
    EXPECT_EQ(contentOf(target), "new lines\r\n");
    EXPECT_FALSE(std::filesystem::exists(written));

    // A missing export leaves the old target as it was.
    EXPECT_TRUE(dict::putExportInPlace(written, target));
    EXPECT_EQ(contentOf(target), "new lines\r\n");
    std::filesystem::remove_all(folder);
}

TEST(SystemFiles, ARecordingExportWritesItsLinesThenTakesTheTargetName) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("kovantra-dictionary-recording-export-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto before = rt::currentFolder();
    ASSERT_TRUE(rt::setCurrentFolder(folder));
    const auto target = folder / "WEIGHTS.TXT";
    // The target exists beforehand with other content, so the final comparison shows that none of
    // it survives.
    std::ofstream(target) << "an older export\r\n";

    storage::LineFile lines(dict::declarationFor(dict::file::JWA90));
    ASSERT_EQ(lines.create(), 0) << lines.errorText();
    ASSERT_EQ(lines.open(), 0) << lines.errorText();
    // The lines are given without an ending; add() supplies the carriage return and line feed seen
    // in the final content.
    for (const char* text : {"H,KV,2024", "D,KV12,350"}) {
        lines.setText(text);
        ASSERT_EQ(lines.add(), 0);
    }
    // The file is closed before it is moved, so that all its lines are written and nothing holds
    // it open.
    ASSERT_EQ(lines.close(), 0);
    // JWA90 has a copy for each thread, so exportLinesFile() must name the one this thread wrote;
    // otherwise the move would look for the wrong file.
    EXPECT_EQ(std::filesystem::path(lines.path()), dict::exportLinesFile());

    EXPECT_FALSE(dict::putExportInPlace(dict::exportLinesFile(), target));
    EXPECT_EQ(contentOf(target), "H,KV,2024\r\nD,KV12,350\r\n");
    EXPECT_FALSE(std::filesystem::exists(dict::exportLinesFile()));
    // The current folder is the one about to be removed, so the old one is restored first.
    rt::setCurrentFolder(before);
    std::filesystem::remove_all(folder);
}

}  // namespace
