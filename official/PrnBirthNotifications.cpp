// PrnBirthNotifications: the window "Set up Birth Notifications". A breed, a
// form type and a birth-date range: Fill lists the breed's calves born in
// the range (both days included) whose calf record asks for a notification,
// into the thread's work file; the user tags calves; Print prints the chosen
// society form of the tagged calves or, with "Write Intergis" / "Write
// BreedPlan" ticked (never both), writes the scheme's birth file; the window
// then closes.
//
// Guarantees:
// - Calf-book numbers are issued only in the Print pass, to tagged calves
//   that still have none, all of them in one transaction with the calves'
//   records (see CalfBook.h); a used-up book is said once per pass and its
//   calves print with a blank number. Numbers issued stay with the calves
//   whatever happens to the rest of the pass; a number that cannot be
//   written undoes every number of the pass and says so.
// - Print takes the tagged rows and empties the work file in one statement
//   of its own (the window closes after Print whatever happens, and its list
//   with it). The rest of the pass (the form's rows or the file's lines
//   written) is one transaction on the work file: when it cannot start or a
//   row cannot be written, "Transaction Error - " is shown, the transaction
//   is undone, no file is put in place, no counter moves and nothing prints.
// - Fill lists without writing any herd data; its rows go in in one
//   transaction (a failed row undoes the Fill).
// - A form whose procedure is not there leaves Print disabled unless a
//   scheme file is ticked.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "official/BirthNotification.h"
#include "official/CalfBook.h"
#include "official/SetupControls.h"
#include "official/Vlk3b.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/classlib/WindowUse.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Text.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/ReadPass.h"
#include "platform/storage/Transaction.h"
#include "shared/Confirmations.h"
#include "shared/Pickers.h"
#include "shared/ReadsWhere.h"
#include "shared/RecordFetch.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"
#include "shared/WorkFileTagList.h"

namespace vlk3b {

namespace {

using classlib::ControlType;
using classlib::Level;

enum Field { Tag, Code, BirthDate, Sex, SireCode, DamCode };

// The society form of a form number; the standard page form for any other.
const char* formProcedure(std::uint16_t form) {
    switch (form) {
        case 2:
            return "PrintNewSimmentalerBN";
        case 4:
            return "PrintBonsmaraBN";
        case 5:
            return "PrintNguniBN";
        case 6:
            return "PrintBrahmanBN";
        case 7:
            return "PrintStandardMulti";
        case 8:
            return "PrintZimHerdBook";
        default:
            return "PrintStandardBN";
    }
}

class PrnBirthNotificationsWindow : public shared::WorkFileTagList {
  public:
    PrnBirthNotificationsWindow() : WorkFileTagList("PrnBirthNotifications", "Set up Birth Notifications") {
        StyleKind = 1;
        window.add(ControlType::Prompt, "?LOC:BREEDCODE:PROMPT", "&Breed Code .:");
        breed_ = window.add(ControlType::Entry, "?LOC:BREEDCODE");
        window.setUse(breed_, classlib::UseBinding::of(breedCode_));
        window[breed_].picture = "@s3";
        window[breed_].upper = true;
        window[breed_].tip = "The breed code";
        lookUpBreed_ = window.add(ControlType::Button, "?LOOKUPBREEDS");
        window[lookUpBreed_].icon = "Find.ico";
        const int description = window.add(ControlType::String, "?B10:BREEDDESCRIPTION");
        window.setUse(description, classlib::UseBinding::of(breedDescription_));
        window[description].picture = "@s40";
        window[description].tip = "The breed description";
        lookUpForm_ = window.add(ControlType::Button, "?LOOKUPBIRTHNOTIFICATION", "Birth Notification .:");
        const int form = window.add(ControlType::String, "?LOC:BIRTHNOTIFICATION");
        window.setUse(form, classlib::UseBinding::of(formDescription_));
        window[form].picture = "@s40";
        window.add(ControlType::Prompt, "?LOC:STARTDATE:PROMPT", "&From date .:");
        from_ = dateEntry(window, "?LOC:STARTDATE", fromDate_, "The starting date");
        intergis_ = checkBox(window, "?LOC:INTERGIS", "Write Intergis", intergisValue_);
        window.add(ControlType::Prompt, "?LOC:TODATE:PROMPT", "&To date .:");
        dateEntry(window, "?LOC:TODATE", toDate_, "The to date");
        breedPlan_ = checkBox(window, "?LOC:BREEDPLAN", "Write BreedPlan", breedPlanValue_);
        fill_ = window.add(ControlType::Button, "?FILLLIST", "&Fill");
        list_ = window.add(ControlType::List, "?LIST");
        window.setFormat(list_,
                         "12CI|M~~@s1@56L(2)|M~Code~@s14@44R(2)|M~Birth Date~C(0)@d17@16C|M~Sex~@n1@"
                         "56L(2)|M~Sire Code~@s14@56L(2)|M~Dam~@s14@");
        window[list_].iconTable = {"~SmallTik.Ico"};
        toggle_ = window.add(ControlType::Button, "?TOGGLEONE", "Toggle One");
        selectAll_ = window.add(ControlType::Button, "?SELECTALL", "Select All");
        clearAll_ = window.add(ControlType::Button, "?CLEARALL", "Clear All");
        print_ = window.add(ControlType::Button, "?PRINT", "&Print");
        cancel_ = window.add(ControlType::Button, "?CANCEL", "Cancel");
        window.setCancelButton(cancel_);
    }

