// Paddock moves: single shifts and a group shift in one update with the
// stocking periods closed and opened (same-day leave and enter, a departed
// animal, last mass against birth mass, an animal already in its target, one
// shifted singly into the group's paddock); a group shift without a date and
// a transaction that cannot start write nothing.
#include <gtest/gtest.h>

#include "platform/runtime/Picture.h"
#include "records/Vlk05.h"
#include "tests/records/RecordsTest.h"

namespace {

using namespace dict;
using classlib::Window;
using recordstest::RecordsTest;
using Values = std::vector<std::string>;

constexpr const char* kTitle = "Populate Paddocks";

class PopulatePaddocksTest : public RecordsTest {
  protected:
    void SetUp() override {
        RecordsTest::SetUp();
        for (const char* code : {"P1", "P2", "P3"}) add(file::ZTP60, {{"P60:PADDOCKCODE", code}});
        period("P1", 50, 0, 4);
        period("P1", 100, 0, 10);
        period("P2", 100, 0, 5);
        grazer(1, "K1", "P1", 400, 30);
        grazer(2, "K2", "P1", 0, 35);
        grazer(3, "K3", "P2", 300, 30);
        grazer(4, "K4", "P2", 250, 30);
        changeAnimal(4, [](ZTC10Record& c) { c.BREEDINGSTATUS = 9; });
        grazer(5, "K5", "P2", 0, 30);
    }
    static void period(const char* paddock, std::int32_t in, std::int32_t out, int animals) {
        add(file::ZTP61, {{"P61:PADDOCKCODE", paddock},
                          {"P61:DATEIN", std::to_string(in)},
                          {"P61:DATEOUT", std::to_string(out)},
                          {"P61:NUMBEROFANIMALS", std::to_string(animals)},
                          {"P61:MASSIN", std::to_string(animals * 100)}});
    }
    static void grazer(std::uint32_t number, const char* code, const char* paddock, int last, int birth) {
        animal(number, code, 10);
        changeAnimal(number, [&](ZTC10Record& c) {
            c.HISTORYANIMALCODE = code;
            c.PADDOCKCODE = paddock;
            c.LASTMASS = static_cast<std::uint16_t>(last);
            c.BIRTHMASS = static_cast<std::uint16_t>(birth);
        });
    }
    // Every stocking period as "paddock in-out animals/out massin/massout".
    static Values periods() {
        Values out;
        Access::ZTP61().Open();
        Access::ZTP61().ClearBuffer();
        Access::ZTP61().SetOrder(shared::keyIndex("P61:KEYPADDOCKDATEIN"));
        while (Access::ZTP61().TryNext() == 0) {
            const ZTP61Record& p = P61();
            out.push_back(p.PADDOCKCODE.clipped() + " " + std::to_string(p.DATEIN) + "-" +
                          std::to_string(p.DATEOUT) + " " + std::to_string(p.NUMBEROFANIMALS) + "/" +
                          std::to_string(p.ANIMALSOUT) + " " + std::to_string(p.MASSIN) + "/" +
                          std::to_string(p.MASSOUT));
        }
        Access::ZTP61().Close();
        return out;
    }
    static std::string placeOf(std::uint32_t number) {
        const ZTC10Record a = animalOnDisk(number);
        return a.PADDOCKCODE.clipped() + " " + std::to_string(a.LASTMASS);
    }
    // A list row typed in place; only the cells given are typed (the others
    // keep what the row starts with).
    void typeRow(Window& w, const char* code, std::int32_t date, const char* mass, const char* to) {
        host_.press(w, "?Insert");
        host_.type(w, "?EditInPlace", code);
        host_.key(w, classlib::Key::Tab);
        if (date) host_.type(w, "?EditInPlace", rt::format(date, "@d17"));
        host_.key(w, classlib::Key::Tab);
        if (*mass) host_.type(w, "?EditInPlace", mass);
        host_.key(w, classlib::Key::Tab);
        if (*to) host_.type(w, "?EditInPlace", to);
        host_.key(w, classlib::Key::Enter);
    }
};

TEST_F(PopulatePaddocksTest, SinglesAndAGroupShiftKeepTheStockingPeriods) {
    Window& w = start(vlk05::PopulatePaddocks, kTitle);
    typeRow(w, "k1", 200, "410", "p2");
    typeRow(w, "K3", 0, "", "");  // the date and paddock of the row before; already there
    EXPECT_EQ(shown(w, 0), (Values{"K1", "K3"}));
    EXPECT_EQ(shown(w, 2), (Values{"410", "300"}));
    EXPECT_EQ(shown(w, 3), (Values{"P1", "P2"}));
    EXPECT_EQ(shown(w, 4), (Values{"P2", "P2"}));
    host_.type(w, "?LOC:OLDPADDOCKCODE", "p2");
    host_.type(w, "?LOC:NEWPADDOCKCODE", "P3");
    host_.type(w, "?LOC:SHIFTDATE", rt::format(200, "@d17"));
    host_.press(w, "?Update");
    EXPECT_EQ(texts(), Values{});

    // K1 leaves P1 and enters P2, then moves on with P2's group (with K3, the
    // departed K4 and the unweighed K5) to P3, all on day 200.
    EXPECT_EQ(periods(), (Values{"P1 50-0 4/0 400/0", "P1 100-200 10/1 1000/410", "P2 100-200 5/4 500/960",
                                 "P2 200-0 1/0 410/0", "P3 200-0 3/0 740/0"}));
    EXPECT_EQ(placeOf(1), "P3 410");
    EXPECT_EQ(placeOf(2), "P1 0");
    EXPECT_EQ(placeOf(3), "P3 300");
    EXPECT_EQ(placeOf(4), "P3 250");
    EXPECT_EQ(placeOf(5), "P3 0");
    EXPECT_EQ(host_.screen(w, "?LOC:COUNT"), "4");         // entered into periods
    EXPECT_EQ(host_.screen(w, "?LOC:TOTALMASS"), "1400");  // of every animal moved
    EXPECT_TRUE(host_.rows(w, "?Browse:1").empty());
}

TEST_F(PopulatePaddocksTest, AGroupShiftWithoutADateOrATransactionWritesNothing) {
    Window& w = start(vlk05::PopulatePaddocks, kTitle);
    typeRow(w, "K1", 200, "410", "P2");
    host_.type(w, "?LOC:OLDPADDOCKCODE", "P2");
    host_.type(w, "?LOC:NEWPADDOCKCODE", "P3");
    host_.press(w, "?Update");
    EXPECT_EQ(texts(), Values{"Enter the date of the group shift first."});
    EXPECT_EQ(w.focus(), w.find("?LOC:SHIFTDATE"));

    host_.type(w, "?LOC:SHIFTDATE", rt::format(200, "@d17"));
    holdInTransaction(Access::ZTP61());
    host_.press(w, "?Update");
    ASSERT_EQ(texts().size(), 2u);
    EXPECT_EQ(texts()[1].rfind("Transaction Error - ", 0), 0u);
    releaseHold();
    EXPECT_EQ(shown(w, 0), Values{"K1"});  // the list keeps its rows
    EXPECT_EQ(placeOf(1), "P1 400");
    EXPECT_EQ(placeOf(3), "P2 300");
    EXPECT_EQ(periods().size(), 3u);

    // Nor does a commit that cannot end while another program reads the
    // stocking periods: the animals written meanwhile are taken back too.
    {
        const auto reader = readerOf("ZTP61");
        host_.press(w, "?Update");
    }
    ASSERT_EQ(texts().size(), 3u);
    EXPECT_EQ(texts()[2].rfind("Transaction Error - ", 0), 0u);
    EXPECT_EQ(shown(w, 0), Values{"K1"});
    EXPECT_EQ(placeOf(1), "P1 400");
    EXPECT_EQ(placeOf(3), "P2 300");
    EXPECT_EQ(periods().size(), 3u);
}

TEST_F(PopulatePaddocksTest, AnUnknownTargetPaddockKeepsTheCursorInItsCell) {
    Window& w = start(vlk05::PopulatePaddocks, kTitle);
    typeRow(w, "K1", 200, "410", "P9");  // no paddock picker: taken as cancelled
    EXPECT_FALSE(w.control("?EditInPlace").hidden);
    registerPicker("Paddocks", [] {
        P60().PADDOCKCODE = "P3";
        return true;
    });
    host_.key(w, classlib::Key::Enter);
    EXPECT_TRUE(w.control("?EditInPlace").hidden);
    EXPECT_EQ(shown(w, 4), Values{"P3"});
}

}  // namespace
