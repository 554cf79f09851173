// The historical-number rebuild over a small data set of the old model:
// what each pass makes of the animals, left-herd rows and old sires, the
// re-pointing of sire references (an old number equal to one given out in
// the run moved once), a second run that changes nothing, and failures that
// end the run cancelled with the old phase file kept: one half-way through
// the first transaction (nothing changed), one in the last (the earlier
// transactions kept), each run again to completion.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/classlib/ViewFile.h"
#include "tests/worktools/WorkToolsTest.h"
#include "worktools/Vlk06.h"

namespace {

using namespace dict;
using Values = std::vector<std::string>;

// Message boxes answered as the scripted host does, with a test's own step
// taken when one is shown.
class HookedMessageHost : public rt::ScriptedMessageHost {
  public:
    std::function<void(const rt::MessageBox&)> onShown;
    std::size_t showMessage(const rt::MessageBox& box) override {
        if (onShown) onShown(box);
        return ScriptedMessageHost::showMessage(box);
    }
};

class BuildHistoricalNumberTest : public worktoolstest::WorkToolsTest {
  protected:
    void SetUp() override {
        WorkToolsTest::SetUp();
        rt::setMessageHost(&messages_);
        oldDataSet();
    }

    // Animals, left-herd rows, old sires and their references as an older
    // release left them, and the old phase file.
    static void oldDataSet() {
        cow(1, "COW1", 100);  // sired by an old sire
        animal(2, "", 0, 0);  // nothing that names it: goes
        animal(3, "KEEP", 0, 0);  // a code but no sex: kept, becomes an ox
        changeAnimal(3, [](ZTC10Record& a) { a.SIRENUMBER = 3; });
        animal(4, "RX12-3");  // departed cow without a left-herd row
        changeAnimal(4, [](ZTC10Record& a) {
            a.BREEDINGSTATUS = 9;
            a.ANIMALCLASS = 1001;
            a.ANIMALCODETEXT = "RX";
            a.ANIMALCODENUMBER = 12;
        });
        animal(5, "REC5");  // departed recipient: left as it is
        changeAnimal(5, [](ZTC10Record& a) {
            a.BREEDINGSTATUS = 9;
            a.ANIMALCLASS = 100;
            a.ANIMALCODETEXT = "XX";
            a.ANIMALCODENUMBER = 77;
        });
        cow(6, "LIVE6");
        animal(7, "GONE7");
        changeAnimal(7, [](ZTC10Record& a) {
            a.BREEDINGSTATUS = 9;
            a.ANIMALCLASS = 1011;
        });
        cow(8, "HEIFER8", 83);  // class 0, female; sired by the old sire numbered 83
        changeAnimal(8, [](ZTC10Record& a) { a.REGISTRATIONNUMBER = "REG1"; });

        departure(1, "OLDCODE");                 // its number is an animal: takes that animal's code
        departure(60, "LIVE6");                  // the code of a live animal: goes
        departure(70, "GONE7");                  // the code of a departed animal: takes its number
        departure(80, "HIST8", 1, "REG1");       // a cow; her registration number is taken: blanked
        departure(81, "HIST9", 2);               // a bull, no tag number
        departure(82, "AB 12/7", 3, "", 555);    // an ox, tag number 555

        sire(100, "BULLA", false, "REG1", "GSIRE");  // becomes animal 83; HEIFER8 holds its registration
        sire(83, "BULLB", true, "", "BULLA");        // historical; its old number is the one BULLA gets
        sire(3, "KEEP", false, "", "");              // already an animal: passed over

        add(file::ZTC15, {{"C15:CALVINGNUMBER", "1"}, {"C15:ANIMALNUMBER", "1"}, {"C15:SIRENUMBER", "100"}});
        add(file::ZTC15, {{"C15:CALVINGNUMBER", "2"}, {"C15:ANIMALNUMBER", "6"}, {"C15:SIRENUMBER", "3"}});
        add(file::ZTA10, {{"A10:ANIMALNUMBER", "1"}, {"A10:CYCLEDATE", "80000"}, {"A10:SIRENUMBER", "83"}});
        add(file::ZTA10, {{"A10:ANIMALNUMBER", "6"}, {"A10:CYCLEDATE", "80001"}, {"A10:SIRENUMBER", "100"}});
        add(file::ZTA11, {{"A11:ANIMALNUMBER", "6"}, {"A11:SIRENUMBER", "100"}});
        add(file::ZTP11, {{"P11:ANIMALNUMBER", "1"}, {"P11:PHASENUMBER", "1"}});
    }
    static void departure(std::uint32_t number, const std::string& code, std::uint16_t sex = 1,
                          const std::string& registration = "", std::uint32_t tag = 0) {
        add(file::ZTC90, {{"C90:ANIMALNUMBER", std::to_string(number)},
                          {"C90:ANIMALCODE", code},
                          {"C90:SEX", std::to_string(sex)},
                          {"C90:REGISTRATIONNUMBER", registration},
                          {"C90:MRIDNUMBER", std::to_string(tag)},
                          {"C90:NAME", "Gone " + code}});
    }
    static void sire(std::uint32_t number, const std::string& code, bool historical,
                     const std::string& registration, const std::string& sireOfSire) {
        add(file::ZTS10, {{"S10:SIRENUMBER", std::to_string(number)},
                          {"S10:SIRECODE", code},
                          {"S10:ISHISTORICAL", historical ? "1" : "0"},
                          {"S10:REGISTRATIONNUMBER", registration},
                          {"S10:NAME", "Sire " + code + std::string(40, 'x')},
                          {"S10:SIRESSIRECODE", sireOfSire},
                          {"S10:SIRESSIRENAME", "Grandsire " + sireOfSire},
                          {"S10:TATOOCODE", "T" + code}});
    }

