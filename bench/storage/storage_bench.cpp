// The keyed-file driver beside plain SQLite doing the same reads and writes
// (the floor: same table and indexes, values already converted, SQLite's own
// collations). Each driver benchmark has a twin ".../sqlite"; at the end the
// ratio driver / floor is printed for each pair.
//
// Record: 95 fields and 33 keys shaped like the animal file; the number of
// records is KOVANTRA_BENCH_RECORDS (default 100000). The "sqlite" twin of
// the line-file case is std::getline.
//
// Ratios of one run on a quiet machine (Release, 8 cores, load 0.5, 100,000
// records; driver ns/op over floor ns/op as the run prints them):
//
//   20-file transaction 1.02   add 1.08   delete 1.01   get by key 1.04
//   put 1.09   read in key order 1.18   two writers, 20 files 1.04
//   read 100,000 lines 2.05 (54 against 26 ns a line; the floor is getline)
//
// By instruction count (callgrind, 20,000 records) read in key order is 1.08,
// put 1.08 and delete 1.15 times the floor.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "bench/herd/FloorJournal.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/storage/Connection.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/LineFile.h"
#include "platform/storage/RecordLayout.h"
#include "platform/storage/Transaction.h"

namespace {

using namespace storage;
using Clock = std::chrono::steady_clock;

// Must come out as at least 1, because the benchmarks take random() % recordCount(). Text that
// does not start with a number gives 0 from strtoul.
std::size_t recordCount() {
    const char* text = std::getenv("KOVANTRA_BENCH_RECORDS");
    return text ? std::strtoul(text, nullptr, 10) : 100000;
}

// Builds names such as "BG:FIELD12" or "Txn3". snprintf cuts the result at 47 characters, so a
// prefix has to leave room for the number that makes the name unique.
std::string numbered(const char* prefix, std::size_t i) {
    char text[48];
    std::snprintf(text, sizeof text, "%s%zu", prefix, i);
    return text;
}

// ---- the declaration ------------------------------------------------------------

struct BigFile {
    // The declaration at the end is assembled from these vectors, so they live beside it in one
    // object for as long as it is used.
    std::vector<std::string> labels;
    std::vector<FieldDeclaration> fields;
    std::vector<std::vector<KeyComponent>> components;
    std::vector<std::string> keyLabels;
    std::vector<KeyDeclaration> keys;
    FileDeclaration declaration;

    BigFile() {
        // Reserved beyond the 95 labels pushed below, so that no push moves the strings that
        // earlier field declarations were given.
        labels.reserve(200);
        std::uint32_t offset = 0;
        // Appends one field right behind the previous one and moves the offset on, so the order of
        // the calls below is the record layout and the field numbers. Inserting a call shifts each
        // later number, and the keys, makeRecord and the put benchmark use fixed numbers.
        auto add = [&](FieldType type, std::uint32_t size, std::uint8_t digits = 0, std::uint8_t places = 0) {
            labels.push_back(numbered("BG:FIELD", fields.size()));
            fields.push_back({.label = labels.back(),
                              .type = type,
                              .offset = offset,
                              .size = size,
                              .digits = digits,
                              .places = places});
            offset += size;
        };
        add(FieldType::ULong, 4);  // 0: number
        // Fields 1 to 40. The first five are 16 bytes, wide enough for the unique codes. The
        // others vary from 2 to 30 bytes: field 6 (i = 5) gets 2 + 35 % 29 = 8, field 30 (i = 29)
        // gets 2 + 203 % 29 = 2.
        for (int i = 0; i < 40; ++i) add(FieldType::String, i < 5 ? 16 : 2 + (i * 7) % 29);
        // Fields 41 to 65, which lead the three-component keys below.
        for (int i = 0; i < 25; ++i) add(FieldType::UShort, 2);
        for (int i = 0; i < 10; ++i) add(FieldType::ULong, 4);
        for (int i = 0; i < 10; ++i) add(FieldType::Long, 4);
        for (int i = 0; i < 5; ++i) add(FieldType::Byte, 1);
        for (int i = 0; i < 2; ++i) add(FieldType::SReal, 4);
        // Fields 93 and 94, the last ones. The record then ends at 794 bytes.
        for (int i = 0; i < 2; ++i) add(FieldType::Decimal, 4, 7, 2);
        // 95 fields
        components.reserve(33);
        // Both vectors are filled to exactly 33 entries, so components.back() and keyLabels.back()
        // stay in place after they have been handed to a key declaration.
        keyLabels.reserve(33);
        auto key = [&](std::uint8_t flags, std::vector<KeyComponent> parts) {
            components.push_back(std::move(parts));
            keyLabels.push_back(numbered("BG:KEY", keys.size()));
            keys.push_back({.label = keyLabels.back(), .flags = flags, .components = components.back()});
        };
        key(key_flags::primary | key_flags::noCase, {{0, false}});
        key(key_flags::unique | key_flags::noCase, {{1, false}});  // the code
        // Keys 2 to 5 over fields 2 to 5. They are optional because makeRecord leaves those fields
        // blank in one record of three, and so many equal blanks could not stand in a unique key
        // that takes them in.
        for (int i = 0; i < 4; ++i)
            key(key_flags::unique | key_flags::optional | key_flags::noCase,
                {{static_cast<std::uint16_t>(2 + i), false}});
        // Keys 6 to 32. Nine have one text component; the other eighteen lead with a small number,
        // then a text, then the record number, which tells apart records that agree on the first
        // two.
        for (int i = 0; i < 27; ++i) {
            // For i = 1 this gives a = 7 and b = 42, so key 7 runs over fields 42, 7 and 0. The
            // remainder brings b back to field 41 at i = 25, which keeps it among the UShort
            // fields.
            const auto a = static_cast<std::uint16_t>(6 + i), b = static_cast<std::uint16_t>(41 + i % 25);
            std::uint8_t flags = key_flags::noCase | (i % 2 ? key_flags::optional : 0);
            if (i % 3 == 0)
                key(flags, {{a, false}});
            else
                key(flags, {{b, false}, {a, i == 4}, {0, false}});
        }
        declaration = {.label = "ZTBIG",
                       .prefix = "BG",
                       .physicalName = "ZtBig",
                       .flags = file_flags::create,
                       .recordLength = offset,
                       .fields = fields,
                       .keys = keys};
    }
};

// Built on first use and shared by both sides, so the driver and the floor work from one
// declaration.
BigFile& big() {
    static BigFile file;
    return file;
}

// Deterministic record i: text codes, numbers spread over the keys.
void makeRecord(std::size_t i, unsigned char* image) {
    const BigFile& b = big();
    // The generator is seeded from the record number alone, so record i has the same bytes whoever
    // asks and in whatever order. That is what makes the rows of the floor equal to the records of
    // the driver.
    std::mt19937 random(static_cast<unsigned>(i) * 2654435761u);
    for (std::size_t f = 0; f < b.fields.size(); ++f) {
        const FieldDeclaration& d = b.fields[f];
        unsigned char* p = image + d.offset;
        switch (d.type) {
            case FieldType::String: {
                // Text fields are padded with spaces, so a field for which nothing is printed (n =
                // 0) is blank rather than filled with zero bytes.
                std::memset(p, ' ', d.size);
                char text[48];
                // Field 1 is the code, "A0000042" for i = 42. Fields 2 to 5 carry i as well, such
                // as "U2-43", because their keys are unique; when 3 divides i they stay blank.
                // Later text fields draw from 500 values, so their keys hold many duplicates.
                const int n =
                    f == 1  ? std::snprintf(text, sizeof text, "A%07zu", i)
                    : f < 6 ? (i % 3 ? std::snprintf(text, sizeof text, "U%zu-%zu", f, i) : 0)
                            : std::snprintf(text, sizeof text, "v%u", static_cast<unsigned>(random() % 500));
                // Short fields cut the text: in a 2-byte field "v417" is stored as "v4". No
                // terminator is copied.
                std::memcpy(p, text, std::min<std::size_t>(n, d.size));
                break;
            }
            case FieldType::ULong: {
                // Record numbers run from 1 to the record count. The put and delete benchmarks
                // pick numbers in that range and abort when one is missing.
                const std::uint32_t v = f == 0 ? static_cast<std::uint32_t>(i + 1) : random() % 100000;
                std::memcpy(p, &v, 4);
                break;
            }
            case FieldType::UShort: {
                const std::uint16_t v = random() % 1000;
                std::memcpy(p, &v, 2);
                break;
            }
            case FieldType::Long: {
                const std::int32_t v = 70000 + random() % 3000;
                std::memcpy(p, &v, 4);
                break;
            }
            case FieldType::Byte:
                *p = random() % 10;
                break;
            case FieldType::SReal: {
                const float v = (random() % 10000) / 10.0f;
                std::memcpy(p, &v, 4);
                break;
            }
            default:
                // Only the two Decimal fields arrive here; the other types used by the declaration
                // have their own case.
                packScaled(p, d.size, random() % 100000);
                break;
        }
    }
}

// ---- the floor: plain SQLite with values ready to bind --------------------------

using Value = std::variant<std::int64_t, double, std::string>;

// One SQLite database with the table and indexes that the layout derives from the big file's
// declaration, and the rows to insert held in memory. Construct it, call prepareRows, then insert
// the rows; the struct itself does not insert. It owns the connection and closes it, so statements
// must be finalized before it goes.
struct Floor {
    sqlite3* db = nullptr;
    RecordLayout layout;
    // rows[i] holds the values of record i in column order. They stay after the insert, because
    // the delete benchmark puts its rows back from here.
    std::vector<std::vector<Value>> rows;

