// ExportTable: the export window of a browse window ("Export to CSV").
#pragma once

#include <string>
#include <vector>

#include "platform/classlib/Window.h"
#include "tablebrowser/classes/TableExport.h"

namespace tablebrowser {

// Asks for the file (its extension picks the format) and writes the view's
// rows; `defaultName` is proposed first. "Formatted" writes the columns
// tagged `formatted` through their pictures; the tags chosen in the window
// are handed back in `columns`. The window keeps the font it is laid out in;
// the tag window it opens shows in `font`, the browse window's.
void ExportTable(classlib::ViewSource& view, const std::string& label, std::vector<ExportColumn>& columns,
                 const std::string& separator, const std::string& defaultName,
                 const classlib::FontSpec& font = {});

}  // namespace tablebrowser
