// The code-table lists: each list's records in code order at their places,
// the frame's page header, block lists, pages, languages and the empty file.
#include <fstream>

#include "lists/Vlk03.h"
#include "platform/runtime/Picture.h"
#include "tests/lists/ListsTest.h"

namespace {

using liststest::Texts;
using codetabletest::Fields;

// Runs the list procedures of vlk03 through the fixture's print() and reads back the pages they
// produce. A test adds records to the code files, prints, and then checks the captured texts,
// either page by page, as one run in printed order, or as single items with their place, alignment
// and font. Many records are added against their code order or with fields left out, so the
// expected texts show both the sorting and what an empty field prints. The language number is
// shared state, so a test that sets it to 2 puts it back to 1.
class CodeTableListsTest : public liststest::ListsTest {};

// One row of the table that drives the test below: the file to fill, the procedure to run and what
// must come out. An empty text field has no entry in the expected texts, so a record with only a
// code adds one text.
struct ListCase {
    const char* procedure;
    void (*print)();
    int file;
    const char* title;
    std::vector<const char*> headings;
    std::vector<Fields> records;  // added out of code order
    Texts printed;                // the detail texts, in order
    int codeX;                    // where the first code prints on the page
};

// Each list with two records, one with an empty description, added out of order.
TEST_F(CodeTableListsTest, EachListPrintsEveryRecordInCodeOrderUnderItsHeadings) {
    // Each row fills a file of its own, so the records added for one list can't turn up in a later
    // one. The phases differ from the rest: they sort by phase number, the expected texts start at
    // the description, and unset day counts print as "0" instead of being left out.
    const std::vector<ListCase> cases = {
        {"PrintBreeds", vlk03::PrintBreeds, dict::file::ZTB10, "List of Breeds",
         {"Code", "Description", "Official Code", "Commercial Code"},
         {{{"B10:BREEDCODE", "SIM"}, {"B10:BREEDDESCRIPTION", "Simmentaler"}, {"B10:OFFICIALBREEDCODE", "SM"},
           {"B10:GRADEBREEDCODE", "SMX"}},
          {{"B10:BREEDCODE", "BON"}}},
         {"BON", "SIM", "Simmentaler", "SM", "SMX"}, 531},
        {"PrintCountries", vlk03::PrintCountries, dict::file::ZTC20, "List of Countries", {"Code", "Description"},
         {{{"C20:COUNTRYCODE", "ZA"}, {"C20:COUNTRYNAME", "South Africa"}}, {{"C20:COUNTRYCODE", "BW"}}},
         {"BW", "ZA", "South Africa"}, 573},
        {"PrintColours", vlk03::PrintColours, dict::file::ZTC50, "List of Colours", {"Code", "Description"},
         {{{"C50:COLOURCODE", "RED"}, {"C50:DESCRIPTION", "Red"}}, {{"C50:COLOURCODE", "BLK"}}},
         {"BLK", "RED", "Red"}, 531},
        {"PrintPatterns", vlk03::PrintPatterns, dict::file::ZTC51, "List of Patterns", {"Code", "Description"},
         {{{"C51:PATTERNCODE", "SP"}, {"C51:DESCRIPTION", "Spotted"}}, {{"C51:PATTERNCODE", "PL"}}},
         {"PL", "SP", "Spotted"}, 542},
        {"PrintLeftHerdReasons", vlk03::PrintLeftHerdReasons, dict::file::ZTL10, "List of Left Herd Reasons",
         {"Code", "Description", "Official Code"},
         {{{"L10:LEFTHERDCODE", "SOLD"}, {"L10:LEFTHERDDESCRIPTION", "Sold"}, {"L10:OFFICIALCODE", "S"}},
          {{"L10:LEFTHERDCODE", "DIED"}}},
         {"DIED", "SOLD", "Sold", "S"}, 552},
        {"PrintPhaseClasses", vlk03::PrintPhaseClasses, dict::file::ZKS40, "List of Performance Testing Phases",
         {"Phase Description", "Days Age", "Min Days", "Max Days"},
         {{{"CS40:PHASENUMBER", "2"}, {"CS40:DESCRIPTION", "Weaning"}, {"CS40:MEASUREDAYS", "205"},
           {"CS40:YOUNGESTDAYSAGE", "80"}, {"CS40:OLDESTDAYSAGE", "300"}},
          {{"CS40:PHASENUMBER", "1"}, {"CS40:DESCRIPTION", "Birth"}}},
         {"Birth", "0", "0", "0", "Weaning", "205", "80", "300"}, 0},
        {"PrintAilments", vlk03::PrintAilments, dict::file::ZTV10, "List of Ailments", {"Code", "Description"},
         {{{"V10:AILMENTCODE", "TIK"}, {"V10:AILMENTDESCRIPTION", "Ticks"}}, {{"V10:AILMENTCODE", "ABS"}}},
         {"ABS", "TIK", "Ticks"}, 531},
        {"PrintVetClasses", vlk03::PrintVetClasses, dict::file::ZTV15, "List of Veterinary Classes",
         {"Code", "Description"},
         {{{"V15:CLASSCODE", "VX"}, {"V15:DESCRIPTION", "Vaccines"}}, {{"V15:CLASSCODE", "AB"}}},
         {"AB", "VX", "Vaccines"}, 531},
        {"PrintStaff", vlk03::PrintStaff, dict::file::ZTS20, "List of Staff", {"Code", "Name"},
         {{{"S20:STAFFCODE", "PJ"}, {"S20:NAME", "Piet"}}, {{"S20:STAFFCODE", "AB"}}},
         {"AB", "PJ", "Piet"}, 542},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.procedure);
        for (const Fields& record : c.records) add(c.file, record);
        // Emptied before each print, because the check that follows expects this list's procedure
        // as the only preview.
        previews.clear();
        print(c.print);
        ASSERT_EQ(previews, std::vector<std::string>{c.procedure});
        const Texts texts = allTexts();
        EXPECT_TRUE(has(texts, c.title));
        for (const char* heading : c.headings) EXPECT_TRUE(has(texts, heading)) << heading;
        // Starts at the first expected detail text, which leaves the page header and headings out
        // of the comparison.
        const Texts details = between(texts, c.printed.front(), "none");
        // Only as many texts as expected are compared, so whatever prints after the records is
        // ignored. The min keeps the range inside the list when too few texts were printed; the
        // shorter result then fails the comparison.
        EXPECT_EQ(Texts(details.begin(), details.begin() + std::min(details.size(), c.printed.size())), c.printed);
        // Zero means the place is not checked, as for the phases, whose first text is a
        // description and not a code.
        if (c.codeX != 0) {
            const report::PageItem* code = item(c.printed.front());
            ASSERT_NE(code, nullptr);
            EXPECT_EQ(code->rect.x, c.codeX);
        }
        EXPECT_EQ(clippedTexts(), Texts{});
        EXPECT_EQ(response, 1);
    }
}

