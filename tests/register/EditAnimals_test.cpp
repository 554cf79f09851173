// The animal form: the code parts by class, the registration number, the
// birth's calving and calf carried along with a change (and left alone when
// the change is refused or its commit cannot end), the parents from their records, the fatal mark,
// the sex tabs and the inspection and multi-sire reactions; the code checks
// with their pickers, the herd's defaults, the eye and horn descriptions, the
// photo preview and the notes tab.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "platform/runtime/Picture.h"
#include "register/EditAnimalsRules.h"
#include "register/RecordAccess.h"
#include "register/Vlk04.h"
#include "tests/register/AnimalFormTest.h"

namespace {

using namespace dict;
using classlib::Window;
using Codes = std::vector<std::string>;

TEST(EditAnimalsRulesTest, CodePartsByClassAndStatus) {
    struct Case {
        int cls, status;
        const char* text;
        std::uint32_t number;
        const char* history;
    } cases[] = {
        {1, 0, "TR", 123, "TR123"}, {4, 1, "TR", 123, "TR123"}, {101, 0, "", 0, ""},
        {100, 0, "", 0, ""},        {1011, 9, "", 0, ""},       {1, 9, "OLD", 7, "OLD7"},  // departed: kept
    };
    for (const Case& c : cases) {
        ZTC10Record animal{};
        animal.ANIMALCODE = "TR123";
        animal.ANIMALCLASS = static_cast<std::uint16_t>(c.cls);
        animal.BREEDINGSTATUS = static_cast<std::uint16_t>(c.status);
        animal.ANIMALCODETEXT = "OLD";
        animal.ANIMALCODENUMBER = 7;
        animal.HISTORYANIMALCODE = "OLD7";
        vlk04::splitCode(animal);
        EXPECT_EQ(animal.ANIMALCODETEXT.clipped(), c.text) << c.cls;
        EXPECT_EQ(animal.ANIMALCODENUMBER, c.number) << c.cls;
        EXPECT_EQ(animal.HISTORYANIMALCODE.clipped(), c.history) << c.cls;
    }
}

TEST(EditAnimalsRulesTest, RegistrationNumbers) {
    struct Case {
        const char *breed, *mark, *year;
        int sex, sequence;
        const char* number;
    } cases[] = {
        {"SIM", "XY", "2014", 1, 7, "SIMFXY  140007"},
        {"SIM", "XY", "K", 1, 7, "SIMFXY  K0007"},
        {"SIM", "XY", "K", 2, 7, "SIMMXY  K0007"},
        {"SIM", "XY", "201", 1, 7, "SIMFXY  200007"},  // not four long: its first two characters
        {"SIM", "ABCD", "2014", 1, 0, "SIMFABCD14"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vlk04::formRegistrationNumber(c.breed, c.sex, c.mark, c.year, c.sequence), c.number)
            << c.year;
}

TEST(EditAnimalsRulesTest, TheFormsPhotoPreviewSizes) {
    struct Case {
        int w, h, width, height;
    } cases[] = {
        {400, 300, 152, 114},  // f = 0.38
        {100, 270, 50, 135},   // 1.52 would make it 410 high: 135 / h = 0.5
    };
    for (const Case& c : cases)
        EXPECT_EQ(vlk04::previewSize(c.w, c.h, 152, 146, 135), (vlk04::PreviewSize{c.width, c.height}))
            << c.w;
}

class EditAnimalsTest : public registertest::AnimalFormTest {
  protected:
    void SetUp() override {
        AnimalFormTest::SetUp();
        dict::GLO::CS13 = (folder_ / "ZkS13").string();
        add(file::ZKS70, {{"CS70:ANIMALCLASS", "1"}, {"CS70:DESCRIPTION", "Cow"}});
        add(file::ZKS70, {{"CS70:ANIMALCLASS", "4"}, {"CS70:DESCRIPTION", "Heifer"}});
        add(file::ZTC10, {{"C10:ANIMALNUMBER", "3"},
                          {"C10:ANIMALCODE", "TR3"},
                          {"C10:DAMCODE", "DAM1"},
                          {"C10:SEX", "1"},
                          {"C10:ANIMALCLASS", "4"},
                          {"C10:DATEOFBIRTH", "80000"}});
        add(file::ZTC15,
            {{"C15:CALVINGNUMBER", "5"}, {"C15:ANIMALNUMBER", "1"}, {"C15:CALVINGDATE", "79000"}});
        add(file::ZTC16, {{"C16:CALVINGNUMBER", "5"}, {"C16:CALFCODE", "TR3"}, {"C16:SEX", "1"}});
    }
    // Opens the form for a change of animal `number`.
    Window& change(std::uint32_t number) {
        return start(vlk04::EditAnimals, "Update Animal File", classlib::ChangeRecord, [number] {
            Access::ZTC10().ClearBuffer();
            C10().ANIMALNUMBER = number;
            ASSERT_EQ(Access::ZTC10().Fetch(0), 0);
        });
    }
};

TEST_F(EditAnimalsTest, ANewCowGetsHerCodePartsAndHerDamsFamily) {
    Window& w = start(vlk04::EditAnimals, "Update Animal File", classlib::InsertRecord);
    EXPECT_TRUE(host_.visible(w, "?Tab:4"));  // both sex tabs until the sex is accepted
    EXPECT_TRUE(host_.visible(w, "?Tab:5"));
    host_.type(w, "?C10:ANIMALCODE", "TR123");
    host_.type(w, "?C10:SEX", "1");
    EXPECT_TRUE(host_.visible(w, "?Tab:4"));
    EXPECT_FALSE(host_.visible(w, "?Tab:5"));
    host_.type(w, "?C10:ANIMALCLASS", "1");
    host_.type(w, "?C10:DAMCODE", "DAM1");
    EXPECT_EQ(host_.screen(w, "?C10:DAMNAME"), "Vlakte Bella");
    EXPECT_EQ(host_.screen(w, "?C10:MATERNALDAMCODE"), "GRAN");
    EXPECT_EQ(host_.screen(w, "?C10:MATERNALSIRECODE"), "BUL2");
    host_.press(w, "?OK");
    EXPECT_EQ(response, classlib::RequestCompleted);
    std::vector<std::string> stored;
    dict::Access::ZTC10().ClearBuffer();
    C10().ANIMALCODE = "TR123";
    ASSERT_EQ(Access::ZTC10().Fetch(1), 0);
    EXPECT_EQ(C10().ANIMALCODETEXT.clipped(), "TR");
    EXPECT_EQ(C10().ANIMALCODENUMBER, 123u);
    EXPECT_EQ(C10().HISTORYANIMALCODE.clipped(), "TR123");
}

TEST_F(EditAnimalsTest, ARenamedCalfIsCarriedIntoItsBirthRecordsOnlyWhenItsSaveSucceeds) {
    // Refused: the new code is another animal's. The calf record keeps the old code.
    Window& w = change(3);
    host_.type(w, "?C10:ANIMALCODE", "BUL2");
    host.answer("OK");  // the duplicate key
    host.answer("No");  // not again
    host_.press(w, "?OK");
    EXPECT_EQ(column(file::ZTC16, "C16:CALFCODE"), Codes{"TR3"});
    EXPECT_EQ(column(file::ZTC15, "C15:CALVINGDATE"), Codes{"79000"});
    host_.press(w, "?Cancel");

    Window& again = change(3);
    host_.type(again, "?C10:ANIMALCODE", "TR30");
    // Another program reading the calf records keeps the save's commit from
    // ending: everything is undone and said, the form stays as typed.
    {
        sqlite3* reader = nullptr;
        ASSERT_EQ(sqlite3_open((folder_ / "ZTC16.tps").c_str(), &reader), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        host_.press(again, "?OK");
        sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(reader);
    }
    ASSERT_FALSE(host.shown().empty());
    EXPECT_EQ(host.shown().back().box.text.rfind("Transaction Error - ", 0), 0u);
    EXPECT_TRUE(host_.isOpen("Update Animal File"));
    EXPECT_EQ(host_.screen(again, "?C10:ANIMALCODE"), "TR30");
    EXPECT_EQ(column(file::ZTC16, "C16:CALFCODE"), Codes{"TR3"});
    EXPECT_EQ(column(file::ZTC15, "C15:CALVINGDATE"), Codes{"79000"});
    EXPECT_EQ(column(file::ZTC10, "C10:ANIMALCODE"), (Codes{"DAM1", "BUL2", "TR3"}));
    host_.press(again, "?Cancel");

    Window& saved = change(3);
    host_.type(saved, "?C10:ANIMALCODE", "TR30");
    host_.press(saved, "?OK");
    EXPECT_EQ(response, classlib::RequestCompleted);
    EXPECT_EQ(column(file::ZTC16, "C16:CALFCODE"), Codes{"TR30"});
    EXPECT_EQ(column(file::ZTC15, "C15:CALVINGDATE"), Codes{"80000"});
}

TEST_F(EditAnimalsTest, InspectionAndMultiSireClearWhatTheyDisable) {
    changeAnimal(2, [](ZTC10Record& c) {
        c.REGCLASS = 1;
        c.WASINSPECTED = 1;
        c.PASSEDINSPECTION = 1;
        c.REJECTIONCODE = "R1";
        c.SEMENCODE = "S1";
        c.SEMENSTOCK = 5;
    });
    Window& w = change(2);
    EXPECT_FALSE(host_.visible(w, "?Tab:4"));
    EXPECT_TRUE(host_.visible(w, "?Tab:5"));
    host_.press(w, "?C10:WASINSPECTED");
    EXPECT_EQ(host_.screen(w, "?C10:REJECTIONCODE"), "");
    EXPECT_FALSE(host_.enabled(w, "?C10:INSPECTEDDATE"));
    host_.press(w, "?C10:MULTISIREBULL");
    EXPECT_EQ(host_.screen(w, "?C10:SEMENCODE"), "");
    EXPECT_FALSE(host_.enabled(w, "?C10:SEMENCODE"));
    host_.press(w, "?Cancel");
}

// Every numbered code check: a code that is there passes; one that is not
// opens the field's picker, whose choice is copied back; a cancelled picker
// puts the cursor back into the field.
TEST_F(EditAnimalsTest, CodeChecksOpenTheirPickers) {
    add(file::ZTH10, {{"H10:HERDCODE", "H1"}});
    add(file::ZTB10, {{"B10:BREEDCODE", "BRA"}});
    add(file::ZTB15, {{"B15:BREEDCODE", "BRA"}, {"B15:BREEDTYPE", "T1"}});
    add(file::ZKS02, {{"CS02:CONCEIVEDBY", "1"}, {"CS02:DESCRIPTION", "Natural"}});
    add(file::ZKS05, {{"CS05:REGCLASS", "1"}, {"CS05:DESCRIPTION", "SP"}});
    add(file::ZTG10, {{"G10:GROUPCODE", "G1"}});
    add(file::ZTP60, {{"P60:PADDOCKCODE", "P1"}});
    add(file::ZTB16, {{"B16:BREEDCODE", "BRA"}, {"B16:GENERATION", "A1"}});
    add(file::ZKS21, {{"CS21:IDMETHOD", "TT"}});
    add(file::ZTB17, {{"B17:BREEDCODE", "BRA"}, {"B17:REJECTIONCODE", "R1"}});
    add(file::ZTC20, {{"C20:COUNTRYCODE", "ZA"}});
    add(file::ZKS70, {{"CS70:ANIMALCLASS", "2"}, {"CS70:DESCRIPTION", "Bull"}, {"CS70:DISPLAYRECORD", "1"}});
    changeAnimal(2, [](ZTC10Record& c) {
        c.BREEDCODE = "BRA";
        c.REGCLASS = 1;
        c.WASINSPECTED = 1;
    });
    struct Case {
        const char* field;
        const char* missing;
        const char* code;  // the one code of its file
    } cases[] = {
        {"?C10:COUNTRYCODE", "XX", "ZA"}, {"?C10:HERDCODE", "XX", "H1"},
        {"?C10:BREEDTYPE", "XX", "T1"},   {"?C10:CONCEIVEDBY", "7", "1"},
        {"?C10:REGCLASS", "7", "1"},      {"?C10:GROUPCODE", "XX", "G1"},
        {"?C10:PADDOCKCODE", "XX", "P1"}, {"?C10:GENERATION", "XX", "A1"},
        {"?C10:IDMETHOD", "XX", "TT"},    {"?C10:REJECTIONCODE", "XX", "R1"},
        {"?C10:ANIMALCLASS", "9", "2"},   {"?C10:BREEDCODE", "XX", "BRA"},
        {"?C10:SEX", "7", "1"},
    };
    Window& w = change(2);
    for (const Case& c : cases) {
        host_.type(w, c.field, c.code);
        EXPECT_EQ(&host_.top(), &w) << c.field << ": found, no picker";

        host_.type(w, c.field, c.missing);
        Window& cancelled = host_.top();
        ASSERT_NE(&cancelled, &w) << c.field << ": no picker";
        host_.close(cancelled);
        EXPECT_EQ(&host_.top(), &w) << c.field;
        EXPECT_EQ(w.focus(), w.find(c.field)) << c.field << ": cursor back";

        host_.type(w, c.field, c.missing);
        Window& picker = host_.top();
        ASSERT_NE(&picker, &w) << c.field;
        ASSERT_TRUE(host_.enabled(picker, "?Select")) << c.field << ": " << picker.title();
        host_.press(picker, "?Select");
        EXPECT_EQ(&host_.top(), &w) << c.field;
        EXPECT_EQ(host_.screen(w, c.field), c.code) << c.field << ": the choice copied back";
    }
    host_.press(w, "?Cancel");
}

// The herd code fills a blank prefix, name and designation mark from the
// herd; a cancelled herd picker fills nothing. A typed sire that is not in the
// file opens the sire picker; a typed dam that is not there stays as typed.
TEST_F(EditAnimalsTest, HerdDefaultsAndTypedParentsThatAreNotThere) {
    add(file::ZTH10,
        {{"H10:HERDCODE", "H1"}, {"H10:HERDPREFIX", "Vlakte"}, {"H10:HERDDESIGNATIONMARK", "VL"}});
    Window& w = start(vlk04::EditAnimals, "Update Animal File", classlib::InsertRecord);
    host_.type(w, "?C10:ANIMALCODE", "TR9");
    host_.type(w, "?C10:HERDCODE", "XX");
    host_.close(host_.top());
    EXPECT_EQ(host_.screen(w, "?C10:PREFIX"), "");
    EXPECT_EQ(host_.screen(w, "?C10:NAME"), "");
    host_.type(w, "?C10:HERDCODE", "H1");
    EXPECT_EQ(host_.screen(w, "?C10:PREFIX"), "Vlakte");
    EXPECT_EQ(host_.screen(w, "?C10:NAME"), "TR9");
    EXPECT_EQ(host_.screen(w, "?C10:HERDDESIGNATIONMARK"), "VL");

    host_.type(w, "?C10:DAMCODE", "NOWHERE");
    EXPECT_EQ(&host_.top(), &w);
    EXPECT_EQ(host_.screen(w, "?C10:DAMCODE"), "NOWHERE");
    host_.type(w, "?LOC:SIRECODE", "NOBULL");
    Window& sires = host_.top();
    ASSERT_NE(&sires, &w);
    host_.close(sires);
    EXPECT_EQ(w.focus(), w.find("?LOC:SIRECODE"));
    host_.type(w, "?LOC:SIRECODE", "NOBULL");
    host_.pick(host_.top(), "?Browse:1", 1);
    host_.press(host_.top(), "?Select");
    EXPECT_EQ(host_.screen(w, "?LOC:SIRECODE"), "BUL2");
    host_.press(w, "?Cancel");
}

// Eye and horn codes show their descriptions (the horn's also as the form
// opens, by the code's first character), blank for a code not there; the bred
// sire shows by code; the active photo is previewed scaled, a missing file
// hides the preview.
TEST_F(EditAnimalsTest, EyeHornBredSireAndPhoto) {
    add(file::ZKS17, {{"CS17:CODE", "P"}, {"CS17:DESCRIPTION", "Polled"}});
    add(file::ZTE20, {{"E20:EYECODE", "PIG"}, {"E20:EYEDESCRIPTION", "Pigmented"}});
    const std::filesystem::path picture = folder_ / "cow.gif";
    {
        std::ofstream out(picture, std::ios::binary);
        const unsigned char gif[26] = {'G', 'I', 'F', '8', '9', 'a', 100, 0, 14, 1};  // 100 x 270
        out.write(reinterpret_cast<const char*>(gif), sizeof gif);
    }
    add(file::ZTF055, {{"F55:ANIMALNUMBER", "1"}, {"F55:FOTODATUM", "1"}, {"F55:FILENAAM", "nowhere.gif"}});
    add(file::ZTF055, {{"F55:ANIMALNUMBER", "1"},
                       {"F55:FOTODATUM", "2"},
                       {"F55:FILENAAM", picture.string()},
                       {"F55:ACTIVEPHOTO", "1"}});
    changeAnimal(1, [](ZTC10Record& c) {
        c.HORNCODES1 = "PX";
        c.LASTBREDSIRENUMBER = 2;
    });
    Window& w = change(1);
    EXPECT_EQ(host_.screen(w, "?LOC:HORNSTATUS1"), "Polled");
    EXPECT_EQ(host_.screen(w, "?LOC:BREDSIRECODE"), "BUL2");
    EXPECT_TRUE(host_.visible(w, "?Photo"));
    EXPECT_EQ(w[w.find("?Photo")].width, 50);
    EXPECT_EQ(w[w.find("?Photo")].height, 135);
    host_.type(w, "?C10:EYECODES1", "PIG");
    EXPECT_EQ(host_.screen(w, "?LOC:LEFTEYE"), "Pigmented");
    host_.type(w, "?C10:EYECODES1", "ZZZ");
    EXPECT_EQ(&host_.top(), &w);  // no picker for a typed eye code
    EXPECT_EQ(host_.screen(w, "?LOC:LEFTEYE"), "");
    host_.press(w, "?Cancel");

    Window& none = change(3);
    EXPECT_FALSE(host_.visible(none, "?Photo"));
    host_.press(none, "?Cancel");
}

// Notes added on the notes tab are written at once and stay when the form is
// cancelled; they belong to the form's animal.
TEST_F(EditAnimalsTest, NotesAreWrittenAtOnce) {
    Window& w = change(3);
    host_.press(w, "?NotesInsert");
    host_.type(w, "?EditInPlace", rt::format(80000, "@d17"));
    host_.key(w, classlib::Key::Tab);
    host_.type(w, "?EditInPlace", "Lame");
    host_.key(w, classlib::Key::Enter);
    host_.press(w, "?Cancel");
    EXPECT_EQ(column(file::ZTC13, "C13:REMARKS"), Codes{"Lame"});
    EXPECT_EQ(column(file::ZTC13, "C13:ANIMALNUMBER"), Codes{"3"});
}

}  // namespace
