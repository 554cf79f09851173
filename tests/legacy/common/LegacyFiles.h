// What the older programs' tests share: writing a foreign table's rows, and
// reading a data-set folder's data files and folders as they lie on disk.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "legacy/common/SourceTable.h"

namespace legacytest {

// Each row gives the columns it sets: text columns as text, number and date
// columns as numbers (dates as day numbers); the rest stay blank or 0.
using Row = std::map<std::string, std::string>;
inline void writeRows(legacy::SourceTable& table, const std::vector<Row>& rows) {
    ASSERT_EQ(table.file().Open(), 0) << table.label();
    for (const Row& row : rows) {
        table.file().ClearBuffer();
        for (const auto& [column, value] : row) {
            bool text = false;
            for (const auto& f : table.declaration().fields)
                if (f.label.substr(f.label.find(':') + 1) == column) text = f.type == storage::FieldType::String;
            if (text) {
                table.setText(column, value);
            } else {
                table.setNumber(column, std::stod(value));
            }
        }
        ASSERT_EQ(table.file().Insert(), 0) << table.label();
    }
    table.file().Close();
}

// Every data file of the folder with its bytes.
inline std::map<std::string, std::string> dataFiles(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".tps") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        files[entry.path().filename().string()] = bytes.str();
    }
    return files;
}

// The folders of the folder whose names hold `part`.
inline std::vector<std::string> foldersNamed(const std::filesystem::path& folder, const std::string& part) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_directory() && entry.path().filename().string().find(part) != std::string::npos)
            found.push_back(entry.path().filename().string());
    return found;
}

}  // namespace legacytest
