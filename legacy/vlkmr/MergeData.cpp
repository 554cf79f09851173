// MergeData: "Merge Data", two progress bars (the whole merge, the file in
// hand) and "Cancel". As the window opens it opens the TO files (the staged
// copies) and the FROM copies, and merges on its timer, a portion of records
// at a time, so the frame stays live and "Cancel" is seen between portions.
//
// Steps 1-11 copy the code tables by code (a code the TO set has wins; one
// whose record differs is listed) and the sires by code under new numbers;
// step 12 copies every FROM animal in animal-code order under a new number
// with its breeding, performance-test, progeny, note, calving (and calf) and
// veterinary records. New sire, animal and calving numbers follow the TO
// files' last numbers. Sire numbers in animals, breeding, calving and
// performance-test records are translated through the sire code; dam and
// donor numbers through the FROM animal's code to its new number (0 when it
// was not merged). A failed add says "Error adding …" and the merge goes on.
//
// Guarantees: each step writes in one storage transaction on the staged
// copy. When step 12 has ended the staged files replace the TO set's in one
// step (the FROM copies are never carried in) and the summary is shown and
// written to "vlkmr.log"; "Cancel" or any failure discards the staging, so
// the TO set stays as it was. The FROM set is never written.
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "legacy/common/ProgramMain.h"
#include "legacy/common/Summary.h"
#include "legacy/vlkmr/Vlkmr.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Errors.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/ReadPass.h"
#include "platform/storage/Transaction.h"

namespace vlkmr {

namespace {

using classlib::ControlType;
using classlib::Level;
using legacy::say;
namespace file = dict::file;

constexpr int kSteps = 12;

int keyOf(std::string_view label) {
    const auto key = dict::findKey(label);
    return key ? key->index : -1;
}

// One code-table step: the file, the key its codes are looked up by, and
// what a failed add says (nothing for most).
struct CodeStep {
    int file;
    const char* key;
    const char* what;  // "Breeds"
    const char* wat;   // "Rasse"
};
const CodeStep kCodeSteps[] = {
    {file::ZTB10, "B10:BREEDCODEKEY", "Breeds", "Rasse"},
    {file::ZTC50, "C50:COLOURCODEKEY", "Colours", "Kleure"},
    {file::ZTC51, "C51:PATTERNCODEKEY", "Patterns", "Patrone"},
    {file::ZTH10, "H10:HERDCODEKEY", "Herds", "Kuddes"},
    {file::ZTL10, "L10:LEFTHERDCODEKEY", "Left-herd reasons", "Uitkudde-redes"},
    {file::ZTG10, "G10:GROUPCODEKEY", "Calving seasons", "Kalfseisoene"},
    {file::ZTS10, "S10:SIRECODEKEY", "Sires", "Vaars"},
    {file::ZTV10, "V10:AILMENTCODEKEY", "Ailments", "Siektes"},
    {file::ZTV11, "V11:TREATMENTCODEKEY", "Treatments", "Behandelings"},
    {file::ZTV12, "V12:AILMENTCODEKEY", "Treatments per ailment", "Behandelings per siekte"},
    {file::ZTU10, "U10:USERMARKKEY", "User marks", "Gebruikersmerke"},
};

// The files step 12 writes, in one transaction.
const int kAnimalFiles[] = {file::ZTC10, file::ZTA10, file::ZTP10, file::ZTC11,
                            file::ZTC13, file::ZTC15, file::ZTC16, file::ZTV20};
// The files of an animal's own dependent records.
const int kAnimalDependents[] = {file::ZTA10, file::ZTP10, file::ZTC11,
                                 file::ZTC13, file::ZTC15, file::ZTV20};

// A message's text in both languages, put in words only when it is shown.
struct Text {
    const char* english;
    const char* afrikaans;
};

std::string errorLine(std::string_view what, const rt::FixedString<14>& code, storage::KeyedFile& to) {
    return std::string(what) + std::string(code.view()) + say("|Error ", "|Fout ") + std::string(to.errorText());
}

// The FROM records of one dependent file, read once in the order of a key
// that starts with their owner's number (an animal's or a calving's) and
// handed out owner by owner as the merge asks for them. The owners come in
// animal-code order, which need not follow their numbers, so the records the
// walk passes of an owner still to come are kept until it comes; those of a
// number no owner has are passed over. Each owner gets exactly the records
// a read of the key's range at its number would give, in the same order.
class OwnerWalk {
  public:
    // `expected`: how many times at most each owner's number will be asked
    // for; without it every record passed is kept to the end.
    void start(storage::KeyedFile& file, int key, std::size_t numberOffset,
               std::optional<std::unordered_map<std::uint32_t, int>> expected) {
        file_ = &file;
        numberOffset_ = numberOffset;
        expected_ = std::move(expected);
        kept_.clear();
        ended_ = held_ = false;
        file.set(key);
    }

