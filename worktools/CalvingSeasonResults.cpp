// CalvingSeasonResults: one birth group's phase records of one phase, ranked
// by phase index (unindexed ones last), with each animal's in-herd corrected
// mass (the age-corrected mass without the dam-age factor, shown only) and,
// for departed animals, the departure and sale.
//
// Guarantees: on opening, each phase record is stamped with its animal's
// present birth group (the left-herd phase records with their left-herd
// row's), so a record lists under the group the animal is in now. Only
// records whose code differs are rewritten, all in one transaction over ZTP10
// and ZTP11; a failure rolls the stamping back, is said, and the window opens
// with what is stored. Nothing else is written.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/ViewJoin.h"
#include "platform/classlib/WindowManager.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Text.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "shared/CorrectedMass.h"
#include "shared/FileListWindow.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"
#include "worktools/Vlk06.h"
#include "worktools/WorkTools.h"

namespace vlk06 {

namespace {

using classlib::ControlType;
using classlib::Level;
using shared::fieldIndex;

// The record list's view: the phase record, then the animal, its departure and its sire.
enum Field { Group, Index, Phase, Mass, MassDays, Animal, Code, Dam, Sire, BirthMass, LeftCode, LeftDate, Client,
             Price, SireCode };
const std::vector<std::string> kRecordFields = {"P10:GROUPCODE", "P10:PHASEINDEX", "P10:PHASENUMBER",
                                                "P10:MASS",      "P10:MASSDAYS",   "P10:ANIMALNUMBER"};

// Stamps the birth-group codes: 0, or the error of the write that failed.
int stampGroupCodes() {
    dict::FileAccessClass& records = dict::Access::ZTP10();
    dict::FileAccessClass& departedRecords = dict::Access::ZTP11();
    storage::KeyedFile* const files[] = {records.File(), departedRecords.File()};
    if (const int rc = storage::logout(std::chrono::seconds(1), files)) return rc;
    dict::FileAccessClass& animals = dict::Access::ZTC10();
    records.ClearBuffer();
    records.SetOrder(shared::keyIndex("P10:ANIMALNUMBERKEY"));
    while (records.TryNext() == 0) {
        animals.ClearBuffer();
        dict::C10().ANIMALNUMBER = dict::P10().ANIMALNUMBER;
        if (!fetchBy(animals, "C10:ANIMALNUMBERKEY") || dict::P10().GROUPCODE == dict::C10().GROUPCODE) continue;
        dict::P10().GROUPCODE = dict::C10().GROUPCODE;
        if (records.TryUpdate() != 0) return rolledBack(records);
    }
    dict::FileAccessClass& departures = dict::Access::ZTC90();
    departedRecords.ClearBuffer();
    departedRecords.SetOrder(shared::keyIndex("P11:ANIMALNUMBERKEY"));
    while (departedRecords.TryNext() == 0) {
        departures.ClearBuffer();
        dict::C90().ANIMALNUMBER = dict::P11().ANIMALNUMBER;
        if (!fetchBy(departures, "C90:ANIMALNUMBERKEY") || dict::P11().GROUPCODE == dict::C90().GROUPCODE) continue;
        dict::P11().GROUPCODE = dict::C90().GROUPCODE;
        if (departedRecords.TryUpdate() != 0) return rolledBack(departedRecords);
    }
    return storage::commit();
}

class CalvingSeasonResultsWindow : public shared::FileListWindow {
  public:
    CalvingSeasonResultsWindow()
        : FileListWindow("CalvingSeasonResults", "Calving Season Results", dict::file::ZTG10) {
        StyleKind = 1;
        list_ = window.add(ControlType::List, "?LIST");
        window.setFormat(list_, "20L(2)|M~Cd~@s3@160L(2)|M~Group Description~@s40@44R(2)|M~Starting~L@d17b@"
                                "44R(2)|M~Ending~L@d17b@");
        phaseList_ = window.add(ControlType::List, "?LIST:4");
        window.setFormat(phaseList_, "100L(2)|M~Performance Phase Description~@s25@");
        recordList_ = window.add(ControlType::List, "?LIST:5");
        window.setFormat(recordList_,
                         "56L(2)|M~Code~@s14@56L(2)|M~Sire~@s14@56L(2)|M~Dam~@s14@24R(2)|M~Mass~L@n5@"
                         "24R(2)|M~Index~L@n5@[20L(2)|M~Code~@s4@44R(2)|M~Date~L@d17b@24L(2)|M~Client~@s4@"
                         "44R(2)|M~Sold Price~L@n-13.2b@]~Left Herd~");
        SetCloseControl(window.add(ControlType::Button, "?CLOSE", "Close"));
    }

