// AddAuctionAnimals: puts animals on the sales catalogue in the ZTA40 buffer,
// one code after the other. An animal already on a catalogue (this one
// included) is refused with a warning; an animal counts as taken only for
// the code it was found with.
//
// Guarantees: each animal is written (its catalogue code set) in a
// transaction of its own, checked; a failure is said and nothing changes.
#include <chrono>
#include <cstdint>
#include <string>

#include "codetables/CodeForm.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Text.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "shared/Pickers.h"
#include "shared/TransactionError.h"
#include "worktools/Vlk06.h"
#include "worktools/WorkTools.h"

namespace vlk06 {

namespace {

using classlib::ControlType;
using classlib::Level;
namespace Event = classlib::Event;

// Each animal takes two steps that share takenFor_ and taken_. Leaving the code entry runs
// codeAccepted, which finds the animal by its exact code or through the picker, refuses it if it
// already has a catalogue code, and shows it. OK then runs ok, which writes through putOnCatalogue
// only while the entry still holds the code the animal was found with, and clears the window for
// the next code. The C10 buffer serves both the display and the write; the sire is read through
// the separate C10S buffer.
class AddAuctionAnimalsWindow : public classlib::WindowManager {
  public:
    AddAuctionAnimalsWindow() : WindowManager("AddAuctionAnimals", "Add Animals for Auction") {
        StyleKind = 2;
        window.add(ControlType::Prompt, "?LOC:ANIMALCODE:Prompt", "Animal &Code .:");
        code_ = window.add(ControlType::Entry, "?LOC:ANIMALCODE");
        window.setUse(code_, classlib::UseBinding::of(codeText_));
        window[code_].picture = "@s14";
        window[code_].upper = true;
        shown("C10:NAME", "Name .:", "@s25");
        shown("C10:DATEOFBIRTH", "Date of Birth .:", "@d17b");
        shown("C10:SEX", "Sex .:", "@n1b");
        shown("C10:DAMCODE", "Dam .:", "@s14");
        window.add(ControlType::Prompt, "?C10S:ANIMALCODE:Prompt", "Sire .:");
        const int sire = window.add(ControlType::String, "?C10S:ANIMALCODE");
        window.setUse(sire, classlib::UseBinding::of(sireCode_));
        window[sire].picture = "@s14";
        shown("C10:LASTCALVINGDATE", "Last Calving Date .:", "@d17b");
        shown("C10:LASTBREDDATE", "Last Bred Date .:", "@d17b");
        shown("C10:EXPECTEDCALVINGDATE", "Expected Calving Date .:", "@d17b");
        shown("C10:EXPECTEDICP", "Expected ICP .:", "@n4b");
        shown("C10:LASTMASS", "Last Mass .:", "@n5b");
        ok_ = window.add(ControlType::Button, "?OK", "OK");
        window.setDefaultButton(ok_);
        SetCancelControl(window.add(ControlType::Button, "?CANCEL", "Cancel"));
    }

    void OpenFiles() override {
        for (int file : {dict::file::ZTA40, dict::file::ZTC10, dict::file::ZTW50}) dict::relate(file).Open();
        dict::Access::ZTC10S().UseFile();
        // The catalogue is copied out of the A40 buffer, so the title and each later write use the
        // catalogue the window was opened for, whatever that buffer holds afterwards.
        catalogue_ = dict::A40();
        dict::Access::ZTC10().ClearBuffer();
    }
    void CloseFiles() override {
        for (int file : {dict::file::ZTW50, dict::file::ZTC10, dict::file::ZTA40}) dict::relate(file).Close();
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        if (!Opened) return level;
        // This waits for the base Init and an opened window because it needs catalogue_, which
        // OpenFiles fills.
        window.setTitle(window.title() + " (" + catalogue_.AUCTIONCODE.clipped() + ")  " +
                        catalogue_.DESCRIPTION.clipped());
        return level;
    }

    Level TakeEvent() override {
        if (window.event() == Event::Selected && window.field() == code_) window.touch(code_);
        return WindowManager::TakeEvent();
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == code_) return codeAccepted();
        if (field == ok_) return ok();
        return WindowManager::TakeAccepted();
    }

  private:
    void shown(const std::string& field, const std::string& prompt, const std::string& picture) {
        fieldControl(window, ControlType::String, field, prompt, picture);
    }

