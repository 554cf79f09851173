// The nine system code tables ("System Files - ..."): a code and a
// description each, listed by code or by description, edited in place,
// deleted after FCDELETE and the relation manager's own question, and serving
// as pickers where another window calls them with request select.
//
// One descriptor per table drives the code-table window of the code-table
// library; what differs between the members is data here. The types of cycle
// 0 to 5 are the system's own (the cycle form explains them): their code
// cannot be typed over and Delete passes them by without a word, so a cycle
// type the breeding records rely on is never lost.
#include <string>

#include "codetables/CodeTableWindows.h"
#include "dictionary/Records.h"
#include "inspections/Vlk07.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Text.h"

namespace vlk07 {

namespace {

using vlk02::CodeTableColumn;
using vlk02::CodeTableDelete;
using vlk02::CodeTableDesign;

struct SystemTable {
    const char* procedure;
    int file;
    const char* name;       // the title after "System Files - "
    const char* codeField;  // "PREFIX:NAME"
    const char* format;     // the code column's part of the list format
    bool styled;
};

constexpr int kLastOwnCycleType = 5;

class SystemCodeTableWindow : public vlk02::CodeTableWindow {
  public:
    SystemCodeTableWindow(const CodeTableDesign& design, const SystemTable& table)
        : CodeTableWindow(design), table_(table) {
        StyleKind = table.styled ? 1 : 0;
        help_ = window.add(classlib::ControlType::Button, "?Help", "Help");
    }

    void OpenFiles() override {
        CodeTableWindow::OpenFiles();
        if (table_.file != dict::file::ZKS10) return;
        classlib::BrowseList& b = list();
        b.CellEditable = [this](int column, const classlib::ViewRow& row) {
            return column != 1 || !ownCycleType(row);
        };
        auto ask = b.ConfirmDelete;
        b.ConfirmDelete = [this, ask] {
            const int at = list().Highlight();
            const auto& page = list().Page();
            if (at >= 1 && at <= static_cast<int>(page.size()) &&
                ownCycleType(page[static_cast<std::size_t>(at - 1)]))
                return false;
            return ask ? ask() : true;
        };
    }

    classlib::Level Init() override {
        const classlib::Level level = CodeTableWindow::Init();
        if (Opened) window.disable(help_);  // there is no help file
        return level;
    }

  private:
    bool ownCycleType(const classlib::ViewRow& row) const {
        const std::string code = rt::trim(field(row, table_.codeField));
        return !code.empty() && rt::takenAsNumber<int>(code) <= kLastOwnCycleType;
    }

    const SystemTable& table_;
    int help_ = 0;
};

void runSystemTable(const SystemTable& table) {
    const std::string prefix = std::string(table.codeField).substr(0, std::string(table.codeField).find(':'));
    const CodeTableDesign design{
        .procedure = table.procedure,
        .file = table.file,
        .title = std::string("System Files - ") + table.name,
        .columns = {CodeTableColumn{table.codeField}, CodeTableColumn{prefix + ":DESCRIPTION"}},
        .format = std::string(table.format) + "160L(2)|M~Description~@s40@",
        .tabs = {{"&Code", {table.codeField}}, {"Descri&ption", {prefix + ":DESCRIPTION"}}},
        .deleting = CodeTableDelete::Confirmed,
        .openRelated = true,
    };
    SystemCodeTableWindow window(design, table);
    window.Run();
}

constexpr const char* kTextCode = "24L(2)|M~Cd~@s2@";

}  // namespace

void MaintBirthRemarks() {
    static constexpr SystemTable table{"MaintBirthRemarks", dict::file::ZKS07, "Birth Remarks",
                                       "CS07:BIRTHREMARKS", kTextCode, false};
    runSystemTable(table);
}

void MaintBirthStatus() {
    static constexpr SystemTable table{"MaintBirthStatus", dict::file::ZKS08, "Birth Status",
                                       "CS08:BIRTHSTATUS", kTextCode, false};
    runSystemTable(table);
}

void MaintConceivedBy() {
    static constexpr SystemTable table{"MaintConceivedBy", dict::file::ZKS02, "Conceived By Codes",
                                       "CS02:CONCEIVEDBY", "40R(2)|M~CB Code~L@n1@", false};
    runSystemTable(table);
}

void MaintEaseOfCalving() {
    static constexpr SystemTable table{"MaintEaseOfCalving", dict::file::ZKS09, "Ease of Calving",
                                       "CS09:EASEOFCALVING", kTextCode, false};
    runSystemTable(table);
}

void MaintSexes() {
    static constexpr SystemTable table{"MaintSexes", dict::file::ZKS03, "Sexes", "CS03:SEX",
                                       "24L(2)|M~Sex~@n1@", false};
    runSystemTable(table);
}

void MaintTypeOfCycles() {
    static constexpr SystemTable table{"MaintTypeOfCycles", dict::file::ZKS10, "Type Of Cycles",
                                       "CS10:TYPEOFCYCLE", "24L(2)|M~Cd~@n1@", false};
    runSystemTable(table);
}

void MaintRearStatus() {
    static constexpr SystemTable table{"MaintRearStatus", dict::file::ZKS14, "Rear Status", "CS14:CODE",
                                       kTextCode, true};
    runSystemTable(table);
}

void MaintFeedStatus() {
    static constexpr SystemTable table{"MaintFeedStatus", dict::file::ZKS15, "Feed Status", "CS15:CODE",
                                       kTextCode, true};
    runSystemTable(table);
}

void MaintUnreliableCodes() {
    static constexpr SystemTable table{"MaintUnreliableCodes", dict::file::ZKS16, "Unreliable Codes",
                                       "CS16:CODE", kTextCode, true};
    runSystemTable(table);
}

}  // namespace vlk07
