// What the Tarn Holt conversion steps share: reading a source table record by
// record with the window's progress, and the four weighing phases as the
// animal and calving tables hold them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "legacy/common/SourceTable.h"
#include "platform/storage/DbaseTable.h"

namespace legconv {

using Progress = std::function<void(std::uint32_t done, std::uint32_t total)>;

// The records of a table; 0 for a missing one.
std::uint32_t recordsIn(legacy::SourceTable& table);
// Reads every record in file order, counting each into done and telling
// progress; false when each stopped the reading. A missing table gives none.
bool eachSourceRecord(legacy::SourceTable& table, std::uint32_t total, const Progress& progress, std::uint32_t& done,
                      const std::function<bool(std::uint32_t record)>& each);

// A table's records read once into memory, for a step that reads them
// twice, with what the reader found in them.
struct HeldRecords {
    std::vector<std::vector<unsigned char>> images;
    std::vector<storage::DbaseDiagnostic> found;
};
// Reads every record in file order into held, calling each with the record
// in the table's buffer; false for a missing table.
bool holdRecords(legacy::SourceTable& table, HeldRecords& held, const std::function<void()>& each);
// eachSourceRecord over the records held.
bool eachHeldRecord(legacy::SourceTable& table, const HeldRecords& held, std::uint32_t total,
                    const Progress& progress, std::uint32_t& done,
                    const std::function<bool(std::uint32_t record)>& each);

struct PhaseColumns {
    std::uint16_t number;
    const char *date, *mass, *index;
};
inline constexpr PhaseColumns phaseColumns[] = {{1, "VSPDATUM", "VSPMASSA", "VSPINDEKS"},
                                                {2, "SPNDATUM", "SPNKMASSA", "SPNINDEKS"},
                                                {3, "JAARDATUM", "JAARMASSA", "JAARINDEKS"},
                                                {4, "MD18DATUM", "MD18MASSA", "MD18INDEKS"}};

}  // namespace legconv
