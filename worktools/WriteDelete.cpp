// WriteDelete: books every animal listed in the thread's work file ZTW50 as
// departed. Each paddock the animals leave gets its stay closed on the
// departure date (animals and mass out added per paddock and date), each
// animal gets its departure record in ZTC90, and its record in ZTC10 turns
// historical (status 9, historical class, code sort fields, breeding group
// and paddock cleared). Nothing is removed.
//
// Guarantee: all of it is one transaction over ZTC90, ZTC10 and ZTP61. The
// first write that fails (an animal that already has a departure record
// among them) rolls everything back and is shown; no animal is then departed.
// A row whose animal is not on file is skipped.
#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <utility>

#include "dictionary/AnimalRules.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/storage/Errors.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"
#include "worktools/Vlk06.h"
#include "worktools/WorkTools.h"

namespace vlk06 {

namespace {

using classlib::ControlType;
using classlib::Level;

struct PaddockExit {
    std::uint32_t animals = 0, mass = 0;
};

class WriteDeleteWindow : public classlib::WindowManager {
  public:
    WriteDeleteWindow() : WindowManager("WriteDelete", "Updating Animals Left the Herd") {
        StyleKind = 2;
        progress_ = window.add(ControlType::Progress, "?LOC:PERCENT");
        window.setUse(progress_, classlib::UseBinding::of(percent_));
    }

    void OpenFiles() override {
        dict::relate(dict::file::ZTC10).Open();
        dict::relate(dict::file::ZTW50).Open();
        for (int file : kUsed) dict::access(file).Open();
    }
    void CloseFiles() override {
        for (int file : kUsed) dict::access(file).Close();
        dict::relate(dict::file::ZTW50).Close();
        dict::relate(dict::file::ZTC10).Close();
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        if (level != Level::Benign || !Opened) return level;
        const int rc = departAll();
        if (rc != 0) shared::transactionError(rc);
        CloseWith(rc == 0 ? classlib::RequestCompleted : classlib::RequestCancelled);
        return level;
    }

  private:
    static constexpr int kUsed[] = {dict::file::ZTC90, dict::file::ZTP61};

    int departAll() {
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        dict::FileAccessClass& departures = dict::Access::ZTC90();
        dict::FileAccessClass& stays = dict::Access::ZTP61();
        const long rows = dict::Access::ZTW50().Records();
        for (dict::FileAccessClass* file : {&departures, &animals, &stays}) file->UseFile();
        storage::KeyedFile* const files[] = {departures.File(), animals.File(), stays.File()};
        if (int rc = storage::logout(std::chrono::seconds(1), files)) return rc;
        window.setBusy(true);
        const int rc = closeStays();
        window.setBusy(false);
        if (rc != 0) return rc;
        if (int rc = writeDepartures(rows)) return rc;
        if (int rc = storage::commit()) return rc;
        return 0;
    }

    // Per paddock and departure date, the stay that began last on or before
    // that date gets the animals and their mass out.
    static int closeStays() {
        std::map<std::pair<std::string, std::int32_t>, PaddockExit> exits;
        dict::FileAccessClass& rows = dict::Access::ZTW50();
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        const dict::ZTW50Record& row = dict::W50();
        rows.ClearBuffer();
        rows.SetOrder(shared::keyIndex("W50:ANIMALCODEKEY"));
        while (rows.TryNext() == 0) {
            animals.ClearBuffer();
            dict::C10().ANIMALCODE = row.ANIMALCODE;
            if (animals.TryFetch(shared::keyIndex("C10:ANIMALCODEKEY")) != 0) continue;
            PaddockExit& exit = exits[{dict::C10().PADDOCKCODE.clipped(), row.BIRTHDATE}];
            ++exit.animals;
            exit.mass += row.MASS;
        }
        dict::FileAccessClass& stays = dict::Access::ZTP61();
        dict::ZTP61Record& stay = dict::P61();
        for (const auto& [entry, exit] : exits) {
            const auto& [paddock, date] = entry;
            if (paddock.empty()) continue;
            stays.ClearBuffer();
            stay.PADDOCKCODE = paddock;
            stay.DATEIN = date;
            stays.SetOrderFromBuffer(shared::keyIndex("P61:KEYPADDOCKDATEIN"));
            // The stays after the date come first backwards; the one wanted is
            // the first of this paddock dated on or before it.
            bool found = false;
            while (stays.TryPrevious() == 0 && rt::equalNoCase(stay.PADDOCKCODE.clipped(), paddock))
                if (stay.DATEIN <= date) {
                    found = true;
                    break;
                }
            if (!found) continue;
            stay.DATEOUT = date;
            stay.ANIMALSOUT += exit.animals;
            stay.MASSOUT += exit.mass;
            if (stays.TryUpdate() != 0) return rolledBack(stays);
        }
        return 0;
    }

    int writeDepartures(long total) {
        dict::FileAccessClass& rows = dict::Access::ZTW50();
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        dict::FileAccessClass& departures = dict::Access::ZTC90();
        const dict::ZTW50Record& row = dict::W50();
        dict::ZTC10Record& animal = dict::C10();
        dict::ZTC90Record& departure = dict::C90();
        long done = 0;
        rows.ClearBuffer();
        rows.SetOrder(-1);
        while (rows.TryNext() == 0) {
            ++done;
            const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 100;
            if (percent != percent_) {
                percent_ = percent;
                window.display(progress_);
            }
            animals.ClearBuffer();
            animal.ANIMALNUMBER = row.ANIMALNUMBER;
            if (animals.TryFetch(shared::keyIndex("C10:ANIMALNUMBERKEY")) != 0) continue;
            departures.ClearBuffer();
            departure.ANIMALNUMBER = animal.ANIMALNUMBER;
            departure.ANIMALCODE = animal.ANIMALCODE;
            departure.ANIMALCODENUMBER = dict::codeNumberByDigits(animal.ANIMALCODE.clippedView());
            departure.DATEOFBIRTH = animal.DATEOFBIRTH;
            departure.SEX = animal.SEX;
            departure.LEFTHERDCODE = row.LEFTHERDCODE;
            departure.LEFTHERDDATE = row.BIRTHDATE;
            departure.OFFICIALCODE = row.OFFICIALCODE;
            departure.CLIENTCODE = row.CLIENTCODE.clipped().substr(0, 4);
            departure.SOLDPRICE = row.SOLDPRICE;
            departure.REMARKS = row.DESCRIPTION.clipped().substr(0, 30);
            departure.GROUPCODE = row.GROUPCODE;
            if (departures.TryInsert() != 0) return rolledBack(departures);
            dict::departAnimal(animal);
            if (animals.TryUpdate() != 0) return rolledBack(animals);
        }
        return 0;
    }

    int progress_ = 0, percent_ = 0;
};

}  // namespace

void WriteDelete() {
    WriteDeleteWindow window;
    window.Run();
}

}  // namespace vlk06
