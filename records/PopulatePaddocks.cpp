// PopulatePaddocks: animals moved from paddock to paddock, singly (each row
// of the list with its own date, mass and target paddock) and as one group
// (every animal of one paddock to another on one date), with the paddocks'
// stocking periods kept: the period of a paddock animals leave is closed on
// the date they leave, and a new period opens for the paddock they enter.
//
// Guarantees: one update writes the animals and the stocking periods in one
// transaction over ZTC10 and ZTP61; a failed write leaves none of it behind,
// is shown, and keeps the list. A listed animal is found by its history code,
// the code its cell was checked with. The group shift finds every animal of
// the from paddock before it moves any, so changing the paddock the animals
// are read by loses none. A group shift needs its date: without one nothing
// is written. The list lives in the thread's work file and goes with it.
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/Procedures.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Text.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "records/RecordsCommon.h"
#include "records/Vlk05.h"
#include "shared/Confirmations.h"
#include "shared/FileListWindow.h"
#include "shared/Globals.h"
#include "shared/Pickers.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"

namespace vlk05 {

namespace {

using classlib::ControlType;
using classlib::Level;

constexpr const char* kPaddockPicker = "Paddocks";

// View fields; the list's columns are numbered from 1 in the same order.
enum Column { Animal, Date, Mass, From, To };
constexpr int listColumn(Column field) {
    return field + 1;
}
enum Direction { Out, In };

// Animals and mass per (paddock, direction, date).
struct Shift {
    std::uint32_t animals = 0, mass = 0;
};
using ShiftTable = std::map<std::tuple<std::string, int, std::int32_t>, Shift>;

void addShift(ShiftTable& table, const std::string& paddock, Direction direction, std::int32_t date,
              std::uint32_t mass) {
    Shift& shift = table[{paddock, direction, date}];
    ++shift.animals;
    shift.mass += mass;
}

bool paddockKnown(const std::string& code) {
    dict::Access::ZTP60().ClearBuffer();
    dict::P60().PADDOCKCODE = code;
    return fetchBy(dict::Access::ZTP60(), "P60:KEYPADDOCKCODE");
}

class PopulatePaddocksWindow : public shared::FileListWindow {
  public:
    PopulatePaddocksWindow() : FileListWindow("PopulatePaddocks", "Populate Paddocks", dict::file::ZTW50) {
        StyleKind = 1;
        const int single = window.add(ControlType::Group, "?Group1", "Individual Animals to shift");
        list_ = window.add(ControlType::List, "?Browse:1", {}, single);
        window.setFormat(list_,
                         "60L(2)|M~Animal~@s14@56R(2)|M~Date~L@d17@24R(2)|M~Mass~L@n4@"
                         "[24L(2)|M~From~@s5@24L(2)|M~To~@s5@]|M~Paddocks~");
        insert_ = window.add(ControlType::Button, "?Insert", "&Insert", single);
        change_ = window.add(ControlType::Button, "?Change", "&Edit", single);
        delete_ = window.add(ControlType::Button, "?Delete", "&Delete", single);

        const int group = window.add(ControlType::Group, "?Group2", "Group Animals to shift");
        oldPaddock_ = paddockEntry("?LOC:OLDPADDOCKCODE", "&From Paddock .:", oldPaddockCode_, group);
        newPaddock_ = paddockEntry("?LOC:NEWPADDOCKCODE", "&To Paddock .:", newPaddockCode_, group);
        window.add(ControlType::Prompt, "?LOC:SHIFTDATE:Prompt", "D&ate .:", group);
        shiftDate_ = window.add(ControlType::Entry, "?LOC:SHIFTDATE", {}, group);
        window.setUse(shiftDate_, classlib::UseBinding::of(shiftDateValue_));
        window[shiftDate_].picture = "@d17";

        const int results = window.add(ControlType::Group, "?Group3", "Shift Results");
        total("?LOC:COUNT", "Total Animals .:", count_, results);
        total("?LOC:TOTALMASS", "Total Mass .:", totalMass_, results);

        update_ = window.add(ControlType::Button, "?Update", "&Update");
        SetCloseControl(window.add(ControlType::Button, "?Close", "Close"));
    }

