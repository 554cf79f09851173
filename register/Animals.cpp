// Animals: the herd's central list. Twelve orders chosen by tabs, each with its
// own range and its own filter, the sire, groups, breed and herd joined to
// every row, four head counts over everything the order lists, the code
// search, the open/in-calf/clear selections and the class and sex menus.
// Animals are never deleted from here.
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "codetables/Vlk02.h"
#include "dictionary/AnimalRules.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "lookups/Vlks1.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/ViewFile.h"
#include "platform/classlib/ViewJoin.h"
#include "platform/classlib/WindowHost.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/Text.h"
#include "platform/storage/FieldCondition.h"
#include "platform/storage/KeyedFile.h"
#include "register/AnimalList.h"
#include "register/RecordAccess.h"
#include "register/Vlk04.h"
#include "shared/Confirmations.h"
#include "shared/FileListWindow.h"
#include "shared/Globals.h"
#include "shared/HerdCalculations.h"
#include "shared/Pickers.h"

namespace vlk04 {

HeadCounts countHeads(const HeadCountAnimal& animal, long today, HeadCounts counts) {
    if (animal.status >= 9) return counts;
    if (animal.sex == 1) {
        if (animal.lactation > 0)
            ++counts.cows;
        else
            ++counts.heifers;
    } else if (animal.sex == 2) {
        if (today - animal.birth >= 365)
            ++counts.sires;
        else
            ++counts.bullCalves;
    }
    return counts;
}

int popupChoice(const char* menu, int item) {
    static constexpr int females[] = {1, 4, 1000, 1001, -1, 100, 101};
    static constexpr int males[] = {2, 5, 3, 1010, 1011, -2};
    if (std::string_view(menu) == "Females") return item >= 1 && item <= 7 ? females[item - 1] : 0;
    return item >= 1 && item <= 6 ? males[item - 1] : 0;
}

std::string femalesMenu(int language) {
    return language == 2
               ? "&Koeie|-|&Verse|-|&Histories verse|-|Hi&storiese koeie|-|&Alle Vroulik|-|&Ontvanger "
                 "diere|-|&Nie kudde diere"
               : "&Breeding cows|-|&Heifers|-|&Historical heifers|-|Hi&storical cows|-|A&ll "
                 "Females|-|&Recipient Animals|-|&Non herd animals";
}

std::string malesMenu(int language) {
    return language == 2
               ? "&Teelbulle|-|&Bulkalwers|-|&Osse|-|&Histories bulkalwers|-|Hi&storiese teelbulle|-|A&lle "
                 "bulle"
               : "&Breeding bulls|-|Bull &calves|-|&Oxen|-|&Historical bull calves|-|Hi&storical Breeding "
                 "bulls|-|A&ll bulls";
}

std::string performanceMenu(int language) {
    return language == 2
               ? "Prestas&ie|Inter&gis Teelwaardes|&BreedPlan Groep Teelwaardes|Bree&dPlan Interim "
                 "Teelwaardes"
               : "&Performance|Inter&gis Breedvalues|&BreedPlan Group Breedvalues|Bree&dPlan Interim "
                 "Breedvalues";
}

std::string otherMenu(int language, bool female) {
    if (female)
        return language == 2 ? "Kal&wings|Sikl&usse|-|&Veeartseny|-|&Nageslag|-|&Fotos|-|Al&gemeen"
                             : "&Calvings|C&ycles|-|&Veterinary|-|&Progeny|-|&Photos|-|Ge&neral";
    return language == 2 ? "&Veeartseny|-|&Fotos|-|Al&gemeen" : "&Veterinary|-|&Photos|-|Ge&neral";
}

std::string disableItems(const std::string& menu, const std::vector<bool>& enabled) {
    std::string out;
    std::size_t item = 0, start = 0;
    while (start <= menu.size()) {
        const std::size_t end = std::min(menu.find('|', start), menu.size());
        const std::string text = menu.substr(start, end - start);
        if (!out.empty() || start > 0) out += '|';
        if (text != "-") {
            const bool on = item < enabled.size() ? enabled[item] : true;
            ++item;
            if (!on && (text.empty() || text[0] != '~')) out += '~';
        }
        out += text;
        start = end + 1;
    }
    return out;
}

namespace {

using classlib::ControlType;
using classlib::Level;
namespace Event = classlib::Event;

// The view's fields: the animal's own first, then what the joins append.
const std::vector<std::string> kFields = {
    "C10:ANIMALCODE",         "C10:NAME",           "C10:DAMCODE",          "C10:ISNOTES",
    "C10:HERDCODE",           "C10:BREEDCODE",      "C10:DATEOFBIRTH",      "C10:SEX",
    "C10:FATALMARK",          "C10:BREEDINGSTATUS", "C10:REJECTIONCODE",    "C10:MRIDNUMBER",
    "C10:REGISTRATIONNUMBER", "C10:ANIMALCODETEXT", "C10:ANIMALNUMBER",     "C10:SIRENUMBER",
    "C10:GROUPCODE",          "C10:BREEDINGGROUP",  "C10:ANIMALCODENUMBER", "C10:HISTORYANIMALCODE",
    "C10:ANIMALCLASS",        "C10:BOLUSNUMBER",
};
enum Field {
    Code,
    Name,
    Dam,
    Notes,
    Herd,
    Breed,
    Born,
    Sex,
    Fatal,
    Status,
    Rejection,
    Mrid,
    Registration,
    CodeText,
    Number,
    Sire,
    Group,
    BreedingGroup,
    CodeNumber,
    History,
    Class,
    Bolus,
    // appended by the joins
    SireCode,
    SireNumber,
    JoinedBreedingGroup,
    JoinedGroup,
    JoinedBreed,
    JoinedHerd,
};

constexpr int kTabs = 12;
constexpr int kByNumber = 13;  // tab 1's order while lists go by number

// The filters an order can have: none, the standard one (a history code),
// open cows, cows in calf.
enum class Filter { None, Standard, Open, InCalf };
const char* filterText(Filter filter) {
    switch (filter) {
        case Filter::Standard:
            return "(C10:HistoryAnimalCode)";
        case Filter::Open:
            return "(C10:BreedingStatus = 0 AND C10:Sex = 1)";
        case Filter::InCalf:
            return "(C10:BreedingStatus = 1 AND C10:Sex = 1)";
        default:
            return "";
    }
}

// A per-animal window of the Performance and Other menus: a procedure of
// this library or VLK02 called directly, or one of a library that may not be
// there, found through the registry (the breeding-value forms take the one
// byte 2).
struct AnimalWindow {
    const char* name;
    void (*direct)() = nullptr;
    bool byte = false;

