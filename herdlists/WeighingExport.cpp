// The weighing exports' window (see WeighingExport.h).
#include "herdlists/WeighingExport.h"

#include <algorithm>
#include <map>
#include <optional>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "herdlists/HerdLists.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/classlib/WindowUse.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Text.h"
#include "platform/storage/ReadPass.h"
#include "shared/RecordFetch.h"
#include "shared/StraightWrite.h"

namespace vlk3a {

using classlib::ControlType;
using classlib::Level;

// Asks for a birth group and a range of weigh dates, then feeds that group's animals and their
// weighings to an export. Print does the walking and calls TakeAnimal for an animal, TakeWeighing
// for its weighings within the range and Finish at the end. Those steps find their data in the
// shared record buffers, which Print fills before it calls them. The group reaches groupCode_
// through takeGroup, whether typed or picked.
WeighingExportWindow::WeighingExportWindow(std::string procedure, std::string title, std::string caption)
    : SetUpWindow(std::move(procedure), std::move(title)), caption_(std::move(caption)) {
    window.add(ControlType::Prompt, "?LOC:GROUPCODE:Prompt", "&Birth Group Code .:");
    group_ = entry("?LOC:GROUPCODE", groupCode_, "@s3");
    window[group_].upper = true;
    lookUp_ = lookUpButton("?LookupGroup", "The Birth Group Code");
    description_ = window.add(ControlType::String, "?G10:GROUPDESCRIPTION");
    window.setUse(description_, classlib::UseBinding::of(dict::G10().GROUPDESCRIPTION));
    window[description_].picture = "@s40";
    window[description_].tip = "The group description";
    window.add(ControlType::Prompt, "?LOC:WEIGHDATE:Prompt", "From Weigh Date .:");
    fromDate_ = window.add(ControlType::Entry, "?LOC:WEIGHDATE");
    window.setUse(fromDate_, classlib::UseBinding::of(from_));
    window[fromDate_].picture = "@d17";
    window.add(ControlType::Prompt, "?LOC:TOWEIGHDATE:Prompt", "To Weigh Date .:");
    toDate_ = window.add(ControlType::Entry, "?LOC:TOWEIGHDATE");
    window.setUse(toDate_, classlib::UseBinding::of(to_));
    window[toDate_].picture = "@d17";
    printAndCancel({.equate = "?OK", .text = "&OK"}, {.equate = "?Cancel", .text = "Cancel"}, true);
}

void WeighingExportWindow::OpenFiles() {
    for (int file : {dict::file::ZTB10, dict::file::ZTC10, dict::file::ZTC10DAM, dict::file::ZTH10})
        dict::relate(file).Open();
    for (int file : {dict::file::ZTG10, dict::file::ZTM10, dict::file::ZTP10}) dict::access(file).UseFile();
    carrier_ = std::make_unique<shared::ExportCarrier>();
}

void WeighingExportWindow::CloseFiles() {
    carrier_.reset();
    // The reverse of the order in which OpenFiles opened them.
    for (int file : {dict::file::ZTH10, dict::file::ZTC10DAM, dict::file::ZTC10, dict::file::ZTB10})
        dict::relate(file).Close();
}

Level WeighingExportWindow::Init() {
    from_ = static_cast<std::int32_t>(rt::today());
    // The description control shows this buffer, so it must not start with a group left from
    // earlier use.
    dict::Access::ZTG10().ClearBuffer();
    return SetUpWindow::Init();
}

Level WeighingExportWindow::TakeAccepted() {
    const int field = window.field();
    if (field == group_) {
        window.update(group_);
        groupCode_ = rt::clip(groupCode_);
        if (!groupCode_.empty()) {
            dict::Access::ZTG10().ClearBuffer();
            dict::G10().GROUPCODE = groupCode_;
            // An unknown code leads straight to the picker, and its result is returned without the
            // base class handling the event. A known code falls through to the base class after
            // takeGroup.
            if (!shared::fetchBy(dict::Access::ZTG10(), "G10:GROUPCODEKEY")) return lookUp();
            takeGroup();
        }
    } else if (field == lookUp_) {
        return lookUp();
    } else if (field == toDate_) {
        window.update(toDate_);
        // An end before the start is raised to the start: from 80010 to 80000 becomes 80010 to
        // 80010, a single day.
        if (to_ < from_) to_ = from_;
        window.display();
    }
    return SetUpWindow::TakeAccepted();
}

// The group in the ZTG10 buffer becomes the export's group.
void WeighingExportWindow::takeGroup() {
    groupCode_ = dict::G10().GROUPCODE.clipped();
    window.display();
    window.select(fromDate_);
}

// The birth-group picker; a cancelled choice leaves the entry as it was.
Level WeighingExportWindow::lookUp() {
    // Saved because the picker must see a selection request, while this window's own request has
    // to be there again afterwards.
    const int request = classlib::GlobalRequest();
    classlib::GlobalRequest() = classlib::SelectRecord;
    SelectGroups();
    classlib::GlobalRequest() = request;
    if (classlib::GlobalResponse() == classlib::RequestCompleted) takeGroup();
    else window.display();
    return Level::Benign;
}

void WeighingExportWindow::Print() {
    Update();
    window.setBusy(true);
    showProgress();
    dict::FileAccessClass& animals = dict::Access::ZTC10();
    dict::FileAccessClass& weighings = dict::Access::ZTM10();
    const long total = animals.Records();
    long read = 0;
    const std::string group = rt::clip(groupCode_);
    dict::ZTC10Record& animal = dict::C10();
    dict::ZTM10Record& weighing = dict::M10();
    // A group's animals share a few herds: each is read once a run.
    std::map<std::string, dict::ZTH10Record> herds;
    // The walk reads two or three statements an animal: each file keeps its
    // shared lock for a tenth of a second of the walk instead of taking it
    // again every time (so another program's write waits no longer).
    std::optional<storage::ReadPass> pass(std::in_place);
    animals.ClearBuffer();
    animal.GROUPCODE = group;
    // Positions the walk by the group code just put into the buffer; setting the code after this
    // call would start it elsewhere.
    animals.SetOrderFromBuffer(shared::keyIndex("C10:GROUPCODEKEY"));
    while (animals.TryNext() == 0) {
        progress(++read, total);
        pass->breathe();
        // Animals passed over here are skipped before their group is looked at, so only a row that
        // gets past this test can end the walk at the next group.
        if (animal.BREEDINGSTATUS == 9 || animal.ANIMALCLASS > 100) continue;
        if (!rt::equalNoCase(animal.GROUPCODE.clipped(), group)) break;
        if (animal.FATALMARK != 0) continue;
        const std::string herdCode = animal.HERDCODE.clipped();
        if (const auto known = herds.find(herdCode); known != herds.end()) {
            // The whole stored record goes back into the buffer, so TakeAnimal finds the herd in
            // the same place whether it was read or remembered.
            dict::H10() = known->second;
        } else {
            dict::Access::ZTH10().ClearBuffer();
            dict::H10().HERDCODE = animal.HERDCODE.view();
            if (!shared::fetchBy(dict::Access::ZTH10(), "H10:HERDCODEKEY"))
                dict::H10().HERDCODE = animal.HERDCODE.view();
            // A herd not on file is remembered too, as a record with its code filled in, so the
            // failed search isn't repeated for its other animals.
            herds.emplace(herdCode, dict::H10());
        }
        // Called before the weighings are read, so an animal without one in the range is still
        // passed on, with its own and its herd's record in the buffers.
        TakeAnimal();
        weighings.ClearBuffer();
        weighing.ANIMALNUMBER = animal.ANIMALNUMBER;
        weighing.RECORDDATE = from_;
        weighings.SetOrderFromBuffer(shared::keyIndex("M10:ANIMALNUMBERKEY"));
        // A copy, so the test that ends the inner loop doesn't depend on what the shared animal
        // buffer holds by then.
        const auto number = animal.ANIMALNUMBER;
        while (weighings.TryNext() == 0 && weighing.ANIMALNUMBER == number) {
            // Both ends of the range count: from 80000 to 80010, weighings on 80000 and 80010 are
            // taken and one on 80011 ends the loop. Stopping there relies on the key giving an
            // animal's weighings in rising date order.
            if (weighing.RECORDDATE < from_) continue;
            if (weighing.RECORDDATE > to_) break;
            TakeWeighing();
        }
    }
    // Ends the pass, and with it the locks kept for the walk, before Finish does its work.
    pass.reset();
    window.setBusy(false);
    Finish();
}

}  // namespace vlk3a
