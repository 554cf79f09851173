// CertifyCalf: the result of a pregnancy check for one cow or a batch. Cows
// are queued in the thread's work file ZTW50 with in calf or not, the check
// date, who certified and the months pregnant; while the months are entered
// the cow's recorded service that best fits that age of pregnancy is pointed
// out. "&Finished" updates every queued cow and writes her pregnancy-check
// record, and for a cow in calf with months a service record dated back by
// them. The form also creates the program settings record when there is none.
//
// Guarantees: "&Finished" writes in one transaction over ZTA10 and ZTC10; a
// failed write rolls all of it back, is said, and keeps the queue and the
// window. A row whose cow is gone writes nothing. A cow found not in calf in
// her current lactation is open again (breeding status 0; a departed cow
// keeps 9). A row of an earlier lactation writes its pregnancy check only,
// never a service dated from the current lactation's data.
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "codetables/CodeForm.h"
#include "dictionary/DataSetDefaults.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/Text.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "records/RecordsCommon.h"
#include "records/Vlk05.h"
#include "shared/Confirmations.h"
#include "shared/FileListWindow.h"
#include "shared/Globals.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"

namespace vlk05 {

namespace {

using classlib::ControlType;
namespace Event = classlib::Event;
using classlib::Level;

// A month of pregnancy when dating the conception back (30.4 days).
const rt::Decimal kConceptionMonth = rt::Decimal(304) / rt::Decimal(10);

// The days of `months` months of `length` days, truncated toward zero.
std::int32_t monthDays(const rt::Decimal& months, const rt::Decimal& length) {
    // Part days are dropped: 3 months of 30.4 days are 91.2 and give 91, while 2.5 months of 30
    // days give exactly 75.
    return static_cast<std::int32_t>((months * length).toInt64());
}

// The window collects rows first and changes cows only at the end. codeAccepted finds the cow and
// leaves her in the C10 buffer, where lactationAccepted and pointOutService read her; queueCow
// finds her again and stores one ZTW50 row, which the list then shows. finish hands the whole
// queue to writeRows and closes the window only when that returns 0.
class CertifyCalfWindow : public shared::FileListWindow {
  public:
    // The caller's calving number is the starting value of its entry. The entries are bound to the
    // members at the end of the class, so the handlers read those members and not the controls.
    explicit CertifyCalfWindow(std::uint16_t lactation)
        : FileListWindow("CertifyCalf", "Certify Animals either In or Not In Calf", dict::file::ZTW50),
          lactation_(lactation) {
        StyleKind = 2;
        code_ = entry("?LOC:ANIMALCODE", "&Code .:", classlib::UseBinding::of(codeText_), "@s14");
        window[code_].upper = true;
        lactationEntry_ =
            entry("?LOC:LACTATIONNUMBER", "Ca&lving Number .:", classlib::UseBinding::of(lactation_), "@n2");
        window[lactationEntry_].tip = "The lactation number";
        inCalf_ = window.add(ControlType::Check, "?LOC:CICSTATUS", "This animal is in calf");
        window.setUse(inCalf_, classlib::UseBinding::of(inCalfStatus_));
        date_ = entry("?LOC:CERTIFIEDDATE", "Certified &Date .:", classlib::UseBinding::of(certifiedDate_),
                      "@d17");
        entry("?LOC:CERTIFIEDBYWHOM", "By &Whom .:", classlib::UseBinding::of(certifiedBy_), "@s25");
        months_ = entry("?LOC:MONTHSPREGNANT",
                        "&Months in Calf .:", classlib::UseBinding::of(monthsPregnant_), "@n5.1");
        window[months_].tip = "The months pregnant";
        list_ = window.add(ControlType::List, "?LIST");
        window[list_].tip = "List of Animals";
        window.setFormat(list_,
                         "56L(2)|M~Code~@s14@20R(2)|M~Calv#~L@n4@12CI|M~C~@s1@44R(2)|M~Date~L@d17@"
                         "24R(2)|M~Months~L@n5.1@");
        // ShowRow picks these by number: 1 is the tick for in calf, 2 the cross for not in calf.
        window[list_].iconTable = {"~SmallTik.Ico", "~Smcross.Ico"};
        queue_ = window.add(ControlType::Button, "?OK", "OK");
        window[queue_].tip = "To save the current data, and continue entering";
        delete_ = window.add(ControlType::Button, "?DELETE", "&Delete");
        window[delete_].tip = "Delete the highlighted record";
        finished_ = window.add(ControlType::Button, "?FINISHED", "&Finished");
        window[finished_].tip = "To update the selected animals and close this window";
        cancel_ = window.add(ControlType::Button, "?CANCEL", "Cancel");
        window.setCancelButton(cancel_);
    }

