// UserMarks: the herd's own marks, maintained through EditUserMarks (new
// marks in a series) and picked by the animal form. The mark file's rules,
// its second-mark carrier included, carry a changed code into both marks of
// the animals and keep a mark any animal carries. ViewUserMarkedAnimals lists
// the herd animals carrying one mark; AddUserMarks sets the two marks of the
// herd's animals in place, keeping each animal's fatal-mark flag in step.
#include "codetables/CodeForm.h"
#include "codetables/CodeTableWindows.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Text.h"
#include "register/RecordAccess.h"
#include "register/Vlk04.h"

namespace vlk04 {

namespace {

using classlib::Level;

// This must match the name under which registerExports registers the procedure, because the same
// text serves both the isRegistered test and the call.
constexpr const char* kMarkedAnimals = "ViewUserMarkedAnimals";

// The list of marks with one extra button, which opens the animals carrying a mark. The two
// windows share no parameter: ViewUserMarkedAnimals filters on U10:UserMark, so the mark travels
// in the ZTU10 record buffer.
class UserMarksWindow : public vlk02::CodeTableWindow {
  public:
    explicit UserMarksWindow(const vlk02::CodeTableDesign& design) : CodeTableWindow(design) {
        animals_ = window.add(classlib::ControlType::Button, "?Animals", "Animals");
        window[animals_].tip = "See the animals marked";
    }
    void OpenFiles() override {
        CodeTableWindow::OpenFiles();
        window[list_].iconTable = {"~SmallTik.Ico"};
        list().ShowRow = [this](const classlib::ViewRow& row, classlib::ListRow& shown) {
            // Columns count from 1 and row.fields from 0, so the fatal flag is column 3 but
            // fields[2]. It must stay the third entry of the columns in UserMarks. A nonzero flag
            // selects icon 1, the single entry of iconTable.
            enum { Fatal = 3 };
            list().SetIcon(shown, Fatal, rt::takenAsNumber<int>(row.fields[Fatal - 1]) != 0 ? 1 : 0);
        };
    }
    Level Init() override {
        const Level level = CodeTableWindow::Init();
        // The button is set only once the window has opened; a failed opening just passes its
        // level back.
        if (Opened) enableAnimals();
        return level;
    }
    Level TakeEvent() override {
        const Level level = CodeTableWindow::TakeEvent();
        // Runs after the base class has handled the event, so the button follows a page that the
        // event has just filled or emptied.
        enableAnimals();
        return level;
    }
    Level TakeAccepted() override {
        if (window.field() != animals_) return CodeTableWindow::TakeAccepted();
        // GlobalRequest is shared by the exported procedures. The request this window runs under
        // is set aside and zeroed, so that the animal list does not start with it, and is put back
        // afterwards for the rest of this window's work.
        const int request = classlib::GlobalRequest();
        classlib::GlobalRequest() = 0;
        classlib::callProcedure(kMarkedAnimals);
        classlib::GlobalRequest() = request;
        list().ResetFromBuffer();
        return Level::Benign;
    }

  private:
    void enableAnimals() {
        // The null test comes first because the browse may not exist yet; without a browse or
        // without rows the button is disabled.
        const bool rows = browse_ && !browse_->Page().empty();
        window.disable(animals_, !rows || !classlib::isRegistered(kMarkedAnimals));
    }
    int animals_ = 0;
};

// Whether `mark` names a fatal mark.
bool fatal(const std::string& mark) {
    // The flag is read from the mark's own record through the key on its code, and a value other
    // than zero counts as fatal.
    return rt::takenAsNumber<int>(
               lookUp(dict::file::ZTU10, "USERMARKKEY", "U10:USERMARK", mark, "U10:THISISFATAL")) != 0;
}

// The animals' marks are set here, never the animals themselves: no insert
// or delete by button or key.
class AddUserMarksWindow : public vlk02::CodeTableWindow {
  public:
    // The base class is constructed before keys_, so list_ already holds the list's control number
    // when it is handed to the key filter.
    explicit AddUserMarksWindow(const vlk02::CodeTableDesign& design)
        : CodeTableWindow(design), keys_(list_) {
        window.hide(insert_);
        window.hide(delete_);
        AddItem(keys_);
    }
    void OpenFiles() override {
        // The window's own file is ZTC10, so the marks file is opened here for the lookups made
        // while cells and rows are completed. CloseFiles undoes this in reverse order.
        dict::relate(dict::file::ZTU10).Open();
        CodeTableWindow::OpenFiles();
        // Two ways of counting: FirstMark and SecondMark are list columns from 1, so they need the
        // minus one (columns 3 and 4 are fields[2] and fields[3]), while Fatal is already an index
        // from 0 and means fields[4], the hidden C10:FATALMARK.
        enum { FirstMark = 3, SecondMark = 4, Fatal = 4 };
        list().CellCompleted = [this](int column, classlib::ViewRow& row) {
            if (column != FirstMark && column != SecondMark) return true;
            std::string& mark = row.fields[static_cast<std::size_t>(column - 1)];
            mark = rt::clip(mark);
            // A blank cell is accepted without a lookup, which is how a mark is taken off an
            // animal.
            if (mark.empty()) return true;
            // The lookup returns the code as stored in the marks file, or empty text when there is
            // no such mark, so an unknown code never stays in the cell.
            mark = lookUp(dict::file::ZTU10, "USERMARKKEY", "U10:USERMARK", mark, "U10:USERMARK");
            if (!mark.empty()) return true;
            // Only an unknown code opens the marks list. A choice there is read back from the
            // ZTU10 buffer; without one, the buffer and the cell are cleared and the cell is
            // refused.
            if (runPicker(UserMarks)) {
                mark = dict::U10().USERMARK.clipped();
                return true;
            }
            dict::Access::ZTU10().ClearBuffer();
            mark.clear();
            return false;
        };
        list().RowCompleted = [](classlib::ViewRow& row) {
            // The flag is worked out afresh from both marks, not adjusted. With a harmless first
            // mark and a fatal second one it becomes '1', and taking off the second turns it back
            // to '0' when the row is next completed.
            const bool isFatal = fatal(row.fields[FirstMark - 1]) || fatal(row.fields[SecondMark - 1]);
            row.fields[Fatal].assign(1, isFatal ? '1' : '0');
            return true;
        };
    }
    void CloseFiles() override {
        CodeTableWindow::CloseFiles();
        dict::relate(dict::file::ZTU10).Close();
    }

