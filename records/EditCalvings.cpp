// EditCalvings: one calving of the cow in the ZTC10 buffer. A new calving is
// primed from the cow's breeding data and its number reserved at once; the
// form proposes the likely sire when the calving date does not fit the last
// service, creates the calf rows for the number of progeny born and opens
// the calf form on them, and on OK carries the calving into the cow, the
// calves' animal records and the cow's weighings. Whenever it closes, the
// cow's inter-calving periods and averages are worked out again.
//
// Guarantees: OK's writes (calving, cow, calves, cow weighing and its
// re-posting) go in one transaction over ZTC15, ZTC10 and ZTM10; Cancel of a
// new calving removes its calf rows and the calving in one; the calf rows
// are added in one over ZTC16. A failure rolls back, is said, and the form
// stays open. The close box while inserting does what Cancel does, so no
// bare calving is left behind.
#include <chrono>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "codetables/CodeForm.h"
#include "dictionary/Codes.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/classlib/WindowManager.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Errors.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "records/RecordsCommon.h"
#include "records/Vlk05.h"
#include "shared/Confirmations.h"
#include "shared/FileListWindow.h"
#include "shared/Globals.h"
#include "shared/HerdCalculations.h"
#include "shared/Reposting.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"

namespace vlk05 {

namespace {

using classlib::ControlType;
namespace Event = classlib::Event;
namespace Key = classlib::Key;
using classlib::Level;
using shared::fieldIndex;

// The name the group picker is registered under; enableButtons disables the lookup button while
// nothing is registered there.
constexpr const char* kGroupPicker = "Groups";

// The conceived-by code of a service type (natural services are one code).
std::uint16_t conceivedByOf(std::uint16_t typeOfCycle) {
    // Type 3 gives artificial insemination and 4 embryo transfer; anything else, including the 0
    // of a cow without a current service, becomes natural mating.
    switch (typeOfCycle) {
        case 3:
            return dict::conceived_by::artificialInsemination;
        case 4:
            return dict::conceived_by::embryoTransfer;
        default:
            return dict::conceived_by::naturalMating;
    }
}

// The form edits the calving directly in the shared C15 buffer, while the cow is kept as a copy in
// cow_ because lookups, the calf form and the save reuse the C10 buffer. insert_, done_ and
// createdCalves_ together decide what has to be undone when the window closes.
class EditCalvingsWindow : public classlib::WindowManager {
  public:
    // Request 1 adds a calving; with another value the form works on the calving already in the
    // C15 buffer.
    explicit EditCalvingsWindow(std::uint8_t request)
        : WindowManager("EditCalvings", "Edit Calvings for"), insert_(request == 1) {
        StyleKind = 2;
        lactation_ = entry("C15:LACTNUMBER", "Ca&lving Number .:", "@n2b");
        date_ = entry("C15:CALVINGDATE", "&Calving Date .:", "@d17");
        sire_ = dropList("?LOC:SIRECODENAME", "&Sire .:", "C15:SIRENUMBER");
        conceivedBy_ = dropList("?LOC:CONCEIVEDBY", "C&onceived by .:", "C15:CONCEIVEDBY");
        ease_ = dropList("?LOC:EASEOFCALVING", "Ease of Cal&ving .:", "C15:EASEOFCALVING");
        remarks_ = dropList("?LOC:BIRTHREMARKS", "&Birth Remarks .:", "C15:BIRTHREMARKS");
        idMethod_ = dropList("?LOC:IDMETHOD", "ID &Method .:", "C15:IDMETHOD");
        window.add(ControlType::Prompt, "?LOC:DONATOR:Prompt", "Do&nator Cow .:");
        donor_ = window.add(ControlType::Entry, "?LOC:DONATOR");
        // The calving stores the donor's animal number, but the user types her code, so the entry
        // is bound to a separate string that takeDonor translates.
        window.setUse(donor_, classlib::UseBinding::of(donorCode_));
        window[donor_].picture = "@s14";
        window[donor_].upper = true;
        serves_ = entry("C15:NUMBEROFSERVES", "N&umber Of Serves .:", "@n2");
        entry("C15:COWMASS", "Cow &Mass .:", "@n4");
        entry("C15:CONDITIONSCORE", "Condition Sc&ore .:", "@n3.1");
        window.add(ControlType::Prompt, "?LOC:GROUPCODE:Prompt", "Birth &Group .:");
        group_ = window.add(ControlType::Entry, "?LOC:GROUPCODE");
        // The birth group is not a field of the calving: it is held here and passed to the calf
        // rows by addCalfRows.
        window.setUse(group_, classlib::UseBinding::of(groupCode_));
        window[group_].picture = "@s3";
        window[group_].upper = true;
        groupLookup_ = window.add(ControlType::Button, "?LOOKUPGROUP", "...");
        insemination_ = entry("C15:INSEMINATIONDATE", "Insemin&ation Date .:", "@d17");
        progeny_ = entry("C15:NUMBEROFCALVES", "No. of &Progeny born .:", "@n2b");
        progenyGroup_ = window.add(ControlType::Group, "?GROUP2", "Progeny Records");
        calfList_ = window.add(ControlType::List, "?LIST", {}, progenyGroup_);
        // The eight columns must stay in step with the AddColumn calls in OpenFiles, in both
        // number and order.
        window.setFormat(calfList_,
                         "56L(2)|M~Progeny~@s14@12R(2)|M~Sex~L@n1@20R(2)|M~Mass~L@n4b@12CI|M~BN~@s1@"
                         "12CI|M~Reg~@s1@20L(2)|M~Year~@s4@20R(2)|M~Seq#~L@n4b@12L(2)|M~Colr~@s2@");
        window[calfList_].iconTable = {"~SmallTik.Ico"};
        editCalf_ = window.add(ControlType::Button, "?EDIT", "&Edit", progenyGroup_);
        deleteCalf_ = window.add(ControlType::Button, "?DELETE", "&Delete", progenyGroup_);
        window.mapKey(calfList_, Key::alt('E'), editCalf_);
        window.mapKey(calfList_, Key::Delete, deleteCalf_);
        ok_ = window.add(ControlType::Button, "?OK", "OK");
        SetOkControl(ok_);
        cancel_ = window.add(ControlType::Button, "?CANCEL", "Cancel");
        SetCancelControl(cancel_);
    }

