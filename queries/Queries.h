// The queries of VLK06: the runners that fill the thread's result file
// ZTQMAIN, the run window over it and the functions they share. Each is
// registered under its name at the library's INIT.
#pragma once

#include <cstdint>
#include <string>

namespace vlk06 {

// The runners: the format in the thread's ZTQ10 buffer over the selection in
// its ZTQ15 buffer, each joining the animal to its own related files (see
// QueryEngine.h). Each shows a progress bar while it works and closes itself.
void QueryMainDataFiles();
void QueryCalvDataFiles();
void QueryAIDataFiles();
void QueryVetDataFiles();
void QueryBigFileSet();
// Empties the thread's ZTQMAIN (nothing at all when it is empty already).
void FcClearQMain();

// Orders the thread's ZTQMAIN by the run's sort options in ZTQ17 and writes
// the subtotal rows of its groups (see UpdateSort.cpp).
void UpdateSort();
// "Query Sorting Options": the run's sort options edited in place; OK sorts again.
void QuerySort();

// The catalogue of the data set's column formats and selections, from which a
// query is run (Utilities > Queries).
void ViewMainQuery();
// The catalogue's forms: a column format with its columns, a selection with
// its condition lines, each edited in place; and the picker of a queryable
// field both use.
void EditQueryFormats();
void EditQueryDetail();
void SelectQueryFields();

// The query dictionary's maintenance, opened by name only: its files with
// their columns (coupling columns to files), and its result fields; with the
// forms of each.
void QueryFiles();
void CoupleFields();
void EditQueryFiles();
void EditQueryFields();
void QueryHotFields();
void EditHotFields();

// Runs the format in the ZTQ10 buffer over the selection in the ZTQ15 buffer
// and lists the result, with sorting, printing and export.
void ViewQueriesDataFiles();
// The descriptions of the sort columns in ZTQ17, in sort order, joined by ", ".
std::string FcFillTab();

// The thread's query result printed on a portrait or a landscape page; with
// `skipLine` set an empty line precedes every row.
void PrintQueriesMainFiles(std::uint8_t skipLine);
void PrintLSQueriesMainFiles(std::uint8_t skipLine);

// The dialog that asks for the CSV file's name, and the window that writes
// the thread's query result to the file GLO:EXPORT names.
void ExportQueryData();
void WriteExportData();

}  // namespace vlk06
