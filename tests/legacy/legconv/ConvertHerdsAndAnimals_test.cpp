// Steps 1 and 2 of the Tarn Holt conversion on a fresh data set: herds,
// animals with their code parts, sires numbered after the animal that names
// them, departures only for the left-herd codes chosen and only for females
// and oxen, phase weighings, breeds and birth groups.
#include <gtest/gtest.h>

#include <cstdio>

#include "legacy/legconv/TarnHoltConversion.h"
#include "legacy/legconv/TarnHoltSources.h"
#include "platform/runtime/Date.h"
#include "tests/codetables/CodeTableTest.h"
#include "tests/legacy/legconv/TarnHoltFixture.h"

namespace {

using tarnholt::writeTable;

// Runs the herd, animal and calving steps on small exported tables and compares the target files
// with rows worked out by hand. A test writes its tables, builds the sources, a summary and a
// conversion over them, calls the steps in their order and reads the columns back. The order
// matters: the herd step leaves the herd code that the animals take, and the calving step finds
// dams, sires and calves by code among the animals already numbered. Values that cannot be stored
// as given are collected in the summary, whereas a failed checked write ends the step and leaves
// its message in stop.
class ConvertHerdsAndAnimalsTest : public tarnholt::TarnHoltTest {};

TEST_F(ConvertHerdsAndAnimalsTest, HerdsAnimalsSiresDeparturesAndGroups) {
    writeTable(exported_, legconv::CONA11,
               {{{"LIDNOMMER", "M1"}, {"VOORVOEG", "First"}, {"KUDDEKENM", "ABCDE"}},
                {{"LIDNOMMER", "M2"}, {"VOORVOEG", "Second"}, {"KUDDEKENM", "XY"}}});
    // Row 1 names, in lower case, a sire whose own row comes later. Rows 2 and 3 are a bull and a
    // cow with the left-herd code that is chosen below. Row 5 has no birth date, and row 6 has an
    // impossible one and a left-herd code that is not chosen.
    writeTable(exported_, legconv::CONB11,
               {{{"IDNOMMER", "kr123"}, {"GEBDATUM", "20030101"}, {"GESLAG", "2"}, {"VAARID", "s1"}, {"RAS", "3"},
                 {"GEBGROEP", "5"}, {"VSPDATUM", "20030401"}, {"VSPMASSA", "100"}, {"VSPINDEKS", "104"},
                 {"PTS", "J"}, {"KEURKODE", "2"}},
                {{"IDNOMMER", "1234"}, {"GEBDATUM", "20020101"}, {"GESLAG", "6"}, {"UITKUDDE", "4"}},
                {{"IDNOMMER", "C7"}, {"GEBDATUM", "20010101"}, {"GESLAG", "2"}, {"UITKUDDE", "4"}},
                {{"IDNOMMER", "S1"}, {"NAAM", "Sire One"}, {"GEBDATUM", "19990101"}, {"GESLAG", "6"}},
                {{"IDNOMMER", "NOBIRTH"}, {"GESLAG", "2"}},
                {{"IDNOMMER", "X9"}, {"GEBDATUM", "20030230"}, {"GESLAG", "1"}, {"UITKUDDE", "3"}}});
    // Group 5 is also named by an animal, group 9 by none, so one fills a row already there and
    // the other adds its own.
    writeTable(exported_, legconv::CONK1113,
               {{{"KODENOMMER", "5"}, {"BESKRYWING", "Spring 2003"}, {"BEGDATUM", "20030101"}, {"ENDDATUM", "20030331"}},
                {{"KODENOMMER", "9"}, {"BESKRYWING", "Later"}}});

    auto sources = legconv::tarnHoltSources(exported_);
    legacy::Summary summary;
    legconv::TarnHoltConversion conversion(sources, summary);
    // Set before convertAnimals, which decides by this list which animals count as having left.
    conversion.leftHerdCodes = {"4"};
    std::uint32_t lastDone = 0, lastTotal = 0;
    conversion.progress = [&](std::uint32_t done, std::uint32_t total) {
        lastDone = done;
        lastTotal = total;
    };
    // The herds come first because the animals are given the herdCode that this step leaves.
    ASSERT_TRUE(conversion.convertHerds()) << conversion.stop;
    ASSERT_TRUE(conversion.convertAnimals()) << conversion.stop;

    // Herd codes are running numbers from 1; the M1 and M2 of LIDNOMMER are not used for them.
    EXPECT_EQ(column(dict::file::ZTH10, "H10:HERDCODE"), (std::vector<std::string>{"1", "2"}));
    // The mark is cut to four characters: "ABCDE" becomes "ABCD".
    EXPECT_EQ(column(dict::file::ZTH10, "H10:HERDDESIGNATIONMARK"), (std::vector<std::string>{"ABCD", "XY"}));
    // The last herd's code remains, and all five animals below carry it.
    EXPECT_EQ(conversion.herdCode, "2");

    using Strings = std::vector<std::string>;
    // Six rows give five animals, because NOBIRTH has no birth date and is left out. X9 does have
    // a date, though an impossible one, and is kept.
    EXPECT_EQ(column(dict::file::ZTC10, "C10:ANIMALNUMBER"), (Strings{"1", "2", "3", "4", "5"}));
    // S1 is numbered 2 as soon as KR123 names it as sire. Its own row, the fourth, then fills that
    // same animal instead of adding another. Codes are stored in capitals.
    EXPECT_EQ(column(dict::file::ZTC10, "C10:ANIMALCODE"), (Strings{"KR123", "S1", "1234", "C7", "X9"}));
    // "KR123" splits into KR and 123. The two animals that left, 1234 and C7, get neither parts
    // nor a history code, even though C7 could be split.
    EXPECT_EQ(column(dict::file::ZTC10, "C10:ANIMALCODETEXT"), (Strings{"KR", "S", "", "", "X"}));
    EXPECT_EQ(column(dict::file::ZTC10, "C10:ANIMALCODENUMBER"), (Strings{"123", "1", "0", "0", "9"}));
    EXPECT_EQ(column(dict::file::ZTC10, "C10:HISTORYANIMALCODE"), (Strings{"KR123", "S1", "", "", "X9"}));
    // Status 9 goes to the two animals with the chosen code 4. X9, with code 3, keeps 0.
    EXPECT_EQ(column(dict::file::ZTC10, "C10:BREEDINGSTATUS"), (Strings{"0", "0", "9", "9", "0"}));
    EXPECT_EQ(column(dict::file::ZTC10, "C10:SEX"), (Strings{"1", "2", "2", "1", "1"}));
    // Having left changes the class too: the cow C7 gets 1001 where KR123 has 1, and the bull 1234
    // gets 1011 where S1 has 2.
    EXPECT_EQ(column(dict::file::ZTC10, "C10:ANIMALCLASS"), (Strings{"1", "2", "1011", "1001", "4"}));
    EXPECT_EQ(column(dict::file::ZTC10, "C10:SIRENUMBER"), (Strings{"2", "0", "0", "0", "0"}));
    EXPECT_EQ(column(dict::file::ZTC10, "C10:HERDCODE"), (Strings{"2", "2", "2", "2", "2"}));
    EXPECT_EQ(column(dict::file::ZTC10, "C10:NAME"), (Strings{"", "Sire One", "", "", ""}));
    EXPECT_EQ(column(dict::file::ZTC10, "C10:ISPERFORMANCETESTING"), (Strings{"1", "", "", "", ""}));
    EXPECT_EQ(column(dict::file::ZTC10, "C10:REJECTIONCODE"), (Strings{"2", "", "", "", ""}));
    EXPECT_EQ(column(dict::file::ZTC10, "C10:DATEOFBIRTH")[4], "0");  // 30 February listed, stored as 0
    // Both rows with GESLAG 6 count, the one that left included.
    EXPECT_EQ(conversion.bulls, 2u);
    // The later rows have no breed and do not clear the 3 of the first row.
    EXPECT_EQ(conversion.lastBreed, "3");

    // A departure for the cow of a chosen code, none for the bull of the same
    // code nor for the cow of a code not chosen.
    EXPECT_EQ(column(dict::file::ZTC90, "C90:ANIMALCODE"), (Strings{"C7"}));
    EXPECT_EQ(column(dict::file::ZTC90, "C90:LEFTHERDCODE"), (Strings{"4"}));

    EXPECT_EQ(column(dict::file::ZTP10, "P10:ANIMALNUMBER"), (Strings{"1"}));
    // From 1 January to 1 April 2003 is 31 + 28 + 31 = 90 days.
    EXPECT_EQ(column(dict::file::ZTP10, "P10:MASSDAYS"), (Strings{"90"}));
    EXPECT_EQ(column(dict::file::ZTP10, "P10:SIRENUMBER"), (Strings{"2"}));
    EXPECT_EQ(column(dict::file::ZTP10, "P10:OFFICIALINDEX"), (Strings{"104"}));
    // Animals without a breed are filed under a breed 0, added after the 3. Birth groups are
    // treated alike below, where a 0 follows the 5.
    EXPECT_EQ(column(dict::file::ZTB10, "B10:BREEDCODE"), (Strings{"3", "0"}));
    EXPECT_EQ(column(dict::file::ZTG10, "G10:GROUPCODE"), (Strings{"5", "0", "9"}));
    // Group 5 was added by its animal and gets its description from the group table; group 0 has
    // no row there and stays without one.
    EXPECT_EQ(column(dict::file::ZTG10, "G10:GROUPDESCRIPTION"), (Strings{"Spring 2003", "", "Later"}));
    EXPECT_EQ(column(dict::file::ZTG10, "G10:ENDINGDATE")[0], std::to_string(rt::dayNumber(2003, 3, 31)));

    EXPECT_EQ(lastDone, 8u);  // six animals and two groups on one counter
    EXPECT_EQ(lastTotal, 9u);
    EXPECT_EQ(summary.values(), (Strings{"CONB11 record 6 GEBDATUM: \"20030230\" stored as 0"}));
    EXPECT_EQ(summary.warnings().size(), 1u);
}

// A checked write that fails stops the step with its message.
TEST_F(ConvertHerdsAndAnimalsTest, AHerdAlreadyOnFileStops) {
    // Numbering starts at 1, so the first herd converted meets this one and its add is refused.
    add(dict::file::ZTH10, {{"H10:HERDCODE", "1"}});
    writeTable(exported_, legconv::CONA11, {{{"LIDNOMMER", "M1"}}});
    auto sources = legconv::tarnHoltSources(exported_);
    legacy::Summary summary;
    legconv::TarnHoltConversion conversion(sources, summary);
    EXPECT_FALSE(conversion.convertHerds());
    EXPECT_EQ(conversion.stop.rfind("Unable to Append ZTH10.TPS: ", 0), 0u) << conversion.stop;
    // The message must go on after the prefix, with the reason for the failure.
    EXPECT_GT(conversion.stop.size(), std::string("Unable to Append ZTH10.TPS: ").size());
}

// Turns a day number into the eight digits that the exported tables use for a date, so a test can
// choose the number it expects back.
std::string yyyymmdd(std::int64_t day) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d%02d%02d", rt::year(day), rt::month(day), rt::day(day));
    return text;
}