    bool available() const {
        if (direct) return true;
        return byte ? classlib::findProcedure<void(std::uint8_t)>(name) != nullptr
                    : classlib::findProcedure(name) != nullptr;
    }
    void run() const {
        if (direct)
            direct();
        else if (byte)
            classlib::callProcedure<void(std::uint8_t)>(name, std::uint8_t{2});
        else
            classlib::callProcedure(name);
    }
};
const AnimalWindow kPerformance[] = {
    {"AnimalPerformance"},
    {"EditBlup", nullptr, true},
    {"EditBreedplanGroup", nullptr, true},
    {"EditBreedplanInterim", nullptr, true},
};
const AnimalWindow kOtherFemale[] = {
    {"ViewOneCalvings"},   {"ViewOneCycles", vlk02::ViewOneCycles},
    {"ViewOneVeterinary"}, {"ViewOneProgeny"},
    {"AnimalPhotos"},      {"ViewOneGeneral"},
};
const AnimalWindow kOtherAnimal[] = {{"ViewOneVeterinary"}, {"AnimalPhotos"}, {"ViewOneGeneral"}};

// The icons of the list's icon table, by number.
enum Icon { NoIcon, InCalfIcon, DepartedIcon, OpenIcon, TickIcon };
// List columns that carry an icon or are computed.
constexpr int kNotesColumn = 5, kFatalColumn = 10, kStatusColumn = 11, kAgeColumn = 17;

// Per order: the fields (view fields), whether its key leaves out records
// whose key fields are all blank or zero, and the filter it opens with.
struct Order {
    std::vector<int> fields;
    bool optional;
    bool standard;
    const char* key;  // the animal file's key that gives the order
};
const Order kOrders[] = {
    {{History}, true, false, "KEYHISTORYANIMALCODE"},              // 1 All
    {{Name}, false, true, "NAMEKEY"},                              // 2 Name
    {{Sire, History}, true, true, "SIRENUMBERKEY"},                // 3 Sire
    {{Herd, History}, true, true, "HERDCODEKEY"},                  // 4 Herd
    {{Breed, History}, true, true, "BREEDCODEKEY"},                // 5 Breed
    {{Group, History}, true, true, "GROUPCODEKEY"},                // 6 Birth group
    {{BreedingGroup, History}, false, true, "BREEDINGGROUPKEY"},   // 7 Breeding group
    {{Registration}, true, false, "REGISTRATIONNUMBERKEY"},        // 8 Registration#
    {{Bolus}, true, false, "BOLUSNUMBERKEY"},                      // 9 Electronic#
    {{Class, Code}, true, false, "KEYANIMALCLASSANIMALCODE"},      // 10 Class
    {{Sex, Code}, true, false, "SEXKEY"},                          // 11 Sex
    {{CodeText, CodeNumber}, true, false, "KEYANIMALCODENUMBER"},  // 12 NoHd
    {{CodeText, CodeNumber}, true, false, "KEYANIMALCODENUMBER"},  // tab 1 by number
};

// The filter an order reads with: a key that leaves out the animals whose
// key fields are all blank or 0 says so, beside the order's own filter.
std::string orderFilter(int order, Filter filter) {
    const Order& o = kOrders[order - 1];
    const std::string own = filterText(filter);
    if (!o.optional) return own;
    std::string keyed;
    for (int field : o.fields) keyed += (keyed.empty() ? "(" : " OR ") + kFields[static_cast<std::size_t>(field)];
    keyed += ")";
    return own.empty() ? keyed : keyed + " AND " + own;
}

// A sex or a class takes a large share of the herd, where reading its
// animals through the key's index costs a look-up each: the head counts of
// such a range read the whole file once, the range tested as a condition
// (with the key's own rule: a record whose sex or class is 0 and code blank
// is left out).
storage::FieldCondition wholeFileCondition(storage::FieldCondition counted, const std::string& field,
                                           std::int64_t value) {
    using storage::FieldCondition;
    FieldCondition all;
    all.kind = FieldCondition::Kind::And;
    all.operands.push_back(std::move(counted));
    FieldCondition inRange;
    inRange.field = shared::fieldIndex(field);
    inRange.number = value;
    all.operands.push_back(inRange);
    FieldCondition keyed;
    keyed.kind = FieldCondition::Kind::Or;
    FieldCondition set = inRange;
    set.op = FieldCondition::Op::NotEqual;
    set.number = 0;
    keyed.operands.push_back(set);
    FieldCondition coded;
    coded.field = shared::fieldIndex("C10:ANIMALCODE");
    coded.op = FieldCondition::Op::NotEqual;
    coded.isText = true;
    keyed.operands.push_back(coded);
    all.operands.push_back(std::move(keyed));
    return all;
}

// What the head counts pass over: the order's filter, as SQLite tests it,
// and no departed animal (status 9 or more).
storage::FieldCondition countedCondition(Filter filter) {
    using storage::FieldCondition;
    auto compare = [](const char* field, FieldCondition::Op op, std::int64_t number) {
        FieldCondition c;
        c.field = shared::fieldIndex(field);
        c.op = op;
        c.number = number;
        return c;
    };
    FieldCondition all;
    all.kind = FieldCondition::Kind::And;
    all.operands.push_back(compare("C10:BREEDINGSTATUS", FieldCondition::Op::Less, 9));
    switch (filter) {
        case Filter::Standard: {
            FieldCondition history = compare("C10:HISTORYANIMALCODE", FieldCondition::Op::NotEqual, 0);
            history.isText = true;
            all.operands.push_back(history);
            break;
        }
        case Filter::Open:
        case Filter::InCalf:
            all.operands.push_back(
                compare("C10:BREEDINGSTATUS", FieldCondition::Op::Equal, filter == Filter::Open ? 0 : 1));
            all.operands.push_back(compare("C10:SEX", FieldCondition::Op::Equal, 1));
            break;
        case Filter::None:
            return all.operands.front();
    }
    return all;
}

class AnimalsWindow;

// Takes its order, range and filter from the selected tab.
class AnimalBrowse : public classlib::BrowseList {
  public:
    AnimalBrowse(AnimalsWindow& owner, int list, classlib::ViewJoin& view);
    int SetSort() override;