    void OpenFiles() override {
        dict::relate(dict::file::ZTA10).SetOpenRelated();
        dict::relate(dict::file::ZTA10).Open();
        for (int file : {dict::file::ZTC10A, dict::file::ZTS01}) dict::relate(file).Open();
        dict::Access::ZTC10().UseFile();
        dict::Access::ZTC15().UseFile();
        // The columns address these fields by position, from 0. Two fields hold something other
        // than their names say: W50:BREDNUMBER is 1 for in calf and 0 for not, and W50:BIRTHDATE
        // is the date of the check. queueCow and writeRows keep to the same use.
        classlib::RelationManagerView& rows =
            openView({"W50:ANIMALCODE", "W50:LACTATIONNUMBER", "W50:BREDNUMBER", "W50:BIRTHDATE",
                      "W50:MONTHPREGNANT"});
        browse_ = std::make_unique<classlib::BrowseList>(*this, list_, rows);
        for (int field : {0, 1}) browse_->AddColumn({field, false});
        // The third column takes no view field. It shows just the icon that ShowRow sets from
        // field 2.
        browse_->AddColumn({classlib::BrowseColumn::kComputed, false});
        for (int field : {3, 4}) browse_->AddColumn({field, false});
        browse_->AddSortOrder({});
        browse_->HeaderSort = true;
        browse_->ShowRow = [this](const classlib::ViewRow& row, classlib::ListRow& shown) {
            // Shown columns count from 1 here, so 3 is the computed column, whereas row.fields
            // counts from 0.
            browse_->SetIcon(shown, 3, rt::takenAsNumber<long>(row.fields[2]) != 0 ? 1 : 2);
        };
    }
    void CloseFiles() override {
        // Closed in the reverse of the order in which OpenFiles opened them.
        for (int file : {dict::file::ZTS01, dict::file::ZTC10A, dict::file::ZTA10})
            dict::relate(file).Close();
        FileListWindow::CloseFiles();
    }

    Level Init() override {
        readSettings();
        // The code proposed is that of the cow in the C10 buffer when the window opens; Cycles
        // loads its highlighted cow there before calling. Code and date are set before the base
        // Init so that the entries start with them.
        codeText_ = dict::C10().ANIMALCODE.clipped();
        certifiedDate_ = static_cast<std::int32_t>(rt::today());
        const Level level = FileListWindow::Init();
        if (!Opened) return level;
        // The in-calf box starts unticked, so the months stay closed until TakeAccepted sees it
        // ticked.
        window.disable(months_);
        window.display();
        return level;
    }

    Level TakeEvent() override {
        const classlib::Window& w = window;
        if (w.event() == Event::Selected && w.field() == lactationEntry_) window.touch(lactationEntry_);
        return FileListWindow::TakeEvent();
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == queue_) return queueCow();
        if (field == delete_) return deleteRow();
        if (field == finished_) return finish();
        if (field == cancel_) {
            shared::FCCLEARW50();
            CloseWith(classlib::RequestCancelled);
            return Level::Notify;
        }
        // The buttons have returned by now, so this is an entry or the check box. Its member has
        // to be brought up to date first, because the handlers below test the members.
        window.update(field);
        if (field == code_) return codeAccepted();
        if (field == lactationEntry_) return lactationAccepted();
        if (field == inCalf_) {
            // Unticking only disables the months. A number typed earlier stays in monthsPregnant_,
            // and queueCow leaves it out of the row of a cow not in calf.
            window.disable(months_, inCalfStatus_ == 0);
            return Level::Benign;
        }
        if (field == months_) pointOutService();
        return FileListWindow::TakeAccepted();
    }

