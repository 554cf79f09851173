// libFuzzer target: any bytes taken as a dBase table of an earlier product
// (the first byte chooses a Tarn Holt animal layout or a Ve3 one with real
// dates and decimals) are read through open, records and every next: records
// or an error, never a crash, hang or runaway memory, and never more
// diagnostics than values and records read. Named .cc so the unit-test
// program leaves it out.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/storage/DbaseTable.h"

namespace {

using storage::FieldDeclaration;
using storage::FieldType;

constexpr FieldDeclaration tarnHoltFields[] = {
    {.label = "CONB:IDNOMMER", .type = FieldType::String, .offset = 0, .size = 8},
    {.label = "CONB:GEBDATUM", .type = FieldType::String, .offset = 8, .size = 8},
    {.label = "CONB:GESLAG", .name = "GESLAG=N(2.0)", .type = FieldType::Real, .offset = 16, .size = 8},
    {.label = "CONB:NAAM", .type = FieldType::String, .offset = 24, .size = 25},
};
constexpr FieldDeclaration ve3Fields[] = {
    {.label = "DATA:IDNR", .type = FieldType::String, .offset = 0, .size = 12},
    {.label = "DATA:GEBDATUM", .type = FieldType::Date, .offset = 12, .size = 4},
    {.label = "DATA:GEBMASV", .name = "GEBMASV=N(4.1)", .type = FieldType::Real, .offset = 16, .size = 8},
    {.label = "DATA:KALFAANTAL", .name = "KALFAANTAL=N(3.0)", .type = FieldType::UShort, .offset = 24, .size = 2},
    {.label = "DATA:FLAG", .type = FieldType::Byte, .offset = 26, .size = 1},
};

std::string tablePath() {
    static const std::string path = [] {
        const auto folder = std::filesystem::temp_directory_path() / ("kovantra-dbase-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        return (folder / "FUZZ.dbf").string();
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string path = tablePath();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);

    storage::FileDeclaration declaration{.label = "FUZZ", .prefix = "F", .physicalName = path,
                                         .driver = storage::Driver::Clipper};
    if (data[0] & 1) {
        declaration.fields = ve3Fields;
        declaration.recordLength = 27;
    } else {
        declaration.fields = tarnHoltFields;
        declaration.recordLength = 49;
    }
    storage::DbaseTable table(declaration);
    if (table.open() != storage::NoError) return 0;
    const long counted = table.records();
    long read = 0;
    while (table.next() == storage::NoError) ++read;
    // Every record read or skipped, and the short end, is said at most once
    // per value: a table of size bytes cannot hold more.
    if (counted < 0 || read > counted + 0) std::abort();
    if (table.diagnostics().size() > size * 8 + 1) std::abort();
    table.close();
    return 0;
}