  private:
    AnimalsWindow& owner_;
};

// The Delete key of the list removes nothing.
class NoDeleteKey : public classlib::WindowComponent {
  public:
    explicit NoDeleteKey(int list) : list_(list) {}
    Level TakeEvent(classlib::WindowManager& wm) override {
        classlib::Window& w = wm.window;
        if (w.field() == list_ && w.event() == Event::AlertKey && w.keyCode() == classlib::Key::Delete)
            return Level::Notify;
        return Level::Benign;
    }

  private:
    int list_;
};

class AnimalsWindow : public shared::FileListWindow {
  public:
    AnimalsWindow() : FileListWindow("Animals", "Animals Main File", dict::file::ZTC10), noDelete_(0) {
        StyleKind = 1;
        UseFontAdapter = true;
        sheet_ = window.add(ControlType::Sheet, "?CurrentTab");
        static const char* const tabs[kTabs] = {
            "&All",           "&Name",        "Si&re",  "&Herd", "&Breed", "Birth &Group", "Breeding Gr&oup",
            "&Registration#", "Ele&ctronic#", "&Class", "Se&x",  "NoHd"};
        for (int i = 0; i < kTabs; ++i)
            window.add(ControlType::Tab, "?Tab:" + std::to_string(i + 1), tabs[i], sheet_);
        SheetControl = sheet_;
        window.add(ControlType::Prompt, "?LOC:AnimalCode:Prompt", "Animal &Code .:", 0);
        search_ = window.add(ControlType::Entry, "?LOC:AnimalCode");
        window[search_].picture = "@s14";
        window[search_].upper = true;
        list_ = window.add(ControlType::List, "?Browse:1");
        window.setFormat(list_,
                         "56L(2)|M~Code~@s14@100L(2)|M~Name~@s25@56L(2)|M~Sire~@s14@56L(2)|M~Dam~@s14@"
                         "12CI|M~Nt~@s1@12C|M~Hrd~@s2@16C|M~Brd~@s3@40R(2)|M~Birth Date~C(0)@d17@"
                         "12C|M~Sx~@n1@16CI|M~Ft~@n3@12CI|M~Bs~@n2@16C|M~BG~@s3@20C|M~BrG~@s4@"
                         "24L(2)|M~Insp~@s5@52L(2)|M~Registration~@s12@64L(2)|M~Int Id Nr~@s15@"
                         "20R(2)|M~Age~@s5b@");
        window[list_].iconTable = {"~Cic.Ico", "~Hist.Ico", "~NotCic.Ico", "~SmallTik.Ico"};
        static const char* const counts[4] = {"Cows .:", "Heifers .:", "Sires .:", "Bull Calves .:"};
        static const char* const countNames[4] = {"Cows", "Heifers", "Sires", "BullCalves"};
        for (int i = 0; i < 4; ++i) {
            window.add(ControlType::Prompt, std::string("?LOC:") + countNames[i] + ":Prompt", counts[i]);
            counts_[i] = window.add(ControlType::String, std::string("?LOC:") + countNames[i]);
            window[counts_[i]].picture = "@n13";
        }
        open_ = window.add(ControlType::Button, "?Open", "O&pen");
        cic_ = window.add(ControlType::Button, "?Cic", "&Cic");
        clear_ = window.add(ControlType::Button, "?Clear", "Clea&r");
        females_ = window.add(ControlType::Button, "?Females", "&Females");
        males_ = window.add(ControlType::Button, "?Males", "&Males");
        select_ = window.add(ControlType::Button, "?Select", "&Select");
        insert_ = window.add(ControlType::Button, "?Insert", "&Insert");
        change_ = window.add(ControlType::Button, "?Change", "&Edit");
        delete_ = window.add(ControlType::Button, "?Delete", "&Delete");
        // The range pickers of tabs 3 to 7 and the family tree of tab 1.
        generations_ = window.add(ControlType::Button, "?Generations", "Generations", window.find("?Tab:1"));
        selectSire_ = window.add(ControlType::Button, "?SelectSire", "Select a Sire", window.find("?Tab:3"));
        selectHerd_ = window.add(ControlType::Button, "?SelectHerd", "Select a Herd", window.find("?Tab:4"));
        selectBreed_ =
            window.add(ControlType::Button, "?SelectBreed", "Select a Breed", window.find("?Tab:5"));
        selectGroup_ = window.add(ControlType::Button, "?SelectBirthGroup", "Select a Birth Group",
                                  window.find("?Tab:6"));
        selectBreedingGroup_ = window.add(ControlType::Button, "?SelectBreedingGroup",
                                          "&Select a Breeding Group", window.find("?Tab:7"));
        quick_ = window.add(ControlType::Button, "?Quick", "&Quick");
        performance_ = window.add(ControlType::Button, "?Performance", "&Performance");
        other_ = window.add(ControlType::Button, "?Other", "&Other");
        print_ = window.add(ControlType::Button, "?Print", "Print");
        notes_ = window.add(ControlType::Button, "?Notes", "Notes");
        traits_ = window.add(ControlType::Button, "?Traits", "&Traits");
        graph_ = window.add(ControlType::Button, "?HerdGraph", "Herd Graph");
        const int close = window.add(ControlType::Button, "?Close", "Close");
        window[close].icon = "Close.ico";
        SetCloseControl(close);
        AddUpdateProcedure(EditAnimals);
        noDelete_ = NoDeleteKey(list_);
        AddItem(noDelete_);
        for (int tab = 1; tab <= kByNumber; ++tab)
            filters_[tab] = kOrders[tab - 1].standard ? Filter::Standard : Filter::None;
    }