// Step 3: calvings numbered per dam by date (equal dates share a number),
// calves and their missing weighings, then the dams' services and pregnancy.
TEST_F(ConvertHerdsAndAnimalsTest, CalvingsLactationsAndServices) {
    using Strings = std::vector<std::string>;
    writeTable(exported_, legconv::CONB11,
               {{{"IDNOMMER", "COW1"}, {"GEBDATUM", "19980101"}, {"GESLAG", "2"}},
                {{"IDNOMMER", "CALF1"}, {"GEBDATUM", "20010301"}, {"GESLAG", "4"}, {"GEBGROEP", "7"},
                 {"SPNDATUM", "20010901"}, {"SPNKMASSA", "210"}},
                {{"IDNOMMER", "BULL"}, {"GEBDATUM", "19950101"}, {"GESLAG", "6"}}});
    // The calvings are out of date order, two share a date, and the last one names a dam who is
    // not on file. Only CALF1 is also in the animal table.
    writeTable(exported_, legconv::CONE11,
               {{{"IDNOMMER", "calf1"}, {"GEBDATUM", "20010301"}, {"MOERID", "cow1"}, {"VAARID", "bull"},
                 {"GESLAG", "4"}, {"GEBKMASSA", "35"}, {"SPNMMASSA", "480"}, {"BEKOMSTS", "3"},
                 {"SPNDATUM", "20010910"}, {"SPNKMASSA", "220"}, {"JAARDATUM", "20020301"}, {"JAARMASSA", "350"}},
                {{"IDNOMMER", "CALF3"}, {"GEBDATUM", "20030520"}, {"MOERID", "COW1"}, {"GESLAG", "1"}},
                {{"IDNOMMER", "CALF2A"}, {"GEBDATUM", "20020410"}, {"MOERID", "COW1"}, {"GESLAG", "2"}},
                {{"IDNOMMER", "CALF2B"}, {"GEBDATUM", "20020410"}, {"MOERID", "COW1"}, {"GESLAG", "5"}},
                {{"IDNOMMER", "ORPHAN"}, {"GEBDATUM", "20020410"}, {"MOERID", "NOBODY"}}});
    const std::string lastService = yyyymmdd(73000);
    // One row holds several services side by side, told apart by the digit after DEKKODE, and each
    // becomes a ZTA10 row.
    writeTable(exported_, legconv::CONF11,
               {{{"IDNOMMER", "cow1"}, {"REGNOMMER", "R77"}, {"DEKKODE1", "0"}, {"DEKDATUM11", "20030801"},
                 {"DEKKING1", "1"}, {"DEKKODE2", "2"}, {"DEKDATUM21", lastService}, {"DEKDATUM22", "20031230"},
                 {"DEKVAARID2", "bull"}, {"DEKMASSA21", "500"}, {"DRAGTIGTIP", "1"}, {"DRAGTIGDAT", "20040101"}}});

    auto sources = legconv::tarnHoltSources(exported_);
    legacy::Summary summary;
    legconv::TarnHoltConversion conversion(sources, summary);
    // The dam, the sire and the calf's own row are looked up by code, so the animals must be on
    // file before the calvings.
    ASSERT_TRUE(conversion.convertAnimals()) << conversion.stop;
    ASSERT_TRUE(conversion.convertCalvings()) << conversion.stop;

    EXPECT_EQ(column(dict::file::ZTC15, "C15:ANIMALNUMBER"), (Strings{"1", "1", "1", "1"}));
    // Rows stand in source order but are numbered by date: 1 March 2001 is 1, and the two of 10
    // April 2002 are both 2. Both of them count, so 20 May 2003 is 4 and not 3.
    EXPECT_EQ(column(dict::file::ZTC15, "C15:LACTNUMBER"), (Strings{"1", "4", "2", "2"}));
    // The period runs from the previous different date, so both calvings of 2002 have 405 days
    // (365 + 40) and neither has 0. From April 2002 to May 2003 is 405 days again.
    EXPECT_EQ(column(dict::file::ZTC15, "C15:INTERCALVINGPERIOD"), (Strings{"0", "405", "405", "405"}));
    EXPECT_EQ(column(dict::file::ZTC15, "C15:SIRENUMBER"), (Strings{"3", "0", "0", "0"}));
    EXPECT_EQ(column(dict::file::ZTC15, "C15:COWMASS"), (Strings{"480", "0", "0", "0"}));
    EXPECT_EQ(column(dict::file::ZTC16, "C16:CALFCODE"), (Strings{"CALF1", "CALF3", "CALF2A", "CALF2B"}));
    // GESLAG 4, 1, 2 and 5 become sex 2, 1, 1 and 3.
    EXPECT_EQ(column(dict::file::ZTC16, "C16:SEX"), (Strings{"2", "1", "1", "3"}));
    // The group comes from CALF1's row in the animal table; the other calves have no such row and
    // stay blank.
    EXPECT_EQ(column(dict::file::ZTC16, "C16:GROUPCODE"), (Strings{"7", "", "", ""}));
    // The weaning weighing came from the animal table; the calving table adds only the yearling one.
    EXPECT_EQ(column(dict::file::ZTP10, "P10:PHASENUMBER"), (Strings{"2", "3"}));
    EXPECT_EQ(column(dict::file::ZTP10, "P10:MASS"), (Strings{"210", "350"}));

    EXPECT_EQ(column(dict::file::ZTC10, "C10:LACTATIONNUMBER")[0], "2");  // the calving visited last
    EXPECT_EQ(column(dict::file::ZTC10, "C10:REGISTRATIONNUMBER")[0], "R77");
    EXPECT_EQ(column(dict::file::ZTC10, "C10:REGCLASS")[0], "1");
    // The service with code 2 is taken, although the entry with code 0 has a later date.
    EXPECT_EQ(column(dict::file::ZTC10, "C10:LASTBREDDATE")[0], "73000");
    EXPECT_EQ(column(dict::file::ZTC10, "C10:LASTBREDSIRENUMBER")[0], "3");
    EXPECT_EQ(column(dict::file::ZTC10, "C10:TYPEOFCYCLE")[0], "2");
    // The expected date is the last service plus 279 days: 73000 + 279 = 73279.
    EXPECT_EQ(column(dict::file::ZTC10, "C10:EXPECTEDCALVINGDATE")[0], "73279");
    EXPECT_EQ(column(dict::file::ZTC10, "C10:BREEDINGSTATUS")[0], "1");

    EXPECT_EQ(column(dict::file::ZTA10, "A10:TYPEOFCYCLE"), (Strings{"0", "2"}));
    // With code 0 the date is stored as a cycle date; with code 2 it becomes the insemination date
    // and the cycle date stays 0.
    EXPECT_EQ(column(dict::file::ZTA10, "A10:CYCLEDATE"), (Strings{std::to_string(rt::dayNumber(2003, 8, 1)), "0"}));
    EXPECT_EQ(column(dict::file::ZTA10, "A10:INSEMINATIONDATE"), (Strings{"0", "73000"}));
    EXPECT_EQ(column(dict::file::ZTA10, "A10:BREEDINGOUTDATE"), (Strings{"0", std::to_string(rt::dayNumber(2003, 12, 30))}));
    EXPECT_EQ(column(dict::file::ZTA10, "A10:SIRENUMBER"), (Strings{"0", "3"}));
    // Both rows take the lactation that the dam herself was given above.
    EXPECT_EQ(column(dict::file::ZTA10, "A10:LACTNUMBER"), (Strings{"2", "2"}));

    // ORPHAN's row adds neither a calving nor a calf, and the summary names the missing dam
    // instead.
    EXPECT_EQ(summary.values(), (Strings{"CONE11 record 5 MOERID: \"NOBODY\" stored as no calving: the dam is not on file"}));
}