    // Runs the rebuild as the data-set selection does; its GlobalResponse.
    int rebuild() {
        int response = -1;
        host_.start([&] {
            classlib::GlobalRequest() = 0;
            vlk06::BuildHistoricalNumber();
            response = classlib::GlobalResponse();
        });
        host_.settle();
        return response;
    }

    // One line per record of `fileIndex`: the listed fields, in file order
    // ("-" for an empty one).
    static Values records(int fileIndex, const std::vector<std::string>& fields) {
        Values out;
        std::vector<Values> columns;
        for (const std::string& f : fields) columns.push_back(column(fileIndex, f));
        for (std::size_t row = 0; row < columns.front().size(); ++row) {
            std::string line;
            for (std::size_t f = 0; f < fields.size(); ++f) {
                if (f) line += ' ';
                const std::string& value = columns[f][row];
                line.append(value.empty() ? std::string_view("-") : std::string_view(value));
            }
            out.push_back(line);
        }
        return out;
    }
    // Every field of every record of the files the rebuild changes.
    static std::string everything() {
        std::string out;
        for (int fileIndex : {file::ZTC10, file::ZTC90, file::ZTA10, file::ZTA11, file::ZTC15}) {
            FileAccessClass& file = access(fileIndex);
            file.Open();
            file.ClearBuffer();
            file.SetOrder(-1);
            while (file.TryNext() == 0) {
                for (const storage::FieldDeclaration& field : file.Declaration().fields)
                    out += rt::clip(classlib::ViewFile::fieldText(field, file.Buffer())) + "|";
                out += "\n";
            }
            file.Close();
        }
        return out;
    }
    bool phaseFileThere() const { return std::filesystem::exists(folder_ / "ZTP11.tps"); }
    std::vector<std::filesystem::path> backups() const {
        std::vector<std::filesystem::path> out;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            if (entry.is_directory() && entry.path().filename().string().starts_with("Upgrade backup "))
                out.push_back(entry.path());
        return out;
    }
    Values shownTexts() const {
        Values out;
        for (const auto& s : messages_.shown()) out.push_back(s.box.text);
        return out;
    }