    void OpenFiles() override {
        shared::FCCLEARW50();
        exportDate_ = rt::today();
        for (int file : kRelated) dict::relate(file).Open();
        for (int file : kRead) dict::access(file).UseFile();
        classlib::RelationManagerView& rows = openView(
            {"W50:BREDNUMBER", "W50:ANIMALCODE", "W50:BIRTHDATE", "W50:SEX", "W50:SIRECODE", "W50:DAMCODE"});
        browse_ = std::make_unique<classlib::BrowseList>(*this, list_, rows);
        browse_->AddColumn({classlib::BrowseColumn::kComputed, false});
        for (int field : {Code, BirthDate, Sex, SireCode, DamCode}) browse_->AddColumn({field, false});
        browse_->AddSortOrder({{Code, false}});
        browse_->SetButtons(0, 0, 0, 0);
        browse_->ShowRow = [this](const classlib::ViewRow& row, classlib::ListRow& shown) {
            ShowTag(row, shown, Tag);
        };
    }
    void CloseFiles() override {
        WorkFileTagList::CloseFiles();
        for (auto file = std::rbegin(kRelated); file != std::rend(kRelated); ++file)
            dict::relate(*file).Close();
    }

    Level Init() override {
        const Level level = WorkFileTagList::Init();
        if (Opened) EnableControls();
        return level;
    }

    Level TakeEvent() override {
        const int field = window.field();
        // Reaching the form button with no form chosen opens the picker.
        if (field == lookUpForm_ && window.event() == classlib::Event::Selected && formNumber_ == 0)
            pickForm();
        return WorkFileTagList::TakeEvent();
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (TakeTagButton(field)) return Level::Benign;
        if (field == breed_) {
            window.update(field);
            takeBreed();
        } else if (field == lookUpBreed_) {
            pickBreed();
        } else if (field == lookUpForm_) {
            pickForm();
        } else if (field == intergis_ || field == breedPlan_) {
            window.update(field);
            window.display();
        } else if (field == fill_) {
            window.update();
            fill();
            browse_->ResetFromStart();
            window.select(list_);
        } else if (field == print_) {
            window.update();
            print();
            CloseWith(classlib::RequestCompleted);
            return Level::Notify;
        } else if (field == cancel_) {
            CloseWith(classlib::RequestCancelled);
            return Level::Notify;
        } else {
            return WorkFileTagList::TakeAccepted();
        }
        return Level::Benign;
    }

  protected:
    // The two scheme boxes exclude each other; Print needs a file ticked or
    // the chosen form's procedure.
    void EnableControls() override {
        window.disable(breedPlan_, intergisValue_ != 0);
        window.disable(intergis_, breedPlanValue_ != 0);
        const bool exporting = intergisValue_ != 0 || breedPlanValue_ != 0;
        window.disable(print_, !exporting && !classlib::findProcedure<void()>(formProcedure(formNumber_)));
    }

