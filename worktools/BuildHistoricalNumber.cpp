// BuildHistoricalNumber: brings a data set's animal data to the single-number
// model after its data version changed. Every animal, live or departed, and
// every sire of the old sires file ZTS10 ends up as one record of ZTC10 under
// one number; every departed animal has its left-herd row in ZTC90 under the
// same number; the sire numbers of animals, calvings, cycles and planned
// matings point at the sires' animal records. The old phase file ZTP11 is
// removed at the end. The window "Upgrading Data" only shows progress.
//
// Guarantees:
// - Before anything changes, the files the run changes (ZTC10, ZTC90, ZTA10,
//   ZTA11, ZTC15, ZTP11) are copied to a dated folder of the data set while
//   a transaction over them keeps every other writer out. A copy that cannot
//   be made is said and nothing changes.
// - The work runs in three transactions one after the other: passes 1-2 over
//   ZTC10 and ZTC90, pass 3 over the same, passes 4-5 over ZTC10, ZTC90,
//   ZTA10, ZTA11 and ZTC15. Every add, rewrite and delete is checked; the
//   first failure (or a transaction that cannot start) rolls its transaction
//   back, is shown with its step, and ends the run with GlobalResponse
//   cancelled and ZTP11 kept, so the set is not taken as upgraded and its
//   next opening runs the rebuild again. Only a run that did everything ends
//   completed.
// - Each sire reference is re-pointed at most once, from the value it had
//   before the run, so an old sire number equal to a number given out earlier
//   in the run is never carried on a second time.
// - A run over data already rebuilt adds nothing and rewrites nothing.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "dictionary/AnimalRules.h"
#include "dictionary/Codes.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Text.h"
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
namespace Access = dict::Access;

constexpr auto kLockWait = std::chrono::seconds(1);

// The letters and number of the code's split, as herd animals keep them.
void splitInto(dict::ZTC10Record& animal) {
    const dict::AnimalCodeParts parts = dict::splitAnimalCode(animal.ANIMALCODE.clippedView());
    animal.ANIMALCODETEXT = parts.letters;
    animal.ANIMALCODENUMBER = parts.number;
}

bool sameRecord(const std::vector<unsigned char>& before, const dict::FileAccessClass& file) {
    return std::equal(before.begin(), before.end(), file.Buffer());
}
std::vector<unsigned char> imageOf(const dict::FileAccessClass& file) {
    return {file.Buffer(), file.Buffer() + file.RecordLength()};
}

class BuildHistoricalNumberWindow : public classlib::WindowManager {
  public:
    BuildHistoricalNumberWindow() : WindowManager("BuildHistoricalNumber", "Upgrading Data") {
        progress_ = window.add(ControlType::Progress, "?LOC:PERCENT");
        window.setUse(progress_, classlib::UseBinding::of(percent_));
    }

    void OpenFiles() override {
        for (int file : kUsed) dict::access(file).Open();
        phasesOpen_ = true;
    }
    void CloseFiles() override {
        for (int file : kUsed)
            if (file != dict::file::ZTP11 || phasesOpen_) dict::access(file).Close();
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        if (level != Level::Benign || !Opened) return level;
        window.setBusy(true);
        const bool done = rebuild();
        window.setBusy(false);
        CloseWith(done ? classlib::RequestCompleted : classlib::RequestCancelled);
        return level;
    }

  private:
    static constexpr int kUsed[] = {dict::file::ZTA10, dict::file::ZTC10, dict::file::ZTC90, dict::file::ZTP10,
                                    dict::file::ZTP11, dict::file::ZTS10, dict::file::ZTC15, dict::file::ZTA11};
    static constexpr int kChanged[] = {dict::file::ZTC10, dict::file::ZTC90, dict::file::ZTA10,
                                       dict::file::ZTA11, dict::file::ZTC15, dict::file::ZTP11};

    bool rebuild() {
        estimate_ = 2 * std::max(Access::ZTC10().Records(), 0L) + std::max(Access::ZTC90().Records(), 0L) +
                    2 * std::max(Access::ZTS10().Records(), 0L);
        if (!backUp()) return false;

        step("Tidying up the C10 file");
        if (!begin({dict::file::ZTC10, dict::file::ZTC90})) return false;
        if (!tidyAnimals() || !moveDepartures() || !committed()) return false;

        step("Building C90");
        if (!begin({dict::file::ZTC10, dict::file::ZTC90})) return false;
        if (!buildAnimals() || !committed()) return false;

        step("Moving S10 to C10");
        if (!begin({dict::file::ZTC10, dict::file::ZTC90, dict::file::ZTA10, dict::file::ZTA11,
                    dict::file::ZTC15}))
            return false;
        if (!moveSires() || !addPaternalSires() || !committed()) return false;

        return removePhaseFile();
    }