    void OpenFiles() override {
        dict::relate(dict::file::ZTC10).SetOpenRelated();
        dict::relate(dict::file::ZTC10).Open();
        for (int file : kUsed) dict::access(file).Open();
        classlib::RelationManagerView& view = openView(
            {"W50:ANIMALCODE", "W50:BIRTHDATE", "W50:MASS", "W50:GEN1NAME", "W50:GEN2NAME"}, true);
        browse_ = std::make_unique<classlib::BrowseList>(*this, list_, view);
        browse_->AddColumn({Animal, true, true});
        browse_->AddColumn({Date});
        browse_->AddColumn({Mass});
        browse_->AddColumn({From, false});
        browse_->AddColumn({To, true, true});
        browse_->AddSortOrder({{Animal, false}}, classlib::LocatorKind::Step);
        browse_->SetButtons(insert_, change_, delete_);
        browse_->HeaderSort = true;
        browse_->RowStarted = [this](classlib::ViewRow& row, bool) { primeRow(row); };
        browse_->CellCompleted = [this](int column, classlib::ViewRow& row) { return cellCompleted(column, row); };
        browse_->RowCompleted = [this](classlib::ViewRow& row) {
            rememberRow(row);
            return true;
        };
    }

    void CloseFiles() override {
        FileListWindow::CloseFiles();
        for (int file : kUsed) dict::access(file).Close();
        dict::relate(dict::file::ZTC10).Close();
    }

    Level Init() override {
        const Level level = FileListWindow::Init();
        if (Opened) window.display();
        return level;
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == oldPaddock_ || field == newPaddock_) return groupPaddockAccepted(field);
        if (field == update_) return runUpdate();
        return FileListWindow::TakeAccepted();
    }

  private:
    static constexpr int kUsed[] = {dict::file::ZTP60, dict::file::ZTP61};

    int paddockEntry(const char* equate, const char* prompt, std::string& code, int group) {
        window.add(ControlType::Prompt, std::string(equate) + ":Prompt", prompt, group);
        const int id = window.add(ControlType::Entry, equate, {}, group);
        window.setUse(id, classlib::UseBinding::of(code));
        window[id].picture = "@s5";
        window[id].upper = true;
        return id;
    }
    void total(const char* equate, const char* prompt, std::int64_t& value, int group) {
        window.add(ControlType::Prompt, std::string(equate) + ":Prompt", prompt, group);
        const int id = window.add(ControlType::String, equate, {}, group);
        window.setUse(id, classlib::UseBinding::of(value));
        window[id].picture = "@n13";
    }

    // A row starts with the date and target paddock used last (a row being
    // changed keeps its own while there is none yet).
    void primeRow(classlib::ViewRow& row) const {
        if (lastDate_ != 0) row.fields[Date] = std::to_string(lastDate_);
        if (!lastTo_.empty()) row.fields[To] = lastTo_;
    }
    void rememberRow(const classlib::ViewRow& row) {
        lastDate_ = rt::takenAsNumber<std::int32_t>(row.fields[Date]);
        lastTo_ = rt::clip(row.fields[To]).substr(0, 5);
    }

    bool cellCompleted(int column, classlib::ViewRow& row) {
        if (column == listColumn(Animal)) return animalCompleted(row);
        if (column == listColumn(To)) {
            if (!toCompleted(row)) return false;
            rememberRow(row);
        }
        return true;
    }

