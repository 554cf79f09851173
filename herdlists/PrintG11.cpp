// PrintG11: the breeding-group list over the rows its set-up window left in
// the thread's work file: per group a header with its dates and its bull,
// one line per animal with its sire and dam, and the number of animals of
// the group under it (rows without an animal code print but are not
// counted). Every row prints, also one whose group code is blank.
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "herdlists/HerdLists.h"
#include "platform/classlib/RelationManagerView.h"
#include "shared/FileListWindow.h"
#include "shared/ListLayout.h"
#include "shared/RecordFetch.h"
#include "shared/ReportFrame.h"

namespace vlk3a {

using shared::label;
using shared::ListColumn;
using shared::ListLayout;
using shared::value;

namespace {

using report::Align;
using report::Value;

struct BreedingGroupsLayout : ListLayout {
    BreedingGroupsLayout(const shared::ReportFrame*& frame, const std::string& sireName, const std::int64_t& count)
        : ListLayout("List of Breeding Groups", frame) {
        const dict::ZTW50Record& row = dict::W50();
        auto number = [](const auto& field) { return [&field] { return Value{static_cast<std::int64_t>(field)}; }; };
        auto text = [](const auto& field) { return [&field] { return Value{field.clipped()}; }; };
        headingRows({{label(42, 380, "Code"), label(427, 2200, "Description"), label(2740, 520, "Date In"),
                      label(3271, 620, "Date Out"), label(3906, 960, "Bull to Breed"), label(4885, 2100, "Name")},
                     {label(427, 1380, "Cow"), label(1833, 1080, "Sire"), label(2927, 1000, "Dam")}});
        report::Break& group = report.addBreak("Group", [&row] { return Value{row.BREEDINGGROUP.clipped()}; });
        report::Band& header = report.groupHeader(group, kLine + 40, "GroupHeader");
        for (const ListColumn& column :
             {value(42, 380, "?W50:BREEDINGGROUP", "@s4", text(row.BREEDINGGROUP)),
              value(438, 2150, "?W50:DESCRIPTION", "@s50", text(row.DESCRIPTION)),
              value(2594, 600, "?W50:BREEDINGDATE", "@d17", number(row.BREEDINGDATE)),
              value(3219, 600, "?W50:BREEDINGOUTDATE", "@d17", number(row.BREEDINGOUTDATE)),
              value(3917, 960, "?C10S:ANIMALCODE", "@s14", [] { return Value{dict::C10S().ANIMALCODE.clipped()}; }),
              value(4896, 2100, "?LOC:SIRENAME", "@s50", [&sireName] { return Value{sireName}; })})
            header.field(column.text, {column.x, 20, column.width, kLine}, column.picture, column.source);
        report::Band& footer = report.groupFooter(group, kLine + 60, "GroupFooter");
        footer.string("End of Group", {0, 10, 800, kLine});
        footer.field("?LOC:COUNT", {800, 10, 300, kLine}, "@n4", [&count] { return Value{count}; })
            .aligned(Align::Right);
        footer.string("animals listed", {1150, 10, 900, kLine});
        footer.line({0, kLine + 30, kWidth, 0});
        detail("Detail", {{value(427, 1380, "?W50:ANIMALCODE", "@s14", text(row.ANIMALCODE)),
                           value(1833, 1080, "?W50:SIRECODE", "@s14", text(row.SIRECODE)),
                           value(2927, 1000, "?W50:DAMCODE", "@s14", text(row.DAMCODE))}});
    }
};

}  // namespace

void PrintG11(std::string /*fromGroup*/, std::string /*toGroup*/) {
    dict::FileRelateClass& work = dict::Relate::ZTW50();
    work.Open();
    dict::Access::ZTC10S().UseFile();
    {
        std::string sireName, previousGroup;
        std::int64_t count = 0;
        const shared::ReportFrame* frame = nullptr;
        BreedingGroupsLayout layout(frame, sireName, count);
        // By the group itself (the work file's key would leave a blank group out); a group's
        // rows share their description, so they keep the order they were written in.
        classlib::RelationManagerView view(
            work, {shared::fieldIndex("W50:BREEDINGGROUP"), shared::fieldIndex("W50:DESCRIPTION")});
        view.setOrder({{0, false}, {1, false}});
        shared::ReportFrame manager("vlk3a", "PrintG11", layout.report);
        frame = &manager;
        shared::DetailProcess process(view, manager, *layout.report.band("Detail"), [&] {
            const dict::ZTW50Record& row = dict::W50();
            dict::Access::ZTC10S().ClearBuffer();
            dict::C10S().ANIMALNUMBER = row.SIRENUMBER;
            if (row.SIRENUMBER != 0) shared::fetchBy(dict::Access::ZTC10S(), "C10S:ANIMALNUMBERKEY");
            sireName = dict::C10S().PREFIX.clipped() + " " + dict::C10S().NAME.clipped();
            // The footer shows the count as the group's last row left it.
            if (row.BREEDINGGROUP.clipped() != previousGroup) {
                count = 0;
                previousGroup = row.BREEDINGGROUP.clipped();
            }
            if (!row.ANIMALCODE.clipped().empty()) ++count;
        });
        manager.Run(process);
    }
    work.Close();
}

}  // namespace vlk3a
