// The floor the benchmarks measure the system's own code against: plain
// SQLite on a copy of the data files, one private connection per file (the
// storage layer's collations registered, so its indexes stay usable), and
// the cascading delete the relations' rules make, as plain statements in
// one all-or-nothing transaction by hand (FloorJournal).
#pragma once

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/herd/FloorJournal.h"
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
    // A file the dictionary names through a variable (the work file), by the name it has in the folder.
    storage::Connection& db(const std::string& name) {
        auto& c = named_[name];
        if (!c) {
            int error = 0;
            c = storage::Connection::openPrivate((folder_ / (name + ".tps")).string(), error);
        }
        return *c;
    }
    sqlite3_stmt* sql(const std::string& name, const std::string& text) { return db(name).statement(text); }
    void exec(int file, const char* text) { sqlite3_exec(db(file).db(), text, nullptr, nullptr, nullptr); }
    // Steps the statement to its end and resets it.
    static void run(sqlite3_stmt* s) {
        while (sqlite3_step(s) == SQLITE_ROW) {
        }
        sqlite3_reset(s);
    }
    // Binds the values to ?1, ?2 ... (whole numbers, reals and texts), then runs it.
    template <class... Values>
    static void run(sqlite3_stmt* s, const Values&... values) {
        bindAll(s, values...);
        run(s);
    }
    // Binds the values as run does and hands each row to `each`, then resets.
    template <class Each, class... Values>
    static void rows(sqlite3_stmt* s, Each&& each, const Values&... values) {
        bindAll(s, values...);
        while (sqlite3_step(s) == SQLITE_ROW) each(s);
        sqlite3_reset(s);
    }

  private:
    template <class... Values>
    static void bindAll([[maybe_unused]] sqlite3_stmt* s, const Values&... values) {
        [[maybe_unused]] int index = 0;
        (bindOne(s, ++index, values), ...);
    }
    static void bindOne(sqlite3_stmt* s, int index, const std::string& text) {
        sqlite3_bind_text(s, index, text.c_str(), -1, SQLITE_TRANSIENT);
    }
    static void bindOne(sqlite3_stmt* s, int index, const char* text) {
        sqlite3_bind_text(s, index, text, -1, SQLITE_TRANSIENT);
    }
    static void bindOne(sqlite3_stmt* s, int index, double number) { sqlite3_bind_double(s, index, number); }
    template <class Number>
    static void bindOne(sqlite3_stmt* s, int index, Number number) {
        sqlite3_bind_int64(s, index, static_cast<sqlite3_int64>(number));
    }

    std::filesystem::path folder_;
    std::map<int, std::unique_ptr<storage::Connection>> open_;
    std::map<std::string, std::unique_ptr<storage::Connection>> named_;
};

// A field's column in the files' tables: its name without the prefix.
inline std::string column(int file, int field) {
    const std::string_view label = dict::fileAt(file).declaration->fields[static_cast<std::size_t>(field)].label;
    return "\"" + std::string(label.substr(label.find(':') + 1)) + "\"";
}

// Columns and the values they must equal.
using Match = std::vector<std::pair<std::string, sqlite3_value*>>;

inline std::string where(const Match& match) {
    std::string sql;
    for (std::size_t i = 0; i < match.size(); ++i)
        sql += (i ? " AND " : " WHERE ") + match[i].first + " = ?" + std::to_string(i + 1);
    return sql;
}

inline void bind(sqlite3_stmt* s, const Match& match) {
    for (std::size_t i = 0; i < match.size(); ++i)
        sqlite3_bind_value(s, static_cast<int>(i + 1), match[i].second);
}

// Deletes the records of `file` that match, and first every record that
// cascades from them, at any depth, as the relations' delete rules do. Each
// file joins the transaction before it is read; the rows read are the undo.
inline void deleteCascading(SqliteFloor& f, FloorJournal& journal, int file, const Match& match) {
    std::vector<const dict::RelationDeclaration*> below;
    for (const auto& rel : dict::relations())
        if (rel.parent == file && rel.onDelete == dict::RelationMode::Cascade &&
            !dict::fileAt(rel.child).declaration->physicalName.empty())
            below.push_back(&rel);
    journal.enlist(f.db(file).db());
    sqlite3_stmt* s = f.sql(file, "SELECT * FROM records" + where(match));
    bind(s, match);
    // The linking values of each row, by column name.
    std::vector<std::map<std::string, sqlite3_value*>> rows;
    while (sqlite3_step(s) == SQLITE_ROW) {
        journal.keepRow(s);
        if (below.empty()) continue;
        rows.emplace_back();
        for (const dict::RelationDeclaration* rel : below)
            for (const dict::LinkPair& link : rel->links) {
                const std::string c = column(file, link.parentField);
                if (rows.back().count(c)) continue;
                for (int i = 0; i < sqlite3_column_count(s); ++i)
                    if (c == "\"" + std::string(sqlite3_column_name(s, i)) + "\"")
                        rows.back()[c] = sqlite3_value_dup(sqlite3_column_value(s, i));
            }
    }
    sqlite3_reset(s);
    for (const auto& row : rows) {
        for (const dict::RelationDeclaration* rel : below) {
            Match child;
            for (const dict::LinkPair& link : rel->links)
                child.emplace_back(column(rel->child, link.childField), row.at(column(file, link.parentField)));
            deleteCascading(f, journal, rel->child, child);
        }
        for (const auto& [name, v] : row) sqlite3_value_free(v);
    }
    sqlite3_stmt* erase = f.sql(file, "DELETE FROM records" + where(match));
    bind(erase, match);
    SqliteFloor::run(erase);
}

}  // namespace herd
