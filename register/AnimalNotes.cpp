// AnimalNotes: the dated notes of the animal in the caller's ZTC10 buffer,
// edited in place. At every closing, view included, the animal's notes flag
// follows its notes: written as a derived field over the stored record, only
// when it differs, so nothing else of the animal is written back.
#include "codetables/CodeTableWindows.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/WindowServices.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/Number.h"
#include "register/RecordAccess.h"
#include "register/Vlk04.h"
#include "shared/StraightWrite.h"

namespace vlk04 {

// Keeps an animal's dated notes and its notes flag in step. The window and any list prepared by
// setUpNotesList share completeNoteCell, which fills in what the user does not type, and both take
// the animal from the ZTC10 buffer, so that buffer must hold the right animal throughout. When an
// opened window closes, updateNotesFlag asks animalHasNotes whether a note exists and stores the
// answer if it changed.
bool animalHasNotes(std::uint32_t animalNumber) {
    dict::FileAccessClass& notes = dict::access(dict::file::ZTC13);
    notes.ClearBuffer();
    dict::C13().ANIMALNUMBER = animalNumber;
    if (notes.SetOrderFromBuffer(keyIndex(notes.Declaration(), "ANIMALNUMBERKEY")) != 0 ||
        notes.TryNext() != 0)
        return false;
    // The record read may be the next animal's: with notes for 5 and 9 only, a search for 7 lands
    // on 9 and must give false.
    return dict::C13().ANIMALNUMBER == animalNumber;
}

void updateNotesFlag() {
    dict::ZTC10Record& animal = dict::C10();
    dict::relate(dict::file::ZTC13).Open();
    const char* flag = animalHasNotes(animal.ANIMALNUMBER) ? "1" : "";
    dict::relate(dict::file::ZTC13).Close();
    // The caller's buffer gets the new flag even when nothing needs writing to the file.
    animal.ISNOTES = flag;
    dict::relate(dict::file::ZTC10A).Open();
    // The stored record is read through ZTC10A so that the animal in the ZTC10 buffer, edits
    // included, is not overwritten. If it is not found, nothing is written.
    dict::Access::ZTC10A().ClearBuffer();
    dict::C10A().ANIMALNUMBER = animal.ANIMALNUMBER;
    const bool stored = fetchBy(dict::file::ZTC10A, "ANIMALNUMBERKEY");
    const bool differs = stored && dict::C10A().ISNOTES.clipped() != flag;
    dict::relate(dict::file::ZTC10A).Close();
    if (differs && shared::putAnimalStraight({"C10:ISNOTES"}) != 0)
        classlib::errorObject().report(rt::Msg::UpdateError);
}

// Fields are 0 date, 1 remarks, 2 animal number. Only completing the remarks fills an empty date;
// leaving the date cell at 0 changes nothing yet.
bool completeNoteCell(int column, classlib::ViewRow& row) {
    if (column == 1 && rt::takenAsNumber<long>(row.fields[0]) == 0)
        row.fields[0] = std::to_string(rt::today());
    row.fields[2] = std::to_string(dict::C10().ANIMALNUMBER);
    return true;
}

void setUpNotesList(classlib::BrowseList& notes, int insert, int change, int remove) {
    notes.AddColumn({0, true});
    notes.AddColumn({1, true});
    // Sorted by the hidden animal number first, then by date.
    notes.AddSortOrder({{2, false}, {0, false}}, classlib::LocatorKind::Step);
    notes.SetButtons(insert, change, remove);
    notes.Deleting = classlib::DeleteMode::Immediate;
    notes.CellCompleted = completeNoteCell;
    notes.RowCompleted = [](classlib::ViewRow& row) {
        row.fields[2] = std::to_string(dict::C10().ANIMALNUMBER);
        return true;
    };
}

namespace {

// A note's date left at 0 becomes today; the note belongs to the listed animal.
class AnimalNotesWindow : public vlk02::CodeTableWindow {
  public:
    using CodeTableWindow::CodeTableWindow;
    void OpenFiles() override {
        CodeTableWindow::OpenFiles();
        list().CellCompleted = completeNoteCell;
    }
    classlib::Level Kill() override {
        // A window that did not open leaves the flag alone.
        if (Opened) updateNotesFlag();
        return CodeTableWindow::Kill();
    }
};

}  // namespace

void AnimalNotes() {
    static const vlk02::CodeTableDesign design{
        .procedure = "AnimalNotes",
        .file = dict::file::ZTC13,
        .title = "Notes for",
        .columns = {{"C13:NOTEDATE"}, {"C13:REMARKS"}},
        .hidden = {"C13:ANIMALNUMBER"},
        .format = "48R(2)|M~Date~C(0)@d17@400L(2)|M~Notes~@s128@",
        .tabs = {{"", {"C13:ANIMALNUMBER", "C13:NOTEDATE"}, classlib::LocatorKind::Step}},
        .deleting = vlk02::CodeTableDelete::Immediate,
        .range = [] { return std::vector<std::string>{std::to_string(dict::C10().ANIMALNUMBER)}; },
        .titleSuffix =
            [] {
                std::string suffix(1, ' ');
                suffix.append(dict::C10().ANIMALCODE.view());
                return suffix;
            },
    };
    AnimalNotesWindow window(design);
    window.Run();
}

}  // namespace vlk04
