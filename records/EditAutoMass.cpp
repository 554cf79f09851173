// EditAutoMass: one weighing day of a birth group or a paddock. The animals
// are listed with their last values in the thread's own work file, the new
// values typed in place in the columns of what is being recorded, and
// "&Finished" writes, in one transaction, each row the user completed an
// edit of: its weighing, the animal's summary fields, the phase record when
// asked, and the dam's weighing when dams are updated. A row never touched
// is no weighing; any failure undoes the whole save and keeps the list.
#include <chrono>
#include <climits>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/classlib/WindowEvents.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Text.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "records/PhaseRecord.h"
#include "records/RecordsCommon.h"
#include "records/Vlk05.h"
#include "shared/Confirmations.h"
#include "shared/DamAgeCorrection.h"
#include "shared/FileListWindow.h"
#include "shared/Globals.h"
#include "shared/Pickers.h"
#include "shared/Reposting.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"

namespace vlk05 {

namespace {

using classlib::ControlType;
using classlib::Level;
namespace Key = classlib::Key;

// Turns field labels into the field numbers that the storage calls in save() take, in the order
// given.
std::vector<int> fieldIndexes(std::initializer_list<const char*> labels) {
    std::vector<int> indexes;
    for (const char* label : labels) indexes.push_back(shared::fieldIndex(label));
    return indexes;
}

// The work list's view fields; list column n shows field n - 1.
enum Field {
    // The values are positions in kFields, so both lists must change together: Feed is 6, and
    // kFields[6] is "W50:ADD2".
    Code,
    Date,
    Mass,
    Score,
    Height,
    Rear,
    Feed,
    Unreliable,
    Sex,
    DaysAge,
    Dam,
    DamMass,
    DamScore,
    IndexGroup,
    DamHeight,
    // Read with each row but not shown as a column. It identifies the row in edited_ and listed_.
    Number,
};
// Several work fields carry something other than their names say: ADD1 holds the rear status, ADD2
// the feed status, POSTCODE the unreliable code and BREDNUMBER the age in days. BIRTHDATE holds
// the date of the last weighing, or the date of birth when there is none.
const std::vector<std::string> kFields = {"W50:ANIMALCODE",     "W50:BIRTHDATE",      "W50:MASS",
                                          "W50:CONDITIONSCORE", "W50:SHOULDERHEIGHT", "W50:ADD1",
                                          "W50:ADD2",           "W50:POSTCODE",       "W50:SEX",
                                          "W50:BREDNUMBER",     "W50:DAMCODE",        "W50:DAMMASS",
                                          "W50:DAMCONDITION",   "W50:INDEXGROUP",     "W50:DAMSHOULDERHEIGHT",
                                          "W50:ANIMALNUMBER"};

// A code cell's file, key, code field and picker.
struct CodeCell {
    // With these four values cellCompleted() treats every code column alike: it looks the code up
    // in the file through the key, and opens the picker by its registered name when that fails.
    int file;
    const char* key;
    const char* field;
    const char* picker;
};
const CodeCell kRearCell{dict::file::ZKS14, "CS14:BREEDINGSTATUSKEY", "CS14:CODE", "MaintRearStatus"};
const CodeCell kFeedCell{dict::file::ZKS15, "CS15:BREEDINGSTATUSKEY", "CS15:CODE", "MaintFeedStatus"};
const CodeCell kUnreliableCell{dict::file::ZKS16, "CS16:BREEDINGSTATUSKEY", "CS16:CODE",
                               "MaintUnreliableCodes"};
const CodeCell kIndexGroupCell{dict::file::ZKS41, "CS41:INDEXGROUPKEY", "CS41:INDEXGROUP", "IndexGroups"};

// The same name serves to open the picker and to decide whether its button is enabled.
constexpr const char* kGroupPicker = "Groups";

// OpenFiles() and CloseFiles() both walk this list, so a file added here is opened and closed with
// the rest. The work file ZTW50 is not in it, being the file the window is constructed with.
constexpr int kOpened[] = {dict::file::ZTC10, dict::file::ZTC10A, dict::file::ZTM10, dict::file::ZTP10,
                           dict::file::ZTB12, dict::file::ZKS40,  dict::file::ZTG10, dict::file::ZKS41,
                           dict::file::ZTP60, dict::file::ZKS03,  dict::file::ZKS14, dict::file::ZKS15,
                           dict::file::ZKS16};

// Trailing blanks go first, then at most two characters are kept: "AB1 " gives "AB", and a blank
// text gives an empty one.
std::string firstTwo(std::string_view text) {
    return std::string(rt::clip(text).substr(0, 2));
}

// Leaving the sex entry runs fill(), which rebuilds the work list from the animals. Editing a row
// then notes it twice: in edited_, which tells save() what to write, and in completed_, which
// tells newAverages() what to recount. "&Finished" runs finish() and through it save(). The
// controls are bound to members of this object, so the ticked options are read directly wherever
// they matter.
class EditAutoMassWindow : public shared::FileListWindow {
  public:
    EditAutoMassWindow() : FileListWindow("EditAutoMass", "Group Weighing", dict::file::ZTW50) {
        StyleKind = 2;
        window.add(ControlType::Prompt, "?LOC:ENTERDATE:Prompt", "Weigh &Date .:");
        date_ = window.add(ControlType::Entry, "?LOC:ENTERDATE");
        window.setUse(date_, classlib::UseBinding::of(enterDate_));
        window[date_].picture = "@d17";
        getMass_ = check("?LOC:GETMASS", "Enter Weights", getMassOn_);
        getScore_ = check("?LOC:GETCS", "Enter Condition Scores", getScoreOn_);
        getHeight_ = check("?LOC:GETSH", "Enter Hip Heights", getHeightOn_);
        check("?LOC:GETREARS", "Enter Rear Status", getRearOn_);
        check("?LOC:GETFEEDS", "Enter Feed Status", getFeedOn_);
        check("?LOC:GETUNRELIABLE", "Enter Unreliable Reason", getUnreliableOn_);
        group_ = entry("?LOC:GROUPCODE", "Birth Group Code .:", groupCode_, "@s3");
        groupLookup_ = window.add(ControlType::Button, "?LOOKUPGROUP", "...");
        const int groupName = window.add(ControlType::String, "?G10:GROUPDESCRIPTION");
        // Bound to the group record's own buffer, so after a successful lookup a window.display()
        // is enough to show the name belonging to the code.
        window.setUse(groupName, classlib::UseBinding::of(dict::G10().GROUPDESCRIPTION));
        indexGroup_ = entry("?LOC:INDEXGROUP", "Index &Group .:", indexGroupCode_, "@s2");
        indexGroupLookup_ = window.add(ControlType::Button, "?LOOKUPINDEXGROUP", "...");
        const int indexGroupName = window.add(ControlType::String, "?CS41:DESCRIPTION");
        window.setUse(indexGroupName, classlib::UseBinding::of(dict::CS41().DESCRIPTION));
        paddock_ = entry("?LOC:PADDOCK", "Paddock .:", paddockCode_, "@s5");
        paddockLookup_ = window.add(ControlType::Button, "?LOOKUPPADDOCK", "...");
        window.add(ControlType::Prompt, "?LOC:SEX:Prompt", "Sex .:");
        sex_ = window.add(ControlType::Entry, "?LOC:SEX");
        window.setUse(sex_, classlib::UseBinding::of(sex_value_));
        window[sex_].picture = "@n1b";
        window[sex_].acceptWhenLeft = true;  // leaving it fills the list, even with nothing typed
        check("?LOC:UPDATEPT", "Update Performance Testing", updatePt_);
        check("?LOC:UPDATEDAMS", "Update Dams", updateDams_);
        check("?LOC:UPDATEINDEXGROUPS", "Update Index Groups", updateIndexGroups_);
        averages("Old .:", "?LOC:MASS", oldMass_, "?LOC:CONDITIONSCORE", oldScore_, "?LOC:SHOULDERHEIGHT",
                 oldHeight_);
        averages("New .:", "?LOC:NEWMASS", newMass_, "?LOC:NEWCONDITIONSCORE", newScore_,
                 "?LOC:NEWSHOULDERHEIGHT", newHeight_);
        list_ = window.add(ControlType::List, "?Browse:1");
        // The columns must stand in the order of the Field values, from Code to DamHeight, because
        // cell callbacks turn a column number into a field by subtracting one.
        window.setFormat(list_,
                         "56L(2)|M~Code~@s14@40R(2)|M~Date~C(0)@d17@"
                         "[28R(2)|M~Mass~C(0)@n6@24R(2)|M~CS~C(0)@n5.1@36R(2)|M~HH(mm)~C(0)@n10.3@"
                         "16L(2)|M~RS~@s2@16L(2)|M~FS~@s2@16L(2)|M~UR~@s2@]|M~Recorded Data~"
                         "16R(2)|M~Sex~C(0)@n1@28R(2)|M~Days Age~C(0)@n-7@56L(2)|M~Dam~@s14@"
                         "28R(2)|M~Mass~C(0)@n6@28R(2)|M~Con Score~C(0)@n6.2@20L(2)|M~IdxGrp~@s2@"
                         "28R(2)|M~Dam HH~C(0)@n8.1@");
        change_ = window.add(ControlType::Button, "?CHANGE", "&Edit");
        delete_ = window.add(ControlType::Button, "?DELETE", "&Delete");
        finished_ = window.add(ControlType::Button, "?FINISHED", "&Finished");
        const int cancel = window.add(ControlType::Button, "?CANCEL", "Cancel");
        SetCancelControl(cancel);
    }

