// AnimalVeterinary: the herd's animals on the left and the highlighted
// animal's treatments on the right, over its lifetime or one calving,
// narrowed to one veterinary class, ailment or treatment, with the total cost
// of what is listed. Treatments are entered and changed in
// EditAnimalVeterinary, one treatment for many animals in
// EditGroupVeterinary; a delete asks twice. The diary is reached through the
// registry.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/ViewJoin.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/expr/Bind.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/FixedString.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Text.h"
#include "shared/Confirmations.h"
#include "shared/FileListWindow.h"
#include "shared/Pickers.h"
#include "worktools/Vlk06.h"
#include "worktools/WorkTools.h"

namespace vlk06 {

namespace {

using classlib::ControlType;
using classlib::Level;
namespace Event = classlib::Event;
namespace Key = classlib::Key;
using shared::fieldIndex;

// The animal list's view fields and the orders of its tabs.
enum AnimalField { Code, Name, CodeText, CodeNumber, Group, History, Number, BreedingStatus };
// The order must match AnimalField, whose values are used as positions in this list for columns
// and sort orders: Name is 1, and entry 1 is C10:NAME.
const std::vector<std::string> kAnimalFields = {"C10:ANIMALCODE",       "C10:NAME",      "C10:ANIMALCODETEXT",
                                                "C10:ANIMALCODENUMBER", "C10:GROUPCODE", "C10:HISTORYANIMALCODE",
                                                "C10:ANIMALNUMBER",     "C10:BREEDINGSTATUS"};
enum AnimalOrder { ByHistory = 1, ByName, ByNumber, ByGroup };

// The treatment list's view: the treatment, then the three descriptions.
enum TreatmentField { Animal, Lactation, Date, Ailment, Treatment, Quantity, Cost, Class, Remarks, AilmentText,
                      TreatmentText, ClassText };
// These nine match the first nine values of TreatmentField, 0 to 8. The descriptions, 9 to 11,
// come from the joins that OpenFiles adds, so a field added here moves them and the enum must
// follow.
const std::vector<std::string> kTreatmentFields = {
    "V20:ANIMALNUMBER", "V20:LACTATIONNUMBER", "V20:VETERINARYDATE", "V20:AILMENTCODE", "V20:TREATMENTCODE",
    "V20:QTY",          "V20:COST",            "V20:CLASSCODE",      "V20:REMARKS"};

// The filter buttons: by class, ailment or treatment, over the lifetime or
// within the calving chosen in the spin box.
enum Kind { ByClass, ByAilment, ByTreatment };
// This array and the ones below are indexed by Kind and must keep its order. The constructor
// builds control names from these words, such as ?CLASSLIFETIME, ?CLASSLACTATION and ?SELECTCLASS.
constexpr const char* kKindEquate[] = {"CLASS", "AILMENT", "TREATMENT"};
constexpr const char* kKindText[] = {"Class", "Ailment", "Treatment"};
// The names under which the pickers are registered, used both to open a picker and to decide
// whether its button is enabled.
constexpr const char* kKindPicker[] = {"VeterinaryClasses", "Ailments", "Treatments"};
// The Loc: names are the ones OpenFiles binds to the window's members; a name changed here must be
// changed in the bind and unbind calls too.
constexpr const char* kLifetimeFilter[] = {"(V20:ClassCode = Loc:ClassCode)", "(V20:AilmentCode = Loc:AilmentCode)",
                                           "(V20:TreatmentCode = Loc:TreatmentCode)"};
constexpr const char* kCalvingFilter[] = {
    "(V20:LactationNumber = Loc:LactationNumber AND V20:ClassCode = Loc:ClassCode)",
    "(V20:LactationNumber = Loc:LactationNumber AND V20:AilmentCode = Loc:AilmentCode)",
    "(V20:LactationNumber = Loc:LactationNumber AND V20:TreatmentCode = Loc:TreatmentCode)"};
// The plain filter of the single-calving tab, used when no class, ailment or treatment narrows the
// list.
constexpr const char* kSingleCalving = "(V20:LactationNumber = Loc:LactationNumber)";

// Chooses the animal list's order and filter from the selected tab. It keeps references to the
// view and the window, so it must be destroyed before the view, as CloseFiles does.
class AnimalBrowse : public classlib::BrowseList {
  public:
    AnimalBrowse(classlib::WindowManager& owner, int list, classlib::RelationManagerView& view, int sheet)
        : BrowseList(owner, list, view), view_(view), window_(owner.window), sheet_(sheet) {}
    // The Code tab goes by number when the data set sorts so; only the Name
    // tab leaves departed animals out.
    int SetSort() override {
        // Tab numbers are used directly as AnimalOrder values and held within 1 to 4. With tab 1
        // selected and SORTBYNUMBER true, the order becomes 3, the code's text followed by its
        // number.
        int order = std::clamp(window_[sheet_].selection, 1, 4);
        if (order == ByHistory && shared::SORTBYNUMBER()) order = ByNumber;
        view_.setFilterText(order == ByName ? "(C10:BreedingStatus <> 9)" : "");
        return order;
    }

