// SelectGroups: the birth groups (calving seasons) listed by code and kept in
// place, which the set-up windows and exports of this library and the
// breeding records' birth-group change use as their birth-group picker.
//
// Guarantees: a row is written through the birth groups' relation manager,
// so a code already on file is refused and the rules over the groups' animals
// apply to a change or a delete; an ending date before the starting date is
// raised to the starting date as the cell is left; the season totals are
// shown, never edited. Opened to view, the list changes nothing.
#include "codetables/CodeTableWindows.h"
#include "dictionary/Records.h"
#include "herdlists/HerdLists.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Text.h"

namespace vlk3a {

namespace {

class SelectGroupsWindow : public vlk02::CodeTableWindow {
  public:
    explicit SelectGroupsWindow(const vlk02::CodeTableDesign& design) : CodeTableWindow(design) {
        // No help files ship with the program.
        help_ = window.add(classlib::ControlType::Button, "?Help", "Help");
    }
    void OpenFiles() override {
        CodeTableWindow::OpenFiles();
        list().CellCompleted = [](int column, classlib::ViewRow& row) {
            enum { Code = 1, Starting = 3, Ending = 4 };
            if (column == Ending && rt::takenAsNumber<long>(row.fields[Ending - 1]) <
                                        rt::takenAsNumber<long>(row.fields[Starting - 1]))
                row.fields[Ending - 1] = row.fields[Starting - 1];
            if (column == Code) row.fields[Code - 1] = rt::upper(row.fields[Code - 1]);
            return true;
        };
    }
    classlib::Level Init() override {
        const classlib::Level level = CodeTableWindow::Init();
        if (Opened) window.disable(help_);
        return level;
    }

  private:
    int help_ = 0;
};

}  // namespace

void SelectGroups() {
    using vlk02::Entry;
    static const vlk02::CodeTableDesign design{
        .procedure = "SelectGroups",
        .file = dict::file::ZTG10,
        .title = "Animal Birth Groups / Calving Seasons Files",
        .columns = {{"G10:GROUPCODE", Entry::Capitals},
                    {"G10:GROUPDESCRIPTION"},
                    {"G10:STARTINGDATE"},
                    {"G10:ENDINGDATE"},
                    {"G10:NEXTSEQUENCENUMBER"},
                    {"G10:TOTALSERVES", Entry::AsTyped, false},
                    {"G10:TOTALPREGNANT", Entry::AsTyped, false},
                    {"G10:TOTALBIRTHS", Entry::AsTyped, false},
                    {"G10:TOTALWEAN", Entry::AsTyped, false}},
        .format = "16L(2)|M~Cd~@s3@142L(2)|M~Group Description~@s40@"
                  "[42R(2)|M~Starting~L@d17@42R(2)|M~Ending~L@d17@28R(2)|M~Seq#~L@n6@]|M~Calving Specs~"
                  "[28R(2)|M~Bred~L@n6b@28R(2)|M~CiC~L@n6b@28R(2)|M~Births~L@n6b@30R(2)|M~Wean~L@n6b@]|M~Totals~",
        .tabs = {{"&Code", {"G10:GROUPCODE"}}},
        .deleting = vlk02::CodeTableDelete::Confirmed,
        .openRelated = true,
    };
    SelectGroupsWindow window(design);
    window.Run();
}

}  // namespace vlk3a
