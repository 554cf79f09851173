// Group weighing: which animals a birth group or a paddock lists with their
// last values and averages, which completed rows "&Finished" writes (the
// weighing, the animal's summary, the phase record, the dam's weighing), and
// what a row never touched or a removed row leaves alone.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "platform/classlib/ViewFile.h"
#include "platform/runtime/Picture.h"
#include "records/Vlk05.h"
#include "tests/records/WeighingTest.h"

namespace {

using namespace dict;
using classlib::Window;
using weighingtest::calfBorn;
using Values = std::vector<std::string>;

constexpr std::int32_t weighDay = calfBorn + 190;

// Every field of every record of the file, in file order.
std::vector<std::map<std::string, std::string>> records(int fileIndex) {
    dict::FileAccessClass& file = dict::access(fileIndex);
    file.Open();
    std::vector<std::map<std::string, std::string>> out;
    file.ClearBuffer();
    file.SetOrder(-1);
    while (file.TryNext() == 0) {
        auto& record = out.emplace_back();
        for (const auto& f : file.Declaration().fields)
            record.emplace(f.label, rt::clip(classlib::ViewFile::fieldText(f, file.Buffer())));
    }
    file.Close();
    return out;
}

// What changed between two snapshots of a file, a line a record: "#n FIELD
// before>after ..." for a record that was there, "+n FIELD value ..." with
// the filled fields of a record added (the file's prefix left out).
Values changes(const std::vector<std::map<std::string, std::string>>& before,
               const std::vector<std::map<std::string, std::string>>& after) {
    Values out;
    for (std::size_t i = 0; i < after.size(); ++i) {
        const bool added = i >= before.size();
        std::ostringstream line;
        line << (added ? "+" : "#") << i + 1;
        bool changed = false;
        for (const auto& [label, value] : after[i]) {
            const std::string name = label.substr(label.find(':') + 1);
            if (!added && before[i].at(label) != value) {
                line << " " << name << " " << before[i].at(label) << ">" << value;
                changed = true;
            } else if (added && !value.empty() && value != "0") {
                line << " " << name << " " << value;
                changed = true;
            }
        }
        if (changed) out.push_back(line.str());
    }
    return out;
}

class EditAutoMassTest : public weighingtest::WeighingTest {
  protected:
    void SetUp() override {
        WeighingTest::SetUp();
        herd();  // DAM1 (last mass 120) and her calf CALF2 of group G24, a bull
        add(file::ZTG10, {{"G10:GROUPCODE", "G24"}, {"G10:GROUPDESCRIPTION", "Spring 24"}});
        add(file::ZTP60, {{"P60:PADDOCKCODE", "P1"}});
        struct Calf {
            std::uint32_t number;
            const char* code;
            std::int32_t born;
            std::uint16_t sex, status, lastMass;
            const char *indexGroup, *paddock;
            float score;
        } calves[] = {
            {3, "CALF3", calfBorn, 1, 0, 200, "IA", "P1", 3.0f},
            {4, "CALF4", calfBorn, 2, 0, 0, "IA", "P1", 0},
            {5, "CALF5", calfBorn, 2, 9, 210, "IA", "P1", 0},  // departed
            {6, "CALF6", weighDay, 2, 0, 0, "IA", "P1", 0},    // born on the weighing day
            {7, "CALF7", calfBorn, 2, 0, 0, "IB", "P1", 0},    // another index group
            {8, "CALF8", calfBorn, 2, 0, 0, "IA", "P2", 0},    // another paddock
        };
        for (const Calf& c : calves) {
            animal(c.number, c.code, c.born, c.sex);
            changeAnimal(c.number, [&](ZTC10Record& r) {
                r.GROUPCODE = "G24";
                r.HISTORYANIMALCODE = c.code;
                r.BREEDINGSTATUS = c.status;
                r.LASTMASS = c.lastMass;
                r.LASTCONDITIONSCORE = c.score;
                r.INDEXGROUP = c.indexGroup;
                r.PADDOCKCODE = c.paddock;
                r.DAMCODE = "DAM1";
            });
        }
        changeAnimal(2, [](ZTC10Record& r) {
            r.HISTORYANIMALCODE = "CALF2";
            r.INDEXGROUP = "IA";
            r.PADDOCKCODE = "P1";
            r.LASTMASS = 100;
            r.LASTCONDITIONSCORE = 2.0f;
        });
        changeAnimal(1, [](ZTC10Record& r) {
            r.HISTORYANIMALCODE = "DAM1";
            r.PADDOCKCODE = "P1";
        });
    }
    Window& open() {
        host_.start([] {
            fetchAnimal(2);
            vlk05::EditAutoMass();
        });
        return host_.window("Group Weighing");
    }
    // Fills the list: the date, the filters, then the sex field left.
    void fill(Window& w, const char* group, const char* indexGroup, const char* paddock, const char* sex) {
        host_.type(w, "?LOC:ENTERDATE", rt::format(weighDay, "@d17"));
        host_.type(w, "?LOC:GROUPCODE", group);
        host_.type(w, "?LOC:INDEXGROUP", indexGroup);
        host_.type(w, "?LOC:PADDOCK", paddock);
        host_.type(w, "?LOC:SEX", sex);
    }
    // Types `values` into the row's cells from its first editable one on, then Enter.
    void edit(Window& w, int row, const Values& values) {
        host_.pick(w, "?Browse:1", row);
        host_.press(w, "?CHANGE");
        for (std::size_t i = 0; i < values.size(); ++i) {
            host_.type(w, "?EditInPlace", values[i]);
            host_.key(w, i + 1 < values.size() ? classlib::Key::Tab : classlib::Key::Enter);
        }
    }
    // Every weighing: animal, date, mass, condition score.
    static Values weighings() {
        const Values animal = column(file::ZTM10, "M10:ANIMALNUMBER"),
                     date = column(file::ZTM10, "M10:RECORDDATE"), mass = column(file::ZTM10, "M10:MASS"),
                     score = column(file::ZTM10, "M10:CONDITIONSCORE");
        Values out;
        for (std::size_t i = 0; i < animal.size(); ++i)
            out.push_back(animal[i] + " " + date[i] + " " + mass[i] + " " + score[i]);
        return out;
    }
};

TEST_F(EditAutoMassTest, WhichAnimalsAreListedAndTheAverages) {
    Window& w = open();
    struct Case {
        const char *group, *indexGroup, *paddock, *sex;
        Values codes;
    } cases[] = {
        {"G24", "", "", "", {"CALF2", "CALF3", "CALF4", "CALF7", "CALF8"}},
        {"G24", "IA", "P1", "2", {"CALF2", "CALF4"}},  // every filled filter holds
        {"", "", "P1", "1", {"CALF2", "CALF3", "CALF4", "CALF6", "CALF7", "DAM1"}},  // the whole paddock
        {"", "", "", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.group) + "/" + c.paddock);
        fill(w, c.group, c.indexGroup, c.paddock, c.sex);
        EXPECT_EQ(shown(w, 0), c.codes);
    }
    fill(w, "G24", "IA", "", "");
    EXPECT_EQ(shown(w, 0), (Values{"CALF2", "CALF3", "CALF4", "CALF8"}));
    EXPECT_EQ(shown(w, 9), (Values{"190", "190", "190", "190"}));  // days of age
    EXPECT_EQ(shown(w, 10), (Values{"DAM1", "DAM1", "DAM1", "DAM1"}));
    EXPECT_EQ(shown(w, 11), (Values{"120", "120", "120", "120"}));  // her last mass
    // Old: zeros left out (100 and 200; 2.0 and 3.0); new: every row (300 / 4).
    EXPECT_EQ(host_.screen(w, "?LOC:MASS"), "150");
    EXPECT_EQ(host_.screen(w, "?LOC:CONDITIONSCORE"), "2.5");
    EXPECT_EQ(host_.screen(w, "?LOC:NEWMASS"), "75");
    host_.press(w, "?CANCEL");
    EXPECT_TRUE(weighings().empty());
}