  private:
    classlib::RelationManagerView& view_;
    classlib::Window& window_;
    int sheet_;
};

// Two lists work as parent and child. Highlighting an animal runs the callback given to AddChild,
// which sets the calving number through followAnimal and hands the treatment list its animal
// number as range. Tabs, filter buttons and the spin box change filter_ or lactation_, and
// refilter reads the treatments again; each reset of that view then recomputes the total cost. The
// filter texts reach the chosen codes through names bound in OpenFiles, so those members, the
// views and the browses belong together from OpenFiles to CloseFiles.
class AnimalVeterinaryWindow : public classlib::WindowManager {
  public:
    AnimalVeterinaryWindow() : WindowManager("AnimalVeterinary", "Animal Veterinary") {
        StyleKind = 1;
        animalSheet_ = window.add(ControlType::Sheet, "?SHEET1");
        const int codeTab = window.add(ControlType::Tab, "?Tab:1", "&Code", animalSheet_);
        window.add(ControlType::Tab, "?Tab:2", "&Name", animalSheet_);
        // The hidden tab keeps the positions in step with AnimalOrder: without it BG would be tab
        // 3 and sort by number instead of by group.
        window.hide(window.add(ControlType::Tab, "?Tab:3", "Number - Hide", animalSheet_));
        window.add(ControlType::Tab, "?Tab:4", "BG", animalSheet_);
        code_ = window.add(ControlType::Entry, "?LOC:ANIMALCODE", {}, codeTab);
        window.setUse(code_, classlib::UseBinding::of(codeText_));
        window[code_].picture = "@s14";
        window[code_].upper = true;
        animalList_ = window.add(ControlType::List, "?LIST");
        window.setFormat(animalList_, "56L(2)|M~Code~@s14@100L(2)|M~Name~@s25@");

        window.add(ControlType::Prompt, "?LOC:LACTATIONNUMBER:Prompt", "Calving # .:");
        spin_ = window.add(ControlType::Spin, "?LOC:LACTATIONNUMBER");
        window.setUse(spin_, classlib::UseBinding::of(lactation_));
        window[spin_].picture = "@n2";
        // Nothing above 0 can be chosen until followAnimal sets the limit from the highlighted
        // animal.
        window[spin_].rangeHigh = 0;
        sheet_ = window.add(ControlType::Sheet, "?CURRENTTAB");
        window.add(ControlType::Tab, "?LifetimeTab", "&All Lifetime", sheet_);
        window.add(ControlType::Tab, "?CalvingTab", "All Sin&gle Calving #", sheet_);
        treatmentList_ = window.add(ControlType::List, "?LIST:2");
        window.setFormat(
            treatmentList_,
            "16R(2)|M~CN~L@n2@44R(2)|M~Date~L@d17@[20L(2)|M~Cde~@s3@100L(2)|M~Description~@s25@]|M~Ailment~"
            "[20L(2)|M~Cde~@s3@100L(2)|M~Description~@s25@]|M~Treatment~52R(2)|M~Qty~L@n13.3b@"
            "40R(2)|M~Cost~L@n10.2b@[16L(2)|M~Cd~@s2@100L(2)|M~Description~@s25@]|M~Classification~"
            "200L(2)|M~Remarks~@s50@");
        clear_ = window.add(ControlType::Button, "?CLEARFILTERS", "Clea&r");
        // Makes nine buttons, three kinds in each of three groups, and stores their numbers in the
        // array the row points to. The empty suffix marks the group whose names start with
        // ?SELECT.
        for (auto [group, caption, buttons, suffix] :
             {std::tuple{"?GROUPSELECTED", "&Selected", &selected_, ""},
              std::tuple{"?GROUPLIFETIME", "&Lifetime", &lifetime_, "LIFETIME"},
              std::tuple{"?GROUPLACTATION", "&Calving #", &calving_, "LACTATION"}}) {
            const int box = window.add(ControlType::Group, group, caption);
            for (int kind : {ByClass, ByAilment, ByTreatment}) {
                const std::string equate = *suffix ? std::string("?") + kKindEquate[kind] + suffix
                                                   : std::string("?SELECT") + kKindEquate[kind];
                (*buttons)[kind] = window.add(ControlType::Button, equate, kKindText[kind], box);
            }
        }
        window.add(ControlType::Prompt, "?LOC:COSTS:Prompt", "Total Cost .:");
        costsShown_ = window.add(ControlType::String, "?LOC:COSTS");
        window.setUse(costsShown_, classlib::UseBinding::of(costs_));
        window[costsShown_].picture = "@n-13.2";
        insert_ = window.add(ControlType::Button, "?INSERT", "Insert");
        edit_ = window.add(ControlType::Button, "?EDIT", "&Edit");
        delete_ = window.add(ControlType::Button, "?DELETE", "&Delete");
        group_ = window.add(ControlType::Button, "?GROUP", "&Group");
        diary_ = window.add(ControlType::Button, "?DIARYBUTTON", "Diary");
        SetCloseControl(window.add(ControlType::Button, "?CLOSE", "Close"));
        window.mapKey(animalList_, Key::ofChar('-'), insert_);
        window.mapKey(treatmentList_, Key::ofChar('-'), insert_);
        window.mapKey(treatmentList_, Key::ofChar('.'), delete_);
    }

