// The official reports over the generated herd (54,600 animals, 20 seasons):
// - the birth export of 50,000 calves of one breed born over the 20 seasons,
//   through the birth-notification window on the headless host (Fill, Select
//   All, the scheme's box, Print: calf-book numbers, the work rows and the
//   file in one pass), to the Intergis birth file (50,000 lines) and then to
//   the BreedPlan file (100,000 lines; the calves numbered by then on both
//   sides). The first 50,000 calf records ask for a notification and their
//   calves are made Simmentalers still in the herd (the list leaves out
//   animals that left, and no simulated stud keeps its calves);
// - a Simmentaler grid of 2,000 calves from the work file onto page files and
//   on to one PDF (the work rows, each with its calving, are written first,
//   outside the timed part, as the set-up window leaves them);
// - the weighings list of 50,000 tagged animals (about 4.5 weighings each)
//   over the whole period, onto page files and on to one PDF.
// Timed to the preview: the preview's place writes the PDF; pages are counted
// beside the time. Each case has its floor in the same run, on an identical
// copy of the herd: plain SQLite reading the same rows by the same keys (for
// the exports, writing the same work rows, numbers and lines with stdio, in
// one transaction; for the two reports, laying the same page items out and
// painting them straight into one PDF with Qt). A report's floor takes the
// fixed items (titles, headings, rules, the form's pre-printed grid) from the
// system's first page and puts in every value itself; its pages are checked
// item by item against the system's ("differing pages", 0). The ratios are
// printed when the program ends.
//
// 18 December 2026, 8-core machine shared with other builds, nice -n 10,
// seconds a run, three runs of the whole program (load 11-21 from `uptime`):
//
//   case                                   system       floor       ratio wall   ratio CPU
//   Intergis birth export, 50,000 calves   6.48-10.00   4.92-5.46   1.32-1.84    1.33-1.72
//   BreedPlan birth export, 50,000 calves  6.94-9.38    5.34-6.36   1.15-1.47    1.22-1.49
//   Simmentaler grid, 2,000 calves,        0.62-0.83    0.60-0.75   0.85-1.14    0.84-1.13
//     202 pages, PDF
//   weights of 50,000 tagged animals,      15.2-17.1    9.0-13.0    1.17-1.90    1.26-1.90
//     226,000 lines, 5,816 pages, PDF
//   a fourth run, quieter (load 9-11): Intergis 7.14 vs 4.71 (1.52, CPU 1.53),
//   BreedPlan 6.30 vs 4.70 (1.34, 1.39), grid 0.57 vs 0.50 (1.13, 1.07),
//   weights 14.05 vs 9.68 (1.45, 1.45)
//
//   Before a pass read each dam, sire, birth group and parent's breed once
//   and a range walk left out its empty statements: Intergis 9.04 vs 4.60
//   (1.96, CPU 1.97), BreedPlan 7.66 vs 4.45 (1.72, CPU 1.76); weights 1.34-2.20
//   (load 12-19). Of the weights' system time the PDF (the page files read
//   and painted) is 0.85-0.97 of the floor's whole run; the rest is the
//   report: the weighings joined per animal, about 40 %, creating the page
//   files, about 20 % (slow on this machine's /tmp after a run's deletions;
//   with XDG_RUNTIME_DIR on a tmpfs, as a desktop session has it, 1.60 in a
//   run where /tmp gave 1.47-1.65), and each animal's record read again
//   when the row is loaded, about 8 %.
//
//   build/bench/official/bench_official
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/herd/HerdCopies.h"
#include "bench/herd/HerdGenerator.h"
#include "bench/herd/PdfFloor.h"
#include "bench/herd/Ratios.h"
#include "bench/herd/ReportBench.h"
#include "bench/herd/SqliteFloor.h"
#include "dictionary/AnimalRules.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "official/Vlk3b.h"
#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/Procedures.h"
#include "platform/report/PageFile.h"
#include "platform/report/output/PdfWriter.h"
#include "platform/report/preview/Premiere.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Transaction.h"
#include "shared/StraightWrite.h"
#include "shared/WorkFileClearing.h"

