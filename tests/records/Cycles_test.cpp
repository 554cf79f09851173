// The breeding hub and the cycle record form: which cows each tab lists, the
// lactation shown following the highlighted cow, deletes that re-post only
// the current lactation; the form's primed record, its type rules, the
// lactation check, and OK, Cancel and a failed transaction.
#include <gtest/gtest.h>

#include "platform/storage/Transaction.h"
#include "records/Vlk05.h"
#include "tests/records/RecordsTest.h"

namespace {

using namespace dict;
using classlib::Window;
using recordstest::RecordsTest;

// Cows, cycles and calvings are seeded directly, then either the hub or the form is driven through
// host_. The outcome is read from the files, because what matters is both the record written and
// the service fields re-posted to the cow.
class CyclesTest : public RecordsTest {
  protected:
    void SetUp() override {
        RecordsTest::SetUp();
        seedCodes();
    }
    // The cycle and insemination dates are given the same day. A heat needs no more than type 0; a
    // service adds its breeding number and sire.
    static void cycle(std::uint32_t cow, std::uint16_t lactation, std::int32_t date, std::uint16_t type,
                      std::uint16_t number = 0, std::uint32_t sire = 0) {
        add(file::ZTA10, {{"A10:ANIMALNUMBER", std::to_string(cow)},
                          {"A10:LACTNUMBER", std::to_string(lactation)},
                          {"A10:CYCLEDATE", std::to_string(date)},
                          {"A10:INSEMINATIONDATE", std::to_string(date)},
                          {"A10:TYPEOFCYCLE", std::to_string(type)},
                          {"A10:BREEDINGNUMBER", std::to_string(number)},
                          {"A10:SIRENUMBER", std::to_string(sire)}});
    }
    static void calving(std::uint32_t cow, std::uint16_t lactation, std::int32_t date) {
        add(file::ZTC15, {{"C15:ANIMALNUMBER", std::to_string(cow)},
                          {"C15:LACTNUMBER", std::to_string(lactation)},
                          {"C15:CALVINGDATE", std::to_string(date)}});
    }
    // The score and mass start at values other than zero, so a score saved through the form (2.5
    // against 3.5) shows up as a change.
    static void lactation(std::uint32_t cow, std::uint16_t number, std::int32_t calved = 0) {
        changeAnimal(cow, [&](ZTC10Record& c) {
            c.LACTATIONNUMBER = number;
            c.LASTCALVINGDATE = calved;
            c.LASTCONDITIONSCORE = 3.5f;
            c.LASTMASS = 480;
        });
    }
    // The form on its own thread, for the cow `number`.
    Window& form(std::uint32_t number, std::uint8_t request, std::uint16_t lactation,
                 std::function<void()> load = {}) {
        // EditCycles works on the cow in the shared ZTC10 buffer, so the fetch has to come first
        // and on the same thread. The buffer is cleared so that the number alone decides which cow
        // is found.
        host_.start([=] {
            Access::ZTC10().UseFile();
            Access::ZTC10().ClearBuffer();
            C10().ANIMALNUMBER = number;
            Access::ZTC10().Fetch(0);
            if (load) load();
            vlk05::EditCycles(request, lactation);
        });
        return host_.window("Animal Cycling Dates for");
    }
    // The cycle records of a cow in key order: (lactation, date, type).
    static std::vector<std::tuple<int, int, int>> records(std::uint32_t cow) {
        std::vector<std::tuple<int, int, int>> out;
        Access::ZTA10().Open();
        Access::ZTA10().ClearBuffer();
        A10().ANIMALNUMBER = cow;
        Access::ZTA10().SetOrderFromBuffer(shared::keyIndex("A10:ANIMALNUMBERKEY"));
        // The loop stops at the end of the file or at the next cow, whichever comes first. A cow
        // without records gives an empty list.
        while (Access::ZTA10().TryNext() == 0 && A10().ANIMALNUMBER == cow)
            out.emplace_back(A10().LACTNUMBER, A10().CYCLEDATE, A10().TYPEOFCYCLE);
        Access::ZTA10().Close();
        return out;
    }
};

TEST_F(CyclesTest, TabsListTheCowsTheirOrdersAllow) {
    // The lower number has the higher code, so a list in number order would not pass for one in
    // code order.
    cow(1, "B200");
    cow(2, "A100");
    changeAnimal(2, [](ZTC10Record& c) { c.GROUPCODE = "G1"; });
    cow(3, "C300");
    changeAnimal(3, [](ZTC10Record& c) { c.BREEDINGSTATUS = 9; });  // left the herd
    bull(4, "D400");
    animal(5, "E500", 0, 3);
    // All five get a history code, the bull and the last animal too, so those two are not missing
    // from the lists merely for want of one.
    for (std::uint32_t n : {1u, 2u, 3u, 4u, 5u})
        changeAnimal(n, [](ZTC10Record& c) { c.HISTORYANIMALCODE = c.ANIMALCODE; });
    Window& w = start(vlk05::Cycles, "Animal Cycles");
    EXPECT_EQ(shown(w, 0, "?LIST"), (std::vector<std::string>{"A100", "B200", "C300"}));
    host_.tab(w, "?CurrentTab", 2);
    EXPECT_EQ(shown(w, 0, "?LIST"), (std::vector<std::string>{"A100", "B200"}));  // by name, no historical
    host_.tab(w, "?CurrentTab", 4);
    EXPECT_EQ(shown(w, 0, "?LIST"), std::vector<std::string>{"A100"});  // only cows with a birth group
    host_.press(w, "?CLOSE");
}

// Cow 1 has one record in lactation 1 and three in lactation 2, her current one. The counts in the
// second list therefore tell which lactation is being shown.
TEST_F(CyclesTest, TheLactationShownFollowsTheCowAndDeletesRepostOnlyTheCurrentOne) {
    cow(1, "A1");
    lactation(1, 2, 80000);
    cycle(1, 1, 79000, 3, 1);
    cycle(1, 2, 80050, 0);
    cycle(1, 2, 80100, 3, 1);
    cycle(1, 2, 80130, 3, 2);
    cow(2, "B2");  // a heifer
    cycle(2, 0, 79500, 0);
    for (std::uint32_t n : {1u, 2u})
        changeAnimal(n, [](ZTC10Record& c) { c.HISTORYANIMALCODE = c.ANIMALCODE; });

    Window& w = start(vlk05::Cycles, "Animal Cycles");
    EXPECT_EQ(host_.screen(w, "?LOC:LACTATIONNUMBER"), "2");
    EXPECT_EQ(shown(w, 3, "?LIST:2").size(), 3u);
    host_.type(w, "?LOC:LACTATIONNUMBER", "1");
    EXPECT_EQ(shown(w, 0, "?LIST:2"), std::vector<std::string>{"1"});
    host_.pick(w, "?LIST", 2);  // the heifer: only lactation 0
    EXPECT_EQ(host_.screen(w, "?LOC:LACTATIONNUMBER"), "0");
    // The upper limit moves with the cow as well; otherwise a lactation she never had could be
    // chosen for the heifer.
    EXPECT_EQ(w[w.find("?LOC:LACTATIONNUMBER")].rangeHigh, 0);
    host_.pick(w, "?LIST", 1);  // back to her current lactation, not the one stepped back to
    EXPECT_EQ(host_.screen(w, "?LOC:LACTATIONNUMBER"), "2");

    // Deleting the last service of the current lactation re-posts her service fields.
    host_.pick(w, "?LIST:2", 3);
    // Both answers are queued before the press, as the delete asks its questions while the press
    // is running.
    host.answer("Yes");
    host.answer("Yes");
    host_.press(w, "?DELETE");
    EXPECT_EQ(shown(w, 3, "?LIST:2").size(), 2u);
    // The latest service left is 80100. The record at 80050 is a heat and does not count as one.
    EXPECT_EQ(animalOnDisk(1).LASTBREDDATE, 80100);

    // One of an earlier lactation is deleted without a re-posting.
    changeAnimal(1, [](ZTC10Record& c) { c.LASTBREDDATE = 12345; });
    host_.type(w, "?LOC:LACTATIONNUMBER", "1");
    host_.pick(w, "?LIST:2", 1);
    host.answer("Yes");
    host.answer("Yes");
    host_.press(w, "?DELETE");
    EXPECT_TRUE(host_.rows(w, "?LIST:2").empty());
    EXPECT_EQ(animalOnDisk(1).LASTBREDDATE, 12345);
    // Four records less the two deleted leaves the heat and first service of lactation 2.
    EXPECT_EQ(records(1).size(), 2u);
    host_.press(w, "?CLOSE");
}

// The form proposes a date 21 days after the latest record that is not a pregnancy check, with
// that record's type and sire. The breeding number is one more than that of the last service. Each
// case presses OK at once, so what is saved is exactly what was primed.
TEST_F(CyclesTest, ANewRecordIsPrimedFromTheLactationsEarlierRecords) {
    struct Case {
        const char* name;
        const char* code;
        // Each entry is date, type, breeding number and sire. With no entries the count starts
        // from zero, which gives the date 21. In the heat case the date, type and sire follow the
        // heat at 80010, yet the number still follows service 2 and becomes 3. In the last case
        // the check at 80040 would have led to 80061 had it counted.
        std::vector<std::tuple<std::int32_t, std::uint16_t, std::uint16_t, std::uint32_t>> earlier;
        std::int32_t date;
        int type, number;
        std::uint32_t sire;
    } cases[] = {
        {"a heifer's first", "K1", {}, 21, 0, 1, 0},
        {"after a service", "K2", {{80000, 3, 2, 9}}, 80021, 3, 3, 9},
        {"after a heat", "K3", {{80000, 3, 2, 9}, {80010, 0, 0, 0}}, 80031, 0, 3, 0},
        {"a pregnancy check ignored", "K4", {{80000, 3, 2, 9}, {80040, 99, 0, 0}}, 80021, 3, 3, 9},
    };
    std::uint32_t number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++number;
        cow(number, c.code);
        // The records go into lactation 0, the same one the form is opened for, since the priming
        // looks at that lactation.
        for (auto [date, type, breeding, sire] : c.earlier) cycle(number, 0, date, type, breeding, sire);
        Window& w = form(number, 1, 0);
        EXPECT_EQ(host_.screen(w, "?A10:TYPEOFCYCLE"), std::to_string(c.type));
        EXPECT_EQ(host_.screen(w, "?A10:BREEDINGNUMBER"), std::to_string(c.number));
        host_.press(w, "?OK");
        EXPECT_FALSE(host_.isOpen("Animal Cycling Dates for"));
        Access::ZTA10().Open();
        Access::ZTA10().ClearBuffer();
        A10().ANIMALNUMBER = number;
        // The read is positioned on the expected date instead of taking the last record: in the
        // last case the new one, 80021, sorts before the check at 80040. A missing record would
        // bring up a later date or none, and fail here.
        A10().CYCLEDATE = c.date;
        Access::ZTA10().SetOrderFromBuffer(shared::keyIndex("A10:ANIMALNUMBERKEY"));
        ASSERT_EQ(Access::ZTA10().TryNext(), 0);
        EXPECT_EQ(A10().CYCLEDATE, c.date);
        EXPECT_EQ(A10().SIRENUMBER, c.sire);
        Access::ZTA10().Close();
        // OK adds exactly one record and leaves the earlier ones in place.
        EXPECT_EQ(records(number).size(), c.earlier.size() + 1);
    }
}

