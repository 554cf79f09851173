// BrowseAuctionAnimals: the animals of the sales catalogue in the ZTA40
// buffer, worked on as a copy in the thread's work file: every animal without
// a category gets one of its kind from the category table (heifer or cow, in
// calf or not, with a calf at foot, bull by growth-test phase), sold animals
// show buyer and price, category and lot are edited in place; animals are
// added in AddAuctionAnimals and removed here.
//
// Guarantees: a removal (the animal's catalogue fields cleared and its work
// row deleted) is one transaction; categories and lots reach the animal
// records when the window closes, in one transaction: when that fails it is
// said and the window stays open with the user's categories and lots.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Text.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "shared/Confirmations.h"
#include "shared/Pickers.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"
#include "worktools/Vlk06.h"
#include "worktools/WorkTools.h"

namespace vlk06 {

namespace {

using classlib::ControlType;
using classlib::Level;

// Works on a copy of one catalogue: OpenFiles saves the ZTA40 record, reads the category table and
// fills ZTW50 with a row per animal, and the list shows and edits those rows. Edits stay in ZTW50
// until the close event, when writeBack carries categories and lots to ZTC10; Kill then empties
// the work file. A removal does not wait for the close but changes both files at once. The helpers
// pass records through the shared file buffers, so a routine that reads a buffer depends on what
// its caller left there. The category table must be read before the rows are filled, because
// assignCategory works from it.
enum Field { Code, Name, Category, Lot, Client, ClientName, Price, Animal };
// Same order as Field: row.fields is indexed with the enum, so a field added or moved here must
// move there too.
const std::vector<std::string> kRowFields = {"W50:ANIMALCODE",     "W50:DESCRIPTION", "W50:AUCTIONCATEGORY",
                                             "W50:AUCTIONLOTNUMBER", "W50:CLIENTCODE", "W50:NAME",
                                             "W50:SOLDPRICE",      "W50:ANIMALNUMBER"};

// Whether the cow in the ZTC10 buffer has a calf of her last calving younger
// on the auction date than the oldest age of performance phase 2.
bool calfAtFoot(std::int32_t auctionDate, std::int32_t oldestDays) {
    // The cow is taken from the ZTC10 buffer, so the caller must have her loaded there.
    const dict::ZTC10Record cow = dict::C10();
    dict::FileAccessClass& calvings = dict::Access::ZTC15();
    calvings.ClearBuffer();
    dict::C15().ANIMALNUMBER = cow.ANIMALNUMBER;
    calvings.SetOrderFromBuffer(shared::keyIndex("C15:ANIMALNUMBERKEY"));
    // Each calving overwrites the one before, so the last in key order wins; 0 means she has none
    // on file.
    std::uint32_t last = 0;
    while (calvings.TryNext() == 0 && dict::C15().ANIMALNUMBER == cow.ANIMALNUMBER) last = dict::C15().CALVINGNUMBER;
    if (last == 0) return false;
    dict::FileAccessClass& calves = dict::Access::ZTC16();
    calves.ClearBuffer();
    dict::C16().CALVINGNUMBER = last;
    calves.SetOrderFromBuffer(shared::keyIndex("C16:CALVINGNUMBERKEY"));
    std::vector<std::string> codes;
    while (calves.TryNext() == 0 && dict::C16().CALVINGNUMBER == last) codes.push_back(dict::C16().CALFCODE.clipped());
    for (const std::string& code : codes) {
        if (code.empty()) continue;
        dict::Access::ZTC10A().ClearBuffer();
        dict::C10A().ANIMALCODE = code;
        // The age is in days and the limit itself is excluded: with a limit of 250, a calf 249
        // days old on the auction date counts and one of 250 does not. With a limit of 0 only a
        // calf born after the auction date would pass.
        if (fetchBy(dict::Access::ZTC10A(), "C10A:ANIMALCODEKEY") &&
            auctionDate - dict::C10A().DATEOFBIRTH < oldestDays)
            return true;
    }
    return false;
}

// Whether the bull's first test day lies in a growth test of `phase` ("C", "D").
bool inTestOfPhase(std::uint32_t bull, char phase) {
    dict::FileAccessClass& days = dict::Access::ZTP52();
    days.ClearBuffer();
    dict::P52().ANIMALNUMBER = bull;
    days.SetOrderFromBuffer(shared::keyIndex("P52:ANIMALNUMBERKEY"));
    // Only the first record under the bull's number is looked at. The number is compared again
    // because the read moves on to the next bull when this one has no test days.
    if (days.TryNext() != 0 || dict::P52().ANIMALNUMBER != bull) return false;
    dict::Access::ZTP50().ClearBuffer();
    dict::P50().TGNUMB = dict::P52().TGNUMB;
    // The stored phase is upper-cased and only its start compared, so "d1" counts as phase D;
    // `phase` itself must be passed in upper case.
    return fetchBy(dict::Access::ZTP50(), "P50:TGNUMBKEY") && rt::upper(dict::P50().TESTPHASE.clipped()).starts_with(phase);
}

// One ZTP10 record under the bull's number is enough, whatever it holds. The number is compared
// after the read because a bull without records would otherwise be answered with his neighbour's.
bool hasPhaseRecord(std::uint32_t bull) {
    dict::FileAccessClass& phases = dict::Access::ZTP10();
    phases.ClearBuffer();
    dict::P10().ANIMALNUMBER = bull;
    phases.SetOrderFromBuffer(shared::keyIndex("P10:ANIMALNUMBERKEY"));
    return phases.TryNext() == 0 && dict::P10().ANIMALNUMBER == bull;
}

class BrowseAuctionAnimalsWindow : public classlib::WindowManager {
  public:
    BrowseAuctionAnimalsWindow() : WindowManager("BrowseAuctionAnimals", "View Animals for Auction") {
        StyleKind = 1;
        sheet_ = window.add(ControlType::Sheet, "?CURRENTTAB");
        window.add(ControlType::Tab, "?Tab:1", "A&nimal Code", sheet_);
        window.add(ControlType::Tab, "?Tab:2", "&Category, Lot #", sheet_);
        list_ = window.add(ControlType::List, "?LIST");
        window.setFormat(list_,
                         "56L(2)|M~Code~@s14@100L(2)|M~Name~@s25@[16L(2)|M~Cat~@s1@24R(2)|M~Lot~L@n5b@]~Auction~"
                         "[24L(2)|M~Code~@s6@100L(2)|M~Name~@s25@]~Sold to~52R(2)|M~Price~L@n-13.2b@");
        selectCategory_ = window.add(ControlType::Button, "?SELECTCATEGORY", "Select a Category");
        window.add(ControlType::Prompt, "?LOC:TOTALSALES:Prompt", "Total Sales .:");
        totalShown_ = window.add(ControlType::String, "?LOC:TOTALSALES");
        window.setUse(totalShown_, classlib::UseBinding::of(totalSales_));
        window[totalShown_].picture = "@n-15.2";
        change_ = window.add(ControlType::Button, "?CHANGE", "&Edit");
        add_ = window.add(ControlType::Button, "?ADDANIMALS", "&Add");
        remove_ = window.add(ControlType::Button, "?REMOVEANIMALS", "&Remove");
        SetCloseControl(window.add(ControlType::Button, "?CLOSE", "Close"));
    }