  private:
    // Hiding the buttons does not stop the keys, so this component answers Insert and Delete with
    // Notify when they arrive as alert keys on the list. Other events pass with Benign.
    class NoInsertOrDelete : public classlib::WindowComponent {
      public:
        explicit NoInsertOrDelete(int list) : list_(list) {}
        Level TakeEvent(classlib::WindowManager& wm) override {
            classlib::Window& w = wm.window;
            if (w.field() == list_ && w.event() == classlib::Event::AlertKey &&
                (w.keyCode() == classlib::Key::Insert || w.keyCode() == classlib::Key::Delete))
                return Level::Notify;
            return Level::Benign;
        }

      private:
        int list_;
    } keys_;
};

}  // namespace

// The caller must have the wanted mark in the ZTU10 buffer. The filter tests both marks of an
// animal but the list shows only the first, so an animal matched by its second mark appears with a
// different code in the User Mark column. Animals with breeding status 9 are left out.
void ViewUserMarkedAnimals() {
    static const vlk02::CodeTableDesign design{
        .procedure = "ViewUserMarkedAnimals",
        .file = dict::file::ZTC10,
        .title = "View animals",
        .columns = {{"C10:ANIMALCODE"}, {"C10:USERMARKCODE1"}},
        .format = "56L(2)|M~Code~@s14@20L(2)|M~User Mark~@s2@",
        .tabs = {{"", {"C10:USERMARKCODE1"}}},
        .pickerOnly = true,
        .filter = "(C10:BreedingStatus <> 9 And (C10:UserMarkCode1 = U10:UserMark OR C10:UserMarkCode2 = "
                  "U10:UserMark))",
        .filterFiles = {dict::file::ZTU10},
        .closeText = "&Cancel",
    };
    vlk02::runCodeTable(design);
}

// FATALMARK is fetched as a hidden field after the four columns, which puts it at index 4 of the
// row, where RowCompleted writes it. Adding or moving a column means changing the numbers in
// AddUserMarksWindow::OpenFiles too.
void AddUserMarks() {
    static const vlk02::CodeTableDesign design{
        .procedure = "AddUserMarks",
        .file = dict::file::ZTC10,
        .title = "Add Users Mark",
        .columns = {{"C10:ANIMALCODE", vlk02::Entry::AsTyped, false},
                    {"C10:NAME", vlk02::Entry::AsTyped, false},
                    {"C10:USERMARKCODE1", vlk02::Entry::Capitals},
                    {"C10:USERMARKCODE2", vlk02::Entry::Capitals}},
        .hidden = {"C10:FATALMARK"},
        .format = "56L(2)|M~Code~@s14@100L(2)|M~Name~@s25@40L(2)|M~User Mark Code 1~@s2@"
                  "40L(2)|M~User Mark Code 2~@s2@",
        .tabs = {{"", {"C10:ANIMALCODE"}}},
        .deleting = vlk02::CodeTableDelete::Immediate,
        .filter = "(C10:BreedingStatus < 9)",
        .closeText = "&Cancel",
    };
    AddUserMarksWindow window(design);
    window.Run();
}

void EditUserMarks() {
    static const vlk02::CodeFormDesign design{
        .procedure = "EditUserMarks",
        .file = dict::file::ZTU10,
        .title = "User Marks",
        .fields =
            {{"U10:USERMARK", "&Code .:", "@s2", "", true},
             {"U10:DESCRIPTION", "&Description .:", "@s40"},
             {.field = "U10:THISISFATAL", .prompt = "This mark is Fatal !", .picture = "", .check = true}},
        .insertSeries = true,
    };
    vlk02::runCodeForm(design);
}

// Also serves as the picker for an unknown code in AddUserMarks, which takes the chosen mark from
// the ZTU10 buffer.
void UserMarks() {
    static const vlk02::CodeTableDesign design{
        .procedure = "UserMarks",
        .file = dict::file::ZTU10,
        .title = "User Marks",
        .columns = {{"U10:USERMARK"}, {"U10:DESCRIPTION"}, {"U10:THISISFATAL", vlk02::Entry::AsTyped, false}},
        .format = "20L(2)|M~Cd~@s2@160L(2)|M~Description~@s40@16CI|M~Fatal~@n3@",
        .tabs = {{"&Code", {"U10:USERMARK"}}, {"&Description", {"U10:DESCRIPTION"}}},
        .deleting = vlk02::CodeTableDelete::Confirmed,
        .openRelated = true,
        .form = EditUserMarks,
    };
    UserMarksWindow window(design);
    window.Run();
}

}  // namespace vlk04
