// UserMarks: the herd's own marks, maintained through EditUserMarks (new
// marks in a series) and picked by the animal form. The mark file's rules,
// its second-mark carrier included, carry a changed code into both marks of
// the animals and keep a mark any animal carries.
#include "codetables/CodeForm.h"
#include "codetables/CodeTableWindows.h"
#include "dictionary/Records.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/WindowRequests.h"
#include "register/Vlk04.h"

namespace vlk04 {

namespace {

using classlib::Level;

constexpr const char* kMarkedAnimals = "ViewUserMarkedAnimals";

class UserMarksWindow : public vlk02::CodeTableWindow {
  public:
    explicit UserMarksWindow(const vlk02::CodeTableDesign& design) : CodeTableWindow(design) {
        animals_ = window.add(classlib::ControlType::Button, "?Animals", "Animals");
        window[animals_].tip = "See the animals marked";
    }
    Level Init() override {
        const Level level = CodeTableWindow::Init();
        if (Opened) enableAnimals();
        return level;
    }
    Level TakeEvent() override {
        const Level level = CodeTableWindow::TakeEvent();
        enableAnimals();
        return level;
    }
    Level TakeAccepted() override {
        if (window.field() != animals_) return CodeTableWindow::TakeAccepted();
        const int request = classlib::GlobalRequest();
        classlib::GlobalRequest() = 0;
        classlib::callProcedure(kMarkedAnimals);
        classlib::GlobalRequest() = request;
        list().ResetFromBuffer();
        return Level::Benign;
    }

  private:
    void enableAnimals() {
        const bool rows = browse_ && !browse_->Page().empty();
        window.disable(animals_, !rows || !classlib::isRegistered(kMarkedAnimals));
    }
    int animals_ = 0;
};

}  // namespace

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

void UserMarks() {
    static const vlk02::CodeTableDesign design{
        .procedure = "UserMarks",
        .file = dict::file::ZTU10,
        .title = "User Marks",
        .columns = {{"U10:USERMARK"}, {"U10:DESCRIPTION"}},
        .hidden = {"U10:THISISFATAL"},
        .format = "20L(2)|M~Cd~@s2@160L(2)|M~Description~@s40@",
        .tabs = {{"&Code", {"U10:USERMARK"}}, {"&Description", {"U10:DESCRIPTION"}}},
        .deleting = vlk02::CodeTableDelete::Confirmed,
        .openRelated = true,
        .form = EditUserMarks,
    };
    UserMarksWindow window(design);
    window.Run();
}

}  // namespace vlk04