  private:
    // Adds the prompt ahead of its entry and returns the entry's id alone, as that is the control
    // the handlers compare with.
    int entry(const std::string& equate, const std::string& prompt, classlib::UseBinding use,
              const std::string& picture) {
        window.add(ControlType::Prompt, equate + ":Prompt", prompt);
        const int id = window.add(ControlType::Entry, equate);
        window.setUse(id, std::move(use));
        window[id].picture = picture;
        return id;
    }

    // Takes the first settings record, or primes and inserts one when there is none. Either way
    // the gestation length is then read from the S01 buffer, which holds the record just read or
    // the one just primed. writeRows counts the expected calving date with it.
    void readSettings() {
        dict::FileAccessClass& settings = dict::Access::ZTS01();
        settings.UseFile();
        settings.ClearBuffer();
        settings.SetOrder(-1);
        if (settings.TryNext() != 0) {
            settings.ClearBuffer();
            dict::primeSettings(dict::S01(), dict::SettingsCreator::CertifyCalf);
            settings.TryInsert();
        }
        gestationDays_ = dict::S01().GESTATIONDAYS;
    }

    void EnableControls() override { window.disable(delete_, browse_->Page().empty()); }

    // On success the cow's record is left in the C10 buffer, which the callers go on to read. No
    // other animal may be read into C10 between this call and that use.
    bool findCow() {
        dict::Access::ZTC10().ClearBuffer();
        dict::C10().ANIMALCODE = rt::clip(codeText_);
        return fetchBy(dict::Access::ZTC10(), "C10:ANIMALCODEKEY");
    }

    // Shows the text in the user's language and puts the focus back on the code. It sets no flag,
    // so queueCow still accepts the cow afterwards.
    Level warn(std::string_view english, std::string_view afrikaans, std::string_view caption,
               std::string_view afrikaansCaption) {
        rt::message(std::string(inLanguage(english, afrikaans)),
                    std::string(inLanguage(caption, afrikaansCaption)));
        window.select(code_);
        return Level::Notify;
    }

    // The cow's checks warn only: the user decides whether to queue her.
    Level codeAccepted() {
        if (rt::clip(codeText_).empty()) return Level::Benign;
        if (!findCow())
            return warn("Unable to find that animal ...", "Kan nie daardie dier opspoor nie ...",
                        "Warning! Unkown Animal", "Waarskuwing! Onbekende Dier");
        const dict::ZTC10Record& cow = dict::C10();
        Level level = Level::Benign;
        // These tests look at the animal herself, the next one at her breeding data. They are
        // separate, so a departed cow without a service gets two messages in turn.
        if (cow.SEX == 1 && cow.BREEDINGSTATUS == 9)
            level = warn("This is an HISTORICAL animal ...", "Hierdie is 'n HISTORIESE dier ...", "Warning!",
                         "Waarskuwing!");
        else if (cow.SEX != 1)
            level = warn("Are you sure HE is not just a bit overweight ...",
                         "Is u seker HY is nie net 'n bietjie oorgewig nie ...",
                         "Warning! Impossible Achieved", "Waarskuwing! Onmoontlikke Verrig");
        // The last service on her record is weighed only when the calving number entered is her
        // current one. A service on or before the last calving belongs to an earlier lactation:
        // calved on day 80000 and last served on day 79720 counts as not bred.
        if (lactation_ == cow.LACTATIONNUMBER &&
            (cow.LASTBREDDATE <= cow.LASTCALVINGDATE || cow.LASTBREDNUMBER == 0))
            level = warn("No breeding has been done ...", "Daar is geen dekking gedoen nie ...",
                         "Warning! Data shortage", "Waarskuwing! Data tekort");
        // Zero means that no calving number is chosen, the state queueCow leaves behind. A number
        // already entered is kept.
        if (lactation_ == 0) lactation_ = cow.LACTATIONNUMBER;
        window.display();
        return level;
    }

