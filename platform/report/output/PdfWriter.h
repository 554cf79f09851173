// PDF output of report pages: every page at its own size and orientation,
// drawn as vectors with searchable text. With a user password the file is
// encrypted (AES-256) and opens only with it; the permission flags then say
// what a reader may do: 2 print, 4 change, 8 copy, 16 annotate. The owner
// password is a random one that is never kept, so the permissions hold for
// everyone. Without a user password the permissions are not applied.
#pragma once

#include <cstdint>
#include <string>

#include "platform/report/output/WriteResult.h"

namespace report {

struct PdfOptions {
    std::string userPassword;  // UTF-8
    std::int32_t permissions = 0;
};

// Writes the pages to fileName (a full Linux path); nothing is left behind on failure.
WriteResult writePdf(const PageQueue& pages, const std::string& fileName, const PdfOptions& options = {});

}  // namespace report
