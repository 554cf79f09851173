// PrintNewSimmentalerBN: the Simmentaler society's newer, bilingual
// birth-notification grid (form 2), eleven calves a page in the order of the
// set-up's sort field (herd, year letter, sequence): a row code in the first
// column, the calf's eye codes and its rear status from its calf record.
// The breeder ticks the breed in the header and asks for a new book in the
// footer. A calf without calf record still prints (its rear status blank);
// the calves without one are named in one message before the preview.
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "official/BirthNotification.h"
#include "official/ReportValues.h"
#include "official/SimmentalerGrid.h"
#include "official/Vlk3b.h"
#include "platform/runtime/Message.h"
#include "shared/Globals.h"
#include "shared/ReportFrame.h"

namespace vlk3b {

namespace {

using report::Value;

// The row code: blank; "S" for an F1 calf; "D" for birth remarks A, C or D;
// "C" for registration class 3; each later rule replacing the earlier.
std::string rowCode() {
    // Needs the calf in C10 and its calving in C15. An F1 calf with remark "A" and registration
    // class 3 goes from "S" to "D" to "C" and prints "C"; with class 1 it would stay at "D".
    const char* code = "";
    if (dq::isF1()) code = "S";
    // The whole remark is compared once its trailing blanks are cut, so "A" counts but a longer
    // remark such as "AB" does not.
    const std::string remarks = dict::C15().BIRTHREMARKS.clipped();
    if (remarks == "A" || remarks == "C" || remarks == "D") code = "D";
    if (dict::C10().REGCLASS == 3) code = "C";
    return code;
}

// Handed to the grid form as its ownHeaderAndFooter. The field callbacks keep references to the
// herd and to the frame pointer and read them when the bands print, so both must still exist then.
void drawHeaderAndFooter(report::Band& header, report::Band& footer, const GridHerd& herd,
                         const shared::ReportFrame* const& frame) {
    header.string("GEBOORTEKENNISGEWING VIR RAS (MERK ASB.) :", {0, 0, 3800, 190});
    header.string("BIRTH NOTIFICATION FOR BREED (PSE TICK) :", {0, 200, 3800, 190});
    // The larger bold type is for the three breeds; the brackets are left empty for the breeder's
    // pen.
    const report::Font tick{.name = "Arial", .size = 14, .style = report::FontBold};
    header.string("SIMMENTALER (  )", {4000, 50, 2200, 300}).withFont(tick);
    header.string("SIMBRA (  )", {6400, 50, 1600, 300}).withFont(tick);
    header.string("COM - KOM (  )", {8200, 50, 2200, 300}).withFont(tick);
    header.string("LID NAAM :", {0, 480, 1200, 190});
    header.string("MEMBER NAME :", {0, 680, 1200, 190});
    header.field("?H10:BREEDERNAME", {1300, 580, 3500, 190}, "@s40",
                 [&herd] { return Value{herd.breederName}; });
    header.string("LID NR :", {6000, 480, 1000, 190});
    header.string("MEMBER NO :", {6000, 680, 1000, 190});
    header.field("?LOC:MEMBERNO", {7100, 580, 1800, 190}, "@s20", [&herd] { return Value{herd.memberNo}; });

    footer.string("Ek sertfiseer dat bovermelde teeltbesonderhede korrek is.", {0, 0, 6000, 170});
    footer.string("I certify that the abovementioned breeding particulars are correct.", {0, 190, 6000, 170});
    footer.string("Handtekening van Teler :", {0, 450, 1700, 170});
    footer.string("Signature of Breeder :", {0, 640, 1700, 170});
    footer.string("_________________________", {1750, 640, 2100, 170});
    footer.string("Datum aan kantoor :", {4000, 450, 1400, 170});
    footer.string("Date to office :", {4000, 640, 1400, 170});
    footer.field("?LOC:TODAY", {5450, 640, 1000, 170}, "@d10", [&frame] { return Value{frame->today}; });
    footer.string("Benodig 'n nuwe geboorte -", {7600, 0, 2100, 170});
    footer.string("kennisgewingboek", {7600, 190, 2100, 170});
    footer.string("(  )", {9800, 95, 400, 170});
    footer.string("Equire a new birth", {7600, 450, 2100, 170});
    footer.string("notification book", {7600, 640, 2100, 170});
    footer.string("(  )", {9800, 545, 400, 170});
}

// A parent's name across the column, the registration number and the tattoo below.
GridColumn parentColumn(std::vector<std::string> heading, std::int32_t width, bool sire) {
    // Picks the buffer at print time: C10S for the sire, C10A for the dam. The flag is captured by
    // value because the cells outlive this call, and the declared return type makes it hand back a
    // reference, not a copy of the record.
    auto parent = [sire]() -> const dict::ZTC10Record& { return sire ? dict::C10S() : dict::C10A(); };
    return {.heading = std::move(heading),
            .number = sire ? "12" : "13",
            .width = width,
            .cells = {
                {0, width, 0, "@s50",
                 [sire, parent] { return sire ? Value{dq::parentName(true)} : text(parent().NAME.view()); }},
                {0,
                 1050,
                 1,
                 "@s16",
                 [parent] { return text(parent().REGISTRATIONNUMBER.view()); },
                 {"Registrasie Nr.", "Registration No."}},
                {1050,
                 width - 1050,
                 1,
                 "@s10",
                 [parent] {
                     // The mark and the tattoo code are joined without a space after trailing
                     // blanks are cut: "AB" and "123" print as "AB123".
                     return Value{parent().HERDDESIGNATIONMARK.clipped() + parent().TATOOCODE.clipped()};
                 },
                 {"Tatoe\xEB" "er Nr.", "Tatoo No."}}}};
}

}  // namespace

void PrintNewSimmentalerBN() {
    // Filled by takeRow and read by beforePreview. Like the row code below, it is captured by
    // reference, so it has to live until runGridForm returns.
    std::vector<std::string> withoutCalfRecord;
    std::string code;
    // Eleven steps of 417 take 4587 of the body height of 4688; a twelfth would need 5004.
    // Changing the step or the height changes how many calves fit on a page.
    GridFormDesign design{
        .procedure = "PrintNewSimmentalerBN",
        .key = "W50:KEYSORTFIELD",
        .footerHeight = 1104,
        .numbersAbove = true,
        .headingStep = 160,
        .bodyTop = 2342,
        .bodyHeight = 4688,
        .ruleTop = 1332,
        .ruleStep = 417,
        .takeRow =
            [&] {
                // The calf record is found by calving number and calf code together, since the
                // calving number alone does not say which calf is meant. C15 and C10 must hold the
                // row's calving and calf when this runs.
                const std::string calfCode = dict::C10().ANIMALCODE.clipped();
                if (!readInto(dict::Access::ZTC16(), "C16:CALVINGNUMBERKEY", [&] {
                        dict::C16().CALVINGNUMBER = dict::C15().CALVINGNUMBER;
                        dict::C16().CALFCODE = calfCode;
                    }))
                    withoutCalfRecord.push_back(calfCode);
                // Worked out once per row, after the lookup but independent of it: rowCode does
                // not read C16, so a missing calf record does not change the code.
                code = rowCode();
                return true;
            },
        .beforePreview =
            [&] {
                // With no calf missing its record there is no message at all.
                if (withoutCalfRecord.empty()) return;
                std::string calves;
                // The comma goes before each code except the first, so two calves read "A1, A2".
                // The codes keep the order in which the rows were taken.
                for (const std::string& calf : withoutCalfRecord)
                    calves += (calves.empty() ? "" : ", ") + calf;
                // Language 2 is Afrikaans; every other number gets the English text.
                if (shared::GLO().LANGUAGENO == 2)
                    rt::message(
                        "Hierdie kalwers het geen kalfrekord nie; hul grootmaakstatus bly leeg: " + calves,
                        "Kalfrekord", rt::Icon::Exclamation);
                else
                    rt::message(
                        "These calves have no calf record; their rear status is left blank: " + calves,
                        "Calf record", rt::Icon::Exclamation);
            },
        .ownHeaderAndFooter = drawHeaderAndFooter,
    };
    // The columns are added from left to right in the order of their printed numbers, 1 to 14.
    // Their widths add up to 10450, so widening one needs the same amount taken from another to
    // keep the grid's width.
    std::vector<GridColumn>& c = design.columns;
    // The callback reads the variable that takeRow rewrites, so it shows the code of the current
    // row.
    c.push_back({{"Kode", "Code"}, "1", 317, "@s1", [&code] { return Value{code}; }});
    // The three cells split the column without a gap: 420 + 280 + 283 = 983. A change to one cell
    // has to be made up in another or in the column width.
    c.push_back({.heading = {"Geboortedatum", "Date of birth", "JJJJ       MM   DD"},
                 .number = "2",
                 .width = 983,
                 .cells = {{0, 420, 0, "@s4", dq::yearOfBirth, {"YYYY"}},
                           {420, 280, 0, "@s2", dq::monthOfBirth, {"MM"}},
                           {700, 283, 0, "@s2", dq::dayOfBirth, {"DD"}}}});
    // The heading is written as two adjacent literals because a hex escape takes in every hex
    // digit that follows; joined, the "e" of "er" would become part of the character code.
    c.push_back(
        {.heading = {"Tatoe\xEB" "er", "Tatoo"},
         .number = "3",
         .width = 1033,
         .cells = {
             {0, 350, 0, "@s4", [] { return text(dict::C10().HERDDESIGNATIONMARK.view()); }, {"KKM", "HDM"}},
             {350, 330, 0, "@s4", [] { return text(dict::C10().YEARLETTER.view()); }, {"Jr", "Yr"}},
             {680, 353, 0, "@s6", [] { return Value{calfSequence()}; }, {"Volg", "Seq"}}}});
    c.push_back({{"Naam van Dier", "Name of Animal"}, "4", 1417, "@s25", dq::name});
    c.push_back({{"Gsl", "Sex"}, "5", 258, "@n1b", [] { return whole(dict::C10().SEX); }});
    // Two values share this column: single or twin from singleOrTwin, and the twin's sex code from
    // the work row.
    c.push_back({{"TW"},
                 "6",
                 259,
                 "@n1b",
                 [] { return whole(singleOrTwin()); },
                 "@n1b",
                 [] { return whole(dict::W50().TWINWITHSEX); }});
    c.push_back({{"Dek", "Serv"}, "7", 275, "@n1b", [] { return whole(dict::C10().CONCEIVEDBY); }});
    c.push_back({{"Geb", "Kode", "Bir", "Code"}, "8", 350, "@s2", [] {
                     return text(dict::C15().BIRTHREMARKS.view());
                 }});
    c.push_back({{"Kalf", "Kode", "Calv", "Code"}, "9", 325, "@s2", [] {
                     return text(dict::C15().EASEOFCALVING.view());
                 }});
    c.push_back({{"Gewig", "Weight"}, "10", 416, "@n4", [] { return whole(dict::C10().BIRTHMASS); }});
    // Comes from the C16 record that takeRow looked up for this row, so the lookup has to run
    // before the row prints.
    c.push_back({{"BG", "MG"}, "11", 242, "@s2b", [] { return text(dict::C16().REARSTATUSCODE.view()); }});
    c.push_back(parentColumn({"Vader Naam - Sire Name"}, 1900, true));
    c.push_back(parentColumn({"Moeder Naam - Dam Name"}, 2208, false));
    // The rule at 234 falls on the seam between the two cells, 234 and 233 wide; it has to move
    // with them.
    c.push_back({.heading = {"Oogpig", "Eyepig"},
                 .number = "14",
                 .width = 467,
                 .cells = {{0, 234, 0, "@s3", [] { return text(dict::C10().EYECODES1.view()); }, {"(1)"}},
                           {234, 233, 0, "@s3", [] { return text(dict::C10().EYECODES2.view()); }, {"(2)"}}},
                 .rules = {234}});
    runGridForm(design);
}

}  // namespace vlk3b
