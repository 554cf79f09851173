// The per-table settings of a browse window: one row per list column (its
// width, 0 for a hidden column, and its export and find-and-replace options)
// and five rows with the window's place when it closed, kept in base name +
// "_browse.xml" beside the data file. The window reads the column rows when
// it opens and writes every row when it closes; the place rows are written
// for whoever reads the file, never read back.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classlib/Window.h"
#include "platform/storage/Declaration.h"

namespace tablebrowser {

struct ColumnSettings {
    std::string colname;  // the field's label with its prefix ("C10:ANIMALNUMBER")
    std::int32_t colwidth = 0;
    std::uint8_t colformat = 0;  // export the formatted value
    std::uint8_t colreplace = 0;
    std::uint8_t colfindtype = 0;
    std::uint8_t colfindcase = 0;
    std::string colfindstring;
    std::string colreplacestring;
};

// base name + "_browse.xml": the label for a table of an SQL driver, else the
// data file's name without its extension ("ZTG11", "…\ZKS03"), a table inside
// a multi-table file named by its table in lower case, a leading "." dropped.
std::string browseSettingsFile(const storage::FileDeclaration& file, std::string_view label);

// The column rows by their exact label; none when there is no file.
std::map<std::string, ColumnSettings> readBrowseSettings(const std::string& fileName);

// 1 written, 0 failed (with the queue class's message).
int writeBrowseSettings(const std::string& fileName, const std::vector<ColumnSettings>& columns,
                        const classlib::WindowPlace& place);

}  // namespace tablebrowser