    void OpenFiles() override {
        classlib::RelationManagerView& view = openView(kFields);
        for (int file : kOpened) dict::relate(file).Open();
        browse_ = std::make_unique<classlib::BrowseList>(*this, list_, view);
        classlib::BrowseList& b = *browse_;
        for (int field = Code; field <= DamHeight; ++field) {
            // These five fields describe the animal and are never typed over. For the others this
            // says only that they may be edited; whether they can be at the moment is settled by
            // CellEditable below.
            const bool editable =
                field != Code && field != Date && field != Sex && field != DaysAge && field != Dam;
            const bool upper = field == Rear || field == Feed || field == Unreliable || field == IndexGroup;
            b.AddColumn({field, editable, upper});
        }
        b.AddSortOrder({{Code, false}});
        // The zero stands in the place of an insert button, which this list does not have.
        b.SetButtons(0, change_, delete_);
        b.HeaderSort = true;
        b.Deleting = classlib::DeleteMode::Immediate;
        // "No" is the default button, so a stray Enter does not confirm the deletion.
        b.ConfirmDelete = [] {
            return rt::message(std::string(inLanguage("Delete the highlighted record!  Are you sure?",
                                                      "Skrap die verligte rekord!  Is u seker?")),
                               std::string(inLanguage("Confirm Delete", "Bevestig Skrap")),
                               rt::Icon::Question, rt::ButtonYes | rt::ButtonNo,
                               rt::ButtonNo) == rt::ButtonYes;
        };
        b.TakeKey = [](int key) { return key == Key::Insert; };  // the list holds the animals found
        // The options are asked each time, so ticking one opens its column without rebuilding the
        // list. Columns count from 1 and fields from 0, hence the subtraction.
        b.CellEditable = [this](int column, const classlib::ViewRow&) { return columnOn(column - 1); };
        b.CellCompleted = [this](int column, classlib::ViewRow& row) {
            return cellCompleted(column - 1, row);
        };
        // A row counts as edited once its editing is completed, whether or not a value differs.
        // The animal number goes into edited_ for the save, and the whole row is queued so that
        // the averages can be adjusted without reading the list again.
        b.RowCompleted = [this](classlib::ViewRow& row) {
            edited_.insert(row.fields[Number]);
            completed_.push_back(row);
            return true;
        };
        // A reload calls for a full recount, which reads each row afresh, so the queued rows would
        // add nothing and are dropped.
        b.ResetFromView = [this] {
            recountDue_ = true;
            completed_.clear();
        };
    }
    void CloseFiles() override {
        for (int file : kOpened) dict::relate(file).Close();
        FileListWindow::CloseFiles();
    }

