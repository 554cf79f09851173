// PerformanceIndexes: the official phase indexes the performance-testing
// scheme published for a birth group, keyed in place beside each animal's
// phase record and written into the records by "&Finished" in one
// transaction. The list lives in the thread's own work file, so another
// window's list is never touched; a non-blank index group narrows it to the
// animals of that index group.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/classlib/WindowEvents.h"
#include "platform/runtime/Text.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "records/RecordsCommon.h"
#include "records/Vlk05.h"
#include "shared/Confirmations.h"
#include "shared/FileListWindow.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"

namespace vlk05 {

namespace {

using classlib::ControlType;
using classlib::Level;
namespace Key = classlib::Key;

// The pickers are found by these registered names; EnableControls disables the lookup button of a
// name that is not registered.
constexpr const char* kGroupPicker = "Groups";
constexpr const char* kIndexGroupPicker = "IndexGroups";
constexpr const char* kPhasePicker = "PhaseClasses";

// OpenFiles and CloseFiles both walk this list, so a file added here is opened and closed in step.
constexpr int kOpened[] = {dict::file::ZTG10, dict::file::ZKS41, dict::file::ZKS40, dict::file::ZTP10,
                           dict::file::ZTC10};

// The user chooses a birth group, optionally an index group, and then a phase. Choosing the phase
// makes fill build the work list, in which only the index column is edited. finish calls save,
// which carries the indexes back to the phase records, and Kill clears the list on every way out.
// The same phase_ serves both fill and save, so the indexes return to the phase they were read
// from.
class PerformanceIndexesWindow : public shared::FileListWindow {
  public:
    PerformanceIndexesWindow()
        : FileListWindow("PerformanceIndexes", "Take On Official Performance Indexes", dict::file::ZTW50) {
        StyleKind = 1;
        const BirthGroupControls group = addBirthGroupEntry(window, groupCode_);
        group_ = group.entry;
        groupLookup_ = group.lookup;
        // The description shows whatever record is in the G10 buffer, not a copy, so each lookup
        // must leave the right group there and then call display. The index group and phase names
        // work the same way.
        window.setUse(group.description, classlib::UseBinding::of(dict::G10().GROUPDESCRIPTION));
        window.add(ControlType::Prompt, "?LOC:INDEXGROUP:Prompt", "Index &Group .:");
        indexGroup_ = window.add(ControlType::Entry, "?LOC:INDEXGROUP");
        window.setUse(indexGroup_, classlib::UseBinding::of(indexGroupCode_));
        window[indexGroup_].picture = "@s2";
        window[indexGroup_].upper = true;
        indexGroupLookup_ = window.add(ControlType::Button, "?LOOKUPINDEXGROUP", "...");
        const int indexGroupName = window.add(ControlType::String, "?CS41:DESCRIPTION");
        window.setUse(indexGroupName, classlib::UseBinding::of(dict::CS41().DESCRIPTION));
        phaseLookup_ = window.add(ControlType::Button, "?LOOKUPPTPHASE", "Performance Testing &Phase .:");
        const int phaseName = window.add(ControlType::String, "?CS40:DESCRIPTION");
        window.setUse(phaseName, classlib::UseBinding::of(dict::CS40().DESCRIPTION));
        list_ = window.add(ControlType::List, "?Browse:1");
        window.setFormat(list_,
                         "56L(2)|M~Code~@s14@40R(2)|M~Date~C(0)@d17@28R(2)|M~Mass~C(0)@n6@"
                         "28R(2)|M~Index~C(0)@n6@");
        insert_ = window.add(ControlType::Button, "?INSERT", "&Insert");
        change_ = window.add(ControlType::Button, "?CHANGE", "&Edit");
        delete_ = window.add(ControlType::Button, "?DELETE", "&Delete");
        finished_ = window.add(ControlType::Button, "?FINISHED", "&Finished");
        const int cancel = window.add(ControlType::Button, "?CANCEL", "Cancel");
        SetCancelControl(cancel);
    }

    void OpenFiles() override {
        // The first four fields are the list's columns, with W50:BREDNUMBER shown as the index.
        // The animal number has no column; save needs it to find the phase record again.
        classlib::RelationManagerView& view =
            openView({"W50:ANIMALCODE", "W50:BIRTHDATE", "W50:MASS", "W50:BREDNUMBER", "W50:ANIMALNUMBER"});
        for (int file : kOpened) dict::relate(file).Open();
        browse_ = std::make_unique<classlib::BrowseList>(*this, list_, view);
        classlib::BrowseList& b = *browse_;
        b.AddColumn({0, false});
        b.AddColumn({1, false});
        b.AddColumn({2, false});
        b.AddColumn({3, true});
        b.AddSortOrder({{0, false}});
        b.SetButtons(0, change_, 0);
        b.HeaderSort = true;
        // The list always holds exactly the animals found.
        b.TakeKey = [](int key) { return key == Key::Insert || key == Key::Delete; };
    }
    void CloseFiles() override {
        for (int file : kOpened) dict::relate(file).Close();
        FileListWindow::CloseFiles();
    }