    Level lactationAccepted() {
        // For a cow with 2 calvings, 0, 1 and 2 pass while 3 is put back to 2. The cow meant is
        // the one codeAccepted left in the C10 buffer.
        if (lactation_ <= dict::C10().LACTATIONNUMBER) return Level::Benign;
        rt::message(std::string(inLanguage("Oops! She has not calved that many times yet ...",
                                           "Oops! Sy het nog nie soveel keer gekalf nie ...")),
                    std::string(inLanguage("Warning! Typing Error!", "Waarskuwing! Tik fout!")));
        lactation_ = dict::C10().LACTATIONNUMBER;
        window.display();
        window.select(lactationEntry_);
        return Level::Notify;
    }

    // The cow's service of her current lactation that lies within 10 days of
    // the date a pregnancy of these months implies (30 days a month).
    void pointOutService() {
        if (certifiedDate_ == 0) return;
        // A check on day 80000 at 3 months gives day 79910, so the loop at the end accepts
        // services from day 79900 to day 79920, both included.
        const std::int32_t target = certifiedDate_ - monthDays(monthsPregnant_, rt::Decimal(30));
        struct Candidate {
            std::int32_t out = 0;
            std::uint32_t sire = 0;
            std::string name;
        };
        // Keyed by date, so the services are walked from the oldest on, and of two on the same day
        // the one read last remains.
        std::map<std::int32_t, Candidate> candidates;
        const dict::ZTC10Record cow = dict::C10();
        forEachCycle(cow.ANIMALNUMBER, cow.LACTATIONNUMBER, [&](const dict::ZTA10Record& cycle) {
            // Types 1 to 4 are taken as services. The pregnancy checks written by writeRows have
            // type 99 and are passed over.
            if (cycle.TYPEOFCYCLE < 1 || cycle.TYPEOFCYCLE > 4) return;
            // The bull is read through ZTC10A, so the cow the other handlers expect in the C10
            // buffer stays there.
            dict::Access::ZTC10A().ClearBuffer();
            dict::C10A().ANIMALNUMBER = cycle.SIRENUMBER;
            fetchBy(dict::Access::ZTC10A(), "C10A:ANIMALNUMBERKEY");
            candidates[cycle.CYCLEDATE] = {cycle.BREEDINGOUTDATE, cycle.SIRENUMBER,
                                           dict::C10A().NAME.clipped()};
        });
        if (target == 0) return;
        for (const auto& [date, candidate] : candidates) {
            if (date < target - 10 || date > target + 10) continue;
            const std::string when = rt::format(date, "@d17");
            rt::message(shared::GLO().LANGUAGENO == 2
                            ? "Die mees waarskynlikste kandidaat is " + candidate.name + "|Dekdatum " + when
                            : "The most likely candidate is " + candidate.name + "|Breeding date " + when,
                        "", rt::Icon::None, std::string(inLanguage("OK|Cancel", "OK|Kansl")));
            // One service is pointed out at most, the earliest that fits. The answer to the
            // message is not used, as this is a hint that changes no data.
            return;
        }
    }

