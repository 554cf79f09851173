// The left-herd lists through their set-up window: marked clients and
// reasons (or all of them), the period inclusive, groups "1" and "17" kept
// apart and each group in date order, the sex letter by language, a sold
// price of 0 blank, the grouping boxes, and the message when nothing
// qualifies. The work file is empty again afterwards.
#include <string>

#include "official/Vlk3b.h"
#include "platform/runtime/Picture.h"
#include "tests/official/OfficialTest.h"

namespace {

using officialtest::Lines;

class LeftHerdTest : public officialtest::OfficialTest {
  protected:
    static void departed(int number, const char* code, const char* client, const char* reason, int date, int sex,
                         const char* price) {
        add(dict::file::ZTC90, {{"C90:ANIMALNUMBER", std::to_string(number)},
                                {"C90:ANIMALCODE", code},
                                {"C90:CLIENTCODE", client},
                                {"C90:LEFTHERDCODE", reason},
                                {"C90:LEFTHERDDATE", std::to_string(date)},
                                {"C90:SEX", std::to_string(sex)},
                                {"C90:SOLDPRICE", price}});
    }
    void herd() {
        add(dict::file::ZTC30, {{"C30:CLIENTCODE", "1"}, {"C30:NAME", "One Farm"}, {"C30:MARK", "1"}});
        add(dict::file::ZTC30, {{"C30:CLIENTCODE", "17"}, {"C30:NAME", "Seventeen Ranch"}, {"C30:MARK", "1"}});
        add(dict::file::ZTC30, {{"C30:CLIENTCODE", "2"}, {"C30:NAME", "Unmarked"}, {"C30:MARK", "0"}});
        add(dict::file::ZTL10, {{"L10:LEFTHERDCODE", "S"}, {"L10:LEFTHERDDESCRIPTION", "Sold"}, {"L10:MARK", "1"}});
        add(dict::file::ZTL10, {{"L10:LEFTHERDCODE", "D"}, {"L10:LEFTHERDDESCRIPTION", "Died"}, {"L10:MARK", "0"}});
        departed(1, "A1", "17", "S", 80100, 1, "1500");
        departed(2, "B2", "1", "S", 80150, 2, "0");
        departed(3, "C3", "1", "S", 80100, 1, "900.5");
        departed(4, "D4", "2", "S", 80110, 1, "100");  // client not marked
        departed(5, "E5", "1", "D", 80110, 1, "100");  // reason not marked
        departed(6, "F6", "1", "S", 80151, 1, "100");  // a day late
    }
    // Runs the window with the dates and the boxes to press, then OK.
    void run(std::int32_t from, std::int32_t to, std::initializer_list<const char*> boxes) {
        classlib::Window& w = start(vlk3b::PrnLeftHerdAnimals, "Print Left Herd Animals");
        host_.type(w, "?LOC:FROMDATE", rt::format(from, "@d17"));
        host_.type(w, "?LOC:TODATE", rt::format(to, "@d17"));
        for (const char* box : boxes) host_.press(w, box);
        host_.press(w, "?OK");
        for (int i = 0; i < 400 && host_.isOpen("Progress..."); ++i) host_.advance(std::chrono::milliseconds(100));
        EXPECT_FALSE(host_.isOpen("Print Left Herd Animals"));
    }
    // Each printed row: its code (or the group heading) and what it shows at `x`.
    Lines rows(std::int32_t x) const {
        Lines out;
        for (const report::Page& page : pages) {
            std::map<std::int32_t, std::map<std::int32_t, std::string>> byY;
            for (const report::PageItem& item : page.items)
                if (item.kind == report::ItemKind::Text && item.rect.y > 1600)
                    byY[item.rect.y][item.rect.x - 500] = rt::trim(item.text);
            for (auto& [y, cells] : byY) out.push_back(cells[0] + (cells.count(x) ? "|" + cells[x] : ""));
        }
        return out;
    }
};

TEST_F(LeftHerdTest, PerClientListsTheMarkedClientsAndReasonsOfThePeriodInGroupsByDate) {
    herd();
    shared::GLO().LANGUAGENO = 2;
    run(80100, 80150, {"?LOC:PERCLIENT"});
    ASSERT_EQ(previews, Lines{"PrintLeftHerdAnimalsPerClient"});
    // Client "1" (C3 before B2 by date), then "17"; sex V/M; a price of 0 blank.
    EXPECT_EQ(rows(4700), (Lines{"One Farm", "C3|V", "B2|M", "Seventeen Ranch", "A1|V"}));
    EXPECT_EQ(rows(6100), (Lines{"One Farm", "C3|900.50", "B2", "Seventeen Ranch", "A1|1500.00"}));
    EXPECT_EQ(rows(7500), (Lines{"One Farm", "C3|Sold", "B2|Sold", "Seventeen Ranch", "A1|Sold"}));
    EXPECT_EQ(column(dict::file::ZTW50, "W50:ANIMALCODE").size(), 0u);
}

TEST_F(LeftHerdTest, AllClientsAndReasonsPerReasonAndNothingQualifyingIsSaid) {
    herd();
    run(80100, 80150, {"?LOC:ALLCLIENTS", "?LOC:ALLREASONS"});  // no grouping ticked: per reason
    ASSERT_EQ(previews, Lines{"PrintLeftHerdAnimalsPerReason"});
    EXPECT_EQ(rows(7500), (Lines{"Died", "E5|One Farm", "Sold", "A1|Seventeen Ranch", "C3|One Farm",
                                 "D4|Unmarked", "B2|One Farm"}));
    previews.clear();
    run(80152, 80200, {});
    EXPECT_TRUE(previews.empty());
    EXPECT_EQ(captions(), Lines{"Warning"});
}

TEST_F(LeftHerdTest, TheBoxesEnableAsTheyAreTicked) {
    classlib::Window& w = start(vlk3b::PrnLeftHerdAnimals, "Print Left Herd Animals");
    struct Case {
        const char* box;
        const char* disables;
    } cases[] = {{"?LOC:ALLCLIENTS", "?SelectClients"},
                 {"?LOC:ALLREASONS", "?SelectReasons"},
                 {"?LOC:PERCLIENT", "?LOC:PERREASON"},
                 {"?LOC:PERREASON", "?LOC:PERCLIENT"}};
    for (const Case& c : cases) {
        EXPECT_TRUE(host_.enabled(w, c.disables)) << c.box;
        host_.press(w, c.box);
        EXPECT_FALSE(host_.enabled(w, c.disables)) << c.box;
        host_.press(w, c.box);
        EXPECT_TRUE(host_.enabled(w, c.disables)) << c.box;
    }
    host_.press(w, "?Cancel");
}

}  // namespace
