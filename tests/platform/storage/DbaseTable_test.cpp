#include "platform/storage/DbaseTable.h"

#include <fstream>

#include "platform/runtime/Date.h"
#include "tests/platform/storage/Fixture.h"

namespace {

using namespace fixture;
using storage::DbaseTable;

#pragma pack(push, 1)
struct Animal {
    char code[8];
    char name[12];
    double breed;
    char birth[8];
    std::int32_t born;
    char missing[4];
};
#pragma pack(pop)
constexpr FieldDeclaration conbFields[] = {
    {.label = "CONB:IDNOMMER", .type = FieldType::String, .offset = 0, .size = 8},
    {.label = "CONB:NAAM", .type = FieldType::String, .offset = 8, .size = 12},
    {.label = "CONB:RAS", .type = FieldType::Real, .offset = 20, .size = 8},
    {.label = "CONB:GEBDATUM", .type = FieldType::String, .offset = 28, .size = 8},
    {.label = "CONB:BORN", .type = FieldType::Long, .offset = 36, .size = 4},
    {.label = "CONB:MISSING", .type = FieldType::String, .offset = 40, .size = 4},
};
constexpr storage::FileDeclaration conb11 = {.label = "CONB11", .prefix = "CONB", .physicalName = "CONB11",
                                             .driver = storage::Driver::Clipper, .recordLength = sizeof(Animal),
                                             .fields = conbFields};

using Columns = std::vector<std::tuple<std::string, char, int>>;

// One record: the deletion flag, then each value blank padded to its column's width.
std::string row(const Columns& fields, bool deleted, std::vector<std::string> values) {
    std::string r(1, deleted ? '*' : ' ');
    for (std::size_t i = 0; i < fields.size(); ++i) {
        std::string v = values[i];
        v.resize(static_cast<std::size_t>(std::get<2>(fields[i])), ' ');
        r += v;
    }
    return r;
}

// A dBase III table with the given columns and records.
void writeDbf(const std::filesystem::path& path, unsigned char codePage, const Columns& fields,
              const std::vector<std::string>& records) {
    std::string out(32, '\0');
    int length = 1;
    for (auto& [name, type, width] : fields) {
        std::string d(32, '\0');
        std::memcpy(d.data(), name.data(), std::min<std::size_t>(name.size(), 11));
        d[11] = type;
        d[16] = static_cast<char>(width);
        out += d;
        length += width;
    }
    out += '\x0D';
    const int headerLength = static_cast<int>(out.size());
    out[0] = 0x03;
    out[4] = static_cast<char>(records.size());
    out[8] = static_cast<char>(headerLength & 0xFF);
    out[9] = static_cast<char>(headerLength >> 8);
    out[10] = static_cast<char>(length);
    out[29] = static_cast<char>(codePage);
    for (const std::string& r : records) {
        ASSERT_EQ(static_cast<int>(r.size()), length);
        out += r;
    }
    out += '\x1A';
    std::ofstream(path, std::ios::binary) << out;
}

class DbaseTableTest : public TempFolder {};

TEST_F(DbaseTableTest, ReadsColumnsByNameSkippingDeletedRecords) {
    const Columns columns = {
        {"NAAM", 'C', 12}, {"IDNOMMER", 'C', 8}, {"RAS", 'N', 1}, {"GEBDATUM", 'C', 8}, {"BORN", 'D', 8}};
    writeDbf(folder() / "conb11.DBF", 0x02, columns,
             {row(columns, false, {"Ren\x82", "AB123", "3", "20090302", "20090302"}),
              row(columns, true, {"Gone", "ZZ", "1", "", "19990101"}),
              row(columns, false, {"Bo", "CD9", "1", "20100101", ""})});
    DbaseTable t(conb11);
    ASSERT_EQ(t.open(), 0);
    EXPECT_EQ(t.records(), 2);
    ASSERT_EQ(t.next(), 0);
    const Animal& a = *reinterpret_cast<const Animal*>(t.record());
    EXPECT_EQ(TEXT(a.code), "AB123");
    EXPECT_EQ(TEXT(a.name), "Ren\xE9");  // é of code page 850 as Windows-1252
    EXPECT_EQ(a.breed, 3.0);
    EXPECT_EQ(std::string(a.birth, 8), "20090302");
    EXPECT_EQ(a.born, rt::dayNumber(2009, 3, 2));
    EXPECT_EQ(std::string(a.missing, 4), "    ");
    ASSERT_EQ(t.next(), 0);
    EXPECT_EQ(TEXT(a.code), "CD9");
    EXPECT_EQ(a.born, 0);  // blank date
    EXPECT_EQ(t.next(), storage::NoRecord);
}

TEST_F(DbaseTableTest, MissingDamagedAndCreatedTables) {
    DbaseTable t(conb11);
    EXPECT_EQ(t.open(), storage::FileNotFound);
    std::ofstream(folder() / "CONB11.dbf", std::ios::binary) << "not a table";
    EXPECT_EQ(t.open(), storage::InvalidStructure);
    ASSERT_EQ(t.create(), 0);
    ASSERT_EQ(t.open(), 0);
    EXPECT_EQ(t.records(), 0);
    EXPECT_EQ(t.next(), storage::NoRecord);
}

}  // namespace