    // The copy of every file the run changes, taken while a transaction over
    // them keeps other writers out (nothing is written in it).
    bool backUp() {
        std::vector<storage::KeyedFile*> files;
        for (int file : kChanged) {
            dict::access(file).UseFile();
            files.push_back(dict::access(file).File());
        }
        if (int rc = storage::logout(kLockWait, files)) {
            shared::transactionError(rc, "Copying the data files");
            return false;
        }
        const std::filesystem::path dataSet =
            std::filesystem::path(Access::ZTC10().File()->databasePath()).parent_path();
        const std::string stamp = rt::yyyymmdd(rt::today()) + "-" + rt::formatTimePattern(rt::clock(), "HHmmss");
        std::filesystem::path folder = dataSet / ("Upgrade backup " + stamp);
        for (int again = 2; rt::fileExists(folder.string()); ++again)
            folder = dataSet / ("Upgrade backup " + stamp + "-" + std::to_string(again));
        bool copied = rt::createFolder(folder.string());
        for (storage::KeyedFile* file : files) {
            if (!copied) break;
            const std::filesystem::path from(file->databasePath());
            copied = rt::copyFile(from.string(), (folder / from.filename()).string());
        }
        storage::rollback();
        if (!copied)
            rt::message(
                inLanguage("The data files could not be copied to ",
                           rt::fromUtf8("Die data-lêers kon nie gekopieer word na ")) +
                    rt::fromUtf8(folder.string()) +
                    inLanguage(
                        ".|Nothing was changed; the upgrade runs again when the data set is next opened.",
                        ".|Niks is verander nie; die opgradering loop weer wanneer die datastel "
                        "volgende keer oopgemaak word."),
                inLanguage("Upgrading Data", "Data word opgegradeer"), rt::Icon::Exclamation);
        return copied;
    }

    bool begin(std::initializer_list<int> labels) {
        std::vector<storage::KeyedFile*> files;
        for (int file : labels) files.push_back(dict::access(file).File());
        if (int rc = storage::logout(kLockWait, files)) {
            shared::transactionError(rc, step_);
            return false;
        }
        return true;
    }
    bool committed() {
        if (int rc = storage::commit()) {
            shared::transactionError(rc, step_);
            return false;
        }
        return true;
    }
    // A write of `file` failed: its transaction is rolled back and the error shown with the step.
    bool failed(dict::FileAccessClass& file) {
        shared::transactionError(rolledBack(file), step_);
        return false;
    }
    bool failedWith(int rc) {
        storage::rollback();
        shared::transactionError(rc, step_);
        return false;
    }

    void step(const std::string& text) { step_ = text.substr(0, 40); }
    void tick() {
        ++counted_;
        const int now = estimate_ > 0 ? static_cast<int>(std::min(counted_ * 100 / estimate_, 100L)) : 100;
        if (now == percent_) return;
        percent_ = now;
        window.display(progress_);
    }

    // The animal with this number (or code, or registration number) into the
    // ZTC10 buffer; false, the buffer cleared, when there is none.
    static bool animalNumbered(std::uint32_t number) {
        Access::ZTC10().ClearBuffer();
        dict::C10().ANIMALNUMBER = number;
        return fetchBy(Access::ZTC10(), "C10:ANIMALNUMBERKEY");
    }
    static bool animalCoded(std::string_view code) {
        Access::ZTC10().ClearBuffer();
        dict::C10().ANIMALCODE = code;
        return !dict::C10().ANIMALCODE.blank() && fetchBy(Access::ZTC10(), "C10:ANIMALCODEKEY");
    }
    static bool animalRegistered(std::string_view registration) {
        Access::ZTC10().ClearBuffer();
        dict::C10().REGISTRATIONNUMBER = registration;
        return !dict::C10().REGISTRATIONNUMBER.blank() && fetchBy(Access::ZTC10(), "C10:REGISTRATIONNUMBERKEY");
    }
    // The highest animal number on file + 1, or 1 for an empty file.
    static std::uint32_t nextNumber() {
        dict::FileAccessClass& animals = Access::ZTC10();
        animals.ClearBuffer();
        animals.SetOrder(shared::keyIndex("C10:ANIMALNUMBERKEY"));
        const std::uint32_t number = animals.TryPrevious() == 0 ? dict::C10().ANIMALNUMBER + 1 : 1;
        animals.ClearBuffer();
        return number;
    }