    void OpenFiles() override {
        dict::relate(dict::file::ZTC10).Open();
        dict::relate(dict::file::ZTV20).Open();
        for (int file : {dict::file::ZTV10, dict::file::ZTV11, dict::file::ZTV15}) dict::access(file).UseFile();
        // The filter texts refer to these names, so they are bound before the views and browses
        // are made, and unbound in CloseFiles once those are gone.
        expr::bind("Loc:LactationNumber", lactation_);
        expr::bind("Loc:ClassCode", classCode_);
        expr::bind("Loc:AilmentCode", ailmentCode_);
        expr::bind("Loc:TreatmentCode", treatmentCode_);

        animals_ = fileView(dict::file::ZTC10, kAnimalFields);
        animalBrowse_ = std::make_unique<AnimalBrowse>(*this, animalList_, *animals_, animalSheet_);
        classlib::BrowseList& a = *animalBrowse_;
        a.AddColumn({Code, false});
        a.AddColumn({Name, false});
        // The sequence of these four calls gives the orders their numbers, which SetSort returns
        // as AnimalOrder: 1 history code, 2 name, 3 code text and number, 4 group and history
        // code.
        a.AddSortOrder({{History, false}});
        a.AddSortOrder({{Name, false}});
        a.AddSortOrder({{CodeText, false}, {CodeNumber, false}});
        a.AddSortOrder({{Group, false}, {History, false}}, classlib::LocatorKind::Step);
        a.SetSheet(animalSheet_);
        a.TabFromStart = true;
        a.SetLocatorEntry(code_);

        treatmentRows_ = fileView(dict::file::ZTV20, kTreatmentFields);
        treatments_ = std::make_unique<classlib::ViewJoin>(*treatmentRows_);
        treatments_->setPrimaryDeclaration(dict::access(dict::file::ZTV20).Declaration());
        // Each join looks up a treatment's code in its code file and adds one description field.
        // The rows must stay in this order, as AilmentText, TreatmentText and ClassText count on
        // it.
        for (auto [file, key, link, code, description] :
             {std::tuple{dict::file::ZTV10, "V10:AILMENTCODEKEY", Ailment, "V10:AILMENTCODE",
                         "V10:AILMENTDESCRIPTION"},
              std::tuple{dict::file::ZTV11, "V11:TREATMENTCODEKEY", Treatment, "V11:TREATMENTCODE",
                         "V11:TREATMENTDESCRIPTION"},
              std::tuple{dict::file::ZTV15, "V15:CLASSCODEKEY", Class, "V15:CLASSCODE", "V15:DESCRIPTION"}})
            treatments_->addJoin({.file = dict::access(file).File(),
                                  .key = dict::findKey(key)->index,
                                  .link = {{link, fieldIndex(code)}},
                                  .fields = {fieldIndex(description)}});
        treatmentBrowse_ = std::make_unique<classlib::BrowseList>(*this, treatmentList_, *treatments_);
        classlib::BrowseList& t = *treatmentBrowse_;
        for (int field : {Lactation, Date, Ailment, AilmentText, Treatment, TreatmentText, Quantity, Cost, Class,
                          ClassText, Remarks})
            t.AddColumn({field, false});
        // The animal number comes first because it is the one range value the parent list
        // supplies; within an animal the treatments run by calving and then date.
        t.AddSortOrder({{Animal, false}, {Lactation, false}, {Date, false}});
        // Only delete is handed to the browse. Insert and edit are handled in TakeAccepted, which
        // opens the form through runForm.
        t.SetButtons(0, 0, delete_);
        t.Deleting = classlib::DeleteMode::Confirmed;
        t.ConfirmDelete = [] { return shared::FCDELETE() == 1; };
        t.ResetFromView = [this] { totalCosts(); };
        // followAnimal runs before the range value is returned, so that a calving filter already
        // has the new animal's calving number when its treatments are read.
        a.AddChild(t, [this] {
            followAnimal();
            return std::vector<std::string>{std::to_string(dict::C10().ANIMALNUMBER)};
        });
    }

