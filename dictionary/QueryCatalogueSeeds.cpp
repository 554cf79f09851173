// The shipped query dictionary and its seeding (see QueryCatalogueSeeds.h).
#include "dictionary/QueryCatalogueSeeds.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "dictionary/Dictionary.h"
#include "dictionary/SharedCodeSeeds.h"
#include "platform/storage/KeyedFile.h"

namespace dict {

namespace {

// The number in front is the link to the field table below, whose entries begin with the group
// they belong to. Renumbering a group means changing its fields as well.
constexpr QueryGroupSeed groups[] = {
    {1, "Animal", "Dier"},
    {2, "Sire", "Vaar"},
    {3, "Dam", "Moer"},
    {4, "Performance phases", "Prestasiefases"},
    {5, "Sire's phases", "Vaar se fases"},
    {6, "Dam's phases", "Moer se fases"},
    {7, "Breeding values", "Teelwaardes"},
    {8, "Index values", "Indekswaardes"},
    {9, "Departure", "Vertrek"},
    {10, "Calvings", "Kalwings"},
    {11, "Calves", "Kalwers"},
    {12, "Calving sire", "Kalwingsvaar"},
    {13, "Services and heats", "Dekkings en bronstighede"},
    {14, "Planned matings", "Beplande parings"},
    {15, "Veterinary", "Veeartsenykunde"},
};

// Each entry gives the group, the English and Afrikaans descriptions, the field name, the picture,
// the type letter, the length and the phase. The phase separates entries that share a field name:
// P10:MASS appears four times, with 1 for pre-weaning, 2 for weaning, 3 for 12 months and 4 for 18
// months. A phase of 0 means the field does not depend on one.
constexpr QueryFieldSeed fields[] = {
    {1, "Animal code", "Dierkode", "C10:ANIMALCODE", "@s14", 'C', 14, 0},
    {1, "Name", "Naam", "C10:NAME", "@s25", 'C', 25, 0},
    {1, "Sex", "Geslag", "C10:SEX", "@n1", 'N', 1, 0},
    {1, "Date of birth", "Geboortedatum", "C10:DATEOFBIRTH", "@d17", 'D', 10, 0},
    {1, "Herd", "Kudde", "C10:HERDCODE", "@s2", 'C', 2, 0},
    {1, "Breed", "Ras", "C10:BREEDCODE", "@s3", 'C', 3, 0},
    {1, "Last mass", "Laaste massa", "C10:LASTMASS", "@n5", 'N', 5, 0},
    {1, "Paddock", "Kamp", "C10:PADDOCKCODE", "@s5", 'C', 5, 0},
    {2, "Sire code", "Vaarkode", "C10S:ANIMALCODE", "@s14", 'C', 14, 0},
    {2, "Sire name", "Vaarnaam", "C10S:NAME", "@s25", 'C', 25, 0},
    {3, "Dam code", "Moerkode", "C10DAM:ANIMALCODE", "@s14", 'C', 14, 0},
    {3, "Dam name", "Moernaam", "C10DAM:NAME", "@s25", 'C', 25, 0},
    {4, "Mass pre-weaning", "Massa voorspening", "P10:MASS", "@n5", 'N', 5, 1},
    {4, "Mass weaning", "Massa spening", "P10:MASS", "@n5", 'N', 5, 2},
    {4, "Mass 12 months", "Massa 12 maande", "P10:MASS", "@n5", 'N', 5, 3},
    {4, "Mass 18 months", "Massa 18 maande", "P10:MASS", "@n5", 'N', 5, 4},
    {4, "Corrected mass pre-weaning", "Gekorrigeerde massa voorspening", "P10:CORRECTEDMASS", "@n5", 'N', 5, 1},
    {4, "Corrected mass weaning", "Gekorrigeerde massa spening", "P10:CORRECTEDMASS", "@n5", 'N', 5, 2},
    {4, "Corrected mass 12 months", "Gekorrigeerde massa 12 maande", "P10:CORRECTEDMASS", "@n5", 'N', 5, 3},
    {4, "Corrected mass 18 months", "Gekorrigeerde massa 18 maande", "P10:CORRECTEDMASS", "@n5", 'N', 5, 4},
    {4, "Corrected ADG pre-weaning", "Gekorrigeerde GDT voorspening", "P10:CORRECTEDADG", "@n6.3", 'N', 6, 1},
    {4, "Corrected ADG weaning", "Gekorrigeerde GDT spening", "P10:CORRECTEDADG", "@n6.3", 'N', 6, 2},
    {4, "Corrected ADG 12 months", "Gekorrigeerde GDT 12 maande", "P10:CORRECTEDADG", "@n6.3", 'N', 6, 3},
    {4, "Corrected ADG 18 months", "Gekorrigeerde GDT 18 maande", "P10:CORRECTEDADG", "@n6.3", 'N', 6, 4},
    {4, "Phase index pre-weaning", "Fase-indeks voorspening", "P10:PHASEINDEX", "@n4", 'N', 4, 1},
    {4, "Phase index weaning", "Fase-indeks spening", "P10:PHASEINDEX", "@n4", 'N', 4, 2},
    {4, "Phase index 12 months", "Fase-indeks 12 maande", "P10:PHASEINDEX", "@n4", 'N', 4, 3},
    {4, "Phase index 18 months", "Fase-indeks 18 maande", "P10:PHASEINDEX", "@n4", 'N', 4, 4},
    {4, "Weigh date pre-weaning", "Weegdatum voorspening", "P10:RECORDDATE", "@d17", 'D', 10, 1},
    {4, "Weigh date weaning", "Weegdatum spening", "P10:RECORDDATE", "@d17", 'D', 10, 2},
    {4, "Weigh date 12 months", "Weegdatum 12 maande", "P10:RECORDDATE", "@d17", 'D', 10, 3},
    {4, "Weigh date 18 months", "Weegdatum 18 maande", "P10:RECORDDATE", "@d17", 'D', 10, 4},
    {5, "Sire's corrected mass weaning", "Vaar se gekorrigeerde massa spening", "P10S:CORRECTEDMASS", "@n5", 'N', 5, 2},
    {5, "Sire's corrected mass 12 months", "Vaar se gekorrigeerde massa 12 maande", "P10S:CORRECTEDMASS", "@n5", 'N', 5,
     3},
    {6, "Dam's corrected mass weaning", "Moer se gekorrigeerde massa spening", "P10DAM:CORRECTEDMASS", "@n5", 'N', 5, 2},
    {6, "Dam's corrected mass 12 months", "Moer se gekorrigeerde massa 12 maande", "P10DAM:CORRECTEDMASS", "@n5", 'N',
     5, 3},
    {7, "Birth weight EBV", "Geboortegewig TWS", "B91:BIRTHWEIGHTEBV", "@s5", 'C', 5, 0},
    {7, "200-day growth EBV", "200-dae groei TWS", "B91:DAY200GROWTHEBV", "@s4", 'C', 4, 0},
    {7, "400-day weight EBV", "400-dae gewig TWS", "B91:DAY400WEIGHTEBV", "@s4", 'C', 4, 0},
    {8, "Official index weaning", "Amptelike indeks spening", "P10:OFFICIALINDEX", "@n4", 'N', 4, 2},
    {8, "Official index 12 months", "Amptelike indeks 12 maande", "P10:OFFICIALINDEX", "@n4", 'N', 4, 3},
    {9, "Left-herd reason", "Rede uit kudde", "C90:LEFTHERDCODE", "@s4", 'C', 4, 0},
    {9, "Left-herd date", "Datum uit kudde", "C90:LEFTHERDDATE", "@d17", 'D', 10, 0},
    {9, "Client", "Klient", "C90:CLIENTCODE", "@s4", 'C', 4, 0},
    {9, "Sold price", "Verkoopprys", "C90:SOLDPRICE", "@n10.2", 'N', 10, 0},
    {10, "Calving number", "Kalwingnommer", "C15:CALVINGNUMBER", "@n8", 'N', 8, 0},
    {10, "Calving date", "Kalfdatum", "C15:CALVINGDATE", "@d17", 'D', 10, 0},
    {10, "Lactation", "Laktasie", "C15:LACTNUMBER", "@n3", 'N', 3, 0},
    {10, "Inter-calving period", "Tussenkalfperiode", "C15:INTERCALVINGPERIOD", "@n5", 'N', 5, 0},
    {11, "Calf code", "Kalfkode", "C16:CALFCODE", "@s14", 'C', 14, 0},
    {11, "Calf sex", "Kalf geslag", "C16:SEX", "@n1", 'N', 1, 0},
    {11, "Calf birth mass", "Kalf geboortemassa", "C16:BIRTHMASS", "@n4", 'N', 4, 0},
    {12, "Calving sire code", "Kalwingsvaar kode", "C10CVS:ANIMALCODE", "@s14", 'C', 14, 0},
    {13, "Cycle date", "Siklusdatum", "A10:CYCLEDATE", "@d17", 'D', 10, 0},
    {13, "Type of cycle", "Soort siklus", "A10:TYPEOFCYCLE", "@n2", 'N', 2, 0},
    {13, "Insemination date", "Inseminasiedatum", "A10:INSEMINATIONDATE", "@d17", 'D', 10, 0},
    {14, "Choice of bull", "Keuse van bul", "A11:CHOICESEQUENCE", "@n2", 'N', 2, 0},
    {14, "Planned date", "Beplande datum", "A11:PLANNEDDATE", "@d17", 'D', 10, 0},
    {15, "Veterinary date", "Veeartsenydatum", "V20:VETERINARYDATE", "@d17", 'D', 10, 0},
    {15, "Ailment", "Kwaal", "V20:AILMENTCODE", "@s3", 'C', 3, 0},
    {15, "Ailment description", "Kwaal beskrywing", "V10:AILMENTDESCRIPTION", "@s25", 'C', 25, 0},
    {15, "Treatment description", "Behandeling beskrywing", "V11:TREATMENTDESCRIPTION", "@s25", 'C', 25, 0},
    {15, "Veterinary remarks", "Veeartsenykundige opmerkings", "V20:REMARKS", "@s50", 'C', 50, 0},
};

// These signs serve both languages; queryOperatorSeeds adds the two worded operators that are
// translated.
constexpr std::string_view signs[] = {"=", "<>", "<", ">", "<=", ">="};

// The field's bytes in a record image: text blank-padded (or NUL-ended),
// numbers little-endian.
void put(std::vector<unsigned char>& record, const storage::FileDeclaration& file, std::string_view column,
         std::string_view text, std::uint32_t number = 0) {
    // Finds the column by name on every call, so the seeds do not depend on the order or offsets
    // of the fields in the declaration.
    for (const storage::FieldDeclaration& field : file.fields) {
        if (storage::columnName(field) != column) continue;
        unsigned char* at = record.data() + field.offset;
        switch (field.type) {
            case storage::FieldType::String:
                // The whole width is blanked before the text goes in, so a short text leaves no
                // old bytes behind it. A text longer than the field is cut at the field's width.
                std::memset(at, ' ', field.size);
                std::memcpy(at, text.data(), std::min<std::size_t>(text.size(), field.size));
                return;
            case storage::FieldType::CString:
                std::memset(at, 0, field.size);
                // One byte is held back for the closing NUL, so a CString of size 10 takes at most
                // 9 characters.
                std::memcpy(at, text.data(), std::min<std::size_t>(text.size(), field.size - 1));
                return;
            default:
                // Copies the low-order bytes first, which relies on a little-endian machine. Group
                // 15 in a two-byte field is stored as 0F 00; a number too large for its field
                // would lose its high bytes.
                std::memcpy(at, &number, std::min<std::size_t>(field.size, sizeof number));
                return;
        }
    }
    // A column name that the declaration lacks stops the seeding with an exception instead of
    // leaving a column silently empty. Nothing in this file catches it, so it reaches the caller
    // of seedQueryCatalogue.
    throw std::logic_error("no field " + std::string(column) + " in " + std::string(file.label));
}

// Gives the empty record each seed starts from: zero bytes for numbers and CStrings, blanks for
// fixed-width strings. Columns that a seed does not fill keep these values.
std::vector<unsigned char> cleared(const storage::FileDeclaration& file) {
    std::vector<unsigned char> record(file.recordLength, 0);
    for (const storage::FieldDeclaration& field : file.fields)
        if (field.type == storage::FieldType::String) std::memset(record.data() + field.offset, ' ', field.size);
    return record;
}

// Turns the seeds of one catalogue file into record images in one language, in the order of the
// seed tables. The last branch takes every index other than ZTQ00 to ZTQ03, so a further file
// needs its own branch before it.
std::vector<std::vector<unsigned char>> recordsOf(int fileIndex, int languageNo) {
    const storage::FileDeclaration& file = *fileAt(fileIndex).declaration;
    const bool afrikaans = languageNo == 2;
    std::vector<std::vector<unsigned char>> records;
    // Each record begins cleared, is filled by the function passed in and is then moved into the
    // list, so no value carries over from the record before.
    const auto add = [&](auto fill) {
        std::vector<unsigned char> record = cleared(file);
        fill(record);
        records.push_back(std::move(record));
    };
    if (fileIndex == file::ZTQ00) {
        for (const QueryGroupSeed& group : groups)
            add([&](auto& r) {
                // The text argument is left empty for numeric columns, where put uses the number
                // alone.
                put(r, file, "FILENUMBER", {}, group.number);
                put(r, file, "FILEDESCRIPTION", afrikaans ? group.afrikaans : group.english);
            });
    } else if (fileIndex == file::ZTQ01) {
        for (const QueryFieldSeed& field : fields)
            add([&](auto& r) {
                put(r, file, "FILENUMBER", {}, field.group);
                put(r, file, "FIELDDESCRIPTION", afrikaans ? field.afrikaans : field.english);
                put(r, file, "FIELDNAME", field.name);
                put(r, file, "FIELDPICTURE", field.picture);
                // The type is a single char without a NUL, so the view is given its length of 1
                // explicitly.
                put(r, file, "FIELDTYPE", std::string_view(&field.type, 1));
                put(r, file, "FIELDLENGTH", {}, field.length);
                // The phase becomes one digit, 2 giving "2", so it has to stay below 10. Phase 0
                // leaves the column empty.
                put(r, file, "CODESPECIFIC", field.phase ? std::string(1, static_cast<char>('0' + field.phase)) : "");
            });
    } else if (fileIndex == file::ZTQ02) {
        // The result fields have no seed table; their names, widths and numbers are worked out
        // from n. For n = 12 the name is QM:QueryField12, the picture @s40 and the length 40.
        for (std::uint32_t n = 1; n <= 20; ++n)
            add([&](auto& r) {
                const std::string number = std::to_string(n);
                put(r, file, "FIELDDESCRIPTION", (afrikaans ? "Resultaatveld " : "Result field ") + number);
                put(r, file, "FIELDNAME", "QM:QueryField" + number);
                // The picture here and the length below test the same limit of 10 and must change
                // together: fields 1 to 10 are 63 wide, 11 to 20 are 40 wide.
                put(r, file, "FIELDPICTURE", n <= 10 ? "@s63" : "@s40");
                put(r, file, "FIELDTYPE", "C");
                put(r, file, "FIELDLENGTH", {}, n <= 10 ? 63 : 40);
                // Queue number 2 is left out: field 1 has number 1, field 2 has 3 and field 20 has
                // 21.
                put(r, file, "QUEUEFIELDNUMBER", {}, n == 1 ? 1 : n + 1);
            });
    } else if (fileIndex == file::ZTQ03) {
        for (std::string_view sign : queryOperatorSeeds(languageNo))
            add([&](auto& r) { put(r, file, "OPERATORSIGN", sign); });
    } else {
        for (std::string_view word : queryQualifierSeeds(languageNo))
            add([&](auto& r) { put(r, file, "QUERYQUALIFIER", word); });
    }
    return records;
}

// The copy's file in the folder under any case of its name, or empty.
std::filesystem::path found(const std::filesystem::path& folder, const std::string& fileName) {
    // With an error code, a folder that cannot be opened yields an empty listing instead of an
    // exception. The result is then an empty path, which the caller treats as "no copy yet".
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        // The lengths are compared first because std::equal is given no end for the second name
        // and would otherwise read past it.
        if (name.size() == fileName.size() &&
            std::equal(name.begin(), name.end(), fileName.begin(),
                       [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) ==
                                                   std::toupper(static_cast<unsigned char>(b)); }))
            return entry.path();
    }
    return {};
}