// Codes 000 to 054 make 55 records. Page one must end with 053, its 54th record, and 054 alone
// goes over to page two, under a repeated title.
TEST_F(CodeTableListsTest, TheBreedListsPageHeaderAndItsPages) {
    // The name is 45 characters long, more than the 40 looked for in the header.
    std::ofstream(folder_ / "Tworx.Ini") << "[USER]\r\nName=" << std::string(45, 'U') << "\r\n";
    for (int i = 0; i < 55; ++i) {
        char code[4];
        // The zero padding makes text order equal number order, so "009" sorts before "010". Three
        // digits and the closing null just fill the four characters.
        std::snprintf(code, sizeof code, "%03d", i);
        add(dict::file::ZTB10, {{"B10:BREEDCODE", code}, {"B10:BREEDDESCRIPTION", "Breed"}});
    }
    print(vlk03::PrintBreeds);
    ASSERT_EQ(pageTexts.size(), 2u);
    EXPECT_TRUE(has(pageTexts[0], std::string(40, 'U')));
    EXPECT_TRUE(has(pageTexts[0], "053"));
    EXPECT_FALSE(has(pageTexts[0], "054"));
    EXPECT_TRUE(has(pageTexts[1], "054"));
    EXPECT_TRUE(has(pageTexts[1], "List of Breeds"));
    EXPECT_TRUE(has(pageTexts[0], "as at .:"));
    const report::PageItem* page = item("Page    1");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->align, report::Align::Right);
    const report::PageItem* title = item("List of Breeds");
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->font.bold());
    EXPECT_EQ(title->font.size, 12);
}

