// CalvingRecords: every calf record of the herd with its calving, its dam
// and its sire, one row per calf (twins show twice). The tabs list all
// calves, or only those of the dam or of the sire last located; the entries
// find a calf, a dam or a sire by code. Rows are changed in
// EditCalvingRecords; a delete removes the calf row only.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/ViewJoin.h"
#include "platform/classlib/WindowManager.h"
#include "platform/expr/Bind.h"
#include "platform/runtime/Text.h"
#include "shared/FileListWindow.h"
#include "shared/StraightWrite.h"
#include "worktools/Vlk06.h"
#include "worktools/WorkTools.h"

namespace vlk06 {

namespace {

using classlib::ControlType;
using classlib::Level;
using shared::fieldIndex;

// The position of a label here is its field index in the joined view: these ten take 0 to 9, so
// C16:CALVINGNUMBER is 0 and C16:CALFCODE is 1. The joins, the columns and the sort order use
// those numbers, so a label inserted or moved here shifts them all.
const std::vector<std::string> kCalfFields = {
    "C16:CALVINGNUMBER", "C16:CALFCODE",       "C16:SEX",        "C16:BIRTHMASS",
    "C16:PRINTBIRTHNOTIFICATION", "C16:FORREGISTRATION", "C16:YEARLETTER", "C16:SEQUENCENUMBER",
    "C16:GROUPCODE",     "C16:INDEXGROUP"};
// The calving's fields follow the calf's, then the sire's and the dam's codes.
const std::vector<std::string> kCalvingFields = {
    "C15:LACTNUMBER",    "C15:CALVINGDATE", "C15:NUMBEROFCALVES", "C15:INTERCALVINGPERIOD",
    "C15:NUMBEROFSERVES", "C15:COWMASS",    "C15:CONDITIONSCORE", "C15:BIRTHREMARKS",
    "C15:BIRTHSTATUS",   "C15:EASEOFCALVING", "C15:SIRENUMBER",   "C15:ANIMALNUMBER"};
// View indexes that follow from the two lists above and the order of the joins. The calving fields
// start after the ten calf fields, so C15:SIRENUMBER, at offset 10 in its list, is 10 + 10 = 20
// and C15:ANIMALNUMBER is 21. The sire join comes next and gives 22, the dam join 23.
constexpr int kCalving = 10, kSireNumber = 20, kDamNumber = 21, kSireCode = 22, kDamCode = 23;

// Indexed by tab number, which starts at 1, hence the blank first entry. Tab 1 has an empty filter
// too and lists every calf. The Loc: names must match those bound in OpenFiles.
const char* const kTabFilters[] = {"", "", "(C15:AnimalNumber = Loc:CowNumber)",
                                   "(C15:SireNumber = Loc:SireNumber)"};

// Keeps references to the view and the window, so it has to be destroyed before either; CloseFiles
// resets it first.
class TabBrowse : public classlib::BrowseList {
  public:
    TabBrowse(classlib::WindowManager& owner, int list, classlib::ViewJoin& view, int sheet)
        : BrowseList(owner, list, view), view_(view), sheet_(sheet), window_(owner.window) {}
    // One order for every tab; the tab chooses the filter.
    int SetSort() override {
        // The clamp keeps the index inside kTabFilters: a selection of 0 is treated as tab 1, and
        // anything above 3 as tab 3.
        const int tab = std::clamp(window_[sheet_].selection, 1, 3);
        view_.setFilterText(kTabFilters[tab]);
        return 1;
    }

