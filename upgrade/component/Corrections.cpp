// The old-set corrections; see Corrections.h.
#include "upgrade/component/Corrections.h"

#include <chrono>
#include <cstdio>
#include <vector>

#include "dictionary/Vlk01.h"
#include "platform/runtime/Text.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "upgrade/component/Component.h"
#include "upgrade/component/UpgradeRecord.h"

namespace upgrade {

namespace {

// Cuts a longer value and pads a shorter one with blanks, so that the parts after it in a
// registration number keep their columns: "AB" at width 3 gives "AB ".
std::string text(std::string_view value, std::size_t width) {
    std::string t(value.substr(0, width));
    t.resize(width, ' ');
    return t;
}

int keyIndex(std::string_view label) {
    const auto key = dict::findKey(label);
    return key ? key->index : -1;
}

// Walks `file` in the order of `key` from its start, applying rule R to the
// code that `code` points at in the record buffer; 0 or the storage error.
template <class Record>
int renumberWalk(storage::KeyedFile& file, std::string_view key, std::uint16_t Record::*code) {
    // Rule R must reach a record only once: 3 becomes 2, and a second application would make it 1.
    // The walk follows the key on the code being changed; codes only go down, which in an
    // ascending key puts a changed record behind the walk.
    file.clearRecord();
    if (int rc = file.set(keyIndex(key))) return rc;
    auto& record = *reinterpret_cast<Record*>(file.record());
    while (file.next() == storage::NoError) {
        const std::uint16_t renumbered = renumberCode(record.*code);
        if (renumbered == record.*code) continue;
        record.*code = renumbered;
        if (int rc = file.put()) return rc;
    }
    // Running out of records ends the loop normally and counts as success. Any other error that
    // stopped next() goes back to the caller, which rolls back.
    return file.error() == storage::NoRecord ? storage::NoError : file.error();
}

}  // namespace

std::uint16_t renumberCode(std::uint16_t code) {
    // The subtraction yields an int, hence the cast. 5 becomes 4, while 1 and 6 come back as they
    // are.
    return code >= 2 && code <= 5 ? static_cast<std::uint16_t>(code - 1) : code;
}

// Class 1, official code "AB", sex 1, herd mark "XYZ", year "1998" and sequence number 27 give "AB
// FXYZ 980027".
bool buildRegistrationNumber(const RegistrationParts& p, std::string& number) {
    // Checked before anything is written, so `number` is untouched on false. A negative value is
    // refused too, and the range keeps the formatted digits within the small buffer below.
    if (p.sequenceNumber > 9999 || p.sequenceNumber < 0) return false;
    const std::string year = rt::clip(p.yearLetter);
    // A four-character year gives its last two characters, "1998" to "98"; anything else gives at
    // most its first two. This part is not padded, so a shorter year moves the sequence digits to
    // the left.
    const std::string yearPart = year.size() == 4 ? year.substr(2, 2) : year.substr(0, 2);
    char sequence[8] = "    ";
    if (p.sequenceNumber != 0) std::snprintf(sequence, sizeof sequence, "%04ld", p.sequenceNumber);
    // Classes 0 to 2 take the official breed code, 3 and above the grade code. A sex other than 1,
    // including 0, gives "M".
    number = text(p.registrationClass < 3 ? p.officialBreedCode : p.gradeBreedCode, 3) + (p.sex == 1 ? "F" : "M") +
             text(p.herdMark, 4) + yearPart + sequence;
    if (number.size() > 15) number.resize(15);
    return true;
}

bool runCorrections(const std::filesystem::path& folder, std::string& reason) {
    storage::KeyedFile* a10 = dict::access(dict::file::ZTA10).File();
    storage::KeyedFile* c15 = dict::access(dict::file::ZTC15).File();
    storage::KeyedFile* c10 = dict::access(dict::file::ZTC10).File();
    storage::KeyedFile* b10 = dict::access(dict::file::ZTB10).File();
    if (!a10 || !c15 || !c10 || !b10 || !a10->isOpen() || !c15->isOpen() || !c10->isOpen() || !b10->isOpen()) {
        reason = say("The files of the corrections are not open.", "Die lêers van die regstellings is nie oop nie.");
        return false;
    }
    UpgradeTable state(folder, UpgradeTable::State), log(folder, UpgradeTable::Log);
    // Each step runs only while the earlier ones returned 0, so `opened` ends as the first error.
    // Both tables must be open before logout, which takes their files into the transaction.
    int opened = createUpgradeRecord(folder);
    if (!opened) opened = state.open();
    if (!opened) opened = log.open();
    if (int rc = opened) {
        reason = "Upg.tps: " + std::string(storage::errorText(rc));
        return false;
    }
    // ZtB10 is left out because it is only read here. The state and log tables are in, so the
    // "done" mark and the listed lines stand or fall with the changed records.
    storage::KeyedFile* const files[] = {a10, c15, c10, &state.file(), &log.file()};
    if (int rc = storage::logout(std::chrono::seconds(1), files)) {
        reason = say("Transaction Error - ", "Transaksiefout - ") + std::string(storage::errorText(rc));
        return false;
    }
    // For use between logout and commit only. The error code arrives by value before the rollback,
    // so the reason still names the original failure.
    const auto failed = [&](int rc, std::string_view what) {
        storage::rollback();
        reason = std::string(what) + ": " + std::string(storage::errorText(rc));
        return false;
    };

    if (int rc = renumberWalk(*a10, "A10:TYPEOFCYCLEKEY", &dict::ZTA10Record::TYPEOFCYCLE))
        return failed(rc, "ZtA10");
    if (int rc = renumberWalk(*c15, "C15:CONCEIVEDBYKEY", &dict::ZTC15Record::CONCEIVEDBY))
        return failed(rc, "ZtC15");
    if (int rc = renumberWalk(*c10, "C10:CONCEIVEDBYKEY", &dict::ZTC10Record::CONCEIVEDBY))
        return failed(rc, "ZtC10");

    // Registration numbers, in animal-number order.
    auto& animal = *reinterpret_cast<dict::ZTC10Record*>(c10->record());
    // Both references look straight into the files' record buffers: next() and get() change what
    // they show, and put() writes what was assigned through them.
    auto& breed = *reinterpret_cast<dict::ZTB10Record*>(b10->record());
    const int breedKey = keyIndex("B10:BREEDCODEKEY");
    c10->clearRecord();
    // This key holds neither number being rewritten, so a changed animal keeps its place in the
    // walk. The order also decides clashes: the animal met first gets the number, and a later one
    // with the same result is listed.
    if (int rc = c10->set(keyIndex("C10:ANIMALNUMBERKEY"))) return failed(rc, "ZtC10");
    std::vector<std::string> listed;
    while (c10->next() == storage::NoError) {
        b10->clearRecord();
        breed.BREEDCODE = animal.BREEDCODE.view();
        // A breed that cannot be read must not leave another breed's codes in the buffer; clearing
        // it makes the breed part three blanks.
        if (b10->get(breedKey)) b10->clearRecord();
        RegistrationParts parts;
        parts.officialBreedCode = breed.OFFICIALBREEDCODE.view();
        parts.gradeBreedCode = breed.GRADEBREEDCODE.view();
        parts.registrationClass = animal.REGCLASS;
        parts.sex = animal.SEX;
        parts.herdMark = animal.HERDDESIGNATIONMARK.view();
        parts.yearLetter = animal.YEARLETTER.view();
        parts.sequenceNumber = animal.SEQUENCENUMBER;
        const std::string animalText = "animal " + std::to_string(animal.ANIMALNUMBER) + " (" +
                                       rt::clip(animal.ANIMALCODE.view()) + ")";
        // Taken before the field is overwritten, because the listed lines below need the old
        // number.
        const std::string oldNumber = animal.REGISTRATIONNUMBER.clipped();
        std::string number;
        if (!buildRegistrationNumber(parts, number)) {
            listed.push_back(animalText + ": sequence number " + std::to_string(animal.SEQUENCENUMBER) +
                             " does not fit four digits; registration number " + oldNumber + " kept");
            continue;
        }
        // The whole record is copied so that a clash can undo the registration number and the MRID
        // number together.
        const dict::ZTC10Record before = animal;
        const std::string mrid = animal.MRIDNUMBER.clipped();
        const bool mridFree = mrid.empty() || mrid == "0";
        // Must come before the new number is assigned, since it reads the old one from the same
        // record. Only its first 12 characters are taken.
        if (mridFree)
            animal.MRIDNUMBER = std::string_view(animal.REGISTRATIONNUMBER.view()).substr(0, 12);
        animal.REGISTRATIONNUMBER = number;
        // Tested after both fields are set, so the check sees the record exactly as it would be
        // put. It runs against the file as it stands, where animals further on still have their
        // old numbers.
        if (c10->duplicate()) {
            animal = before;
            listed.push_back(animalText + ": new registration number " + rt::clip(number) +
                             " is another animal's; registration number " + oldNumber + " and MRID number kept");
            continue;
        }
        if (!mridFree && !oldNumber.empty())
            listed.push_back(animalText + ": MRID number " + mrid + " kept; old registration number " + oldNumber);
        if (int rc = c10->put()) return failed(rc, "ZtC10");
    }
    if (c10->error() != storage::NoRecord && c10->error() != storage::NoError) return failed(c10->error(), "ZtC10");

    // Lines are gathered during the walk and written after it. An animal adds at most one, since
    // the two refusals skip the rest of the loop, so the size of the list is the number of animals
    // in the closing line.
    for (const std::string& line : listed)
        if (int rc = log.addLine(line)) return failed(rc, "Upg.tps");
    if (int rc = log.addLine("corrections done: " + std::to_string(listed.size()) + " animals listed"))
        return failed(rc, "Upg.tps");
    // Set last, but committed with the rest: a failure in any earlier step rolls back before the
    // mark is made.
    if (int rc = state.setValue("corrections", kDone)) return failed(rc, "Upg.tps");
    if (int rc = storage::commit()) {
        reason = say("Transaction Error - ", "Transaksiefout - ") + std::string(storage::errorText(rc));
        return false;
    }
    return true;
}

}  // namespace upgrade
