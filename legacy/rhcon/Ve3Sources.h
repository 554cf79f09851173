// The seventeen dBase tables of Ve3, with every field in the table's order:
// C(n) as text, D as a day number, N(w.d) as a number whose external name
// keeps its form ("MASSA1=N(4.0)"). Each is named by the Fz folder and its
// stem; NOTE has no stem and is never opened.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "legacy/common/SourceTable.h"

namespace rhcon {

enum Ve3Table { GDT, WAAR, WEEG, WID, VEEG, VEEA, TEEG, TABE, SIEK, RASS, PREG, NOTE, MERK, INEN, DEKK, DATA, BEHA,
                Ve3TableCount };

// The tables in declaration order, indexed by Ve3Table, each placed in the Fz
// folder (never created there unless create is set, as fixtures do).
std::vector<std::unique_ptr<legacy::SourceTable>> ve3Sources(std::string_view fzFolder, bool create = false,
                                                             rt::ErrorClass* errors = nullptr);

// The file stem of a table ("Ve3Data"); empty for NOTE.
std::string_view ve3Stem(Ve3Table table);

}  // namespace rhcon
