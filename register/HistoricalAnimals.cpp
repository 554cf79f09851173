// HistoricalAnimals and EditHistoricalAnimal: the departure records of the
// animals that left the herd, with the animal's birth data, its sire, the
// client and the reason.
//
// What it guarantees: Recall (the animal back in the herd in its live class)
// and Delete (the animal kept as a non-herd animal, class 101) each rewrite
// the animal and remove its departure record in one transaction, so a failure
// leaves both records as they were and is said. Neither ever removes the
// animal itself.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "codetables/CodeForm.h"
#include "dictionary/AnimalRules.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/ViewJoin.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Transaction.h"
#include "register/DeparturesList.h"
#include "register/RecordAccess.h"
#include "register/Vlk04.h"
#include "shared/Confirmations.h"
#include "shared/FileListWindow.h"
#include "shared/HerdCalculations.h"
#include "shared/Pickers.h"
#include "shared/TransactionError.h"

namespace vlk04 {

namespace {

using classlib::ControlType;
using classlib::Level;
using vlk02::fieldBinding;

// The view's fields: the departure's, then each join's.
enum Field {
    // The first nine names, up to CodeNumber, are positions in kFields; the rest follow the order
    // of the addJoin calls in OpenFiles. Moving an entry in any of the three without the others
    // shifts the columns and the join keys.
    Code,
    LeftDate,
    LeftCode,
    Official,
    Price,
    Remarks,
    Client,
    Number,
    CodeNumber,
    Born,
    Sex,
    Dam,
    SireNumber,
    SireCode,
    ClientName,
};
const std::vector<std::string> kFields = {"C90:ANIMALCODE",   "C90:LEFTHERDDATE", "C90:LEFTHERDCODE",
                                          "C90:OFFICIALCODE", "C90:SOLDPRICE",    "C90:REMARKS",
                                          "C90:CLIENTCODE",   "C90:ANIMALNUMBER", "C90:ANIMALCODENUMBER"};
// These are tab numbers and also the numbers of the sort orders, so the AddSortOrder calls must
// keep this sequence.
enum Order { ByCode = 1, ByReason, ByNumber };
constexpr int kRelated[] = {dict::file::ZTC10, dict::file::ZTC10S, dict::file::ZTC30, dict::file::ZTL10};

// Lists the departures joined to animal, sire, client and reason, and handles Recall and Delete
// itself. Both load the highlighted row into the buffers, hand rewriteAndRemove the change to make
// to the animal, then refresh the list whatever the outcome.
class HistoricalAnimalsWindow : public DeparturesList {
  public:
    HistoricalAnimalsWindow() : DeparturesList("HistoricalAnimals", "Historical Animals", kRelated) {
        addTabs();
        // Gives the order by number a tab of its own without showing it; currentOrder also reaches
        // that order through SORTBYNUMBER.
        window.hide(window.add(ControlType::Tab, "?Tab:3", "", sheet_));
        list_ = window.add(ControlType::List, "?Browse:1");
        window.setFormat(
            list_,
            "56L(2)|M~Code~@s14@40R(2)|M~Birth Date~C(0)@d17@12C|M~Sx~@n1@56L(2)|M~Dam~@s14@"
            "56L(2)|M~Sire~@s14@[40R(2)|M~Date~C(0)@d17@20L(2)|M~Cd~@s4@20L(2)|M~Off~@s4@]|M~Left Herd~"
            "52R(2)|M~Sold Price~C(0)@n13.2b@120L(2)|M~Remarks~@s30@"
            "[20L(2)|M~Cde~@s4@160L(2)|M~Name~@s40@]|M~Client~");
        addEditButton();
        recall_ = window.add(ControlType::Button, "?Recall", "&Recall");
        window[recall_].tip = "Make the poor thing alive again!";
        delete_ = window.add(ControlType::Button, "?Delete", "&Delete");
        addCloseButton();
    }

