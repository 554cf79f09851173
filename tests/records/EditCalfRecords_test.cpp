// The calf form: a new calf proposed its code and generation and given one
// animal record with its parents, registration number, class and birth
// weighing; the breed's counter drawn only for a calf without a number; the
// duplicate warnings; an embryo calf's donor as its dam; a changed row
// carried over and a renamed code followed; a failed save that writes
// nothing and can be tried again; and the calving form's Cancel asking about
// the animal records its calves got.
#include <gtest/gtest.h>

#include "dictionary/AnimalRules.h"
#include "dictionary/Codes.h"
#include "platform/runtime/Date.h"
#include "records/Vlk05.h"
#include "shared/StraightWrite.h"
#include "tests/records/RecordsTest.h"

namespace {

using namespace dict;
using classlib::Window;
using recordstest::RecordsTest;

// Runs the calf form, and the calving form that opens it, against a small herd and compares the
// calf row, animal record, weighing and breed counter before and after. SetUp writes the cow,
// sire, breed and herd; calving and calf add the rows a test needs, and form loads them into the
// shared record buffers before opening the window. After OK or Cancel the tests read the files
// back through animalCoded, counter and column. Birth dates are counted back from this fixed day,
// so the ages that decide an animal's class never drift.
constexpr std::int32_t kToday = 80000;

// Builds a code from a prefix and a running number, such as C and 2 to C2, so that each pass of a
// loop works on a calf of its own.
std::string numbered(const char* prefix, unsigned number) {
    std::string text(prefix);
    text += std::to_string(number);
    return text;
}

class EditCalfRecordsTest : public RecordsTest {
  protected:
    void SetUp() override {
        RecordsTest::SetUp();
        seedCodes();
        rt::fixNow(kToday);
        for (const char* sex : {"1", "2", "3"}) add(file::ZKS03, {{"CS03:SEX", sex}});
        // The counter holds the last number drawn, so with 41 on file the next calf gets 42.
        add(file::ZTB10, {{"B10:BREEDCODE", "XY"},
                          {"B10:OFFICIALBREEDCODE", "XY"},
                          {"B10:YEARLETTER", "2004"},
                          {"B10:SEQUENCENUMBER", "41"}});
        add(file::ZTH10,
            {{"H10:HERDCODE", "H1"}, {"H10:HERDPREFIX", "Kovantra"}, {"H10:HERDDESIGNATIONMARK", "KLM"}});
        // Generations are looked up by pair: a bull of F1 on a cow of F2 gives an F3 calf with
        // code suffix K. Bull 9 and cow 1 below are given just these generations, and changing
        // either breaks the proposed code.
        add(file::ZTB16A, {{"B16A:BREEDCODE", "XY"},
                           {"B16A:BULLGENERATION", "F1"},
                           {"B16A:COWGENERATION", "F2"},
                           {"B16A:CALFGENERATION", "F3"},
                           {"B16A:SUFFIXCODE", "K"}});
        add(file::ZTB16, {{"B16:BREEDCODE", "XY"}, {"B16:GENERATION", "F3"}, {"B16:DESCRIPTION", "Third"}});
        bull(50, "MS");
        bull(9, "S9");
        changeAnimal(9, [](ZTC10Record& b) { b.GENERATION = "F1"; });
        cow(1, "K1", 50);
        changeAnimal(1, [](ZTC10Record& c) {
            c.BREEDCODE = "XY";
            c.HERDCODE = "H1";
            c.GENERATION = "F2";
            c.REGCLASS = 1;
            c.DAMCODE = "GD";
            c.DAMNAME = "Grand Dam";
            c.PADDOCKCODE = "P1";
        });
    }
    // Adds a calving by bull 9 with a cow mass of 480. The defaults describe an ordinary calving
    // of cow 1; an embryo calving passes its own conceivedBy, donor and carrier cow.
    static void calving(std::uint32_t number, std::int32_t date, std::uint16_t conceivedBy = 2,
                        std::uint32_t donor = 0, std::uint32_t cow = 1) {
        add(file::ZTC15, {{"C15:CALVINGNUMBER", std::to_string(number)},
                          {"C15:ANIMALNUMBER", std::to_string(cow)},
                          {"C15:LACTNUMBER", "1"},
                          {"C15:CALVINGDATE", std::to_string(date)},
                          {"C15:SIRENUMBER", "9"},
                          {"C15:COWMASS", "480"},
                          {"C15:CONCEIVEDBY", std::to_string(conceivedBy)},
                          {"C15:DONATORNUMBER", std::to_string(donor)},
                          {"C15:IDMETHOD", "T"}});
    }
    // Adds one calf row to a calving. An empty code stands for a calf not yet named, for which the
    // form proposes one; a filled code ties the row to an animal already on file.
    static void calf(std::uint32_t calving, const char* code = "", const char* sex = "1") {
        add(file::ZTC16, {{"C16:CALVINGNUMBER", std::to_string(calving)},
                          {"C16:CALFCODE", code},
                          {"C16:SEX", sex},
                          {"C16:YEARLETTER", "2004"},
                          {"C16:BIRTHMASS", "35"},
                          {"C16:GROUPCODE", "G12"}});
    }
    // The calf form on the first calf row of the calving, with the calving
    // and its cow in their buffers as the calving form leaves them.
    Window& form(std::uint32_t calvingNumber, std::uint32_t cowNumber = 1) {
        // Captured by value because the procedure is still running when form returns, and
        // references to its parameters would then dangle.
        host_.start([=, this] {
            fetchAnimal(cowNumber);
            Access::ZTC15().UseFile();
            Access::ZTC15().ClearBuffer();
            C15().CALVINGNUMBER = calvingNumber;
            Access::ZTC15().Fetch(shared::keyIndex("C15:CALVINGNUMBERKEY"));
            Access::ZTC16().UseFile();
            Access::ZTC16().ClearBuffer();
            C16().CALVINGNUMBER = calvingNumber;
            // The calving number must be in the buffer before the order is set, since the read
            // starts from it; TryNext then brings in the calving's first calf row.
            Access::ZTC16().SetOrderFromBuffer(shared::keyIndex("C16:CALVINGNUMBERKEY"));
            Access::ZTC16().TryNext();
            vlk05::EditCalfRecords();
            // Runs once the form has closed and keeps the animal code then in the C10 buffer.
            // Saving a calf works on the same file, so this shows whether the caller gets its cow
            // back.
            cowLeft = C10().ANIMALCODE.clipped();
        });
        return host_.window("Edit Calf Records for");
    }
    // Looks an animal up by its code in the active file, giving nullopt when the fetch does not
    // return 0. The record is returned as a copy, so a later read into the C10 buffer cannot
    // change it.
    static std::optional<ZTC10Record> animalCoded(const std::string& code) {
        Access::ZTC10().ClearBuffer();
        C10().ANIMALCODE = code;
        if (Access::ZTC10().TryFetch(shared::keyIndex("C10:ANIMALCODEKEY")) != 0) return std::nullopt;
        return C10();
    }
    // Reads the number from the first breed row as text; at(0) throws if the file is empty.
    static std::string counter() { return column(file::ZTB10, "B10:SEQUENCENUMBER").at(0); }

