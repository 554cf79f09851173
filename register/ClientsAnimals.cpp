// ClientsAnimals: the departed animals one client bought (the client in the
// caller's ZTC30 buffer), all of them or those of one left-herd reason, in
// the order they left; each can be corrected, and the animals-sold report
// printed.
//
// What it guarantees: as the window opens, the animal code stored with each
// of the client's departures is brought in line with the animal's current
// code, as a derived-field write of that field alone, only where it differs,
// in one transaction (a failure changes nothing and is said).
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/ViewJoin.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Transaction.h"
#include "register/DeparturesList.h"
#include "register/RecordAccess.h"
#include "register/Vlk04.h"
#include "shared/FileListWindow.h"
#include "shared/TransactionError.h"

namespace vlk04 {

namespace {

using classlib::ControlType;
using classlib::Level;

// Lists the departures of one client through a join of the departure file with the animal, its
// sire and the left-herd reason. OpenFiles copies the client from the C30 buffer and builds the
// join and the list; Init then runs refreshAnimalCodes and reads the list again. The enumerators
// below are positions in a joined row, so they, kFields and the order of the addJoin calls have to
// change together. Both tabs share one order and differ only in the filter set on the join.
enum Field {
    ClientCode,
    LeftDate,
    Born,
    Sex,
    Dam,
    LeftCode,
    Official,
    Price,
    Number,
    // From here on the positions belong to joined fields: 9 and 10 come from the animal, 11 from
    // its sire and 12 from the reason file, in the order the joins are added.
    Code,
    SireNumber,
    SireCode,
    Reason,
};
// These nine fields fill positions 0 to 8, ClientCode to Number, in exactly the order of the
// enumerators.
const std::vector<std::string> kFields = {"C90:CLIENTCODE", "C90:LEFTHERDDATE", "C90:DATEOFBIRTH",
                                          "C90:SEX",        "C90:DAMCODE",      "C90:LEFTHERDCODE",
                                          "C90:OFFICIALCODE", "C90:SOLDPRICE",  "C90:ANIMALNUMBER"};
enum Tab { AllAnimals = 1, ByReason };
constexpr int kRelated[] = {dict::file::ZTC10, dict::file::ZTC10S, dict::file::ZTL10};

// The stored codes of the client's departures that differ from their
// animals' codes, brought in line in one transaction.
void refreshAnimalCodes(const std::string& client) {
    dict::FileAccessClass& departures = dict::Access::ZTC90();
    struct Stale {
        std::uint32_t number;
        std::string code;
    };
    // The differing codes are collected first and written afterwards, because each write clears
    // and refetches the departure buffer that the scan is stepping through.
    std::vector<Stale> stale;
    departures.ClearBuffer();
    dict::C90().CLIENTCODE = client;
    const int byClient = keyIndex(departures.Declaration(), "CLIENTCODEKEY");
    if (departures.SetOrderFromBuffer(byClient) == 0)
        while (departures.TryNext() == 0 && rt::equalNoCase(dict::C90().CLIENTCODE.clipped(), client)) {
            const std::string code =
                lookUp(dict::file::ZTC10, "ANIMALNUMBERKEY", "C10:ANIMALNUMBER",
                       std::to_string(dict::C90().ANIMALNUMBER), "C10:ANIMALCODE");
            // An empty code from the look-up leaves the stored one as it is, so a departure is not
            // blanked.
            if (!code.empty() && code != dict::C90().ANIMALCODE.clipped())
                stale.push_back({dict::C90().ANIMALNUMBER, code});
        }
    // With nothing to correct, no transaction is started at all.
    if (stale.empty()) return;
    storage::KeyedFile* const files[] = {departures.File()};
    if (int rc = storage::logout(std::chrono::seconds(1), files)) {
        shared::transactionError(rc);
        return;
    }
    for (const Stale& departure : stale) {
        departures.ClearBuffer();
        dict::C90().ANIMALNUMBER = departure.number;
        // A departure that can no longer be fetched is passed over and the others are still
        // written.
        if (!fetchBy(dict::file::ZTC90, "ANIMALNUMBERKEY")) continue;
        dict::C90().ANIMALCODE = departure.code;
        if (departures.TryUpdate() != 0) {
            // The error is read before the rollback, so the message tells of the failed update and
            // not of a later operation.
            const int rc = departures.GetError();
            storage::rollback();
            shared::transactionError(rc);
            return;
        }
    }
    if (int failed = storage::commit()) shared::transactionError(failed);
}

class ClientsAnimalsWindow : public DeparturesList {
  public:
    ClientsAnimalsWindow() : DeparturesList("ClientsAnimals", "Animals for Client", kRelated) {
        // addTabs() runs while the arguments are worked out, so the sheet exists before the button
        // is added, and the button lands on the first tab, whose id it returns.
        print_ = window.add(ControlType::Button, "?Print", "Prin&t", addTabs());
        list_ = window.add(ControlType::List, "?Browse:1");
        window.setFormat(list_,
                         "56L(2)|M~Code~@s14@40R(2)|M~Birth Date~C(0)@d17@12C|M~Sx~@n1@56L(2)|M~Dam~@s14@"
                         "56L(2)|M~Sire~@s14@[40R(2)|M~Date~C(0)@d17@20L(2)|M~Cd~@s4@"
                         "100L(2)|M~Description~@s25@20L(2)|M~Off~@s4@]|M~Left Herd~"
                         "52R(2)|M~Sold Price~C(0)@n13.2b@");
        addEditButton("Edit the highlighted Animal");
        addCloseButton();
    }

