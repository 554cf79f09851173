// PrnLeftHerdAnimals: the window "Print Left Herd Animals" — a period, the
// clients and left-herd reasons (all, or those marked through the shared tag
// lists, whose marks stay on the records for later runs) and the grouping.
// OK lists every departed animal that qualifies into the thread's work file
// and prints it per client, or per reason (also when no grouping is ticked);
// nothing qualifying is said instead. The window closes after OK.
//
// The fill is one transaction over the client, departed-animal, reason and
// work files: a transaction that cannot start or a row that cannot be
// written is said ("Transaction Error - ") and leaves nothing behind. The
// rows sort on the group code at its full four characters followed by the
// day the animal left in seven digits, so groups "1" and "17" never mix.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "official/SetupControls.h"
#include "official/Vlk3b.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Message.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "shared/Confirmations.h"
#include "shared/Globals.h"
#include "shared/SetUpWindow.h"
#include "shared/StraightWrite.h"
#include "shared/TagLists.h"
#include "shared/TransactionError.h"

namespace vlk3b {

namespace {

using classlib::ControlType;
using classlib::Level;

class PrnLeftHerdAnimalsWindow : public shared::SetUpWindow {
  public:
    PrnLeftHerdAnimalsWindow() : SetUpWindow("PrnLeftHerdAnimals", "Print Left Herd Animals") {
        window.add(ControlType::Prompt, "?LOC:FROMDATE:PROMPT", "From Date .:");
        dateEntry(window, "?LOC:FROMDATE", fromDate_);
        window.add(ControlType::Prompt, "?LOC:TODATE:PROMPT", "To Date .:");
        dateEntry(window, "?LOC:TODATE", toDate_);
        allClients_ = checkBox(window, "?LOC:ALLCLIENTS", "All Clients", allClientsValue_);
        selectClients_ = window.add(ControlType::Button, "?SelectClients", "Select Clients");
        allReasons_ = checkBox(window, "?LOC:ALLREASONS", "All Reasons", allReasonsValue_);
        selectReasons_ = window.add(ControlType::Button, "?SelectReasons", "Select Reasons");
        perClient_ = checkBox(window, "?LOC:PERCLIENT", "Per Client Code", perClientValue_);
        perReason_ = checkBox(window, "?LOC:PERREASON", "Per Reason", perReasonValue_);
        printAndCancel({.equate = "?OK", .text = "&OK"}, {.equate = "?Cancel", .text = "&Cancel"}, false);
    }

    void OpenFiles() override {
        dict::Relate::ZTC10().Open();
        dict::Relate::ZTW50().Open();
        for (int file : kUsed) dict::access(file).Open();
    }
    void CloseFiles() override {
        for (int file : kUsed) dict::access(file).Close();
        dict::Relate::ZTW50().Close();
        dict::Relate::ZTC10().Close();
    }

    Level Init() override {
        const Level level = SetUpWindow::Init();
        if (Opened) enableBoxes();
        return level;
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == allClients_ || field == allReasons_ || field == perClient_ || field == perReason_) {
            window.update(field);
            enableBoxes();
        } else if (field == selectClients_ || field == selectReasons_) {
            window.update();
            if (field == selectClients_)
                shared::MarkClients();
            else
                shared::MarkLHReasons();
            window.display();
        }
        return SetUpWindow::TakeAccepted();
    }

    void Print() override {
        if (fillBusy([this] { return fill(); })) printOrSay();
    }

  private:
    static constexpr int kUsed[] = {dict::file::ZTC90, dict::file::ZTC30, dict::file::ZTL10};

    void enableBoxes() {
        window.disable(selectClients_, allClientsValue_ == 1);
        window.disable(selectReasons_, allReasonsValue_ == 1);
        window.disable(perReason_, perClientValue_ == 1);
        window.disable(perClient_, perReasonValue_ == 1);
    }

    // Whether the departed animal in the ZTC90 buffer is one the user chose.
    bool qualifies() const {
        const dict::ZTC90Record& departed = dict::C90();
        if (allClientsValue_ != 1) {
            dict::Access::ZTC30().ClearBuffer();
            dict::C30().CLIENTCODE = departed.CLIENTCODE.view();
            if (dict::Access::ZTC30().TryFetch(shared::keyIndex("C30:CLIENTCODEKEY")) != 0 || dict::C30().MARK == 0)
                return false;
        }
        if (allReasonsValue_ != 1) {
            dict::Access::ZTL10().ClearBuffer();
            dict::L10().LEFTHERDCODE = departed.LEFTHERDCODE.view();
            if (dict::Access::ZTL10().TryFetch(shared::keyIndex("L10:LEFTHERDCODEKEY")) != 0 || dict::L10().MARK == 0)
                return false;
        }
        return departed.LEFTHERDDATE >= fromDate_ && departed.LEFTHERDDATE <= toDate_;
    }

