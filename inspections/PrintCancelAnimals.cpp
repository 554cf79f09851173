// PrintCancelAnimals: the window "Print Cancelled Animals" — a period, a herd
// (blank: every herd) and a heading. OK puts into the thread's work file one
// row per animal that left the herd in the period (both days included) for a
// reason listed among the cancellation codes, is of registration class 1 or
// 2, and (with a herd given) belongs to that herd; rows come by cancellation
// code and then by date left. The rows are written in one transaction: a
// row that cannot be written rolls the selection back and is said
// ("Transaction Error - "), and nothing prints. With rows, the cancellation
// form prints under the heading; the work file is emptied afterwards and the
// window closes either way.
//
// The work row carries values its field names do not say: W50:BIRTHDATE
// holds the date the animal left, W50:POSTCODE the society's code.
#include <chrono>
#include <cstdint>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "inspections/PickByName.h"
#include "inspections/Vlk07.h"
#include "platform/classlib/WindowUse.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Transaction.h"
#include "shared/Confirmations.h"
#include "shared/FileListWindow.h"
#include "shared/RecordFetch.h"
#include "shared/SetUpWindow.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"

namespace vlk07 {

namespace {

using classlib::ControlType;
using classlib::Level;

constexpr const char* kHerdPicker = "Herds";

class PrintCancelAnimalsWindow : public shared::SetUpWindow {
  public:
    PrintCancelAnimalsWindow() : SetUpWindow("PrintCancelAnimals", "Print Cancelled Animals") {
        window.add(ControlType::Prompt, "?LOC:FROMDATE:PROMPT", "&From Date .:");
        dateEntry("?LOC:FROMDATE", fromDate_);
        window.add(ControlType::Prompt, "?LOC:TODATE:PROMPT", "&To Date .:");
        dateEntry("?LOC:TODATE", toDate_);
        window.add(ControlType::Prompt, "?LOC:HERDCODE:PROMPT", "&Herd Code .:");
        herd_ = entry("?LOC:HERDCODE", herdCode_, "@s2");
        window[herd_].upper = true;
        const int description = window.add(ControlType::String, "?H10:DESCRIPTION");
        window.setUse(description, classlib::UseBinding::of(dict::H10().DESCRIPTION));
        window[description].picture = "@s25";
        window.add(ControlType::Prompt, "?LOC:HEADER:PROMPT", "Report &Header .:");
        entry("?LOC:HEADER", header_, "@s40");
        printAndCancel({.equate = "?OK", .text = "OK", .icon = "Ok.ico"},
                       {.equate = "?Cancel", .text = "Cancel", .icon = "Cancel.ico"}, false);
    }

    void OpenFiles() override {
        dict::Relate::ZTB20().Open();
        dict::Relate::ZTW50().Open();
        for (int file : {dict::file::ZTC10, dict::file::ZTC90, dict::file::ZTH10}) dict::access(file).UseFile();
    }
    void CloseFiles() override {
        dict::Relate::ZTW50().Close();
        dict::Relate::ZTB20().Close();
    }
    Level Init() override {
        dict::Access::ZTH10().ClearBuffer();
        return SetUpWindow::Init();
    }

    Level TakeAccepted() override {
        const int field = window.field();
        window.update(field);
        if (field == herd_) return herdAccepted();
        return SetUpWindow::TakeAccepted();
    }

    void Print() override {
        if (fillBusy([this] { return select(); }) && dict::Access::ZTW50().Records() > 0)
            PrintCancellationForm(header_);
        shared::FCCLEARW50();
    }

  private:
    void dateEntry(const char* equate, std::int32_t& value) {
        const int id = window.add(ControlType::Entry, equate);
        window.setUse(id, classlib::UseBinding::of(value));
        window[id].picture = "@d17";
    }

