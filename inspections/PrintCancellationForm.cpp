// PrintCancellationForm: the breed society's cancellation form over the rows
// the cancellation selection left in the thread's work file, in the order it
// added them (by cancellation code, then date left): the heading it was
// given, the breeder of the row's herd with member number, designation mark
// and address, then the animals two to a row (date left, the society's code,
// animal code and registration number) and lines for the signatures at the
// foot of every page. A row whose herd is not on file prints under a blank
// breeder. The caller prints only when it selected rows, so the form has no
// empty-source check of its own.
#include <cstdint>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "inspections/HerdAddress.h"
#include "inspections/Vlk07.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/runtime/Text.h"
#include "shared/FileListWindow.h"
#include "shared/PreviewReport.h"
#include "shared/RecordFetch.h"
#include "shared/ReportFrame.h"

namespace vlk07 {

namespace {

using report::Value;

Value text(std::string_view value) { return Value{rt::clip(std::string(value))}; }

constexpr std::int32_t kWidth = 7500;
constexpr std::int32_t kHalf = kWidth / 2;

struct CancellationLayout {
    CancellationLayout(const shared::ReportFrame* const& frame, const std::string& heading,
                       const std::string& add1, const std::string& add2) {
        report::Band& header = report.pageHeader({500, 400, kWidth, 2000});
        header.field("?LOC:HEADER", {0, 0, kWidth, 260}, "@s64", [&heading] { return Value{heading}; })
            .withFont({.name = "Arial", .size = 12, .style = report::FontBold});
        header.field("?LOC:USER", {0, 280, 4000, 200}, "@s40", [&frame] { return Value{frame->user}; });
        header.pageNumber("?PAGECOUNT", {6000, 280, 1500, 200}, "@pPage <<<#p").aligned(report::Align::Right);
        header.string("as at .:", {4500, 500, 700, 200});
        header.field("?LOC:TODAY", {5300, 500, 1200, 200}, "@d17", [&frame] { return Value{frame->today}; });
        header.line({0, 740, kWidth, 0});
        header.string("Name .:", {0, 800, 800, 200});
        header.field("?H10:BREEDERNAME", {850, 800, 3000, 200}, "@s40",
                     [] { return text(dict::H10().BREEDERNAME.view()); });
        header.string("Member number .:", {4200, 800, 1500, 200});
        header.field("?H10:BREEDERNUMBER", {5800, 800, 1200, 200}, "@s10",
                     [] { return text(dict::H10().BREEDERNUMBER.view()); });
        header.field("?LOC:ADD1", {0, 1020, 3800, 200}, "@s40", [&add1] { return Value{add1}; });
        header.string("Herd Designation Mark .:", {4200, 1020, 1500, 200});
        header.field("?H10:HERDDESIGNATIONMARK", {5800, 1020, 800, 200}, "@s4",
                     [] { return text(dict::H10().HERDDESIGNATIONMARK.view()); });
        header.field("?LOC:ADD2", {0, 1240, 3800, 200}, "@s40", [&add2] { return Value{add2}; });
        header.line({0, 1480, kWidth, 0});
        for (std::int32_t half : {0, kHalf})
            for (const Column& c : kColumns) header.string(c.heading, {half + c.x, 1540, c.width, 200});
        header.line({0, 1780, kWidth, 0});
        report.body = {500, 2500, kWidth, 8200};

        report::Band& footer = report.pageFooter({500, 10800, kWidth, 700});
        footer.line({0, 0, kWidth, 0});
        footer.string("Signed .:", {0, 150, 800, 200});
        footer.line({850, 330, 2700, 0});
        footer.string("Received .:", {kHalf, 150, 900, 200});
        footer.line({kHalf + 950, 330, 2700, 0});
        footer.string("Date .:", {0, 450, 800, 200});

        // Half the page wide: two animals side by side, then the next row.
        report::Band& detail = report.detail("DETAIL", kHalf, 220);
        const dict::ZTW50Record& w = dict::W50();
        detail.field("?W50:BIRTHDATE", {kColumns[0].x, 0, kColumns[0].width, 200}, "@d17",
                     [&w] { return Value{std::int64_t{w.BIRTHDATE}}; });
        detail.field("?W50:POSTCODE", {kColumns[1].x, 0, kColumns[1].width, 200}, "@s4",
                     [&w] { return text(w.POSTCODE.view()); });
        detail.field("?C10:ANIMALCODE", {kColumns[2].x, 0, kColumns[2].width, 200}, "@s14",
                     [] { return text(dict::C10().ANIMALCODE.view()); });
        detail.field("?C10:MRIDNUMBER", {kColumns[3].x, 0, kColumns[3].width, 200}, "@s12",
                     [] { return text(dict::C10().MRIDNUMBER.view()); });
    }

    struct Column {
        const char* heading;
        std::int32_t x, width;
    };
    static constexpr Column kColumns[] = {
        {"Date", 0, 850}, {"Code", 900, 450}, {"Number", 1400, 1100}, {"Registration", 2550, 1150}};
    report::Report report;
};

}  // namespace

void PrintCancellationForm(std::string heading) {
    if (heading.size() > 64) heading.resize(64);
    dict::FileRelateClass& rows = dict::Relate::ZTW50();
    rows.Open();
    dict::Relate::ZTH10().Open();
    dict::Access::ZTC10().UseFile();
    {
        std::string add1, add2;
        const shared::ReportFrame* framePointer = nullptr;
        CancellationLayout layout(framePointer, heading, add1, add2);
        classlib::RelationManagerView view(rows, {shared::fieldIndex("W50:ANIMALCODE")});
        view.setOrder({{0, false}});
        shared::ReportFrame frame("vlk07", "PrintCancellationForm", layout.report);
        framePointer = &frame;
        shared::DetailProcess process(view, frame, *layout.report.band("DETAIL"), [&add1, &add2] {
            dict::Access::ZTC10().ClearBuffer();
            dict::C10().ANIMALNUMBER = dict::W50().ANIMALNUMBER;
            shared::fetchBy(dict::Access::ZTC10(), "C10:ANIMALNUMBERKEY");
            dict::Access::ZTH10().ClearBuffer();
            dict::H10().HERDCODE = dict::W50().HERDCODE.view();
            shared::fetchBy(dict::Access::ZTH10(), "H10:HERDCODEKEY");
            herdAddressLines(dict::H10(), add1, add2);
        });
        frame.Run(process);
    }
    dict::Relate::ZTH10().Close();
    rows.Close();
}

}  // namespace vlk07
