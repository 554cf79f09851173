// ViewOneVeterinary: the treatments of the animal in the caller's ZTC10
// buffer over its lifetime or for one calving, narrowed to one veterinary
// class, ailment or treatment, with the cost of every row listed. Each tab
// keeps its own filter; the lifetime tab always starts unfiltered. It changes
// nothing.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "codetables/AnimalHistory.h"
#include "codetables/Vlk02.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "platform/classlib/ViewJoin.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/expr/Bind.h"
#include "platform/runtime/Number.h"

namespace vlk02 {

namespace {

using classlib::ControlType;
using classlib::Level;
using shared::fieldIndex;

// Positions in the joined row: the first nine follow the column list given to openView, the last
// three the order in which the joins are added. Keep the three places in step, or the list, sort
// orders and cost total read the wrong column.
enum Field { Animal, Lactation, Date, Ailment, Treatment, Quantity, Cost, Class, Remarks, AilmentText,
             TreatmentText, ClassText };

// What each filter narrows to: the code kind, over the lifetime or within the calving shown.
enum Kind { ByClass, ByAilment, ByTreatment };
// Indexed by Kind. The texts name bound variables instead of holding values, so the same text
// serves whatever code was picked last.
constexpr const char* kCodeFilter[] = {"V20:ClassCode = Loc:ClassCode", "V20:AilmentCode = Loc:AilmentCode",
                                       "V20:TreatmentCode = Loc:TreatmentCode"};
constexpr const char* kCalving = "V20:LactationNumber = Loc:LactationNumber";
constexpr const char* kKindText[] = {"Class", "Ailment", "Treatment"};
constexpr const char* kKindName[] = {"Class", "Ailment", "Treatment"};

// One list over one joined view serves both tabs. Tab changes, calving changes and buttons all end
// in refilter(), which applies the shown tab's entry of filters_; the animal range stays fixed
// underneath.
class ViewOneVeterinaryWindow : public AnimalHistoryWindow {
  public:
    ViewOneVeterinaryWindow() : AnimalHistoryWindow("ViewOneVeterinary", "View Veterinary for", dict::file::ZTV20, {}) {
        // Both start at the animal's current lactation, so the first event sees no change of
        // calving and does not refilter for it.
        lactation_ = shownLactation_ = dict::C10().LACTATIONNUMBER;
        sheet_ = window.add(ControlType::Sheet, "?CurrentTab");
        window.add(ControlType::Tab, "?Tab:1", "&All Lifetime", sheet_);
        window.add(ControlType::Tab, "?Tab:2", "All Sin&gle Calving", sheet_);
        SheetControl = sheet_;
        addLactationSpin("Ca&lving # .:", lactation_);
        list_ = window.add(ControlType::List, "?Browse:1");
        // The columns here must stay in the order of the AddColumn calls in OpenFiles; each
        // bracketed pair is a code followed by its joined description.
        window.setFormat(
            list_,
            "16R(2)|M~LN~L@n2@44R(2)|M~Date~L@d17@[20L(2)|M~Cde~@s3@100L(2)|M~Description~@s25@]|M~Ailment~"
            "[20L(2)|M~Cde~@s3@100L(2)|M~Description~@s25@]|M~Treatment~52R(2)|M~Qty~L@n13.3b@"
            "40R(2)|M~Cost~L@n10.2b@[16L(2)|M~Cd~@s2@100L(2)|M~Description~@s25@]|M~Classification~"
            "200L(2)|M~Remarks~@s50@");
        clear_ = window.add(ControlType::Button, "?Clear", "Clea&r");
        // Builds three groups of three buttons and stores each control number under its Kind, for
        // example "?LifetimeAilment" in lifetime_[ByAilment]. TakeAccepted relies on that
        // indexing.
        for (auto [group, caption, buttons] : {std::tuple{"Selected", "&Selected", &selected_},
                                               std::tuple{"Lifetime", "&Lifetime", &lifetime_},
                                               std::tuple{"Calving", "&Calving #", &calving_}}) {
            const int box = window.add(ControlType::Group, std::string("?") + group, caption);
            for (int kind : {ByClass, ByAilment, ByTreatment})
                (*buttons)[kind] = window.add(ControlType::Button, std::string("?") + group + kKindName[kind],
                                              kKindText[kind], box);
        }
        window.add(ControlType::Prompt, "?LOC:COSTS:Prompt", "Total Cost .:");
        costsShown_ = window.add(ControlType::String, "?LOC:COSTS");
        // Ties the control to costs_; totalCosts still has to call display after it changes the
        // value.
        window.setUse(costsShown_, classlib::UseBinding::of(costs_));
        window[costsShown_].picture = "@n-13.2";
        addCloseButton();
    }

