// The code-table passes of the Ve3 conversion: breeding groups, the herd's
// breed, the herd, treatments, diseases, stock tables, reasons for leaving
// the herd, user marks and happenings. Each pass reads its table record by
// record, counting every record in its row, and adds one code record; a
// record the file refuses (a code already there) is left out, as a code
// already in the set keeps its description. A code cut to its field's width
// that meets a code already taken is listed.
#include <algorithm>
#include <cstring>

#include "dictionary/Records.h"
#include "dictionary/Vlk01Access.h"
#include "legacy/common/DirectWrite.h"
#include "legacy/common/ProgramMain.h"
#include "legacy/rhcon/Ve3Conversion.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Errors.h"
#include "platform/storage/KeyedFile.h"

namespace rhcon {

namespace {

namespace file = dict::file;

// One row drives one run of codeTablePass(): where records come from, which file takes them and
// how they are reported. A row of 0 means the pass has no line of its own, so its records are
// neither counted nor shown as progress. A null codeColumn means refused records are not listed.
struct PassDesign {
    CodePass pass;
    Ve3Table source;
    int target;
    int row;
    bool emptied;
    const char* codeColumn;  // the source's code, listed when cut and refused
    std::size_t codeWidth;   // the code's width in the target's older layout
};

// designOf() uses the CodePass value as the index, so the rows must stay in the order of that
// enumeration; the pass field is not checked against it. User marks and happenings are not emptied
// first, so their records join the codes already in the file.
const PassDesign designs[] = {
    {GroupsPass, TEEG, file::ZTG10, CalvingSeasons, true, "KODE", 2},
    {BreedsPass, RASS, file::ZTB10, Breeds, true, nullptr, 0},
    {HerdPass, WAAR, file::ZTH10, 0, true, nullptr, 0},
    {TreatmentsPass, BEHA, file::ZTV11, Treatments, true, "KODE", 3},
    {DiseasesPass, SIEK, file::ZTV10, Diseases, true, "KODE", 3},
    {StockPass, TABE, file::ZTR10, StockTables, true, nullptr, 0},
    {LeftHerdPass, WID, file::ZTL10, LeftHerdReasons, true, "KODE", 4},
    {UserMarksPass, MERK, file::ZTU10, UserMarks, false, "KODE", 2},
    {HappeningsPass, INEN, file::ZTV13, Happenings, false, "KODE", 3},
};

const PassDesign& designOf(CodePass pass) {
    return designs[pass];
}

std::string cut(const std::string& text, std::size_t width) {
    return text.substr(0, width);
}

long numeric(const std::string& text) {
    return rt::takenAsNumber<long>(text);
}

}  // namespace

// For the files filled by the code passes, the flag agrees with `emptied` in designs: ZTU10 and
// ZTV13 are false in both places, the other seven true. A change to one list needs the same change
// in the other.
const std::vector<TargetUse>& conversionTargets() {
    static const std::vector<TargetUse> targets = {
        {file::ZTG10, true},  {file::ZTB10, true},  {file::ZTH10, true},  {file::ZTV11, true},
        {file::ZTV10, true},  {file::ZTC10, true},  {file::ZTM10, true},  {file::ZTA10, true},
        {file::ZTR10, true},  {file::ZTL10, true},  {file::ZTP10, false}, {file::ZTC15, false},
        {file::ZTC16, false}, {file::ZTC90, false}, {file::ZTU10, false}, {file::ZTV13, false},
        {file::ZTV20, false}};
    return targets;
}

int Ve3Conversion::rowOf(CodePass pass) {
    return designOf(pass).row;
}

void Ve3Conversion::hold(Ve3Table table) {
    // The entry is made before the file is opened. If opening fails it stays with opened false,
    // and eachRecord() then gives no records instead of trying the file again.
    HeldTable& held = held_[table] = HeldTable{};
    classlib::FileManager& source = sources[table]->file();
    if (source.TryOpen()) return;
    held.opened = true;
    held.total = source.Records();
    source.SetOrder(-1);
    // TryNext() puts each record into this same buffer, so the bytes are copied out before the
    // next one is read.
    unsigned char* buffer = sources[table]->buffer();
    const std::size_t length = sources[table]->declaration().recordLength;
    while (source.TryNext() == 0) held.records.emplace_back(buffer, buffer + length);
    // Keeps what the buffer holds after the read that ended the loop, so that a replay can leave
    // the buffer just as a direct reading would.
    held.atEnd.assign(buffer, buffer + length);
    held.dbase = source.Dbase() != nullptr;
    // The diagnostics are taken after the last record and before Close(), but not yet listed;
    // eachRecord() lists them when the table is replayed.
    if (held.dbase) held.diagnostics = source.Dbase()->diagnostics();
    source.Close();
}

void Ve3Conversion::eachRecord(Ve3Table table, int row, const std::function<void(std::uint32_t)>& each) {
    // A held table is replayed from memory through the table's own buffer, so the callback reads
    // its columns in the same way as from the file. Record numbers start at 1 on both paths, and
    // both read in the same order, so listings name the same record either way. The held records
    // are not used up by a replay.
    if (const auto found = held_.find(table); found != held_.end()) {
        const HeldTable& held = found->second;
        if (!held.opened) return;
        unsigned char* buffer = sources[table]->buffer();
        std::uint32_t record = 0;
        for (const std::vector<unsigned char>& image : held.records) {
            std::copy(image.begin(), image.end(), buffer);
            ++record;
            // The percentage is worked out in 64 bits, so record * 100 cannot overflow: record 50
            // of 200 gives 25. A total of 0 shows 0 instead of dividing by it.
            if (progress && row)
                progress(row, held.total > 0 ? static_cast<long>(record * 100LL / held.total) : 0);
            each(record);
        }
        std::copy(held.atEnd.begin(), held.atEnd.end(), buffer);
        if (held.dbase) summary.listed(sources[table]->label(), held.diagnostics);
        return;
    }
    classlib::FileManager& source = sources[table]->file();
    if (source.TryOpen()) return;  // a missing table gives no records
    const long total = source.Records();
    source.SetOrder(-1);
    std::uint32_t record = 0;
    while (source.TryNext() == 0) {
        ++record;
        if (progress && row) progress(row, total > 0 ? static_cast<long>(record * 100LL / total) : 0);
        each(record);
    }
    // Listed only after the loop, when the whole table has been read, and before Close().
    if (source.Dbase()) summary.listed(sources[table]->label(), source.Dbase()->diagnostics());
    source.Close();
}

// Runs one pass from its design row: opens the target, empties it if asked, then fills the
// target's buffer from each source record and adds it. Cases that end in break share the
// directAdd() after the switch; the breeds case does its own add and returns.
void Ve3Conversion::codeTablePass(CodePass pass) {
    const PassDesign& d = designOf(pass);
    legacy::SourceTable& s = *sources[d.source];
    dict::FileAccessClass& target = dict::access(d.target);
    // A target that cannot be used ends the pass before anything is erased, read or counted.
    if (target.UseFile()) return;
    if (d.emptied) target.File()->eraseAll();
    if (pass == BreedsPass) {
        // The breeds pass compares with the herd's breed of the first farm-settings record.
        legacy::SourceTable& waar = *sources[WAAR];
        // These members outlast the pass, so they are cleared first: if the farm settings cannot
        // be read, the breed stays blank and matches nothing below.
        herdBreed_.clear();
        herdYearLetter_.clear();
        herdSequence_.clear();
        // Read directly and not through eachRecord(), as only the first record is wanted, with no
        // progress and no diagnostics listed.
        if (waar.file().TryOpen() == 0) {
            waar.file().SetOrder(-1);
            if (waar.file().TryNext() == 0) {
                herdBreed_ = waar.text("RASKOD");
                herdYearLetter_ = waar.text("JAARLE");
                herdSequence_ = waar.text("VOLGID");
            }
            waar.file().Close();
        }
    }
    long stockNumber = 0;
    eachRecord(d.source, d.row, [&](std::uint32_t record) {
        if (d.row) ++counts[d.row];
        // Fields that a case does not set must not keep the values of the record before.
        target.ClearBuffer();
        switch (pass) {
            case GroupsPass: {
                dict::ZTG10Record& g = dict::G10();
                g.GROUPCODE = cut(s.text("KODE"), 2);
                g.GROUPDESCRIPTION = s.text("BESK");
                g.TOTALSERVES = static_cast<std::uint16_t>(whole(d.source, record, "AANDEK", 0xFFFF));
                g.TOTALPREGNANT = static_cast<std::uint16_t>(whole(d.source, record, "AANDRA", 0xFFFF));
                g.TOTALBIRTHS = static_cast<std::uint16_t>(whole(d.source, record, "AANGEB", 0xFFFF));
                g.TOTALWEAN = static_cast<std::uint16_t>(whole(d.source, record, "AANSPE", 0xFFFF));
                break;
            }
            case BreedsPass: {
                // The return leaves only this record, which has already been counted. The test for
                // a blank breed keeps a breed row without a code from matching a herd without one.
                if (herdBreed_.empty() || s.text("RASKOD") != herdBreed_) return;
                dict::ZTB10Record& b = dict::B10();
                b.BREEDCODE = herdBreed_;
                b.BREEDDESCRIPTION = s.text("RASNAA");
                b.OFFICIALBREEDCODE = s.text("RASKOD");
                b.GRADEBREEDCODE = "299";
                b.YEARLETTER = herdYearLetter_;
                b.SEQUENCENUMBER = static_cast<std::uint16_t>(numeric(herdSequence_));
                // Set only when the add succeeded, because the warning at the end of the pass
                // takes a blank value to mean that no breed was written.
                if (legacy::directAdd(target) == 0) breedWritten_ = herdBreed_;
                return;
            }
            case HerdPass: {
                dict::ZTH10Record& h = dict::H10();
                h.HERDCODE = "1";
                h.DESCRIPTION = s.text("GENAAM");
                h.BREEDERNAME = s.text("ADRES1");
                h.ADD1 = s.text("ADRES2");
                h.ADD2 = s.text("ADRES3");
                h.POSTCODE = s.text("POSKOD");
                h.BREEDERNUMBER = s.text("PRELID");
                h.OFFICIALTESTAREA = s.text("STREEK");
                h.HERDPREFIX = s.text("KUDVVO");
                // Both members are set before the add and whatever it answers, so with several
                // source records prefixMark_ ends as the last one's.
                herdCode_ = "1";
                prefixMark_ = s.text("KUDKKL");
                break;
            }
            case TreatmentsPass: {
                dict::ZTV11Record& t = dict::V11();
                t.TREATMENTCODE = cut(s.text("KODE"), 3);
                t.TREATMENTDESCRIPTION = s.text("BESK");
                t.PACKCOST = s.number("PRYS");
                t.PACKSIZE = s.number("PAKK");
                t.UNITCOST = s.number("PDOS");
                t.STOCKLEVEL = s.number("STOC");
                break;
            }
            case DiseasesPass:
                dict::V10().AILMENTCODE = cut(s.text("KODE"), 3);
                dict::V10().AILMENTDESCRIPTION = s.text("BESK");
                break;
            case StockPass: {
                dict::ZTR10Record& r = dict::R10();
                // The number is the record's place in the source, starting at 1; it moves on even
                // when the record is then refused.
                r.REGISTERNUMBER = static_cast<std::uint16_t>(++stockNumber);
                r.DESCRIPTION = s.text("BESKRY");
                r.ANIMALTYPE = static_cast<std::uint8_t>(numeric(s.text("GESLAG")));
                r.MINIMUMAGEDAYS = static_cast<std::uint16_t>(whole(d.source, record, "VANOUD", 0xFFFF));
                r.SEX = static_cast<std::uint8_t>(numeric(s.text("GESLAG")));
                r.TAXVALUE = s.number("WAAR02");
                r.MANAGEMENTVALUE = s.number("WAAR01");
                r.LSU = s.number("WAAR03");
                break;
            }
            case LeftHerdPass:
                dict::L10().LEFTHERDCODE = s.text("KODE");
                dict::L10().LEFTHERDDESCRIPTION = s.text("BESK");
                break;
            case UserMarksPass:
                dict::U10().USERMARK = cut(s.text("KODE"), 2);
                dict::U10().DESCRIPTION = s.text("BESK");
                break;
            case HappeningsPass: {
                dict::ZTV13Record& h = dict::V13();
                h.HAPPENINGSCODE = cut(s.text("KODE"), 3);
                h.HAPPENINGSDESCRIPTION = s.text("BESK");
                h.HAPPENINGSTYPE = static_cast<std::uint16_t>(numeric(s.text("TIPE")));
                h.ISCOMPULSORY = static_cast<std::uint8_t>(numeric(s.text("COMP")));
                h.COMPULSORYSEX = static_cast<std::uint8_t>(numeric(s.text("GESL")));
                break;
            }
        }
        const int rc = legacy::directAdd(target);
        // A refused code is listed only if it was too long for its field. With a width of 3,
        // "ABCD" is cut to "ABC" and listed if refused, while a refused "ABC" passes silently,
        // since the code already there simply stays.
        if (rc != 0 && d.codeColumn) {
            const std::string code = s.text(d.codeColumn);
            if (code.size() > d.codeWidth)
                summary.listed(
                    s.label(), record, d.codeColumn, code,
                    legacy::say("nothing: cut to \"", "niks nie: gesny tot \"") + cut(code, d.codeWidth) +
                        legacy::say("\", a code already taken", "\", 'n kode wat reeds gebruik is"));
        }
    });
    // Can be judged only after the whole table has been read. It also warns when the herd's breed
    // is blank, and then shows empty quotes.
    if (pass == BreedsPass && breedWritten_.empty())
        summary.warn(legacy::say("No breed of the breed table is the herd's breed \"",
                                 "Geen ras van die rastabel is die kudde se ras \"") +
                     herdBreed_ +
                     legacy::say("\": the animals are converted without a breed",
                                 "\" nie: die diere word sonder 'n ras omgeskakel"));
}

}  // namespace rhcon