    // A blank herd is every herd; one not on file opens the herd list as a
    // picker, and a cancelled pick keeps the cursor on the herd.
    Level herdAccepted() {
        herdCode_ = rt::clip(herdCode_);
        dict::Access::ZTH10().ClearBuffer();
        if (herdCode_.empty()) {
            window.display();
            return Level::Benign;
        }
        dict::H10().HERDCODE = herdCode_;
        if (shared::fetchBy(dict::Access::ZTH10(), "H10:HERDCODEKEY")) {
            window.display();
            return Level::Benign;
        }
        if (pickByName(kHerdPicker)) {
            herdCode_ = dict::H10().HERDCODE.clipped();
            window.display();
            return Level::Benign;
        }
        window.display();
        window.select(herd_);
        return Level::Notify;
    }

    // The departed animals of each cancellation code into the emptied work file.
    bool select() {
        shared::FCCLEARW50();
        dict::FileAccessClass& rows = dict::Access::ZTW50();
        storage::KeyedFile* const enlisted[] = {rows.File()};
        if (const int rc = storage::logout(std::chrono::seconds(1), enlisted); rc != 0) {
            shared::transactionError(rc);
            return false;
        }
        dict::FileAccessClass& codes = dict::Access::ZTB20();
        codes.ClearBuffer();
        codes.SetOrder(shared::keyIndex("B20:KEYLEFTHERD"));
        while (codes.TryNext() == 0) {
            const std::string position = codes.Position();
            if (!selectCode(dict::B20().LEFTHERDCODE.clipped(), dict::B20().ECODE.clipped())) {
                const int code = rows.GetError();
                storage::rollback();
                shared::transactionError(code);
                return false;
            }
            codes.TryReget(position);
        }
        if (const int rc = storage::commit(); rc != 0) {
            shared::transactionError(rc);
            return false;
        }
        return true;
    }

    // The animals that left for `reason` in the period; false when a row could not be written.
    bool selectCode(const std::string& reason, const std::string& societyCode) {
        dict::FileAccessClass& departures = dict::Access::ZTC90();
        const dict::ZTC90Record& left = dict::C90();
        departures.ClearBuffer();
        dict::C90().LEFTHERDCODE = reason;
        dict::C90().LEFTHERDDATE = fromDate_;
        departures.SetOrderFromBuffer(shared::keyIndex("C90:LEFTHERDCODEKEY"));
        while (departures.TryNext() == 0 && rt::equalNoCase(left.LEFTHERDCODE.clipped(), reason)) {
            if (left.LEFTHERDDATE > toDate_) continue;
            dict::FileAccessClass& animals = dict::Access::ZTC10();
            animals.ClearBuffer();
            dict::C10().ANIMALNUMBER = left.ANIMALNUMBER;
            if (!shared::fetchBy(animals, "C10:ANIMALNUMBERKEY")) animals.ClearBuffer();
            const dict::ZTC10Record& animal = dict::C10();
            if (!herdCode_.empty() && !rt::equalNoCase(animal.HERDCODE.clipped(), herdCode_)) continue;
            if (animal.REGCLASS != 1 && animal.REGCLASS != 2) continue;
            dict::FileAccessClass& rows = dict::Access::ZTW50();
            rows.ClearBuffer();
            dict::ZTW50Record& row = dict::W50();
            row.ANIMALNUMBER = left.ANIMALNUMBER;
            row.LEFTHERDCODE = left.LEFTHERDCODE.view();
            row.BIRTHDATE = left.LEFTHERDDATE;
            row.HERDCODE = animal.HERDCODE.view();
            row.POSTCODE = societyCode;
            if (rows.TryInsert() != 0) return false;
        }
        return true;
    }

    std::int32_t fromDate_ = 0, toDate_ = 0;
    std::string herdCode_, header_;
    int herd_ = 0;
};

}  // namespace

void PrintCancelAnimals() {
    PrintCancelAnimalsWindow window;
    window.Run();
}

}  // namespace vlk07