    // The row of the departed animal in the buffer; false when it could not be written.
    bool addRow() const {
        const dict::ZTC90Record& departed = dict::C90();
        dict::FileAccessClass& rows = dict::Access::ZTW50();
        rows.ClearBuffer();
        dict::ZTW50Record& row = dict::W50();
        row.ANIMALCODE = departed.ANIMALCODE.view();
        dict::Access::ZTC10().ClearBuffer();
        dict::C10().ANIMALCODE = departed.ANIMALCODE.view();
        if (dict::Access::ZTC10().TryFetch(shared::keyIndex("C10:ANIMALCODEKEY")) == 0)
            row.DESCRIPTION = dict::C10().NAME.view();
        row.CLIENTCODE = departed.CLIENTCODE.view();
        dict::Access::ZTC30().ClearBuffer();
        dict::C30().CLIENTCODE = departed.CLIENTCODE.view();
        if (dict::Access::ZTC30().TryFetch(shared::keyIndex("C30:CLIENTCODEKEY")) == 0) row.NAME = dict::C30().NAME.view();
        row.LEFTHERDCODE = departed.LEFTHERDCODE.view();
        dict::Access::ZTL10().ClearBuffer();
        dict::L10().LEFTHERDCODE = departed.LEFTHERDCODE.view();
        if (dict::Access::ZTL10().TryFetch(shared::keyIndex("L10:LEFTHERDCODEKEY")) == 0)
            row.ADD1 = dict::L10().LEFTHERDDESCRIPTION.view();
        row.BIRTHDATE = departed.LEFTHERDDATE;
        row.SOLDPRICE = departed.SOLDPRICE;
        row.SEX = departed.SEX;
        char day[16];
        std::snprintf(day, sizeof day, "%07d", static_cast<int>(departed.LEFTHERDDATE));
        const std::string group(perClientValue_ == 1 ? departed.CLIENTCODE.view() : departed.LEFTHERDCODE.view());
        row.SORTFIELD = group + day;
        return rows.TryInsert() == 0;
    }

    // Lists the qualifying animals into the emptied work file in one transaction.
    bool fill() {
        storage::KeyedFile* const enlisted[] = {dict::Access::ZTC30().File(), dict::Access::ZTC90().File(),
                                                dict::Access::ZTL10().File(), dict::Access::ZTW50().File()};
        for (int file : {dict::file::ZTC30, dict::file::ZTC90, dict::file::ZTL10, dict::file::ZTW50})
            dict::access(file).UseFile();
        if (const int rc = storage::logout(std::chrono::seconds(1), enlisted); rc != 0) {
            shared::transactionError(rc);
            return false;
        }
        shared::FCCLEARW50();
        dict::FileAccessClass& departed = dict::Access::ZTC90();
        departed.ClearBuffer();
        departed.SetOrder(shared::keyIndex("C90:ANIMALNUMBERKEY"));
        while (departed.TryNext() == 0) {
            if (!qualifies()) continue;
            if (!addRow()) {
                const int code = dict::Access::ZTW50().GetError();
                storage::rollback();
                shared::transactionError(code);
                return false;
            }
        }
        if (const int rc = storage::commit(); rc != 0) {
            shared::transactionError(rc);
            return false;
        }
        return true;
    }

    void printOrSay() {
        if (dict::Access::ZTW50().Records() == 0) {
            const bool afrikaans = shared::GLO().LANGUAGENO == 2;
            rt::message(afrikaans ? "Daar is geen rekords om te druk nie" : "There is no records to print",
                        afrikaans ? "Waarskuwing" : "Warning", rt::Icon::None);
            return;
        }
        if (perClientValue_ == 1)
            PrintLeftHerdAnimalsPerClient();
        else
            PrintLeftHerdAnimalsPerReason();
        shared::FCCLEARW50();
    }

    std::int32_t fromDate_ = 0, toDate_ = 0;
    int allClientsValue_ = 0, allReasonsValue_ = 0, perClientValue_ = 0, perReasonValue_ = 0;
    int allClients_ = 0, selectClients_ = 0, allReasons_ = 0, selectReasons_ = 0, perClient_ = 0, perReason_ = 0;
};

}  // namespace

void PrnLeftHerdAnimals() {
    PrnLeftHerdAnimalsWindow window;
    window.Run();
}

}  // namespace vlk3b
