// Cancellations: the codes list edited in place (the reason's spelling on
// file, an unknown code through the reason picker, Delete asked twice), the
// selection (period inclusive, classes 1 and 2, listed reasons only, one
// herd or all, nothing with no to-date) and the form (heading, breeder and
// address of the row's herd, two animals to a row, Afrikaans page numbers).
#include <sstream>
#include <string>

#include "inspections/Vlk07.h"
#include "shared/Globals.h"
#include "tests/official/OfficialTest.h"

namespace {

using namespace dict;
using classlib::Window;
using officialtest::Lines;
namespace Key = classlib::Key;

class CancellationsTest : public officialtest::OfficialTest {
  protected:
    void SetUp() override {
        OfficialTest::SetUp();
        for (const char* reason : {"SOLD", "DIED", "CULL"})
            add(file::ZTL10, {{"L10:LEFTHERDCODE", reason}, {"L10:LEFTHERDDESCRIPTION", std::string("Reason ") + reason}});
    }
    void TearDown() override {
        classlib::unregisterProcedure("LeftHerdReasons");
        OfficialTest::TearDown();
    }
    // A reason picker that answers `code`, or cancels when it is empty.
    void reasonPicker(std::string code) {
        classlib::registerProcedure("LeftHerdReasons", [code, this] {
            classlib::GlobalRequest() = 0;
            ++pickerRuns;
            if (code.empty()) {
                classlib::GlobalResponse() = classlib::RequestCancelled;
                return;
            }
            L10().LEFTHERDCODE = code;
            classlib::GlobalResponse() = classlib::RequestCompleted;
        });
    }
    static void departed(int number, const char* code, const char* herd, int regClass, const char* reason,
                         std::int32_t date) {
        add(file::ZTC10, {{"C10:ANIMALNUMBER", std::to_string(number)},
                          {"C10:ANIMALCODE", code},
                          {"C10:HERDCODE", herd},
                          {"C10:REGCLASS", std::to_string(regClass)},
                          {"C10:BREEDINGSTATUS", "9"},
                          {"C10:MRIDNUMBER", std::string("ID") + code}});
        add(file::ZTC90, {{"C90:ANIMALNUMBER", std::to_string(number)},
                          {"C90:ANIMALCODE", code},
                          {"C90:LEFTHERDCODE", reason},
                          {"C90:LEFTHERDDATE", std::to_string(date)}});
    }
    void herds() {
        add(file::ZTH10, {{"H10:HERDCODE", "H1"}, {"H10:BREEDERNAME", "First Breeder"}, {"H10:BREEDERNUMBER", "M77"},
                          {"H10:HERDDESIGNATIONMARK", "FBX"}, {"H10:ADD1", "Box 1"}, {"H10:ADD2", "Town"},
                          {"H10:POSTCODE", "9300"}});
        add(file::ZTH10, {{"H10:HERDCODE", "H2"}, {"H10:BREEDERNAME", "Second Breeder"}, {"H10:ADD2", "Farm"},
                          {"H10:POSTCODE", "8000"}});
        add(file::ZTB20, {{"B20:LEFTHERDCODE", "SOLD"}, {"B20:ECODE", "S"}});
        add(file::ZTB20, {{"B20:LEFTHERDCODE", "DIED"}, {"B20:ECODE", "D"}});
        departed(1, "A1", "H1", 1, "SOLD", 80000);  // on the from-date
        departed(2, "A2", "H1", 2, "DIED", 80010);  // on the to-date
        departed(3, "A3", "H1", 2, "SOLD", 80011);  // after the period
        departed(4, "A4", "H1", 3, "SOLD", 80005);  // class 3
        departed(5, "A5", "H1", 0, "SOLD", 80005);  // class 0
        departed(6, "A6", "H1", 1, "CULL", 80005);  // a reason that cancels nothing
        departed(7, "A7", "H2", 1, "SOLD", 80003);  // the other herd
        departed(8, "A8", "H1", 1, "SOLD", 79999);  // before the period
    }
    void select(std::int32_t from, std::int32_t to, const char* herd, const char* heading) {
        host_.start(vlk07::PrintCancelAnimals);
        Window& w = host_.window("Print Cancelled Animals");
        host_.type(w, "?LOC:FROMDATE", from ? rt::format(from, "@d17") : "");
        host_.type(w, "?LOC:TODATE", to ? rt::format(to, "@d17") : "");
        host_.type(w, "?LOC:HERDCODE", herd);
        host_.type(w, "?LOC:HEADER", heading);
        host_.press(w, "?OK");
        for (int i = 0; i < 400 && host_.isOpen("Progress..."); ++i) host_.advance(std::chrono::milliseconds(100));
        EXPECT_FALSE(host_.isOpen("Print Cancelled Animals"));
    }
    // The animal codes on the form, in print order.
    Lines printedCodes() const {
        Lines out;
        for (const std::string& line : allLines()) {
            std::istringstream words(line);
            for (std::string word; words >> word;)
                if (word.size() == 2 && word[0] == 'A') out.push_back(word);
        }
        return out;
    }
    int pickerRuns = 0;
};

TEST_F(CancellationsTest, TheCodeCellTakesTheReasonsSpellingOrItsPick) {
    reasonPicker("");
    Window& w = start(vlk07::AnimalCancellations, "Animal Cancellation Reasons");
    host_.press(w, "?Insert");
    host_.type(w, "?EditInPlace", "sold");
    host_.key(w, Key::Tab);
    host_.type(w, "?EditInPlace", "S");
    host_.key(w, Key::Enter);
    EXPECT_EQ(column(file::ZTB20, "B20:LEFTHERDCODE"), Lines{"SOLD"});
    EXPECT_EQ(shown(w, 1), Lines{"Reason SOLD"});
    EXPECT_EQ(pickerRuns, 0);

    // Not a reason: the picker; cancelled, the cursor stays in the code cell.
    host_.press(w, "?Insert");
    host_.type(w, "?EditInPlace", "XX");
    host_.key(w, Key::Tab);
    EXPECT_EQ(pickerRuns, 1);
    EXPECT_EQ(rt::clip(host_.screen(w, "?EditInPlace")), "XX");
    // Picked: the chosen reason goes in.
    reasonPicker("DIED");
    host_.key(w, Key::Tab);
    host_.type(w, "?EditInPlace", "D");
    host_.key(w, Key::Enter);
    EXPECT_EQ(column(file::ZTB20, "B20:LEFTHERDCODE"), (Lines{"SOLD", "DIED"}));
    EXPECT_EQ(column(file::ZTB20, "B20:ECODE"), (Lines{"S", "D"}));

    // Delete asks FCDELETE, then the relation manager: No to either keeps the row.
    host.answer("No");
    host_.press(w, "?Delete");
    host.answer("Yes");
    host.answer("No");
    host_.press(w, "?Delete");
    EXPECT_EQ(column(file::ZTB20, "B20:LEFTHERDCODE").size(), 2u);
    host.answer("Yes");
    host.answer("Yes");
    host_.press(w, "?Delete");
    EXPECT_EQ(column(file::ZTB20, "B20:LEFTHERDCODE").size(), 1u);
    EXPECT_FALSE(host_.enabled(w, "?Help"));
    host_.press(w, "?Close");
}

TEST_F(CancellationsTest, TheFormListsTheListedReasonsOfThePeriodTwoToARow) {
    herds();
    select(80000, 80010, "", "Cancellations 2019");
    ASSERT_EQ(previews, Lines{"PrintCancellationForm"});
    // By cancellation code (DIED before SOLD), then by date left; the period
    // inclusive; classes 1 and 2; CULL is not a cancellation code.
    EXPECT_EQ(printedCodes(), (Lines{"A2", "A1", "A7"}));
    const Lines page = lines(0);
    EXPECT_EQ(page.at(0), "Cancellations 2019");
    // Two to a row, an odd count ending in the left half.
    const auto first = row("A2");
    EXPECT_EQ(first.at(1400), "A2");
    EXPECT_EQ(first.at(3750 + 1400), "A1");
    EXPECT_EQ(first.at(3750 + 2550), "IDA1");
    EXPECT_EQ(first.at(900), "D");
    EXPECT_EQ(row("A7").count(3750 + 1400), 0u);
    // The page's breeder is the first row's herd, with both address lines.
    EXPECT_EQ(row("First Breeder").at(5800), "M77");
    EXPECT_EQ(row("Box 1").at(5800), "FBX");
    EXPECT_EQ(row("Town  9300").at(0), "Town  9300");
    // The work file is emptied afterwards.
    EXPECT_TRUE(column(file::ZTW50, "W50:ANIMALNUMBER").empty());
}

TEST_F(CancellationsTest, OneHerdOnlyAndNothingWithoutAToDate) {
    herds();
    select(80000, 80010, "H2", "");
    ASSERT_EQ(previews, Lines{"PrintCancellationForm"});
    EXPECT_EQ(printedCodes(), Lines{"A7"});
    // Only the second line filled: it goes first with the post code.
    EXPECT_EQ(row("Farm  8000").at(0), "Farm  8000");

    previews.clear();
    select(80000, 0, "", "");
    EXPECT_TRUE(previews.empty());
    EXPECT_TRUE(column(file::ZTW50, "W50:ANIMALNUMBER").empty());
}

TEST_F(CancellationsTest, InAfrikaansThePagesAreNumberedBls) {
    herds();
    shared::GLO().LANGUAGENO = 2;
    select(80000, 80010, "", "");
    shared::GLO().LANGUAGENO = 1;
    ASSERT_EQ(previews, Lines{"PrintCancellationForm"});
    bool bls = false, page = false;
    for (const std::string& line : lines(0)) {
        bls |= line.find("Bls.") != std::string::npos;
        page |= line.find("Page") != std::string::npos;
    }
    EXPECT_TRUE(bls);
    EXPECT_FALSE(page);
}

}  // namespace
