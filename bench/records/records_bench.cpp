// The records library's herd-wide runs over the generated herd of 50,000
// animals and 20 seasons, through the headless host as a user starts them,
// each beside a floor: plain SQLite statements doing the same reads and
// writes on an identical copy of the files.
// - StockRegister's update: every animal against six classes (the calvings
//   and departures read in one pass each), the counts written to the work list;
// - AutoUpdateGroups: every animal with a code put into the group of its
//   birth date (a second run finds every animal in its group);
// - ChangeBirthGroups: the largest birth group moved to another code and back;
// - WeighGroups: the weigh groups of the largest birth group (about 2,500
//   animals) worked out for a phase and filled into the work list;
// - PerformanceIndexes: the weaning-phase records of the largest live birth
//   group filled into the work list;
// - PopulatePaddocks: a group shift of 2,000 animals from one paddock to
//   another and back, with the stocking periods kept;
// - GroupBreeding: a service for each of the 1,000 cows of a breeding group;
// - CertifyCalf: "&Finished" on 500 queued cows found in calf three months;
// - EditAutoMass: "&Finished" on 2,000 rows of the largest live birth group
//   given a new mass in place (the weighing, the animal's summary, the phase
//   record of its age and the re-posting of its weighings);
// - CyclesGraphs: the window's counting pass over every animal.
// hubs_bench.cpp measures the hubs' first pages at 1k, 10k and 100k animals.
//
// First round, 17 December 2026 (CPU time per run, the system's code / its
// floor, machine under load): StockRegister update 443 / 66 ms (6.7x);
// AutoUpdateGroups 293 / 52 ms (5.6x); ChangeBirthGroups of 2,533 animals
// 284 / 55 ms (5.2x); WeighGroups fill of 2,285 rows 3,000 / 72 ms (42x);
// paddock group shift of 2,000 animals 376 / 69 ms (5.4x).
//
// This round (Release; the machine shared by eight helpers' builds, load
// 12-19; CPU ms per run; target <= 2x):
//
//   case                                          system   floor   ratio
//   StockRegister update, 50k animals             78.3     62.8    1.2
//   AutoUpdateGroups, 50k animals                 84.7     55.5    1.5
//   ChangeBirthGroups, 2,533 animals              50.9     53.3    1.0
//   WeighGroups fill, 2,285 rows                  107      51.2    2.1
//   PerformanceIndexes fill, 2,057 rows           175      120     1.5
//   Paddock group shift, 2,000 animals            105      81.4    1.3
//   GroupBreeding, 1,000 cows                     136      42.6    3.2   (missed)
//   CertifyCalf "&Finished", 500 cows             77.7     32.0    2.4   (missed)
//   CyclesGraphs counts, 50k animals              40.2     20.7    1.9
//
// The generated herd's largest birth group has 2,533 animals, so the group
// change is of that group, not of 5,000. GroupBreeding and CertifyCalf write
// cow by cow through the file managers: per cow a read in key order, an
// insert into the cycles and a rewrite of the cow, each its own statement
// with the session's change capture, where the floor steps three prepared
// statements; a rewrite also makes the next read in the group's order fetch
// again. Not brought down this round. ChangeBirthGroups went from 2.4x to
// 1.0x by one UPDATE over the group's key range; StockRegister from 2.4x to
// 1.2x and CyclesGraphs from 14x to 1.9x by reading only the fields they
// count; AutoUpdateGroups and WeighGroups as before (noise of the load).
//
// A later round (Release; seven helpers' builds, load 19-27; CPU ms, wall
// in brackets):
//
//   case                                          system        floor         ratio
//   GroupBreeding, 1,000 cows                     117 (426)     50.0 (219)    2.3
//   CertifyCalf "&Finished", 500 cows             81.8 (234)    35.0 (61.5)   2.3
//   EditAutoMass "&Finished", 2,000 rows          857 (1,011)   145 (227)     5.9   (target <= 2: missed)
//
// GroupBreeding read first in one lean pass over the group's range and then
// read and rewrote each cow was measured at 121 / 50.7 ms: no better, since
// reading each cow whole again costs what reading on after a rewrite did,
// and was not kept. In both, and in CertifyCalf, the writes through the file
// managers are most of it: per cow a read by key, an insert and a rewrite,
// each with its change capture for the all-or-nothing commit. The group
// weighing does the same per row several times over (the animal read, its
// phase record read and written, its weighing added, the dam read twice and
// every weighing of the animal read and rewritten by the re-posting).
//
// The hubs' first pages (hubs_bench.cpp; a switch to a tab of the cow list,
// which also fills the first cow's lists; CPU ms, system / floor):
//
//   hub, tab                  1k            10k           100k
//   Cycles, code              1.47 / 0.12   1.56 / 0.09   6.55 / 0.10
//   Cycles, name              0.95 / 0.09   1.77 / 0.11   10.4 / 6.7
//   Cycles, birth group       1.18 / 0.13   2.18 / 0.37   23.8 / 19.6
//   Calvings, code            0.90 / 0.18   1.37 / 0.25   5.69 / 0.32
//   Calvings, name            1.01 / 0.16   1.23 / 0.23   9.72 / 6.52
//   Calvings, birth group     0.78 / 0.13   0.89 / 0.14   1.40 / 0.13
//   MassRecordings, each tab  0.20-0.23     0.23-0.30     0.31-0.33  (floor 0.07-0.17)
//   OffCowEfficiency opened   7.3 / 0.04    7.8 / 0.21    24.4 / 13.6
//
// Within 5 ms and flat at 1k and 10k. At 100k the Cycles and Calvings name
// and birth-group tabs are not flat, the floor neither: the generated herd's
// 100k animals are 88% departed, so the cow filters (live cows, sex 1) pass
// over most of the index before the first page fills, in both. Opening
// OffCowEfficiency includes opening its files (about 7 ms); its page at 100k
// is the same filtered walk.
//
// A round of 17 December 2026, late (Release; load 6-15 with other helpers'
// builds and an on-screen session; CPU ms per run, wall in brackets):
//
//   case                                          system        floor         ratio
//   StockRegister update, 50k animals             116           97.9          1.2
//   AutoUpdateGroups, 50k animals                 125           80.3          1.6
//   ChangeBirthGroups, 2,533 animals              77.3          58.4          1.3
//   WeighGroups fill, 2,285 rows                  98.3          53.0          1.9
//   PerformanceIndexes fill, 2,057 rows           250           121           2.1
//   Paddock group shift, 2,000 animals            150           104           1.4
//   GroupBreeding, 1,000 cows                     118           43.6          2.7
//   CertifyCalf "&Finished", 500 cows             75.1          29.3          2.6
//   EditAutoMass "&Finished", 2,000 rows, before  633 (665)     144 (189)     4.4
//   EditAutoMass "&Finished", 2,000 rows, after   351-509       114-252       1.9-3.1
//   EditAutoMass, and the dam read once a row     331-423       121-179       2.4-2.7
//   CyclesGraphs counts, 50k animals              39.8          23.3          1.7
//
// The group weighing's save now re-posts each animal's weighings from the
// record it has just written (no second fetch), rewrites only the weighings
// whose gains change (the new one, as a rule), and looks the dam up without
// reading the animal file's old position back afterwards, which was half of
// the re-posting; the phase posting hands the dam it reads to the
// re-posting (the floor reads her once a row too). The floor writes only the
// gains that change too. What is
// left: the animal is still written twice per row (the summary, then the
// re-posted figures) and every write carries its undo capture. "before" is
// main at the start of the round measured in the same hour; the five "after"
// runs were spread over an hour (load 5-15), and the floor swung as much.
//
// 18 December 2026, early (Release; load 15-18 with other helpers' builds;
// CPU ms; a full run of the bench, then the three cases alone): the group
// weighing writes each animal once (its re-posted summary goes into the
// save's own write; the dam is read through the alias so the animal file
// stays on the animal), and a write names the columns it sets to the undo
// log, which no longer copies every column of each rewritten row.
//
//   case                                          system        floor         ratio
//   StockRegister update, 50k animals             74.3          67.9          1.1
//   AutoUpdateGroups, 50k animals                 118           73.7          1.6
//   ChangeBirthGroups, 2,533 animals              40.4          59.8          0.7
//   WeighGroups fill, 2,285 rows                  102           45.9          2.2
//   PerformanceIndexes fill, 2,057 rows           145           107           1.4
//   Paddock group shift, 2,000 animals            91.6          74.5          1.2
//   GroupBreeding, 1,000 cows                     77.5-80.5     41.8-44.1     1.8-1.9   (was 2.7)
//   CertifyCalf "&Finished", 500 cows             50.7-51.1     23.0-26.6     1.9-2.2   (was 2.6)
//   EditAutoMass "&Finished", 2,000 rows          240-465       110-189       2.2-2.5   (was 2.4-2.7)
//   CyclesGraphs counts, 50k animals              36.2          24.2          1.5
//
// What the group weighing's save still spends over the floor (a profile):
// each row reads whole records (the animal by number, its dam by code, every
// weighing; a fifth of the save is unpacking a hundred columns of a record
// where the floor reads four), and the dam by code compares text through our
// collation. CertifyCalf's Finished likewise: 40% is the 500 cows' whole
// records read by number.
//
// 18 December 2026, morning (Release; the machine shared with other helpers'
// builds, load 9-22; CPU ms per run, system / floor; three full runs of the
// bench, then the group weighing alone three times, median). The herd now
// carries breeding groups, user marks, feeding statuses and breeding values.
// "start" is the first full run of the morning, before this round's changes;
// runs 1 and 2 have all of them but the batch of one record after a write,
// run 3 all of them.
//
//   case                                  start         run 1         run 2         run 3         ratio 1-3
//   StockRegister update, 50k animals     59.7 / 53.4   92.4 / 77.6   61.9 / 76.2   65.7 / 58.2   0.8-1.2
//   AutoUpdateGroups, 50k animals         65.9 / 42.0   98.5 / 66.6   97.2 / 47.1   73.1 / 46.9   1.5-2.1
//   ChangeBirthGroups, 2,533 animals      31.6 / 50.2   35.8 / 61.9   23.2 / 58.1   22.6 / 43.4   0.4-0.6
//   WeighGroups fill, 2,285 rows          86.3 / 61.6   141 / 66.0    92.4 / 48.9   120 / 42.7    1.9-2.8
//   PerformanceIndexes fill, 2,057 rows   249 / 126     138 / 86.0    152 / 91.4    138 / 81.4    1.6-1.7
//   Paddock group shift, 2,000 animals    141 / 72.7    120 / 79.1    98.2 / 71.0   84.9 / 61.6   1.4-1.5
//   GroupBreeding, 1,000 cows             69.4 / 35.3   89.5 / 46.9   97.2 / 36.2   57.7 / 29.2   1.9-2.7
//   CertifyCalf "&Finished", 500 cows     43.1 / 16.7   64.1 / 35.5   64.2 / 28.7   40.8 / 22.4   1.8-2.2
//   EditAutoMass "&Finished", 2,000 rows  253 / 99.7    316 / 102     303 / 139     261 / 91.0    2.2-3.1
//   EditAutoMass alone, median of three   -             227 / 127     -             -             1.8
//   CyclesGraphs counts, 50k animals      22.5 / 15.3   25.8 / 16.0   37.9 / 16.6   23.7 / 15.7   1.5-2.3
//
// The group weighing's save reads only the dam's birth date and breed (her
// whole record, partly on overflow pages, was a third of the save) and
// re-posts each animal's weighings reading only that animal's (read on from
// a position, each batch also fetched the whole records of the animals after
// it); the phase posting reads only the four fields of the dam it takes; a
// reader that rewrites record by record reads a batch of one record after
// each write instead of four. The floors of CertifyCalf and of the
// group weighing now also read their rows from the work list and clear it, as
// the windows do ("start" is against the old floors, which did neither).
// Within a full run the group weighing's save costs a fifth to a third more
// than alone while its floor does not: so it does after the WeighGroups and
// PerformanceIndexes runs alone (after AutoUpdateGroups it does not), with
// the same profile, every part slower; not found why. In runs 1-3 the save
// posted no phase record: no phase was on file. The herd now has the program
// folder's shared codes seeded beside it, so the save posts the phase record
// of each calf's age, the floor too. Run 4 (05:13, load 10-13, all changes,
// codes seeded): StockRegister 90.5 / 77.0 (1.2), AutoUpdateGroups 101 / 62.0
// (1.6), ChangeBirthGroups 38.4 / 59.4 (0.6), WeighGroups 123 / 65.6 (1.9),
// PerformanceIndexes 201 / 92.1 (2.2), paddock shift 81.3 / 60.6 (1.3),
// GroupBreeding 80.4 / 41.9 (1.9), CertifyCalf 62.5 / 31.2 (2.0), EditAutoMass
// 466 / 155 (3.0; alone 416 / 121, 3.4), CyclesGraphs 40.5 / 22.9 (1.8): the
// phase posting (per row the phase record read whole, added where missing,
// rewritten) widens the group weighing's gap. Run to run
// the ratios swing by half under this load. What is left over the
// floor, by profile: per row whole records read and written (about a hundred
// columns of the animal, a part on overflow pages) where the floor touches
// five, each write with its undo capture, and the multi-file commit's journal.
//
// The hubs' first pages this round (CPU ms, system / floor; tabs 1, 2, 4):
//
//   hub                       1k                 10k                100k
//   Cycles                    1.36-1.54 / <0.1   1.83-2.32 / <0.4   2.42, 9.43, 12.9 / 0.06, 4.00, 11.8
//   Calvings                  1.09-1.11 / <0.13  1.35-1.54 / <0.2   1.72, 8.12, 1.24 / 0.20, 5.82, 0.13
//   MassRecordings            0.31-0.45 / 0.05   0.36-0.40 / 0.05   0.52-0.57 / 0.05-0.13
//   OffCowEfficiency opened   5.20 / 0.03        6.23 / 0.12        16.5 / 8.60
//
// The hubs' pages within 5 ms and flat at 1k and 10k (OffCowEfficiency's
// opening includes opening its files, about 5 ms); at 100k the name and
// birth-group tabs of the cow lists and OffCowEfficiency's page are the
// filtered walk over a herd 88% departed, the floor's too (see above).
//
// 18 December 2026, late morning (Release; the machine shared with other
// helpers' builds, load 14-17; CPU ms, system / floor; run 1 a full run of
// the bench, run 2 the same cases five times each, the median):
//
//   case                                  run 1         ratio   run 2 (median of 5)   ratio
//   StockRegister update, 50k animals     106 / 96.0    1.10    53.8 / 48.8           1.10
//   AutoUpdateGroups, 50k animals         94.6 / 62.2   1.52    62.1 / 40.8           1.52
//   ChangeBirthGroups, 2,533 animals      34.8 / 52.0   0.67    21.2 / 45.2           0.47
//   WeighGroups fill, 2,285 rows          90.2 / 70.0   1.29    56.4 / 50.4           1.12
//   PerformanceIndexes fill, 2,057 rows   163 / 113     1.44    112 / 111             1.01
//   Paddock group shift, 2,000 animals    105 / 95.2    1.10    86.8 / 81.5           1.07
//   GroupBreeding, 1,000 cows             92.2 / 53.5   1.72    77.0 / 40.5           1.90
//   CertifyCalf "&Finished", 500 cows     51.9 / 32.3   1.61    50.7 / 29.1           1.74
//   EditAutoMass "&Finished", 2,000 rows  134 / 109     1.23    136 / 105 (alone)     1.30
//   CyclesGraphs counts, 50k animals      24.7 / 16.4   1.51    25.1 / 18.9           1.33
//
// The group weighing's save with phase posting (3.0x this morning) reads of
// each animal the six fields it takes and writes its summary in one
// statement; it reads the animal's weighings in one statement of their six
// fields and adds the new weighing with its gains already worked out, instead
// of re-reading them in key order after the add (after a write each batch
// started again at one record: three statements an animal); the phase
// posting reads the phase record's thirteen fields and rewrites only those
// that change. Each save now weighs on the day after the one before: every
// save of a process on one day piled up weighings of one day that no herd
// has. The save's slowdown after the WeighGroups and PerformanceIndexes runs
// was not seen again: eight runs alternating alone and after them gave
// 1.89-2.07x alone and 1.75-2.22x after, and a profile of each the same
// shape part by part; the load it was. Clearing a work list is one statement
// of its own, which SQLite empties at once, where inside a transaction every
// row went through the undo log (a third of the WeighGroups fill, 2.8x before).
// GroupBreeding, CertifyCalf, CyclesGraphs and the hubs are measured here
// without the changes another round makes to them at the same time.
//
// The hubs' first pages in run 1 (CPU ms; tabs 1, 2, 4; the floor at 100k):
//
//   hub                       1k                 10k                100k
//   Cycles                    2.09, 1.91, 1.46   2.03, 3.15, 2.17   2.47, 8.67, 13.1 / 0.09, 5.96, 17.9
//   Calvings                  1.58, 1.59, 1.87   1.96, 1.43, 1.17   1.66, 7.63, 1.22 / 0.20, 5.59, 0.14
//   MassRecordings            0.42-0.52          0.32-0.53          0.48-0.65
//   OffCowEfficiency opened   1.86 / 0.02        2.05 / 0.15        10.6 / 10.9
//
// Every case again on a quiet machine once the day's work had landed (18
// December 2026, 08:47-08:55, load 1-2; CPU ms, system / floor, median of 3):
//
//   StockRegister 51.9 / 46.2 (1.12); AutoUpdateGroups 57.4 / 39.7 (1.45);
//   ChangeBirthGroups 17.5 / 30.0 (0.58); WeighGroups fill 44.9 / 39.0 (1.15);
//   PerformanceIndexes fill 90.2 / 72.5 (1.24); paddock shift 60.2 / 47.7
//   (1.26); GroupBreeding 38.7 / 22.3 (1.74); CertifyCalf 27.6 / 14.6 (1.89);
//   EditAutoMass with phase posting 100 / 90.4 (1.11); CyclesGraphs 21.5 /
//   14.7 (1.46). Every bulk case within 2x.
//
// The hubs' first pages are now measured on each size as generated and on a
// copy with departed animals recalled until 30 % are departed (the share the
// register's lists are measured at). At 30 % every tab of every hub is
// 0.17-0.46 ms at 1k, 10k and 100k (floor 0.04-0.13): within 5 ms and flat.
// As generated (100k animals 88 % departed) the Cycles hub's name and
// birth-group tabs take 3.9-4.3 and 10.4-10.9 ms against a floor of 3.5 and
// 10.8: the walk over the departed cows in the name and birth-group keys,
// which the floor makes too.
//
//   build/bench/records/bench_records
#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bench/herd/FloorJournal.h"
#include "bench/herd/HerdCopies.h"
#include "bench/herd/HerdGenerator.h"
#include "bench/herd/SqliteFloor.h"
#include "dictionary/SharedCodeSeeds.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/Procedures.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Program.h"
#include "platform/storage/Connection.h"
#include "records/Vlk05.h"

