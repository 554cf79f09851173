// PhaseCDMassRecordings: the weigh days of the growth-test group in the ZTP50
// buffer and, for the highlighted day, its weighings (the animal's code from
// the herd, else from the departures). A day is entered or changed through
// its form; a day is deleted after both questions and only once it has no
// weighings; a weighing is removed after both questions (gains, averages and
// the day's count then stay as they are until the next save of a day).
#include <memory>
#include <string>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/classlib/WindowEvents.h"
#include "platform/classlib/WindowRequests.h"
#include "shared/Confirmations.h"
#include "shared/FileListWindow.h"
#include "shared/StraightWrite.h"
#include "worktools/Vlk06.h"
#include "worktools/WorkTools.h"

namespace vlk06 {

namespace {

using classlib::ControlType;
using classlib::Level;

// Links two lists: the P50 record in the buffer limits the first to one group's days, and the
// highlighted day's TDNUMB limits the second to that day's weighings. Deletions run through the
// list objects, while adding and changing a day go through editDay, which calls the form and
// rereads both lists. The shared record buffers carry the selection between lists, form and title,
// so a row has to be loaded before code that reads its buffer runs.
enum DayField { DayGroup, DayDate, DayDays, DayWeighed, DayNumber };
enum WeighingField { WDay, WAnimal, WWeight, WAdg, WHeight, WLength, WScrotum, WSkin, WTicks };

// The animal's code: from the herd, else from its departure record.
std::string animalCode(std::uint32_t number) {
    // The lookup goes through the C10S buffer, so the C10 buffer is left alone. A herd record that
    // is found settles the matter even when its code is blank; departures are tried only when that
    // fetch fails. A number in neither file gives an empty string.
    dict::FileAccessClass& animals = dict::Access::ZTC10S();
    animals.ClearBuffer();
    dict::C10S().ANIMALNUMBER = number;
    if (animals.TryFetch(shared::keyIndex("C10S:ANIMALNUMBERKEY")) == 0) return dict::C10S().ANIMALCODE.clipped();
    dict::FileAccessClass& departed = dict::Access::ZTC90();
    departed.ClearBuffer();
    dict::C90().ANIMALNUMBER = number;
    if (departed.TryFetch(shared::keyIndex("C90:ANIMALNUMBERKEY")) == 0) return dict::C90().ANIMALCODE.clipped();
    return {};
}

// The result keeps the order of the labels, which is what lets WAnimal (1) find P52:ANIMALNUMBER
// in a row's fields.
std::vector<int> fields(const std::vector<std::string>& labels) {
    std::vector<int> out;
    for (const std::string& label : labels) out.push_back(shared::fieldIndex(label));
    return out;
}

class PhaseCDMassRecordingsWindow : public shared::FileListWindow {
  public:
    PhaseCDMassRecordingsWindow()
        : FileListWindow("PhaseCDMassRecordings", "Mass Recordings for test group", dict::file::ZTP51) {
        StyleKind = 1;
        list_ = window.add(ControlType::List, "?List");
        window.setFormat(list_, "48R(2)|M~Weighing Date~L@d17@24R(2)|M~Days~L@n5@32R(2)|M~# Animals~L@n5@");
        weighingList_ = window.add(ControlType::List, "?List:2");
        window.setFormat(weighingList_,
                         "56L(2)|M~Animal~@s14@28R(2)|M~Mass~L@n6@28R(2)|M~ADG~L@n-7@24R(2)|M~Hght~L@n5@"
                         "24R(2)|M~Len~L@n5@24R(2)|M~Scrot~L@n5@32R(2)|M~Skin Thick~L@n5.1@24R(2)|M~Ticks~L@n5@");
        insert_ = window.add(ControlType::Button, "?Insert", "&Insert");
        change_ = window.add(ControlType::Button, "?Change", "&Edit");
        delete_ = window.add(ControlType::Button, "?Delete", "&Delete");
        remove_ = window.add(ControlType::Button, "?Remove", "&Remove");
        SetCloseControl(window.add(ControlType::Button, "?Close", "Close"));
        AddUpdateProcedure(EditPhaseCDGroupWeighings);
    }

