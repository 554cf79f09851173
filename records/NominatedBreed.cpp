// NominatedBreed: services for cows the user names one by one, each row with
// its own bull, type and dates, typed straight into a list kept in the
// thread's work file ZTW50. Each new row is primed with the previous row's
// type, dates and bull, and rows follow one another until Esc. The bull is
// compared with the row's cow's sire and grandsires as it is entered.
//
// Guarantees: "&Finished" writes every complete row as a service and brings
// its cow's last-service fields up to date in one transaction over ZTA10 and
// ZTC10; a failed write rolls all of it back, is said, and keeps the rows and
// the window. Rows without a known cow, date or known bull, and rows whose cow
// left the herd or is no female, write nothing. A service dated before the
// cow's last service or calving gets 0 cycle days, never a wrapped count.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/Procedures.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Text.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "records/RecordsCommon.h"
#include "records/Vlk05.h"
#include "shared/Confirmations.h"
#include "shared/FileListWindow.h"
#include "shared/Pickers.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"

namespace vlk05 {

namespace {

using classlib::ControlType;
using classlib::Level;

constexpr const char* kSirePicker = "SelectSires";

// The row's view fields, which are also its list columns less one.
enum Field { CowCode, Type, DateIn, DateOut, SireCode };
// Columns count from 1 and the view's fields from 0, so DateOut is field 3 while DateOutColumn is
// 4. Both enums, the list format and the openView field list must keep the same order.
enum Column { CowColumn = 1, TypeColumn, DateInColumn, DateOutColumn, SireColumn };

// Entry runs cell by cell: cowCompleted loads the cow's calving date and ancestors through
// rememberCow and primes the other cells, and the date and bull checks then compare against those
// values. Services and animals stay untouched until finish copies the work rows out and hands them
// to write. The steps share the same record buffers, so whatever a later step needs is copied into
// members.
class NominatedBreedWindow : public shared::FileListWindow {
  public:
    NominatedBreedWindow()
        : FileListWindow("NominatedBreed", "Nominated Animal Breeding", dict::file::ZTW50) {
        StyleKind = 1;
        list_ = window.add(ControlType::List, "?LIST");
        window[list_].tip = "Browsing Records";
        window.setFormat(list_,
                         "56L(2)|M~Cow Code~@s14@20R(2)|M~Type~L@n1@44R(2)|M~Date In~L@d17@"
                         "44R(2)|M~Date Out~L@d17@56L(2)|M~Sire Code~@s14@");
        insert_ = window.add(ControlType::Button, "?INSERT", "&Insert");
        change_ = window.add(ControlType::Button, "?CHANGE", "&Edit");
        delete_ = window.add(ControlType::Button, "?DELETE", "&Delete");
        finished_ = window.add(ControlType::Button, "?FININSHED", "&Finished");
        cancel_ = window.add(ControlType::Button, "?CANCEL", "Cancel");
        window.setCancelButton(cancel_);
    }

    void OpenFiles() override {
        dict::relate(dict::file::ZTA10).SetOpenRelated();
        dict::relate(dict::file::ZTA10).Open();
        dict::relate(dict::file::ZTC10SP).Open();
        for (int file : {dict::file::ZTC10, dict::file::ZTC15, dict::file::ZTC10S, dict::file::ZKS10})
            dict::access(file).UseFile();
        classlib::RelationManagerView& rows = openView(
            {"W50:ANIMALCODE", "W50:BREDNUMBER", "W50:BREEDINGDATE", "W50:BREEDINGOUTDATE", "W50:SIRECODE"});
        browse_ = std::make_unique<classlib::BrowseList>(*this, list_, rows);
        classlib::BrowseList& b = *browse_;
        b.AddColumn({CowCode, true, true});
        b.AddColumn({Type, true});
        b.AddColumn({DateIn, true});
        b.AddColumn({DateOut, true});
        b.AddColumn({SireCode, true, true});
        b.AddSortOrder({{CowCode, false}});
        b.SetButtons(insert_, change_, delete_);
        b.Deleting = classlib::DeleteMode::Confirmed;
        b.HeaderSort = true;
        b.ContinuousInsert = true;
        // An existing row can have its date or bull changed without its cow cell being completed
        // again, so its cow is loaded here; otherwise the checks would still hold another row's
        // cow. A new row gets hers in cowCompleted.
        b.RowStarted = [this](classlib::ViewRow& row, bool isNew) {
            inserting_ = isNew;
            if (!isNew) rememberCow(rt::clip(row.fields[CowCode]));
        };
        b.CellCompleted = [this](int column, classlib::ViewRow& row) { return cellCompleted(column, row); };
        b.RowCompleted = [this](classlib::ViewRow&) {
            if (inserting_) window.setTitle(std::string(inLanguage("ESC to end", "ESC om te eindig")));
            return true;
        };
    }
    void CloseFiles() override {
        dict::relate(dict::file::ZTC10SP).Close();
        dict::relate(dict::file::ZTA10).Close();
        FileListWindow::CloseFiles();
    }