TEST_F(CyclesTest, OkWritesTheRecordAndScoreCancelWritesNothing) {
    cow(1, "K1");
    lactation(1, 2, 80000);
    calving(1, 1, 79000);
    calving(1, 2, 80000);
    bull(9, "BULL9");
    // This service is what the new record is primed from: 80100 + 21 gives the 80121 expected at
    // the end.
    cycle(1, 2, 80100, 3, 1, 9);

    Window& w = form(1, 1, 2);
    host_.press(w, "?CANCEL");
    // Only the seeded service is there, so the primed record was never written.
    EXPECT_EQ(records(1).size(), 1u);

    // A lactation beyond her calvings is set back to the last.
    Window& f = form(1, 1, 2);
    host_.type(f, "?A10:LACTNUMBER", "3");
    EXPECT_EQ(texts().back(), "The last recorded lactation number is 2...|Set your Lactation # back please");
    EXPECT_EQ(host_.screen(f, "?A10:LACTNUMBER"), "2");
    // An embryo transfer clears the service data; going back restores none of it.
    host_.type(f, "?A10:TYPEOFCYCLE", "4");
    EXPECT_EQ(host_.screen(f, "?A10:OBSERVERCODE"), "");
    // The type decides which fields can be entered: the sire is closed and the embryo count open
    // for type 4, and the sire opens again for type 3.
    EXPECT_FALSE(host_.enabled(f, "?LOC:SIRECODE"));
    EXPECT_TRUE(host_.enabled(f, "?A10:NUMBEROFEMBRYO"));
    host_.type(f, "?A10:TYPEOFCYCLE", "3");
    EXPECT_EQ(host_.screen(f, "?A10:OBSERVERCODE"), "");
    EXPECT_TRUE(host_.enabled(f, "?LOC:SIRECODE"));
    // The sire has to be typed again after the transfer type cleared it. The code is turned into
    // the bull's number, which reaches the cow as 9.
    host_.type(f, "?LOC:SIRECODE", "BULL9");
    host_.type(f, "?A10:CONDITIONSCORE", "2.5");
    host_.press(f, "?OK");
    EXPECT_FALSE(host_.isOpen("Animal Cycling Dates for"));
    ASSERT_EQ(records(1).size(), 2u);
    // The score goes to the cow as well as into the cycle record, replacing the 3.5 she started
    // with.
    EXPECT_FLOAT_EQ(animalOnDisk(1).LASTCONDITIONSCORE, 2.5f);
    EXPECT_EQ(animalOnDisk(1).LASTBREDDATE, 80121);  // re-posted on closing
    EXPECT_EQ(animalOnDisk(1).LASTBREDSIRENUMBER, 9u);
}

TEST_F(CyclesTest, AFailedWriteIsSaidAndTheFormStaysOpen) {
    cow(1, "K1");
    Window& f = form(1, 1, 0);
    // The hold is taken on the cow's file, not the cycle file, and only after the form has opened
    // and read her. The failure then falls within the save.
    holdInTransaction(Access::ZTC10());
    host_.press(f, "?OK");
    ASSERT_FALSE(texts().empty());
    EXPECT_EQ(texts().back().rfind("Transaction Error - ", 0), 0u);
    EXPECT_TRUE(host_.isOpen("Animal Cycling Dates for"));
    // No cycle record remains although its own file was free: it stands or falls with the update
    // of the cow.
    EXPECT_TRUE(records(1).empty());
    // The hold is let go before Cancel so that closing the form does not run into it.
    releaseHold();
    host_.press(f, "?CANCEL");
    EXPECT_TRUE(records(1).empty());
}

}  // namespace