    void OpenFiles() override {
        // SetOpenRelated has to come before Open to have an effect on it. The five files opened
        // through their relations here and below are the ones CloseFiles closes, in reverse order.
        dict::relate(dict::file::ZTA10).SetOpenRelated();
        dict::relate(dict::file::ZTA10).Open();
        for (int file : {dict::file::ZTC10A, dict::file::ZTS01, dict::file::ZKS09, dict::file::ZTC16})
            dict::relate(file).Open();
        for (int file : {dict::file::ZTC15, dict::file::ZKS02, dict::file::ZKS07, dict::file::ZTC10,
                         dict::file::ZTB10, dict::file::ZTH10, dict::file::ZTG10, dict::file::ZKS21,
                         dict::file::ZTC10S, dict::file::ZTM10, dict::file::ZTC16})
            dict::access(file).UseFile();
        // The entries run by sex and then animal code. The animal number is loaded with them
        // because the control is bound to C15:SIRENUMBER, which holds a number and not a code.
        drops_.add(sire_, dict::file::ZTC10S, {"C10S:SEX", "C10S:ANIMALCODE", "C10S:ANIMALNUMBER"},
                   {{0, false}, {1, false}}, {"2"}, 1, 2);
        drops_.add(conceivedBy_, dict::file::ZKS02, {"CS02:CONCEIVEDBY", "CS02:DESCRIPTION"}, {{0, false}});
        drops_.add(ease_, dict::file::ZKS09, {"CS09:EASEOFCALVING", "CS09:DESCRIPTION"}, {{0, false}});
        drops_.add(remarks_, dict::file::ZKS07, {"CS07:BIRTHREMARKS", "CS07:DESCRIPTION"}, {{0, false}});
        drops_.add(idMethod_, dict::file::ZKS21, {"CS21:IDMETHOD", "CS21:DESCRIPTION"}, {{0, false}});
        // AddColumn, AddSortOrder and ShowRow refer to these fields by position, counted from 0,
        // so inserting or moving one means renumbering them there.
        calfRows_ = std::make_unique<classlib::RelationManagerView>(
            dict::relate(dict::file::ZTC16),
            std::vector<int>{fieldIndex("C16:CALVINGNUMBER"), fieldIndex("C16:CALFCODE"),
                             fieldIndex("C16:SEX"), fieldIndex("C16:BIRTHMASS"),
                             fieldIndex("C16:PRINTBIRTHNOTIFICATION"), fieldIndex("C16:FORREGISTRATION"),
                             fieldIndex("C16:YEARLETTER"), fieldIndex("C16:SEQUENCENUMBER"),
                             fieldIndex("C16:COLOURCODE")});
        calves_ = std::make_unique<classlib::BrowseList>(*this, calfList_, *calfRows_);
        for (int field : {1, 2, 3}) calves_->AddColumn({field, false});
        // The birth notification and registration flags are computed columns: ShowRow gives them a
        // tick icon instead of their stored value.
        calves_->AddColumn({classlib::BrowseColumn::kComputed, false});
        calves_->AddColumn({classlib::BrowseColumn::kComputed, false});
        for (int field : {6, 7, 8}) calves_->AddColumn({field, false});
        // Sorting on the calving number first lets PrimeUpdate narrow the view to one calving with
        // setRange; within it the calves run by code.
        calves_->AddSortOrder({{0, false}, {1, false}});
        // Field 0, the calving number, is not shown, so column numbers counted from 1 equal field
        // positions: column 4 shows field 4. Icon 1 is the first entry of the list's icon table
        // and 0 shows none.
        calves_->ShowRow = [this](const classlib::ViewRow& row, classlib::ListRow& shown) {
            calves_->SetIcon(shown, 4, rt::takenAsNumber<long>(row.fields[4]) != 0 ? 1 : 0);
            calves_->SetIcon(shown, 5, rt::takenAsNumber<long>(row.fields[5]) != 0 ? 1 : 0);
            calves_->SetCell(shown, 8, rt::clip(row.fields[8]).substr(0, 2));
        };
    }
    void CloseFiles() override {
        // The list was built on a reference to the view, so it must go before the view does.
        calves_.reset();
        calfRows_.reset();
        drops_.clear();
        for (int file :
             {dict::file::ZTC16, dict::file::ZKS09, dict::file::ZTS01, dict::file::ZTC10A, dict::file::ZTA10})
            dict::relate(file).Close();
    }

