// StockRegister: the herd counted as at a date, class by class of the stock
// register, each class valued by its tax value, management value and large
// stock units per animal. The rows live in the thread's work file ZTW50, one
// per class, which the stock-register report prints.
//
// Guarantees: an update rewrites the rows in one transaction on ZTW50, so a
// failed write leaves the rows as they were (the error is shown). One animal
// may count in several classes. A class deleted since the window opened keeps
// its row with all four values 0. Without a gestation length in the settings
// the default 279 days serves.
#include <chrono>
#include <climits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/WindowEvents.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Text.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "records/RecordsCommon.h"
#include "records/Vlk05.h"
#include "shared/Confirmations.h"
#include "shared/FileListWindow.h"
#include "shared/LeanPass.h"
#include "shared/Reposting.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"

namespace vlk05 {

namespace {

using classlib::ControlType;
using classlib::Level;

constexpr const char* kPrint = "PrintStockRegister";
using PrintSignature = void(std::int32_t);

enum AnimalType { Cow = 1, Bull = 2, Heifers = 3, Other = 4 };
enum PregnancyStatus { Any = 0, InCalf = 1, NotInCalf = 2 };

struct StockClass {
    std::uint16_t number = 0;
    std::uint8_t sex = 0, type = 0, status = 0;
    int lowest = 0, highest = 0;
    std::uint16_t regClass = 0;
    std::string breed, generation;
    rt::Decimal tax, management, lsu;
    std::uint32_t count = 0;
};

// The classes in class-number order; a class without age limits takes
// every age up to 999 months.
std::vector<StockClass> classTable() {
    std::vector<StockClass> table;
    dict::FileAccessClass& classes = dict::Access::ZTR10();
    classes.ClearBuffer();
    classes.SetOrder(shared::keyIndex("R10:REGISTERNUMBERKEY"));
    const dict::ZTR10Record& r = dict::R10();
    while (classes.TryNext() == 0) {
        StockClass c{r.REGISTERNUMBER, r.SEX, r.ANIMALTYPE, r.PREGNANCYSTATUS, r.MINIMUMAGEDAYS,
                     r.MAXIMUMAGEDAYS, r.REGCLASS, r.BREEDCODE.clipped(), r.GENERATION.clipped(),
                     r.TAXVALUE, r.MANAGEMENTVALUE, r.LSU};
        if (c.lowest == 0 && c.highest == 0) c.highest = 999;
        table.push_back(std::move(c));
    }
    return table;
}

// The calving dates of every animal and the departure date of every animal
// that left, read once per update: one pass over each file instead of a
// look-up per animal.
struct HerdHistory {
    std::unordered_map<std::uint32_t, std::vector<std::int32_t>> calvings;
    std::unordered_map<std::uint32_t, std::int32_t> departures;