  private:
    static constexpr int kRelated[] = {dict::file::ZTB10, dict::file::ZTC10A, dict::file::ZTS01,
                                       dict::file::ZKN01};
    static constexpr int kRead[] = {dict::file::ZTC10, dict::file::ZTC15,  dict::file::ZTC16,
                                    dict::file::ZTH10, dict::file::ZTC10S, dict::file::ZTG10};

    // A typed breed on file moves on to the form type; one not on file opens the breed picker.
    void takeBreed() {
        breedCode_ = rt::clip(breedCode_);
        if (breedCode_.empty()) return;
        if (readInto(dict::Access::ZTB10(), "B10:BREEDCODEKEY",
                     [&] { dict::B10().BREEDCODE = breedCode_; })) {
            breedDescription_ = dict::B10().BREEDDESCRIPTION.clipped();
            window.display();
            window.select(lookUpForm_);
            return;
        }
        pickBreed();
    }
    void pickBreed() {
        const int request = classlib::GlobalRequest();
        classlib::GlobalRequest() = classlib::SelectRecord;
        shared::SelectBreed();
        classlib::GlobalRequest() = request;
        if (classlib::GlobalResponse() == classlib::RequestCompleted) {
            breedCode_ = dict::B10().BREEDCODE.clipped();
            breedDescription_ = dict::B10().BREEDDESCRIPTION.clipped();
            window.display();
            window.select(lookUpForm_);
            return;
        }
        // Cancelled: the description follows the code in hand again.
        readInto(dict::Access::ZTB10(), "B10:BREEDCODEKEY", [&] { dict::B10().BREEDCODE = breedCode_; });
        breedDescription_ = dict::B10().BREEDDESCRIPTION.clipped();
        window.display();
    }
    void pickForm() {
        const int request = classlib::GlobalRequest();
        classlib::GlobalRequest() = classlib::SelectRecord;
        shared::SelectBirthNotification();
        classlib::GlobalRequest() = request;
        if (classlib::GlobalResponse() == classlib::RequestCompleted) {
            formNumber_ = dict::CN01().BNNUMBER;
            formDescription_ = dict::CN01().DESCRIPTION.clipped();
            EnableControls();
            window.display();
            window.select(from_);
            return;
        }
        readInto(dict::Access::ZKN01(), "CN01:KEYBNNUMBER", [&] { dict::CN01().BNNUMBER = formNumber_; });
    }

    // The breed's calves of the range with a notification asked for, untagged.
    void fill() {
        window.setBusy(true);
        shared::FCCLEARW50();
        const std::string breed = rt::clip(breedCode_);
        inCheckedWorkFileTransaction([&] {
            if (breed.empty()) return true;
            dict::FileAccessClass& animals = dict::Access::ZTC10();
            const dict::ZTC10Record& calf = dict::C10();
            // Four look-ups a calf: the files keep their shared locks between them.
            storage::ReadPass pass;
            herds_.clear();
            breeds_.clear();
            sireCodes_.clear();
            damCodes_.clear();
            // Most of a breed's animals left the herd long ago: SQLite passes
            // over them and the calves born outside the range without the
            // walk reading their whole records.
            using Op = storage::FieldCondition::Op;
            const shared::ReadsWhere listed(
                animals, shared::allOf({shared::fieldIs("C10:BREEDINGSTATUS", Op::NotEqual, 9),
                                        shared::fieldIs("C10:ANIMALCLASS", Op::LessEqual, 100),
                                        shared::fieldIs("C10:DATEOFBIRTH", Op::GreaterEqual, fromDate_),
                                        shared::fieldIs("C10:DATEOFBIRTH", Op::LessEqual, toDate_)}));
            animals.ClearBuffer();
            dict::C10().BREEDCODE = breed;
            animals.SetOrderFromBuffer(shared::keyIndex("C10:BREEDCODEKEY"));
            while (animals.TryNext() == 0) {
                pass.breathe();
                if (calf.BREEDINGSTATUS == 9 || calf.ANIMALCLASS > 100) continue;
                if (!rt::equalNoCase(calf.BREEDCODE.clipped(), breed)) break;
                if (calf.DATEOFBIRTH < fromDate_ || calf.DATEOFBIRTH > toDate_) continue;
                if (!notificationAsked()) continue;
                readBreed();
                // A parent's code is looked up once a Fill, however many of its calves are listed.
                auto sire = sireCodes_.find(calf.SIRENUMBER);
                if (sire == sireCodes_.end())
                    sire = sireCodes_
                               .emplace(calf.SIRENUMBER,
                                        parentCode(dict::Access::ZTC10S(), "C10S:ANIMALNUMBERKEY",
                                                   "C10S:ANIMALCODE",
                                                   [&] { dict::C10S().ANIMALNUMBER = calf.SIRENUMBER; }))
                               .first;
                auto dam = damCodes_.find(calf.DAMCODE.view());
                if (dam == damCodes_.end())
                    dam = damCodes_
                              .emplace(
                                  std::string(calf.DAMCODE.view()),
                                  parentCode(dict::Access::ZTC10A(), "C10A:ANIMALCODEKEY", "C10A:ANIMALCODE",
                                             [&] { dict::C10A().ANIMALCODE = calf.DAMCODE.view(); }))
                              .first;
                dict::Access::ZTW50().ClearBuffer();
                dict::ZTW50Record& row = dict::W50();
                row.ANIMALNUMBER = calf.ANIMALNUMBER;
                row.BREEDCODE = dict::B10().OFFICIALBREEDCODE.view();
                row.HERDCODE = calf.HERDCODE.view();
                row.BIRTHDATE = calf.DATEOFBIRTH;
                row.SEX = calf.SEX;
                row.ANIMALCODE = calf.ANIMALCODE.view();
                row.SIRECODE = sire->second;
                row.DAMCODE = dam->second;
                row.BREDNUMBER = 0;
                if (dict::Access::ZTW50().TryInsert() != 0) return false;
            }
            return true;
        });
        window.setBusy(false);
    }