    std::string cowLeft;
};

TEST_F(EditCalfRecordsTest, ANewCalfGetsItsProposedCodeAndOneAnimalRecord) {
    calving(1, kToday - 750);
    calf(1);
    Window& f = form(1);
    EXPECT_EQ(f.title(), "Edit Calf Records for (K1) Cow K1");
    // Year letter 2004, the next number 42 padded to four digits, and suffix K make 20040042K.
    EXPECT_EQ(host_.screen(f, "?C16:CALFCODE"), "20040042K");
    EXPECT_EQ(host_.screen(f, "?LOC:GENERATION"), "F3");
    EXPECT_EQ(host_.screen(f, "?B16:DESCRIPTION"), "Third");
    EXPECT_EQ(host_.screen(f, "?LOC:OPENMAINFILE"), "1");
    EXPECT_EQ(host_.screen(f, "?LOC:PREFIX"), "Kovantra");
    EXPECT_EQ(counter(), "41");  // proposing draws nothing
    host_.press(f, "?OK");
    EXPECT_FALSE(host_.isOpen("Edit Calf Records for"));
    EXPECT_EQ(cowLeft, "K1");

    const auto made = animalCoded("20040042K");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->HISTORYANIMALCODE.clipped(), "20040042K");
    // The number part drops the suffix K.
    EXPECT_EQ(made->ANIMALCODENUMBER, 20040042u);
    EXPECT_EQ(made->PREFIX.clipped(), "Kovantra");
    EXPECT_EQ(made->NAME.clipped(), "20040042K");
    EXPECT_EQ(made->DAMCODE.clipped(), "K1");
    EXPECT_EQ(made->DAMNAME.clipped(), "Cow K1");
    EXPECT_EQ(made->MATERNALSIRECODE.clipped(), "MS");
    EXPECT_EQ(made->MATERNALSIRENAME.clipped(), "Bull MS");  // for every calf, not only embryo calves
    EXPECT_EQ(made->MATERNALDAMCODE.clipped(), "GD");
    EXPECT_EQ(made->SIRENUMBER, 9u);
    EXPECT_EQ(made->DATEOFBIRTH, kToday - 750);
    EXPECT_EQ(made->GENERATION.clipped(), "F3");
    EXPECT_EQ(made->CODESUFFIX.clipped(), "K");
    EXPECT_EQ(made->SEQUENCENUMBER, 42);
    // Here 04 comes from year letter 2004 and 0042 is the calf's number; XY is the official breed
    // code and KLM the herd's designation mark.
    EXPECT_EQ(made->REGISTRATIONNUMBER.clipped(), "XYFKLM040042");
    // Born 750 days ago she is still a heifer; the next test has calves one day older that are
    // classed as breeding cows.
    EXPECT_EQ(made->ANIMALCLASS, animal_class::heifer);
    EXPECT_EQ(made->HERDDESIGNATIONMARK.clipped(), "KLM");
    EXPECT_EQ(made->PADDOCKCODE.clipped(), "P1");
    EXPECT_EQ(made->BIRTHDAMMASS, 480u);
    EXPECT_EQ(made->IDMETHOD.clipped(), "T");
    EXPECT_EQ(made->LASTMASS, 35);  // the birth weighing, re-posted
    // The calf row's group is G12, but the weighing keeps two characters of it. The single entry
    // also shows that the birth weighing was posted once.
    EXPECT_EQ(column(file::ZTM10, "M10:GROUPCODE"), std::vector<std::string>{"G1"});
    EXPECT_EQ(counter(), "42");
    EXPECT_EQ(column(file::ZTC16, "C16:CALFCODE"), std::vector<std::string>{"20040042K"});
    EXPECT_EQ(column(file::ZTC16, "C16:SEQUENCENUMBER"), std::vector<std::string>{"42"});