// With no records nothing is previewed: the last caption reports the shortage and the response is
// 2, where a printed list gives 1. One added record is then enough for a page.
TEST_F(CodeTableListsTest, InAfrikaansEveryPageSaysBlsAndAnEmptyFileIsADataShortage) {
    shared::GLO().LANGUAGENO = 2;
    print(vlk03::PrintBreeds);
    EXPECT_TRUE(previews.empty());
    EXPECT_EQ(captions().back(), "Data tekort");
    EXPECT_EQ(response, 2);

    add(dict::file::ZTB10, {{"B10:BREEDCODE", "BON"}, {"B10:BREEDDESCRIPTION", "Bonsmara"}});
    print(vlk03::PrintBreeds);
    ASSERT_EQ(pageTexts.size(), 1u);
    // Only the start of the text is matched, since the page number follows it.
    EXPECT_NE(std::find_if(pageTexts[0].begin(), pageTexts[0].end(),
                           [](const std::string& t) { return t.starts_with("Bls."); }),
              pageTexts[0].end());
    shared::GLO().LANGUAGENO = 1;
}

// Herds and clients print as blocks of three lines under a rule, 14 herds a page.
TEST_F(CodeTableListsTest, HerdsAndClientsPrintAsBlocksWhetherFilledOrNot) {
    for (int i = 0; i < 15; ++i)
        add(dict::file::ZTH10, {{"H10:HERDCODE", std::to_string(10 + i)}, {"H10:BREEDERNAME", "Breeder"}});
    // Added last, yet 01 sorts first. Page one therefore holds 01 and 10 to 22, which makes 14
    // herds, and 23 and 24 go to page two.
    add(dict::file::ZTH10, {{"H10:HERDCODE", "01"}, {"H10:ADD2", "Farm Road"}, {"H10:POSTCODE", "9300"}});
    print(vlk03::PrintHerds);
    ASSERT_EQ(pageTexts.size(), 2u);
    EXPECT_TRUE(has(pageTexts[1], "23"));
    EXPECT_FALSE(has(pageTexts[0], "23"));
    const report::PageItem* road = item("Farm Road");
    const report::PageItem* post = item("9300");
    ASSERT_TRUE(road && post);
    // The post code shares the line of the second address line, further to the right.
    EXPECT_EQ(post->rect.y, road->rect.y);
    EXPECT_EQ(post->rect.x, 500 + 3688);

    add(dict::file::ZTC30, {{"C30:CLIENTCODE", "B"}, {"C30:NAME", "Boer"}, {"C30:ADD2", "Box 1"},
                            {"C30:POSTCODE", "0001"}, {"C30:FAX", "012"}});
    // Client A has nothing but its code, so it adds a single text before B's block.
    add(dict::file::ZTC30, {{"C30:CLIENTCODE", "A"}});
    print(vlk03::PrintClients);
    const Texts texts = allTexts();
    // The fax is expected before the address, so the order follows the printed lines and not the
    // order in which the fields were filled.
    EXPECT_EQ(between(texts, "A", "none"), (Texts{"A", "B", "Boer", "012", "Box 1", "0001"}));
    const report::PageItem* box = item("Box 1");
    const report::PageItem* code = item("B");
    ASSERT_TRUE(box && code);
    EXPECT_EQ(box->rect.y - code->rect.y, 365);
}