    // ZTW50 also serves other lists of the thread, and PerformanceIndexes gives the same fields
    // other meanings, so its rows must not mix with these.
    Level PrimeUpdate() override {
        shared::FCCLEARW50();
        return Level::Benign;
    }

    // Cancel drops the typed rows before closing, whereas finish clears them only after its write
    // has succeeded.
    Level TakeAccepted() override {
        const int field = window.field();
        if (field == finished_) return finish();
        if (field == cancel_) {
            shared::FCCLEARW50();
            CloseWith(classlib::RequestCancelled);
            return Level::Notify;
        }
        return FileListWindow::TakeAccepted();
    }

  private:
    static std::string& cell(classlib::ViewRow& row, Field field) {
        return row.fields[static_cast<std::size_t>(field)];
    }
    // A cell holds a date as a day number in text. Comparing the text itself would put "9999"
    // after "10000", hence the conversion.
    static std::int32_t date(const std::string& text) { return rt::takenAsNumber<std::int32_t>(text); }

    bool cellCompleted(int column, classlib::ViewRow& row) {
        switch (column) {
            case CowColumn:
                return cowCompleted(row);
            case TypeColumn: {
                // Whether the typed number was found or the picker supplied one, the cell is
                // refilled from the CS10 buffer and so ends up with an existing type. A cancelled
                // pick returns false and leaves lastType_ as it was.
                dict::Access::ZKS10().ClearBuffer();
                dict::CS10().TYPEOFCYCLE = rt::takenAsNumber<std::uint16_t>(cell(row, Type));
                if (!fetchBy(dict::Access::ZKS10(), "CS10:TYPEOFCYCLEKEY") &&
                    !pickShared(shared::SelectTypeOfCycle)) {
                    dict::Access::ZKS10().ClearBuffer();
                    return false;
                }
                lastType_ = std::to_string(dict::CS10().TYPEOFCYCLE);
                cell(row, Type) = lastType_;
                return true;
            }
            case DateInColumn:
                // A date before the last calving becomes today's and returns false: with calving
                // on 81000, 80990 is turned down and 81000 passes. Without a calving the limit is
                // 0.
                if (date(cell(row, DateIn)) < calvingDate_) {
                    cell(row, DateIn) = std::to_string(rt::today());
                    return false;
                }
                lastDateIn_ = cell(row, DateIn);
                return true;
            case DateOutColumn:
                // The date out may equal the date in but not precede it: in 81042 with out 81040
                // sets out to 81042 and returns false, leaving lastDateOut_ alone.
                if (date(cell(row, DateOut)) < date(cell(row, DateIn))) {
                    cell(row, DateOut) = cell(row, DateIn);
                    return false;
                }
                lastDateOut_ = cell(row, DateOut);
                return true;
            case SireColumn:
                return sireCompleted(row);
            default:
                return true;
        }
    }

    // Takes the cow by typed code, or else from the picker, and loads her again through
    // rememberCow so that the buffer and the check values belong to the same animal. Returns false
    // when no cow is found or chosen, or when the animal is historical or male.
    bool cowCompleted(classlib::ViewRow& row) {
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        animals.ClearBuffer();
        dict::C10().ANIMALCODE = rt::clip(cell(row, CowCode));
        if (!fetchBy(animals, "C10:ANIMALCODEKEY")) {
            if (!pickShared(shared::SelectLiveAnimals)) {
                animals.ClearBuffer();
                return false;
            }
            cell(row, CowCode) = dict::C10().ANIMALCODE.clipped();
        }
        bool valid = rememberCow(rt::clip(cell(row, CowCode)));
        if (valid) {
            const dict::ZTC10Record& cow = dict::C10();
            // The test for 9 has to come first: SEX 9 is also greater than 1 and would otherwise
            // bring up the message for males.
            if (cow.SEX == 9 || cow.BREEDINGSTATUS == 9) {
                rt::message(
                    std::string(inLanguage("That is an Historical Animal", "Hierdie is 'n Historiese Dier")),
                    std::string(inLanguage("Warning! Invalid Animal", "Waarskuwing! Ongeldige Dier")));
                valid = false;
            } else if (cow.SEX > 1) {
                rt::message(
                    std::string(inLanguage("He probably will not stand still!", "Hy sal nie stilstaan nie!")),
                    std::string(inLanguage("Warning! Male Animal", "Waarskuwing! Manlike Dier")));
                valid = false;
            }
            // The blank code wipes the refused animal's calving date and ancestors, so that later
            // cells are not checked against them.
            if (!valid) rememberCow({});
        }
        // These hold the last accepted cells and are blank until a first value has been accepted.
        cell(row, DateIn) = lastDateIn_;
        cell(row, DateOut) = lastDateOut_;
        cell(row, SireCode) = lastSire_;
        cell(row, Type) = lastType_;
        return valid;
    }