    // The records of `owner`, one image after another. An owner's records
    // follow one another in the walk: either it passed all of them before
    // (they are kept) or it comes to all of them now.
    const std::vector<unsigned char>& recordsOf(std::uint32_t owner) {
        const std::uint32_t length = file_->recordLength();
        // To be asked for again (owners sharing a number): its records are kept.
        bool again = !expected_;
        if (expected_)
            if (const auto found = expected_->find(owner); found != expected_->end())
                again = found->second > 1;
        current_.clear();
        while (!ended_) {
            // A read that fails ends the walk as the end of the file would.
            if (!held_ && file_->next() != storage::NoError) {
                ended_ = true;
                break;
            }
            held_ = true;
            std::uint32_t number = 0;
            std::memcpy(&number, file_->record() + numberOffset_, sizeof number);
            if (number > owner) break;
            if (number == owner && !again) {
                current_.insert(current_.end(), file_->record(), file_->record() + length);
            } else if (!expected_ || expected_->count(number) != 0) {
                std::vector<unsigned char>& kept = kept_[number];
                kept.insert(kept.end(), file_->record(), file_->record() + length);
            }
            held_ = false;
        }
        const auto found = kept_.find(owner);
        return found == kept_.end() ? current_ : found->second;
    }

    // `owner` has been handled once more (its records copied, or passed over).
    void done(std::uint32_t owner) {
        if (!expected_) return;
        const auto found = expected_->find(owner);
        if (found == expected_->end() || --found->second > 0) return;
        expected_->erase(found);
        kept_.erase(owner);
    }

  private:
    storage::KeyedFile* file_ = nullptr;
    std::size_t numberOffset_ = 0;
    std::optional<std::unordered_map<std::uint32_t, int>> expected_;
    std::unordered_map<std::uint32_t, std::vector<unsigned char>> kept_;
    std::vector<unsigned char> current_;  // the records of the owner asked for, when not kept
    bool ended_ = false, held_ = false;  // held_: the file's buffer holds a record not yet placed
};

class MergeDataWindow : public classlib::WindowManager {
  public:
    MergeDataWindow() : WindowManager("MergeData", "Merge Data") {
        total_ = window.add(ControlType::Progress, "?TotalProgress");
        window.setRange(total_, 0, 100);
        file_ = window.add(ControlType::Progress, "?FileProgress");
        window.setRange(file_, 0, 100);
        cancel_ = window.add(ControlType::Button, "?Cancel", "Cancel");
        window.setCancelButton(cancel_);
        SetCancelControl(cancel_);
    }

    void OpenFiles() override {
        for (const HerdFile& herd : herdFiles()) {
            if (herd.file < 0) continue;
            dict::relate(herd.file).Open();
            auto from = std::make_unique<storage::KeyedFile>(fromDeclaration(herd.file));
            if (from->open(storage::open_mode::readOnly | storage::open_mode::denyNone) == storage::FileNotFound &&
                from->create() == storage::NoError)
                from->open(storage::open_mode::readOnly | storage::open_mode::denyNone);
            from_[herd.file] = std::move(from);
        }
        filesOpen_ = true;
    }

    void CloseFiles() override {
        if (!filesOpen_) return;
        filesOpen_ = false;
        for (const HerdFile& herd : herdFiles())
            if (herd.file >= 0) dict::relate(herd.file).Close();
        for (auto& [f, from] : from_) from->close();
        from_.clear();
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        if (level != Level::Benign) return level;
        window.setBusy(true);
        window.setTimer(1);
        return level;
    }

    Level TakeEvent() override {
        if (window.event() == classlib::Event::Timer && !finished_) mergePortion();
        return WindowManager::TakeEvent();
    }

    Level TakeAccepted() override {
        if (window.field() == cancel_ && !finished_) {
            finished_ = true;
            if (inTransaction_) storage::rollback();
            inTransaction_ = false;
            window.setBusy(false);
            CloseFiles();
            mergeRun().staging.discard();
        }
        return WindowManager::TakeAccepted();
    }

