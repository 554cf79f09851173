// The imports through the headless host: the file dialog opens with the
// window; a run writes what its lines say and lists what it refused in one
// summary; the read file takes its history name (an older one replaced); a
// run that cannot write leaves every record and the file as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "inspections/Vlk07.h"
#include "platform/runtime/Path.h"
#include "shared/Globals.h"
#include "tests/records/RecordsTest.h"

namespace {

using namespace dict;
using classlib::Window;
namespace fs = std::filesystem;

// Each test writes its import file into the test folder, runs the window on it, and then checks
// the stored columns, the last message and which files remain.
class ImportsTest : public recordstest::RecordsTest {
  protected:
    void SetUp() override {
        RecordsTest::SetUp();
        // The import looks in this folder for a file name typed without a path, and the test of
        // the missing file relies on that.
        shared::GLO().DATADIR = folder_.string();
    }
    fs::path write(const std::string& name, const std::string& text) {
        const fs::path file = folder_ / name;
        // The temporary stream is closed at the end of this statement, so the import finds the
        // whole text. Binary mode keeps each \r\n as given.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    static void nationalAnimal(std::uint32_t number, const char* code, const char* id) {
        animal(number, code);
        // The national scheme lines are matched to an animal by this identity of ten digits, not
        // by its code.
        changeAnimal(number, [&](ZTC10Record& c) { c.MRIDNUMBER = id; });
    }
    // Runs an import window on `file`: the dialog answered with it, Update pressed.
    void import(void (*procedure)(), const char* title, const fs::path& file) {
        // The answer must be waiting before the window starts, since the file dialog opens
        // together with it.
        host_.answerFile(file.string());
        Window& w = start(procedure, title);
        host_.press(w, "?UPDATETRAN");
        // The window closes by itself after a run, also after one that failed, so the outcome has
        // to be read from the last message.
        EXPECT_FALSE(host_.isOpen(title));
    }
    // Gives an empty text when no message was shown, so a search in it fails as an ordinary check
    // instead of reading from an empty list.
    std::string lastText() const { return host.shown().empty() ? std::string() : host.shown().back().box.text; }
    // Fields count from 1 here: the animal code is the 38th and the date the 46th, with the
    // accuracy fixed at 60 and zeros between.
    static std::string line46(const std::string& id, const std::string& date, const std::string& birth,
                              const std::string& code = "Q123") {
        std::string line = "\"" + id + "\"," + birth + ",60";
        for (int f = 4; f <= 46; ++f)
            line += f == 38 ? ",\"" + code + "\"" : f == 46 ? ",\"" + date + "\"" : ",0";
        return line;
    }
};

// The date decides for each animal: no record yet means add, an earlier line changes nothing, and
// an equal date replaces.
TEST_F(ImportsTest, NationalSchemeValuesAreAddedReplacedOrRefusedLineByLine) {
    nationalAnimal(1, "K1", "0123456789");
    nationalAnimal(2, "K2", "0000000055");
    nationalAnimal(3, "K3", "0000000056");
    // Animals 2 and 3 start with the same date and the value 9, so a changed value shows that the
    // record was replaced.
    add(file::ZTB90, {{"B90:ANIMALNUMBER", "2"}, {"B90:DATE", std::to_string(rt::dayNumber(2021, 3, 1))},
                      {"B90:BIRTHDIRECT", "9"}});
    add(file::ZTB90, {{"B90:ANIMALNUMBER", "3"}, {"B90:DATE", std::to_string(rt::dayNumber(2021, 3, 1))},
                      {"B90:BIRTHDIRECT", "9"}});
    const fs::path file = write("blup.csv", "\"ID\",\"Birth\"\r\n" +                          //
                                                line46("123456789", "20210301", "1.5") + "\r\n" +  // added
                                                line46("55", "20210228", "2") + "\r\n" +           // earlier
                                                line46("56", "20210301", "3") + "\r\n" +           // equal: replaced
                                                line46("999", "20210301", "4") + "\r\n" +          // unknown
                                                "\"77\",\"a,b\",5\r\n"                              // quoted comma
                                                "\r\n");
    // The older history has to give way, or the read file could not take its name.
    write("blup.his", "an older history");
    import(vlk07::ReadIntergis, "Read Intergis breeding values (BLUP)", file);
    // The two existing records keep their places and the one for animal 1 comes after them; the
    // next two columns follow the same order.
    EXPECT_EQ(column(file::ZTB90, "B90:ANIMALNUMBER"), (std::vector<std::string>{"2", "3", "1"}));
    EXPECT_EQ(column(file::ZTB90, "B90:BIRTHDIRECT"), (std::vector<std::string>{"9", "3", "1.5"}));
    // Animal 2 keeps accuracy 0, which shows that the earlier line left its whole record alone.
    EXPECT_EQ(column(file::ZTB90, "B90:BIRTHDIRECTACC"), (std::vector<std::string>{"0", "60", "60"}));
    const std::string summary = lastText();
    // An unknown animal is named by the code from its line, not by its identity. The code is
    // filled to 14 characters, hence the wide gap before "does not exist".
    for (const char* part : {"Lines read: 7", "Records added: 1", "Records replaced: 1", "Lines that changed nothing: 1",
                             "Unknown animals: 1", "Bad lines skipped: 1",
                             "line 6: a comma inside double quotes", "Q123           does not exist"})
        EXPECT_NE(summary.find(part), std::string::npos) << part << " in " << summary;
    EXPECT_FALSE(fs::exists(file));
    std::ifstream history(folder_ / "blup.his");
    std::string first;
    std::getline(history, first);
    // The first line is that of the imported file, so the older text is gone. getline stops at the
    // line feed and leaves the carriage return in the text.
    EXPECT_EQ(first, "\"ID\",\"Birth\"\r");

    // The same file again replaces every record with itself.
    fs::rename(folder_ / "blup.his", file);
    import(vlk07::ReadIntergis, "Read Intergis breeding values (BLUP)", file);
    EXPECT_EQ(column(file::ZTB90, "B90:BIRTHDIRECT"), (std::vector<std::string>{"9", "3", "1.5"}));
    // The replaced records are those of animals 1 and 3, whose dates now equal the lines. The line
    // for animal 2 is still earlier and changes nothing.
    EXPECT_NE(lastText().find("Records replaced: 2"), std::string::npos) << lastText();
}

TEST_F(ImportsTest, CancelReadsNothingAndAWriteThatCannotBeMadeLeavesAllAsItWas) {
    nationalAnimal(1, "K1", "0000000012");
    const fs::path file = write("blup.csv", line46("12", "20210301", "1.5") + "\r\n");
    // Without a value the file dialog is answered as cancelled, but the window stays open and is
    // left with its own button.
    host_.answerFile(std::nullopt);
    Window& w = start(vlk07::ReadIntergis, "Read Intergis breeding values (BLUP)");
    host_.press(w, "?CANCEL");
    EXPECT_TRUE(column(file::ZTB90, "B90:ANIMALNUMBER").empty());
    EXPECT_TRUE(fs::exists(file));

    // The hold on ZTB90 lasts through the whole import, so its write cannot be made and the run
    // must end in the error message.
    holdInTransaction(Access::ZTB90());
    import(vlk07::ReadIntergis, "Read Intergis breeding values (BLUP)", file);
    releaseHold();
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with these words.
    EXPECT_EQ(lastText().rfind("Transaction Error - ", 0), 0u) << lastText();
    EXPECT_TRUE(column(file::ZTB90, "B90:ANIMALNUMBER").empty());
    EXPECT_TRUE(fs::exists(file));
    // The rename must not happen when the write failed: the file keeps its name and can be
    // imported again.
    EXPECT_FALSE(fs::exists(folder_ / "blup.his"));

    // A name typed without a folder is the data set's; one that is not there imports nothing.
    host_.answerFile(std::nullopt);
    Window& typed = start(vlk07::ReadIntergis, "Read Intergis breeding values (BLUP)");
    host_.type(typed, "?LOC:FILENAME", "missing.csv");
    host_.press(typed, "?UPDATETRAN");
    EXPECT_NE(lastText().find("cannot be opened"), std::string::npos) << lastText();
    // The message names the full path, which shows that the typed name was joined to the data
    // folder.
    EXPECT_NE(lastText().find((folder_ / "missing.csv").string()), std::string::npos) << lastText();
}

TEST_F(ImportsTest, NationalSchemeIndexesGoIntoThePhaseRecordsOfTheirPhase) {
    nationalAnimal(1, "K1", "0000000012");
    // One record of phase 1 and two of phase 2 for the same animal, because one line has to reach
    // every record of its phase.
    for (auto [phase, index] : {std::pair{"1", "0"}, std::pair{"2", "0"}, std::pair{"2", "0"}})
        add(file::ZTP10, {{"P10:ANIMALNUMBER", "1"}, {"P10:PHASENUMBER", phase}, {"P10:OFFICIALINDEX", index}});
    // Builds a line of 38 fields, the shortest that still holds the efficiency; the index is the
    // 18th.
    auto line = [](const std::string& phase, const std::string& index, const std::string& efficiency) {
        std::string text = "\"12\",\"" + phase + "\"";
        for (int f = 3; f <= 38; ++f)
            text += f == 18 ? ",\"" + index + "\"" : f == 38 ? ",\"" + efficiency + "\"" : ",\"0\"";
        return text + "\r\n";
    };
    const fs::path file =
        write("index.csv", "heading\r\n" + line("A21", "104", "87") + line("A11", "0", "50") + line("a11", "99", "1"));
    import(vlk07::ReadIntergisIndex, "Read Intergis breeding values (BLUP)", file);
    // The A21 line fills both records of phase 2. The A11 line has index 0 and leaves its record
    // alone, and a11 is no known phase, so 99 appears nowhere.
    EXPECT_EQ(column(file::ZTP10, "P10:OFFICIALINDEX"), (std::vector<std::string>{"0", "104", "104"}));
    // The efficiency 50 of the A11 line is not stored either: an index of 0 passes over the whole
    // line.
    EXPECT_EQ(column(file::ZTP10, "P10:OFFCOWEFFICIENCY"), (std::vector<std::string>{"0", "87", "87"}));
    EXPECT_NE(lastText().find("Records replaced: 2"), std::string::npos) << lastText();
    EXPECT_TRUE(fs::exists(folder_ / "index.his"));
}

TEST_F(ImportsTest, BreedPlanRunsGoToTheirFileByTypeAndDate) {
    animal(1, "1234");
    animal(2, "77");
    // The run line gives the type and date for the data lines below it, which carry neither
    // themselves.
    const std::string run = std::string(20, ' ') + "G01/06/21\r\n";
    // 23 characters and 140 digits make 163 columns, so a value that starts further on has to come
    // out empty.
    const std::string data = "XYZ1234            99FA" + std::string(140, '7') + "\r\n";
    // The second data line has the code 999, which belongs to no animal here, and it ends up in
    // the count of unknown animals.
    const fs::path file = write("bp.dat", run + data + "XYZ999             99MA\r\n");
    import(vlk07::ReadBreedPlan, "Read BreedPlan breeding values", file);
    EXPECT_EQ(column(file::ZTB91, "B91:ANIMALNUMBER"), std::vector<std::string>{"1"});
    EXPECT_EQ(column(file::ZTB91, "B91:ANIMALID"), std::vector<std::string>{"XYZ1234"});
    EXPECT_EQ(column(file::ZTB91, "B91:BIRTHYEAR"), std::vector<std::string>{"99"});
    EXPECT_EQ(column(file::ZTB91, "B91:SEX"), std::vector<std::string>{"F"});
    EXPECT_EQ(column(file::ZTB91, "B91:ANALYSISDATE"), std::vector<std::string>{std::to_string(rt::dayNumber(2021, 6, 1))});
    EXPECT_EQ(column(file::ZTB91, "B91:BREEDOBJECTINDEX6"), std::vector<std::string>{""});  // past column 163
    // A run of type G goes to ZTB91 only.
    EXPECT_TRUE(column(file::ZTB92, "B92:ANIMALNUMBER").empty());
    EXPECT_NE(lastText().find("Unknown animals: 1"), std::string::npos) << lastText();

    // An older interim run adds to ZTB92; an older group run leaves ZTB91.
    import(vlk07::ReadBreedPlan, "Read BreedPlan breeding values",
           write("old.dat", std::string(20, ' ') + "G01/05/21\r\nXYZ1234            00MA\r\n"));
    // The run of 1 May is older than the stored one of 1 June, so the birth year stays 99 and does
    // not become 00.
    EXPECT_EQ(column(file::ZTB91, "B91:BIRTHYEAR"), std::vector<std::string>{"99"});
    import(vlk07::ReadBreedPlan, "Read BreedPlan breeding values",
           write("interim.dat", std::string(20, ' ') + "I01/05/21\r\nXYZ1234            00MA\r\n"));
    EXPECT_EQ(column(file::ZTB92, "B92:BIRTHYEAR"), std::vector<std::string>{"00"});
    import(vlk07::ReadBreedPlan, "Read BreedPlan breeding values",
           write("other.dat", std::string(20, ' ') + "g01/07/21\r\nXYZ1234            11MA\r\n"));
    // This run is newer than the stored one, so its date would let it in. The small g is what
    // stops it: the type is compared with its case.
    EXPECT_EQ(column(file::ZTB91, "B91:BIRTHYEAR"), std::vector<std::string>{"99"});
    // A run that stores nothing still counts as read, and its file takes the history name.
    EXPECT_TRUE(fs::exists(folder_ / "other.his"));
}

}  // namespace