    // Opened again, the calf has its code: the box is clear, OK creates
    // nothing and the calf keeps its number.
    const std::size_t animals = column(file::ZTC10, "C10:ANIMALNUMBER").size();
    // The row now holds both code and number, so this OK must leave the animal count and the
    // counter as they are.
    Window& again = form(1);
    EXPECT_EQ(host_.screen(again, "?LOC:OPENMAINFILE"), "");
    EXPECT_FALSE(host_.enabled(again, "?LOC:NAME"));
    host_.press(again, "?OK");
    EXPECT_EQ(column(file::ZTC10, "C10:ANIMALNUMBER").size(), animals);
    EXPECT_EQ(counter(), "42");
    EXPECT_EQ(column(file::ZTC16, "C16:SEQUENCENUMBER"), std::vector<std::string>{"42"});
}

TEST_F(EditCalfRecordsTest, TheRegistrationNumberFollowsClassAndYearLetter) {
    struct Case {
        std::uint16_t regClass;
        const char* yearLetter;
        std::int32_t born;
        const char* number;
        // Year letter 2004 put 04 into the registration number in the test before, while 204 gives
        // 20 here. With registration class 3 on the cow the number stays empty, though the calf
        // still gets its animal record.
        std::uint16_t animalClass;
    } cases[] = {{1, "204", kToday - 751, "XYFKLM200042", animal_class::breedingCow},
                 {3, "2004", kToday - 751, "", animal_class::breedingCow}};  // the second calf has 43
    std::uint32_t calvingNumber = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.regClass);
        // Changed before the form opens, because form fetches the cow afresh from the file.
        changeAnimal(1, [&](ZTC10Record& k) { k.REGCLASS = c.regClass; });
        ++calvingNumber;
        calving(calvingNumber, c.born);
        calf(calvingNumber);
        Window& f = form(calvingNumber);
        host_.type(f, "?C16:CALFCODE", numbered("C", calvingNumber));
        host_.press(f, "?C16:PRINTBIRTHNOTIFICATION");  // draws the calf's number
        // The year letter can be typed only after the tick above, which enables the field.
        host_.type(f, "?C16:YEARLETTER", c.yearLetter);
        host_.press(f, "?OK");
        const auto made = animalCoded(numbered("C", calvingNumber));
        ASSERT_TRUE(made);
        EXPECT_EQ(made->REGISTRATIONNUMBER.clipped(), c.number);
        EXPECT_EQ(made->ANIMALCLASS, c.animalClass);
    }
    // Two calves take the counter from 41 to 43: OK draws no second number for a calf that got one
    // from the tick.
    EXPECT_EQ(counter(), "43");
}

