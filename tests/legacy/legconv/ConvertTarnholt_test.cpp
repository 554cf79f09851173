// The conversion window through the headless host: the left-herd codes
// marked, a whole conversion put in place in one step with the replaced files
// kept, every way it can end early leaving the data set byte for byte as it
// was, and a conversion killed at any moment.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "legacy/common/ProgramMain.h"
#include "legacy/common/Staging.h"
#include "legacy/legconv/Legconv.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Declaration.h"
#include "platform/storage/ShareLock.h"
#include "tests/legacy/legconv/TarnHoltFixture.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using tarnholt::writeTable;

class ConvertTarnholtTest : public tarnholt::TarnHoltTest {
  protected:
    void SetUp() override {
        TarnHoltTest::SetUp();
        legacy::programState().dataFolder = folder_.string();
        legconv::sourceFolder() = exported_;
        writeTable(exported_, legconv::CONA11, {{{"LIDNOMMER", "M1"}, {"KUDDEKENM", "ABCD"}}});
        writeTable(exported_, legconv::CONB11,
                   {{{"IDNOMMER", "KR1"}, {"GEBDATUM", "20030101"}, {"GESLAG", "2"}, {"UITKUDDE", "4"}},
                    {{"IDNOMMER", "KR2"}, {"GEBDATUM", "20030101"}, {"GESLAG", "2"}}});
        writeTable(exported_, legconv::CONK1105,
                   {{{"KODENOMMER", "4"}, {"BESKRYWING", "Sold"}, {"PTSKODE", "S"}},
                    {{"KODENOMMER", "7"}, {"BESKRYWING", "Died"}, {"PTSKODE", "D"}}});
        // The set holds one left-herd code already, marked.
        add(dict::file::ZTL10, {{"L10:LEFTHERDCODE", "4"}, {"L10:LEFTHERDDESCRIPTION", "Sold"},
                                {"L10:OFFICIALCODE", "Y"}});
        dict::KillFileManagers();
    }

    std::map<std::string, std::string> setFiles() const { return legacytest::dataFiles(folder_); }
    Strings folders(const std::string& part) const { return legacytest::foldersNamed(folder_, part); }
    classlib::Window& open() {
        host_.start(legconv::ConvertTarnholt);
        return host_.window("Converting Tarn Holt ... / Skakel Tarnvee om ...");
    }
};

TEST_F(ConvertTarnholtTest, AConversionIsPutInPlaceInOneStepWithTheReplacedFilesKept) {
    classlib::Window& w = open();
    // Only the code not yet there was added; the mark set before stays.
    EXPECT_EQ(shown(w, 0), (Strings{"4", "7"}));
    const int list = w.control("?Browse:1").id;
    EXPECT_EQ(w.cellIcon(list, 1, 3), 1);
    host_.doubleClick(w, "?Browse:1", 2);
    EXPECT_EQ(w.cellIcon(list, 2, 3), 1);
    host_.doubleClick(w, "?Browse:1", 2);
    EXPECT_EQ(w.cellIcon(list, 2, 3), 0);
    EXPECT_FALSE(host_.visible(w, "?Herds"));
    EXPECT_FALSE(host_.enabled(w, "?OK"));
    // Nothing reaches the set while the window works.
    EXPECT_TRUE(column(dict::file::ZTC10, "C10:ANIMALCODE").empty());
    dict::KillFileManagers();

    host_.press(w, "?Start");
    EXPECT_TRUE(host_.enabled(w, "?OK"));
    EXPECT_FALSE(host_.visible(w, "?Start"));
    EXPECT_EQ(host_.screen(w, "?Herds"), "1");
    EXPECT_EQ(host_.screen(w, "?Averages"), "1");
    EXPECT_EQ(host_.screen(w, "?AnimalCount"), "000002");
    ASSERT_FALSE(host.shown().empty());
    EXPECT_NE(host.shown().back().box.text.find("Herds: 1"), std::string::npos) << host.shown().back().box.text;
    host_.press(w, "?OK");
    EXPECT_FALSE(host_.isOpen("Converting Tarn Holt ... / Skakel Tarnvee om ..."));

    EXPECT_EQ(ends, 0);
    EXPECT_EQ(column(dict::file::ZTC10, "C10:ANIMALCODE"), (Strings{"KR1", "KR2"}));
    // Only the marked code "4" took KR1 out of the herd.
    EXPECT_EQ(column(dict::file::ZTC90, "C90:ANIMALCODE"), (Strings{"KR1"}));
    EXPECT_EQ(column(dict::file::ZTL10, "L10:OFFICIALCODE"), (Strings{"S", "D"}));
    EXPECT_EQ(folders("Before-Legconv-").size(), 1u);
    EXPECT_TRUE(folders(".staging-").empty());
    EXPECT_TRUE(fs::exists(folder_ / "Legconv.log"));
}