// Adds the records to the existing copy when it holds none.
bool fillWhenEmpty(const storage::FileDeclaration& declaration, const std::filesystem::path& path,
                   std::span<const std::vector<unsigned char>> records) {
    // Works on a copy of the declaration, so the new physical name applies to this one opening and
    // the dictionary's own declaration stays unchanged.
    storage::FileDeclaration target = declaration;
    std::string stem = path.string();
    // The path comes from found, which matched a name ending in ".tps" in some case, so there are
    // at least four characters to remove. The stem keeps the case used on disk.
    stem.resize(stem.size() - 4);  // without ".tps"
    target.physicalName = stem;
    // With the name variable cleared, the physical name set above decides which file is opened.
    target.nameVariable = {};
    storage::KeyedFile file(target);
    // The copy is opened for this program's exclusive use, so no one else can add records between
    // the count and the filling. If that is refused, the copy is left as it is and counts as not
    // written.
    if (file.open(storage::open_mode::readWrite | storage::open_mode::denyAll) != storage::NoError) return false;
    bool written = false;
    // A copy that holds even one record is left untouched, so existing entries are neither doubled
    // nor replaced.
    if (file.records() == 0) {
        written = true;
        for (const std::vector<unsigned char>& record : records) {
            // The smaller of the two lengths bounds the copy, so it neither reads past the image
            // nor writes past the file's record buffer.
            std::memcpy(file.record(), record.data(), std::min<std::size_t>(record.size(), file.recordLength()));
            if (file.add() != storage::NoError) {
                // One failed add ends the filling and makes the whole copy count as not written.
                written = false;
                break;
            }
        }
    }
    // The close stands first in the condition so that it runs whether or not anything was written.
    // A copy counts as written when both the adds and the close succeed.
    return file.close() == storage::NoError && written;
}

}  // namespace