TEST_F(EditCalfRecordsTest, ACodeInUseIsWarnedOfAndNeverGetsASecondRecord) {
    // LIVE1 is in the active animal file and GONE1 in the departure file, so the two warnings,
    // Active and Historical, can be told apart.
    animal(20, "LIVE1", kToday - 10);
    add(file::ZTC90, {{"C90:ANIMALNUMBER", "21"}, {"C90:ANIMALCODE", "GONE1"}});
    calving(1, kToday - 10);
    calf(1);
    Window& f = form(1);
    const std::string historical = "That Calf Code is already in use (Historical) ...";
    host_.type(f, "?C16:CALFCODE", "GONE1");
    EXPECT_EQ(host_.screen(f, "?LOC:OPENMAINFILE"), "1");  // a typed code keeps the box ticked
    // The first press clears the box and the second ticks it again. Typing GONE1 gave one warning
    // and ticking gives the other, which makes the two expected below.
    host_.press(f, "?LOC:OPENMAINFILE");
    host_.press(f, "?LOC:OPENMAINFILE");  // ticked again: warned, and cleared
    EXPECT_EQ(texts(), (std::vector<std::string>{historical, historical}));
    EXPECT_EQ(host_.screen(f, "?LOC:OPENMAINFILE"), "");
    host_.type(f, "?C16:CALFCODE", "FREE1");  // the box clear: nothing checked
    host_.press(f, "?LOC:OPENMAINFILE");
    EXPECT_EQ(host_.screen(f, "?LOC:OPENMAINFILE"), "1");
    EXPECT_EQ(host_.screen(f, "?LOC:NAME"), "FREE1");
    host.clear();
    shared::GLO().LANGUAGENO = 2;
    host_.type(f, "?C16:CALFCODE", "LIVE1");
    // Back to the first language before OK, whose caption is compared in English.
    shared::GLO().LANGUAGENO = 1;
    ASSERT_EQ(host.shown().size(), 1u);
    EXPECT_EQ(host.shown()[0].box.text, "Daardie Kalfkode is alreeds in gebruik (Aktief) ...");
    EXPECT_EQ(host.shown()[0].box.caption, "Pasop! Duplikaat");
    EXPECT_EQ(host_.screen(f, "?LOC:OPENMAINFILE"), "1");
    host.clear();
    // Counted before OK, so that a second record under LIVE1 would show up as one more animal.
    const std::size_t animals = column(file::ZTC10, "C10:ANIMALNUMBER").size();
    host_.press(f, "?OK");
    ASSERT_FALSE(host.shown().empty());
    EXPECT_EQ(host.shown().back().box.caption, "Warning! Duplicate Records");
    EXPECT_EQ(column(file::ZTC10, "C10:ANIMALNUMBER").size(), animals);
    EXPECT_EQ(animalCoded("LIVE1")->LASTMASS, 35);  // the animal that holds the code gets the birth weighing
}

