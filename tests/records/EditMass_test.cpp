// The mass form: a new weighing written only by OK with the dam's mass
// proposed and her own weighing added once, the phase record posted when
// asked, codes looked up through their pickers, a changed weighing keeping
// what a blank leaves, and nothing written when the save cannot start.
#include <gtest/gtest.h>

#include "platform/runtime/Date.h"
#include "records/Vlk05.h"
#include "tests/records/WeighingTest.h"

namespace {

using namespace dict;
using classlib::Window;
using weighingtest::calfBorn;

class EditMassTest : public weighingtest::WeighingTest {
  protected:
    // The form for the calf: a new weighing, or a change of its weighing of `date`.
    Window& form(int request, std::int32_t date = 0) {
        host_.start([=] {
            fetchAnimal(2);
            if (date) {
                Access::ZTM10().ClearBuffer();
                M10().ANIMALNUMBER = 2;
                M10().RECORDDATE = date;
                ASSERT_EQ(Access::ZTM10().Fetch(0), 0);
            }
            vlk05::EditMass(static_cast<std::uint8_t>(request));
        });
        return host_.window("Edit Mass Recordings for CALF2");
    }
    static void weighing(std::uint32_t animal, std::int32_t date, std::uint16_t mass) {
        add(file::ZTM10, {{"M10:ANIMALNUMBER", std::to_string(animal)},
                          {"M10:RECORDDATE", std::to_string(date)},
                          {"M10:MASS", std::to_string(mass)},
                          {"M10:REARSTATUS", "R1"}});
    }
    // Every weighing: animal, date, mass, dam mass, rear code.
    static std::vector<std::string> weighings() {
        std::vector<std::string> out;
        const auto animal = column(file::ZTM10, "M10:ANIMALNUMBER"), date = column(file::ZTM10, "M10:RECORDDATE"),
                   mass = column(file::ZTM10, "M10:MASS"), dam = column(file::ZTM10, "M10:DAMMASS"),
                   rear = column(file::ZTM10, "M10:REARSTATUS");
        for (std::size_t i = 0; i < animal.size(); ++i)
            out.push_back(animal[i] + " " + date[i] + " " + mass[i] + " " + dam[i] + (rear[i].empty() ? "" : " ") +
                          rear[i]);
        return out;
    }
};

TEST_F(EditMassTest, ANewWeighingWithTheDamsMassAndThePhaseRecord) {
    herd();
    rt::fixNow(calfBorn + 190);
    Window& w = form(classlib::InsertRecord);
    EXPECT_EQ(host_.screen(w, "?M10:GROUPCODE"), "G2");  // the birth group's first two characters
    EXPECT_EQ(host_.screen(w, "?LOC:DAMMASS"), "120");   // the dam's last mass proposed
    EXPECT_EQ(host_.screen(w, "?LOC:SEX"), "2");
    EXPECT_TRUE(weighings().empty());  // nothing written before OK
    host_.type(w, "?M10:MASS", "220");
    host_.press(w, "?LOC:UPDATEPT");
    host_.press(w, "?OK");
    EXPECT_FALSE(host_.isOpen("Edit Mass Recordings for CALF2"));
    EXPECT_EQ(weighings(), (std::vector<std::string>{"2 80190 220 120", "1 80190 120 0"}));
    EXPECT_EQ(phaseRecords(), (std::vector<std::string>{"2 1 80190 220 190 249 1.311 15 1 1 BON 120"}));
    EXPECT_EQ(animalOnDisk(2).LASTMASS, 220);  // the summaries recomputed
    EXPECT_EQ(animalOnDisk(1).LASTMASSDATE, calfBorn + 190);

    // Another weighing that day: the dam keeps her one weighing of it; a
    // cancelled new weighing leaves nothing.
    Window& again = form(classlib::InsertRecord);
    host_.type(again, "?M10:MASS", "221");
    host_.type(again, "?LOC:DAMMASS", "130");
    host_.press(again, "?OK");
    Window& cancelled = form(classlib::InsertRecord);
    host_.type(cancelled, "?M10:MASS", "300");
    host_.press(cancelled, "?Cancel");
    EXPECT_EQ(weighings(),
              (std::vector<std::string>{"2 80190 220 120", "1 80190 120 0", "2 80190 221 130"}));
}

TEST_F(EditMassTest, AChangeKeepsWhatABlankLeavesAndCodesAreLookedUp) {
    herd();
    weighing(2, calfBorn + 100, 150);
    add(file::ZKS14, {{"CS14:CODE", "R1"}});
    add(file::ZKS14, {{"CS14:CODE", "R2"}});
    add(file::ZKS41, {{"CS41:INDEXGROUP", "IG"}});
    changeAnimal(2, [](ZTC10Record& c) { c.INDEXGROUP = "OL"; });

    Window& w = form(classlib::ChangeRecord, calfBorn + 100);
    EXPECT_EQ(host_.screen(w, "?LOC:REAR"), "R1");
    host_.type(w, "?LOC:REAR", "");  // a blank keeps the stored code
    host_.type(w, "?LOC:SEX", "");   // sex 0 and a blank index group leave the animal
    host_.type(w, "?LOC:INDEXGROUP", "");
    host_.type(w, "?M10:MASS", "155");
    host_.press(w, "?OK");
    // The dam's proposed mass is the weighing's and her own weighing of the day.
    EXPECT_EQ(weighings(), (std::vector<std::string>{"2 80100 155 120 R1", "1 80100 120 0"}));
    EXPECT_EQ(animalOnDisk(2).SEX, 2);
    EXPECT_EQ(animalOnDisk(2).INDEXGROUP.clipped(), "OL");
    EXPECT_TRUE(phaseRecords().empty());  // not asked for

    // An unknown code without its picker keeps the cursor; the picker's choice replaces it.
    Window& codes = form(classlib::ChangeRecord, calfBorn + 100);
    host_.type(codes, "?LOC:REAR", "XX");
    EXPECT_EQ(codes.focus(), codes.find("?LOC:REAR"));
    registerPicker("MaintRearStatus", [] {
        CS14().CODE = "R2";
        return true;
    });
    host_.type(codes, "?LOC:REAR", "YY");
    EXPECT_EQ(host_.screen(codes, "?LOC:REAR"), "R2");
    host_.type(codes, "?LOC:INDEXGROUP", "ig");
    host_.type(codes, "?LOC:SEX", "1");
    host_.press(codes, "?OK");
    EXPECT_EQ(weighings(), (std::vector<std::string>{"2 80100 155 120 R2", "1 80100 120 0"}));
    EXPECT_EQ(animalOnDisk(2).SEX, 1);
    EXPECT_EQ(animalOnDisk(2).INDEXGROUP.clipped(), "IG");
}

TEST_F(EditMassTest, NothingIsWrittenWhenTheSaveCannotStartOrFailsHalfWay) {
    herd();
    rt::fixNow(calfBorn + 190);
    Window& w = form(classlib::InsertRecord);
    host_.type(w, "?M10:MASS", "220");
    host_.press(w, "?LOC:UPDATEPT");
    holdInTransaction(Access::ZTP10());  // the phase records held by another thread
    host_.press(w, "?OK");
    ASSERT_EQ(host.shown().size(), 1u);
    EXPECT_EQ(host.shown()[0].box.caption, "Warning! Aborting");
    EXPECT_TRUE(host_.isOpen("Edit Mass Recordings for CALF2"));
    EXPECT_TRUE(weighings().empty());
    EXPECT_EQ(animalOnDisk(1).LASTMASSDATE, 0);
    EXPECT_EQ(host_.screen(w, "?M10:MASS"), "220");  // as typed

    // Tried again once the other thread let go: everything is written.
    releaseHold();
    host.clear();
    host_.press(w, "?OK");
    EXPECT_TRUE(host.shown().empty());
    EXPECT_FALSE(host_.isOpen("Edit Mass Recordings for CALF2"));
    EXPECT_EQ(weighings(), (std::vector<std::string>{"2 80190 220 120", "1 80190 120 0"}));
    EXPECT_EQ(phaseRecords().size(), 1u);

    // The calf gone from the animal file after its weighing was written in
    // the save: that weighing is taken back with the rest.
    Window& late = form(classlib::InsertRecord);
    host_.type(late, "?M10:MASS", "230");
    fetchAnimal(2);
    ASSERT_EQ(Access::ZTC10().TryDeleteRecord(), 0);
    host.clear();
    host_.press(late, "?OK");
    ASSERT_EQ(host.shown().size(), 1u);
    EXPECT_EQ(host.shown()[0].box.caption, "Warning! Aborting");
    EXPECT_TRUE(host_.isOpen("Edit Mass Recordings for CALF2"));
    EXPECT_EQ(weighings(), (std::vector<std::string>{"2 80190 220 120", "1 80190 120 0"}));
    host_.press(late, "?Cancel");
}

}  // namespace