    void OpenFiles() override {
        // The number is copied out of the P50 buffer at once, so the range stays on this group
        // whatever later reads put there.
        const std::uint32_t group = dict::P50().TGNUMB;
        classlib::RelationManagerView& days =
            openView({"P51:TGNUMB", "P51:WEIGHDATE", "P51:DAYS", "P51:NOWEIGHED", "P51:TDNUMB"}, true);
        days.setRange({std::to_string(group)});
        for (int file : kUsed) dict::relate(file).Open();
        browse_ = std::make_unique<classlib::BrowseList>(*this, list_, days);
        for (int field : {DayDate, DayDays, DayWeighed}) browse_->AddColumn({field, false});
        // DayGroup leads the order because the single range value belongs to the first sort field;
        // dates then sort within the group.
        browse_->AddSortOrder({{DayGroup, false}, {DayDate, false}}, classlib::LocatorKind::Step);
        // Only deletion is left to the list; TakeAccepted handles the insert and change buttons
        // itself.
        browse_->SetButtons(0, 0, delete_);
        browse_->TakeKey = [this](int key) {
            if (key != classlib::Key::Insert) return false;
            editDay(classlib::InsertRecord);
            return true;
        };
        browse_->Deleting = classlib::DeleteMode::Confirmed;
        browse_->ConfirmDelete = [] { return shared::FCDELETE() == 1; };
        browse_->HeaderSort = true;

        weighingView_ = std::make_unique<classlib::RelationManagerView>(
            dict::relate(dict::file::ZTP52),
            fields({"P52:TDNUMB", "P52:ANIMALNUMBER", "P52:WEIGHT", "P52:ADG", "P52:ACTHEIGHT", "P52:ACTLENGTH",
                    "P52:ACTSCROTUM", "P52:ACTSKINTHICK", "P52:TICKCOUNT"}));
        weighings_ = std::make_unique<classlib::BrowseList>(*this, weighingList_, *weighingView_);
        // ShowRow fills this computed column as cell 1, so moving the column means changing that
        // cell number too.
        weighings_->AddColumn({classlib::BrowseColumn::kComputed, false});
        for (int field : {WWeight, WAdg, WHeight, WLength, WScrotum, WSkin, WTicks})
            weighings_->AddColumn({field, false});
        weighings_->AddSortOrder({{WDay, false}, {WAnimal, false}}, classlib::LocatorKind::None);
        weighings_->SetButtons(0, 0, remove_);
        weighings_->Deleting = classlib::DeleteMode::Confirmed;
        weighings_->ConfirmDelete = [] { return shared::FCDELETE() == 1; };
        weighings_->HeaderSort = true;
        // Reports the Insert key as handled without doing anything, so no weighing is started from
        // this list.
        weighings_->TakeKey = [](int key) { return key == classlib::Key::Insert; };
        weighings_->ShowRow = [this](const classlib::ViewRow& row, classlib::ListRow& shown) {
            weighings_->SetCell(shown, 1, animalCode(static_cast<std::uint32_t>(std::stoul(row.fields[WAnimal]))));
        };
        // Supplies the value for WDay, the first field of the weighings' order. It reads the P51
        // buffer, which must hold the highlighted day by then.
        browse_->AddChild(*weighings_,
                          [] { return std::vector<std::string>{std::to_string(dict::P51().TDNUMB)}; });
    }

    // Each object goes before what it was built on: the list before its view, and the view before
    // its file closes.
    void CloseFiles() override {
        weighings_.reset();
        weighingView_.reset();
        for (int file : kUsed) dict::relate(file).Close();
        FileListWindow::CloseFiles();
    }

    Level Init() override {
        const Level level = FileListWindow::Init();
        if (Opened) window.setTitle(window.title() + " " + dict::P50().TESTGROUP.clipped());
        return level;
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == insert_) return editDay(classlib::InsertRecord);
        if (field == change_) return editDay(classlib::ChangeRecord);
        return FileListWindow::TakeAccepted();
    }
    Level TakeEvent() override {
        const Level level = FileListWindow::TakeEvent();
        // Runs after the base class has handled the event, so a day just added or deleted already
        // counts when the button is switched.
        if (Opened) window.disable(change_, browse_->Page().empty());
        return level;
    }

  private:
    // The day's form (a new day belongs to the group shown), then both lists
    // read again.
    Level editDay(int request) {
        // A failed load stops a change but not an insert, since the first day of a group has no
        // row to load.
        if (!loadHighlighted(*browse_, *view_) && request == classlib::ChangeRecord) return Level::Benign;
        Run(1, request);
        // The days are repositioned from the record left in the buffer, while the weighings are
        // read again from the top.
        browse_->ResetFromBuffer();
        weighings_->ResetFromStart();
        Reset(true);
        window.select(list_);
        return Level::Benign;
    }

    static constexpr int kUsed[] = {dict::file::ZTP52, dict::file::ZTC10S, dict::file::ZTC90, dict::file::ZTP50,
                                    dict::file::ZTC10, dict::file::ZTW50};

    int weighingList_ = 0, insert_ = 0, change_ = 0, delete_ = 0, remove_ = 0;
    std::unique_ptr<classlib::RelationManagerView> weighingView_;
    std::unique_ptr<classlib::BrowseList> weighings_;
};

}  // namespace

// The caller must have the test group's record in the P50 buffer: OpenFiles takes its number for
// the range and Init its name for the title.
void PhaseCDMassRecordings() {
    PhaseCDMassRecordingsWindow window;
    window.Run();
}

}  // namespace vlk06