    void OpenFiles() override {
        for (int file : {dict::file::ZTA40, dict::file::ZTC10, dict::file::ZTC10A, dict::file::ZTW50,
                         dict::file::ZKS60})
            dict::relate(file).Open();
        for (int file : {dict::file::ZTC90, dict::file::ZTC30, dict::file::ZTC15, dict::file::ZTC16,
                         dict::file::ZKS40, dict::file::ZTP10, dict::file::ZTP50, dict::file::ZTP52})
            dict::access(file).UseFile();
        // A copy, because the ZTA40 buffer is shared and can move while the window is open;
        // filling, category choice and adding all work from this one.
        catalogue_ = dict::A40();
        readCategories();
        rows_ = fileView(dict::file::ZTW50, kRowFields);
        // The list keeps references to the view and to chosenCategory_, so both must outlive it.
        browse_ = std::make_unique<TabBrowse>(*this, list_, *rows_, sheet_, chosenCategory_);
        classlib::BrowseList& b = *browse_;
        b.AddColumn({Code, false});
        b.AddColumn({Name, false});
        // The third column added, which is the number categoryCell tests for.
        b.AddColumn({Category, true, true});
        b.AddColumn({Lot, true});
        for (int field : {Client, ClientName, Price}) b.AddColumn({field, false});
        // The sort orders follow the tabs: the first serves tab 1, the second tab 2, and SetSort
        // returns that number.
        b.AddSortOrder({{Code, false}});
        b.AddSortOrder({{Category, false}, {Lot, false}});
        b.SetSheet(sheet_);
        b.TabFromStart = true;
        // Only the edit button is given to the list; adding and removing are handled in
        // TakeAccepted.
        b.SetButtons(0, change_, 0);
        b.ResetFromView = [this] { totalSales(); };
        b.CellCompleted = [this](int column, classlib::ViewRow& row) { return categoryCell(column, row); };
        // Comes after readCategories, since animals without a category are given one while the
        // rows are built.
        fillWorkList();
    }