    void OpenFiles() override {
        classlib::RelationManagerView& view = openView(kFields);
        for (int file : {dict::file::ZTC10S, dict::file::ZTG11, dict::file::ZTG10, dict::file::ZTB10,
                         dict::file::ZTH10, dict::file::ZTS01, dict::file::ZTW50})
            dict::relate(file).Open();
        join_ = std::make_unique<classlib::ViewJoin>(view);
        join_->setPrimaryDeclaration(dict::access(dict::file::ZTC10).Declaration());
        addJoin(*join_, dict::file::ZTC10S, "ANIMALNUMBERKEY", Sire, {"C10S:ANIMALCODE", "C10S:ANIMALNUMBER"});
        addJoin(*join_, dict::file::ZTG11, "BREEDINGGROUPKEY", BreedingGroup, {"G11:BREEDINGGROUP"});
        addJoin(*join_, dict::file::ZTG10, "GROUPCODEKEY", Group, {"G10:GROUPCODE"});
        addJoin(*join_, dict::file::ZTB10, "BREEDCODEKEY", Breed, {"B10:BREEDCODE"});
        addJoin(*join_, dict::file::ZTH10, "HERDCODEKEY", Herd, {"H10:HERDCODE"});

        browse_ = std::make_unique<AnimalBrowse>(*this, list_, *join_);
        classlib::BrowseList& b = *browse_;
        for (int field : {Code, Name, SireCode, Dam, Notes, Herd, Breed, Born, Sex, Fatal, Status,
                          JoinedGroup, JoinedBreedingGroup, Rejection, Mrid, Registration})
            b.AddColumn({field, false});
        b.AddColumn({classlib::BrowseColumn::kComputed, false});
        b.ShowRow = [this](const classlib::ViewRow& row, classlib::ListRow& shown) { showRow(row, shown); };
        for (const Order& order : kOrders) {
            classlib::SortOrder sort;
            for (int field : order.fields) sort.push_back({field, false});
            b.AddSortOrder(sort, classlib::LocatorKind::Incremental);
        }
        b.SetSheet(sheet_);
        b.UpdateProcedure = 1;
        b.SetButtons(insert_, change_, 0, select_);
        b.TabFromStart = true;
        // The order's range goes to the view once the list has set its order.
        // The head counts follow every reset, once the page is shown: the
        // list is usable at once, however many animals it counts.
        b.ResetFromView = [this] {
            applyOrder(currentOrder(), true);
            countsStale_ = true;
            if (Opened) window.setTimer(1);
        };
    }