TEST_F(EditAutoMassTest, TabbingOutOfTheUntouchedSexFillsTheList) {
    Window& w = open();
    host_.type(w, "?LOC:ENTERDATE", rt::format(weighDay, "@d17"));
    host_.type(w, "?LOC:GROUPCODE", "G24");
    host_.focus(w, "?LOC:SEX");
    host_.key(w, classlib::Key::Tab);
    EXPECT_EQ(shown(w, 0), (Values{"CALF2", "CALF3", "CALF4", "CALF7", "CALF8"}));
    host_.press(w, "?CANCEL");
}

TEST_F(EditAutoMassTest, FinishedWritesTheCompletedRowsOnly) {
    Window& w = open();
    host_.press(w, "?LOC:GETMASS");
    host_.press(w, "?LOC:GETCS");
    host_.press(w, "?LOC:GETREARS");
    host_.press(w, "?LOC:UPDATEPT");
    host_.press(w, "?LOC:UPDATEDAMS");
    fill(w, "G24", "IA", "P1", "");                     // CALF2, CALF3, CALF4
    edit(w, 1, {"220"});                                // CALF2 weighed
    edit(w, 3, {"0", "4.5"});                           // CALF4: a score without a mass
    host_.pick(w, "?Browse:1", 2);                      // CALF3 never touched
    EXPECT_EQ(host_.screen(w, "?LOC:NEWMASS"), "140");  // (220 + 200 + 0) / 3
    host_.press(w, "?FINISHED");
    EXPECT_FALSE(host_.isOpen("Group Weighing"));

    EXPECT_EQ(weighings(), (Values{"2 80190 220 2", "1 80190 120 0", "4 80190 0 4.5"}));
    EXPECT_EQ(animalOnDisk(2).LASTMASS, 220);
    EXPECT_EQ(animalOnDisk(3).LASTMASS, 200);  // untouched
    EXPECT_EQ(animalOnDisk(4).LASTMASS, 0);
    EXPECT_FLOAT_EQ(animalOnDisk(4).LASTCONDITIONSCORE, 4.5f);
    // The phase records of the completed rows, the dam's mass as listed.
    const Values records = phaseRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], "2 1 80190 220 190 249 1.311 15 1 1 BON 120");
    EXPECT_EQ(records[1].substr(0, 4), "4 1 ");
}