    void CloseFiles() override {
        // The list goes before the view it refers to.
        browse_.reset();
        rows_.reset();
        for (int file : {dict::file::ZKS60, dict::file::ZTW50, dict::file::ZTC10A, dict::file::ZTC10,
                         dict::file::ZTA40})
            dict::relate(file).Close();
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        // enableButtons uses browse_, which OpenFiles creates, so it may run only once the window
        // has opened.
        if (Opened) enableButtons();
        return level;
    }

    // Empties the work file so that no rows are left for the next user of ZTW50. Categories and
    // lots must have been written back by then, as the close event does.
    Level Kill() override {
        if (Opened) shared::FCCLEARW50();
        return WindowManager::Kill();
    }

    Level TakeEvent() override {
        const Level level = WindowManager::TakeEvent();
        if (!Opened) return level;
        // Any event can empty the page, for example removing the last animal, so the button state
        // is worked out again after each one.
        enableButtons();
        return level;
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == selectCategory_) {
            // A completed pick leaves the category in the ZKS60 buffer. A cancelled one changes
            // neither the chosen category nor the list.
            if (pickCategory()) {
                chosenCategory_ = dict::CS60().AUCTIONCATEGORY.clipped();
                browse_->ResetFromStart();
            }
            return Level::Benign;
        }
        if (field == add_) {
            // AddAuctionAnimals takes no arguments, so the catalogue is put back into the buffer
            // first. The refill afterwards adds rows only for animals that have none, which keeps
            // edits already made in the others.
            dict::A40() = catalogue_;
            AddAuctionAnimals();
            fillWorkList();
            browse_->ResetFromStart();
            return Level::Benign;
        }
        if (field == remove_) return removeAnimal();
        return WindowManager::TakeAccepted();
    }

    // Closing writes categories and lots back; a failure keeps the window.
    Level TakeCloseEvent() override {
        if (const int rc = writeBack()) {
            shared::transactionError(rc);
            return Level::Notify;
        }
        return WindowManager::TakeCloseEvent();
    }

  private:
    class TabBrowse : public classlib::BrowseList {
      public:
        TabBrowse(classlib::WindowManager& owner, int list, classlib::ViewSource& view, int sheet,
                  const std::string& category)
            : BrowseList(owner, list, view), view_(view), sheet_(sheet), window_(owner.window), category_(category) {}
        // The second tab lists the chosen category only.
        int SetSort() override {
            // A selection outside the two tabs is brought to the nearest one, so 0 gives tab 1 and
            // the unfiltered list.
            const int tab = std::clamp(window_[sheet_].selection, 1, 2);
            if (tab == 2)
                view_.setFilter([this](const classlib::ViewRow& row) {
                    // category_ refers to the window's chosenCategory_, so a new pick takes effect
                    // without setting the filter again. When the table is empty it is blank, and
                    // the tab then lists the animals without a category.
                    return rt::equalNoCase(rt::clip(row.fields[Category]), category_);
                });
            else
                view_.setFilter({});
            return tab;
        }

      private:
        classlib::ViewSource& view_;
        int sheet_;
        classlib::Window& window_;
        const std::string& category_;
    };