    // Pass 1: animals without a code, a history code or a sex go.
    bool tidyAnimals() {
        dict::FileAccessClass& animals = Access::ZTC10();
        const dict::ZTC10Record& animal = dict::C10();
        animals.ClearBuffer();
        animals.SetOrder(-1);
        while (animals.TryNext() == 0) {
            tick();
            if (animal.ANIMALCODE.blank() && animal.HISTORYANIMALCODE.blank() && animal.SEX == 0 &&
                animals.TryDeleteRecord() != 0)
                return failed(animals);
        }
        return true;
    }

    // Pass 2: every left-herd row belongs to an animal record under its
    // number and code; a row for an animal still in the herd goes.
    bool moveDepartures() {
        dict::FileAccessClass& departures = Access::ZTC90();
        dict::FileAccessClass& animals = Access::ZTC10();
        dict::ZTC90Record& row = dict::C90();
        dict::ZTC10Record& animal = dict::C10();
        departures.ClearBuffer();
        departures.SetOrder(-1);
        while (departures.TryNext() == 0) {
            tick();
            const std::vector<unsigned char> before = imageOf(departures);
            if (!animalNumbered(row.ANIMALNUMBER)) {
                step("Adding C90 to C10 " + row.ANIMALCODE.clipped());
                if (animalCoded(row.ANIMALCODE)) {
                    if (animal.BREEDINGSTATUS != dict::breeding_status::historical) {
                        if (departures.TryDeleteRecord() != 0) return failed(departures);
                        continue;
                    }
                } else {
                    if (animalRegistered(row.REGISTRATIONNUMBER)) row.REGISTRATIONNUMBER.clear();
                    animalFromDeparture(row);
                    if (animals.TryInsert() != 0) return failed(animals);
                }
            }
            step("Moving C90 to C10 " + animal.ANIMALCODE.clipped());
            row.ANIMALNUMBER = animal.ANIMALNUMBER;
            row.ANIMALCODE = animal.ANIMALCODE;
            row.ANIMALCODENUMBER = dict::codeDigitsNumber(animal.ANIMALCODE.clippedView());
            if (!sameRecord(before, departures) && departures.TryUpdate() != 0) return failed(departures);
        }
        return true;
    }

    // A departed animal made from its left-herd row.
    static void animalFromDeparture(const dict::ZTC90Record& row) {
        Access::ZTC10().ClearBuffer();
        dict::ZTC10Record& animal = dict::C10();
        animal.ANIMALNUMBER = row.ANIMALNUMBER;
        animal.ANIMALCODE = row.ANIMALCODE;
        animal.ANIMALCODENUMBER = row.ANIMALCODENUMBER;
        animal.NAME = row.NAME;
        animal.HERDCODE = row.HERDCODE;
        animal.BREEDCODE = row.BREEDCODE;
        animal.DATEOFBIRTH = row.DATEOFBIRTH;
        animal.SEX = row.SEX;
        animal.CONCEIVEDBY = row.CONCEIVEDBY;
        animal.REGCLASS = row.REGCLASS;
        animal.SIRENUMBER = row.SIRENUMBER;
        animal.DAMCODE = row.DAMCODE;
        animal.REGISTRATIONNUMBER = row.REGISTRATIONNUMBER;
        animal.BLOODTYPINGNUMBER = row.BLOODTYPINGNUMBER;
        animal.GROUPCODE = row.GROUPCODE;
        animal.BIRTHMASS = row.BIRTHMASS;
        // The row keeps the number as a number; no number stays no number
        // (a "0" in the animal's text field would be a second animal's duplicate).
        if (row.MRIDNUMBER != 0) animal.MRIDNUMBER = std::to_string(row.MRIDNUMBER);
        animal.BOLUSNUMBER = row.BOLUSNUMBER;
        animal.COLOURCODE = row.COLOURCODE;
        animal.PATTERNCODE = row.PATTERNCODE;
        animal.CALFBOOKNUMBER = row.CALFBOOKNUMBER;
        animal.TGNUMB = row.TGNUMB;
        animal.AUCTIONCODE = row.AUCTIONCODE;
        animal.AUCTIONCATEGORY = row.AUCTIONCATEGORY;
        animal.AUCTIONLOTNUMBER = row.AUCTIONLOTNUMBER;
        animal.BREEDINGSTATUS = dict::breeding_status::historical;
        animal.ANIMALCLASS = row.SEX == dict::sex::female ? dict::animal_class::historicalCow
                                                          : dict::animal_class::historicalBreedingBull;
    }