    Level PrimeUpdate() override {
        // The copy is taken before anything else because primeCalving and readBreedAndHerd work
        // from cow_. The calf view must exist by now as well, so OpenFiles has to have run.
        cow_ = dict::C10();
        gestationDays_ = shared::gestationDays();
        // Without a reserved number there is nothing the calf rows could be linked to, so the form
        // does not open.
        if (insert_ && !primeCalving()) return Level::Fatal;
        // For an existing calving this is the number the caller left in the C15 buffer; for a new
        // one it is the number just reserved.
        calvingNumber_ = dict::C15().CALVINGNUMBER;
        calfRows_->setRange({std::to_string(calvingNumber_)});
        readBreedAndHerd();
        return Level::Benign;
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        // When opening failed, for instance because priming returned Fatal, there is no window to
        // fill.
        if (!Opened) return level;
        window.setTitle(window.title() + " (" + cow_.ANIMALCODE.clipped() + ") " + cow_.NAME.clipped());
        drops_.fill(window);
        // A new calving has no calf rows yet; progenyAccepted enables the group once it has
        // created them.
        window.disable(progenyGroup_, insert_);
        // Passing false sets the fields up without treating the stored value as a change by the
        // user, so a donor number already in the calving is kept.
        applyConceivedBy(false);
        enableButtons();
        window.display();
        return level;
    }

    Level Kill() override {
        // Catches a new calving whose window ends without OK, Cancel or the close box having
        // settled it. done_ keeps a saved calving from being removed here, and a cancelled one
        // from being removed twice.
        if (Opened && !done_ && insert_) cancelInsert();
        if (Opened) {
            // The two calculations take no arguments, so the cow is read again to make her
            // current: by now the C10 buffer may hold a calf or outdated values. This runs before
            // the base Kill, while the files are still in use.
            dict::Access::ZTC10().ClearBuffer();
            dict::C10().ANIMALNUMBER = cow_.ANIMALNUMBER;
            if (fetchBy(dict::Access::ZTC10(), "C10:ANIMALNUMBERKEY")) {
                shared::FCCALCICP();
                shared::FCAVERAGES();
            }
        }
        return WindowManager::Kill();
    }

    Level TakeEvent() override {
        const classlib::Window& w = window;
        // For conception codes below embryo transfer a donor has no meaning, so focus arriving on
        // the field is sent on to the number of serves and the text is cleared.
        if (w.event() == Event::Selected && w.field() == donor_ &&
            dict::C15().CONCEIVEDBY < dict::conceived_by::embryoTransfer) {
            donorCode_.clear();
            window.display(donor_);
            window.select(serves_);
        }
        const Level level = WindowManager::TakeEvent();
        // The event may have filled or emptied the calf list, so the buttons are set again
        // afterwards, provided the window is still open.
        if (Opened) enableButtons();
        return level;
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == groupLookup_) return lookUpGroup();
        if (field == editCalf_) return editCalf();
        if (field == deleteCalf_) return deleteCalf();
        // Cancel is handled before window.update. When removing a new calving fails, the form
        // stays open. On an existing calving the changes in the buffer are simply not saved, but
        // calf rows deleted in the meantime stay deleted.
        if (field == cancel_) {
            if (insert_ && !cancelInsert()) return Level::Notify;
            done_ = true;
            CloseWith(classlib::RequestCancelled);
            return Level::Notify;
        }
        if (field == ok_) return WindowManager::TakeAccepted();
        window.update(field);
        // During an accept-all pass the value is stored and handed to the base at once: the
        // actions below can put up messages, move the focus and add calf rows, which must not
        // happen while the whole form is being checked.
        if (AcceptingAll()) return WindowManager::TakeAccepted();
        if (field == date_)
            proposeSire();
        else if (field == conceivedBy_)
            applyConceivedBy(true);
        else if (field == donor_)
            takeDonor();
        else if (field == group_)
            return groupAccepted();
        else if (field == progeny_)
            return progenyAccepted();
        window.display();
        return WindowManager::TakeAccepted();
    }

    Level TakeCompleted() override {
        // save has rolled back when it returns an error, so the user can correct the entry and
        // press OK again.
        if (const int rc = save()) {
            shared::transactionError(rc);
            window.display();
            return Level::Notify;
        }
        // Set after the save has succeeded and before the base class finishes, so that Kill does
        // not remove the calving just written.
        done_ = true;
        return WindowManager::TakeCompleted();
    }

    Level TakeCloseEvent() override {
        // The close box of a new calving does what Cancel does.
        if (insert_ && !done_) {
            if (!cancelInsert()) return Level::Notify;
            done_ = true;
        }
        return WindowManager::TakeCloseEvent();
    }

  private:
    // The field name serves twice, as the control's name after a question mark and as the binding
    // into the record buffer, so a misspelt name breaks both.
    int entry(const std::string& field, const std::string& prompt, const std::string& picture) {
        window.add(ControlType::Prompt, "?" + field + ":Prompt", prompt);
        const int id = window.add(ControlType::Entry, "?" + field);
        window.setUse(id, vlk02::fieldBinding(field));
        window[id].picture = picture;
        return id;
    }
    // Here the control's name is separate from the bound field, because the list shows a code or
    // description while the record stores the linked value.
    int dropList(const std::string& equate, const std::string& prompt, const std::string& field) {
        window.add(ControlType::Prompt, equate + ":Prompt", prompt);
        const int id = window.add(ControlType::DropList, equate);
        window.setUse(id, vlk02::fieldBinding(field));
        return id;
    }

