// ViewOneProgeny: the calves of the cow in the caller's ZTC10 buffer with
// their birth data, the cow's age and inter-calving period at each calving and
// what became of the calf; below, the highlighted calf's performance-phase
// records with their corrected masses and, per phase, the average corrected
// mass of all her calves weighed in it. The rows are built in this thread's
// work files as the window opens and emptied when it closes. The cow's average
// inter-calving period and calf birth mass are worked out by the shared rule,
// fed by the same walk over her calvings and calves that builds the rows, and
// written as those two fields of her stored record only.
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "codetables/AnimalHistory.h"
#include "codetables/Vlk02.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/ViewJoin.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Text.h"
#include "platform/storage/KeyedFile.h"
#include "shared/Confirmations.h"
#include "shared/CorrectedMass.h"
#include "shared/CowAverageWalk.h"
#include "shared/HerdCalculations.h"
#include "shared/StraightWrite.h"

namespace vlk02 {

namespace {

using classlib::ControlType;
using shared::fieldIndex;

// View fields of the calves list.
enum Calf { Number, Lactation, Code, Sex, BirthMass, Born, SireCode, Icp, LeftCode, LeftDate, Client, Price };
// View fields of the phase list.
enum PhaseRow { Animal, Phase, Date, Mass, Days, OwnIndex, OfficialIndex, Average, Description, MeasureDays };
// Columns counted from 1, not view fields. The calves list has six plain columns before its two
// computed ones, 7 and 8; the phase list has six before its computed corrected mass, 7.
constexpr int kIcpColumn = 7, kDamAgeColumn = 8, kCorrColumn = 7;

// The measure days of a phase, 0 when it is not there. Only that field is
// read: the ZKS40 buffer stays as it was.
std::uint16_t measureDays(std::uint16_t phase) {
    static const int byNumber = shared::keyIndex("CS40:PHASENUMBERKEY");
    static const int number = fieldIndex("CS40:PHASENUMBER"), days = fieldIndex("CS40:MEASUREDAYS");
    // The key value is passed as the raw bytes of the number, so the variable must have the same
    // width as the field. The static lookups above are made once, at the first call.
    const unsigned char* found = fieldByKey(dict::Access::ZKS40(), byNumber, number,
                                            std::string_view(reinterpret_cast<const char*>(&phase), sizeof phase), days);
    std::uint16_t measure = 0;
    // The result points at raw record bytes, so the value is copied out instead of being read
    // through a cast pointer. A phase that is not found leaves the 0.
    if (found) std::memcpy(&measure, found, sizeof measure);
    return measure;
}

// The code of the sire of that number, blank when there is none. Only the
// code is read (a sire's whole record is a hundred fields): the ZTC10S
// buffer stays as it was.
std::string sireCode(std::uint32_t sire) {
    static const int byNumber = shared::keyIndex("C10S:ANIMALNUMBERKEY");
    static const int number = fieldIndex("C10S:ANIMALNUMBER"), code = fieldIndex("C10S:ANIMALCODE");
    // Number 0 stands for no sire, so the file is not searched for it.
    if (sire == 0) return {};
    dict::FileAccessClass& sires = dict::Access::ZTC10S();
    const unsigned char* found = fieldByKey(sires, byNumber, number,
                                            std::string_view(reinterpret_cast<const char*>(&sire), sizeof sire), code);
    if (!found) return {};
    // The field is a fixed number of bytes without an end mark. Its width comes from the file's
    // declaration, and the clip then takes off the padding.
    const std::size_t width = sires.File()->declaration().fields[static_cast<std::size_t>(code)].size;
    return rt::clip(std::string_view(reinterpret_cast<const char*>(found), width));
}

// Two linked lists over work files that OpenFiles fills first: the calves, and the phase records
// of the highlighted calf. The averages below them come from the same walk that builds the rows.
class ViewOneProgenyWindow : public AnimalHistoryWindow {
  public:
    ViewOneProgenyWindow() : AnimalHistoryWindow("ViewOneProgeny", "View progeny for", dict::file::ZTW50, {.clipCode = false}) {
        list_ = window.add(ControlType::List, "?Browse:1");
        // Twelve columns, matched by position to the AddColumn calls: six plain, two computed, and
        // four from the calf's departure record.
        window.setFormat(list_,
                         "16R(2)|M~CN~L@n2@56L(2)|M~Calf~@s14@[12R(2)|M~Sx~L@n1@20R(2)|M~Mass~L@n4@"
                         "44R(2)|M~Date~L@d17@]|M~Birth~56L(2)|M~Sire Code~@s14@24L(2)|M~ICP~@s5@"
                         "24L(2)|M~Dam Age~@s5@[20L(2)|M~Code~@s4@44R(2)|M~Date~L@d17b@]|M~Left Herd~"
                         "[20L(2)|M~Code~@s4@52R(2)|M~Sold Price~L@n13.2b@]|M~Sold To~");
        phases_ = window.add(ControlType::List, "?Browse:2");
        window.setFormat(phases_,
                         "[100L(2)|M~Description~@s25@44R(2)|M~Date~L@d17@20R(2)|M~Mass~L@n4@20R(2)|M~Age~L@n4@"
                         "16R(2)|M~OwnIdx~L@n3@20R(2)|M~OffIdx~L@n4@]|M~Performance Testing~"
                         "20R(2)|M~CM~L@n4@24R(2)|M~CM Ave~L@n4@");
        window.add(ControlType::Group, "?Averages", "Averages");
        average("?LOC:AVEICP", "ICP .:", averageIcp_);
        average("?LOC:AVEBM", "Birth Mass .:", averageBirthMass_);
        addCloseButton();
    }