    // The new averages follow the list whenever it was loaded or a row saved.
    Level TakeEvent() override {
        // The base class handles the event first, because the browse callbacks it may run are what
        // set recountDue_ and fill completed_. Testing before it would leave the averages one
        // event behind.
        const Level level = FileListWindow::TakeEvent();
        if (Opened && (recountDue_ || !completed_.empty())) newAverages();
        return level;
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == group_) return codeAccepted(group_, groupCode_, &EditAutoMassWindow::lookUpGroup);
        if (field == groupLookup_) return lookUpGroup();
        if (field == indexGroup_)
            return codeAccepted(indexGroup_, indexGroupCode_, &EditAutoMassWindow::lookUpIndexGroup);
        if (field == indexGroupLookup_) return lookUpIndexGroup();
        if (field == paddock_)
            return codeAccepted(paddock_, paddockCode_, &EditAutoMassWindow::lookUpPaddock);
        if (field == paddockLookup_) return lookUpPaddock();
        if (field == sex_) return sexAccepted();
        if (field == finished_) return finish();
        return FileListWindow::TakeAccepted();
    }

    // However the window closes, its work list goes.
    Level Kill() override {
        // If the window never opened, no list was filled and there is nothing to clear.
        if (Opened) shared::FCCLEARW50();
        return FileListWindow::Kill();
    }

  private:
    // The control keeps a binding to the value passed in, so it must live as long as the window;
    // the callers pass members.
    int check(const char* equate, const char* text, std::uint8_t& value) {
        const int id = window.add(ControlType::Check, equate, text);
        window.setUse(id, classlib::UseBinding::of(value));
        return id;
    }
    // The prompt's name is derived from the entry's: "?LOC:PADDOCK" gets the prompt
    // "?LOC:PADDOCK:Prompt". Input is set to upper case, and the text must outlive the control
    // bound to it.
    int entry(const char* equate, const char* prompt, std::string& value, const char* picture) {
        window.add(ControlType::Prompt, std::string(equate) + ":Prompt", prompt);
        const int id = window.add(ControlType::Entry, equate);
        window.setUse(id, classlib::UseBinding::of(value));
        window[id].picture = picture;
        window[id].upper = true;
        return id;
    }
    // A template because the mass averages are 16-bit integers while those of score and height are
    // doubles, and each is bound in its own type.
    template <class M, class S>
    void averages(const char* prompt, const char* massEquate, M& mass, const char* scoreEquate, S& score,
                  const char* heightEquate, S& height) {
        window.add(ControlType::Prompt, std::string(massEquate) + ":Prompt", prompt);
        const int m = window.add(ControlType::String, massEquate);
        window.setUse(m, classlib::UseBinding::of(mass));
        window[m].picture = "@n6";
        const int s = window.add(ControlType::String, scoreEquate);
        window.setUse(s, classlib::UseBinding::of(score));
        window[s].picture = "@n5.1";
        const int h = window.add(ControlType::String, heightEquate);
        window.setUse(h, classlib::UseBinding::of(height));
        window[h].picture = "@n10.3";
    }

    // A button whose picker is not registered is disabled. The paddock button needs no such test,
    // as its picker is passed as a function and not found by name.
    void EnableControls() override {
        window.disable(groupLookup_, !classlib::isRegistered(kGroupPicker));
        window.disable(indexGroupLookup_, !classlib::isRegistered(kIndexGroupCell.picker));
    }

    // Whether the view field's column is edited now (its option ticked).
    bool columnOn(int field) const {
        // The three dam columns hang on one option. Fields that are not named here, such as the
        // code and the sex, are never open for editing.
        switch (field) {
            case Mass:
                return getMassOn_;
            case Score:
                return getScoreOn_;
            case Height:
                return getHeightOn_;
            case Rear:
                return getRearOn_;
            case Feed:
                return getFeedOn_;
            case Unreliable:
                return getUnreliableOn_;
            case DamMass:
            case DamScore:
            case DamHeight:
                return updateDams_;
            case IndexGroup:
                return updateIndexGroups_;
            default:
                return false;
        }
    }

