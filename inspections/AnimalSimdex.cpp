// AnimalSimdex: the Simdex values Simdex stored, best cow first, with the
// number of cows listed and their average index (the fraction dropped; 0 for
// an empty list), and a jump to one cow by her animal code. It changes
// nothing. Without the "SIMD" formula the list is empty.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "inspections/Vlk07.h"
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/classlib/ViewJoin.h"
#include "platform/classlib/WindowManager.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Text.h"
#include "shared/FileListWindow.h"
#include "shared/RecordFetch.h"

namespace vlk07 {

namespace {

using classlib::ControlType;
using classlib::Level;

// The view's fields: the value row's, then the animal's.
enum Field { AnimalNumber, IndexCode, IndexCalc, AnimalCode };

// Lists the ZTC12 rows of one index code, each joined to its animal in ZTC10, and totals them.
// OpenFiles fetches the formula into the CS80 buffer, then builds the value view, the join over it
// and the browse over the join; CloseFiles takes them down in reverse. The CS80 buffer stays in
// use after opening, because the search for one cow takes its index code from there. The totals
// run from the browse's reset hook, and the search ends by resetting the browse from the row it
// found.
class AnimalSimdexWindow : public classlib::WindowManager {
  public:
    AnimalSimdexWindow() : WindowManager("AnimalSimdex", "Animal Simdex") {
        StyleKind = 1;
        window.add(ControlType::Panel, "?PANEL1");
        list_ = window.add(ControlType::List, "?LIST");
        window.setFormat(list_, "60L(2)|M~Animal~@s14@40R(2)|M~Index~L@n-5@");
        window.add(ControlType::String, "?STRING1", "Number Animals");
        const int count = window.add(ControlType::String, "?LOC:COUNT");
        window.setUse(count, classlib::UseBinding::of(count_));
        window[count].picture = "@n9";
        window.add(ControlType::String, "?STRING2", "Average Simdex");
        const int average = window.add(ControlType::String, "?LOC:AVERAGEINDEX");
        window.setUse(average, classlib::UseBinding::of(average_));
        window[average].picture = "@n-9";
        window.add(ControlType::String, "?STRING5", "Animal Code");
        code_ = window.add(ControlType::Entry, "?LOC:ANIMALCODE");
        window.setUse(code_, classlib::UseBinding::of(codeText_));
        window[code_].picture = "@s14";
        SetCloseControl(window.add(ControlType::Button, "?CLOSE", "Close"));
    }

    void OpenFiles() override {
        dict::relate(dict::file::ZTC12).SetOpenRelated();
        dict::relate(dict::file::ZTC12).Open();
        for (int file : {dict::file::ZKS80, dict::file::ZTC10}) dict::access(file).UseFile();
        // The buffer is cleared first so that the index code is the only value set when the key is
        // fetched.
        dict::Access::ZKS80().ClearBuffer();
        dict::CS80().INDEXCODE = "SIMD";
        const bool formula = shared::fetchBy(dict::Access::ZKS80(), "CS80:KEYINDEXCODE");

        values_ = std::make_unique<classlib::RelationManagerView>(
            dict::relate(dict::file::ZTC12),
            std::vector<int>{shared::fieldIndex("C12:ANIMALNUMBER"), shared::fieldIndex("C12:INDEXCODE"),
                             shared::fieldIndex("C12:INDEXCALC")});
        view_ = std::make_unique<classlib::ViewJoin>(*values_);
        // The link pairs the value row's animal number with ZTC10's key. The joined code lands
        // after the three value fields, at position 3, which is why AnimalCode comes last in
        // Field; a field added to either list must shift the enum too.
        view_->addJoin({.file = dict::access(dict::file::ZTC10).File(),
                        .key = dict::findKey("C10:ANIMALNUMBERKEY")->index,
                        .link = {{AnimalNumber, shared::fieldIndex("C10:ANIMALNUMBER")}},
                        .fields = {shared::fieldIndex("C10:ANIMALCODE")}});
        browse_ = std::make_unique<classlib::BrowseList>(*this, list_, *view_);
        classlib::BrowseList& b = *browse_;
        b.AddColumn({AnimalCode, false});
        b.AddColumn({IndexCalc, false});
        // The index code leads the order because the range set below gives a value for that field;
        // within it the highest index comes first.
        b.AddSortOrder({{IndexCode, false}, {IndexCalc, true}}, classlib::LocatorKind::Step);
        b.HeaderSort = true;
        // Without the formula a filter that refuses every row keeps the list empty, so the totals
        // come out as 0 and 0.
        if (formula)
            view_->setRange({dict::CS80().INDEXCODE.clipped()});
        else
            view_->setFilter([](const classlib::ViewRow&) { return false; });
        b.ResetFromView = [this] { totals(); };
    }

