// PrintAnimalNotes: the notes of the tagged animals (C10:MARKRECORD "1") dated
// from the first to the last date given (both included), in animal-code
// order, each animal's notes by date. The notes are an outer join: with a
// From date of 0 a tagged animal without notes still prints its code and
// name. The filter is a fixed expression over the two dates bound under
// their names; an empty animal file is "Data shortage", nothing selected
// "No Records".
#include <cstdint>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "official/HistoryList.h"
#include "official/Vlk3b.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/classlib/ViewJoin.h"
#include "platform/expr/Bind.h"
#include "shared/FileListWindow.h"
#include "shared/PreviewReport.h"
#include "shared/StraightWrite.h"

namespace vlk3b {

namespace {

using report::Value;

constexpr const char* kFilter =
    "C10:MarkRecord = 1 AND (C13:NoteDate >= Loc:FromDate AND C13:NoteDate <= Loc:ToDate)";

struct NotesLayout {
    NotesLayout(const shared::ReportFrame* const& frame, const std::string& range) {
        addHistoryPage(report, frame, "Animal Notes", range, {{"Code", 31}, {"Name", 942}, {"Date", 2567}, {"Note", 3100}});
        report::Band& detail = report.detail("DETAILLINE", 7000, 210);
        detail.field("?C10:ANIMALCODE", {33, 0, 900, 200}, "@s14",
                     [] { return Value{dict::C10().ANIMALCODE.clipped()}; });
        detail.field("?C10:NAME", {942, 0, 1600, 200}, "@s25", [] { return Value{dict::C10().NAME.clipped()}; });
        detail.field("?C13:NOTEDATE", {2567, 0, 520, 200}, "@d17",
                     [] { return Value{std::int64_t{dict::C13().NOTEDATE}}; });
        // The note runs to the right margin and is cut there.
        detail.field("?C13:REMARKS", {3100, 0, 3900, 200}, "@s128", [] { return Value{dict::C13().REMARKS.clipped()}; });
    }
    report::Report report;
};

}  // namespace

void PrintAnimalNotes(std::int32_t fromDate, std::int32_t toDate) {
    dict::FileRelateClass& animals = dict::Relate::ZTC10();
    animals.Open();
    dict::Access::ZTC13().Open();
    dict::Access::ZTC13().UseFile();
    {
        using shared::fieldIndex;
        std::string range;
        const shared::ReportFrame* framePointer = nullptr;
        NotesLayout layout(framePointer, range);
        std::int32_t from = fromDate, to = toDate;
        expr::bind("Loc:FromDate", from);
        expr::bind("Loc:ToDate", to);
        classlib::RelationManagerView view(animals, {fieldIndex("C10:ANIMALCODE"), fieldIndex("C10:ANIMALNUMBER")});
        view.setOrder({{0, false}});
        view.setFilterText(kTaggedAnimals);
        classlib::ViewJoin joined(view);
        joined.setPrimaryDeclaration(view.declaration());
        joined.addJoin({.file = dict::Access::ZTC13().File(),
                        .key = shared::keyIndex("C13:ANIMALNUMBERKEY"),
                        .link = {{1, fieldIndex("C13:ANIMALNUMBER")}},
                        .fields = {},
                        .many = true});
        joined.setFilterText(kFilter);
        joined.setLoadFromRead(true);
        HistoryFrame frame("PrintAnimalNotes", layout.report, range, fromDate, toDate);
        framePointer = &frame;
        shared::DetailProcess process(joined, frame, *layout.report.band("DETAILLINE"));
        frame.Run(process);
        expr::unbind("Loc:FromDate");
        expr::unbind("Loc:ToDate");
    }
    dict::Access::ZTC13().Close();
    animals.Close();
}

}  // namespace vlk3b
