// The imports over the generated herd (100,000 animals, each given a national
// ID): ReadIntergis on a 100,000-line national-scheme file and ReadBreedPlan
// on a 100,000-line BreedPlan file, each run on the headless host as a user
// runs it (the file dialog answered, Update pressed): every line read, split,
// its animal looked up, its record written, one commit, the file put under
// its history name. Beside each, in the same run, its floors: the same file
// read with a plain buffered line loop and split (or cut into its columns),
// and plain SQLite doing what the import must do at least, on an identical
// copy: one indexed SELECT of the animal and one INSERT of the record per
// line, prepared statements, one transaction, into a twin of the table.
// Times are per run; the import's history step renames its file, so each
// run reads a fresh copy (copied outside the timing).
//
// Measured on 17 December 2026 on the shared 8-core machine under load (a full
// build and test run beside it), seconds a run, wall / CPU:
//
//   ReadIntergis   7.7 / 6.5    floor 3.0 / 2.3    ratio 2.6 / 2.8
//   ReadBreedPlan 11.8 / 7.4    floor 3.3 / 3.3    ratio 3.6 / 2.3
//   the plain line loops: 47 ms and 25 ms
//
// The ratios are printed at the end of each run.
//
//   build/bench/imports/bench_imports
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "bench/herd/HerdCopies.h"
#include "bench/herd/HerdGenerator.h"
#include "bench/herd/Ratios.h"
#include "bench/herd/SqliteFloor.h"
#include "dictionary/Dictionary.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "inspections/Vlk07.h"
#include "platform/classlib/HeadlessHost.h"
#include "platform/runtime/Picture.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "shared/Globals.h"
#include "shared/StraightWrite.h"

namespace {

namespace fs = std::filesystem;
using namespace dict;

constexpr std::uint32_t kAnimals = 100000;
constexpr int kYears = 20;

rt::ScriptedMessageHost scripted;

// The national ID the bench gives an animal: its number, 10 digits.
std::string nationalId(std::uint32_t animal) { return rt::format(std::int64_t{animal}, "@n010"); }

// One line of the national scheme's values file: the quoted ID, 26 values
// and accuracies, the animal's code in field 38 and the date in field 46.
std::string valuesLine(std::uint32_t animal, const std::string& code) {
    std::string line = "\"" + nationalId(animal) + "\"";
    for (int field = 2; field <= 46; ++field) {
        line += ',';
        if (field == 38) line += "\"" + code + "\"";
        else if (field == 46) line += "\"20240315\"";
        else line += field % 2 == 0 ? std::to_string(field) + "." + std::to_string(animal % 100) : "75";
    }
    return line;
}

// One data line of a BreedPlan file: herd mark, the animal's code in
// columns 4-17, then the 74 value fields of columns 20-283.
std::string breedPlanLine(const std::string& code) {
    std::string line = "KVA" + code;
    line.resize(19, ' ');
    line += "24FA";
    while (line.size() < 283) line += " 12.3";
    line.resize(283);
    return line;
}

struct Herd {
    std::vector<std::string> codes;  // by animal number - 1
    herd::HerdCopies copies{"imports", herd::sharedHerd(kAnimals, kYears), scripted, [this] { prepare(); }};
    fs::path values = copies.root / "values.master", breedPlan = copies.root / "breedplan.master";