    // The new calving, its number reserved at once, primed from the cow.
    bool primeCalving() {
        dict::FileAccessClass& calvings = dict::Access::ZTC15();
        calvings.ClearBuffer();
        dict::C15().ANIMALNUMBER = cow_.ANIMALNUMBER;
        // PrimeRecord reserves the calving number without the calving being written yet. save
        // inserts it on OK, and cancelInsert gives the number back.
        if (const int rc = calvings.PrimeRecord(true)) {
            rt::message("Error adding new calving record ...|Error " + std::string(storage::errorText(rc)));
            return false;
        }
        dict::ZTC15Record& calving = dict::C15();
        calving.ANIMALNUMBER = cow_.ANIMALNUMBER;
        // A cow at lactation 2 gets calving 3. save compares this number with the cow's own to
        // decide whether the calving moves her forward.
        calving.LACTNUMBER = static_cast<std::uint16_t>(cow_.LACTATIONNUMBER + 1);
        // The expected date is a starting value; when the user changes it, proposeSire compares
        // the new date with the services.
        calving.CALVINGDATE = cow_.EXPECTEDCALVINGDATE;
        calving.SIRENUMBER = cow_.LASTBREDSIRENUMBER;
        calving.NUMBEROFSERVES = cow_.LASTBREDNUMBER;
        calving.CONDITIONSCORE = cow_.LASTCONDITIONSCORE;
        calving.COWMASS = cow_.LASTMASS;
        calving.CONCEIVEDBY = conceivedByOf(cow_.TYPEOFCYCLE);
        calving.BIRTHREMARKS = "1";
        calving.EASEOFCALVING = "09";
        calving.HERDCODE = cow_.HERDCODE;
        calving.BREEDCODE = cow_.BREEDCODE;
        // Type 4 is the same service type conceivedByOf turns into embryo transfer. The donor is
        // looked up through ZTC10A so that the C10 buffer is left alone; if she is not found, her
        // number stays and the code is blank.
        if (cow_.TYPEOFCYCLE == 4 && cow_.DONATORNUMBER != 0) {
            calving.DONATORNUMBER = cow_.DONATORNUMBER;
            dict::Access::ZTC10A().ClearBuffer();
            dict::C10A().ANIMALNUMBER = cow_.DONATORNUMBER;
            if (fetchBy(dict::Access::ZTC10A(), "C10A:ANIMALNUMBERKEY"))
                donorCode_ = dict::C10A().ANIMALCODE.clipped();
        }
        return true;
    }

    // addCalfRows later takes the year letter from the B10 buffer filled here, so that buffer must
    // not be reused while the form is open.
    void readBreedAndHerd() {
        dict::Access::ZTB10().ClearBuffer();
        dict::B10().BREEDCODE = cow_.BREEDCODE;
        fetchBy(dict::Access::ZTB10(), "B10:BREEDCODEKEY");
        dict::Access::ZTH10().ClearBuffer();
        dict::H10().HERDCODE = cow_.HERDCODE;
        fetchBy(dict::Access::ZTH10(), "H10:HERDCODEKEY");
    }

    // Natural matings have neither insemination date nor donor; an
    // insemination has its date, an embryo transfer its donor.
    void applyConceivedBy(bool accepted) {
        // accepted is true when the user has just changed the choice and false when the form
        // opens.
        dict::ZTC15Record& calving = dict::C15();
        const std::uint16_t by = calving.CONCEIVEDBY;
        if (by <= dict::conceived_by::naturalMating) {
            calving.INSEMINATIONDATE = 0;
            window.disable(insemination_);
        } else if (by == dict::conceived_by::artificialInsemination) {
            window.enable(insemination_);
        } else if (accepted) {
            // For an embryo transfer chosen by the user, the date is closed only on an existing
            // calving that has none; a new calving leaves it open for entry.
            window.disable(insemination_, !insert_ && calving.INSEMINATIONDATE == 0);
        } else {
            window.disable(insemination_);
        }
        if (by != dict::conceived_by::embryoTransfer) {
            donorCode_.clear();
            // The stored donor is dropped on a real change of the choice, not merely because the
            // form was opened.
            if (by != dict::conceived_by::embryoTransfer && accepted) calving.DONATORNUMBER = 0;
        }
        window.disable(donor_, by != dict::conceived_by::embryoTransfer);
        window.display();
    }

    void takeDonor() {
        if (rt::clip(donorCode_).empty()) return;
        dict::Access::ZTC10A().ClearBuffer();
        // The code is resolved through ZTC10A, which leaves the C10 buffer untouched, and it is
        // the number found that goes into the calving.
        dict::C10A().ANIMALCODE = rt::clip(donorCode_);
        if (fetchBy(dict::Access::ZTC10A(), "C10A:ANIMALCODEKEY"))
            dict::C15().DONATORNUMBER = dict::C10A().ANIMALNUMBER;
    }