    // 0, or the error of the pass that failed.
    int read() {
        // The order of an animal's calvings does not matter to what they say
        // of it, and an animal has one departure record at most (its key).
        const int rc = shared::leanPass<dict::ZTC15Record>(
            dict::Access::ZTC15(), "C15:ANIMALNUMBERKEY", {"C15:ANIMALNUMBER", "C15:CALVINGDATE"},
            [this](const dict::ZTC15Record& calving) { calvings[calving.ANIMALNUMBER].push_back(calving.CALVINGDATE); });
        if (rc != 0) return rc;
        return shared::leanPass<dict::ZTC90Record>(
            dict::Access::ZTC90(), "C90:ANIMALNUMBERKEY", {"C90:ANIMALNUMBER", "C90:LEFTHERDDATE"},
            [this](const dict::ZTC90Record& departure) {
                departures.emplace(departure.ANIMALNUMBER, departure.LEFTHERDDATE);
            });
    }
};

// What an animal's calvings say of it on the as-at date. `recordedInCalf`
// is the animal's own in-calf record (an expected calving) while the as-at
// date lies within one gestation length before today.
struct CalvingState {
    bool calved = false, pregnant = false, maiden = true, recordedInCalf = false;
};

CalvingState calvingState(const dict::ZTC10Record& animal, const HerdHistory& history, std::int32_t asAt,
                          std::int32_t today, std::int32_t gestation) {
    CalvingState state;
    if (animal.SEX != 1) return state;
    state.recordedInCalf = animal.EXPECTEDCALVINGDATE != 0 && asAt > today - gestation;
    const auto found = history.calvings.find(animal.ANIMALNUMBER);
    if (found == history.calvings.end()) return state;
    for (const std::int32_t calved : found->second) {
        if (calved <= asAt) {
            state.calved = true;
            state.maiden = false;
        }
        if (calved >= asAt && calved - gestation < asAt) state.pregnant = true;
        if (state.recordedInCalf) state.pregnant = true;
    }
    return state;
}

bool passesType(const StockClass& c, const dict::ZTC10Record& animal, const CalvingState& state) {
    const bool pregnant = state.pregnant || (c.type == Heifers && state.recordedInCalf);
    const auto byStatus = [&c, pregnant](bool base) {
        return c.status == InCalf ? base && pregnant : c.status == NotInCalf ? base && !pregnant : base;
    };
    switch (c.type) {
        case Cow:
            return byStatus(state.calved);
        case Bull:
            return true;
        case Heifers:
            return byStatus(state.maiden);
        case Other:
            if (animal.SEX == 2 || animal.SEX == 3) return true;
            return c.status == InCalf ? pregnant : !pregnant;
        default:
            return false;
    }
}

// Whether the animal was in the herd on the as-at date: born by then, and
// for one that left, gone only after it.
bool inHerdOn(const dict::ZTC10Record& animal, const HerdHistory& history, std::int32_t asAt) {
    if (animal.DATEOFBIRTH > asAt) return false;
    if (animal.BREEDINGSTATUS != 9) return true;
    const auto left = history.departures.find(animal.ANIMALNUMBER);
    return left != history.departures.end() && left->second > asAt;
}

// Adds the animal to every class it belongs to.
void countAnimal(const dict::ZTC10Record& animal, std::vector<StockClass>& table, const HerdHistory& history,
                 std::int32_t asAt, std::int32_t today, std::int32_t gestation) {
    // Recipients and non-herd animals belong to no class.
    if (animal.ANIMALCLASS == 100 || animal.ANIMALCLASS == 101) return;
    if (!inHerdOn(animal, history, asAt)) return;
    const int months = static_cast<int>((asAt - animal.DATEOFBIRTH) / 30.4);
    const CalvingState state = calvingState(animal, history, asAt, today, gestation);
    for (StockClass& c : table) {
        if (!c.breed.empty() && !rt::equalNoCase(c.breed, animal.BREEDCODE.clipped())) continue;
        if (!c.generation.empty() && !rt::equalNoCase(c.generation, animal.GENERATION.clipped())) continue;
        if (c.regClass != 0 && c.regClass != animal.REGCLASS) continue;
        if (animal.SEX != c.sex) continue;
        if (months < c.lowest || months > c.highest) continue;
        if (passesType(c, animal, state)) ++c.count;
    }
}

enum Column { Description, Count, Lsu, Tax, Management, Number };

class StockRegisterWindow : public shared::FileListWindow {
  public:
    StockRegisterWindow() : FileListWindow("StockRegister", "Calculate the Stock Register", dict::file::ZTW50) {
        StyleKind = 1;
        window.add(ControlType::Prompt, "?LOC:DATE:Prompt", "Register as at &Date .:");
        date_ = window.add(ControlType::Entry, "?LOC:DATE");
        window.setUse(date_, classlib::UseBinding::of(asAt_));
        window[date_].picture = "@d17";
        window[date_].tip = "The date to update stock register to";
        list_ = window.add(ControlType::List, "?Browse:1");
        window.setFormat(list_,
                         "160L(2)|M~Description~@s40@52R(2)|M~Count~L@n13@52R(2)|M~LSU~L@n13.2b@"
                         "[64R(2)|M~Tax~L@n-15.2b@64R(2)|M~Management~L@n-15.2b@]|M~Values~");
        total("?LOC:TOTALCOUNT", "@n13", totalCount_);
        total("?LOC:TOTALLSU", "@n-10.2", totalLsu_);
        total("?LOC:TOTALTAXVALUE", "@n-15.2", totalTax_);
        total("?LOC:TOTALMANAGEMENT", "@n-15.2", totalManagement_);
        update_ = window.add(ControlType::Button, "?Update", "&Update");
        print_ = window.add(ControlType::Button, "?Print", "&Print");
        close_ = window.add(ControlType::Button, "?Close", "Close");
        SetCloseControl(close_);
    }

    void OpenFiles() override {
        dict::relate(dict::file::ZTC10).SetOpenRelated();
        dict::relate(dict::file::ZTC10).Open();
        for (int file : {dict::file::ZTS01, dict::file::ZTR10, dict::file::ZTC15, dict::file::ZTC90})
            dict::access(file).Open();
        classlib::RelationManagerView& view =
            openView({"W50:DESCRIPTION", "W50:STOCKCOUNT", "W50:SOLDPRICE", "W50:TAXVALUE",
                      "W50:MANAGEMENTVALUE", "W50:ANIMALNUMBER"});
        shared::FCCLEARW50();
        fillRows();
        browse_ = std::make_unique<classlib::BrowseList>(*this, list_, view);
        for (int column : {Description, Count, Lsu, Tax, Management}) browse_->AddColumn({column, false});
        browse_->AddSortOrder({});
        browse_->HeaderSort = true;
        browse_->ResetFromView = [this] { sumTotals(); };
        asAt_ = static_cast<std::int32_t>(rt::today());
    }

    void CloseFiles() override {
        FileListWindow::CloseFiles();
        for (int file : {dict::file::ZTS01, dict::file::ZTR10, dict::file::ZTC15, dict::file::ZTC90})
            dict::access(file).Close();
        dict::relate(dict::file::ZTC10).Close();
    }

    Level Init() override {
        const Level level = FileListWindow::Init();
        if (Opened) window.display();
        return level;
    }


