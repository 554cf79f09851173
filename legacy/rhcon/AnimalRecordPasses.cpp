// The per-animal passes of the Ve3 conversion that follow the main pass:
// single weighings into mass records, matings into cycle records (with the
// cow's lactation at the mating), treatments into treatment records (with
// their date), and last the per-cow averages. A record whose animal is not
// in the register is counted and left out; these writes are not checked.
#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01Access.h"
#include "legacy/common/DirectWrite.h"
#include "legacy/common/PerDamAverages.h"
#include "legacy/common/ProgramMain.h"
#include "legacy/rhcon/Ve3Conversion.h"
#include "platform/runtime/Number.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/ReadPass.h"
#include "shared/FileListWindow.h"
#include "shared/StraightWrite.h"

namespace rhcon {

namespace {

// The animal of a code, in the animal buffer.
bool fetchAnimal(const std::string& code) {
    static const int byCode = shared::keyIndex("C10:ANIMALCODEKEY");
    if (code.empty()) return false;
    dict::Access::ZTC10().ClearBuffer();
    dict::C10().ANIMALCODE = code;
    return dict::Access::ZTC10().TryFetch(byCode) == 0;
}

void empty(int file) {
    dict::FileAccessClass& target = dict::access(file);
    if (target.UseFile() == 0) target.File()->eraseAll();
}

}  // namespace

void Ve3Conversion::weighings() {
    legacy::SourceTable& weeg = *sources[WEEG];
    empty(dict::file::ZTM10);
    storage::ReadPass pass;  // the animals are read outside the pass's transaction
    eachRecord(WEEG, Weighings, [&](std::uint32_t record) {
        ++counts[Weighings];
        pass.breathe();
        if (!fetchAnimal(weeg.text("IDNR"))) return;
        dict::Access::ZTM10().ClearBuffer();
        dict::M10().ANIMALNUMBER = dict::C10().ANIMALNUMBER;
        dict::M10().RECORDDATE = day(WEEG, record, "WEEGDATUM");
        dict::M10().MASS = static_cast<std::uint16_t>(whole(WEEG, record, "MASSA", 0xFFFF));
        legacy::directAdd(dict::Access::ZTM10());
    });
}

void Ve3Conversion::matings() {
    static const int sireByCode = shared::keyIndex("S10:SIRECODEKEY");
    legacy::SourceTable& dekk = *sources[DEKK];
    empty(dict::file::ZTA10);
    long withoutSire = 0;
    // The cows' numbers by code and their calvings' dates and lactations are
    // read once, in lean passes (this pass writes none of them, and a cow
    // has many matings). A cow's calvings are kept in the order of her
    // calvings' key: by lactation, equal ones in the order they were added.
    // The main pass's codes are the animal file's when it has ended. A file
    // that cannot be read leaves its matings out, as a fetch that fails does.
    legacy::AnimalCodes read;
    if (!animalsNumbered_) read.load();
    const legacy::AnimalCodes& cows = animalsNumbered_ ? codes_ : read;
    std::unordered_map<std::uint32_t, std::vector<std::pair<std::int32_t, std::uint16_t>>> calvingsOf;
    dict::FileAccessClass& calvings = dict::Access::ZTC15();
    if (calvings.UseFile() == 0)
        calvings.File()->scanInFileOrder(
            {shared::fieldIndex("C15:ANIMALNUMBER"), shared::fieldIndex("C15:CALVINGDATE"),
             shared::fieldIndex("C15:LACTNUMBER")},
            [&](const unsigned char* image, const std::string&) {
                dict::ZTC15Record calving;
                std::memcpy(&calving, image, sizeof calving);
                calvingsOf[calving.ANIMALNUMBER].emplace_back(calving.CALVINGDATE, calving.LACTNUMBER);
            });
    for (auto& [cow, list] : calvingsOf)
        std::stable_sort(list.begin(), list.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    const std::vector<std::pair<std::int32_t, std::uint16_t>> none;
    // Each sire's number, read once too.
    std::unordered_map<std::string, std::uint32_t> sires;
    // The sires are read outside this pass's transaction (it holds the cycle
    // file only): the read pass keeps their read locks instead of taking them at every read.
    storage::ReadPass pass;
    eachRecord(DEKK, Matings, [&](std::uint32_t record) {
        ++counts[Matings];
        pass.breathe();
        const std::uint32_t cow = cows.find(dekk.text("IDMOER"));
        if (cow == 0) return;
        const auto found = calvingsOf.find(cow);
        const auto& calvingsOfCow = found == calvingsOf.end() ? none : found->second;
        const std::int32_t when = day(DEKK, record, "DATUMIN");
        // Her lactation: that of her last calving on or before the mating.
        std::uint16_t lactation = 0;
        for (const auto& [date, number] : calvingsOfCow)
            if (date <= when) lactation = number;
        std::uint32_t sire = 0;
        const std::string sireCode = dekk.text("IDVAAR");
        if (!sireCode.empty()) {
            auto found = sires.find(sireCode);
            if (found == sires.end()) {
                dict::Access::ZTS10().ClearBuffer();
                dict::S10().SIRECODE = sireCode;
                const bool there = dict::Access::ZTS10().TryFetch(sireByCode) == 0;
                found = sires.emplace(sireCode, there ? dict::S10().SIRENUMBER : 0).first;
            }
            sire = found->second;
        }
        if (sire == 0) ++withoutSire;
        dict::Access::ZTA10().ClearBuffer();
        dict::ZTA10Record& a = dict::A10();
        a.ANIMALNUMBER = cow;
        a.LACTNUMBER = lactation;
        a.INSEMINATIONDATE = when;
        a.BREEDINGOUTDATE = day(DEKK, record, "DATUMUIT");
        a.SIRENUMBER = sire;
        a.TYPEOFCYCLE = 1;
        a.OBSERVERCODE = dekk.text("OPMERK").substr(0, 4);
        a.INSEMINATORCODE = dekk.text("INSEM");
        a.CYCLEDAYS = static_cast<std::uint16_t>(whole(DEKK, record, "GEDRA", 0xFFFF));
        a.DONATORNUMBER = wholeOfText(DEKK, record, "DONOR", 0xFFFFFFFF);
        a.CICRESULT = dekk.text("DRAGTIG");
        legacy::directAdd(dict::Access::ZTA10());
    });
    release(DEKK);
    if (withoutSire)
        summary.warn(legacy::say("Matings without a sire in the sire file: ",
                                 "Dekkings sonder 'n vaar in die vaarlêer: ") +
                     std::to_string(withoutSire));
}

void Ve3Conversion::treatments() {
    legacy::SourceTable& veea = *sources[VEEA];
    storage::ReadPass pass;  // the animals are read outside the pass's transaction
    eachRecord(VEEA, VeterinaryData, [&](std::uint32_t record) {
        ++counts[VeterinaryData];
        pass.breathe();
        if (!fetchAnimal(veea.text("IDNR"))) return;
        dict::Access::ZTV20().ClearBuffer();
        dict::ZTV20Record& t = dict::V20();
        t.ANIMALNUMBER = dict::C10().ANIMALNUMBER;
        t.VETERINARYDATE = day(VEEA, record, "DATUM");
        t.AILMENTCODE = veea.text("SIEKTE").substr(0, 3);
        t.TREATMENTCODE = veea.text("BEHAND").substr(0, 3);
        t.QTY = shortReal(VEEA, record, "DOSIS");
        t.COST = shortReal(VEEA, record, "KOSTE");
        legacy::directAdd(dict::Access::ZTV20());
    });
}

void Ve3Conversion::cowAverages() {
    legacy::perDamAverages();
}

}  // namespace rhcon