    Level groupAccepted() {
        if (rt::clip(groupCode_).empty()) return WindowManager::TakeAccepted();
        dict::Access::ZTG10().ClearBuffer();
        dict::G10().GROUPCODE = rt::clip(groupCode_);
        // An unknown code opens the picker instead of being refused with a message.
        if (!fetchBy(dict::Access::ZTG10(), "G10:GROUPCODEKEY")) return lookUpGroup();
        // The entry is rewritten from the record found, so the form shows the code as it is
        // stored.
        groupCode_ = dict::G10().GROUPCODE.clipped();
        window.display(group_);
        window.select(insemination_);
        return Level::Notify;
    }
    Level lookUpGroup() {
        // The picker is expected to leave the chosen group in the G10 buffer. When it is left
        // without a choice, the entry keeps its text and the focus does not move.
        if (pickRegistered(kGroupPicker)) {
            groupCode_ = dict::G10().GROUPCODE.clipped();
            window.display(group_);
            window.select(insemination_);
        }
        return Level::Notify;
    }

    // The sire of the service a calving on this date most likely came from,
    // when the date does not fit the last service.
    void proposeSire() {
        struct Candidate {
            std::int32_t out = 0;
            std::uint32_t sire = 0;
            std::string name;
        };
        // Keyed by service date, so the search below runs from the earliest service to the latest;
        // two services on the same date leave one candidate, the one visited later.
        std::map<std::int32_t, Candidate> candidates;
        std::int32_t lastService = 0;
        const dict::ZTC15Record calving = dict::C15();
        // The lactation before 0 would wrap round to 65535 in the unsigned field, so the search
        // stops here.
        if (calving.LACTNUMBER == 0) return;
        // Services are recorded under the lactation the cow was in when served: calving 3 comes
        // from a service in lactation 2.
        const std::uint16_t lactation = static_cast<std::uint16_t>(calving.LACTNUMBER - 1);
        forEachCycle(cow_.ANIMALNUMBER, lactation, [&](const dict::ZTA10Record& service) {
            // Service types 1 to 4 can lead to a calving; the rest are not candidates.
            if (service.TYPEOFCYCLE == 0 || service.TYPEOFCYCLE >= 5) return;
            dict::Access::ZTC10A().ClearBuffer();
            dict::C10A().ANIMALNUMBER = service.SIRENUMBER;
            fetchBy(dict::Access::ZTC10A(), "C10A:ANIMALNUMBERKEY");
            candidates[service.INSEMINATIONDATE] = {service.BREEDINGOUTDATE, service.SIRENUMBER,
                                                    dict::C10A().NAME.clipped()};
            // This ends up as the service visited last, so the check below depends on the order in
            // which forEachCycle delivers them.
            lastService = service.INSEMINATIONDATE;
        });
        if (candidates.empty()) return;
        // Widened to 64 bits and signed, so a calving date before the service gives a negative
        // difference instead of a wrapped one.
        const std::int64_t days = std::int64_t{calving.CALVINGDATE} - lastService;
        // Ten days either way counts as fitting. With a gestation of 280 days, a calving 270 to
        // 290 days after the last service brings up no message.
        if (days >= gestationDays_ - 10 && days <= gestationDays_ + 10) return;
        const std::int64_t conceived = std::int64_t{calving.CALVINGDATE} - gestationDays_;
        const bool afrikaans = shared::GLO().LANGUAGENO == 2;
        const std::string caption = afrikaans ? "Kalfdatum verskil" : "Calving date difference";
        // For calving day 1000 and 280 days' gestation, conception falls on day 720. A bull in
        // from day 650 and out on 730 qualifies, and so does a single service on 712 with no out
        // date; one on 700 is too early and one on 725 too late. The first match in date order is
        // proposed and ends the search.
        for (const auto& [date, candidate] : candidates) {
            // The bull with her on the day, or a single service at most ten days before it.
            if (date > conceived || (conceived > candidate.out && date < conceived - 10)) continue;
            // The date shown is the calculated conception day, not the recorded date of the
            // candidate's service.
            const std::string when = rt::format(conceived, "@d17");
            const std::size_t answer = rt::message(
                afrikaans ? "Die mees waarskynlikste kandidaat is " + candidate.name + "|Dekdatum " + when
                          : "The most likely candidate is " + candidate.name + "|Breeding date " + when,
                caption, rt::Icon::Information, afrikaans ? "OK|Kansl" : "OK|Cancel");
            // Answer 1 is the first button, OK. The sire changes in the buffer, and TakeAccepted
            // redraws the form afterwards.
            if (answer == 1) dict::C15().SIRENUMBER = candidate.sire;
            return;
        }
        const std::string count = std::to_string(days);
        rt::message(afrikaans
                        ? "Die kalfdatum is " + count +
                              " dae na die laaste dekdatum ...|Daar is nie enige waarskynlikste kandidaat nie"
                        : "The Calving date is " + count +
                              " days after last breeding date ...|There are not any likely candidates",
                    caption, rt::Icon::Information);
    }