    Level Kill() override {
        if (inTransaction_) storage::rollback();
        inTransaction_ = false;
        return WindowManager::Kill();
    }

  private:
    storage::KeyedFile& to(int f) {
        dict::access(f).UseFile();
        return *dict::access(f).File();
    }
    storage::KeyedFile& from(int f) { return *from_.at(f); }

    bool begin(std::initializer_list<int> files) { return begin(std::vector<int>(files)); }
    bool begin(const std::vector<int>& files) {
        std::vector<storage::KeyedFile*> enlisted;
        for (int f : files) enlisted.push_back(&to(f));
        if (const int rc = storage::logout(std::chrono::seconds(1), enlisted)) return fail(rc);
        inTransaction_ = true;
        return true;
    }
    bool commit() {
        inTransaction_ = false;
        if (const int rc = storage::commit()) {
            storage::rollback();
            return fail(rc);
        }
        return true;
    }
    bool fail(int rc) {
        error_ = "Transaction Error - " + std::string(storage::errorText(rc));
        return false;
    }

    // The next number of a kind: from the TO file's last by its number key the first time.
    std::uint32_t nextNumber(std::uint32_t& counter, int f, const char* key, std::size_t offset) {
        if (counter == 0) {
            // The record in hand stays in the buffer.
            storage::KeyedFile& file = to(f);
            const std::vector<unsigned char> inHand(file.record(), file.record() + file.recordLength());
            file.set(keyOf(key));
            std::uint32_t last = 0;
            if (file.previous() == storage::NoError) std::memcpy(&last, file.record() + offset, sizeof last);
            std::memcpy(file.record(), inHand.data(), inHand.size());
            counter = last + 1;
        } else {
            ++counter;
        }
        return counter;
    }
    std::uint32_t sireTranslated(std::uint32_t fromNumber) {
        if (fromNumber == 0) return 0;
        const auto found = sires_.find(fromNumber);
        return found == sires_.end() ? 0 : found->second;
    }
    std::uint32_t animalTranslated(std::uint32_t fromNumber) {
        if (fromNumber == 0) return 0;
        const auto found = animals_.find(fromNumber);
        return found == animals_.end() ? 0 : found->second;
    }

    void showFile() {
        window.setProgress(file_, records_ ? static_cast<long>(read_ * 100 / records_) : 0);
    }

    // Starts step `step_` (1-12): its FROM file in its key's order, its transaction.
    bool startStep() {
        const int f = step_ <= 11 ? kCodeSteps[step_ - 1].file : file::ZTC10;
        storage::KeyedFile& source = from(f);
        records_ = static_cast<std::uint64_t>(std::max(0L, source.records()));
        read_ = added_ = passed_ = 0;
        source.set(keyOf(step_ <= 11 ? kCodeSteps[step_ - 1].key : "C10:ANIMALCODEKEY"));
        stepStarted_ = true;
        window.setProgress(file_, 0);
        if (step_ <= 11) return begin({f});
        startWalks();
        return begin(std::vector<int>(std::begin(kAnimalFiles), std::end(kAnimalFiles)));
    }