// A set that already holds calvings: the converted dam's calvings are
// numbered together with one on file under her number, and she takes the
// date and lactation of the last calving in the order the key had (the one
// on file, numbered before, comes after those just added).
TEST_F(ConvertHerdsAndAnimalsTest, CalvingsOnFileAreNumberedWithTheConvertedOnes) {
    using Strings = std::vector<std::string>;
    // COW1 will be the first animal converted and so gets number 1, which makes this calving hers.
    // Its lactation 9 must be replaced by the new numbering.
    add(dict::file::ZTC15, {{"C15:CALVINGNUMBER", "50"}, {"C15:ANIMALNUMBER", "1"}, {"C15:LACTNUMBER", "9"},
                            {"C15:CALVINGDATE", std::to_string(rt::dayNumber(2000, 1, 1))}});
    writeTable(exported_, legconv::CONB11, {{{"IDNOMMER", "COW1"}, {"GEBDATUM", "19980101"}, {"GESLAG", "2"}}});
    writeTable(exported_, legconv::CONE11,
               {{{"IDNOMMER", "CALF2"}, {"GEBDATUM", "20020410"}, {"MOERID", "COW1"}},
                {{"IDNOMMER", "CALF1"}, {"GEBDATUM", "20010301"}, {"MOERID", "COW1"}}});
    dict::KillFileManagers();

    auto sources = legconv::tarnHoltSources(exported_);
    legacy::Summary summary;
    legconv::TarnHoltConversion conversion(sources, summary);
    ASSERT_TRUE(conversion.convertAnimals()) << conversion.stop;
    ASSERT_TRUE(conversion.convertCalvings()) << conversion.stop;
    EXPECT_EQ(column(dict::file::ZTC15, "C15:LACTNUMBER"), (Strings{"1", "3", "2"}));
    // From 1 January 2000 to 1 March 2001 is 366 + 59 = 425 days, so the calving already on file
    // counts as the one before CALF1's.
    EXPECT_EQ(column(dict::file::ZTC15, "C15:INTERCALVINGPERIOD"), (Strings{"0", "405", "425"}));
    EXPECT_EQ(column(dict::file::ZTC10, "C10:LACTATIONNUMBER"), (Strings{"1"}));
    EXPECT_EQ(column(dict::file::ZTC10, "C10:LASTCALVINGDATE"), (Strings{std::to_string(rt::dayNumber(2000, 1, 1))}));
}