    // The calf rows of a new calving, once: its number of progeny, each row a
    // female of the breed's year letter in the birth group.
    Level progenyAccepted() {
        const std::uint16_t wanted = dict::C15().NUMBEROFCALVES;
        // Once the rows exist, changing the number of progeny adds no more, and on an existing
        // calving this step does nothing.
        if (!insert_ || !createCalves_) return WindowManager::TakeAccepted();
        if (wanted == 0) {
            window.select(progeny_);
            return Level::Notify;
        }
        // createCalves_ is still set when this fails, so accepting the number again makes another
        // attempt.
        if (const int rc = addCalfRows(wanted)) {
            shared::transactionError(rc);
            window.select(progeny_);
            return Level::Notify;
        }
        window.enable(progenyGroup_);
        window.setDefaultButton(editCalf_);
        // Three or more calves share status 3, so four calves also give 3.
        dict::C15().BIRTHSTATUS = wanted == 1 ? "1" : wanted == 2 ? "2" : "3";
        createCalves_ = false;
        // The list has to be refilled first, because editCalf works on the highlighted row.
        calves_->ResetFromStart();
        window.display();
        window.select(calfList_);
        return editCalf();
    }

    int addCalfRows(std::uint16_t wanted) const {
        dict::FileAccessClass& calves = dict::Access::ZTC16();
        int existing = 0;
        calves.ClearBuffer();
        dict::C16().CALVINGNUMBER = calvingNumber_;
        // The read starts from the key values in the buffer, so the calving number has to be set
        // before this call; the loop then ends at the first row of another calving.
        calves.SetOrderFromBuffer(shared::keyIndex("C16:CALVINGNUMBERKEY"));
        while (calves.TryNext() == 0 && dict::C16().CALVINGNUMBER == calvingNumber_) ++existing;
        // Rows already present count towards the number: with 3 wanted and 1 there, two are added.
        // With enough rows, no transaction is started.
        if (existing >= wanted) return 0;
        storage::KeyedFile* const files[] = {calves.File()};
        if (const int rc = storage::logout(std::chrono::seconds(1), files)) return rc;
        for (int n = existing + 1; n <= wanted; ++n) {
            calves.ClearBuffer();
            dict::C16().CALVINGNUMBER = calvingNumber_;
            dict::C16().SEX = 1;
            dict::C16().YEARLETTER = dict::B10().YEARLETTER;
            // The group typed so far is copied into the rows as they are created; a later change
            // of the entry does not reach them.
            dict::C16().GROUPCODE = rt::clip(groupCode_);
            if (calves.TryInsert() != 0) return rolledBack(calves);
        }
        return commitWrites();
    }

    void enableButtons() {
        // Edit and Delete need a row to work on, so both follow whether the list's current page
        // has rows.
        const bool rows = !calves_->Page().empty();
        window.disable(editCalf_, !rows);
        window.disable(deleteCalf_, !rows);
        window.disable(groupLookup_, !classlib::isRegistered(kGroupPicker));
    }

    bool loadCalf() {
        const int row = calves_->Highlight();
        // Highlight counts from 1 and the page from 0, so row 1 is element 0. The check covers an
        // empty list and a highlight outside the page.
        if (row < 1 || row > static_cast<int>(calves_->Page().size())) return false;
        calfRows_->load(calves_->Page()[static_cast<std::size_t>(row - 1)]);
        return true;
    }

    Level editCalf() {
        if (!loadCalf()) return Level::Notify;
        // The calving on the form is not saved yet and lives in the C15 buffer, so it is set aside
        // here and put back after the calf form, as are the request and the cow.
        const dict::ZTC15Record calving = dict::C15();
        const int request = classlib::GlobalRequest();
        // A result other than 0 is the number of an animal record the calf form created;
        // cancelInsert offers to delete those.
        if (const std::uint32_t animal = editCalfRecord()) createdCalves_.push_back(animal);
        classlib::GlobalRequest() = request;
        dict::C15() = calving;
        dict::C10() = cow_;
        calves_->ResetFromBuffer();
        Reset(true);
        // With a single calf there is nothing more to edit, so the focus goes to OK.
        if (insert_ && dict::C15().NUMBEROFCALVES == 1) window.select(ok_);
        return Level::Notify;
    }

    Level deleteCalf() {
        if (!loadCalf()) return Level::Notify;
        // The row is deleted right after the confirmation, in its own step, and does not wait for
        // OK.
        if (shared::FCDELETE() == 1) dict::relate(dict::file::ZTC16).Delete(true);
        calves_->ResetFromStart();
        Reset(true);
        return Level::Notify;
    }

    // The new calving's calf rows and the calving itself go, with the animal
    // records the calf form created for its calves when the user says so:
    // true done (a failure was said otherwise).
    bool cancelInsert() {
        dict::FileAccessClass& calves = dict::Access::ZTC16();
        dict::FileAccessClass& calvings = dict::Access::ZTC15();
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        // The question is put before the transaction starts, so the files are not held while the
        // user decides. Without created animals nothing is asked.
        const bool removeAnimals = !createdCalves_.empty() && askToRemoveCalfAnimals();
        storage::KeyedFile* const files[] = {calves.File(), calvings.File(), animals.File()};
        // The animal file stands last in the array so that it can be left out: three files when
        // animals are deleted too, otherwise the first two.
        int rc = storage::logout(std::chrono::seconds(1), std::span(files, removeAnimals ? 3 : 2));
        if (rc == 0 && removeAnimals) rc = deleteCreatedCalves();
        if (rc == 0) {
            calves.ClearBuffer();
            dict::C16().CALVINGNUMBER = calvingNumber_;
            calves.SetOrderFromBuffer(shared::keyIndex("C16:CALVINGNUMBERKEY"));
            while (rc == 0 && calves.TryNext() == 0 && dict::C16().CALVINGNUMBER == calvingNumber_)
                if (calves.TryDeleteRecord() != 0) rc = rolledBack(calves);
            // A calving not yet written exists only as a reserved number, which is given back.
            // Otherwise the record is looked up and deleted, and one that cannot be found counts
            // as already gone.
            if (rc == 0 && calvings.Reserved()) {
                if (calvings.CancelAutoInc() != 0) rc = rolledBack(calvings);
            } else if (rc == 0) {
                calvings.ClearBuffer();
                dict::C15().CALVINGNUMBER = calvingNumber_;
                if (fetchBy(calvings, "C15:CALVINGNUMBERKEY") && calvings.TryDeleteRecord() != 0)
                    rc = rolledBack(calvings);
            }
            if (rc == 0) rc = commitWrites();
        }
        // A positive code still has to be shown; -1 means the relation manager has already told
        // the user.
        if (rc > 0) shared::transactionError(rc);
        if (rc != 0) {
            storage::rollback();
            return false;
        }
        // Keeps Kill from running the removal a second time.
        done_ = true;
        createdCalves_.clear();
        return true;
    }