    // Step 12 reads each dependent FROM file once, in the order of the key
    // that starts with its owner's number. What each walk keeps for later is
    // limited to the numbers of the FROM animals, and of their calvings.
    void startWalks() {
        using Counts = std::unordered_map<std::uint32_t, int>;
        const auto field = [](const char* label) { return dict::findField(label)->index; };
        // How many FROM animals have each number, and how many times each
        // FROM calving is reached through them. Should a count fail, its
        // walks keep every record they pass.
        std::optional<Counts> animals = Counts(), calvings = Counts();
        const auto countAnimal = [&](const unsigned char* image, const std::string&) {
            ++(*animals)[reinterpret_cast<const dict::ZTC10Record*>(image)->ANIMALNUMBER];
        };
        const auto countCalving = [&](const unsigned char* image, const std::string&) {
            const auto& calving = *reinterpret_cast<const dict::ZTC15Record*>(image);
            if (const auto dam = animals->find(calving.ANIMALNUMBER); dam != animals->end())
                (*calvings)[calving.CALVINGNUMBER] += dam->second;
        };
        if (from(file::ZTC10).scanInFileOrder({field("C10:ANIMALNUMBER")}, countAnimal) != storage::NoError)
            animals.reset();
        if (!animals || from(file::ZTC15)
                                .scanInFileOrder({field("C15:CALVINGNUMBER"), field("C15:ANIMALNUMBER")},
                                                 countCalving) != storage::NoError)
            calvings.reset();
        const struct {
            int file;
            const char* key;
            std::size_t number;
        } walks[] = {
            {file::ZTA10, "A10:ANIMALNUMBERKEY", offsetof(dict::ZTA10Record, ANIMALNUMBER)},
            {file::ZTP10, "P10:ANIMALNUMBERKEY", offsetof(dict::ZTP10Record, ANIMALNUMBER)},
            {file::ZTC11, "C11:KEYANIMALPHASE", offsetof(dict::ZTC11Record, ANIMALNUMBER)},
            {file::ZTC13, "C13:ANIMALNUMBERKEY", offsetof(dict::ZTC13Record, ANIMALNUMBER)},
            {file::ZTC15, "C15:ANIMALNUMBERKEY", offsetof(dict::ZTC15Record, ANIMALNUMBER)},
            {file::ZTV20, "V20:ANIMALNUMBERKEY", offsetof(dict::ZTV20Record, ANIMALNUMBER)},
            {file::ZTC16, "C16:CALVINGNUMBERKEY", offsetof(dict::ZTC16Record, CALVINGNUMBER)},
        };
        for (const auto& w : walks)
            walks_[w.file].start(from(w.file), keyOf(w.key), w.number,
                                 w.file == file::ZTC16 ? calvings : animals);
    }

    bool endStep() {
        if (step_ == 12 && !translateDamsAndDonors()) return false;
        if (!commit()) return false;
        if (step_ <= 11) {
            const CodeStep& s = kCodeSteps[step_ - 1];
            summary_.step(say(s.what, s.wat) + ": " + std::to_string(added_) + say(" added, ", " bygevoeg, ") +
                          std::to_string(passed_) + say(" already there", " reeds daar"));
        } else {
            summary_.step(say("Animals: ", "Diere: ") + std::to_string(added_) + say(" added, ", " bygevoeg, ") +
                          std::to_string(failedAnimals_) + say(" not added", " nie bygevoeg nie"));
            summary_.step(say("Sire numbers translated: ", "Vaarnommers vertaal: ") + std::to_string(siresTranslated_) +
                          say("; dam and donor numbers translated: ", "; moer- en skenkernommers vertaal: ") +
                          std::to_string(damsTranslated_) + say(", set to 0: ", ", op 0 gestel: ") +
                          std::to_string(damsCleared_));
        }
        stepStarted_ = false;
        window.setProgress(total_, step_ * 100 / kSteps);
        ++step_;
        return true;
    }

    // One FROM record of a code-table or sire step.
    void codeRecord(const CodeStep& s) {
        storage::KeyedFile& source = from(s.file);
        storage::KeyedFile& target = to(s.file);
        const std::uint32_t length = source.recordLength();
        std::vector<unsigned char> fromImage(source.record(), source.record() + length);
        std::memcpy(target.record(), fromImage.data(), length);
        const bool blankSire = s.file == file::ZTS10 &&
                               reinterpret_cast<const dict::ZTS10Record*>(fromImage.data())->SIRECODE.clipped().empty();
        if (!blankSire && target.get(keyOf(s.key)) == storage::NoError) {
            ++passed_;
            if (s.file == file::ZTS10) {
                const auto& fromSire = *reinterpret_cast<const dict::ZTS10Record*>(fromImage.data());
                sires_[fromSire.SIRENUMBER] = reinterpret_cast<const dict::ZTS10Record*>(target.record())->SIRENUMBER;
            } else if (std::memcmp(target.record(), fromImage.data(), length) != 0) {
                summary_.warn(std::string(dict::fileAt(s.file).label()) + say(": the code ", ": die kode ") +
                              dict::fieldText(dict::fileAt(s.file).declaration->fields[0], fromImage.data()) +
                              say(" differs in the data set merged from; the data set's own is kept",
                                  " verskil in die datastel waarvan saamgevoeg is; die datastel se eie word behou"));
            }
            return;
        }
        std::memcpy(target.record(), fromImage.data(), length);
        if (s.file == file::ZTS10) {
            auto& sire = *reinterpret_cast<dict::ZTS10Record*>(target.record());
            const std::uint32_t fromNumber = sire.SIRENUMBER;
            sire.SIRENUMBER = nextNumber(sireCounter_, file::ZTS10, "S10:SIRENUMBERKEY", offsetof(dict::ZTS10Record, SIRENUMBER));
            if (target.add() != storage::NoError) {
                rt::message(errorLine(say("Error adding sire ", "Fout met byvoeg van vaar "), sire.SIRECODE, target),
                            say("Warning!", "Waarskuwing!"), rt::Icon::Exclamation);
                return;
            }
            sires_[fromNumber] = sire.SIRENUMBER;
        } else if (target.add() != storage::NoError) {
            return;
        }
        ++added_;
    }