    // The typed code is left alone, so after a refusal or a cancelled picker it can be corrected;
    // ok empties it itself before calling this. Clearing takenFor_ makes sure nothing can be
    // written until another animal is found.
    void clearAnimal() {
        dict::Access::ZTC10().ClearBuffer();
        sireCode_.clear();
        takenFor_.clear();
        window.display();
        window.select(code_);
    }

    Level codeAccepted() {
        window.update(code_);
        const std::string code = rt::clip(codeText_);
        if (code.empty()) return Level::Benign;
        dict::Access::ZTC10().ClearBuffer();
        dict::C10().ANIMALCODE = code;
        if (!fetchBy(dict::Access::ZTC10(), "C10:ANIMALCODEKEY")) {
            // The picker is called with a request of its own, so the window's request is kept and
            // put back. The response is zeroed first, or an earlier completed one could pass for a
            // choice.
            const int request = classlib::GlobalRequest();
            classlib::GlobalRequest() = classlib::SelectRecord;
            classlib::GlobalResponse() = 0;
            shared::SelectLiveAnimals();
            classlib::GlobalRequest() = request;
            if (classlib::GlobalResponse() != classlib::RequestCompleted) {
                clearAnimal();
                return Level::Notify;
            }
            // The picker's choice is read from the C10 buffer. The entry takes over its code, and
            // the animal then goes through the same catalogue check as a typed one.
            codeText_ = dict::C10().ANIMALCODE.clipped();
        }
        if (!dict::C10().AUCTIONCODE.clipped().empty()) {
            rt::message(inLanguage("That animal is already on a sales catalogue ...",
                                   "Daardie dier is alreeds op 'n veilingskatalogus ..."),
                        inLanguage("Warning!", "Waarskuwing!"));
            clearAnimal();
            return Level::Notify;
        }
        // Set only after every check has passed. If A12 was found and the entry is then changed to
        // A13, ok sees the difference and does not write A12.
        takenFor_ = rt::clip(codeText_);
        taken_ = dict::C10().ANIMALNUMBER;
        dict::Access::ZTC10S().ClearBuffer();
        dict::C10S().ANIMALNUMBER = dict::C10().SIRENUMBER;
        // Sire number 0 means no sire is looked up. That case and a failed fetch both show a
        // blank, never the sire of the animal before.
        sireCode_ = dict::C10().SIRENUMBER != 0 && fetchBy(dict::Access::ZTC10S(), "C10S:ANIMALNUMBERKEY")
                        ? dict::C10S().ANIMALCODE.clipped()
                        : std::string();
        window.display();
        window.select(ok_);
        return Level::Notify;
    }

    Level ok() {
        window.update(code_);
        const std::string code = rt::clip(codeText_);
        // OK on an empty entry is how the user finishes: it closes the window as completed.
        if (code.empty()) {
            CloseWith(classlib::RequestCompleted);
            return Level::Notify;
        }
        // Case is ignored in the comparison. Whether the write succeeds, fails or is skipped, the
        // entry is then emptied for the next animal.
        if (!takenFor_.empty() && rt::equalNoCase(takenFor_, code)) {
            if (const int rc = putOnCatalogue()) shared::transactionError(rc);
        }
        codeText_.clear();
        clearAnimal();
        return Level::Notify;
    }

    // Returns 0 when the write is committed, otherwise the error code that ok reports. The animal
    // is read again by number inside the transaction, so the update starts from the stored record,
    // and only its catalogue code is changed.
    int putOnCatalogue() {
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        storage::KeyedFile* const files[] = {animals.File()};
        // A failure here returns directly, as there is no transaction to roll back yet; the later
        // failures must go through rolledBack.
        if (const int rc = storage::logout(std::chrono::seconds(1), files)) return rc;
        animals.ClearBuffer();
        dict::C10().ANIMALNUMBER = taken_;
        if (!fetchBy(animals, "C10:ANIMALNUMBERKEY")) return rolledBack(animals);
        dict::C10().AUCTIONCODE = catalogue_.AUCTIONCODE;
        if (animals.TryUpdate() != 0) return rolledBack(animals);
        return storage::commit();
    }

    int code_ = 0, ok_ = 0;
    std::string codeText_, sireCode_, takenFor_;
    // The number of the animal found for takenFor_. It has a meaning only while takenFor_ is not
    // empty, since clearAnimal leaves it as it was.
    std::uint32_t taken_ = 0;
    dict::ZTA40Record catalogue_{};
};

}  // namespace

void AddAuctionAnimals() {
    AddAuctionAnimalsWindow window;
    window.Run();
}

}  // namespace vlk06