    static bool askToRemoveCalfAnimals() {
        // No is the default button, so a careless Enter keeps the animal records while the calf
        // rows and the calving still go.
        return rt::message(inLanguage("Animal records were created for the calves of this calving ...|"
                                      "Do you want to delete them too?",
                                      "Dier rekords is geskep vir die kalwers van hierdie kalwing ...|"
                                      "Wil u hulle ook skrap?"),
                           inLanguage("Confirm Delete", "Bevestig Skrap"), rt::Icon::Question,
                           rt::ButtonYes | rt::ButtonNo, rt::ButtonNo) == rt::ButtonYes;
    }
    // Inside the cancel's transaction, through the animal file's rules (the
    // calves' weighings go with them): 0, or -1 after the relation manager
    // said what failed and undid the transaction.
    int deleteCreatedCalves() {
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        for (const std::uint32_t number : createdCalves_) {
            animals.ClearBuffer();
            dict::C10().ANIMALNUMBER = number;
            // An animal deleted in the meantime is passed over and does not hold up the cancel.
            if (!fetchBy(animals, "C10:ANIMALNUMBERKEY")) continue;
            // The transaction is checked even after a successful result: if it has ended, further
            // deletions would take effect outside it and could not be undone with the rest.
            if (dict::relate(dict::file::ZTC10).Delete(false) != 0 || !storage::transactionActive()) return -1;
        }
        return 0;
    }

