// The floor the benchmarks measure the system's own code against: plain
// SQLite on a copy of the data files, one private connection per file (the
// storage layer's collations registered, so its indexes stay usable).
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "dictionary/Dictionary.h"
#include "platform/storage/Connection.h"

namespace herd {

class SqliteFloor {
  public:
    explicit SqliteFloor(std::filesystem::path folder) : folder_(std::move(folder)) {}

    storage::Connection& db(int file) {
        auto& c = open_[file];
        if (!c) {
            int error = 0;
            const auto path = folder_ / (std::string(dict::fileAt(file).declaration->physicalName) + ".tps");
            c = storage::Connection::openPrivate(path.string(), error);
        }
        return *c;
    }
    sqlite3_stmt* sql(int file, const std::string& text) { return db(file).statement(text); }
    void exec(int file, const char* text) { sqlite3_exec(db(file).db(), text, nullptr, nullptr, nullptr); }
    // Steps the statement to its end and resets it.
    static void run(sqlite3_stmt* s) {
        while (sqlite3_step(s) == SQLITE_ROW) {
        }
        sqlite3_reset(s);
    }

  private:
    std::filesystem::path folder_;
    std::map<int, std::unique_ptr<storage::Connection>> open_;
};

}  // namespace herd
