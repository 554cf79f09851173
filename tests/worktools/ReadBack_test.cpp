// The handheld read-back against a private "Tarvello" data source: which
// rows are taken, what they change in the herd, codes of 7 characters
// matched to one animal or skipped, and the warnings report that follows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classlib/Procedures.h"
#include "platform/report/PageFile.h"
#include "platform/report/preview/Premiere.h"
#include "platform/runtime/Date.h"
#include "tests/codetables/CodeTableTest.h"
#include "tests/support/TarvelloSource.h"
#include "worktools/RecorderRun.h"
#include "worktools/RecorderStep.h"
#include "worktools/Vlk06.h"

namespace {

using codetabletest::Fields;
using Rows = std::vector<std::string>;

// The day number the clock is pinned to. Dates in the tests are written as offsets from it, so
// results don't depend on the day they are run.
constexpr std::int32_t kToday = 80000;

class ReadBackTest : public codetabletest::CodeTableTest {
  protected:
    // The outcomes, the warning count and the set of tagged animals are shared by the read-back
    // steps and outlive a test. They are emptied here, or the counts and indexes checked below
    // would include what an earlier test left.
    void SetUp() override {
        CodeTableTest::SetUp();
        rt::fixNow(kToday);
        vlk06::transferOutcomes().clear();
        vlk06::recorderWarnings() = 0;
        vlk06::taggedBeforeMarking().clear();
    }
    // Releases the pinned clock, so that tests of other fixtures get the real date again.
    void TearDown() override {
        rt::fixNow(std::nullopt);
        CodeTableTest::TearDown();
    }
    // Settling lets the step finish its work before the caller looks at the files.
    void run(void (*step)()) {
        host_.start(step);
        host_.settle();
    }
    static void animal(const Fields& fields) { add(dict::file::ZTC10, fields); }
    // Joins two columns of one file into "key=value" pairs in row order, for example
    // "COWA=G2,COWB=G1". Both columns are read from the same file without a change in between, so
    // index i means the same record in each. Tying values to their keys shows at once which animal
    // got a wrong value.
    static std::string of(int file, const std::string& key, const std::string& label) {
        const Rows values = column(file, label);
        const Rows keys = column(file, key);
        std::string out;
        for (std::size_t i = 0; i < values.size(); ++i) out += (out.empty() ? "" : ",") + keys[i] + "=" + values[i];
        return out;
    }
};

TEST_F(ReadBackTest, AnimalsTakeTheirGroupAndTagAndAreMarkedWhenTheCalvingDiffers) {
    testsupport::TarvelloSource source(folder_);
    const std::int32_t calved = kToday - 50;
    // COWA starts with mark 1 and an 18-character bolus number. Her row brings another group, a
    // calving date one day earlier and the first 15 characters of that number as tag.
    animal({{"C10:ANIMALNUMBER", "1"}, {"C10:ANIMALCODE", "COWA"}, {"C10:GROUPCODE", "G1"},
            {"C10:BOLUSNUMBER", "123456789012345678"}, {"C10:LASTCALVINGDATE", std::to_string(calved)},
            {"C10:MARKRECORD", "1"}});
    animal({{"C10:ANIMALNUMBER", "2"}, {"C10:ANIMALCODE", "COWB"}, {"C10:GROUPCODE", "G1"},
            {"C10:BOLUSNUMBER", "T1"}});
    // This code and the next share their first seven characters, LONGCOD, so a row with that code
    // fits two animals and can't be given to either.
    animal({{"C10:ANIMALNUMBER", "3"}, {"C10:ANIMALCODE", "LONGCODE01"}});
    animal({{"C10:ANIMALNUMBER", "4"}, {"C10:ANIMALCODE", "LONGCODE02"}});
    // Only this animal begins with UNIQUE1, so the shortened code still finds it. Its calving date
    // is the one sent back.
    animal({{"C10:ANIMALNUMBER", "5"}, {"C10:ANIMALCODE", "UNIQUE1234"}, {"C10:GROUPCODE", "G1"},
            {"C10:LASTCALVINGDATE", std::to_string(calved)}, {"C10:MARKRECORD", "1"}});
    const std::string calf = rt::isoDate(calved);
    // The rows cover a differing calving date, a new tag, an ambiguous code, a matching date
    // followed by a time, and a code that fits no animal. Empty dates and tags stand for values
    // the handheld doesn't supply.
    source.exec("INSERT INTO \"PZ_id\" (\"IdNr\", \"BirthGroupCode\", \"CalfDate\", \"Tag\") VALUES "
                "('COWA', 'G2', '" + rt::isoDate(calved - 1) + "', '123456789012345'),"
                "('COWB', 'G1', '', 'T2'),"
                "('LONGCOD', 'G3', '', ''),"
                "('UNIQUE1', 'G4', '" + calf + " 00:00:00', ''),"
                "('NOSUCH', 'G5', '', '')");
    run(vlk06::ReadPZid);
    // G3 went to neither of the LONGCODE animals, while UNIQUE1 was resolved to UNIQUE1234.
    EXPECT_EQ(of(dict::file::ZTC10, "C10:ANIMALCODE", "C10:GROUPCODE"),
              "COWA=G2,COWB=G1,LONGCODE01=,LONGCODE02=,UNIQUE1234=G4");
    // A tag that is the bolus number's first 15 characters is the one sent.
    EXPECT_EQ(of(dict::file::ZTC10, "C10:ANIMALCODE", "C10:BOLUSNUMBER"),
              "COWA=123456789012345678,COWB=T2,LONGCODE01=,LONGCODE02=,UNIQUE1234=");
    // COWA's mark goes from 1 to 2 because the calving date differs. UNIQUE1234 keeps its 1, since
    // the time after the date doesn't count as a difference. COWB, whose row has no date, is not
    // marked.
    EXPECT_EQ(of(dict::file::ZTC10, "C10:ANIMALCODE", "C10:MARKRECORD"),
              "COWA=2,COWB=,LONGCODE01=,LONGCODE02=,UNIQUE1234=1");
    EXPECT_EQ(vlk06::recorderWarnings(), 1);
    // Animal 1 had mark 1 before it became 2. Remembering her here lets the warnings report put
    // the 1 back afterwards.
    EXPECT_EQ(vlk06::taggedBeforeMarking(), (std::set<std::uint32_t>{1}));
    ASSERT_EQ(vlk06::transferOutcomes().size(), 1u);
    // The count covers the rows read, including the two listed as skipped: 5 taken, of which 3
    // found an animal.
    EXPECT_EQ(vlk06::transferOutcomes()[0].taken, 5);
    EXPECT_EQ(vlk06::transferOutcomes()[0].skipped, (Rows{"LONGCOD", "NOSUCH"}));
}

TEST_F(ReadBackTest, RecordingsAreTakenUnlessMarkedZero) {
    testsupport::TarvelloSource source(folder_);
    animal({{"C10:ANIMALNUMBER", "1"}, {"C10:ANIMALCODE", "COWA"}, {"C10:GROUPCODE", "G1"},
            {"C10:LACTATIONNUMBER", "2"}, {"C10:EXPECTEDCALVINGDATE", std::to_string(kToday + 100)},
            {"C10:BREEDINGSTATUS", "1"}});
    // The bull is on file so that the code BULL in a heat row can be turned into number 9; NOBULL
    // has no such record.
    animal({{"C10:ANIMALNUMBER", "9"}, {"C10:ANIMALCODE", "BULL"}, {"C10:SEX", "2"}});
    const std::string day1 = rt::isoDate(kToday - 5), day2 = rt::isoDate(kToday - 4);
    // A weighing on the same day as the first row below. Its shoulder height is not among the
    // columns sent, which shows whether the record is updated or replaced.
    add(dict::file::ZTM10, {{"M10:ANIMALNUMBER", "1"}, {"M10:RECORDDATE", std::to_string(kToday - 5)},
                            {"M10:MASS", "300"}, {"M10:SHOULDERHEIGHT", "120"}});
    // Marks of 1, NULL, empty and X are taken, and only the row marked 0 is left out. The first
    // row also has leading blanks in its mass and a rear status one character too long; the second
    // has a condition score that isn't a number.
    source.exec("INSERT INTO \"PZ_Weights\" (\"WeightCowNr\", \"WeightDate\", \"Weight\", \"WeightCondition\", "
                "\"RearStatusCode\", \"Marked\") VALUES "
                "('COWA', '" + day1 + "', '  312', '3.5', 'R1X', '1'),"
                "('COWA', '" + day2 + "', '320', 'abc', '', NULL),"
                "('COWA', '" + rt::isoDate(kToday - 3) + "', '330', '', '', '0'),"
                "('COWA', '" + rt::isoDate(kToday - 2) + "', '340', '', '', ''),"
                "('NOSUCH', '" + day2 + "', '340', '', '', 'X')");
    // Only T1 has a unit cost; T9, used in the second event, is left off the file on purpose.
    add(dict::file::ZTV11, {{"V11:TREATMENTCODE", "T1"}, {"V11:UNITCOST", "2.5"}});
    source.exec("INSERT INTO \"PZ_Event\" VALUES "
                "('COWA', '" + day1 + "', 'A1', 'T1', '3', 'C', 'Dosed', 'X'),"
                "('COWA', '" + day2 + "', 'A1', 'T9', '2', 'C', '', ''),"
                "('COWA', '" + day2 + "', 'A1', 'T1', '2', 'C', '', '0')");
    // The first row is a service with a known bull, the second a check of type 99 with an unknown
    // one. The third is marked 0 and must leave no record.
    source.exec("INSERT INTO \"PZ_heat\" VALUES "
                "('COWA', '2', '1', '" + day1 + "', '" + day1 + "', 'BULL', 'INSEM', '', '', '1', '1'),"
                "('COWA', '2', '2', '" + day2 + "', '', 'NOBULL', '', '" + day2 + "', 'Y', '99', ''),"
                "('COWA', '2', '3', '" + day2 + "', '', '', '', '', 'Y', '99', '0')");
    // The order matters to the checks below: each step appends one outcome, so index 0 is the
    // weights, 1 the events and 2 the heats.
    for (void (*step)() : {vlk06::ReadPZWeights, vlk06::ReadPZEvents, vlk06::ReadPZHeat}) run(step);

    // A weighing of a date on file keeps its other fields; the others are added.
    EXPECT_EQ(of(dict::file::ZTM10, "M10:RECORDDATE", "M10:MASS"),
              std::to_string(kToday - 5) + "=312," + std::to_string(kToday - 4) + "=320," +
                  std::to_string(kToday - 2) + "=340");
    // The 120 survived, so the existing weighing was updated in place; the two added ones start at
    // 0.
    EXPECT_EQ(column(dict::file::ZTM10, "M10:SHOULDERHEIGHT"), (Rows{"120", "0", "0"}));
    // R1X is cut to two characters.
    EXPECT_EQ(column(dict::file::ZTM10, "M10:REARSTATUS"), (Rows{"R1", "", ""}));
    // The text abc reads as 0 and doesn't stop its row from being taken.
    EXPECT_EQ(column(dict::file::ZTM10, "M10:CONDITIONSCORE"), (Rows{"3.5", "0", "0"}));
    // The weight rows carry no group, so it comes from the animal's record.
    EXPECT_EQ(column(dict::file::ZTM10, "M10:GROUPCODE"), (Rows{"G1", "G1", "G1"}));
    // Cost is the quantity times the unit cost; a treatment not on file costs nothing.
    EXPECT_EQ(column(dict::file::ZTV20, "V20:COST"), (Rows{"7.5", "0"}));
    // The event rows have no lactation either; both records take the 2 from COWA.
    EXPECT_EQ(column(dict::file::ZTV20, "V20:LACTATIONNUMBER"), (Rows{"2", "2"}));
    // The service with its bull, the check without one (no animal has the code).
    EXPECT_EQ(column(dict::file::ZTA10, "A10:SIRENUMBER"), (Rows{"9", "0"}));
    // INSEM is cut to the first four characters.
    EXPECT_EQ(column(dict::file::ZTA10, "A10:INSEMINATORCODE"), (Rows{"INSE", ""}));
    // A result is filled in only for the check; the service of type 1 leaves it empty.
    EXPECT_EQ(column(dict::file::ZTA10, "A10:CICRESULT"), (Rows{"", "Y"}));
    EXPECT_EQ(column(dict::file::ZTA10, "A10:TYPEOFCYCLE"), (Rows{"1", "99"}));
    ASSERT_EQ(vlk06::transferOutcomes().size(), 3u);
    // Five rows less the one marked 0. NOSUCH is counted as taken and is listed as skipped too.
    EXPECT_EQ(vlk06::transferOutcomes()[0].taken, 4);
    EXPECT_EQ(vlk06::transferOutcomes()[0].skipped, Rows{"NOSUCH"});
    EXPECT_EQ(vlk06::transferOutcomes()[1].taken, 2);
    EXPECT_EQ(vlk06::transferOutcomes()[2].taken, 2);
    for (const vlk06::TableOutcome& outcome : vlk06::transferOutcomes()) {
        EXPECT_EQ(outcome.error, "") << outcome.table;
        EXPECT_EQ(outcome.writeFailures, 0) << outcome.table;
    }
}

TEST_F(ReadBackTest, ACheckReadsJInAfrikaansAndAnotherTypeClearsTheExpectedCalving) {
    testsupport::TarvelloSource source(folder_);
    shared::GLO().LANGUAGENO = 2;
    // Both cows start with an expected calving and status 1, so the outcome depends only on the
    // types of their rows: COWA has two of type 99, COWB one of type 1.
    animal({{"C10:ANIMALNUMBER", "1"}, {"C10:ANIMALCODE", "COWA"}, {"C10:LACTATIONNUMBER", "1"},
            {"C10:EXPECTEDCALVINGDATE", std::to_string(kToday + 100)}, {"C10:BREEDINGSTATUS", "1"}});
    animal({{"C10:ANIMALNUMBER", "2"}, {"C10:ANIMALCODE", "COWB"}, {"C10:LACTATIONNUMBER", "3"},
            {"C10:EXPECTEDCALVINGDATE", std::to_string(kToday + 100)}, {"C10:BREEDINGSTATUS", "1"}});
    const std::string day = rt::isoDate(kToday - 5);
    source.exec("INSERT INTO \"PZ_heat\" VALUES "
                "('COWA', '2', '1', '" + day + "', '', '', '', '', 'Y', '99', '1'),"
                "('COWA', '2', '2', '" + day + "', '', '', '', '', 'N', '99', '1'),"
                "('COWB', '1', '1', '" + day + "', '', '', '', '', '', '1', '1')");
    run(vlk06::ReadPZHeat);
    // Only the positive result changes with the language: Y is stored as J, N stays N, and COWB's
    // row, which is no check, has none.
    EXPECT_EQ(column(dict::file::ZTA10, "A10:CICRESULT"), (Rows{"J", "N", ""}));
    // COWB's heat of an earlier lactation cleared her expected calving and status.
    EXPECT_EQ(of(dict::file::ZTC10, "C10:ANIMALCODE", "C10:EXPECTEDCALVINGDATE"),
              "COWA=" + std::to_string(kToday + 100) + ",COWB=0");
    EXPECT_EQ(of(dict::file::ZTC10, "C10:ANIMALCODE", "C10:BREEDINGSTATUS"), "COWA=1,COWB=0");
}

class WarningsTest : public ReadBackTest {
  protected:
    void SetUp() override {
        ReadBackTest::SetUp();
        shared::GLO().PROGRAMDIR = folder_.string();
        shared::GLO().DATADIR = folder_.string();
        // The page files are read during the call and their texts kept in page order. Clearing
        // first means that texts holds the latest report only, while previews grows by one name
        // for each report shown.
        classlib::registerProcedure<report::PremiereSignature>(
            "Premiere", [this](const report::PageQueue& pages, report::Report*, report::PremierePreviewerOptions& o) {
                previews.push_back(o.REPORTNAME);
                texts.clear();
                for (const std::string& file : pages)
                    if (const std::optional<report::Page> page = report::readPageFile(file))
                        for (const report::PageItem& item : page->items)
                            if (item.kind == report::ItemKind::Text) texts.push_back(rt::trim(item.text));
                return 0;
            });
    }
    // The registered procedure captures this fixture, so it has to be removed before the fixture
    // is destroyed.
    void TearDown() override {
        classlib::unregisterProcedure("Premiere");
        ReadBackTest::TearDown();
    }
    void print() {
        host_.start(vlk06::PrintWarnings);
        // Moves time on in steps of 100 ms until the progress window closes. The limit of 400
        // steps, 40 seconds, keeps a report that doesn't finish from hanging the test.
        for (int i = 0; i < 400 && host_.isOpen("Progress..."); ++i) host_.advance(std::chrono::milliseconds(100));
    }
    Rows previews, texts;
};

TEST_F(WarningsTest, MarkedAnimalsAreListedInNumberOrderAndTheirMarksClearedOrTheirTagsGivenBack) {
    // The animals are added as 7, 3, 5, so a report in file order would put SEVEN first and fail
    // the order check.
    animal({{"C10:ANIMALNUMBER", "7"}, {"C10:ANIMALCODE", "SEVEN"}, {"C10:MARKRECORD", "2"}});
    animal({{"C10:ANIMALNUMBER", "3"}, {"C10:ANIMALCODE", "THREE"}, {"C10:MARKRECORD", "2"}});
    animal({{"C10:ANIMALNUMBER", "5"}, {"C10:ANIMALCODE", "FIVE"}, {"C10:MARKRECORD", "1"}});
    // Only animal 7 is recorded as having had mark 1 before the warning, so 7 gets its 1 back
    // while the mark of 3 is cleared.
    vlk06::taggedBeforeMarking() = {7};
    print();
    ASSERT_EQ(previews, Rows{"PrintWarnings"});
    // Finds the first text equal to the one given. The iterators point into texts, so comparing
    // two of them compares positions in the report.
    const auto at = [&](const std::string& text) { return std::find(texts.begin(), texts.end(), text); };
    ASSERT_NE(at("THREE"), texts.end());
    EXPECT_LT(at("THREE"), at("SEVEN"));
    // Mark 1 alone is no warning: FIVE is not listed and keeps its mark.
    EXPECT_EQ(at("FIVE"), texts.end());
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Last calving date differs."), 2);
    ASSERT_NE(at("Animals listed .:"), texts.end());
    // The total is the text item printed directly after its label.
    EXPECT_EQ(*(at("Animals listed .:") + 1), "2");
    EXPECT_EQ(of(dict::file::ZTC10, "C10:ANIMALCODE", "C10:MARKRECORD"), "SEVEN=1,THREE=,FIVE=1");
    // Nothing is marked any more: No Records, no preview.
    print();
    // Still one preview, the one from the first run.
    EXPECT_EQ(previews.size(), 1u);
    EXPECT_EQ(captions(), Rows{"No Records"});
}

TEST_F(WarningsTest, TheWarningInAfrikaans) {
    shared::GLO().LANGUAGENO = 2;
    animal({{"C10:ANIMALNUMBER", "3"}, {"C10:ANIMALCODE", "THREE"}, {"C10:MARKRECORD", "2"}});
    print();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Laaste kalfdatum verskil."), 1);
}

}  // namespace
