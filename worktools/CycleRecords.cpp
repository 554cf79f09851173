// CycleRecords: every raw cycle, service and pregnancy-check record of the
// herd in one list (cow, then lactation, then date), with the cow's and the
// bull's codes beside each. A maintenance view: records are changed field by
// field in EditCycleRecords and deleted after two questions; nothing is
// recalculated.
#include <memory>
#include <string>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/ViewJoin.h"
#include "platform/classlib/WindowManager.h"
#include "platform/runtime/Text.h"
#include "shared/FileListWindow.h"
#include "worktools/Vlk06.h"
#include "worktools/WorkTools.h"

namespace vlk06 {

namespace {

using classlib::ControlType;
using classlib::Level;
using shared::fieldIndex;

// The order fixes the column numbers used below: 0 to 2 are the sort columns, 7 is the sire number
// the second join starts from, and the 17 fields end at 16. Inserting a field shifts kCowCode,
// kSireCode and the numbers in OpenFiles.
const std::vector<std::string> kCycleFields = {
    "A10:ANIMALNUMBER",   "A10:LACTNUMBER",   "A10:CYCLEDATE",     "A10:INSEMINATIONDATE",
    "A10:BREEDINGOUTDATE", "A10:CYCLEDAYS",   "A10:BREEDINGNUMBER", "A10:SIRENUMBER",
    "A10:TYPEOFCYCLE",    "A10:OBSERVERCODE", "A10:INSEMINATORCODE", "A10:NUMBEROFSTRAWS",
    "A10:COWMASS",        "A10:CONDITIONSCORE", "A10:BATCHNUMBER",  "A10:VETERINARY",
    "A10:NUMBEROFEMBRYO"};
// The joined codes follow the cycle record's fields.
constexpr int kCowCode = 17, kSireCode = 18;

class CycleRecordsWindow : public classlib::WindowManager {
  public:
    CycleRecordsWindow() : WindowManager("CycleRecords", "View Cycle Records") {
        StyleKind = 1;
        list_ = window.add(ControlType::List, "?LIST");
        // The format describes 17 columns and has to follow the order of the AddColumn calls in
        // OpenFiles, where the joined codes take the places of the animal and sire numbers.
        window.setFormat(list_,
                         "56L(2)|M~Animal~@s14@16R(2)|M~Calv#~L@n2@"
                         "[44R(2)|M~Cycle~L@d17@44R(2)|M~Breed (In)~L@d17b@44R(2)|M~Out Date~L@d17b@"
                         "20R(2)|M~Days~L@n3b@]~Dates~"
                         "16R(2)|M~Br#~L@n3b@56L(2)|M~Sire~@s14@12R(2)|M~Tp~L@n2@20L(2)|M~Obs~@s4@"
                         "20L(2)|M~Ins~@s4@20R(2)|M~St#~L@n4.1b@"
                         "[24R(2)|M~Mass~L@n4b@16R(2)|M~CS~L@n3.1b@]~Cow~"
                         "44L(2)|M~Batch #~@s10@160L(2)|M~Veterinary~@s40@20R(2)|M~Embrios~L@n4b@");
        code_ = codeEntry(window, "?LOC:ANIMALCODE", "&Animal .:", codeText_);
        change_ = window.add(ControlType::Button, "?CHANGE", "&Edit");
        delete_ = window.add(ControlType::Button, "?DELETE", "&Delete");
        SetCloseControl(window.add(ControlType::Button, "?CLOSE", "Close"));
        // Names the procedure that edits a record of this list.
        AddUpdateProcedure(EditCycleRecords);
    }

    void OpenFiles() override {
        dict::relate(dict::file::ZTA10).Open();
        // The cow and the sire are read through separate accesses, so a row can hold both animals'
        // codes at once.
        dict::Access::ZTC10().UseFile();
        dict::Access::ZTC10S().UseFile();
        rows_ = fileView(dict::file::ZTA10, kCycleFields);
        view_ = std::make_unique<classlib::ViewJoin>(*rows_);
        // Column 0, the cow's number, is looked up by the animal number key. This join must stay
        // first, because its one field becomes column 17 and the next join's becomes 18.
        view_->addJoin({.file = dict::Access::ZTC10().File(),
                        .key = dict::findKey("C10:ANIMALNUMBERKEY")->index,
                        .link = {{0, fieldIndex("C10:ANIMALNUMBER")}},
                        .fields = {fieldIndex("C10:ANIMALCODE")}});
        // The same lookup for the sire, starting from column 7.
        view_->addJoin({.file = dict::Access::ZTC10S().File(),
                        .key = dict::findKey("C10S:ANIMALNUMBERKEY")->index,
                        .link = {{7, fieldIndex("C10S:ANIMALNUMBER")}},
                        .fields = {fieldIndex("C10S:ANIMALCODE")}});
        browse_ = std::make_unique<classlib::BrowseList>(*this, list_, *view_);
        // Columns 0 and 7 are left out: they hold internal numbers, and the list shows the joined
        // codes instead.
        for (int field : {kCowCode, 1, 2, 3, 4, 5, 6, kSireCode, 8, 9, 10, 11, 12, 13, 14, 15, 16})
            browse_->AddColumn({field, false});
        // Sorts on the animal's number rather than the code shown, so the codes needn't appear in
        // alphabetical order.
        browse_->AddSortOrder({{0, false}, {1, false}, {2, false}}, classlib::LocatorKind::Step);
        editAndDelete(*browse_, change_, delete_);
    }

    void CloseFiles() override {
        // Taken down in reverse order of building, since the browse was made on the view and the
        // view on the rows.
        browse_.reset();
        view_.reset();
        rows_.reset();
        dict::relate(dict::file::ZTA10).Close();
    }

    Level TakeAccepted() override {
        if (window.field() == code_) return locateAnimal();
        return WindowManager::TakeAccepted();
    }

  private:
    // A known code puts the list at the animal's first record; an unknown
    // one leaves it where it was.
    Level locateAnimal() {
        // Brings the typed text into codeText_ before it is tested.
        window.update(code_);
        if (rt::clip(codeText_).empty()) return Level::Benign;
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        animals.ClearBuffer();
        dict::C10().ANIMALCODE = rt::clip(codeText_);
        if (!fetchBy(animals, "C10:ANIMALCODEKEY")) return Level::Benign;
        // C10 gives the number for the code, and the cycle records are found by that number.
        const std::uint32_t number = dict::C10().ANIMALNUMBER;
        // Clearing first leaves lactation and date blank, so the position aimed at is the start of
        // the animal's records: for animal 512 it is 512 with no lactation and no date.
        dict::Access::ZTA10().ClearBuffer();
        dict::A10().ANIMALNUMBER = number;
        showAtBuffer(*browse_, *view_);
        window.display();
        window.select(list_);
        return Level::Notify;
    }

    int list_ = 0, code_ = 0, change_ = 0, delete_ = 0;
    std::string codeText_;
    // These three depend on one another from the bottom up, so CloseFiles resets them explicitly
    // before the file is closed.
    std::unique_ptr<classlib::RelationManagerView> rows_;
    std::unique_ptr<classlib::ViewJoin> view_;
    std::unique_ptr<classlib::BrowseList> browse_;
};

}  // namespace

void CycleRecords() {
    CycleRecordsWindow window;
    window.Run();
}

}  // namespace vlk06