    void OpenFiles() override {
        joinDepartures(kFields);
        addJoin(*join_, dict::file::ZTC10, "ANIMALNUMBERKEY", Number,
                {"C10:DATEOFBIRTH", "C10:SEX", "C10:DAMCODE", "C10:SIRENUMBER"});
        // Must come after the animal's join, which supplies the SireNumber this one is keyed by.
        addJoin(*join_, dict::file::ZTC10S, "ANIMALNUMBERKEY", SireNumber, {"C10S:ANIMALCODE"});
        addJoin(*join_, dict::file::ZTC30, "CLIENTCODEKEY", Client, {"C30:NAME"});
        addJoin(*join_, dict::file::ZTL10, "LEFTHERDCODEKEY", LeftCode, {"L10:LEFTHERDCODE"});
        browse_ = std::make_unique<ChosenOrderBrowse>(*this, list_, *join_, [this] {
            // The range follows the order it limits: cleared, the order set, then the range.
            const int order = currentOrder();
            join_->setRange({});
            if (order == ByReason) {
                // The reason is the first field of the order, so a single value is enough to limit
                // the range to the departures with leftHerdCode_, sorted by date.
                join_->setOrder({{LeftCode, false}, {LeftDate, false}});
                join_->setRange({leftHerdCode_});
            }
            return order;
        });
        classlib::BrowseList& b = *browse_;
        // Follows the columns of the format string one for one. The animal, code and sire numbers
        // are left out: they serve the joins and the sorting.
        for (int field : {Code, Born, Sex, Dam, SireCode, LeftDate, LeftCode, Official, Price, Remarks,
                          Client, ClientName})
            b.AddColumn({field, false});
        b.AddSortOrder({{Code, false}});
        b.AddSortOrder({{LeftCode, false}, {LeftDate, false}});
        b.AddSortOrder({{CodeNumber, false}});
        b.SetSheet(sheet_);
        // The list is given the edit button alone; Recall and Delete go through TakeAccepted.
        b.SetButtons(0, change_, 0);
        b.UpdateProcedure = 1;
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == selectReason_) return selectReason();
        if (field == recall_) return recall();
        if (field == delete_) return drop();
        return FileListWindow::TakeAccepted();
    }

  private:
    // The reason tab wins over the setting to sort by number. With that setting on, the code tab
    // sorts by number too.
    int currentOrder() const {
        const int tab = window[sheet_].selection;
        if (tab == ByReason) return ByReason;
        if (tab == ByNumber || shared::SORTBYNUMBER()) return ByNumber;
        return ByCode;
    }

    void EnableControls() override {
        const bool rows = browse_ && !browse_->Page().empty();
        for (int id : {change_, recall_, delete_}) window.disable(id, !rows);
    }

    // Loads the highlighted row; false when there is none.
    bool loadHighlighted() {
        const int row = browse_->Highlight();
        if (row < 1 || row > static_cast<int>(browse_->Page().size())) return false;
        // Fills the record buffers from the row, and rewriteAndRemove takes the animal number from
        // there, so it must not run when this function returns false.
        join_->load(browse_->Page()[static_cast<std::size_t>(row - 1)]);
        return true;
    }

    void refresh() {
        browse_->ResetFromBuffer();
        Reset(true);
        window.select(list_);
    }