    Level queueCow() {
        window.update();
        // With an empty or unknown code nothing is queued, but the list is still refreshed and the
        // focus goes to the code.
        if (!rt::clip(codeText_).empty() && findCow()) {
            const dict::ZTC10Record cow = dict::C10();
            dict::FileAccessClass& rows = dict::Access::ZTW50();
            rows.ClearBuffer();
            dict::W50().ANIMALNUMBER = cow.ANIMALNUMBER;
            // One row per cow: if her number is already queued, that row stays as it is and the
            // new entries are not taken over. To correct a row, delete it and enter her again.
            if (!fetchBy(rows, "W50:ANIMALNUMBERKEY")) {
                rows.ClearBuffer();
                dict::ZTW50Record& row = dict::W50();
                row.ANIMALNUMBER = cow.ANIMALNUMBER;
                row.ANIMALCODE = rt::clip(codeText_);
                row.LACTATIONNUMBER = lactation_;
                row.BIRTHDATE = certifiedDate_;
                row.BREDNUMBER = inCalfStatus_ != 0 ? 1 : 0;
                row.DESCRIPTION = certifiedBy_;
                // Months are stored just for a cow in calf, so in writeRows months other than zero
                // also mean that she is in calf.
                if (inCalfStatus_ != 0 && !monthsPregnant_.isZero()) row.MONTHPREGNANT = monthsPregnant_;
                rows.TryInsert();
            }
            // Back to zero, so that codeAccepted fills in the next cow's own calving number. The
            // date, certifier, in-calf box and months stay for the next cow of the batch.
            lactation_ = 0;
        }
        browse_->ResetFromStart();
        Reset(true);
        window.display();
        window.select(code_);
        return Level::Notify;
    }

    Level deleteRow() {
        const int highlighted = browse_->Highlight();
        // The highlight counts from 1 and the page from 0, hence the range test here and the minus
        // one below.
        if (highlighted < 1 || highlighted > static_cast<int>(browse_->Page().size())) return Level::Notify;
        // Puts the highlighted row in the W50 buffer, which supplies the code for the question and
        // is the record deleted on Yes.
        view_->load(browse_->Page()[static_cast<std::size_t>(highlighted - 1)]);
        const std::string code = dict::W50().ANIMALCODE.clipped();
        const bool afrikaans = shared::GLO().LANGUAGENO == 2;
        const unsigned answer =
            rt::message(afrikaans ? "Skrap die verligte rekord (" + code + ")!  Is u seker?"
                                  : "Delete the highlighted record (" + code + ")!  Are you sure?",
                        afrikaans ? "Bevestig Skrap" : "Confirm Delete", rt::Icon::Question,
                        rt::ButtonYes | rt::ButtonNo, rt::ButtonNo);
        if (answer == rt::ButtonYes) dict::Access::ZTW50().TryDeleteRecord();
        browse_->ResetFromStart();
        Reset(true);
        return Level::Notify;
    }

    Level finish() {
        window.setBusy(true);
        const int rc = writeRows();
        window.setBusy(false);
        if (rc != 0) {
            shared::transactionError(rc);
            Reset(true);
            return Level::Notify;
        }
        shared::FCCLEARW50();
        CloseWith(classlib::RequestCompleted);
        return Level::Notify;
    }