TEST_F(EditCalfRecordsTest, AnEmbryoCalfTakesItsDonorAsDamAndTheCowAsCarrier) {
    cow(7, "DONOR7");
    // The donor's herd H2 has mark DNR, while the carrier is given no herd here. The mark on the
    // calf therefore tells which of the two cows it was taken from.
    changeAnimal(7, [](ZTC10Record& d) { d.HERDCODE = "H2"; });
    add(file::ZTH10, {{"H10:HERDCODE", "H2"}, {"H10:HERDDESIGNATIONMARK", "DNR"}});
    cow(3, "CARRIER3", 50);
    changeAnimal(3, [](ZTC10Record& c) { c.BREEDCODE = "XY"; });
    struct Case {
        std::uint32_t donor;
        const char* dam;
        const char* mark;
        std::vector<std::string> said;
    } cases[] = {{7, "DONOR7", "DNR", {}}, {8, "CARRIER3", "", {"Unable to find the Donator Cow ..."}}};
    std::uint32_t calvingNumber = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.donor);
        ++calvingNumber;
        calving(calvingNumber, kToday - 5, conceived_by::embryoTransfer, c.donor, 3);
        calf(calvingNumber);
        Window& f = form(calvingNumber, 3);
        const std::string code = numbered("E", calvingNumber);
        host_.type(f, "?C16:CALFCODE", code);
        // Drops whatever was said while opening and typing, so the texts compared are those of OK
        // alone.
        host.clear();
        host_.press(f, "?OK");
        EXPECT_EQ(texts(), c.said);
        const auto made = animalCoded(code);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->DAMCODE.clipped(), c.dam);
        // The carrier field holds six characters, so CARRIER3 is cut to CARRIE.
        EXPECT_EQ(made->CARRIERCOW.clipped(), "CARRIE");
        EXPECT_EQ(made->HERDDESIGNATIONMARK.clipped(), c.mark);
    }
}