    // Rewrites the animal of the loaded departure as `change` says, then
    // removes the departure, in one transaction. Without the animal only the
    // departure goes (when `withoutAnimal`).
    template <class Change>
    void rewriteAndRemove(Change change, bool withoutAnimal) {
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        dict::FileAccessClass& departures = dict::Access::ZTC90();
        // Kept in a local because the departures buffer is cleared below before its record is read
        // again; both lookups use this copy.
        const std::uint32_t number = dict::C90().ANIMALNUMBER;
        animals.ClearBuffer();
        dict::C10().ANIMALNUMBER = number;
        // Number 0 counts as no animal and is not looked up. Recall then stops with nothing
        // changed, while Delete goes on to remove the departure.
        const bool found = number != 0 && fetchBy(dict::file::ZTC10, "ANIMALNUMBERKEY");
        if (!found && !withoutAnimal) return;
        storage::KeyedFile* const files[] = {animals.File(), departures.File()};
        // If the transaction cannot be started within a second nothing has been written, so the
        // error is reported without a rollback.
        if (int rc = storage::logout(std::chrono::seconds(1), files)) {
            shared::transactionError(rc);
            return;
        }
        int rc = 0;
        if (found) {
            // The change is made in the animal's buffer and then written. A failure sets rc, which
            // skips the removal and leads to the rollback.
            change(dict::C10());
            if (animals.TryUpdate() != 0) rc = animals.GetError();
        }
        if (rc == 0) {
            departures.ClearBuffer();
            dict::C90().ANIMALNUMBER = number;
            // The departure is read again by animal number so that the right record is deleted. If
            // either step fails without an error code, 33 is used, since an rc of 0 would commit
            // the animal's change with the departure still there.
            if (!fetchBy(dict::file::ZTC90, "ANIMALNUMBERKEY") || departures.TryDeleteRecord() != 0)
                rc = departures.GetError() ? departures.GetError() : 33;
        }
        // rc was filled before the rollback, so the error reported is the one that stopped the
        // work.
        if (rc != 0) {
            storage::rollback();
            shared::transactionError(rc);
            return;
        }
        if (int failed = storage::commit()) shared::transactionError(failed);
    }

    // Asks for no confirmation. Passing false means a departure whose animal cannot be found is
    // kept, as there is nothing to recall.
    Level recall() {
        if (loadHighlighted())
            rewriteAndRemove(dict::recallFromHistory, false);
        refresh();
        return Level::Benign;
    }

    Level drop() {
        // The question is asked only when a row was loaded, and any answer but 1 changes nothing.
        if (loadHighlighted() && shared::FCDELETE() == 1)
            rewriteAndRemove(dict::makeNonHerdAnimal, true);
        refresh();
        return Level::Benign;
    }

    int recall_ = 0, delete_ = 0;
};

// The departure's form: reason and client looked up by code.
constexpr int kFormFiles[] = {dict::file::ZTL10, dict::file::ZTC30};


// Edits one departure. A typed reason or client is read from its file, and the picker opens when
// the code is not there; the take functions then copy the code back and move the cursor on.
// FormManager stays last among the bases because it is handed *formView_.
class EditHistoricalAnimalWindow : private OpenRelations,
                                   private vlk02::CodeFormFile,
                                   public classlib::FormManager {
  public:
    EditHistoricalAnimalWindow()
        : OpenRelations(kFormFiles),
          CodeFormFile(dict::file::ZTC90),
          FormManager("EditHistoricalAnimal", "Edit Historical Animal", *formView_) {
        StyleKind = 2;
        reason_ = entry("C90:LEFTHERDCODE", "&Left Herd Code .:", "@s4", true);
        reasonButton_ = window.add(ControlType::Button, "?LookupReason", "...");
        window[reasonButton_].tip = "Press to select the Left Herd Code";
        described("L10:LEFTHERDDESCRIPTION");
        date_ = entry("C90:LEFTHERDDATE", "Left &Herd Date .:", "@d17");
        entry("C90:OFFICIALCODE", "&Official Left Herd Code .:", "@s4", true);
        client_ = entry("C90:CLIENTCODE", "&Client Code .:", "@s4", true);
        clientButton_ = window.add(ControlType::Button, "?LookupClient", "...");
        window[clientButton_].tip = "Press to select the Client";
        described("C30:NAME");
        price_ = entry("C90:SOLDPRICE", "Sold &Price .:", "@n13.2b");
        const int ok = window.add(ControlType::Button, "?OK", "OK");
        const int cancel = window.add(ControlType::Button, "?Cancel", "Cancel");
        SetOkControl(ok);
        SetCancelControl(cancel);
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == reasonButton_) return reasonLookup();
        if (field == clientButton_) return clientLookup();
        const Level level = FormManager::TakeAccepted();
        // The record must hold the typed code before the two checks below read it.
        window.update();
        if (field == reason_) return reasonAccepted();
        if (field == client_) return clientAccepted();
        return level;
    }