    explicit Floor(const std::string& path) {
        std::string problem;
        layout.build(big().declaration, "records", problem);
        // A database left by an earlier Floor at this path would make CREATE TABLE fail and keep
        // its old rows.
        std::filesystem::remove(path);
        sqlite3_open(path.c_str(), &db);
        // With a rollback journal and full syncs a commit waits until the data is handed to the
        // disk. Weaker settings would make the floor quicker by promising less.
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
        std::string sql = layout.createTableSql() + ";";
        for (std::string index : layout.createIndexSql()) sql += plain(index) + ";";
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }
    ~Floor() { sqlite3_close(db); }
    // Rewrites SQL made by the layout for a connection on which the two named collations are not
    // registered; SQLite refuses a statement with an unknown collation. KVNOCASE becomes the
    // built-in NOCASE, and KVTEXT is dropped, which leaves the default byte order.
    static std::string plain(std::string sql) {
        // Each replacement removes one occurrence and does not contain the searched text itself,
        // so the inner loop ends.
        for (const char* ours : {" COLLATE KVNOCASE", " COLLATE KVTEXT"})
            for (std::size_t at; (at = sql.find(ours)) != std::string::npos;)
                sql.replace(at, std::strlen(ours), std::strstr(ours, "NOCASE") ? " COLLATE NOCASE" : "");
        return sql;
    }
    // Converts the first n records to bindable values ahead of any timing, so that the floor's
    // insert does not pay for generating or converting data.
    void prepareRows(std::size_t n) {
        std::vector<unsigned char> image(big().declaration.recordLength);
        rows.resize(n);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, ("SELECT " + layout.columnList()).c_str(), -1, &s, nullptr);
        for (std::size_t i = 0; i < n; ++i) {
            makeRecord(i, image.data());
            rows[i].clear();
            for (const Column& c : layout.columns()) {
                sqlite3_stmt* one = nullptr;
                (void)one;
                const unsigned char* p = image.data() + c.offset;
                if (c.text()) {
                    // Text is kept without its padding: "A0000042" and eight spaces become eight
                    // characters, and a blank field becomes an empty string, not a null.
                    std::string t(reinterpret_cast<const char*>(p), c.width);
                    while (!t.empty() && t.back() == ' ') t.pop_back();
                    rows[i].emplace_back(std::move(t));
                } else if (c.type == FieldType::SReal) {
                    float v;
                    std::memcpy(&v, p, 4);
                    rows[i].emplace_back(static_cast<double>(v));
                } else if (c.scaledDecimal()) {
                    rows[i].emplace_back(unpackScaled(p, c.width));
                } else {
                    std::int64_t v = 0;
                    if (c.type == FieldType::Byte) v = *p;
                    if (c.type == FieldType::UShort) v = *reinterpret_cast<const std::uint16_t*>(p);
                    if (c.type == FieldType::ULong) v = *reinterpret_cast<const std::uint32_t*>(p);
                    if (c.type == FieldType::Long) v = *reinterpret_cast<const std::int32_t*>(p);
                    rows[i].emplace_back(v);
                }
            }
        }
        sqlite3_finalize(s);
    }
    // Reads a row's columns as their own types (what a hand-written reader does).
    void readRow(sqlite3_stmt* s) const {
        const auto& columns = layout.columns();
        for (std::size_t c = 0; c < columns.size(); ++c) {
            // The first two result columns are rid and ver, so a statement passed here must select
            // "rid, ver" ahead of the layout's columns. Layout column 0 is then result column 2.
            const int i = static_cast<int>(c) + 2;
            if (columns[c].text())
                benchmark::DoNotOptimize(sqlite3_column_text(s, i));
            else if (columns[c].type == FieldType::SReal)
                benchmark::DoNotOptimize(sqlite3_column_double(s, i));
            else
                benchmark::DoNotOptimize(sqlite3_column_int64(s, i));
        }
    }
    // Parameter indexes start at 1 in SQLite, while the callers count columns from 0.
    static void bind(sqlite3_stmt* s, int index, const Value& v) {
        if (auto* i = std::get_if<std::int64_t>(&v))
            sqlite3_bind_int64(s, index, *i);
        else if (auto* d = std::get_if<double>(&v))
            sqlite3_bind_double(s, index, *d);
        else {
            const auto& t = std::get<std::string>(v);
            // SQLITE_STATIC makes SQLite keep the pointer instead of a copy, so the string must
            // stay alive and unchanged until the statement has been stepped. The values in rows
            // meet that.
            sqlite3_bind_text(s, index, t.data(), static_cast<int>(t.size()), SQLITE_STATIC);
        }
    }
};