  private:
    classlib::ViewJoin& view_;
    int sheet_;
    classlib::Window& window_;
};

// An accepted code entry runs its locator, which leaves a target in the ZTC16 buffer; the list is
// then moved there. The dam and sire locators also set the numbers that the tab filters compare
// with.
class CalvingRecordsWindow : public classlib::WindowManager {
  public:
    CalvingRecordsWindow() : WindowManager("CalvingRecords", "View Calving Records") {
        StyleKind = 1;
        sheet_ = window.add(ControlType::Sheet, "?CURRENTTAB");
        window.add(ControlType::Tab, "?Tab:1", "Cal&f", sheet_);
        window.add(ControlType::Tab, "?Tab:2", "Co&w", sheet_);
        window.add(ControlType::Tab, "?Tab:3", "&Sire", sheet_);
        list_ = window.add(ControlType::List, "?LIST");
        // The columns here stand in the same order as the AddColumn loop in OpenFiles, 21 in each;
        // a change to one needs the same change in the other.
        window.setFormat(list_,
                         "56L(2)|M~Calf Code~@s14@12R(2)|M~CN~L@n2@44R(2)|M~CalvDate~L@d17b@"
                         "[56L(2)|M~Dam~@s14@56L(2)|M~Sire~@s14@]~Parentage~"
                         "[12R(2)|M~Sex~L@n1@12R(2)|M~#~L@n2@20R(2)|M~ICP~L@n4b@16R(2)|M~#Sv~L@n2b@"
                         "20R(2)|M~CMass~L@n4b@16R(2)|M~CS~L@n3.1b@12L(2)|M~BR~@s2@12L(2)|M~BS~@s2@"
                         "12L(2)|M~EC~@s2@]~Calving data~"
                         "20R(2)|M~BMass~L@n3b@12R(2)|M~BN~L@n1@12R(2)|M~FR~L@n1@20L(2)|M~Y-Lr~@s4@"
                         "24R(2)|M~Seq#~L@n6b@16L(2)|M~BG~@s3@12L(2)|M~IG~@s2@");
        calf_ = codeEntry(window, "?LOC:ANIMALCODE", "&Calf .:", calfCode_);
        cow_ = codeEntry(window, "?LOC:COWCODE", "C&ow .:", cowCode_);
        sire_ = codeEntry(window, "?LOC:SIRECODE", "Si&re .:", sireCode_);
        change_ = window.add(ControlType::Button, "?CHANGE", "&Edit");
        delete_ = window.add(ControlType::Button, "?DELETE", "&Delete");
        SetCloseControl(window.add(ControlType::Button, "?CLOSE", "Close"));
        AddUpdateProcedure(EditCalvingRecords);
    }

    void OpenFiles() override {
        // The names have to be bound before the browse exists, because its tab filters refer to
        // them.
        expr::bind("Loc:CowNumber", cowNumber_);
        expr::bind("Loc:SireNumber", sireNumber_);
        dict::relate(dict::file::ZTC16).SetOpenRelated();
        dict::relate(dict::file::ZTC16).Open();
        for (int file : {dict::file::ZTC15, dict::file::ZTC10, dict::file::ZTC10S})
            dict::access(file).UseFile();
        rows_ = fileView(dict::file::ZTC16, kCalfFields);
        view_ = std::make_unique<classlib::ViewJoin>(*rows_);
        std::vector<int> calving;
        for (const std::string& label : kCalvingFields) calving.push_back(fieldIndex(label));
        // Each link pairs a field index of the view with the key field of the joined file. Here
        // calf field 0, the calving number, finds the calving.
        view_->addJoin({.file = dict::Access::ZTC15().File(),
                        .key = dict::findKey("C15:CALVINGNUMBERKEY")->index,
                        .link = {{0, fieldIndex("C15:CALVINGNUMBER")}},
                        .fields = calving});
        // This link starts from a field that the calving join supplies, so it must be added after
        // that join. Sires are read through ZTC10S and dams through ZTC10, so one row can show
        // both codes.
        view_->addJoin({.file = dict::Access::ZTC10S().File(),
                        .key = dict::findKey("C10S:ANIMALNUMBERKEY")->index,
                        .link = {{kSireNumber, fieldIndex("C10S:ANIMALNUMBER")}},
                        .fields = {fieldIndex("C10S:ANIMALCODE")}});
        view_->addJoin({.file = dict::Access::ZTC10().File(),
                        .key = dict::findKey("C10:ANIMALNUMBERKEY")->index,
                        .link = {{kDamNumber, fieldIndex("C10:ANIMALNUMBER")}},
                        .fields = {fieldIndex("C10:ANIMALCODE")}});
        browse_ = std::make_unique<TabBrowse>(*this, list_, *view_, sheet_);
        // Dam code comes before sire code to suit the list format, although the view holds them
        // the other way round.
        for (int field : {1, kCalving, kCalving + 1, kDamCode, kSireCode, 2, kCalving + 2, kCalving + 3,
                          kCalving + 4, kCalving + 5, kCalving + 6, kCalving + 7, kCalving + 8, kCalving + 9, 3,
                          4, 5, 6, 7, 8, 9})
            browse_->AddColumn({field, false});
        // Calving number and then calf code keeps twins on adjacent rows. The locators fill these
        // same two fields to say where the list should go.
        browse_->AddSortOrder({{0, false}, {1, false}}, classlib::LocatorKind::Step);
        browse_->SetSheet(sheet_);
        browse_->TabFromStart = true;
        editAndDelete(*browse_, change_, delete_);
    }