    // The animal by its history code, else as picked from the live animals.
    bool animalCompleted(classlib::ViewRow& row) {
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        animals.ClearBuffer();
        dict::C10().HISTORYANIMALCODE = rt::upper(rt::clip(row.fields[Animal]));
        if (!fetchBy(animals, "C10:KEYHISTORYANIMALCODE")) {
            animals.ClearBuffer();
            if (!lastAnimal_.empty()) {
                dict::C10().HISTORYANIMALCODE = lastAnimal_;
                fetchBy(animals, "C10:KEYHISTORYANIMALCODE");
            }
            if (!pickShared(shared::SelectLiveAnimals)) return false;
        }
        const dict::ZTC10Record& animal = dict::C10();
        row.fields[Animal] = animal.HISTORYANIMALCODE.clipped();
        row.fields[Mass] = std::to_string(animal.LASTMASS != 0 ? animal.LASTMASS : animal.BIRTHMASS);
        row.fields[From] = animal.PADDOCKCODE.clipped();
        lastAnimal_ = animal.HISTORYANIMALCODE.clipped();
        return true;
    }

    // The target paddock as stored, else as picked.
    bool toCompleted(classlib::ViewRow& row) {
        if (!paddockKnown(rt::upper(rt::clip(row.fields[To]))) && !pickRegistered(kPaddockPicker)) return false;
        row.fields[To] = dict::P60().PADDOCKCODE.clipped();
        return true;
    }

    Level groupPaddockAccepted(int field) {
        window.update(field);
        std::string& code = field == oldPaddock_ ? oldPaddockCode_ : newPaddockCode_;
        code = rt::clip(code);
        if (code.empty()) return Level::Benign;
        if (paddockKnown(code) || pickShared(shared::SelectPaddocks)) {
            code = dict::P60().PADDOCKCODE.clipped();
            window.display();
            return Level::Benign;
        }
        window.display();
        window.select(field);
        return Level::Notify;
    }

    bool groupShift() const { return !rt::clip(oldPaddockCode_).empty() && !rt::clip(newPaddockCode_).empty(); }

    Level runUpdate() {
        Update();
        if (groupShift() && shiftDateValue_ == 0) {
            rt::message(inLanguage("Enter the date of the group shift first.",
                                   "Tik eers die datum van die groepskuif in."),
                        inLanguage("Populate Paddocks", "Vul Kampe"), rt::Icon::Exclamation);
            window.select(shiftDate_);
            return Level::Notify;
        }
        window.setBusy(true);
        count_ = 0;
        totalMass_ = 0;
        const int rc = shiftAnimals();
        window.setBusy(false);
        if (rc != 0) {
            shared::transactionError(rc);
        } else {
            shared::FCCLEARW50();
        }
        browse_->ResetFromStart();
        Reset(true);
        return Level::Benign;
    }

    // The update in one transaction: 0, or the error of the write that
    // failed (everything rolled back).
    int shiftAnimals() {
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        dict::FileAccessClass& periods = dict::Access::ZTP61();
        animals.UseFile();
        periods.UseFile();
        storage::KeyedFile* const files[] = {animals.File(), periods.File()};
        if (int rc = storage::logout(std::chrono::seconds(1), files)) return rc;
        ShiftTable table;
        if (int rc = singleShifts(table)) return rc;
        if (groupShift())
            if (int rc = groupShiftAnimals(table)) return rc;
        count_ = 0;
        if (int rc = closePeriods(table)) return rc;
        if (int rc = openPeriods(table)) return rc;
        return storage::commit();  // a commit that fails is undone as a whole
    }

    int singleShifts(ShiftTable& table) {
        dict::FileAccessClass& rows = dict::Access::ZTW50();
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        const dict::ZTW50Record& row = dict::W50();
        dict::ZTC10Record& animal = dict::C10();
        rows.ClearBuffer();
        rows.SetOrder(shared::keyIndex("W50:ANIMALCODEKEY"));
        while (rows.TryNext() == 0) {
            animals.ClearBuffer();
            animal.HISTORYANIMALCODE = row.ANIMALCODE;
            if (!fetchBy(animals, "C10:KEYHISTORYANIMALCODE")) continue;
            const std::string target = row.GEN2NAME.clipped().substr(0, 5);
            if (rt::equalNoCase(animal.PADDOCKCODE.clipped(), target)) continue;
            addShift(table, animal.PADDOCKCODE.clipped(), Out, row.BIRTHDATE, row.MASS);
            animal.PADDOCKCODE = target;
            animal.LASTMASS = row.MASS;
            if (animals.TryUpdate() != 0) return rolledBack(animals);
            totalMass_ += row.MASS;
            ++count_;
            addShift(table, target, In, row.BIRTHDATE, row.MASS);
        }
        return 0;
    }