    // The calf record of the calf in the ZTC10 buffer, when it asks for a notification.
    static bool notificationAsked() {
        return readInto(dict::Access::ZTC16(), "C16:CALFCODEKEY",
                        [] { dict::C16().CALFCODE = dict::C10().ANIMALCODE.view(); }) &&
               dict::C16().PRINTBIRTHNOTIFICATION != 0;
    }
    // The herd, breed, dam and sire of the calf in the buffers (the calving
    // is read by the caller). A pass's calves share a few herds and one
    // breed: each is read once a pass (the pass clears what it keeps).
    void readRelations() {
        const dict::ZTC10Record& calf = dict::C10();
        const std::string herd = calf.HERDCODE.clipped();
        if (const auto known = herds_.find(herd); known != herds_.end()) {
            dict::H10() = known->second;
        } else {
            readInto(dict::Access::ZTH10(), "H10:HERDCODEKEY",
                     [&] { dict::H10().HERDCODE = calf.HERDCODE.view(); });
            herds_.emplace(herd, dict::H10());
        }
        readBreed();
        readKept(dams_, calf.DAMCODE.view(), dict::Access::ZTC10A(), "C10A:ANIMALCODEKEY", dict::C10A(),
                 [&] { dict::C10A().ANIMALCODE = calf.DAMCODE.view(); });
        readKept(sires_, std::to_string(calf.SIRENUMBER), dict::Access::ZTC10S(), "C10S:ANIMALNUMBERKEY",
                 dict::C10S(), [&] { dict::C10S().ANIMALNUMBER = calf.SIRENUMBER; });
    }
    // A record many of a pass's calves share (a dam, a sire, a birth group),
    // read the first time and then taken as that read left the buffer (found
    // or not); `by` is what finds it, exactly as primed. The pass clears what
    // it keeps.
    template <class Record, class Prime>
    static void readKept(std::map<std::string, Record, std::less<>>& kept, std::string_view by,
                         dict::FileAccessClass& file, const char* key, Record& buffer, Prime prime) {
        if (const auto known = kept.find(by); known != kept.end()) {
            buffer = known->second;
            return;
        }
        readInto(file, key, prime);
        kept.emplace(std::string(by), buffer);
    }
    // The breed of the calf in the buffers.
    void readBreed() {
        const dict::ZTC10Record& calf = dict::C10();
        const std::string breed = calf.BREEDCODE.clipped();
        if (const auto known = breeds_.find(breed); known != breeds_.end()) {
            dict::B10() = known->second;
        } else {
            readInto(dict::Access::ZTB10(), "B10:BREEDCODEKEY",
                     [&] { dict::B10().BREEDCODE = calf.BREEDCODE.view(); });
            breeds_.emplace(breed, dict::B10());
        }
    }
    // The code (field `codeField`) of the parent that `file`, an alias of the
    // animals, finds by `key` from the values `prime` puts in its cleared
    // buffer; "" when there is none. Only the code is read, not the record.
    template <class Prime>
    static std::string parentCode(dict::FileAccessClass& file, const char* key, const char* codeField,
                                  Prime prime) {
        std::string code;
        file.ClearBuffer();
        prime();
        if (file.UseFile() != 0) return code;
        file.File()->scan(shared::keyIndex(key), file.Buffer(), 1, nullptr, {shared::fieldIndex(codeField)},
                          [&](const unsigned char* image) {
                              if (code.empty())
                                  code = reinterpret_cast<const dict::ZTC10Record*>(image)->ANIMALCODE.view();
                          });
        return code;
    }
    std::map<std::string, dict::ZTH10Record> herds_;
    std::map<std::string, dict::ZTB10Record> breeds_;
    std::map<std::string, dict::ZTC10Record, std::less<>> dams_, sires_;
    std::map<std::string, dict::ZTG10Record, std::less<>> groups_;
    // Fill's parents' codes: by the calf's sire number and by its dam code as stored.
    std::map<std::uint32_t, std::string> sireCodes_;
    std::map<std::string, std::string, std::less<>> damCodes_;