// The type's description is looked up in a second file, which here knows type 1 only.
TEST_F(CodeTableListsTest, HappeningsShowTheirTypeInTheUsersLanguageAndTheDaysAfterCalving) {
    add(dict::file::ZKS06, {{"CS06:HAPPENINGSTYPE", "1"}, {"CS06:DESCRIPTION", "Vaccination"}});
    // The day values differ so that a mixed-up column shows: 30 days after calving is expected in
    // the list, while the maximum of 60 is not.
    add(dict::file::ZTV13, {{"V13:HAPPENINGSCODE", "VAC"}, {"V13:HAPPENINGSDESCRIPTION", "Anthrax"},
                            {"V13:HAPPENINGSTYPE", "1"}, {"V13:DAYSAFTERBIRTH", "90"},
                            {"V13:DAYSAFTERCALVING", "30"}, {"V13:MAXIMUMDAYSCALVING", "60"},
                            {"V13:DAYSAFTERBREEDING", "0"}, {"V13:MONTHOFYEAR", "5"}, {"V13:AILMENTCODE", "ANT"}});
    // Type 7 has no record, so no type text is expected for ZZZ. Its unset numbers still print as
    // four zeros, and the missing description and ailment add nothing.
    add(dict::file::ZTV13, {{"V13:HAPPENINGSCODE", "ZZZ"}, {"V13:HAPPENINGSTYPE", "7"}});
    print(vlk03::PrintHappenings);
    const Texts texts = allTexts();
    EXPECT_TRUE(has(texts, "D A Y S"));
    EXPECT_EQ(between(texts, "VAC", "none"),
              (Texts{"VAC", "Anthrax", "Vaccination", "90", "30", "0", "5", "ANT", "ZZZ", "0", "0", "0", "0"}));
}

TEST_F(CodeTableListsTest, UserMarksSayYesOrNoInTheUsersLanguage) {
    // Any value but zero should read as yes, so 3 is used instead of 1; AA leaves the field unset
    // and reads as no.
    add(dict::file::ZTU10, {{"U10:USERMARK", "DD"}, {"U10:DESCRIPTION", "Dead"}, {"U10:THISISFATAL", "3"}});
    add(dict::file::ZTU10, {{"U10:USERMARK", "AA"}, {"U10:DESCRIPTION", "Alive"}});
    print(vlk03::PrintUserMarks);
    EXPECT_EQ(between(allTexts(), "AA", "none"), (Texts{"AA", "Alive", "No", "DD", "Dead", "Yes"}));
    shared::GLO().LANGUAGENO = 2;
    print(vlk03::PrintUserMarks);
    shared::GLO().LANGUAGENO = 1;
    // The same records give Nee and Ja here, and the exact match also shows that the texts of the
    // English print are gone.
    EXPECT_EQ(between(allTexts(), "AA", "none"), (Texts{"AA", "Alive", "Nee", "DD", "Dead", "Ja"}));
}

// A zero pack size or unit cost prints empty; a zero pack cost or stock prints.
TEST_F(CodeTableListsTest, TreatmentsLeaveZeroSizesAndUnitCostsEmpty) {
    // No pack cost is given, so DIP prints 0.00 for it, followed by 5.000, 12.500 and 2.250.
    add(dict::file::ZTV11, {{"V11:TREATMENTCODE", "DIP"}, {"V11:TREATMENTDESCRIPTION", "Dip"},
                            {"V11:PACKSIZE", "5"}, {"V11:UNITCOST", "12.5"}, {"V11:STOCKLEVEL", "2.25"}});
    // FRE has no numbers at all: its pack cost prints 0.00 and its stock 0.000, while size and
    // unit cost add no text. That gives two numbers where DIP has four.
    add(dict::file::ZTV11, {{"V11:TREATMENTCODE", "FRE"}});
    print(vlk03::PrintTreatments);
    EXPECT_EQ(between(allTexts(), "DIP", "none"),
              (Texts{"DIP", "Dip", "0.00", "5.000", "12.500", "2.250", "FRE", "0.00", "0.000"}));
}

TEST_F(CodeTableListsTest, BirthGroupDatesAreRightAlignedAndDayZeroIsBlank) {
    add(dict::file::ZTG10, {{"G10:GROUPCODE", "B24"}, {"G10:GROUPDESCRIPTION", "Spring"},
                            {"G10:STARTINGDATE", std::to_string(day(2024, 9, 1))}});
    print(vlk03::PrintBirthGroups);
    // The expected date is formatted with a picture at run time, not written out, so the test
    // doesn't depend on one fixed date layout.
    const report::PageItem* start = item(rt::format(std::int64_t{day(2024, 9, 1)}, "@d17"));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->align, report::Align::Right);
    const report::PageItem* description = item("Spring");
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->rect.x, 500 + 323);
    // Three texts are the code, the description and the starting date; a date left at zero would
    // add a fourth if it printed.
    EXPECT_EQ(between(allTexts(), "B24", "none").size(), 3u);
}

}  // namespace
