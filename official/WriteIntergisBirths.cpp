// The scheme's birth file "Anim" + bundle + ".dat" in the data-set folder:
// one fixed-column line per tagged calf, written by the birth-notification
// set-up's Print pass.
//
// Guarantees: each line carries the bundle of its own calf's herd (the
// herd's birth counter + 1, back to 1 above 999), unchanged during the pass;
// the file takes the bundle of the herd of the last calf written. Only once
// the file is in place does every herd that had lines move its counter on to
// the bundle its lines carried, all in one transaction; a pass without lines
// writes no file and moves no counter.
#include <chrono>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "official/BirthNotification.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Picture.h"
#include "platform/storage/Transaction.h"
#include "shared/RecordFetch.h"
#include "shared/TransactionError.h"

namespace vlk3b {

namespace {
std::string sexLetter(std::uint16_t sex) { return sex == 1 ? "F" : "M"; }
std::string classMark(std::uint16_t regClass) { return regClass == 3 ? "*" : ""; }
}  // namespace

std::uint16_t nextBirthBundle(std::uint16_t counter) {
    const int next = counter + 1;
    return static_cast<std::uint16_t>(next > 999 ? 1 : next);
}

void IntergisBirthFile::Write(std::string_view twinSex, std::int32_t exportDate) {
    const dict::ZTC10Record& calf = dict::C10();
    const dict::ZTC10Record& dam = dict::C10A();
    const dict::ZTC10Record& sire = dict::C10S();
    const dict::ZTC16Record& calfRecord = dict::C16();
    const dict::ZTC15Record& calving = dict::C15();
    const dict::ZTH10Record& herd = dict::H10();
    const std::string breed = dict::B10().OFFICIALBREEDCODE.clipped();
    const std::uint16_t bundle = nextBirthBundle(herd.INTERGISBUNDLENR);

    shared::ExportLine line;
    line.put(0, 29, shared::intergisRecordHeader(herd, breed, bundle, "ANIM"));
    line.put(29, 3, "CBB");
    line.put(32, 1, dict::W50().FORREGISTRATION.view() == "1" ? "N" : "Y");
    line.put(33, 7, herd.BREEDERNUMBER.view());
    line.put(40, 3, breed);
    line.put(43, 1, sexLetter(calf.SEX));
    line.put(44, 1, calf.REGCLASS == 3 ? "C" : "R");
    line.put(45, 3, breed);
    line.put(48, 3, breed);
    line.put(51, 1, sexLetter(calf.SEX));
    line.put(52, 4, calf.HERDDESIGNATIONMARK.view());
    line.put(56, 2, calf.YEARLETTER.view());
    line.putNumber(58, 4, calf.SEQUENCENUMBER, "@n04");
    line.put(62, 1, classMark(calf.REGCLASS));
    line.put(63, 1, calf.IDMETHOD.view());
    line.put(64, 21, calf.NAME.view());
    line.put(85, 10, calf.ANIMALCODE.view());
    line.put(95, 1, std::to_string(calf.CONCEIVEDBY));
    line.put(96, 8, shared::exportDate(calf.DATEOFBIRTH));
    line.putNumber(104, 3, calf.BIRTHMASS, "@n03");
    line.put(107, 8, shared::exportDate(calf.BIRTHMASSDATE != 0 ? calf.BIRTHMASSDATE : calf.DATEOFBIRTH));
    line.put(115, 1, calfRecord.BIRTHWEIGHTRELIABILITY.view());
    line.put(116, 6, dict::G10().TESTYEAR.view());
    line.putNumber(122, 3, calving.COWMASS, "@n03");
    if (calving.COWMASS != 0) line.put(125, 8, shared::exportDate(calf.DATEOFBIRTH));
    line.put(133, 1, calfRecord.DAMWEIGHTRELIABILITY.view());
    line.put(134, 1, std::to_string(calving.NUMBEROFCALVES));
    line.put(135, 1, twinSex);
    line.put(136, 1, calfRecord.FEADINGSTATUSCODE.view());
    line.put(146, 9, "000000000");
    line.put(155, 1, calving.BIRTHREMARKS.view());
    line.put(156, 1, calving.EASEOFCALVING.view());
    line.put(185, 2, calf.COLOURCODE.view());
    line.put(187, 10, dam.MRIDNUMBER.view());
    line.put(197, 10, sire.MRIDNUMBER.view());
    // The parents' blocks carry the calf's breed too.
    line.put(207, 3, breed);
    line.put(210, 1, sexLetter(dam.SEX));
    line.put(211, 4, dam.HERDDESIGNATIONMARK.view());
    line.put(215, 2, dam.YEARLETTER.view());
    line.putNumber(217, 4, dam.SEQUENCENUMBER, "@n04");
    line.put(221, 1, classMark(dam.REGCLASS));
    line.put(222, 3, breed);
    line.put(225, 1, sexLetter(sire.SEX));
    line.put(226, 4, sire.HERDDESIGNATIONMARK.view());
    line.put(230, 2, sire.YEARLETTER.view());
    line.putNumber(232, 4, sire.SEQUENCENUMBER, "@n04");
    line.put(236, 1, classMark(sire.REGCLASS));
    line.put(237, 7, sire.SEMENCODE.view());
    line.put(244, 8, shared::exportDate(exportDate));
    if (!carrier_.add(line)) return;
    bundles_[herd.HERDCODE.clipped()] = bundle;
    lastBundle_ = bundle;
}

void IntergisBirthFile::Finish() {
    if (carrier_.lines() == 0) {
        carrier_.finish({}, "Intergis");
        return;
    }
    if (!carrier_.finish("Anim" + rt::format(lastBundle_, "@n03") + ".dat", "Intergis")) return;
    dict::FileAccessClass& herds = dict::Access::ZTH10();
    herds.Open();
    herds.UseFile();
    storage::KeyedFile* const files[] = {herds.File()};
    if (const int rc = storage::logout(std::chrono::seconds(1), files)) {
        shared::transactionError(rc);
        herds.Close();
        return;
    }
    for (const auto& [code, bundle] : bundles_) {
        herds.ClearBuffer();
        dict::H10().HERDCODE = code;
        if (!shared::fetchBy(herds, "H10:HERDCODEKEY")) continue;  // a herd not on file has no counter
        dict::H10().INTERGISBUNDLENR = bundle;
        if (herds.TryUpdate() != 0) {
            shared::transactionError(shared::rolledBack(herds));
            herds.Close();
            return;
        }
    }
    if (const int rc = storage::commit()) {
        storage::rollback();
        shared::transactionError(rc);
    }
    herds.Close();
}

}  // namespace vlk3b
