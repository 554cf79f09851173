// RegisterDictionary: fills the table browser's run-time dictionary with every
// data file of the system and every field of its record, then sorts the files
// by label. The files' registered labels, descriptions, prefixes and drivers
// are the table below; their fields are the record layouts of the dictionary,
// so a field added to a layout is registered without a change here. A photo
// or memo beside the record is no field of it and is not registered.
#include "tablebrowser/tool/RegisterDictionary.h"

#include <string>
#include <string_view>
#include <vector>

#include "dictionary/Dictionary.h"
#include "platform/runtime/Text.h"

namespace tablebrowser {

namespace {

struct RegisteredFile {
    std::string_view label;
    std::string_view description;
    std::string_view prefix;
    std::string_view driver;
};

// Descriptions as the system has always shown them, spelling included.
constexpr RegisteredFile kFiles[] = {
    {"CbC61", "The Bull measurements link file", "C61", "TOPSPEED"},
    {"DbBirth", "BirthDates for calender", "DBB", "TOPSPEED"},
    {"DbMonth", "Month controler file for calender", "DMO", "TOPSPEED"},
    {"JwA90", "The Ascii file", "A90", "ASCII"},
    {"JwS90", "The Data Sets file", "S90", "TOPSPEED"},
    {"PZ_Ailment", "", "PZE", "ODBC"},
    {"PZ_BGCodes", "", "PZBG", "ODBC"},
    {"PZ_BreedCodes", "", "PZB", "ODBC"},
    {"PZ_ColorCodes", "", "PZCC", "ODBC"},
    {"PZ_EClass", "", "PZC", "ODBC"},
    {"PZ_EocCodes", "", "EOC", "ODBC"},
    {"PZ_Event", "", "PZV", "ODBC"},
    {"PZ_EyeCodes", "", "PZEC", "ODBC"},
    {"PZ_FeedingStatusCodes", "", "FSC", "ODBC"},
    {"PZ_HerdCodes", "", "PZHC", "ODBC"},
    {"PZ_HornCodes", "", "PZHN", "ODBC"},
    {"PZ_PattenCodes", "", "PZP", "ODBC"},
    {"PZ_Pers_list", "", "PZW", "ODBC"},
    {"PZ_RearStatusCodes", "", "RSC", "ODBC"},
    {"PZ_StatusCodes", "", "PZS", "ODBC"},
    {"PZ_Sys", "", "PZSY", "ODBC"},
    {"PZ_Treatment", "", "PZT", "ODBC"},
    {"PZ_Unreliable", "", "URB", "ODBC"},
    {"PZ_WIAcodes", "", "PZWI", "ODBC"},
    {"PZ_Weights", "", "PZWT", "ODBC"},
    {"PZ_heat", "", "PZH", "ODBC"},
    {"PZ_id", "Tarvello animals", "PZI", "ODBC"},
    {"ZkN01", "The birth notifications formats", "CN01", "TOPSPEED"},
    {"ZkS02", "The Conceived by Codes", "CS02", "TOPSPEED"},
    {"ZkS03", "The Sexes", "CS03", "TOPSPEED"},
    {"ZkS05", "The Registration classes", "CS05", "TOPSPEED"},
    {"ZkS06", "The Happenings Type file", "CS06", "TOPSPEED"},
    {"ZkS07", "The Birth remarks file", "CS07", "TOPSPEED"},
    {"ZkS08", "Birth Status file", "CS08", "TOPSPEED"},
    {"ZkS09", "The Ease of Calving file", "CS09", "TOPSPEED"},
    {"ZkS10", "The Type of Cycle File (same as Conceive", "CS10", "TOPSPEED"},
    {"ZkS13", "The Breeding Status file", "CS13", "TOPSPEED"},
    {"ZkS14", "Rear Status Codes", "CS14", "TOPSPEED"},
    {"ZkS15", "Feeding Status Codes", "CS15", "TOPSPEED"},
    {"ZkS16", "Reason for unreliable", "CS16", "TOPSPEED"},
    {"ZkS17", "Horn Status Codes", "CS17", "TOPSPEED"},
    {"ZkS21", "The Methods of Identifications", "CS21", "TOPSPEED"},
    {"ZkS40", "The Performance Testing Phases", "CS40", "TOPSPEED"},
    {"ZkS41", "The performance testing Index groups", "CS41", "TOPSPEED"},
    {"ZkS50", "The performance testing centres", "CS50", "TOPSPEED"},
    {"ZkS60", "Sales Catalogue Categories", "CS60", "TOPSPEED"},
    {"ZkS70", "Animal Classes", "CS70", "TOPSPEED"},
    {"ZkS80", "The Animal Efficiency Formuales", "CS80", "TOPSPEED"},
    {"ZtA10", "The AI Breeding File", "A10", "TOPSPEED"},
    {"ZtA11", "The planned breedings per cow", "A11", "TOPSPEED"},
    {"ZtA30", "The Attention list", "A30", "TOPSPEED"},
    {"ZtA40", "The Auctions file", "A40", "TOPSPEED"},
    {"ZtB10", "The Breeds file", "B10", "TOPSPEED"},
    {"ZtB11", "The Breed Linear Traits", "B11", "TOPSPEED"},
    {"ZtB12", "The breeds correction figures", "B12", "TOPSPEED"},
    {"ZtB15", "Breed types (Sub species)", "B15", "TOPSPEED"},
    {"ZtB16", "The Generation or Appendix sequence", "B16", "TOPSPEED"},
    {"ZtB16L", "Alias of Generations", "B16L", "TOPSPEED"},
    {"ZtB16a", "The Breed Generation Calving file", "B16a", "TOPSPEED"},
    {"ZtB17", "The Inspection reasons", "B17", "TOPSPEED"},
    {"ZtB20", "Animals selected for Cancelation", "B20", "TOPSPEED"},
    {"ZtB21", "The animals for inspection header", "B21", "TOPSPEED"},
    {"ZtB22", "The animals for inspection detail", "B22", "TOPSPEED"},
    {"ZtB90", "Blup values - Intergis", "B90", "TOPSPEED"},
    {"ZtB91", "Blup values - BreedPlan Group", "B91", "TOPSPEED"},
    {"ZtB91D", "BreedPlan Group Alias", "B91D", "TOPSPEED"},
    {"ZtB91S", "BreedPlan Group Alias", "B91S", "TOPSPEED"},
    {"ZtB92", "Blup values - BreedPlan Interim", "B92", "TOPSPEED"},
    {"ZtB92D", "BreedPlan Interim Alias", "B92D", "TOPSPEED"},
    {"ZtB92S", "BreedPlan Interim Alias", "B92S", "TOPSPEED"},
    {"ZtC10", "The Main animals file", "C10", "TOPSPEED"},
    {"ZtC10A", "The lookup alias, Donator Rela", "C10A", "TOPSPEED"},
    {"ZtC10AI", "The Breeding AI Sire Alias (Query)", "C10AI", "TOPSPEED"},
    {"ZtC10CV", "The calves Alias from C16 (Query)", "C10CV", "TOPSPEED"},
    {"ZtC10CVS", "The Calving record alias for Sire (Query)", "C10CVS", "TOPSPEED"},
    {"ZtC10Dam", "Dam Alias for queries", "C10Dam", "TOPSPEED"},
    {"ZtC10MD", "The Maternal Dam Alias", "C10MD", "TOPSPEED"},
    {"ZtC10MS", "The Maternal Sire Alias", "C10MS", "TOPSPEED"},
    {"ZtC10S", "The Sires Alias", "C10S", "TOPSPEED"},
    {"ZtC10SP", "The Planned Breeding Alias (Query)", "C10SP", "TOPSPEED"},
    {"ZtC11", "The animals progeny averages", "C11", "TOPSPEED"},
    {"ZtC12", "The animal Efficiency Indexes", "C12", "TOPSPEED"},
    {"ZtC13", "The Managemet notes for each animal", "C13", "TOPSPEED"},
    {"ZtC15", "The Calvings Header & Production File", "C15", "TOPSPEED"},
    {"ZtC16", "The Calvings Detail records", "C16", "TOPSPEED"},
    {"ZtC20", "The countries file for Sires", "C20", "TOPSPEED"},
    {"ZtC30", "The Clients sold animals to database", "C30", "TOPSPEED"},
    {"ZtC40", "The Animal Classifications", "C40", "TOPSPEED"},
    {"ZtC41", "The Classifications detail", "C41", "TOPSPEED"},
    {"ZtC50", "The Color markings", "C50", "TOPSPEED"},
    {"ZtC51", "The Patterns file", "C51", "TOPSPEED"},
    {"ZtC60", "The Bull measurements file", "C60", "TOPSPEED"},
    {"ZtC90", "The Historical animals", "C90", "TOPSPEED"},
    {"ZtE10", "The Sire Evaluation groups", "E10", "TOPSPEED"},
    {"ZtE11", "The list of bulls to evaluate in the gro", "E11", "TOPSPEED"},
    {"ZtE20", "The Eye markings", "E20", "TOPSPEED"},
    {"ZtF055", "Fotos", "F55", "TOPSPEED"},
    {"ZtG10", "The Calving Season or Birth groups", "G10", "TOPSPEED"},
    {"ZtG11", "The Breeding Groups", "G11", "TOPSPEED"},
    {"ZtH10", "The Herds file", "H10", "TOPSPEED"},
    {"ZtH20", "The Horn markings", "H20", "TOPSPEED"},
    {"ZtL10", "Left Herd reasons", "L10", "TOPSPEED"},
    {"ZtM10", "The animal mass recordings", "M10", "TOPSPEED"},
    {"ZtP10", "Each animals performance testing data", "P10", "TOPSPEED"},
    {"ZtP10CV", "The calves performance (Query)", "P10CV", "TOPSPEED"},
    {"ZtP10CVS", "The Calf's sire Performance (Query)", "P10CVS", "TOPSPEED"},
    {"ZtP10Dam", "The Dams performance testing", "P10Dam", "TOPSPEED"},
    {"ZtP10S", "The Sire's performance data (Query)", "P10S", "TOPSPEED"},
    {"ZtP11", "Historical animals performance testing d", "P11", "TOPSPEED"},
    {"ZtP50", "Phase C & D Performance testing groups", "P50", "TOPSPEED"},
    {"ZtP51", "Phase C & D Test Day Header", "P51", "TOPSPEED"},
    {"ZtP52", "Phase C&D Test day Detail", "P52", "TOPSPEED"},
    {"ZtP53", "Phase C&D Test Results", "P53", "TOPSPEED"},
    {"ZtP60", "The paddocks file", "P60", "TOPSPEED"},
    {"ZtP61", "Paddock stocking", "P61", "TOPSPEED"},
    {"ZtQ00", "The Queries List of Files", "Q00", "TOPSPEED"},
    {"ZtQ01", "The queries fields file", "Q01", "TOPSPEED"},
    {"ZtQ02", "The queries result fields file", "Q02", "TOPSPEED"},
    {"ZtQ03", "The operators file", "Q03", "TOPSPEED"},
    {"ZtQ04", "The qualifiers file", "Q04", "TOPSPEED"},
    {"ZtQ10", "The browse format for querry", "Q10", "TOPSPEED"},
    {"ZtQ11", "The query format detail", "Q11", "TOPSPEED"},
    {"ZtQ15", "The querry header", "Q15", "TOPSPEED"},
    {"ZtQ16", "The queries detail file", "Q16", "TOPSPEED"},
    {"ZtQ17", "The sorting options", "Q17", "TOPSPEED"},
    {"ZtQMain", "The Query results file", "QM", "TOPSPEED"},
    {"ZtR10", "The Stock Register specs", "R10", "TOPSPEED"},
    {"ZtS01", "The User speci" "fication files", "S01", "TOPSPEED"},
    {"ZtS10", "The sire file", "S10", "TOPSPEED"},
    {"ZtS10A", "The Planned Alias", "S10A", "TOPSPEED"},
    {"ZtS11", "Each Bulls Traits header", "S11", "TOPSPEED"},
    {"ZtS12", "The Male Breeding Values Detail", "S12", "TOPSPEED"},
    {"ZtS20", "The staff members and responsibities", "S20", "TOPSPEED"},
    {"ZtS20O", "The observers alias", "S20O", "TOPSPEED"},
    {"ZtT10", "The Traits header file", "T10", "TOPSPEED"},
    {"ZtT11", "The Trait detail file", "T11", "TOPSPEED"},
    {"ZtU10", "User Marks", "U10", "TOPSPEED"},
    {"ZtU10A", "A second reference", "U10A", "TOPSPEED"},
    {"ZtV10", "The Veterinary Diseases File", "V10", "TOPSPEED"},
    {"ZtV11", "The Veterinary Treatments File", "V11", "TOPSPEED"},
    {"ZtV12", "The Disease Treatments File", "V12", "TOPSPEED"},
    {"ZtV13", "The Happenings file", "V13", "TOPSPEED"},
    {"ZtV15", "The Veterinary records classification fi", "V15", "TOPSPEED"},
    {"ZtV20", "The Animals veterinary file", "V20", "TOPSPEED"},
    {"ZtW50", "The works and reports file", "W50", "TOPSPEED"},
    {"ZtW51", "Each animals performance testing work fi", "W51", "TOPSPEED"},
    {"ZtWExp", "The export query file", "WExp", "ASCII"},
};

std::string_view typeName(storage::FieldType type) {
    using storage::FieldType;
    switch (type) {
        case FieldType::Byte: return "BYTE";
        case FieldType::Short: return "SHORT";
        case FieldType::UShort: return "USHORT";
        case FieldType::Long: return "LONG";
        case FieldType::ULong: return "ULONG";
        case FieldType::Date: return "DATE";
        case FieldType::Time: return "TIME";
        case FieldType::SReal: return "SREAL";
        case FieldType::Real: return "REAL";
        case FieldType::Decimal: return "DECIMAL";
        case FieldType::PDecimal: return "PDECIMAL";
        case FieldType::String: return "STRING";
        case FieldType::CString: return "CSTRING";
        case FieldType::PString: return "PSTRING";
        case FieldType::Memo: return "MEMO";
        case FieldType::Blob: return "BLOB";
        case FieldType::Group: return "GROUP";
    }
    return {};
}

// Fields whose display picture is their own rather than their type's.
struct OwnPicture {
    std::string_view label;
    std::string_view picture;
};
constexpr OwnPicture kOwnPictures[] = {
    {"F55:REGS", "@n1"},         {"DMO:DAYS", "@N3"},       {"P50:TESTYEAR", "@P<<#P"},
    {"F55:FOTODATUM", "@d17b"},  {"B90:DATE", "@d6"},       {"R10:LSU", "@n5.3"},
    {"M10:AVEDAYAGE", "@n-8.3"}, {"DBB:YEAR", "@n-14"},     {"DBB:MONTHNO", "@n-14"},
};

std::string pictureOf(const storage::FieldDeclaration& field) {
    using storage::FieldType;
    for (const auto& own : kOwnPictures)
        if (rt::equalNoCase(own.label, field.label)) return std::string(own.picture);
    const std::string name = rt::upper(storage::columnName(field));
    switch (field.type) {
        case FieldType::String: return "@s" + std::to_string(field.size);
        case FieldType::CString:
        case FieldType::PString: return "@s" + std::to_string(field.size - 1);
        case FieldType::Date: return "@d17";
        case FieldType::Time: return "@t4";
        case FieldType::Byte: return "@n3";
        case FieldType::Short: return "@n-7";
        case FieldType::UShort: return "@n6";
        // Dates are held as LONG day numbers; the analysis dates of the
        // BreedPlan files show in the short form.
        case FieldType::Long:
            if (name.find("DATE") != std::string::npos)
                return name.starts_with("ANALYSIS") ? "@d6" : "@d17";
            return "@n-14";
        case FieldType::ULong: return "@n13";
        case FieldType::SReal: return "@n-10.3";
        case FieldType::Real: return "@n-15.3";
        case FieldType::Decimal:
        case FieldType::PDecimal:
            return field.places ? "@n-" + std::to_string(field.digits + 2) + "." + std::to_string(field.places)
                                : "@n-" + std::to_string(field.digits + 1);
        default: return {};
    }
}

}  // namespace

std::span<const std::string_view> registeredLabels() {
    static const auto labels = [] {
        std::vector<std::string_view> out;
        for (const auto& file : kFiles) out.push_back(file.label);
        return out;
    }();
    return labels;
}

void RegisterDictionary(PRODICTIONARYCLASS& dictionary) {
    for (const auto& file : kFiles) {
        dictionary.ADDFILE(file.label, file.description, file.prefix, file.driver);
        const dict::FileInfo* info = dict::findFile(rt::upper(file.label));
        if (!info || !rt::equalNoCase(info->label(), file.label)) continue;
        for (const auto& field : info->declaration->fields) {
            if (!storage::inRecord(field)) continue;
            dictionary.ADDFIELD(storage::columnName(field), field.description, typeName(field.type),
                                field.picture.empty() ? pictureOf(field) : std::string(field.picture));
        }
    }
    dictionary.sortByLabel();
}

}  // namespace tablebrowser