    // Pass 3: herd animals get their code split and history code, departed
    // ones lose the split and get a left-herd row when they have none; an
    // animal without a class gets one by its sex.
    bool buildAnimals() {
        dict::FileAccessClass& animals = Access::ZTC10();
        dict::FileAccessClass& departures = Access::ZTC90();
        dict::ZTC10Record& animal = dict::C10();
        animals.ClearBuffer();
        animals.SetOrder(-1);
        while (animals.TryNext() == 0) {
            tick();
            const std::vector<unsigned char> before = imageOf(animals);
            if (animal.BREEDINGSTATUS != dict::breeding_status::historical) {
                animal.HISTORYANIMALCODE = animal.ANIMALCODE;
                splitInto(animal);
            } else if (animal.ANIMALCLASS == dict::animal_class::recipient ||
                       animal.ANIMALCLASS == dict::animal_class::nonHerd) {
                continue;
            } else {
                step("Building C90 " + animal.ANIMALCODE.clipped());
                animal.ANIMALCODETEXT.clear();
                animal.ANIMALCODENUMBER = 0;
                departures.ClearBuffer();
                dict::C90().ANIMALNUMBER = animal.ANIMALNUMBER;
                if (!fetchBy(departures, "C90:ANIMALNUMBERKEY")) {
                    departures.ClearBuffer();
                    dict::C90().ANIMALNUMBER = animal.ANIMALNUMBER;
                    dict::C90().ANIMALCODE = animal.ANIMALCODE;
                    // By its digits, as every other left-herd row is numbered,
                    // so that pass 2 of a later run finds nothing to change.
                    dict::C90().ANIMALCODENUMBER = dict::codeDigitsNumber(animal.ANIMALCODE.clippedView());
                    if (departures.TryInsert() != 0) return failed(departures);
                }
            }
            if (animal.ANIMALCLASS == 0)
                animal.ANIMALCLASS =
                    animal.SEX == dict::sex::female ? dict::animal_class::breedingCow : dict::animal_class::ox;
            if (!sameRecord(before, animals) && animals.TryUpdate() != 0) return failed(animals);
        }
        return true;
    }

    // Pass 4: every sire of the old file that is not yet an animal becomes
    // one under the next number; then the references to the old numbers are
    // re-pointed, each record once.
    bool moveSires() {
        dict::FileAccessClass& sires = Access::ZTS10();
        const dict::ZTS10Record& sire = dict::S10();
        std::map<std::uint32_t, std::uint32_t> renumbered;
        sires.ClearBuffer();
        sires.SetOrder(-1);
        while (sires.TryNext() == 0) {
            tick();
            if (animalCoded(sire.SIRECODE)) continue;
            const std::uint32_t number = nextNumber();
            if (!addSire(sire, number)) return false;
            renumbered[sire.SIRENUMBER] = number;
        }
        return repoint(renumbered);
    }