TEST_F(EditCalfRecordsTest, AChangedRowIsCarriedOverAndARenamedCodeFollowed) {
    // Each animal stands for one outcome: OLD1 has the cow K1 as dam and may be renamed, OLD2 has
    // another dam, AB 1/2 has departed, and TAKEN holds a code that a rename must not reach.
    animal(20, "OLD1", kToday - 5);
    changeAnimal(20, [](ZTC10Record& a) {
        a.DAMCODE = "K1";
        applyCodeSplit(a);
    });
    animal(21, "OLD2", kToday - 5);
    changeAnimal(21, [](ZTC10Record& a) { a.DAMCODE = "OTHER"; });
    add(file::ZTC90, {{"C90:ANIMALNUMBER", "22"}, {"C90:ANIMALCODE", "AB 1/2"}, {"C90:DAMCODE", "K1"}});
    animal(23, "TAKEN", kToday - 5);
    struct Case {
        const char* old;
        const char* typed;
        // The codes are those of animals 20, 21 and 23 in that order. The passes share one set of
        // files, so NEW1 from the second case is still expected in the third.
        std::vector<std::string> codes;  // what the animal and departure files hold afterwards
    } cases[] = {
        {"OLD1", "OLD1", {"OLD1", "OLD2", "TAKEN"}},  // the row's values carried over
        {"OLD1", "NEW1", {"NEW1", "OLD2", "TAKEN"}},
        {"OLD2", "NEW2", {"NEW1", "OLD2", "TAKEN"}},  // another dam's calf keeps its code
    };
    std::uint32_t calvingNumber = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.old);
        ++calvingNumber;
        calving(calvingNumber, kToday - 5);
        calf(calvingNumber, c.old, "2");
        Window& f = form(calvingNumber);
        host_.type(f, "?C16:CALFCODE", c.typed);
        host_.press(f, "?OK");
        EXPECT_FALSE(host_.isOpen("Edit Calf Records for")) << texts().back();
        std::vector<std::string> codes;
        for (std::uint32_t n : {20u, 21u, 23u}) codes.push_back(animalOnDisk(n).ANIMALCODE.clipped());
        EXPECT_EQ(codes, c.codes);
    }
    const ZTC10Record renamed = animalOnDisk(20);
    EXPECT_EQ(renamed.HISTORYANIMALCODE.clipped(), "NEW1");
    // NEW1 is split again on the rename into the text NEW and the number 1; a stale split would
    // still read OLD.
    EXPECT_EQ(renamed.ANIMALCODETEXT.clipped(), "NEW");
    EXPECT_EQ(renamed.ANIMALCODENUMBER, 1u);
    // Sex 2, mass 35 and year letter 2004 come from the calf row.
    EXPECT_EQ(renamed.SEX, 2);
    EXPECT_EQ(renamed.BIRTHMASS, 35);
    EXPECT_EQ(renamed.YEARLETTER.clipped(), "2004");

    // A departed calf is renamed in its departure record, the number by its digits.
    calving(4, kToday - 5);
    calf(4, "AB 1/2");
    Window& f = form(4);
    host_.type(f, "?C16:CALFCODE", "XY 3/4");
    host_.press(f, "?OK");
    EXPECT_EQ(column(file::ZTC90, "C90:ANIMALCODE"), std::vector<std::string>{"XY 3/4"});
    // The digits 3 and 4 are joined to 34, and the letters, space and slash are dropped.
    EXPECT_EQ(column(file::ZTC90, "C90:ANIMALCODENUMBER"), std::vector<std::string>{"34"});

    // A rename to a code another animal holds is refused.
    calving(5, kToday - 5);
    // NEW1 is animal 20 as renamed in the loop above, so this step depends on the second case
    // having succeeded.
    calf(5, "NEW1");
    Window& refused = form(5);
    host_.type(refused, "?C16:CALFCODE", "TAKEN");
    host.clear();
    host_.press(refused, "?OK");
    EXPECT_EQ(texts(), std::vector<std::string>{"That Calf Code is already in use (Active) ..."});
    // The form stays open after the refusal so another code can be typed, and animal 20 keeps the
    // one it had.
    EXPECT_TRUE(host_.isOpen("Edit Calf Records for"));
    EXPECT_EQ(animalOnDisk(20).ANIMALCODE.clipped(), "NEW1");
    host_.press(refused, "?CANCEL");
}

TEST_F(EditCalfRecordsTest, AFailedSaveWritesNothingAndCanBeTriedAgain) {
    calving(1, kToday - 5);
    calf(1);
    Window& f = form(1);
    // Holding the animal file in a transaction makes the save fail when it needs that file.
    holdInTransaction(Access::ZTC10());
    host_.press(f, "?OK");
    ASSERT_FALSE(texts().empty());
    // rfind with position 0 tests only the start of the text, so the rest of the message may vary.
    EXPECT_EQ(texts().back().rfind("Transaction Error - ", 0), 0u);
    EXPECT_TRUE(host_.isOpen("Edit Calf Records for"));
    // The number, the calf row and the animal stand or fall together: the counter is back at 41,
    // the row has no code and no animal exists.
    EXPECT_EQ(counter(), "41");
    EXPECT_EQ(column(file::ZTC16, "C16:CALFCODE"), std::vector<std::string>{""});
    EXPECT_FALSE(animalCoded("20040042K"));
    releaseHold();
    // The same form saves on the second try and takes 42, not 43, so the failed attempt used up no
    // number.
    host_.press(f, "?OK");
    EXPECT_FALSE(host_.isOpen("Edit Calf Records for"));
    EXPECT_TRUE(animalCoded("20040042K"));
    EXPECT_EQ(counter(), "42");
}