    // A code cell: a rear, feed or unreliable code is looked up when not
    // blank, an index group always; a missing one goes to its picker. A
    // cancelled picker keeps the cell in editing (a code cell blanked).
    bool cellCompleted(int field, classlib::ViewRow& row) {
        // A column without a code file gets no entry here and is accepted as typed.
        const CodeCell* cell = field == Rear         ? &kRearCell
                               : field == Feed       ? &kFeedCell
                               : field == Unreliable ? &kUnreliableCell
                               : field == IndexGroup ? &kIndexGroupCell
                                                     : nullptr;
        if (!cell) return true;
        std::string& value = row.fields[static_cast<std::size_t>(field)];
        const std::string code = rt::clip(value);
        // An index group does not leave here when blank, so clearing that cell leads to the
        // picker.
        if (code.empty() && field != IndexGroup) return true;
        dict::FileAccessClass& file = dict::access(cell->file);
        // On success the file's buffer holds the record, and its stored code replaces what was
        // typed.
        if (!code.empty() && fetchCode(file, cell->key, cell->field, code)) {
            value = bufferText(file, cell->field);
            return true;
        }
        // A completed pick leaves the chosen record in the same buffer, so the code is taken from
        // there just as after a direct lookup.
        if (pickRegistered(cell->picker)) {
            value = bufferText(file, cell->field);
            return true;
        }
        if (field != IndexGroup) value.clear();
        return false;
    }

    // Shared by the three code entries: the typed code is read from its file, and one that is not
    // found goes to the lookup method given as a member pointer. A blank code is accepted without
    // any lookup, since it means that the list is not narrowed by it.
    template <class LookUp>
    Level codeAccepted(int id, std::string& code, LookUp lookUp) {
        // Brings the typed text into the bound member; without it the lookup would test the
        // previous code.
        window.update(id);
        if (rt::clip(code).empty()) return Level::Benign;
        if (readCode(id, rt::clip(code))) {
            window.display();
            return Level::Benign;
        }
        return (this->*lookUp)();
    }
    // Reads the code's record; the stored code replaces the typed one.
    bool readCode(int id, const std::string& code) {
        // Any control other than the two named is taken as the paddock, so a further code entry
        // needs its own branch. Besides setting the code, a successful read leaves the record in
        // its buffer, from which the description on the window is shown.
        if (id == group_) {
            if (!fetchCode(dict::Access::ZTG10(), "G10:GROUPCODEKEY", "G10:GROUPCODE", code)) return false;
            groupCode_ = dict::G10().GROUPCODE.clipped();
        } else if (id == indexGroup_) {
            if (!fetchCode(dict::Access::ZKS41(), "CS41:INDEXGROUPKEY", "CS41:INDEXGROUP", code))
                return false;
            indexGroupCode_ = dict::CS41().INDEXGROUP.clipped();
        } else {
            if (!fetchCode(dict::Access::ZTP60(), "P60:KEYPADDOCKCODE", "P60:PADDOCKCODE", code))
                return false;
            paddockCode_ = dict::P60().PADDOCKCODE.clipped();
        }
        return true;
    }
    // When the pick is cancelled the code stays as it was typed, even if no such group is on file.
    Level lookUpGroup() {
        if (pickRegistered(kGroupPicker)) groupCode_ = dict::G10().GROUPCODE.clipped();
        window.display();
        return Level::Benign;
    }
    Level lookUpIndexGroup() {
        if (pickRegistered(kIndexGroupCell.picker)) indexGroupCode_ = dict::CS41().INDEXGROUP.clipped();
        window.display();
        return Level::Benign;
    }
    Level lookUpPaddock() {
        if (pickShared(shared::SelectPaddocks)) paddockCode_ = dict::P60().PADDOCKCODE.clipped();
        window.display();
        return Level::Benign;
    }

    // Leaving the sex always refills the list with the sex as typed; a sex
    // code not on file is then offered through its picker.
    Level sexAccepted() {
        window.update(sex_);
        // The work list must be rebuilt before the browse is reset, or the browse would show the
        // rows of the former selection.
        fill();
        browse_->ResetFromStart();
        Reset(true);
        window.select(list_);
        // Zero stands for both sexes and is not looked up. A sex picked here takes effect at the
        // next fill, as the list is already loaded.
        if (sex_value_ != 0 &&
            !fetchCode(dict::Access::ZKS03(), "CS03:SEXKEY", "CS03:SEX", std::to_string(sex_value_)) &&
            pickShared(shared::SelectSex)) {
            sex_value_ = dict::CS03().SEX;
            window.display();
        }
        return Level::Benign;
    }

