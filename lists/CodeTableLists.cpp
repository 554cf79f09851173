// The fifteen code-table lists: every record of a code table of the herd, in
// the order of its code key, one line (or block) per record under the general
// lists' page header. Each list is its design below; the happenings list
// reads each happening's type from the happening types of the current
// language (a type not on file prints empty) and the user-mark list says
// "Yes"/"No" ("Ja"/"Nee") for a fatal mark.
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "lists/ListReport.h"
#include "lists/Vlk03.h"
#include "shared/Globals.h"
#include "shared/RecordFetch.h"

namespace vlk03 {

namespace {

// Each list here is data first: oneLine builds a ListDesign from a table, its key field, headings
// and fields, the function adjusts what differs, and printList prints it. Lists that need a value
// from outside the record add a prepare step, which has to run for each record before its fields
// are read. Anything opened or captured for that step must last until printList returns.
constexpr auto kRight = report::Align::Right;
// Vertical place of the heading row, shared so that the lists line up. Field positions count from
// the top of their own record instead, which is why a first line has 0.
constexpr std::int32_t kHeadings = 719;

// A one-line list: headings on the heading row, fields on the detail line.
ListDesign oneLine(std::string procedure, std::string title, std::string file, std::string code,
                   std::vector<ListText> headings, std::vector<ListField> fields, bool openRelated = false) {
    // The strings and vectors come in by value and are moved into the design. Settings not named
    // here keep ListDesign's defaults, and callers with taller records or headers change them
    // afterwards. The code field sets the print order and need not be among the printed fields.
    ListDesign design;
    design.procedure = std::move(procedure);
    design.title = std::move(title);
    design.file = std::move(file);
    design.order = {std::move(code)};
    design.openRelated = openRelated;
    design.headings = std::move(headings);
    design.fields = std::move(fields);
    return design;
}

}  // namespace

// The short codes stand in from the left edge of their wide headings, both by the same 219: 2646
// to 2865 and 3521 to 3740. Move a heading and its field together. "Commercial Code" prints the
// field GRADEBREEDCODE.
void PrintBreeds() {
    printList(oneLine("PrintBreeds", "List of Breeds", "ZTB10", "B10:BREEDCODE",
                      {{31, kHeadings, "Code"},
                       {438, kHeadings, "Description"},
                       {2646, kHeadings, "Official Code"},
                       {3521, kHeadings, "Commercial Code"}},
                      {{31, 0, "B10:BREEDCODE", "s3"},
                       {438, 0, "B10:BREEDDESCRIPTION", "s40"},
                       {2865, 0, "B10:OFFICIALBREEDCODE", "s3"},
                       {3740, 0, "B10:GRADEBREEDCODE", "s3"}},
                      true));
}

// The code stands 21 to the right of its heading, while the description starts level with its own.
void PrintCountries() {
    printList(oneLine("PrintCountries", "List of Countries", "ZTC20", "C20:COUNTRYCODE",
                      {{52, kHeadings, "Code"}, {615, kHeadings, "Description"}},
                      {{73, 0, "C20:COUNTRYCODE", "s3"}, {615, 0, "C20:COUNTRYNAME", "s40"}}));
}

// Each herd a block of three lines and a rule, filled in or not.
void PrintHerds() {
    // Nine fields under six headings: the address lines at 167 and 323 fall under "Breeder
    // Particulars" because they share its 2021, and the post code sits on the second address line.
    ListDesign design = oneLine("PrintHerds", "List of Herds", "ZTH10", "H10:HERDCODE",
                                {{52, kHeadings, "Code"},
                                 {354, kHeadings, "Description"},
                                 {2021, kHeadings, "Breeder Particulars"},
                                 {4250, kHeadings, "Breeder #"},
                                 {4885, kHeadings, "PT Area"},
                                 {5375, kHeadings, "Herd Prefix"}},
                                {{52, 0, "H10:HERDCODE", "s2"},
                                 {354, 0, "H10:DESCRIPTION", "s25"},
                                 {2021, 0, "H10:BREEDERNAME", "s40"},
                                 {4250, 0, "H10:BREEDERNUMBER", "s10"},
                                 {4990, 0, "H10:OFFICIALTESTAREA", "s4"},
                                 {5375, 0, "H10:HERDPREFIX", "s25"},
                                 {2021, 167, "H10:ADD1", "s25"},
                                 {2021, 323, "H10:ADD2", "s25"},
                                 {3688, 323, "H10:POSTCODE", "s4"}});
    // The height has to take in the last text line at 323 and the rule at 542, leaving 31 below
    // the rule. Adding a line means moving the rule and raising the height together.
    design.detailHeight = 573;
    design.rules = {{542}};
    printList(design);
}

// Both columns start level with their headings, so the field positions repeat the heading
// positions.
void PrintColours() {
    printList(oneLine("PrintColours", "List of Colours", "ZTC50", "C50:COLOURCODE",
                      {{31, kHeadings, "Code"}, {438, kHeadings, "Description"}},
                      {{31, 0, "C50:COLOURCODE", "s3"}, {438, 0, "C50:DESCRIPTION", "s25"}}, true));
}

// The two-character code stands 11 in from its heading; the description is level with its own.
void PrintPatterns() {
    printList(oneLine("PrintPatterns", "List of Patterns", "ZTC51", "C51:PATTERNCODE",
                      {{31, kHeadings, "Code"}, {438, kHeadings, "Description"}},
                      {{42, 0, "C51:PATTERNCODE", "s2"}, {438, 0, "C51:DESCRIPTION", "s25"}}));
}

// The official code begins 156 right of its heading, at 2802 against 2646, which places four
// characters under the wider words.
void PrintLeftHerdReasons() {
    printList(oneLine("PrintLeftHerdReasons", "List of Left Herd Reasons", "ZTL10", "L10:LEFTHERDCODE",
                      {{31, kHeadings, "Code"}, {510, kHeadings, "Description"}, {2646, kHeadings, "Official Code"}},
                      {{52, 0, "L10:LEFTHERDCODE", "s4"},
                       {510, 0, "L10:LEFTHERDDESCRIPTION", "s25"},
                       {2802, 0, "L10:OFFICIALCODE", "s4"}},
                      true));
}

// In the order of the phase number, which is not printed.
void PrintPhaseClasses() {
    // The phase number appears solely as the order argument, so removing it would change the
    // sequence, not a column. "Min Days" and "Max Days" come from YOUNGESTDAYSAGE and
    // OLDESTDAYSAGE, the age limits around MEASUREDAYS.
    printList(oneLine("PrintPhaseClasses", "List of Performance Testing Phases", "ZKS40", "CS40:PHASENUMBER",
                      {{31, kHeadings, "Phase Description"},
                       {1813, kHeadings, "Days Age"},
                       {2750, kHeadings, "Min Days"},
                       {3563, kHeadings, "Max Days"}},
                      {{42, 0, "CS40:DESCRIPTION", "s25"},
                       {2010, 0, "CS40:MEASUREDAYS", "n4"},
                       {2833, 0, "CS40:YOUNGESTDAYSAGE", "n6"},
                       {3635, 0, "CS40:OLDESTDAYSAGE", "n4"}}));
}

// The dates right-aligned; a group's description starts left of its heading.
void PrintBirthGroups() {
    // Right alignment needs a width to align within: the starting date runs from 2563 to 3213 and
    // the ending date from 3271 to 3921, so 58 stays free between them. Widening the first by more
    // than that would run it into the second.
    printList(oneLine("PrintBirthGroups", "List of Birth Groups / Calving Seasons", "ZTG10", "G10:GROUPCODE",
                      {{31, kHeadings, "Code"},
                       {438, kHeadings, "Description"},
                       {2406, kHeadings, "Starting Date"},
                       {3271, kHeadings, "Ending Date"}},
                      {{31, 0, "G10:GROUPCODE", "s3"},
                       {323, 0, "G10:GROUPDESCRIPTION", "s40"},
                       {2563, 0, "G10:STARTINGDATE", "d17", kRight, 650},
                       {3271, 0, "G10:ENDINGDATE", "d17", kRight, 650}}));
}

// The description column starts at 458 for heading and field alike, leaving room for the
// three-character code.
void PrintAilments() {
    printList(oneLine("PrintAilments", "List of Ailments", "ZTV10", "V10:AILMENTCODE",
                      {{31, kHeadings, "Code"}, {458, kHeadings, "Description"}},
                      {{31, 0, "V10:AILMENTCODE", "s3"}, {458, 0, "V10:AILMENTDESCRIPTION", "s25"}}));
}

// A zero pack size or unit cost prints empty; a zero pack cost or stock prints.
void PrintTreatments() {
    // Heading and amounts share left edge and width, so they end on the same line: pack cost at
    // 2458 + 615 = 3073, stock at 5333 + 771 = 6104. Mind the argument order: a heading gives
    // width before alignment, a field alignment before width. The "b" ending two of the pictures
    // is what blanks a zero.
    printList(oneLine("PrintTreatments", "List of Treatments", "ZTV11", "V11:TREATMENTCODE",
                      {{31, kHeadings, "Code"},
                       {417, kHeadings, "Description"},
                       {2458, kHeadings, "Pack Cost", 615, kRight},
                       {3333, kHeadings, "Pack Size", 771, kRight},
                       {4344, kHeadings, "Unit Cost", 771, kRight},
                       {5333, kHeadings, "Stock-on-Hand", 771, kRight}},
                      {{31, 0, "V11:TREATMENTCODE", "s3"},
                       {417, 0, "V11:TREATMENTDESCRIPTION", "s25"},
                       {2458, 0, "V11:PACKCOST", "n10.2", kRight, 615},
                       {3333, 0, "V11:PACKSIZE", "n13.3b", kRight, 771},
                       {4344, 0, "V11:UNITCOST", "n13.3b", kRight, 771},
                       {5333, 0, "V11:STOCKLEVEL", "n13.3", kRight, 771}}));
}

// Two rows of headings, "D A Y S" over the three day columns; each
// happening's type description from the happening types of the current
// language. "calv" prints the days after calving, as "birth" and "breed"
// print the days after birth and after breeding.
void PrintHappenings() {
    // The lower headings join edge to edge: "birth" is 4823 + 333 = 5156, where "calv" starts, and
    // 5156 + 344 = 5500, where "breed" starts. "D A Y S" is centred over 4823 to 5781, so shifting
    // a day column means shifting that heading too. The type description comes from CS06, not from
    // the list's own file, and is filled in by the prepare step below.
    ListDesign design = oneLine("PrintHappenings", "List of Happenings", "ZTV13", "V13:HAPPENINGSCODE",
                                {{31, kHeadings, "Code"},
                                 {438, kHeadings, "Description"},
                                 {2646, kHeadings, "Happening type", 2100},
                                 {4823, kHeadings, "D A Y S", 958, report::Align::Center},
                                 {4823, 927, "birth", 333},
                                 {5156, 927, "calv", 344},
                                 {5500, 927, "breed", 438},
                                 {5938, 927, "Mnt", 400},
                                 {6479, 927, "Ailment", 500}},
                                {{21, 0, "V13:HAPPENINGSCODE", "s3"},
                                 {396, 0, "V13:HAPPENINGSDESCRIPTION", "s40"},
                                 {2646, 0, "CS06:DESCRIPTION", "s40", report::Align::Left, 2150},
                                 {4844, 0, "V13:DAYSAFTERBIRTH", "n4"},
                                 {5198, 0, "V13:DAYSAFTERCALVING", "n4"},
                                 {5510, 0, "V13:DAYSAFTERBREEDING", "n4"},
                                 {5969, 0, "V13:MONTHOFYEAR", "n2"},
                                 {6583, 0, "V13:AILMENTCODE", "s3"}});
    // The second heading row at 927 needs a deeper header than a one-row list: the rule goes below
    // it at 1146, and the header ends 71 further down.
    design.headerHeight = 1217;
    design.lowerRule = 1146;
    design.detailHeight = 158;
    dict::FileRelateClass& types = dict::Relate::ZKS06();
    // Opened before printing because the prepare step reads this file for each happening, and
    // closed only after printList has returned.
    types.Open();
    // Looks up the type of the happening now in the V13 buffer and leaves the result in the CS06
    // buffer, from which the description column prints.
    design.prepare = [] {
        // Clearing comes first: it wipes the previous happening's description, which would
        // otherwise print again for a type not on file, and done later it would wipe the key value
        // set next.
        dict::Access::ZKS06().ClearBuffer();
        dict::CS06().HAPPENINGSTYPE = dict::V13().HAPPENINGSTYPE;
        // Finds the record by the key value just put in the buffer, so that assignment must come
        // before this call.
        shared::fetchBy(dict::Access::ZKS06(), "CS06:HAPPENINGSTYPEKEY");
    };
    printList(design);
    types.Close();
}

// Same columns as the plain code and description lists, with the code at the heading's own left
// edge.
void PrintVetClasses() {
    printList(oneLine("PrintVetClasses", "List of Veterinary Classes", "ZTV15", "V15:CLASSCODE",
                      {{31, kHeadings, "Code"}, {438, kHeadings, "Description"}},
                      {{31, 0, "V15:CLASSCODE", "s2"}, {438, 0, "V15:DESCRIPTION", "s25"}}, true));
}

// The "Fatal" column has no field in the table: prepare works out the word and the column's
// function hands it over.
void PrintUserMarks() {
    // Both functions hold a reference to this string, so it is declared ahead of the design and
    // stays alive until printing is done.
    std::string isFatal;  // LOC:ISFATAL
    ListDesign design =
        oneLine("PrintUserMarks", "List of User Marks", "ZTU10", "U10:USERMARK",
                {{31, kHeadings, "Code"}, {458, kHeadings, "Description"}, {2917, kHeadings, "Fatal"}},
                {{52, 0, "U10:USERMARK", "s2"},
                 {458, 0, "U10:DESCRIPTION", "s40"},
                 {2917, 0, "LOC:ISFATAL", "s10", report::Align::Left, 0, [&isFatal] { return report::Value{isFatal}; }}});
    // Sets the word afresh for every record, so no mark inherits the answer of the one before. Any
    // value but zero counts as fatal; language number 2 gives "Ja" or "Nee", any other number
    // "Yes" or "No".
    design.prepare = [&isFatal] {
        const bool afrikaans = shared::GLO().LANGUAGENO == 2;
        if (dict::U10().THISISFATAL != 0)
            isFatal = afrikaans ? "Ja" : "Yes";
        else
            isFatal = afrikaans ? "Nee" : "No";
    };
    printList(design);
}

// The staff code stands 11 in from its heading, the name level with its own.
void PrintStaff() {
    printList(oneLine("PrintStaff", "List of Staff", "ZTS20", "S20:STAFFCODE",
                      {{31, kHeadings, "Code"}, {479, kHeadings, "Name"}},
                      {{42, 0, "S20:STAFFCODE", "s4"}, {479, 0, "S20:NAME", "s40"}}));
}

// Each client a block of three lines and a rule, filled in or not.
void PrintClients() {
    // One heading serves several lines: under "Name, Address" come the name at 0, the first
    // address line at 177, and the second at 365 with the post code beside it; the fax number
    // prints below the telephone. The e-mail field may hold 64 characters but is given a width of
    // 2340, from 4656 to 6996.
    ListDesign design = oneLine("PrintClients", "List of Clients", "ZTC30", "C30:CLIENTCODE",
                                {{31, kHeadings, "Code"},
                                 {458, kHeadings, "Name, Address"},
                                 {3073, kHeadings, "Telephone, Fax"},
                                 {4656, kHeadings, "E-Mail"}},
                                {{42, 0, "C30:CLIENTCODE", "s4"},
                                 {438, 0, "C30:NAME", "s40"},
                                 {3073, 0, "C30:TELEPHONE", "s15"},
                                 {4656, 0, "C30:EMAIL", "s64", report::Align::Left, 2340},
                                 {438, 177, "C30:ADD1", "s25"},
                                 {3073, 177, "C30:FAX", "s15"},
                                 {438, 365, "C30:ADD2", "s25"},
                                 {2115, 365, "C30:POSTCODE", "s4"}});
    // Covers the last line at 365 and the rule at 563, with 52 left before the next client. These
    // values belong to this block's line spacing and differ from those of the herd list.
    design.detailHeight = 615;
    design.rules = {{563}};
    printList(design);
}

}  // namespace vlk03