    HookedMessageHost messages_;
};

// number code code-text code-number history-code status class sex sire registration tag
const std::vector<std::string> kAnimalFields = {
    "C10:ANIMALNUMBER", "C10:ANIMALCODE",  "C10:ANIMALCODETEXT", "C10:ANIMALCODENUMBER",
    "C10:HISTORYANIMALCODE", "C10:BREEDINGSTATUS", "C10:ANIMALCLASS", "C10:SEX",
    "C10:SIRENUMBER", "C10:REGISTRATIONNUMBER", "C10:MRIDNUMBER"};
const Values kRebuiltAnimals = {
    "1 COW1 COW 1 COW1 0 1 1 83 - -",          // class by sex; its old sire's new number
    "3 KEEP KEEP 0 KEEP 0 3 0 3 - -",          // no sex: an ox; sired by a sire already an animal
    "4 RX12-3 - 0 - 9 1001 1 0 - -",           // departed: no split
    "5 REC5 XX 77 - 9 100 1 0 - -",            // a departed recipient is left alone
    "6 LIVE6 LIVE 6 LIVE6 0 1 1 0 - -",
    "7 GONE7 - 0 - 9 1011 1 0 - -",
    "8 HEIFER8 HEIF 8 HEIFER8 0 1 1 84 REG1 -",  // sired by old 83: BULLB's new number, not BULLA's
    "80 HIST8 - 0 - 9 1001 1 0 - -",           // from left-herd rows: a cow, a bull, an ox
    "81 HIST9 - 0 - 9 1011 2 0 - -",
    "82 AB 12/7 - 0 - 9 1011 3 0 - 555",
    "83 BULLA BULL 0 BULLA 0 2 2 85 - -",      // its registration held by another: none
    "84 BULLB - 0 - 9 1011 2 83 - -",          // historical sire
    "85 GSIRE - 0 - 9 1011 2 0 - -",           // a paternal sire: departed, no split
};

TEST_F(BuildHistoricalNumberTest, OneNumberPerAnimalAndSireAndASecondRunChangesNothing) {
    ASSERT_EQ(rebuild(), classlib::RequestCompleted);
    EXPECT_FALSE(phaseFileThere());
    ASSERT_EQ(messages_.shown().size(), 1u);  // the sire whose registration number an animal holds
    EXPECT_EQ(messages_.shown()[0].box.caption, "Registration");
    EXPECT_EQ(messages_.shown()[0].box.text.rfind("Duplicate Error ", 0), 0u);
    EXPECT_NE(messages_.shown()[0].box.text.find("|Registration BULLA"), std::string::npos);

    EXPECT_EQ(records(file::ZTC10, kAnimalFields), kRebuiltAnimals);
    const ZTC10Record bull = animalOnDisk(83);
    EXPECT_EQ(bull.NAME.clipped(), "Sire BULLAxxxxxxxxxxxxxxx");
    EXPECT_EQ(bull.TATOOCODE.clipped(), "TBUL");
    EXPECT_EQ(bull.REGCLASS, 3);
    EXPECT_EQ(animalOnDisk(85).NAME.clipped(), "Grandsire GSIRE");
    // number code code-number registration
    EXPECT_EQ(records(file::ZTC90, {"C90:ANIMALNUMBER", "C90:ANIMALCODE", "C90:ANIMALCODENUMBER",
                                    "C90:REGISTRATIONNUMBER"}),
              (Values{"1 COW1 1 -",  // its number is an animal's: that animal's code
                      "7 GONE7 7 -",  // its code a departed animal's: that animal's number
                      "80 HIST8 8 -",  // the registration another animal holds blanked
                      "81 HIST9 9 -", "82 AB 12/7 127 -",
                      "4 RX12-3 123 -",  // made for a departed animal
                      "84 BULLB 0 -", "85 GSIRE 0 -"}));
    EXPECT_EQ(column(file::ZTC15, "C15:SIRENUMBER"), (Values{"83", "3"}));
    EXPECT_EQ(column(file::ZTA10, "A10:SIRENUMBER"), (Values{"84", "83"}));
    EXPECT_EQ(column(file::ZTA11, "A11:SIRENUMBER"), (Values{"83"}));

    const std::string rebuilt = everything();
    messages_.clear();
    ASSERT_EQ(rebuild(), classlib::RequestCompleted);
    EXPECT_TRUE(messages_.shown().empty());
    EXPECT_EQ(everything(), rebuilt);
}

TEST_F(BuildHistoricalNumberTest, AFailureHalfWayThroughTheFirstTransactionChangesNothing) {
    // A left-herd row whose bolus number a live animal carries cannot become an animal.
    changeAnimal(6, [](ZTC10Record& a) { a.BOLUSNUMBER = "B1"; });
    add(file::ZTC90, {{"C90:ANIMALNUMBER", "90"}, {"C90:ANIMALCODE", "HIST90"}, {"C90:BOLUSNUMBER", "B1"}});
    const std::string before = everything();

    EXPECT_EQ(rebuild(), classlib::RequestCancelled);
    ASSERT_EQ(shownTexts().size(), 1u);
    EXPECT_EQ(shownTexts()[0].rfind("Transaction Error - ", 0), 0u);
    EXPECT_NE(shownTexts()[0].find("|Adding C90 to C10 HIST90"), std::string::npos);
    EXPECT_EQ(everything(), before);  // the animal pass 1 removed is back, the rows moved are as they were
    EXPECT_TRUE(phaseFileThere());
    // The copy taken before anything changed.
    ASSERT_EQ(backups().size(), 1u);
    std::vector<std::string> copied;
    for (const auto& entry : std::filesystem::directory_iterator(backups()[0]))
        copied.push_back(rt::upper(entry.path().filename().string()));
    std::sort(copied.begin(), copied.end());
    EXPECT_EQ(copied, (Values{"ZTA10.TPS", "ZTA11.TPS", "ZTC10.TPS", "ZTC15.TPS", "ZTC90.TPS", "ZTP11.TPS"}));

    changeAnimal(6, [](ZTC10Record& a) { a.BOLUSNUMBER.clear(); });
    EXPECT_EQ(rebuild(), classlib::RequestCompleted);
    EXPECT_FALSE(phaseFileThere());
    EXPECT_EQ(animalOnDisk(90).BOLUSNUMBER.clipped(), "B1");
}

TEST_F(BuildHistoricalNumberTest, AFailureInTheLastTransactionKeepsTheEarlierOnesAndTheNextRunCompletes) {
    // While the notice of the first sire shows, an animal takes its code:
    // adding the sire then fails.
    messages_.onShown = [](const rt::MessageBox& box) {
        if (box.caption != "Registration") return;
        Access::ZTC10().ClearBuffer();
        C10().ANIMALNUMBER = 99;
        C10().ANIMALCODE = "BULLA";
        Access::ZTC10().TryInsert();
    };
    EXPECT_EQ(rebuild(), classlib::RequestCancelled);
    ASSERT_EQ(shownTexts().size(), 2u);
    EXPECT_EQ(shownTexts()[1].rfind("Transaction Error - ", 0), 0u);
    EXPECT_NE(shownTexts()[1].find("|Moving S10 to C10  - # 83|Code BULLA"), std::string::npos);
    // Passes 1 to 3 stay done; no sire was moved, no reference changed.
    const Values animals = records(file::ZTC10, {"C10:ANIMALNUMBER", "C10:HISTORYANIMALCODE", "C10:SIRENUMBER"});
    EXPECT_EQ(animals.front(), "1 COW1 100");
    EXPECT_EQ(animals.back(), "82 - 0");
    EXPECT_EQ(column(file::ZTA10, "A10:SIRENUMBER"), (Values{"83", "100"}));
    EXPECT_TRUE(phaseFileThere());

    messages_.onShown = {};
    EXPECT_EQ(rebuild(), classlib::RequestCompleted);
    EXPECT_EQ(records(file::ZTC10, kAnimalFields), kRebuiltAnimals);
    EXPECT_FALSE(phaseFileThere());
}

}  // namespace