    void OpenFiles() override {
        for (int file : kFiles) dict::relate(file).Open();
        // These names appear in the filter texts, so they are bound before a filter is set and
        // stay bound until the view is gone.
        expr::bind("Loc:LactationNumber", lactation_);
        expr::bind("Loc:ClassCode", classCode_);
        expr::bind("Loc:AilmentCode", ailmentCode_);
        expr::bind("Loc:TreatmentCode", treatmentCode_);
        classlib::RelationManagerView& rows =
            openView({"V20:ANIMALNUMBER", "V20:LACTATIONNUMBER", "V20:VETERINARYDATE", "V20:AILMENTCODE",
                      "V20:TREATMENTCODE", "V20:QTY", "V20:COST", "V20:CLASSCODE", "V20:REMARKS"});
        joined_ = std::make_unique<classlib::ViewJoin>(rows);
        joined_->setPrimaryDeclaration(dict::access(dict::file::ZTV20).Declaration());
            // Each join looks up a code table by the code in the treatment row and adds one
            // column, its description. The order of the tuples fixes the positions of AilmentText,
            // TreatmentText and ClassText.
            for (auto [file, key, link, code, description] :
             {std::tuple{dict::file::ZTV10, "V10:AILMENTCODEKEY", Ailment, "V10:AILMENTCODE", "V10:AILMENTDESCRIPTION"},
              std::tuple{dict::file::ZTV11, "V11:TREATMENTCODEKEY", Treatment, "V11:TREATMENTCODE",
                         "V11:TREATMENTDESCRIPTION"},
              std::tuple{dict::file::ZTV15, "V15:CLASSCODEKEY", Class, "V15:CLASSCODE", "V15:DESCRIPTION"}})
            joined_->addJoin({.file = dict::access(file).File(),
                              .key = dict::findKey(key)->index,
                              .link = {{link, fieldIndex(code)}},
                              .fields = {fieldIndex(description)}});
        // The animal number is read from the buffer once, here; later filters only narrow the rows
        // within this range.
        joined_->setRange({std::to_string(dict::C10().ANIMALNUMBER)});
        browse_ = std::make_unique<classlib::BrowseList>(*this, list_, *joined_);
        classlib::BrowseList& b = *browse_;
        for (int field : {Lactation, Date, Ailment, AilmentText, Treatment, TreatmentText, Quantity, Cost, Class,
                          ClassText, Remarks})
            b.AddColumn({field, false});
        // One sort order for each tab, both alike, so changing tabs alters the filter and not the
        // sequence of rows.
        for (int tab = 0; tab < 2; ++tab) b.AddSortOrder({{Animal, false}, {Lactation, false}, {Date, false}});
        b.SetSheet(sheet_);
        // Hangs the total on the list's own reset, so the code that changes a filter need not call
        // totalCosts itself.
        b.ResetFromView = [this] { totalCosts(); };
        filters_ = {"", std::string("(") + kCalving + ")"};
        joined_->setFilterText(filters_[0]);
    }

    void CloseFiles() override {
        // The list holds a reference to the joined view, so it goes first. browse_ is inherited
        // and would otherwise outlive joined_, a member of this class.
        browse_.reset();
        joined_.reset();
        for (const char* name : {"Loc:LactationNumber", "Loc:ClassCode", "Loc:AilmentCode", "Loc:TreatmentCode"})
            expr::unbind(name);
        FileListWindow::CloseFiles();
        for (int file : kFiles) dict::relate(file).Close();
    }

