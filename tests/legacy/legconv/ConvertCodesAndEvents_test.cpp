// The code-table steps, the events, the classifications and the final
// renumbering of the Tarn Holt conversion, each on a small set.
#include <gtest/gtest.h>

#include "legacy/legconv/TarnHoltConversion.h"
#include "legacy/legconv/TarnHoltSources.h"
#include "platform/runtime/Date.h"
#include "tests/codetables/CodeTableTest.h"
#include "tests/legacy/legconv/TarnHoltFixture.h"

namespace {

using Strings = std::vector<std::string>;
using tarnholt::writeTable;

// Runs the later conversion steps by themselves, without the herd and animal steps that precede
// them in a whole run. A test puts target rows on file with the fixture's add, writes the exported
// dBase tables, takes a conversion from conversion() and calls its steps, then reads single
// columns back. What the earlier steps would have left behind, such as animals, calvings,
// departures and the last breed, is supplied by the test itself.
class ConvertCodesAndEventsTest : public tarnholt::TarnHoltTest {
  protected:
    // Builds the sources and the conversion anew. A second call destroys the conversion that the
    // first one returned, so a test calls it once and keeps the reference.
    legconv::TarnHoltConversion& conversion() {
        sources_ = legconv::tarnHoltSources(exported_);
        conversion_ = std::make_unique<legconv::TarnHoltConversion>(sources_, summary_);
        return *conversion_;
    }
    std::vector<std::unique_ptr<legacy::SourceTable>> sources_;
    legacy::Summary summary_;
    // Declared last so that it is destroyed first, while the sources and the summary it was given
    // by reference still exist.
    std::unique_ptr<legconv::TarnHoltConversion> conversion_;
};

TEST_F(ConvertCodesAndEventsTest, CodesAddedWhenMissingAndTheTwoUpdatingStepsUpdate) {
    add(dict::file::ZTL10, {{"L10:LEFTHERDCODE", "1"}, {"L10:LEFTHERDDESCRIPTION", "Sold"}, {"L10:OFFICIALCODE", "Y"}});
    add(dict::file::ZTB10, {{"B10:BREEDCODE", "3"}});
    add(dict::file::ZTV15, {{"V15:CLASSCODE", "01"}, {"V15:DESCRIPTION", "Kept"}});
    writeTable(exported_, legconv::CONK1105,
               {{{"KODENOMMER", "1"}, {"BESKRYWING", "Sold out"}, {"PTSKODE", "S"}},
                {{"KODENOMMER", "2"}, {"BESKRYWING", "Died"}, {"PTSKODE", "D"}}});
    writeTable(exported_, legconv::CONK1101,
               {{{"KODENOMMER", "3"}, {"BESKRYWING", "Bonsmara"}}, {{"KODENOMMER", "4"}, {"BESKRYWING", "Drakensberger"}}});
    // The row of breed 9 leaves nothing, as lastBreed is 3. The row of breed 3 gives two target
    // rows: KORRFAKVER 105 for sex 1 and KORRFAKBUL 108 for sex 2.
    writeTable(exported_, legconv::CONK11CF,
               {{{"KODENOMMER", "9"}, {"KORRFAKVER", "5"}},
                {{"KODENOMMER", "3"}, {"MOEROUDMIN", "2"}, {"MOEROUDMAX", "3"}, {"KORRFAKBUL", "108"}, {"KORRFAKVER", "105"}}});
    writeTable(exported_, legconv::CONK1104, {{{"KODENOMMER", "7"}, {"BESKRYWING", "Red with a description too long"}}});
    writeTable(exported_, legconv::CONK1116, {{{"KODENOMMER", "2"}, {"BESKRYWING", "Feet"}}});
    writeTable(exported_, legconv::CONK1109, {{{"KODENOMMER", "1"}, {"BESKRYWING", "F1"}}});
    writeTable(exported_, legconv::CONK1112,
               {{{"EIENNOMMER", "1"}, {"EIENBESK", "Feet"}, {"INDNOMMER", "1"}, {"INDELBESK", "Poor"}},
                {{"EIENNOMMER", "1"}, {"EIENBESK", "Feet"}, {"INDNOMMER", "2"}, {"INDELBESK", "Good"}}});

    legconv::TarnHoltConversion& c = conversion();
    // convertAnimals sets this in a whole run. Without it the correction factors and the ZTB17
    // rows would have no breed to go under.
    c.lastBreed = "3";
    for (int step : {4, 5, 6, 8, 9, 11, 12, 13}) ASSERT_TRUE(c.convertCodeTable(step)) << step << c.stop;

    EXPECT_EQ(column(dict::file::ZTL10, "L10:LEFTHERDDESCRIPTION"), (Strings{"Sold", "Died"}));
    // Code 1 was on file, so it keeps "Sold" against "Sold out" but takes S in place of Y. Code 2
    // is added with its description only, although its row has a D.
    EXPECT_EQ(column(dict::file::ZTL10, "L10:OFFICIALCODE"), (Strings{"S", ""}));
    // Breed 3 was on file without a description and gets one; breed 4 is added.
    EXPECT_EQ(column(dict::file::ZTB10, "B10:BREEDDESCRIPTION"), (Strings{"Bonsmara", "Drakensberger"}));
    EXPECT_EQ(column(dict::file::ZTB12, "B12:MONTHAGE"), (Strings{"1", "2"}));
    EXPECT_EQ(column(dict::file::ZTB12, "B12:SEX"), (Strings{"1", "2"}));
    std::vector<double> factors;
    for (const std::string& f : column(dict::file::ZTB12, "B12:CORRECTIONFACTOR")) factors.push_back(std::stod(f));
    EXPECT_EQ(factors, (std::vector<double>{105, 108}));  // the number as it is
    // The description is cut to 25 characters, which ends it in the middle of "too".
    EXPECT_EQ(column(dict::file::ZTC50, "C50:DESCRIPTION"), (Strings{"Red with a description to"}));
    // Code 01 is already there, so its text is kept and no second row is added.
    EXPECT_EQ(column(dict::file::ZTV15, "V15:DESCRIPTION"), (Strings{"Kept"}));
    EXPECT_EQ(column(dict::file::ZTB17, "B17:BREEDCODE"), (Strings{"3"}));
    EXPECT_EQ(column(dict::file::ZTB16, "B16:GENERATION"), (Strings{"1"}));
    EXPECT_EQ(column(dict::file::ZTT10, "T10:TRAITCODE"), (Strings{"1"}));
    // Both source rows repeat trait 1, which is stored once, with a score row for each.
    EXPECT_EQ(column(dict::file::ZTT11, "T11:SCORECODE"), (Strings{"1", "2"}));
}

TEST_F(ConvertCodesAndEventsTest, EventsClassificationsAndRenumbering) {
    add(dict::file::ZTC10, {{"C10:ANIMALNUMBER", "1"}, {"C10:ANIMALCODE", "GONE"}, {"C10:CONCEIVEDBY", "3"},
                            {"C10:BREEDCODE", "3"}, {"C10:REJECTIONCODE", "2"}});
    add(dict::file::ZTC10, {{"C10:ANIMALNUMBER", "2"}, {"C10:ANIMALCODE", "HERE"}, {"C10:CONCEIVEDBY", "5"}});
    add(dict::file::ZTC90, {{"C90:ANIMALNUMBER", "1"}, {"C90:ANIMALCODE", "GONE"}, {"C90:LEFTHERDCODE", "2"}});
    // One calving lies before the event of 1 March 2003 and one after it, so that event belongs to
    // lactation 1 and not to the latest one.
    add(dict::file::ZTC15, {{"C15:CALVINGNUMBER", "1"}, {"C15:ANIMALNUMBER", "2"}, {"C15:LACTNUMBER", "1"},
                            {"C15:CALVINGDATE", std::to_string(rt::dayNumber(2002, 1, 1))}, {"C15:CONCEIVEDBY", "2"}});
    add(dict::file::ZTC15, {{"C15:CALVINGNUMBER", "2"}, {"C15:ANIMALNUMBER", "2"}, {"C15:LACTNUMBER", "2"},
                            {"C15:CALVINGDATE", std::to_string(rt::dayNumber(2004, 1, 1))}, {"C15:CONCEIVEDBY", "6"}});
    add(dict::file::ZTB17, {{"B17:BREEDCODE", "3"}, {"B17:REJECTIONCODE", "2"}, {"B17:REJECTIONREASON", "Feet"}});
    // A row for each type from 1 to 6 shows the whole renumbering; the date repeats the old type
    // to keep the rows apart.
    for (int type = 1; type <= 6; ++type)
        add(dict::file::ZTA10, {{"A10:ANIMALNUMBER", "2"}, {"A10:CYCLEDATE", std::to_string(type)},
                                {"A10:TYPEOFCYCLE", std::to_string(type)}});
    // The lower-case "gone" must still find animal GONE, while the event of NOBODY must leave no
    // row.
    writeTable(exported_, legconv::CONI11,
               {{{"GEBEURTEN", "2"}, {"GEBEURDAT", "20030715"}, {"IDNOMMER", "gone"}, {"BESKRYWING", "Sold at the sale"},
                 {"BEDRAG", "4500"}},
                {{"GEBEURTEN", "7"}, {"GEBEURDAT", "20030301"}, {"IDNOMMER", "HERE"}, {"BEDRAG", "80"}},
                {{"GEBEURTEN", "1"}, {"GEBEURDAT", "20030301"}, {"IDNOMMER", "NOBODY"}}});
    // EIENSKAPPE holds two digits for a trait, and the place of the pair gives the trait code.
    // "0500" is 05 and 00: trait 1 scores 5 and trait 2 gets no row. "0000000003" has its 03 in
    // the fifth pair, so trait 5 scores 3.
    writeTable(exported_, legconv::CONF11,
               {{{"IDNOMMER", "GONE"}, {"EIENSKAPPE", "0500"}}, {{"IDNOMMER", "HERE"}, {"EIENSKAPPE", "0000000003"}}});

    legconv::TarnHoltConversion& c = conversion();
    ASSERT_TRUE(c.convertEvents()) << c.stop;
    ASSERT_TRUE(c.convertClassifications()) << c.stop;
    ASSERT_TRUE(c.renumberCodes()) << c.stop;

    EXPECT_EQ(column(dict::file::ZTV20, "V20:ANIMALNUMBER"), (Strings{"1", "2"}));
    // Animal 1 has no calving on file, hence lactation 0.
    EXPECT_EQ(column(dict::file::ZTV20, "V20:LACTATIONNUMBER"), (Strings{"0", "1"}));
    EXPECT_EQ(column(dict::file::ZTV20, "V20:CLASSCODE"), (Strings{"01", "01"}));
    EXPECT_EQ(column(dict::file::ZTV20, "V20:AILMENTCODE"), (Strings{"2", "7"}));
    // The sale has code 2, as has the departure on file for animal 1, which takes the date and the
    // remark from it.
    EXPECT_EQ(column(dict::file::ZTC90, "C90:LEFTHERDDATE"), (Strings{std::to_string(rt::dayNumber(2003, 7, 15))}));
    EXPECT_EQ(column(dict::file::ZTC90, "C90:REMARKS"), (Strings{"Sold at the sale"}));

    EXPECT_EQ(column(dict::file::ZTC40, "C40:CLASSIFICATIONNUMBER"), (Strings{"1", "2"}));
    EXPECT_EQ(column(dict::file::ZTC40, "C40:CLASSIFIEDBY"), (Strings{"Tarnvee/Tarnholt", "Tarnvee/Tarnholt"}));
    EXPECT_EQ(column(dict::file::ZTC41, "C41:TRAITCODE"), (Strings{"1", "5"}));
    EXPECT_EQ(column(dict::file::ZTC41, "C41:SCORECODE"), (Strings{"5", "3"}));
    // Rejection code 2 of breed 3 has the reason "Feet" in ZTB17. It becomes a remark of animal 1
    // and ISNOTES is set, while the code itself stays.
    EXPECT_EQ(column(dict::file::ZTC13, "C13:REMARKS"), (Strings{"Feet"}));
    EXPECT_EQ(column(dict::file::ZTC10, "C10:ISNOTES"), (Strings{"1", ""}));
    EXPECT_EQ(column(dict::file::ZTC10, "C10:REJECTIONCODE"), (Strings{"2", ""}));

    // Types 2 to 5 go down by one; 1 and 6 stay. The CONCEIVEDBY codes below follow the same rule.
    // A row must be changed only once: a 3 handled twice would end as 1.
    EXPECT_EQ(column(dict::file::ZTA10, "A10:TYPEOFCYCLE"), (Strings{"1", "1", "2", "3", "4", "6"}));
    EXPECT_EQ(column(dict::file::ZTC15, "C15:CONCEIVEDBY"), (Strings{"1", "6"}));
    EXPECT_EQ(column(dict::file::ZTC10, "C10:CONCEIVEDBY"), (Strings{"2", "4"}));
}

}  // namespace
