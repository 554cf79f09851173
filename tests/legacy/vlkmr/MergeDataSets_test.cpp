// The merge program through the headless host, with two small data sets of
// one program folder: a merge with the edge cases of numbering, code tables,
// sire and dam translation and an animal-code clash; the refusals before
// anything is touched; "Cancel" in the middle; and a merge killed with
// SIGKILL at every step of its replace and at random moments. The FROM set
// is never changed, and the TO set changes only in one step at the end.
#include <gtest/gtest.h>

#include <tuple>

#include "legacy/common/ProgramMain.h"
#include "legacy/vlkmr/Vlkmr.h"
#include "platform/classlib/FileManagerFields.h"
#include "platform/classlib/Procedures.h"
#include "platform/storage/KeyedFile.h"
#include "upgrade/component/OlderLayouts.h"
#include "upgrade/component/UpgradeInit.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/LogicalThread.h"
#include "tests/codetables/CodeTableTest.h"
#include "tests/legacy/common/LegacyFiles.h"

namespace {

namespace fs = std::filesystem;
namespace file = dict::file;
using Strings = std::vector<std::string>;

class MergeTest : public codetabletest::CodeTableTest {
  protected:
    void SetUp() override {
        CodeTableTest::SetUp();
        // The sets' folders are listed relative to the program folder: the
        // list's 64 characters would not hold a test folder's whole name.
        program_ = folder_ / "prog";
        from_ = program_ / "From Set";
        fs::create_directories(program_);
        fs::create_directories(from_);
        for (const fs::path& set : {folder_, from_})
            rt::putIni("Specs", "Path", program_.string(), (set / "Tworx.Ini").string());
        dict::GLO::SYS90 = (program_ / "JwS90").string();
        add(file::JWS90, {{"S90:DATASETNUMBER", "1"},
                          {"S90:DATASETNAME", "Herd To"},
                          {"S90:DATASETDIRECTORY", ".."}});
        add(file::JWS90, {{"S90:DATASETNUMBER", "2"},
                          {"S90:DATASETNAME", "Herd From"},
                          {"S90:DATASETDIRECTORY", "From Set"}});
        dict::KillFileManagers();
        legacy::programState().dataFolder = folder_.string();
        legacy::programState().programFolder = program_.string();
    }

    // Records added in the FROM set's folder.
    void addFrom(int f, const codetabletest::Fields& values) {
        rt::setThreadFolder(from_);
        add(f, values);
        dict::KillFileManagers();
        rt::clearThreadFolder();
    }

    // The Merge Data Sets window with the FROM name typed.
    classlib::Window& chooseFrom(const std::string& name) {
        host_.start(vlkmr::MergeDataSets);
        classlib::Window& w = host_.window("Merge Data Sets");
        host_.type(w, "?FromName", name);
        return w;
    }
    // Whether the merge window is open ("Merge Data Sets" starts with its title too).
    bool mergeWindowOpen() { return host_.openCount() > 0 && host_.top().title() == "Merge Data"; }
    // Runs the merge window's timer until it has closed.
    void runMerge() {
        for (int i = 0; i < 100 && mergeWindowOpen(); ++i) host_.advance(std::chrono::milliseconds(20));
        ASSERT_FALSE(mergeWindowOpen());
    }

