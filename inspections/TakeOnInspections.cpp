// TakeOnInspections: "Take On Inspection Results" — results taken in without
// an inspection record: one date and one inspector for a list of animals
// typed into the thread's work file, each with its pass ("Y", or "J" in
// Afrikaans, when left blank; "N") and the inspector's remark. An animal or
// remark not on file opens its picker (the live animals; the breed's
// remarks by name) and a cancelled pick keeps the cell in editing. The
// remark is looked up with the row's own breed.
//
// Finished gives every row with an animal on file, a pass and a remark the
// inspection fields of its animal record and a note ("inspector - remark"),
// all in one transaction: a write that fails undoes them all, is said, and
// leaves the window open with its rows. Then the work file is emptied and
// the window closes. Cancel empties the work file and writes nothing else.
#include <chrono>
#include <memory>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "inspections/InspectionResult.h"
#include "inspections/Vlk07.h"
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/classlib/ViewJoin.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowUse.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Transaction.h"
#include "shared/Confirmations.h"
#include "shared/FileListWindow.h"
#include "shared/Globals.h"
#include "shared/Pickers.h"
#include "shared/RecordFetch.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"

namespace vlk07 {

namespace {

using classlib::ControlType;
using classlib::Level;


enum Field { AnimalCode, Pass, Remark, Breed, RemarkText };
enum Column { AnimalColumn = 1, PassColumn, RemarkColumn };

bool afrikaans() { return shared::GLO().LANGUAGENO == 2; }

// The animal typed in the cell, on file or picked; false keeps the cell in editing.
bool takeAnimal(classlib::ViewRow& row) {
    std::string& code = row.fields[AnimalCode];
    dict::Access::ZTC10().ClearBuffer();
    dict::C10().ANIMALCODE = rt::upper(rt::clip(code));
    if (!shared::fetchBy(dict::Access::ZTC10(), "C10:ANIMALCODEKEY")) {
        const int request = classlib::GlobalRequest();
        classlib::GlobalRequest() = classlib::SelectRecord;
        classlib::GlobalResponse() = 0;
        shared::SelectLiveAnimals();
        classlib::GlobalRequest() = request;
        if (classlib::GlobalResponse() != classlib::RequestCompleted) return false;
    }
    code = dict::C10().ANIMALCODE.clipped();
    row.fields[Breed] = dict::C10().BREEDCODE.clipped();
    return true;
}

// A blank pass is a pass; anything but Y, J or N is said and kept in editing.
bool takePass(classlib::ViewRow& row) {
    std::string& pass = row.fields[Pass];
    pass = rt::upper(rt::clip(pass));
    if (pass.empty()) pass.assign(1, afrikaans() ? 'J' : 'Y');
    if (pass == "Y" || pass == "J" || pass == "N") return true;
    if (afrikaans())
        rt::message("U moet asb. J of N aandui ...", "Verstaan nie!", rt::Icon::Exclamation);
    else
        rt::message("You should please indictae Y or N ...", "Do not understand!", rt::Icon::Exclamation);
    return false;
}

// The remark of the row's own breed, on file or picked; false keeps the cell in editing.
bool takeRemark(classlib::ViewRow& row) { return takeBreedRemark(rt::clip(row.fields[Breed]), row.fields[Remark]); }

class TakeOnInspectionsWindow : public classlib::WindowManager {
  public:
    TakeOnInspectionsWindow() : WindowManager("TakeOnInspections", "Take On Inspection Results") {
        StyleKind = 0;
        window.add(ControlType::Prompt, "?LOC:CLASSIFICATIONDATE:Prompt", "Inspection &Date .:");
        const int date = window.add(ControlType::Entry, "?LOC:CLASSIFICATIONDATE");
        window.setUse(date, classlib::UseBinding::of(date_));
        window[date].picture = "@d17";
        window[date].tip = "The linear classification date";
        window.add(ControlType::Prompt, "?LOC:CLASSIFIEDBY:Prompt", "Inspected &By .:");
        const int by = window.add(ControlType::Entry, "?LOC:CLASSIFIEDBY");
        window.setUse(by, classlib::UseBinding::of(inspector_));
        window[by].picture = "@s40";
        window[by].tip = "Who classified this animal";
        list_ = window.add(ControlType::List, "?List");
        window.setFormat(list_, "56L(2)|M~Animal~@s14@20L(2)|M~Pass~@s1@"
                                "[24L(2)|M~InsCd~@s5@200L(2)|M~Remark~@s64@]|M~Inspection~");
        insert_ = window.add(ControlType::Button, "?Insert", "&Insert");
        change_ = window.add(ControlType::Button, "?Change", "&Edit");
        delete_ = window.add(ControlType::Button, "?Delete", "&Delete");
        finished_ = window.add(ControlType::Button, "?Finished", "&Finished");
        window[finished_].icon = "Ok.ico";
        cancel_ = window.add(ControlType::Button, "?Cancel", "Cancel");
        window.setCancelButton(cancel_);
    }