    // Reads the table in code order, which assignCategory relies on, and the age limit for calves
    // at foot from phase 2. If that phase is not on file the limit is 0.
    void readCategories() {
        categories_.clear();
        dict::FileAccessClass& file = dict::Access::ZKS60();
        file.ClearBuffer();
        file.SetOrder(shared::keyIndex("CS60:KEYAUCTIONCATEGORY"));
        while (file.TryNext() == 0) categories_.push_back(dict::CS60());
        // Before any pick the category tab lists the last category read.
        if (!categories_.empty()) chosenCategory_ = categories_.back().AUCTIONCATEGORY.clipped();
        dict::Access::ZKS40().ClearBuffer();
        dict::CS40().PHASENUMBER = 2;
        oldestDays_ = fetchBy(dict::Access::ZKS40(), "CS40:PHASENUMBERKEY") ? dict::CS40().OLDESTDAYSAGE : 0;
    }

    // The category of the animal in the ZTC10 buffer: the highest-coded one
    // that fits, blank when none does.
    std::string assignCategory() {
        const dict::ZTC10Record animal = dict::C10();
        // Walks from the highest code down and stops at the first fit: if both "A" and "C" fit,
        // the animal gets "C".
        for (auto it = categories_.rbegin(); it != categories_.rend(); ++it) {
            const dict::ZKS60Record& c = *it;
            const std::string inCalf = c.CERTIFIEDINCALF.clipped();
            bool fits = false;
            if (animal.SEX == 1 && animal.LACTATIONNUMBER == 0) {
                // A heifer needs a category with both lactation limits at 0. The in-calf flag must
                // be "Y" or "N"; a category with another value fits no female.
                fits = c.SEX == 1 && c.MINIMUMLACTATION == 0 && c.MAXIMUMLACTATION == 0 &&
                       ((inCalf == "Y" && animal.EXPECTEDCALVINGDATE != 0) ||
                        (inCalf == "N" && animal.EXPECTEDCALVINGDATE == 0));
            } else if (animal.SEX == 1) {
                // For a cow, "N" also accepts an expected date that is not after her last calving,
                // since that pregnancy is over: expected on day 1000 and calved on day 1005 counts
                // as not in calf.
                fits = c.SEX == 1 && c.MINIMUMLACTATION != 0 &&
                       ((inCalf == "Y" && animal.EXPECTEDCALVINGDATE != 0) ||
                        (inCalf == "N" && animal.EXPECTEDCALVINGDATE <= animal.LASTCALVINGDATE));
                // Tested last because it reads calvings and calves from file, which is needless
                // when the rest does not fit.
                if (fits && c.WITHYOUNG.clipped() == "Y") {
                    fits = calfAtFoot(catalogue_.AUCTIONDATE, oldestDays_);
                    // calfAtFoot takes its cow from the ZTC10 buffer, so she must be there again
                    // if a lower category asks the same question.
                    dict::C10() = animal;
                }
            } else if (c.SEX == 2) {
                // The first flag set decides, so a category flagged for D and C is tested for D
                // alone. One without flags fits every bull, and with a high code it is taken
                // before the phase categories below it.
                if (c.BULLPHASED) fits = inTestOfPhase(animal.ANIMALNUMBER, 'D');
                else if (c.BULLPHASEC) fits = inTestOfPhase(animal.ANIMALNUMBER, 'C');
                else if (c.BULLPHASEAB) fits = hasPhaseRecord(animal.ANIMALNUMBER);
                else fits = true;
            }
            if (fits) return c.AUCTIONCATEGORY.clipped();
        }
        return {};
    }