    // The birth group's (or else the paddock's) animals with their last
    // values, in one transaction over the work list.
    void fill() {
        // Marks from the former list must go: an animal that is listed again would otherwise count
        // as edited and have its old values saved as a new weighing.
        edited_.clear();
        dict::FileAccessClass& work = dict::Access::ZTW50();
        work.UseFile();
        storage::KeyedFile* const files[] = {work.File()};
        if (const int rc = storage::logout(std::chrono::seconds(1), files)) {
            shared::transactionErrorAborting(rc);
            return;
        }
        work.ClearBuffer();
        work.SetOrder(-1);
        // The former rows are deleted inside the transaction, so a failure here or while adding
        // rows brings them back through the rollback.
        while (work.TryNext() == 0)
            if (work.TryDeleteRecord() != 0) return failed(work.GetError());
        oldMass_ = 0;
        oldScore_ = oldHeight_ = 0;
        massSum_ = 0;
        massCount_ = scoreCount_ = heightCount_ = 0;
        scoreSum_ = heightSum_ = rt::Decimal();

        dict::FileAccessClass& animals = dict::Access::ZTC10();
        const dict::ZTC10Record& animal = dict::C10();
        const std::string group = rt::clip(groupCode_), indexGroup = rt::clip(indexGroupCode_),
                          paddock = rt::clip(paddockCode_);
        // With neither code there is nothing to select by, and the emptied list is committed as it
        // stands. Going on would match the blank paddock code against every animal that has none.
        if (group.empty() && paddock.empty()) return commitFill();
        // The group decides when both codes are given; the paddock then only narrows it.
        const bool byGroup = !group.empty();
        animals.ClearBuffer();
        if (byGroup)
            dict::C10().GROUPCODE = group;
        else
            dict::C10().PADDOCKCODE = paddock;
        // The key brings animals with the same code together, so the walk starts at the first of
        // them and can stop at the first with another code. A different key here would end the
        // list too early.
        const int order = shared::keyIndex(byGroup ? "C10:GROUPCODEKEY" : "C10:KEYPADDOCKANIMALCODE");
        if (animals.SetOrderFromBuffer(order) == 0) {
            while (animals.TryNext() == 0) {
                if (byGroup ? !rt::equalNoCase(animal.GROUPCODE.clippedView(), group)
                            : !rt::equalNoCase(animal.PADDOCKCODE.clippedView(), paddock))
                    break;
                if (animal.BREEDINGSTATUS == 9) continue;
                if (byGroup) {
                    // An animal born on or after the weighing day cannot have been weighed then.
                    // While enterDate_ is still 0, each birth date of 0 or later fails this test
                    // and the group's list stays empty.
                    if (animal.DATEOFBIRTH >= enterDate_) continue;
                    if (!indexGroup.empty() && !rt::equalNoCase(animal.INDEXGROUP.clippedView(), indexGroup))
                        continue;
                    if (sex_value_ != 0 && animal.SEX != sex_value_) continue;
                    if (!paddock.empty() && !rt::equalNoCase(animal.PADDOCKCODE.clippedView(), paddock))
                        continue;
                }
                // A row listed by group carries the code typed; one listed by paddock carries the
                // animal's own group, which save() later puts on the weighing.
                if (!addRow(byGroup ? group : animal.GROUPCODE.clipped())) return failed(work.GetError());
            }
        }
        commitFill();
    }

    // Copies the animal now in the C10 buffer into a new work row, with its last recorded values
    // as a starting point for typing, and brings the old averages up to date. Returns false when
    // the insert fails, and the caller then undoes the whole fill.
    bool addRow(const std::string& group) {
        const dict::ZTC10Record& animal = dict::C10();
        dict::ZTW50Record& row = dict::W50();
        dict::Access::ZTW50().ClearBuffer();
        row.ANIMALNUMBER = animal.ANIMALNUMBER;
        row.ANIMALCODE = animal.ANIMALCODE;
        // An animal not yet weighed shows its date of birth in the date column.
        row.BIRTHDATE = animal.LASTMASSDATE != 0 ? animal.LASTMASSDATE : animal.DATEOFBIRTH;
        row.GROUPCODE = group;
        row.MASS = animal.LASTMASS;
        row.CONDITIONSCORE = animal.LASTCONDITIONSCORE;
        row.SHOULDERHEIGHT = animal.LASTSHOULDERHEIGHT;
        // The age on the weighing day: born on day 80000 and weighed on day 80205, the animal is
        // 205 days old. The birth date test in fill() keeps this at 1 or more for a list by group.
        row.BREDNUMBER =
            static_cast<std::uint16_t>(static_cast<std::int64_t>(enterDate_) - animal.DATEOFBIRTH);
        row.DAMCODE = animal.DAMCODE;
        row.INDEXGROUP = animal.INDEXGROUP;
        row.SEX = animal.SEX;
        // The dam is read through ZTC10A, so that the walk over ZTC10 in fill() keeps its place
        // and its buffer. If she is unknown, DAMMASS stays 0 from the cleared row.
        dict::Access::ZTC10A().ClearBuffer();
        if (!animal.DAMCODE.blank()) {
            dict::C10A().ANIMALCODE = animal.DAMCODE;
            if (fetchBy(dict::Access::ZTC10A(), "C10A:ANIMALCODEKEY")) row.DAMMASS = dict::C10A().LASTMASS;
        }
        // The old averages run over the rows added so far, zeros left out.
        if (animal.LASTMASS != 0) {
            // Masses of 200, 0 and 251 give 200 after the first row, leave it unchanged after the
            // second, and give 451 / 2 = 225 after the third, the fraction being dropped.
            massSum_ += animal.LASTMASS;
            oldMass_ = static_cast<std::uint16_t>(massSum_ / ++massCount_);
        }
        if (animal.LASTCONDITIONSCORE != 0) {
            // Scores are summed as decimals and turned into a double only for display, so that
            // repeated adding gathers no binary rounding error. Each value has its own count
            // because an animal may have a mass and no score.
            scoreSum_ += rt::Decimal(animal.LASTCONDITIONSCORE);
            oldScore_ = (scoreSum_ / rt::Decimal(++scoreCount_)).toDouble();
        }
        if (animal.LASTSHOULDERHEIGHT != 0) {
            heightSum_ += rt::Decimal(animal.LASTSHOULDERHEIGHT);
            oldHeight_ = (heightSum_ / rt::Decimal(++heightCount_)).toDouble();
        }
        return dict::Access::ZTW50().TryInsert() == 0;
    }