    // The cow of `code` into the buffer with what her rows are checked
    // against: her last calving and the codes of her sire and grandsires.
    // False (all of them blank) when there is no such cow.
    bool rememberCow(const std::string& code) {
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        animals.ClearBuffer();
        dict::C10().ANIMALCODE = code;
        // A blank code is never looked up. After a miss the cleared buffer makes the lines below
        // store zero and blanks over the previous cow's values.
        const bool found = !code.empty() && fetchBy(animals, "C10:ANIMALCODEKEY");
        if (!found) animals.ClearBuffer();
        const dict::ZTC10Record& cow = dict::C10();
        calvingDate_ = cow.LASTCALVINGDATE;
        maternalSire_ = cow.MATERNALSIRECODE.clipped();
        sire_.clear();
        paternalSire_.clear();
        dict::Access::ZTC10S().ClearBuffer();
        // Climbs the male line in two steps: the cow's SIRENUMBER finds her sire in C10S, and his
        // SIRENUMBER finds the paternal grandsire in C10SP, a separate buffer that leaves the
        // sire's record in place. A number of 0 ends the climb. The maternal grandsire needs no
        // lookup, since the cow's record holds his code.
        dict::C10S().ANIMALNUMBER = cow.SIRENUMBER;
        if (cow.SIRENUMBER != 0 && fetchBy(dict::Access::ZTC10S(), "C10S:ANIMALNUMBERKEY")) {
            sire_ = dict::C10S().ANIMALCODE.clipped();
            dict::Access::ZTC10SP().ClearBuffer();
            dict::C10SP().ANIMALNUMBER = dict::C10S().SIRENUMBER;
            if (dict::C10S().SIRENUMBER != 0 && fetchBy(dict::Access::ZTC10SP(), "C10SP:ANIMALNUMBERKEY"))
                paternalSire_ = dict::C10SP().ANIMALCODE.clipped();
        }
        return found;
    }

    // A match with an ancestor only warns, and the bull is still accepted; false comes back only
    // when the code is not found and none is picked. The fetch overwrites the sire that
    // rememberCow read into C10S, which is why his code is kept in sire_.
    bool sireCompleted(classlib::ViewRow& row) {
        dict::Access::ZTC10S().ClearBuffer();
        dict::C10S().ANIMALCODE = rt::clip(cell(row, SireCode));
        if (!fetchBy(dict::Access::ZTC10S(), "C10S:ANIMALCODEKEY")) {
            if (!pickRegistered(kSirePicker)) return false;
            cell(row, SireCode) = dict::C10S().ANIMALCODE.clipped();
        }
        const std::string bull = rt::clip(cell(row, SireCode));
        const auto warn = [](std::string_view english, std::string_view afrikaans) {
            rt::message(std::string(inLanguage(english, afrikaans)),
                        std::string(inLanguage("Warning! In breeding", "Waarskuwing! Inteling")));
        };
        // Unknown ancestors are blank codes, which a blank bull would match.
        if (!bull.empty()) {
            if (rt::equalNoCase(bull, sire_))
                warn("That Bull is this animals SIRE", "Hierdie Bul is die dier se VADER");
            if (rt::equalNoCase(bull, paternalSire_))
                warn("That Bull is this animals PATERNAL SIRE",
                     "Hierdie Bul is in die dier se OUPA op PA se kant");
            if (rt::equalNoCase(bull, maternalSire_))
                warn("That Bull is this animals MATERNAL SIRE",
                     "Hierdie Bul is in die dier se OUPA op MA se kant");
        }
        lastSire_ = bull;
        return true;
    }

    // Copies the whole list into memory before the transaction starts. On an error it returns
    // before the work file is cleared, so the rows are still there when Reset redraws them. An
    // empty list closes as completed without starting a transaction.
    Level finish() {
        dict::FileAccessClass& rows = dict::Access::ZTW50();
        std::vector<dict::ZTW50Record> listed;
        rows.ClearBuffer();
        rows.SetOrder(-1);
        while (rows.TryNext() == 0) listed.push_back(dict::W50());
        if (!listed.empty()) {
            if (const int rc = write(listed)) {
                shared::transactionError(rc);
                Reset(true);
                return Level::Notify;
            }
            shared::FCCLEARW50();
        }
        CloseWith(classlib::RequestCompleted);
        return Level::Notify;
    }

