// The performance-testing weigh list through its set-up window: every animal
// of the birth group with a record of the chosen phase (also one that left
// the herd), the masses the phase carries, the MRID number or else the
// registration number, a head per herd and breed with the phase's test type
// and the test dates around the rows' weigh dates; no phase or no group
// prints nothing.
#include <string>

#include "official/Vlk3b.h"
#include "tests/official/OfficialTest.h"

namespace {

using officialtest::Lines;

class PerformancePhasesTest : public officialtest::OfficialTest {
  protected:
    void SetUp() override {
        OfficialTest::SetUp();
        dict::GLO::CS15 = (folder_ / "ZkS15").string();  // the feed statuses, a program-folder file
        for (const auto& [number, name] : {std::pair{"1", "Birth"}, {"2", "Weaning"}, {"3", "Yearling"}})
            add(dict::file::ZKS40, {{"CS40:PHASENUMBER", number}, {"CS40:DESCRIPTION", name}});
        add(dict::file::ZTG10, {{"G10:GROUPCODE", "G1"}, {"G10:GROUPDESCRIPTION", "Spring calves"}});
        add(dict::file::ZKS15, {{"CS15:CODE", "S1"}, {"CS15:DESCRIPTION", "Licks"}});
        add(dict::file::ZTH10,
            {{"H10:HERDCODE", "H1"}, {"H10:BREEDERNAME", "First Breeder"}, {"H10:BREEDERNUMBER", "P-77"}});
        add(dict::file::ZTB10, {{"B10:BREEDCODE", "SM"}, {"B10:OFFICIALBREEDCODE", "SM1"}});
        add(dict::file::ZTB10, {{"B10:BREEDCODE", "BO"}, {"B10:OFFICIALBREEDCODE", "BO1"}});
        animal(1, "SM", "MR1", "R1", 9, "G1");  // left the herd
        animal(2, "SM", "", "R2", 1, "G1");
        animal(3, "BO", "", "R3", 1, "G1");
        animal(4, "SM", "", "R4", 1, "G1");  // no record of the phase
        animal(5, "SM", "", "R5", 1, "G2");  // another group
        for (int n : {1, 2, 3, 5}) {
            phase(n, 1, 35, 0, day(10 + n));
            phase(n, 2, 200 + n, 480, day(100 + n));
        }
    }
    static std::int32_t day(int offset) {
        return static_cast<std::int32_t>(rt::dayNumber(2023, 1, 1)) + offset;
    }
    static void animal(int number, const char* breed, const char* mrid, const char* registration, int status,
                       const char* group) {
        add(dict::file::ZTC10, {{"C10:ANIMALNUMBER", std::to_string(number)},
                                {"C10:ANIMALCODE", "HMX" + std::to_string(number)},
                                {"C10:HERDCODE", "H1"},
                                {"C10:BREEDCODE", breed},
                                {"C10:HERDDESIGNATIONMARK", "HM"},
                                {"C10:YEARLETTER", "X"},
                                {"C10:SEQUENCENUMBER", std::to_string(number)},
                                {"C10:MRIDNUMBER", mrid},
                                {"C10:REGISTRATIONNUMBER", registration},
                                {"C10:BIRTHDAMMASS", "450"},
                                {"C10:SEX", number == 1 ? "1" : "2"},
                                {"C10:BREEDINGSTATUS", std::to_string(status)},
                                {"C10:DATEOFBIRTH", std::to_string(day(number))},
                                {"C10:GROUPCODE", group}});
    }
    static void phase(int animal, int number, int mass, int damMass, std::int32_t weighed) {
        add(dict::file::ZTP10, {{"P10:ANIMALNUMBER", std::to_string(animal)},
                                {"P10:PHASENUMBER", std::to_string(number)},
                                {"P10:MASS", std::to_string(mass)},
                                {"P10:DAMMASS", std::to_string(damMass)},
                                {"P10:RECORDDATE", std::to_string(weighed)},
                                {"P10:FEEDSTATUS", "F"}});
    }
    void printPhase(const char* phase, const char* group) {
        classlib::Window& w = start(vlk3b::PrnPerformancePhases, "Print Performance Testing Report");
        if (*phase) host_.type(w, "?LOC:DESCRIPTION", phase);
        host_.type(w, "?LOC:GROUPCODE", group);
        host_.type(w, "?LOC:COWSSUPPFEEDCODE", "S1");
        host_.press(w, "?PRINT");
        for (int i = 0; i < 400 && host_.isOpen("Progress..."); ++i)
            host_.advance(std::chrono::milliseconds(100));
        EXPECT_FALSE(host_.isOpen("Print Performance Testing Report"));
    }
    // The animal codes listed, page after page.
    Lines animals() const {
        Lines out;
        for (const std::string& line : allLines())
            if (line.rfind("HMX", 0) == 0) out.push_back(line.substr(0, line.find(' ')));
        return out;
    }
};

TEST_F(PerformancePhasesTest, TheGroupsAnimalsWithARecordOfThePhaseEachBreedUnderItsOwnHead) {
    printPhase("Weaning", "G1");
    ASSERT_EQ(previews, Lines{"PrintPerformanceTestingReport"});
    // Herd, breed, animal order; the animal that left the herd is listed.
    EXPECT_EQ(animals(), (Lines{"HMX0003", "HMX0001", "HMX0002"}));
    // One head per breed: the test type of phase 2, the breed, the first animal's year, the dates around all
    // rows.
    EXPECT_EQ(linesStarting("1.Doc").size(), 2u);
    std::map<std::int32_t, std::string> head = row("A21");
    EXPECT_EQ(head[100], "WLZT");
    EXPECT_EQ(head[900], "P-77");
    EXPECT_EQ(head[3500], "BO1");
    EXPECT_EQ(head[4200], "2023");
    EXPECT_EQ(head[4900], "2");
    EXPECT_EQ(head[5800], rt::trim(rt::format(day(100), "@d6")));
    EXPECT_EQ(head[7000], rt::trim(rt::format(day(104), "@d6")));
    // Comp#: the MRID number, else the registration number; phase 2 carries the dam's mass; the cows' feed
    // code.
    std::map<std::int32_t, std::string> first = row("HMX0001"), second = row("HMX0002");
    EXPECT_EQ(first[1150], "MR1");
    EXPECT_EQ(second[1150], "R2");
    EXPECT_EQ(first[3150], "201");
    EXPECT_EQ(first[3800], "480");
    EXPECT_EQ(first[5300], "F");
    EXPECT_EQ(second[5300], "M");
    EXPECT_EQ(first[7750], "S1");
    EXPECT_EQ(column(dict::file::ZTW50, "W50:ANIMALCODE").size(), 0u);
}

TEST_F(PerformancePhasesTest, PhaseOneCarriesNoDamMassAndTheTestTypeFollowsThePhase) {
    printPhase("Birth", "G1");
    EXPECT_EQ(row("A11")[4900], "1");
    EXPECT_EQ(row("HMX0001")[3800], "0");
    EXPECT_EQ(row("HMX0001")[3150], "35");
}

TEST_F(PerformancePhasesTest, WithoutAPhaseOrAGroupNothingPrints) {
    printPhase("", "G1");
    printPhase("Weaning", "");
    EXPECT_TRUE(previews.empty());
    EXPECT_TRUE(host.shown().empty());
}

}  // namespace
