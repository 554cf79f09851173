// The weighing forms (see WeighForms.h): the rows the set-up window left in
// the thread's work file by weigh group and animal code, each in a box ruled
// below and on its right with a rule before the space for the mass; a weigh
// group ends with the number of its animals. The date printed is the weigh
// date. The three forms differ only in their box width and fields.
#include "herdlists/WeighForms.h"

#include <string>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "herdlists/HerdLists.h"
#include "platform/classlib/RelationManagerView.h"
#include "shared/FileListWindow.h"
#include "shared/ListLayout.h"
#include "shared/ReportFrame.h"

namespace vlk3a {

using shared::label;
using shared::ListColumn;
using shared::ListLayout;

struct WeighFormField {
    const char* heading;
    const char* equate;
    const char* picture;
    std::int32_t x;  // from the box's left edge
};

struct WeighFormDesign {
    const char* procedure;
    std::int32_t boxWidth;
    std::int32_t massFrom;  // where the space for the mass starts
    std::vector<WeighFormField> fields;
};

const WeighFormDesign kGroupWeighForm{"PrintGroupWeighForm",
                                      2300,
                                      1450,
                                      {{"Code", "?W50:ANIMALCODE", "@s14", 21},
                                       {"Sx", "?W50:SEX", "@n1", 990},
                                       {"W-Grp", "?W50:WEIGHGROUP", "@n3", 1177}}};
// An age of 0 (no date of birth, or born after the weigh date) prints blank.
const WeighFormDesign kAgeGroupWeighForm{"PrintAgeGroupWeighForm",
                                         3450,
                                         2050,
                                         {{"Code", "?W50:ANIMALCODE", "@s14", 21},
                                          {"Sx", "?W50:SEX", "@n1", 979},
                                          {"Age", "?W50:CALVINGNUMBER", "@n4b", 1198},
                                          {"W-Grp", "?W50:WEIGHGROUP", "@n3", 1656}}};
const WeighFormDesign kDamGroupWeighForm{"PrintDamGroupWeighForm",
                                         3450,
                                         2450,
                                         {{"Code", "?W50:ANIMALCODE", "@s14", 21},
                                          {"W-Gp", "?W50:WEIGHGROUP", "@n3b", 875},
                                          {"Sx", "?W50:SEX", "@n1", 1075},
                                          {"Age", "?W50:CALVINGNUMBER", "@n4b", 1167},
                                          {"Dam", "?W50:DAMCODE", "@s14", 1567}}};

namespace {

using report::Align;
using report::Value;

constexpr std::int32_t kBoxHeight = 300;

Value fieldValue(const std::string& equate) {
    const dict::ZTW50Record& row = dict::W50();
    if (equate == "?W50:ANIMALCODE") return Value{row.ANIMALCODE.clipped()};
    if (equate == "?W50:DAMCODE") return Value{row.DAMCODE.clipped()};
    if (equate == "?W50:SEX") return Value{std::int64_t{row.SEX}};
    if (equate == "?W50:WEIGHGROUP") return Value{std::int64_t{row.WEIGHGROUP}};
    return Value{std::int64_t{row.CALVINGNUMBER}};
}

struct WeighFormLayout : ListLayout {
    WeighFormLayout(const WeighFormDesign& design, const shared::ReportFrame*& frame)
        : ListLayout("Birth Group Weighing Form", frame) {
        // The headings over every column of boxes.
        std::vector<ListColumn> headings;
        for (std::int32_t left = 0; left + design.boxWidth <= kWidth; left += design.boxWidth)
            for (const WeighFormField& field : design.fields)
                headings.push_back(label(left + field.x, 500, field.heading));
        this->headings(headings);
        const dict::ZTW50Record& row = dict::W50();
        report::Break& group = report.addBreak("WeighGroup", [&row] { return Value{std::int64_t{row.WEIGHGROUP}}; });
        report::Total& count = total("Count", report::TotalKind::Count);
        count.resetOn(group);
        report::Band& footer = report.groupFooter(group, kLine + 80, "GroupFooter");
        footer.string("End of Group", {0, 20, 800, kLine});
        footer.field("?LOC:COUNT", {800, 20, 300, kLine}, "@n4", [&count] { return count.value(); })
            .aligned(Align::Right);
        footer.string("animals listed", {1150, 20, 900, kLine});
        footer.line({0, kLine + 50, kWidth, 0});
        report::Band& box = report.detail("Detail", design.boxWidth, kBoxHeight);
        for (const WeighFormField& field : design.fields) {
            const std::string equate = field.equate;
            box.field(equate, {field.x, 70, 800, kLine}, field.picture, [equate] { return fieldValue(equate); });
        }
        box.line({0, kBoxHeight, design.boxWidth, 0});
        box.line({design.boxWidth, 0, 0, kBoxHeight});
        box.line({design.massFrom, 0, 0, kBoxHeight});
    }
};

// Dated by the weigh date, not today.
class WeighFormReport : public shared::ReportFrame {
  public:
    WeighFormReport(const WeighFormDesign& design, report::Report& layout, std::int32_t weighDate)
        : ReportFrame("vlk3a", design.procedure, layout), weighDate_(weighDate) {}
    void OpenTitles() override { today = weighDate_; }

  private:
    std::int32_t weighDate_;
};

}  // namespace

void runWeighForm(const WeighFormDesign& design, std::int32_t weighDate) {
    dict::FileRelateClass& work = dict::Relate::ZTW50();
    work.Open();
    {
        const shared::ReportFrame* frame = nullptr;
        WeighFormLayout layout(design, frame);
        enum { WeighGroup, Code };
        classlib::RelationManagerView view(
            work, {shared::fieldIndex("W50:WEIGHGROUP"), shared::fieldIndex("W50:ANIMALCODE")});
        view.setOrder({{WeighGroup, false}, {Code, false}});
        WeighFormReport manager(design, layout.report, weighDate);
        frame = &manager;
        shared::DetailProcess process(view, manager, *layout.report.band("Detail"));
        manager.Run(process);
    }
    work.Close();
}

void PrintGroupWeighForm(std::int32_t weighDate) { runWeighForm(kGroupWeighForm, weighDate); }
void PrintAgeGroupWeighForm(std::int32_t weighDate) { runWeighForm(kAgeGroupWeighForm, weighDate); }
void PrintDamGroupWeighForm(std::int32_t weighDate) { runWeighForm(kDamGroupWeighForm, weighDate); }

}  // namespace vlk3a
