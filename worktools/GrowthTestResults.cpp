// The Completed action of the test-group list: each bull's result (ZTP53)
// worked out again from the group's weighings on file.
//
// Per bull, in date order: the age at its last weighing, ADG from its own
// take-on mass and the group's start date, ADA from its birth mass, and each
// measurement from the last weighing that recorded it. Then over the group:
// the mean age H, mean ADG and ADA, the indexes, the mass at the mean age,
// the Kleiber ratio (ADG / W^0.75, two places half away from zero) and its
// index, the ranks (ties by animal number) and the corrected measurements.
//
// Guarantees: every division by zero gives 0 and the run never fails on the
// figures; a weighing before the bull's take-on weighing leaves its gains
// alone; results of animals with no weighing left in the group are deleted;
// the first pass and the last two passes each write in one transaction, and a
// failed write rolls that transaction back and is shown.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/runtime/Decimal.h"
#include "platform/storage/Errors.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"
#include "worktools/GrowthTests.h"
#include "worktools/WorkTools.h"

namespace vlk06 {

namespace {



bool fetchResult(std::uint32_t group, std::uint32_t animal) {
    dict::FileAccessClass& results = dict::Access::ZTP53();
    results.ClearBuffer();
    dict::P53().TGNUMB = group;
    dict::P53().ANIMALNUMBER = animal;
    return results.TryFetch(shared::keyIndex("P53:TGANIMALNUMBKEY")) == 0;
}

bool takeOnDay(std::uint32_t day, std::map<std::uint32_t, bool>& known) {
    const auto found = known.find(day);
    if (found != known.end()) return found->second;
    dict::Access::ZTP51().ClearBuffer();
    dict::P51().TDNUMB = day;
    const bool takeOn =
        dict::Access::ZTP51().TryFetch(shared::keyIndex("P51:TDNUMBKEY")) == 0 && dict::P51().WEIGHSEQ < 0;
    known[day] = takeOn;
    return takeOn;
}

// Pass 1: each weighed bull's result rebuilt from its weighings.
int rebuildFromWeighings(const dict::ZTP50Record& group) {
    dict::FileAccessClass& weighings = dict::Access::ZTP52();
    dict::FileAccessClass& results = dict::Access::ZTP53();
    if (int rc = startTransaction({&results})) return rc;
    // The weighings first, so the reads of the results do not move their order.
    std::vector<dict::ZTP52Record> read;
    weighings.ClearBuffer();
    dict::P52().TGNUMB = group.TGNUMB;
    weighings.SetOrderFromBuffer(shared::keyIndex("P52:KEYTGNUMBANIMALNUMBERWEIGHDATE"));
    while (weighings.TryNext() == 0 && dict::P52().TGNUMB == group.TGNUMB) read.push_back(dict::P52());

    std::map<std::uint32_t, bool> takeOnDays;
    std::set<std::uint32_t> weighed;
    std::size_t i = 0;
    while (i < read.size()) {
        const std::uint32_t animal = read[i].ANIMALNUMBER;
        weighed.insert(animal);
        dict::Access::ZTC10().ClearBuffer();
        dict::C10().ANIMALNUMBER = animal;
        if (dict::Access::ZTC10().TryFetch(shared::keyIndex("C10:ANIMALNUMBERKEY")) != 0)
            dict::Access::ZTC10().ClearBuffer();
        const dict::ZTC10Record& bull = dict::C10();
        const bool exists = fetchResult(group.TGNUMB, animal);
        dict::ZTP53Record& result = dict::P53();
        if (!exists) {
            results.ClearBuffer();
            result.TGNUMB = group.TGNUMB;
            result.ANIMALNUMBER = animal;
            result.BIRTHMASS = bull.BIRTHMASS;
            result.TCNUMB = group.TCNUMB;
            result.TESTPHASE = group.TESTPHASE;
        }
        result.STRDATE = group.STRDATE;
        result.ADPDATE = group.ADPDATE;
        result.TERDATE = group.TERDATE;
        result.AGEDAYS = 0;
        result.ADG = 0;
        result.ADA = 0;
        result.ACTHEIGHT = result.ACTLENGTH = result.ACTSCROTUM = result.TICKCOUNT = 0;
        result.ACTSKINTHICK = 0;
        std::optional<std::int64_t> start;  // this bull's take-on mass
        for (; i < read.size() && read[i].ANIMALNUMBER == animal; ++i) {
            const dict::ZTP52Record& w = read[i];
            const std::int64_t age = static_cast<std::int64_t>(w.WEIGHDATE) - bull.DATEOFBIRTH;
            result.AGEDAYS = fitted<std::uint16_t>(age);
            if (takeOnDay(w.TDNUMB, takeOnDays)) {
                start = w.WEIGHT;
            } else if (start) {
                result.ADG = fitted<std::int16_t>(
                    roundedQuotient((w.WEIGHT - *start) * 1000, static_cast<std::int64_t>(w.WEIGHDATE) - group.STRDATE));
                result.ADA = fitted<std::uint16_t>(
                    roundedQuotient((static_cast<std::int64_t>(w.WEIGHT) - result.BIRTHMASS) * 1000, result.AGEDAYS));
            }
            if (w.ACTHEIGHT != 0) result.ACTHEIGHT = w.ACTHEIGHT;
            if (w.ACTLENGTH != 0) result.ACTLENGTH = w.ACTLENGTH;
            if (w.ACTSCROTUM != 0) result.ACTSCROTUM = w.ACTSCROTUM;
            if (w.TICKCOUNT != 0) result.TICKCOUNT = w.TICKCOUNT;
            if (w.ACTSKINTHICK != 0) result.ACTSKINTHICK = w.ACTSKINTHICK;
        }
        if ((exists ? results.TryUpdate() : results.TryInsert()) != 0) return rolledBack(results);
    }

    // Results of bulls no longer weighed in the group go.
    std::vector<std::uint32_t> stale;
    results.ClearBuffer();
    dict::P53().TGNUMB = group.TGNUMB;
    results.SetOrderFromBuffer(shared::keyIndex("P53:TGANIMALNUMBKEY"));
    while (results.TryNext() == 0 && dict::P53().TGNUMB == group.TGNUMB)
        if (!weighed.contains(dict::P53().ANIMALNUMBER)) stale.push_back(dict::P53().ANIMALNUMBER);
    for (std::uint32_t animal : stale)
        if (!fetchResult(group.TGNUMB, animal) || results.TryDeleteRecord() != 0) return rolledBack(results);
    return storage::commit();
}

struct Figures {
    std::uint32_t animal = 0;
    std::int64_t age = 0, adg = 0, ada = 0, birthMass = 0;
    std::int64_t height = 0, length = 0, scrotum = 0;
    std::uint16_t adgIndex = 0, adaIndex = 0, adgRank = 0, adaRank = 0;
    std::int64_t kleiberCents = 0;
    std::uint16_t kleiberIndex = 0;
};

// Ranks are positions by index, highest first, ties by animal number.
template <class Index, class Rank>
void rank(std::vector<Figures>& figures, Index index, Rank rankOf) {
    std::vector<Figures*> order;
    for (Figures& f : figures) order.push_back(&f);
    std::stable_sort(order.begin(), order.end(), [&](const Figures* a, const Figures* b) {
        if (index(*a) != index(*b)) return index(*a) > index(*b);
        return a->animal < b->animal;
    });
    for (std::size_t i = 0; i < order.size(); ++i) rankOf(*order[i]) = static_cast<std::uint16_t>(i + 1);
}

// Passes 2 to 4: means, indexes, ratios, ranks and corrected measurements.
int rankResults(const dict::ZTP50Record& group) {
    dict::FileAccessClass& results = dict::Access::ZTP53();
    std::vector<Figures> figures;
    results.ClearBuffer();
    dict::P53().TGNUMB = group.TGNUMB;
    results.SetOrderFromBuffer(shared::keyIndex("P53:TGANIMALNUMBKEY"));
    while (results.TryNext() == 0 && dict::P53().TGNUMB == group.TGNUMB) {
        const dict::ZTP53Record& r = dict::P53();
        figures.push_back({.animal = r.ANIMALNUMBER,
                           .age = r.AGEDAYS,
                           .adg = r.ADG,
                           .ada = r.ADA,
                           .birthMass = r.BIRTHMASS,
                           .height = r.ACTHEIGHT,
                           .length = r.ACTLENGTH,
                           .scrotum = r.ACTSCROTUM});
    }
    if (figures.empty()) return 0;
    const auto n = static_cast<std::int64_t>(figures.size());
    std::int64_t ages = 0, adgs = 0, adas = 0;
    for (const Figures& f : figures) {
        ages += f.age;
        adgs += f.adg;
        adas += f.ada;
    }
    const std::int64_t h = ages / n, meanAdg = adgs / n, meanAda = adas / n;
    std::int64_t kleiberSum = 0;
    for (Figures& f : figures) {
        f.adgIndex = fitted<std::uint16_t>(wholeQuotient(f.adg * 100, meanAdg));
        f.adaIndex = fitted<std::uint16_t>(wholeQuotient(f.ada * 100, meanAda));
        const std::int64_t w = fitted<std::uint16_t>((2 * f.ada * h + 2000 * f.birthMass + 1000) / 2000);
        f.kleiberCents = w == 0 ? 0 : std::llround(static_cast<double>(f.adg) / std::pow(static_cast<double>(w), 0.75) * 100);
        kleiberSum += f.kleiberCents;
    }
    // The mean ratio, like each ratio, to two places half away from zero.
    const std::int64_t meanKleiber = (2 * kleiberSum + (kleiberSum < 0 ? -n : n)) / (2 * n);
    for (Figures& f : figures) f.kleiberIndex = fitted<std::uint16_t>(roundedQuotient(100 * f.kleiberCents, meanKleiber));
    rank(figures, [](const Figures& f) { return f.adgIndex; }, [](Figures& f) -> std::uint16_t& { return f.adgRank; });
    rank(figures, [](const Figures& f) { return f.adaIndex; }, [](Figures& f) -> std::uint16_t& { return f.adaRank; });

    if (int rc = startTransaction({&results})) return rc;
    for (const Figures& f : figures) {
        if (!fetchResult(group.TGNUMB, f.animal)) return rolledBack(results);
        dict::ZTP53Record& r = dict::P53();
        r.ADGINDEX = f.adgIndex;
        r.ADAINDEX = f.adaIndex;
        r.ADGRANKING = f.adgRank;
        r.ADARANKING = f.adaRank;
        r.EFFICIENCY = rt::Decimal::fromParts(f.kleiberCents, 2);
        r.EFFICIENCYINDEX = f.kleiberIndex;
        const std::int64_t d = f.age;
        if (f.height != 0) r.CORHEIGHT = fitted<std::uint16_t>(((h - d) * 45 + f.height * 100 + 50) / 100);
        if (f.length != 0) r.CORLENGTH = fitted<std::uint16_t>(((h - d) * 55 + f.length * 100 + 50) / 100);
        if (f.scrotum != 0)
            r.CORSCROTUM = fitted<std::uint16_t>(
                (f.scrotum * 1000000 - 2541000 * (d - h) + 2976 * (d * d - h * h) + 500000) / 1000000);
        if (results.TryUpdate() != 0) return rolledBack(results);
    }
    return storage::commit();
}

}  // namespace

int completeTestGroup() {
    const dict::ZTP50Record group = dict::P50();
    int rc = rebuildFromWeighings(group);
    if (rc == 0) rc = rankResults(group);
    if (rc != 0) shared::transactionError(rc);
    dict::P50() = group;
    return rc;
}

}  // namespace vlk06
