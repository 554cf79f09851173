// The pieces the windows of the records library share.
#include "records/RecordsCommon.h"

#include <algorithm>

#include "dictionary/Dictionary.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/ViewDropList.h"
#include "platform/classlib/ViewFile.h"
#include "platform/classlib/Window.h"
#include "platform/classlib/WindowEvents.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Errors.h"
#include "platform/storage/Transaction.h"
#include "shared/FileListWindow.h"
#include "shared/Globals.h"
#include "shared/Inbreeding.h"
#include "shared/Pickers.h"
#include "shared/Reposting.h"
#include "shared/StraightWrite.h"

namespace vlk05 {

namespace {
// Sets up the request and response pair around the call, then judges the outcome by the response
// alone. The caller's request is put back, but the response stays as the picker left it.
template <class Call>
bool asLookUp(Call call) {
    const int request = classlib::GlobalRequest();
    classlib::GlobalRequest() = classlib::SelectRecord;
    // Without this, a completed response left by an earlier procedure would count as a choice when
    // the picker sets none.
    classlib::GlobalResponse() = 0;
    call();
    classlib::GlobalRequest() = request;
    return classlib::GlobalResponse() == classlib::RequestCompleted;
}
}  // namespace

bool pickRegistered(std::string_view procedure) {
    if (!classlib::isRegistered(procedure)) {
        // The response is set as well as the return value, so code that reads the global
        // afterwards sees the same cancelled outcome.
        classlib::GlobalResponse() = classlib::RequestCancelled;
        return false;
    }
    return asLookUp([procedure] { classlib::callProcedure(procedure); });
}

bool pickShared(void (*picker)()) {
    return asLookUp(picker);
}

void showPercent(classlib::Window& window, int control, int& percent, long read, long total) {
    // Whole-number division rounds down, so 1 of 3 shows 33. Reading past the expected total stays
    // at 100, and a total of 0 shows 100 and avoids dividing by zero.
    const int now = total > 0 ? static_cast<int>(std::min(read * 100 / total, 100L)) : 100;
    if (now == percent) return;
    // `percent` is what the control displays, so it has to change before the redraw.
    percent = now;
    window.display(control);
}

namespace {
// Finds the field by its label, then uses its index in this file's own declaration. The label must
// exist in the dictionary and belong to `file`, because neither is tested here.
const storage::FieldDeclaration& declared(dict::FileAccessClass& file, std::string_view field) {
    const auto info = dict::findField(field);
    return file.Declaration().fields[static_cast<std::size_t>(info->index)];
}
}  // namespace

// A file that cannot be used returns false before its buffer is touched. Otherwise the buffer is
// cleared first, so nothing of an earlier record remains beside the code when the key is read.
bool fetchCode(dict::FileAccessClass& file, std::string_view key, std::string_view codeField,
               std::string_view code) {
    if (file.UseFile() != 0) return false;
    file.ClearBuffer();
    classlib::ViewFile::setFieldText(declared(file, codeField), file.Buffer(), code);
    return fetchBy(file, key);
}

std::string bufferText(dict::FileAccessClass& file, std::string_view field) {
    return rt::clip(classlib::ViewFile::fieldText(declared(file, field), file.Buffer()));
}

void disableWithContents(classlib::Window& window, int group, bool disabled) {
    for (const classlib::Control& control : window.controls()) {
        // Climbs from the control through its parents until it meets the group or runs out. The
        // climb starts at the control itself, so the group is covered too. If entry 9 sits in box
        // 8 inside group 5, the steps 9, 8, 5 find the group, and entry 9 is switched.
        for (int at = control.id; at > 0 && window.exists(at); at = window[at].parent) {
            if (at != group) continue;
            window.disable(control.id, disabled);
            break;
        }
    }
}

int commitWrites() {
    return storage::commit();
}

// The order in which the tabs are added matters, because cowOrder reads the sheet's selection as a
// number: 2 for name, 3 for number, 4 for group.
CowListControls addCowList(classlib::Window& window, std::string& codeText) {
    using classlib::ControlType;
    CowListControls controls;
    controls.sheet = window.add(ControlType::Sheet, "?CurrentTab");
    const int codeTab = window.add(ControlType::Tab, "?Tab:1", "&Code", controls.sheet);
    window.add(ControlType::Tab, "?Tab:2", "&Name", controls.sheet);
    // The hidden tab still holds third place, which keeps BG at 4.
    window.hide(window.add(ControlType::Tab, "?Tab:3", "Number - Hide", controls.sheet));
    window.add(ControlType::Tab, "?Tab:4", "BG", controls.sheet);
    controls.code = window.add(ControlType::Entry, "?LOC:ANIMALCODE", {}, codeTab);
    window.setUse(controls.code, classlib::UseBinding::of(codeText));
    window[controls.code].picture = "@s14";
    window[controls.code].upper = true;
    controls.list = window.add(ControlType::List, "?LIST");
    window[controls.list].tip = "List of Animals";
    window.setFormat(controls.list, "56L(2)|M~Code~@s14@100L(2)|M~Name~@s25@");
    return controls;
}

// The first tab has no case of its own. It falls to the default along with an unexpected
// selection, and there the herd's sorting setting decides.
int cowOrder(const classlib::Window& window, int sheet, const CowOrders& orders) {
    switch (window[sheet].selection) {
        case 2:
            return orders.name;
        case 3:
            return orders.number;
        case 4:
            return orders.group;
        default:
            return shared::SORTBYNUMBER() ? orders.number : orders.history;
    }
}

std::unique_ptr<ChosenOrderBrowse> cowBrowse(classlib::WindowManager& hub, const CowListControls& controls,
                                             classlib::RelationManagerView& cows, const CowOrders& orders,
                                             const char* const* filters) {
    // These are positions in the `cows` view, so they must follow the order of the fields that
    // view was built with.
    enum Field { Code, Name, CodeText, CodeNumber, Group, History };
    const int sheet = controls.sheet;
    // The function sets the filter and returns the order together, so the two cannot drift apart.
    // It holds `hub` and `cows` by reference and `filters` as a pointer, so these must outlive the
    // browse, while `orders` is copied.
    auto browse = std::make_unique<ChosenOrderBrowse>(hub, controls.list, cows, [&hub, &cows, sheet, orders, filters] {
        const int order = cowOrder(hub.window, sheet, orders);
        cows.setFilterText(filters[order]);
        return order;
    });
    browse->AddColumn({Code, false});
    browse->AddColumn({Name, false});
    // Sort orders are numbered in the order they are added.
    for (int order = 1; order <= 4; ++order) {
        // Going through 1 to 4 adds the orders in the sequence the hub's numbers ask for. With
        // group 1 and history 4, the group order is added first and the history order last. The
        // four numbers must be 1 to 4 with no repeats, or the positions stop matching what
        // cowOrder returns.
        if (order == orders.history) browse->AddSortOrder({{History, false}});
        if (order == orders.name) browse->AddSortOrder({{Name, false}});
        if (order == orders.number) browse->AddSortOrder({{CodeText, false}, {CodeNumber, false}});
        if (order == orders.group)
            browse->AddSortOrder({{Group, false}, {History, false}}, classlib::LocatorKind::Step);
    }
    browse->SetSheet(sheet);
    browse->SetLocatorEntry(controls.code);
    browse->HeaderSort = true;
    // A new tab lists its cows from the start, read once.
    browse->TabFromStart = true;
    return browse;
}

void jumpToCow(classlib::WindowManager& hub, classlib::BrowseList& cows, int entry, int list,
               const std::string& codeText) {
    // Brings the typed text into `codeText` before it is read below.
    hub.window.update(entry);
    dict::Access::ZTC10().ClearBuffer();
    dict::C10().ANIMALCODE = rt::clip(codeText);
    // The result is not tested: the list is repositioned from the buffer whether or not a cow was
    // found.
    fetchBy(dict::Access::ZTC10(), "C10:ANIMALCODEKEY");
    cows.ResetFromBuffer();
    hub.Reset(true);
    hub.window.select(list);
}

BirthGroupControls addBirthGroupEntry(classlib::Window& window, std::string& code) {
    using classlib::ControlType;
    BirthGroupControls controls;
    window.add(ControlType::Prompt, "?LOC:GROUPCODE:Prompt", "Birth &Group .:");
    controls.entry = window.add(ControlType::Entry, "?LOC:GROUPCODE");
    window.setUse(controls.entry, classlib::UseBinding::of(code));
    window[controls.entry].picture = "@s3";
    window[controls.entry].upper = true;
    controls.lookup = window.add(ControlType::Button, "?LOOKUPBIRTHGROUP", "...");
    controls.description = window.add(ControlType::String, "?G10:GROUPDESCRIPTION");
    return controls;
}

bool readBirthGroup(std::string_view code) {
    dict::Access::ZTG10().ClearBuffer();
    dict::G10().GROUPCODE = code;
    return fetchBy(dict::Access::ZTG10(), "G10:GROUPCODEKEY");
}

// The registry is asked when the picker is called, not when it is made, so a procedure registered
// in between is found. Unlike pickRegistered, this leaves the global request alone. The pointer is
// kept, so the name must outlive the function.
std::function<void()> registeredPicker(const char* procedure) {
    return [procedure] {
        if (!classlib::isRegistered(procedure)) {
            classlib::GlobalResponse() = classlib::RequestCancelled;
            return;
        }
        classlib::callProcedure(procedure);
    };
}

void forEachCycle(std::uint32_t cow, std::uint16_t lactation,
                  const std::function<void(const dict::ZTA10Record&)>& take) {
    dict::FileAccessClass& cycles = dict::Access::ZTA10();
    cycles.ClearBuffer();
    dict::A10().ANIMALNUMBER = cow;
    dict::A10().LACTNUMBER = lactation;
    // The starting position comes from the buffer, so cow and lactation must be filled in first.
    cycles.SetOrderFromBuffer(shared::keyIndex("A10:ANIMALNUMBERKEY"));
    // Stops at the first record of another cow or lactation: for lactation 2, the first record of
    // lactation 3 ends the loop. `take` gets the live buffer, so it must neither keep the
    // reference nor move the file.
    while (cycles.TryNext() == 0 && dict::A10().ANIMALNUMBER == cow && dict::A10().LACTNUMBER == lactation)
        take(dict::A10());
}

// The position of a label in `fields` becomes its index in the view, which orders and drop lists
// then refer to.
std::unique_ptr<classlib::RelationManagerView> fileView(int file, const std::vector<std::string>& fields) {
    std::vector<int> indexes;
    for (const std::string& label : fields) indexes.push_back(shared::fieldIndex(label));
    return std::make_unique<classlib::RelationManagerView>(dict::relate(file), indexes);
}

void FileDropLists::add(int control, int file, const std::vector<std::string>& fields,
                        classlib::SortOrder order, std::vector<std::string> range, int text, int value) {
    Drop drop{control, fileView(file, fields), text, value};
    // An empty order or range leaves the view as fileView built it.
    if (!order.empty()) drop.view->setOrder(std::move(order));
    if (!range.empty()) drop.view->setRange(std::move(range));
    drops_.push_back(std::move(drop));
}

void FileDropLists::fill(classlib::Window& window) {
    for (Drop& drop : drops_) classlib::fillDropList(window, drop.control, *drop.view, drop.text, drop.value);
}

bool loadHighlightedRow(classlib::BrowseList& list, classlib::ViewSource& source) {
    // Highlights count from 1 and the page from 0, so row 3 loads element 2. A row below 1 or past
    // the page's end clears the buffers, which keeps an earlier record from passing for the
    // current one.
    const int row = list.Highlight();
    if (row < 1 || row > static_cast<int>(list.Page().size())) {
        source.clearBuffer();
        return false;
    }
    source.load(list.Page()[static_cast<std::size_t>(row - 1)]);
    return true;
}

std::uint16_t cycleDays(std::int64_t days) {
    // The range is tested before the cast: 65535 is kept and -5 gives 0. Without the test, 65546
    // would wrap round to a believable 10.
    return static_cast<std::uint16_t>(days > 0 && days <= 0xFFFF ? days : 0);
}

std::string_view inLanguage(std::string_view english, std::string_view afrikaans) {
    // A language number other than 2 gives English. The result points into the argument, so pass
    // literals or text that outlives its use.
    return shared::GLO().LANGUAGENO == 2 ? afrikaans : english;
}

bool inbreedingCheck(std::string_view bullCode) {
    // The bull is read through ZTC10S so that the cow's record in the ZTC10 buffer is still there
    // to compare with.
    dict::FileAccessClass& bulls = dict::Access::ZTC10S();
    bulls.UseFile();
    bulls.ClearBuffer();
    dict::C10S().ANIMALCODE = bullCode;
    fetchBy(bulls, "C10S:ANIMALCODEKEY");
    const shared::InbreedingRelation relation = shared::inbreedingRelation(
        dict::C10(), dict::C10S().ANIMALNUMBER, dict::C10S().ANIMALCODE.clippedView());
    if (relation == shared::InbreedingRelation::None) return false;
    rt::message(shared::inbreedingWarning(relation, shared::GLO().LANGUAGENO),
                inLanguage("Warning!", "Waarskuwing!"));
    return true;
}

bool addDamWeighingOfTheDay(const dict::ZTC10ARecord& dam, decltype(dict::ZTM10Record::RECORDDATE) date,
                            decltype(dict::ZTM10Record::MASS) mass,
                            decltype(dict::ZTM10Record::CONDITIONSCORE) conditionScore,
                            decltype(dict::ZTM10Record::SHOULDERHEIGHT) hipHeight) {
    dict::FileAccessClass& weighings = dict::Access::ZTM10();
    dict::ZTM10Record& weighing = dict::M10();
    weighings.ClearBuffer();
    weighing.ANIMALNUMBER = dam.ANIMALNUMBER;
    weighing.RECORDDATE = date;
    // A weighing already on that date counts as success. It is left unchanged, and the mass
    // summary is not worked out again.
    if (fetchBy(weighings, "M10:ANIMALNUMBERKEY")) return true;
    // The search used this same buffer, so it is cleared and the key fields are filled in again
    // before the insert.
    weighings.ClearBuffer();
    weighing.ANIMALNUMBER = dam.ANIMALNUMBER;
    weighing.RECORDDATE = date;
    weighing.MASS = mass;
    weighing.CONDITIONSCORE = conditionScore;
    weighing.SHOULDERHEIGHT = hipHeight;
    // A weighing's group code is the first two characters of the birth group.
    weighing.GROUPCODE = std::string(rt::clip(dam.GROUPCODE.clippedView()).substr(0, 2));
    if (weighings.TryInsert() != 0) return false;
    // Runs after the insert so that the new weighing is in the file when the summary is worked
    // out.
    shared::FCREPOSTMASS(dam.ANIMALNUMBER);
    return true;
}

}  // namespace vlk05
