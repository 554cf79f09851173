// The shared parts of the history lists (see HistoryList.h).
#include "official/HistoryList.h"

#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/runtime/Picture.h"
#include "platform/storage/KeyedFile.h"
#include "shared/Globals.h"
#include "shared/ListLayout.h"

namespace vlk3b {

using report::Value;

// Lays out the history lists' page and supplies the range line printed in its header. The header
// keeps a reference to the range string, and HistoryFrame holds a reference through which
// OpenTitles fills it later. Both must be given the same string, and it must outlive the report
// and the frame.
void addHistoryPage(report::Report& report, const shared::ReportFrame* const& frame, const char* title,
                    const std::string& range, std::initializer_list<HistoryHeading> headings) {
    report::Band& header = report.pageHeader({500, 500, 7000, 1150});
    shared::addTitleLines(header, title, frame, {7000, 260, 350, 200, "?String1"});
    header.field("?LOC:OPSKRIF", {2458, 600, 2900, 200}, "@s60", [&range] { return Value{range}; });
    header.string("as at .:", {5400, 600, 600, 200}, "?String2");
    header.field("?LOC:TODAY", {6050, 600, 950, 200}, "@d17", [&frame] { return Value{frame->today}; });
    header.line({0, 850, 7000, 0}, "?Line1");
    for (const HistoryHeading& heading : headings) header.string(heading.text, {heading.x, 880, 1000, 200});
    header.line({0, 1110, 7000, 0}, "?Line2");
    report.body = {500, 1700, 7000, 8300};
    report.pageFooter({500, 10100, 7000, 100}).line({0, 50, 7000, 0}, "?Line3");
}

HistoryFrame::HistoryFrame(std::string procedure, report::Report& layout, std::string& range, std::int32_t from,
                           std::int32_t to)
    : ReportFrame("vlk3b", std::move(procedure), layout), range_(range), from_(from), to_(to) {}

// Counts the whole animal file, so a selection that matches no animal is not reported here as no
// data.
bool HistoryFrame::NoData() {
    return dict::Access::ZTC10().Records() == 0;
}

void HistoryFrame::OpenTitles() {
    const bool afrikaans = shared::GLO().LANGUAGENO == 2;
    // Ten-character dates give 29 characters in English and 31 in Afrikaans, well inside the 60
    // that the header field shows.
    range_ = std::string(afrikaans ? "Vanaf " : "From ") + rt::format(from_, "@d6") + (afrikaans ? " tot " : " to ") +
             rt::format(to_, "@d6");
    if (range_.size() > 60) range_.resize(60);
}

}  // namespace vlk3b