    // A work row for every catalogue animal that has none yet, in one
    // transaction over the work file.
    void fillWorkList() {
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        dict::FileAccessClass& work = dict::Access::ZTW50();
        // Only the work file is in the transaction; the animals are just read.
        storage::KeyedFile* const files[] = {work.File()};
        if (const int rc = storage::logout(std::chrono::seconds(1), files)) {
            shared::transactionError(rc);
            return;
        }
        const std::string code = catalogue_.AUCTIONCODE.clipped();
        animals.ClearBuffer();
        dict::C10().AUCTIONCODE = code;
        animals.SetOrderFromBuffer(shared::keyIndex("C10:KEYAUCTIONCODE"));
        std::vector<dict::ZTC10Record> members;
        // Without the test for an empty code, a catalogue with a blank code would gather the
        // animals that are in no auction.
        while (!code.empty() && animals.TryNext() == 0 && rt::equalNoCase(dict::C10().AUCTIONCODE.clipped(), code))
            members.push_back(dict::C10());
        for (const dict::ZTC10Record& animal : members) {
            work.ClearBuffer();
            dict::W50().ANIMALNUMBER = animal.ANIMALNUMBER;
            // An existing row is left alone, with whatever the user has changed in it; this is
            // what allows the list to be filled again after an add.
            if (fetchBy(work, "W50:ANIMALNUMBERKEY")) continue;
            // assignCategory reads its animal from this buffer, which the reading loop left at
            // another record.
            dict::C10() = animal;
            const std::string category =
                animal.AUCTIONCATEGORY.clipped().empty() ? assignCategory() : animal.AUCTIONCATEGORY.clipped();
            // Cleared again after the lookup so that buyer and price start blank; soldTo fills
            // them in the same buffer before the insert.
            work.ClearBuffer();
            dict::ZTW50Record& row = dict::W50();
            row.ANIMALNUMBER = animal.ANIMALNUMBER;
            row.ANIMALCODE = animal.ANIMALCODE;
            row.DESCRIPTION = animal.NAME.clipped();
            row.AUCTIONCATEGORY = category;
            row.AUCTIONLOTNUMBER = animal.AUCTIONLOTNUMBER;
            if (animal.BREEDINGSTATUS == 9) soldTo(animal.ANIMALNUMBER);
            // One failed insert undoes every row this call has added, not just its own.
            if (work.TryInsert() != 0) {
                shared::transactionError(rolledBack(work));
                return;
            }
        }
        if (const int rc = storage::commit()) shared::transactionError(rc);
    }

    // The buyer and price of a departed animal into the work row being built.
    static void soldTo(std::uint32_t animal) {
        const dict::ZTW50Record row = dict::W50();
        dict::Access::ZTC90().ClearBuffer();
        dict::C90().ANIMALNUMBER = animal;
        // Without a departure record the row is still added, only without buyer and price.
        if (!fetchBy(dict::Access::ZTC90(), "C90:ANIMALNUMBERKEY")) return;
        const dict::ZTC90Record departure = dict::C90();
        dict::W50() = row;
        dict::W50().CLIENTCODE = departure.CLIENTCODE.clipped();
        dict::W50().SOLDPRICE = departure.SOLDPRICE;
        dict::Access::ZTC30().ClearBuffer();
        dict::C30().CLIENTCODE = departure.CLIENTCODE.clipped();
        // A buyer who is not on file leaves the name blank; code and price stay.
        if (fetchBy(dict::Access::ZTC30(), "C30:CLIENTCODEKEY")) dict::W50().NAME = dict::C30().NAME.clipped();
    }

    // Asks the picker for a selection through the global request and puts the caller's request
    // back afterwards. The response is zeroed first, so that an earlier completed request cannot
    // pass for a pick.
    static bool pickCategory() {
        const int request = classlib::GlobalRequest();
        classlib::GlobalRequest() = classlib::SelectRecord;
        classlib::GlobalResponse() = 0;
        shared::SelectAuctionCategories();
        classlib::GlobalRequest() = request;
        return classlib::GlobalResponse() == classlib::RequestCompleted;
    }

    // A category typed in place must be in the table (case ignored) or
    // picked; a blank one is allowed.
    bool categoryCell(int column, classlib::ViewRow& row) {
        // Columns count from 1 here while Field counts from 0: column 3 is Category, which is
        // index 2.
        if (column != 3) return true;
        std::string& typed = row.fields[Category];
        typed = rt::upper(rt::clip(typed));
        if (typed.empty()) return true;
        if (fetchCode(dict::file::ZKS60, "CS60:KEYAUCTIONCATEGORY", "CS60:AUCTIONCATEGORY", typed)) {
            // The table's own spelling replaces what was typed.
            typed = dict::CS60().AUCTIONCATEGORY.clipped();
            return true;
        }
        if (!pickCategory()) return false;
        typed = dict::CS60().AUCTIONCATEGORY.clipped();
        return true;
    }

