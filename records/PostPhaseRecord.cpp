// PostPhaseRecord. The dam-age correction is the shared one (the dam's age at
// the calf's birth, the first band holding it), the same as the weighings'
// re-posting uses, so the phase record and the weighing list never disagree.
// A record whose dam or band cannot be found keeps what it held.
#include <cstring>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01Access.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "records/PhaseRecord.h"
#include "shared/CorrectedMass.h"
#include "shared/DamAgeCorrection.h"
#include "shared/FileListWindow.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"

namespace vlk05 {

PhaseList readPhaseList() {
    PhaseList phases;
    dict::FileAccessClass& file = dict::Access::ZKS40();
    if (file.Open() != 0) return phases;
    static const int byNumber = shared::keyIndex("CS40:PHASENUMBERKEY");
    file.ClearBuffer();
    if (file.SetOrder(byNumber) == 0) {
        const dict::ZKS40Record& phase = dict::CS40();
        while (file.TryNext() == 0)
            phases.push_back(
                {phase.PHASENUMBER, phase.YOUNGESTDAYSAGE, phase.OLDESTDAYSAGE, phase.MEASUREDAYS});
    }
    file.Close();
    return phases;
}

const Phase* phaseOfAge(const PhaseList& phases, std::int64_t ageDays) {
    for (const Phase& phase : phases)
        if (phase.youngest <= ageDays && ageDays <= phase.oldest) return &phase;
    return nullptr;
}

namespace {

bool failedWith(int code) {
    storage::rollback();
    shared::transactionErrorAborting(code);
    return false;
}

bool failed(dict::FileAccessClass& file) {
    return failedWith(file.GetError());
}

std::vector<int> fieldIndexes(std::initializer_list<const char*> labels) {
    std::vector<int> indexes;
    for (const char* label : labels) indexes.push_back(shared::fieldIndex(label));
    return indexes;
}

}  // namespace

bool PostPhaseRecord(const PhaseWeighing& weighing, const PhaseList& phases) {
    const Phase* phase = phaseOfAge(phases, weighing.ageDays);
    if (!phase) return true;

    const dict::ZTC10Record& animal = dict::C10();
    dict::FileAccessClass& records = dict::Access::ZTP10();
    static const int byAnimal = shared::keyIndex("P10:ANIMALNUMBERKEY");
    // The fields a posting sets or, where it has nothing to set, keeps.
    static const std::vector<int> posted =
        fieldIndexes({"P10:RECORDDATE", "P10:MASS", "P10:MASSDAYS", "P10:DAMMASS", "P10:REARSTATUS",
                      "P10:FEEDSTATUS", "P10:UNRELIABLE", "P10:DAMNUMBER", "P10:BREEDCODE",
                      "P10:CORRECTIONFACTOR", "P10:MONTHAGE", "P10:CORRECTEDMASS", "P10:CORRECTEDADA"});
    records.ClearBuffer();
    dict::P10().ANIMALNUMBER = animal.ANIMALNUMBER;
    dict::P10().PHASENUMBER = phase->number;
    // The record on file is read and rewritten those fields alone (the whole
    // record read and written was half of the posting); an animal with no
    // record of the phase gets one, and one with several the first of them,
    // through the buffer as before.
    dict::ZTP10Record onFile;
    int found = 0;
    const int read = records.UseFile() != 0
                         ? records.GetError()
                         : records.File()->scan(byAnimal, records.Buffer(), 2, nullptr, posted,
                                                [&](const unsigned char* image) {
                                                    if (found++ == 0)
                                                        std::memcpy(&onFile, image, sizeof onFile);
                                                });
    const bool alone = read == 0 && found == 1;
    const dict::ZTP10Record asRead = onFile;
    dict::ZTP10Record& record = alone ? onFile : dict::P10();
    if (!alone && records.TryFetch(byAnimal) != 0) {
        records.ClearBuffer();
        record.ANIMALNUMBER = animal.ANIMALNUMBER;
        record.SIRENUMBER = animal.SIRENUMBER;
        record.PHASENUMBER = phase->number;
        record.SEX = animal.SEX;
        if (records.TryInsert() != 0) return failed(records);
    }

    record.RECORDDATE = weighing.date;
    record.MASS = weighing.mass;
    record.MASSDAYS = static_cast<std::uint16_t>(weighing.ageDays);
    if (weighing.damRule == PhaseWeighing::DamRule::GivenWhenNotZero && weighing.damMass != 0)
        record.DAMMASS = weighing.damMass;
    record.REARSTATUS = weighing.rear;
    record.FEEDSTATUS = weighing.feed;
    record.UNRELIABLE = weighing.unreliable;

    // Only the four fields of the dam the record takes are read, in one
    // statement that leaves every buffer alone: her whole record (a hundred
    // fields, part of them on overflow pages) cost a group weighing's save
    // more than the rest of the posting.
    struct Dam {
        std::uint32_t ANIMALNUMBER = 0;
        std::int32_t DATEOFBIRTH = 0;
        std::string BREEDCODE;
        std::uint16_t LASTMASS = 0;
    } dam;
    bool damFound = false;
    if (!animal.DAMCODE.blank() && dict::Access::ZTC10().UseFile() == 0) {
        static const int byCode = shared::keyIndex("C10:ANIMALCODEKEY");
        static const std::vector<int> damFields =
            fieldIndexes({"C10:ANIMALNUMBER", "C10:DATEOFBIRTH", "C10:BREEDCODE", "C10:LASTMASS"});
        dict::ZTC10Record range = animal;
        range.ANIMALCODE = animal.DAMCODE;
        dict::Access::ZTC10().File()->scan(
            byCode, reinterpret_cast<const unsigned char*>(&range), 1, nullptr, damFields,
            [&](const unsigned char* image) {
                if (damFound) return;  // a unique key: one at most
                damFound = true;
                dict::ZTC10Record found;
                std::memcpy(&found, image, sizeof found);
                dam = {found.ANIMALNUMBER, found.DATEOFBIRTH, found.BREEDCODE.clipped(), found.LASTMASS};
            });
    }
    // A save that re-posts the calf's weighings next asks for the same dam.
    if (!animal.DAMCODE.blank())
        shared::holdDam(animal.DAMCODE.clipped(), damFound, dam.DATEOFBIRTH, dam.BREEDCODE);
    if (damFound && dam.DATEOFBIRTH != 0) {
        record.DAMNUMBER = dam.ANIMALNUMBER;
        record.BREEDCODE = dam.BREEDCODE;
        if (weighing.damRule == PhaseWeighing::DamRule::WhenDamKnown)
            record.DAMMASS = weighing.damMassGiven ? weighing.damMass : dam.LASTMASS;
        if (const auto months = shared::damAgeInMonths(animal.DATEOFBIRTH, dam.DATEOFBIRTH)) {
            const shared::DamAgeCorrection band = shared::damAgeBand(dam.BREEDCODE, animal.SEX, *months);
            if (band.band != 0) {
                record.CORRECTIONFACTOR = band.factor;
                record.MONTHAGE = band.band;
            }
        }
    }

    const std::uint16_t corrected =
        shared::correctedMass(rt::Decimal(record.MASS), rt::Decimal(animal.BIRTHMASS), weighing.ageDays,
                              phase->measureDays, rt::Decimal(record.CORRECTIONFACTOR));
    record.CORRECTEDMASS = corrected;
    record.CORRECTEDADA = shared::correctedAda(corrected, static_cast<std::int64_t>(record.RECORDDATE) -
                                                              static_cast<std::int64_t>(animal.DATEOFBIRTH));
    if (!alone) return records.TryUpdate() == 0 || failed(records);
    // Only the fields that changed: setting a field of a key, even to what it
    // holds, rewrites the key's entry.
    record.ANIMALNUMBER = animal.ANIMALNUMBER;
    record.PHASENUMBER = phase->number;
    const auto* image = reinterpret_cast<const unsigned char*>(&record);
    const auto* before = reinterpret_cast<const unsigned char*>(&asRead);
    std::vector<int> changed;
    for (int field : posted) {
        const auto& declared = records.Declaration().fields[static_cast<std::size_t>(field)];
        if (std::memcmp(image + declared.offset, before + declared.offset, declared.size) != 0)
            changed.push_back(field);
    }
    long written = 0;
    if (const int rc = records.File()->assign(byAnimal, image, 2, nullptr, changed, image, written))
        return failedWith(rc);
    return true;
}

}  // namespace vlk05