    void CloseFiles() override {
        for (int file : {dict::file::ZTW50, dict::file::ZTS01, dict::file::ZTH10, dict::file::ZTB10,
                         dict::file::ZTG10, dict::file::ZTG11, dict::file::ZTC10S})
            dict::relate(file).Close();
        FileListWindow::CloseFiles();
    }

    Level Init() override {
        const Level level = FileListWindow::Init();
        if (!Opened) return level;
        window.disable(delete_);
        window.setTimer(1);
        updateButtons();
        return level;
    }

    Level TakeEvent() override {
        const classlib::Window& w = window;
        // The Sire and Birth Group tabs open on the highlighted animal's sire and group.
        if (w.event() == Event::NewSelection && w.field() == sheet_) {
            sireRange_ = dict::C10().SIRENUMBER;
            groupRange_ = dict::C10().GROUPCODE.clipped();
        }
        const Level level = FileListWindow::TakeEvent();
        if (w.event() == Event::NewSelection && (w.field() == sheet_ || w.field() == list_))
            window.select(list_);
        if (w.event() == Event::Timer) {
            window.setTimer(0);
            if (countsStale_) recount();
        }
        updateButtons();
        return level;
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == search_) return search();
        if (field == notes_) return perAnimal([] { AnimalNotes(); });
        if (field == traits_) return perAnimal([] { classlib::callProcedure("AnimalTraits"); });
        if (field == graph_) return perAnimal([] { classlib::callProcedure("AnimalGraphs"); });
        if (field == generations_) return perAnimal([] { classlib::callProcedure("ViewFamilyTree"); });
        if (field == performance_ || field == other_) return animalMenu(field == performance_);
        if (field == selectSire_ || field == selectHerd_ || field == selectBreed_ || field == selectGroup_ ||
            field == selectBreedingGroup_)
            return selectRange(field);
        if (field == quick_) return quickIntake();
        if (field == print_) return printCard();
        if (field == open_ || field == cic_ || field == clear_) {
            const int tab = currentOrder();
            filters_[tab] = field == open_ ? Filter::Open : field == cic_ ? Filter::InCalf : Filter::Standard;
            if (field == clear_) window.setSelection(sheet_, 1);
            reread();
            return Level::Benign;
        }
        if (field == females_ || field == males_) {
            const int language = shared::GLO().LANGUAGENO;
            const bool female = field == females_;
            const int item =
                classlib::popupMenu(window, female ? femalesMenu(language) : malesMenu(language));
            const int choice = popupChoice(female ? "Females" : "Males", item);
            if (choice > 0) {
                animalClass_ = choice;
                window.setSelection(sheet_, 10);
            } else if (choice < 0) {
                sexRange_ = -choice;
                window.setSelection(sheet_, 11);
            } else {
                return Level::Benign;
            }
            reread();
            return Level::Benign;
        }
        return FileListWindow::TakeAccepted();
    }

    // The order of the selected tab (tab 1 by number while lists go by number).
    int currentOrder() const {
        const int tab = std::clamp(window[sheet_].selection, 1, kTabs);
        return tab == 1 && shared::SORTBYNUMBER() ? kByNumber : tab;
    }