    // The animal numbers of the tagged rows, in code order.
    static std::vector<std::uint32_t> taggedAnimals() {
        std::vector<std::uint32_t> tagged;
        dict::FileAccessClass& rows = dict::Access::ZTW50();
        rows.ClearBuffer();
        rows.SetOrder(shared::keyIndex("W50:ANIMALCODEKEY"));
        while (rows.TryNext() == 0)
            if (dict::W50().BREDNUMBER != 0) tagged.push_back(dict::W50().ANIMALNUMBER);
        return tagged;
    }

    // Gives every tagged calf that still asks for a notification and has no
    // number the next number of its breed's book, all in one transaction on
    // the animals and the breeds: committed before the rest of the pass, so
    // the numbers stay with the calves whatever the pass does next, while a
    // write that fails leaves no number of this pass behind (and no number
    // of a book counted as used). False, said, when the numbers were not
    // written.
    bool numberCalves(const std::vector<std::uint32_t>& tagged) {
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        storage::KeyedFile* const files[] = {animals.File(), dict::Access::ZTB10().File()};
        if (const int rc = storage::logout(std::chrono::seconds(1), files)) {
            shared::transactionError(rc);
            return false;
        }
        std::vector<std::string> usedUp;
        {
            // The calf records are read outside the transaction: they keep their shared lock between calves.
            storage::ReadPass pass;
            for (std::uint32_t number : tagged) {
                pass.breathe();
                if (!readInto(animals, "C10:ANIMALNUMBERKEY", [&] { dict::C10().ANIMALNUMBER = number; }) ||
                    !notificationAsked())
                    continue;
                if (!numberCalf(usedUp)) return false;  // undone and said
            }
        }
        if (const int rc = storage::commit()) {
            storage::rollback();
            shared::transactionError(rc);
            return false;
        }
        return true;
    }

    // The next number of its breed's book for the calf in the ZTC10 buffer
    // when it has none, within the pass's numbering transaction; false when
    // a write failed (the transaction then undone and said).
    static bool numberCalf(std::vector<std::string>& usedUp) {
        dict::ZTC10Record& calf = dict::C10();
        if (!calf.CALFBOOKNUMBER.clipped().empty()) return true;
        dict::Access::ZTB10().ClearBuffer();
        dict::B10().BREEDCODE = calf.BREEDCODE.view();
        // Reads the breed under the lock and joins this transaction; no breed, no book.
        const CalfBookNumber issued = issueCalfBookNumber();
        switch (issued.outcome) {
            case CalfBookNumber::Outcome::Issued:
                break;
            case CalfBookNumber::Outcome::UsedUp: {
                const std::string code = dict::B10().BREEDCODE.clipped();
                if (std::find(usedUp.begin(), usedUp.end(), code) == usedUp.end()) {
                    usedUp.push_back(code);
                    showCalfBookUsedUp(code);
                }
                return true;
            }
            case CalfBookNumber::Outcome::NoBreed:
                return true;
            case CalfBookNumber::Outcome::Failed:
                return false;
        }
        // The calf was read inside this transaction, which keeps every other
        // writer out of the animal file: the record as read is the record as
        // stored, and only the number is written.
        calf.CALFBOOKNUMBER = issued.number;
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        if (shared::putStraight(animals) != 0) {
            const int rc = animals.File()->error();
            storage::rollback();
            shared::transactionError(rc);
            return false;
        }
        return true;
    }