    fs::path program_, from_;
};

TEST_F(MergeTest, CodesByCodeAnimalsUnderNewNumbersWithSiresDamsAndDonorsTranslated) {
    add(file::ZTB10, {{"B10:BREEDCODE", "AB"}, {"B10:BREEDDESCRIPTION", "Ours"}});
    add(file::ZTS10, {{"S10:SIRENUMBER", "1"}, {"S10:SIRECODE", "BULL1"}});
    // The set's own donor number stays: it is one of the set's own animals.
    add(file::ZTC10, {{"C10:ANIMALNUMBER", "500"}, {"C10:ANIMALCODE", "T500"}, {"C10:DONATORNUMBER", "1"}});
    dict::KillFileManagers();
    addFrom(file::ZTB10, {{"B10:BREEDCODE", "ab"}, {"B10:BREEDDESCRIPTION", "Theirs"}});
    addFrom(file::ZTB10, {{"B10:BREEDCODE", "HH"}, {"B10:BREEDDESCRIPTION", "New"}});
    addFrom(file::ZTS10, {{"S10:SIRENUMBER", "9"}, {"S10:SIRECODE", "bull1"}});
    addFrom(file::ZTS10, {{"S10:SIRENUMBER", "7"}, {"S10:SIRECODE", "BULL2"}});
    addFrom(file::ZTC10, {{"C10:ANIMALNUMBER", "1"}, {"C10:ANIMALCODE", "C1"}, {"C10:SIRENUMBER", "7"},
                          {"C10:DONATORNUMBER", "3"}});
    addFrom(file::ZTC10, {{"C10:ANIMALNUMBER", "2"}, {"C10:ANIMALCODE", "C2"}, {"C10:SIRENUMBER", "9"}});
    addFrom(file::ZTC10, {{"C10:ANIMALNUMBER", "3"}, {"C10:ANIMALCODE", "T500"}});
    addFrom(file::ZTA10, {{"A10:ANIMALNUMBER", "1"}, {"A10:SIRENUMBER", "7"}, {"A10:DONATORNUMBER", "2"}});
    addFrom(file::ZTP10, {{"P10:ANIMALNUMBER", "2"}, {"P10:DAMNUMBER", "1"}, {"P10:PHASENUMBER", "2"}});
    addFrom(file::ZTC15, {{"C15:CALVINGNUMBER", "4"}, {"C15:ANIMALNUMBER", "1"}, {"C15:SIRENUMBER", "9"}});
    addFrom(file::ZTC16, {{"C16:CALVINGNUMBER", "4"}, {"C16:CALFCODE", "C2"}});
    addFrom(file::ZTV20, {{"V20:ANIMALNUMBER", "3"}, {"V20:REMARKS", "never merged"}});
    const auto fromBefore = legacytest::dataFiles(from_);

    classlib::Window& w = chooseFrom("herd from");  // any letter case, no picker
    EXPECT_EQ(rt::clip(host_.screen(w, "?ToName")), "Herd To");
    EXPECT_EQ(rt::clip(host_.screen(w, "?FromDirectory")), "From Set");
    host.clear();
    host_.press(w, "?Start");
    runMerge();
    EXPECT_FALSE(host_.isOpen("Merge Data Sets"));

    // One message for the clash, then the summary.
    ASSERT_EQ(host.shown().size(), 2u);
    EXPECT_EQ(host.shown()[0].box.caption, "Warning!");
    EXPECT_EQ(host.shown()[0].box.text.rfind("Error adding animal T500          |Error ", 0), 0u)
        << host.shown()[0].box.text;
    EXPECT_NE(host.shown()[1].box.text.find("The data sets are merged."), std::string::npos);
    EXPECT_NE(host.shown()[1].box.text.find("ZTB10: the code ab differs"), std::string::npos);

    EXPECT_EQ(column(file::ZTB10, "B10:BREEDCODE"), (Strings{"AB", "HH"}));
    EXPECT_EQ(column(file::ZTB10, "B10:BREEDDESCRIPTION"), (Strings{"Ours", "New"}));
    EXPECT_EQ(column(file::ZTS10, "S10:SIRECODE"), (Strings{"BULL1", "BULL2"}));
    EXPECT_EQ(column(file::ZTS10, "S10:SIRENUMBER"), (Strings{"1", "2"}));
    // In animal-code order after the TO set's last number; the clash used up 503.
    EXPECT_EQ(column(file::ZTC10, "C10:ANIMALCODE"), (Strings{"T500", "C1", "C2"}));
    EXPECT_EQ(column(file::ZTC10, "C10:ANIMALNUMBER"), (Strings{"500", "501", "502"}));
    EXPECT_EQ(column(file::ZTC10, "C10:SIRENUMBER"), (Strings{"0", "2", "1"}));
    EXPECT_EQ(column(file::ZTC10, "C10:DONATORNUMBER"),
              (Strings{"1", "0", "0"}));  // T500 of FROM was not merged
    EXPECT_EQ(column(file::ZTA10, "A10:ANIMALNUMBER"), (Strings{"501"}));
    EXPECT_EQ(column(file::ZTA10, "A10:SIRENUMBER"), (Strings{"2"}));
    EXPECT_EQ(column(file::ZTA10, "A10:DONATORNUMBER"), (Strings{"502"}));
    EXPECT_EQ(column(file::ZTP10, "P10:ANIMALNUMBER"), (Strings{"502"}));
    EXPECT_EQ(column(file::ZTP10, "P10:DAMNUMBER"), (Strings{"501"}));
    EXPECT_EQ(column(file::ZTC15, "C15:CALVINGNUMBER"), (Strings{"1"}));
    EXPECT_EQ(column(file::ZTC15, "C15:ANIMALNUMBER"), (Strings{"501"}));
    EXPECT_EQ(column(file::ZTC15, "C15:SIRENUMBER"), (Strings{"1"}));
    EXPECT_EQ(column(file::ZTC16, "C16:CALVINGNUMBER"), (Strings{"1"}));
    EXPECT_TRUE(column(file::ZTV20, "V20:REMARKS").empty());

    // The FROM set as it was; no FROM copy or staging in the TO set; the replaced files kept.
    EXPECT_EQ(legacytest::dataFiles(from_), fromBefore);
    for (const auto& [name, bytes] : legacytest::dataFiles(folder_)) EXPECT_EQ(name.find("f.tps"), std::string::npos) << name;
    EXPECT_TRUE(legacytest::foldersNamed(folder_, "staging").empty());
    EXPECT_EQ(legacytest::foldersNamed(folder_, "Before-vlkmr-").size(), 1u);
    EXPECT_TRUE(fs::exists(folder_ / "vlkmr.log"));
}

// The FROM animals' codes run in another order than their numbers, one has
// no dependent records between two that have, one clashes with the TO set,
// and some records belong to no FROM animal: each merged record goes with
// its own animal, in its file's key order, and nothing else comes along.
TEST_F(MergeTest, DependentRecordsGoWithTheirOwnAnimalsWhateverTheOrderOfCodesAndNumbers) {
    add(file::ZTC10, {{"C10:ANIMALNUMBER", "500"}, {"C10:ANIMALCODE", "T500"}});
    // A stray record under the number C9 is to get: C9's own of that phase cannot be added.
    add(file::ZTC11, {{"C11:ANIMALNUMBER", "503"}, {"C11:PHASENUMBER", "2"}});
    dict::KillFileManagers();
    for (const auto& [number, code] : {std::pair{"9", "C9"}, std::pair{"1", "D1"}, std::pair{"5", "A5"},
                                       std::pair{"3", "T500"}, std::pair{"2", "B2"}})
        addFrom(file::ZTC10, {{"C10:ANIMALNUMBER", number}, {"C10:ANIMALCODE", code}});
    for (const auto& [animal, lactation] : {std::pair{"5", "2"}, std::pair{"3", "4"}, std::pair{"1", "3"},
                                            std::pair{"99", "5"}, std::pair{"5", "1"}})
        addFrom(file::ZTA10, {{"A10:ANIMALNUMBER", animal}, {"A10:LACTNUMBER", lactation}});
    for (const auto& [animal, phase] : {std::pair{"99", "1"}, std::pair{"9", "2"}, std::pair{"9", "1"}})
        addFrom(file::ZTC11, {{"C11:ANIMALNUMBER", animal}, {"C11:PHASENUMBER", phase}});
    for (const auto& [animal, note] : {std::pair{"3", "clash"}, std::pair{"9", "nine"}})
        addFrom(file::ZTC13, {{"C13:ANIMALNUMBER", animal}, {"C13:REMARKS", note}});
    for (const auto& [animal, phase] : {std::pair{"9", "1"}, std::pair{"5", "3"}})
        addFrom(file::ZTP10, {{"P10:ANIMALNUMBER", animal}, {"P10:PHASENUMBER", phase}});
    for (const auto& [animal, remarks] :
         {std::pair{"42", "orphan"}, std::pair{"1", "one"}, std::pair{"9", "nine"}})
        addFrom(file::ZTV20, {{"V20:ANIMALNUMBER", animal}, {"V20:REMARKS", remarks}});
    for (const auto& [calving, animal, lactation] : {std::tuple{"30", "1", "1"}, std::tuple{"40", "3", "1"},
                                                     std::tuple{"10", "5", "2"}, std::tuple{"20", "5", "1"}})
        addFrom(
            file::ZTC15,
            {{"C15:CALVINGNUMBER", calving}, {"C15:ANIMALNUMBER", animal}, {"C15:LACTNUMBER", lactation}});
    for (const auto& [calving, calf] : {std::pair{"10", "Y1"}, std::pair{"20", "X2"}, std::pair{"77", "Q1"},
                                        std::pair{"20", "X1"}, std::pair{"40", "W1"}, std::pair{"30", "Z1"}})
        addFrom(file::ZTC16, {{"C16:CALVINGNUMBER", calving}, {"C16:CALFCODE", calf}});

    classlib::Window& w = chooseFrom("Herd From");
    host.clear();
    host_.press(w, "?Start");
    runMerge();
    ASSERT_EQ(host.shown().size(), 3u);
    EXPECT_EQ(host.shown()[0].box.caption, "Warning!");
    EXPECT_EQ(host.shown()[0].box.text.rfind(
                  "Error adding progeny averages record for animal C9            |Error ", 0),
              0u)
        << host.shown()[0].box.text;
    EXPECT_EQ(host.shown()[1].box.text.rfind("Error adding animal T500", 0), 0u) << host.shown()[1].box.text;

    // A5 501, B2 502, C9 503, D1 504 (the clash used up 505).
    EXPECT_EQ(column(file::ZTC10, "C10:ANIMALCODE"), (Strings{"T500", "A5", "B2", "C9", "D1"}));
    EXPECT_EQ(column(file::ZTC10, "C10:ANIMALNUMBER"), (Strings{"500", "501", "502", "503", "504"}));
    EXPECT_EQ(column(file::ZTA10, "A10:ANIMALNUMBER"), (Strings{"501", "501", "504"}));
    EXPECT_EQ(column(file::ZTA10, "A10:LACTNUMBER"), (Strings{"1", "2", "3"}));
    EXPECT_EQ(column(file::ZTC11, "C11:ANIMALNUMBER"), (Strings{"503", "503"}));
    EXPECT_EQ(column(file::ZTC11, "C11:PHASENUMBER"), (Strings{"2", "1"}));
    EXPECT_EQ(column(file::ZTC13, "C13:ANIMALNUMBER"), (Strings{"503"}));
    EXPECT_EQ(column(file::ZTC13, "C13:REMARKS"), (Strings{"nine"}));
    EXPECT_EQ(column(file::ZTP10, "P10:ANIMALNUMBER"), (Strings{"501", "503"}));
    EXPECT_EQ(column(file::ZTP10, "P10:PHASENUMBER"), (Strings{"3", "1"}));
    EXPECT_EQ(column(file::ZTV20, "V20:ANIMALNUMBER"), (Strings{"503", "504"}));
    EXPECT_EQ(column(file::ZTV20, "V20:REMARKS"), (Strings{"nine", "one"}));
    // A5's calvings in lactation order, then D1's; each calving's calves by calf code.
    EXPECT_EQ(column(file::ZTC15, "C15:CALVINGNUMBER"), (Strings{"1", "2", "3"}));
    EXPECT_EQ(column(file::ZTC15, "C15:ANIMALNUMBER"), (Strings{"501", "501", "504"}));
    EXPECT_EQ(column(file::ZTC15, "C15:LACTNUMBER"), (Strings{"1", "2", "1"}));
    EXPECT_EQ(column(file::ZTC16, "C16:CALFCODE"), (Strings{"X1", "X2", "Y1", "Z1"}));
    EXPECT_EQ(column(file::ZTC16, "C16:CALVINGNUMBER"), (Strings{"1", "1", "2", "3"}));
}

// A FROM set whose animals are still in the layout the earlier merge program
// wrote: its copy is brought up to date in staging and merged; the FROM set
// keeps its older file byte for byte.
TEST_F(MergeTest, AnOlderLayoutFromSetIsUpgradedInItsCopyAndLeftAsItWas) {
    upgrade::INIT();
    const storage::FileDeclaration* older = nullptr;
    for (const upgrade::KnownVersion& v : upgrade::olderVersionsOf(file::ZTC10))
        if (v.version == 39) older = &v.declaration;
    ASSERT_NE(older, nullptr);
    rt::setThreadFolder(from_);
    {
        storage::KeyedFile animals(*older);
        ASSERT_EQ(animals.create(), 0);
        ASSERT_EQ(animals.open(), 0);
        for (const auto& [number, code] : {std::pair{1, "OLD1"}, std::pair{2, "OLD2"}}) {
            animals.clearRecord();
            for (const storage::FieldDeclaration& f : older->fields) {
                if (f.label.ends_with(":ANIMALNUMBER")) classlib::writeInteger(f, animals.record() + f.offset, number);
                if (f.label.ends_with(":ANIMALCODE")) classlib::writeText(f, animals.record() + f.offset, code);
            }
            ASSERT_EQ(animals.add(), 0) << animals.errorText();
        }
        animals.close();
    }
    rt::clearThreadFolder();
    add(file::ZTC10, {{"C10:ANIMALNUMBER", "7"}, {"C10:ANIMALCODE", "T7"}});
    dict::KillFileManagers();
    const auto fromBefore = legacytest::dataFiles(from_);

    classlib::Window& w = chooseFrom("Herd From");
    host.clear();
    host_.press(w, "?Start");
    runMerge();
    ASSERT_FALSE(host.shown().empty());
    EXPECT_NE(host.shown().back().box.text.find("The data sets are merged."), std::string::npos)
        << host.shown().back().box.text;
    EXPECT_EQ(column(file::ZTC10, "C10:ANIMALCODE"), (Strings{"T7", "OLD1", "OLD2"}));
    EXPECT_EQ(column(file::ZTC10, "C10:ANIMALNUMBER"), (Strings{"7", "8", "9"}));
    EXPECT_EQ(legacytest::dataFiles(from_), fromBefore);
    const auto* holdsOlder = classlib::findProcedure<bool(std::string)>("HoldsOlderLayout");
    ASSERT_NE(holdsOlder, nullptr);
    EXPECT_TRUE((*holdsOlder)(from_.string()));
    EXPECT_FALSE((*holdsOlder)(folder_.string()));
    for (const auto& [name, bytes] : legacytest::dataFiles(folder_)) EXPECT_EQ(name.find("f.tps"), std::string::npos) << name;
    EXPECT_TRUE(legacytest::foldersNamed(folder_, "staging").empty());
    EXPECT_TRUE(legacytest::foldersNamed(folder_, "Before-VlkConv-").empty());
    classlib::unregisterProcedure(upgrade::kHoldsOlderLayout);
    classlib::unregisterProcedure("UpgradeDataFolder");
}

TEST_F(MergeTest, NoFromSetTheSetItselfAndACancelledPickerAreRefusedWithNothingTouched) {
    add(file::ZTB10, {{"B10:BREEDCODE", "AB"}});
    dict::KillFileManagers();
    addFrom(file::ZTB10, {{"B10:BREEDCODE", "HH"}});
    const auto before = legacytest::dataFiles(folder_);

    // No FROM set: refused, the window stays.
    host_.start(vlkmr::MergeDataSets);
    classlib::Window& w = host_.window("Merge Data Sets");
    host.clear();
    host_.press(w, "?Start");
    ASSERT_EQ(host.shown().size(), 1u);
    EXPECT_TRUE(host_.isOpen("Merge Data Sets"));

    // A name not in the list opens the picker; Close keeps the FROM folder blank.
    host_.type(w, "?FromName", "Nobody");
    classlib::Window& picker = host_.window("Select the Data Set to merge FROM");
    EXPECT_EQ(host_.rows(picker, "?Browse:1").size(), 2u);
    host_.press(picker, "?Close");
    EXPECT_EQ(rt::clip(host_.screen(w, "?FromDirectory")), "");

    // The TO set itself, by another letter case of its name.
    host_.type(w, "?FromName", "HERD TO");
    host.clear();
    host_.press(w, "?Start");
    ASSERT_EQ(host.shown().size(), 1u);
    EXPECT_EQ(host.shown()[0].box.text, "Cannot transfer a data set onto itself ...");
    EXPECT_FALSE(host_.isOpen("Merge Data Sets"));
    EXPECT_EQ(legacytest::dataFiles(folder_), before);
    EXPECT_TRUE(legacytest::foldersNamed(folder_, "staging").empty());
}

TEST_F(MergeTest, CancelInTheMiddleLeavesTheSetAsItWas) {
    add(file::ZTB10, {{"B10:BREEDCODE", "AB"}});
    dict::KillFileManagers();
    rt::setThreadFolder(from_);
    for (int i = 1; i <= 250; ++i) add(file::ZTB10, {{"B10:BREEDCODE", std::to_string(i)}});
    dict::KillFileManagers();
    rt::clearThreadFolder();
    const auto before = legacytest::dataFiles(folder_);

    classlib::Window& w = chooseFrom("Herd From");
    host_.press(w, "?Start");
    host_.advance(std::chrono::milliseconds(10));
    ASSERT_TRUE(mergeWindowOpen());
    host_.press(host_.top(), "?Cancel");
    EXPECT_FALSE(host_.isOpen("Merge Data"));
    EXPECT_FALSE(host_.isOpen("Merge Data Sets"));
    EXPECT_EQ(legacytest::dataFiles(folder_), before);
    EXPECT_TRUE(legacytest::foldersNamed(folder_, "staging").empty());
    EXPECT_TRUE(legacytest::foldersNamed(folder_, "Before-vlkmr-").empty());
}

// A child process merges and is killed with SIGKILL at each step of the
// replace that puts the merged set in place, and at random moments; after
// the next start the TO set holds all of the merge or none of it, and no
// staging folder is left.
TEST_F(MergeTest, AMergeKilledAtAnyMomentLeavesTheSetBeforeOrAfter) {
    add(file::ZTB10, {{"B10:BREEDCODE", "AB"}});
    dict::KillFileManagers();
    addFrom(file::ZTB10, {{"B10:BREEDCODE", "HH"}});
    addFrom(file::ZTS10, {{"S10:SIRENUMBER", "7"}, {"S10:SIRECODE", "BULL2"}});
    addFrom(file::ZTC10, {{"C10:ANIMALNUMBER", "1"}, {"C10:ANIMALCODE", "C1"}, {"C10:SIRENUMBER", "7"}});
    legacytest::killRounds(
        folder_, 20, 20, std::chrono::milliseconds(400),
        [&] {
            host_.press(chooseFrom("Herd From"), "?Start");
            for (int i = 0; i < 100 && mergeWindowOpen(); ++i) host_.advance(std::chrono::milliseconds(20));
        },
        [&] {
            legacy::Staging next("vlkmr");
            std::string problem;
            EXPECT_TRUE(next.begin(folder_, &problem)) << problem;
            next.discard();
            EXPECT_TRUE(legacytest::foldersNamed(folder_, "staging").empty());
        },
        [&] {
            const bool merged = column(file::ZTB10, "B10:BREEDCODE") == Strings{"AB", "HH"};
            EXPECT_EQ(column(file::ZTS10, "S10:SIRECODE"), merged ? Strings{"BULL2"} : Strings{});
            EXPECT_EQ(column(file::ZTC10, "C10:ANIMALCODE"), merged ? Strings{"C1"} : Strings{});
            return merged;
        },
        "merge");
}

}  // namespace
