// The inspection form: the same bilingual layout for English and Afrikaans
// users but for Yes/No and the page number, the breeder of the first herd
// with a name (a single second address line printed first, with the post
// code), the birth date as ddmmyy, indices with phase 4 missing, a dam not
// on file blank, a row without its animal keeping code, result and remark,
// the copies reaching the preview, and an inspection without animals ending
// in "No Records" without a preview.
#include <algorithm>
#include <sstream>
#include <string>

#include "inspections/Vlk07.h"
#include "platform/runtime/Date.h"
#include "shared/Globals.h"
#include "shared/RecordFetch.h"
#include "tests/official/OfficialTest.h"

namespace {

using namespace dict;
using officialtest::Lines;

class PrintInspectionBonsmaraTest : public officialtest::OfficialTest {
  protected:
    void SetUp() override {
        OfficialTest::SetUp();
        // The stand-in preview of the fixture, keeping the copies asked too.
        classlib::registerProcedure<report::PremiereSignature>(
            "Premiere",
            [this](const report::PageQueue& queue, report::Report*, report::PremierePreviewerOptions& options) {
                previews.push_back(options.REPORTNAME);
                copies.push_back(options.COPIES);
                pages.clear();
                for (const std::string& file : queue)
                    if (const std::optional<report::Page> page = report::readPageFile(file)) pages.push_back(*page);
                return 0;
            });
        add(file::ZTB21, {{"B21:INSPECTIONNUMBER", "1"}, {"B21:INSPECTIONFORMCODE", "B"},
                          {"B21:INSPECTIONFORMNUMBER", "123"}, {"B21:KMTRAVELLED", "250"}});
        add(file::ZTB21, {{"B21:INSPECTIONNUMBER", "2"}});
        add(file::ZTH10, {{"H10:HERDCODE", "NN"}, {"H10:ADD1", "Nameless"}});
        add(file::ZTH10, {{"H10:HERDCODE", "H1"}, {"H10:BREEDERNAME", "Breeder One"}, {"H10:BREEDERNUMBER", "M77"},
                          {"H10:HERDDESIGNATIONMARK", "BOX"}, {"H10:ADD2", "Farm"}, {"H10:POSTCODE", "8000"}});
        add(file::ZTB17, {{"B17:BREEDCODE", "BON"}, {"B17:REJECTIONCODE", "LEG"},
                          {"B17:REJECTIONREASON", "Weak legs and a reason longer than thirty characters"}});
        animal(10, "SIRE123456", "", "", "SCB10", 0);
        animal(11, "DAM1234567", "", "", "DCB11", 0);
        // The first animal's herd gives the breeder; a later herd changes nothing.
        animal(1, "A0", "H1", "", "CB0", 0);
        animal(2, "A1", "H1", "DAM1234567", "CB1", rt::dayNumber(2019, 3, 5), 10, "F1");
        animal(3, "C1", "NN", "NOSUCHDAM", "CB3", 0);
        for (auto [phase, index] : {std::pair{2, 104}, {3, 99}})
            add(file::ZTP10, {{"P10:ANIMALNUMBER", "2"}, {"P10:PHASENUMBER", std::to_string(phase)},
                              {"P10:OFFICIALINDEX", std::to_string(index)}});
        add(file::ZTP53, {{"P53:TGNUMB", "1"}, {"P53:TESTPHASE", "D1"}, {"P53:ANIMALNUMBER", "2"},
                          {"P53:FEEDCONVIND", "108"}, {"P53:CORSCROTUM", "37"}, {"P53:EFFICIENCY", "0"}});
        row("A0", 1, "", "");
        row("A1", 2, "", "1");
        row("B1", 0, "LEG", "");  // an animal not in the register
        row("C1", 3, "", "0");
    }
    void TearDown() override {
        shared::GLO().LANGUAGENO = 1;
        OfficialTest::TearDown();
    }
    static void animal(int number, const char* code, const char* herd, const char* dam, const char* calfBook,
                       std::int64_t born, int sire = 0, const char* generation = "") {
        add(file::ZTC10, {{"C10:ANIMALNUMBER", std::to_string(number)}, {"C10:ANIMALCODE", code},
                          {"C10:HERDCODE", herd}, {"C10:DAMCODE", dam}, {"C10:CALFBOOKNUMBER", calfBook},
                          {"C10:DATEOFBIRTH", std::to_string(born)}, {"C10:SIRENUMBER", std::to_string(sire)},
                          {"C10:GENERATION", generation}, {"C10:BREEDCODE", "BON"}});
    }
    static void row(const char* code, int animal, const char* remark, const char* passed) {
        add(file::ZTB22, {{"B22:INSPECTIONNUMBER", "1"}, {"B22:ANIMALCODE", code},
                          {"B22:ANIMALNUMBER", std::to_string(animal)}, {"B22:BREEDCODE", "BON"},
                          {"B22:REJECTIONCODE", remark}, {"B22:PASSEDINSPECTION", passed}});
    }
    void printForm(std::uint32_t inspection, std::int16_t copiesAsked) {
        print([=] { vlk07::PrintInspectionBonsmara(copiesAsked); },
              [=] {
                  dict::Access::ZTB21().Open();
                  dict::B21().INSPECTIONNUMBER = inspection;
                  shared::fetchBy(dict::Access::ZTB21(), "B21:KEYINSPECTIONNUMBER");
                  dict::Access::ZTB21().Close();
              });
    }
    // A line with the words that follow the user's language replaced by marks.
    static std::string withoutLanguage(const std::string& line) {
        std::istringstream words(line);
        std::string out;
        for (std::string word; words >> word;) {
            if (word == "Yes" || word == "Ja") word = "+";
            if (word == "No" || word == "Nee") word = "-";
            if (word == "Page" || word == "Bls.") word = "#";
            out += (out.empty() ? "" : " ") + word;
        }
        return out;
    }
    std::vector<std::int32_t> copies;
};

TEST_F(PrintInspectionBonsmaraTest, OneBilingualLayoutWithTheResultWordsOfTheUsersLanguage) {
    struct Case {
        int language;
        const char* yes;
        const char* no;
        const char* page;
    } cases[] = {{1, "Yes", "No", "Page"}, {2, "Ja", "Nee", "Bls."}};
    Lines layouts[2];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        shared::GLO().LANGUAGENO = c.language;
        previews.clear();
        copies.clear();
        printForm(1, 3);
        ASSERT_EQ(previews, Lines{"PrintInspectionBonsmara"});
        EXPECT_EQ(copies, std::vector<std::int32_t>{3});
        const Lines page = lines(0);
        // The breeder's one address line comes first, with the post code.
        EXPECT_NE(std::find(page.begin(), page.end(), "Name .: Breeder One"), page.end());
        EXPECT_NE(std::find(page.begin(), page.end(), "Farm  8000"), page.end());
        EXPECT_EQ(linesStarting("Member number").at(0), "Member number .: M77");
        EXPECT_EQ(withoutLanguage(linesStarting("Inspection Form").at(0)),
                  "Inspection Form / Inspeksievorm B No. / Nr. 123 # 1");
        EXPECT_NE(linesStarting("Inspection Form").at(0).find(c.page), std::string::npos);
        // Code, calf book, generation, born, wean, 12m (18m blank), feed, scrotum, sire, dam, result.
        EXPECT_EQ(linesStarting("A1").at(0),
                  std::string("A1 CB1 F1 050319 104 99 108 37 SIRE1234 SCB10 DAM12345 DCB11 ") + c.yes);
        EXPECT_EQ(linesStarting("A0").at(0), std::string("A0 CB0 ") + c.no);
        // Not in the register: code, result and remark only; the reason cut to 30.
        EXPECT_EQ(linesStarting("B1").at(0), std::string("B1 ") + c.no + " LEG Weak legs and a reason longer");
        // A dam not on file prints blank; a passed flag "0" prints under Out; the footer's commitment.
        EXPECT_EQ(linesStarting("C1").at(0), std::string("C1 CB3 ") + c.no);
        EXPECT_EQ(linesStarting("commit myself").at(0).find("allienate"), 29u);
        EXPECT_EQ(linesStarting("250 KM").size(), 1u);
        // Apart from the result words and the page number the two forms are the same.
        Lines layout;
        for (const std::string& line : page) layout.push_back(withoutLanguage(line));
        layouts[c.language - 1] = layout;
    }
    EXPECT_EQ(layouts[0], layouts[1]);
}

TEST_F(PrintInspectionBonsmaraTest, AnInspectionWithoutAnimalsSaysNoRecords) {
    printForm(2, 1);
    EXPECT_TRUE(previews.empty());
    EXPECT_EQ(captions(), Lines{"No Records"});
}

}  // namespace