    // The Print-pass row of the calf in the buffers (its relations read).
    void buildRow(const std::string& twinSex) {
        const dict::ZTC10Record& calf = dict::C10();
        const dict::ZTC10Record& dam = dict::C10A();
        const dict::ZTC10Record& sire = dict::C10S();
        const dict::ZTH10Record& herd = dict::H10();
        const dict::ZTC15Record& calving = dict::C15();
        dict::Access::ZTW50().ClearBuffer();
        dict::ZTW50Record& row = dict::W50();
        row.ANIMALNUMBER = calf.ANIMALNUMBER;
        row.NAME = nameWithoutPrefix(calf.NAME.view(), herd.HERDPREFIX.view());
        row.FORREGISTRATION = dict::C16().FORREGISTRATION != 0 ? "1" : "0";
        row.BREEDCODE = dict::B10().OFFICIALBREEDCODE.view();
        row.HERDCODE = calf.HERDCODE.view();
        row.BIRTHDATE = calf.DATEOFBIRTH;
        row.SEX = calf.SEX;
        row.CONCEIVEDBY = calf.CONCEIVEDBY;
        row.DAMCODE = dam.ANIMALCODE.view();
        row.GEN1NAME = dam.HERDDESIGNATIONMARK.clipped() + " " + dam.YEARLETTER.clipped() + " " +
                       std::to_string(dam.SEQUENCENUMBER) + "  (" + dam.NAME.clipped() + ")";
        row.DAMREGISTRATIONNO = dam.REGISTRATIONNUMBER.view().substr(0, 12);
        row.GEN2NAME = sire.PREFIX.clipped().empty() ? sire.NAME.clipped()
                                                     : sire.PREFIX.clipped() + " " + sire.NAME.clipped();
        row.SIREREGISTRATIONNO = sire.REGISTRATIONNUMBER.view();
        row.ANIMALCODE = sire.HERDDESIGNATIONMARK.clipped() + " " + sire.YEARLETTER.clipped() + " " +
                         std::to_string(sire.SEQUENCENUMBER);
        row.SIRECODE = sire.ANIMALCODE.view();
        row.GEN3NAME = calf.YEARLETTER.view();
        row.GEN4NAME = calf.TATOOCODE.view();
        row.BLOODTYPINGNUMBER = calf.BLOODTYPINGNUMBER.view();
        row.BIRTHMASS = calf.BIRTHMASS;
        row.HERDDESIGNATIONMARK = calf.HERDDESIGNATIONMARK.view();
        row.SEQUENCENUMBER = calf.SEQUENCENUMBER;
        row.COLOURCODE = calf.COLOURCODE.view();
        row.PATTERNCODE = calf.PATTERNCODE.view();
        row.LEFTHERDCODE = calf.CODESUFFIX.view();
        row.REGISTRATIONNUMBER = calf.CALFBOOKNUMBER.view();
        row.BREEDERNAME = herd.BREEDERNAME.view();
        row.BREEDERNUMBER = herd.BREEDERNUMBER.view();
        row.ADD1 = herd.ADD1.view();
        row.ADD2 = herd.ADD2.view();
        row.POSTCODE = herd.POSTCODE.view();
        row.PREFIX = herd.HERDPREFIX.view();
        row.TWINWITHSEX = rt::takenAsNumber<std::uint16_t>(twinSex);
        row.ACCOUNTCODE = calving.BIRTHREMARKS.view();
        row.CLIENTCODE = calving.BIRTHSTATUS.view();
        row.STAFFCODE = calving.EASEOFCALVING.view();
        row.LACTATIONNUMBER = calving.LACTNUMBER;
        row.CALFIDENTIFICATIONMETHOD = rt::takenAsNumber<std::uint16_t>(calving.IDMETHOD.view());
        row.CALVINGNUMBER = calving.CALVINGNUMBER;
        row.LASTMASS = calving.COWMASS;
        row.CICDATE = calving.INSEMINATIONDATE;
        row.SORTFIELD = birthSortField(formNumber_, row, calf);
    }