    int groupShiftAnimals(ShiftTable& table) {
        const std::string from = rt::clip(oldPaddockCode_), to = rt::clip(newPaddockCode_);
        const std::int32_t date = shiftDateValue_;
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        dict::ZTC10Record& animal = dict::C10();
        std::vector<std::string> members;
        animals.ClearBuffer();
        animal.PADDOCKCODE = from;
        animals.SetOrderFromBuffer(shared::keyIndex("C10:KEYPADDOCKANIMALCODE"));
        while (animals.TryNext() == 0 && rt::equalNoCase(animal.PADDOCKCODE.clipped(), from))
            members.push_back(animals.Position());
        for (const std::string& member : members) {
            if (animals.TryReget(member) != 0) return rolledBack(animals);
            const std::uint32_t mass = animal.LASTMASS != 0 ? animal.LASTMASS : animal.BIRTHMASS;
            // The mass the old period gives up is what was last weighed.
            addShift(table, from, Out, date, animal.LASTMASS);
            animal.PADDOCKCODE = to;
            if (animals.TryUpdate() != 0) return rolledBack(animals);
            totalMass_ += mass;
            ++count_;
            if (animal.BREEDINGSTATUS != 9) addShift(table, to, In, date, mass);
        }
        return 0;
    }

    // Each paddock left gets its latest period begun by the date closed.
    static int closePeriods(const ShiftTable& table) {
        dict::FileAccessClass& periods = dict::Access::ZTP61();
        dict::ZTP61Record& period = dict::P61();
        static const int byPaddock = shared::keyIndex("P61:KEYPADDOCKDATEIN");
        for (const auto& [entry, shift] : table) {
            const auto& [paddock, direction, date] = entry;
            if (direction != Out || paddock.empty()) continue;
            periods.ClearBuffer();
            period.PADDOCKCODE = paddock;
            period.DATEIN = date;
            periods.SetOrderFromBuffer(byPaddock);
            if (periods.TryPrevious() != 0 || !rt::equalNoCase(period.PADDOCKCODE.clipped(), paddock)) continue;
            period.DATEOUT = date;
            period.ANIMALSOUT += shift.animals;
            period.MASSOUT += shift.mass;
            if (periods.TryUpdate() != 0) return rolledBack(periods);
        }
        return 0;
    }

    // Each paddock entered gets a new period per date.
    int openPeriods(const ShiftTable& table) {
        dict::FileAccessClass& periods = dict::Access::ZTP61();
        dict::ZTP61Record& period = dict::P61();
        for (const auto& [entry, shift] : table) {
            const auto& [paddock, direction, date] = entry;
            if (direction != In) continue;
            periods.ClearBuffer();
            period.PADDOCKCODE = paddock;
            period.DATEIN = date;
            period.NUMBEROFANIMALS = shift.animals;
            period.MASSIN = shift.mass;
            if (periods.TryInsert() != 0) return rolledBack(periods);
            count_ += shift.animals;
        }
        return 0;
    }

    int insert_ = 0, change_ = 0, delete_ = 0, oldPaddock_ = 0, newPaddock_ = 0, shiftDate_ = 0, update_ = 0;
    std::string oldPaddockCode_, newPaddockCode_;
    std::int32_t shiftDateValue_ = 0;
    std::int64_t count_ = 0, totalMass_ = 0;
    std::string lastAnimal_, lastTo_;
    std::int32_t lastDate_ = 0;
};

}  // namespace

void PopulatePaddocks() {
    PopulatePaddocksWindow window;
    window.Run();
}

}  // namespace vlk05