    // The files must be open before the walk, and the walk finished before the views are made on
    // the work files it fills.
    void OpenFiles() override {
        for (int file : kFiles) dict::relate(file).Open();
        // The walk hands back its accumulated averages; write() stores them in the cow's record
        // and returns the two figures.
        const shared::CowAverages averages = buildWorkRows().write();
        // The fields on the window are bound to these members, so assigning them is enough to have
        // them shown.
        averageIcp_ = averages.interCalvingPeriod;
        averageBirthMass_ = averages.birthMass;

        // The field order must agree with the enum Calf. Two work fields carry something other
        // than their names say: BREDNUMBER holds the calf's sex and EXPECTEDICP the calving's
        // inter-calving period.
        classlib::RelationManagerView& calves =
            openView({"W50:ANIMALNUMBER", "W50:LACTATIONNUMBER", "W50:ANIMALCODE", "W50:BREDNUMBER", "W50:MASS",
                      "W50:BIRTHDATE", "W50:SIRECODE", "W50:EXPECTEDICP"});
        calvesJoined_ = std::make_unique<classlib::ViewJoin>(calves);
        // Not an inner join, so a calf without a ZTC90 record stays in the list with its departure
        // columns empty.
        calvesJoined_->addJoin({.file = dict::access(dict::file::ZTC90).File(),
                                .key = dict::findKey("C90:ANIMALNUMBERKEY")->index,
                                .link = {{Number, fieldIndex("C90:ANIMALNUMBER")}},
                                .fields = {fieldIndex("C90:LEFTHERDCODE"), fieldIndex("C90:LEFTHERDDATE"),
                                           fieldIndex("C90:CLIENTCODE"), fieldIndex("C90:SOLDPRICE")}});
        browse_ = std::make_unique<classlib::BrowseList>(*this, list_, *calvesJoined_);
        classlib::BrowseList& b = *browse_;
        for (int field : {Lactation, Code, Sex, BirthMass, Born, SireCode}) b.AddColumn({field, false});
        b.AddColumn({classlib::BrowseColumn::kComputed, false});
        b.AddColumn({classlib::BrowseColumn::kComputed, false});
        for (int field : {LeftCode, LeftDate, Client, Price}) b.AddColumn({field, false});
        // No range is needed, as the work file holds the calves of this cow alone. Calves whose
        // code names no animal have number 0 and sort first.
        b.AddSortOrder({{Number, false}});
        // Taken once by value, so the ages and periods do not depend on later contents of the
        // ZTC10 buffer.
        const std::int32_t cowBirth = dict::C10().DATEOFBIRTH;
        b.ShowRow = [this, cowBirth](const classlib::ViewRow& row, classlib::ListRow& shown) {
            const auto& f = row.fields;
            const auto lactation = rt::takenAsNumber<std::uint16_t>(f[Lactation]);
            const auto born = rt::takenAsNumber<std::int32_t>(f[Born]);
            // Lactation 0 is passed on as 1, so that it is treated as a first calving; from 2
            // upwards the number goes through unchanged.
            browse_->SetCell(shown, kIcpColumn,
                             icpText(lactation < 2 ? 1 : lactation, cowBirth, born,
                                     rt::takenAsNumber<std::uint16_t>(f[Icp])));
            // The dam's age is her age on the day this calf was born, not her age today.
            browse_->SetCell(shown, kDamAgeColumn, shared::FCAGE(cowBirth, born));
        };

        phaseRows_ = std::make_unique<classlib::RelationManagerView>(
            dict::relate(dict::file::ZTW51),
            std::vector<int>{fieldIndex("W51:ANIMALNUMBER"), fieldIndex("W51:PHASENUMBER"),
                             fieldIndex("W51:RECORDDATE"), fieldIndex("W51:MASS"), fieldIndex("W51:MASSDAYS"),
                             fieldIndex("W51:PHASEINDEX"), fieldIndex("W51:OFFICIALINDEX"),
                             fieldIndex("W51:AVEMASS")});
        phasesJoined_ = std::make_unique<classlib::ViewJoin>(*phaseRows_);
        // Adds the phase's description as field 8 and its measure days as field 9; the measure
        // days are not shown but are needed for the corrected mass.
        phasesJoined_->addJoin({.file = dict::access(dict::file::ZKS40).File(),
                                .key = dict::findKey("CS40:PHASENUMBERKEY")->index,
                                .link = {{Phase, fieldIndex("CS40:PHASENUMBER")}},
                                .fields = {fieldIndex("CS40:DESCRIPTION"), fieldIndex("CS40:MEASUREDAYS")}});
        phaseList_ = std::make_unique<classlib::BrowseList>(*this, phases_, *phasesJoined_);
        for (int field : {Description, Date, Mass, Days, OwnIndex, OfficialIndex}) phaseList_->AddColumn({field, false});
        phaseList_->AddColumn({classlib::BrowseColumn::kComputed, false});
        phaseList_->AddColumn({Average, false});
        phaseList_->AddSortOrder({{Animal, false}, {Phase, false}});
        // The corrected mass is worked out as the row is shown, by the same function that
        // buildWorkRows uses for the average. A change to the arguments here must be made there
        // too, or the CM and CM Ave columns stop being comparable.
        phaseList_->ShowRow = [this](const classlib::ViewRow& row, classlib::ListRow& shown) {
            const auto& f = row.fields;
            const std::uint16_t corrected = shared::phaseCorrectedMass(
                rt::takenAsNumber(f[Mass]), rt::Decimal(calfBirthMass_), rt::takenAsNumber<std::int64_t>(f[Days]),
                rt::takenAsNumber<std::uint16_t>(f[MeasureDays]), rt::Decimal());
            phaseList_->SetCell(shown, kCorrColumn, std::to_string(corrected));
        };
        // Besides giving the range, this notes the highlighted calf's birth mass, which the phase
        // list's ShowRow needs and its own rows do not contain. Leaving out the assignment would
        // correct the masses with another calf's birth mass.
        b.AddChild(*phaseList_, [this] {
            calfBirthMass_ = dict::W50().MASS;
            return std::vector<std::string>{std::to_string(dict::W50().ANIMALNUMBER)};
        });
    }