    void OpenFiles() override {
        dict::Relate::ZTB10().SetOpenRelated();
        dict::Relate::ZTB10().Open();
        dict::Relate::ZTW50().Open();
        for (int file : {dict::file::ZTC10, dict::file::ZTC13, dict::file::ZTB17}) dict::access(file).UseFile();
        rows_ = std::make_unique<classlib::RelationManagerView>(
            dict::Relate::ZTW50(),
            std::vector<int>{shared::fieldIndex("W50:ANIMALCODE"), shared::fieldIndex("W50:PASSEDINSPECTION"),
                             shared::fieldIndex("W50:REJECTIONCODE"), shared::fieldIndex("W50:BREEDCODE")});
        view_ = std::make_unique<classlib::ViewJoin>(*rows_);
        view_->addJoin({.file = dict::Access::ZTB17().File(),
                        .key = dict::findKey("B17:KEYBREEDCODEREASON")->index,
                        .link = {{Breed, shared::fieldIndex("B17:BREEDCODE")},
                                 {Remark, shared::fieldIndex("B17:REJECTIONCODE")}},
                        .fields = {shared::fieldIndex("B17:REJECTIONREASON")}});
        browse_ = std::make_unique<classlib::BrowseList>(*this, list_, *view_);
        classlib::BrowseList& b = *browse_;
        b.AddColumn({AnimalCode, true, true});
        b.AddColumn({Pass, true, true});
        b.AddColumn({Remark, true, true});
        b.AddColumn({RemarkText, false});
        b.AddSortOrder({{AnimalCode, false}}, classlib::LocatorKind::Step);
        b.HeaderSort = true;
        b.SetButtons(insert_, change_, delete_);
        b.Deleting = classlib::DeleteMode::Confirmed;
        b.ConfirmDelete = [] { return shared::FCDELETE() == 1; };
        b.CellCompleted = [](int column, classlib::ViewRow& row) {
            switch (column) {
                case AnimalColumn: return takeAnimal(row);
                case PassColumn: return takePass(row);
                case RemarkColumn: return takeRemark(row);
                default: return true;
            }
        };
    }

    void CloseFiles() override {
        browse_.reset();
        view_.reset();
        rows_.reset();
        dict::Relate::ZTW50().Close();
        dict::Relate::ZTB10().Close();
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == finished_) {
            window.update();
            window.setBusy(true);
            const bool taken = takeOn();
            window.setBusy(false);
            if (!taken) return Level::Notify;
            shared::FCCLEARW50();
            CloseWith(classlib::RequestCompleted);
            return Level::Notify;
        }
        if (field == cancel_) {
            shared::FCCLEARW50();
            CloseWith(classlib::RequestCancelled);
            return Level::Notify;
        }
        return WindowManager::TakeAccepted();
    }

  private:
    // Every complete row into its animal's record and notes, in one transaction.
    bool takeOn() {
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        dict::FileAccessClass& notes = dict::Access::ZTC13();
        dict::FileAccessClass& rows = dict::Access::ZTW50();
        storage::KeyedFile* const enlisted[] = {animals.File(), notes.File()};
        if (const int rc = storage::logout(std::chrono::seconds(1), enlisted); rc != 0) {
            shared::transactionError(rc);
            return false;
        }
        const std::string inspector = rt::clip(inspector_);
        rows.ClearBuffer();
        rows.SetOrder(shared::keyIndex("W50:ANIMALCODEKEY"));
        while (rows.TryNext() == 0) {
            const dict::ZTW50Record& row = dict::W50();
            const std::string pass = row.PASSEDINSPECTION.clipped(), remark = row.REJECTIONCODE.clipped();
            if (pass.empty() || remark.empty()) continue;
            animals.ClearBuffer();
            dict::C10().ANIMALCODE = row.ANIMALCODE.view();
            if (!shared::fetchBy(animals, "C10:ANIMALCODEKEY")) continue;
            dict::Access::ZTB17().ClearBuffer();
            dict::B17().BREEDCODE = row.BREEDCODE.view();
            dict::B17().REJECTIONCODE = remark;
            shared::fetchBy(dict::Access::ZTB17(), "B17:KEYBREEDCODEREASON");
            dict::ZTC10Record& animal = dict::C10();
            recordInspection(animal, date_, inspector, pass != "N", remark);
            animal.ISNOTES = "1";
            if (animals.TryUpdate() != 0) return failed(animals);
            notes.ClearBuffer();
            dict::C13().ANIMALNUMBER = animal.ANIMALNUMBER;
            dict::C13().NOTEDATE = date_;
            dict::C13().REMARKS = inspector + " - " + dict::B17().REJECTIONREASON.clipped();
            if (notes.TryInsert() != 0) return failed(notes);
        }
        if (const int rc = storage::commit(); rc != 0) {
            shared::transactionError(rc);
            return false;
        }
        return true;
    }

    static bool failed(dict::FileAccessClass& file) {
        shared::transactionError(shared::rolledBack(file));
        return false;
    }

    std::int32_t date_ = 0;
    std::string inspector_;
    int list_ = 0, insert_ = 0, change_ = 0, delete_ = 0, finished_ = 0, cancel_ = 0;
    std::unique_ptr<classlib::RelationManagerView> rows_;
    std::unique_ptr<classlib::ViewJoin> view_;
    std::unique_ptr<classlib::BrowseList> browse_;
};

}  // namespace

void TakeOnInspections() {
    TakeOnInspectionsWindow window;
    window.Run();
}

}  // namespace vlk07
