// MatingLists: the window "Print Mating Lists". Read takes the services of
// a period (both dates needed) of the females of a herd, a breed or the
// whole register into the thread's work file, one row per sire and female,
// adding to the rows already there and passing over a pair that is there;
// Delete removes the highlighted row after the bilingual question; Print
// prints the society's mating list of the rows, which stay for further
// changes. The work file is emptied when the window opens and closes; the
// herd's own data is never written.
//
// A Read is one transaction on the work file: when it cannot start, or a row
// cannot be written, "Transaction Error - " is shown and the Read adds
// nothing.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "official/Vlk3b.h"
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/classlib/ViewJoin.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Text.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "shared/RecordFetch.h"
#include "shared/Confirmations.h"
#include "shared/FileListWindow.h"
#include "shared/Globals.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"

namespace vlk3b {

namespace {

using classlib::ControlType;
using classlib::Level;

// Builds a list of sire and female pairs in a work file and shows it in a browse where it can be
// extended, pruned and printed. read() opens the transaction and hands over to readFemales, which
// scans the animals and calls readServices for each female that passes the filters; a false result
// travels back up and makes read() roll back. The browse sees the same rows through a join that
// adds both calf-book numbers, and is reset after reading or deleting. Field numbers the columns
// of the joined row.
enum Field { Sort, SireCode, FemaleCode, FromDate, ToDate, SireNumber, FemaleNumber, SireBook, FemaleBook };

class MatingListsWindow : public shared::FileListWindow {
  public:
    MatingListsWindow() : FileListWindow("MatingLists", "Print Mating Lists", dict::file::ZTW50) {
        StyleKind = 1;
        window.add(ControlType::Prompt, "?LOC:FROMDATE:PROMPT", "&From Date .:");
        entry("?LOC:FROMDATE", "@d17", fromDate_);
        window.add(ControlType::Prompt, "?LOC:TODATE:PROMPT", "&To Date .:");
        entry("?LOC:TODATE", "@d17", toDate_);
        window.add(ControlType::Prompt, "?LOC:HERDCODE:PROMPT", "&Herd Code .:");
        window[entry("?LOC:HERDCODE", "@s2", herdCode_)].tip = "The herd code";
        window.add(ControlType::Prompt, "?LOC:BREEDCODE:PROMPT", "&Breed Code .:");
        window[entry("?LOC:BREEDCODE", "@s3", breedCode_)].tip = "The breed code";
        list_ = window.add(ControlType::List, "?Browse:1");
        // The format describes six columns, in the order in which OpenFiles adds them to the
        // browse: sire code and book, female code and book, then the two dates.
        window.setFormat(list_,
                         "[56L(2)|M~Code~@s14@48L(2)|M~Calfbook~@s12@]|M~Sire / Bull~"
                         "[56L(2)|M~Code~@s14@48L(2)|M~Calfbook~@s12@]|M~Female~"
                         "44R(2)|M~From Date~L@d17@44R(2)|M~To Date~L@d17@");
        read_ = window.add(ControlType::Button, "?Read", "&Read");
        insert_ = window.add(ControlType::Button, "?Insert", "&Insert");
        change_ = window.add(ControlType::Button, "?Change", "&Change");
        delete_ = window.add(ControlType::Button, "?Delete", "&Delete");
        print_ = window.add(ControlType::Button, "?Print", "&Print");
        window[print_].icon = "Print.ico";
        const int close = window.add(ControlType::Button, "?Close", "Close");
        window[close].icon = "Close.ico";
        SetCloseControl(close);
    }

    void OpenFiles() override {
        shared::FCCLEARW50();
        dict::Relate::ZTA10().Open();
        for (int file : kRead) dict::access(file).Open();
        // The order of these names must match the first seven values of Field, Sort (0) to
        // FemaleNumber (6), because the joins and the browse address columns by position.
        classlib::RelationManagerView& rows =
            openView({"W50:SORTFIELD", "W50:SIRECODE", "W50:ANIMALCODE", "W50:BREEDINGDATE", "W50:BREEDINGOUTDATE",
                      "W50:SIRENUMBER", "W50:ANIMALNUMBER"});
        // Each join appends its one field to the row, so the sire's join must come first to give
        // SireBook (7) and the female's second to give FemaleBook (8).
        joined_ = std::make_unique<classlib::ViewJoin>(rows);
        joined_->addJoin({.file = dict::Access::ZTC10S().File(),
                          .key = shared::keyIndex("C10S:ANIMALNUMBERKEY"),
                          .link = {{SireNumber, shared::fieldIndex("C10S:ANIMALNUMBER")}},
                          .fields = {shared::fieldIndex("C10S:CALFBOOKNUMBER")}});
        joined_->addJoin({.file = dict::Access::ZTC10().File(),
                          .key = shared::keyIndex("C10:ANIMALNUMBERKEY"),
                          .link = {{FemaleNumber, shared::fieldIndex("C10:ANIMALNUMBER")}},
                          .fields = {shared::fieldIndex("C10:CALFBOOKNUMBER")}});
        browse_ = std::make_unique<classlib::BrowseList>(*this, list_, *joined_);
        for (int field : {SireCode, SireBook, FemaleCode, FemaleBook, FromDate, ToDate})
            browse_->AddColumn({field, false});
        browse_->AddSortOrder({{Sort, false}});
        // The browse is given no update buttons of its own; TakeAccepted handles Read and Delete
        // instead.
        browse_->SetButtons(0, 0, 0, 0);
    }
    void CloseFiles() override {
        // The join is built on the view that openView returned, so it is released before the base
        // class closes its files.
        joined_.reset();
        FileListWindow::CloseFiles();
        for (int file : kRead) dict::access(file).Close();
        dict::Relate::ZTA10().Close();
        shared::FCCLEARW50();
    }