    // The lists go before their joins and views. The work files are emptied while they are still
    // open, and the files of kFiles are closed last.
    void CloseFiles() override {
        phaseList_.reset();
        phasesJoined_.reset();
        phaseRows_.reset();
        browse_.reset();
        calvesJoined_.reset();
        shared::FCCLEARW50();
        shared::FCCLEARW51();
        FileListWindow::CloseFiles();
        for (int file : kFiles) dict::relate(file).Close();
    }

  private:
    // Opened and closed as one set. ZTW50 is in it although it is also the base class's file,
    // because the work rows are written before openView is called.
    static constexpr int kFiles[] = {dict::file::ZTC10,  dict::file::ZTC10A, dict::file::ZTC10S, dict::file::ZTC15,
                                     dict::file::ZTC16,  dict::file::ZTP10,  dict::file::ZKS40,  dict::file::ZTC90,
                                     dict::file::ZTW50,  dict::file::ZTW51};

    // Adds a prompt and a read-out bound to `value` by reference, so the argument must live as
    // long as the window, as the two members do.
    void average(const std::string& equate, const std::string& prompt, std::uint16_t& value) {
        window.add(ControlType::Prompt, equate + ":Prompt", prompt);
        const int id = window.add(ControlType::String, equate);
        window.setUse(id, classlib::UseBinding::of(value));
        window[id].picture = "@n4";
    }