    // Teardown runs against the order of building: the browse uses the view, and the view was
    // built on rows_. The filter names are unbound only once the browse is gone.
    void CloseFiles() override {
        browse_.reset();
        view_.reset();
        rows_.reset();
        dict::relate(dict::file::ZTC16).Close();
        expr::unbind("Loc:CowNumber");
        expr::unbind("Loc:SireNumber");
    }

    Level TakeEvent() override {
        const Level level = WindowManager::TakeEvent();
        return level;
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == calf_ || field == cow_ || field == sire_) {
            // Brings the typed text into the code string first; the locators read that string, not
            // the control.
            window.update(field);
            const bool found = field == calf_ ? locateCalf() : field == cow_ ? locateDam() : locateSire();
            // Nothing was located, so the list stays where it is.
            if (!found) return Level::Benign;
            showAtBuffer(*browse_, *view_);
            window.display();
            window.select(list_);
            return Level::Notify;
        }
        return WindowManager::TakeAccepted();
    }

  private:
    // Each locator leaves the calf row to go to in the ZTC16 buffer; false
    // when it found none (a blank entry does nothing).
    bool locateCalf() {
        if (rt::clip(calfCode_).empty()) return false;
        cowCode_.clear();
        dict::Access::ZTC16().ClearBuffer();
        dict::C16().CALFCODE = rt::clip(calfCode_);
        // A match loads the whole calf record, so the buffer also holds the calving number that
        // the list sorts on first.
        return fetchBy(dict::Access::ZTC16(), "C16:CALFCODEKEY");
    }
    bool locateDam() {
        if (rt::clip(cowCode_).empty()) return false;
        calfCode_.clear();
        dict::Access::ZTC10().ClearBuffer();
        dict::C10().ANIMALCODE = rt::clip(cowCode_);
        if (!fetchBy(dict::Access::ZTC10(), "C10:ANIMALCODEKEY")) return false;
        // Set only after the code was matched, so an unknown code leaves the dam tab on the dam
        // located before.
        cowNumber_ = dict::C10().ANIMALNUMBER;
        dict::Access::ZTC15().ClearBuffer();
        dict::C15().ANIMALNUMBER = cowNumber_;
        return firstCalfOfNextCalving("C15:ANIMALNUMBERKEY");
    }
    // Works as locateDam does, but through the ZTC10S buffer and the calvings' sire key, and sets
    // the number for the sire tab.
    bool locateSire() {
        if (rt::clip(sireCode_).empty()) return false;
        calfCode_.clear();
        dict::Access::ZTC10S().ClearBuffer();
        dict::C10S().ANIMALCODE = rt::clip(sireCode_);
        if (!fetchBy(dict::Access::ZTC10S(), "C10S:ANIMALCODEKEY")) return false;
        sireNumber_ = dict::C10S().ANIMALNUMBER;
        dict::Access::ZTC15().ClearBuffer();
        dict::C15().SIRENUMBER = sireNumber_;
        return firstCalfOfNextCalving("C15:SIRENUMBERKEY");
    }
    // The first calving at or after the ZTC15 buffer in `key` order; the
    // list goes to its first calf (or where that would stand).
    static bool firstCalfOfNextCalving(std::string_view key) {
        dict::FileAccessClass& calvings = dict::Access::ZTC15();
        calvings.SetOrderFromBuffer(shared::keyIndex(key));
        // The calving read is not compared with the number asked for: if animal 57 has no calving
        // and the next in key order belongs to 60, that one is taken.
        const bool found = calvings.TryNext() == 0;
        const std::uint32_t calving = found ? dict::C15().CALVINGNUMBER : 0;
        // The cleared calf code sorts ahead of real codes. For calving 812 with calves A1 and A2,
        // the target is 812 with a blank code, which leads to A1.
        dict::Access::ZTC16().ClearBuffer();
        dict::C16().CALVINGNUMBER = calving;
        return found;
    }

    int sheet_ = 0, list_ = 0, calf_ = 0, cow_ = 0, sire_ = 0, change_ = 0, delete_ = 0;
    std::string calfCode_, cowCode_, sireCode_;
    // Both stay 0 until a locator succeeds, so until then the dam and sire tabs ask for calvings
    // whose number is 0.
    std::uint32_t cowNumber_ = 0, sireNumber_ = 0;
    // Members are destroyed in reverse order of declaration, so the browse goes before the view
    // and the view before its rows, even if CloseFiles did not run.
    std::unique_ptr<classlib::RelationManagerView> rows_;
    std::unique_ptr<classlib::ViewJoin> view_;
    std::unique_ptr<TabBrowse> browse_;
};

}  // namespace

void CalvingRecords() {
    CalvingRecordsWindow window;
    window.Run();
}

}  // namespace vlk06