    Level Init() override {
        const Level level = FileListWindow::Init();
        if (Opened) {
            window.hide(insert_);
            window.hide(change_);
            enableDelete();
        }
        return level;
    }
    Level TakeEvent() override {
        const Level level = FileListWindow::TakeEvent();
        // Checked after every event, since any of them may have changed whether the page holds a
        // row to delete.
        if (Opened) enableDelete();
        return level;
    }
    Level TakeAccepted() override {
        const int field = window.field();
        if (field == read_) {
            // The entries are brought up to date first, because read() takes the dates and codes
            // from the members bound to them.
            window.update();
            read();
            browse_->ResetFromStart();
            window.select(list_);
        } else if (field == delete_) {
            window.update();
            deleteHighlighted();
        } else if (field == print_) {
            window.update();
            PrintMatingList();
            window.display();
        } else {
            return FileListWindow::TakeAccepted();
        }
        enableDelete();
        return Level::Benign;
    }

  private:
    static constexpr int kRead[] = {dict::file::ZTC10, dict::file::ZTC10S, dict::file::ZTH10};

    int entry(const char* equate, const char* picture, auto& value) {
        const int id = window.add(ControlType::Entry, equate);
        window.setUse(id, classlib::UseBinding::of(value));
        window[id].picture = picture;
        return id;
    }
    void enableDelete() { window.disable(delete_, browse_ && browse_->Page().empty()); }

    void read() {
        // Zero means a date was not entered. The test stands before the transaction starts, so
        // leaving here has nothing to undo.
        if (fromDate_ == 0 || toDate_ == 0) {
            const bool afrikaans = shared::GLO().LANGUAGENO == 2;
            rt::message(afrikaans ? "Sleutel asb. die VANAF en TOT datums in ..." : "Please enter FROM and TO dates ...",
                        afrikaans ? "Waarskuwing!" : "Warning!", rt::Icon::Exclamation);
            return;
        }
        dict::FileAccessClass& rows = dict::Access::ZTW50();
        rows.UseFile();
        // Only the work file is enlisted; the animal and service files are just read.
        storage::KeyedFile* const enlisted[] = {rows.File()};
        if (const int rc = storage::logout(std::chrono::seconds(1), enlisted); rc != 0) {
            shared::transactionError(rc);
            return;
        }
        window.setBusy(true);
        const bool written = readFemales();
        window.setBusy(false);
        if (!written) {
            // The error code is taken before the rollback, which could otherwise replace it with a
            // result of its own.
            const int code = rows.GetError();
            storage::rollback();
            shared::transactionError(code);
            return;
        }
        if (const int rc = storage::commit(); rc != 0) shared::transactionError(rc);
    }

    // The females of the herd, the breed or the register; false when a row could not be written.
    bool readFemales() {
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        const dict::ZTC10Record& animal = dict::C10();
        const std::string herd = rt::clip(herdCode_), breed = rt::clip(breedCode_);
        animals.ClearBuffer();
        const char* key = "C10:ANIMALCODEKEY";
        // The herd takes precedence in choosing the key. With neither code given, the cleared
        // buffer starts the scan at the beginning of the animal-code order.
        if (!herd.empty()) {
            dict::C10().HERDCODE = herd;
            key = "C10:HERDCODEKEY";
        } else if (!breed.empty()) {
            dict::C10().BREEDCODE = breed;
            key = "C10:BREEDCODEKEY";
        }
        animals.SetOrderFromBuffer(shared::keyIndex(key));
        while (animals.TryNext() == 0) {
            // The key groups the animals by herd, so the first one from another herd ends the
            // scan.
            if (!herd.empty() && !rt::equalNoCase(animal.HERDCODE.clipped(), herd)) break;
            // A change of breed ends the scan only when the breed key is in use. Within a herd the
            // breeds may be mixed, so the next line skips the others and reads on: herd AB with
            // breed X passes over a Y animal and still finds a later X.
            if (herd.empty() && !breed.empty() && !rt::equalNoCase(animal.BREEDCODE.clipped(), breed)) break;
            if (!breed.empty() && !rt::equalNoCase(animal.BREEDCODE.clipped(), breed)) continue;
            if (animal.SEX != 1) continue;
            // The scan's place is kept across the nested reading and restored afterwards, so that
            // TryNext continues from this female.
            const std::string position = animals.Position();
            if (!readServices(animal)) return false;
            animals.TryReget(position);
        }
        return true;
    }

