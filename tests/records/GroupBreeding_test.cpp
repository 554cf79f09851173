// Group breeding: one service per animal of the group with its cycle days,
// the animals' last-service fields, the count message; a group must be found
// before anything is written, and a transaction that cannot start writes
// nothing and keeps the window.
#include <gtest/gtest.h>

#include "records/Vlk05.h"
#include "tests/records/RecordsTest.h"

namespace {

using namespace dict;
using classlib::Window;
using recordstest::RecordsTest;

class GroupBreedingTest : public RecordsTest {
  protected:
    void SetUp() override {
        RecordsTest::SetUp();
        bull(70000, "BUL70K");  // a bull number beyond 16 bits survives
        add(file::ZTG11, {{"G11:BREEDINGGROUP", "G1"},
                          {"G11:DESCRIPTION", "Summer"},
                          {"G11:SIRENUMBER", "70000"},
                          {"G11:DATEIN", "81000"},
                          {"G11:DATEOUT", "81050"},
                          {"G11:TYPEOFCYCLE", "2"}});
    }
    // A cow of `group` with her calving, last service and birth dates.
    static void member(std::uint32_t number, const char* group, std::int32_t calved, std::int32_t bred,
                       std::int32_t born = 70000) {
        cow(number, std::string(1, 'K').append(std::to_string(number)));
        changeAnimal(number, [&](ZTC10Record& c) {
            c.BREEDINGGROUP = group;
            c.LASTCALVINGDATE = calved;
            c.LASTBREDDATE = bred;
            c.DATEOFBIRTH = born;
            c.LACTATIONNUMBER = calved ? 1 : 0;
            c.LASTMASS = 450;
        });
    }
    Window& startWindow() { return start(vlk05::GroupBreeding, "Group Breeding"); }
};

TEST_F(GroupBreedingTest, EveryAnimalOfTheGroupGetsAServiceWithItsCycleDays) {
    struct Case {
        std::uint32_t cow;
        std::int32_t calved, bred, born;
        int days;
    } cases[] = {
        {1, 80900, 80950, 70000, 50},   // served since calving: from the service
        {2, 80900, 80800, 70000, 100},  // served before calving: from the calving
        {3, 0, 0, 70000, 0},            // neither
        {4, 0, 60000, 70000, 0},        // a service before her birth counts not
        {5, 0, 80990, 70000, 10},       // a heifer served before
        {6, 81100, 0, 70000, 0},        // calved after the date in: never a wrapped count
    };
    for (const Case& c : cases) member(c.cow, "g1", c.calved, c.bred, c.born);
    member(7, "G2", 80900, 0);
    member(8, "", 80900, 0);

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        host.clear();
        Window& w = startWindow();
        EXPECT_FALSE(host_.enabled(w, "?Start"));
        host_.type(w, "?LOC:BREEDINGGROUP", "g1");
        EXPECT_EQ(host_.screen(w, "?G11:DESCRIPTION"), "Summer");
        EXPECT_EQ(host_.screen(w, "?C10S:NAME"), "Bull BUL70K");
        host_.press(w, "?Start");
        EXPECT_EQ(texts(), std::vector<std::string>{"Created 6 breeding records ..."});
        EXPECT_FALSE(host_.isOpen("Group Breeding"));
    }
    EXPECT_EQ(column(file::ZTA10, "A10:ANIMALNUMBER").size(), 12u);

    Access::ZTA10().Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cow);
        Access::ZTA10().ClearBuffer();
        A10().ANIMALNUMBER = c.cow;
        A10().LACTNUMBER = c.calved ? 1 : 0;
        ASSERT_EQ(Access::ZTA10().SetOrderFromBuffer(shared::keyIndex("A10:ANIMALNUMBERKEY")), 0);
        ASSERT_EQ(Access::ZTA10().TryNext(), 0);
        EXPECT_EQ(A10().ANIMALNUMBER, c.cow);
        EXPECT_EQ(A10().CYCLEDAYS, c.days);
        EXPECT_EQ(A10().SIRENUMBER, 70000u);
        EXPECT_EQ(A10().CYCLEDATE, 81000);
        EXPECT_EQ(A10().INSEMINATIONDATE, 81000);
        EXPECT_EQ(A10().BREEDINGOUTDATE, 81050);
        EXPECT_EQ(A10().TYPEOFCYCLE, 2);
        EXPECT_EQ(A10().COWMASS, 450);
        const int first = A10().BREEDINGNUMBER;
        ASSERT_EQ(Access::ZTA10().TryNext(), 0);
        EXPECT_EQ(A10().BREEDINGNUMBER, first + 1);  // the second run, one higher

        const ZTC10Record animal = animalOnDisk(c.cow);
        EXPECT_EQ(animal.LASTBREDDATE, 81000);
        EXPECT_EQ(animal.LASTBREDOUTDATE, 81050);
        EXPECT_EQ(animal.LASTBREDSIRENUMBER, 70000u);
        EXPECT_EQ(animal.TYPEOFCYCLE, 2);
        EXPECT_EQ(animal.LASTBREDNUMBER, first + 1);
    }
    Access::ZTA10().Close();
    EXPECT_EQ(animalOnDisk(7).LASTBREDDATE, 0);
    EXPECT_EQ(animalOnDisk(8).LASTBREDDATE, 0);
}

TEST_F(GroupBreedingTest, NothingIsWrittenWithoutAGroupOrWhenTheTransactionCannotStart) {
    member(1, "G1", 80900, 0);
    member(2, "", 80900, 0);
    Window& w = startWindow();
    EXPECT_FALSE(host_.enabled(w, "?LookupBreedingGroups"));  // no picker registered
    host_.type(w, "?LOC:BREEDINGGROUP", "NONE");
    EXPECT_FALSE(host_.enabled(w, "?Start"));
    host_.type(w, "?LOC:BREEDINGGROUP", "");
    EXPECT_FALSE(host_.enabled(w, "?Start"));

    holdInTransaction(Access::ZTC10());
    host_.type(w, "?LOC:BREEDINGGROUP", "G1");
    host_.press(w, "?Start");
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0].rfind("Transaction Error - ", 0), 0u);
    EXPECT_TRUE(host_.isOpen("Group Breeding"));
    EXPECT_TRUE(column(file::ZTA10, "A10:ANIMALNUMBER").empty());
    releaseHold();
    host_.press(w, "?Cancel");
    EXPECT_EQ(animalOnDisk(1).LASTBREDDATE, 0);
}

}  // namespace
