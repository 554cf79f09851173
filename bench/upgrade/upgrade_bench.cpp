// VlkConv's unit of work on the generated herd (50,000 animals over 20 years)
// written in the oldest layouts the upgrade knows (the earlier merge
// program's, every field they have), beside plain SQLite doing the same work.
//
// - Conversion: the component's unit as VlkConv runs it at its first open:
//   survey of the 75 declared files, each older file read under its version,
//   written at the current layout in the staging folder with its keys, the
//   upgrade record, and the one-step replace keeping the files as they were.
// - Floor, in the same binary: per older file one prepared SELECT over the
//   older table and one prepared INSERT into a table of the current layout,
//   one transaction per file, values converted by plain C++ casts, the same
//   indexes created after loading, then the same renames into place.
// Run by hand: build/bench/upgrade/bench_upgrade; the ratio is printed at the end.
//
// A run under nice on the shared 8-core machine (17 Dec 2026, 23:43, load
// about 11), three iterations each, 14 files of the herd in an older layout:
// conversion 12.26 s against the floor's 7.72 s (1.59x wall, 1.45x CPU). (An
// earlier run at load 15: 1.83x wall, 1.92x CPU.)
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/herd/HerdGenerator.h"
#include "bench/herd/Ratios.h"
#include "dictionary/Dictionary.h"
#include "platform/classlib/FileManagerFields.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Connection.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/RecordLayout.h"
#include "upgrade/component/Component.h"
#include "upgrade/component/FieldRules.h"
#include "upgrade/component/OlderLayouts.h"
#include "upgrade/vlkconv/StructureVersions.h"

namespace {

namespace fs = std::filesystem;

herd::Ratios ratios{herd::Ratios::Pair{"conversion", "floor"}};

// The files the herd holds in an older layout, with the version each is in.
struct OlderFile {
    int file;
    const upgrade::KnownVersion* version;
    fs::path path;
};

std::string_view nameOf(const storage::FieldDeclaration& f) {
    return f.label.substr(f.label.find(':') + 1);
}

// The older field a current field's value goes to (by name or alternate), or -1.
int olderFieldFor(const storage::FileDeclaration& older, const storage::FieldDeclaration& field) {
    for (std::size_t i = 0; i < older.fields.size(); ++i)
        if (nameOf(older.fields[i]) == nameOf(field)) return static_cast<int>(i);
    for (const auto& [label, olderName] : upgrade::builtInAlternates())
        if (label == field.label)
            for (std::size_t i = 0; i < older.fields.size(); ++i)
                if (nameOf(older.fields[i]) == olderName) return static_cast<int>(i);
    return -1;
}

std::vector<OlderFile>& olderFiles() {
    static std::vector<OlderFile> files;
    return files;
}

// The herd, each file that has older versions rewritten in its oldest one.
const fs::path& olderHerd() {
    static const fs::path folder = [] {
        const fs::path root = fs::temp_directory_path() / ("bench-upgrade-" + std::to_string(::getpid()));
        const fs::path path = root / "herd";
        herd::HerdOptions options;
        options.animals = 50000;
        options.years = 20;
        herd::generateHerd(path, options);
        std::atexit([] { fs::remove_all(fs::temp_directory_path() / ("bench-upgrade-" + std::to_string(::getpid()))); });
        const fs::path was = rt::currentFolder();
        rt::setCurrentFolder(path);
        for (int file = 0; file < dict::file::count; ++file) {
            const auto& versions = upgrade::olderVersionsOf(file);
            if (versions.empty() || dict::fileAt(file).threadCopy) continue;
            const upgrade::KnownVersion& oldest = versions.back();
            storage::KeyedFile now(*dict::fileAt(file).declaration);
            if (now.open(storage::open_mode::readOnly | storage::open_mode::denyNone)) continue;
            const fs::path current = now.databasePath();
            storage::FileDeclaration at = oldest.declaration;
            const std::string staged = rt::fromUtf8((root / current.filename()).string());
            at.physicalName = staged;
            at.nameVariable = {};
            storage::KeyedFile older(at);
            older.create();
            older.open(storage::open_mode::readWrite | storage::open_mode::denyAll);
            older.stream();
            now.set(-1);
            while (now.next() == storage::NoError) {
                older.clearRecord();
                for (const storage::FieldDeclaration& f : now.declaration().fields) {
                    const int to = olderFieldFor(at, f);
                    if (to >= 0 && f.type != storage::FieldType::Blob)
                        classlib::assignFieldValue(at.fields[to], older.record(), f, now.record());
                }
                older.add();
            }
            older.flush();
            older.close();
            now.close();
            fs::rename(root / current.filename(), current);
            olderFiles().push_back({file, &oldest, current});
        }
        rt::setCurrentFolder(was);
        return path;
    }();
    return folder;
}

fs::path freshCopy(const std::string& name) {
    const fs::path copy = olderHerd().parent_path() / name;
    fs::remove_all(copy);
    fs::copy(olderHerd(), copy, fs::copy_options::recursive);
    return copy;
}

void Conversion(benchmark::State& state) {
    olderHerd();
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path set = freshCopy("converted");
        rt::setCurrentFolder(set);
        state.ResumeTiming();
        {
            herd::Timed timed("conversion");
            upgrade::reset();
            for (const vlkconv::StructureVersion& row : vlkconv::structureVersions())
                if (const dict::FileInfo* info = dict::findFile(row.name))
                    upgrade::ds_UsingFileEx(dict::indexOf(*info), row.name, row.prefix, row.version, 0);
            if (upgrade::ds_FileOpen(dict::file::ZTA10, 66) != 0)
                state.SkipWithError(upgrade::unitResult().message.c_str());
        }
        state.counters["files"] = static_cast<double>(olderFiles().size());
    }
}