    void commitFill() {
        if (const int rc = storage::commit()) failed(rc);
    }
    // The callers fetch the error code before this runs, so the rollback cannot replace it.
    // Undoing comes before reporting, so the files are not held while a message waits for the
    // user.
    void failed(int code) {
        storage::rollback();
        shared::transactionErrorAborting(code);
    }

    // The new averages over every row, zeros included. The whole list is read
    // when it was loaded; a saved row only replaces its own values (a list of
    // thousands re-read after every row made typing crawl).
    struct RowValues {
        std::uint64_t mass = 0;
        rt::Decimal score, height;
    };
    // View fields are text; the mass is cut to a whole number, while score and height stay
    // decimal.
    static RowValues valuesOf(const classlib::ViewRow& row) {
        return {static_cast<std::uint64_t>(rt::Decimal::fromText(row.fields[Mass]).toDouble()),
                rt::Decimal::fromText(row.fields[Score]), rt::Decimal::fromText(row.fields[Height])};
    }
    // Keeps the totals equal to the sum of the values in listed_. The mass total is unsigned, so
    // only values that were added before may be taken off, or it would wrap round.
    void count(const RowValues& v, bool add) {
        if (add) {
            massTotal_ += v.mass;
            scoreTotal_ += v.score;
            heightTotal_ += v.height;
        } else {
            massTotal_ -= v.mass;
            scoreTotal_ -= v.score;
            heightTotal_ -= v.height;
        }
    }
    void newAverages() {
        if (!view_) return;
        if (recountDue_) {
            listed_.clear();
            massTotal_ = 0;
            scoreTotal_ = heightTotal_ = rt::Decimal();
            rowCount_ = 0;
            // INT_MAX asks for the whole list and not just the page on view, as the averages cover
            // every row.
            for (const classlib::ViewRow& row : view_->read(nullptr, INT_MAX, true)) {
                const RowValues v = valuesOf(row);
                count(v, true);
                listed_[row.fields[Number]] = v;
                ++rowCount_;
            }
        } else {
            for (const classlib::ViewRow& row : completed_) {
                const auto found = listed_.find(row.fields[Number]);
                if (found == listed_.end()) continue;  // never listed: the list holds the animals found
                // The row's former values come off and its new ones go on. Three rows totalling
                // 600, one of them changed from 200 to 230, give 600 - 200 + 230 = 630 and an
                // average of 210.
                count(found->second, false);
                found->second = valuesOf(row);
                count(found->second, true);
            }
        }
        // Both must be reset, since TakeEvent() calls this method after any event for as long as
        // either is set.
        recountDue_ = false;
        completed_.clear();
        const std::size_t n = rowCount_;
        // An empty list shows zeros, which also avoids dividing by zero.
        newMass_ = n ? static_cast<std::uint16_t>(massTotal_ / n) : 0;
        newScore_ = n ? (scoreTotal_ / rt::Decimal(static_cast<std::int64_t>(n))).toDouble() : 0;
        newHeight_ = n ? (heightTotal_ / rt::Decimal(static_cast<std::int64_t>(n))).toDouble() : 0;
        window.display();
    }

    Level finish() {
        // The phases are read once, before save() starts its transaction, and then serve every
        // row. Without the option the list stays empty.
        const PhaseList phases = updatePt_ ? readPhaseList() : PhaseList{};
        // A failed save leaves the window open with the list and the marks in edited_, so the user
        // can try again.
        if (!save(phases)) return Level::Notify;
        CloseWith(classlib::RequestCompleted);
        return Level::Benign;
    }

    // Whether the row carries a new value of what is being recorded.
    bool rowCounts(const dict::ZTW50Record& row) const {
        // Only mass, score and height decide. Status codes, dam values or an index group do not
        // make a row count by themselves, and save() passes over a row that has nothing else.
        return (getMassOn_ && row.MASS != 0) || (getScoreOn_ && row.CONDITIONSCORE != 0) ||
               (getHeightOn_ && row.SHOULDERHEIGHT != 0);
    }