namespace {

using namespace dict;
constexpr std::uint32_t kAnimals = 50000;
constexpr int kYears = 20;
constexpr int kShifted = 2000;  // the animals of the paddock group shift
constexpr int kBred = 1000;     // the cows of the breeding group
constexpr int kCertified = 500;  // the cows certified in calf

rt::ScriptedMessageHost scripted;

struct StockClass {
    const char* name;
    int type, sex, status;
};
constexpr StockClass kClasses[] = {{"Bulls", 2, 2, 0},   {"Cows in calf", 1, 1, 1}, {"Cows", 1, 1, 0},
                                   {"Heifers", 3, 1, 0}, {"Open heifers", 3, 1, 2}, {"Other", 4, 1, 0}};

// The generated herd with the stock-register classes, a phase and a paddock
// of 2,000 animals, copied twice: once for the windows, once for the floor.
struct Herd {
    std::string largestGroup, largestLiveGroup;  // by all its animals; by those still in the herd
    int liveInGroup = 0;
    herd::HerdCopies copies{"records", herd::sharedHerd(kAnimals, kYears), scripted, [this] {
        names::W50 = (rt::currentFolder() / "ZtW50").string();
        // The program folder's shared codes beside the herd: the group
        // weighing's save posts the phase records of the ages they give.
        dict::seedProgramFolder(rt::currentFolder());
        Access::ZTR10().Open();
        for (const StockClass& c : kClasses) {
            Access::ZTR10().ClearBuffer();
            R10().DESCRIPTION = c.name;
            R10().ANIMALTYPE = static_cast<std::uint8_t>(c.type);
            R10().SEX = static_cast<std::uint8_t>(c.sex);
            R10().PREGNANCYSTATUS = static_cast<std::uint8_t>(c.status);
            R10().TAXVALUE = 100;
            R10().LSU = 1;
            Access::ZTR10().Insert();
        }
        Access::ZTR10().Close();
        // The first 2,000 live animals in one paddock.
        for (const char* paddock : {"PA", "PB"}) {
            Access::ZTP60().Open();
            Access::ZTP60().ClearBuffer();
            P60().PADDOCKCODE = paddock;
            Access::ZTP60().Insert();
            Access::ZTP60().Close();
        }
        Access::ZTC10().Open();
        Access::ZTC10().ClearBuffer();
        Access::ZTC10().SetOrder(-1);
        for (int moved = 0; moved < kShifted && Access::ZTC10().TryNext() == 0;) {
            if (C10().BREEDINGSTATUS == 9 || C10().HISTORYANIMALCODE.blank()) continue;
            C10().PADDOCKCODE = "PA";
            Access::ZTC10().Update();
            ++moved;
        }
        Access::ZTC10().Close();
        Access::ZTP61().UseFile();
        // A breeding group of 1,000 live cows with its bull.
        Access::ZTC10().Open();
        Access::ZTC10().ClearBuffer();
        Access::ZTC10().SetOrder(-1);
        std::uint32_t bull = 0;
        for (int bred = 0; bred < kBred && Access::ZTC10().TryNext() == 0;) {
            if (C10().BREEDINGSTATUS == 9 || C10().ANIMALCLASS >= 100) continue;
            if (C10().SEX == 2 && bull == 0) bull = C10().ANIMALNUMBER;
            if (C10().SEX != 1) continue;
            C10().BREEDINGGROUP = "BG1";
            Access::ZTC10().Update();
            ++bred;
        }
        Access::ZTC10().Close();
        Access::ZTG11().Open();
        Access::ZTG11().ClearBuffer();
        G11().BREEDINGGROUP = "BG1";
        G11().DESCRIPTION = "Summer";
        G11().SIRENUMBER = bull;
        G11().DATEIN = static_cast<std::int32_t>(rt::today() - 60);
        G11().DATEOUT = static_cast<std::int32_t>(rt::today() - 10);
        G11().TYPEOFCYCLE = 1;
        Access::ZTG11().Insert();
        Access::ZTG11().Close();
        Access::ZTA10().UseFile();
        // The group with the most animals.
        std::map<std::string, int> members, live;
        Access::ZTC10().Open();
        Access::ZTC10().ClearBuffer();
        Access::ZTC10().SetOrder(-1);
        while (Access::ZTC10().TryNext() == 0) {
            ++members[C10().GROUPCODE.clipped()];
            if (C10().BREEDINGSTATUS != 9 && C10().ANIMALCLASS < 100) ++live[C10().GROUPCODE.clipped()];
        }
        Access::ZTC10().Close();
        members.erase("");
        live.erase("");
        for (const auto& [group, count] : members)
            if (largestGroup.empty() || count > members[largestGroup]) largestGroup = group;
        for (const auto& [group, count] : live)
            if (largestLiveGroup.empty() || count > live[largestLiveGroup]) largestLiveGroup = group;
        liveInGroup = live[largestLiveGroup];
        Access::ZTW50().UseFile();  // the work file exists before anything is measured
    }};
    const std::filesystem::path& managed = copies.managed;
    const std::filesystem::path& floor = copies.floor;
    Herd() { herd::nameProgramFiles(); }
};

Herd& herd() {
    static Herd h;
    return h;
}

using Floor = herd::SqliteFloor;

std::int64_t number(sqlite3_stmt* s, int column) {
    return sqlite3_column_int64(s, column);
}
std::string text(sqlite3_stmt* s, int column) {
    return reinterpret_cast<const char*>(sqlite3_column_text(s, column));
}

// Plain SQLite on the floor's copy.
Floor& floorDb() {
    static Floor f(herd().floor);
    return f;
}

// ---- the stock register ---------------------------------------------------------------

void BM_StockRegisterUpdate(benchmark::State& state) {
    herd();
    classlib::HeadlessHost host;
    host.start([] { vlk05::StockRegister(); });
    classlib::Window& w = host.window("Calculate the Stock Register");
    for (auto _ : state) host.press(w, "?Update");
    host.press(w, "?Close");
}
BENCHMARK(BM_StockRegisterUpdate)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_StockRegisterUpdate_Floor(benchmark::State& state) {
    herd();
    Floor& f = floorDb();
    const std::int64_t asAt = rt::today();
    auto* classes = f.sql(file::ZTR10,
                          "SELECT \"REGISTERNUMBER\", \"ANIMALTYPE\", \"SEX\", \"PREGNANCYSTATUS\" FROM records "
                          "ORDER BY \"REGISTERNUMBER\"");
    auto* animals = f.sql(file::ZTC10,
                          "SELECT \"ANIMALNUMBER\", \"SEX\", \"DATEOFBIRTH\", \"BREEDINGSTATUS\", \"ANIMALCLASS\", "
                          "\"EXPECTEDCALVINGDATE\", \"BREEDCODE\", \"GENERATION\", \"REGCLASS\" FROM records "
                          "ORDER BY \"ANIMALNUMBER\"");
    auto* departures = f.sql(file::ZTC90, "SELECT \"ANIMALNUMBER\", \"LEFTHERDDATE\" FROM records");
    auto* calvings = f.sql(file::ZTC15, "SELECT \"ANIMALNUMBER\", \"CALVINGDATE\" FROM records");
    f.exec(file::ZTR10, "CREATE TEMP TABLE IF NOT EXISTS w (n INTEGER, c INTEGER)");
    auto* write = f.sql(file::ZTR10, "UPDATE w SET c = ?2 WHERE n = ?1");
    for (auto _ : state) {
        struct Class {
            std::int64_t number, type, sex, status, count = 0;
        };
        std::vector<Class> table;
        Floor::rows(classes, [&](sqlite3_stmt* s) {
            table.push_back({number(s, 0), number(s, 1), number(s, 2), number(s, 3)});
        });
        std::unordered_map<std::int64_t, std::vector<std::int64_t>> calved;
        Floor::rows(calvings, [&](sqlite3_stmt* s) { calved[number(s, 0)].push_back(number(s, 1)); });
        std::unordered_map<std::int64_t, std::int64_t> left;
        Floor::rows(departures, [&](sqlite3_stmt* s) { left.emplace(number(s, 0), number(s, 1)); });
        Floor::rows(animals, [&](sqlite3_stmt* s) {
            const std::int64_t animal = number(s, 0), sex = number(s, 1);
            if (number(s, 2) > asAt || number(s, 4) >= 100) return;
            if (number(s, 3) == 9) {
                const auto gone = left.find(animal);
                if (gone == left.end() || gone->second <= asAt) return;
            }
            bool cow = false;
            const bool pregnant = number(s, 5) != 0;
            if (const auto dates = calved.find(animal); sex == 1 && dates != calved.end())
                for (const std::int64_t date : dates->second) cow |= date <= asAt;
            for (Class& c : table) {
                if (c.sex != sex) continue;
                const bool in = c.type == 1 ? cow : c.type == 3 ? !cow : true;
                if (in && (c.status == 0 || (c.status == 1) == pregnant)) ++c.count;
            }
        });
        f.exec(file::ZTR10, "BEGIN");
        for (const Class& c : table) Floor::run(write, c.number, c.count);
        f.exec(file::ZTR10, "COMMIT");
    }
}
BENCHMARK(BM_StockRegisterUpdate_Floor)->Iterations(3)->Unit(benchmark::kMillisecond);

// ---- birth groups -----------------------------------------------------------------------

void BM_AutoUpdateGroups(benchmark::State& state) {
    herd();
    for (auto _ : state) {
        classlib::HeadlessHost host;
        host.start([] { vlk05::AutoUpdateGroups(); });
        host.press(host.window("Auto Update Birth Groups"), "?Go");
    }
}
BENCHMARK(BM_AutoUpdateGroups)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_AutoUpdateGroups_Floor(benchmark::State& state) {
    herd();
    Floor& f = floorDb();
    auto* groups = f.sql(file::ZTG10,
                         "SELECT \"STARTINGDATE\", \"ENDINGDATE\", \"GROUPCODE\" FROM records "
                         "WHERE \"ENDINGDATE\" <> 0 ORDER BY \"ENDINGDATE\", rid");
    auto* animals = f.sql(file::ZTC10,
                          "SELECT rid, \"DATEOFBIRTH\", \"GROUPCODE\" FROM records WHERE \"ANIMALCODE\" <> '' "
                          "ORDER BY \"ANIMALCODE\" COLLATE KVNOCASE, rid");
    auto* write = f.sql(file::ZTC10, "UPDATE records SET \"GROUPCODE\" = ?2 WHERE rid = ?1");
    for (auto _ : state) {
        struct Group {
            std::int64_t start, end;
            std::string code;
        };
        std::vector<Group> table;
        Floor::rows(groups, [&](sqlite3_stmt* s) { table.push_back({number(s, 0), number(s, 1), text(s, 2)}); });
        f.exec(file::ZTC10, "BEGIN");
        Floor::rows(animals, [&](sqlite3_stmt* s) {
            const std::int64_t birth = number(s, 1);
            for (const Group& g : table) {
                if (g.end < birth) continue;
                if (g.start <= birth && g.code != text(s, 2)) Floor::run(write, number(s, 0), g.code);
                break;
            }
        });
        f.exec(file::ZTC10, "COMMIT");
    }
}
BENCHMARK(BM_AutoUpdateGroups_Floor)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ChangeBirthGroups(benchmark::State& state) {
    const std::string group = herd().largestGroup;
    bool there = false;
    for (auto _ : state) {
        classlib::HeadlessHost host;
        host.start([] { vlk05::ChangeBirthGroups(); });
        classlib::Window& w = host.window("Change Birth Groups / Calving Seasons");
        host.type(w, "?LOC:FROMGROUP", there ? "ZZZ" : group);
        host.type(w, "?LOC:TOGROUP", there ? group : "ZZZ");
        host.press(w, "?OK");
        there = !there;
    }
}
BENCHMARK(BM_ChangeBirthGroups)->Iterations(4)->Unit(benchmark::kMillisecond);

void BM_ChangeBirthGroups_Floor(benchmark::State& state) {
    const std::string group = herd().largestGroup;
    Floor& f = floorDb();
    auto* members = f.sql(file::ZTC10,
                          "SELECT rid FROM records WHERE \"GROUPCODE\" = ?1 COLLATE KVNOCASE "
                          "ORDER BY \"GROUPCODE\" COLLATE KVNOCASE, \"HISTORYANIMALCODE\" COLLATE KVNOCASE, rid");
    auto* write = f.sql(file::ZTC10, "UPDATE records SET \"GROUPCODE\" = ?2 WHERE rid = ?1");
    bool there = false;
    for (auto _ : state) {
        const std::string from = there ? "ZZZ" : group, to = there ? group : "ZZZ";
        f.exec(file::ZTC10, "BEGIN");
        std::vector<std::int64_t> rids;
        Floor::rows(members, [&](sqlite3_stmt* s) { rids.push_back(number(s, 0)); }, from);
        for (std::int64_t rid : rids) Floor::run(write, rid, to);
        f.exec(file::ZTC10, "COMMIT");
        there = !there;
        state.counters["animals"] = static_cast<double>(rids.size());
    }
}
BENCHMARK(BM_ChangeBirthGroups_Floor)->Iterations(4)->Unit(benchmark::kMillisecond);

// ---- weigh groups --------------------------------------------------------------------

// A window that fills its work list for the largest live birth group when its
// phase button is pressed, the phase picker of the code tables answering as
// the window calls it: the weaning phase. Only the presses are measured.
void fillForWeaningPhase(benchmark::State& state, void (*procedure)(), const char* title, const char* close,
                         const std::function<void(classlib::HeadlessHost&, classlib::Window&)>& filled) {
    const std::string group = herd().largestLiveGroup;
    classlib::registerProcedure("PhaseClasses", [] {
        classlib::GlobalRequest() = 0;
        CS40().PHASENUMBER = 1;
        CS40().YOUNGESTDAYSAGE = 80;
        CS40().OLDESTDAYSAGE = 300;
        CS40().MEASUREDAYS = 205;
        classlib::GlobalResponse() = classlib::RequestCompleted;
    });
    classlib::HeadlessHost host;
    host.start(procedure);
    classlib::Window& w = host.window(title);
    host.type(w, "?LOC:GROUPCODE", group);
    for (auto _ : state) host.press(w, "?LOOKUPPTPHASE");
    if (filled) filled(host, w);
    host.press(w, close);
    classlib::unregisterProcedure("PhaseClasses");
}

void BM_WeighGroupsFill(benchmark::State& state) {
    fillForWeaningPhase(state, vlk05::WeighGroups, "Calculate Performance Testing Weigh Dates", "?Close",
                        [&state](classlib::HeadlessHost& host, classlib::Window& w) {
                            state.counters["rows"] = herd().liveInGroup;
                            state.counters["groups"] = std::stod(host.screen(w, "?LOC:GROUPS"));
                        });
}
BENCHMARK(BM_WeighGroupsFill)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_WeighGroupsFill_Floor(benchmark::State& state) {
    const std::string group = herd().largestLiveGroup;
    Floor& f = floorDb();
    auto* members = f.sql(file::ZTC10,
                          "SELECT \"ANIMALNUMBER\", \"ANIMALCODE\", \"DATEOFBIRTH\", \"BREEDINGSTATUS\", "
                          "\"ANIMALCLASS\" FROM records WHERE \"GROUPCODE\" = ?1 COLLATE KVNOCASE "
                          "ORDER BY \"GROUPCODE\" COLLATE KVNOCASE, \"HISTORYANIMALCODE\" COLLATE KVNOCASE, rid");
    // The work list: the copy of the work file the set-up's thread made (one per thread).
    auto* clear = f.sql("ZtW50_T1", "DELETE FROM records");
    auto* add = f.sql("ZtW50_T1",
                      "INSERT INTO records (\"ANIMALNUMBER\", \"ANIMALCODE\", \"BIRTHDATE\", \"WEIGHGROUP\", "
                      "\"BREEDINGDATE\", \"BREDNUMBER\", \"BREEDINGOUTDATE\", \"EXPECTEDCALVINGDATE\") "
                      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    const std::int64_t youngest = 80, oldest = 300, standard = 205, length = oldest - youngest;
    std::size_t rows = 0;
    for (auto _ : state) {
        struct Animal {
            std::int64_t number;
            std::string code;
            std::int64_t birth, group = 0;
        };
        std::vector<Animal> animals;
        Floor::rows(
            members,
            [&](sqlite3_stmt* s) {
                if (number(s, 3) != 9 && number(s, 4) < 100) animals.push_back({number(s, 0), text(s, 1), number(s, 2)});
            },
            group);
        std::int64_t earliest = INT64_MAX, latest = INT64_MIN;
        for (const Animal& a : animals) {
            earliest = std::min(earliest, a.birth + youngest);
            latest = std::max(latest, a.birth + oldest);
        }
        const std::int64_t count = animals.empty() ? 0 : std::abs(latest - earliest) / length;
        std::vector<std::array<std::int64_t, 4>> spans;  // start, end, earliest oldest, date
        for (std::int64_t k = 0, start = earliest; k < count; ++k, start += length + 1)
            spans.push_back({start, start + length, latest + 200, 0});
        for (Animal& a : animals)
            for (std::size_t k = 0; k < spans.size(); ++k)
                if (spans[k][0] - 1 <= a.birth + youngest && a.birth + youngest <= spans[k][1]) {
                    a.group = static_cast<std::int64_t>(k) + 1;
                    spans[k][2] = std::min(spans[k][2], a.birth + oldest);
                    break;
                }
        for (std::size_t k = 0; k < spans.size(); ++k) {
            std::int64_t young = 999, old = 1;
            for (const Animal& a : animals)
                if (a.group == static_cast<std::int64_t>(k) + 1) {
                    young = std::min(young, spans[k][2] - a.birth);
                    old = std::max(old, spans[k][2] - a.birth);
                }
            const std::int64_t shift = young + (old - young) / 2 - standard;
            spans[k][3] = young - shift > youngest ? spans[k][2] - shift : spans[k][2];
        }
        sqlite3_exec(f.db("ZtW50_T1").db(), "BEGIN", nullptr, nullptr, nullptr);
        Floor::run(clear);
        for (const Animal& a : animals) {
            const std::int64_t date = a.group ? spans[a.group - 1][3] : 0;
            Floor::run(add, a.number, a.code, a.birth, a.group, date, a.group ? date - a.birth : 0,
                       a.group ? spans[a.group - 1][0] : 0, a.group ? spans[a.group - 1][1] : 0);
        }
        sqlite3_exec(f.db("ZtW50_T1").db(), "COMMIT", nullptr, nullptr, nullptr);
        rows = animals.size();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_WeighGroupsFill_Floor)->Iterations(5)->Unit(benchmark::kMillisecond);

// ---- performance indexes ----------------------------------------------------------------

// The list of the official indexes of the weaning phase for the largest birth
// group: each animal of the group with its phase record, into the work list.
// Floor: the same reads and inserts.
void BM_PerformanceIndexesFill(benchmark::State& state) {
    fillForWeaningPhase(state, vlk05::PerformanceIndexes, "Take On Official Performance Indexes", "?CANCEL", {});
}
BENCHMARK(BM_PerformanceIndexesFill)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_PerformanceIndexesFill_Floor(benchmark::State& state) {
    const std::string group = herd().largestLiveGroup;
    Floor& f = floorDb();
    auto* members = f.sql(file::ZTC10,
                          "SELECT \"ANIMALNUMBER\", \"ANIMALCODE\" FROM records WHERE \"GROUPCODE\" = ?1 COLLATE "
                          "KVNOCASE ORDER BY \"GROUPCODE\" COLLATE KVNOCASE, \"HISTORYANIMALCODE\" COLLATE KVNOCASE, rid");
    auto* phase = f.sql(file::ZTP10,
                        "SELECT \"RECORDDATE\", \"CORRECTEDMASS\", \"OFFICIALINDEX\" FROM records WHERE "
                        "\"ANIMALNUMBER\" = ?1 AND \"PHASENUMBER\" = 1 ORDER BY rid LIMIT 1");
    auto* clear = f.sql("ZtW50_T1", "DELETE FROM records");
    auto* add = f.sql("ZtW50_T1",
                      "INSERT INTO records (\"ANIMALNUMBER\", \"ANIMALCODE\", \"BIRTHDATE\", \"MASS\", "
                      "\"BREDNUMBER\") VALUES (?1, ?2, ?3, ?4, ?5)");
    std::size_t rows = 0;
    for (auto _ : state) {
        Floor::run(clear);
        sqlite3_exec(f.db("ZtW50_T1").db(), "BEGIN", nullptr, nullptr, nullptr);
        rows = 0;
        Floor::rows(
            members,
            [&](sqlite3_stmt* animal) {
                Floor::rows(
                    phase,
                    [&](sqlite3_stmt* record) {
                        Floor::run(add, number(animal, 0), text(animal, 1), number(record, 0), number(record, 1),
                                   number(record, 2));
                        ++rows;
                    },
                    number(animal, 0));
            },
            group);
        sqlite3_exec(f.db("ZtW50_T1").db(), "COMMIT", nullptr, nullptr, nullptr);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_PerformanceIndexesFill_Floor)->Iterations(5)->Unit(benchmark::kMillisecond);

// ---- paddock group shift ------------------------------------------------------------------

void BM_PaddockGroupShift(benchmark::State& state) {
    herd();
    classlib::HeadlessHost host;
    host.start([] { vlk05::PopulatePaddocks(); });
    classlib::Window& w = host.window("Populate Paddocks");
    std::int32_t day = rt::today();
    bool there = false;
    for (auto _ : state) {
        host.type(w, "?LOC:OLDPADDOCKCODE", there ? "PB" : "PA");
        host.type(w, "?LOC:NEWPADDOCKCODE", there ? "PA" : "PB");
        host.type(w, "?LOC:SHIFTDATE", rt::format(++day, "@d17"));
        host.press(w, "?Update");
        there = !there;
    }
    host.press(w, "?Close");
}
BENCHMARK(BM_PaddockGroupShift)->Iterations(4)->Unit(benchmark::kMillisecond);

void BM_PaddockGroupShift_Floor(benchmark::State& state) {
    herd();
    Floor& f = floorDb();
    auto* members = f.sql(file::ZTC10,
                          "SELECT rid, \"LASTMASS\", \"BIRTHMASS\", \"BREEDINGSTATUS\" FROM records "
                          "WHERE \"PADDOCKCODE\" = ?1 COLLATE KVNOCASE ORDER BY \"PADDOCKCODE\" COLLATE KVNOCASE, "
                          "\"HISTORYANIMALCODE\" COLLATE KVNOCASE, rid");
    auto* move = f.sql(file::ZTC10, "UPDATE records SET \"PADDOCKCODE\" = ?2 WHERE rid = ?1");
    auto* latest = f.sql(file::ZTP61,
                         "SELECT rid FROM records WHERE \"PADDOCKCODE\" = ?1 COLLATE KVNOCASE AND \"DATEIN\" <= ?2 "
                         "ORDER BY \"PADDOCKCODE\" COLLATE KVNOCASE DESC, \"DATEIN\" DESC, rid DESC LIMIT 1");
    auto* close = f.sql(file::ZTP61,
                        "UPDATE records SET \"DATEOUT\" = ?2, \"ANIMALSOUT\" = \"ANIMALSOUT\" + ?3, "
                        "\"MASSOUT\" = \"MASSOUT\" + ?4 WHERE rid = ?1");
    auto* open = f.sql(file::ZTP61,
                       "INSERT INTO records (\"PADDOCKCODE\", \"DATEIN\", \"NUMBEROFANIMALS\", \"MASSIN\") "
                       "VALUES (?1, ?2, ?3, ?4)");
    std::int64_t day = rt::today();
    bool there = false;
    for (auto _ : state) {
        const char* from = there ? "PB" : "PA";
        const char* to = there ? "PA" : "PB";
        ++day;
        // One all-or-nothing change over two files: both begun, both committed.
        f.exec(file::ZTC10, "BEGIN");
        f.exec(file::ZTP61, "BEGIN");
        std::vector<std::array<std::int64_t, 4>> animals;  // rid, last mass, birth mass, status
        Floor::rows(
            members,
            [&](sqlite3_stmt* s) { animals.push_back({number(s, 0), number(s, 1), number(s, 2), number(s, 3)}); },
            from);
        std::int64_t out = 0, massOut = 0, in = 0, massIn = 0;
        for (const auto& a : animals) {
            Floor::run(move, a[0], to);
            ++out;
            massOut += a[1];
            if (a[3] != 9) {
                ++in;
                massIn += a[1] != 0 ? a[1] : a[2];
            }
        }
        std::int64_t stay = 0;
        Floor::rows(latest, [&](sqlite3_stmt* s) { stay = number(s, 0); }, from, day);
        if (stay != 0) Floor::run(close, stay, day, out, massOut);
        Floor::run(open, to, day, in, massIn);
        f.exec(file::ZTP61, "COMMIT");
        f.exec(file::ZTC10, "COMMIT");
        there = !there;
        state.counters["animals"] = static_cast<double>(animals.size());
    }
}
BENCHMARK(BM_PaddockGroupShift_Floor)->Iterations(4)->Unit(benchmark::kMillisecond);

// ---- group breeding ------------------------------------------------------------------

// One service for each of the 1,000 cows of the breeding group, with the cows'
// last-service fields (a run again adds the next service). Floor: the same
// reads, inserts and updates in one all-or-nothing change over both files,
// committed as the system commits one (FloorJournal: the cows' old values
// and the new services' row ids in a synced journal, both files committed,
// the journal removed).
void BM_GroupBreeding(benchmark::State& state) {
    herd();
    for (auto _ : state) {
        classlib::HeadlessHost host;
        host.start([] { vlk05::GroupBreeding(); });
        classlib::Window& w = host.window("Group Breeding");
        host.type(w, "?LOC:BREEDINGGROUP", "BG1");
        host.press(w, "?Start");
        if (host.isOpen("Group Breeding")) state.SkipWithError("the services were not written");
    }
    state.counters["cows"] = kBred;
}
BENCHMARK(BM_GroupBreeding)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_GroupBreeding_Floor(benchmark::State& state) {
    herd();
    Floor& f = floorDb();
    auto* group = f.sql(file::ZTG11,
                        "SELECT \"SIRENUMBER\", \"DATEIN\", \"DATEOUT\", \"TYPEOFCYCLE\" FROM records "
                        "WHERE \"BREEDINGGROUP\" = 'BG1' COLLATE KVNOCASE");
    auto* members = f.sql(file::ZTC10,
                          "SELECT rid, \"ANIMALNUMBER\", \"LACTATIONNUMBER\", \"LASTBREDNUMBER\", \"LASTMASS\", "
                          "\"LASTCONDITIONSCORE\", \"LASTCALVINGDATE\", \"LASTBREDDATE\", \"DATEOFBIRTH\", "
                          "\"LASTBREDOUTDATE\", \"LASTBREDSIRENUMBER\", \"TYPEOFCYCLE\" "
                          "FROM records WHERE \"BREEDINGGROUP\" = 'BG1' COLLATE KVNOCASE "
                          "ORDER BY \"BREEDINGGROUP\" COLLATE KVNOCASE, \"HISTORYANIMALCODE\" COLLATE KVNOCASE, rid");
    auto* service = f.sql(file::ZTA10,
                          "INSERT INTO records (\"ANIMALNUMBER\", \"LACTNUMBER\", \"CYCLEDATE\", "
                          "\"INSEMINATIONDATE\", \"BREEDINGOUTDATE\", \"BREEDINGNUMBER\", \"SIRENUMBER\", "
                          "\"TYPEOFCYCLE\", \"COWMASS\", \"CONDITIONSCORE\", \"CYCLEDAYS\") "
                          "VALUES (?1, ?2, ?3, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    auto* cow = f.sql(file::ZTC10,
                      "UPDATE records SET \"LASTBREDDATE\" = ?2, \"LASTBREDOUTDATE\" = ?3, "
                      "\"LASTBREDSIRENUMBER\" = ?4, \"TYPEOFCYCLE\" = ?5, \"LASTBREDNUMBER\" = ?6 WHERE rid = ?1");
    auto* added = f.sql(file::ZTA10, "SELECT ?1");  // a new service's row id, kept as its undo
    herd::FloorJournal journal(herd().floor / "floor-breeding.journal");
    for (auto _ : state) {
        std::int64_t sire = 0, in = 0, out = 0, type = 0;
        Floor::rows(group, [&](sqlite3_stmt* s) {
            sire = number(s, 0);
            in = number(s, 1);
            out = number(s, 2);
            type = number(s, 3);
        });
        journal.enlist(f.db(file::ZTC10).db());
        journal.enlist(f.db(file::ZTA10).db());
        struct Cow {
            std::int64_t rid, number, lactation, bredNumber, mass, calved, bred, born;
            double score;
        };
        std::vector<Cow> cows;
        Floor::rows(members, [&](sqlite3_stmt* s) {
            journal.keepRow(s);
            cows.push_back({number(s, 0), number(s, 1), number(s, 2), number(s, 3), number(s, 4), number(s, 6),
                            number(s, 7), number(s, 8), sqlite3_column_double(s, 5)});
        });
        for (const Cow& c : cows) {
            const std::int64_t since =
                c.calved != 0 ? std::max(c.bred, c.calved) : (c.bred != 0 && c.bred > c.born ? c.bred : in);
            const std::int64_t days = std::max<std::int64_t>(0, in - since);
            Floor::run(service, c.number, c.lactation, in, out, c.bredNumber + 1, sire, type, c.mass, c.score, days);
            Floor::rows(added, [&](sqlite3_stmt* s) { journal.keepRow(s); },
                        sqlite3_last_insert_rowid(f.db(file::ZTA10).db()));
            Floor::run(cow, c.rid, in, out, sire, type, c.bredNumber + 1);
        }
        if (!journal.commit()) state.SkipWithError("commit failed");
        state.counters["cows"] = static_cast<double>(cows.size());
    }
}
BENCHMARK(BM_GroupBreeding_Floor)->Iterations(3)->Unit(benchmark::kMillisecond);

// ---- certifying cows in calf -----------------------------------------------------------

// Cows still in the herd that calved, as the pregnancy check finds them: code and number.
std::vector<std::pair<std::string, std::int64_t>> cowsToCertify() {
    std::vector<std::pair<std::string, std::int64_t>> cows;
    auto* s = floorDb().sql(file::ZTC10,
                            "SELECT \"ANIMALCODE\", \"ANIMALNUMBER\" FROM records WHERE \"SEX\" = 1 AND "
                            "\"BREEDINGSTATUS\" <> 9 AND \"ANIMALCLASS\" < 100 AND \"ANIMALCODE\" <> '' AND "
                            "\"LACTATIONNUMBER\" > 0 ORDER BY \"ANIMALNUMBER\" LIMIT ?1");
    Floor::rows(s, [&](sqlite3_stmt* row) { cows.emplace_back(text(row, 0), number(row, 1)); }, kCertified);
    return cows;
}

// "&Finished" on a queue of 500 cows found in calf three months (each cow
// updated, a service dated back and the pregnancy check written, then the
// queue cleared). The queue is typed in outside the measured time. Floor: the
// same reads and writes in one all-or-nothing change over both files,
// committed as the system commits one (FloorJournal: the cows' old values and
// the new records' row ids in a synced journal), the queue read from and
// cleared out of the work list as the window does (it is filled outside the
// measured time).
void BM_CertifyCalfFinished(benchmark::State& state) {
    herd();
    const auto cows = cowsToCertify();
    classlib::HeadlessHost host;
    for (auto _ : state) {
        state.PauseTiming();
        host.start([] { vlk05::CertifyCalf(0); });
        classlib::Window& w = host.window("Certify Animals");
        host.press(w, "?LOC:CICSTATUS");
        for (const auto& cow : cows) {
            host.type(w, "?LOC:ANIMALCODE", cow.first);
            host.type(w, "?LOC:MONTHSPREGNANT", "3");
            host.press(w, "?OK");
        }
        state.ResumeTiming();
        host.press(w, "?FINISHED");
        if (host.isOpen("Certify Animals")) state.SkipWithError("the queue was not written");
    }
    state.counters["cows"] = static_cast<double>(cows.size());
}
BENCHMARK(BM_CertifyCalfFinished)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_CertifyCalfFinished_Floor(benchmark::State& state) {
    herd();
    const auto cows = cowsToCertify();
    Floor& f = floorDb();
    // The queue in the work list: the copy of the work file the set-up's thread made.
    auto* queue = f.sql("ZtW50_T1",
                        "INSERT INTO records (\"ANIMALNUMBER\", \"ANIMALCODE\", \"LACTATIONNUMBER\", "
                        "\"BIRTHDATE\", \"BREDNUMBER\", \"MONTHPREGNANT\") VALUES (?1, ?2, ?3, ?4, 1, 30)");
    auto* queued = f.sql("ZtW50_T1",
                         "SELECT \"ANIMALNUMBER\", \"LACTATIONNUMBER\", \"BIRTHDATE\", \"BREDNUMBER\", "
                         "\"DESCRIPTION\", \"MONTHPREGNANT\" FROM records ORDER BY rid");
    auto* clear = f.sql("ZtW50_T1", "DELETE FROM records");
    auto* read = f.sql(file::ZTC10,
                       "SELECT rid, \"ANIMALNUMBER\", \"LACTATIONNUMBER\", \"LASTCALVINGDATE\", \"TYPEOFCYCLE\", "
                       "\"LASTBREDSIRENUMBER\", \"LASTBREDNUMBER\", \"LASTBREDDATE\", \"CICDATE\", "
                       "\"EXPECTEDCALVINGDATE\", \"BREEDINGSTATUS\", \"EXPECTEDICP\" FROM records "
                       "WHERE \"ANIMALNUMBER\" = ?1 AND \"ANIMALNUMBER\" <> 0");
    // By the animal number's index, which leaves out number 0.
    auto* lactation = f.sql(file::ZTC10,
                            "SELECT \"LACTATIONNUMBER\" FROM records WHERE \"ANIMALNUMBER\" = ?1 "
                            "AND \"ANIMALNUMBER\" <> 0");
    auto* cow = f.sql(file::ZTC10,
                      "UPDATE records SET \"LASTBREDDATE\" = ?2, \"CICDATE\" = ?3, \"EXPECTEDCALVINGDATE\" = ?4, "
                      "\"BREEDINGSTATUS\" = 1, \"EXPECTEDICP\" = ?5 WHERE rid = ?1");
    auto* cycle = f.sql(file::ZTA10,
                        "INSERT INTO records (\"ANIMALNUMBER\", \"LACTNUMBER\", \"CYCLEDATE\", "
                        "\"INSEMINATIONDATE\", \"TYPEOFCYCLE\", \"SIRENUMBER\", \"BREEDINGNUMBER\", "
                        "\"CICRESULT\", \"CERTIFIEDBYWHOM\") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, '')");
    auto* added = f.sql(file::ZTA10, "SELECT ?1");  // a new record's row id, kept as its undo
    herd::FloorJournal journal(herd().floor / "floor-certify.journal");
    const auto keepAdded = [&] {
        Floor::rows(added, [&](sqlite3_stmt* s) { journal.keepRow(s); },
                    sqlite3_last_insert_rowid(f.db(file::ZTA10).db()));
    };
    const std::int64_t today = rt::today(), bred = today - 91;
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_exec(f.db("ZtW50_T1").db(), "BEGIN", nullptr, nullptr, nullptr);
        Floor::run(clear);  // what another floor left in the work list
        for (const auto& c : cows) {
            std::int64_t current = 0;
            Floor::rows(lactation, [&](sqlite3_stmt* s) { current = number(s, 0); }, c.second);
            Floor::run(queue, c.second, c.first, current, today);
        }
        sqlite3_exec(f.db("ZtW50_T1").db(), "COMMIT", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        struct Row {
            std::int64_t number, lactation, date, inCalf, months;
            std::string by;
        };
        std::vector<Row> rows;
        Floor::rows(queued, [&](sqlite3_stmt* s) {
            rows.push_back({number(s, 0), number(s, 1), number(s, 2), number(s, 3), number(s, 5), text(s, 4)});
        });
        journal.enlist(f.db(file::ZTC10).db());
        journal.enlist(f.db(file::ZTA10).db());
        for (const Row& row : rows) {
            Floor::rows(
                read,
                [&](sqlite3_stmt* s) {
                    journal.keepRow(s);
                    const std::int64_t expected = bred + 279;
                    Floor::run(cow, number(s, 0), bred, today, expected, expected - number(s, 3));
                    Floor::run(cycle, number(s, 1), number(s, 2), bred, bred, number(s, 4), number(s, 5),
                               number(s, 6), "");
                    keepAdded();
                    Floor::run(cycle, number(s, 1), number(s, 2), today, 0, 99, 0, 0, "Y");
                    keepAdded();
                },
                row.number);
        }
        if (!journal.commit()) state.SkipWithError("commit failed");
        Floor::run(clear);
        state.counters["cows"] = static_cast<double>(rows.size());
    }
}
BENCHMARK(BM_CertifyCalfFinished_Floor)->Iterations(3)->Unit(benchmark::kMillisecond);

// ---- group weighing -----------------------------------------------------------------------

constexpr int kWeighed = 2000;  // the rows of the group weighing edited in place

// The weighing day: 100 days after the youngest live animal of the largest
// live birth group was born, so that the group's calves are of an age a
// performance phase takes.
std::int64_t weighingDay() {
    auto* s = floorDb().sql(file::ZTC10,
                            "SELECT max(\"DATEOFBIRTH\") FROM records WHERE \"GROUPCODE\" = ?1 COLLATE KVNOCASE "
                            "AND \"BREEDINGSTATUS\" <> 9");
    std::int64_t youngest = 0;
    Floor::rows(s, [&](sqlite3_stmt* row) { youngest = number(row, 0); }, herd().largestLiveGroup);
    return youngest + 100;
}

// The rows the group weighing lists for that group on that day: in the
// herd, born before the day.
std::int64_t weighingRows() {
    auto* s = floorDb().sql(file::ZTC10,
                            "SELECT count(*) FROM records WHERE \"GROUPCODE\" = ?1 COLLATE KVNOCASE AND "
                            "\"BREEDINGSTATUS\" <> 9 AND \"DATEOFBIRTH\" < ?2");
    std::int64_t rows = 0;
    Floor::rows(s, [&](sqlite3_stmt* row) { rows = number(row, 0); }, herd().largestLiveGroup, weighingDay());
    return rows;
}

// "&Finished" of the group weighing of the largest live birth group with
// weights and performance testing ticked, its first 2,000 rows given a new
// mass in place (typed outside the measured time), each run on the day after
// the run before, as a herd is weighed: per animal its summary,
// its weighing, the phase record of its age and the re-posting of all its
// weighings, then the work list cleared as the window closes. Floor: the
// same reads and writes in one all-or-nothing change over the three files,
// the list (filled outside the measured time) read from and cleared out of
// the work file as the window does.
void BM_EditAutoMassSave(benchmark::State& state) {
    herd();
    const int rows = static_cast<int>(std::min<std::int64_t>(kWeighed, weighingRows()));
    classlib::HeadlessHost host;
    static int turn = 0;  // every run of the process its own day
    for (auto _ : state) {
        state.PauseTiming();
        host.start([] { vlk05::EditAutoMass(); });
        classlib::Window& w = host.window("Group Weighing");
        host.type(w, "?LOC:ENTERDATE", rt::format(static_cast<std::int32_t>(weighingDay() + turn), "@d17"));
        host.press(w, "?LOC:GETMASS");
        host.press(w, "?LOC:UPDATEPT");
        host.type(w, "?LOC:GROUPCODE", herd().largestLiveGroup);
        host.type(w, "?LOC:SEX", "");
        host.pick(w, "?Browse:1", 1);
        host.press(w, "?CHANGE");
        ++turn;
        for (int row = 0; row < rows; ++row) {
            host.type(w, "?EditInPlace", std::to_string(700 + (row + turn) % 200));
            host.key(w, row + 1 < rows ? classlib::Key::Down : classlib::Key::Enter);
        }
        state.ResumeTiming();
        host.press(w, "?FINISHED");
        if (host.isOpen("Group Weighing")) state.SkipWithError("the weighings were not written");
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_EditAutoMassSave)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_EditAutoMassSave_Floor(benchmark::State& state) {
    herd();
    Floor& f = floorDb();
    const int rows = static_cast<int>(std::min<std::int64_t>(kWeighed, weighingRows()));
    const std::int64_t firstDay = weighingDay();
    // The dam-age bands: the file the window makes at its first run, where there is one.
    const std::string bandFile = std::string(fileAt(file::ZTB12).declaration->physicalName) + ".tps";
    const bool bands = std::filesystem::exists(herd().floor / bandFile) ||
                       std::filesystem::exists(herd().managed / bandFile);
    if (bands) herd().copies.floorTakes(file::ZTB12);
    struct Phase {
        std::int64_t number, youngest, oldest, measure;
    };
    std::vector<Phase> phases;
    // The phases of the program folder's file, as the window's first run made it.
    if (!std::filesystem::exists(herd().floor / "ZkS40.tps") && std::filesystem::exists(herd().managed / "ZkS40.tps"))
        std::filesystem::copy_file(herd().managed / "ZkS40.tps", herd().floor / "ZkS40.tps");
    if (std::filesystem::exists(herd().floor / "ZkS40.tps"))
        Floor::rows(f.sql("ZkS40",
                      "SELECT \"PHASENUMBER\", \"YOUNGESTDAYSAGE\", \"OLDESTDAYSAGE\", \"MEASUREDAYS\" "
                      "FROM records ORDER BY \"PHASENUMBER\""),
                [&](sqlite3_stmt* s) { phases.push_back({number(s, 0), number(s, 1), number(s, 2), number(s, 3)}); });
    // The list as the window fills it (outside the measured time): every
    // animal of the group, the first rows given a mass.
    auto* listed = f.sql(file::ZTC10,
                         "SELECT \"ANIMALNUMBER\", \"ANIMALCODE\" FROM records WHERE \"GROUPCODE\" = ?1 COLLATE "
                         "KVNOCASE AND \"BREEDINGSTATUS\" <> 9 AND \"DATEOFBIRTH\" < ?2 "
                         "ORDER BY \"ANIMALCODE\" COLLATE KVNOCASE, rid");
    auto* list = f.sql("ZtW50_T1",
                       "INSERT INTO records (\"ANIMALNUMBER\", \"ANIMALCODE\", \"GROUPCODE\", \"MASS\") "
                       "VALUES (?1, ?2, ?3, ?4)");
    auto* work = f.sql("ZtW50_T1",
                       "SELECT \"ANIMALNUMBER\", \"MASS\", \"GROUPCODE\" FROM records "
                       "ORDER BY \"ANIMALCODE\" COLLATE KVNOCASE, rid");
    auto* clear = f.sql("ZtW50_T1", "DELETE FROM records");
    auto* animal = f.sql(file::ZTC10,
                         "SELECT rid, \"DATEOFBIRTH\", \"SEX\", \"SIRENUMBER\", \"DAMCODE\", \"BIRTHMASS\" "
                         "FROM records WHERE \"ANIMALNUMBER\" = ?1 AND \"ANIMALNUMBER\" <> 0");
    auto* dam = f.sql(file::ZTC10,
                      "SELECT \"ANIMALNUMBER\", \"DATEOFBIRTH\", \"BREEDCODE\", \"LASTMASS\" FROM records "
                      "WHERE \"ANIMALCODE\" = ?1 COLLATE KVNOCASE AND \"ANIMALCODE\" <> ''");
    auto* band = !bands ? nullptr : f.sql(file::ZTB12,
                       "SELECT \"MONTHAGE\", \"CORRECTIONFACTOR\" FROM records WHERE \"BREEDCODE\" = ?1 "
                       "COLLATE KVNOCASE AND \"SEX\" = ?2 AND \"MINIMUMCALVINGAGE\" <= ?3 AND "
                       "\"MAXIMUMCALVINGAGE\" >= ?3 ORDER BY \"MONTHAGE\" LIMIT 1");
    auto* phaseRecord = f.sql(file::ZTP10,
                              "SELECT rid FROM records WHERE \"ANIMALNUMBER\" = ?1 AND \"PHASENUMBER\" = ?2");
    auto* newRecord = f.sql(file::ZTP10,
                            "INSERT INTO records (\"ANIMALNUMBER\", \"SIRENUMBER\", \"PHASENUMBER\", \"SEX\") "
                            "VALUES (?1, ?2, ?3, ?4)");
    auto* posting =
        f.sql(file::ZTP10,
              "UPDATE records SET \"RECORDDATE\" = ?2, \"MASS\" = ?3, \"MASSDAYS\" = ?4, "
              "\"DAMNUMBER\" = ?5, \"BREEDCODE\" = ?6, \"DAMMASS\" = ?7, \"CORRECTIONFACTOR\" = ?8, "
              "\"MONTHAGE\" = ?9, \"CORRECTEDMASS\" = ?10, \"CORRECTEDADA\" = ?11 WHERE rid = ?1");
    auto* weighing = f.sql(file::ZTM10,
                           "INSERT INTO records (\"ANIMALNUMBER\", \"RECORDDATE\", \"GROUPCODE\", \"MASS\") "
                           "VALUES (?1, ?2, ?3, ?4)");
    auto* weighings = f.sql(file::ZTM10,
                            "SELECT rid, \"RECORDDATE\", \"MASS\", \"CONDITIONSCORE\", \"SHOULDERHEIGHT\", "
                            "\"AVEDAYAGE\", \"AVEDAILYGAIN\" FROM records WHERE \"ANIMALNUMBER\" = ?1 ORDER "
                            "BY \"ANIMALNUMBER\", \"RECORDDATE\", rid");
    auto* gains = f.sql(file::ZTM10, "UPDATE records SET \"AVEDAYAGE\" = ?2, \"AVEDAILYGAIN\" = ?3 WHERE rid = ?1");
    auto* reposted = f.sql(file::ZTC10,
                           "UPDATE records SET \"LASTMASS\" = ?2, \"PREVIOUSMASS\" = ?3, \"LASTMASSDATE\" = ?4, "
                           "\"LASTCONDITIONSCORE\" = ?5, \"PREVCONDITIONSCORE\" = ?6, \"LASTSHOULDERHEIGHT\" = ?7 "
                           "WHERE rid = ?1");
    const std::string group = herd().largestLiveGroup;
    static int turn = 0;  // every run of the process its own day
    for (auto _ : state) {
        const std::int64_t day = firstDay + turn;
        ++turn;
        state.PauseTiming();
        sqlite3_exec(f.db("ZtW50_T1").db(), "BEGIN", nullptr, nullptr, nullptr);
        Floor::run(clear);  // what another floor left in the work list
        int at = 0;
        Floor::rows(
            listed,
            [&](sqlite3_stmt* s) {
                const std::int64_t mass = at < rows ? 700 + (at + turn) % 200 : 0;
                Floor::run(list, number(s, 0), text(s, 1), group, mass);
                ++at;
            },
            group, day);
        sqlite3_exec(f.db("ZtW50_T1").db(), "COMMIT", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        // The rows given a mass, in the list's order.
        std::vector<std::pair<std::int64_t, std::int64_t>> numbers;
        Floor::rows(work, [&](sqlite3_stmt* s) {
            if (number(s, 1) != 0) numbers.emplace_back(number(s, 0), number(s, 1));
        });
        for (int file : {file::ZTC10, file::ZTM10, file::ZTP10}) f.exec(file, "BEGIN");
        for (std::size_t row = 0; row < numbers.size(); ++row) {
            const std::int64_t n = numbers[row].first, mass = numbers[row].second;
            std::int64_t rid = 0, born = 0, sex = 0, sire = 0, birthMass = 0;
            std::string damCode;
            Floor::rows(animal, [&](sqlite3_stmt* s) {
                rid = number(s, 0), born = number(s, 1), sex = number(s, 2), sire = number(s, 3);
                damCode = text(s, 4), birthMass = number(s, 5);
            }, n);
            // The dam and her age band, looked up once for the phase record and the re-posting.
            std::int64_t damNumber = 0, damMass = 0, monthAge = 0;
            double factor = 0;
            std::string breed;
            bool damLookedUp = false;
            auto lookUpDam = [&] {
                if (std::exchange(damLookedUp, true)) return;
                std::int64_t damBorn = 0;
                Floor::rows(dam, [&](sqlite3_stmt* s) {
                    damNumber = number(s, 0), damBorn = number(s, 1), breed = text(s, 2), damMass = number(s, 3);
                }, damCode);
                if (damBorn == 0 || !band) return;
                const auto months = static_cast<std::int64_t>(static_cast<double>(born - damBorn) / 30.4375);
                Floor::rows(band, [&](sqlite3_stmt* s) { monthAge = number(s, 0), factor = sqlite3_column_double(s, 1); },
                            breed, sex, months);
            };
            const std::int64_t age = day - born;
            for (const Phase& p : phases) {
                if (p.youngest > age || age > p.oldest) continue;
                std::int64_t record = 0;
                Floor::rows(phaseRecord, [&](sqlite3_stmt* s) { record = number(s, 0); }, n, p.number);
                if (record == 0) {
                    Floor::run(newRecord, n, sire, p.number, sex);
                    record = sqlite3_last_insert_rowid(sqlite3_db_handle(newRecord));
                }
                lookUpDam();
                const double corrected = (static_cast<double>(mass - birthMass) / static_cast<double>(age) *
                                              static_cast<double>(p.measure) + static_cast<double>(birthMass)) *
                                         (factor != 0 ? factor : 1.0);
                Floor::run(posting, record, day, mass, age, damNumber, breed, damMass, factor, monthAge,
                           static_cast<std::int64_t>(corrected), corrected / static_cast<double>(age));
                break;
            }
            Floor::run(weighing, n, day, group.substr(0, 2), mass);
            // The re-posting: every weighing's gains again, written where they
            // changed, and the summary from them in the animal's one write.
            lookUpDam();
            std::int64_t last = 0, previous = 0, lastDate = 0, previousDate = born;
            double lastScore = 0, previousScore = 0, height = 0, previousMass = static_cast<double>(birthMass);
            std::vector<std::array<double, 3>> updates;  // rid, gain per day of age, daily gain
            Floor::rows(weighings, [&](sqlite3_stmt* s) {
                const std::int64_t date = number(s, 1), m = number(s, 2);
                if (m != 0) {
                    previous = last, last = m, lastDate = date;
                    const double dm = static_cast<double>(m);
                    const auto cents = [](double v) { return std::round(v * 100) / 100; };
                    const double dayAge = cents(date > born ? (dm + factor - static_cast<double>(birthMass)) /
                                                                  static_cast<double>(date - born)
                                                            : 0.0);
                    const double daily = cents(
                        date > previousDate ? (dm - previousMass) / static_cast<double>(date - previousDate)
                                            : 0.0);
                    if (std::abs(sqlite3_column_double(s, 5) - dayAge) > 0.001 ||
                        std::abs(sqlite3_column_double(s, 6) - daily) > 0.001)
                        updates.push_back({static_cast<double>(number(s, 0)), dayAge, daily});
                    previousMass = dm, previousDate = date;
                }
                if (sqlite3_column_double(s, 3) != 0)
                    previousScore = lastScore, lastScore = sqlite3_column_double(s, 3), lastDate = date;
                if (sqlite3_column_double(s, 4) != 0) height = sqlite3_column_double(s, 4);
            }, n);
            for (const auto& u : updates) Floor::run(gains, static_cast<std::int64_t>(u[0]), u[1], u[2]);
            Floor::run(reposted, rid, last, previous, lastDate, lastScore, previousScore, height);
        }
        for (int file : {file::ZTP10, file::ZTM10, file::ZTC10}) f.exec(file, "COMMIT");
        Floor::run(clear);  // the window's work list goes as it closes
        state.counters["rows"] = static_cast<double>(numbers.size());
    }
}
BENCHMARK(BM_EditAutoMassSave_Floor)->Iterations(2)->Unit(benchmark::kMillisecond);

// ---- cycle graphs ------------------------------------------------------------------------

// The two graphs' counts of the live herd as the window opens. Floor: the
// three fields read by plain SQLite and counted in plain C++; the counts must match.
std::array<double, 16> floorCycleCounts() {
    std::array<double, 16> c{};
    auto* s = floorDb().sql(file::ZTC10,
                            "SELECT \"BREEDINGSTATUS\", \"LASTCALVINGDATE\", \"EXPECTEDCALVINGDATE\" FROM records");
    Floor::rows(s, [&](sqlite3_stmt* row) {
        if (number(row, 0) == 9) return;
        const std::int64_t last = number(row, 1), expected = number(row, 2);
        if (last != 0 && expected != 0) {
            const std::int64_t days = expected - last;
            ++c[days > 450 ? 3 : days > 400 ? 2 : days > 330 ? 1 : 0];
        }
        if (expected != 0) ++c[static_cast<std::size_t>(4 + rt::month(expected) - 1)];
    });
    return c;
}

void BM_CyclesGraphs(benchmark::State& state) {
    herd();
    classlib::HeadlessHost host;
    std::array<double, 16> shown{};
    for (auto _ : state) {
        host.start([] { vlk05::CyclesGraphs(); });
        classlib::Window& w = host.window("Cycle Graphs");
        state.PauseTiming();
        std::size_t i = 0;
        for (const char* graph : {"?INSIGHT", "?INSIGHT:3"})
            for (const auto& point : host.graph(w, graph).points) shown.at(i++) = point.second;
        host.close(w);
        state.ResumeTiming();
    }
    // The bands come in the graph's own order: compare them as a set of counts.
    std::array<double, 16> floor = floorCycleCounts();
    std::sort(shown.begin(), shown.begin() + 4);
    std::sort(floor.begin(), floor.begin() + 4);
    if (shown != floor) state.SkipWithError("the graphs count otherwise");
}
BENCHMARK(BM_CyclesGraphs)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_CyclesGraphs_Floor(benchmark::State& state) {
    herd();
    for (auto _ : state) benchmark::DoNotOptimize(floorCycleCounts());
}
BENCHMARK(BM_CyclesGraphs_Floor)->Unit(benchmark::kMillisecond);

}  // namespace
