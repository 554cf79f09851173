// The cards' shared computations (see CowCard.h).
//
// Photos are outside input: a record names the file. Only a regular local
// picture file the platform reads (PNG, JPEG, BMP, GIF; at most 32 MB; never a
// network or device path) is handed to the layout, resolved against the
// data-set folder with either separator and any letter case; anything else
// prints no photo, without a message.
#include "cards/CowCard.h"

#include <algorithm>
#include <functional>
#include <set>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/ImageFile.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/Text.h"
#include "shared/Globals.h"
#include "shared/HerdCalculations.h"
#include "shared/StraightWrite.h"

namespace vlk3a {

// The caller sets the key fields in the file's buffer before calling. On a miss the buffer is
// blanked, so code that reads it without looking at the result gets blanks and zeros, not the
// primed key or an earlier record.
bool fetchOrClear(dict::FileAccessClass& file, std::string_view key) {
    if (file.TryFetch(shared::keyIndex(key)) == 0) return true;
    file.ClearBuffer();
    return false;
}

// Walks the records that share a key value. `prime` sets that value in the cleared buffer, the
// walk starts from there in key order, and `same` is tested after each read because the walk runs
// on into the next key value. `body` may use other files freely but must not move this one, and
// the buffer is not restored afterwards.
void eachRecord(dict::FileAccessClass& file, std::string_view key, const std::function<void()>& prime,
                const std::function<bool()>& same, const std::function<void()>& body) {
    file.ClearBuffer();
    prime();
    if (file.SetOrderFromBuffer(shared::keyIndex(key)) != 0) return;
    while (file.TryNext() == 0 && same()) body();
}

namespace {

// Reads an animal into an alias buffer by number or by code.
template <class Record>
bool animalByNumber(dict::FileAccessClass& alias, Record& record, std::uint32_t number) {
    // The buffer is cleared before the number is tested, so number 0 also leaves a blank record.
    // The number is passed by value and survives the clearing even when it came from this very
    // buffer.
    alias.ClearBuffer();
    if (number == 0) return false;
    record.ANIMALNUMBER = number;
    return fetchOrClear(alias, std::string(alias.Declaration().prefix) + ":ANIMALNUMBERKEY");
}
// Works like animalByNumber, but the code comes by reference: it must be a copy and not a view
// into the alias buffer, which is cleared before the code is used.
template <class Record>
bool animalByCode(dict::FileAccessClass& alias, Record& record, const std::string& code) {
    alias.ClearBuffer();
    if (rt::clip(code).empty()) return false;
    record.ANIMALCODE = code;
    return fetchOrClear(alias, std::string(alias.Declaration().prefix) + ":ANIMALCODEKEY");
}
// The code of the animal numbered `number` (blank when not on file).
std::string codeOf(std::uint32_t number) {
    // Uses the alias ZTC10MD so that the ZTC10A record a caller is still reading stays in place.
    auto& md = dict::C10MD();
    return animalByNumber(dict::Access::ZTC10MD(), md, number) ? md.ANIMALCODE.clipped() : std::string();
}

// Adds a calving's rows after the rows already there for its lactation.
void insertInLactationOrder(CowCard& card, const std::vector<CalfRow>& rows) {
    // The rows all belong to one calving and share its lactation, so the first row's number places
    // them all. With lactations 1, 2, 2, 4 on the card, new rows of lactation 2 go in before the
    // 4. A calving without calves adds nothing.
    if (rows.empty()) return;
    const std::uint16_t lactation = rows.front().lactation;
    const auto at = std::upper_bound(card.calves.begin(), card.calves.end(), lactation,
                                     [](std::uint16_t l, const CalfRow& r) { return l < r.lactation; });
    card.calves.insert(at, rows.begin(), rows.end());
}

// The official index wins whenever there is one: 0 and 97 show 97, while 102 and 97 show 102.
std::uint16_t shownIndex(const dict::ZTP10Record& p) { return p.OFFICIALINDEX != 0 ? p.OFFICIALINDEX : p.PHASEINDEX; }

}  // namespace

// Cuts the fraction off instead of rounding: a sum of 200 over 3 gives 66. With nothing added the
// result is zero, and no division takes place.
rt::Decimal Average::whole() const {
    return count == 0 ? rt::Decimal() : (sum / rt::Decimal(count)).truncated(0);
}

// Rounds, unlike whole(): a sum of 200 over 3 gives 66.7 at one decimal.
rt::Decimal Average::places(int decimals) const {
    return count == 0 ? rt::Decimal() : (sum / rt::Decimal(count)).rounded(decimals);
}

// Gives `a` as a percentage of `b` to one decimal, so 1 of 3 is 33.3. A zero `b` gives zero, which
// lets callers pass empty counts.
rt::Decimal percent(const rt::Decimal& a, const rt::Decimal& b) {
    if (b == rt::Decimal()) return {};
    return (a * rt::Decimal(100) / b).rounded(1);
}

// Adds one calf to the running averages and, as a side effect, fills in its damPercent. Zero
// stands for not measured throughout: such a figure is left out of both sum and count, so it does
// not pull an average down.
void CardAverages::add(CalfRow& row) {
    // A first calving's period text holds the dam's age and not a number of days, so it is left
    // out. The opensCalving test counts a calving with twins once.
    if (row.opensCalving && row.lactation > 1) icp.add(rt::Decimal(std::atoi(row.interCalvingPeriod.c_str())));
    if (row.birthMass != 0) birthMass.add(row.birthMass);
    if (row.birthMass != 0 && row.cowMass != 0) {
        row.damPercent = percent(row.birthMass, row.cowMass);
        cowMass.add(row.cowMass);
        // The birth masses of the same calves as the cow masses: one population.
        bothBirthMass.add(row.birthMass);
        // The member is the card's figure, recomputed with each calf. Births of 30 and 40 from
        // cows of 400 and 600 give 70 of 1000, which is 7.0, whereas averaging the calves' own 7.5
        // and 6.7 would give 7.1.
        damPercent = percent(bothBirthMass.sum, cowMass.sum);  // equal counts: the averages' quotient
    }
    // Array places 0 to 3 hold phases 1 to 4. Each measure keeps its own count, so a phase with a
    // mass but no index still adds its mass.
    for (std::size_t p = 0; p < 4; ++p) {
        if (row.phases[p].mass != 0) mass[p].add(row.phases[p].mass);
        if (row.phases[p].ada != rt::Decimal()) ada[p].add(row.phases[p].ada);
        if (row.phases[p].index != 0) index[p].add(row.phases[p].index);
    }
    if (row.weanDamMass != 0) damMass.add(row.weanDamMass);
}

// Loads the buffers the rest of the card relies on: the animal, then its sire, herd and
// registration class, which are found from the animal's fields. If the animal is not on file its
// buffer is blank with number 0, and the calf and performance steps then return without rows.
void readCardAnimal(std::uint32_t animalNumber) {
    auto& animal = dict::C10();
    animalByNumber(dict::Access::ZTC10(), animal, animalNumber);
    animalByNumber(dict::Access::ZTC10S(), dict::C10S(), animal.SIRENUMBER);
    dict::Access::ZTH10().ClearBuffer();
    dict::H10().HERDCODE = animal.HERDCODE.view();
    fetchOrClear(dict::Access::ZTH10(), "H10:HERDCODEKEY");
    dict::Access::ZKS05().ClearBuffer();
    dict::CS05().REGCLASS = animal.REGCLASS;
    fetchOrClear(dict::Access::ZKS05(), "CS05:REGCLASSKEY");
}

std::string cardPhoto(std::uint32_t animalNumber) {
    std::string name;
    auto& photo = dict::F55();
    bool found = false;
    eachRecord(
        dict::Access::ZTF055(), "F55:ANIMALNUMBERKEY", [&] { photo.ANIMALNUMBER = animalNumber; },
        [&] { return !found && photo.ANIMALNUMBER == animalNumber; },
        [&] {
            if (photo.ACTIVEPHOTO == 0) return;
            // The name is copied out here because the walk reads one record further before it
            // stops, and by then the buffer may hold another photo.
            found = true;
            name = photo.FILENAAM.clipped();
        });
    if (!found) dict::Access::ZTF055().ClearBuffer();
    if (name.empty()) return {};
    std::string file = rt::toUtf8(name);
    // Two leading separators, in either style or mixed, mark a network or device path. The name is
    // turned away here, before any attempt to resolve it.
    if (file.size() >= 2 && (file[0] == '\\' || file[0] == '/') && (file[1] == '\\' || file[1] == '/')) return {};
    file = rt::resolvePath(name).string();
    // A name that resolves to nothing, or a file for which imageFileSize gives no result, prints
    // no photo.
    if (file.empty() || !classlib::imageFileSize(file)) return {};
    return file;
}

// Builds the tree from the C10 and C10S buffers, so readCardAnimal must have run. Sires are
// followed by number and dams by code. ZTC10A is used again for each ancestor in turn, and what is
// needed from one must be copied before the next is read.
std::array<std::string, 12> cardPedigree() {
    std::array<std::string, 12> p;
    const auto& sire = dict::C10S();
    auto& a = dict::C10A();
    dict::FileAccessClass& aliasA = dict::Access::ZTC10A();
    // Without a sire on file the six paternal places stay blank.
    if (sire.ANIMALNUMBER != 0) {
        // The code comes from the sire's own record, so it shows even when his dam is not on file
        // herself; only her parents then stay blank.
        p[PaternalDam] = sire.DAMCODE.clipped();
        if (animalByNumber(aliasA, a, sire.SIRENUMBER)) {
            p[PaternalSire] = a.ANIMALCODE.clipped();
            p[PaternalSireDam] = a.DAMCODE.clipped();
            p[PaternalSireSire] = codeOf(a.SIRENUMBER);
        }
        if (animalByCode(aliasA, a, sire.DAMCODE.clipped())) {
            p[PaternalDamDam] = a.DAMCODE.clipped();
            p[PaternalDamSire] = codeOf(a.SIRENUMBER);
        }
    }
    const auto& cow = dict::C10();
    if (animalByCode(aliasA, a, cow.DAMCODE.clipped())) {
        // Both parents are copied first, because the next lookup overwrites the buffer with the
        // dam's dam. Read after that, the sire number would belong to the granddam.
        const std::string damDam = a.DAMCODE.clipped();
        const std::uint32_t damSire = a.SIRENUMBER;
        p[MaternalDam] = damDam;
        if (animalByCode(aliasA, a, damDam)) {
            p[MaternalDamDam] = a.DAMCODE.clipped();
            p[MaternalDamSire] = codeOf(a.SIRENUMBER);
        }
        if (animalByNumber(aliasA, a, damSire)) {
            p[MaternalSire] = a.ANIMALCODE.clipped();
            p[MaternalSireDam] = a.DAMCODE.clipped();
            p[MaternalSireSire] = codeOf(a.SIRENUMBER);
        }
    }
    return p;
}

std::string colourDescription(const std::string& colourCode) {
    dict::FileAccessClass& colours = dict::Access::ZTC50();
    // The caller may be using the colour buffer, so it is saved here and put back whether or not
    // the code is found.
    int saved = colours.SaveBuffer();
    colours.ClearBuffer();
    dict::C50().COLOURCODE = colourCode;
    // A blank code skips the lookup and gives an empty description.
    const std::string description =
        !rt::clip(colourCode).empty() && fetchOrClear(colours, "C50:COLOURCODEKEY") ? dict::C50().DESCRIPTION.clipped() : "";
    colours.RestoreBuffer(saved);
    return description;
}

// The departure record alone decides the status: without one the animal counts as in the herd,
// whatever its breeding status says. With one, the status is the description of the left-herd
// code. The animal is taken from the C10 buffer.
void cardStatus(CowCard& card) {
    const bool afrikaans = shared::GLO().LANGUAGENO == 2;
    const auto& animal = dict::C10();
    auto& departure = dict::C90();
    dict::Access::ZTC90().ClearBuffer();
    departure.ANIMALNUMBER = animal.ANIMALNUMBER;
    if (animal.ANIMALNUMBER == 0 || !fetchOrClear(dict::Access::ZTC90(), "C90:ANIMALNUMBERKEY")) {
        card.status = afrikaans ? "In kudde" : "In Herd";
        card.departure.clear();
        return;
    }
    // A client not on file leaves a blank buffer, so the departure line still prints, with an
    // empty name.
    dict::Access::ZTC30().ClearBuffer();
    dict::C30().CLIENTCODE = departure.CLIENTCODE.view();
    fetchOrClear(dict::Access::ZTC30(), "C30:CLIENTCODEKEY");
    // The line gives the date, the client's name, the price and the age on the day of departure,
    // not today's age.
    card.departure = rt::format(departure.LEFTHERDDATE, "@d17") + " " + dict::C30().NAME.clipped() + " " +
                     rt::format(departure.SOLDPRICE, "@n13.2") + " - " +
                     shared::FCAGE(animal.DATEOFBIRTH, departure.LEFTHERDDATE);
    dict::Access::ZTL10().ClearBuffer();
    dict::L10().LEFTHERDCODE = departure.LEFTHERDCODE.view();
    fetchOrClear(dict::Access::ZTL10(), "L10:LEFTHERDCODEKEY");
    card.status = dict::L10().LEFTHERDDESCRIPTION.clipped();
}

namespace {

// The calf's phase results into its row.
void calfPhases(CalfRow& row) {
    auto& p = dict::P10();
    eachRecord(
        dict::Access::ZTP10(), "P10:ANIMALNUMBERKEY", [&] { p.ANIMALNUMBER = row.animalNumber; },
        [&] { return p.ANIMALNUMBER == row.animalNumber; },
        [&] {
            // The phase number becomes an array place below, so anything outside 1 to 4 is
            // skipped. If a phase has several results, the last one read stays.
            if (p.PHASENUMBER < 1 || p.PHASENUMBER > 4) return;
            CalfRow::Phase& phase = row.phases[p.PHASENUMBER - 1];
            phase = {p.CORRECTEDMASS, p.CORRECTEDADA, shownIndex(p)};
            // The dam's mass and the efficiency figure are taken from the phase 2 result only.
            if (p.PHASENUMBER == 2) {
                row.weanDamMass = p.DAMMASS;
                row.efficiencyIndex = p.COWEFFICIENCY;
            }
        });
}

// A calf found in the animal file (`a`): its marks, colour, fate and phase results.
void calfOnFile(CowCard& card, CalfRow& row, const dict::ZTC10Record& a, bool departures) {
    // The number must be in the row before calfPhases runs at the end, because the phase results
    // are searched by it.
    row.animalNumber = a.ANIMALNUMBER;
    row.colourCode = a.COLOURCODE.clipped();
    row.rejectionCode = a.REJECTIONCODE.clipped();
    row.userMark1 = a.USERMARKCODE1.clipped();
    row.userMark2 = a.USERMARKCODE2.clipped();
    if (departures) {
        // Status 9 counts as departed only if a departure record exists; without one the calf
        // joins neither count. Each departed calf adds one to its code's entry as well, so the
        // entries add up to card.departed, the base of their percentages.
        if (a.BREEDINGSTATUS == 9) {
            dict::Access::ZTC90().ClearBuffer();
            dict::C90().ANIMALNUMBER = a.ANIMALNUMBER;
            if (fetchOrClear(dict::Access::ZTC90(), "C90:ANIMALNUMBERKEY")) {
                row.leftHerdCode = dict::C90().LEFTHERDCODE.clipped();
                ++card.departed;
                ++card.leftHerd[row.leftHerdCode];
            }
        } else {
            ++card.retained;
        }
    }
    calfPhases(row);
}

// Chooses both the key the calvings are read by and the parent whose code goes into the row.
enum class CalvingsOf { Dam, Sire };

// Runs `body` for every calving of the cow (by lactation) or of the bull (by
// date) with the data its first calf's row carries: date, period, masses and,
// in the sire column, the calving sire's code on a cow's card or the dam's on
// a bull's; a first calving shows the dam's age at it.
void eachCalvingOf(CalvingsOf of, std::uint32_t number, const std::function<void(const CalfRow&)>& body) {
    auto& calving = dict::C15();
    auto& a = dict::C10A();
    // The cow's birth date is taken once from the card's animal and serves all her calvings.
    const std::int32_t cowBirth = dict::C10().DATEOFBIRTH;
    const bool ofDam = of == CalvingsOf::Dam;
    eachRecord(
        dict::Access::ZTC15(), ofDam ? "C15:ANIMALNUMBERKEY" : "C15:SIRENUMBERKEY",
        [&] { (ofDam ? calving.ANIMALNUMBER : calving.SIRENUMBER) = number; },
        [&] { return (ofDam ? calving.ANIMALNUMBER : calving.SIRENUMBER) == number; },
        [&] {
            CalfRow row;
            row.lactation = calving.LACTNUMBER;
            row.opensCalving = true;
            row.calvingDate = calving.CALVINGDATE;
            // The date is kept a second time because laterCalf passes on only this copy, and the
            // rows of a bull's calves are sorted by it.
            row.order = calving.CALVINGDATE;
            row.cowMass = calving.COWMASS;
            row.serves = calving.NUMBEROFSERVES;
            row.conditionScore = calving.CONDITIONSCORE;
            row.conceivedBy = calving.CONCEIVEDBY;
            row.easeOfCalving = calving.EASEOFCALVING.clipped();
            // On a cow's card the dam is the card's own animal. On a bull's card she differs per
            // calving and is read from the file, with birth date 0 when she is not there.
            std::int32_t damBirth = cowBirth;
            if (ofDam) {
                if (animalByNumber(dict::Access::ZTC10A(), a, calving.SIRENUMBER)) row.sireCode = a.ANIMALCODE.clipped();
            } else {
                damBirth = 0;
                if (animalByNumber(dict::Access::ZTC10A(), a, calving.ANIMALNUMBER)) {
                    row.sireCode = a.ANIMALCODE.clipped();
                    damBirth = a.DATEOFBIRTH;
                }
            }
            // Lactation 1 gives the dam's age as text; a later one gives the stored period as
            // text, such as 380. CardAverages::add relies on this split when it skips first
            // calvings.
            row.interCalvingPeriod = calving.LACTNUMBER == 1 ? shared::FCAGE(damBirth, calving.CALVINGDATE)
                                                             : std::to_string(calving.INTERCALVINGPERIOD);
            // eachCalf finds the calves by this number, so it must be set before the body runs.
            row.calvingNumber = calving.CALVINGNUMBER;
            body(row);
        });
}

// Runs `body` for each calf of the calving (the C16 buffer holding it); the
// calving walk goes on from its own buffer, which this leaves alone.
void eachCalf(const CalfRow& calving, const std::function<void()>& body) {
    auto& calf = dict::C16();
    const std::uint32_t number = calving.calvingNumber;
    eachRecord(
        dict::Access::ZTC16(), "C16:CALVINGNUMBERKEY", [&] { calf.CALVINGNUMBER = number; },
        [&] { return calf.CALVINGNUMBER == number; }, body);
}

// A calf's row from the calf record in the C16 buffer; a second or later calf
// of a calving carries no calving data but its lactation, order and ease.
CalfRow laterCalf(const CalfRow& first) {
    CalfRow row;
    row.lactation = first.lactation;
    row.order = first.order;
    // Without the cow's mass in this row, twins add her mass to the averages once and not twice.
    row.easeOfCalving = first.easeOfCalving;
    return row;
}

// The calf record's own data (the C16 buffer) into its row.
void fromCalfRecord(CalfRow& row) {
    const auto& calf = dict::C16();
    row.calfCode = calf.CALFCODE.clipped();
    row.sex = calf.SEX;
    row.birthMass = calf.BIRTHMASS;
    row.calfColourCode = calf.COLOURCODE.clipped();
    row.patternCode = calf.PATTERNCODE.clipped();
}

// An animal naming the bull as sire that no calving of his listed.
CalfRow progenyOnFile(const dict::ZTC10Record& a) {
    CalfRow row;
    row.lactation = 20;
    row.calfCode = a.ANIMALCODE.clipped();
    row.calvingDate = a.DATEOFBIRTH;
    // On a bull's card the sire column shows the dam, as it does for rows that come from a
    // calving.
    row.sireCode = a.DAMCODE.clipped();
    row.sex = a.SEX;
    row.animalNumber = a.ANIMALNUMBER;
    return row;
}

}  // namespace

// Gathers the bull's calves in two passes: first through the calvings that name him, then through
// the animals on file that name him as sire. `listed` holds the codes in capitals, so an animal
// found by both routes, even in different letter case, gets one row.
void bullProgeny(CowCard& card) {
    const std::uint32_t bullNumber = dict::C10().ANIMALNUMBER;
    if (bullNumber == 0) return;
    std::set<std::string> listed;
    std::vector<CalfRow> rows;
    auto& a = dict::C10A();
    eachCalvingOf(CalvingsOf::Sire, bullNumber, [&](const CalfRow& first) {
        bool firstCalf = true;
        eachCalf(first, [&] {
            // Only the first calf of a calving carries the calving data; the flag is reset for
            // each calving.
            CalfRow row = firstCalf ? first : laterCalf(first);
            firstCalf = false;
            fromCalfRecord(row);
            if (animalByCode(dict::Access::ZTC10A(), a, row.calfCode)) calfOnFile(card, row, a, true);
            if (listed.insert(rt::upper(row.calfCode)).second) rows.push_back(std::move(row));
        });
    });
    // A twin's row sorts under its calving, not by its own blank date.
    std::stable_sort(rows.begin(), rows.end(), [](const CalfRow& x, const CalfRow& y) {
        // Calves of one date sort by code. Only the calving rows are sorted; the animals found in
        // the second pass are added after them in file order.
        return x.order != y.order ? x.order < y.order : x.calfCode < y.calfCode;
    });
    eachRecord(
        dict::Access::ZTC10A(), "C10A:SIRENUMBERKEY", [&] { a.SIRENUMBER = bullNumber; },
        [&] { return a.SIRENUMBER == bullNumber; },
        [&] {
            // The code is tested before calfOnFile runs, so an animal already listed is not
            // counted again as retained or departed.
            if (!listed.insert(rt::upper(a.ANIMALCODE.clipped())).second) return;
            CalfRow row = progenyOnFile(a);
            row.birthMass = a.BIRTHMASS;
            // The walk is on ZTC10A itself. It can go on because calfOnFile reads only the
            // departure and phase files and leaves this buffer alone.
            calfOnFile(card, row, a, true);
            rows.push_back(std::move(row));
        });
    card.calves = std::move(rows);
}

// Unlike bullProgeny, this keeps only calves that have breeding values, repeats the calving's data
// on every row and merges both passes by date. It does nothing without a value function.
void bullProgenyWithValues(CowCard& card, const std::function<BreedingValues(std::uint32_t)>& values) {
    const std::uint32_t bullNumber = dict::C10().ANIMALNUMBER;
    if (bullNumber == 0 || !values) return;
    std::set<std::string> listed;
    std::vector<CalfRow> rows;
    auto& a = dict::C10A();
    const auto insert = [&rows, &listed](CalfRow row) {
        listed.insert(rt::upper(row.calfCode));
        // The row goes in after those of the same date, so equal dates keep the order in which
        // they were found.
        const auto at = std::upper_bound(rows.begin(), rows.end(), row.calvingDate,
                                         [](std::int32_t d, const CalfRow& r) { return d < r.calvingDate; });
        rows.insert(at, std::move(row));
    };
    eachCalvingOf(CalvingsOf::Sire, bullNumber, [&](const CalfRow& calving) {
        eachCalf(calving, [&] {
            // The values are searched by animal number, so a calf that is not in the animal file
            // cannot have any and is passed over.
            if (!animalByCode(dict::Access::ZTC10A(), a, dict::C16().CALFCODE.clipped())) return;
            CalfRow row = calving;  // every row with its calving's data
            row.calfCode = dict::C16().CALFCODE.clipped();
            row.sex = dict::C16().SEX;
            row.animalNumber = a.ANIMALNUMBER;
            row.values = values(a.ANIMALNUMBER);
            // A calf without values is not marked as listed either. The second pass may look it up
            // again, but drops it for the same reason.
            if (row.values.found) insert(std::move(row));
        });
    });
    eachRecord(
        dict::Access::ZTC10A(), "C10A:SIRENUMBERKEY", [&] { a.SIRENUMBER = bullNumber; },
        [&] { return a.SIRENUMBER == bullNumber; },
        [&] {
            if (listed.count(rt::upper(a.ANIMALCODE.clipped()))) return;
            CalfRow row = progenyOnFile(a);
            // `values` runs in the middle of a walk over ZTC10A, so it must not touch that file.
            // The national and BreedPlan readers use only their own files.
            row.values = values(a.ANIMALNUMBER);
            if (row.values.found) insert(std::move(row));
        });
    card.calves = std::move(rows);
}

void bullPhaseCD(CowCard& card) {
    const std::uint32_t number = dict::C10().ANIMALNUMBER;
    if (number == 0) return;
    auto& p = dict::P53();
    eachRecord(
        dict::Access::ZTP53(), "P53:ANIMALNUMBERKEY", [&] { p.ANIMALNUMBER = number; },
        [&] { return p.ANIMALNUMBER == number; },
        [&] {
            // The test centre's name is looked up for each result; an unknown centre leaves it
            // blank.
            dict::Access::ZKS50().ClearBuffer();
            dict::CS50().TCNUMB = p.TCNUMB;
            fetchOrClear(dict::Access::ZKS50(), "CS50:TCNUMBKEY");
            // The values are matched to the fields of PhaseCDResult by position alone, so their
            // order must follow that type.
            card.phaseCD.push_back({p.TESTPHASE.clipped(), dict::CS50().TESTCENTRE.clipped(), p.TERDATE, p.AGEDAYS,
                                    p.ADG, p.ADGINDEX, p.ADA, p.ADAINDEX, p.EFFICIENCY, p.EFFICIENCYINDEX,
                                    p.FEEDCONV, p.FEEDCONVIND, p.CORHEIGHT, p.CORLENGTH, p.CORSCROTUM,
                                    p.ACTSKINTHICK, p.TICKCOUNT});
        });
    // Results of the same phase keep the order in which they were read.
    std::stable_sort(card.phaseCD.begin(), card.phaseCD.end(),
                     [](const PhaseCDResult& x, const PhaseCDResult& y) { return x.phase < y.phase; });
}

// Lists every calf of the cow's calvings, on file or not. A calf that is not on file shows its
// calf record's data, but no marks or phases, and enters neither fate count.
void cardCalves(CowCard& card, bool departures) {
    const std::uint32_t cowNumber = dict::C10().ANIMALNUMBER;
    if (cowNumber == 0) return;
    auto& a = dict::C10A();
    eachCalvingOf(CalvingsOf::Dam, cowNumber, [&](const CalfRow& first) {
        std::vector<CalfRow> rows;
        eachCalf(first, [&] {
            // An empty list means this is the calving's first calf, the one that carries the
            // calving data.
            CalfRow row = rows.empty() ? first : laterCalf(first);
            fromCalfRecord(row);
            if (animalByCode(dict::Access::ZTC10A(), a, row.calfCode)) calfOnFile(card, row, a, departures);
            rows.push_back(std::move(row));
        });
        // The rows are inserted calving by calving, so twins stay together under their lactation.
        insertInLactationOrder(card, rows);
    });
}

void cardOwnPerformance(CowCard& card) {
    // The figures are reset before the number is tested, so an animal that is not on file shows
    // zeros.
    card.ownMass = {};
    card.ownAda = {};
    card.ownIndex = {};
    card.ownWeanDamMass = 0;
    const std::uint32_t number = dict::C10().ANIMALNUMBER;
    if (number == 0) return;
    auto& p = dict::P10();
    eachRecord(
        dict::Access::ZTP10(), "P10:ANIMALNUMBERKEY", [&] { p.ANIMALNUMBER = number; },
        [&] { return p.ANIMALNUMBER == number; },
        [&] {
            // The same range rule and the same choice of index as in calfPhases, applied to the
            // card's own animal.
            if (p.PHASENUMBER < 1 || p.PHASENUMBER > 4) return;
            card.ownMass[p.PHASENUMBER - 1] = p.CORRECTEDMASS;
            card.ownAda[p.PHASENUMBER - 1] = p.CORRECTEDADA;
            card.ownIndex[p.PHASENUMBER - 1] = shownIndex(p);
            if (p.PHASENUMBER == 2) card.ownWeanDamMass = p.DAMMASS;
        });
}

BreedingValues nationalValues(std::uint32_t animalNumber) { return nationalValuesAs(animalNumber, 2); }
BreedingValues nationalValuesShortest(std::uint32_t animalNumber) { return nationalValuesAs(animalNumber, -1); }

// `places` is the number of decimals; a negative one writes each value in its plain text form
// instead.
BreedingValues nationalValuesAs(std::uint32_t animalNumber, int places) {
    BreedingValues values;
    auto& b = dict::B90();
    dict::Access::ZTB90().ClearBuffer();
    b.ANIMALNUMBER = animalNumber;
    values.found = animalNumber != 0 && fetchOrClear(dict::Access::ZTB90(), "B90:ANIMALNRKEY");
    if (!values.found) return values;
    // The order here is the order of the printed columns, so it must agree with the trait headings
    // of the layout.
    const std::pair<rt::Decimal, std::uint16_t> pairs[13] = {
        {b.BIRTHDIRECT, b.BIRTHDIRECTACC},
        {b.BIRTHMATERNAL, b.BIRTHMATERNALACC},
        {b.CALFTEMPO, b.CALFTEMPOACC},
        {b.WEANDIRECT, b.WEANDIRECTACC},
        {b.WEANMATERNAL, b.WEANMATERNALACC},
        {b.YEARDIRECT, b.YEARACC},
        {b.MONTHDIRECT, b.MONTHACC},
        {b.FEEDCONVERSIONRATIO, b.FCRACC},
        {b.AVEARAGEDAILYGAIN, b.ADGACC},
        {b.KLEIBERRATIO, b.KLBACC},
        {b.SCROTUMCIRCUMFERENCE, b.SCRACC},
        {b.SHOULDERHEIGHT, b.SHDACC},
        {b.BODYLENGTH, b.BODYLENGTHACC},
    };
    // Value and accuracy alternate: trait i, counted from 0, has its value at 2i and its accuracy
    // at 2i + 1, giving 26 texts in all.
    for (const auto& [value, accuracy] : pairs) {
        values.pairs.push_back(places < 0 ? value.toString() : value.toString(places));
        values.pairs.push_back(std::to_string(accuracy));
    }
    values.date = b.DATE;
    return values;
}

namespace {

// A template because the B91 and B92 records are separate types with the same field names. The
// caller has already fetched the record, so `found` is simply set.
template <class Record>
BreedingValues breedPlanPairs(const Record& r) {
    BreedingValues values;
    values.found = true;
    values.date = r.ANALYSISDATE;
    // The first entry names std::pair so that the bare braces after it take the same type. The ten
    // pairs give 20 texts, laid out like the national ones but copied as the file holds them.
    for (const auto& [value, accuracy] :
         {std::pair{r.BIRTHWEIGHTEBV.clipped(), r.BIRTHWEIGHTACC.clipped()},
          {r.BIRTHWEIGHTMATERNALEBV.clipped(), r.BIRTHWEIGHTMATERNALACC.clipped()},
          {r.DAY200MILKEBV.clipped(), r.DAY200MILKACC.clipped()},
          {r.DAY200GROWTHEBV.clipped(), r.DAY200GROWTHACC.clipped()},
          {r.DAY400WEIGHTEBV.clipped(), r.DAY400WEIGHTACC.clipped()},
          {r.DAY600WEIGHTEBV.clipped(), r.DAY600WEIGHTACC.clipped()},
          {r.DAYSTOCALVINGEBV.clipped(), r.DAYSTOCALVINGACC.clipped()},
          {r.CALFEASEDIRECTEBV.clipped(), r.CALFEASEDIRECTACC.clipped()},
          {r.CALFEASEMATERNALEBV.clipped(), r.CALFEASEMATERNALACC.clipped()},
          {r.MATURECOWWEIGHTEBV.clipped(), r.MATURECOWWEIGHTACC.clipped()}}) {
        values.pairs.push_back(value);
        values.pairs.push_back(accuracy);
    }
    return values;
}

}  // namespace

BreedingValues breedPlanValues(std::uint32_t animalNumber, int run) {
    // Run 1 reads ZTB91 and run 2 reads ZTB92; any other run, or animal 0, gives a result without
    // values.
    if (animalNumber == 0 || (run != 1 && run != 2)) return {};
    if (run == 1) {
        dict::Access::ZTB91().ClearBuffer();
        dict::B91().ANIMALNUMBER = animalNumber;
        return fetchOrClear(dict::Access::ZTB91(), "B91:ANIMALNRKEY") ? breedPlanPairs(dict::B91()) : BreedingValues{};
    }
    dict::Access::ZTB92().ClearBuffer();
    dict::B92().ANIMALNUMBER = animalNumber;
    return fetchOrClear(dict::Access::ZTB92(), "B92:ANIMALNRKEY") ? breedPlanPairs(dict::B92()) : BreedingValues{};
}

// Keeps a row for every calf, with or without values, where the bull's version drops those
// without. `values` must be set, as it is called for each calf.
void cardCalvesWithValues(CowCard& card, const std::function<BreedingValues(std::uint32_t)>& values) {
    const std::uint32_t cowNumber = dict::C10().ANIMALNUMBER;
    if (cowNumber == 0) return;
    auto& a = dict::C10A();
    eachCalvingOf(CalvingsOf::Dam, cowNumber, [&](const CalfRow& calving) {
        std::vector<CalfRow> rows;
        eachCalf(calving, [&] {
            CalfRow row = calving;  // every row with its calving's data
            row.calfCode = dict::C16().CALFCODE.clipped();
            row.sex = dict::C16().SEX;
            // The number is filled in only for a calf on file. Both schemes' readers answer number
            // 0 with no values.
            if (animalByCode(dict::Access::ZTC10A(), a, row.calfCode)) row.animalNumber = a.ANIMALNUMBER;
            row.values = values(row.animalNumber);
            rows.push_back(std::move(row));
        });
        insertInLactationOrder(card, rows);
    });
}

CowCard workOutCardHeader(std::uint32_t animalNumber, const std::string& colourCode) {
    CowCard card;
    // This must come first: the photo, pedigree, age and status below all read the buffers it
    // fills.
    readCardAnimal(animalNumber);
    // The number is taken from the buffer and not from the argument, so an animal that was not
    // found is searched as 0.
    card.photo = cardPhoto(dict::C10().ANIMALNUMBER);
    card.pedigree = cardPedigree();
    card.colour = colourDescription(colourCode);
    card.age = shared::FCAGE(dict::C10().DATEOFBIRTH, static_cast<std::int32_t>(rt::today()));
    cardStatus(card);
    return card;
}

}  // namespace vlk3a