namespace {

// The scale import has no file dialog; it looks for scale/read.dat on drive c, which the fixture
// maps to the test folder.
class ScaleImportTest : public ImportsTest {
  protected:
    void SetUp() override {
        // The base has to run first, since it prepares the folder used by the next two lines.
        ImportsTest::SetUp();
        fs::create_directories(folder_ / "scale");
        rt::setDriveFolder('c', folder_.string());
    }
    void TearDown() override {
        // The mapping lives outside the fixture, so it is cleared here or later tests would still
        // find drive c in this folder.
        rt::setDriveFolder('c', "");
        ImportsTest::TearDown();
    }
    void readScale() {
        // There is no button to press: the procedure runs by itself, and settling lets it finish
        // before the window is checked.
        host_.start(vlk07::ReadLMIWeights);
        host_.settle();
        EXPECT_FALSE(host_.isOpen("Read LMI Weights"));
    }
};

TEST_F(ScaleImportTest, WeighingsAreAddedUnderTheirDateAndTheFileMovesToReadOldAfterTheCommit) {
    // The fixed day is the date given to weighings that stand before the first date line.
    rt::fixNow(rt::dayNumber(2021, 4, 1));
    animal(1, "1234");
    animal(2, "1235");
    animal(3, "ABCDEF");
    // The first weighing has no date line above it and gets 1 April. Each date line then holds
    // until the next, and empty lines are passed over. ABCDEFGH finds the animal ABCDEF, so the
    // last two characters do not hinder the match, while 9999 finds none and is only reported.
    write("scale/read.dat", "1235,300\r\n$15/03/2021\r\n1234,450,128,3.5\r\n1235,398,,2\r\n\r\n"
                            "$16/03/2021\r\nABCDEFGH,410\r\n9999,1\r\n\r\n");
    readScale();
    // Records follow the order of the lines, so animal 2 appears twice, with 300 and then with
    // 398.
    EXPECT_EQ(column(file::ZTM10, "M10:ANIMALNUMBER"), (std::vector<std::string>{"2", "1", "2", "3"}));
    EXPECT_EQ(column(file::ZTM10, "M10:MASS"), (std::vector<std::string>{"300", "450", "398", "410"}));
    EXPECT_EQ(column(file::ZTM10, "M10:RECORDDATE"),
              (std::vector<std::string>{std::to_string(rt::dayNumber(2021, 4, 1)),
                                        std::to_string(rt::dayNumber(2021, 3, 15)),
                                        std::to_string(rt::dayNumber(2021, 3, 15)),
                                        std::to_string(rt::dayNumber(2021, 3, 16))}));
    // Values that are empty or absent in the line are stored as 0.
    EXPECT_EQ(column(file::ZTM10, "M10:SHOULDERHEIGHT"), (std::vector<std::string>{"0", "128", "0", "0"}));
    EXPECT_EQ(column(file::ZTM10, "M10:CONDITIONSCORE"), (std::vector<std::string>{"0", "3.5", "2", "0"}));
    // The weighing also reaches the animal's own record, so the import does more than add rows to
    // ZTM10.
    EXPECT_EQ(animalOnDisk(1).LASTMASS, 450);  // re-posted
    EXPECT_NE(lastText().find("9999           does not exist"), std::string::npos) << lastText();
    EXPECT_FALSE(fs::exists(folder_ / "scale" / "read.dat"));
    EXPECT_TRUE(fs::exists(folder_ / "scale" / "read.old"));
}

TEST_F(ScaleImportTest, AFailedRunKeepsReadDatAndAnUnmappedDriveReadsNothing) {
    animal(1, "1234");
    write("scale/read.dat", "$15/03/2021\r\n1234,450\r\n");
    // With ZTM10 held the weighing cannot be written, and read.dat must then keep its name for
    // another try.
    holdInTransaction(Access::ZTM10());
    readScale();
    releaseHold();
    EXPECT_EQ(lastText().rfind("Transaction Error - ", 0), 0u) << lastText();
    EXPECT_TRUE(column(file::ZTM10, "M10:MASS").empty());
    EXPECT_TRUE(fs::exists(folder_ / "scale" / "read.dat"));
    EXPECT_FALSE(fs::exists(folder_ / "scale" / "read.old"));

    // read.dat is still in the folder, but without the mapping the import has no way to it and
    // reports that there is no file.
    rt::setDriveFolder('c', "");
    readScale();
    EXPECT_NE(lastText().find("There is no scale file"), std::string::npos) << lastText();
    EXPECT_TRUE(column(file::ZTM10, "M10:MASS").empty());
    // The second run neither read nor renamed the file, so its weighing can still be imported once
    // the drive is mapped.
    EXPECT_TRUE(fs::exists(folder_ / "scale" / "read.dat"));
}

}  // namespace
