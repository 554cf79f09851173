// DeleteAnimals: the animals leaving the herd listed one by one, each with
// its reason, buyer, date, mass, price, remarks and birth group, in the
// thread's work file ZTW50; Finished books them all as departed (WriteDelete),
// Close drops the list and departs nobody.
//
// A row always names one live animal by number and by code: the code field
// takes an animal only when a live animal was found or picked for exactly
// that code, and OK writes a row only then (else the cursor goes back to the
// code). Whatever way the window closes, the work file is left empty; a
// departure run that failed (and so changed nothing) keeps the window open
// with its list.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/classlib/WindowEvents.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Text.h"
#include "shared/Confirmations.h"
#include "shared/FileListWindow.h"
#include "shared/Globals.h"
#include "shared/Pickers.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"
#include "worktools/Vlk06.h"
#include "worktools/WorkTools.h"

namespace vlk06 {

namespace {

using classlib::ControlType;
using classlib::Level;

// Names under which pickers are registered. OpenFiles disables the button of a name that isn't
// registered, and pickRegistered runs the picker by the same name.
constexpr const char* kReasons = "LeftHerdReasons";
constexpr const char* kClients = "Clients";
constexpr const char* kBirthGroups = "SelectBirthGroups";

// Runs a picker of the shared services as a look-up (request select
// meanwhile); true when chosen.
bool pick(const std::function<void()>& picker) {
    // The caller's request is put back after the picker, so the look-up doesn't change the mode
    // this window was started in.
    const int request = classlib::GlobalRequest();
    classlib::GlobalRequest() = classlib::SelectRecord;
    // Zeroed first, so that a completed response left by an earlier procedure can't be taken for a
    // choice.
    classlib::GlobalResponse() = 0;
    picker();
    classlib::GlobalRequest() = request;
    return classlib::GlobalResponse() == classlib::RequestCompleted;
}

// Positions in the field list given to openView, in the same order: Code is 0 and Price is 5.
// Change both together.
enum RowField { Code, Client, Reason, Date, Remarks, Price };

// The entry fields are bound to members and become a row in writeRow. The taken animal is the pair
// animalNumber_ and takenCode_, set and cleared together; editing_ decides whether OK changes
// editedRow_ or inserts a new row.
class DeleteAnimalsWindow : public shared::FileListWindow {
  public:
    DeleteAnimalsWindow() : FileListWindow("DeleteAnimals", "Delete Animals", dict::file::ZTW50) {
        StyleKind = 1;
        list_ = window.add(ControlType::List, "?List");
        window.setFormat(list_,
                         "56L(2)|M~Code~@s14@20L(2)|M~Client~@s4@20L(2)|M~LHCd~@s4@40R(2)|M~Date~C(0)@d17@"
                         "100L(2)|M~Remarks~@s25@52R(2)|M~Price~C(0)@n13.2@");
        reason_ = entry("?LOC:LEFTHERDCODE", "&Left Herd Code .:", "@s4", classlib::UseBinding::of(leftHerdCode_));
        reasonButton_ = window.add(ControlType::Button, "?LOOKUPLEFTHERD", "...");
        // Bound straight to the file's record buffer, as are the other descriptions. Fetching or
        // clearing that record therefore changes the text at the next display, which is why the
        // handlers below refetch after a failed pick.
        description("?L10:LEFTHERDDESCRIPTION", classlib::UseBinding::of(dict::L10().LEFTHERDDESCRIPTION));
        client_ = entry("?LOC:CLIENTCODE", "C&lient .:", "@s4", classlib::UseBinding::of(clientCode_));
        clientButton_ = window.add(ControlType::Button, "?LOOKUPCLIENT", "...");
        description("?C30:NAME", classlib::UseBinding::of(dict::C30().NAME));
        entry("?LOC:OFFICIALCODE", "&Official Code .:", "@s2", classlib::UseBinding::of(officialCode_));
        entry("?LOC:DELETEDATE", "&Date .:", "@d17", classlib::UseBinding::of(deleteDate_));
        code_ = entry("?LOC:ANIMALCODE", "Animal &Code .:", "@s14", classlib::UseBinding::of(animalCode_));
        animalButton_ = window.add(ControlType::Button, "?LOOKUPANIMAL", "...");
        description("?C10:NAME", classlib::UseBinding::of(dict::C10().NAME));
        mass_ = entry("?LOC:MASS", "&Mass .:", "@n4", classlib::UseBinding::of(mass_value_));
        entry("?LOC:UNITPRICE", "&Unit Price .:", "@n13.3b", classlib::UseBinding::of(unitPrice_));
        price_ = entry("?LOC:PRICE", "&Price .:", "@n13.2", classlib::UseBinding::of(price_value_));
        remarks_ = entry("?LOC:REMARKS", "Remarks .:", "@s25", classlib::UseBinding::of(remarksText_));
        entry("?LOC:GROUPCODE", "Birth Group .:", "@s3", classlib::UseBinding::of(groupCode_));
        groupButton_ = window.add(ControlType::Button, "?GROUPBUTTON", "...");
        description("?G10:GROUPDESCRIPTION", classlib::UseBinding::of(dict::G10().GROUPDESCRIPTION));
        ok_ = window.add(ControlType::Button, "?OK", "OK");
        cancel_ = window.add(ControlType::Button, "?Cancel", "Cancel");
        edit_ = window.add(ControlType::Button, "?Edit", "&Edit");
        delete_ = window.add(ControlType::Button, "?Delete", "&Delete");
        finished_ = window.add(ControlType::Button, "?Finished", "&Finished");
        close_ = window.add(ControlType::Button, "?Close", "Close");
    }

