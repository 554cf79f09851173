/*
 * Turns a table's declaration into the name of its settings file, and moves column options and the
 * window's place between memory and that XML file. Reading and writing both go through a
 * RecordQueue laid out by one field table, so the two directions agree only while they use the
 * same field positions. The reader fills a map keyed by column label; the writer queues the column
 * rows first and the place rows after them, then exports the queue in one call. Nothing is kept
 * between calls.
 */
#include "tablebrowser/classes/BrowseSettings.h"

#include <cstdlib>

#include "platform/runtime/Path.h"
#include "platform/runtime/Text.h"
#include "tablebrowser/classes/PROQCLASS.h"
#include "tablebrowser/classes/RecordQueue.h"

namespace tablebrowser {

namespace {

using storage::FieldType;

// The order is a contract: the code below addresses these fields by index, 0 for COLNAME to 7 for
// COLREPLACESTRING. Each offset is the previous offset plus its size, and the last field ends at
// 136 + 64 = 200, which kSettingsLength must match.
constexpr storage::FieldDeclaration kSettingsFields[] = {
    {.label = "COLNAME", .type = FieldType::String, .offset = 0, .size = 64},
    {.label = "COLWIDTH", .type = FieldType::Long, .offset = 64, .size = 4},
    {.label = "COLFORMAT", .type = FieldType::Byte, .offset = 68, .size = 1},
    {.label = "COLREPLACE", .type = FieldType::Byte, .offset = 69, .size = 1},
    {.label = "COLFINDTYPE", .type = FieldType::Byte, .offset = 70, .size = 1},
    {.label = "COLFINDCASE", .type = FieldType::Byte, .offset = 71, .size = 1},
    {.label = "COLFINDSTRING", .type = FieldType::String, .offset = 72, .size = 64},
    {.label = "COLREPLACESTRING", .type = FieldType::String, .offset = 136, .size = 64},
};
constexpr std::size_t kSettingsLength = 200;

// Blank or non-numeric text gives 0, which for a width means a hidden column.
std::int32_t number(const RecordQueue& queue, std::size_t field) {
    return static_cast<std::int32_t>(std::strtol(queue.text(field).c_str(), nullptr, 10));
}

}  // namespace

std::string browseSettingsFile(const storage::FileDeclaration& file, std::string_view label) {
    std::string base;
    if (file.driver == storage::Driver::Odbc) {
        base = rt::clip(label);
    } else {
        std::string name = storage::currentName(file);
        // The searches below look for one separator only, and the returned name keeps the
        // backslashes.
        for (char& c : name)
            if (c == '/') c = '\\';  // a folder written either way
        const auto last = name.rfind('\\');
        if (last == std::string::npos) {
            base = name;
        } else if (last + 1 < name.size() && name[last + 1] == '!' && file.driver == storage::Driver::TopSpeed) {
            // Drops the multi-table file's own name and keeps its folder:
            // "D:\data\all.tps\!Orders" gives "D:\data\orders". Without an earlier backslash the
            // folder part is empty.
            const auto before = last == 0 ? std::string::npos : name.rfind('\\', last - 1);
            base = (before == std::string::npos ? std::string() : name.substr(0, before + 1)) +
                   rt::lower(name.substr(last + 2));
        } else {
            // Searching from the last backslash keeps a dot in a folder name out of it:
            // "D:\v1.2\ZKS03.TPS" gives "D:\v1.2\ZKS03".
            const auto dot = name.find('.', last);
            base = dot == std::string::npos ? name : name.substr(0, dot);
        }
    }
    if (!base.empty() && base.front() == '.') base = rt::clip(rt::left(base.substr(1)));
    std::string result = base + "_browse.xml";
    if (result.size() > 512) result.resize(512);
    return result;
}

std::map<std::string, ColumnSettings> readBrowseSettings(const std::string& fileName) {
    std::map<std::string, ColumnSettings> rows;
    if (!rt::fileExists(fileName)) return rows;
    RecordQueue queue{kSettingsFields, kSettingsLength};
    PROQCLASS files;
    files.IMPORTFROMXML(fileName, queue, "Settings", false);
    // Queue rows count from 1, and get must load a row before its fields are read.
    for (std::size_t row = 1; row <= queue.records(); ++row) {
        queue.get(row);
        ColumnSettings column;
        column.colname = queue.text(0);
        column.colwidth = number(queue, 1);
        column.colformat = static_cast<std::uint8_t>(number(queue, 2));
        column.colreplace = static_cast<std::uint8_t>(number(queue, 3));
        column.colfindtype = static_cast<std::uint8_t>(number(queue, 4));
        column.colfindcase = static_cast<std::uint8_t>(number(queue, 5));
        column.colfindstring = queue.text(6);
        column.colreplacestring = queue.text(7);
        // The first row wins when a label occurs twice. Place rows such as "XPos" land in the map
        // too, so look columns up by label rather than walking the map.
        rows.emplace(column.colname, std::move(column));
    }
    return rows;
}

int writeBrowseSettings(const std::string& fileName, const std::vector<ColumnSettings>& columns,
                        const classlib::WindowPlace& place) {
    RecordQueue queue{kSettingsFields, kSettingsLength};
    for (const ColumnSettings& column : columns) {
        queue.clearRecord();
        queue.setText(0, column.colname);
        queue.setText(1, std::to_string(column.colwidth));
        queue.setText(2, std::to_string(column.colformat));
        queue.setText(3, std::to_string(column.colreplace));
        queue.setText(4, std::to_string(column.colfindtype));
        queue.setText(5, std::to_string(column.colfindcase));
        queue.setText(6, column.colfindstring);
        queue.setText(7, column.colreplacestring);
        queue.add();
    }
    for (const auto& [name, value] : {std::pair<const char*, int>{"XPos", place.x}, {"YPos", place.y},
                                      {"Width", place.width}, {"Height", place.height},
                                      {"Maximized", place.maximized ? 1 : 0}}) {
        // Only two fields are set here, so without clearing, the last column's find and replace
        // options would be repeated in the place rows. The number goes into COLWIDTH: x = 40
        // becomes "XPos" with width 40.
        queue.clearRecord();
        queue.setText(0, name);
        queue.setText(1, std::to_string(value));
        queue.add();
    }
    PROQCLASS files;
    return files.EXPORTTOXML(queue, "Settings", fileName);
}

}  // namespace tablebrowser
