// The report frame (see ReportFrame.h).
#include "shared/ReportFrame.h"

#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/classlib/WindowServices.h"
#include "platform/report/output/PreparedPictures.h"
#include "platform/report/progress/ReportProgressWindow.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Path.h"
#include "shared/Globals.h"
#include "shared/ProTaalClass.h"

namespace shared {

std::string reportUser() {
    return rt::getIni("USER", "Name", "", rt::joinPath(GLO().PROGRAMDIR.clipped(), "Tworx.Ini"));
}

ReportFrame::ReportFrame(std::string library, std::string procedure, report::Report& layout)
    : PreviewReportManager(layout, procedure), library_(std::move(library)), procedure_(std::move(procedure)) {
    // Photos on cards are camera-size: each is decoded once and its page
    // keeps it at the size it prints.
    static const bool prepared = (report::usePreparedPictures(), true);
    (void)prepared;
}

int ReportFrame::Run(report::ViewProcess& process) {
    Init(process, layout(), this);
    {
        report::ReportProgressWindow progress(procedure_, *this);
        progress.Follow(process);
        progress.Run();
    }
    classlib::GlobalResponse() = response();
    return response();
}

int ReportFrame::Init() {
    if (!NoData()) return report::LevelBenign;
    const bool afrikaans = GLO().LANGUAGENO == 2;
    rt::message(afrikaans ? "Daar is geen data om te druk nie ..." : "There is no data to print ...",
                afrikaans ? "Data tekort" : "Data shortage", rt::Icon::Information);
    return report::LevelNotify;
}

int ReportFrame::Open() {
    today = rt::today();
    user = reportUser();
    if (countWorkFile) workFileCount = static_cast<std::int32_t>(dict::Access::ZTW50().Records());
    OpenTitles();
    return ReportManager::Open();
}

int ReportFrame::OpenReport() {
    const int level = ReportManager::OpenReport();
    // The layout is translated even when the source turns out empty: the
    // level only says whether a first record was read.
    PROTAALCLASS().VERTAALSTRUKTUUR(layout(), library_, procedure_, "report", 0);
    if (GLO().LANGUAGENO == 2)
        if (report::Control* page = layout().control("?PAGECOUNT")) page->picture = "@pBls. <<#p";
    return level;
}

void ReportFrame::TakeNoRecords() {
    classlib::errorObject().report(rt::Msg::NoRecords);
}

}  // namespace shared