    // Copies the FROM records of `f` whose first key component (at
    // `numberOffset`) is `fromNumber`, in the order of the key `f`'s walk
    // reads, each under `toNumber` and changed by `fill` before it is added;
    // `after` is told of each add (`added` null when it failed).
    void dependents(
        int f, std::size_t numberOffset, std::uint32_t fromNumber, std::uint32_t toNumber,
        const rt::FixedString<14>& code, Text what,
        const std::function<void(unsigned char* record)>& fill = {},
        const std::function<void(const unsigned char* fromRecord, const unsigned char* added)>& after = {}) {
        OwnerWalk& walk = walks_.at(f);
        storage::KeyedFile& target = to(f);
        const std::uint32_t length = target.recordLength();
        const std::vector<unsigned char>& records = walk.recordsOf(fromNumber);
        for (std::size_t at = 0; at < records.size(); at += length) {
            const unsigned char* record = records.data() + at;
            std::memcpy(target.record(), record, length);
            std::memcpy(target.record() + numberOffset, &toNumber, sizeof toNumber);
            if (fill) fill(target.record());
            if (target.add() != storage::NoError) {
                rt::message(errorLine(say(what.english, what.afrikaans), code, target),
                            say("Warning!", "Waarskuwing!"), rt::Icon::Exclamation);
                if (after) after(record, nullptr);
                continue;
            }
            if (after) after(record, target.record());
        }
        walk.done(fromNumber);
    }