    // Walks the work list and, for each edited row that counts, reads the animal, posts the phase
    // record when asked, adds the weighing, writes the animal's changed fields and adds the dam's
    // weighing. The work list is only read, so it is not among the files of the transaction.
    // Returns true once everything is committed.
    bool save(const PhaseList& phases) {
        dict::FileAccessClass& work = dict::Access::ZTW50();
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        dict::FileAccessClass& weighings = dict::Access::ZTM10();
        dict::FileAccessClass& records = dict::Access::ZTP10();
        storage::KeyedFile* const files[] = {animals.File(), weighings.File(), records.File()};
        if (const int rc = storage::logout(std::chrono::seconds(1), files)) {
            shared::transactionErrorAborting(rc);
            return false;
        }
        // A scoped object: the bands are held until save() returns, by whichever way.
        const shared::DamAgeBandsHeld
            bandsOnce;  // the posting and re-posting of every row ask the same bands
        // Rolls back, reports the error of the file given and yields false, so that a failing step
        // can return it directly.
        auto fail = [this](dict::FileAccessClass& file) {
            failed(file.GetError());
            return false;
        };
        dict::ZTC10Record& animal = dict::C10();
        dict::ZTM10Record& weighing = dict::M10();
        // The animal is read and written a few fields at a time: its record
        // has about a hundred, and reading each whole and comparing it column
        // by column for the write was a quarter of the save. The buffer holds
        // the fields read, the rest blank.
        static const int byNumber = shared::keyIndex("C10:ANIMALNUMBERKEY");
        // A field missing from this list is blank in the buffer even if the animal has a value.
        // Add any field that a later step comes to need, as DAMCODE is needed for the dam's
        // weighing below.
        static const std::vector<int> readFields =
            fieldIndexes({"C10:ANIMALNUMBER", "C10:SIRENUMBER", "C10:SEX", "C10:DAMCODE", "C10:DATEOFBIRTH",
                          "C10:BIRTHMASS"});
        // The fields written back after a weighing. INDEXGROUP is not among them and is added
        // separately when it was set.
        static const std::vector<int> summaryFields =
            fieldIndexes({"C10:LASTMASS", "C10:PREVIOUSMASS", "C10:LASTMASSDATE", "C10:LASTCONDITIONSCORE",
                          "C10:PREVCONDITIONSCORE", "C10:LASTSHOULDERHEIGHT"});
        static const int lastMass = shared::fieldIndex("C10:LASTMASS"),
                         lastMassDate = shared::fieldIndex("C10:LASTMASSDATE"),
                         lastScore = shared::fieldIndex("C10:LASTCONDITIONSCORE"),
                         lastHeight = shared::fieldIndex("C10:LASTSHOULDERHEIGHT"),
                         indexGroup = shared::fieldIndex("C10:INDEXGROUP");
        if (animals.UseFile() != 0) return fail(animals);
        storage::KeyedFile& animalFile = *animals.File();
        work.ClearBuffer();
        work.SetOrder(shared::keyIndex("W50:ANIMALCODEKEY"));
        while (work.TryNext() == 0) {
            // A copy, so that nothing done to the W50 buffer further down can change the row being
            // saved.
            const dict::ZTW50Record row = dict::W50();
            // The number is turned into text because edited_ holds the view's text of it.
            if (!edited_.contains(std::to_string(row.ANIMALNUMBER)) || !rowCounts(row)) continue;
            animals.ClearBuffer();
            // This number is what the scan below searches for. The callback then copies the record
            // found over the same buffer.
            animal.ANIMALNUMBER = row.ANIMALNUMBER;
            bool found = false;
            const int read = animalFile.scan(byNumber, animals.Buffer(), 1, nullptr, readFields,
                                             [&](const unsigned char* image) {
                                                 if (found) return;  // a unique key: one at most
                                                 found = true;
                                                 std::memcpy(&animal, image, sizeof animal);
                                             });
            if (read != 0) {
                failed(read);
                return false;
            }
            // An animal no longer on file is passed over and the rest of the list is still saved.
            if (!found) continue;
            if (getMassOn_ && row.MASS != 0) {
                // Mass and date are set together, so that LASTMASSDATE remains the date of
                // LASTMASS.
                animal.LASTMASS = row.MASS;
                animal.LASTMASSDATE = enterDate_;
            }
            if (getScoreOn_) animal.LASTCONDITIONSCORE = row.CONDITIONSCORE;
            if (getHeightOn_) animal.LASTSHOULDERHEIGHT = row.SHOULDERHEIGHT;
            if (updateIndexGroups_ && !row.INDEXGROUP.blank()) animal.INDEXGROUP = row.INDEXGROUP;
            if (updatePt_) {
                PhaseWeighing posting;
                posting.date = enterDate_;
                posting.mass = row.MASS;
                // The age worked out by addRow() when the list was filled.
                posting.ageDays = row.BREDNUMBER;
                posting.rear = firstTwo(row.ADD1.clippedView());
                posting.feed = firstTwo(row.ADD2.clippedView());
                posting.unreliable = firstTwo(row.POSTCODE.clippedView());
                posting.damRule = PhaseWeighing::DamRule::WhenDamKnown;
                posting.damMass = row.DAMMASS;
                // Tells the posting whether the dam's mass was recorded now; without the option,
                // DAMMASS is just her last mass as copied by addRow().
                posting.damMassGiven = updateDams_;
                if (!PostPhaseRecord(posting, phases)) return false;
            }

            // Values that are not recorded must be blank, so nothing of the previous row's
            // weighing may remain in the buffer.
            weighings.ClearBuffer();
            weighing.ANIMALNUMBER = row.ANIMALNUMBER;
            weighing.RECORDDATE = enterDate_;
            weighing.GROUPCODE = firstTwo(row.GROUPCODE.clippedView());
            bool any = false;
            // Only values whose option is ticked go into the weighing. If just scores are
            // recorded, a row showing mass 250 and score 3.5 saves the score alone, because the
            // 250 is the last mass carried over by addRow() and not a new one.
            if (getMassOn_ && row.MASS != 0) any = true, weighing.MASS = row.MASS;
            if (getScoreOn_ && row.CONDITIONSCORE != 0)
                any = true, weighing.CONDITIONSCORE = row.CONDITIONSCORE;
            if (getHeightOn_ && row.SHOULDERHEIGHT != 0)
                any = true, weighing.SHOULDERHEIGHT = row.SHOULDERHEIGHT;
            if (getRearOn_ && !row.ADD1.blank())
                any = true, weighing.REARSTATUS = firstTwo(row.ADD1.clippedView());
            if (getFeedOn_ && !row.ADD2.blank())
                any = true, weighing.FEEDSTATUS = firstTwo(row.ADD2.clippedView());
            if (getUnreliableOn_ && !row.POSTCODE.blank())
                any = true, weighing.UNRELIABLE = firstTwo(row.POSTCODE.clippedView());
            // These two start blank in addRow() and can be typed only while dams are updated, so
            // they are copied without a test. The dam's mass is filled in beforehand and therefore
            // needs the one below.
            weighing.DAMCONDITION = row.DAMCONDITION;
            weighing.DAMSHOULDERHEIGHT = row.DAMSHOULDERHEIGHT;
            if (row.DAMMASS != 0 && updateDams_) weighing.DAMMASS = row.DAMMASS;
            // The weighing added, the re-posted summary goes into the animal's one write below.
            if (any && shared::addWeighingReposting(animal) != 0) return fail(weighings);
            // The fields the row set and, after a weighing, the summary the
            // re-posting laid anew.
            std::vector<int> changed;
            if (any) {
                // This list already holds the mass, date, score and height fields, so the row's
                // own fields need not be added one by one.
                changed = summaryFields;
            } else {
                if (getMassOn_ && row.MASS != 0) {
                    changed.push_back(lastMass);
                    changed.push_back(lastMassDate);
                }
                if (getScoreOn_) changed.push_back(lastScore);
                if (getHeightOn_) changed.push_back(lastHeight);
            }
            if (updateIndexGroups_ && !row.INDEXGROUP.blank()) changed.push_back(indexGroup);
            long written = 0;
            const auto* image = reinterpret_cast<const unsigned char*>(&animal);
            // Only the fields in changed are written. The buffer is blank wherever a field was not
            // read, so writing the whole record would wipe those values. The same image gives both
            // the animal number to find and the values to store.
            if (const int rc = animalFile.assign(byNumber, image, 1, nullptr, changed, image, written)) {
                failed(rc);
                return false;
            }

            // The dam gets a weighing of her own for the day, found by her code. A dam who is not
            // on file is skipped without failing the save, while an error in adding the weighing
            // undoes everything.
            if (row.DAMMASS != 0 && updateDams_ && !animal.DAMCODE.blank()) {
                dict::Access::ZTC10A().ClearBuffer();
                dict::C10A().ANIMALCODE = animal.DAMCODE;
                if (fetchBy(dict::Access::ZTC10A(), "C10A:ANIMALCODEKEY") &&
                    !addDamWeighingOfTheDay(dict::C10A(), enterDate_, row.DAMMASS, row.DAMCONDITION,
                                            row.DAMSHOULDERHEIGHT))
                    return fail(weighings);
            }
        }
        // Until this succeeds no row counts as saved; a failed commit is undone like any other
        // failure.
        if (const int rc = storage::commit()) {
            failed(rc);
            return false;
        }
        return true;
    }

