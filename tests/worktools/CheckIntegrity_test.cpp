// The integrity purge: the five conditions in one run (an animal without a
// code but with cycles kept, records pointing nowhere kept), Cancel before
// Start, a transaction that cannot start and leaves every file as it was, and Start only
// for a user granted the purge.
#include <gtest/gtest.h>

#include "platform/login/LoginKit.h"
#include "tests/platform/login/ScriptedUi.h"
#include "tests/records/RecordsTest.h"
#include "worktools/Vlk06.h"

namespace {

using namespace dict;
using classlib::Window;
using Values = std::vector<std::string>;
using recordstest::Fields;

class CheckIntegrityTest : public recordstest::RecordsTest {
  protected:
    void SetUp() override {
        RecordsTest::SetUp();
        login::Setup setup;
        setup.appName = "Kovantra v3";
        setup.storeDir = folder_;
        setup.passwordCost = login::PasswordCost::minimum();
        login::kit().configure(setup);
        login::kit().setUi(&ui_);
        login::kit().openStore();
        login::kit().createFirstUser(user("boss", true));
        logIn("boss");
        login::kit().addUser(session_, user("anna", false));

        animal(1, "COW1");
        animal(2, "");  // no code, no records: goes
        animal(3, "");  // no code, but cycles of her own: stays
        cycle(3, 10);
        cycle(0, 11);   // no animal: goes
        cycle(99, 12);  // an animal that is not there: stays
        add(file::ZTP10, {{"P10:ANIMALNUMBER", "0"}, {"P10:PHASENUMBER", "1"}});
        add(file::ZTP10, {{"P10:ANIMALNUMBER", "1"}, {"P10:PHASENUMBER", "1"}});
        calving(5, 1);
        calving(6, 0);
        add(file::ZTC16, {{"C16:CALVINGNUMBER", "5"}, {"C16:CALFCODE", "KEEP"}});
        add(file::ZTC16, {{"C16:CALVINGNUMBER", "0"}, {"C16:CALFCODE", "LOST"}});
    }
    void TearDown() override {
        if (session_ != 0) login::kit().logout(session_);
        login::kit().closeStore();
        RecordsTest::TearDown();
    }
    static login::NewUser user(const std::string& name, bool supervisor) {
        return {name, name, login::Secret(name + "-pass-1"), login::Secret(name + "-pass-1"), supervisor};
    }
    void logIn(const std::string& name) {
        if (session_ != 0) login::kit().logout(session_);
        ui_.credentials.push_back(login::testing::Typed{name, name + "-pass-1"});
        session_ = login::kit().login("test");
        ASSERT_NE(session_, 0);
    }
    static void cycle(std::uint32_t cow, std::int32_t date) {
        add(file::ZTA10, {{"A10:ANIMALNUMBER", std::to_string(cow)}, {"A10:CYCLEDATE", std::to_string(date)}});
    }
    static void calving(std::uint32_t number, std::uint32_t cow) {
        add(file::ZTC15, {{"C15:CALVINGNUMBER", std::to_string(number)}, {"C15:ANIMALNUMBER", std::to_string(cow)}});
    }
    static Values everything() {
        Values out;
        for (auto [file, field] : {std::pair{file::ZTC10, "C10:ANIMALNUMBER"}, {file::ZTA10, "A10:ANIMALNUMBER"},
                                   {file::ZTP10, "P10:ANIMALNUMBER"}, {file::ZTC15, "C15:CALVINGNUMBER"},
                                   {file::ZTC16, "C16:CALFCODE"}}) {
            std::string line;
            for (const std::string& v : column(file, field)) line += v + " ";
            out.push_back(line);
        }
        return out;
    }
    Window& open() { return start(vlk06::CheckIntegrity, "Check Data Integrity"); }

    login::testing::ScriptedUi ui_;
    login::Session session_ = 0;
};

TEST_F(CheckIntegrityTest, StartPurgesWhatBelongsNowhereAndNothingElse) {
    Window& w = open();
    EXPECT_FALSE(host_.visible(w, "?LOC:PERCENT"));
    host_.press(w, "?Start");
    EXPECT_FALSE(host_.isOpen("Check Data Integrity"));
    EXPECT_TRUE(host.shown().empty());
    EXPECT_EQ(everything(), (Values{"1 3 ", "3 99 ", "1 ", "5 ", "KEEP "}));
}

TEST_F(CheckIntegrityTest, CancelAndATransactionThatCannotStartLeaveEveryFileAsItWas) {
    const Values before = everything();
    host_.press(open(), "?Cancel");
    EXPECT_EQ(everything(), before);

    // The calves' file held by another transaction: nothing is purged anywhere.
    holdInTransaction(Access::ZTC16());
    Window& w = open();
    host_.press(w, "?Start");
    ASSERT_FALSE(texts().empty());
    EXPECT_EQ(texts().back().rfind("Transaction Error - ", 0), 0u);
    releaseHold();
    EXPECT_EQ(everything(), before);
    host_.press(w, "?Cancel");
}

TEST_F(CheckIntegrityTest, OnlyAUserGrantedThePurgeCanStartIt) {
    logIn("anna");
    Window& w = open();
    EXPECT_FALSE(host_.enabled(w, "?Start"));
    host_.press(w, "?Cancel");
}

}  // namespace