    // Runs each time the list is reset from its view, so the total follows the rows; the result is
    // rounded to cents before it is shown.
    void totalSales() {
        window.setBusy(true);
        totalSales_ = classlib::sumColumn(*rows_, Price).rounded(2);
        window.display(totalShown_);
        window.setBusy(false);
    }

    Level removeAnimal() {
        if (!loadHighlighted(*browse_, *rows_)) return Level::Benign;
        const std::uint32_t number = dict::W50().ANIMALNUMBER;
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        dict::FileAccessClass& work = dict::Access::ZTW50();
        // Both files are in the transaction, so the animal cannot lose its catalogue fields while
        // its row stays, or the reverse.
        storage::KeyedFile* const files[] = {animals.File(), work.File()};
        int rc = storage::logout(std::chrono::seconds(1), files);
        if (rc == 0) {
            animals.ClearBuffer();
            dict::C10().ANIMALNUMBER = number;
            // If the animal is no longer on file, only its work row is deleted.
            if (fetchBy(animals, "C10:ANIMALNUMBERKEY")) {
                dict::C10().AUCTIONCODE = "";
                dict::C10().AUCTIONCATEGORY = "";
                dict::C10().AUCTIONLOTNUMBER = 0;
                if (animals.TryUpdate() != 0) rc = rolledBack(animals);
            }
            // The row must go together with the animal's fields: writeBack handles every row left
            // and would give the animal its category and lot again. After a rollback rc is not 0,
            // which skips this delete and the commit.
            if (rc == 0 && rows_->remove() != 0) rc = rolledBack(work);
            if (rc == 0) rc = storage::commit();
        }
        if (rc != 0) shared::transactionError(rc);
        browse_->ResetFromStart();
        window.select(list_);
        return Level::Benign;
    }

    // Every row's category and lot into its animal, in one transaction.
    int writeBack() {
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        dict::FileAccessClass& work = dict::Access::ZTW50();
        storage::KeyedFile* const files[] = {animals.File()};
        if (const int rc = storage::logout(std::chrono::seconds(1), files)) return rc;
        work.ClearBuffer();
        work.SetOrder(shared::keyIndex("W50:ANIMALCODEKEY"));
        // All rows are read out before the first animal is updated.
        std::vector<dict::ZTW50Record> rows;
        while (work.TryNext() == 0) rows.push_back(dict::W50());
        for (const dict::ZTW50Record& row : rows) {
            animals.ClearBuffer();
            dict::C10().ANIMALNUMBER = row.ANIMALNUMBER;
            // A row whose animal is not on file is passed over and does not stop the close.
            if (!fetchBy(animals, "C10:ANIMALNUMBERKEY")) continue;
            // Unchanged animals are not written. A category given by assignCategory differs from
            // the blank on file, so it is stored even if the user edited nothing.
            if (dict::C10().AUCTIONCATEGORY == row.AUCTIONCATEGORY &&
                dict::C10().AUCTIONLOTNUMBER == row.AUCTIONLOTNUMBER)
                continue;
            dict::C10().AUCTIONCATEGORY = row.AUCTIONCATEGORY;
            dict::C10().AUCTIONLOTNUMBER = row.AUCTIONLOTNUMBER;
            // Leaves with the error after undoing the animals already updated, so a later close
            // can try the whole set again.
            if (animals.TryUpdate() != 0) return rolledBack(animals);
        }
        return storage::commit();
    }

    void enableButtons() { window.disable(remove_, browse_->Page().empty()); }

    int sheet_ = 0, list_ = 0, selectCategory_ = 0, totalShown_ = 0, change_ = 0, add_ = 0, remove_ = 0;
    dict::ZTA40Record catalogue_{};
    std::vector<dict::ZKS60Record> categories_;
    std::string chosenCategory_;
    std::int32_t oldestDays_ = 0;
    rt::Decimal totalSales_;
    std::unique_ptr<classlib::RelationManagerView> rows_;
    // Declared after rows_ and chosenCategory_, so it is destroyed before the two it refers to.
    std::unique_ptr<TabBrowse> browse_;
};

}  // namespace

// The catalogue to show must be in the ZTA40 buffer when this is called.
void BrowseAuctionAnimals() {
    BrowseAuctionAnimalsWindow window;
    window.Run();
}

}  // namespace vlk06