    int date_ = 0, getMass_ = 0, getScore_ = 0, getHeight_ = 0;
    int group_ = 0, groupLookup_ = 0, indexGroup_ = 0, indexGroupLookup_ = 0, paddock_ = 0,
        paddockLookup_ = 0;
    int sex_ = 0, change_ = 0, delete_ = 0, finished_ = 0;
    // A day number, 0 until a date is typed. It serves as the date of the new weighings and as the
    // day on which ages are reckoned.
    std::int32_t enterDate_ = 0;
    std::uint8_t getMassOn_ = 0, getScoreOn_ = 0, getHeightOn_ = 0, getRearOn_ = 0, getFeedOn_ = 0,
                 getUnreliableOn_ = 0;
    std::uint8_t updatePt_ = 0, updateDams_ = 0, updateIndexGroups_ = 0;
    std::string groupCode_, indexGroupCode_, paddockCode_;
    // 0 lists both sexes.
    std::uint16_t sex_value_ = 0;
    std::uint16_t oldMass_ = 0, newMass_ = 0;
    double oldScore_ = 0, oldHeight_ = 0, newScore_ = 0, newHeight_ = 0;
    // Sums and counts behind the old averages, started anew by each fill() and fed by addRow()
    // with non-zero values only.
    std::uint64_t massSum_ = 0;
    std::int64_t massCount_ = 0, scoreCount_ = 0, heightCount_ = 0;
    rt::Decimal scoreSum_, heightSum_;
    // The new averages: each listed row's values by animal number and their totals.
    bool recountDue_ = true;
    // Rows completed since the averages were last brought up to date.
    std::vector<classlib::ViewRow> completed_;
    // The values that are in the totals now, kept so that a row edited again can have exactly its
    // former share taken off.
    std::unordered_map<std::string, RowValues> listed_;
    std::size_t rowCount_ = 0;
    std::uint64_t massTotal_ = 0;
    rt::Decimal scoreTotal_, heightTotal_;
    // The animal numbers of the rows whose editing the user completed.
    std::set<std::string> edited_;
};

}  // namespace

// The window is a local object, so each call starts with no options ticked and no codes entered.
void EditAutoMass() {
    EditAutoMassWindow window;
    window.Run();
}

}  // namespace vlk05
