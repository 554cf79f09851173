// Steps 1 and 2 of the Tarn Holt conversion: herds, then animals with their
// sires, breeds, birth groups, departures and phase weighings, then the birth
// groups' names and dates. Codes are upper-cased as the animal codes are, so
// a sire or dam named in lower case is found and created under one code.
// New animals are numbered from the highest number in the file, read once:
// nothing else writes the staged set while the conversion runs.
#include <algorithm>
#include <cstring>

#include "dictionary/Vlk01Access.h"
#include "legacy/common/DirectWrite.h"
#include "legacy/common/ProgramMain.h"
#include "legacy/legconv/ConversionSteps.h"
#include "legacy/legconv/TarnHoltConversion.h"
#include "legacy/legconv/TarnHoltSources.h"
#include "legacy/legconv/TarnHoltValues.h"
#include "platform/runtime/Text.h"
#include "shared/StraightWrite.h"

namespace legconv {
namespace {

// Gives the starting point for new animal numbers: on an empty file it returns 0, so the first
// animal added becomes 1.
std::uint32_t highestAnimalNumber() {
    dict::FileAccessClass& animals = dict::Access::ZTC10();
    if (animals.UseFile()) return 0;
    storage::KeyedFile& file = *animals.File();
    file.set(shared::keyIndex("C10:ANIMALNUMBERKEY"));
    std::uint32_t highest = 0;
    // Stepping back from a freshly set order reads the last entry of the number key, the highest.
    // The value is copied from the raw record at the offset of the first declared field, so the
    // animal number has to remain the first field in the declaration.
    if (file.previous() == storage::NoError)
        std::memcpy(&highest, file.record() + dict::Access::ZTC10().Declaration().fields[0].offset, sizeof highest);
    return highest;
}

// On success the animal's whole record is in the C10 buffer, ready to be edited. An empty code is
// not caught here; the caller has already found the code in codes_.
bool fetchAnimalByCode(const std::string& code) {
    static const int byCode = shared::keyIndex("C10:ANIMALCODEKEY");
    dict::Access::ZTC10().ClearBuffer();
    dict::C10().ANIMALCODE = code;
    return dict::Access::ZTC10().Fetch(byCode) == 0;
}

}  // namespace

// Always returns false, so a caller can record the reason and leave in one statement. Inside an
// eachSourceRecord callback that false ends the loop and is passed up as the result of the step.
bool TarnHoltConversion::failed(std::string what, dict::FileAccessClass& file) {
    stop = std::move(what) + legacy::lastErrorText(file);
    return false;
}

// An unreadable date does not stop the conversion: it is listed with its row, column and original
// text, and the row is converted with the day that tarnHoltDate gave.
std::int32_t TarnHoltConversion::dateOf(legacy::SourceTable& table, std::uint32_t record, const char* column) {
    bool bad = false;
    const std::string text = table.text(column);
    const std::int32_t day = tarnHoltDate(text, &bad);
    if (bad) summary.listed(table.label(), record, column, text, "0");
    return day;
}

// Writes one record per phase for the animal now in the C10 buffer, so the caller must not have
// cleared or reloaded that buffer. With missingOnly set, phases already on file are skipped before
// any date is read, so a bad date in them is not listed.
void TarnHoltConversion::addPhaseWeighings(legacy::SourceTable& table, std::uint32_t record, bool missingOnly) {
    static const int phaseOfAnimal = shared::keyIndex("P10:ANIMALNUMBERKEY");
    const dict::ZTC10Record& animal = dict::C10();
    dict::FileAccessClass& phases = dict::Access::ZTP10();
    dict::ZTP10Record& phase = dict::P10();
    for (const PhaseColumns& p : phaseColumns) {
        // A mass of 0 means the phase was not weighed, and a record without an animal number would
        // belong to nobody.
        if (table.number(p.mass) == 0 || animal.ANIMALNUMBER == 0) continue;
        phases.ClearBuffer();
        phase.ANIMALNUMBER = animal.ANIMALNUMBER;
        phase.PHASENUMBER = p.number;
        if (missingOnly && phases.TryFetch(phaseOfAnimal) == 0) continue;
        phases.ClearBuffer();
        phase.ANIMALNUMBER = animal.ANIMALNUMBER;
        phase.PHASENUMBER = p.number;
        phase.SIRENUMBER = animal.SIRENUMBER;
        phase.RECORDDATE = dateOf(table, record, p.date);
        phase.MASS = static_cast<std::uint16_t>(table.number(p.mass));
        // The animal's age in days at weighing: born on day 80000 and weighed on day 80205 gives
        // 205.
        phase.MASSDAYS = static_cast<std::uint16_t>(phase.RECORDDATE - animal.DATEOFBIRTH);
        phase.OFFICIALINDEX = static_cast<std::uint16_t>(table.number(p.index));
        phase.GROUPCODE = animal.GROUPCODE.clipped();
        // The source is read for a dam's mass in this phase only; in the others the field stays as
        // the cleared buffer left it.
        if (p.number == 2) phase.DAMMASS = static_cast<std::uint16_t>(table.number("SPNMMASSA"));
        legacy::directAdd(phases);  // a second weighing of one phase is refused by its key
    }
}

// Numbers the herds in source order and adds each under that number. herdCode keeps the last one,
// and convertAnimal gives it to every animal, so this step has to come first.
bool TarnHoltConversion::convertHerds() {
    legacy::SourceTable& cona = *sources[CONA11];
    dict::FileAccessClass& herdFile = dict::Access::ZTH10();
    dict::ZTH10Record& herd = dict::H10();
    herds = 0;
    std::uint32_t done = 0;
    const bool going = eachSourceRecord(cona, recordsIn(cona), progress, done, [&](std::uint32_t) {
        herdFile.ClearBuffer();
        // The count itself becomes the code: the first herd is 1, the second 2. herds starts again
        // from 0 on each call.
        herdCode = std::to_string(++herds);
        herd.HERDCODE = herdCode;
        herd.BREEDERNUMBER = cona.text("LIDNOMMER");
        herd.HERDPREFIX = cona.text("VOORVOEG");
        herd.HERDDESIGNATIONMARK = cona.text("KUDDEKENM").substr(0, 4);
        if (legacy::directAdd(herdFile)) return failed("Unable to Append ZTH10.TPS: ", herdFile);
        return true;
    });
    if (herds > 1)
        summary.warn(legacy::say("The herd table holds ", "Die kuddetabel bevat ") + std::to_string(herds) +
                     legacy::say(" herds: every animal got the last herd's code ",
                                 " kuddes: elke dier het die laaste kudde se kode gekry: ") +
                     herdCode);
    summary.step(legacy::say("Herds: ", "Kuddes: ") + std::to_string(herds));
    // Only a source read as a dBase file has diagnostics to list, hence the test.
    if (cona.file().Dbase()) summary.listed(cona.label(), cona.file().Dbase()->diagnostics());
    return going;
}

// Converts one source row: the animal, then its breed, birth group, weighings and departure. The
// C10 buffer holds the animal throughout, so no other animal may be loaded before the end. A sire
// not yet on file is therefore only given a number here, which newSire hands to convertAnimals to
// add afterwards.
bool TarnHoltConversion::convertAnimal(legacy::SourceTable& conb, std::uint32_t record, std::uint32_t& newSire) {
    dict::ZTC10Record& animal = dict::C10();
    dict::FileAccessClass& animals = dict::Access::ZTC10();
    const std::string code = rt::upper(conb.text("IDNOMMER"));
    const std::string sireCode = rt::upper(conb.text("VAARID"));
    const bool leftHerd = leftHerdCodes.count(codeOf(conb.number("UITKUDDE"))) > 0;

    dict::Access::ZTB10().ClearBuffer();
    dict::Access::ZTG10().ClearBuffer();
    dict::Access::ZTP10().ClearBuffer();
    // Looked up before the animal's own code joins codes_; 0 means the sire is not on file.
    const std::uint32_t sireNumber = codes_.find(sireCode);

    // A code that is not on file is not looked for: most animals are new.
    const bool known = codes_.find(code) != 0 && fetchAnimalByCode(code);
    // A known animal keeps its number and those fields that are not set below. This also covers a
    // sire first created from another animal's row: when his own row comes, it fills in his record
    // instead of making a second one.
    if (!known) {
        animals.ClearBuffer();
        animal.ANIMALNUMBER = ++highestAnimal_;
        animal.ANIMALCODE = code;
    }
    // An animal that left the herd has the split and history forms of its code blanked, also when
    // it was on file with them.
    if (leftHerd) {
        animal.BREEDINGSTATUS = 9;
        animal.ANIMALCODETEXT = "";
        animal.ANIMALCODENUMBER = 0;
        animal.HISTORYANIMALCODE = "";
    } else {
        const CodeParts parts = splitAnimalCode(animal.ANIMALCODE.clipped());
        animal.ANIMALCODETEXT = parts.text;
        animal.ANIMALCODENUMBER = parts.number;
        animal.HISTORYANIMALCODE = animal.ANIMALCODE.clipped();
        animal.BREEDINGSTATUS = 0;
    }
    animal.NAME = conb.text("NAAM");
    animal.DATEOFBIRTH = dateOf(conb, record, "GEBDATUM");
    const std::string breed = codeOf(conb.number("RAS"));
    animal.BREEDCODE = breed;
    // A row without a breed does not disturb lastBreed, which steps 11 and 12 later use for codes
    // that carry no breed of their own.
    if (conb.number("RAS") != 0) lastBreed = breed;
    const SexAndClass sex = sexAndClass(static_cast<int>(conb.number("GESLAG")));
    animal.SEX = sex.sex;
    // Without a class for this sex the field is left alone: blank for a new animal, unchanged for
    // a known one.
    if (const auto& cls = leftHerd ? sex.leftHerdClass : sex.inHerdClass) animal.ANIMALCLASS = *cls;
    if (sex.bull) ++bulls;
    animal.HERDCODE = herdCode;
    std::uint32_t announcedSire = 0;
    if (sireNumber != 0) {
        animal.SIRENUMBER = sireNumber;
    } else if (!sireCode.empty()) {
        // The number the sire will get when convertAnimals adds him. With 100 as the highest so
        // far, a new animal takes 101 and its sire 102; for an animal already on file the sire
        // takes 101.
        announcedSire = highestAnimal_ + 1;
        animal.SIRENUMBER = announcedSire;
    }
    animal.DAMCODE = rt::upper(conb.text("MOERID"));
    animal.BIRTHMASS = static_cast<std::uint16_t>(conb.number("GEBKMASSA"));
    animal.BIRTHDAMMASS = static_cast<std::uint32_t>(conb.number("GEBMMASSA"));
    animal.DAMLINEMARK = conb.text("BLOEDLYN");
    animal.HERDDESIGNATIONMARK = conb.text("HDM");
    animal.YEARLETTER = codeOf(conb.number("YEARLETTER"));
    animal.GROUPCODE = codeOf(conb.number("GEBGROEP"));
    animal.SEQUENCENUMBER = static_cast<std::uint16_t>(conb.number("SEQNUMBER"));
    animal.CALFBOOKNUMBER = conb.text("KALFBOEKNO");
    // Stored with the source's numbering; renumberCodes shifts it later.
    animal.CONCEIVEDBY = static_cast<std::uint16_t>(conb.number("BEKOMSTS"));
    // A source without a rejection code does not erase one already on file.
    if (conb.number("KEURKODE") > 0) animal.REJECTIONCODE = codeOf(conb.number("KEURKODE"));
    if (takesPartInPerformanceTesting(conb.text("PTS"))) animal.ISPERFORMANCETESTING = "1";
    if (known ? legacy::directPut(animals) : legacy::directAdd(animals))
        return failed(known ? "Unable to Edit ZtC10 ... " : "Unable to Add ZtC10 ... ", animals);
    // Entered only after the add succeeded, so that codes_ never promises a number that is not on
    // file.
    if (!known) codes_.add(code, animal.ANIMALNUMBER);

    // A breed or group is looked for (and added when missing) once: its
    // code, as its key compares it, is kept from then on.
    static const int breedByCode = shared::keyIndex("B10:BREEDCODEKEY");
    dict::Access::ZTB10().ClearBuffer();
    dict::B10().BREEDCODE = breed;
    // The insert comes first and short-circuits the lookup for a code met before. The code is read
    // back from the field so that it has the form the field can hold.
    if (breedsOnFile_.insert(rt::upper(dict::B10().BREEDCODE.clippedView())).second &&
        dict::Access::ZTB10().Fetch(breedByCode) != 0) {
        dict::Access::ZTB10().ClearBuffer();
        dict::B10().BREEDCODE = breed;
        // Only the code is written now; step 5 finds the breed later and fills in its description.
        if (legacy::directAdd(dict::Access::ZTB10())) return failed("Unable to Add ZtB10 ...", dict::Access::ZTB10());
    }
    static const int groupByCode = shared::keyIndex("G10:GROUPCODEKEY");
    dict::Access::ZTG10().ClearBuffer();
    dict::G10().GROUPCODE = animal.GROUPCODE;
    if (groupsOnFile_.insert(rt::upper(dict::G10().GROUPCODE.clippedView())).second &&
        dict::Access::ZTG10().Fetch(groupByCode) != 0) {
        dict::Access::ZTG10().ClearBuffer();
        dict::G10().GROUPCODE = animal.GROUPCODE;
        if (legacy::directAdd(dict::Access::ZTG10())) return failed("Unable to Add ZtG10 ...", dict::Access::ZTG10());
    }

    addPhaseWeighings(conb, record, false);
    // Handed over only here, so after a failure above the caller still sees the 0 it passed in.
    newSire = announcedSire;

    // Being out of the herd is not enough: the sex code must also be one that gets a departure
    // record. Date, price and remarks come later, from convertEvents.
    if (leftHerd && sex.departedWhenLeft) {
        dict::Access::ZTC90().ClearBuffer();
        dict::C90().ANIMALNUMBER = animal.ANIMALNUMBER;
        dict::C90().LEFTHERDCODE = codeOf(conb.number("UITKUDDE"));
        dict::C90().ANIMALCODE = animal.ANIMALCODE;
        legacy::directAdd(dict::Access::ZTC90());
    }
    return true;
}

// Makes two passes: the animals with their new sires, then the birth groups, whose codes the first
// pass has mostly added already without names or dates.
bool TarnHoltConversion::convertAnimals() {
    legacy::SourceTable& conb = *sources[CONB11];
    legacy::SourceTable& groups = *sources[CONK1113];
    bulls = 0;
    highestAnimal_ = highestAnimalNumber();
    // Both sets hold codes already checked against the file, so they must start empty for each
    // run.
    breedsOnFile_.clear();
    groupsOnFile_.clear();
    if (const int rc = codes_.load()) {
        stop = "Transaction Error - " + std::string(storage::errorText(rc));
        return false;
    }
    // Both passes share one progress count, and the group rows are allowed for as half as many
    // again: 1000 animals give a total of 1500.
    const std::uint32_t total = recordsIn(conb) * 3 / 2;
    std::uint32_t done = 0;
    bool going = eachSourceRecord(conb, total, progress, done, [&](std::uint32_t record) {
        // A row without a code or a birth date is not converted, and its sire is not created
        // either.
        if (conb.text("IDNOMMER").empty() || conb.text("GEBDATUM").empty()) return true;
        // A sire on file already stays as he is; one not on file yet is added
        // under the number the animal was given for him.
        std::uint32_t sireNumber = 0;
        if (!convertAnimal(conb, record, sireNumber)) return false;
        if (sireNumber != 0) {
            // The sire goes in through the same buffer the animal used, which is possible only now
            // that convertAnimal has finished with it.
            dict::Access::ZTC10().ClearBuffer();
            dict::C10().ANIMALNUMBER = sireNumber;
            dict::C10().ANIMALCODE = rt::upper(conb.text("VAARID"));
            dict::C10().SEX = 2;
            dict::C10().ANIMALCLASS = 1011;
            dict::C10().BREEDINGSTATUS = 9;
            // A sire whose code the animal itself took refuses the add.
            if (legacy::directAdd(dict::Access::ZTC10()) == storage::NoError) {
                // Raised once the sire is on file, so that the next new animal is numbered after
                // him. With his code in codes_, his other offspring find him and do not announce
                // him again.
                highestAnimal_ = std::max(highestAnimal_, sireNumber);
                codes_.add(dict::C10().ANIMALCODE.clippedView(), sireNumber);
            }
        }
        return true;
    });
    if (conb.file().Dbase()) summary.listed(conb.label(), conb.file().Dbase()->diagnostics());
    if (!going) return false;

    static const int groupByCode = shared::keyIndex("G10:GROUPCODEKEY");
    going = eachSourceRecord(groups, total, progress, done, [&](std::uint32_t record) {
        dict::FileAccessClass& groupFile = dict::Access::ZTG10();
        const std::string code = codeOf(groups.number("KODENOMMER"));
        groupFile.ClearBuffer();
        dict::G10().GROUPCODE = code;
        // Decides between put and add further down. A group found keeps its other fields, while a
        // group no animal belongs to is added from blank.
        const bool known = groupFile.Fetch(groupByCode) == 0;
        if (!known) {
            groupFile.ClearBuffer();
            dict::G10().GROUPCODE = code;
        }
        dict::G10().GROUPDESCRIPTION = groups.text("BESKRYWING").substr(0, 40);
        dict::G10().STARTINGDATE = dateOf(groups, record, "BEGDATUM");
        dict::G10().ENDINGDATE = dateOf(groups, record, "ENDDATUM");
        // The result of either write is not looked at, so a refused group does not end the pass.
        if (known)
            legacy::directPut(groupFile);
        else
            legacy::directAdd(groupFile);
        return true;
    });
    if (groups.file().Dbase()) summary.listed(groups.label(), groups.file().Dbase()->diagnostics());
    // The first figure is every animal on file, created sires and earlier records included; the
    // bulls are counted from the source rows only.
    summary.step(legacy::say("Animals: ", "Diere: ") + std::to_string(dict::Access::ZTC10().Records()) +
                 legacy::say(", of which bulls: ", ", waarvan bulle: ") + std::to_string(bulls));
    return going;
}

}  // namespace legconv