    // The complete rows in one transaction: 0, or the error of the write that
    // failed (everything rolled back).
    static int write(const std::vector<dict::ZTW50Record>& listed) {
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        dict::FileAccessClass& cycles = dict::Access::ZTA10();
        dict::FileAccessClass& sires = dict::Access::ZTC10S();
        storage::KeyedFile* const files[] = {cycles.File(), animals.File()};
        // Only the two files written to join the transaction; the bulls are merely read. An error
        // here returns before anything has been written, so there is nothing to roll back.
        if (const int rc = storage::logout(std::chrono::seconds(1), files)) return rc;
        for (const dict::ZTW50Record& row : listed) {
            // An unusable row is passed over without failing the others. The date out is not
            // required. Cow and bull are fetched again because the buffers no longer hold this
            // row's animals.
            if (row.ANIMALCODE.blank() || row.BREEDINGDATE == 0 || row.SIRECODE.blank()) continue;
            animals.ClearBuffer();
            dict::C10().ANIMALCODE = row.ANIMALCODE.clipped();
            if (!fetchBy(animals, "C10:ANIMALCODEKEY")) continue;
            sires.ClearBuffer();
            dict::C10S().ANIMALCODE = row.SIRECODE.clipped();
            if (!fetchBy(sires, "C10S:ANIMALCODEKEY")) continue;
            dict::ZTC10Record& cow = dict::C10();
            if (cow.BREEDINGSTATUS == 9 || cow.SEX != 1) continue;
            cycles.ClearBuffer();
            // service and cow refer to the file buffers themselves, so assigning to them fills the
            // records that TryInsert and TryUpdate write.
            dict::ZTA10Record& service = dict::A10();
            service.ANIMALNUMBER = cow.ANIMALNUMBER;
            service.LACTNUMBER = cow.LACTATIONNUMBER;
            service.CYCLEDATE = row.BREEDINGDATE;
            service.INSEMINATIONDATE = row.BREEDINGDATE;
            service.BREEDINGOUTDATE = row.BREEDINGOUTDATE;
            // The cow is fetched for each row and updated after each service, so two rows for one
            // cow follow on: with LASTBREDNUMBER 2 the first becomes 3 and the second 4.
            service.BREEDINGNUMBER = static_cast<std::uint16_t>(cow.LASTBREDNUMBER + 1);
            service.SIRENUMBER = dict::C10S().ANIMALNUMBER;
            // In this list the work file's BREDNUMBER carries the type of cycle, not a count of
            // services.
            service.TYPEOFCYCLE = row.BREDNUMBER;
            service.COWMASS = cow.LASTMASS;
            service.CONDITIONSCORE = cow.LASTCONDITIONSCORE;
            // Counts from the last service if that is later than the last calving, else from the
            // calving, else gives 0. For a row dated 81042 with calving 80950, a last service on
            // 81021 gives 21 days, while one on 80900 is ignored and gives 92. The 64-bit
            // subtraction keeps an earlier date negative for cycleDays to handle.
            service.CYCLEDAYS = cow.LASTBREDDATE != 0 && cow.LASTBREDDATE > cow.LASTCALVINGDATE
                                    ? cycleDays(row.BREEDINGDATE - std::int64_t{cow.LASTBREDDATE})
                                : cow.LASTCALVINGDATE != 0
                                    ? cycleDays(row.BREEDINGDATE - std::int64_t{cow.LASTCALVINGDATE})
                                    : 0;
            if (cycles.TryInsert() != 0) return rolledBack(cycles);
            // Copied from the service just inserted so that cow and service agree. If this update
            // fails, the rollback removes the service too.
            cow.LASTBREDDATE = service.INSEMINATIONDATE;
            cow.LASTBREDOUTDATE = service.BREEDINGOUTDATE;
            cow.LASTBREDNUMBER = service.BREEDINGNUMBER;
            cow.LASTBREDSIRENUMBER = service.SIRENUMBER;
            if (animals.TryUpdate() != 0) return rolledBack(animals);
        }
        return commitWrites();
    }

    int insert_ = 0, change_ = 0, delete_ = 0, finished_ = 0, cancel_ = 0;
    bool inserting_ = false;
    // Each is set only when its own cell is accepted, and primes the next row in cowCompleted.
    std::string lastType_, lastDateIn_, lastDateOut_, lastSire_;
    std::int32_t calvingDate_ = 0;
    std::string sire_, paternalSire_, maternalSire_;
};

}  // namespace

void NominatedBreed() {
    NominatedBreedWindow window;
    window.Run();
}

}  // namespace vlk05