    void OpenFiles() override {
        for (int file : {dict::file::ZTP10, dict::file::ZTP11, dict::file::ZTC10, dict::file::ZTC10S,
                         dict::file::ZTC90, dict::file::ZKS40})
            dict::access(file).UseFile();
        if (const int rc = stampGroupCodes()) shared::transactionError(rc);

        classlib::RelationManagerView& groups =
            openView({"G10:GROUPCODE", "G10:GROUPDESCRIPTION", "G10:STARTINGDATE", "G10:ENDINGDATE"});
        browse_ = std::make_unique<classlib::BrowseList>(*this, list_, groups);
        for (int field : {0, 1, 2, 3}) browse_->AddColumn({field, false});
        browse_->AddSortOrder({{0, false}}, classlib::LocatorKind::Step);
        browse_->HeaderSort = true;

        phases_ = fileView(dict::file::ZKS40, {"CS40:DESCRIPTION", "CS40:PHASENUMBER", "CS40:MEASUREDAYS"});
        phaseBrowse_ = std::make_unique<classlib::BrowseList>(*this, phaseList_, *phases_);
        phaseBrowse_->AddColumn({0, false});
        phaseBrowse_->AddSortOrder({{0, false}}, classlib::LocatorKind::Step);

        rows_ = fileView(dict::file::ZTP10, kRecordFields);
        records_ = std::make_unique<classlib::ViewJoin>(*rows_);
        records_->addJoin({.file = dict::Access::ZTC10().File(),
                           .key = dict::findKey("C10:ANIMALNUMBERKEY")->index,
                           .link = {{Animal, fieldIndex("C10:ANIMALNUMBER")}},
                           .fields = {fieldIndex("C10:ANIMALCODE"), fieldIndex("C10:DAMCODE"),
                                      fieldIndex("C10:SIRENUMBER"), fieldIndex("C10:BIRTHMASS")}});
        records_->addJoin({.file = dict::Access::ZTC90().File(),
                           .key = dict::findKey("C90:ANIMALNUMBERKEY")->index,
                           .link = {{Animal, fieldIndex("C90:ANIMALNUMBER")}},
                           .fields = {fieldIndex("C90:LEFTHERDCODE"), fieldIndex("C90:LEFTHERDDATE"),
                                      fieldIndex("C90:CLIENTCODE"), fieldIndex("C90:SOLDPRICE")}});
        records_->addJoin({.file = dict::Access::ZTC10S().File(),
                           .key = dict::findKey("C10S:ANIMALNUMBERKEY")->index,
                           .link = {{Sire, fieldIndex("C10S:ANIMALNUMBER")}},
                           .fields = {fieldIndex("C10S:ANIMALCODE")}});
        records_->setFilter([this](const classlib::ViewRow& row) {
            return rt::takenAsNumber<long>(row.fields[Phase]) == phase_;
        });
        recordBrowse_ = std::make_unique<classlib::BrowseList>(*this, recordList_, *records_);
        classlib::BrowseList& r = *recordBrowse_;
        for (int field : {Code, SireCode, Dam}) r.AddColumn({field, false});
        r.AddColumn({classlib::BrowseColumn::kComputed, false});
        for (int field : {Index, LeftCode, LeftDate, Client, Price}) r.AddColumn({field, false});
        r.AddSortOrder({{Group, false}, {Index, true}});
        r.HeaderSort = true;
        r.ShowRow = [this](const classlib::ViewRow& row, classlib::ListRow& shown) {
            recordBrowse_->SetCell(shown, 4, std::to_string(inHerdCorrectedMass(row)));
        };
        browse_->AddChild(r, [this] {
            groupCode_ = dict::G10().GROUPCODE.clipped();
            return recordRange();
        });
        phaseBrowse_->AddChild(r, [this] {
            phase_ = dict::CS40().PHASENUMBER;
            measureDays_ = dict::CS40().MEASUREDAYS;
            return recordRange();
        });
    }

    void CloseFiles() override {
        recordBrowse_.reset();
        records_.reset();
        rows_.reset();
        phaseBrowse_.reset();
        phases_.reset();
        browse_.reset();
        FileListWindow::CloseFiles();
    }

  private:
    // The highlighted birth group's records, highest index first.
    std::vector<std::string> recordRange() const { return {groupCode_}; }

    // The corrected mass without the dam-age factor; no days (of the weighing
    // or of the phase) give the birth mass.
    std::uint16_t inHerdCorrectedMass(const classlib::ViewRow& row) const {
        const long birth = rt::takenAsNumber<long>(row.fields[BirthMass]);
        return shared::correctedMass(rt::Decimal(std::int64_t{rt::takenAsNumber<long>(row.fields[Mass])}),
                                     rt::Decimal(std::int64_t{birth}), rt::takenAsNumber<long>(row.fields[MassDays]),
                                     measureDays_, rt::Decimal());
    }

    int phaseList_ = 0, recordList_ = 0;
    std::string groupCode_;
    long phase_ = -1;
    std::uint16_t measureDays_ = 0;
    std::unique_ptr<classlib::BrowseList> browse_, phaseBrowse_, recordBrowse_;
    std::unique_ptr<classlib::RelationManagerView> phases_, rows_;
    std::unique_ptr<classlib::ViewJoin> records_;
};

}  // namespace

void CalvingSeasonResults() {
    CalvingSeasonResultsWindow window;
    window.Run();
}

}  // namespace vlk06