namespace {

using namespace dict;
// A herd just large enough to hold the 50,000 calves the birth exports
// notify (each calf has its calf record; founders and bought heifers have none).
constexpr std::uint32_t kAnimals = 54600;
constexpr int kYears = 20;
constexpr int kLastYear = 2025;  // the generator's last season
constexpr int kCalves = 50000;
constexpr int kGridCalves = 2000;
constexpr int kTagged = 50000;

rt::ScriptedMessageHost scripted;

herd::Ratios ratios{{"birth export", "birth export floor"},
                    {"BreedPlan", "BreedPlan floor"},
                    {"grid 2000", "grid 2000 floor"},
                    {"weights", "weights floor"}};

const char* text(sqlite3_stmt* s, int column) {
    const unsigned char* value = sqlite3_column_text(s, column);
    return value ? reinterpret_cast<const char*>(value) : "";
}

// The first 50,000 calf records (20 seasons' calves) ask for a birth
// notification, the rest not; those calves are made Simmentalers still in
// the herd (a calf that left is recalled from history by the system's own
// rule; its departure record stays, which nothing here reads), since the
// birth-notification list leaves out animals that left the herd and no
// simulated stud keeps its calves. The first animals are tagged. All in one
// transaction: a write each would wait on the disk each.
void prepare() {
    herd::prepareReportCopy();
    FileAccessClass& calves = Access::ZTC16();
    FileAccessClass& animals = Access::ZTC10();
    FileAccessClass& breeds = Access::ZTB10();
    calves.Open();
    animals.Open();
    breeds.Open();
    calves.UseFile();
    animals.UseFile();
    breeds.UseFile();
    storage::KeyedFile* const files[] = {calves.File(), animals.File(), breeds.File()};
    storage::logout(std::chrono::seconds(5), files);
    // The exported breed has a calf book with room for every calf.
    breeds.ClearBuffer();
    B10().BREEDCODE = "SIM";
    if (breeds.TryFetch(shared::keyIndex("B10:BREEDCODEKEY")) == 0) {
        B10().CURRENTCALFBOOKPREFIX = "SM";
        B10().CURRENTSTARTINGNUMBER = 1;
        B10().CURRENTENDINGNUMBER = 60000;
        B10().LASTUSEDNUMBER = 0;
        breeds.TryUpdate();
    }
    std::vector<std::string> notified;
    calves.SetOrder(-1);
    calves.ClearBuffer();
    while (calves.TryNext() == 0) {
        const bool asked = notified.size() < kCalves;
        C16().PRINTBIRTHNOTIFICATION = asked ? 1 : 0;
        calves.TryUpdate();
        if (asked) notified.push_back(C16().CALFCODE.clipped());
    }
    for (const std::string& code : notified) {
        animals.ClearBuffer();
        C10().ANIMALCODE = code;
        if (animals.TryFetch(shared::keyIndex("C10:ANIMALCODEKEY")) != 0) continue;
        C10().BREEDCODE = "SIM";
        if (animalState(C10()) == AnimalState::Historical) recallFromHistory(C10());
        animals.TryUpdate();
    }
    animals.SetOrder(-1);
    animals.ClearBuffer();
    for (int n = 0; n < kTagged && animals.TryNext() == 0; ++n) {
        C10().MARKRECORD = "1";
        animals.TryUpdate();
    }
    storage::commit();
    breeds.Close();
    animals.Close();
    calves.Close();
}

struct Herd {
    herd::HerdCopies copies{"official", herd::sharedHerd(kAnimals, kYears), scripted, prepare};
};

Herd& herd() {
    static Herd h;
    return h;
}

std::int32_t firstDay() {
    return static_cast<std::int32_t>(rt::dayNumber(kLastYear - kYears + 1, 1, 1));
}
std::int32_t lastDay() {
    return static_cast<std::int32_t>(rt::dayNumber(kLastYear, 12, 31));
}

void waitForReport(classlib::HeadlessHost& host) {
    while (host.isOpen("Progress...")) host.advance(std::chrono::milliseconds(100));
}

// The breed's calves of the 20 seasons listed, all tagged and printed to the
// scheme's file that `box` ticks; the lines of the file the run put in place
// (named from `prefix`) counted, and what the run said shown.
void runBirthExport(benchmark::State& state, const char* name, const char* box, const char* prefix) {
    herd();
    scripted.clear();
    for (auto _ : state) {
        herd::Timed timed(name);
        classlib::HeadlessHost host;
        host.start([] { vlk3b::PrnBirthNotifications(); });
        classlib::Window& w = host.window("Set up Birth Notifications");
        host.type(w, "?LOC:BREEDCODE", "SIM");
        // The form-type picker opens by itself once the breed is taken; a file export needs no form.
        host.press(host.window("Select a Birth Notification"), "?Close");
        host.type(w, "?LOC:STARTDATE", rt::format(firstDay(), "@d17"));
        host.type(w, "?LOC:TODATE", rt::format(lastDay(), "@d17"));
        host.press(w, "?FILLLIST");
        host.press(w, "?SELECTALL");
        host.press(w, box);
        host.press(w, "?PRINT");
        host.settle();
    }
    std::size_t lines = 0;
    for (const auto& entry : std::filesystem::directory_iterator(herd().copies.managed))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) {
            std::ifstream in(entry.path(), std::ios::binary);
            for (std::string line; std::getline(in, line);) ++lines;
        }
    state.counters["lines"] = static_cast<double>(lines);
    for (const auto& shown : scripted.shown()) std::fprintf(stderr, "%s\n", shown.box.text.c_str());
}