    // One work row per calf, one per phase record of a calf, each phase record
    // carrying its phase's average corrected mass over the cow's calves; and
    // the cow's averages, taken from the same walk.
    shared::CowAverageWalk buildWorkRows() {
        // Leftover rows would show up as calves of this cow, since the calves list has no range.
        shared::FCCLEARW50();
        shared::FCCLEARW51();
        struct Total {
            std::uint64_t sum = 0;
            std::uint32_t count = 0;
            std::uint16_t measureDays = 0;  // looked up when the phase is first met
        };
        // Keyed by phase alone, so one entry gathers the weighings of all the cow's calves in that
        // phase.
        std::map<std::uint16_t, Total> totals;
        // Each sire's code is read once, however many of her calvings are his
        // (a sire's whole record is a hundred fields).
        std::map<std::uint32_t, std::string> sireCodes;
        // The rows wait in memory because a phase's average is not known until the last calf has
        // been read; they are written after the walk.
        std::vector<dict::ZTW50Record> calves;
        std::vector<dict::ZTW51Record> phases;
        static const int recordsByAnimal = shared::keyIndex("P10:ANIMALNUMBERKEY");
        shared::CowAverageWalk averages;
        // These three lists name the fields the function below relies on; a field newly used there
        // has to be added here.
        static const std::vector<int> calvingFields{fieldIndex("C15:LACTNUMBER"), fieldIndex("C15:INTERCALVINGPERIOD"),
                                                    fieldIndex("C15:CALVINGDATE"), fieldIndex("C15:SIRENUMBER")};
        static const std::vector<int> calfFields{fieldIndex("C16:CALFCODE"), fieldIndex("C16:SEX"),
                                                 fieldIndex("C16:BIRTHMASS")};
        static const std::vector<int> recordFields = phaseRecordFields("P10");
        forEachCalf(calvingFields, calfFields, [&](bool hasCalf) {
            // References to the record buffers, not copies: they show whichever calving and calf
            // the walk has reached.
            const dict::ZTC15Record& calving = dict::C15();
            const dict::ZTC16Record& calf = dict::C16();
            // Stands before the test for a calf, so a calving without one is still passed to the
            // averages.
            averages.calving(calving.LACTNUMBER, calving.INTERCALVINGPERIOD);
            if (!hasCalf) return;
            averages.calf(calf.BIRTHMASS);
            // The cleared buffer serves as a blank record to copy. The row is then a local of its
            // own, unaffected by later use of the buffer.
            dict::Access::ZTW50().ClearBuffer();
            dict::ZTW50Record row = dict::W50();
            // A code that names no animal gives 0. Such a calf still gets its row, with the birth
            // data from the calving; it merely has no phase records.
            row.ANIMALNUMBER = calfNumber(calf.CALFCODE.clipped(), false);
            row.BIRTHDATE = calving.CALVINGDATE;
            row.LACTATIONNUMBER = calving.LACTNUMBER;
            row.ANIMALCODE = calf.CALFCODE.clipped();
            // try_emplace reports whether the number is new, and the file is read only then.
            // Calvings by sires 5, 5 and 9 cost two reads, and a blank result is remembered as
            // well.
            const auto [sire, newSire] = sireCodes.try_emplace(calving.SIRENUMBER);
            if (newSire) sire->second = sireCode(calving.SIRENUMBER);
            row.SIRECODE = sire->second;
            row.BREDNUMBER = calf.SEX;
            row.MASS = calf.BIRTHMASS;
            row.EXPECTEDICP = calving.INTERCALVINGPERIOD;
            calves.push_back(row);
            if (row.ANIMALNUMBER == 0) return;  // no animal of that code: no records of its own

            dict::FileAccessClass& records = dict::Access::ZTP10();
            const dict::ZTP10Record& record = dict::P10();
            records.ClearBuffer();
            dict::P10().ANIMALNUMBER = row.ANIMALNUMBER;
            // Leaves this calf alone, whose row is already stored; the walk goes on with the next
            // one.
            if (setKeyRange(records, recordsByAnimal, recordFields) != 0) return;
            // `record` is the buffer TryNext reads into, so the comparison ends the loop at the
            // first record of another animal.
            while (records.TryNext() == 0 && record.ANIMALNUMBER == row.ANIMALNUMBER) {
                dict::Access::ZTW51().ClearBuffer();
                dict::ZTW51Record phase = dict::W51();
                phase.ANIMALNUMBER = record.ANIMALNUMBER;
                phase.SIRENUMBER = record.SIRENUMBER;
                phase.PHASENUMBER = record.PHASENUMBER;
                phase.RECORDDATE = record.RECORDDATE;
                phase.MASS = record.MASS;
                phase.MASSDAYS = record.MASSDAYS;
                phase.CORRECTEDMASS = record.CORRECTEDMASS;
                phase.CORRECTEDADG = record.CORRECTEDADG;
                phase.CORRECTEDADA = record.CORRECTEDADA;
                phase.CORRECTIONFACTOR = record.CORRECTIONFACTOR;
                phase.PHASEINDEX = record.PHASEINDEX;
                phase.OFFICIALINDEX = record.OFFICIALINDEX;
                phases.push_back(phase);
                // A record without a mass is still listed but stays out of the average, where it
                // would pull the figure down. It makes no entry in totals either, so an entry that
                // exists has a count of at least 1.
                if (record.MASS == 0) continue;
                const auto [entry, added] = totals.try_emplace(record.PHASENUMBER);
                Total& total = entry->second;
                // Looked up at a phase's first weighing and kept for the rest, which saves a read
                // per record.
                if (added) total.measureDays = measureDays(record.PHASENUMBER);
                // Each weighing is corrected with its own calf's birth mass before it is added up.
                total.sum += shared::phaseCorrectedMass(rt::Decimal(record.MASS), rt::Decimal(calf.BIRTHMASS),
                                                        record.MASSDAYS, total.measureDays, rt::Decimal());
                ++total.count;
            }
        });
        dict::FileAccessClass& calfFile = dict::Access::ZTW50();
        dict::FileAccessClass& phaseFile = dict::Access::ZTW51();
        // Stream mode covers the two insert loops, and the flush calls after them close it.
        calfFile.File()->stream();
        phaseFile.File()->stream();
        for (dict::ZTW51Record& phase : phases) {
            // The division drops the remainder: corrected masses of 200, 210 and 215 add up to
            // 625, and 625 / 3 gives 208. A phase with no entry, where no record had a mass, keeps
            // the average of the blank record; this is also why the division never meets a zero
            // count.
            if (const auto total = totals.find(phase.PHASENUMBER); total != totals.end())
                phase.AVEMASS = static_cast<std::uint16_t>(total->second.sum / total->second.count);
            dict::W51() = phase;
            phaseFile.TryInsert();
        }
        for (const dict::ZTW50Record& calf : calves) {
            dict::W50() = calf;
            calfFile.TryInsert();
        }
        phaseFile.File()->flush();
        calfFile.File()->flush();
        return averages;
    }

    int phases_ = 0;
    // calfBirthMass_ belongs to the highlighted calf: the child range function sets it and the
    // phase list's ShowRow reads it.
    std::uint16_t averageIcp_ = 0, averageBirthMass_ = 0, calfBirthMass_ = 0;
    std::unique_ptr<classlib::ViewJoin> calvesJoined_, phasesJoined_;
    std::unique_ptr<classlib::RelationManagerView> phaseRows_;
    std::unique_ptr<classlib::BrowseList> phaseList_;
};

}  // namespace

void ViewOneProgeny() {
    ViewOneProgenyWindow window;
    window.Run();
}

}  // namespace vlk02
