/*
 * Describes a fixed set of dBase tables column by column and turns the descriptions into placed
 * SourceTable objects. The column arrays feed one design table, whose rows join a label and a
 * prefix to a span of columns. tarnHoltSources() walks those rows to build and place the tables,
 * while missingTarnHoltTables() walks the same rows and only tests whether the files exist. Both
 * therefore answer in the order of the design table, and a row added there reaches both.
 */
#include "legacy/legconv/TarnHoltSources.h"

#include <filesystem>

#include "platform/runtime/Path.h"
#include "platform/storage/PathLookup.h"

namespace legconv {
namespace {

using legacy::SourceColumn;

// An entry gives a column's name, type and width in characters: 'C' is text and 'N' a number, so
// {"KUDDEKENM", 'C', 5} is a text of five characters. Names keep to ten characters, the limit for
// a dBase column name.
constexpr SourceColumn herds[] = {
    {"LIDNOMMER", 'C', 10}, {"VOORVOEG", 'C', 15}, {"KUDDEKENM", 'C', 5}, {"NOMMASKER", 'C', 8}};

// Many of these names return in calvings with another width, so neither list can stand in for the
// other: GESLAG has two digits here and one there, GEBKMASSA three here and two there.
constexpr SourceColumn animals[] = {
    {"REKNOMMER", 'N', 6},  {"IDNOMMER", 'C', 8},   {"NAAM", 'C', 25},      {"GEBDATUM", 'C', 8},
    {"RAS", 'N', 1},        {"GESLAG", 'N', 2},     {"GEBGROEP", 'N', 2},   {"KALWERS", 'N', 1},
    {"BEKOMSTS", 'N', 1},   {"UITKUDDE", 'N', 1},   {"VAARID", 'C', 8},     {"MOERID", 'C', 8},
    {"GEBKMASSA", 'N', 3},  {"GEBMMASSA", 'N', 4},  {"SPNMMASSA", 'N', 4},  {"KALFNOMMER", 'N', 3},
    {"VSPDATUM", 'C', 8},   {"VSPMASSA", 'N', 3},   {"VSPINDEKS", 'N', 3},  {"SPNDATUM", 'C', 8},
    {"SPNKMASSA", 'N', 3},  {"SPNINDEKS", 'N', 3},  {"JAARDATUM", 'C', 8},  {"JAARMASSA", 'N', 4},
    {"JAARINDEKS", 'N', 3}, {"MD18DATUM", 'C', 8},  {"MD18MASSA", 'N', 4},  {"MD18INDEKS", 'N', 3},
    {"KEURKODE", 'N', 2},   {"PTS", 'C', 3},        {"AANTALKALW", 'N', 3}, {"KALFREKBEG", 'N', 5},
    {"KALFREKEND", 'N', 5}, {"STOETREK", 'N', 5},   {"GEBREKBEG", 'N', 5},  {"GEBREKEND", 'N', 5},
    {"VSPINDKODE", 'N', 2}, {"SPNINDKODE", 'N', 2}, {"JAARINDKOD", 'N', 2}, {"MD18INDKOD", 'N', 2},
    {"MOERGEBDAT", 'C', 8}, {"BLOEDLYN", 'C', 4},   {"KALFBOEKNO", 'C', 6}, {"OWNER", 'C', 10},
    {"BREEDER", 'C', 10},   {"HDM", 'C', 4},        {"YEARLETTER", 'N', 4}, {"SEQNUMBER", 'N', 4},
    {"NEWIDNUMB", 'C', 14}};

constexpr SourceColumn calvings[] = {
    {"REKNOMMER", 'N', 6},  {"IDNOMMER", 'C', 8},   {"GEBDATUM", 'C', 8},   {"GESLAG", 'N', 1},
    {"VAARID", 'C', 8},     {"MOERID", 'C', 8},     {"KALWERS", 'N', 1},    {"BEKOMSTS", 'N', 1},
    {"GEBKMASSA", 'N', 2},  {"GEBMMASSA", 'N', 3},  {"GEBSTATUS", 'N', 1},  {"GEMAKKALW", 'N', 1},
    {"ABNORMAL", 'N', 1},   {"VSPDATUM", 'C', 8},   {"VSPMASSA", 'N', 3},   {"VSPINDEKS", 'N', 3},
    {"SPNDATUM", 'C', 8},   {"SPNKMASSA", 'N', 3},  {"SPNINDEKS", 'N', 3},  {"SPNMMASSA", 'N', 3},
    {"DOELINDEKS", 'N', 3}, {"KALFREKVOL", 'N', 5}, {"KEURKODE", 'N', 2},   {"JAARDATUM", 'C', 8},
    {"JAARMASSA", 'N', 3},  {"JAARINDEKS", 'N', 3}, {"MD18DATUM", 'C', 8},  {"MD18MASSA", 'N', 3},
    {"MD18INDEKS", 'N', 3}};

// The seven columns from DEKKING1 to DEKVAARID1 come again, with the same types and widths, from
// DEKKING2 to DEKVAARID2. In a two-digit ending the first digit is the group, so DEKDATUM12 is the
// second date of group 1.
constexpr SourceColumn dams[] = {
    {"REKNOMMER", 'N', 6},  {"IDNOMMER", 'C', 8},   {"REGNOMMER", 'C', 10}, {"TGIDNOMMER", 'C', 10},
    {"KLEURKODE", 'C', 1},  {"GENERASIE", 'N', 1},  {"TOETSFASE", 'C', 1},  {"EIENSKAPPE", 'C', 20},
    {"PATVAARID", 'C', 8},  {"PATMOERID", 'C', 8},  {"MATVAARID", 'C', 8},  {"MATMOERID", 'C', 8},
    {"DEKKING1", 'N', 2},   {"DEKKODE1", 'N', 1},   {"DEKDATUM11", 'C', 8}, {"DEKMASSA11", 'N', 3},
    {"DEKDATUM12", 'C', 8}, {"DEKMASSA12", 'N', 3}, {"DEKVAARID1", 'C', 8}, {"DEKKING2", 'N', 2},
    {"DEKKODE2", 'N', 1},   {"DEKDATUM21", 'C', 8}, {"DEKMASSA21", 'N', 3}, {"DEKDATUM22", 'C', 8},
    {"DEKMASSA22", 'N', 3}, {"DEKVAARID2", 'C', 8}, {"DRAGTIGTIP", 'N', 1}, {"DRAGTIGDAT", 'C', 8},
    {"BLOEDTIPE", 'N', 6},  {"SKENKMOER", 'C', 8},  {"PATVAARVAA", 'C', 8}, {"PATVAARMOE", 'C', 8},
    {"PATMOERVAA", 'C', 8}, {"PATMOERMOE", 'C', 8}, {"MATVAARVAA", 'C', 8}, {"MATVAARMOE", 'C', 8},
    {"MATMOERVAA", 'C', 8}, {"MATMOERMOE", 'C', 8}};

constexpr SourceColumn events[] = {{"REKNOMMER", 'N', 6},   {"GEBEURTEN", 'N', 2}, {"GEBEURDAT", 'C', 8},
                                   {"IDNOMMER", 'C', 8},    {"BESKRYWING", 'C', 45}, {"BEDRAG", 'N', 8},
                                   {"VOLGEBEUR", 'N', 5}};

// Three rows of the design table share this layout, CONK1101, CONK1105 and CONK1110, so a column
// changed here changes in all three.
constexpr SourceColumn codesWithSocietyCodes[] = {
    {"KODENOMMER", 'N', 6}, {"BESKRYWING", 'C', 45}, {"PTSKODE", 'C', 3}, {"TGSKODE", 'C', 3}};
constexpr SourceColumn colours[] = {{"KODENOMMER", 'N', 6}, {"BESKRYWING", 'C', 45}, {"KODE", 'C', 3}};
constexpr SourceColumn generations[] = {
    {"KODENOMMER", 'N', 6}, {"BESKRYWING", 'C', 45}, {"PTSKODE", 'C', 3},    {"TGSKODE", 'C', 3},
    {"KLFBULGE01", 'N', 1}, {"KLFBULGE02", 'N', 1},  {"KLFBULGE03", 'N', 1}, {"KLFBULGE04", 'N', 1},
    {"KLFBULGE05", 'N', 1}, {"KLFBULGE06", 'N', 1},  {"KLFBULGE07", 'N', 1}, {"KLFBULGE08", 'N', 1},
    {"KLFBULGE09", 'N', 1}, {"KLFBULGE10", 'N', 1}};
constexpr SourceColumn traits[] = {{"EIENNOMMER", 'N', 6}, {"EIENBESK", 'C', 45}, {"EIENGEWIG", 'N', 5},
                                   {"INDNOMMER", 'N', 6},  {"INDELBESK", 'C', 45}};
constexpr SourceColumn birthGroups[] = {
    {"KODENOMMER", 'N', 6}, {"BESKRYWING", 'C', 45}, {"BEGDATUM", 'C', 8}, {"ENDDATUM", 'C', 8}};
constexpr SourceColumn plainCodes[] = {{"KODENOMMER", 'N', 6}, {"BESKRYWING", 'C', 45}};
constexpr SourceColumn correctionFactors[] = {{"KODENOMMER", 'N', 6}, {"MOEROUDMIN", 'N', 3},
                                              {"MOEROUDMAX", 'N', 3}, {"KORRFAKBUL", 'N', 3},
                                              {"KORRFAKVER", 'N', 3}};

struct TableDesign {
    const char* label;
    const char* prefix;
    // A view of one of the arrays above, not a copy; it stays valid because those arrays last as
    // long as the program.
    std::span<const SourceColumn> columns;
};
// Rows stand in the order of the TarnHoltTable enumerators, by which the result of
// tarnHoltSources() is indexed; a row moved alone would hand out another table's columns. A
// surplus row does not compile, but a row left out does, and the last entry then has a null label,
// which std::string must not be given. The prefix does not follow from the label: CONA11 has CONA,
// but CONI11 has I11.
const TableDesign designs[TarnHoltTableCount] = {
    {"CONA11", "CONA", herds},
    {"CONB11", "CONB", animals},
    {"CONE11", "CONE", calvings},
    {"CONF11", "CONF", dams},
    {"CONI11", "I11", events},
    {"CONK1101", "CON", codesWithSocietyCodes},
    {"CONK1104", "K1104", colours},
    {"CONK1105", "CON5", codesWithSocietyCodes},
    {"CONK1109", "K1109", generations},
    {"CONK1110", "K1110", codesWithSocietyCodes},
    {"CONK1112", "K1112", traits},
    {"CONK1113", "CK13", birthGroups},
    {"CONK1116", "K1116", plainCodes},
    {"CONK11CF", "CK11F", correctionFactors},
};

}  // namespace

std::vector<std::unique_ptr<legacy::SourceTable>> tarnHoltSources(std::string_view folder, bool create,
                                                                  rt::ErrorClass* errors) {
    std::vector<std::unique_ptr<legacy::SourceTable>> tables;
    for (const TableDesign& d : designs) {
        tables.push_back(std::make_unique<legacy::SourceTable>(d.label, d.prefix, d.columns));
        // How the placing went is not looked at here: the loop goes on to the next table, so the
        // vector has TarnHoltTableCount entries whatever place() puts in errors.
        tables.back()->place(folder, create, errors);
    }
    return tables;
}

std::vector<std::string> missingTarnHoltTables(std::string_view folder) {
    std::vector<std::string> missing;
    // The file sought is the label with ".dbf" added, so CONA11 gives CONA11.dbf. Only its
    // existence is tested; a file that is there but cannot be read as a table is not reported.
    for (const TableDesign& d : designs)
        if (!std::filesystem::exists(storage::lookUpPath(rt::joinPath(folder, std::string(d.label) + ".dbf"))))
            missing.emplace_back(d.label);
    return missing;
}

}  // namespace legconv
