// Fuzzes what a query result's export and sort take from a user's data: a CSV
// line of any values reads back (RFC 4180) as exactly those values; a sort
// piece of any value text has the piece's length, and two numbers' pieces
// keep their order; an export name the check accepts names no folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/runtime/Decimal.h"
#include "platform/runtime/Number.h"
#include "queries/QueryExportFile.h"
#include "queries/SortPieces.h"

namespace {

// The fields of one RFC 4180 record (every field quoted, as the export writes them).
std::vector<std::string> readBack(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] != '"') std::abort();
        std::string field;
        ++i;
        for (;;) {
            if (i >= line.size()) std::abort();
            if (line[i] == '"') {
                if (i + 1 < line.size() && line[i + 1] == '"') {
                    field += '"';
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            field += line[i++];
        }
        fields.push_back(field);
        if (i < line.size()) {
            if (line[i] != ',') std::abort();
            ++i;
            if (i == line.size()) std::abort();
        }
    }
    return fields;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const int length = data[0] % 65;
    const int places = data[1] % 10;
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);

    // Values split at NUL bytes.
    std::vector<std::string> values;
    std::string value;
    for (char c : text) {
        if (c == '\0') {
            values.push_back(value);
            value.clear();
        } else {
            value += c;
        }
    }
    values.push_back(value);
    const std::string line = vlk06::csvLine(values);
    if (readBack(line) != values) std::abort();

    for (char type : {'N', 'D', 'C'})
        if (vlk06::sortPiece(values.front(), type, length, places).size() != static_cast<std::size_t>(length))
            std::abort();
    if (values.size() >= 2 && length > 0) {
        const rt::Decimal a = rt::takenAsNumber(values[0]), b = rt::takenAsNumber(values[1]);
        const std::string pa = vlk06::sortPiece(values[0], 'N', length, places);
        const std::string pb = vlk06::sortPiece(values[1], 'N', length, places);
        if (a < b && pa > pb) std::abort();
        if (b < a && pb > pa) std::abort();
    }

    if (vlk06::plainExportName(values.front()) && values.front().find_first_of("/\\:") != std::string::npos)
        std::abort();
    (void)vlk06::exportValue(values.front(), true);
    return 0;
}
