/*
 * Runs the checksum, path and field-splitting helpers against fixed answers. The checksum cases
 * share one known value, 0xCBF43926 for "123456789", so the string, byte, running and file forms
 * can be checked against each other. The file cases write a small folder, read it through patterns
 * and remove it at the end.
 */
#include "shared/ProUtilClass.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(Checksums, StandardVectorsAndTrailingBlanks) {
    struct Case {
        const char* text;
        std::uint32_t crc;
    } cases[] = {
        {"123456789", 0xCBF43926u},
        {"123456789   ", 0xCBF43926u},  // trailing blanks are not counted
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
        {"", 0u},
        {"     ", 0u},
        {"a b ", 0x806C5CD3u},  // the inner blank is counted: CRC-32 of "a b"
    };
    for (const Case& c : cases) EXPECT_EQ(shared::CRC32STR(c.text), c.crc) << '"' << c.text << '"';
    EXPECT_EQ(shared::CRC32BYTE("123456789"), 0xCBF43926u);
    // CALCCRC is the bare step for one byte: the caller starts from all ones and complements the
    // result at the end.
    std::uint32_t running = 0xFFFFFFFFu;
    for (char c : std::string("123456789")) running = shared::CALCCRC(static_cast<unsigned char>(c), running);
    EXPECT_EQ(~running, 0xCBF43926u);
}

TEST(Checksums, NameCrcCountsOnlyLettersReversedAndUpperCased) {
    EXPECT_EQ(shared::NAMECRC("Edit Animals 2"), shared::NAMECRC("EDITANIMALS"));
    EXPECT_EQ(shared::NAMECRC("e.d.i.t"), shared::NAMECRC("EDIT"));
    EXPECT_NE(shared::NAMECRC("EDIT"), shared::NAMECRC("TIDE"));
    // The letters in reverse order, padded with blanks to 64 bytes.
    EXPECT_EQ(shared::NAMECRC("ab1"), shared::CRC32BYTE("BA" + std::string(62, ' ')));
    // Letters beyond 64 (counted from the end) are lost.
    EXPECT_EQ(shared::NAMECRC("X" + std::string(64, 'Q')), shared::NAMECRC(std::string(64, 'Q')));
}

TEST(Checksums, FilesAndWildcardPatterns) {
    const std::string folder = ::testing::TempDir() + "crc-files-translator";
    std::filesystem::create_directories(folder);
    const auto write = [&](const char* name, const char* text) {
        FILE* f = std::fopen((folder + "/" + name).c_str(), "wb");
        std::fputs(text, f);
        std::fclose(f);
    };
    // Written before a.txt, so creation order would give "678912345". The expected checksum needs
    // "12345" first, and c.dat left out.
    write("b.txt", "6789");
    write("a.txt", "12345");
    write("c.dat", "ignored");
    EXPECT_EQ(shared::CRC32FILE(folder + "/a.txt"), shared::CRC32STR("12345"));
    // One checksum over the contents of every matching file, in name order.
    EXPECT_EQ(shared::CRC32WILDFILES(folder + "\\*.txt"), 0xCBF43926u);
    EXPECT_EQ(shared::CRC32WILDFILES(folder + "\\a.txt;" + folder + "\\b.txt"), 0xCBF43926u);
    // A list keeps its own order, unlike a wildcard: b before a gives "678912345". Comma and
    // semicolon both separate.
    EXPECT_EQ(shared::CRC32WILDFILES(folder + "\\b.txt," + folder + "\\a.txt"), shared::CRC32STR("678912345"));
    std::filesystem::remove_all(folder);
}

TEST(Paths, AddSlashToPath) {
    struct Case {
        const char* path;
        const char* result;
    } cases[] = {
        {"C:\\Data", "C:\\Data\\"}, {"C:\\Data\\", "C:\\Data\\"}, {"C:", "C:"},
        {"   ", ""},                {"/home/x  ", "/home/x\\"},
    };
    for (const Case& c : cases) {
        // A copy, because ADDSLASHTOPATH changes its argument in place.
        std::string path = c.path;
        shared::ADDSLASHTOPATH(path);
        EXPECT_EQ(path, c.result) << c.path;
    }
}

TEST(Fields, ExtractFieldsToQueue) {
    using V = std::vector<std::string>;
    EXPECT_EQ(shared::EXTRACTFIELDSTOQ("A,B,,C,", ","), (V{"A", "B", "", "C", ""}));
    EXPECT_EQ(shared::EXTRACTFIELDSTOQ("A::B", "::"), (V{"A", "B"}));
    // With a blank as separator, the trailing blanks give no empty fields, while the trailing
    // comma above gives one.
    EXPECT_EQ(shared::EXTRACTFIELDSTOQ("A B   ", " "), (V{"A", "B"}));
    EXPECT_TRUE(shared::EXTRACTFIELDSTOQ("   ", ",").empty());
}

}  // namespace