// This span and the one below look into constant tables that last as long as the program, so
// callers may keep them.
std::span<const QueryGroupSeed> queryGroupSeeds() { return groups; }
std::span<const QueryFieldSeed> queryFieldSeeds() { return fields; }

// The six signs come first in both languages, then the two words, so an operator has the same
// position in either list.
std::vector<std::string_view> queryOperatorSeeds(int languageNo) {
    std::vector<std::string_view> operators(std::begin(signs), std::end(signs));
    operators.push_back(languageNo == 2 ? "Bevat" : "Contains");
    operators.push_back(languageNo == 2 ? "Begin met" : "Begins");
    return operators;
}

// The words stand in the same order in both languages: EN for AND, OF for OR and KLAAR for
// FINISHED.
std::vector<std::string_view> queryQualifierSeeds(int languageNo) {
    if (languageNo == 2) return {"EN", "OF", "KLAAR"};
    return {"AND", "OR", "FINISHED"};
}

// Goes through five files in two languages, ten copies in all, creating those that do not exist
// and filling those that are empty. The result names the copies written in this call, without
// ".tps". A copy that already had records and one that failed are both missing from it, so an
// empty result does not tell the two apart.
std::vector<std::string> seedQueryCatalogue(const std::filesystem::path& programFolder) {
    struct Copy {
        int file;
        std::string_view english;
        std::string_view afrikaans;
    };
    // The Afrikaans copy of each file has the English name with an "a" added. Both copies share
    // one declaration, so they have the same layout and differ in their texts.
    static constexpr Copy copies[] = {{file::ZTQ00, "ZtQ00", "ZtQ00a"},
                                      {file::ZTQ01, "ZtQ01", "ZtQ01a"},
                                      {file::ZTQ02, "ZtQ02", "ZtQ02a"},
                                      {file::ZTQ03, "ZtQ03", "ZtQ03a"},
                                      {file::ZTQ04, "ZtQ04", "ZtQ04a"}};
    std::vector<std::string> written;
    for (const Copy& copy : copies) {
        const storage::FileDeclaration& declaration = *fileAt(copy.file).declaration;
        for (int languageNo : {1, 2}) {
            const std::string name(languageNo == 2 ? copy.afrikaans : copy.english);
            const auto records = recordsOf(copy.file, languageNo);
            // Looking without regard to case matters where the file system tells cases apart: an
            // existing ZTQ00.TPS would otherwise be missed and a second copy created beside it.
            const std::filesystem::path existing = found(programFolder, name + ".tps");
            // A new copy is created from the path without its extension, while an existing one is
            // passed on exactly as found, with the extension that fillWhenEmpty removes.
            const bool done = existing.empty()
                                  ? createCodeFile(declaration, (programFolder / name).string(), records)
                                  : fillWhenEmpty(declaration, existing, records);
            if (done) written.push_back(name);
        }
    }
    return written;
}

}  // namespace dict