  private:
    int entry(const char* field, const char* prompt, const char* picture, bool upper = false) {
        window.add(ControlType::Prompt, std::string("?") + field + ":Prompt", prompt);
        const int id = window.add(ControlType::Entry, std::string("?") + field);
        window.setUse(id, fieldBinding(field));
        window[id].picture = picture;
        window[id].upper = upper;
        return id;
    }
    void described(const char* field) {
        const int id = window.add(ControlType::String, std::string("?") + field);
        window.setUse(id, fieldBinding(field));
    }
    // The code checks also run while the form accepts all its fields, and the cursor must not jump
    // about during that pass.
    void moveTo(int control) {
        if (!AcceptingAll()) window.select(control);
    }
    // Gives false without opening the picker when the record is only being viewed, so the callers
    // just show the description again.
    bool pick(void (*picker)()) { return Request != classlib::ViewRecord && runPicker(picker); }
    // Reads the code on the form in its file again (for the description shown).
    static bool reread(int file, const char* key, const char* codeField, const char* formField) {
        // The buffer is cleared first, so a blank code returns false and leaves the description
        // empty.
        dict::access(file).ClearBuffer();
        setFieldText(codeField, fieldText(formField));
        return !fieldText(formField).empty() && fetchBy(file, key);
    }

    void takeReason() {
        dict::ZTC90Record& departure = dict::C90();
        departure.LEFTHERDCODE = dict::L10().LEFTHERDCODE.clipped();
        // The reason's official code fills a blank one only; a code already on the departure is
        // kept when the reason changes.
        if (departure.OFFICIALCODE.clipped().empty())
            departure.OFFICIALCODE = dict::L10().OFFICIALCODE.clipped();
        window.display();
        moveTo(date_);
    }
    // A blank reason is accepted as it is. A code that is not on file leads to the picker.
    Level reasonAccepted() {
        if (dict::C90().LEFTHERDCODE.clipped().empty()) return Level::Benign;
        if (!reread(dict::file::ZTL10, "LEFTHERDCODEKEY", "L10:LEFTHERDCODE", "C90:LEFTHERDCODE"))
            return reasonLookup();
        takeReason();
        return Level::Benign;
    }
    Level reasonLookup() {
        if (pick(LeftHerdReasons)) {
            takeReason();
        } else {
            // The picker may have left another reason in the buffer. Reading the form's own code
            // again brings back the description that belongs to it.
            reread(dict::file::ZTL10, "LEFTHERDCODEKEY", "L10:LEFTHERDCODE", "C90:LEFTHERDCODE");
            window.display();
        }
        return Level::Benign;
    }

    void takeClient() {
        dict::C90().CLIENTCODE = dict::C30().CLIENTCODE.clipped();
        window.display();
        moveTo(price_);
    }
    // Works as for the reason: blank is accepted and an unknown code opens the picker. A client
    // that is taken sends the cursor to the price.
    Level clientAccepted() {
        if (dict::C90().CLIENTCODE.clipped().empty()) return Level::Benign;
        if (!reread(dict::file::ZTC30, "CLIENTCODEKEY", "C30:CLIENTCODE", "C90:CLIENTCODE"))
            return clientLookup();
        takeClient();
        return Level::Benign;
    }
    Level clientLookup() {
        if (pick(Clients)) {
            takeClient();
        } else {
            // With nothing picked, the client's name is read again from the code still on the
            // form.
            reread(dict::file::ZTC30, "CLIENTCODEKEY", "C30:CLIENTCODE", "C90:CLIENTCODE");
            window.display();
        }
        return Level::Benign;
    }

    int reason_ = 0, reasonButton_ = 0, date_ = 0, client_ = 0, clientButton_ = 0, price_ = 0;
};

}  // namespace

void EditHistoricalAnimal() {
    EditHistoricalAnimalWindow window;
    window.Run();
}

void HistoricalAnimals() {
    HistoricalAnimalsWindow window;
    window.Run();
}

}  // namespace vlk04