    void OpenFiles() override {
        // The code and name are copied because later work can move the shared C30 buffer while the
        // window is open.
        client_ = dict::C30().CLIENTCODE.clipped();
        clientName_ = dict::C30().NAME.clipped();
        joinDepartures(kFields);
        // The animal's join comes before the sire's, since it supplies the SireNumber by which the
        // sire is looked up.
        addJoin(*join_, dict::file::ZTC10, "ANIMALNUMBERKEY", Number, {"C10:ANIMALCODE", "C10:SIRENUMBER"});
        addJoin(*join_, dict::file::ZTC10S, "ANIMALNUMBERKEY", SireNumber, {"C10S:ANIMALCODE"});
        addJoin(*join_, dict::file::ZTL10, "LEFTHERDCODEKEY", LeftCode, {"L10:LEFTHERDDESCRIPTION"});
        join_->setRange({client_});
        browse_ = std::make_unique<ChosenOrderBrowse>(*this, list_, *join_, [this] {
            const int tab = window[sheet_].selection == ByReason ? ByReason : AllAnimals;
            // Leaving the first tab for the second opens it on the highlighted animal's reason.
            if (tab == ByReason && shownTab_ == AllAnimals) leftHerdCode_ = dict::C90().LEFTHERDCODE.clipped();
            // Remembering the tab keeps a reason picked on the second tab from being replaced by
            // the highlighted row's reason at the next refresh.
            shownTab_ = tab;
            if (tab == ByReason)
                join_->setFilter([this](const classlib::ViewRow& row) {
                    // The filter reads leftHerdCode_ as each row is tested, so selectReason() only
                    // has to change the code and read the list again.
                    return rt::equalNoCase(rt::clip(row.fields[LeftCode]), leftHerdCode_);
                });
            else
                join_->setFilter({});
            return 1;
        });
        classlib::BrowseList& b = *browse_;
        for (int field : {Code, Born, Sex, Dam, SireCode, LeftDate, LeftCode, Reason, Official, Price})
            b.AddColumn({field, false});
        b.AddSortOrder({{ClientCode, false}, {LeftDate, false}}, classlib::LocatorKind::None);
        b.SetSheet(sheet_);
        // Only the edit button is handed over, so this list offers no insert or delete.
        b.SetButtons(0, change_, 0);
        b.UpdateProcedure = 1;
    }

    Level Init() override {
        const Level level = FileListWindow::Init();
        if (!Opened) return level;
        window.setTitle(window.title() + " " + client_ + " " + clientName_);
        // This waits until the base Init has opened the files, and the list is read from the start
        // afterwards because the scan has moved the departure buffer.
        refreshAnimalCodes(client_);
        browse_->ResetFromStart();
        Reset(true);
        EnableControls();
        return level;
    }
    Level TakeAccepted() override {
        const int field = window.field();
        if (field == selectReason_) return selectReason();
        if (field == print_) return print();
        return FileListWindow::TakeAccepted();
    }

  private:
    void EnableControls() override {
        const bool rows = browse_ && !browse_->Page().empty();
        window.disable(print_, !rows);
    }

    Level print() {
        PrintAnimalsSold(client_, clientName_);
        browse_->ResetFromBuffer();
        window.select(list_);
        return Level::Benign;
    }

    std::string client_, clientName_;
    int shownTab_ = AllAnimals;
    int print_ = 0;
};

}  // namespace

void ClientsAnimals() {
    ClientsAnimalsWindow window;
    window.Run();
}

}  // namespace vlk04