// The dams' pass over what the lactations left: a dam with two rows takes
// both (the second's service at her lactation as numbered), one whose row
// cannot be written (a registration number another dam has) is counted and
// still has her last calving and lactation, as has one without a row.
TEST_F(ConvertHerdsAndAnimalsTest, DamsTakeTheirRowsOverTheirLactations) {
    using Strings = std::vector<std::string>;
    writeTable(exported_, legconv::CONB11,
               {{{"IDNOMMER", "COW1"}, {"GEBDATUM", "19980101"}, {"GESLAG", "2"}},
                {{"IDNOMMER", "COW2"}, {"GEBDATUM", "19980101"}, {"GESLAG", "2"}},
                {{"IDNOMMER", "COW3"}, {"GEBDATUM", "19980101"}, {"GESLAG", "2"}}});
    writeTable(exported_, legconv::CONE11,
               {{{"IDNOMMER", "A1"}, {"GEBDATUM", "20010301"}, {"MOERID", "COW1"}},
                {{"IDNOMMER", "A2"}, {"GEBDATUM", "20020301"}, {"MOERID", "COW1"}},
                {{"IDNOMMER", "B1"}, {"GEBDATUM", "20010601"}, {"MOERID", "COW2"}},
                {{"IDNOMMER", "C1"}, {"GEBDATUM", "20030101"}, {"MOERID", "COW3"}}});
    // The rows are taken in table order: COW1 holds R1 when COW2 asks for it, and only the third
    // row moves COW1 on to R2.
    writeTable(exported_, legconv::CONF11,
               {{{"IDNOMMER", "COW1"}, {"REGNOMMER", "R1"}, {"DEKDATUM11", "20020601"}, {"DEKKODE1", "1"}},
                {{"IDNOMMER", "COW2"}, {"REGNOMMER", "R1"}, {"KLEURKODE", "7"}},
                {{"IDNOMMER", "COW1"}, {"REGNOMMER", "R2"}, {"KLEURKODE", "5"}, {"DEKDATUM11", "20030601"},
                 {"DEKKODE1", "1"}}});

    auto sources = legconv::tarnHoltSources(exported_);
    legacy::Summary summary;
    legconv::TarnHoltConversion conversion(sources, summary);
    ASSERT_TRUE(conversion.convertAnimals()) << conversion.stop;
    ASSERT_TRUE(conversion.convertCalvings()) << conversion.stop;
    // Only COW2's row is counted. It is not tried again once R1 has become free.
    EXPECT_EQ(conversion.unwritten, 1u);
    // The refused row is lost whole, so COW2 has no colour either, but her calving of 1 June 2001
    // (73204) and lactation 1 are written. An empty column leaves two spaces together, hence the
    // gaps.
    EXPECT_EQ(rows(dict::file::ZTC10, {"C10:ANIMALCODE", "C10:REGISTRATIONNUMBER", "C10:COLOURCODE",
                                      "C10:LASTCALVINGDATE", "C10:LACTATIONNUMBER", "C10:LASTBREDDATE"}),
              (Strings{"COW1 R2 5 73477 2 73934", "COW2   73204 1 0", "COW3   73783 1 0"}));
    // COW1's services of 1 June 2002 (73569) and 1 June 2003 (73934) come from two rows, and both
    // fall in lactation 2, her latest.
    EXPECT_EQ(rows(dict::file::ZTA10, {"A10:ANIMALNUMBER", "A10:LACTNUMBER", "A10:INSEMINATIONDATE"}),
              (Strings{"1 2 73569", "1 2 73934"}));
}

}  // namespace