    void CloseFiles() override {
        // Taken down from user to used: each browse goes before the view it reads, and the join
        // before the rows it was built on.
        treatmentBrowse_.reset();
        treatments_.reset();
        treatmentRows_.reset();
        animalBrowse_.reset();
        animals_.reset();
        for (const char* name : {"Loc:LactationNumber", "Loc:ClassCode", "Loc:AilmentCode", "Loc:TreatmentCode"})
            expr::unbind(name);
        dict::relate(dict::file::ZTV20).Close();
        dict::relate(dict::file::ZTC10).Close();
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        if (!Opened) return level;
        enableButtons();
        return level;
    }

    Level TakeEvent() override {
        const classlib::Window& w = window;
        if (w.field() == code_ && w.event() == Event::Selected) window.touch(code_);
        const Level level = WindowManager::TakeEvent();
        // Once the window is no longer open, the lists may be gone, and the code below,
        // enableButtons above all, uses them without a check.
        if (!Opened) return level;
        if (w.event() == Event::NewSelection && w.field() == animalSheet_) window.select(animalList_);
        // Changing the tab also drops a class, ailment or treatment filter: tab 1 leaves no
        // filter, tab 2 only the calving condition.
        if (w.event() == Event::NewSelection && w.field() == sheet_) {
            // Choosing the lifetime tab clears its filter.
            filter_ = window[sheet_].selection <= 1 ? "" : kSingleCalving;
            refilter();
        }
        if (w.field() == spin_ && (w.event() == Event::Accepted || w.event() == Event::NewSelection))
            window.update(spin_);
        // Reads the list again only when the calving really changed. With 4 shown and the spin box
        // set to 3, the values differ once, the list is read, and both are 3 for the next event.
        if (lactation_ != shownLactation_) {
            shownLactation_ = lactation_;
            refilter();
        }
        enableButtons();
        return level;
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == code_) return locateAnimal();
        // Goes back to the plain filter of the current tab, so on the single-calving tab the
        // calving condition stays.
        if (field == clear_) {
            filter_ = window[sheet_].selection <= 1 ? "" : kSingleCalving;
            refilter();
            return Level::Benign;
        }
        // The Lifetime and Calving buttons filter on the code last picked for their kind without
        // asking again. A Selected button opens the picker first.
        for (int kind : {ByClass, ByAilment, ByTreatment}) {
            if (field == lifetime_[kind] || field == calving_[kind]) {
                filter_ = field == lifetime_[kind] ? kLifetimeFilter[kind] : kCalvingFilter[kind];
                refilter();
                return Level::Benign;
            }
            if (field == selected_[kind]) {
                // The choice is applied by posting to the matching Lifetime button, so a fresh
                // pick starts over the whole lifetime and the filter is set in one place.
                if (pick(kind)) window.post(Event::Accepted, lifetime_[kind]);
                return Level::Benign;
            }
        }
        if (field == insert_ || field == edit_) return runForm(field == insert_ ? classlib::InsertRecord
                                                                                 : classlib::ChangeRecord);
        if (field == group_) {
            classlib::GlobalRequest() = 0;
            EditGroupVeterinary();
            refresh();
            return Level::Benign;
        }
        if (field == diary_) {
            classlib::callProcedure("DIARY");
            return Level::Benign;
        }
        return WindowManager::TakeAccepted();
    }

  private:
    // A new animal highlighted: its current calving is the one shown, and
    // the spin box goes no further.
    void followAnimal() {
        const std::uint32_t animal = dict::C10().ANIMALNUMBER;
        // The callback can run again for the same animal when the lists are refreshed; returning
        // here keeps the calving the user chose in the spin box.
        if (animal == lastAnimal_) return;
        lastAnimal_ = animal;
        // Both are set together so that TakeEvent sees no change and does not read the list a
        // second time.
        lactation_ = shownLactation_ = dict::C10().LACTATIONNUMBER;
        window[spin_].rangeHigh = dict::C10().LACTATIONNUMBER;
        window.display(spin_);
    }

