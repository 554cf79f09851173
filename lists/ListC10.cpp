// ListC10: the window "Print List of Animals" — a range of animal codes
// (opening on the whole file), a class (active, historical, all), a sex and
// optionally a herd. Print puts one work row per chosen animal into the
// thread's work file, prints them with PrintC10 and empties the work file;
// nothing chosen closes the window without a word.
//
// The range is taken in the order the data set lists animals. By code: the
// codes compared without regard to case or trailing blanks, the walk ending at
// the first code beyond To. By number: every animal placed by the letters and
// number of its own code (so departed and recipient animals, which the number
// key leaves out, are listed too), From and To split the same way, so KR100
// follows KR99 and KR100000 follows KR99999.
//
// The rows go in in one transaction: a row that cannot be written undoes the
// fill, says so, and nothing prints.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "dictionary/AnimalRules.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "lists/Vlk03.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/classlib/WindowUse.h"
#include "platform/runtime/Text.h"
#include "shared/Confirmations.h"
#include "shared/Globals.h"
#include "shared/Pickers.h"
#include "shared/SetUpWindow.h"
#include "shared/RecordFetch.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"
#include "shared/WorkFileClearing.h"

namespace vlk03 {

namespace {

using classlib::ControlType;
using classlib::Level;

constexpr const char* kHerdPicker = "Herds";

// An animal code's place in number order: its letters (no case), then its number.
using NumberPlace = std::pair<std::string, std::uint32_t>;
NumberPlace numberPlace(const std::string& code) {
    const dict::AnimalCodeParts parts = dict::splitAnimalCode(rt::clip(code));
    return {rt::upper(parts.letters), parts.number};
}

// A code as the 14-character field holds it.
std::string padded(const std::string& code) {
    std::string text = rt::clip(code).substr(0, 14);
    text.resize(14, ' ');
    return text;
}

// The MRID as a number: 0 unless it is a whole number that fits 32 bits.
std::uint32_t mridNumber(const std::string& text) {
    const std::string digits = rt::trim(text);
    if (digits.empty() || digits.size() > 10 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    const std::uint64_t value = std::stoull(digits);
    return value > std::numeric_limits<std::uint32_t>::max() ? 0 : static_cast<std::uint32_t>(value);
}

class ListC10Window : public shared::SetUpWindow {
  public:
    ListC10Window() : SetUpWindow("ListC10", "Print List of Animals") {
        window.add(ControlType::Prompt, "?LOC:FROMANIMAL:Prompt", "&From Animal .:");
        from_ = entry("?LOC:FROMANIMAL", fromAnimal_, "@s14");
        lookUpFrom_ = lookUpButton("?LOOKUPFROMANIMAL", "Look up the Agents tables");
        shown("?LOC:FROMDESC", fromDesc_, "@s25");
        window.add(ControlType::Prompt, "?LOC:TOANIMAL:Prompt", "&To Animal .:");
        to_ = entry("?LOC:TOANIMAL", toAnimal_, "@s14");
        lookUpTo_ = lookUpButton("?LOOKUPTOANIMAL", "Look up the Agents table");
        shown("?LOC:TODESC", toDesc_, "@s25");
        whichClass_ = radios("?LOC:WHICHANIMALS", "Which Class?", whichAnimals_,
                             {"1> Active", "2> Historical ", "3> All"});
        radios("?LOC:SEX", "Which Sex?", sex_, {"1> Female", "2> Male", "3> Both"});
        window.add(ControlType::Prompt, "?LOC:HERDCODE:Prompt", "&Herd Code .:");
        herd_ = entry("?LOC:HERDCODE", herdCode_, "@s2");
        window[herd_].tip = "The herd code";
        window[herd_].upper = true;
        const int description = window.add(ControlType::String, "?H10:DESCRIPTION");
        window.setUse(description, classlib::UseBinding::of(dict::H10().DESCRIPTION));
        window[description].picture = "@s25";
        window[description].tip = "The herd description";
        printAndCancel();
    }

    void OpenFiles() override {
        dict::Relate::ZTC10().Open();
        dict::Relate::ZTW50().Open();
        dict::Access::ZTC10S().UseFile();
        dict::Access::ZTH10().UseFile();
    }
    void CloseFiles() override {
        dict::Relate::ZTW50().Close();
        dict::Relate::ZTC10().Close();
    }

    // The range opens on the whole file, first and last animal in the data set's order.
    Level Init() override {
        dict::Access::ZTH10().ClearBuffer();
        const Level level = SetUpWindow::Init();
        if (!Opened) return level;
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        const int key = shared::keyIndex(shared::SORTBYNUMBER() ? "C10:KEYANIMALCODENUMBER" : "C10:ANIMALCODEKEY");
        animals.ClearBuffer();
        animals.SetOrder(key);
        if (animals.TryNext() == 0) {
            fromAnimal_ = dict::C10().ANIMALCODE.clipped();
            fromDesc_ = dict::C10().NAME.clipped();
        }
        animals.ClearBuffer();
        animals.SetOrder(key);
        if (animals.TryPrevious() == 0) {
            toAnimal_ = dict::C10().ANIMALCODE.clipped();
            toDesc_ = dict::C10().NAME.clipped();
        }
        window.display();
        return level;
    }

    Level TakeAccepted() override {
        const int field = window.field();
        window.update(field);
        if (field == from_ || field == to_) {
            const std::string code = rt::clip(field == from_ ? fromAnimal_ : toAnimal_);
            if (!code.empty()) {
                dict::Access::ZTC10().ClearBuffer();
                dict::C10().ANIMALCODE = code;
                if (shared::fetchBy(dict::Access::ZTC10(), "C10:ANIMALCODEKEY"))
                    took(field == from_);
                else
                    window.post(classlib::Event::Accepted, field == from_ ? lookUpFrom_ : lookUpTo_);
            }
        } else if (field == lookUpFrom_ || field == lookUpTo_) {
            const int request = classlib::GlobalRequest();
            classlib::GlobalRequest() = classlib::SelectRecord;
            shared::SelectLiveAnimals();
            classlib::GlobalRequest() = request;
            if (classlib::GlobalResponse() == classlib::RequestCompleted) took(field == lookUpFrom_);
        } else if (field == herd_) {
            if (herdAccepted() != Level::Benign) return Level::Notify;
        }
        return SetUpWindow::TakeAccepted();
    }

  private:
    // A group of three radios with values "1" to "3" and none chosen at first.
    int radios(const std::string& equate, const std::string& text, std::string& value,
               std::initializer_list<const char*> texts) {
        const int option = window.add(ControlType::Option, equate, text);
        window.setUse(option, classlib::UseBinding::of(value));
        int number = 0;
        for (const char* radioText : texts) {
            ++number;
            const int radio = window.add(ControlType::Radio, equate + ":" + std::to_string(number), radioText, option);
            window[radio].value = std::to_string(number);
        }
        return option;
    }
    void took(bool first) {
        (first ? fromAnimal_ : toAnimal_) = dict::C10().ANIMALCODE.clipped();
        (first ? fromDesc_ : toDesc_) = dict::C10().NAME.clipped();
        window.display();
        window.select(first ? to_ : whichClass_);
    }

    // A herd not on file opens the herd list as a picker; cancelled (or not
    // there), the cursor goes back to the herd code.
    Level herdAccepted() {
        const std::string code = rt::clip(herdCode_);
        if (code.empty()) return Level::Benign;
        dict::Access::ZTH10().ClearBuffer();
        dict::H10().HERDCODE = code;
        if (!shared::fetchBy(dict::Access::ZTH10(), "H10:HERDCODEKEY")) {
            dict::H10().HERDCODE = code;
            bool chosen = false;
            if (classlib::isRegistered(kHerdPicker)) {
                const int request = classlib::GlobalRequest();
                classlib::GlobalRequest() = classlib::SelectRecord;
                classlib::callProcedure(kHerdPicker);
                classlib::GlobalRequest() = request;
                chosen = classlib::GlobalResponse() == classlib::RequestCompleted;
            }
            if (!chosen) {
                window.display();
                window.select(herd_);
                return Level::Notify;
            }
            herdCode_ = dict::H10().HERDCODE.clipped();
        }
        window.display();
        return Level::Benign;
    }

    // Whether the animal in the buffer is one the choices keep (the range aside).
    bool chosen(const dict::ZTC10Record& animal) const {
        if (!rt::clip(herdCode_).empty() && !rt::equalNoCase(animal.HERDCODE.clipped(), rt::clip(herdCode_)))
            return false;
        if (whichAnimals_ == "1" && animal.BREEDINGSTATUS == 9) return false;
        if (whichAnimals_ == "2" && animal.BREEDINGSTATUS != 9) return false;
        if (sex_ == "1" && animal.SEX > 1) return false;
        if (sex_ == "2" && animal.SEX < 2) return false;
        return animal.ANIMALCLASS != 101;
    }

    // A herd has few sires for many calves: each sire's code is fetched once
    // a print and kept for the animals after it.
    const std::string& sireCode(std::uint32_t sireNumber) {
        const auto [place, added] = sireCodes_.try_emplace(sireNumber);
        if (added) {
            dict::Access::ZTC10S().ClearBuffer();
            dict::C10S().ANIMALNUMBER = sireNumber;
            shared::fetchBy(dict::Access::ZTC10S(), "C10S:ANIMALNUMBERKEY");
            place->second = dict::C10S().ANIMALCODE.view();
        }
        return place->second;
    }

    bool addRow(const dict::ZTC10Record& animal) {
        const std::string& sire = sireCode(animal.SIRENUMBER);
        dict::Access::ZTW50().ClearBuffer();
        dict::ZTW50Record& row = dict::W50();
        row.ANIMALCODE = animal.ANIMALCODE.view();
        row.SIRECODE = sire;
        row.BIRTHDATE = animal.DATEOFBIRTH;
        row.NAME = animal.NAME.view();
        row.HERDCODE = animal.HERDCODE.view();
        row.BREEDCODE = animal.BREEDCODE.view();
        row.SEX = animal.SEX;
        row.DAMCODE = animal.DAMCODE.view();
        row.REGISTRATIONNUMBER = animal.REGISTRATIONNUMBER.view().substr(0, 14);
        row.MRIDNUMBER = mridNumber(animal.MRIDNUMBER.clipped());
        if (animal.BREEDINGSTATUS == 9 || animal.HISTORYANIMALCODE.clipped().empty()) row.GROUPCODE = "**";
        return dict::Access::ZTW50().TryInsert() == 0;
    }

    // By code: from From in the key the class asks for, ending at the first code beyond To.
    bool walkByCode() {
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        const long total = animals.Records();
        animals.ClearBuffer();
        dict::C10().ANIMALCODE = rt::clip(fromAnimal_);
        if (whichAnimals_ == "1") {
            dict::C10().HISTORYANIMALCODE = rt::clip(fromAnimal_);
            animals.SetOrderFromBuffer(shared::keyIndex("C10:KEYHISTORYANIMALCODE"));
        } else {
            animals.SetOrderFromBuffer(shared::keyIndex("C10:ANIMALCODEKEY"));
        }
        const std::string last = rt::upper(rt::clip(toAnimal_));
        long read = 0;
        const dict::ZTC10Record& animal = dict::C10();
        while (animals.TryNext() == 0) {
            progress(++read, total);
            if (rt::upper(animal.ANIMALCODE.clipped()) > last) break;
            if (chosen(animal) && !addRow(animal)) return false;
        }
        return true;
    }

    // By number: every animal placed by its own code's letters and number.
    bool walkByNumber() {
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        const long total = animals.Records();
        const NumberPlace first = numberPlace(fromAnimal_);
        const NumberPlace last = numberPlace(toAnimal_);
        std::vector<std::tuple<NumberPlace, long, dict::ZTC10Record>> inRange;
        animals.ClearBuffer();
        animals.SetOrder(shared::keyIndex("C10:ANIMALCODEKEY"));
        long read = 0;
        while (animals.TryNext() == 0) {
            progress(++read, total);
            const NumberPlace place = numberPlace(dict::C10().ANIMALCODE.clipped());
            if (place < first || last < place || rt::clip(toAnimal_).empty()) continue;
            inRange.emplace_back(place, read, dict::C10());
        }
        std::sort(inRange.begin(), inRange.end(),
                  [](const auto& a, const auto& b) { return std::tie(std::get<0>(a), std::get<1>(a)) <
                                                            std::tie(std::get<0>(b), std::get<1>(b)); });
        for (const auto& [place, order, animal] : inRange)
            if (chosen(animal) && !addRow(animal)) return false;
        return true;
    }

    void Print() override {
        window.setBusy(true);
        showProgress();
        shared::FCCLEARW50();
        sireCodes_.clear();
        const bool written = shared::inWorkFileTransaction(
            [this] { return shared::SORTBYNUMBER() ? walkByNumber() : walkByCode(); });
        window.setBusy(false);
        if (!written) {
            shared::transactionError(dict::Access::ZTW50().GetError());
        } else if (dict::Access::ZTW50().Records() > 0) {
            PrintC10(padded(fromAnimal_), padded(toAnimal_));
        }
        shared::FCCLEARW50();
    }

    std::string fromAnimal_, toAnimal_, fromDesc_, toDesc_, whichAnimals_, sex_, herdCode_;
    std::unordered_map<std::uint32_t, std::string> sireCodes_;  // by sire number, for one print
    int from_ = 0, to_ = 0, lookUpFrom_ = 0, lookUpTo_ = 0, whichClass_ = 0, herd_ = 0;
};

}  // namespace

void ListC10() {
    ListC10Window window;
    window.Run();
}

}  // namespace vlk03