    Level TakeEvent() override {
        // The base class handles the event first; the checks below then compare the tab and
        // calving number it leaves behind with those last shown.
        const Level level = AnimalHistoryWindow::TakeEvent();
        // Selections count from 1 and filters_ from 0: selection 2 becomes tab 1, while 0 and 1
        // both mean the lifetime tab.
        const int tab = window[sheet_].selection <= 1 ? 0 : 1;
        if (tab != shownTab_) {
            shownTab_ = tab;
            // The lifetime list always starts unfiltered; one calving keeps its last filter.
            if (tab == 0) filters_[0].clear();
            refilter();
        } else if (lactation_ != shownLactation_) {
            // The filter text is unchanged here, but it refers to lactation_, so the rows must be
            // read again to follow the new number.
            shownLactation_ = lactation_;
            refilter();
        }
        return level;
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == clear_) {
            // Clearing the calving tab removes only the code condition; the calving condition
            // stays.
            filters_[shownTab_] = shownTab_ == 0 ? "" : std::string("(") + kCalving + ")";
            refilter();
            return Level::Benign;
        }
        for (int kind : {ByClass, ByAilment, ByTreatment}) {
            if (field == lifetime_[kind]) {
                // The filter goes to the tab now shown and uses the code last picked for this
                // kind.
                filters_[shownTab_] = std::string("(") + kCodeFilter[kind] + ")";
                refilter();
                return Level::Benign;
            }
            if (field == calving_[kind]) {
                filters_[shownTab_] = std::string("(") + kCalving + " AND " + kCodeFilter[kind] + ")";
                refilter();
                return Level::Benign;
            }
            if (field == selected_[kind]) {
                // A completed pick is passed on as a press of the matching Lifetime button, so the
                // filter is built in one place. A cancelled pick leaves the list as it was.
                if (pick(kind)) window.post(classlib::Event::Accepted, lifetime_[kind]);
                return Level::Benign;
            }
        }
        return AnimalHistoryWindow::TakeAccepted();
    }

  private:
    static constexpr int kFiles[] = {dict::file::ZTC10, dict::file::ZTV10, dict::file::ZTV11, dict::file::ZTV15};

    void refilter() {
        joined_->setFilterText(filters_[shownTab_]);
        browse_->ResetFromStart();
    }

    // The code chosen in the kind's picker; false when cancelled.
    bool pick(int kind) {
        // Pickers take their request from this global, so the window's own request is saved and
        // put back before the answer is examined, on cancel as well.
        const int request = classlib::GlobalRequest();
        classlib::GlobalRequest() = classlib::SelectRecord;
        if (kind == ByClass) VeterinaryClasses();
        else if (kind == ByAilment) Ailments();
        else Treatments();
        classlib::GlobalRequest() = request;
        if (classlib::GlobalResponse() != classlib::RequestCompleted) return false;
        // The picker leaves its choice in the record buffer of its file; it is copied at once,
        // without trailing blanks, because later reads may replace the buffer.
        if (kind == ByClass) classCode_ = dict::V15().CLASSCODE.clipped();
        else if (kind == ByAilment) ailmentCode_ = dict::V10().AILMENTCODE.clipped();
        else treatmentCode_ = dict::V11().TREATMENTCODE.clipped();
        return true;
    }

    // The cost of every row the range and filter let through.
    void totalCosts() {
        window.setBusy(true);
        // Only the finished sum is rounded: 1.004 and 1.004 show as 2.01, where rounding each
        // first would give 2.00.
        costs_ = classlib::sumColumn(*joined_, Cost).rounded(2);
        window.display(costsShown_);
        window.setBusy(false);
    }

    int sheet_ = 0, clear_ = 0, costsShown_ = 0;
    std::array<int, 3> selected_{}, lifetime_{}, calving_{};
    std::uint16_t lactation_ = 0, shownLactation_ = 0;
    int shownTab_ = 0;
    // Shared by both tabs: a code picked on one also changes what the other's kept filter matches
    // when it is next applied.
    rt::FixedString<2> classCode_;
    rt::FixedString<3> ailmentCode_, treatmentCode_;
    rt::Decimal costs_;
    std::array<std::string, 2> filters_;
    std::unique_ptr<classlib::ViewJoin> joined_;
};

}  // namespace

// The ZTC10 buffer must already hold the animal: the constructor takes its lactation from there
// and OpenFiles its number.
void ViewOneVeterinary() {
    ViewOneVeterinaryWindow window;
    window.Run();
}

}  // namespace vlk02