// ---- shared set-up -----------------------------------------------------------------

// Total time and operations of every iteration, so the table shows the mean.
struct Sample {
    double nanos = 0;
    double operations = 0;
};
// The map is first made while benchmarks run, later than the global printer. As an ordinary static
// it would be destroyed before the printer reads it, so it is allocated and left in place.
std::map<std::string, Sample>& samples() {
    static auto* results = new std::map<std::string, Sample>();  // outlives the printer below
    return *results;
}
// Adds to what earlier iterations left under the same name. Two iterations of 5,000 puts give one
// sample of 10,000 operations, and the table shows the mean over both.
void record(const std::string& name, Clock::duration elapsed, std::size_t operations) {
    Sample& s = samples()[name];
    s.nanos += std::chrono::duration<double, std::nano>(elapsed).count();
    s.operations += static_cast<double>(operations);
}

// Prints the table from its destructor, when the program ends normally. The pairs are found by
// name: "put/driver" is cut to "put" and looked up again as "put/sqlite", so both sides must
// record under the same base name.
struct Ratios {
    ~Ratios() {
        std::printf("\n%-28s %14s %14s %8s\n", "operation", "driver ns/op", "sqlite ns/op", "ratio");
        for (const auto& [name, sample] : samples()) {
            if (name.size() < 7 || name.compare(name.size() - 7, 7, "/driver") != 0) continue;
            const std::string base = name.substr(0, name.size() - 7);
            auto floor = samples().find(base + "/sqlite");
            // With a benchmark filter one side of a pair may not have run; such an operation is
            // left out of the table.
            if (floor == samples().end()) continue;
            const double nanos = sample.nanos / sample.operations;
            const double floorNanos = floor->second.nanos / floor->second.operations;
            std::printf("%-28s %14.0f %14.0f %8.2f\n", base.c_str(), nanos, floorNanos, nanos / floorNanos);
        }
    }
} printRatiosAtExit;

// Makes the temporary folder on the first call and returns the same one afterwards. Benchmarks
// call it, directly or through a helper, before they create a driver file, since it also sets the
// current folder.
std::filesystem::path benchFolder() {
    static std::filesystem::path folder = [] {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable
        // array.
        char pattern[] = "/tmp/kovantra-bench-XXXXXX";
        std::filesystem::path p = mkdtemp(pattern);
        // Driver files are declared with bare names such as "ZtBig" or "import.txt", and this is
        // what places them in the temporary folder. The floor's files are given full paths
        // instead.
        rt::setCurrentFolder(p);
        // The files are some 200 MB a run: gone when the program ends (the
        // writers' child processes end with _exit and leave them alone).
        static const pid_t owner = getpid();
        static char made[sizeof pattern];  // no destructor runs before the handler
        std::memcpy(made, pattern, sizeof pattern);
        // atexit takes a plain function pointer, so the lambda can capture nothing; that is why
        // the owner and the path are statics.
        std::atexit([] {
            std::error_code ignored;
            // A forked child inherits this handler. The pid test keeps a child that leaves through
            // exit from deleting the files under its parent. The error code stops a failed removal
            // from throwing during exit.
            if (getpid() == owner) std::filesystem::remove_all(made, ignored);
        });
        return p;
    }();
    return folder;
}

// The big file filled once through the driver (the add benchmark also times that).
void fillDriver(std::size_t n, Clock::duration* elapsed = nullptr) {
    benchFolder();
    KeyedFile f(big().declaration);
    f.create();
    f.open();
    // All records are built before the clock starts, so the time holds only the driver's work. At
    // 794 bytes a record, 100,000 of them take about 79 MB.
    std::vector<std::vector<unsigned char>> images(
        n, std::vector<unsigned char>(big().declaration.recordLength));
    for (std::size_t i = 0; i < n; ++i) makeRecord(i, images[i].data());
    const auto start = Clock::now();
    f.stream();
    for (std::size_t i = 0; i < n; ++i) {
        // add takes the record from the file's own buffer, so each image is copied there first;
        // that copy is part of the timed work.
        std::memcpy(f.record(), images[i].data(), images[i].size());
        if (f.add()) {
            std::fprintf(stderr, "add: %s\n", f.errorText().data());
            std::abort();
        }
    }
    // The flush belongs inside the timing, as the COMMIT does in the floor; without it the driver
    // could leave work uncounted.
    f.flush();
    if (elapsed) *elapsed = Clock::now() - start;
}

// Returns the one filled floor database, building it when there is none yet. A call that passes
// elapsed builds it anew in order to time the insert, and references from earlier calls end there.
// Later calls reuse the kept database, whatever n they pass.
Floor& floorFilled(std::size_t n, Clock::duration* elapsed = nullptr) {
    static std::unique_ptr<Floor> floor;
    if (!floor || elapsed) {
        floor = std::make_unique<Floor>((benchFolder() / "floor.db").string());
        floor->prepareRows(n);
        // rid and ver are not named here, so SQLite fills them in.
        std::string sql = "INSERT INTO " + floor->layout.table() + " (" + floor->layout.columnList() +
                          ") VALUES (" + floor->layout.placeholders() + ")";
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(floor->db, sql.c_str(), -1, &s, nullptr);
        // The clock covers one transaction with all inserts and the commit. Generating the rows,
        // creating the table and preparing the statement come before it.
        const auto start = Clock::now();
        sqlite3_exec(floor->db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const auto& row : floor->rows) {
            // Bindings survive sqlite3_reset, but each row binds all its columns again, so no
            // value is carried over from the row before.
            for (std::size_t c = 0; c < row.size(); ++c) Floor::bind(s, static_cast<int>(c) + 1, row[c]);
            sqlite3_step(s);
            sqlite3_reset(s);
        }
        sqlite3_exec(floor->db, "COMMIT", nullptr, nullptr, nullptr);
        if (elapsed) *elapsed = Clock::now() - start;
        sqlite3_finalize(s);
    }
    return *floor;
}

bool driverFilled = false;
// Lets a driver benchmark run by itself under a filter. When the add benchmark has run it has set
// the flag, and its file is used as it is.
void ensureDriverFilled() {
    if (!driverFilled) fillDriver(recordCount());
    driverFilled = true;
}

// ---- benchmarks ---------------------------------------------------------------------