    // Sets the view's filter for `order`, and its range once the view has
    // the order (a range set before would hold the old order's fields in
    // front); they change only when they differ.
    void applyOrder(int order, bool withRange) {
        std::vector<std::string> range;
        switch (order) {
            case 3:
                range = {std::to_string(sireRange_)};
                break;
            case 4:
                range = {herdRange_};
                break;
            case 5:
                range = {breedRange_};
                break;
            case 6:
                range = {groupRange_};
                break;
            case 7:
                range = {breedingGroupRange_};
                break;
            case 10:
                range = {std::to_string(animalClass_)};
                break;
            case 11:
                range = {std::to_string(sexRange_)};
                break;
            default:
                break;
        }
        if (!withRange) range.clear();
        if (range != appliedRange_) {
            join_->setRange(range);
            appliedRange_ = range;
        }
        // The filter names the animal's own fields only: the animal file tests
        // it as it reads (SQLite first), so the joins are made only for the
        // animals that pass.
        if (const std::string filter = orderFilter(order, filters_[order]); filter != appliedFilter_) {
            appliedFilter_ = filter;
            view_->setFilterText(appliedFilter_);
        }
        appliedOrder_ = order;
    }

    // Range values the list actions set (the range pickers of the tabs).
    void setHerdRange(std::string herd) { herdRange_ = std::move(herd); }
    void setBreedRange(std::string breed) { breedRange_ = std::move(breed); }

  private:
    // The row display: the age, and the icons of the notes, fatal-mark and
    // status columns.
    void showRow(const classlib::ViewRow& row, classlib::ListRow& shown) const {
        auto number = [&row](int field) {
            return rt::takenAsNumber<long>(row.fields[static_cast<std::size_t>(field)]);
        };
        browse_->SetCell(
            shown, kAgeColumn,
            shared::FCAGE(static_cast<std::int32_t>(number(Born)), static_cast<std::int32_t>(rt::today())));
        browse_->SetIcon(shown, kNotesColumn, rt::clip(row.fields[Notes]).empty() ? NoIcon : TickIcon);
        browse_->SetIcon(shown, kFatalColumn, number(Fatal) != 0 ? TickIcon : NoIcon);
        const long status = number(Status);
        browse_->SetIcon(shown, kStatusColumn,
                         status == 1                       ? InCalfIcon
                         : status == 9                     ? DepartedIcon
                         : status == 0 && number(Sex) == 1 ? OpenIcon
                                                           : NoIcon);
    }

    // Brings the highlighted row into the record buffers.
    bool loadHighlighted() {
        const int row = browse_->Highlight();
        if (row < 1 || row > static_cast<int>(browse_->Page().size())) return false;
        join_->load(browse_->Page()[static_cast<std::size_t>(row - 1)]);
        return true;
    }

    // A per-animal window on this thread, on the highlighted animal in the
    // buffer; the list then follows what it changed.
    Level perAnimal(const std::function<void()>& call) {
        if (!loadHighlighted()) return Level::Benign;
        const int request = classlib::GlobalRequest();
        classlib::GlobalRequest() = 0;
        call();
        classlib::GlobalRequest() = request;
        browse_->ResetFromBuffer();
        window.select(list_);
        return Level::Benign;
    }

    // The Performance menu, or the Other menu by the highlighted animal's sex;
    // items whose window is not there are greyed.
    Level animalMenu(bool performance) {
        if (!loadHighlighted()) return Level::Benign;
        const int language = shared::GLO().LANGUAGENO;
        const bool female = dict::C10().SEX == 1;
        const std::span<const AnimalWindow> windows = performance
                                                          ? std::span<const AnimalWindow>(kPerformance)
                                                      : female ? std::span<const AnimalWindow>(kOtherFemale)
                                                               : std::span<const AnimalWindow>(kOtherAnimal);
        std::vector<bool> enabled;
        for (const AnimalWindow& w : windows) enabled.push_back(w.available());
        const std::string menu =
            disableItems(performance ? performanceMenu(language) : otherMenu(language, female), enabled);
        const int item = classlib::popupMenu(window, menu);
        if (item < 1 || item > static_cast<int>(windows.size()) ||
            !enabled[static_cast<std::size_t>(item - 1)])
            return Level::Benign;
        return perAnimal([&] { windows[static_cast<std::size_t>(item - 1)].run(); });
    }

