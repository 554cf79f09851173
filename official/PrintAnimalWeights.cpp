// PrintAnimalWeights: the weighings of the tagged animals (C10:MARKRECORD
// "1") recorded from the first to the last date given (both included), in
// animal-number order, each animal's weighings by date, with the gains the
// weighing services stored. The code and name show on an animal's first
// line only. The weighings are an outer join: with a From date of 0 a tagged
// animal without weighings still prints its code and name. The filter is a
// fixed expression over the two dates bound under their names.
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
    "C10:MarkRecord = 1 AND (M10:RecordDate >= Loc:FromDate AND M10:RecordDate <= Loc:ToDate)";

struct WeightsLayout {
    WeightsLayout(const shared::ReportFrame* const& frame, const std::string& range) {
        addHistoryPage(report, frame, "Animal Weights", range,
                       {{"Code", 31}, {"Name", 942}, {"Date", 2892}, {"Mass", 4325}, {"ADG", 5383}, {"ADA", 6308}});
        report::Band& detail = report.detail("DETAILLINE", 7000, 210);
        detail.field("?LOC:CODE", {33, 0, 900, 200}, "@s14", [this] { return Value{code}; });
        detail.field("?LOC:NAME", {942, 0, 1900, 200}, "@s25", [this] { return Value{name}; });
        detail.field("?M10:RECORDDATE", {2892, 0, 900, 200}, "@d17",
                     [] { return Value{std::int64_t{dict::M10().RECORDDATE}}; });
        detail.field("?M10:MASS", {4283, 0, 450, 200}, "@n4", [] { return Value{std::int64_t{dict::M10().MASS}}; })
            .aligned(report::Align::Right);
        detail.field("?M10:AVEDAILYGAIN", {5133, 0, 700, 200}, "@n-8.3",
                     [] { return Value{rt::Decimal(dict::M10().AVEDAILYGAIN)}; })
            .aligned(report::Align::Right);
        detail.field("?M10:AVEDAYAGE", {6050, 0, 700, 200}, "@n-8.3",
                     [] { return Value{rt::Decimal(dict::M10().AVEDAYAGE)}; })
            .aligned(report::Align::Right);
    }
    report::Report report;
    std::string code, name;  // LOC:CODE, LOC:NAME: on an animal's first line only
};

}  // namespace

void PrintAnimalWeights(std::int32_t fromDate, std::int32_t toDate) {
    dict::FileRelateClass& animals = dict::Relate::ZTC10();
    animals.Open();
    dict::Access::ZTM10().Open();
    dict::Access::ZTM10().UseFile();
    {
        using shared::fieldIndex;
        std::string range;
        const shared::ReportFrame* framePointer = nullptr;
        WeightsLayout layout(framePointer, range);
        std::int32_t from = fromDate, to = toDate;
        expr::bind("Loc:FromDate", from);
        expr::bind("Loc:ToDate", to);
        classlib::RelationManagerView view(animals, {fieldIndex("C10:ANIMALNUMBER")});
        view.setOrder({{0, false}});
        view.setFilterText(kTaggedAnimals);
        classlib::ViewJoin joined(view);
        joined.setPrimaryDeclaration(view.declaration());
        joined.addJoin({.file = dict::Access::ZTM10().File(),
                        .key = shared::keyIndex("M10:ANIMALNUMBERKEY"),
                        .link = {{0, fieldIndex("M10:ANIMALNUMBER")}},
                        .fields = {},
                        .many = true});
        joined.setFilterText(kFilter);
        joined.setLoadFromRead(true);
        HistoryFrame frame("PrintAnimalWeights", layout.report, range, fromDate, toDate);
        framePointer = &frame;
        std::string kept(14, ' ');
        shared::DetailProcess process(joined, frame, *layout.report.band("DETAILLINE"), [&] {
            const std::string animalCode = dict::C10().ANIMALCODE.clipped();
            if (animalCode != rt::clip(kept)) {
                kept = animalCode;
                layout.code = animalCode;
                layout.name = dict::C10().NAME.clipped();
            } else {
                layout.code.clear();
                layout.name.clear();
            }
        });
        frame.Run(process);
        expr::unbind("Loc:FromDate");
        expr::unbind("Loc:ToDate");
    }
    dict::Access::ZTM10().Close();
    animals.Close();
}

}  // namespace vlk3b
