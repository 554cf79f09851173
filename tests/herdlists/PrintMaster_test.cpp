// PrintMaster: the frame's smallest report, and the frame's guarantees with it.
#include <filesystem>
#include <fstream>

#include "herdlists/HerdLists.h"
#include "tests/herdlists/HerdListsTest.h"

namespace {

using herdliststest::Texts;

// Runs PrintMaster through the test host and checks the recorded previews, page texts and message
// captions, once with ailments on file and once with none.
class PrintMasterTest : public herdliststest::HerdListsTest {
  protected:
    void print() {
        host_.start([] { vlk3a::PrintMaster(); });
        waitForReport();
    }
};

TEST_F(PrintMasterTest, TheAilmentsByCodeUnderTheUsersNameAndNothingLeftBehind) {
    // ZZ is stored before AB, so the expected order AB, ZZ can come only from sorting by code, not
    // from file order.
    add(dict::file::ZTV10, {{"V10:AILMENTCODE", "ZZ"}, {"V10:AILMENTDESCRIPTION", "Last"}});
    add(dict::file::ZTV10, {{"V10:AILMENTCODE", "AB"}, {"V10:AILMENTDESCRIPTION", "Abscess"}});
    // The report is expected to show the first 40 of these 45 characters.
    const std::string longName(45, 'N');
    std::ofstream(folder_ / "Tworx.Ini") << "[USER]\r\nName=" << longName << "\r\n";
    print();
    ASSERT_EQ(previews, std::vector<std::string>{"PrintMaster"});
    const Texts texts = allTexts();
    EXPECT_TRUE(has(texts, longName.substr(0, 40)));
    EXPECT_EQ(between(texts, "AB", "none"), (Texts{"AB", "Abscess", "ZZ", "Last"}));
}

TEST_F(PrintMasterTest, AnEmptyFileIsADataShortageInTheUsersLanguage) {
    shared::GLO().LANGUAGENO = 2;
    print();
    EXPECT_TRUE(previews.empty());
    EXPECT_EQ(captions().back(), "Data tekort");
}

}  // namespace