    // The female's services of the period, one row per sire not listed yet.
    bool readServices(const dict::ZTC10Record female) {
        dict::FileAccessClass& cycles = dict::Access::ZTA10();
        const dict::ZTA10Record& cycle = dict::A10();
        cycles.ClearBuffer();
        dict::A10().ANIMALNUMBER = female.ANIMALNUMBER;
        cycles.SetOrderFromBuffer(shared::keyIndex("A10:ANIMALNUMBERKEY"));
        while (cycles.TryNext() == 0 && cycle.ANIMALNUMBER == female.ANIMALNUMBER) {
            // Both ends of the period count, and a cycle of type 0 is passed over. A from date
            // later than the to date matches nothing.
            if (cycle.TYPEOFCYCLE == 0 || cycle.INSEMINATIONDATE < fromDate_ || cycle.INSEMINATIONDATE > toDate_)
                continue;
            // Cleared for each service, so that a sire that cannot be fetched does not leave the
            // previous sire's code in the row.
            dict::Access::ZTC10S().ClearBuffer();
            dict::C10S().ANIMALNUMBER = cycle.SIRENUMBER;
            shared::fetchBy(dict::Access::ZTC10S(), "C10S:ANIMALNUMBERKEY");
            dict::FileAccessClass& rows = dict::Access::ZTW50();
            rows.ClearBuffer();
            dict::ZTW50Record& row = dict::W50();
            row.ANIMALNUMBER = cycle.ANIMALNUMBER;
            row.SIRENUMBER = cycle.SIRENUMBER;
            row.ANIMALCODE = female.ANIMALCODE.view();
            row.SIRECODE = dict::C10S().ANIMALCODE.view();
            row.HERDCODE = female.HERDCODE.view();
            row.BREEDCODE = female.BREEDCODE.view();
            // This field carries the insemination date as it stands, with no gestation added. The
            // two breeding dates below hold the period asked for, not the service's own dates.
            row.EXPECTEDCALVINGDATE = cycle.INSEMINATIONDATE;
            row.BREEDINGDATE = fromDate_;
            row.BREEDINGOUTDATE = toDate_;
            // Each part at its full width, blanks kept.
            row.SORTFIELD = std::string(row.HERDCODE.view()) + std::string(row.BREEDCODE.view()) +
                            std::string(row.SIRECODE.view()) + std::string(row.ANIMALCODE.view());
            // `row` is the file's buffer itself, which a successful or failed fetch may change, so
            // the finished row is copied here and put back before the insert.
            const dict::ZTW50Record wanted = row;
            // The key compares codes, not animal numbers. Two services of one pair in the period
            // give a single row with the first service's date, and a later Read over another
            // period leaves that row's dates as they were.
            if (rows.TryFetch(shared::keyIndex("W50:KEYSORTFIELD")) == 0) continue;  // listed already
            dict::W50() = wanted;
            if (rows.TryInsert() != 0) return false;
        }
        return true;
    }

    void deleteHighlighted() {
        const int row = browse_->Highlight();
        // The highlight counts from 1, with 0 or less meaning no row, hence the subtraction when
        // the page is indexed below.
        if (row < 1 || row > static_cast<int>(browse_->Page().size())) return;
        if (shared::FCDELETE() != 1) return;
        // The chosen row is loaded only after the user has agreed, and must be loaded before
        // remove(), which takes no argument and acts on the current row.
        joined_->load(browse_->Page()[static_cast<std::size_t>(row - 1)]);
        if (const int rc = joined_->remove(); rc != 0) shared::transactionError(rc);
        browse_->ResetFromStart();
    }

    std::int32_t fromDate_ = 0, toDate_ = 0;
    std::string herdCode_, breedCode_;
    std::unique_ptr<classlib::ViewJoin> joined_;
    int read_ = 0, insert_ = 0, change_ = 0, delete_ = 0, print_ = 0;
};

}  // namespace

// Each call makes a new window, so the dates start at zero and the codes blank.
void MatingLists() {
    MatingListsWindow window;
    window.Run();
}

}  // namespace vlk3b