// Every field "&Finished" changes, record by record, and nothing else: calves
// with earlier and later weighings (whose gains follow the new one), one
// weighed already that day with its phase record on file, one weighed twice
// on an earlier day and without a dam code, one whose dam is not on file; the masses, scores, phase records
// and the dam's weighing of the day.
TEST_F(EditAutoMassTest, FinishedChangesTheseFieldsAndNoOthers) {
    const auto weighed = [](const char* animal, std::int32_t day, const char* mass, const char* score) {
        add(file::ZTM10, {{"M10:ANIMALNUMBER", animal},
                          {"M10:RECORDDATE", std::to_string(day)},
                          {"M10:MASS", mass},
                          {"M10:CONDITIONSCORE", score}});
    };
    weighed("3", calfBorn + 100, "120", "0");
    weighed("3", calfBorn + 250, "260", "0");  // after the day: its daily gain follows the new one
    weighed("4", weighDay, "200", "3");        // the same day: the new one comes after it
    weighed("7", calfBorn + 100, "140", "0");  // two of one day: read in the order they were added
    weighed("7", calfBorn + 100, "130", "2");
    add(file::ZTP10, {{"P10:ANIMALNUMBER", "4"},
                      {"P10:PHASENUMBER", "1"},
                      {"P10:MASS", "200"},
                      {"P10:OFFICIALINDEX", "105"}});
    changeAnimal(3, [](ZTC10Record& r) { r.BIRTHMASS = 30; });
    changeAnimal(7, [](ZTC10Record& r) { r.DAMCODE = ""; });
    changeAnimal(8, [](ZTC10Record& r) { r.DAMCODE = "NODAM"; });
    const auto animals = records(file::ZTC10), weighings = records(file::ZTM10),
               phases = records(file::ZTP10);

    Window& w = open();
    host_.press(w, "?LOC:GETMASS");
    host_.press(w, "?LOC:GETCS");
    host_.press(w, "?LOC:UPDATEPT");
    host_.press(w, "?LOC:UPDATEDAMS");
    fill(w, "G24", "", "", "");  // CALF2, CALF3, CALF4, CALF7, CALF8
    edit(w, 1, {"220"});
    edit(w, 2, {"240", "3.5"});
    edit(w, 3, {"230"});
    edit(w, 4, {"210", "2.5"});
    edit(w, 5, {"250"});
    host_.press(w, "?FINISHED");
    ASSERT_FALSE(host_.isOpen("Group Weighing"));

    EXPECT_EQ(changes(animals, records(file::ZTC10)),
              (Values{
                  "#1 LASTMASSDATE 0>80190",
                  "#2 LASTMASS 100>220 LASTMASSDATE 0>80190",
                  "#3 LASTCONDITIONSCORE 3>3.5 LASTMASS 200>260 LASTMASSDATE 0>80250 PREVIOUSMASS 0>240",
                  "#4 LASTCONDITIONSCORE 0>3 LASTMASS 0>230 LASTMASSDATE 0>80190 PREVIOUSMASS 0>200",
                  "#7 LASTCONDITIONSCORE 0>2.5 LASTMASS 0>210 LASTMASSDATE 0>80190 PREVCONDITIONSCORE 0>2 "
                  "PREVIOUSMASS 0>130",
                  "#8 LASTMASS 0>250 LASTMASSDATE 0>80190",
              }));
    EXPECT_EQ(
        changes(weighings, records(file::ZTM10)),
        (Values{
            "#1 AVEDAILYGAIN 0>0.9 AVEDAYAGE 0>0.9",
            "#2 AVEDAILYGAIN 0>0.33 AVEDAYAGE 0>0.92",
            "#3 AVEDAILYGAIN 0>1.05 AVEDAYAGE 0>1.13",
            "#4 AVEDAILYGAIN 0>1.4 AVEDAYAGE 0>1.4",
            "#5 AVEDAYAGE 0>1.3",
            "+6 ANIMALNUMBER 2 AVEDAILYGAIN 0.97 AVEDAYAGE 1.05 CONDITIONSCORE 2 DAMMASS 120 GROUPCODE G2 "
            "MASS 220 RECORDDATE 80190",
            "+7 ANIMALNUMBER 1 AVEDAILYGAIN 0.09 AVEDAYAGE 0.09 GROUPCODE G1 MASS 120 RECORDDATE 80190",
            "+8 ANIMALNUMBER 3 AVEDAILYGAIN 1.33 AVEDAYAGE 1.11 CONDITIONSCORE 3.5 DAMMASS 120 GROUPCODE G2 "
            "MASS 240 RECORDDATE 80190",
            "+9 ANIMALNUMBER 4 AVEDAYAGE 1.29 DAMMASS 120 GROUPCODE G2 MASS 230 RECORDDATE 80190",
            "+10 ANIMALNUMBER 7 AVEDAILYGAIN 0.89 AVEDAYAGE 1.11 CONDITIONSCORE 2.5 GROUPCODE G2 MASS 210 "
            "RECORDDATE 80190",
            "+11 ANIMALNUMBER 8 AVEDAILYGAIN 1.32 AVEDAYAGE 1.32 GROUPCODE G2 MASS 250 RECORDDATE 80190",
        }));
    EXPECT_EQ(changes(phases, records(file::ZTP10)),
              (Values{
                  "#1 BREEDCODE >BON CORRECTEDADA 0>1.384 CORRECTEDMASS 0>263 CORRECTIONFACTOR 0>15 DAMMASS "
                  "0>120 DAMNUMBER 0>1 MASS 200>230 MASSDAYS 0>190 MONTHAGE 0>1 RECORDDATE 0>80190",
                  "+2 ANIMALNUMBER 2 BREEDCODE BON CORRECTEDADA 1.311 CORRECTEDMASS 249 CORRECTIONFACTOR 15 "
                  "DAMMASS 120 DAMNUMBER 1 MASS 220 MASSDAYS 190 MONTHAGE 1 PHASENUMBER 1 RECORDDATE 80190 "
                  "SEX 2 SIRENUMBER 7",
                  "+3 ANIMALNUMBER 3 BREEDCODE BON CORRECTEDADA 1.347 CORRECTEDMASS 256 DAMMASS 120 "
                  "DAMNUMBER 1 MASS 240 MASSDAYS 190 PHASENUMBER 1 RECORDDATE 80190 SEX 1",
                  "+4 ANIMALNUMBER 7 CORRECTEDADA 1.189 CORRECTEDMASS 226 MASS 210 MASSDAYS 190 PHASENUMBER "
                  "1 RECORDDATE 80190 SEX 2",
                  "+5 ANIMALNUMBER 8 CORRECTEDADA 1.416 CORRECTEDMASS 269 MASS 250 MASSDAYS 190 PHASENUMBER "
                  "1 RECORDDATE 80190 SEX 2",
              }));
}