    // The Select button of tabs 3 to 7: its picker sets the tab's range (tab
    // 7 follows the ZTG11 buffer as the picker leaves it); the list is read
    // anew whatever the answer.
    Level selectRange(int field) {
        if (field == selectBreedingGroup_) {
            classlib::GlobalRequest() = classlib::SelectRecord;
            classlib::callProcedure("BreedingGroups");
            // Taken now: the list's joined rows fill the same buffer as they load.
            breedingGroupRange_ = dict::G11().BREEDINGGROUP.clipped();
        } else {
            const int request = classlib::GlobalRequest();
            classlib::GlobalRequest() = classlib::SelectRecord;
            classlib::GlobalResponse() = 0;
            if (field == selectSire_)
                vlks1::SelectSires();
            else if (field == selectHerd_)
                vlks1::Herds();
            else if (field == selectBreed_)
                vlks1::Breeds();
            else
                Groups();
            classlib::GlobalRequest() = request;
            if (classlib::GlobalResponse() == classlib::RequestCompleted) {
                if (field == selectSire_)
                    sireRange_ = dict::C10S().ANIMALNUMBER;
                else if (field == selectHerd_)
                    herdRange_ = dict::H10().HERDCODE.clipped();
                else if (field == selectBreed_)
                    breedRange_ = dict::B10().BREEDCODE.clipped();
                else
                    groupRange_ = dict::G10().GROUPCODE.clipped();
            }
        }
        reread();
        return Level::Benign;
    }

    // Quick intake numbers its own animals (the access manager's reservation),
    // so nothing is reserved here.
    Level quickIntake() {
        loadHighlighted();
        classlib::GlobalRequest() = classlib::InsertRecord;
        QuickIntake();
        reread();
        return Level::Benign;
    }

    // The animal card of the highlighted animal, handed over in this
    // thread's ZTW50.
    Level printCard() {
        if (!loadHighlighted()) return Level::Benign;
        const std::uint32_t number = dict::C10().ANIMALNUMBER;
        shared::FCCLEARW50();
        dict::Access::ZTC10().ClearBuffer();
        dict::C10().ANIMALNUMBER = number;
        if (fetchBy(dict::file::ZTC10, "ANIMALNUMBERKEY")) {
            const dict::ZTC10Record& animal = dict::C10();
            dict::Access::ZTW50().UseFile();  // opened on first use
            dict::Access::ZTW50().ClearBuffer();
            dict::ZTW50Record& card = dict::W50();
            card.ANIMALNUMBER = animal.ANIMALNUMBER;
            card.ANIMALCODE = animal.ANIMALCODE.clipped();
            card.ANIMALCODENUMBER = animal.ANIMALCODENUMBER;
            card.SIRENUMBER = animal.SIRENUMBER;
            dict::Access::ZTC10S().ClearBuffer();
            dict::C10S().ANIMALNUMBER = animal.SIRENUMBER;
            if (animal.SIRENUMBER != 0 && fetchBy(dict::file::ZTC10S, "ANIMALNUMBERKEY")) {
                card.SIRECODE = dict::C10S().ANIMALCODE.clipped();
                card.DESCRIPTION = dict::C10S().PREFIX.clipped() + " " + dict::C10S().NAME.clipped();
            }
            card.DAMCODE = animal.DAMCODE.clipped();
            card.BIRTHDATE = animal.DATEOFBIRTH;
            card.LACTATIONNUMBER = animal.LACTATIONNUMBER;
            card.SORTFIELD = shared::SORTBYNUMBER() ? rt::format(animal.ANIMALCODENUMBER, "@n010")
                                                    : animal.ANIMALCODE.clipped();
            if (animal.BREEDINGSTATUS == 9) card.BREEDINGDATE = 1;
            card.COLOURCODE = animal.COLOURCODE.clipped();
            dict::Access::ZTW50().TryInsert();
        }
        if (dict::Access::ZTW50().Records() > 0) {
            const int request = classlib::GlobalRequest();
            classlib::GlobalRequest() = 0;
            classlib::callProcedure("PrintAnimalCards");
            classlib::GlobalRequest() = request;
            shared::FCCLEARW50();
        }
        window.select(list_);
        return Level::Benign;
    }

    Level search() {
        dict::FileAccessClass& animals = dict::access(dict::file::ZTC10);
        const std::string code = rt::clip(window[search_].screen);
        animals.ClearBuffer();
        dict::C10().ANIMALCODE = code;
        if (animals.TryFetch(keyIndex(animals.Declaration(), "ANIMALCODEKEY")) != 0) {
            animals.ClearBuffer();
            browse_->ResetFromStart();
        } else {
            // The list finds the fetched animal in its order by the record's values.
            classlib::ViewRow fetched = view_->current();
            fetched.anchor.clear();
            view_->load(fetched);
            browse_->ResetFromBuffer();
        }
        window.select(list_);
        return Level::Benign;
    }

    void reread() {
        Reset(true);
        browse_->ResetFromStart();
        window.select(list_);
    }