    void CloseFiles() override {
        // The browse refers to the join and the join to the value view, so each goes before what
        // it stands on, and the file is closed last.
        browse_.reset();
        view_.reset();
        values_.reset();
        dict::relate(dict::file::ZTC12).Close();
    }

    Level TakeAccepted() override {
        if (window.field() == code_) {
            // Brings the typed text into codeText_, which findAnimal reads.
            window.update(code_);
            findAnimal();
            return Level::Benign;
        }
        return WindowManager::TakeAccepted();
    }

  private:
    // The count and the average over every row in range, not only those shown.
    void totals() {
        window.setBusy(true);
        std::int64_t sum = 0, count = 0;
        // Reads in blocks of 256, each continuing from the last row of the block before: 600 rows
        // come as 256, 256 and 88, and an empty block ends the loop.
        std::vector<classlib::ViewRow> rows = view_->read(nullptr, 256, true);
        while (!rows.empty()) {
            for (const classlib::ViewRow& row : rows) {
                sum += rt::takenAsNumber<std::int64_t>(row.fields[IndexCalc]);
                ++count;
            }
            // The last row is still valid during the call, since the old block is replaced only
            // once the new one has been returned.
            rows = view_->read(&rows.back(), 256, true);
        }
        count_ = static_cast<std::int32_t>(count);
        // Integer division cuts toward zero: a sum of 1000 over 3 cows shows 333. The test for 0
        // keeps an empty list from dividing by zero.
        average_ = count == 0 ? 0 : static_cast<std::int32_t>(sum / count);
        window.display();
        window.setBusy(false);
    }

    void findAnimal() {
        const std::string code = rt::clip(codeText_);
        // A blank code leaves both the list and the cursor as they are.
        if (code.empty()) return;
        dict::Access::ZTC10().ClearBuffer();
        dict::C10().ANIMALCODE = code;
        if (shared::fetchBy(dict::Access::ZTC10(), "C10:ANIMALCODEKEY")) {
            const std::uint32_t animal = dict::C10().ANIMALNUMBER;
            dict::Access::ZTC12().ClearBuffer();
            dict::C12().ANIMALNUMBER = animal;
            // Looks for the value under the same index code as the list, so the row found belongs
            // to the listed range.
            dict::C12().INDEXCODE = dict::CS80().INDEXCODE.clipped();
            if (shared::fetchBy(dict::Access::ZTC12(), "C12:KEYANIMALINDEXCODE")) {
                classlib::ViewRow row = view_->current();
                row.anchor.clear();
                view_->load(row);
                browse_->ResetFromBuffer();
            }
        }
        // Reached whether or not the cow was found; an unknown code, or a cow without this index,
        // leaves the list unmoved.
        window.select(list_);
    }

    int list_ = 0, code_ = 0;
    std::int32_t count_ = 0, average_ = 0;
    std::string codeText_;
    std::unique_ptr<classlib::RelationManagerView> values_;
    std::unique_ptr<classlib::ViewJoin> view_;
    std::unique_ptr<classlib::BrowseList> browse_;
};

}  // namespace

void AnimalSimdex() {
    AnimalSimdexWindow window;
    window.Run();
}

}  // namespace vlk07
