// The handheld recorder's database as a test meets it: the data source
// "Tarvello" (and "TarvelloMissing", whose file does not exist) over a private
// SQLite file, its 22 tables made from the dictionary's declarations, every
// column text of the field's width, with the recorder's unique animal key.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "dictionary/Dictionary.h"
#include "platform/storage/Declaration.h"
#include "tests/support/OdbcSource.h"

namespace testsupport {

class TarvelloSource : public OdbcSource {
  public:
    // Builds the source in `folder` (which must exist); `leaveOut` names
    // tables not to create.
    explicit TarvelloSource(const std::filesystem::path& folder, const std::vector<std::string>& leaveOut = {})
        : OdbcSource(folder, "Tarvello", schema(leaveOut)) {}

    // The CREATE statements of the recorder's tables but those left out.
    static std::string schema(const std::vector<std::string>& leaveOut) {
        std::string sql;
        for (const dict::FileInfo& info : dict::files()) {
            const storage::FileDeclaration& declaration = *info.declaration;
            if (declaration.driver != storage::Driver::Odbc) continue;
            bool skipped = false;
            for (const std::string& name : leaveOut) skipped |= name == declaration.physicalName;
            if (skipped) continue;
            sql += "CREATE TABLE \"" + std::string(declaration.physicalName) + "\" (";
            for (std::size_t i = 0; i < declaration.fields.size(); ++i)
                sql += (i ? ", \"" : "\"") + std::string(storage::columnName(declaration.fields[i])) + "\" VARCHAR(" +
                       std::to_string(declaration.fields[i].size - 1) + ")";
            sql += ");";
        }
        bool withAnimals = true;
        for (const std::string& name : leaveOut) withAnimals &= name != "PZ_id";
        if (withAnimals) sql += "CREATE UNIQUE INDEX \"DZ_id.CowNr\" ON \"PZ_id\" (\"IdNr\");";
        return sql;
    }
};

}  // namespace testsupport
