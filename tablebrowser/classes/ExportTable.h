// ExportTable: the export window of a browse window ("Export to CSV").
#pragma once

#include <string>
#include <vector>

#include "tablebrowser/classes/TableExport.h"

namespace tablebrowser {

// Asks for the file (its extension picks the format) and writes the view's
// rows; `defaultName` is proposed first.
void ExportTable(classlib::ViewSource& view, const std::string& label, const std::vector<ExportColumn>& columns,
                 const std::string& separator, const std::string& defaultName);

}  // namespace tablebrowser