    // One FROM animal with its dependent records.
    void animalRecord() {
        storage::KeyedFile& source = from(file::ZTC10);
        storage::KeyedFile& target = to(file::ZTC10);
        const auto fromAnimal = *reinterpret_cast<const dict::ZTC10Record*>(source.record());
        std::memcpy(target.record(), source.record(), source.recordLength());
        auto& animal = *reinterpret_cast<dict::ZTC10Record*>(target.record());
        const std::uint32_t number =
            nextNumber(animalCounter_, file::ZTC10, "C10:ANIMALNUMBERKEY", offsetof(dict::ZTC10Record, ANIMALNUMBER));
        animal.ANIMALNUMBER = number;
        animal.SIRENUMBER = translateSire(animal.SIRENUMBER);
        animal.LASTBREDSIRENUMBER = translateSire(animal.LASTBREDSIRENUMBER);
        if (target.add() != storage::NoError) {
            ++failedAnimals_;
            for (int f : kAnimalDependents) walks_.at(f).done(fromAnimal.ANIMALNUMBER);
            rt::message(errorLine(say("Error adding animal ", "Fout met byvoeg van dier "), fromAnimal.ANIMALCODE, target),
                        say("Warning!", "Waarskuwing!"), rt::Icon::Exclamation);
            return;
        }
        ++added_;
        animals_[fromAnimal.ANIMALNUMBER] = number;
        const auto& code = fromAnimal.ANIMALCODE;
        const std::uint32_t was = fromAnimal.ANIMALNUMBER;
        dependents(
            file::ZTA10, offsetof(dict::ZTA10Record, ANIMALNUMBER), was, number, code,
            Text{"Error adding breeding record for animal ", "Fout met byvoeg van teelrekord vir dier "},
            [&](unsigned char* r) {
                auto& breeding = *reinterpret_cast<dict::ZTA10Record*>(r);
                breeding.SIRENUMBER = translateSire(breeding.SIRENUMBER);
            });
        dependents(file::ZTP10, offsetof(dict::ZTP10Record, ANIMALNUMBER), was, number, code,
                   Text{"Error adding performance testing record for animal ",
                        "Fout met byvoeg van prestasietoetsrekord vir dier "},
                   [&](unsigned char* r) {
                       auto& test = *reinterpret_cast<dict::ZTP10Record*>(r);
                       test.SIRENUMBER = translateSire(test.SIRENUMBER);
                   });
        dependents(file::ZTC11, offsetof(dict::ZTC11Record, ANIMALNUMBER), was, number, code,
                   Text{"Error adding progeny averages record for animal ",
                        "Fout met byvoeg van nageslaggemiddeldes-rekord vir dier "});
        dependents(file::ZTC13, offsetof(dict::ZTC13Record, ANIMALNUMBER), was, number, code,
                   Text{"Error adding Management notes record for animal ",
                        "Fout met byvoeg van bestuursnotas-rekord vir dier "});
        dependents(
            file::ZTC15, offsetof(dict::ZTC15Record, ANIMALNUMBER), was, number, code,
            Text{"Error adding calving record for animal ", "Fout met byvoeg van kalwingsrekord vir dier "},
            [&](unsigned char* r) {
                auto& calving = *reinterpret_cast<dict::ZTC15Record*>(r);
                calving.CALVINGNUMBER = nextNumber(calvingCounter_, file::ZTC15, "C15:CALVINGNUMBERKEY",
                                                   offsetof(dict::ZTC15Record, CALVINGNUMBER));
                calving.SIRENUMBER = translateSire(calving.SIRENUMBER);
            },
            // Its calves, under the calving's new number; a calving not added gets none.
            [&](const unsigned char* fromCalving, const unsigned char* added) {
                const std::uint32_t was =
                    reinterpret_cast<const dict::ZTC15Record*>(fromCalving)->CALVINGNUMBER;
                if (!added) return walks_.at(file::ZTC16).done(was);
                dependents(file::ZTC16, offsetof(dict::ZTC16Record, CALVINGNUMBER), was,
                           reinterpret_cast<const dict::ZTC15Record*>(added)->CALVINGNUMBER, code,
                           Text{"Error adding calving detail record for animal ",
                                "Fout met byvoeg van kalwingsbesonderhede-rekord vir dier "});
            });
        dependents(file::ZTV20, offsetof(dict::ZTV20Record, ANIMALNUMBER), was, number, code,
                   Text{"Error adding veterinary record for animal ",
                        "Fout met byvoeg van veeartsenyrekord vir dier "});
    }

    std::uint32_t translateSire(std::uint32_t fromNumber) {
        if (fromNumber != 0) ++siresTranslated_;
        return sireTranslated(fromNumber);
    }
    std::uint32_t translateAnimal(std::uint32_t fromNumber) {
        if (fromNumber == 0) return 0;
        const std::uint32_t now = animalTranslated(fromNumber);
        ++(now ? damsTranslated_ : damsCleared_);
        return now;
    }

    // Dam and donor numbers, once every animal has its new number: the
    // merged records of each merged animal, rewritten where they changed.
    // Each file is read once, only the two numbers of each record, and the
    // records that change are then rewritten one by one (a rewrite in the
    // middle of a read in key order would have the read start afresh at
    // every record).
    bool translateDamsAndDonors() {
        struct AnimalField {
            int file;
            const char* animal;  // the record's animal
            const char* field;   // the number translated
            std::size_t animalOffset, fieldOffset;
        };
        static const AnimalField fields[] = {
            {file::ZTC10, "C10:ANIMALNUMBER", "C10:DONATORNUMBER", offsetof(dict::ZTC10Record, ANIMALNUMBER),
             offsetof(dict::ZTC10Record, DONATORNUMBER)},
            {file::ZTA10, "A10:ANIMALNUMBER", "A10:DONATORNUMBER", offsetof(dict::ZTA10Record, ANIMALNUMBER),
             offsetof(dict::ZTA10Record, DONATORNUMBER)},
            {file::ZTC15, "C15:ANIMALNUMBER", "C15:DONATORNUMBER", offsetof(dict::ZTC15Record, ANIMALNUMBER),
             offsetof(dict::ZTC15Record, DONATORNUMBER)},
            {file::ZTP10, "P10:ANIMALNUMBER", "P10:DAMNUMBER", offsetof(dict::ZTP10Record, ANIMALNUMBER),
             offsetof(dict::ZTP10Record, DAMNUMBER)},
        };
        if (animals_.empty()) return true;
        std::unordered_set<std::uint32_t> merged;
        for (const auto& [was, number] : animals_) merged.insert(number);
        const auto failed = [&](int rc) {
            error_ = say("Error translating dam and donor numbers|Error ",
                         "Fout met vertaal van moer- en skenkernommers|Fout ") +
                     std::string(storage::errorText(rc));
            return false;
        };
        std::vector<std::pair<std::string, std::uint32_t>> changes;  // a record's position, its new number
        for (const AnimalField& f : fields) {
            storage::KeyedFile& target = to(f.file);
            changes.clear();
            const auto note = [&](const unsigned char* image, const std::string& position) {
                std::uint32_t animal = 0, value = 0;
                std::memcpy(&animal, image + f.animalOffset, sizeof animal);
                // The set's own animal, or a number whose animal could not be added.
                if (merged.count(animal) == 0) return;
                std::memcpy(&value, image + f.fieldOffset, sizeof value);
                const std::uint32_t now = translateAnimal(value);
                if (now != value) changes.emplace_back(position, now);
            };
            const int read = target.scanInFileOrder(
                {dict::findField(f.animal)->index, dict::findField(f.field)->index}, note);
            if (read) return failed(read);
            for (const auto& [position, now] : changes) {
                if (const int rc = target.getByPosition(position)) return failed(rc);
                std::memcpy(target.record() + f.fieldOffset, &now, sizeof now);
                if (const int rc = target.put()) return failed(rc);
            }
        }
        return true;
    }