// The current layout's value of one column from the older table's column, by plain casts.
void bindConverted(sqlite3_stmt* insert, int at, const storage::Column& to, sqlite3_stmt* select, int from,
                   const storage::Column& was) {
    if (to.type == was.type && to.width == was.width && to.places == was.places) {
        sqlite3_bind_value(insert, at, sqlite3_column_value(select, from));
    } else if (to.text() && !was.text()) {
        const long long n = sqlite3_column_int64(select, from);
        const std::string digits = n ? std::to_string(n) : std::string();
        sqlite3_bind_text(insert, at, digits.c_str(), static_cast<int>(digits.size()), SQLITE_TRANSIENT);
    } else if (to.scaledDecimal() && (was.type == storage::FieldType::SReal || was.type == storage::FieldType::Real)) {
        sqlite3_bind_int64(insert, at,
                           std::llround(sqlite3_column_double(select, from) * std::pow(10.0, to.places)));
    } else {
        sqlite3_bind_value(insert, at, sqlite3_column_value(select, from));
    }
}

void ConversionFloor(benchmark::State& state) {
    olderHerd();
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path set = freshCopy("floor");
        state.ResumeTiming();
        herd::Timed timed("floor");
        const fs::path staging = set / ".floor", kept = set / "Before-floor";
        fs::create_directories(staging);
        fs::create_directories(kept);
        for (const OlderFile& f : olderFiles()) {
            const storage::FileDeclaration& current = *dict::fileAt(f.file).declaration;
            storage::RecordLayout now, was;
            std::string problem;
            now.build(current, "records", problem);
            was.build(f.version->declaration, "records", problem);
            int error = 0;
            auto source = storage::Connection::openPrivate((set / f.path.filename()).string(), error);
            auto target = storage::Connection::openPrivate((staging / f.path.filename()).string(), error, true);
            sqlite3_exec(target->db(), now.createTableSql().c_str(), nullptr, nullptr, nullptr);
            std::string columns, marks;
            std::vector<std::pair<int, int>> pairs;  // current column, older column
            for (std::size_t c = 0; c < now.columns().size(); ++c)
                for (std::size_t o = 0; o < was.columns().size(); ++o)
                    if (now.columns()[c].name == was.columns()[o].name) pairs.emplace_back(c, o);
            std::string selected;
            for (const auto& [c, o] : pairs) {
                columns += (columns.empty() ? "" : ", ") + now.columns()[c].name;
                marks += marks.empty() ? "?" : ", ?";
                selected += (selected.empty() ? "" : ", ") + was.columns()[o].name;
            }
            sqlite3_stmt* select = source->statement("SELECT " + selected + " FROM records ORDER BY rowid");
            sqlite3_stmt* insert = target->statement("INSERT INTO records (" + columns + ") VALUES (" + marks + ")");
            sqlite3_exec(target->db(), "BEGIN", nullptr, nullptr, nullptr);
            while (sqlite3_step(select) == SQLITE_ROW) {
                for (std::size_t i = 0; i < pairs.size(); ++i)
                    bindConverted(insert, static_cast<int>(i) + 1, now.columns()[pairs[i].first], select,
                                  static_cast<int>(i), was.columns()[pairs[i].second]);
                sqlite3_step(insert);
                sqlite3_reset(insert);
            }
            sqlite3_reset(select);
            for (const std::string& index : now.createIndexSql())
                sqlite3_exec(target->db(), index.c_str(), nullptr, nullptr, nullptr);
            sqlite3_exec(target->db(), "COMMIT", nullptr, nullptr, nullptr);
            source.reset();
            target.reset();
            fs::rename(set / f.path.filename(), kept / f.path.filename());
            fs::rename(staging / f.path.filename(), set / f.path.filename());
        }
    }
}

}  // namespace

BENCHMARK(Conversion)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(ConversionFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
