// The last steps of the Tarn Holt conversion: the per-dam averages, events,
// classifications and the renumbering of the service and conceived-by codes.
// An event takes the lactation of the animal's last calving on or before its
// date (0 before the first), the rule the matings of the other converter
// follow. A dam whose rejection code has a reason under her breed gets one
// note, once; her rejection code stays, whatever her trait scores.
#include <algorithm>
#include <chrono>
#include <vector>

#include "dictionary/Vlk01Access.h"
#include "legacy/common/DirectWrite.h"
#include "legacy/common/PerDamAverages.h"
#include "legacy/common/ProgramMain.h"
#include "legacy/legconv/ConversionSteps.h"
#include "legacy/legconv/TarnHoltConversion.h"
#include "legacy/legconv/TarnHoltSources.h"
#include "legacy/legconv/TarnHoltValues.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Text.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "shared/FileListWindow.h"
#include "shared/StraightWrite.h"

namespace legconv {
namespace {

// Loads the animal into the shared C10 buffer, where the callers then read it. An empty code gives
// false without a lookup, but the buffer has been cleared by then, so whatever it held before the
// call is gone.
bool fetchAnimal(const std::string& code) {
    static const int byCode = shared::keyIndex("C10:ANIMALCODEKEY");
    dict::Access::ZTC10().ClearBuffer();
    dict::C10().ANIMALCODE = code;
    return !code.empty() && dict::Access::ZTC10().Fetch(byCode) == 0;
}

// The lactation number of the animal's last calving on or before day.
std::uint16_t lactationOn(std::uint32_t animal, std::int32_t day) {
    static const int byAnimal = shared::keyIndex("C15:ANIMALNUMBERKEY");
    dict::FileAccessClass& calvings = dict::Access::ZTC15();
    calvings.ClearBuffer();
    dict::C15().ANIMALNUMBER = animal;
    // Stays 0 when the animal has no calving on or before the day, which is the value for an event
    // before the first calving.
    std::uint16_t lactation = 0;
    std::int32_t latest = 0;
    // Reading starts at the animal's first entry in the key and ends at the first record of
    // another animal. Dates are compared on each record, so the result does not depend on the
    // order of the calvings. With calvings on days 100, 450 and 900 numbered 1, 2 and 3, day 500
    // gives 2. Of two calvings on one date the one read last counts.
    if (calvings.SetOrderFromBuffer(byAnimal) == 0)
        while (calvings.TryNext() == 0 && dict::C15().ANIMALNUMBER == animal)
            if (dict::C15().CALVINGDATE <= day && dict::C15().CALVINGDATE >= latest) {
                latest = dict::C15().CALVINGDATE;
                lactation = dict::C15().LACTNUMBER;
            }
    return lactation;
}

}  // namespace

// The averages themselves are worked out by perDamAverages; the callback only counts and reports.
// It has to run once the records it averages are in place.
void TarnHoltConversion::damAverages() {
    dict::FileAccessClass& animals = dict::Access::ZTC10();
    // A negative count is raised to 0 first, since cast to unsigned, -1 would become 4294967295
    // and spoil the progress total.
    const auto total = static_cast<std::uint32_t>(std::max(0L, animals.Records()));
    std::uint32_t done = 0;
    legacy::perDamAverages([&] {
        ++done;
        if (progress) progress(done, total);
    });
    summary.step(legacy::say("Animal averages: ", "Diergemiddeldes: ") + std::to_string(done) +
                 legacy::say(" animals", " diere"));
}

// Turns each event of a known animal into a veterinary record; events coded 1 to 3 also complete
// the departure record that convertAnimal made. The animals must therefore have been converted
// first. A failed add stops the step, a failed departure update is only counted.
bool TarnHoltConversion::convertEvents() {
    legacy::SourceTable& events = *sources[CONI11];
    static const int departureOf = shared::keyIndex("C90:ANIMALNUMBERKEY");
    std::uint32_t done = 0, added = 0;
    const bool going = eachSourceRecord(events, recordsIn(events), progress, done, [&](std::uint32_t record) {
        // An event whose animal is not on file is left out without a listing. The code is
        // upper-cased because convertAnimal stored it that way.
        if (!fetchAnimal(rt::upper(events.text("IDNOMMER")))) return true;
        // Taken out of the buffer as a copy, as the number is needed for both the veterinary
        // record and the departure.
        const std::uint32_t animal = dict::C10().ANIMALNUMBER;
        const std::int32_t day = dateOf(events, record, "GEBEURDAT");
        const int code = static_cast<int>(events.number("GEBEURTEN"));
        dict::ZTV20Record& treatment = dict::V20();
        dict::Access::ZTV20().ClearBuffer();
        treatment.ANIMALNUMBER = animal;
        treatment.LACTATIONNUMBER = lactationOn(animal, day);
        treatment.VETERINARYDATE = day;
        treatment.AILMENTCODE = codeOf(code);
        treatment.COST = static_cast<float>(events.number("BEDRAG"));
        treatment.CLASSCODE = "01";
        treatment.REMARKS = events.text("BESKRYWING");
        if (legacy::directAdd(dict::Access::ZTV20())) return failed("Unable to Add ZtV20.TPS: ", dict::Access::ZTV20());
        ++added;
        // Other codes end here, with the veterinary record as their only result.
        if (code < 1 || code > 3) return true;
        dict::Access::ZTC90().ClearBuffer();
        dict::C90().ANIMALNUMBER = animal;
        // Not every animal has a departure record, as convertAnimal writes one only for some that
        // left the herd. Without one the event stays a veterinary record and no departure is made
        // up for it.
        if (dict::Access::ZTC90().Fetch(departureOf) != 0) return true;
        // If an animal has several events coded 1 to 3, each overwrites these fields, so the last
        // one in the source stands.
        dict::C90().LEFTHERDDATE = day;
        dict::C90().SOLDPRICE = events.number("BEDRAG");
        // Cut to 30 characters here, while the veterinary record above is given the whole
        // description. An empty text passes through unharmed.
        dict::C90().REMARKS = events.text("BESKRYWING").substr(0, 30);
        if (legacy::directPut(dict::Access::ZTC90())) ++unwritten;
        return true;
    });
    // Written even when the loop stopped early, so the summary shows how far the events got.
    summary.step(legacy::say("Events: ", "Gebeurtenisse: ") + std::to_string(added) +
                 legacy::say(" veterinary records", " veeartsenyrekords"));
    return going;
}

// Splits each dam's packed score column into one record per scored trait, all under a single
// classification for the animal. Animals must be on file, and the rejection reasons of step 11 as
// well, for the note at the end to be found.
bool TarnHoltConversion::convertClassifications() {
    legacy::SourceTable& dams = *sources[CONF11];
    static const int byAnimal = shared::keyIndex("C40:ANIMALNUMBERKEY");
    static const int byNumber = shared::keyIndex("C40:KEYCLASSIFICATIONNUMBER");
    static const int reasonOfBreed = shared::keyIndex("B17:KEYBREEDCODEREASON");
    dict::FileAccessClass& classifications = dict::Access::ZTC40();
    // New classifications are numbered upwards from the last one on file. The number is read once
    // and then kept in memory, which holds as long as nothing else adds classifications during the
    // loop.
    std::uint32_t highest = 0;
    if (classifications.UseFile() == 0) {
        storage::KeyedFile& file = *classifications.File();
        // After the order is set, a step backwards reads the last entry of the key, the one with
        // the highest number. An empty file leaves highest at 0, so the first classification gets
        // number 1.
        file.set(byNumber);
        if (file.previous() == storage::NoError)
            highest = reinterpret_cast<const dict::ZTC40Record*>(file.record())->CLASSIFICATIONNUMBER;
    }
    std::uint32_t done = 0, added = 0;
    const bool going = eachSourceRecord(dams, recordsIn(dams), progress, done, [&](std::uint32_t record) {
        std::array<bool, 10> bad{};
        const std::string column = dams.text("EIENSKAPPE");
        const auto scores = traitScores(column, &bad);
        // A dam without a score or a bad one leaves nothing: she is not looked for.
        const auto any = [](const auto& values) {
            return std::any_of(values.begin(), values.end(), [](auto value) { return value != 0; });
        };
        if (!any(scores) && !any(bad)) return true;
        if (!fetchAnimal(rt::upper(dams.text("IDNOMMER")))) return true;
        // A reference to the shared buffer, not a copy: nothing in the rest of this callback may
        // load another animal, or the rejection check and the final put would work on the wrong
        // one.
        dict::ZTC10Record& animal = dict::C10();
        // The column holds two characters per trait, so a bad value at t = 3 is characters 6 and
        // 7. It is listed and the dam's other scores are still converted.
        for (std::size_t t = 0; t < 10; ++t)
            if (bad[t])
                summary.listed(dams.label(), record, "EIENSKAPPE", column.substr(2 * t, 2),
                               legacy::say("score 0", "punt 0"));
        bool scored = false;
        for (std::size_t t = 0; t < 10; ++t) {
            if (scores[t] == 0) continue;
            scored = true;
            // Looked up again for every score. The first score may add the classification, and the
            // next ones then find it by animal number, so ten scores share one record. A
            // classification the animal already had is used in the same way.
            std::uint32_t number = 0;
            classifications.ClearBuffer();
            dict::C40().ANIMALNUMBER = animal.ANIMALNUMBER;
            if (classifications.SetOrderFromBuffer(byAnimal) == 0 && classifications.TryNext() == 0 &&
                dict::C40().ANIMALNUMBER == animal.ANIMALNUMBER)
                number = dict::C40().CLASSIFICATIONNUMBER;
            if (number == 0) {
                classifications.ClearBuffer();
                number = ++highest;
                dict::C40().CLASSIFICATIONNUMBER = number;
                dict::C40().ANIMALNUMBER = animal.ANIMALNUMBER;
                dict::C40().CLASSIFICATIONDATE = static_cast<std::int32_t>(rt::today());
                dict::C40().CLASSIFIEDBY = "Tarnvee/Tarnholt";
                if (legacy::directAdd(classifications)) return failed("Unable to Add ZtC40.TPS: ", classifications);
                ++added;
            }
            dict::Access::ZTC41().ClearBuffer();
            dict::C41().CLASSIFICATIONNUMBER = number;
            // Trait codes count from 1, the array from 0: a score of 4 at t = 2 is written as
            // trait 3, score 4.
            dict::C41().TRAITCODE = std::to_string(t + 1);
            dict::C41().SCORECODE = std::to_string(scores[t]);
            if (legacy::directAdd(dict::Access::ZTC41())) return failed("Unable to Add ZtC41.TPS: ", dict::Access::ZTC41());
        }
        // Only a dam with at least one usable score goes on to the note; one whose values were all
        // bad has been listed and ends here.
        if (!scored || animal.REJECTIONCODE.clipped().empty()) return true;
        dict::Access::ZTB17().ClearBuffer();
        dict::B17().BREEDCODE = animal.BREEDCODE.clipped();
        dict::B17().REJECTIONCODE = animal.REJECTIONCODE.clipped();
        // Reasons are kept per breed, so the same rejection code under another breed does not
        // match and no note is written.
        if (dict::Access::ZTB17().Fetch(reasonOfBreed) != 0) return true;
        dict::Access::ZTC13().ClearBuffer();
        dict::C13().ANIMALNUMBER = animal.ANIMALNUMBER;
        dict::C13().NOTEDATE = static_cast<std::int32_t>(rt::today());
        dict::C13().REMARKS = dict::B17().REJECTIONREASON.clipped();
        if (legacy::directAdd(dict::Access::ZTC13())) return failed("Unable to Add ZtC13.TPS: ", dict::Access::ZTC13());
        // Marks the animal as having notes. The buffer still holds the whole record fetched above,
        // so the put changes nothing but this field.
        animal.ISNOTES = "1";
        if (legacy::directPut(dict::Access::ZTC10())) ++unwritten;
        return true;
    });
    summary.step(legacy::say("Classifications: ", "Klassifikasies: ") + std::to_string(added));
    return going;
}

// Lowers the type-of-cycle and conceived-by codes in the given range by one. Nothing marks a
// record as done, so a second run would lower codes again; it must run once, after the steps that
// store these codes as the source has them.
bool TarnHoltConversion::renumberCodes() {
    struct Walk {
        dict::FileAccessClass* file;
        const char* key;    // the code's own key: the code alone
        const char* field;  // the code
        // Writes the code into the file's shared record buffer. A plain function pointer suffices
        // because those buffers are reached through global accessors and the lambdas capture
        // nothing.
        void (*setCode)(int);
    };
    // Renumbers all the given files in one transaction, so a failure in any of them undoes the
    // others too.
    const auto renumberAll = [&](std::vector<Walk> walks, const char* what) {
        std::vector<storage::KeyedFile*> enlisted;
        // Opening comes before the transaction, so a file that will not open returns here with
        // nothing to roll back.
        for (const Walk& w : walks) {
            if (w.file->UseFile()) return failed(std::string("Unable to Update ") + what + ": ", *w.file);
            enlisted.push_back(w.file->File());
        }
        if (const int rc = storage::logout(std::chrono::seconds(1), enlisted)) {
            stop = std::string("Unable to Update ") + what + ": " + std::string(storage::errorText(rc));
            return false;
        }
        // Each code's records are rewritten in one statement over its key's
        // range. Codes go from the lowest up, one lower each: the records a
        // code is given have all left it already.
        for (const Walk& w : walks) {
            // The upward order matters: with 7 and 8 both in the range, doing 8 first would put
            // its records among the 7s, and the next pass would take them on to 6 as well.
            for (int code = kFirstRenumbered; code <= kLastRenumbered; ++code) {
                w.file->ClearBuffer();
                w.setCode(code);
                // Copied, because the same buffer is given the new code on the next line. The copy
                // says which records to change, the buffer what to write into them.
                const std::vector<unsigned char> range(w.file->Buffer(), w.file->Buffer() + w.file->RecordLength());
                w.setCode(renumbered(code));
                long changed = 0;
                if (w.file->File()->assign(shared::keyIndex(w.key), range.data(), 1, nullptr,
                                           {shared::fieldIndex(w.field)}, w.file->Buffer(), changed)) {
                    // The error text is taken before the rollback, so that the rollback cannot
                    // disturb it.
                    const std::string error = legacy::lastErrorText(*w.file);
                    storage::rollback();
                    stop = std::string("Unable to Update ") + what + ": " + error;
                    return false;
                }
            }
        }
        if (const int rc = storage::commit()) {
            storage::rollback();
            stop = std::string("Unable to Update ") + what + ": " + std::string(storage::errorText(rc));
            return false;
        }
        return true;
    };
    const Walk services = {&dict::Access::ZTA10(), "A10:TYPEOFCYCLEKEY", "A10:TYPEOFCYCLE",
                           [](int code) { dict::A10().TYPEOFCYCLE = static_cast<std::uint16_t>(code); }};
    const Walk calvings = {&dict::Access::ZTC15(), "C15:CONCEIVEDBYKEY", "C15:CONCEIVEDBY",
                           [](int code) { dict::C15().CONCEIVEDBY = static_cast<std::uint16_t>(code); }};
    const Walk animals = {&dict::Access::ZTC10(), "C10:CONCEIVEDBYKEY", "C10:CONCEIVEDBY",
                          [](int code) { dict::C10().CONCEIVEDBY = static_cast<std::uint16_t>(code); }};
    // Services are committed on their own and stay renumbered if the second group fails. Calvings
    // and animals hold the same kind of code, so they change together or not at all. The second
    // group is not started when the first fails.
    return renumberAll({services}, "ZTA10.TPS") && renumberAll({calvings, animals}, "ZTC15.TPS");
}

}  // namespace legconv