    Level TakeAccepted() override {
        const int field = window.field();
        if (field == group_) return groupAccepted();
        if (field == groupLookup_) return lookUpGroup();
        if (field == indexGroup_) return indexGroupAccepted();
        if (field == indexGroupLookup_) return lookUpIndexGroup();
        if (field == phaseLookup_) return lookUpPhase();
        if (field == insert_ || field == delete_) return Level::Benign;
        if (field == finished_) return finish();
        return FileListWindow::TakeAccepted();
    }

    // The phase button presses itself when it gets the cursor while no phase is chosen.
    Level TakeSelected() override {
        // Without the test on phase_ the picker would open each time the cursor came back to the
        // button, and a new choice there rebuilds the list.
        if (window.field() == phaseLookup_ && phase_ == 0 && !window[phaseLookup_].disabled)
            return lookUpPhase();
        return FileListWindow::TakeSelected();
    }

    // However the window closes, its work list goes; nothing else is written.
    Level Kill() override {
        // finish leaves the clearing to this call, so saved and cancelled lists go the same way.
        // Opened guards against clearing when the window never got that far.
        if (Opened) shared::FCCLEARW50();
        return FileListWindow::Kill();
    }

  private:
    void EnableControls() override {
        window.disable(groupLookup_, !classlib::isRegistered(kGroupPicker));
        window.disable(indexGroupLookup_, !classlib::isRegistered(kIndexGroupPicker));
        window.disable(phaseLookup_, !classlib::isRegistered(kPhasePicker));
    }

    static bool readIndexGroup(const std::string& code) {
        dict::Access::ZKS41().ClearBuffer();
        dict::CS41().INDEXGROUP = code;
        return fetchBy(dict::Access::ZKS41(), "CS41:INDEXGROUPKEY");
    }

    // A blank code is left alone, and an unknown one opens the picker. A code that is found is
    // replaced by the one stored in the record before the cursor moves on.
    Level groupAccepted() {
        window.update(group_);
        if (rt::clip(groupCode_).empty()) return Level::Benign;
        if (!readBirthGroup(rt::clip(groupCode_))) return lookUpGroup();
        groupCode_ = dict::G10().GROUPCODE.clipped();
        window.display();
        window.select(indexGroup_);
        return Level::Benign;
    }
    Level lookUpGroup() {
        if (pickRegistered(kGroupPicker)) {
            groupCode_ = dict::G10().GROUPCODE.clipped();
            window.display();
            window.select(indexGroup_);
            return Level::Benign;
        }
        // Without a pick, the buffer is read again for the code in the entry, so that the
        // description belongs to that code and not to a record the picker passed over.
        readBirthGroup(rt::clip(groupCode_));
        window.display();
        return Level::Benign;
    }

    Level indexGroupAccepted() {
        window.update(indexGroup_);
        // Blank is a valid answer here: fill then takes the whole birth group.
        if (rt::clip(indexGroupCode_).empty()) return Level::Benign;
        if (!readIndexGroup(rt::clip(indexGroupCode_))) return lookUpIndexGroup();
        indexGroupCode_ = dict::CS41().INDEXGROUP.clipped();
        window.display();
        window.select(phaseLookup_);
        return Level::Benign;
    }
    Level lookUpIndexGroup() {
        if (pickRegistered(kIndexGroupPicker)) {
            indexGroupCode_ = dict::CS41().INDEXGROUP.clipped();
            window.display();
            window.select(phaseLookup_);
            return Level::Benign;
        }
        readIndexGroup(rt::clip(indexGroupCode_));
        window.display();
        return Level::Benign;
    }

    // A pick empties and refills the work list, so indexes typed but not yet saved are lost, even
    // if the same phase is chosen again. The list is built before the browse is reset, which then
    // starts at its first row.
    Level lookUpPhase() {
        if (pickRegistered(kPhasePicker)) {
            phase_ = dict::CS40().PHASENUMBER;
            fill();
            browse_->ResetFromStart();
            Reset(true);
            window.select(list_);
            return Level::Benign;
        }
        // Without a pick, phase_ and the list stay as they are and the phase name is read back.
        // With phase_ still 0 the cleared buffer shows a blank name.
        dict::Access::ZKS40().ClearBuffer();
        dict::CS40().PHASENUMBER = phase_;
        if (phase_ != 0) fetchBy(dict::Access::ZKS40(), "CS40:PHASENUMBERKEY");
        window.display();
        return Level::Benign;
    }

