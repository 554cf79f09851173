// Pregnancy certification: the settings record made once, the queue, the
// service pointed out for the months entered, and "&Finished" writing the
// cows and their records in one transaction (a cow gone writes nothing, an
// earlier lactation only its check, a failure keeps the queue).
#include <gtest/gtest.h>

#include "platform/runtime/Picture.h"
#include "platform/storage/Transaction.h"
#include "records/Vlk05.h"
#include "tests/records/RecordsTest.h"

namespace {

using namespace dict;
using classlib::Window;
using recordstest::RecordsTest;

// All dates in these tests are day numbers counted from this one, so kToday - 95 is simply 95 days
// ago (79905) and the expected values can be checked by plain arithmetic.
constexpr std::int32_t kToday = 80000;

// The tests seed cows straight into the files, work the form as a user would through host_, and
// then read the cows and their cycle records back from disk. Nothing is judged by the form's own
// buffers.
class CertifyCalfTest : public RecordsTest {
  protected:
    void SetUp() override {
        RecordsTest::SetUp();
        // The check records must carry exactly kToday, so the clock is pinned before a form is
        // opened.
        rt::fixNow(kToday);
    }
    // A cow served since her calving.
    static void servedCow(std::uint32_t number, const std::string& code, std::uint16_t lactation = 1) {
        // Each value differs from what a finish would write, so an untouched field can be told
        // from a rewritten one. The expected calving is kToday + 100, for instance, while a finish
        // gives + 184 from the service 95 days back or + 203 from 2.5 months.
        cow(number, code);
        changeAnimal(number, [&](ZTC10Record& c) {
            c.LACTATIONNUMBER = lactation;
            c.LASTCALVINGDATE = kToday - 200;
            c.LASTBREDDATE = kToday - 95;
            c.LASTBREDNUMBER = 1;
            c.LASTBREDSIRENUMBER = 9;
            c.TYPEOFCYCLE = 3;
            c.CICDATE = kToday - 10;
            c.EXPECTEDCALVINGDATE = kToday + 100;
            c.BREEDINGSTATUS = 1;
        });
    }
    Window& form(std::uint32_t number, std::uint16_t lactation) {
        // The form starts from the cow standing in the shared ZTC10 buffer, so she is fetched on
        // the form's own thread just before the call. The capture is by value because that thread
        // runs on after this function has returned.
        host_.start([=] {
            Access::ZTC10().UseFile();
            Access::ZTC10().ClearBuffer();
            C10().ANIMALNUMBER = number;
            Access::ZTC10().Fetch(0);
            vlk05::CertifyCalf(lactation);
        });
        return host_.window("Certify Animals");
    }
    void queue(Window& w, const std::string& code, bool inCalf, const std::string& months = "") {
        host_.type(w, "?LOC:ANIMALCODE", code);
        // Pressing the box toggles it, so it is pressed only when the screen differs from the
        // wanted state. Without the comparison a box left ticked by the previous row would be
        // turned off.
        if (inCalf != (host_.screen(w, "?LOC:CICSTATUS") == "1")) host_.press(w, "?LOC:CICSTATUS");
        if (!months.empty()) host_.type(w, "?LOC:MONTHSPREGNANT", months);
        host_.press(w, "?OK");
    }
    // (lactation, date, type, result) of a cow's cycle records in key order.
    static std::vector<std::tuple<int, int, int, std::string>> records(std::uint32_t cow) {
        std::vector<std::tuple<int, int, int, std::string>> out;
        // With only the cow's number in a cleared buffer, the read starts at her lowest lactation
        // and date. TryNext is tested before the number, since the buffer holds a new record only
        // after a successful read.
        Access::ZTA10().Open();
        Access::ZTA10().ClearBuffer();
        A10().ANIMALNUMBER = cow;
        Access::ZTA10().SetOrderFromBuffer(shared::keyIndex("A10:ANIMALNUMBERKEY"));
        while (Access::ZTA10().TryNext() == 0 && A10().ANIMALNUMBER == cow)
            out.emplace_back(A10().LACTNUMBER, A10().CYCLEDATE, A10().TYPEOFCYCLE, A10().CICRESULT.clipped());
        Access::ZTA10().Close();
        return out;
    }
};

TEST_F(CertifyCalfTest, FinishedCertifiesEachQueuedCowOnce) {
    servedCow(1, "IN1");
    servedCow(2, "OPEN2");
    servedCow(3, "HEIFER3", 0);
    servedCow(4, "GONE4");
    Window& w = form(1, 1);
    // Opening the form has already made the settings record. Its 279 days are the gestation in all
    // the calving dates expected below.
    EXPECT_EQ(column(file::ZTS01, "S01:GESTATIONDAYS"), std::vector<std::string>{"279"});
    host_.type(w, "?LOC:CERTIFIEDBYWHOM", "Dr Vet");
    queue(w, "IN1", true, "2.5");
    queue(w, "IN1", false);  // already queued: the first row stays
    queue(w, "OPEN2", false);
    queue(w, "HEIFER3", true, "0");
    queue(w, "GONE4", true);
    EXPECT_EQ(shown(w, 0, "?LIST"), (std::vector<std::string>{"IN1", "OPEN2", "HEIFER3", "GONE4"}));
    // She is deleted after she was queued, so her row is still in the list when Finish looks for
    // her record.
    fetchAnimal(4);
    ASSERT_EQ(Access::ZTC10().TryDeleteRecord(), 0);
    host_.press(w, "?FINISHED");
    EXPECT_FALSE(host_.isOpen("Certify Animals"));

    const ZTC10Record in = animalOnDisk(1);
    EXPECT_EQ(in.LASTBREDDATE, kToday - 76);  // 2.5 months of 30.4 days, truncated
    EXPECT_EQ(in.CICDATE, kToday);
    // The calving is counted from the new service: 79924 + 279 = 80203. The ICP is the span from
    // her last calving at 79800 to that date, 403 days.
    EXPECT_EQ(in.EXPECTEDCALVINGDATE, kToday - 76 + 279);
    EXPECT_EQ(in.EXPECTEDICP, 279 - 76 + 200);
    EXPECT_EQ(in.BREEDINGSTATUS, 1);
    // The service worked out from the months gets a record of its own, of type 3, ahead of today's
    // check of type 99.
    EXPECT_EQ(records(1), (std::vector<std::tuple<int, int, int, std::string>>{{1, kToday - 76, 3, ""},
                                                                               {1, kToday, 99, "Y"}}));
    // A cow found open loses her pregnancy dates and status but keeps her last service, and only
    // the check is recorded.
    const ZTC10Record open = animalOnDisk(2);
    EXPECT_EQ(open.EXPECTEDCALVINGDATE, 0);
    EXPECT_EQ(open.CICDATE, 0);
    EXPECT_EQ(open.BREEDINGSTATUS, 0);  // open again
    EXPECT_EQ(open.LASTBREDDATE, kToday - 95);
    EXPECT_EQ(records(2), (std::vector<std::tuple<int, int, int, std::string>>{{1, kToday, 99, "N"}}));
    // A heifer in calf without months: her service stays, no ICP.
    const ZTC10Record heifer = animalOnDisk(3);
    EXPECT_EQ(heifer.EXPECTEDCALVINGDATE, kToday - 95 + 279);
    // servedCow gives the heifer a calving date as well, so the zero does not come from an empty
    // date.
    EXPECT_EQ(heifer.EXPECTEDICP, 0);
    EXPECT_TRUE(records(4).empty());  // her cow is gone: nothing
    // Still one settings record: finishing has not added a second.
    EXPECT_EQ(column(file::ZTS01, "S01:GESTATIONDAYS").size(), 1u);
}

TEST_F(CertifyCalfTest, AnEarlierLactationGetsItsCheckOnlyAndAfrikaansSaysJ) {
    servedCow(1, "K1", 2);
    // The language is set before the form opens; the same positive result is then stored as J
    // instead of Y.
    shared::GLO().LANGUAGENO = 2;
    Window& w = form(1, 1);
    host_.type(w, "?LOC:LACTATIONNUMBER", "3");  // more than she calved
    EXPECT_EQ(host_.screen(w, "?LOC:LACTATIONNUMBER"), "2");
    host_.type(w, "?LOC:LACTATIONNUMBER", "1");
    if (host_.screen(w, "?LOC:CICSTATUS") != "1") host_.press(w, "?LOC:CICSTATUS");
    host_.type(w, "?LOC:MONTHSPREGNANT", "3");
    host_.press(w, "?OK");
    host_.press(w, "?FINISHED");
    EXPECT_EQ(records(1), (std::vector<std::tuple<int, int, int, std::string>>{{1, kToday, 99, "J"}}));
    // Three months of 30.4 days would have put the service at 79909. It stays at 79905 because the
    // check belongs to lactation 1 while she is in lactation 2.
    EXPECT_EQ(animalOnDisk(1).LASTBREDDATE, kToday - 95);
}

TEST_F(CertifyCalfTest, TheServiceWithinTenDaysOfTheMonthsIsPointedOut) {
    servedCow(1, "K1");
    bull(9, "B9");
    // Three months point to about 79909. The record nearest to it, at 79907, is of type 0 and no
    // service, so the answer has to be 79905, which is closer than the service at 79899.
    for (auto [date, type] :
         {std::pair{kToday - 101, 3}, std::pair{kToday - 95, 3}, std::pair{kToday - 93, 0}})
        add(file::ZTA10, {{"A10:ANIMALNUMBER", "1"},
                          {"A10:LACTNUMBER", "1"},
                          {"A10:CYCLEDATE", std::to_string(date)},
                          {"A10:TYPEOFCYCLE", std::to_string(type)},
                          {"A10:SIRENUMBER", "9"}});
    Window& w = form(1, 1);
    // Earlier messages are dropped so that the count below covers only what typing the months
    // brings up.
    host.clear();
    if (host_.screen(w, "?LOC:CICSTATUS") != "1") host_.press(w, "?LOC:CICSTATUS");
    host_.type(w, "?LOC:MONTHSPREGNANT", "3");
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0],
              "The most likely candidate is Bull B9|Breeding date " + rt::format(kToday - 95, "@d17"));
    host.clear();
    host_.type(w, "?LOC:MONTHSPREGNANT", "4");  // 120 days back: none within ten
    EXPECT_TRUE(texts().empty());
    host_.press(w, "?CANCEL");
    // The candidate is only a hint: after Cancel just the three seeded records are there.
    EXPECT_TRUE(records(1).size() == 3u);
}

TEST_F(CertifyCalfTest, AFailedFinishKeepsTheQueueAndTheWindow) {
    servedCow(1, "K1");
    Window& w = form(1, 1);
    queue(w, "K1", false);
    // The cycle file is held by another transaction, so the finish fails when it writes the check.
    holdInTransaction(Access::ZTA10());
    host.clear();
    host_.press(w, "?FINISHED");
    ASSERT_EQ(texts().size(), 1u);
    // rfind from position 0 tests for a prefix; the rest of the message is left open.
    EXPECT_EQ(texts()[0].rfind("Transaction Error - ", 0), 0u);
    EXPECT_TRUE(host_.isOpen("Certify Animals"));
    EXPECT_EQ(shown(w, 0, "?LIST"), std::vector<std::string>{"K1"});
    // The queued row says not in calf, which would have set the status to 0. It is still 1, so no
    // half of the work was kept.
    EXPECT_EQ(animalOnDisk(1).BREEDINGSTATUS, 1);
    releaseHold();
    host_.press(w, "?CANCEL");
    EXPECT_TRUE(records(1).empty());
}

}  // namespace