// In Afrikaans the summary shown, and written to the log, is Afrikaans too.
TEST_F(ConvertTarnholtTest, TheSummaryIsInTheUsersLanguage) {
    legacy::setLanguage(2);
    classlib::Window& w = open();
    host_.press(w, "?Start");
    legacy::setLanguage(1);
    ASSERT_TRUE(host_.enabled(w, "?OK"));
    ASSERT_FALSE(host.shown().empty());
    const std::string summary = host.shown().back().box.text;
    for (const char* afrikaans : {"Kuddes: 1", "Diere: 2, waarvan bulle: 0", "Kalwings: 0",
                                  "Uitkuddekodes: ", "Diergemiddeldes: 2 diere",
                                  "Gebeurtenisse: 0 veeartsenyrekords", "Klassifikasies: 0"})
        EXPECT_NE(summary.find(afrikaans), std::string::npos) << afrikaans << " in " << summary;
    EXPECT_NE(summary.find(rt::fromUtf8("Die vervangde lêers word bewaar in ")), std::string::npos)
        << summary;
    for (const char* english : {"Herds", "Animals", "Calvings", "records", "kept in"})
        EXPECT_EQ(summary.find(english), std::string::npos) << english << " in " << summary;
    host_.press(w, "?OK");
}

TEST_F(ConvertTarnholtTest, EveryEarlyEndLeavesTheSetByteForByteAsItWas) {
    // A herd "1" already in the set makes the first herd's add fail.
    add(dict::file::ZTH10, {{"H10:HERDCODE", "1"}});
    dict::KillFileManagers();
    const auto before = setFiles();

    // Closed before converting.
    classlib::Window& first = open();
    EXPECT_EQ(shown(first, 0), (Strings{"4", "7"}));
    host_.close(first);
    dict::KillFileManagers();
    EXPECT_EQ(setFiles(), before);
    EXPECT_TRUE(folders(".staging-").empty());

    // Declined when the set holds animals.
    add(dict::file::ZTC10, {{"C10:ANIMALNUMBER", "1"}, {"C10:ANIMALCODE", "OLD1"}});
    dict::KillFileManagers();
    const auto withAnimal = setFiles();
    classlib::Window& second = open();
    host.answer("No");
    host_.press(second, "?Start");
    EXPECT_TRUE(host_.visible(second, "?Start"));
    EXPECT_NE(host.shown().back().box.text.find("already holds 1 animals"), std::string::npos);
    host_.close(second);
    dict::KillFileManagers();
    EXPECT_EQ(setFiles(), withAnimal);

    // A write that fails stops the program.
    classlib::Window& third = open();
    host.answer("Yes");
    host_.press(third, "?Start");
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(host.shown().back().box.text.rfind("Unable to Append ZTH10.TPS: ", 0), 0u)
        << host.shown().back().box.text;
    EXPECT_FALSE(host_.isOpen("Converting Tarn Holt ... / Skakel Tarnvee om ..."));
    dict::KillFileManagers();
    EXPECT_EQ(setFiles(), withAnimal);
    EXPECT_TRUE(folders(".staging-").empty());
    EXPECT_TRUE(folders("Before-Legconv-").empty());
}

TEST_F(ConvertTarnholtTest, ASetAnotherProgramHasOpenIsRefused) {
    storage::ShareLock other;
    ASSERT_EQ(other.acquire((folder_ / "ZTL10.tps").string() + "-lock",
                            storage::open_mode::readOnly | storage::open_mode::denyNone),
              0);
    host_.start(legconv::ConvertTarnholt);
    EXPECT_FALSE(host_.isOpen("Converting Tarn Holt ... / Skakel Tarnvee om ..."));
    ASSERT_FALSE(host.shown().empty());
    EXPECT_EQ(host.shown().back().box.text, "The data set is in use (file ZTL10.tps)");
    EXPECT_TRUE(folders(".staging-").empty());
}

// A child process converts and is killed with SIGKILL at each step of the
// replace and at random moments; after the next start the set holds the whole
// conversion or none of it, and no staging folder is left.
TEST_F(ConvertTarnholtTest, AConversionKilledAtAnyMomentLeavesTheSetBeforeOrAfter) {
    legacytest::killRounds(
        folder_, 20, 10, std::chrono::milliseconds(300), [&] { host_.press(open(), "?Start"); },
        [&] {
            legacy::Staging next("Legconv");
            std::string problem;
            EXPECT_TRUE(next.begin(folder_, &problem)) << problem;
            next.discard();
            EXPECT_TRUE(folders(".staging-").empty());
        },
        [&] {
            const bool converted = !column(dict::file::ZTC10, "C10:ANIMALCODE").empty();
            EXPECT_EQ(column(dict::file::ZTL10, "L10:LEFTHERDCODE").size(), converted ? 2u : 1u);
            return converted;
        },
        "Tarn Holt conversion");
}

}  // namespace
