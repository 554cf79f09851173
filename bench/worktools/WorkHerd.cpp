/*
 * Rewrites a generated herd in the current folder in one of two ways: it adds breeding-group,
 * growth-test and paddock data, or it moves the data back to an older layout. Both walk ZTC10
 * record by record, changing or deleting the current record through the buffer that C10() exposes,
 * and then write dependent rows from what the walk gathered. These record changes go through
 * inOneTransaction, one call per group of files. The returned facts carry what was really found,
 * which can be less than the caller asked for.
 */
#include "bench/worktools/WorkHerd.h"

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/SharedCodeSeeds.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/storage/Transaction.h"
#include "shared/RecordFetch.h"

namespace worktoolsbench {

using namespace dict;

namespace {

// Runs `write` in one transaction over the files.
template <class Write>
void inOneTransaction(std::initializer_list<FileAccessClass*> files, Write write) {
    // Every file goes through UseFile before logout, which takes the underlying files as its list.
    // The commit is reached only when write returns normally, so a caller has to name each file
    // that write changes.
    std::vector<storage::KeyedFile*> opened;
    for (FileAccessClass* f : files) {
        f->UseFile();
        opened.push_back(f->File());
    }
    storage::logout(std::chrono::seconds(1), opened);
    write();
    storage::commit();
}

}  // namespace

// The animals are picked first because later steps build on the pick: the first bull becomes the
// sire of the breeding groups, and the whole list of bulls drives the weighings.
WorkHerdFacts prepareWorkHerd(std::uint32_t groupCows, std::uint32_t testBulls, int weighDays, std::int32_t lastDay,
                              std::uint32_t paddockAnimals) {
    WorkHerdFacts facts;
    seedProgramFolder(rt::currentFolder());
    // Eight of these files get no records in this function, so UseFile is all that happens to them
    // here; the other six are filled further down.
    for (int f : {file::ZTA11, file::ZTB12, file::ZTM10, file::ZTP10, file::ZTP11, file::ZTP50, file::ZTP51,
                  file::ZTP52, file::ZTP53, file::ZTG11, file::ZTP60, file::ZTP61, file::ZTV15, file::ZTA40})
        access(f).UseFile();

    FileAccessClass& animals = Access::ZTC10();
    std::map<std::string, std::uint32_t> members;
    std::uint32_t bull = 0;
    std::vector<std::uint32_t> bulls;
    inOneTransaction({&animals}, [&] {
        animals.ClearBuffer();
        animals.SetOrder(-1);
        while (animals.TryNext() == 0) {
            ZTC10Record& c = C10();
            // Counted ahead of the skip below, so departed animals still add to the size of their
            // birth group.
            if (!c.GROUPCODE.clipped().empty()) ++members[c.GROUPCODE.clipped()];
            if (c.BREEDINGSTATUS == 9 || c.ANIMALCLASS >= 100 || c.HISTORYANIMALCODE.clipped().empty()) continue;
            // A bull beyond the testBulls limit matches neither branch, stays unchanged and
            // remains a candidate for the paddock.
            if (c.SEX == 2 && bulls.size() < testBulls) {
                if (bull == 0) bull = c.ANIMALNUMBER;
                bulls.push_back(c.ANIMALNUMBER);
                c.TGNUMB = 1;
                animals.Update();
            } else if (c.SEX == 1 && facts.groupCows < groupCows) {
                c.BREEDINGGROUP = "BG1";
                ++facts.groupCows;
                animals.Update();
            }
        }
    });
    facts.testBulls = static_cast<std::uint32_t>(bulls.size());
    inOneTransaction({&animals}, [&] {
        animals.ClearBuffer();
        animals.SetOrder(-1);
        // Needs the first pass to be committed: the tests on BREEDINGGROUP and TGNUMB keep its
        // cows and bulls out of the paddock. With paddockAnimals at 0 the loop ends before reading
        // anything.
        while (facts.inPaddock.size() < paddockAnimals && animals.TryPrevious() == 0) {
            ZTC10Record& c = C10();
            if (c.BREEDINGSTATUS == 9 || c.ANIMALCLASS >= 100 || c.ANIMALCODE.clipped().empty() ||
                !c.BREEDINGGROUP.clipped().empty() || c.TGNUMB != 0)
                continue;
            c.PADDOCKCODE = "PA";
            animals.Update();
            facts.inPaddock.emplace_back(c.ANIMALNUMBER, c.ANIMALCODE.clipped());
        }
    });
    // The strict comparison lets the first code in map order win a tie; without any group code the
    // facts keep an empty name and size 0.
    for (const auto& [group, count] : members)
        if (count > facts.largestGroupSize) {
            facts.largestGroup = group;
            facts.largestGroupSize = count;
        }

    inOneTransaction({&Access::ZTG11()}, [&] {
        for (const char* code : {"BG1", "BG2"}) {
            Access::ZTG11().ClearBuffer();
            G11().BREEDINGGROUP = code;
            G11().DESCRIPTION = "Summer";
            // Stays 0 when the walk found no bull.
            G11().SIRENUMBER = bull;
            G11().DATEIN = lastDay - 60;
            G11().DATEOUT = lastDay - 10;
            G11().TYPEOFCYCLE = 1;
            Access::ZTG11().Insert();
        }
    });

    // Growth-test group 1 (the bulls) and a few finished groups before it.
    const std::int32_t start = lastDay - 14 * weighDays - 30;
    // The start date leaves the last weighing at lastDay - 44 whatever weighDays is: with 10 days,
    // start is lastDay - 170 and the tenth weighing falls 126 days later.
    inOneTransaction({&Access::ZTP50(), &Access::ZTP51(), &Access::ZTP52()}, [&] {
        for (std::uint32_t group = 1; group <= 8; ++group) {
            Access::ZTP50().ClearBuffer();
            P50().TGNUMB = group;
            P50().TESTGROUP = "T" + std::to_string(group);
            P50().TESTYEAR = static_cast<std::uint16_t>(2026 - group);
            P50().TESTPHASE = "D1";
            // Each higher group starts 365 days earlier, so group 3 starts at start - 730. Only
            // group 1 gets weigh days.
            P50().STRDATE = start - 365 * static_cast<std::int32_t>(group - 1);
            Access::ZTP50().Insert();
        }
        std::uint32_t dayNumber = 0;
        for (int day = 0; day < weighDays; ++day) {
            const std::int32_t date = start + 14 * day;
            Access::ZTP51().ClearBuffer();
            P51().TGNUMB = 1;
            P51().TDNUMB = ++dayNumber;
            // The first weighing is marked -1 and the following ones count 1, 2, 3, so 0 does not
            // occur.
            P51().WEIGHSEQ = static_cast<std::int16_t>(day == 0 ? -1 : day);
            P51().WEIGHDATE = date;
            P51().DAYS = static_cast<std::uint16_t>(14 * day);
            P51().NOWEIGHED = static_cast<std::uint16_t>(bulls.size());
            Access::ZTP51().Insert();
            for (std::size_t b = 0; b < bulls.size(); ++b) {
                Access::ZTP52().ClearBuffer();
                P52().TDNUMB = dayNumber;
                P52().TGNUMB = 1;
                P52().ANIMALNUMBER = bulls[b];
                P52().WEIGHDATE = date;
                // The remainders spread the bulls while each one still gains 18 per weigh day: on
                // day 3 the bull at index 13 gets 250 + 54 + 2 = 306.
                P52().WEIGHT = static_cast<std::uint16_t>(250 + 18 * day + b % 11);
                P52().ACTHEIGHT = static_cast<std::uint16_t>(1100 + 5 * day + b % 7);
                P52().ACTLENGTH = static_cast<std::uint16_t>(1300 + 6 * day);
                P52().ACTSCROTUM = static_cast<std::uint16_t>(280 + day + b % 5);
                Access::ZTP52().Insert();
            }
        }
    });

    inOneTransaction({&Access::ZTP60(), &Access::ZTP61()}, [&] {
        Access::ZTP60().ClearBuffer();
        P60().PADDOCKCODE = "PA";
        Access::ZTP60().Insert();
        Access::ZTP61().ClearBuffer();
        P61().PADDOCKCODE = "PA";
        P61().DATEIN = lastDay - 400;
        // Fixed figures, independent of paddockAnimals; the mass is 500 times 400, or 200000.
        P61().NUMBEROFANIMALS = 500;
        P61().MASSIN = 500 * 400;
        Access::ZTP61().Insert();
    });

    FileAccessClass& treatments = Access::ZTV11();
    treatments.UseFile();
    treatments.ClearBuffer();
    treatments.SetOrder(-1);
    // The first record read is enough; the code stays empty if there is none.
    if (treatments.TryNext() == 0) facts.treatmentCode = V11().TREATMENTCODE.clipped();
    return facts;
}

OldModelFacts prepareOldModel() {
    OldModelFacts facts;
    seedProgramFolder(rt::currentFolder());
    FileAccessClass& animals = Access::ZTC10();
    FileAccessClass& departures = Access::ZTC90();
    FileAccessClass& sires = Access::ZTS10();
    FileAccessClass& phases = Access::ZTP11();
    Access::ZTA11().UseFile();  // the planned matings the rebuild re-points, made here for both copies
    std::set<std::uint32_t> sireNumbers;
    std::map<std::uint32_t, std::string> codes;
    animals.UseFile();
    animals.ClearBuffer();
    animals.SetOrder(-1);
    // A full read before anything is deleted, since a sire may come before its calves in the file,
    // and the codes of deleted sires are needed again below.
    while (animals.TryNext() == 0) {
        codes[C10().ANIMALNUMBER] = C10().ANIMALCODE.clipped();
        if (C10().SIRENUMBER != 0) sireNumbers.insert(C10().SIRENUMBER);
    }
    std::vector<ZTC10Record> bulls;
    inOneTransaction({&animals, &departures, &sires, &phases}, [&] {
        animals.ClearBuffer();
        animals.SetOrder(-1);
        while (animals.TryNext() == 0) {
            ZTC10Record& c = C10();
            // Tested first, so a departed animal that sired a calf is moved to the sires and not
            // counted in departedOnly. The record is copied whole because the buffer is reused by
            // the next read.
            if (sireNumbers.count(c.ANIMALNUMBER)) {
                bulls.push_back(c);
                animals.DeleteRecord();
            } else if (c.BREEDINGSTATUS == 9 && c.ANIMALCLASS >= 1000 && c.ANIMALNUMBER % 2 == 0) {
                // Only the ZTC10 record goes; ZTC90 is left alone here. A departed animal with an
                // odd number, or a class below 1000, stays as it is.
                ++facts.departedOnly;
                animals.DeleteRecord();
            } else if (c.BREEDINGSTATUS != 9) {
                ++facts.herdAnimals;
                c.HISTORYANIMALCODE.clear();
                c.ANIMALCODETEXT.clear();
                c.ANIMALCODENUMBER = 0;
                animals.Update();
            }
        }
        for (const ZTC10Record& bull : bulls) {
            departures.ClearBuffer();
            C90().ANIMALNUMBER = bull.ANIMALNUMBER;
            // The delete depends on the fetch, so a bull without a departure row is simply passed
            // over.
            if (shared::fetchBy(departures, "C90:ANIMALNUMBERKEY")) departures.DeleteRecord();
            sires.ClearBuffer();
            ZTS10Record& s = S10();
            s.SIRENUMBER = bull.ANIMALNUMBER;
            s.SIRECODE = bull.ANIMALCODE.clipped();
            s.NAME = bull.NAME.clipped();
            s.REGISTRATIONNUMBER = bull.REGISTRATIONNUMBER.clipped();
            s.DATEOFBIRTH = bull.DATEOFBIRTH;
            s.BREEDCODE = bull.BREEDCODE.clipped();
            s.SIRESDAMCODE = bull.DAMCODE.clipped();
            s.ISHISTORICAL = bull.BREEDINGSTATUS == 9 ? 1 : 0;
            if (bull.SIRENUMBER != 0) {
                // The map still holds codes of animals deleted above. A sire number that was not
                // in ZTC10 gives an empty code, and the name becomes just the prefix.
                s.SIRESSIRECODE = codes[bull.SIRENUMBER];
                s.SIRESSIRENAME = "Sire " + codes[bull.SIRENUMBER];
            }
            sires.Insert();
            ++facts.sires;
        }
        for (std::uint32_t animal = 1; animal <= 100; ++animal) {
            phases.ClearBuffer();
            P11().ANIMALNUMBER = animal;
            P11().PHASENUMBER = 1;
            phases.Insert();
        }
    });
    return facts;
}

}  // namespace worktoolsbench