    // The animals of the birth group (of the index group, when one is given)
    // with a record of the phase, appended in one streamed pass.
    void fill() {
        shared::FCCLEARW50();
        dict::FileAccessClass& work = dict::Access::ZTW50();
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        dict::FileAccessClass& records = dict::Access::ZTP10();
        work.UseFile();
        storage::KeyedFile* file = work.File();
        // Remembers whether streaming really began, so that flush at the end runs only in that
        // case.
        const bool streamed = file && file->stream() == 0;
        const std::string group = rt::clip(groupCode_);
        const std::string indexGroup = rt::clip(indexGroupCode_);
        static const int byGroup = shared::keyIndex("C10:GROUPCODEKEY");
        static const int byAnimal = shared::keyIndex("P10:ANIMALNUMBERKEY");
        // The group is set in a cleared buffer and the read starts from there in group order.
        // Animals of one group lie together, so the loop can stop at the first other group: with
        // A1, A1, B2 it ends at B2.
        animals.ClearBuffer();
        dict::C10().GROUPCODE = group;
        if (animals.SetOrderFromBuffer(byGroup) == 0) {
            while (animals.TryNext() == 0 && rt::equalNoCase(dict::C10().GROUPCODE.clippedView(), group)) {
                // The index group plays no part in the reading order, so an animal of another one
                // is skipped and the pass goes on.
                if (!indexGroup.empty() && !rt::equalNoCase(dict::C10().INDEXGROUP.clippedView(), indexGroup))
                    continue;
                records.ClearBuffer();
                // Animal and phase must both be set before the fetch. An animal without a record
                // of this phase gets no row.
                dict::P10().ANIMALNUMBER = dict::C10().ANIMALNUMBER;
                dict::P10().PHASENUMBER = phase_;
                if (records.TryFetch(byAnimal) != 0) continue;
                work.ClearBuffer();
                dict::W50().ANIMALNUMBER = dict::P10().ANIMALNUMBER;
                dict::W50().ANIMALCODE = dict::C10().ANIMALCODE;
                // The work file's fields are borrowed: BIRTHDATE holds the date of the phase
                // record, MASS the corrected mass and BREDNUMBER the official index. An index of
                // 104 arrives as BREDNUMBER 104, and if edited to 108, save writes 108 back.
                dict::W50().BIRTHDATE = dict::P10().RECORDDATE;
                dict::W50().MASS = dict::P10().CORRECTEDMASS;
                dict::W50().BREDNUMBER = dict::P10().OFFICIALINDEX;
                work.TryInsert();
            }
        }
        if (streamed) file->flush();
    }

    // The window closes only after a successful save; on failure the typed indexes stay in the
    // list for another try. Busy is switched off before either return.
    Level finish() {
        window.setBusy(true);
        const bool saved = save();
        window.setBusy(false);
        if (!saved) return Level::Notify;
        CloseWith(classlib::RequestCompleted);
        return Level::Benign;
    }

    // Every listed index into its phase record, in one transaction.
    bool save() {
        dict::FileAccessClass& work = dict::Access::ZTW50();
        dict::FileAccessClass& records = dict::Access::ZTP10();
        storage::KeyedFile* const files[] = {records.File()};
        if (const int rc = storage::logout(std::chrono::seconds(5), files)) {
            shared::transactionErrorAborting(rc);
            return false;
        }
        static const int byAnimal = shared::keyIndex("P10:ANIMALNUMBERKEY");
        work.ClearBuffer();
        work.SetOrder(-1);
        while (work.TryNext() == 0) {
            records.ClearBuffer();
            dict::P10().ANIMALNUMBER = dict::W50().ANIMALNUMBER;
            dict::P10().PHASENUMBER = phase_;
            // A phase record that can no longer be found is skipped without failing the rest. The
            // fetch also loads the whole record, so the update changes nothing but the official
            // index.
            if (records.TryFetch(byAnimal) != 0) continue;
            dict::P10().OFFICIALINDEX = dict::W50().BREDNUMBER;
            if (records.TryUpdate() != 0) {
                // The code is taken before the rollback so that the message reports the update
                // that failed. Indexes already updated in this pass are undone with it.
                const int code = records.GetError();
                storage::rollback();
                shared::transactionErrorAborting(code);
                return false;
            }
        }
        if (const int rc = storage::commit()) {
            storage::rollback();
            shared::transactionErrorAborting(rc);
            return false;
        }
        return true;
    }

    int group_ = 0, groupLookup_ = 0, indexGroup_ = 0, indexGroupLookup_ = 0, phaseLookup_ = 0;
    int insert_ = 0, change_ = 0, delete_ = 0, finished_ = 0;
    // Bound to the entry fields: window.update brings the typed text in, and window.display shows
    // a code set by a lookup.
    std::string groupCode_, indexGroupCode_;
    // 0 means that no phase has been chosen yet.
    std::uint16_t phase_ = 0;
};

}  // namespace

void PerformanceIndexes() {
    PerformanceIndexesWindow window;
    window.Run();
}

}  // namespace vlk05