    Level TakeAccepted() override {
        const int field = window.field();
        if (field == update_) return runUpdate();
        if (field == print_) {
            Update();
            classlib::callProcedure<PrintSignature>(kPrint, asAt_);
            Reset(true);
            return Level::Benign;
        }
        if (field == close_) shared::FCCLEARW50();
        return FileListWindow::TakeAccepted();
    }

  private:
    void total(const char* equate, const char* picture, double& value) {
        const int id = window.add(ControlType::String, equate);
        window.setUse(id, classlib::UseBinding::of(value));
        window[id].picture = picture;
    }

    void EnableControls() override { window.disable(print_, !classlib::findProcedure<PrintSignature>(kPrint)); }

    // One row per class, in description order, its counts and values 0.
    static void fillRows() {
        dict::FileAccessClass& rows = dict::Access::ZTW50();
        dict::FileAccessClass& classes = dict::Access::ZTR10();
        rows.UseFile();
        storage::KeyedFile* file = rows.File();
        const bool streamed = file && file->stream() == 0;
        classes.ClearBuffer();
        classes.SetOrder(shared::keyIndex("R10:DESCRIPTIONKEY"));
        while (classes.TryNext() == 0) {
            rows.ClearBuffer();
            dict::W50().ANIMALNUMBER = dict::R10().REGISTERNUMBER;
            dict::W50().DESCRIPTION = dict::R10().DESCRIPTION.clipped();
            rows.TryInsert();
        }
        if (streamed) file->flush();
    }

    void sumTotals() {
        double count = 0, lsu = 0, tax = 0, management = 0;
        for (const classlib::ViewRow& row : view_->read(nullptr, INT_MAX, true)) {
            count += rt::takenAsNumber<double>(row.fields[Count]);
            lsu += rt::takenAsNumber<double>(row.fields[Lsu]);
            tax += rt::takenAsNumber<double>(row.fields[Tax]);
            management += rt::takenAsNumber<double>(row.fields[Management]);
        }
        totalCount_ = count;
        totalLsu_ = lsu;
        totalTax_ = tax;
        totalManagement_ = management;
    }

    Level runUpdate() {
        Update();
        window.setBusy(true);
        const int rc = recount(asAt_);
        window.setBusy(false);
        if (rc != 0) shared::transactionError(rc);
        browse_->ResetFromStart();
        Reset(true);
        window.select(list_);
        return Level::Benign;
    }

    // The counts as at `asAt` into the rows in one transaction: 0, or the
    // error of the write that failed (everything rolled back).
    static int recount(std::int32_t asAt) {
        const std::int32_t today = static_cast<std::int32_t>(rt::today());
        const std::int32_t gestation = shared::gestationDays();
        dict::FileAccessClass& rows = dict::Access::ZTW50();
        rows.UseFile();
        storage::KeyedFile* const files[] = {rows.File()};
        if (int rc = storage::logout(std::chrono::seconds(1), files)) return rc;

        std::vector<StockClass> table = classTable();
        HerdHistory history;
        int rc = history.read();
        // Only the fields a class or the herd state looks at are read.
        if (rc == 0)
            rc = shared::leanPass<dict::ZTC10Record>(
                dict::Access::ZTC10(), "C10:ANIMALNUMBERKEY",
                {"C10:ANIMALNUMBER", "C10:ANIMALCLASS", "C10:DATEOFBIRTH", "C10:BREEDINGSTATUS", "C10:SEX",
                 "C10:EXPECTEDCALVINGDATE", "C10:BREEDCODE", "C10:GENERATION", "C10:REGCLASS"},
                [&](const dict::ZTC10Record& animal) { countAnimal(animal, table, history, asAt, today, gestation); });
        if (rc != 0) {
            storage::rollback();
            return rc;
        }

        dict::ZTW50Record& row = dict::W50();
        rows.ClearBuffer();
        rows.SetOrder(-1);
        while (rows.TryNext() == 0) {
            const StockClass* found = nullptr;
            for (const StockClass& c : table)
                if (c.number == row.ANIMALNUMBER) found = &c;
            row.STOCKCOUNT = 0;
            row.TAXVALUE = 0;
            row.MANAGEMENTVALUE = 0;
            row.SOLDPRICE = 0;
            if (found) {
                const rt::Decimal count(found->count);
                row.STOCKCOUNT = found->count;
                row.TAXVALUE = count * found->tax;
                row.MANAGEMENTVALUE = count * found->management;
                row.SOLDPRICE = (count * found->lsu).toDouble();
            }
            if (rows.TryUpdate() != 0) return rolledBack(rows);
        }
        return storage::commit();  // a commit that fails is undone as a whole
    }

    int date_ = 0, update_ = 0, print_ = 0, close_ = 0;
    std::int32_t asAt_ = 0;
    double totalCount_ = 0, totalLsu_ = 0, totalTax_ = 0, totalManagement_ = 0;
};

}  // namespace

void StockRegister() {
    StockRegisterWindow window;
    window.Run();
}

}  // namespace vlk05