    // A portion of the merge: a hundred records, or a tenth of a second.
    void mergePortion() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        // The FROM copies are read outside the steps' transactions (only the
        // TO files are enlisted): the pass keeps their read locks for the
        // portion instead of taking them again at every read.
        storage::ReadPass pass;
        for (int done = 0; !finished_ && done < 100 && std::chrono::steady_clock::now() < until; ++done) {
            if (!stepStarted_ && !startStep()) return stop();
            const int f = step_ <= 11 ? kCodeSteps[step_ - 1].file : file::ZTC10;
            if (from(f).next() != storage::NoError) {
                if (!endStep()) return stop();
                if (step_ > kSteps) return finish();
                continue;
            }
            ++read_;
            showFile();
            if (step_ <= 11)
                codeRecord(kCodeSteps[step_ - 1]);
            else
                animalRecord();
            if (finished_) return;  // cancelled while a message was up
        }
        window.display();
    }

    void stop() {
        finished_ = true;
        if (inTransaction_) storage::rollback();
        inTransaction_ = false;
        window.setBusy(false);
        CloseFiles();
        mergeRun().staging.discard();
        rt::message(error_ + say("|The data set is unchanged.", "|Die datastel is onveranderd."),
                    say("Merge Data", "Voeg Data Saam"), rt::Icon::Hand);
        CloseWith(classlib::RequestCancelled);
    }

    void finish() {
        finished_ = true;
        window.setProgress(total_, 100);
        window.setBusy(false);
        CloseFiles();
        rt::clearThreadFolder();
        mergeRun().merged =
            legacy::putConversionInPlace(mergeRun().staging, summary_, fromCopyNames(), "vlkmr",
                                         say("Merge Data", "Voeg Data Saam"),
                                         say("The data sets are merged.||", "Die datastelle is saamgevoeg.||"));
        CloseWith(mergeRun().merged ? classlib::RequestCompleted : classlib::RequestCancelled);
    }

    std::map<int, std::unique_ptr<storage::KeyedFile>> from_;
    bool filesOpen_ = false, finished_ = false, inTransaction_ = false, stepStarted_ = false;
    int step_ = 1;
    std::uint64_t records_ = 0, read_ = 0;
    long added_ = 0, passed_ = 0, failedAnimals_ = 0;
    long siresTranslated_ = 0, damsTranslated_ = 0, damsCleared_ = 0;
    std::uint32_t sireCounter_ = 0, animalCounter_ = 0, calvingCounter_ = 0;
    std::map<std::uint32_t, std::uint32_t> sires_, animals_;
    std::map<int, OwnerWalk> walks_;  // step 12's dependent FROM files, by file
    legacy::Summary summary_;
    std::string error_;
    int total_ = 0, file_ = 0, cancel_ = 0;
};

}  // namespace

void MergeData() {
    MergeDataWindow window;
    window.Run();
}

}  // namespace vlkmr
