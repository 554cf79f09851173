/*
 * Holds the fixed codes of the shared code files and writes them into a program folder as keyed
 * files. A table pairs each file with its English and Afrikaans names and its code list. For each
 * copy not yet in the folder, the seeding loop has seedRecords build raw record images at the
 * offsets the file's declaration gives, then hands them to a writer. The one-argument overload
 * uses createCodeFile as that writer and seeds the query catalogue afterwards. The tables are
 * constant and no other state is shared; a folder's own files decide what a run writes.
 */
#include "dictionary/SharedCodeSeeds.h"

#include <cstring>

#include "dictionary/Dictionary.h"
#include "dictionary/QueryCatalogueSeeds.h"
#include "platform/storage/Declaration.h"
#include "platform/storage/KeyedFile.h"

namespace dict {

namespace {

// The code is stored as written here and not taken from the position in the list, so the gap
// between 2 and 4 is harmless. Moving a row keeps its meaning; renumbering it does not.
constexpr SeedCode birthNotificationFormats[] = {
    {"1", "Standard", "Standaard"},
    {"2", "New Simmentaler", "Nuwe Simmentaler"},
    {"4", "Bonsmara", "Bonsmara"},
    {"5", "Nguni", "Nguni"},
    {"6", "Brahman", "Brahman"},
    {"7", "Standard, several a page", "Standaard, meer per bladsy"},
    {"8", "Zimbabwe Herd Book", "Zimbabwe Stamboek"},
};
constexpr SeedCode conceivedBy[] = {
    {"1", "Natural mating", "Natuurlike paring"},
    {"2", "Artificial insemination", "Kunsmatige inseminasie"},
    {"3", "Embryo transfer", "Embrio-oorplasing"},
};
constexpr SeedCode sexes[] = {{"1", "Female", "Vroulik"}, {"2", "Male", "Manlik"}, {"3", "Ox", "Os"}};
constexpr SeedCode registrationClasses[] = {
    {"1", "SP (Stud)", "SP (Stoet)"}, {"2", "Appendix", "Aanhangsel"}, {"3", "Grade", "Graad"}};
constexpr SeedCode happeningTypes[] = {
    {"1", "Days after birth", "Dae na geboorte"},
    {"2", "Days after last calving", "Dae na laaste kalwing"},
    {"3", "Days after last service", "Dae na laaste dekking"},
    {"4", "Month of the year", "Maand van die jaar"},
};
constexpr SeedCode birthRemarks[] = {{"1", "Normal", "Normaal"}};
constexpr SeedCode birthStatuses[] = {
    {"1", "Single", "Enkeling"}, {"2", "Twins", "Tweeling"}, {"3", "Triplets", "Drieling"}};
constexpr SeedCode easeOfCalving[] = {{"09", "Not recorded", "Nie aangeteken"}};
constexpr SeedCode typesOfCycle[] = {
    {"0", "Heat", "Bronstigheid"},
    {"1", "Natural service, own bull", "Natuurlike dekking, eie bul"},
    {"2", "Natural service, other bull", "Natuurlike dekking, ander bul"},
    {"3", "Artificial insemination", "Kunsmatige inseminasie"},
    {"4", "Embryo transfer", "Embrio-oorplasing"},
    {"5", "Flushing", "Spoeling"},
    {"99", "Pregnancy check", "Dragtigheidstoets"},
};
constexpr SeedCode breedingStatuses[] = {
    {"0", "Open", "Oop"}, {"1", "In calf", "Dragtig"}, {"9", "Left the herd", "Uit die kudde"}};
constexpr SeedCode hornStatuses[] = {
    {"H", "Horned", "Horings"}, {"D", "Dehorned", "Onthoring"}, {"S", "Scurs", "Stompies"}, {"P", "Polled", "Poena"}};
constexpr SeedCode indexCodes[] = {{"SIMD", "Simdex", "Simdex"}};
// Rows pair by position with phaseAges, so a phase added, dropped or moved here needs the same
// change there.
constexpr SeedCode phases[] = {
    {"1", "Pre-weaning", "Voorspening"}, {"2", "Weaning", "Spening"},
    {"3", "12 Months", "12 Maande"},     {"4", "18 Months", "18 Maande"}};
constexpr SeedCode animalClasses[] = {
    {"1", "Breeding cow", "Teelkoei"},
    {"2", "Breeding bull", "Teelbul"},
    {"3", "Ox", "Os"},
    {"4", "Heifer", "Vers"},
    {"5", "Bull calf", "Bulkalf"},
    {"100", "Recipient animal", "Ontvangerdier"},
    {"101", "Non-herd animal", "Nie-kudde dier"},
    {"1000", "Historical heifer", "Historiese vers"},
    {"1001", "Historical cow", "Historiese koei"},
    {"1010", "Historical bull calf", "Historiese bulkalf"},
    {"1011", "Historical breeding bull", "Historiese teelbul"},
    {"1012", "Historical ox", "Historiese os"},
};

// The order here is the order in which files are written and their names returned. ZKS40 has one
// name for both languages, so it gets a single copy, with English descriptions.
const SeedFile seeds[] = {
    {file::ZKN01, "ZkN01", "ZkN01a", birthNotificationFormats},
    {file::ZKS02, "ZkS02", "ZkS02a", conceivedBy},
    {file::ZKS03, "ZkS03", "ZkS03a", sexes},
    {file::ZKS05, "ZkS05", "ZkS05a", registrationClasses},
    {file::ZKS06, "ZkS06", "ZkS06a", happeningTypes},
    {file::ZKS07, "ZkS07", "ZkS07a", birthRemarks},
    {file::ZKS08, "ZkS08", "ZkS08a", birthStatuses},
    {file::ZKS09, "ZkS09", "ZkS09a", easeOfCalving},
    {file::ZKS10, "ZkS10", "ZkS10a", typesOfCycle},
    {file::ZKS13, "ZkS13", "ZkS13a", breedingStatuses},
    {file::ZKS17, "ZkS17E", "ZkS17A", hornStatuses},
    {file::ZKS80, "ZkS80", "ZkS80a", indexCodes},
    {file::ZKS40, "ZkS40", "ZkS40", phases},
    {file::ZKS70, "ZkS70", "ZkS70a", animalClasses},
};

// Standard age in days and the age window of each performance phase.
struct PhaseAges {
    std::uint16_t measureDays, youngest, oldest;
};
// Each window starts the day after the previous one ends (130 then 131, 300 then 301, 500 then
// 501), so an age from 80 to 700 days falls in exactly one phase.
constexpr PhaseAges phaseAges[] = {{100, 80, 130}, {205, 131, 300}, {365, 301, 500}, {540, 501, 700}};

// Blanks the whole field before copying, so a short text ends in spaces: "Ox" in a five-byte field
// is followed by three. A text longer than the field is cut at its size and cannot run into the
// next field.
void putText(std::vector<unsigned char>& record, const storage::FieldDeclaration& field, std::string_view text) {
    const std::size_t n = std::min<std::size_t>(text.size(), field.size);
    std::memset(record.data() + field.offset, ' ', field.size);
    std::memcpy(record.data() + field.offset, text.data(), n);
}

// Expects a field of two or four bytes: size 2 takes the low 16 bits, and any other size is
// written as four bytes. The value goes in by memcpy because an offset in the record need not be
// aligned.
void putNumber(std::vector<unsigned char>& record, const storage::FieldDeclaration& field, std::uint32_t value) {
    if (field.size == 2) {
        const auto v = static_cast<std::uint16_t>(value);
        std::memcpy(record.data() + field.offset, &v, 2);
    } else {
        std::memcpy(record.data() + field.offset, &value, 4);
    }
}

// Lets one table serve text and numeric code fields: "09" stays "09" in a text field and becomes 9
// in a numeric one. A letter code such as "H" needs a text field, since stoul throws when it finds
// no digits.
void put(std::vector<unsigned char>& record, const storage::FieldDeclaration& field, std::string_view text) {
    if (field.type == storage::FieldType::String)
        putText(record, field, text);
    else
        putNumber(record, field, static_cast<std::uint32_t>(std::stoul(std::string(text))));
}

// Matches on the column name that storage derives, not on the declared name. The reference points
// into the declaration, so it is valid only as long as that is.
const storage::FieldDeclaration& fieldNamed(const storage::FileDeclaration& file, std::string_view column) {
    for (const storage::FieldDeclaration& field : file.fields)
        if (storage::columnName(field) == column) return field;
    // A seeded file whose layout lacks an expected column stops the seeding here, before its
    // records reach the writer.
    throw std::logic_error("no field " + std::string(column) + " in " + std::string(file.label));
}

// A cleared record: blank text, zero numbers.
std::vector<unsigned char> clearedRecord(const storage::FileDeclaration& file) {
    std::vector<unsigned char> record(file.recordLength, 0);
    for (const storage::FieldDeclaration& field : file.fields)
        if (field.type == storage::FieldType::String) std::memset(record.data() + field.offset, ' ', field.size);
    return record;
}

bool existsWithoutCase(const std::filesystem::path& folder, const std::string& fileName) {
    std::error_code error;
    // A folder that is missing or can't be examined counts as not holding the file, so the caller
    // goes on to try the write.
    if (!std::filesystem::is_directory(folder, error)) return false;
    auto upper = [](std::string text) {
        for (char& c : text)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return text;
    };
    const std::string wanted = upper(fileName);
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (upper(entry.path().filename().string()) == wanted) return true;
    return false;
}

}  // namespace

std::span<const SeedFile> sharedCodeSeeds() { return seeds; }

// Takes the first declared field as the code and finds the others by column name. Any language
// number but 2 gives the English descriptions.
std::vector<std::vector<unsigned char>> seedRecords(const SeedFile& seed, int languageNo) {
    const storage::FileDeclaration& file = *fileAt(seed.file).declaration;
    const storage::FieldDeclaration& code = file.fields[0];
    const storage::FieldDeclaration& description = fieldNamed(file, "DESCRIPTION");
    std::vector<std::vector<unsigned char>> records;
    for (std::size_t i = 0; i < seed.codes.size(); ++i) {
        const SeedCode& entry = seed.codes[i];
        std::vector<unsigned char> record = clearedRecord(file);
        put(record, code, entry.code);
        putText(record, description, languageNo == 2 ? entry.afrikaans : entry.english);
        if (seed.file == file::ZKS40) {
            put(record, fieldNamed(file, "PHASECODE"), entry.code);
            // The row index picks the ages: i = 1 is code "2", Weaning, measured at 205 days
            // within 131 to 300.
            putNumber(record, fieldNamed(file, "MEASUREDAYS"), phaseAges[i].measureDays);
            putNumber(record, fieldNamed(file, "YOUNGESTDAYSAGE"), phaseAges[i].youngest);
            putNumber(record, fieldNamed(file, "OLDESTDAYSAGE"), phaseAges[i].oldest);
        }
        if (seed.file == file::ZKS70) {
            // The user picks herd classes; the program sets the others itself.
            const std::uint32_t animalClass = static_cast<std::uint32_t>(std::stoul(std::string(entry.code)));
            // Codes 1 to 5 get 1, so Heifer (4) can be picked; 100 and above get 0, as for
            // Recipient animal.
            putNumber(record, fieldNamed(file, "DISPLAYRECORD"), animalClass <= 5 ? 1 : 0);
        }
        records.push_back(std::move(record));
    }
    return records;
}

std::vector<std::string> seedProgramFolder(const std::filesystem::path& programFolder, const CodeFileWriter& write) {
    std::vector<std::string> written;
    for (const SeedFile& seed : seeds) {
        const storage::FileDeclaration& declaration = *fileAt(seed.file).declaration;
        struct Copy {
            std::string_view name;
            int languageNo;
        };
        std::vector<Copy> copies{{seed.englishName, 1}};
        if (seed.afrikaansName != seed.englishName) copies.push_back({seed.afrikaansName, 2});
        for (const Copy& copy : copies) {
            const std::string name(copy.name);
            // Tested for each copy, so a missing Afrikaans file is written even where the English
            // one exists. The extension is added only for this test; the writer gets the path
            // without it.
            if (existsWithoutCase(programFolder, name + ".tps")) continue;
            const auto records = seedRecords(seed, copy.languageNo);
            // A copy that fails is left out of the result and the loop goes on to the next.
            if (write(declaration, (programFolder / name).string(), records)) written.push_back(name);
        }
    }
    return written;
}

bool createCodeFile(const storage::FileDeclaration& declaration, const std::string& path,
                    std::span<const std::vector<unsigned char>> records) {
    // Works on a copy, so the dictionary's shared declaration keeps its own name while this one
    // points at the given path.
    storage::FileDeclaration target = declaration;
    target.physicalName = path;
    target.nameVariable = {};
    storage::KeyedFile file(target);
    // Returns before the remove below, which is meant for a file this call has created.
    if (file.create() != storage::NoError) return false;
    bool written = file.open(storage::open_mode::readWrite | storage::open_mode::denyAll) == storage::NoError;
    for (const std::vector<unsigned char>& record : records) {
        if (!written) break;
        std::memcpy(file.record(), record.data(), std::min<std::size_t>(record.size(), file.recordLength()));
        written = file.add() == storage::NoError;
    }
    // close() stands first in the condition so that it runs even after a failed add, and a failed
    // close also counts as a failed write.
    if (file.isOpen()) written = file.close() == storage::NoError && written;
    // A half-filled file left behind would pass the existence test on the next run and never be
    // completed.
    if (!written) file.remove();
    return written;
}

std::vector<std::string> seedProgramFolder(const std::filesystem::path& programFolder) {
    std::vector<std::string> written = seedProgramFolder(programFolder, createCodeFile);
    // The query dictionary beside the code files.
    for (std::string& name : seedQueryCatalogue(programFolder)) written.push_back(std::move(name));
    return written;
}

}  // namespace dict
