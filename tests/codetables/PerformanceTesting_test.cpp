// The performance-phase form and the performance-testing list: the phase's
// age window on the date, days of age, the dam-age band of the dam's breed,
// the corrected mass and daily accumulation stored after the save (a band
// that no longer fits cleared), and "Corr" worked out from the current band.
#include <gtest/gtest.h>

#include "codetables/Vlk02.h"
#include "platform/classlib/Picture.h"
#include "tests/codetables/CodeTableTest.h"

namespace {

using namespace dict;
namespace Key = classlib::Key;
using classlib::Window;
using codetabletest::CodeTableTest;

// The calf's birth day as a day number. The other dates are offsets from it, so kBorn + 200 is the
// day the calf is 200 days old.
constexpr std::int32_t kBorn = 80000;

// Each test starts from one phase, three correction bands, a cow and her calf, with factors chosen
// so that a wrong band gives a different mass. The tests then change stored records, run the form
// or the list, and read the result back from the files through record() or animalOnDiskClosed().
class PerformanceTest : public CodeTableTest {
  protected:
    void SetUp() override {
        CodeTableTest::SetUp();
        add(file::ZKS40, {{"CS40:PHASENUMBER", "1"},
                          {"CS40:PHASECODE", "205"},
                          {"CS40:DESCRIPTION", "Weaning"},
                          {"CS40:MEASUREDAYS", "205"},
                          {"CS40:YOUNGESTDAYSAGE", "180"},
                          {"CS40:OLDESTDAYSAGE", "250"}});
        // Bands of the dam's breed and of the calf's: only the dam's counts.
        band(3, "SM", "40", "47", "30");
        // Band 3 starts one month above the dam's age and would add 30; this band fits and adds
        // 12. Band 5 fits the age but has the calf's breed and would add 99.
        band(4, "SM", "36", "47", "12");
        band(5, "BO", "36", "47", "99");
        access(file::ZTC10).Open();
        // 1217 days are 39.98 average months, so the dam has completed 39 months when the calf is
        // born: inside 36-47 and just short of 40-47.
        animal(1, "KOE1", kBorn - 1217, 2);
        animal(2, "KALF2", kBorn, 1);
        changeAnimal(1, [](ZTC10Record& c) { c.BREEDCODE = "SM"; });
        changeAnimal(2, [](ZTC10Record& c) {
            // The dam is linked by code, so a test can take her away by writing a code that no
            // animal has.
            c.BREEDCODE = "BO";
            c.BIRTHMASS = 35;
            c.DAMCODE = "KOE1";
        });
        access(file::ZTC10).Close();
    }
    // MONTHAGE takes the band's number, not an age. The limits low and high are the dam's age in
    // months.
    static void band(int number, const char* breed, const char* low, const char* high, const char* factor) {
        add(file::ZTB12, {{"B12:MONTHAGE", std::to_string(number)},
                          {"B12:BREEDCODE", breed},
                          {"B12:SEX", "1"},
                          {"B12:MINIMUMCALVINGAGE", low},
                          {"B12:MAXIMUMCALVINGAGE", high},
                          {"B12:CORRECTIONFACTOR", factor}});
    }
    // Opens and closes the file around the read, for tests that have closed it themselves, and
    // returns a copy that outlives the close.
    static ZTC10Record animalOnDiskClosed(std::uint32_t number) {
        access(file::ZTC10).Open();
        const ZTC10Record out = animalOnDisk(number);
        access(file::ZTC10).Close();
        return out;
    }
    static std::string date(std::int32_t day) { return classlib::formatPicture(std::to_string(day), "@d17"); }
    // The animal's one phase record as stored.
    static ZTP10Record record() {
        // Reads the first record in order -1 and looks for no particular animal, so it fits only
        // while ZTP10 holds one record. The copy is taken before the close. A failed read is
        // reported, but the buffer is still returned.
        access(file::ZTP10).Open();
        access(file::ZTP10).ClearBuffer();
        access(file::ZTP10).SetOrder(-1);
        EXPECT_EQ(access(file::ZTP10).TryNext(), 0);
        ZTP10Record out = P10();
        access(file::ZTP10).Close();
        return out;
    }
    // Runs the form for the animal in the ZTC10 buffer with a request.
    Window& form(int request) {
        // The setup step loads animal 2 and, unless the request is an insert, the performance
        // record to edit. The files stay open for the form.
        return start(vlk02::EditAnimalPerformance, "Edit Animal Performance Data", request, [request] {
            access(file::ZTC10).Open();
            fetchAnimal(2);
            if (request != classlib::InsertRecord) {
                access(file::ZTP10).Open();
                access(file::ZTP10).ClearBuffer();
                access(file::ZTP10).SetOrder(-1);
                access(file::ZTP10).TryNext();
            }
        });
    }
};

// Takes one record through an insert, a change and a cancelled insert. The preview leaves the
// band's factor out and the save adds it, so the screen and the stored mass differ on purpose.
TEST_F(PerformanceTest, TheFormLimitsTheDateToThePhaseAndStoresTheCorrectedMass) {
    Window& w = form(classlib::InsertRecord);
    EXPECT_EQ(host_.screen(w, "?LOC:ANIMALCODE"), "KALF2");
    host_.press(w, "?LookupPhase");
    Window& phases = host_.window("Performance Testing Phases");
    host_.press(phases, "?Select");
    EXPECT_EQ(host_.screen(w, "?CS40:DESCRIPTION"), "Weaning");
    EXPECT_EQ(host_.screen(w, "?P10:RECORDDATE"), date(kBorn + 180));  // an empty date starts the window
    host_.type(w, "?P10:RECORDDATE", date(kBorn + 251));                // outside: refused
    // Day 251 is one past the oldest age of 250. The days still read 0, so a refused date sets
    // none.
    EXPECT_EQ(host_.screen(w, "?P10:MASSDAYS"), "0");
    host_.type(w, "?P10:RECORDDATE", date(kBorn + 200));
    EXPECT_EQ(host_.screen(w, "?P10:MASSDAYS"), "200");
    host_.type(w, "?P10:MASS", "250");
    // The gain is (250 - 35) / 200 = 1.075 a day, and 1.075 * 205 + 35 = 255.375, shown as 255.
    EXPECT_EQ(host_.screen(w, "?LOC:CORRECTEDMASS"), "255");  // no factor in the preview
    host_.press(w, "?OK");
    ZTP10Record stored = record();
    EXPECT_EQ(stored.ANIMALNUMBER, 2u);
    EXPECT_EQ(stored.BREEDCODE.clipped(), "BO");
    EXPECT_EQ(stored.RECORDDATE, kBorn + 200);
    EXPECT_EQ(stored.MONTHAGE, 4);  // the dam's breed; 39 months is not in 40-47
    EXPECT_EQ(rt::Decimal(stored.CORRECTIONFACTOR), rt::Decimal(12));
    // 255.375 + 12 = 267.375, kept as the whole number 267.
    EXPECT_EQ(stored.CORRECTEDMASS, 267);
    // The whole-number mass is divided by the phase's days: 267 / 205 = 1.302, where 267.375 would
    // give 1.304.
    EXPECT_EQ(rt::Decimal(stored.CORRECTEDADA), rt::Decimal::fromText("1.302"));

    // The dam gone: the next save clears the band instead of keeping it.
    access(file::ZTC10).Open();
    changeAnimal(2, [](ZTC10Record& c) { c.DAMCODE = "NONE"; });
    access(file::ZTC10).Close();
    Window& again = form(classlib::ChangeRecord);
    host_.press(again, "?OK");
    stored = record();
    EXPECT_EQ(stored.MONTHAGE, 0);
    EXPECT_EQ(rt::Decimal(stored.CORRECTIONFACTOR), rt::Decimal());
    EXPECT_EQ(stored.CORRECTEDMASS, 255);

    // Cancelling a new record writes nothing.
    Window& cancelled = form(classlib::InsertRecord);
    host_.press(cancelled, "?Cancel");
    EXPECT_EQ(column(file::ZTP10, "P10:ANIMALNUMBER").size(), 1u);
}

// The days of age and the dam's age at calving both need the birth date. With 0 there, days, mass
// and band come out as 0 although mass, phase and dam are all given.
TEST_F(PerformanceTest, AnAnimalWithoutABirthDateHasNoDaysAndNoCorrectedMass) {
    access(file::ZTC10).Open();
    changeAnimal(2, [](ZTC10Record& c) { c.DATEOFBIRTH = 0; });
    access(file::ZTC10).Close();
    add(file::ZTP10, {{"P10:ANIMALNUMBER", "2"}, {"P10:PHASENUMBER", "1"}, {"P10:MASS", "250"}});
    Window& w = form(classlib::ChangeRecord);
    host_.type(w, "?P10:RECORDDATE", date(kBorn + 200));
    EXPECT_EQ(host_.screen(w, "?P10:MASSDAYS"), "0");
    host_.press(w, "?OK");
    EXPECT_EQ(record().CORRECTEDMASS, 0);
    EXPECT_EQ(record().MONTHAGE, 0);
}

// The stored 267 belongs to the old factor 12. The band is raised to 15 first, so a list that
// merely showed the stored mass would fail.
TEST_F(PerformanceTest, CorrIsWorkedOutFromTheCurrentBand) {
    add(file::ZTP10, {{"P10:ANIMALNUMBER", "2"},
                      {"P10:PHASENUMBER", "1"},
                      {"P10:MASS", "250"},
                      {"P10:MASSDAYS", "200"},
                      {"P10:MONTHAGE", "4"},
                      {"P10:CORRECTEDMASS", "267"}});
    // From the same 255.375, factor 15 gives 270 and band 0 leaves 255. With 0 days there is no
    // daily gain to work out, so the result is 0 even with a band.
    struct Case {
        const char* what;
        const char* monthAge;
        const char* days;
        const char* corr;
    } cases[] = {
        {"its band's factor 15", "4", "200", "270"},
        {"no band", "0", "200", "255"},
        {"no days of age", "4", "0", "0"},
    };
    access(file::ZTB12).Open();
    access(file::ZTB12).ClearBuffer();
    // Fetch(0) looks up the band number set in the buffer. It must succeed before the factor is
    // changed, because Update writes back the record it loaded.
    B12().MONTHAGE = 4;
    ASSERT_EQ(access(file::ZTB12).Fetch(0), 0);
    B12().CORRECTIONFACTOR = rt::Decimal(15);
    ASSERT_EQ(access(file::ZTB12).Update(), 0);
    access(file::ZTB12).Close();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        access(file::ZTP10).Open();
        access(file::ZTP10).ClearBuffer();
        access(file::ZTP10).SetOrder(-1);
        ASSERT_EQ(access(file::ZTP10).TryNext(), 0);
        set(access(file::ZTP10), "P10:MONTHAGE", c.monthAge);
        set(access(file::ZTP10), "P10:MASSDAYS", c.days);
        ASSERT_EQ(access(file::ZTP10).Update(), 0);
        access(file::ZTP10).Close();
        Window& w = start(vlk02::PerformanceTesting, "Performance Testing");
        host_.pick(w, "?Browse:1", 1);  // KALF2 (before KOE1)
        ASSERT_EQ(host_.rows(w, "?Browse:2").size(), 1u);
        // Rows count from 1 but cells from 0, so at(4) is the fifth column.
        EXPECT_EQ(rt::trim(host_.row(w, "?Browse:2", 1).at(4)), c.corr);
        host_.press(w, "?Close");
    }
}