// A saved row replaces only its own values in the new averages: the same row
// saved again counts once, and a refill counts the list afresh.
TEST_F(EditAutoMassTest, TheNewAveragesFollowEachSavedRow) {
    Window& w = open();
    host_.press(w, "?LOC:GETMASS");
    host_.press(w, "?LOC:GETCS");
    fill(w, "G24", "IA", "P1", "");  // CALF2 100/2.0, CALF3 200/3.0, CALF4 0/0
    EXPECT_EQ(host_.screen(w, "?LOC:NEWMASS"), "100");
    struct Step {
        int row;
        Values typed;
        const char *mass, *score;
    } steps[] = {
        {1, {"220"}, "140", "1.7"},       // (220 + 200 + 0) / 3; (2 + 3 + 0) / 3
        {1, {"130", "5"}, "110", "2.7"},  // CALF2 again: its first values leave the totals
        {3, {"0", "4.5"}, "110", "4.2"},  // a score alone
    };
    for (const Step& step : steps) {
        edit(w, step.row, step.typed);
        EXPECT_EQ(host_.screen(w, "?LOC:NEWMASS"), step.mass) << step.row << " " << step.typed[0];
        EXPECT_EQ(host_.screen(w, "?LOC:NEWCONDITIONSCORE"), step.score) << step.row << " " << step.typed[0];
    }
    fill(w, "G24", "IA", "P1", "");  // the list as written into the work file anew
    EXPECT_EQ(host_.screen(w, "?LOC:NEWMASS"), "100");
    host_.press(w, "?CANCEL");
}

TEST_F(EditAutoMassTest, ARemovedRowAndARefilledListWriteNothing) {
    Window& w = open();
    host_.press(w, "?LOC:GETMASS");
    fill(w, "G24", "IA", "P1", "");
    edit(w, 1, {"230"});
    host.answer("No");
    host_.press(w, "?DELETE");
    EXPECT_EQ(shown(w, 0).size(), 3u);
    host.answer("Yes");
    host_.press(w, "?DELETE");
    ASSERT_EQ(host.shown().size(), 2u);
    EXPECT_EQ(host.shown()[1].box.text, "Delete the highlighted record!  Are you sure?");
    EXPECT_EQ(shown(w, 0), (Values{"CALF3", "CALF4"}));
    edit(w, 1, {"250"});
    host_.type(w, "?LOC:SEX", "");  // leaving the sex again: the list rebuilt, typed values gone
    EXPECT_EQ(shown(w, 2), (Values{"100", "200", "0"}));
    host_.press(w, "?FINISHED");
    EXPECT_TRUE(weighings().empty());
}

}  // namespace