    void OpenFiles() override {
        // The work file has no fields of its own for these: BIRTHDATE carries the departure date
        // and DESCRIPTION the remarks, as writeRow stores them.
        classlib::RelationManagerView& rows = openView({"W50:ANIMALCODE", "W50:CLIENTCODE", "W50:LEFTHERDCODE",
                                                        "W50:BIRTHDATE", "W50:DESCRIPTION", "W50:SOLDPRICE"});
        for (int file : kOpened) dict::relate(file).Open();
        browse_ = std::make_unique<classlib::BrowseList>(*this, list_, rows);
        for (int field : {Code, Client, Reason, Date, Remarks, Price}) browse_->AddColumn({field, false});
        browse_->AddSortOrder({{Code, false}});
        browse_->HeaderSort = true;
        browse_->TakeKey = [](int key) { return key == classlib::Key::Insert || key == classlib::Key::Delete; };
        // A look-up button is greyed when its picker isn't registered in the running program.
        for (auto [button, procedure] : {std::pair{reasonButton_, kReasons}, std::pair{clientButton_, kClients},
                                         std::pair{groupButton_, kBirthGroups}})
            window.disable(button, !classlib::isRegistered(procedure));
    }

    void CloseFiles() override {
        dict::FileAccessClass& work = dict::Access::ZTW50();
        work.ClearBuffer();
        work.SetOrder(-1);
        // One successful read proves that rows are left, and the work file is then emptied. After
        // a successful finish it is empty already and this is skipped. It must come before the
        // base class closes the file.
        if (work.TryNext() == 0) shared::FCCLEARW50();
        for (int file : kOpened) dict::relate(file).Close();
        FileListWindow::CloseFiles();
    }

    Level Init() override {
        const Level level = FileListWindow::Init();
        // The cursor goes to the reason first, but only if the window did open.
        if (Opened) window.select(reason_);
        return level;
    }

    // A field and its look-up button share one handler. The flag is false for typed text, which is
    // looked up first, and true for the button, which goes straight to the picker.
    Level TakeAccepted() override {
        const int field = window.field();
        if (field == reason_) return reasonAccepted(false);
        if (field == reasonButton_) return reasonAccepted(true);
        if (field == client_) return clientAccepted(false);
        if (field == clientButton_) return clientAccepted(true);
        if (field == code_) return animalAccepted(false);
        if (field == animalButton_) return animalAccepted(true);
        if (field == groupButton_) return groupPicked();
        if (field == ok_) return writeRow();
        if (field == cancel_) return cancelEdit();
        if (field == edit_) return editRow();
        if (field == delete_) return deleteRow();
        if (field == finished_) return finish();
        // Nothing is booked here; CloseFiles then discards the rows.
        if (field == close_) {
            CloseWith(classlib::RequestCompleted);
            return Level::Benign;
        }
        return FileListWindow::TakeAccepted();
    }

