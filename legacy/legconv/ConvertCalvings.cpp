// Step 3 of the Tarn Holt conversion: calvings, then lactations, then dams.
// The earlier product's writes here were unchecked; a calving or calf that
// cannot be added, and a calving whose dam is not on file, are counted and
// listed instead of passed over unseen.
#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>
#include <vector>

#include "dictionary/Vlk01Access.h"
#include "legacy/common/DirectWrite.h"
#include "legacy/common/ProgramMain.h"
#include "legacy/legconv/ConversionSteps.h"
#include "legacy/legconv/TarnHoltConversion.h"
#include "legacy/legconv/TarnHoltSources.h"
#include "legacy/legconv/TarnHoltValues.h"
#include "platform/runtime/Text.h"
#include "platform/storage/KeyedFile.h"
#include "shared/FileListWindow.h"
#include "shared/LeanPass.h"
#include "shared/ReadsWhere.h"
#include "shared/StraightWrite.h"

namespace legconv {

// Each dam's calvings get their lactation (the rank of the date among hers,
// equal dates sharing one) and the period since the date before; the dam
// takes the date and lactation of the last of her calvings in the order of
// their key as it stood (lactation, then the order they were added), as a
// walk that rewrites them in that order leaves her. The calvings' dams,
// dates and lactations are read once, in file order; then each date of a
// dam is written to her calvings of that date in one statement, unless
// they were added with these numbers, rather than a read and a write for
// every calving. Each dam's date and lactation are kept for the dams' pass,
// which writes them with her own data (see writeDamCalvings).
void TarnHoltConversion::numberLactations(const CalvingNumbers& added, bool asAdded) {
    dict::FileAccessClass& animals = dict::Access::ZTC10();
    dict::FileAccessClass& calvingFile = dict::Access::ZTC15();
    static const int byDam = shared::keyIndex("C15:ANIMALNUMBERKEY");
    struct Calving {
        std::uint32_t dam;
        std::int32_t date;
        std::uint16_t lactation;
    };
    std::vector<Calving> all;
    if (calvingFile.UseFile() || animals.UseFile()) return;
    calvingFile.File()->scanInFileOrder(
        {shared::fieldIndex("C15:ANIMALNUMBER"), shared::fieldIndex("C15:CALVINGDATE"),
         shared::fieldIndex("C15:LACTNUMBER")},
        [&](const unsigned char* image, const std::string&) {
            dict::ZTC15Record c;
            std::memcpy(&c, image, sizeof c);
            // Calvings added numbered stood at 0 before this step numbered them.
            all.push_back({c.ANIMALNUMBER, c.CALVINGDATE, asAdded ? std::uint16_t{0} : c.LACTNUMBER});
        });
    std::stable_sort(all.begin(), all.end(), [](const Calving& a, const Calving& b) {
        return a.dam != b.dam ? a.dam < b.dam : a.lactation < b.lactation;
    });
    using Op = storage::FieldCondition::Op;
    const std::vector<int> numbered = {shared::fieldIndex("C15:LACTNUMBER"),
                                       shared::fieldIndex("C15:INTERCALVINGPERIOD")};
    dict::ZTC15Record& calving = dict::C15();
    long changed = 0;
    for (auto first = all.begin(); first != all.end();) {
        const std::uint32_t damNumber = first->dam;
        const auto end = std::find_if(first, all.end(), [&](const Calving& c) { return c.dam != damNumber; });
        std::vector<std::int32_t> dates;
        for (auto c = first; c != end; ++c) dates.push_back(c->date);
        std::sort(dates.begin(), dates.end());
        // The lactation of a date: its first place among the dam's dates.
        const auto lactationOf = [&](std::int32_t date) {
            return static_cast<std::uint16_t>(std::lower_bound(dates.begin(), dates.end(), date) -
                                              dates.begin() + 1);
        };
        const auto numbersAdded = asAdded ? added.find(damNumber) : added.end();
        for (auto date = dates.begin(); date != dates.end();
             date = std::upper_bound(date, dates.end(), *date)) {
            const auto lactation = static_cast<std::uint16_t>(date - dates.begin() + 1);
            const auto period =
                date != dates.begin() ? static_cast<std::uint16_t>(*date - *(date - 1)) : std::uint16_t{0};
            if (numbersAdded != added.end()) {
                const auto numbers = numbersAdded->second.find(*date);
                if (numbers != numbersAdded->second.end() && numbers->second == std::pair{lactation, period})
                    continue;
            }
            calvingFile.ClearBuffer();
            calving.ANIMALNUMBER = damNumber;
            const std::vector<unsigned char> range(calvingFile.Buffer(),
                                                   calvingFile.Buffer() + calvingFile.RecordLength());
            calving.LACTNUMBER = lactation;
            calving.INTERCALVINGPERIOD = period;
            const storage::FieldCondition onDate = shared::fieldIs("C15:CALVINGDATE", Op::Equal, *date);
            calvingFile.File()->assign(byDam, range.data(), 1, &onDate, numbered, calvingFile.Buffer(),
                                       changed);
        }
        if (damNumber != 0) {
            const Calving& last = *(end - 1);
            damCalvings_[damNumber] = {last.date, lactationOf(last.date)};
        }
        first = end;
    }
}

// The dams' last calving dates and lactations the dams' pass has not
// written with their own data, each dam's in one statement.
void TarnHoltConversion::writeDamCalvings() {
    dict::FileAccessClass& animals = dict::Access::ZTC10();
    static const int byNumber = shared::keyIndex("C10:ANIMALNUMBERKEY");
    static const std::vector<int> damFields = {shared::fieldIndex("C10:LASTCALVINGDATE"),
                                               shared::fieldIndex("C10:LACTATIONNUMBER")};
    dict::ZTC10Record& dam = dict::C10();
    long changed = 0;
    for (const auto& [number, last] : damCalvings_) {
        animals.ClearBuffer();
        dam.ANIMALNUMBER = number;
        const std::vector<unsigned char> range(animals.Buffer(), animals.Buffer() + animals.RecordLength());
        dam.LASTCALVINGDATE = last.first;
        dam.LACTATIONNUMBER = last.second;
        animals.File()->assign(byNumber, range.data(), 1, nullptr, damFields, animals.Buffer(), changed);
    }
    damCalvings_.clear();
}

void TarnHoltConversion::addService(legacy::SourceTable& conf, std::uint32_t record, int service) {
    const std::string n = std::to_string(service);
    const std::int32_t in = dateOf(conf, record, ("DEKDATUM" + n + "1").c_str());
    const auto type = static_cast<std::uint16_t>(conf.number("DEKKODE" + n));
    dict::ZTA10Record& s = dict::A10();
    dict::Access::ZTA10().ClearBuffer();
    s.ANIMALNUMBER = dict::C10().ANIMALNUMBER;
    s.LACTNUMBER = dict::C10().LACTATIONNUMBER;
    if (type == 0) {
        s.CYCLEDATE = in;
    } else {
        s.INSEMINATIONDATE = in;
        s.BREEDINGOUTDATE = dateOf(conf, record, ("DEKDATUM" + n + "2").c_str());
    }
    s.BREEDINGNUMBER = static_cast<std::uint16_t>(conf.number("DEKKING" + n));
    s.SIRENUMBER = codes_.find(rt::upper(conf.text("DEKVAARID" + n)));
    s.TYPEOFCYCLE = type;
    s.COWMASS = static_cast<std::uint16_t>(conf.number("DEKMASSA" + n + "1"));
    if (legacy::directAdd(dict::Access::ZTA10())) ++unwritten;
}

// The dam's own data are written over her record in one statement of the
// fields they set (with her last calving date and lactation when the
// lactations left them to this pass), as a rewrite of her whole record
// after reading it would leave it.
void TarnHoltConversion::convertDam(legacy::SourceTable& conf, std::uint32_t record, std::uint32_t number,
                                    std::uint16_t lactation) {
    static const int byNumber = shared::keyIndex("C10:ANIMALNUMBERKEY");
    dict::FileAccessClass& animals = dict::Access::ZTC10();
    dict::ZTC10Record& dam = dict::C10();
    animals.ClearBuffer();
    dam.ANIMALNUMBER = number;
    const std::vector<unsigned char> range(animals.Buffer(), animals.Buffer() + animals.RecordLength());
    dam.LACTATIONNUMBER = lactation;
    std::vector<int> fields;
    const auto set = [&](const char* field) { fields.push_back(shared::fieldIndex(field)); };
    dam.REGISTRATIONNUMBER = conf.text("REGNOMMER");
    set("C10:REGISTRATIONNUMBER");
    if (!conf.text("REGNOMMER").empty()) {
        dam.REGCLASS = 1;
        set("C10:REGCLASS");
    }
    dam.COLOURCODE = conf.text("KLEURKODE");
    dam.GENERATION = codeOf(conf.number("GENERASIE"));
    dam.MATERNALSIRECODE = rt::upper(conf.text("MATVAARID"));
    dam.MATERNALDAMCODE = rt::upper(conf.text("MATMOERID"));
    dam.BLOODTYPINGNUMBER = codeOf(conf.number("BLOEDTIPE"));
    dam.LASTBREDDATE = dateOf(conf, record, "DEKDATUM11");
    for (const char* field : {"C10:COLOURCODE", "C10:GENERATION", "C10:MATERNALSIRECODE",
                              "C10:MATERNALDAMCODE", "C10:BLOODTYPINGNUMBER", "C10:LASTBREDDATE"})
        set(field);
    if (!conf.text("DEKDATUM11").empty()) addService(conf, record, 1);
    if (!conf.text("DEKDATUM21").empty()) addService(conf, record, 2);
    // The last service is the one with a sire, the second before the first.
    for (int service : {2, 1}) {
        const std::string n = std::to_string(service);
        const std::string sire = rt::upper(conf.text("DEKVAARID" + n));
        if (sire.empty()) continue;
        dam.LASTBREDDATE = dateOf(conf, record, ("DEKDATUM" + n + "1").c_str());
        dam.TYPEOFCYCLE = static_cast<std::uint16_t>(conf.number("DEKKODE" + n));
        set("C10:TYPEOFCYCLE");
        if (const std::uint32_t sireNumber = codes_.find(sire)) {
            dam.LASTBREDSIRENUMBER = sireNumber;
            set("C10:LASTBREDSIRENUMBER");
        }
        break;
    }
    if (conf.number("DRAGTIGTIP") == 1) {
        dam.CICDATE = dateOf(conf, record, "DRAGTIGDAT");
        dam.EXPECTEDCALVINGDATE = dam.LASTBREDDATE + 279;
        dam.BREEDINGSTATUS = 1;
        for (const char* field : {"C10:CICDATE", "C10:EXPECTEDCALVINGDATE", "C10:BREEDINGSTATUS"}) set(field);
    }
    const auto calving = damCalvings_.find(number);
    if (calving != damCalvings_.end()) {
        dam.LASTCALVINGDATE = calving->second.first;
        for (const char* field : {"C10:LASTCALVINGDATE", "C10:LACTATIONNUMBER"}) set(field);
    }
    long changed = 0;
    if (animals.UseFile() ||
        animals.File()->assign(byNumber, range.data(), 1, nullptr, fields, animals.Buffer(), changed) != 0 ||
        changed != 1) {
        ++unwritten;
        return;
    }
    if (calving != damCalvings_.end()) damCalvings_.erase(calving);
}

bool TarnHoltConversion::convertCalvings() {
    legacy::SourceTable& cone = *sources[CONE11];
    legacy::SourceTable& conf = *sources[CONF11];
    dict::FileAccessClass& animals = dict::Access::ZTC10();
    dict::ZTC10Record& animal = dict::C10();
    // Sires are named by code: their numbers are looked up in the codes read
    // once here (this step adds no animals).
    if (const int rc = codes_.load()) {
        stop = "Transaction Error - " + std::string(storage::errorText(rc));
        return false;
    }
    // What the calvings take from their dams and calves, and the dams'
    // lactations their services take, read once too: no animal is written
    // before the lactations.
    struct Taken {
        std::uint32_t sire;
        std::int32_t born;
        std::string herd, breed, group, indexGroup;
        std::uint16_t lactation;
    };
    std::unordered_map<std::uint32_t, Taken> taken;
    if (const int rc = shared::leanPass<dict::ZTC10Record>(
            animals, "C10:ANIMALNUMBERKEY",
            {"C10:ANIMALNUMBER", "C10:SIRENUMBER", "C10:DATEOFBIRTH", "C10:HERDCODE", "C10:BREEDCODE",
             "C10:GROUPCODE", "C10:INDEXGROUP", "C10:LACTATIONNUMBER"},
            [&](const dict::ZTC10Record& a) {
                taken[a.ANIMALNUMBER] = {a.SIRENUMBER,          a.DATEOFBIRTH,         a.HERDCODE.clipped(),
                                         a.BREEDCODE.clipped(), a.GROUPCODE.clipped(), a.INDEXGROUP.clipped(),
                                         a.LACTATIONNUMBER};
            })) {
        stop = "Transaction Error - " + std::string(storage::errorText(rc));
        return false;
    }
    // The animal of a code in the animal buffer with the values taken, as a
    // fetch on the code key leaves it (all blank when there is none).
    const auto takeByCode = [&](const std::string& code) {
        animals.ClearBuffer();
        const std::uint32_t number = codes_.find(code);
        const auto found = number ? taken.find(number) : taken.end();
        if (found == taken.end()) return false;
        animal.ANIMALNUMBER = number;
        animal.ANIMALCODE = code;
        animal.SIRENUMBER = found->second.sire;
        animal.DATEOFBIRTH = found->second.born;
        animal.HERDCODE = found->second.herd;
        animal.BREEDCODE = found->second.breed;
        animal.GROUPCODE = found->second.group;
        animal.INDEXGROUP = found->second.indexGroup;
        return true;
    };
    // When the calving file is empty, each calving is added with the
    // lactation and period its date will get among its dam's (those this
    // step adds, read first, into memory, where the calvings are then read
    // from); the numbering then writes only what differs.
    const bool fresh = dict::Access::ZTC15().Records() == 0;
    CalvingNumbers numbersOf;
    HeldRecords held;
    std::unordered_map<std::uint32_t, std::vector<std::int32_t>> datesOf;
    const auto readDates = [&] {
        if (cone.text("IDNOMMER").empty() || cone.text("GEBDATUM").empty()) return;
        const std::uint32_t dam = codes_.find(rt::upper(cone.text("MOERID")));
        if (dam != 0 && taken.count(dam)) datesOf[dam].push_back(tarnHoltDate(cone.text("GEBDATUM")));
    };
    const bool heldCalvings = fresh && holdRecords(cone, held, readDates);
    if (heldCalvings) {
        for (auto& [dam, dates] : datesOf) {
            std::sort(dates.begin(), dates.end());
            auto& numbers = numbersOf[dam];
            for (auto date = dates.begin(); date != dates.end();
                 date = std::upper_bound(date, dates.end(), *date))
                numbers[*date] = {static_cast<std::uint16_t>(date - dates.begin() + 1),
                                  date != dates.begin() ? static_cast<std::uint16_t>(*date - *(date - 1))
                                                        : std::uint16_t{0}};
        }
    }
    calvings = 0;
    std::uint32_t done = 0, withoutDam = 0;
    const std::uint32_t total =
        recordsIn(cone) + static_cast<std::uint32_t>(std::max(0L, animals.Records())) + recordsIn(conf);

    const auto eachCalving = [&](std::uint32_t record) {
        const std::string calfCode = rt::upper(cone.text("IDNOMMER"));
        if (calfCode.empty() || cone.text("GEBDATUM").empty()) return true;
        if (!takeByCode(rt::upper(cone.text("MOERID")))) {
            ++withoutDam;
            summary.listed(cone.label(), record, "MOERID", cone.text("MOERID"),
                           legacy::say("no calving: the dam is not on file",
                                       "geen kalwing nie: die moer is nie op lêer nie"));
            return true;
        }
        dict::ZTC15Record& calving = dict::C15();
        dict::Access::ZTC15().ClearBuffer();
        calving.CALVINGNUMBER = ++calvings;
        calving.ANIMALNUMBER = animal.ANIMALNUMBER;
        calving.NUMBEROFCALVES = static_cast<std::uint16_t>(cone.number("KALWERS"));
        calving.CALVINGDATE = dateOf(cone, record, "GEBDATUM");
        if (const auto dam = numbersOf.find(calving.ANIMALNUMBER); dam != numbersOf.end())
            if (const auto numbers = dam->second.find(calving.CALVINGDATE); numbers != dam->second.end()) {
                calving.LACTNUMBER = numbers->second.first;
                calving.INTERCALVINGPERIOD = numbers->second.second;
            }
        calving.SIRENUMBER = codes_.find(rt::upper(cone.text("VAARID")));
        calving.COWMASS = static_cast<std::uint16_t>(cone.number("SPNMMASSA"));
        calving.CONCEIVEDBY = static_cast<std::uint16_t>(cone.number("BEKOMSTS"));
        calving.BIRTHSTATUS = codeOf(cone.number("GEBSTATUS"));
        calving.EASEOFCALVING = codeOf(cone.number("GEMAKKALW"));
        calving.BIRTHREMARKS = codeOf(cone.number("ABNORMAL"));
        calving.HERDCODE = animal.HERDCODE.clipped();
        calving.BREEDCODE = animal.BREEDCODE.clipped();
        if (legacy::directAdd(dict::Access::ZTC15())) {
            ++unwritten;
            summary.listed(cone.label(), record, "IDNOMMER", calfCode,
                           legacy::say("no calving: it could not be added",
                                       "geen kalwing nie: dit kon nie bygevoeg word nie"));
            return true;
        }
        takeByCode(calfCode);
        dict::ZTC16Record& calf = dict::C16();
        dict::Access::ZTC16().ClearBuffer();
        calf.CALVINGNUMBER = calving.CALVINGNUMBER;
        calf.CALFCODE = calfCode;
        calf.SEX = calfSex(static_cast<int>(cone.number("GESLAG")));
        calf.BIRTHMASS = static_cast<std::uint16_t>(cone.number("GEBKMASSA"));
        calf.GROUPCODE = animal.GROUPCODE.clipped();
        calf.INDEXGROUP = animal.INDEXGROUP.clipped();
        if (legacy::directAdd(dict::Access::ZTC16())) {
            ++unwritten;
            summary.listed(cone.label(), record, "IDNOMMER", calfCode,
                           legacy::say("no calf record: it could not be added",
                                       "geen kalfrekord nie: dit kon nie bygevoeg word nie"));
        }
        addPhaseWeighings(cone, record, true);  // those the animal table gave are kept
        return true;
    };
    if (heldCalvings) {
        eachHeldRecord(cone, held, total, progress, done, eachCalving);
        summary.listed(cone.label(), held.found);
        held = {};
    } else {
        eachSourceRecord(cone, total, progress, done, eachCalving);
        if (cone.file().Dbase()) summary.listed(cone.label(), cone.file().Dbase()->diagnostics());
    }

    numberLactations(numbersOf, fresh);
    for (const auto& [dam, last] : damCalvings_)
        if (const auto found = taken.find(dam); found != taken.end()) found->second.lactation = last.second;
    done += static_cast<std::uint32_t>(std::max(0L, animals.Records()));
    if (progress) progress(done, total);

    // The dams are found by the codes read at the start (as a fetch on the
    // code key would find them).
    eachSourceRecord(conf, total, progress, done, [&](std::uint32_t record) {
        const std::uint32_t number = codes_.find(rt::upper(conf.text("IDNOMMER")));
        if (number == 0) return true;
        const auto found = taken.find(number);
        convertDam(conf, record, number, found == taken.end() ? std::uint16_t{0} : found->second.lactation);
        return true;
    });
    writeDamCalvings();
    if (conf.file().Dbase()) summary.listed(conf.label(), conf.file().Dbase()->diagnostics());
    summary.step(legacy::say("Calvings: ", "Kalwings: ") + std::to_string(dict::Access::ZTC15().Records()));
    if (withoutDam)
        summary.warn(std::to_string(withoutDam) +
                     legacy::say(" calvings were left out: their dam is not on file",
                                 " kalwings is uitgelaat: hulle moer is nie op lêer nie"));
    return true;
}

}  // namespace legconv
