// Printing report pages through Qt's print support: the pages in order as
// one job per copy, named and oriented as the report is. A printer name
// selects that printer for this print (blank: the current one); an output
// file prints to a PDF file instead (the "print to file" printer).
#pragma once

#include <string>

#include "platform/report/Geometry.h"
#include "platform/report/PageFile.h"

namespace report {

struct PrintJob {
    std::string title;  // the job's name (UTF-8)
    Orientation orientation = Orientation::Portrait;
    int copies = 1;  // below 1 or above 1000: one
    std::string printerName;
    std::string outputFile;
};

// The number of jobs sent; pages that cannot be read print empty.
int printPages(const PageQueue& pages, const PrintJob& job);

}  // namespace report
