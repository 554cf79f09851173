/*
 * Builds small dBase III tables byte by byte in a temporary folder, reads them through DbaseTable,
 * and checks the return codes, the record buffer and the list of diagnostics. row() makes a
 * record's bytes and writeDbf() puts header, column descriptors and end mark around them. The
 * tests look at t.record() through packed structs whose layout the field declarations repeat, so a
 * struct and its field list have to change together. A successful next() refills that one buffer,
 * so values are checked or copied before the following call.
 */
#include "platform/storage/DbaseTable.h"

#include <clocale>
#include <cstdlib>
#include <fstream>

#include "platform/runtime/Date.h"
#include "tests/platform/storage/Fixture.h"

namespace {

using namespace fixture;
using storage::DbaseTable;

#pragma pack(push, 1)
// Packed so that the members lie at 0, 8, 20, 28, 36 and 40, the offsets conbFields gives; the 44
// bytes are also the declared record length.
struct Animal {
    char code[8];
    char name[12];
    double breed;
    char birth[8];
    std::int32_t born;
    // The table written for this declaration has no such column; the field must then come back as
    // blanks.
    char missing[4];
};
#pragma pack(pop)
// BORN is declared Long although the table's column is a date, so reading it has to turn the date
// into a day number.
constexpr FieldDeclaration conbFields[] = {
    {.label = "CONB:IDNOMMER", .type = FieldType::String, .offset = 0, .size = 8},
    {.label = "CONB:NAAM", .type = FieldType::String, .offset = 8, .size = 12},
    {.label = "CONB:RAS", .type = FieldType::Real, .offset = 20, .size = 8},
    {.label = "CONB:GEBDATUM", .type = FieldType::String, .offset = 28, .size = 8},
    {.label = "CONB:BORN", .type = FieldType::Long, .offset = 36, .size = 4},
    {.label = "CONB:MISSING", .type = FieldType::String, .offset = 40, .size = 4},
};
// The tests write conb11.DBF as well as CONB11.dbf and expect this one name to find either,
// whatever the case of the letters.
constexpr storage::FileDeclaration conb11 = {.label = "CONB11", .prefix = "CONB", .physicalName = "CONB11",
                                             .driver = storage::Driver::Clipper, .recordLength = sizeof(Animal),
                                             .fields = conbFields};

struct Col {
    std::string name;
    char type;
    int width;
    // Decimals of a number column; writeDbf() ignores it for type C, where the same header byte
    // holds part of the width.
    int places = 0;
};
using Columns = std::vector<Col>;

// One record: the deletion flag, then each value blank padded to its column's width.
std::string row(const Columns& fields, bool deleted, std::vector<std::string> values) {
    // There must be a value for each column, as values is indexed by the column's number.
    std::string r(1, deleted ? '*' : ' ');
    for (std::size_t i = 0; i < fields.size(); ++i) {
        std::string v = values[i];
        // Cuts a value that is too long as well as padding a short one, so a record keeps its
        // fixed length.
        v.resize(static_cast<std::size_t>(fields[i].width), ' ');
        r += v;
    }
    return r;
}

// A dBase III table with the given columns and records.
void writeDbf(const std::filesystem::path& path, unsigned char codePage, const Columns& fields,
              const std::vector<std::string>& records, int claimedRecords = -1) {
    std::string out(32, '\0');
    // Starts at 1 for the deletion flag, which belongs to the record but has no descriptor.
    int length = 1;
    for (auto& [name, type, width, places] : fields) {
        std::string d(32, '\0');
        // A name takes at most 11 bytes; after a shorter one the zeros already there end it.
        std::memcpy(d.data(), name.data(), std::min<std::size_t>(name.size(), 11));
        d[11] = type;
        d[16] = static_cast<char>(width & 0xFF);
        // A character column's width spans two bytes: 300 is 0x012C, so byte 16 gets 0x2C and byte
        // 17 gets 1.
        d[17] = static_cast<char>(type == 'C' ? width >> 8 : places);
        out += d;
        length += width;
    }
    out += '\x0D';
    // Taken after the 0x0D that ends the descriptors, because the header length includes it: five
    // columns give 32 + 5 * 32 + 1 = 193.
    const int headerLength = static_cast<int>(out.size());
    out[0] = 0x03;
    // Just the low byte of the count is written, so a table made here must stay below 256 records.
    // A claimedRecords of 0 or more makes the header disagree with the data on purpose.
    out[4] = static_cast<char>(claimedRecords >= 0 ? claimedRecords : static_cast<int>(records.size()));
    out[8] = static_cast<char>(headerLength & 0xFF);
    out[9] = static_cast<char>(headerLength >> 8);
    // Low byte first, as for the header length: a sample record of 328 bytes is stored as 0x48,
    // 0x01.
    out[10] = static_cast<char>(length & 0xFF);
    out[11] = static_cast<char>(length >> 8);
    out[29] = static_cast<char>(codePage);
    for (const std::string& r : records) {
        ASSERT_EQ(static_cast<int>(r.size()), length);
        out += r;
    }
    // One byte that neither length in the header includes; the test that cuts tables short has to
    // allow for it.
    out += '\x1A';
    std::ofstream(path, std::ios::binary) << out;
}

class DbaseTableTest : public TempFolder {};

TEST_F(DbaseTableTest, ReadsColumnsByNameSkippingDeletedRecords) {
    // The order differs from conbFields and MISSING is absent, so reading by position instead of
    // by name would fail here.
    const Columns columns = {
        {"NAAM", 'C', 12}, {"IDNOMMER", 'C', 8}, {"RAS", 'N', 1}, {"GEBDATUM", 'C', 8}, {"BORN", 'D', 8}};
    writeDbf(folder() / "conb11.DBF", 0x02, columns,
             {row(columns, false, {"Ren\x82", "AB123", "3", "20090302", "20090302"}),
              row(columns, true, {"Gone", "ZZ", "1", "", "19990101"}),
              row(columns, false, {"Bo", "CD9", "1", "20100101", ""})});
    DbaseTable t(conb11);
    ASSERT_EQ(t.open(), 0);
    // The header says 3; the deleted record is not counted.
    EXPECT_EQ(t.records(), 2);
    ASSERT_EQ(t.next(), 0);
    // Refers to the table's own buffer, so after the second next() the same reference shows the
    // second live record.
    const Animal& a = *reinterpret_cast<const Animal*>(t.record());
    EXPECT_EQ(TEXT(a.code), "AB123");
    EXPECT_EQ(TEXT(a.name), "Ren\xE9");  // é of code page 850 as Windows-1252
    EXPECT_EQ(a.breed, 3.0);
    EXPECT_EQ(std::string(a.birth, 8), "20090302");
    EXPECT_EQ(a.born, rt::dayNumber(2009, 3, 2));
    // Compared as raw bytes, because TEXT drops the padding and this check is about the padding.
    EXPECT_EQ(std::string(a.missing, 4), "    ");
    ASSERT_EQ(t.next(), 0);
    EXPECT_EQ(TEXT(a.code), "CD9");
    EXPECT_EQ(a.born, 0);  // blank date
    EXPECT_EQ(t.next(), storage::NoRecord);
}

// The count of records not deleted, also of a table cut short: a record
// whose flag is there counts, the records the header promises beyond do not.
TEST_F(DbaseTableTest, RecordsCountsWhatTheTableHolds) {
    const Columns columns = {{"IDNOMMER", 'C', 8}};
    const auto table = folder() / "conb11.DBF";
    const std::vector<std::string> rows = {row(columns, false, {"A"}), row(columns, true, {"B"}),
                                           row(columns, false, {"C"}), row(columns, false, {"D"})};
    // A record is 9 bytes here, the flag and 8 characters.
    const std::uintmax_t record = rows[0].size(), mark = 1;  // the end-of-file mark after the records
    struct Case {
        std::uintmax_t cut;  // bytes taken off the end
        long counted, read;
    };
    // With a cut of 1 + 8 bytes only D's flag is left: D is counted but cannot be read, hence 3
    // and 2. A cut of 10 removes D, 19 removes C too and leaves A beside the deleted B, and 37
    // leaves the bare header.
    for (const Case c : {Case{0, 3, 3}, Case{mark + record - 1, 3, 2}, Case{mark + record, 2, 2},
                         Case{mark + 2 * record, 1, 1}, Case{mark + 4 * record, 0, 0}}) {
        // Written anew for each case, since the previous one shortened the file; the header goes
        // on promising four records.
        writeDbf(table, 0x02, columns, rows);
        std::filesystem::resize_file(table, std::filesystem::file_size(table) - c.cut);
        DbaseTable t(conb11);
        ASSERT_EQ(t.open(), 0);
        EXPECT_EQ(t.records(), c.counted) << c.cut;
        long read = 0;
        while (t.next() == 0) ++read;
        EXPECT_EQ(read, c.read) << c.cut;
    }
}

TEST_F(DbaseTableTest, MissingDamagedAndCreatedTables) {
    // One object goes through all the steps, so a failed open() must leave it fit for another try.
    DbaseTable t(conb11);
    EXPECT_EQ(t.open(), storage::FileNotFound);
    // Eleven bytes, fewer than the 32 a header needs.
    std::ofstream(folder() / "CONB11.dbf", std::ios::binary) << "not a table";
    EXPECT_EQ(t.open(), storage::InvalidStructure);
    // Must succeed with the damaged file still in place; the open() that follows finds a sound,
    // empty table.
    ASSERT_EQ(t.create(), 0);
    ASSERT_EQ(t.open(), 0);
    EXPECT_EQ(t.records(), 0);
    EXPECT_EQ(t.next(), storage::NoRecord);
}

// A table of the five column kinds, one of them longer than 255 characters.
#pragma pack(push, 1)
struct Sample {
    // Packed: the members start at 0, 12, 312, 320 and 324, as sampleFields says.
    char name[12];
    char note[300];
    double mass;
    // A day number, with 0 standing for a blank or unreadable date.
    std::int32_t born;
    unsigned char flag;
};
#pragma pack(pop)
// MASS names its column with a picture, six characters wide with one decimal, which has to agree
// with sampleColumns below.
constexpr FieldDeclaration sampleFields[] = {
    {.label = "S:NAAM", .type = FieldType::String, .offset = 0, .size = 12},
    {.label = "S:NOTE", .type = FieldType::String, .offset = 12, .size = 300},
    {.label = "S:MASS", .name = "MASS=N(6.1)", .type = FieldType::Real, .offset = 312, .size = 8},
    {.label = "S:BORN", .type = FieldType::Date, .offset = 320, .size = 4},
    {.label = "S:FLAG", .type = FieldType::Byte, .offset = 324, .size = 1},
};
constexpr storage::FileDeclaration samples = {.label = "SAMPLE", .prefix = "S", .physicalName = "Sample",
                                              .driver = storage::Driver::Clipper, .recordLength = sizeof(Sample),
                                              .fields = sampleFields};
const Columns sampleColumns = {{"NAAM", 'C', 12}, {"NOTE", 'C', 300}, {"MASS", 'N', 6, 1}, {"BORN", 'D', 8}, {"FLAG", 'L', 1}};

const Sample& sample(DbaseTable& t) { return *reinterpret_cast<const Sample*>(t.record()); }

// Gives each diagnostic as "kind record column text". Without a column two blanks meet, as in "2 2
// #". Kinds appear as numbers, so the expected lists depend on the order of the enumerators.
std::vector<std::string> describe(const std::vector<storage::DbaseDiagnostic>& found) {
    std::vector<std::string> out;
    for (const auto& d : found)
        out.push_back(std::to_string(static_cast<int>(d.kind)) + " " + std::to_string(d.record) + " " + d.column + " " + d.text);
    return out;
}

TEST_F(DbaseTableTest, AccentedTextReadFromEachCodePage) {
    struct Case {
        unsigned char codePage;
        std::string stored;  // "ê" and "ë" as the table holds them
    };
    // Whichever bytes the table holds, the buffer must get EA EB, the Windows-1252 codes of the
    // two letters.
    const std::vector<Case> cases = {{0x01, "\x88\x89"}, {0x02, "\x88\x89"}, {0x03, "\xEA\xEB"},
                                     {0x57, "\xEA\xEB"}, {0x00, "\x88\x89"}};  // none reads as 850
    for (const Case& c : cases) {
        writeDbf(folder() / "Sample.dbf", c.codePage, sampleColumns,
                 {row(sampleColumns, false, {"T" + c.stored, "", "", "", ""})});
        DbaseTable t(samples);
        ASSERT_EQ(t.open(), 0);
        ASSERT_EQ(t.next(), 0);
        EXPECT_EQ(TEXT(sample(t).name), "T\xEA\xEB") << int(c.codePage);
        // The other four columns are blank, so this also shows that blank values do not count as
        // damage.
        EXPECT_TRUE(t.diagnostics().empty());
    }
}

// Bad values read as 0 and bad records are skipped, each listed; the good
// values around them are read as they are.
TEST_F(DbaseTableTest, DamagedValuesAreListedAndReadAsZero) {
    std::string odd = row(sampleColumns, false, {"Odd", "", "1", "", "T"});
    // Set afterwards because row() can only write a blank or an asterisk as the flag.
    odd[0] = '#';
    // The header claims 6 records while 4 follow.
    writeDbf(folder() / "Sample.dbf", 0x03, sampleColumns,
             {row(sampleColumns, false, {"Bad", "", "  1x", "20030230", "F"}), odd,
              row(sampleColumns, false, {"Good", "", " 12.5", "20030715", "T"}),
              row(sampleColumns, false, {"Late", "", "-3", "2003071", "?"})},
             6);
    DbaseTable t(samples);
    ASSERT_EQ(t.open(), 0);
    ASSERT_EQ(t.next(), 0);
    // "1x" must not pass as the 1 it begins with.
    EXPECT_EQ(sample(t).mass, 0);
    EXPECT_EQ(sample(t).born, 0);
    // Steps over the record flagged '#' and lands on the third.
    ASSERT_EQ(t.next(), 0);
    EXPECT_EQ(TEXT(sample(t).name), "Good");
    EXPECT_EQ(sample(t).mass, 12.5);
    EXPECT_EQ(sample(t).born, rt::dayNumber(2003, 7, 15));
    EXPECT_EQ(sample(t).flag, 1);
    ASSERT_EQ(t.next(), 0);
    EXPECT_EQ(sample(t).mass, -3);
    // A '?' reads as 0 without being listed, unlike the bad number and the bad dates.
    EXPECT_EQ(sample(t).flag, 0);
    EXPECT_EQ(t.next(), storage::NoRecord);
    // Listed in reading order. Record numbers start at 1 and include skipped records, so Late is
    // 4. The last entry gives 5, the first record that is absent, and 6, the count claimed.
    EXPECT_EQ(describe(t.diagnostics()),
              (std::vector<std::string>{"0 1 MASS 1x", "1 1 BORN 20030230", "2 2  #", "1 4 BORN 2003071", "3 5  6"}));
}

TEST_F(DbaseTableTest, NumbersReadWithAPointUnderADecimalCommaLocale) {
    const auto locales = folder() / "locales";
    std::filesystem::create_directories(locales);
    // Built inside the temporary folder, so the test does not depend on the locales installed on
    // the machine.
    const std::string make = "localedef -i de_DE -f UTF-8 " + (locales / "de_DE.UTF-8").string() + " >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "localedef could not make a decimal-comma locale";
    // Copied into a string, as the setenv() below may invalidate the pointer getenv() returned.
    const std::string oldLocPath = std::getenv("LOCPATH") ? std::getenv("LOCPATH") : "";
    setenv("LOCPATH", locales.c_str(), 1);
    const bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    EXPECT_TRUE(switched);
    // With a decimal comma strtod() stops at the point and gives 12; without this check the test
    // could pass with no such locale active.
    EXPECT_EQ(std::strtod("12.5", nullptr), 12.0);  // the locale is in force
    writeDbf(folder() / "Sample.dbf", 0x03, sampleColumns, {row(sampleColumns, false, {"", "", "  12.5", "", ""})});
    DbaseTable t(samples);
    ASSERT_EQ(t.open(), 0);
    ASSERT_EQ(t.next(), 0);
    // Copied out so that the locale and LOCPATH are restored before the value is checked.
    const double mass = sample(t).mass;
    std::setlocale(LC_NUMERIC, "C");
    if (oldLocPath.empty())
        unsetenv("LOCPATH");
    else
        setenv("LOCPATH", oldLocPath.c_str(), 1);
    EXPECT_EQ(mass, 12.5);
}

// What add() writes reads back the same, the 300-character column included,
// and the bytes on disk are the dBase forms.
TEST_F(DbaseTableTest, AddedRecordsReadBackInEveryColumnKind) {
    writeDbf(folder() / "Sample.dbf", 0x03, sampleColumns, {});
    DbaseTable t(samples);
    ASSERT_EQ(t.open(), 0);
    // Used for both records, so it relies on record() staying at the same address across
    // clearRecord() and add().
    Sample& s = *reinterpret_cast<Sample*>(t.record());
    t.clearRecord();
    SET_TEXT(s.name, "Caf\xE9");
    // Fills all 300 characters; the '!' shows that the last one survives.
    SET_TEXT(s.note, std::string(299, 'n') + "!");
    // Has one decimal more than the column holds, so it is stored and read back as 456.8.
    s.mass = 456.75;
    s.born = rt::dayNumber(2001, 3, 1);
    s.flag = 1;
    ASSERT_EQ(t.add(), 0);
    t.clearRecord();
    s.mass = 123456;  // too wide for N(6.1)
    // Succeeds although the value does not fit: the column is filled with asterisks, which read
    // back as 0 with a diagnostic.
    ASSERT_EQ(t.add(), 0);
    ASSERT_EQ(t.close(), 0);

    ASSERT_EQ(t.open(), 0);
    EXPECT_EQ(t.records(), 2);
    ASSERT_EQ(t.next(), 0);
    EXPECT_EQ(TEXT(sample(t).name), "Caf\xE9");
    EXPECT_EQ(std::string(sample(t).note, 300), std::string(299, 'n') + "!");
    EXPECT_EQ(sample(t).mass, 456.8);
    EXPECT_EQ(sample(t).born, rt::dayNumber(2001, 3, 1));
    EXPECT_EQ(sample(t).flag, 1);
    ASSERT_EQ(t.next(), 0);
    EXPECT_EQ(sample(t).mass, 0);
    EXPECT_EQ(sample(t).born, 0);
    EXPECT_EQ(describe(t.diagnostics()), std::vector<std::string>{"0 2 MASS ******"});
    EXPECT_EQ(t.next(), storage::NoRecord);

    std::ifstream in(folder() / "Sample.dbf", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 193 bytes of header and 328 for each record.
    const std::size_t header = 32 + 5 * 32 + 1, length = 1 + 12 + 300 + 6 + 8 + 1;
    ASSERT_EQ(bytes.size(), header + 2 * length + 1);
    EXPECT_EQ(bytes[4], 2);
    // MASS begins at 1 + 12 + 300 = 313, and the last three columns take 6 + 8 + 1 = 15
    // characters.
    EXPECT_EQ(bytes.substr(header + 313, 15), " 456.820010301T");
    // The cleared record's day number 0 is stored as a blank date and its flag as F.
    EXPECT_EQ(bytes.substr(header + length + 313, 15), "******        F");
    EXPECT_EQ(bytes.back(), '\x1A');
}

}  // namespace