void Add(benchmark::State& state) {
    for (auto _ : state) {
        Clock::duration elapsed{};
        fillDriver(recordCount(), &elapsed);
        driverFilled = true;
        record("add/driver", elapsed, recordCount());
        // Reports the time measured inside fillDriver in place of the framework's own, which would
        // include building the records. It works together with UseManualTime in the registration
        // below.
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
    }
}
void AddFloor(benchmark::State& state) {
    for (auto _ : state) {
        Clock::duration elapsed{};
        floorFilled(recordCount(), &elapsed);
        record("add/sqlite", elapsed, recordCount());
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
    }
}

// Key 7 is the i = 1 case of the loop in BigFile: fields 42, 7 and 0, without regard to case and
// optional.
constexpr int orderKey = 7;  // a three-component key with duplicates

// Walks the whole file in the order of one key; the cost is per record found, so n comes from the
// pass itself and not from recordCount().
void ReadAll(benchmark::State& state) {
    ensureDriverFilled();
    KeyedFile f(big().declaration);
    f.open();
    // One untimed pass first, as the floor does: right after the two fills a
    // file reads at a speed that depends on which was written last.
    f.set(orderKey);
    while (f.next() == 0) {
    }
    for (auto _ : state) {
        const auto start = Clock::now();
        std::size_t n = 0;
        // Setting the key again moves back to the start of the order. The previous pass ended past
        // the last record, so without this the loop would read nothing.
        f.set(orderKey);
        while (f.next() == 0) ++n;
        record("read in key order/driver", Clock::now() - start, n);
        benchmark::DoNotOptimize(n);
    }
}
// Builds the query that gives the same order as the driver's key, from the layout's plan for that
// key, and reads each row column by column so that the values are really fetched.
void ReadAllFloor(benchmark::State& state) {
    Floor& floor = floorFilled(recordCount());
    const KeyPlan& k = floor.layout.keys()[orderKey];
    std::string order;
    for (std::size_t j = 0; j < k.terms.size(); ++j)
        order += Floor::plain(k.terms[j]) + (k.descending[j] ? " DESC, " : ", ");
    // For a key with an empty filter, the WHERE clause applies the layout's own condition for
    // which records the key holds. Each order term ends in a comma, so the closing rid completes
    // the list and also settles ties.
    std::string sql = "SELECT rid, ver, " + floor.layout.columnList() + " FROM " + floor.layout.table() +
                      (k.emptyFilter.empty() ? "" : " WHERE " + k.emptyFilter) + " ORDER BY " + order + "rid";
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(floor.db, sql.c_str(), -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW) floor.readRow(s);  // the untimed pass
    // Rewinds the finished query, so that the timed passes start from the first row without
    // preparing it again.
    sqlite3_reset(s);
    for (auto _ : state) {
        const auto start = Clock::now();
        std::size_t n = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            floor.readRow(s);
            ++n;
        }
        sqlite3_reset(s);
        record("read in key order/sqlite", Clock::now() - start, n);
    }
    sqlite3_finalize(s);
}

constexpr std::size_t lookups = 20000;

// A stored code typed in lower case (found through the no-case key).
std::string randomCode(std::mt19937& random) {
    char code[32];
    // Gives "a0000042" where "A0000042" is stored. The number is below the record count, so the
    // code exists.
    std::snprintf(code, sizeof code, "a%07zu", static_cast<std::size_t>(random() % recordCount()));
    return code;
}

void GetByKey(benchmark::State& state) {
    ensureDriverFilled();
    KeyedFile f(big().declaration);
    f.open();
    // The floor uses the same seed, so both sides look up the same codes in the same order.
    std::mt19937 random(1);
    for (auto _ : state) {
        const auto start = Clock::now();
        for (std::size_t i = 0; i < lookups; ++i) {
            const std::string code = randomCode(random);
            // The previous get has left a whole record in the buffer. Blanking the 16-byte field
            // first makes it hold the 8 characters of the code and nothing after them.
            std::memset(f.record() + big().fields[1].offset, ' ', big().fields[1].size);
            std::memcpy(f.record() + big().fields[1].offset, code.data(), code.size());
            // Key 1 is the unique code key. Each code exists, so an error here means that the
            // lookup is broken, and the run stops rather than time misses.
            if (f.get(1)) std::abort();
        }
        record("get by key/driver", Clock::now() - start, lookups);
    }
}
void GetByKeyFloor(benchmark::State& state) {
    Floor& floor = floorFilled(recordCount());
    sqlite3_stmt* s = nullptr;
    // Compares through the key's own term from the layout, not the bare column. The comparison has
    // to ignore case, because the stored codes begin with "A" and the bound ones with "a"; a miss
    // would abort below.
    const std::string sql = "SELECT rid, ver, " + floor.layout.columnList() + " FROM " +
                            floor.layout.table() + " WHERE " + Floor::plain(floor.layout.keys()[1].terms[0]) +
                            " = ?1 ORDER BY rid LIMIT 1";
    sqlite3_prepare_v2(floor.db, sql.c_str(), -1, &s, nullptr);
    std::mt19937 random(1);
    for (auto _ : state) {
        const auto start = Clock::now();
        for (std::size_t i = 0; i < lookups; ++i) {
            const std::string code = randomCode(random);
            sqlite3_bind_text(s, 1, code.data(), static_cast<int>(code.size()), SQLITE_STATIC);
            if (sqlite3_step(s) != SQLITE_ROW) std::abort();
            // The columns must be read before the reset, which ends the row and the values that
            // came with it.
            floor.readRow(s);
            sqlite3_reset(s);
        }
        record("get by key/sqlite", Clock::now() - start, lookups);
    }
    sqlite3_finalize(s);
}

// Kept to the record count, so that a small run does not ask for more records than the file has.
// It is computed once at program start.
const std::size_t writes = std::min<std::size_t>(5000, recordCount());