    bool addSire(const dict::ZTS10Record& sire, std::uint32_t number) {
        dict::FileAccessClass& animals = Access::ZTC10();
        dict::ZTC10Record& animal = dict::C10();
        const std::string registration = sire.REGISTRATIONNUMBER.clipped().substr(0, 15);
        const std::string taken = std::string(storage::errorText(storage::DuplicateKey)).substr(0, 32);
        bool registered = true;
        if (animalNumbered(number)) {
            duplicateNotice(taken + "|" + inLanguage("Number ", "Nommer ") + std::to_string(number),
                            inLanguage("Animal Number", "Diernommer"));
        } else if (animalCoded(sire.SIRECODE)) {
            duplicateNotice(taken + "|" + inLanguage("Code ", "Kode ") + sire.SIRECODE.clipped(),
                            inLanguage("Animal Code", "Dierkode"));
        } else if (animalRegistered(registration)) {
            duplicateNotice(taken + "|" + inLanguage("Registration ", "Registrasie ") + sire.SIRECODE.clipped(),
                            inLanguage("Registration", "Registrasie"));
            registered = false;
        }

        animals.ClearBuffer();
        animal.ANIMALNUMBER = number;
        animal.ANIMALCODE = sire.SIRECODE;
        const bool historical = sire.ISHISTORICAL != 0;
        if (historical) {
            animal.BREEDINGSTATUS = dict::breeding_status::historical;
            animal.ANIMALCLASS = dict::animal_class::historicalBreedingBull;
        } else {
            animal.HISTORYANIMALCODE = animal.ANIMALCODE;
            splitInto(animal);
            animal.ANIMALCLASS = dict::animal_class::breedingBull;
        }
        animal.NAME = sire.NAME.clippedView().substr(0, 25);
        if (registered) animal.REGISTRATIONNUMBER = registration;
        animal.CALFBOOKNUMBER = sire.CALFBOOKNUMBER;
        animal.TATOOCODE = sire.TATOOCODE;
        animal.SEMENCODE = sire.SEMENCODE;
        animal.DATEOFBIRTH = sire.DATEOFBIRTH;
        animal.COUNTRYCODE = sire.COUNTRYCODE;
        animal.DAMCODE = sire.SIRESDAMCODE;
        animal.DAMNAME = sire.SIRESDAMNAME;
        animal.SEMENSTOCK = sire.SEMENSTOCK;
        animal.CANISTERCODE = sire.CANISTERCODE;
        animal.MULTISIREBULL = sire.MULTISIREBULL;
        animal.BREEDCODE = sire.BREEDCODE;
        animal.GENERATION = sire.FGENERATION;
        animal.SEX = dict::sex::male;
        animal.REGCLASS = animal.REGISTRATIONNUMBER.blank() ? 3 : 1;
        step("Moving S10 to C10  - # " + std::to_string(number) + "|Code " + sire.SIRECODE.clipped());
        if (animals.TryInsert() != 0) return failed(animals);
        if (!historical) return true;
        step("Moving S10 to C90 - # " + std::to_string(number));
        return addDeparture(animal);
    }

    // A left-herd row for the departed animal in the buffer, unless it has one.
    bool addDeparture(const dict::ZTC10Record& animal) {
        dict::FileAccessClass& departures = Access::ZTC90();
        departures.ClearBuffer();
        dict::C90().ANIMALNUMBER = animal.ANIMALNUMBER;
        if (fetchBy(departures, "C90:ANIMALNUMBERKEY")) return true;
        departures.ClearBuffer();
        dict::C90().ANIMALNUMBER = animal.ANIMALNUMBER;
        dict::C90().ANIMALCODE = animal.ANIMALCODE;
        dict::C90().ANIMALCODENUMBER = dict::codeDigitsNumber(animal.ANIMALCODE.clippedView());
        if (departures.TryInsert() != 0) return failed(departures);
        return true;
    }

    void duplicateNotice(const std::string& text, const std::string& caption) {
        rt::message(inLanguage("Duplicate Error ", "Duplikaatfout ") + text, caption, rt::Icon::Exclamation);
    }