    // The Print pass's work-file part, inside its transaction: each tagged
    // calf that asks for a notification gets its form row or its line in
    // `file`. False when a write failed.
    bool writeRows(const std::vector<std::uint32_t>& tagged, BirthFile* file) {
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        dict::FileAccessClass& rows = dict::Access::ZTW50();
        // A dozen look-ups a calf: the files keep their shared locks between them.
        storage::ReadPass pass;
        herds_.clear();
        breeds_.clear();
        dams_.clear();
        sires_.clear();
        groups_.clear();
        for (std::uint32_t number : tagged) {
            pass.breathe();
            if (!readInto(animals, "C10:ANIMALNUMBERKEY", [&] { dict::C10().ANIMALNUMBER = number; }) ||
                !notificationAsked())
                continue;
            readInto(dict::Access::ZTC15(), "C15:CALVINGNUMBERKEY",
                     [] { dict::C15().CALVINGNUMBER = dict::C16().CALVINGNUMBER; });
            // The twin's look-up reads the calving's calf records into the buffer.
            const dict::ZTC16Record own = dict::C16();
            const std::string twinSex =
                twinPartnerSex(dict::C16().CALVINGNUMBER, dict::C10().ANIMALCODE.view());
            dict::C16() = own;
            readRelations();
            readKept(groups_, dict::C16().GROUPCODE.view(), dict::Access::ZTG10(), "G10:GROUPCODEKEY",
                     dict::G10(), [] { dict::G10().GROUPCODE = dict::C16().GROUPCODE.view(); });
            buildRow(twinSex);
            if (file)
                file->Write(twinSex, exportDate_);
            else if (rows.TryInsert() != 0)
                return false;
        }
        return true;
    }

    // The listed rows go, their tags taken, in one statement outside the
    // pass's transaction: SQLite then drops them whole instead of keeping an
    // undo of each. False, said, when they could not go.
    static bool emptyList() {
        dict::FileAccessClass& rows = dict::Access::ZTW50();
        const int rc = rows.UseFile() != 0 ? rows.GetError() : rows.File()->eraseAll();
        if (rc != 0) shared::transactionError(rc);
        return rc == 0;
    }

    void print() {
        window.setBusy(true);
        const std::vector<std::uint32_t> tagged = taggedAnimals();
        std::unique_ptr<BirthFile> file;
        if (breedPlanValue_ != 0)
            file = std::make_unique<BreedPlanBirthFile>();
        else if (intergisValue_ != 0)
            file = std::make_unique<IntergisBirthFile>();
        const bool written = numberCalves(tagged) && emptyList() &&
                             inCheckedWorkFileTransaction([&] { return writeRows(tagged, file.get()); });
        window.setBusy(false);
        if (!written) return;
        if (file) {
            file->Finish();
        } else if (dict::Access::ZTW50().Records() > 0) {
            if (const std::function<void()>* form =
                    classlib::findProcedure<void()>(formProcedure(formNumber_));
                form && *form)
                (*form)();
            shared::FCCLEARW50();
        }
    }

    std::string breedCode_, breedDescription_, formDescription_;
    std::uint16_t formNumber_ = 0;
    std::int32_t fromDate_ = 0, toDate_ = 0, exportDate_ = 0;
    int intergisValue_ = 0, breedPlanValue_ = 0;
    int breed_ = 0, lookUpBreed_ = 0, lookUpForm_ = 0, from_ = 0, intergis_ = 0, breedPlan_ = 0, fill_ = 0;
    int print_ = 0, cancel_ = 0;
};

}  // namespace

void PrnBirthNotifications() {
    PrnBirthNotificationsWindow window;
    window.Run();
}

}  // namespace vlk3b