    // Entering the price works it out from the mass and the unit price.
    Level TakeSelected() override {
        if (window.field() == price_) {
            // Fetches what is on the screen, so the sum uses the mass just typed and keeps a typed
            // price when nothing is worked out.
            window.update(mass_);
            window.update(price_);
            // With either factor zero the price stays as entered. With mass 450 and unit price
            // 12.5 it becomes 5625, replacing what was there.
            if (mass_value_ != 0 && unitPrice_ != 0) {
                price_value_ = mass_value_ * unitPrice_;
                window.display(price_);
            }
        }
        return FileListWindow::TakeSelected();
    }

  private:
    // Files used besides the work file. OpenFiles and CloseFiles both walk this list, so opens and
    // closes stay paired.
    static constexpr int kOpened[] = {dict::file::ZTC10, dict::file::ZTL10, dict::file::ZTC30, dict::file::ZTC90,
                                      dict::file::ZTG10};

    int entry(const char* equate, const char* prompt, const char* picture, classlib::UseBinding use) {
        window.add(ControlType::Prompt, std::string(equate) + ":Prompt", prompt);
        const int id = window.add(ControlType::Entry, equate);
        window.setUse(id, std::move(use));
        window[id].picture = picture;
        // The second character of the picture tells text from numbers: "@s14" is put in capitals,
        // "@n13.2" is not. Remarks are the one text field that keeps its case.
        window[id].upper = picture[1] == 's' && std::string_view(equate) != "?LOC:REMARKS";
        return id;
    }
    void description(const char* equate, classlib::UseBinding use) {
        const int id = window.add(ControlType::String, equate);
        window.setUse(id, std::move(use));
    }

    // Edit and Delete need a row to work on. During an edit they are left alone, because enableAll
    // has switched them off and a refresh must not bring them back.
    void EnableControls() override {
        const bool rows = !browse_->Page().empty();
        if (!editing_) {
            window.disable(edit_, !rows);
            window.disable(delete_, !rows);
        }
    }
    // Takes enable, while window.disable takes the opposite, hence the negation.
    void enableAll(bool enable) {
        for (int button : {edit_, delete_, finished_, close_}) window.disable(button, !enable);
    }

    Level reasonAccepted(bool button) {
        window.update(reason_);
        // Cleared before the test for empty text, so that emptying the field also removes the old
        // description.
        dict::Access::ZTL10().ClearBuffer();
        dict::L10().LEFTHERDCODE = rt::clip(leftHerdCode_);
        if (!button && rt::clip(leftHerdCode_).empty()) return Level::Benign;
        // A typed code that exists is taken without a picker. The picker runs for the button, or
        // when the typed code isn't found.
        if ((!button && fetchBy(dict::Access::ZTL10(), "L10:LEFTHERDCODEKEY")) || pickRegistered(kReasons)) {
            leftHerdCode_ = dict::L10().LEFTHERDCODE.clipped();
            // The official code comes along with the reason, cut to the two characters its field
            // holds; it can still be changed by hand.
            officialCode_ = dict::L10().OFFICIALCODE.clipped().substr(0, 2);
            window.display();
            window.select(client_);
            return Level::Benign;
        }
        // No reason was chosen. The picker may have left another record in the buffer, so the
        // typed code is fetched again to make the description match the field.
        dict::L10().LEFTHERDCODE = rt::clip(leftHerdCode_);
        fetchBy(dict::Access::ZTL10(), "L10:LEFTHERDCODEKEY");
        window.display();
        return Level::Benign;
    }

    Level clientAccepted(bool button) {
        window.update(client_);
        dict::Access::ZTC30().ClearBuffer();
        dict::C30().CLIENTCODE = rt::clip(clientCode_);
        if (!button && rt::clip(clientCode_).empty()) return Level::Benign;
        // A typed client that exists moves the cursor on to the remarks; after the picker the
        // cursor isn't moved.
        if (!button && fetchBy(dict::Access::ZTC30(), "C30:CLIENTCODEKEY")) {
            clientCode_ = dict::C30().CLIENTCODE.clipped();
            window.display();
            window.select(remarks_);
            return Level::Benign;
        }
        if (pickRegistered(kClients)) {
            clientCode_ = dict::C30().CLIENTCODE.clipped();
        } else {
            // As with the reason, the buffer is brought back to the typed code after a picker
            // without a choice.
            dict::C30().CLIENTCODE = rt::clip(clientCode_);
            fetchBy(dict::Access::ZTC30(), "C30:CLIENTCODEKEY");
        }
        window.display();
        return Level::Benign;
    }

