// EditInspectionsResults: "Edit Inspection Results" — the animals of the
// inspection in the ZTB21 buffer with the inspector's remark typed into the
// list (in capitals). A remark not on file for the row's breed opens the
// breed's remarks (by name); a cancelled pick keeps the cell in editing, so
// an unknown remark is never saved. The remark decides the pass: a tick for
// "1", a cross for "0", nothing for blank.
//
// Every time the window closes the results go into the animal register: each
// animal of the inspection with a remark gets the inspection's date, its
// inspector (25 characters), the remark and the pass, unless it already
// carries a later inspection (an equal date is written again), and its row
// the animal's number. All of it in one transaction over the animals and
// the rows: a write that fails undoes the transfer and is said.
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
#include "platform/runtime/Text.h"
#include "platform/storage/Transaction.h"
#include "shared/FileListWindow.h"
#include "shared/RecordFetch.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"

namespace vlk07 {

namespace {

using classlib::ControlType;
using classlib::Level;


enum Field { Inspection, AnimalCode, Breed, Remark, Pass, RemarkText };
enum Icon { NoIcon, Tick, Cross };
constexpr int kRemarkColumn = 3;

class EditInspectionsResultsWindow : public classlib::WindowManager {
  public:
    EditInspectionsResultsWindow() : WindowManager("EditInspectionsResults", "Edit Inspection Results") {
        StyleKind = 1;
        list_ = window.add(ControlType::List, "?List");
        window.setFormat(list_, "56L(2)|M~Code~@s14@10C|MI~P~@s1@24L(2)|M~Code~@s5@200L(2)|M~Rejection Reason~@s64@");
        window[list_].iconTable = {"~SmallTik.Ico", "~SmCross.Ico"};
        insert_ = window.add(ControlType::Button, "?Insert", "&Insert");
        change_ = window.add(ControlType::Button, "?Change", "&Edit");
        const int close = window.add(ControlType::Button, "?Close", "Close");
        window[close].icon = "Close.ico";
        SetCloseControl(close);
        delete_ = window.add(ControlType::Button, "?Delete", "&Delete");
    }

    void OpenFiles() override {
        dict::Relate::ZTB21().SetOpenRelated();
        dict::Relate::ZTB21().Open();
        dict::Relate::ZTB22().Open();
        for (int file : {dict::file::ZTC10, dict::file::ZTB10, dict::file::ZTB17}) dict::access(file).UseFile();
        rows_ = std::make_unique<classlib::RelationManagerView>(
            dict::Relate::ZTB22(),
            std::vector<int>{shared::fieldIndex("B22:INSPECTIONNUMBER"), shared::fieldIndex("B22:ANIMALCODE"),
                             shared::fieldIndex("B22:BREEDCODE"), shared::fieldIndex("B22:REJECTIONCODE"),
                             shared::fieldIndex("B22:PASSEDINSPECTION")});
        view_ = std::make_unique<classlib::ViewJoin>(*rows_);
        view_->addJoin({.file = dict::Access::ZTB17().File(),
                        .key = dict::findKey("B17:KEYBREEDCODEREASON")->index,
                        .link = {{Breed, shared::fieldIndex("B17:BREEDCODE")},
                                 {Remark, shared::fieldIndex("B17:REJECTIONCODE")}},
                        .fields = {shared::fieldIndex("B17:REJECTIONREASON")}});
        const std::string inspection = std::to_string(dict::B21().INSPECTIONNUMBER);
        view_->setRange({inspection});
        browse_ = std::make_unique<classlib::BrowseList>(*this, list_, *view_);
        classlib::BrowseList& b = *browse_;
        b.AddColumn({AnimalCode, false});
        b.AddColumn({classlib::BrowseColumn::kComputed, false});
        b.AddColumn({Remark, true, true});
        b.AddColumn({RemarkText, false});
        b.AddSortOrder({{Inspection, false}, {AnimalCode, false}});
        b.HeaderSort = true;
        b.SetButtons(insert_, change_, delete_);
        b.RowStarted = [inspection](classlib::ViewRow& row, bool) { row.fields[Inspection] = inspection; };
        b.ShowRow = [this](const classlib::ViewRow& row, classlib::ListRow& shown) {
            const std::string pass = rt::trim(row.fields[Pass]);
            browse_->SetIcon(shown, 2, pass == "1" ? Tick : pass == "0" ? Cross : NoIcon);
        };
        b.CellCompleted = [](int column, classlib::ViewRow& row) {
            return column != kRemarkColumn || takeRemark(row);
        };
    }