// A group code is checked on leaving its cell: an unknown one opens the picker and keeps the edit
// going, a known one is stored in capitals.
TEST_F(PerformanceTest, TheGroupCellsTakeOnlyKnownCodes) {
    add(file::ZTG10, {{"G10:GROUPCODE", "A24"}, {"G10:GROUPDESCRIPTION", "Autumn"}});
    Window& w = start(vlk02::PerformanceTesting, "Performance Testing");
    host_.key(w, Key::Insert);  // animals are not added here
    EXPECT_EQ(host_.rows(w, "?Browse:1").size(), 2u);
    host_.pick(w, "?Browse:1", 1);  // KALF2
    host_.press(w, "?Change");
    EXPECT_EQ(host_.screen(w, "?EditInPlace"), "35");  // Birth Mass: the first cell to edit
    host_.key(w, Key::Tab);
    host_.type(w, "?EditInPlace", "x99");
    host_.key(w, Key::Tab);  // not a birth group: its picker, cancelled
    host_.press(host_.window("Select a Birth Group"), "?Close");
    EXPECT_TRUE(host_.visible(w, "?EditInPlace"));
    // Read from the file, because the open cell does not show whether x99 was written.
    EXPECT_EQ(animalOnDiskClosed(2).GROUPCODE.clipped(), "");
    host_.type(w, "?EditInPlace", "a24");
    host_.key(w, Key::Enter);
    EXPECT_EQ(animalOnDiskClosed(2).GROUPCODE.clipped(), "A24");
    host_.press(w, "?Close");
}

}  // namespace
