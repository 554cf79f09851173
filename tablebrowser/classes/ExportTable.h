// ExportTable: the export window of a browse window ("Export to CSV").
#pragma once

#include <string>
#include <vector>

#include "tablebrowser/classes/TableExport.h"

namespace tablebrowser {

// Asks for the file (its extension picks the format) and writes the view's
// rows; `defaultName` is proposed first. "Formatted" writes the columns
// tagged `formatted` through their pictures; the tags chosen in the window
// are handed back in `columns`.
void ExportTable(classlib::ViewSource& view, const std::string& label, std::vector<ExportColumn>& columns,
                 const std::string& separator, const std::string& defaultName);

}  // namespace tablebrowser