void BM_IntergisBirthExport(benchmark::State& state) {
    runBirthExport(state, "birth export", "?LOC:INTERGIS", "Anim");
}
BENCHMARK(BM_IntergisBirthExport)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same calves read by breed and code, each one's calf record, calving,
// herd, dam and sire, a work row written and tagged, the calf numbered and
// its line written with stdio, in one transaction on each file.
void BM_IntergisBirthExport_Floor(benchmark::State& state) {
    Herd& h = herd();
    herd::SqliteFloor f(h.copies.floor);
    auto* calves =
        f.sql(file::ZTC10,
              "SELECT \"ANIMALNUMBER\", \"ANIMALCODE\", \"HERDCODE\", \"DAMCODE\", \"SIRENUMBER\", "
              "\"DATEOFBIRTH\", \"SEX\", \"BREEDINGSTATUS\", \"ANIMALCLASS\", \"CALFBOOKNUMBER\" "
              "FROM records WHERE \"BREEDCODE\" = ?1 COLLATE KVNOCASE AND \"DATEOFBIRTH\" BETWEEN ?2 AND ?3 "
              "ORDER BY \"ANIMALCODE\" COLLATE KVNOCASE");
    auto* calf = f.sql(file::ZTC16,
                       "SELECT \"CALVINGNUMBER\", \"PRINTBIRTHNOTIFICATION\" FROM records "
                       "WHERE \"CALFCODE\" = ?1 COLLATE KVNOCASE");
    auto* calving = f.sql(file::ZTC15, "SELECT \"COWMASS\" FROM records WHERE \"CALVINGNUMBER\" = ?1");
    auto* herdRow =
        f.sql(file::ZTH10, "SELECT \"BREEDERNUMBER\" FROM records WHERE \"HERDCODE\" = ?1 COLLATE KVNOCASE");
    // The code and number keys are optional (partial indexes over codes not blank and numbers not 0): the
    // look-ups name that condition so SQLite uses the index instead of scanning the file for every calf.
    auto* dam = f.sql(file::ZTC10,
                      "SELECT \"ANIMALCODE\" FROM records WHERE \"ANIMALCODE\" = ?1 COLLATE KVNOCASE "
                      "AND \"ANIMALCODE\" <> ''");
    auto* sire =
        f.sql(file::ZTC10,
              "SELECT \"ANIMALCODE\" FROM records WHERE \"ANIMALNUMBER\" = ?1 AND \"ANIMALNUMBER\" <> 0");
    auto* clear = f.sql("ZtW50_T1", "DELETE FROM records");
    auto* add =
        f.sql("ZtW50_T1",
              "INSERT INTO records (\"ANIMALNUMBER\", \"ANIMALCODE\", \"HERDCODE\", \"BIRTHDATE\", \"SEX\", "
              "\"SIRECODE\", \"DAMCODE\", \"BREDNUMBER\") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 0)");
    auto* tag = f.sql("ZtW50_T1", "UPDATE records SET \"BREDNUMBER\" = 1");
    auto* number = f.sql(file::ZTC10,
                         "UPDATE records SET \"CALFBOOKNUMBER\" = ?1 "
                         "WHERE \"ANIMALNUMBER\" = ?2 AND \"ANIMALNUMBER\" <> 0");
    auto* lastUsed = f.sql(file::ZTB10,
                           "SELECT \"CURRENTCALFBOOKPREFIX\", \"LASTUSEDNUMBER\" FROM records "
                           "WHERE \"BREEDCODE\" = 'SIM' COLLATE KVNOCASE");
    auto* counter = f.sql(file::ZTB10,
                          "UPDATE records SET \"LASTUSEDNUMBER\" = ?1 "
                          "WHERE \"BREEDCODE\" = 'SIM' COLLATE KVNOCASE");
    const std::string path = (h.copies.root / "births.floor").string();
    std::size_t lines = 0;
    for (auto _ : state) {
        herd::Timed timed("birth export floor");
        lines = 0;
        std::string prefix;
        long next = 0;
        f.exec(file::ZTB10, "BEGIN");
        herd::SqliteFloor::rows(lastUsed, [&](sqlite3_stmt* b) {
            prefix = text(b, 0);
            next = static_cast<long>(sqlite3_column_int64(b, 1));
        });
        f.exec(file::ZTC10, "BEGIN");
        sqlite3_exec(f.db("ZtW50_T1").db(), "BEGIN", nullptr, nullptr, nullptr);
        herd::SqliteFloor::run(clear);
        std::FILE* out = std::fopen(path.c_str(), "wb");
        herd::SqliteFloor::rows(
            calves,
            [&](sqlite3_stmt* s) {
                if (sqlite3_column_int64(s, 7) == 9 || sqlite3_column_int64(s, 8) > 100) return;
                std::int64_t calvingNumber = 0, asked = 0;
                herd::SqliteFloor::rows(
                    calf,
                    [&](sqlite3_stmt* c) {
                        calvingNumber = sqlite3_column_int64(c, 0);
                        asked = sqlite3_column_int64(c, 1);
                    },
                    std::string(text(s, 1)));
                if (asked == 0) return;
                std::int64_t mass = 0;
                herd::SqliteFloor::rows(
                    calving, [&](sqlite3_stmt* c) { mass = sqlite3_column_int64(c, 0); }, calvingNumber);
                std::string breeder, damCode, sireCode;
                herd::SqliteFloor::rows(
                    herdRow, [&](sqlite3_stmt* c) { breeder = text(c, 0); }, std::string(text(s, 2)));
                herd::SqliteFloor::rows(
                    dam, [&](sqlite3_stmt* c) { damCode = text(c, 0); }, std::string(text(s, 3)));
                herd::SqliteFloor::rows(
                    sire, [&](sqlite3_stmt* c) { sireCode = text(c, 0); }, sqlite3_column_int64(s, 4));
                herd::SqliteFloor::run(add, sqlite3_column_int64(s, 0), std::string(text(s, 1)),
                                       std::string(text(s, 2)), sqlite3_column_int64(s, 5),
                                       sqlite3_column_int64(s, 6), sireCode, damCode);
                std::string book = text(s, 9);
                if (book.empty()) {
                    book = prefix + " " + std::to_string(++next);
                    herd::SqliteFloor::run(number, book, sqlite3_column_int64(s, 0));
                }
                std::fprintf(out, "%-7.7s%-14.14s%-14.14s%-14.14s%08lld%1lld%04lld%-12.12s\r\n",
                             breeder.c_str(), text(s, 1), damCode.c_str(), sireCode.c_str(),
                             static_cast<long long>(sqlite3_column_int64(s, 5)),
                             static_cast<long long>(sqlite3_column_int64(s, 6)), static_cast<long long>(mass),
                             book.c_str());
                ++lines;
            },
            std::string("SIM"), static_cast<std::int64_t>(firstDay()), static_cast<std::int64_t>(lastDay()));
        herd::SqliteFloor::run(tag);
        std::fclose(out);
        herd::SqliteFloor::run(counter, static_cast<std::int64_t>(next));
        sqlite3_exec(f.db("ZtW50_T1").db(), "COMMIT", nullptr, nullptr, nullptr);
        f.exec(file::ZTC10, "COMMIT");
        f.exec(file::ZTB10, "COMMIT");
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_IntergisBirthExport_Floor)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BreedPlanBirthExport(benchmark::State& state) {
    runBirthExport(state, "BreedPlan", "?LOC:BREEDPLAN", "BP");
}
BENCHMARK(BM_BreedPlanBirthExport)->Iterations(1)->Unit(benchmark::kMillisecond);

// A fixed-column line: blanks where nothing is put, trailing blanks left
// off, CR LF.
class FloorLine {
  public:
    void put(std::size_t at, std::size_t width, std::string_view value) {
        if (text_.size() < at + width) text_.resize(at + width, ' ');
        text_.replace(at, width,
                      std::string(value.substr(0, width)).append(width - std::min(width, value.size()), ' '));
    }
    void write(std::FILE* out) {
        const std::size_t end = text_.find_last_not_of(' ');
        std::fwrite(text_.data(), 1, end == std::string::npos ? 0 : end + 1, out);
        std::fputs("\r\n", out);
        text_.clear();
    }

  private:
    std::string text_;
};

// The same calves read by breed and code, each one's calf record, calving,
// herd, dam and sire and the two parents' breeds, a work row written and
// tagged, the calf numbered when it has no number, and its 'A' and 'B' lines
// written with stdio, in one transaction on each file.
void BM_BreedPlanBirthExport_Floor(benchmark::State& state) {
    Herd& h = herd();
    herd::SqliteFloor f(h.copies.floor);
    auto* calves =
        f.sql(file::ZTC10,
              "SELECT \"ANIMALNUMBER\", \"ANIMALCODE\", \"HERDCODE\", \"DAMCODE\", \"SIRENUMBER\", "
              "\"DATEOFBIRTH\", \"SEX\", \"BREEDINGSTATUS\", \"ANIMALCLASS\", \"CALFBOOKNUMBER\", "
              "\"PREFIX\", \"NAME\", \"HERDDESIGNATIONMARK\", \"YEARLETTER\", \"SEQUENCENUMBER\", "
              "\"CODESUFFIX\", \"CONCEIVEDBY\", \"HORNCODES1\", \"BLOODTYPINGNUMBER\", \"INSPECTEDDATE\", "
              "\"EYECODES1\", \"EYECODES2\" "
              "FROM records WHERE \"BREEDCODE\" = ?1 COLLATE KVNOCASE AND \"DATEOFBIRTH\" BETWEEN ?2 AND ?3 "
              "ORDER BY \"ANIMALCODE\" COLLATE KVNOCASE");
    auto* calf =
        f.sql(file::ZTC16,
              "SELECT \"CALVINGNUMBER\", \"PRINTBIRTHNOTIFICATION\", \"FORREGISTRATION\", "
              "\"BIRTHMASS\", \"REARSTATUSCODE\" FROM records WHERE \"CALFCODE\" = ?1 COLLATE KVNOCASE");
    auto* calving = f.sql(file::ZTC15,
                          "SELECT \"INSEMINATIONDATE\", \"NUMBEROFCALVES\", \"EASEOFCALVING\" FROM records "
                          "WHERE \"CALVINGNUMBER\" = ?1");
    auto* herdRow =
        f.sql(file::ZTH10, "SELECT \"BREEDERNUMBER\" FROM records WHERE \"HERDCODE\" = ?1 COLLATE KVNOCASE");
    // The code and number keys are optional (partial indexes): the look-ups name that condition.
    auto* dam = f.sql(file::ZTC10,
                      "SELECT \"HERDDESIGNATIONMARK\", \"YEARLETTER\", \"SEQUENCENUMBER\", \"CODESUFFIX\", "
                      "\"BREEDCODE\", \"ANIMALCODE\" FROM records WHERE \"ANIMALCODE\" = ?1 COLLATE KVNOCASE "
                      "AND \"ANIMALCODE\" <> ''");
    auto* sire =
        f.sql(file::ZTC10,
              "SELECT \"HERDDESIGNATIONMARK\", \"TATOOCODE\", \"BREEDCODE\", \"ANIMALCODE\" FROM records "
              "WHERE \"ANIMALNUMBER\" = ?1 AND \"ANIMALNUMBER\" <> 0");
    auto* breed = f.sql(file::ZTB10,
                        "SELECT \"BREEDPLANCODE\", \"BREEDABREVCODE\" FROM records "
                        "WHERE \"BREEDCODE\" = ?1 COLLATE KVNOCASE");
    auto* clear = f.sql("ZtW50_T1", "DELETE FROM records");
    auto* add =
        f.sql("ZtW50_T1",
              "INSERT INTO records (\"ANIMALNUMBER\", \"ANIMALCODE\", \"HERDCODE\", \"BIRTHDATE\", \"SEX\", "
              "\"SIRECODE\", \"DAMCODE\", \"BREDNUMBER\") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 0)");
    auto* tag = f.sql("ZtW50_T1", "UPDATE records SET \"BREDNUMBER\" = 1");
    auto* number = f.sql(file::ZTC10,
                         "UPDATE records SET \"CALFBOOKNUMBER\" = ?1 "
                         "WHERE \"ANIMALNUMBER\" = ?2 AND \"ANIMALNUMBER\" <> 0");
    auto* lastUsed = f.sql(file::ZTB10,
                           "SELECT \"CURRENTCALFBOOKPREFIX\", \"LASTUSEDNUMBER\" FROM records "
                           "WHERE \"BREEDCODE\" = 'SIM' COLLATE KVNOCASE");
    auto* counter = f.sql(file::ZTB10,
                          "UPDATE records SET \"LASTUSEDNUMBER\" = ?1 "
                          "WHERE \"BREEDCODE\" = 'SIM' COLLATE KVNOCASE");
    const std::string path = (h.copies.root / "breedplan.floor").string();
    const auto date = [](std::int64_t day) {
        return day == 0 ? std::string() : rt::yyyymmdd(static_cast<std::int32_t>(day));
    };
    const auto breedPlanCode = [&](const std::string& code) {
        std::string found;
        herd::SqliteFloor::rows(
            breed, [&](sqlite3_stmt* b) { found = text(b, 0); }, code);
        return found;
    };
    std::size_t lines = 0;
    for (auto _ : state) {
        herd::Timed timed("BreedPlan floor");
        lines = 0;
        std::string prefix, abbreviation;
        long next = 0;
        f.exec(file::ZTB10, "BEGIN");
        herd::SqliteFloor::rows(lastUsed, [&](sqlite3_stmt* b) {
            prefix = text(b, 0);
            next = static_cast<long>(sqlite3_column_int64(b, 1));
        });
        herd::SqliteFloor::rows(
            breed, [&](sqlite3_stmt* b) { abbreviation = text(b, 1); }, std::string("SIM"));
        f.exec(file::ZTC10, "BEGIN");
        sqlite3_exec(f.db("ZtW50_T1").db(), "BEGIN", nullptr, nullptr, nullptr);
        herd::SqliteFloor::run(clear);
        std::FILE* out = std::fopen(path.c_str(), "wb");
        FloorLine a, b;
        herd::SqliteFloor::rows(
            calves,
            [&](sqlite3_stmt* s) {
                if (sqlite3_column_int64(s, 7) == 9 || sqlite3_column_int64(s, 8) > 100) return;
                std::int64_t calvingNumber = 0, asked = 0, forRegistration = 0, birthMass = 0;
                std::string rear;
                herd::SqliteFloor::rows(
                    calf,
                    [&](sqlite3_stmt* c) {
                        calvingNumber = sqlite3_column_int64(c, 0);
                        asked = sqlite3_column_int64(c, 1);
                        forRegistration = sqlite3_column_int64(c, 2);
                        birthMass = sqlite3_column_int64(c, 3);
                        rear = text(c, 4);
                    },
                    std::string(text(s, 1)));
                if (asked == 0) return;
                std::int64_t inseminated = 0, count = 0;
                std::string ease;
                herd::SqliteFloor::rows(
                    calving,
                    [&](sqlite3_stmt* c) {
                        inseminated = sqlite3_column_int64(c, 0);
                        count = sqlite3_column_int64(c, 1);
                        ease = text(c, 2);
                    },
                    calvingNumber);
                std::string breeder, damCode, damIdentity, damBreed, sireCode, sireIdentity, sireBreed;
                herd::SqliteFloor::rows(
                    herdRow, [&](sqlite3_stmt* c) { breeder = text(c, 0); }, std::string(text(s, 2)));
                herd::SqliteFloor::rows(
                    dam,
                    [&](sqlite3_stmt* c) {
                        damIdentity = rt::clip(text(c, 0)) + rt::clip(text(c, 1)) +
                                      std::to_string(sqlite3_column_int64(c, 2)) + rt::clip(text(c, 3));
                        damBreed = text(c, 4);
                        damCode = text(c, 5);
                    },
                    std::string(text(s, 3)));
                herd::SqliteFloor::rows(
                    sire,
                    [&](sqlite3_stmt* c) {
                        sireIdentity = rt::clip(text(c, 0)) + rt::clip(text(c, 1));
                        sireBreed = text(c, 2);
                        sireCode = text(c, 3);
                    },
                    sqlite3_column_int64(s, 4));
                herd::SqliteFloor::run(add, sqlite3_column_int64(s, 0), std::string(text(s, 1)),
                                       std::string(text(s, 2)), sqlite3_column_int64(s, 5),
                                       sqlite3_column_int64(s, 6), sireCode, damCode);
                if (std::string_view(text(s, 9)).empty())
                    herd::SqliteFloor::run(number, prefix + " " + std::to_string(++next),
                                           sqlite3_column_int64(s, 0));
                const std::string damPlan = breedPlanCode(damBreed), sirePlan = breedPlanCode(sireBreed);
                if ((sirePlan == "SI" || sirePlan == "SB") && sirePlan != damPlan)
                    sireIdentity.insert(0, "*");
                const std::int64_t conceived = sqlite3_column_int64(s, 16);
                char digits[16];
                a.put(0, 1, "A");
                a.put(1, 7, abbreviation);
                a.put(8, 7, breeder);
                a.put(15, 11,
                      rt::clip(text(s, 12)) + rt::clip(text(s, 13)) +
                          std::to_string(sqlite3_column_int64(s, 14)) + rt::clip(text(s, 15)));
                a.put(26, 1, sqlite3_column_int64(s, 6) == 1 ? "F" : "M");
                a.put(27, 8, date(sqlite3_column_int64(s, 5)));
                a.put(35, 20, text(s, 10));
                a.put(55, 20, text(s, 11));
                a.put(75, 19, damIdentity);
                a.put(105, 19, sireIdentity);
                a.put(135, 1, conceived == 1 ? "P" : conceived == 2 ? "A" : "H");
                a.put(136, 8, date(inseminated));
                a.put(146, 1, std::to_string(count));
                a.put(147, 2, forRegistration != 0 ? "Q " : "N ");
                if (ease >= "1" && ease <= "5") a.put(149, 1, ease);
                a.put(153, 1, text(s, 17));
                a.put(170, 7, breeder);
                a.put(185, 1, forRegistration != 0 ? "Y" : "N");
                std::snprintf(digits, sizeof digits, "%08lld", std::atoll(text(s, 18)));
                a.put(186, 8, digits);
                a.put(235, 8, date(sqlite3_column_int64(s, 19)));
                a.write(out);
                b.put(0, 1, "B");
                std::snprintf(digits, sizeof digits, "%04lld", static_cast<long long>(birthMass));
                b.put(1, 4, digits);
                b.put(5, 1, rear);
                std::snprintf(digits, sizeof digits, "%03lld%03lld", std::atoll(text(s, 20)),
                              std::atoll(text(s, 21)));
                b.put(6, 6, digits);
                b.put(239, 6, "######");
                b.write(out);
                lines += 2;
            },
            std::string("SIM"), static_cast<std::int64_t>(firstDay()), static_cast<std::int64_t>(lastDay()));
        herd::SqliteFloor::run(tag);
        std::fclose(out);
        herd::SqliteFloor::run(counter, static_cast<std::int64_t>(next));
        sqlite3_exec(f.db("ZtW50_T1").db(), "COMMIT", nullptr, nullptr, nullptr);
        f.exec(file::ZTC10, "COMMIT");
        f.exec(file::ZTB10, "COMMIT");
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_BreedPlanBirthExport_Floor)->Iterations(1)->Unit(benchmark::kMillisecond);

// The preview's part: the pages on to one PDF, counted; when asked, they are
// also kept for the floor's check (outside the timed runs).
class PdfPremiere {
  public:
    explicit PdfPremiere(std::filesystem::path pdf) : pdf_(std::move(pdf)) {
        classlib::registerProcedure<report::PremiereSignature>(
            "Premiere",
            [this](const report::PageQueue& queue, report::Report*, report::PremierePreviewerOptions&) {
                pages_ = queue.size();
                if (!report::writePdf(queue, pdf_.string()).ok()) std::fprintf(stderr, "no PDF written\n");
                if (keep_) {
                    kept_.clear();
                    for (const std::string& file : queue)
                        if (auto page = report::readPageFile(rt::clip(file)))
                            kept_.push_back(std::move(*page));
                }
                return 0;
            });
    }
    ~PdfPremiere() { classlib::unregisterProcedure("Premiere"); }
    PdfPremiere(const PdfPremiere&) = delete;
    PdfPremiere& operator=(const PdfPremiere&) = delete;

    void keep() { keep_ = true; }
    std::size_t pages() const { return pages_; }
    std::vector<report::Page> kept() { return std::move(kept_); }

  private:
    std::filesystem::path pdf_;
    std::size_t pages_ = 0;
    bool keep_ = false;
    std::vector<report::Page> kept_;
};

// What the system printed last, for its floor's layout and check.
std::vector<report::Page> gridPages, weightPages;

// The work rows of the first calves (animals with a dam), as the set-up
// leaves them: each with its calving, for registration.
void writeGridRows() {
    FileAccessClass& rows = Access::ZTW50();
    rows.Open();
    shared::clearWorkFile(rows);
    FileAccessClass& animals = Access::ZTC10();
    FileAccessClass& calves = Access::ZTC16();
    animals.Open();
    calves.Open();
    animals.SetOrder(-1);
    animals.ClearBuffer();
    // In one transaction, as the set-up window writes them (a commit each would wait on the disk each).
    shared::inWorkFileTransaction([&] {
        for (int n = 0; n < kGridCalves && animals.TryNext() == 0;) {
            if (C10().DAMCODE.clipped().empty()) continue;
            calves.ClearBuffer();
            C16().CALFCODE = C10().ANIMALCODE.view();
            if (calves.TryFetch(shared::keyIndex("C16:CALFCODEKEY")) != 0) C16().CALVINGNUMBER = 0;
            rows.ClearBuffer();
            W50().ANIMALNUMBER = C10().ANIMALNUMBER;
            W50().HERDCODE = C10().HERDCODE.view();
            W50().BREEDCODE = C10().BREEDCODE.view();
            W50().ANIMALCODE = C10().ANIMALCODE.view();
            W50().CALVINGNUMBER = C16().CALVINGNUMBER;
            W50().FORREGISTRATION = "1";
            if (rows.TryInsert() != 0) return false;
            ++n;
        }
        return true;
    });
    calves.Close();
    animals.Close();
    rows.Close();
}

void runGrid(bool timedRun) {
    classlib::HeadlessHost host;
    host.start([timedRun] {
        writeGridRows();  // the set-up's part, not timed
        std::optional<herd::Timed> timed;
        if (timedRun) timed.emplace("grid 2000");
        vlk3b::PrintSimmentalerBN();
    });
    waitForReport(host);
}

void BM_SimmentalerGrid2000(benchmark::State& state) {
    herd();
    PdfPremiere premiere(herd().copies.root / "grid.pdf");
    for (auto _ : state) runGrid(true);
    premiere.keep();
    runGrid(false);
    gridPages = premiere.kept();
    state.counters["pages"] = static_cast<double>(premiere.pages());
}
BENCHMARK(BM_SimmentalerGrid2000)->Iterations(2)->Unit(benchmark::kMillisecond);

// A text of a row in the program's code page, as the pictures count its characters.
std::string stored(sqlite3_stmt* s, int column) {
    return rt::fromUtf8(text(s, column));
}
std::string picture(std::int64_t number, const char* picture) {
    return rt::format(rt::Decimal(number), picture);
}

// The same work rows (written outside the timed runs) in herd, breed and code
// order; each one's calf, dam by code, calving and sire by number, and the
// herd at each change of herd, laid out ten to a page as the form's rows,
// each herd on pages of its own, and painted into one PDF.
void BM_SimmentalerGrid2000_Floor(benchmark::State& state) {
    Herd& h = herd();
    herd::SqliteFloor f(h.copies.floor);
    {
        auto* animals =
            f.sql(file::ZTC10,
                  "SELECT \"ANIMALNUMBER\", \"ANIMALCODE\", \"HERDCODE\", \"BREEDCODE\" FROM records "
                  "WHERE \"DAMCODE\" <> '' ORDER BY rid LIMIT ?1");
        auto* calf = f.sql(file::ZTC16,
                           "SELECT \"CALVINGNUMBER\" FROM records WHERE \"CALFCODE\" = ?1 COLLATE KVNOCASE");
        auto* add =
            f.sql("ZtW50_T1",
                  "INSERT INTO records (\"ANIMALNUMBER\", \"ANIMALCODE\", \"HERDCODE\", \"BREEDCODE\", "
                  "\"CALVINGNUMBER\", \"FORREGISTRATION\") VALUES (?1, ?2, ?3, ?4, ?5, '1')");
        sqlite3_exec(f.db("ZtW50_T1").db(), "BEGIN; DELETE FROM records", nullptr, nullptr, nullptr);
        herd::SqliteFloor::rows(
            animals,
            [&](sqlite3_stmt* s) {
                std::int64_t calving = 0;
                herd::SqliteFloor::rows(
                    calf, [&](sqlite3_stmt* c) { calving = sqlite3_column_int64(c, 0); },
                    std::string(text(s, 1)));
                herd::SqliteFloor::run(add, sqlite3_column_int64(s, 0), std::string(text(s, 1)),
                                       std::string(text(s, 2)), std::string(text(s, 3)), calving);
            },
            static_cast<std::int64_t>(kGridCalves));
        sqlite3_exec(f.db("ZtW50_T1").db(), "COMMIT", nullptr, nullptr, nullptr);
    }
    auto* rows = f.sql("ZtW50_T1",
                       "SELECT \"ANIMALNUMBER\", \"HERDCODE\", \"CALVINGNUMBER\", \"FORREGISTRATION\", "
                       "\"TWINWITHSEX\" FROM records ORDER BY \"HERDCODE\" COLLATE KVNOCASE, "
                       "\"BREEDCODE\" COLLATE KVNOCASE, \"ANIMALCODE\" COLLATE KVNOCASE, rid");
    auto* calf = f.sql(
        file::ZTC10,
        "SELECT \"NAME\", \"DATEOFBIRTH\", \"SEX\", \"CONCEIVEDBY\", \"HERDDESIGNATIONMARK\", "
        "\"YEARLETTER\", \"SEQUENCENUMBER\", \"CODESUFFIX\", \"GENERATION\", \"BIRTHMASS\", "
        "\"DAMCODE\", \"SIRENUMBER\" FROM records WHERE \"ANIMALNUMBER\" = ?1 AND \"ANIMALNUMBER\" <> 0");
    // The code and number keys are optional (partial indexes): the look-ups name that condition.
    const char* parentFields =
        "SELECT \"PREFIX\", \"NAME\", \"REGISTRATIONNUMBER\", \"HERDDESIGNATIONMARK\", "
        "\"TATOOCODE\", \"MULTISIREBULL\" FROM records WHERE ";
    auto* dam = f.sql(file::ZTC10, std::string(parentFields) +
                                       "\"ANIMALCODE\" = ?1 COLLATE KVNOCASE AND \"ANIMALCODE\" <> ''");
    auto* sire =
        f.sql(file::ZTC10, std::string(parentFields) + "\"ANIMALNUMBER\" = ?1 AND \"ANIMALNUMBER\" <> 0");
    auto* calving = f.sql(
        file::ZTC15, "SELECT \"BIRTHREMARKS\", \"EASEOFCALVING\" FROM records WHERE \"CALVINGNUMBER\" = ?1");
    auto* herdRow = f.sql(file::ZTH10,
                          "SELECT \"BREEDERNAME\", \"ADD1\", \"ADD2\", \"POSTCODE\", \"BREEDERNUMBER\", "
                          "\"HERDPREFIX\" FROM records WHERE \"HERDCODE\" = ?1 COLLATE KVNOCASE");
    if (gridPages.empty()) {
        state.SkipWithError("the system's grid printed no page");
        return;
    }
    using report::Rect;
    using Role = report::BandRole;
    // The herd's values: member number and prefix in the header; breeder and address in the footer.
    const std::vector<herd::FloorPages::Slot> herdPlaces{{Role::PageHeader, {3810, 1188, 1500, 190}},
                                                         {Role::PageHeader, {8170, 1188, 2500, 190}},
                                                         {Role::PageFooter, {7500, 7000, 3500, 170}},
                                                         {Role::PageFooter, {7500, 7190, 3500, 170}},
                                                         {Role::PageFooter, {7500, 7380, 3500, 170}}};
    constexpr std::int32_t kTop = 2340, kRow = 417, kFirst = 21, kSecond = 219;
    // A parent's name, registration number and tattoo across its column.
    struct Parent {
        std::string name, registration, tattoo;
        bool multiSire = false;
    };
    auto readParent = [](sqlite3_stmt* s, bool withPrefix) {
        Parent p;
        const std::string prefix = rt::clip(stored(s, 0));
        p.name =
            withPrefix && !prefix.empty() ? prefix + " " + rt::clip(stored(s, 1)) : rt::clip(stored(s, 1));
        p.registration = stored(s, 2);
        p.tattoo = rt::clip(stored(s, 3)) + rt::clip(stored(s, 4));
        p.multiSire = sqlite3_column_int64(s, 5) != 0;
        return p;
    };
    auto run = [&](std::vector<report::Page>* keep) {
        herd::FloorPages pages(gridPages.front(), herdPlaces, Rect{530, kTop + kFirst, 1190, 170});
        herd::PdfPages pdf;
        std::vector<std::string> herdValues;
        std::string currentHerd;
        int onPage = 0;
        auto closePage = [&] {
            if (onPage == 0) return;
            report::Page& page = pages.finish();
            pdf.add(page);
            if (keep) keep->push_back(page);
            onPage = 0;
        };
        herd::SqliteFloor::rows(rows, [&](sqlite3_stmt* w) {
            const std::string herdCode = rt::clip(stored(w, 1));
            if (!herdCode.empty() && herdCode != currentHerd) {
                closePage();
                herd::SqliteFloor::rows(
                    herdRow,
                    [&](sqlite3_stmt* r) {
                        herdValues = {
                            rt::format(stored(r, 4), "@s20"), rt::format(stored(r, 5), "@s25"),
                            rt::format(stored(r, 0), "@s40"), rt::format(stored(r, 1), "@s25"),
                            rt::format(rt::clip(stored(r, 2)) + " " + rt::clip(stored(r, 3)), "@s25")};
                    },
                    herdCode);
                currentHerd = herdCode;
            }
            bool found = false;
            std::string name, mark, year, suffix, generation, damCode;
            std::int64_t born = 0, sex = 0, conceived = 0, sequence = 0, mass = 0, sireNumber = 0;
            herd::SqliteFloor::rows(
                calf,
                [&](sqlite3_stmt* c) {
                    found = true;
                    name = stored(c, 0);
                    born = sqlite3_column_int64(c, 1);
                    sex = sqlite3_column_int64(c, 2);
                    conceived = sqlite3_column_int64(c, 3);
                    mark = stored(c, 4);
                    year = stored(c, 5);
                    sequence = sqlite3_column_int64(c, 6);
                    suffix = stored(c, 7);
                    generation = stored(c, 8).substr(0, 2);
                    mass = sqlite3_column_int64(c, 9);
                    damCode = text(c, 10);
                    sireNumber = sqlite3_column_int64(c, 11);
                },
                sqlite3_column_int64(w, 0));
            if (!found) return;
            Parent d, s;
            herd::SqliteFloor::rows(
                dam, [&](sqlite3_stmt* r) { d = readParent(r, false); }, damCode);
            std::string remarks, ease;
            herd::SqliteFloor::rows(
                calving,
                [&](sqlite3_stmt* r) {
                    remarks = stored(r, 0);
                    ease = stored(r, 1);
                },
                sqlite3_column_int64(w, 2));
            herd::SqliteFloor::rows(
                sire, [&](sqlite3_stmt* r) { s = readParent(r, true); }, sireNumber);
            if (generation == "F1") return;  // the purebred form leaves F1 calves out
            if (onPage == 10) closePage();
            if (onPage == 0) pages.start(herdValues);
            const std::int32_t y = kTop + onPage * kRow, y1 = y + kFirst, y2 = y + kSecond;
            const std::string birth =
                born == 0 ? std::string() : rt::yyyymmdd(static_cast<std::int32_t>(born));
            const std::int64_t twin = sqlite3_column_int64(w, 4);
            const bool notForRegistration = std::string_view(text(w, 3)) != "1";
            pages.text({530, y1, 1190, 170}, rt::format(name, "@s25"));
            if (!birth.empty()) {
                pages.text({1780, y1, 400, 170}, birth.substr(0, 4));
                pages.text({2240, y1, 260, 170}, birth.substr(4, 2));
                pages.text({2560, y1, 264, 170}, birth.substr(6, 2));
            }
            pages.text({2884, y1, 190, 170}, picture(sex, "@n1b"));
            pages.text({3134, y1, 305, 170}, picture(twin != 0 ? 2 : 1, "@n1b"));
            pages.text({3134, y2, 305, 170}, picture(twin, "@n1b"));
            const bool dead = notForRegistration || rt::takenAsNumber<std::int64_t>(remarks) > 1;
            pages.text({3499, y1, 263, 170}, picture(dead ? 1 : 0, "@n2b"));
            pages.text({3822, y1, 231, 170}, picture(s.multiSire ? 1 : 0, "@n1b"));
            pages.text({4113, y1, 305, 170}, picture(conceived, "@n1b"));
            pages.text({4707, y1, 310, 170}, rt::format(mark, "@s4"));
            pages.text({5077, y1, 270, 170}, rt::format(year, "@s4"));
            pages.text({5407, y1, 344, 170},
                       rt::format(rt::clip(picture(sequence, "@n04b")) + rt::clip(suffix), "@s6"));
            pages.text({5811, y1, 1742, 170}, rt::format(s.name, "@s50"));
            pages.text({5811, y2, 941, 170}, rt::format(s.registration, "@s12"));
            pages.text({6812, y2, 741, 170}, rt::format(s.tattoo, "@s10"));
            pages.text({7613, y1, 232, 170}, rt::format(generation, "@s2"));
            pages.text({7905, y1, 1836, 170}, rt::format(d.name, "@s50"));
            pages.text({7905, y2, 993, 170}, rt::format(d.registration, "@s12"));
            pages.text({8958, y2, 783, 170}, rt::format(d.tattoo, "@s10"));
            pages.text({9801, y1, 284, 170}, rt::format(remarks, "@s2"));
            pages.text({10145, y1, 294, 170}, rt::format(ease, "@s2"));
            pages.text({10499, y1, 421, 170}, picture(mass, "@n4"));
            ++onPage;
        });
        closePage();
        benchmark::DoNotOptimize(pdf.finish());
        return pages.pages();
    };
    std::vector<report::Page> laidOut;
    run(&laidOut);  // checked against the system's pages, outside the timed runs
    state.counters["differing pages"] = static_cast<double>(herd::differingPages(laidOut, gridPages));
    int printed = 0;
    for (auto _ : state) {
        herd::Timed timed("grid 2000 floor");
        printed = run(nullptr);
    }
    state.counters["pages"] = printed;
}
BENCHMARK(BM_SimmentalerGrid2000_Floor)->Iterations(2)->Unit(benchmark::kMillisecond);

void runWeights(bool timedRun) {
    classlib::HeadlessHost host;
    host.start([timedRun] {
        std::optional<herd::Timed> timed;
        if (timedRun) timed.emplace("weights");
        vlk3b::PrintAnimalWeights(firstDay(), lastDay());
    });
    waitForReport(host);
}

void BM_PrintAnimalWeights(benchmark::State& state) {
    herd();
    PdfPremiere premiere(herd().copies.root / "weights.pdf");
    for (auto _ : state) runWeights(true);
    premiere.keep();
    runWeights(false);
    weightPages = premiere.kept();
    state.counters["pages"] = static_cast<double>(premiere.pages());
}
BENCHMARK(BM_PrintAnimalWeights)->Iterations(2)->Unit(benchmark::kMillisecond);

// The tagged animals in number order, each one's weighings of the period by
// date, laid out as the list's lines (code and name on an animal's first
// line), 39 to a page under the list's header with its page number, and
// painted into one PDF.
void BM_PrintAnimalWeights_Floor(benchmark::State& state) {
    Herd& h = herd();
    herd::SqliteFloor f(h.copies.floor);
    auto* animals = f.sql(file::ZTC10,
                          "SELECT \"ANIMALNUMBER\", \"ANIMALCODE\", \"NAME\" FROM records "
                          "WHERE \"MARKRECORD\" = '1' ORDER BY \"ANIMALNUMBER\"");
    auto* weighings = f.sql(
        file::ZTM10,
        "SELECT \"RECORDDATE\", \"MASS\", \"AVEDAILYGAIN\", \"AVEDAYAGE\" FROM records "
        "WHERE \"ANIMALNUMBER\" = ?1 AND \"RECORDDATE\" BETWEEN ?2 AND ?3 ORDER BY \"RECORDDATE\", rid");
    if (weightPages.empty()) {
        state.SkipWithError("the system's list printed no page");
        return;
    }
    constexpr std::int32_t kTop = 1700, kLine = 210, kLines = 39;
    auto run = [&](std::vector<report::Page>* keep) {
        herd::FloorPages pages(weightPages.front(),
                               {{report::BandRole::PageHeader, {6000, 850, 1500, 200}, report::Align::Right}},
                               report::Rect{533, kTop, 900, 200});
        herd::PdfPages pdf;
        int onPage = 0;
        auto closePage = [&] {
            report::Page& page = pages.finish();
            pdf.add(page);
            if (keep) keep->push_back(page);
            onPage = 0;
        };
        herd::SqliteFloor::rows(animals, [&](sqlite3_stmt* s) {
            bool first = true;
            herd::SqliteFloor::rows(
                weighings,
                [&](sqlite3_stmt* m) {
                    if (onPage == kLines) closePage();
                    if (onPage == 0) pages.start({picture(pages.pages() + 1, "@pPage <<<#p")});
                    const std::int32_t y = kTop + onPage * kLine;
                    if (first) {
                        pages.text({533, y, 900, 200}, rt::format(stored(s, 1), "@s14"));
                        pages.text({1442, y, 1900, 200}, rt::format(stored(s, 2), "@s25"));
                        first = false;
                    }
                    pages.text({3392, y, 900, 200}, picture(sqlite3_column_int64(m, 0), "@d17"));
                    pages.text({4783, y, 450, 200}, picture(sqlite3_column_int64(m, 1), "@n4"),
                               report::Align::Right);
                    pages.text({5633, y, 700, 200},
                               rt::format(rt::Decimal::fromParts(sqlite3_column_int64(m, 2), 2), "@n-8.3"),
                               report::Align::Right);
                    pages.text({6550, y, 700, 200},
                               rt::format(rt::Decimal::fromParts(sqlite3_column_int64(m, 3), 2), "@n-8.3"),
                               report::Align::Right);
                    ++onPage;
                },
                sqlite3_column_int64(s, 0), static_cast<std::int64_t>(firstDay()),
                static_cast<std::int64_t>(lastDay()));
        });
        if (onPage > 0) closePage();
        benchmark::DoNotOptimize(pdf.finish());
        return pages.pages();
    };
    std::vector<report::Page> laidOut;
    run(&laidOut);  // checked against the system's pages, outside the timed runs
    state.counters["differing pages"] = static_cast<double>(herd::differingPages(laidOut, weightPages));
    int printed = 0;
    for (auto _ : state) {
        herd::Timed timed("weights floor");
        printed = run(nullptr);
    }
    state.counters["pages"] = printed;
}
BENCHMARK(BM_PrintAnimalWeights_Floor)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
