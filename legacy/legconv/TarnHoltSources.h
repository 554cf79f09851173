// The fourteen dBase tables that the export program of Tarn Holt 5.6 leaves
// for the converter, with every column in the table's order. Dates are
// yyyymmdd text columns (C(8)); numbers have no decimals.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "legacy/common/SourceTable.h"

namespace legconv {

enum TarnHoltTable {
    CONA11, CONB11, CONE11, CONF11, CONI11, CONK1101, CONK1104, CONK1105, CONK1109, CONK1110, CONK1112,
    CONK1113, CONK1116, CONK11CF, TarnHoltTableCount
};

// The tables, indexed by TarnHoltTable, each placed in folder (never created
// there unless create is set, as fixtures and benchmarks do).
std::vector<std::unique_ptr<legacy::SourceTable>> tarnHoltSources(std::string_view folder, bool create = false,
                                                                  rt::ErrorClass* errors = nullptr);

// The names of the tables the conversion reads that are not in folder (in
// any letter case, with ".dbf").
std::vector<std::string> missingTarnHoltTables(std::string_view folder);

}  // namespace legconv