    void CloseFiles() override {
        browse_.reset();
        view_.reset();
        rows_.reset();
        dict::Relate::ZTB22().Close();
        dict::Relate::ZTB21().Close();
    }

    Level TakeEvent() override {
        const Level level = WindowManager::TakeEvent();
        if (browse_) window.disable(change_, browse_->Page().empty());
        return level;
    }

    Level Kill() override {
        if (Opened) transfer();
        return WindowManager::Kill();
    }

  private:
    // The remark typed for the row's breed, on file or picked, and the pass
    // it gives; false keeps the cell in editing.
    static bool takeRemark(classlib::ViewRow& row) {
        std::string& code = row.fields[Remark];
        code = rt::upper(rt::clip(code));
        if (!takeBreedRemark(rt::clip(row.fields[Breed]), code)) return false;
        row.fields[Pass].assign(dict::B17().THISPASSED == 1 ? 1 : 0, '1');
        return true;
    }

    // The inspection's results into the animals' records, in one transaction.
    void transfer() {
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        dict::FileAccessClass& rows = dict::Access::ZTB22();
        storage::KeyedFile* const enlisted[] = {animals.File(), rows.File()};
        if (const int rc = storage::logout(std::chrono::seconds(1), enlisted); rc != 0) {
            shared::transactionError(rc);
            return;
        }
        const dict::ZTB21Record inspection = dict::B21();
        const std::string inspector = inspection.INSPECTOR.clipped();
        rows.ClearBuffer();
        dict::B22().INSPECTIONNUMBER = inspection.INSPECTIONNUMBER;
        rows.SetOrderFromBuffer(shared::keyIndex("B22:KEYINSPECTIONANIMALCODE"));
        while (rows.TryNext() == 0 && dict::B22().INSPECTIONNUMBER == inspection.INSPECTIONNUMBER) {
            dict::ZTB22Record& row = dict::B22();
            if (row.REJECTIONCODE.clipped().empty()) continue;
            animals.ClearBuffer();
            dict::C10().ANIMALCODE = row.ANIMALCODE.view();
            if (!shared::fetchBy(animals, "C10:ANIMALCODEKEY")) continue;
            dict::ZTC10Record& animal = dict::C10();
            if (animal.INSPECTEDDATE > inspection.INSPECTIONDATE) continue;
            recordInspection(animal, inspection.INSPECTIONDATE, inspector, row.PASSEDINSPECTION.clipped() == "1",
                             row.REJECTIONCODE.view());
            if (animals.TryUpdate() != 0) {
                shared::transactionError(shared::rolledBack(animals));
                return;
            }
            row.ANIMALNUMBER = animal.ANIMALNUMBER;
            if (rows.TryUpdate() != 0) {
                shared::transactionError(shared::rolledBack(rows));
                return;
            }
        }
        if (const int rc = storage::commit(); rc != 0) shared::transactionError(rc);
    }

    int list_ = 0, insert_ = 0, change_ = 0, delete_ = 0;
    std::unique_ptr<classlib::RelationManagerView> rows_;
    std::unique_ptr<classlib::ViewJoin> view_;
    std::unique_ptr<classlib::BrowseList> browse_;
};

}  // namespace

void EditInspectionsResults() {
    EditInspectionsResultsWindow window;
    window.Run();
}

}  // namespace vlk07