    // Counts every animal the order lists, the visible page or not: one
    // pass over the order's key with its range and filter that reads only
    // the four fields counted (departed animals are left out by the pass).
    void recount() {
        countsStale_ = false;
        if (appliedOrder_ < 1) return;
        HeadCounts counts;
        const long today = rt::today();
        storage::KeyedFile& file = *dict::access(dict::file::ZTC10).File();
        const storage::FileDeclaration& declaration = file.declaration();
        const Order& o = kOrders[appliedOrder_ - 1];
        std::vector<unsigned char> range(file.record(), file.record() + file.recordLength());
        const storage::KeyDeclaration& key =
            declaration.keys[static_cast<std::size_t>(keyIndex(declaration, o.key))];
        for (std::size_t i = 0; i < appliedRange_.size(); ++i)
            classlib::ViewFile::setFieldText(
                declaration.fields[static_cast<std::size_t>(key.components[i].field)], range.data(),
                appliedRange_[i]);
        storage::FieldCondition condition = countedCondition(filters_[appliedOrder_]);
        int countKey = keyIndex(declaration, o.key);
        int rangeComponents = static_cast<int>(appliedRange_.size());
        if (rangeComponents == 1 && (o.fields.front() == Sex || o.fields.front() == Class)) {
            condition = wholeFileCondition(std::move(condition), kFields[static_cast<std::size_t>(o.fields.front())],
                                           rt::takenAsNumber<std::int64_t>(appliedRange_.front()));
            countKey = keyIndex(declaration, "NAMEKEY");
            rangeComponents = 0;
        }
        const std::vector<int> counted = {
            shared::fieldIndex("C10:BREEDINGSTATUS"), shared::fieldIndex("C10:SEX"),
            shared::fieldIndex("C10:LACTATIONNUMBER"), shared::fieldIndex("C10:DATEOFBIRTH")};
        const int rc =
            file.scan(countKey, range.data(), rangeComponents, &condition, counted, [&](const unsigned char* image) {
                          dict::ZTC10Record record;
                          std::memcpy(&record, image, sizeof record);
                          HeadCountAnimal animal;
                          animal.status = record.BREEDINGSTATUS;
                          animal.sex = record.SEX;
                          animal.lactation = record.LACTATIONNUMBER;
                          animal.birth = record.DATEOFBIRTH;
                          counts = countHeads(animal, today, counts);
                      });
        if (rc != 0) counts = HeadCounts{};
        counts_values_ = counts;
        const long values[4] = {counts.cows, counts.heifers, counts.sires, counts.bullCalves};
        for (int i = 0; i < 4; ++i) {
            window[counts_[i]].screen = std::to_string(values[i]);
            window.touch(counts_[i]);
        }
    }

    void updateButtons() {
        const bool rows = browse_ && !browse_->Page().empty();
        for (int button : {cic_, open_, females_, males_, clear_, notes_, performance_, other_})
            window.disable(button, !rows);
        // Windows of libraries that may not be there: enabled once registered.
        window.disable(traits_, !rows || !classlib::isRegistered("AnimalTraits"));
        window.disable(graph_, !rows || !classlib::isRegistered("AnimalGraphs"));
        window.disable(generations_, !rows || !classlib::isRegistered("ViewFamilyTree"));
        window.disable(print_, !rows || !classlib::isRegistered("PrintAnimalCards"));
        window.disable(selectBreedingGroup_, !classlib::isRegistered("BreedingGroups"));
        window.disable(delete_);
    }

    std::unique_ptr<classlib::ViewJoin> join_;
    NoDeleteKey noDelete_;
    int sheet_ = 0, search_ = 0, open_ = 0, cic_ = 0, clear_ = 0, females_ = 0, males_ = 0;
    int insert_ = 0, change_ = 0, delete_ = 0, notes_ = 0, traits_ = 0, graph_ = 0;
    int generations_ = 0, selectSire_ = 0, selectHerd_ = 0, selectBreed_ = 0, selectGroup_ = 0,
        selectBreedingGroup_ = 0, quick_ = 0, performance_ = 0, other_ = 0, print_ = 0;
    std::array<int, 4> counts_{};
    HeadCounts counts_values_;
    bool countsStale_ = true;
    std::array<Filter, kByNumber + 1> filters_{};
    std::uint32_t sireRange_ = 0;
    std::string herdRange_, breedRange_, groupRange_;
    // Tab 7's range: the breeding group as its picker last left the buffer.
    std::string breedingGroupRange_ = dict::G11().BREEDINGGROUP.clipped();
    int animalClass_ = 0, sexRange_ = 0;
    int appliedOrder_ = 0;
    std::vector<std::string> appliedRange_;
    std::string appliedFilter_ = "\x01";

    friend class AnimalBrowse;
};

AnimalBrowse::AnimalBrowse(AnimalsWindow& owner, int list, classlib::ViewJoin& view)
    : BrowseList(owner, list, view), owner_(owner) {}

int AnimalBrowse::SetSort() {
    const int order = owner_.currentOrder();
    owner_.applyOrder(order, false);
    return order;
}

}  // namespace

void Animals() {
    AnimalsWindow window;
    window.Run();
}

}  // namespace vlk04