    // The sire number of every animal, calving, cycle and planned mating that
    // holds an old number changed to the sire's new one. The records of each
    // file are found before any of them is rewritten, so each is rewritten
    // once, from the value it had before.
    bool repoint(const std::map<std::uint32_t, std::uint32_t>& renumbered) {
        struct Reference {
            int file;
            const char* key;
            const char* step;
            std::uint32_t (*sire)();
            void (*setSire)(std::uint32_t);
        };
        static constexpr Reference kReferences[] = {
            {dict::file::ZTC10, "C10:SIRENUMBERKEY", "Setting Offspring ", [] { return +dict::C10().SIRENUMBER; },
             [](std::uint32_t n) { dict::C10().SIRENUMBER = n; }},
            {dict::file::ZTC15, "C15:SIRENUMBERKEY", "Setting Calving Sire ", [] { return +dict::C15().SIRENUMBER; },
             [](std::uint32_t n) { dict::C15().SIRENUMBER = n; }},
            {dict::file::ZTA10, "A10:SIRENUMBERKEY", "Setting Breeding Sire ", [] { return +dict::A10().SIRENUMBER; },
             [](std::uint32_t n) { dict::A10().SIRENUMBER = n; }},
            {dict::file::ZTA11, "A11:SIRENUMBERKEY", "Setting Planned Breeding Sire ",
             [] { return +dict::A11().SIRENUMBER; }, [](std::uint32_t n) { dict::A11().SIRENUMBER = n; }},
        };
        if (renumbered.empty()) return true;
        for (const Reference& reference : kReferences) {
            dict::FileAccessClass& file = dict::access(reference.file);
            std::vector<std::pair<std::string, std::uint32_t>> found;
            for (const auto& [old, now] : renumbered) {
                file.ClearBuffer();
                reference.setSire(old);
                file.SetOrderFromBuffer(shared::keyIndex(reference.key));
                while (file.TryNext() == 0 && reference.sire() == old) found.emplace_back(file.Position(), now);
            }
            for (const auto& [position, now] : found) {
                step(reference.step + std::to_string(now));
                if (file.TryReget(position) != 0) return failed(file);
                reference.setSire(now);
                if (file.TryUpdate() != 0) return failed(file);
            }
        }
        return true;
    }

    // Pass 5: every sire's own sire is an animal (a departed bull added when
    // missing) and the sire's animal record points at it.
    bool addPaternalSires() {
        dict::FileAccessClass& sires = Access::ZTS10();
        dict::FileAccessClass& animals = Access::ZTC10();
        const dict::ZTS10Record& sire = dict::S10();
        dict::ZTC10Record& animal = dict::C10();
        sires.ClearBuffer();
        sires.SetOrder(-1);
        while (sires.TryNext() == 0) {
            tick();
            if (sire.SIRESSIRECODE.blank()) continue;
            std::uint32_t paternal = 0;
            if (animalCoded(sire.SIRESSIRECODE)) {
                paternal = animal.ANIMALNUMBER;
            } else {
                step("Paternal Sires to C10 " + sire.SIRESSIRECODE.clipped());
                paternal = nextNumber();
                animals.ClearBuffer();
                animal.ANIMALNUMBER = paternal;
                animal.ANIMALCODE = sire.SIRESSIRECODE;
                // Blank code text and number 0, as every departed animal
                // has: a later run's pass 3 finds nothing to change.
                animal.BREEDINGSTATUS = dict::breeding_status::historical;
                animal.NAME = sire.SIRESSIRENAME.clippedView().substr(0, 25);
                animal.SEX = dict::sex::male;
                animal.ANIMALCLASS = dict::animal_class::historicalBreedingBull;
                if (animals.TryInsert() != 0) return failed(animals);
                if (!addDeparture(animal)) return false;
            }
            if (!animalCoded(sire.SIRECODE) || animal.SIRENUMBER == paternal) continue;
            animal.SIRENUMBER = paternal;
            if (animals.TryUpdate() != 0) return failed(animals);
        }
        return true;
    }

    // The old phase file goes once everything else is done.
    bool removePhaseFile() {
        dict::FileAccessClass& phases = Access::ZTP11();
        storage::KeyedFile* file = phases.File();
        while (phases.OpenCount() > 0) phases.Close();
        phasesOpen_ = false;
        const int rc = file ? file->remove() : storage::NoError;
        if (rc == storage::NoError || rc == storage::FileNotFound) return true;
        rt::message(
            inLanguage("The old phase file ", rt::fromUtf8("Die ou fase-lêer ")) + phases.FileName() +
                inLanguage(" could not be removed: ", " kon nie verwyder word nie: ") +
                std::string(storage::errorText(rc)) +
                inLanguage("|The upgrade runs again when the data set is next opened.",
                           "|Die opgradering loop weer wanneer die datastel volgende keer oopgemaak word."),
            inLanguage("Upgrading Data", "Data word opgegradeer"), rt::Icon::Exclamation);
        return false;
    }

    int progress_ = 0, percent_ = 0;
    long estimate_ = 0, counted_ = 0;
    std::string step_;
    bool phasesOpen_ = false;
};

}  // namespace

void BuildHistoricalNumber() {
    BuildHistoricalNumberWindow window;
    window.Run();
}

}  // namespace vlk06