    // The typed code finds a live animal, else the live-animal picker runs;
    // an animal that left the herd, a miss or a cancelled picker takes none.
    Level animalAccepted(bool button) {
        window.update(code_);
        const std::string typed = rt::clip(animalCode_);
        if (!button && typed.empty()) return Level::Benign;
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        animals.ClearBuffer();
        dict::C10().ANIMALCODE = typed;
        bool found = !button && fetchBy(animals, "C10:ANIMALCODEKEY");
        // Status 9 marks an animal that has left the herd. Its name remains in the buffer and is
        // displayed, but no animal is taken, so OK will send the cursor back to the code.
        if (found && dict::C10().BREEDINGSTATUS == 9) {
            animalNumber_ = 0;
            takenCode_.clear();
            window.display();
            window.select(ok_);
            return Level::Benign;
        }
        // The picked animal is tested for status 9 as well, so both ways in obey the same rule.
        if (!found) found = pick(shared::SelectLiveAnimals) && dict::C10().BREEDINGSTATUS != 9;
        if (!found) {
            animalNumber_ = 0;
            takenCode_.clear();
            // Blanks the name shown beside the code, since no animal is taken.
            animals.ClearBuffer();
            window.display();
            return Level::Benign;
        }
        const dict::ZTC10Record& animal = dict::C10();
        // Both get the code as stored in the animal's record, so writeRow can later tell whether
        // the field was changed.
        animalCode_ = takenCode_ = animal.ANIMALCODE.clipped();
        animalNumber_ = animal.ANIMALNUMBER;
        // The last recorded mass is a starting value that the user can overwrite. The price
        // follows at once if a unit price is set: 400 at 10.25 gives 4100.
        mass_value_ = animal.LASTMASS;
        if (mass_value_ != 0 && unitPrice_ != 0) price_value_ = mass_value_ * unitPrice_;
        groupCode_ = animal.GROUPCODE.clipped();
        window.display();
        window.select(mass_);
        return Level::Benign;
    }

    Level groupPicked() {
        // Handles the button alone; a typed group code isn't looked up here.
        if (pickRegistered(kBirthGroups)) {
            groupCode_ = dict::G10().GROUPCODE.clipped();
            window.display();
            window.select(ok_);
        }
        return Level::Benign;
    }

    Level writeRow() {
        Update();
        // Catches a code retyped after the animal was taken. If A12 was taken and the field now
        // reads A13, the number still belongs to A12, so the row is refused; a12 passes, as case
        // is ignored.
        if (animalNumber_ == 0 || !rt::equalNoCase(rt::clip(animalCode_), takenCode_)) {
            window.select(code_);
            return Level::Notify;
        }
        dict::FileAccessClass& work = dict::Access::ZTW50();
        if (editing_) {
            // The buffer may hold something else by now. Loading the row again makes the update
            // hit the record chosen for editing, and the fields below then overwrite it.
            view_->load(editedRow_);
        } else {
            // A new row starts from an empty record, so nothing of an earlier one is inserted with
            // it.
            work.ClearBuffer();
        }
        dict::ZTW50Record& row = dict::W50();
        row.ANIMALNUMBER = animalNumber_;
        // The stored spelling is written, not the typed one, which may differ in case.
        row.ANIMALCODE = takenCode_;
        row.BIRTHDATE = deleteDate_;
        // The cuts match the widths of the entry pictures: 25 for remarks, 4 for client and
        // reason, 2 for the official code and 3 for the group.
        row.DESCRIPTION = rt::clip(remarksText_).substr(0, 25);
        row.CLIENTCODE = rt::clip(clientCode_).substr(0, 4);
        row.LEFTHERDCODE = rt::clip(leftHerdCode_).substr(0, 4);
        row.OFFICIALCODE = rt::clip(officialCode_).substr(0, 2);
        row.SOLDPRICE = price_value_;
        row.GROUPCODE = rt::clip(groupCode_).substr(0, 3);
        row.MASS = mass_value_;
        // The work file is the thread's own: a failed write shows the
        // driver's error and leaves the row to be entered again.
        if ((editing_ ? work.TryUpdate() : work.TryInsert()) != 0) {
            shared::transactionError(work.GetError());
            return Level::Notify;
        }
        editing_ = false;
        enableAll(true);
        // The written row is still in the buffer, so the list can be placed on it.
        browse_->ResetFromBuffer();
        Reset(true);
        window.select(code_);
        return Level::Benign;
    }