    // Every queued row in one transaction: 0, or the error of the write that
    // failed (everything rolled back).
    int writeRows() {
        dict::FileAccessClass& rows = dict::Access::ZTW50();
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        dict::FileAccessClass& cycles = dict::Access::ZTA10();
        // The queue is copied into memory before the transaction begins; the work file is not one
        // of the files it covers.
        std::vector<dict::ZTW50Record> queued;
        rows.ClearBuffer();
        rows.SetOrder(-1);
        while (rows.TryNext() == 0) queued.push_back(dict::W50());

        storage::KeyedFile* const files[] = {cycles.File(), animals.File()};
        // If the transaction cannot be started, the error goes back before any record has been
        // changed.
        if (const int rc = storage::logout(std::chrono::seconds(1), files)) return rc;
        const bool afrikaans = shared::GLO().LANGUAGENO == 2;
        for (const dict::ZTW50Record& row : queued) {
            animals.ClearBuffer();
            // She is found by number and not by code, so a code changed since she was queued still
            // leads to her.
            dict::C10().ANIMALNUMBER = row.ANIMALNUMBER;
            if (!fetchBy(animals, "C10:ANIMALNUMBERKEY")) continue;
            // A reference to the buffer and not a copy: what is assigned below is what TryUpdate
            // writes, and the service record further down reads the new LASTBREDDATE from it.
            dict::ZTC10Record& cow = dict::C10();
            const bool inCalf = row.BREDNUMBER != 0;
            // Compared with her calving number as it is now. If she has calved since she was
            // queued, the row counts as one of an earlier lactation.
            const bool current = row.LACTATIONNUMBER == cow.LACTATIONNUMBER;
            const rt::Decimal months(row.MONTHPREGNANT);
            if (!inCalf) {
                cow.CICDATE = 0;
                cow.EXPECTEDCALVINGDATE = 0;
                cow.EXPECTEDDRYOFFDATE = 0;
                cow.EXPECTEDICP = 0;
                if (current && cow.BREEDINGSTATUS != 9) cow.BREEDINGSTATUS = 0;
            } else if (current) {
                // This must come before the expected calving date, which is counted from it. A
                // check on day 80000 at 3 months gives day 79909; with a gestation of 280 days she
                // is expected to calve on day 80189. Without months the recorded last service date
                // is kept and used.
                if (!months.isZero()) cow.LASTBREDDATE = row.BIRTHDATE - monthDays(months, kConceptionMonth);
                cow.CICDATE = row.BIRTHDATE;
                cow.EXPECTEDCALVINGDATE = cow.LASTBREDDATE + gestationDays_;
                cow.BREEDINGSTATUS = 1;
                // A cow with calving number 0 has no last calving to measure from, so her interval
                // is left alone.
                if (cow.LACTATIONNUMBER != 0)
                    cow.EXPECTEDICP =
                        static_cast<std::uint16_t>(cow.EXPECTEDCALVINGDATE - cow.LASTCALVINGDATE);
            }
            // An in-calf row of an earlier lactation arrives here with none of the cow's fields
            // changed.
            if (animals.TryUpdate() != 0) return rolledBack(animals);
            // The dates are the conception date worked out above, while the bull, type and
            // breeding number are those of the last service on her record.
            if (!months.isZero() && current) {
                cycles.ClearBuffer();
                dict::ZTA10Record& service = dict::A10();
                service.ANIMALNUMBER = cow.ANIMALNUMBER;
                service.LACTNUMBER = row.LACTATIONNUMBER;
                service.CYCLEDATE = cow.LASTBREDDATE;
                service.INSEMINATIONDATE = cow.LASTBREDDATE;
                service.TYPEOFCYCLE = cow.TYPEOFCYCLE;
                service.SIRENUMBER = cow.LASTBREDSIRENUMBER;
                service.BREEDINGNUMBER = cow.LASTBREDNUMBER;
                if (cycles.TryInsert() != 0) return rolledBack(cycles);
            }
            // Cleared again so that the check does not carry over the bull, service date and
            // breeding number of a service just inserted.
            cycles.ClearBuffer();
            dict::ZTA10Record& check = dict::A10();
            check.ANIMALNUMBER = cow.ANIMALNUMBER;
            check.LACTNUMBER = row.LACTATIONNUMBER;
            check.CYCLEDATE = row.BIRTHDATE;
            check.TYPEOFCYCLE = 99;
            // A positive result is stored in the user's language, J or Y, while N serves for both.
            // Code that reads this field has to accept either letter.
            check.CICRESULT = inCalf ? (afrikaans ? "J" : "Y") : "N";
            check.CERTIFIEDBYWHOM = row.DESCRIPTION.clipped().substr(0, 25);
            if (cycles.TryInsert() != 0) return rolledBack(cycles);
        }
        return commitWrites();
    }

    std::uint16_t lactation_;
    int code_ = 0, lactationEntry_ = 0, inCalf_ = 0, date_ = 0, months_ = 0;
    int queue_ = 0, delete_ = 0, finished_ = 0, cancel_ = 0;
    std::string codeText_, certifiedBy_;
    std::uint8_t inCalfStatus_ = 0;
    std::int32_t certifiedDate_ = 0;
    rt::Decimal monthsPregnant_;
    std::uint16_t gestationDays_ = 0;
};

}  // namespace

// The cow is not passed in: Init takes her code from the C10 buffer, so a caller that has a cow in
// mind loads her record first.
void CertifyCalf(std::uint16_t lactation) {
    CertifyCalfWindow window(lactation);
    window.Run();
}

}  // namespace vlk05
