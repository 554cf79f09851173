// Excel output of report pages: one worksheet whose cells are placed from
// the text items' positions (PageGrid), page headers included and page
// footers left out. Plain numbers become numeric cells with their decimals;
// codes with leading zeros and every other text stay text. An edit password
// protects the worksheet against changes; an open password encrypts the
// whole file (OfficeEncryption.h).
#pragma once

#include <string>

#include "platform/report/output/WriteResult.h"

namespace report {

struct OfficeOptions {
    std::string editPassword;  // UTF-8; empty: not protected
    std::string openPassword;  // UTF-8; empty: the file opens without one
};

WriteResult writeXlsx(const PageQueue& pages, const std::string& fileName, const OfficeOptions& options = {});

// A cell text that is a plain number ("12", "-3.50", not "007" or "1,234"):
// its number of decimals, else -1.
int plainNumberDecimals(const std::string& text) noexcept;

}  // namespace report
