// AnimalCancellations: the left-herd reasons that cancel a registration,
// each with the breed society's one-character code, kept in place in a list
// ("Animal Cancellation Reasons"). A code typed in the code cell is a
// left-herd reason: its spelling on file replaces the typed one; a code that
// is not one opens the reason list (by name) as a picker, and a cancelled
// pick keeps the cursor in the cell. Delete asks FCDELETE and then the
// relation manager's own question. Print runs the cancellation selection.
#include <string>

#include "codetables/CodeTableWindows.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "inspections/PickByName.h"
#include "inspections/Vlk07.h"
#include "platform/runtime/Text.h"
#include "shared/RecordFetch.h"

namespace vlk07 {

namespace {

using vlk02::CodeTableColumn;
using vlk02::Shown;

constexpr const char* kReasonPicker = "LeftHerdReasons";
constexpr int kCodeColumn = 1;

// The reason of `code` in the ZTL10 buffer; false (buffer cleared) when there is none.
bool fetchReason(const std::string& code) {
    dict::Access::ZTL10().ClearBuffer();
    dict::L10().LEFTHERDCODE = code;
    return !code.empty() && shared::fetchBy(dict::Access::ZTL10(), "L10:LEFTHERDCODEKEY");
}

class AnimalCancellationsWindow : public vlk02::CodeTableWindow {
  public:
    explicit AnimalCancellationsWindow(const vlk02::CodeTableDesign& design) : CodeTableWindow(design) {
        StyleKind = 1;
        help_ = window.add(classlib::ControlType::Button, "?Help", "Help");
    }

    void OpenFiles() override {
        dict::Relate::ZTW50().Open();
        CodeTableWindow::OpenFiles();
        dict::Access::ZTL10().UseFile();
        list().CellCompleted = [this](int column, classlib::ViewRow& row) {
            if (column != kCodeColumn) return true;
            std::string& code = row.fields[static_cast<std::size_t>(viewField("B20:LEFTHERDCODE"))];
            if (!fetchReason(rt::clip(code)) && !pickByName(kReasonPicker)) return false;
            code = dict::L10().LEFTHERDCODE.clipped();
            return true;
        };
    }
    void CloseFiles() override {
        CodeTableWindow::CloseFiles();
        dict::Relate::ZTW50().Close();
    }
    classlib::Level Init() override {
        const classlib::Level level = CodeTableWindow::Init();
        if (Opened) window.disable(help_);  // there is no help file
        return level;
    }

  private:
    int help_ = 0;
};

}  // namespace

void AnimalCancellations() {
    static const vlk02::CodeTableDesign design{
        .procedure = "AnimalCancellations",
        .file = dict::file::ZTB20,
        .title = "Animal Cancellation Reasons",
        .columns = {CodeTableColumn{"B20:LEFTHERDCODE"},
                    CodeTableColumn{.editable = false, .shown = Shown::Computed},
                    CodeTableColumn{"B20:ECODE"}},
        .format = "24L(2)|M~Cd~@s4@100L(2)|M~Left Herd Description~@s25@12L(2)|M~Cd~@s1@",
        .tabs = {{"", {"B20:LEFTHERDCODE"}}},
        .deleting = vlk02::CodeTableDelete::Confirmed,
        .headerSort = true,
        .openRelated = true,
        .buttons = {{.equate = "?Print", .text = "&Print", .procedure = PrintCancelAnimals, .needsRows = false}},
        .computed =
            [](const vlk02::CodeTableWindow& window, const classlib::ViewRow& row) {
                const std::string code = rt::clip(window.field(row, "B20:LEFTHERDCODE"));
                return std::vector<std::string>{fetchReason(code) ? dict::L10().LEFTHERDDESCRIPTION.clipped()
                                                                  : std::string()};
            },
    };
    AnimalCancellationsWindow window(design);
    window.Run();
}

}  // namespace vlk07
