// The BreedPlan birth file "BP" + breeder number in the data-set folder: an
// 'A' line (identity, parents, birth details) and a 'B' line (birth mass,
// rear status, eye codes) per tagged calf, written by the birth-notification
// set-up's Print pass.
//
// Guarantees: the file is named by the breeder number of the herd of the
// last calf written, only when that number can name a file of the data-set
// folder; a pass without lines writes no file. Numbers taken from text take
// its leading number (0 when there is none); a number too wide for its
// columns is written as overflow marks and counted in the message.
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "official/BirthNotification.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Number.h"
#include "shared/RecordFetch.h"

namespace vlk3b {

namespace {

// YYYYMMDD of a day number; blank for no date.
std::string schemeDate(std::int32_t date) { return date == 0 ? std::string() : rt::yyyymmdd(date); }

// Herd mark, year letter, sequence in plain digits and suffix run together.
std::string identity(const dict::ZTC10Record& animal) {
    return animal.HERDDESIGNATIONMARK.clipped() + animal.YEARLETTER.clipped() + std::to_string(animal.SEQUENCENUMBER) +
           animal.CODESUFFIX.clipped();
}

double asNumber(std::string_view text) { return rt::takenAsNumber<double>(text); }

}  // namespace

// The BreedPlan code of a breed, read into the breed buffer; blank when not on
// file. A file's calves have a few parents' breeds: each is read once.
std::string BreedPlanBirthFile::breedPlanCode(std::string_view breedCode) {
    const auto known = breeds_.find(breedCode);
    if (known != breeds_.end()) {
        dict::B10() = known->second;
    } else {
        dict::Access::ZTB10().ClearBuffer();
        dict::B10().BREEDCODE = breedCode;
        shared::fetchBy(dict::Access::ZTB10(), "B10:BREEDCODEKEY");
        breeds_.emplace(std::string(breedCode), dict::B10());
    }
    return dict::B10().BREEDPLANCODE.clipped();
}

void BreedPlanBirthFile::Write(std::string_view twinSex, std::int32_t /*exportDate*/) {
    const dict::ZTC10Record& calf = dict::C10();
    const dict::ZTC10Record& dam = dict::C10A();
    const dict::ZTC10Record& sire = dict::C10S();
    const dict::ZTC16Record& calfRecord = dict::C16();
    const dict::ZTC15Record& calving = dict::C15();
    const dict::ZTH10Record& herd = dict::H10();

    shared::ExportLine a;
    a.put(0, 1, "A");
    a.put(1, 7, dict::B10().BREEDABREVCODE.view());
    a.put(8, 7, herd.BREEDERNUMBER.view());
    a.put(15, 11, identity(calf));
    a.put(26, 1, calf.SEX == 1 ? "F" : "M");
    a.put(27, 8, schemeDate(calf.DATEOFBIRTH));
    a.put(35, 20, calf.PREFIX.view());
    a.put(55, 20, calf.NAME.view());
    a.put(75, 19, dam.ANIMALNUMBER == 0 && dam.ANIMALCODE.clipped().empty() ? std::string() : identity(dam));
    // The sire gets a star when he is of a Simmentaler or Simbra breed the dam is not of.
    const std::string damCode = breedPlanCode(dam.BREEDCODE.view());
    const std::string sireCode = breedPlanCode(sire.BREEDCODE.view());
    const bool star = (sireCode == "SI" || sireCode == "SB") && sireCode != damCode;
    std::string sireIdentity = sire.HERDDESIGNATIONMARK.clipped();
    sireIdentity += sire.TATOOCODE.clipped();
    if (star) sireIdentity.insert(sireIdentity.begin(), '*');
    a.put(105, 19, sireIdentity);
    a.put(135, 1, calf.CONCEIVEDBY == 1 ? "P" : calf.CONCEIVEDBY == 2 ? "A" : "H");
    a.put(136, 8, schemeDate(calving.INSEMINATIONDATE));
    a.put(146, 1, std::to_string(calving.NUMBEROFCALVES));
    a.put(147, 2, calfRecord.FORREGISTRATION != 0 ? "Q " : "N ");
    const std::string ease(calving.EASEOFCALVING.view());
    if (ease >= "1" && ease <= "5") a.put(149, 1, ease);
    a.put(153, 1, calf.HORNCODES1.view());
    a.put(170, 7, herd.BREEDERNUMBER.view());
    a.put(185, 1, calfRecord.FORREGISTRATION != 0 ? "Y" : "N");
    a.putNumber(186, 8, asNumber(calf.BLOODTYPINGNUMBER.view()), "@n08");
    a.put(235, 8, schemeDate(calf.INSPECTEDDATE));
    a.put(243, 1, twinSex);

    shared::ExportLine b;
    b.put(0, 1, "B");
    b.putNumber(1, 4, calfRecord.BIRTHMASS, "@n04");
    b.put(5, 1, calfRecord.REARSTATUSCODE.view());
    b.putNumber(6, 3, asNumber(calf.EYECODES1.view()), "@n03");
    b.putNumber(9, 3, asNumber(calf.EYECODES2.view()), "@n03");
    b.put(239, 6, "######");

    if (carrier_.add(a)) carrier_.add(b);
    breederNumber_ = herd.BREEDERNUMBER.clipped();
    herdCode_ = herd.HERDCODE.clipped();
}

void BreedPlanBirthFile::Finish() {
    if (carrier_.lines() == 0) {
        carrier_.finish({}, "BreedPlan");
        return;
    }
    if (const std::optional<std::string> name = shared::exportFileName("BP", breederNumber_, herdCode_, "BreedPlan"))
        carrier_.finish(*name, "BreedPlan");
}

}  // namespace vlk3b
