/*
 * Declares the column layout of each Ve3 dBase table and turns the layouts into source tables
 * placed in a folder. Short layouts are plain lists; those with a shared part or repeated column
 * groups are put together by functions. One list of designs pairs each layout with a prefix and a
 * file stem, and both public functions read from it, so a table's position there is its identity.
 * The designs are built on first use and then kept for the life of the program, since they refer
 * to the layouts and to generated names instead of owning them.
 */
#include "legacy/rhcon/Ve3Sources.h"

#include <string>

namespace rhcon {
namespace {

using legacy::SourceColumn;
using Columns = std::vector<SourceColumn>;

// Names made up at run time (the repeated groups) need storage that lives as
// long as the declarations.
std::string_view keep(std::string name) {
    // Each string has its own heap allocation because the returned views point into it. When the
    // vector grows, only the pointers move; with plain std::string elements a short name such as
    // "A100M1" could lie inside the moved object and leave its view dangling. Nothing is ever
    // removed, so each call adds for good; the callers run once, while designs() sets up its
    // statics.
    static std::vector<std::unique_ptr<std::string>> names;
    names.push_back(std::make_unique<std::string>(std::move(name)));
    return *names.back();
}

// An entry gives name, dBase type, width and, where there are any, decimals. A 'D' field is eight
// characters, year, month and day as digits; an 'N' field is a number written as text. DAEINT and
// GDTGDT are wider here (4 and 6) than the columns of the same names in data() (3 and 4), so the
// two declarations can't be shared.
const Columns gdt = {{"IDNR", 'C', 12}, {"DATUM1", 'D', 8},  {"MASSA1", 'N', 4}, {"DATUM2", 'D', 8}, {"MASSA2", 'N', 4},
                     {"DAEINT", 'N', 4}, {"TOENAM", 'N', 4}, {"GDTGDT", 'N', 6}, {"INDEKS", 'N', 4}};

// Ve3Conversion's column helpers take a column by its name, so the spelling here has to match what
// the passes ask for. RASKOD is 3 wide, as in rass(), so a code from one fits the other.
const Columns waar = {
    {"GENAAM", 'C', 40}, {"ADRES1", 'C', 40}, {"ADRES2", 'C', 40}, {"ADRES3", 'C', 40}, {"POSKOD", 'C', 4},
    {"DATUML", 'D', 8},  {"DATUMB", 'D', 8},  {"DATADR", 'C', 30}, {"NORLET", 'C', 3},  {"NORAGT", 'C', 3},
    {"NORGLE", 'C', 3},  {"NORGAG", 'C', 3},  {"NORBOR", 'C', 3},  {"MENLET", 'C', 3},  {"MENAGT", 'C', 3},
    {"MENBLE", 'C', 3},  {"MENBAG", 'C', 3},  {"MENSHA", 'C', 3},  {"HEDLET", 'C', 3},  {"HEDAGT", 'C', 3},
    {"BOTLET", 'C', 3},  {"BOTAGT", 'C', 3},  {"HELLET", 'C', 3},  {"HELAGT", 'C', 3},  {"PRNORM", 'C', 80},
    {"PRCOND", 'C', 80}, {"PRLENG", 'N', 3},  {"KUDVVO", 'C', 20}, {"KUDKKL", 'C', 4},  {"PRELID", 'C', 10},
    {"STREEK", 'C', 30}, {"JAARLE", 'C', 2},  {"KALFBN", 'C', 4},  {"KALFBE", 'N', 4},  {"KALFBL", 'N', 4},
    {"VELDED", 'C', 59}, {"OUDMAA", 'C', 2},  {"RASKOD", 'C', 3},  {"LANTYP", 'C', 1},  {"VOLGID", 'C', 12},
    {"DRYFLE", 'C', 2},  {"AGTLET", 'C', 3},  {"AGTAGT", 'C', 3},  {"AGTCHR", 'C', 1},  {"PRCODE", 'N', 3},
    {"PRPRNL", 'N', 3},  {"PRWIDT", 'N', 3},  {"PRLPTP", 'N', 3},  {"PRLINE", 'N', 3},  {"IDFORM", 'C', 1},
    {"DAYDIA", 'N', 3},  {"DAYACT", 'N', 3},  {"ISOCOU", 'C', 3},  {"MAILTA", 'C', 60}, {"IDMASK", 'C', 12},
    {"PRTYPE", 'C', 6},  {"PRCLIN", 'N', 3},  {"PRCPRL", 'N', 3},  {"PRCPAL", 'N', 3},  {"PRCWID", 'N', 3},
    {"PRINIT", 'C', 80}, {"SCPORT", 'N', 1},  {"SCBAUD", 'N', 5},  {"SCPARI", 'C', 1},  {"SCBITS", 'N', 1},
    {"SCSTOP", 'N', 1},  {"PR8LPI", 'C', 80}, {"PR6LPI", 'C', 80}};

// IDNR is 12 characters in every layout that has it; a change of width in one would make the same
// number differ between tables.
const Columns weeg = {{"IDNR", 'C', 12}, {"WEEGDATUM", 'D', 8}, {"MASSA", 'N', 4}};
// BESK is 60 wide here against 20 in the other layouts with that name, and KODE is 2 wide against
// 4 or 6.
const Columns codeTable = {{"KODE", 'C', 2}, {"BESK", 'C', 60}, {"AANT", 'N', 4}};  // WID and MERK

// Used as it stands for TABE and, behind a date, for VEEG, so an edit here changes both tables.
// The width of a dBase number counts the point and the decimals: 10 with 2 decimals leaves seven
// places before the point, up to 9999999.99, and a minus sign takes one of them.
const Columns stockValues = {{"BESKRY", 'C', 20}, {"GESLAG", 'C', 1},  {"VANOUD", 'N', 4},     {"WAAR01", 'N', 10, 2},
                             {"WAAR02", 'N', 10, 2}, {"WAAR03", 'N', 10, 2}, {"AANTAL", 'N', 6}, {"GENENI", 'N', 4},
                             {"GENEF0", 'N', 4},  {"GENEF1", 'N', 4},  {"GENEF2", 'N', 4},     {"GENEF3", 'N', 4},
                             {"GENEF4", 'N', 4},  {"GENEF5", 'N', 4},  {"GENESP", 'N', 4}};

// Puts DATUMM in front of the 15 shared columns, which gives 16 in all.
Columns veeg() {
    Columns c = {{"DATUMM", 'D', 8}};
    c.insert(c.end(), stockValues.begin(), stockValues.end());
    return c;
}

// KOSTE, 8 wide with 2 decimals, reaches 99999.99. DOSIS has no decimals, so its declaration
// covers whole numbers only.
const Columns veea = {{"IDNR", 'C', 12}, {"DATUM", 'D', 8},     {"SIEKTE", 'C', 4}, {"BEHAND", 'C', 4},
                      {"DOSIS", 'N', 4}, {"KOSTE", 'N', 8, 2}, {"ARTS", 'C', 1},   {"TIPE", 'C', 1}};

const Columns teeg = {{"KODE", 'C', 6},   {"BESK", 'C', 20},  {"AANDEK", 'N', 4}, {"AANKOE", 'N', 4}, {"AANDRA", 'N', 4},
                      {"AANGEB", 'N', 4}, {"AANNAT", 'N', 4}, {"AANKII", 'N', 4}, {"AANINO", 'N', 4}, {"AANSPE", 'N', 4},
                      {"AANWAA", 'N', 4}, {"PERDRA", 'N', 3}, {"PERGEB", 'N', 3}, {"PERNAT", 'N', 3}, {"PERKII", 'N', 3},
                      {"PERINO", 'N', 3}, {"PERSPE", 'N', 3}, {"PERSPG", 'N', 3}, {"MERKKK", 'C', 1}};

const Columns siek = {{"KODE", 'C', 4}, {"BESK", 'C', 20}, {"VOOR", 'N', 4}};

Columns rass() {
    Columns c = {{"RASKOD", 'C', 3}, {"RASNAA", 'C', 20}, {"GEBMA1", 'N', 2}, {"GEBMA2", 'N', 2}, {"GEBMA3", 'N', 2},
                 {"GEBGA1", 'N', 3}, {"GEBGA2", 'N', 3}, {"GEBGA3", 'N', 3}, {"BREEKK", 'C', 1}, {"KALFST", 'C', 2},
                 {"KALFGE", 'C', 2}, {"IDENTI", 'C', 4}, {"SUBAFD", 'C', 2}, {"TIPIES", 'C', 2}};
    // Generates 4 x 8 x 2 = 64 columns, with the sex changing fastest: A100M1, A100V1, A100M2 and
    // so on to A540V8. The nesting sets the column order, so swapping the loops would reorder the
    // layout.
    for (const char* age : {"100", "205", "365", "540"})
        for (int digit = 1; digit <= 8; ++digit)
            for (const char* sex : {"M", "V"})
                c.push_back({keep(std::string("A") + age + sex + std::to_string(digit)), 'N', 2});
    const Columns rest = {{"OUDEER", 'N', 3},  {"RUSTYD", 'N', 3},  {"NORDRA", 'N', 3},  {"MINDRA", 'N', 3},
                          {"MAKDRA", 'N', 3},  {"SIKLUS", 'N', 3},  {"DAEDRA", 'N', 3},  {"HEADBN", 'C', 70},
                          {"HEADCL", 'C', 70}, {"HEADIL", 'C', 70}, {"HEADTL", 'C', 70}, {"HEADDL", 'C', 70},
                          {"DRATIP", 'C', 1},  {"ISOCOD", 'C', 3},  {"ASKCOM", 'C', 1}};
    c.insert(c.end(), rest.begin(), rest.end());
    return c;
}

// VERWAG is spelled without the final T that the similar column VERWAGT has in dekk; the two names
// are not interchangeable.
const Columns preg = {{"IDNR", 'C', 12}, {"VERWAG", 'D', 8}, {"VERTKP", 'N', 4}};
const Columns note = {{"IDNR", 'C', 12}, {"NOTE", 'C', 6}};
const Columns inen = {{"KODE", 'C', 4}, {"BESK", 'C', 20}, {"TIPE", 'C', 1}, {"TBES", 'C', 20}, {"TYDP", 'N', 4},
                      {"GESL", 'C', 1}, {"MERK", 'C', 1},  {"AANT", 'N', 4}, {"COMP", 'C', 1}};

const Columns dekk = {{"IDMOER", 'C', 12},   {"IDVAAR", 'C', 12},  {"VAARKODE", 'C', 1}, {"DATUMIN", 'D', 8},
                      {"DATUMUIT", 'D', 8},  {"TEELGROEP", 'C', 6}, {"DRAGTIG", 'C', 1}, {"GEKALF", 'C', 1},
                      {"IDNR", 'C', 12},     {"INSEM", 'C', 2},    {"DONOR", 'C', 12},   {"OPMERK", 'C', 20},
                      {"DRADAG", 'N', 4},    {"DRAWEE", 'N', 4, 1}, {"DRAMAA", 'N', 4, 1}, {"VERWAGT", 'D', 8},
                      {"KALWER", 'N', 4},    {"SPEENN", 'N', 4},   {"WAARIS", 'N', 4},   {"GEBDAT", 'D', 8},
                      {"DRAGWE", 'N', 4, 1}, {"DRAGDA", 'D', 8},   {"GEDRA", 'N', 3},    {"REMARK", 'C', 60}};

// Joins 41 leading columns, the 36 generated phase columns and the remaining ones, in that order.
// Names stay within the ten characters a dBase field name can have; several, such as VOEROMSETI,
// use all ten.
Columns data() {
    Columns c = {{"IDNR", 'C', 12},      {"REKNR", 'C', 10},      {"KALFBNR", 'C', 8},    {"IDNAAM", 'C', 35},
                 {"IDVAAR", 'C', 12},    {"IDMOER", 'C', 12},     {"BLOEDLYN", 'C', 2},   {"GESLAG", 'C', 1},
                 {"GENERASIE", 'C', 2},  {"GEBDATUM", 'D', 8},    {"GEBMASSA", 'N', 2},   {"IDATUM", 'D', 8},
                 {"MOUDERDOM", 'N', 3},  {"VAARKODE", 'C', 1},    {"GEBSTAT", 'C', 1},    {"TWEELING", 'C', 1},
                 {"BLOEDNR", 'C', 10},   {"KALFSTAT", 'C', 2},    {"KALFGEM", 'C', 2},    {"KALFINTERV", 'N', 4},
                 {"LKALFDATUM", 'D', 8}, {"KALFAANTAL", 'N', 3},  {"MAMOERGEB", 'N', 3},  {"MAMOERSPE", 'N', 3},
                 {"MPRESIND", 'N', 3},   {"GEMKALFIN", 'N', 4},   {"GEMSPEENA", 'N', 3},  {"GEMSPEENI", 'N', 3},
                 {"OUDEKALF", 'N', 2},   {"MWPROD", 'N', 3},      {"PRODPJ", 'N', 3},     {"GEBMASV", 'N', 4, 1},
                 {"GEMDIND", 'N', 3},    {"GEMGMV", 'N', 4, 1},   {"GEMRET", 'N', 3},     {"GEKEUR", 'C', 1},
                 {"OPMERKING1", 'C', 14}, {"OPMERKING2", 'C', 14}, {"UITKREDE", 'C', 2},  {"UITKDATUM", 'D', 8},
                 {"INDEKSKODE", 'C', 6}};
    // Has no member for decimals, so the phase columns are declared without any; one that needed
    // them would need a further member here and in the push_back below.
    struct Kind {
        const char* name;
        char kind;
        int width;
    };
    static constexpr Kind phase[] = {{"KOD", 'C', 2}, {"DAT", 'D', 8}, {"MAS", 'N', 3}, {"AAN", 'N', 3}, {"PLE", 'N', 3},
                                     {"OUD", 'N', 3}, {"GMA", 'N', 3}, {"GDO", 'N', 4}, {"IND", 'N', 3}};
    // The age is the outer loop, so the nine columns of one age stay together: KOD100, DAT100 to
    // IND100, then KOD205, ending with IND540.
    for (const char* age : {"100", "205", "365", "540"})
        for (const Kind& k : phase) c.push_back({keep(std::string(k.name) + age), k.kind, k.width});
    // Some names here also end in an age but don't cover all four: FRA and LEN lack 100, SKR has
    // only 365 and 540, and GEM lacks 205. They are therefore written out and not generated.
    // ANALDATE is declared as text, unlike the 'D' columns.
    const Columns rest = {
        {"TOGGLE1", 'C', 2},    {"TOGGLE2", 'C', 1},     {"FASEKODE", 'C', 6},   {"BEGDATUM", 'D', 8},
        {"VORDATUM", 'D', 8},   {"BEGMASSA", 'N', 3},    {"VORMASSA", 'N', 3},   {"VOEROMSET", 'N', 8, 3},
        {"VOEROMSETI", 'N', 3}, {"MATESKOUER", 'N', 4},  {"MATELENGTE", 'N', 4}, {"MASSKV", 'N', 3, 1},
        {"MASLLV", 'N', 3, 1},  {"VELDIKTE", 'N', 4, 1}, {"MATESKROT", 'N', 3},  {"NIEREG", 'C', 1},
        {"IDENT", 'C', 4},      {"SUBAFD", 'C', 2},      {"TIPIES", 'C', 2},     {"PYPB", 'N', 4, 1},
        {"FRA205", 'N', 4, 2},  {"FRA365", 'N', 4, 2},   {"FRA540", 'N', 4, 2},  {"LEN205", 'N', 3},
        {"LEN365", 'N', 3},     {"LEN540", 'N', 3},      {"SKR365", 'N', 3},     {"SKR540", 'N', 3},
        {"LKALFN", 'C', 12},    {"GEM100", 'N', 3},      {"GEM365", 'N', 3},     {"GEM540", 'N', 3},
        {"SPEPER", 'N', 3},     {"GEGDTI", 'N', 3},      {"DEKDAT", 'D', 8},     {"TIPEDE", 'C', 1},
        {"DRAGDA", 'D', 8},     {"DRAGTI", 'C', 1},      {"RETENS", 'N', 3},     {"DATAAN", 'D', 8},
        {"TEELGROEP", 'C', 6},  {"BULID", 'C', 12},      {"SKENKER", 'C', 12},   {"DRAER", 'C', 12},
        {"EMBRKALF", 'N', 3},   {"SIMDEKS", 'N', 3},     {"GEMGEBMAS", 'N', 2},  {"KALWINGS", 'N', 2},
        {"AANDAT", 'D', 8},     {"AANMAS", 'N', 3},      {"EINDAT", 'D', 8},     {"EINMAS", 'N', 3},
        {"DAEINT", 'N', 3},     {"TYDGEN", 'N', 3},      {"RANGOR", 'N', 3},     {"GDTGDT", 'N', 4},
        {"GDTIND", 'N', 3},     {"GDOGDO", 'N', 4},      {"GDOIND", 'N', 3},     {"HOOLEN", 'N', 4, 2},
        {"REDEUI", 'C', 14},    {"GEKSKR", 'N', 3},      {"GEKHOO", 'N', 4},     {"GEKLEN", 'N', 4},
        {"GEKVEL", 'N', 5, 1},  {"DRAGWE", 'N', 4, 1},   {"OUDLKALF", 'N', 3},   {"GEMSMV", 'N', 4, 1},
        {"GEGDOI", 'N', 3},     {"OOGPIG", 'N', 3},      {"DIVERS", 'C', 6},     {"KUDDEK", 'C', 4},
        {"JAARLE", 'C', 2},     {"VOLGNO", 'C', 4},      {"KEURDA", 'D', 8},     {"KLEIBER", 'N', 8, 3},
        {"KLEIBERI", 'N', 3},   {"SKAALID", 'C', 6},     {"DAELAA", 'N', 4},     {"SEMENC", 'C', 12},
        {"SEMENS", 'N', 6, 1},  {"BIRDIR", 'N', 7, 2},   {"BIRMAT", 'N', 7, 2},  {"BIRACC", 'N', 3},
        {"WEADIR", 'N', 7, 2},  {"WEAMAT", 'N', 7, 2},   {"WEACOM", 'N', 7, 2},  {"WEAACC", 'N', 3},
        {"YEADIR", 'N', 7, 2},  {"YEAACC", 'N', 3},      {"M18DIR", 'N', 7, 2},  {"M18ACC", 'N', 3},
        {"ADGDIR", 'N', 7, 2},  {"ADGACC", 'N', 3},      {"KLEDIR", 'N', 7, 2},  {"KLEACC", 'N', 3},
        {"SCRDIR", 'N', 7, 2},  {"SCRACC", 'N', 3},      {"COMPOS", 'N', 3},     {"IBCOEF", 'N', 6, 2},
        {"MICHIP", 'C', 12},    {"SPNSPNIND", 'N', 4},   {"KLFSPNIND", 'N', 4},  {"SPNMASVHD", 'N', 4, 1},
        {"GESTATION", 'N', 3},  {"AVGGESTAT", 'N', 3},   {"ANALDATE", 'C', 8},   {"KALFNO", 'N', 2},
        {"MOEROU", 'N', 3}};
    c.insert(c.end(), rest.begin(), rest.end());
    return c;
}

// PRYS and PDOS, 7 wide with 2 decimals, reach 9999.99, while TDOS and STOC use the same width for
// whole numbers up to 9999999.
const Columns beha = {{"KODE", 'C', 4},    {"BESK", 'C', 20},    {"PAKK", 'N', 4},  {"PRYS", 'N', 7, 2},
                      {"PDOS", 'N', 7, 2}, {"TDOS", 'N', 7},     {"STOC", 'N', 7},  {"METH", 'C', 30}};

// Holds its columns by reference, so a list named here must outlive the design.
struct TableDesign {
    const char* prefix;
    const char* stem;
    const Columns& columns;
};
const std::vector<TableDesign>& designs() {
    // The built layouts need names of their own: a temporary written straight into the list below
    // would be gone once the list was made, leaving its reference dangling. They also have to be
    // declared before that list.
    static const Columns veegColumns = veeg(), rassColumns = rass(), dataColumns = data();
    // Row order must follow Ve3Table, whose values index this list: GDT is 0, NOTE 11 and BEHA 16.
    // A row inserted in the middle shifts all later ones unless the enum changes with it. Stems
    // can mislead: "Weeg" belongs to GDT, while WEEG has "Ve3Weeg".
    static const std::vector<TableDesign> tables = {
        {"GDT", "Weeg", gdt},           {"WAAR", "StdWaar", waar},      {"WEEG", "Ve3Weeg", weeg},
        {"WID", "Ve3Waar", codeTable},  {"VEEG", "Ve3Veeg", veegColumns}, {"VEEA", "Ve3Veea", veea},
        {"TEEG", "Ve3Teeg", teeg},      {"TABE", "Ve3Tabe", stockValues}, {"SIEK", "Ve3Siek", siek},
        {"RASS", "Ve3Rass", rassColumns}, {"PREG", "Ve3Preg", preg},    {"NOTE", "", note},
        {"MERK", "Ve3Merk", codeTable}, {"INEN", "Ve3Inen", inen},      {"DEKK", "Ve3Dekk", dekk},
        {"DATA", "Ve3Data", dataColumns}, {"BEHA", "Ve3Beha", beha}};
    return tables;
}

}  // namespace

// Gives an empty view for NOTE. The index is not checked, so `table` must be a real table's value;
// the view points at a string literal and stays valid.
std::string_view ve3Stem(Ve3Table table) {
    return designs()[table].stem;
}

// Returns a fresh set on each call, owned by the caller, in the order of designs(), so the result
// can be indexed by Ve3Table as Ve3Conversion does. NOTE gets an entry too, which keeps the later
// positions right.
std::vector<std::unique_ptr<legacy::SourceTable>> ve3Sources(std::string_view fzFolder, bool create,
                                                             rt::ErrorClass* errors) {
    std::vector<std::unique_ptr<legacy::SourceTable>> tables;
    for (const TableDesign& d : designs()) {
        // The table is named by its stem; NOTE, which has none, by its prefix and never opened.
        const std::string label = *d.stem ? d.stem : d.prefix;
        tables.push_back(std::make_unique<legacy::SourceTable>(label, d.prefix, d.columns));
        // Folder, `create` and `errors` are passed on unchanged to every table, so one `errors`
        // object, when given, serves the whole set.
        tables.back()->place(fzFolder, create, errors);
    }
    return tables;
}

}  // namespace rhcon