    // Ends the edit without touching the work file, so the stored row stays as it was. The entry
    // fields keep their contents.
    Level cancelEdit() {
        editing_ = false;
        enableAll(true);
        window.select(code_);
        return Level::Benign;
    }

    bool loadHighlighted() {
        const classlib::ViewRow* row = highlightedRow(*browse_);
        if (!row) return false;
        // Copied rather than pointed to, because the browse owns its rows and may reload them
        // before writeRow or deleteRow needs this one.
        editedRow_ = *row;
        view_->load(editedRow_);
        return true;
    }

    Level editRow() {
        if (!loadHighlighted()) return Level::Benign;
        const dict::ZTW50Record& row = dict::W50();
        // Number and code are restored together, so OK accepts the row without another look-up as
        // long as the code isn't changed.
        animalNumber_ = row.ANIMALNUMBER;
        animalCode_ = takenCode_ = row.ANIMALCODE.clipped();
        remarksText_ = row.DESCRIPTION.clipped();
        clientCode_ = row.CLIENTCODE.clipped();
        leftHerdCode_ = row.LEFTHERDCODE.clipped();
        price_value_ = row.SOLDPRICE;
        editing_ = true;
        // Delete, Finished and Close stay off until OK or Cancel, so the row can't vanish and the
        // list can't be booked in the middle of an edit.
        enableAll(false);
        window.display();
        window.select(code_);
        return Level::Benign;
    }

    Level deleteRow() {
        if (!loadHighlighted()) return Level::Benign;
        enableAll(false);
        const bool afrikaans = shared::GLO().LANGUAGENO == 2;
        const unsigned answer =
            rt::message(afrikaans ? "Skrap hierdie rekord!  Is u seker?" : "Delete this record!  Are you sure?",
                        afrikaans ? "Bevestig Skrap" : "Confirm Delete", rt::Icon::Question,
                        rt::ButtonYes | rt::ButtonNo, rt::ButtonYes);
        if (answer == rt::ButtonYes) {
            // Loaded again after the question, so that the delete acts on the highlighted row
            // whatever the buffer held meanwhile.
            view_->load(editedRow_);
            dict::Access::ZTW50().TryDeleteRecord();
        }
        editing_ = false;
        enableAll(true);
        // The deleted row can no longer serve as a position, so the list is built again from its
        // start.
        browse_->ResetFromStart();
        Reset(true);
        window.select(code_);
        return Level::Benign;
    }

    Level finish() {
        window.setBusy(true);
        // WriteDelete returns nothing and reports through GlobalResponse. Zeroing it first keeps
        // an older completed response, such as one from a picker, from passing as success.
        classlib::GlobalResponse() = 0;
        WriteDelete();
        const bool departed = classlib::GlobalResponse() == classlib::RequestCompleted;
        window.setBusy(false);
        // Leaves before the work file is cleared, so the rows are still there for another try.
        if (!departed) return Level::Notify;
        // Emptied only after the departures are booked; in the other order a failed run would lose
        // the list.
        shared::FCCLEARW50();
        CloseWith(classlib::RequestCompleted);
        return Level::Benign;
    }

    int reason_ = 0, reasonButton_ = 0, client_ = 0, clientButton_ = 0, code_ = 0, animalButton_ = 0;
    int mass_ = 0, price_ = 0, remarks_ = 0, groupButton_ = 0;
    int ok_ = 0, cancel_ = 0, edit_ = 0, delete_ = 0, finished_ = 0, close_ = 0;
    std::string leftHerdCode_, clientCode_, officialCode_, animalCode_, remarksText_, groupCode_;
    std::int32_t deleteDate_ = 0;
    // Zero means that no animal is taken, and writeRow then refuses to store a row.
    std::uint32_t animalNumber_ = 0;
    std::string takenCode_;  // the code of the animal numbered animalNumber_
    std::uint16_t mass_value_ = 0;
    double unitPrice_ = 0, price_value_ = 0;
    // True from Edit until a successful OK or a Cancel; editedRow_ is the row meant.
    bool editing_ = false;
    classlib::ViewRow editedRow_;
};

}  // namespace

void DeleteAnimals() {
    DeleteAnimalsWindow window;
    window.Run();
}

}  // namespace vlk06
