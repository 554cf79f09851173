// A private SQLite database reached through unixODBC as the data source
// `name`, as tests meet an ODBC source: the database made with the SQLite
// library itself (so a fixture does not lean on the code under test), rows
// seeded and read back the same way, and a second source `name` + "Missing"
// whose file does not exist (NoCreat=1), for the unreachable case. The ODBC
// settings are set before the test's first ODBC call and cleared again
// afterwards.
#pragma once

#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport {

class OdbcSource {
  public:
    // Builds the source `name` in `folder` (which must exist) with the tables `schema` creates.
    OdbcSource(const std::filesystem::path& folder, const std::string& name, const std::string& schema)
        : database_(folder / (name + ".db")) {
        exec(schema);
        std::ofstream(folder / "odbc.ini") << "[" << name << "]\nDriver=SQLite3\nDatabase=" << database_.string()
                                           << "\nTimeout=1000\nNoCreat=1\n\n[" << name << "Missing]\n"
                                           << "Driver=SQLite3\nDatabase=" << (folder / "missing.db").string()
                                           << "\nTimeout=1000\nNoCreat=1\n";
        setenv("ODBCSYSINI", driverFolder().c_str(), 1);
        setenv("ODBCINI", (folder / "odbc.ini").c_str(), 1);
    }
    ~OdbcSource() {
        unsetenv("ODBCSYSINI");
        unsetenv("ODBCINI");
    }
    OdbcSource(const OdbcSource&) = delete;
    OdbcSource& operator=(const OdbcSource&) = delete;

    // Runs SQL on the database directly.
    void exec(const std::string& sql) const {
        sqlite3* db = nullptr;
        sqlite3_open(database_.c_str(), &db);
        char* error = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string message = error ? error : "";
            sqlite3_free(error);
            sqlite3_close(db);
            throw std::runtime_error(message);
        }
        sqlite3_close(db);
    }
    // Every row of `table` in rowid order, each as its columns joined by "|"
    // (NULL as "~").
    std::vector<std::string> rows(const std::string& table) const {
        std::vector<std::string> out;
        sqlite3* db = nullptr;
        sqlite3_open(database_.c_str(), &db);
        sqlite3_stmt* statement = nullptr;
        const std::string sql = "SELECT * FROM \"" + table + "\" ORDER BY rowid";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                std::string row;
                for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                    const unsigned char* text = sqlite3_column_text(statement, i);
                    if (i) row += '|';
                    row += text ? reinterpret_cast<const char*>(text) : "~";
                }
                out.push_back(row);
            }
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return out;
    }
    const std::filesystem::path& database() const { return database_; }

    // The driver manager reads ODBCSYSINI once a process and looks the
    // driver up in that folder ever after, so the driver's definition lives
    // in one folder for the whole test program (a test's own folder is gone
    // when the next test connects); the data sources are read from ODBCINI,
    // which it reads afresh for every connection.
    static const std::filesystem::path& driverFolder() {
        struct Folder {
            std::filesystem::path path =
                std::filesystem::temp_directory_path() / ("kovantra-odbc-" + std::to_string(::getpid()));
            Folder() {
                std::filesystem::create_directories(path);
                std::ofstream(path / "odbcinst.ini") << "[SQLite3]\nDriver=" << driver() << "\n";
            }
            ~Folder() {
                std::error_code ignored;
                std::filesystem::remove_all(path, ignored);
            }
        };
        static const Folder folder;
        return folder.path;
    }
    // Debian's SQLite ODBC driver library, wherever this machine's multiarch keeps it.
    static std::string driver() {
        for (const char* folder : {"/usr/lib/x86_64-linux-gnu/odbc", "/usr/lib/aarch64-linux-gnu/odbc",
                                   "/usr/lib/odbc", "/usr/lib64/odbc"}) {
            const auto path = std::filesystem::path(folder) / "libsqlite3odbc.so";
            if (std::filesystem::exists(path)) return path.string();
        }
        return "libsqlite3odbc.so";
    }

  private:
    std::filesystem::path database_;
};

}  // namespace testsupport
