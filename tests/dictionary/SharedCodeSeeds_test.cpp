// Setting up a program folder with the shared codes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "dictionary/Codes.h"
#include "dictionary/Dictionary.h"
#include "dictionary/SharedCodeSeeds.h"
#include "platform/storage/KeyedFile.h"

namespace {

// One file as handed to the writer: the label of its declaration and its own copy of the records,
// so that it can be examined after seeding has ended.
struct Written {
    std::string label;
    std::vector<std::vector<unsigned char>> records;
};

class SharedCodeSeeds : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder name, so the tests of this class do not share a
        // folder.
        folder = std::filesystem::temp_directory_path() /
                 ("kovantra-seeds-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::vector<std::string> seed() {
        return dict::seedProgramFolder(folder, [&](const storage::FileDeclaration& declaration, const std::string& path,
                                                   std::span<const std::vector<unsigned char>> records) {
            // The map key is the bare file name, such as "ZkS03a", because the path arrives
            // without its extension. The label alone would not do, since language copies share a
            // declaration.
            written[std::filesystem::path(path).filename().string()] = {
                std::string(declaration.label), {records.begin(), records.end()}};
            std::ofstream(path + ".tps") << "created";
            return true;
        });
    }

    // The field's prefix must belong to the file the record came from, because the offset is
    // applied to the raw bytes without a check.
    std::string text(const char* field, const std::vector<unsigned char>& record) {
        return dict::fieldText(*dict::findField(field)->declaration, record.data());
    }

    std::filesystem::path folder;
    std::map<std::string, Written> written;
};

TEST_F(SharedCodeSeeds, WritesEachLanguageCopyWithItsDescriptions) {
    const auto names = seed();
    // The map holds one entry for each name, so equal sizes also show that no file was written
    // twice.
    EXPECT_EQ(names.size(), written.size());
    ASSERT_TRUE(written.contains("ZkS03"));
    ASSERT_TRUE(written.contains("ZkS03a"));
    ASSERT_TRUE(written.contains("ZkS17E"));
    ASSERT_TRUE(written.contains("ZkS17A"));
    EXPECT_TRUE(written.contains("ZkS40"));
    EXPECT_FALSE(written.contains("ZkS40a"));  // one phase file for every language
    // The Afrikaans copy uses the same declaration as the English file; only the path differs.
    EXPECT_EQ(written["ZkS03a"].label, "ZKS03");

    const auto& sexes = written["ZkS03"].records;
    ASSERT_EQ(sexes.size(), 3u);
    EXPECT_EQ(text("CS03:SEX", sexes[0]), "1");
    EXPECT_EQ(text("CS03:DESCRIPTION", sexes[0]), "Female");
    EXPECT_EQ(text("CS03:DESCRIPTION", written["ZkS03a"].records[0]), "Vroulik");

    const auto& horns = written["ZkS17A"].records;
    EXPECT_EQ(text("CS17:CODE", horns[3]), "P");
    EXPECT_EQ(text("CS17:DESCRIPTION", horns[3]), "Poena");

    const auto& cycles = written["ZkS10"].records;
    EXPECT_EQ(text("CS10:TYPEOFCYCLE", cycles.back()), "99");
    const auto& classes = written["ZkS70"].records;
    // The seventh class, 101, is seeded but marked as not displayed, while the first one is
    // displayed.
    EXPECT_EQ(text("CS70:ANIMALCLASS", classes[6]), "101");
    EXPECT_EQ(text("CS70:DISPLAYRECORD", classes[6]), "0");
    EXPECT_EQ(text("CS70:DISPLAYRECORD", classes[0]), "1");
    EXPECT_EQ(text("CS40:MEASUREDAYS", written["ZkS40"].records[1]), "205");
    EXPECT_EQ(text("CN01:BNNUMBER", written["ZkN01a"].records[1]), "2");

    // Every seeded record fits its declaration and leaves no field undefined.
    for (const auto& [name, file] : written)
        for (const auto& record : file.records)
            EXPECT_EQ(record.size(), dict::findFile(file.label)->declaration->recordLength) << name;
}

TEST_F(SharedCodeSeeds, NeverOverwritesAFileThatExists) {
    // The existing file differs from "ZkS03" in case and has its extension in capitals, yet it
    // must count as the same file.
    std::ofstream(folder / "zks03.TPS") << "the user's own sexes";
    seed();
    EXPECT_FALSE(written.contains("ZkS03"));
    // Files are considered one by one: finding the English file does not hold back its Afrikaans
    // copy.
    EXPECT_TRUE(written.contains("ZkS03a"));
    std::ifstream kept(folder / "zks03.TPS");
    std::string content;
    std::getline(kept, content);
    EXPECT_EQ(content, "the user's own sexes");

    // The record of the first run is cleared, and an empty result now means that nothing was
    // written again.
    written.clear();
    EXPECT_TRUE(seed().empty());  // a second run finds everything in place
}

TEST_F(SharedCodeSeeds, ThroughTheDriverTheLanguageCopiesReadBack) {
    const auto names = dict::seedProgramFolder(folder);
    EXPECT_EQ(names.size(), 37u);  // 14 code files, 13 with an Afrikaans copy, and the 10 query dictionary copies
    EXPECT_TRUE(dict::seedProgramFolder(folder).empty());

    // The declaration takes its path from this variable, so the language is chosen by setting it
    // before the file is opened.
    dict::GLO::CS03 = (folder / "ZkS03a").string();
    storage::KeyedFile sexes(*dict::findFile("ZKS03")->declaration);
    ASSERT_EQ(sexes.open(), 0) << sexes.errorText();
    EXPECT_EQ(sexes.records(), 3);
    auto& record = *reinterpret_cast<dict::ZKS03Record*>(sexes.record());
    // The key field is filled in the buffer and get(0) looks the record up through key 0. The
    // result lands in the same buffer, so the reference then shows the description.
    record.SEX = dict::sex::male;
    ASSERT_EQ(sexes.get(0), 0) << sexes.errorText();
    EXPECT_EQ(record.DESCRIPTION.clipped(), "Manlik");
    sexes.close();

    // A numbered key keeps the codes given, 0 (heat) included.
    dict::GLO::CS10 = (folder / "ZkS10").string();
    storage::KeyedFile cycles(*dict::findFile("ZKS10")->declaration);
    ASSERT_EQ(cycles.open(), 0) << cycles.errorText();
    // The argument selects key 0, so the codes arrive in key order and the loop ends when next()
    // finds no more.
    ASSERT_EQ(cycles.set(0), 0);
    std::vector<std::uint16_t> codes;
    while (cycles.next() == 0) codes.push_back(reinterpret_cast<dict::ZKS10Record*>(cycles.record())->TYPEOFCYCLE);
    EXPECT_EQ(codes, (std::vector<std::uint16_t>{0, 1, 2, 3, 4, 5, 99}));
    cycles.close();
}

}  // namespace