TEST_F(EditCalfRecordsTest, TickingTheBirthNotificationDrawsANumberThatStaysDrawn) {
    calving(1, kToday - 5);
    calf(1);
    Window& f = form(1);
    EXPECT_FALSE(host_.enabled(f, "?C16:YEARLETTER"));
    host_.press(f, "?C16:PRINTBIRTHNOTIFICATION");
    EXPECT_TRUE(host_.enabled(f, "?C16:YEARLETTER"));
    EXPECT_EQ(host_.screen(f, "?C16:SEQUENCENUMBER"), "0042");
    // A typed j is turned into Y.
    host_.type(f, "?C16:BIRTHWEIGHTRELIABILITY", "j");
    EXPECT_EQ(host_.screen(f, "?C16:BIRTHWEIGHTRELIABILITY"), "Y");
    host_.press(f, "?CANCEL");
    // The tick writes the counter at once, outside the form's own save. Cancel drops the number
    // from the calf row, which stays at 0, but 42 is not handed out again and leaves a gap.
    EXPECT_EQ(counter(), "42");
    EXPECT_EQ(column(file::ZTC16, "C16:SEQUENCENUMBER"), std::vector<std::string>{"0"});
}

// The calving form opens the calf form on its new calf rows; Cancel of the
// new calving then asks whether the animal records its calves got go too.
TEST_F(EditCalfRecordsTest, CancellingANewCalvingAsksAboutItsCalvesAnimalRecords) {
    add(file::ZTS01, {{"S01:GESTATIONDAYS", "279"}});
    struct Case {
        const char* answer;
        bool closeBox;
        bool kept;
    } cases[] = {{"No", false, true}, {"Yes", false, false}, {"Yes", true, false}};
    // Counts the passes and numbers the calf codes, since CALF1 is kept after the first pass and
    // its code cannot be used again.
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(run);
        host_.start([] {
            fetchAnimal(1);
            vlk05::EditCalvings(1);
        });
        Window& calvingForm = host_.window("Edit Calvings for");
        // Entering the number of calves makes the calving form add the row and open the calf form
        // on it.
        host_.type(calvingForm, "?C15:NUMBEROFCALVES", "1");
        Window& calfForm = host_.window("Edit Calf Records for");
        const std::string code = numbered("CALF", ++run);
        host_.type(calfForm, "?C16:CALFCODE", code);
        host_.type(calfForm, "?C16:BIRTHMASS", "30");
        host_.press(calfForm, "?OK");
        // The calf form's OK has already written the animal and its weighing while the calving is
        // still open, which is why Cancel has something to ask about.
        ASSERT_TRUE(animalCoded(code));
        EXPECT_FALSE(column(file::ZTM10, "M10:ANIMALNUMBER").empty());
        host.clear();
        // The answer must be set before the form is left, because the question appears during that
        // step.
        host.answer(c.answer);
        // Leaving by the window's close box must ask the same question and clean up in the same
        // way as the Cancel button.
        if (c.closeBox)
            host_.close(calvingForm);
        else
            host_.press(calvingForm, "?CANCEL");
        EXPECT_FALSE(host_.isOpen("Edit Calvings for"));
        ASSERT_EQ(host.shown().size(), 1u);
        EXPECT_EQ(host.shown()[0].box.caption, "Confirm Delete");
        EXPECT_EQ(host.shown()[0].box.defaultButton, 1u);  // No
        // The calving and its calf rows go whatever the answer; only the animal records and their
        // weighings depend on it.
        EXPECT_TRUE(column(file::ZTC15, "C15:CALVINGNUMBER").empty());
        EXPECT_TRUE(column(file::ZTC16, "C16:CALVINGNUMBER").empty());
        EXPECT_EQ(animalCoded(code).has_value(), c.kept);
        if (c.kept) {
            // After No the weighing is still on file; left there, it would make the next pass fail
            // its check that Yes removes them.
            emptyFile(Access::ZTM10());
        } else {
            EXPECT_TRUE(column(file::ZTM10, "M10:ANIMALNUMBER").empty());
        }
    }
}

}  // namespace