    // OK's writes in one transaction: 0, or the error of the write that
    // failed (everything rolled back).
    int save() {
        dict::FileAccessClass& calvings = dict::Access::ZTC15();
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        dict::FileAccessClass& masses = dict::Access::ZTM10();
        // The form's values are copied first, because reading the stored calving below overwrites
        // the C15 buffer.
        const dict::ZTC15Record calving = dict::C15();
        storage::KeyedFile* const files[] = {calvings.File(), animals.File(), masses.File()};
        if (const int rc = storage::logout(std::chrono::seconds(1), files)) return rc;
        // The number reserved at opening is written now; later saves rewrite it.
        if (calvings.Reserved()) {
            dict::C15() = calving;
            if (calvings.TryInsert() != 0) return rolledBack(calvings);
        } else {
            calvings.ClearBuffer();
            dict::C15().CALVINGNUMBER = calving.CALVINGNUMBER;
            if (!fetchBy(calvings, "C15:CALVINGNUMBERKEY")) return rolledBack(calvings);
            // The record is read to make it current, and then the form's values replace what was
            // read; without this the update would write the old calving back.
            dict::C15() = calving;
            if (calvings.TryUpdate() != 0) return rolledBack(calvings);
        }

        animals.ClearBuffer();
        dict::C10().ANIMALNUMBER = cow_.ANIMALNUMBER;
        // The cow is read afresh and not taken from cow_, so changes made to her since the form
        // opened are kept.
        if (!fetchBy(animals, "C10:ANIMALNUMBERKEY")) return rolledBack(animals);
        std::string massGroup;
        dict::ZTC10Record& cow = dict::C10();
        // Only a calving beyond the cow's present lactation moves her forward. With the cow at 2,
        // calving 3 does so; saving calving 3 again, or correcting calving 2 later, leaves her
        // service and mass fields alone.
        if (cow.LACTATIONNUMBER < calving.LACTNUMBER) {
            // The service and the dates expected from it end with this calving, so they are
            // cleared for the new lactation.
            cow.LASTBREDDATE = 0;
            cow.LASTBREDNUMBER = 0;
            cow.CICDATE = 0;
            cow.EXPECTEDCALVINGDATE = 0;
            cow.BREEDINGSTATUS = 0;
            cow.EXPECTEDDRYOFFDATE = 0;
            cow.EXPECTEDICP = 0;
            cow.LASTBREDSIRENUMBER = 0;
            cow.DONATORNUMBER = 0;
            cow.TYPEOFCYCLE = 0;
            cow.LASTCALVINGDATE = calving.CALVINGDATE;
            cow.LACTATIONNUMBER = calving.LACTNUMBER;
            // The previous values have to be taken before the last ones are overwritten, here and
            // for the condition score.
            cow.PREVIOUSMASS = cow.LASTMASS;
            cow.LASTMASS = calving.COWMASS;
            cow.PREVCONDITIONSCORE = cow.LASTCONDITIONSCORE;
            cow.LASTCONDITIONSCORE = calving.CONDITIONSCORE;
            cow.LASTMASSDATE = calving.CALVINGDATE;
            massGroup = cow.GROUPCODE.clipped().substr(0, 2);
            if (animals.TryUpdate() != 0) return rolledBack(animals);
        }
        // The loop below loads the calves into the same C10 buffer, so the cow is kept here to be
        // put back.
        const dict::ZTC10Record written = dict::C10();

        // The calves' animal records take the calving's sire and their rows' values.
        std::vector<dict::ZTC16Record> rows;
        // The rows are collected before the animals are touched. ZTC16 is only read here, which is
        // why it is not among the transaction's files.
        dict::FileAccessClass& calves = dict::Access::ZTC16();
        calves.ClearBuffer();
        dict::C16().CALVINGNUMBER = calving.CALVINGNUMBER;
        calves.SetOrderFromBuffer(shared::keyIndex("C16:CALVINGNUMBERKEY"));
        while (calves.TryNext() == 0 && dict::C16().CALVINGNUMBER == calving.CALVINGNUMBER)
            rows.push_back(dict::C16());
        for (const dict::ZTC16Record& calf : rows) {
            // A row without a code, or whose code matches no animal, has no record to update and
            // is skipped.
            if (calf.CALFCODE.blank()) continue;
            animals.ClearBuffer();
            dict::C10().ANIMALCODE = calf.CALFCODE.clipped();
            if (!fetchBy(animals, "C10:ANIMALCODEKEY")) continue;
            dict::C10().SEX = calf.SEX;
            dict::C10().CONCEIVEDBY = calving.CONCEIVEDBY;
            dict::C10().SIRENUMBER = calving.SIRENUMBER;
            dict::C10().BIRTHMASS = calf.BIRTHMASS;
            // A blank suffix on the row leaves the animal's own suffix standing.
            if (!calf.CODESUFFIX.blank()) dict::C10().CODESUFFIX = calf.CODESUFFIX;
            if (animals.TryUpdate() != 0) return rolledBack(animals);
        }

        // A mass of 0 means the cow was not weighed, so no weighing is written.
        if (calving.COWMASS != 0) {
            masses.ClearBuffer();
            dict::M10().ANIMALNUMBER = cow_.ANIMALNUMBER;
            dict::M10().RECORDDATE = calving.CALVINGDATE;
            // The record found must match both cow and date. A weighing already made on the
            // calving date is then updated, keeping its group, instead of a second one being
            // added.
            const bool found = fetchBy(masses, "M10:ANIMALNUMBERKEY") &&
                               dict::M10().ANIMALNUMBER == cow_.ANIMALNUMBER &&
                               dict::M10().RECORDDATE == calving.CALVINGDATE;
            if (!found) {
                masses.ClearBuffer();
                dict::M10().ANIMALNUMBER = cow_.ANIMALNUMBER;
                dict::M10().RECORDDATE = calving.CALVINGDATE;
                dict::M10().GROUPCODE = massGroup;
            }
            dict::M10().MASS = calving.COWMASS;
            dict::M10().CONDITIONSCORE = calving.CONDITIONSCORE;
            if ((found ? masses.TryUpdate() : masses.TryInsert()) != 0) return rolledBack(masses);
            // Runs before the commit, so it is undone with the rest if that fails. cow_ is taken
            // from the C10 buffer at the end, so the re-posting has to leave the cow there.
            shared::FCREPOSTMASS(cow_.ANIMALNUMBER);
        } else {
            dict::C10() = written;
        }
        if (const int rc = commitWrites()) return rc;
        // Taken over after the commit has succeeded, so a failed save leaves the form's copy of
        // the cow as it was.
        cow_ = dict::C10();
        return 0;
    }

    const bool insert_;
    // The cow as she was at opening, replaced after a successful save; editCalf puts it back into
    // the C10 buffer.
    dict::ZTC10Record cow_{};
    std::uint32_t calvingNumber_ = 0;
    std::uint16_t gestationDays_ = 0;
    // createCalves_ stays true until the calf rows have been added; done_ turns true once OK,
    // Cancel or the close box has settled the calving.
    bool createCalves_ = true, done_ = false;
    int lactation_ = 0, date_ = 0, sire_ = 0, conceivedBy_ = 0, ease_ = 0, remarks_ = 0, idMethod_ = 0;
    int donor_ = 0, serves_ = 0, group_ = 0, groupLookup_ = 0, insemination_ = 0, progeny_ = 0;
    int progenyGroup_ = 0, calfList_ = 0, editCalf_ = 0, deleteCalf_ = 0, ok_ = 0, cancel_ = 0;
    std::string donorCode_, groupCode_;
    std::vector<std::uint32_t> createdCalves_;  // animal records the calf form added
    FileDropLists drops_;
    // Declared before the list that refers to it, so that on destruction the list goes first.
    std::unique_ptr<classlib::RelationManagerView> calfRows_;
    std::unique_ptr<classlib::BrowseList> calves_;
};

}  // namespace

// The cow must be in the C10 buffer beforehand and, unless request is 1, the calving in the C15
// buffer. Both are shared and do not keep the caller's contents.
void EditCalvings(std::uint8_t request) {
    EditCalvingsWindow window(request);
    window.Run();
}

}  // namespace vlk05
