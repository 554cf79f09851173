// Sales catalogues: the catalogue list and form (a duplicate code refused, a
// delete asking twice and keeping the animals' codes), the catalogue's
// animals with the categories given to those without one, buyer and price of
// sold ones, removal at once and categories written back on closing, a
// category typed in place checked against the table, and the add form
// refusing an animal already catalogued.
#include <gtest/gtest.h>

#include "platform/runtime/Picture.h"
#include "tests/worktools/WorkToolsTest.h"
#include "worktools/Vlk06.h"

namespace {

using namespace dict;
using classlib::Window;

class AuctionsTest : public worktoolstest::WorkToolsTest {
  protected:
    void SetUp() override {
        WorkToolsTest::SetUp();
        dict::GLO::CS60 = (folder_ / "ZkS60").string();
        add(file::ZTA40, {{"A40:AUCTIONCODE", "V1"}, {"A40:DESCRIPTION", "Spring sale"},
                          {"A40:AUCTIONDATE", "80000"}});
    }
    static void onCatalogue(std::uint32_t number, const char* code, std::uint16_t sex,
                            const std::function<void(ZTC10Record&)>& change = {}) {
        animal(number, code, 70000, sex);
        changeAnimal(number, [&](ZTC10Record& c) {
            c.AUCTIONCODE = "V1";
            c.NAME = std::string("Name ") + code;
            if (change) change(c);
        });
    }
    static void category(const char* code, std::uint16_t sex, const char* inCalf, std::uint16_t minimum,
                         const char* young = "N", const char* phaseD = "0") {
        add(file::ZKS60, {{"CS60:AUCTIONCATEGORY", code},
                          {"CS60:SEX", std::to_string(sex)},
                          {"CS60:CERTIFIEDINCALF", inCalf},
                          {"CS60:MINIMUMLACTATION", std::to_string(minimum)},
                          {"CS60:MAXIMUMLACTATION", std::to_string(minimum ? 20 : 0)},
                          {"CS60:WITHYOUNG", young},
                          {"CS60:BULLPHASED", phaseD}});
    }
    // The catalogue's animals window, opened on the catalogue V1.
    Window& animals() {
        return start(vlk06::BrowseAuctionAnimals, "View Animals for Auction", 0, [] {
            Access::ZTA40().UseFile();
            Access::ZTA40().ClearBuffer();
            A40().AUCTIONCODE = "V1";
            Access::ZTA40().Fetch(0);
        });
    }
};

TEST_F(AuctionsTest, CataloguesAreKeptAndADeleteLeavesTheAnimalsCodes) {
    onCatalogue(1, "K1", 1);
    Window& w = start(vlk06::BrowseAuctions, "Browse the Auctions");
    EXPECT_TRUE(host_.enabled(w, "?ANIMALS"));
    EXPECT_FALSE(host_.enabled(w, "?PRINTBUTTON"));  // its library is not here
    EXPECT_FALSE(host_.enabled(w, "?HELP"));
    host_.press(w, "?INSERT:3");
    Window& form = host_.window("Adding a ZtA40 Record");
    host_.type(form, "?A40:AUCTIONCODE", "v1");
    host_.type(form, "?A40:DESCRIPTION", "Again");
    host_.press(form, "?OK");
    EXPECT_TRUE(host_.isOpen("Adding a ZtA40 Record"));  // the code is taken
    EXPECT_EQ(captions(), std::vector<std::string>{"Duplicate Key Error"});
    host_.type(form, "?A40:AUCTIONCODE", "V2");
    host_.type(form, "?A40:AUCTIONDATE", rt::format(79000, "@d17"));
    host_.press(form, "?OK");
    EXPECT_EQ(shown(w, 0, "?BROWSE:1"), (std::vector<std::string>{"V1", "V2"}));
    host_.tab(w, "?CURRENTTAB", 2);
    EXPECT_EQ(shown(w, 0, "?BROWSE:1"), (std::vector<std::string>{"V2", "V1"}));

    host_.pick(w, "?BROWSE:1", 2);
    host.answer("Yes");
    host.answer("Yes");
    host_.press(w, "?DELETE:3");
    EXPECT_EQ(column(file::ZTA40, "A40:AUCTIONCODE"), std::vector<std::string>{"V2"});
    EXPECT_EQ(animalOnDisk(1).AUCTIONCODE.clipped(), "V1");
    host.answer("Yes");
    host.answer("Yes");
    host_.press(w, "?DELETE:3");
    EXPECT_FALSE(host_.enabled(w, "?ANIMALS"));
    host_.press(w, "?CLOSE");
}

TEST_F(AuctionsTest, AnimalsWithoutACategoryGetTheHighestThatFits) {
    category("A", 1, "N", 0);
    category("B", 1, "Y", 0);
    category("C", 1, "N", 1);
    category("D", 1, "Y", 1);
    category("E", 1, "Y", 1, "Y");
    category("F", 2, "N", 0);
    category("G", 2, "N", 0, "N", "1");
    add(file::ZKS40, {{"CS40:PHASENUMBER", "2"}, {"CS40:OLDESTDAYSAGE", "250"}});
    add(file::ZTP50, {{"P50:TGNUMB", "1"}, {"P50:TESTPHASE", "D1"}});
    onCatalogue(1, "H1", 1);                                                   // open heifer
    onCatalogue(2, "H2", 1, [](ZTC10Record& c) { c.EXPECTEDCALVINGDATE = 80200; });  // heifer in calf
    onCatalogue(3, "C3", 1, [](ZTC10Record& c) {                              // open cow
        c.LACTATIONNUMBER = 1;
        c.LASTCALVINGDATE = 79000;
    });
    for (std::uint32_t n : {4u, 5u})  // cows in calf, the first with a calf at foot
        onCatalogue(n, n == 4 ? "C4" : "C5", 1, [](ZTC10Record& c) {
            c.LACTATIONNUMBER = 1;
            c.EXPECTEDCALVINGDATE = 80300;
        });
    calving(40, 4, 1, 79900);
    calf(40, "CALF4", 1);
    animal(40, "CALF4", 79900);
    calving(50, 5, 1, 79000);
    calf(50, "CALF5", 1);
    animal(50, "CALF5", 79000);
    onCatalogue(6, "B6", 2);  // bull without a test
    onCatalogue(7, "B7", 2);  // bull in a phase D test
    add(file::ZTP52, {{"P52:ANIMALNUMBER", "7"}, {"P52:TGNUMB", "1"}});
    onCatalogue(8, "K8", 1, [](ZTC10Record& c) { c.AUCTIONCATEGORY = "Z"; });  // keeps its own
    // Sold after cataloguing: buyer and price shown.
    onCatalogue(9, "S9", 2, [](ZTC10Record& c) { c.BREEDINGSTATUS = 9; });
    add(file::ZTC90, {{"C90:ANIMALNUMBER", "9"}, {"C90:CLIENTCODE", "CL1"}, {"C90:SOLDPRICE", "1500.5"}});
    add(file::ZTC30, {{"C30:CLIENTCODE", "CL1"}, {"C30:NAME", "Buyer One"}});

    Window& w = animals();
    EXPECT_EQ(shown(w, 0, "?LIST"),
              (std::vector<std::string>{"B6", "B7", "C3", "C4", "C5", "H1", "H2", "K8", "S9"}));
    EXPECT_EQ(shown(w, 2, "?LIST"), (std::vector<std::string>{"F", "G", "C", "E", "D", "A", "B", "Z", "F"}));
    EXPECT_EQ(shown(w, 5, "?LIST").back(), "Buyer One");
    EXPECT_EQ(host_.screen(w, "?LOC:TOTALSALES"), "1500.50");
    host_.tab(w, "?CURRENTTAB", 2);  // the last category read: G
    EXPECT_EQ(shown(w, 0, "?LIST"), std::vector<std::string>{"B7"});
    host_.tab(w, "?CURRENTTAB", 1);

    // Removing takes the animal off the catalogue at once.
    host_.pick(w, "?LIST", 1);
    host_.press(w, "?REMOVEANIMALS");
    EXPECT_EQ(animalOnDisk(6).AUCTIONCODE.clipped(), "");
    EXPECT_EQ(shown(w, 0, "?LIST").size(), 8u);
    host_.press(w, "?CLOSE");
    EXPECT_EQ(animalOnDisk(5).AUCTIONCATEGORY.clipped(), "D");
    EXPECT_EQ(animalOnDisk(8).AUCTIONCATEGORY.clipped(), "Z");
    EXPECT_TRUE(column(file::ZTW50, "W50:ANIMALNUMBER").empty());
}

TEST_F(AuctionsTest, ACategoryTypedInPlaceMustBeOnFileOrPickedAndIsWrittenBackOnClosing) {
    category("A", 1, "N", 0);
    category("B", 1, "Y", 0);
    onCatalogue(1, "H1", 1);  // an open heifer: A
    Window& w = animals();
    ASSERT_EQ(shown(w, 2, "?LIST"), std::vector<std::string>{"A"});

    // A known category in any case is taken as the table writes it.
    host_.pick(w, "?LIST", 1);
    host_.press(w, "?CHANGE");
    host_.type(w, "?EditInPlace", "b");
    host_.key(w, classlib::Key::Tab);
    host_.type(w, "?EditInPlace", "7");
    host_.key(w, classlib::Key::Enter);
    EXPECT_EQ(shown(w, 2, "?LIST"), std::vector<std::string>{"B"});
    EXPECT_EQ(shown(w, 3, "?LIST"), std::vector<std::string>{"7"});

    // An unknown one opens the category list; cancelling it keeps the cell
    // open, and leaving the row without saving keeps the category it had.
    host_.press(w, "?CHANGE");
    host_.type(w, "?EditInPlace", "Q");
    host_.key(w, classlib::Key::Tab);
    Window& picker = host_.window("Select a Category");
    host_.key(picker, classlib::Key::Esc);
    EXPECT_FALSE(w.control("?EditInPlace").hidden);
    host_.key(w, classlib::Key::Esc);
    EXPECT_EQ(shown(w, 2, "?LIST"), std::vector<std::string>{"B"});

    host_.press(w, "?CLOSE");
    EXPECT_EQ(animalOnDisk(1).AUCTIONCATEGORY.clipped(), "B");
    EXPECT_EQ(animalOnDisk(1).AUCTIONLOTNUMBER, 7u);
}

TEST_F(AuctionsTest, TheAddFormRefusesAnAnimalAlreadyCatalogued) {
    onCatalogue(1, "K1", 1);
    animal(2, "K2", 70000);
    bull(3, "SIRE3");
    changeAnimal(2, [](ZTC10Record& c) { c.SIRENUMBER = 3; });
    Window& w = animals();
    host_.press(w, "?ADDANIMALS");
    Window& form = host_.window("Add Animals for Auction");
    EXPECT_EQ(form.title(), "Add Animals for Auction (V1)  Spring sale");
    host_.type(form, "?LOC:ANIMALCODE", "K1");
    EXPECT_EQ(texts(), std::vector<std::string>{"That animal is already on a sales catalogue ..."});
    host_.type(form, "?LOC:ANIMALCODE", "K2");
    EXPECT_EQ(host_.screen(form, "?C10S:ANIMALCODE"), "SIRE3");
    host_.press(form, "?OK");
    EXPECT_EQ(animalOnDisk(2).AUCTIONCODE.clipped(), "V1");
    host_.press(form, "?OK");  // an empty code closes
    EXPECT_FALSE(host_.isOpen("Add Animals for Auction"));
    EXPECT_EQ(shown(w, 0, "?LIST"), (std::vector<std::string>{"K1", "K2"}));
    host_.press(w, "?CLOSE");
}

}  // namespace