    // Every animal gets its national ID (one transaction); the two import files are written.
    void prepare() {
        herd::nameProgramFiles();
        shared::GLO().DATADIR = rt::currentFolder().string();
        FileAccessClass& animals = Access::ZTC10();
        animals.Open();
        storage::KeyedFile* const enlisted[] = {animals.File()};
        storage::logout(std::chrono::seconds(1), enlisted);
        animals.ClearBuffer();
        animals.SetOrderFromBuffer(shared::keyIndex("C10:ANIMALNUMBERKEY"));
        codes.resize(kAnimals);
        while (animals.TryNext() == 0) {
            C10().MRIDNUMBER = nationalId(C10().ANIMALNUMBER);
            animals.TryUpdate();
            if (C10().ANIMALNUMBER >= 1 && C10().ANIMALNUMBER <= kAnimals)
                codes[C10().ANIMALNUMBER - 1] = C10().ANIMALCODE.clipped();
        }
        storage::commit();
        animals.Close();
        // The imports run into a herd without breeding values, as their floors do.
        for (int file : {file::ZTB90, file::ZTB91, file::ZTB92}) {
            storage::KeyedFile values(declarationFor(file));
            if (values.open() || values.eraseAll() || values.close()) {
                std::fprintf(stderr, "cannot empty %s\n", std::string(fileAt(file).label()).c_str());
                std::exit(1);
            }
        }
        std::ofstream v(copies.root / "values.master", std::ios::binary), b(copies.root / "breedplan.master", std::ios::binary);
        b << std::string(20, ' ') << "G15/03/24\r\n";
        for (std::uint32_t n = 1; n <= kAnimals; ++n) {
            v << valuesLine(n, codes[n - 1]) << "\r\n";
            b << breedPlanLine(codes[n - 1]) << "\r\n";
        }
    }
};

Herd& herd() {
    static Herd h;
    return h;
}

// Runs an import window on a fresh copy of `master` and returns the seconds it took.
double runImport(void (*procedure)(), const char* title, const fs::path& master, const char* name) {
    const fs::path file = herd().copies.managed / name;
    fs::copy_file(master, file, fs::copy_options::overwrite_existing);
    const auto start = std::chrono::steady_clock::now();
    herd::Timed timed(title);
    classlib::HeadlessHost host;
    host.answerFile(file.string());
    host.start(procedure);
    classlib::Window& w = host.window(title);
    host.press(w, "?UPDATETRAN");
    while (host.isOpen(title)) host.advance(std::chrono::milliseconds(100));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times the import on fresh copies of its file.
void timeImport(benchmark::State& state, void (*procedure)(), const char* title, const fs::path& master,
                const char* name) {
    for (auto _ : state) state.SetIterationTime(runImport(procedure, title, master, name));
    state.counters["lines"] = kAnimals;
}

// Every field of a line, split on ",".
void splitCommas(std::string_view line, std::vector<std::string_view>& fields) {
    fields.clear();
    for (std::size_t comma; (comma = line.find(',')) != std::string_view::npos; line.remove_prefix(comma + 1))
        fields.push_back(line.substr(0, comma));
    fields.push_back(line);
}

void BM_ReadIntergis(benchmark::State& state) {
    timeImport(state, vlk07::ReadIntergis, "Read Intergis breeding values (BLUP)", herd().values, "values.csv");
}
BENCHMARK(BM_ReadIntergis)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

// The plain loop: every line read with a buffered stream and split on ",".
void BM_ReadIntergis_LineLoop(benchmark::State& state) {
    Herd& h = herd();
    for (auto _ : state) {
        std::ifstream in(h.values, std::ios::binary);
        std::vector<std::string_view> fields;
        std::size_t count = 0;
        for (std::string line; std::getline(in, line);) {
            splitCommas(line, fields);
            count += fields.size();
        }
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_ReadIntergis_LineLoop)->Iterations(2)->Unit(benchmark::kMillisecond);

// The columns of a file's records table, in declaration order.
std::vector<std::string> columnsOf(int file) {
    std::vector<std::string> out;
    for (const auto& field : dict::fileAt(file).declaration->fields) {
        const std::string_view label = field.label;
        out.emplace_back(label.substr(label.find(':') + 1));
    }
    return out;
}

// An INSERT of every column of a file's records table.
std::string insertEvery(const std::vector<std::string>& columns) {
    std::string names, values;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        names += (i ? ", \"" : "\"") + columns[i] + "\"";
        values += (i ? ", ?" : "?") + std::to_string(i + 1);
    }
    return "INSERT INTO records (" + names + ") VALUES (" + values + ")";
}

// Plain SQLite: the animal by its ID through the index, one insert of the
// whole record per line. The ID's key leaves out animals without one (a
// partial index), so the look-up says so too, or SQLite would not use it.
void BM_ReadIntergis_Sqlite(benchmark::State& state) {
    Herd& h = herd();
    h.copies.floorTakes(file::ZTB90);
    herd::SqliteFloor f(h.copies.floor);
    auto* animal = f.sql(file::ZTC10, "SELECT \"ANIMALNUMBER\" FROM records WHERE \"MRIDNUMBER\" = ?1 COLLATE KVNOCASE"
                          " AND (\"MRIDNUMBER\" <> '')");
    const std::vector<std::string> columns = columnsOf(file::ZTB90);
    auto* add = f.sql(file::ZTB90, insertEvery(columns));
    // Each column's field of the line (1-based); 0 for the open fields.
    const std::map<std::string, int> fieldOf = {
        {"BIRTHDIRECT", 2},        {"BIRTHDIRECTACC", 3},   {"BIRTHMATERNAL", 4},      {"BIRTHMATERNALACC", 5},
        {"CALFTEMPO", 6},          {"CALFTEMPOACC", 7},     {"WEANDIRECT", 8},         {"WEANDIRECTACC", 9},
        {"WEANMATERNAL", 10},      {"WEANMATERNALACC", 11}, {"YEARDIRECT", 13},        {"YEARACC", 14},
        {"MONTHDIRECT", 15},       {"MONTHACC", 16},        {"FEEDCONVERSIONRATIO", 19}, {"FCRACC", 20},
        {"AVEARAGEDAILYGAIN", 27}, {"ADGACC", 28},          {"KLEIBERRATIO", 29},      {"KLBACC", 30},
        {"SCROTUMCIRCUMFERENCE", 31}, {"SCRACC", 32},       {"SHOULDERHEIGHT", 33},    {"SHDACC", 34},
        {"BODYLENGTH", 35},        {"BODYLENGTHACC", 36}};
    std::vector<int> source;
    for (const std::string& c : columns) source.push_back(fieldOf.count(c) ? fieldOf.at(c) : 0);
    for (auto _ : state) {
        state.PauseTiming();
        f.exec(file::ZTB90, "DELETE FROM records");
        state.ResumeTiming();
        herd::Timed timed("Intergis floor");
        f.exec(file::ZTB90, "BEGIN");
        std::ifstream in(h.values, std::ios::binary);
        std::vector<std::string_view> fields;
        for (std::string line; std::getline(in, line);) {
            splitCommas(line, fields);
            std::int64_t number = 0;
            herd::SqliteFloor::rows(animal, [&](sqlite3_stmt* s) { number = sqlite3_column_int64(s, 0); },
                                    std::string(fields[0].substr(1, 10)));
            if (number == 0) continue;
            sqlite3_bind_int64(add, 1, number);
            sqlite3_bind_int64(add, 2, 0);
            for (std::size_t c = 2; c < source.size(); ++c) {
                if (source[c] == 0) sqlite3_bind_int64(add, static_cast<int>(c + 1), 0);
                else sqlite3_bind_double(add, static_cast<int>(c + 1), std::stod(std::string(fields[source[c] - 1])));
            }
            herd::SqliteFloor::run(add);
        }
        f.exec(file::ZTB90, "COMMIT");
    }
}
BENCHMARK(BM_ReadIntergis_Sqlite)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_ReadBreedPlan(benchmark::State& state) {
    timeImport(state, vlk07::ReadBreedPlan, "Read BreedPlan breeding values", herd().breedPlan, "breedplan.dat");
}
BENCHMARK(BM_ReadBreedPlan)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

// The plain loop: every line read with a buffered stream and cut into its 74 columns.
void BM_ReadBreedPlan_LineLoop(benchmark::State& state) {
    Herd& h = herd();
    for (auto _ : state) {
        std::ifstream in(h.breedPlan, std::ios::binary);
        std::size_t count = 0;
        for (std::string line; std::getline(in, line);) {
            line.resize(283, ' ');
            for (std::size_t at = 19; at + 4 <= line.size(); at += 4) count += line.compare(at, 4, "    ") != 0;
        }
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_ReadBreedPlan_LineLoop)->Iterations(2)->Unit(benchmark::kMillisecond);

// Plain SQLite: the animal by its code through the index, one insert of the
// whole record per line (the 74 columns cut from the line as they stand).
void BM_ReadBreedPlan_Sqlite(benchmark::State& state) {
    Herd& h = herd();
    h.copies.floorTakes(file::ZTB91);
    herd::SqliteFloor f(h.copies.floor);
    auto* animal = f.sql(file::ZTC10, "SELECT \"ANIMALNUMBER\" FROM records WHERE \"ANIMALCODE\" = ?1 COLLATE KVNOCASE"
                          " AND (\"ANIMALCODE\" <> '')");
    const auto& declared = dict::fileAt(file::ZTB91).declaration->fields;
    auto* add = f.sql(file::ZTB91, insertEvery(columnsOf(file::ZTB91)));
    for (auto _ : state) {
        state.PauseTiming();
        f.exec(file::ZTB91, "DELETE FROM records");
        state.ResumeTiming();
        herd::Timed timed("BreedPlan floor");
        f.exec(file::ZTB91, "BEGIN");
        std::ifstream in(h.breedPlan, std::ios::binary);
        std::string line;
        std::getline(in, line);  // the run line
        while (std::getline(in, line)) {
            line.resize(283, ' ');
            std::string code = line.substr(3, 14);
            code.erase(code.find_last_not_of(' ') + 1);
            std::int64_t number = 0;
            herd::SqliteFloor::rows(animal, [&](sqlite3_stmt* s) { number = sqlite3_column_int64(s, 0); }, code);
            if (number == 0) continue;
            sqlite3_bind_int64(add, 1, number);
            sqlite3_bind_text(add, 2, line.data(), 19, SQLITE_TRANSIENT);
            sqlite3_bind_int64(add, 3, 0);
            std::size_t at = 19;
            for (std::size_t c = 3; c < declared.size(); ++c) {
                const std::size_t width = std::min<std::size_t>(declared[c].size, line.size() - std::min(at, line.size()));
                sqlite3_bind_text(add, static_cast<int>(c + 1), line.data() + std::min(at, line.size()),
                                  static_cast<int>(width), SQLITE_TRANSIENT);
                at += declared[c].size;
            }
            herd::SqliteFloor::run(add);
        }
        f.exec(file::ZTB91, "COMMIT");
    }
}
BENCHMARK(BM_ReadBreedPlan_Sqlite)->Iterations(2)->Unit(benchmark::kMillisecond);

// The imports against their plain-SQLite floors.
herd::Ratios printRatiosAtExit{
    herd::Ratios::Pair{"Read Intergis breeding values (BLUP)", "Intergis floor"},
    herd::Ratios::Pair{"Read BreedPlan breeding values", "BreedPlan floor"}};

}  // namespace