// Read a record by the primary key, change two fields, put it back (one stream).
void Put(benchmark::State& state) {
    ensureDriverFilled();
    KeyedFile f(big().declaration);
    f.open();
    std::mt19937 random(2);
    for (auto _ : state) {
        const auto start = Clock::now();
        f.stream();
        for (std::size_t i = 0; i < writes; ++i) {
            // Any record may come up more than once, which is harmless here because a put leaves
            // it in the file. The floor starts from the same seed and so changes the same records.
            const std::uint32_t number = 1 + random() % recordCount();
            std::memcpy(f.record(), &number, 4);
            if (f.get(0)) std::abort();
            // Both changes touch an index: field 6 is the whole of key 6, and field 45, raised
            // below, leads key 10. A put that changed unindexed fields alone would measure less.
            f.record()[big().fields[6].offset] = 'X';
            *reinterpret_cast<std::uint16_t*>(f.record() + big().fields[45].offset) += 1;
            if (f.put()) std::abort();
        }
        // Ends the stream inside the timing, as the COMMIT does for the floor.
        f.flush();
        record("put/driver", Clock::now() - start, writes);
    }
}
void PutFloor(benchmark::State& state) {
    Floor& floor = floorFilled(recordCount());
    sqlite3_stmt *read = nullptr, *write = nullptr;
    sqlite3_prepare_v2(floor.db,
                       ("SELECT rid, ver, " + floor.layout.columnList() + " FROM " + floor.layout.table() +
                        " WHERE " + floor.layout.columns()[0].name + " = ?1 ORDER BY rid LIMIT 1")
                           .c_str(),
                       -1, &read, nullptr);
    // The two fields the driver changes, and nothing else.
    const std::string& text = floor.layout.columns()[6].name;
    const std::string& count = floor.layout.columns()[45].name;
    // Found by rid, so the write itself needs no search in the secondary indexes. Prepared once
    // and reused for each of the writes.
    sqlite3_prepare_v2(floor.db,
                       ("UPDATE " + floor.layout.table() + " SET ver = ver + 1, " + text + " = ?1, " + count +
                        " = " + count + " + 1 WHERE rid = ?2")
                           .c_str(),
                       -1, &write, nullptr);
    std::mt19937 random(2);
    for (auto _ : state) {
        const auto start = Clock::now();
        sqlite3_exec(floor.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (std::size_t i = 0; i < writes; ++i) {
            const std::uint32_t number = 1 + random() % recordCount();
            sqlite3_bind_int64(read, 1, number);
            if (sqlite3_step(read) != SQLITE_ROW) std::abort();
            floor.readRow(read);  // the driver reads the record into its buffer
            // rid is taken while the row is current; after the reset it could no longer be read.
            const std::int64_t rid = sqlite3_column_int64(read, 0);
            sqlite3_reset(read);
            sqlite3_bind_text(write, 1, "X", 1, SQLITE_STATIC);
            sqlite3_bind_int64(write, 2, rid);
            sqlite3_step(write);
            sqlite3_reset(write);
        }
        sqlite3_exec(floor.db, "COMMIT", nullptr, nullptr, nullptr);
        record("put/sqlite", Clock::now() - start, writes);
    }
    sqlite3_finalize(read);
    sqlite3_finalize(write);
}

// Read by primary key and delete (one stream); the records are added back untimed.
void Delete(benchmark::State& state) {
    ensureDriverFilled();
    KeyedFile f(big().declaration);
    f.open();
    for (auto _ : state) {
        std::vector<std::vector<unsigned char>> gone;
        const auto start = Clock::now();
        f.stream();
        for (std::size_t i = 0; i < writes; ++i) {
            // Steps of 7 spread the deletes over the file: 1, 8, 15 and so on. With the default
            // count, 5,000 steps reach 34,994, so no number comes up twice. A repeated number
            // would find its record gone and abort.
            const std::uint32_t number = static_cast<std::uint32_t>(1 + (i * 7) % recordCount());
            std::memcpy(f.record(), &number, 4);
            if (f.get(0)) std::abort();
            // Copies the full record before the erase, so that it can be added back afterwards.
            gone.emplace_back(f.record(), f.record() + f.recordLength());
            if (f.erase()) std::abort();
        }
        f.flush();
        record("delete/driver", Clock::now() - start, writes);
        // The sample is already recorded. The pause keeps the adding back out of the framework's
        // time too, and the adding back gives the next iteration a full file again.
        state.PauseTiming();
        f.stream();
        for (auto& image : gone) {
            std::memcpy(f.record(), image.data(), image.size());
            f.add();
        }
        f.flush();
        state.ResumeTiming();
    }
}
void DeleteFloor(benchmark::State& state) {
    Floor& floor = floorFilled(recordCount());
    sqlite3_stmt *read = nullptr, *erase = nullptr;
    sqlite3_prepare_v2(floor.db,
                       ("SELECT rid, ver, " + floor.layout.columnList() + " FROM " + floor.layout.table() +
                        " WHERE " + floor.layout.columns()[0].name + " = ?1 ORDER BY rid LIMIT 1")
                           .c_str(),
                       -1, &read, nullptr);
    sqlite3_prepare_v2(floor.db, ("DELETE FROM " + floor.layout.table() + " WHERE rid = ?1").c_str(), -1,
                       &erase, nullptr);
    // Names rid and ver, unlike the insert that filled the table, so that restored rows get back
    // the identity and version they had.
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(floor.db,
                       ("INSERT INTO " + floor.layout.table() + " (rid, ver, " + floor.layout.columnList() +
                        ") VALUES (?, ?, " + floor.layout.placeholders() + ")")
                           .c_str(),
                       -1, &insert, nullptr);
    for (auto _ : state) {
        std::vector<std::pair<std::int64_t, std::int64_t>> gone;  // rid, ver
        std::vector<std::size_t> rows;
        const auto start = Clock::now();
        sqlite3_exec(floor.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (std::size_t i = 0; i < writes; ++i) {
            const std::size_t number = 1 + (i * 7) % recordCount();
            sqlite3_bind_int64(read, 1, static_cast<std::int64_t>(number));
            if (sqlite3_step(read) != SQLITE_ROW) std::abort();
            floor.readRow(read);  // the driver keeps the deleted record in its buffer
            // Both values have to be read before the statement is reset below.
            gone.emplace_back(sqlite3_column_int64(read, 0), sqlite3_column_int64(read, 1));
            // Record numbers start at 1 and the prepared rows at 0, so number 8 is restored from
            // rows[7].
            rows.push_back(number - 1);
            sqlite3_bind_int64(erase, 1, sqlite3_column_int64(read, 0));
            sqlite3_reset(read);
            sqlite3_step(erase);
            sqlite3_reset(erase);
        }
        sqlite3_exec(floor.db, "COMMIT", nullptr, nullptr, nullptr);
        record("delete/sqlite", Clock::now() - start, writes);
        state.PauseTiming();
        sqlite3_exec(floor.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (std::size_t i = 0; i < gone.size(); ++i) {
            sqlite3_bind_int64(insert, 1, gone[i].first);
            sqlite3_bind_int64(insert, 2, gone[i].second);
            const auto& row = floor.rows[rows[i]];
            // The first two parameters are rid and ver, so column 0 is bound to parameter 3.
            for (std::size_t c = 0; c < row.size(); ++c) Floor::bind(insert, static_cast<int>(c) + 3, row[c]);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_exec(floor.db, "COMMIT", nullptr, nullptr, nullptr);
        state.ResumeTiming();
    }
    sqlite3_finalize(insert);
    sqlite3_finalize(read);
    sqlite3_finalize(erase);
}

// One transaction over 20 small files: a rewrite in each, committed together.
constexpr int transactionFiles = 20;

// Creates the files with one record each, then times whole transactions: logout over the list, a
// get and a put in each file, one commit. The sample counts a transaction as one operation, not
// its 20 puts.
void Transaction20(benchmark::State& state) {
    benchFolder();
    // The field, key and name tables are static because the declarations are built on them and
    // must not outlast them.
    static const FieldDeclaration fields[] = {
        {.label = "T:NUMBER", .type = FieldType::ULong, .offset = 0, .size = 4},
        {.label = "T:VALUE", .type = FieldType::Long, .offset = 4, .size = 4}};
    static const KeyComponent number[] = {{0, false}};
    static const KeyDeclaration keys[] = {
        {.label = "T:KEY", .flags = key_flags::primary, .components = number}};
    static std::vector<std::string> names;
    static std::vector<FileDeclaration> declarations;
    // The statics keep their contents between calls, so a repeated run has to start from empty
    // lists.
    names.clear();
    declarations.clear();
    // All names are in place before the first declaration takes one, and the reserve keeps them
    // from moving while the list is filled.
    names.reserve(transactionFiles);
    for (int i = 0; i < transactionFiles; ++i) names.push_back(numbered("Txn", i));
    for (int i = 0; i < transactionFiles; ++i)
        declarations.push_back({.label = "T",
                                .prefix = "T",
                                .physicalName = names[i],
                                .recordLength = 8,
                                .fields = fields,
                                .keys = keys});
    std::vector<std::unique_ptr<KeyedFile>> files;
    std::vector<KeyedFile*> list;
    for (auto& d : declarations) {
        files.push_back(std::make_unique<KeyedFile>(d));
        files.back()->create();
        files.back()->open();
        std::memset(files.back()->record(), 0, 8);
        // Sets the low byte of the four-byte number in a zeroed record, which makes number 1 and
        // value 0.
        files.back()->record()[0] = 1;
        files.back()->add();
        list.push_back(files.back().get());
    }
    int value = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (logout(std::chrono::seconds(1), list)) std::abort();
        // A new value for each transaction, so that each put has a real change to write.
        ++value;
        for (KeyedFile* f : list) {
            // Setting the low byte is enough to ask for number 1 again: the upper bytes are still
            // zero from the record read before.
            f->record()[0] = 1;
            if (f->get(0)) std::abort();
            std::memcpy(f->record() + 4, &value, 4);
            if (f->put()) std::abort();
        }
        if (commit()) std::abort();
        record("20-file transaction/driver", Clock::now() - start, 1);
    }
}
// The same work on 20 separate databases. SQLite commits each database by itself, so the journal
// object is what ties the 20 updates into one commit.
void Transaction20Floor(benchmark::State& state) {
    std::vector<sqlite3*> dbs(transactionFiles);
    for (int i = 0; i < transactionFiles; ++i) {
        const std::string path = (benchFolder() / numbered("floor-txn", i)).string();
        std::filesystem::remove(path);
        sqlite3_open(path.c_str(), &dbs[i]);
        // The row holds rid 1, version 1, number 1 and value 0, matching the record the driver's
        // files start with.
        sqlite3_exec(
            dbs[i],
            "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; CREATE TABLE t (rid INTEGER PRIMARY KEY, "
            "ver "
            "INTEGER, NUMBER INTEGER, VALUE INTEGER); CREATE UNIQUE INDEX k ON t (NUMBER); INSERT INTO t "
            "VALUES (1, 1, 1, 0);",
            nullptr, nullptr, nullptr);
    }
    int value = 0;
    herd::FloorJournal journal(benchFolder() / "floor-txn.journal");
    for (auto _ : state) {
        const auto start = Clock::now();
        ++value;
        for (sqlite3* db : dbs) {
            journal.enlist(db);
            sqlite3_stmt* old = nullptr;
            // The row is selected before the update, so what the journal is given are the old
            // values.
            sqlite3_prepare_v2(db, "SELECT * FROM t WHERE NUMBER = 1", -1, &old, nullptr);
            journal.keepRows(old);
            sqlite3_finalize(old);
            const std::string sql =
                "UPDATE t SET ver = ver + 1, VALUE = " + std::to_string(value) + " WHERE NUMBER = 1";
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        }
        // The updates count as done only when this succeeds, so it belongs to the timed part.
        if (!journal.commit()) std::abort();
        record("20-file transaction/sqlite", Clock::now() - start, 1);
    }
    for (sqlite3* db : dbs) sqlite3_close(db);
}

// ---- two processes committing 20-file transactions to the same files ---------------
// Each writer runs `rounds` transactions; the time is until both have finished.
// The floor does what the single-writer floor does, one writer at a time
// (an exclusive lock on a file of the folder around each transaction).

constexpr int twoWriterRounds = 10;

// Runs body in two forked children at once and returns the time from before the first fork until
// both have ended. What the children do to open their files is therefore included. Body runs in a
// copy of the process, so nothing it changes in memory reaches the parent.
template <typename Body>
Clock::duration twoProcesses(const Body& body) {
    const auto start = Clock::now();
    pid_t children[2];
    for (pid_t& child : children) {
        child = fork();
        if (child == 0) {
            body();
            // _exit skips static destructors and exit handlers. A child leaving by return or exit
            // would print its own copy of the ratio table.
            _exit(0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        // A child that reports a failure through its exit code, or dies from a signal, stops the
        // whole run; a time with missing transactions would look better than it is.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
    }
    return Clock::now() - start;
}

// Both writers update the same record of the same 20 files, so their transactions compete
// throughout. The parent sets up the files once; each iteration forks two new writers.
void TwoWriters(benchmark::State& state) {
    benchFolder();
    static const FieldDeclaration fields[] = {
        {.label = "W:NUMBER", .type = FieldType::ULong, .offset = 0, .size = 4},
        {.label = "W:VALUE", .type = FieldType::Long, .offset = 4, .size = 4}};
    static const KeyComponent number[] = {{0, false}};
    static const KeyDeclaration keys[] = {
        {.label = "W:KEY", .flags = key_flags::primary, .components = number}};
    static std::vector<std::string> names;
    static std::vector<FileDeclaration> declarations;
    names.clear();
    declarations.clear();
    names.reserve(transactionFiles);
    for (int i = 0; i < transactionFiles; ++i) names.push_back(numbered("Two", i));
    for (int i = 0; i < transactionFiles; ++i)
        declarations.push_back({.label = "W",
                                .prefix = "W",
                                .physicalName = names[i],
                                .recordLength = 8,
                                .fields = fields,
                                .keys = keys});
    // The file object ends with each pass of the loop, before any fork, and the children open
    // their own.
    for (auto& d : declarations) {
        KeyedFile f(d);
        f.create();
        f.open();
        std::memset(f.record(), 0, 8);
        f.record()[0] = 1;
        f.add();
    }
    for (auto _ : state) {
        const auto elapsed = twoProcesses([&] {
            std::vector<std::unique_ptr<KeyedFile>> files;
            std::vector<KeyedFile*> list;
            for (auto& d : declarations) {
                // Opening happens in the child, once for all its rounds. The exit codes 2 to 6
                // differ by step, which helps when a child is run under a debugger; the parent
                // checks for nonzero alone.
                files.push_back(std::make_unique<KeyedFile>(d));
                if (files.back()->open()) _exit(2);
                list.push_back(files.back().get());
            }
            for (int round = 0; round < twoWriterRounds; ++round) {
                if (logout(std::chrono::seconds(30), list)) _exit(3);
                for (KeyedFile* f : list) {
                    // Clears the record the last round left, so that the lookup below depends on
                    // number 1 alone.
                    std::memset(f->record(), 0, 8);
                    f->record()[0] = 1;
                    if (f->get(0)) _exit(4);
                    std::int32_t value;
                    // The value is read inside the transaction and raised from there. Read ahead
                    // of logout, it could miss an addition by the other writer. Two writers of ten
                    // rounds should raise it by 20 in an iteration.
                    std::memcpy(&value, f->record() + 4, 4);
                    ++value;
                    std::memcpy(f->record() + 4, &value, 4);
                    if (f->put()) _exit(5);
                }
                if (commit()) _exit(6);
            }
            // _exit runs no destructors for locals, so the files are let go by hand first.
            files.clear();
            _exit(0);
        });
        // Counts the transactions of both writers, 2 * 10 = 20, so the result is elapsed time per
        // transaction and not the time one writer waits for its own.
        record("two writers, 20 files/driver", elapsed, 2 * twoWriterRounds);
    }
}
void TwoWritersFloor(benchmark::State& state) {
    for (int i = 0; i < transactionFiles; ++i) {
        const std::string path = (benchFolder() / numbered("floor-two", i)).string();
        std::filesystem::remove(path);
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(
            db,
            "PRAGMA journal_mode=DELETE; CREATE TABLE t (rid INTEGER PRIMARY KEY, ver INTEGER, NUMBER "
            "INTEGER, VALUE INTEGER); CREATE UNIQUE INDEX k ON t (NUMBER); INSERT INTO t VALUES (1, 1, 1, "
            "0);",
            nullptr, nullptr, nullptr);
        // Closed before the fork, because an SQLite connection must not be carried into a child
        // process. Each child opens the databases again.
        sqlite3_close(db);
    }
    const std::string lock = (benchFolder() / "floor-two.lock").string();
    for (auto _ : state) {
        const auto elapsed = twoProcesses([&] {
            std::vector<sqlite3*> dbs(transactionFiles);
            for (int i = 0; i < transactionFiles; ++i) {
                sqlite3_open((benchFolder() / numbered("floor-two", i)).c_str(), &dbs[i]);
                // The synchronous setting belongs to the connection and is not stored in the
                // database, so each child has to set it.
                sqlite3_exec(dbs[i], "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;", nullptr, nullptr,
                             nullptr);
                sqlite3_busy_timeout(dbs[i], 30000);
            }
            // Opened after the fork on purpose. An open-file-description lock belongs to the open
            // file, so a descriptor inherited from the parent would be shared by both children and
            // would not keep them apart.
            const int lockFd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            // The pid in the name gives each writer a journal of its own.
            herd::FloorJournal journal(benchFolder() / numbered("floor-two-journal-", ::getpid()));
            for (int round = 0; round < twoWriterRounds; ++round) {
                // Zeroed as a whole because open-file-description locks require l_pid to be 0.
                // Locking one byte is enough, and it need not exist in the file.
                struct flock whole {};
                whole.l_type = F_WRLCK;
                whole.l_whence = SEEK_SET;
                whole.l_len = 1;
                // Waits until the other writer lets go. The lock is taken ahead of the first read,
                // so the rows kept in the journal cannot be changed by the other writer before
                // this one commits.
                if (fcntl(lockFd, F_OFD_SETLKW, &whole) != 0) _exit(2);
                for (sqlite3* db : dbs) {
                    journal.enlist(db);
                    sqlite3_stmt* old = nullptr;
                    sqlite3_prepare_v2(db, "SELECT * FROM t WHERE NUMBER = 1", -1, &old, nullptr);
                    journal.keepRows(old);
                    sqlite3_finalize(old);
                    sqlite3_exec(db, "UPDATE t SET ver = ver + 1, VALUE = VALUE + 1 WHERE NUMBER = 1",
                                 nullptr, nullptr, nullptr);
                }
                if (!journal.commit()) _exit(3);
                // Released after the commit; any earlier and the other writer could enter in the
                // middle of this transaction.
                whole.l_type = F_UNLCK;
                fcntl(lockFd, F_OFD_SETLK, &whole);
            }
            for (sqlite3* db : dbs) sqlite3_close(db);
            _exit(0);
        });
        record("two writers, 20 files/sqlite", elapsed, 2 * twoWriterRounds);
    }
}

// ---- line files: reading an import of 100,000 lines --------------------------------

constexpr std::size_t importLines = 100000;
constexpr FieldDeclaration lineFields[] = {
    {.label = "LN:LINE", .type = FieldType::String, .offset = 0, .size = 1024}};
// The name is bare, and importFile writes its lines to the same name in the current folder, so the
// two have to stay alike.
constexpr FileDeclaration lineDeclaration = {.label = "IMPORT",
                                             .prefix = "LN",
                                             .physicalName = "import.txt",
                                             .driver = Driver::Ascii,
                                             .recordLength = 1024,
                                             .fields = lineFields};

// Writes the import once, on the first call, and returns its path from then on. Both benchmarks
// call it ahead of their loops to keep the writing out of the time.
const std::filesystem::path& importFile() {
    static const std::filesystem::path path = [] {
        const std::filesystem::path p = benchFolder() / "import.txt";
        std::FILE* f = std::fopen(p.c_str(), "wb");
        for (std::size_t i = 0; i < importLines; ++i)
            std::fprintf(f, "%07zu,A%07zu,Bella %zu,2019-%02zu-%02zu,%zu.%zu\r\n", i, i, i % 977, 1 + i % 12,
                         1 + i % 28, 200 + i % 400, i % 10);
        std::fclose(f);
        return p;
    }();
    return path;
}

void ReadLines(benchmark::State& state) {
    importFile();
    for (auto _ : state) {
        const auto start = Clock::now();
        // Construction and opening are inside the timing, as the stream is in the floor.
        LineFile f(lineDeclaration);
        if (f.open(open_mode::readOnly)) std::abort();
        std::size_t n = 0, bytes = 0;
        while (f.next() == 0) {
            bytes += f.text().size();
            ++n;
        }
        // A reader that stops early or splits lines would give a false time per line, so the count
        // must match exactly.
        if (n != importLines) std::abort();
        record("read 100,000 lines/driver", Clock::now() - start, n);
        benchmark::DoNotOptimize(bytes);
    }
}
void ReadLinesFloor(benchmark::State& state) {
    importFile();
    for (auto _ : state) {
        const auto start = Clock::now();
        std::ifstream in(importFile(), std::ios::binary);
        std::string line;
        std::size_t n = 0, bytes = 0;
        while (std::getline(in, line)) {
            // getline cuts at the line feed and leaves the carriage return, which is removed here
            // to get the bare text of the line.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            bytes += line.size();
            ++n;
        }
        if (n != importLines) std::abort();
        record("read 100,000 lines/sqlite", Clock::now() - start, n);
        benchmark::DoNotOptimize(bytes);
    }
}

// ---- positioning on a no-case key at several file sizes ---------------------------
// Going back to a saved position and reading on, and locating the first record
// at or after typed values, on a no-case text key with many equal values: both
// should cost the same at 1k, 10k and 100k records (an index search, no scan).

constexpr FieldDeclaration namedFields[] = {
    {.label = "NM:NUMBER", .type = FieldType::ULong, .offset = 0, .size = 4},
    {.label = "NM:NAME", .type = FieldType::String, .offset = 4, .size = 20},
};
constexpr KeyComponent namedByName[] = {{1, false}};
// The name key is the only key, so it is key 0 in the calls below. It is not unique, so equal
// names are accepted.
constexpr KeyDeclaration namedKeys[] = {
    {.label = "NM:NAMEKEY", .flags = key_flags::noCase, .components = namedByName}};

// About ten records share each name, in mixed case.
void nameOf(std::size_t i, std::size_t records, unsigned char* field) {
    // Fills exactly 20 bytes, the size of the name field, without a terminator. The longest name
    // at 100,000 records, "BELLA 10000", has 11 characters and fits.
    std::memset(field, ' ', 20);
    char text[24];
    // With 1,000 records there are 1000 / 10 + 1 = 101 names. Record 3 gets 23757 % 101 = 22 and,
    // being odd, "bella 22". The multiplier scatters equal names over the file instead of leaving
    // them side by side.
    const int n =
        std::snprintf(text, sizeof text, i % 2 ? "bella %zu" : "BELLA %zu", (i * 7919) % (records / 10 + 1));
    std::memcpy(field, text, static_cast<std::size_t>(n));
}

// Creates and fills a file of the given size in its constructor, under a name that includes the
// size, so files of different sizes do not meet. The declaration is what the benchmarks then open.
struct NamedFile {
    // Stands before the declaration because members are initialised in this order and the
    // declaration is built from the name.
    std::string name;
    FileDeclaration declaration;
    explicit NamedFile(std::size_t records)
        : name(numbered("Named", records)),
          declaration{.label = "ZTNAMED",
                      .prefix = "NM",
                      .physicalName = name,
                      .flags = file_flags::create,
                      .recordLength = 24,
                      .fields = namedFields,
                      .keys = namedKeys} {
        benchFolder();
        KeyedFile f(declaration);
        f.create();
        f.open();
        f.stream();
        for (std::size_t i = 0; i < records; ++i) {
            const auto number = static_cast<std::uint32_t>(i + 1);
            std::memcpy(f.record(), &number, 4);
            nameOf(i, records, f.record() + 4);
            if (f.add()) std::abort();
        }
        f.flush();
    }
};

constexpr std::size_t positionings = 2000;

// arg 0: records; the saved positions are taken at random records beforehand.
void ResetToPosition(benchmark::State& state) {
    const auto records = static_cast<std::size_t>(state.range(0));
    const NamedFile named(records);
    KeyedFile f(named.declaration);
    f.open();
    std::mt19937 random(3);
    std::vector<std::string> positions;
    // The positions are collected ahead of the clock: a name is set in the record, the key is
    // positioned from it, and the record read next supplies the saved position.
    for (std::size_t i = 0; i < positionings; ++i) {
        nameOf(random() % records, records, f.record() + 4);
        f.setFromRecord(0);
        if (f.next()) std::abort();
        positions.push_back(f.position());
    }
    Clock::duration elapsed{};
    for (auto _ : state) {
        const auto start = Clock::now();
        for (const std::string& p : positions) {
            // The reset alone might put off its search, so the following read is timed with it.
            f.reset(p);
            if (f.next()) std::abort();
        }
        elapsed += Clock::now() - start;
    }
    // Mean over all iterations: three of them make 6,000 positionings, so 60 ms in total would
    // show as 10 microseconds. Costs at the three file sizes can be compared directly.
    state.counters["us/positioning"] = std::chrono::duration<double, std::micro>(elapsed).count() /
                                       static_cast<double>(positionings * state.iterations());
}

void SetFromValues(benchmark::State& state) {
    const auto records = static_cast<std::size_t>(state.range(0));
    const NamedFile named(records);
    KeyedFile f(named.declaration);
    f.open();
    std::mt19937 random(4);
    std::vector<std::size_t> picks(positionings);
    // Record indexes are drawn beforehand. The names are formed inside the timed loop, which adds
    // the same small formatting cost at each size.
    for (std::size_t& pick : picks) pick = random() % records;
    Clock::duration elapsed{};
    for (auto _ : state) {
        const auto start = Clock::now();
        for (std::size_t pick : picks) {
            nameOf(pick, records, f.record() + 4);
            // Byte 4 is the first of the name, behind the four-byte number. "BELLA 22" becomes
            // "bELLA 22", a spelling that no record has, so an exact match on case would not find
            // it.
            f.record()[4] = 'b';  // typed in another case than stored
            f.setFromRecord(0);
            if (f.next()) std::abort();
        }
        elapsed += Clock::now() - start;
    }
    state.counters["us/positioning"] = std::chrono::duration<double, std::micro>(elapsed).count() /
                                       static_cast<double>(positionings * state.iterations());
}

// Registered first because benchmarks run in this order: this one and its twin fill the two
// databases that the following pairs read. One iteration, since each one is a complete fill.
BENCHMARK(Add)->Name("add/driver")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(AddFloor)->Name("add/sqlite")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
// Fixed iteration counts give both sides of a pair the same amount of work, instead of letting the
// framework choose by speed.
BENCHMARK(ReadAll)->Name("read in key order/driver")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadAllFloor)->Name("read in key order/sqlite")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(GetByKey)->Name("get by key/driver")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(GetByKeyFloor)->Name("get by key/sqlite")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(Put)->Name("put/driver")->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(PutFloor)->Name("put/sqlite")->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(Delete)->Name("delete/driver")->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(DeleteFloor)->Name("delete/sqlite")->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(Transaction20)->Name("20-file transaction/driver")->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(Transaction20Floor)
    ->Name("20-file transaction/sqlite")
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(TwoWriters)->Name("two writers, 20 files/driver")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(TwoWritersFloor)
    ->Name("two writers, 20 files/sqlite")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ReadLines)->Name("read 100,000 lines/driver")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadLinesFloor)->Name("read 100,000 lines/sqlite")->Iterations(3)->Unit(benchmark::kMillisecond);
// Each Arg is a file size handed over as state.range(0). These two record no sample, so they
// appear in the framework's output and not in the ratio table.
BENCHMARK(ResetToPosition)
    ->Name("no-case key: reset to a position and next")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SetFromValues)
    ->Name("no-case key: set from values and next")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