    // Needs an exact code. An empty or unknown one leaves the animal list where it is; a match
    // moves it to the record just fetched.
    Level locateAnimal() {
        window.update(code_);
        if (rt::clip(codeText_).empty()) return Level::Benign;
        dict::Access::ZTC10().ClearBuffer();
        dict::C10().ANIMALCODE = rt::clip(codeText_);
        if (!fetchBy(dict::Access::ZTC10(), "C10:ANIMALCODEKEY")) return Level::Benign;
        animalBrowse_->ResetFromBuffer();
        window.display();
        window.select(animalList_);
        return Level::Notify;
    }

    void refilter() {
        treatments_->setFilterText(filter_);
        // Starts at the top, because the row highlighted before may not pass the new filter.
        treatmentBrowse_->ResetFromStart();
    }

    // The form on the highlighted animal (and, to change or to copy from, the
    // highlighted treatment); the lists are read again afterwards.
    Level runForm(int request) {
        // Every request needs a highlighted animal, and a change also needs a treatment; otherwise
        // the form is not opened.
        if (animalBrowse_->Page().empty()) return Level::Benign;
        if (request == classlib::ChangeRecord && treatmentBrowse_->Page().empty()) return Level::Benign;
        const int saved = classlib::GlobalRequest();
        classlib::GlobalRequest() = request;
        EditAnimalVeterinary();
        classlib::GlobalRequest() = saved;
        refresh();
        return Level::Benign;
    }

    // Positions the list from the record in the buffer, unlike refilter, which goes back to the
    // start.
    void refresh() {
        treatmentBrowse_->ResetFromBuffer();
        window.display();
    }

    // The code chosen in the kind's picker; false when cancelled.
    bool pick(int kind) {
        // A cancelled pick leaves the earlier code in force. A completed one is read from the
        // picked file's buffer and replaces only the code of its own kind.
        if (!pickRegistered(kKindPicker[kind])) return false;
        if (kind == ByClass) classCode_ = dict::V15().CLASSCODE.clipped();
        else if (kind == ByAilment) ailmentCode_ = dict::V10().AILMENTCODE.clipped();
        else treatmentCode_ = dict::V11().TREATMENTCODE.clipped();
        return true;
    }

    // The cost of every treatment the range and filter let through.
    void totalCosts() {
        window.setBusy(true);
        costs_ = classlib::sumColumn(*treatments_, Cost).rounded(2);
        window.display(costsShown_);
        window.setBusy(false);
    }

    // Runs after every event, since any of them can empty or fill a list. Insert needs an animal,
    // edit and delete need a treatment, and the diary and the pickers need their procedures
    // registered.
    void enableButtons() {
        const bool animals = !animalBrowse_->Page().empty();
        const bool treatments = !treatmentBrowse_->Page().empty();
        window.disable(insert_, !animals);
        window.disable(edit_, !treatments);
        window.disable(delete_, !treatments);
        window.disable(diary_, !classlib::isRegistered("DIARY"));
        for (int kind : {ByClass, ByAilment, ByTreatment})
            window.disable(selected_[kind], !classlib::isRegistered(kKindPicker[kind]));
    }

    int animalSheet_ = 0, code_ = 0, animalList_ = 0, spin_ = 0, sheet_ = 0, treatmentList_ = 0, clear_ = 0;
    int costsShown_ = 0, insert_ = 0, edit_ = 0, delete_ = 0, group_ = 0, diary_ = 0;
    // Button numbers, indexed by Kind.
    std::array<int, 3> selected_{}, lifetime_{}, calving_{};
    std::string codeText_, filter_;
    // lactation_ is the spin box's value and the one the calving filters use; shownLactation_ is
    // the value the treatment list was last brought in line with.
    std::uint16_t lactation_ = 0, shownLactation_ = 0;
    // Starts at a value meant to differ from the first animal's number, so that followAnimal does
    // its work for the first one highlighted, even for number 0.
    std::uint32_t lastAnimal_ = 0xFFFFFFFF;
    rt::FixedString<2> classCode_;
    rt::FixedString<3> ailmentCode_, treatmentCode_;
    rt::Decimal costs_;
    // Members are destroyed in reverse order, so with the views declared first each browse still
    // goes before the view it refers to.
    std::unique_ptr<classlib::RelationManagerView> animals_, treatmentRows_;
    std::unique_ptr<AnimalBrowse> animalBrowse_;
    std::unique_ptr<classlib::ViewJoin> treatments_;
    std::unique_ptr<classlib::BrowseList> treatmentBrowse_;
};

}  // namespace

void AnimalVeterinary() {
    AnimalVeterinaryWindow window;
    window.Run();
}

}  // namespace vlk06
