// Word output of report pages as Office Open XML, zipped with libzip. Each
// page becomes a page of the document: a line with one text becomes a
// paragraph (with its alignment and font), consecutive lines with several
// texts become a table whose columns follow the items' positions. Page
// headers are included, page footers left out; the document font is Segoe UI
// 10. An edit password makes the document read-only unless unlocked with it
// (SHA-512, salted, 100000 rounds).
#pragma once

#include <string>

#include "platform/report/output/WriteResult.h"
#include "platform/report/output/XlsxWriter.h"

namespace report {

WriteResult writeDocx(const PageQueue& pages, const std::string& fileName, const OfficeOptions& options = {});

// The documentProtection element for an edit password (salt random).
std::string documentProtection(const std::string& password);

}  // namespace report
