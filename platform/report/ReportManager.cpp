/*
 * Drives a report from opening to clean-up: it pulls records from the process, whose TakeRecord
 * prints bands through Print, and the printer hands each finished page back to storePage, which
 * writes a file and queues its name. Open must succeed before TakeTimer does any work. The flags
 * ended_ and cancelled_ carry the outcome between timer steps, and Run calls Kill only after the
 * preview and print steps have returned.
 */
#include "platform/report/ReportManager.h"

namespace report {

ReportManager::ReportManager() = default;

ReportManager::~ReportManager() {
    // A run folder outlives nothing: pages left by a procedure that never
    // reached Kill go with the manager.
    printer_.reset();
    run_.reset();
}

void ReportManager::Init(ProcessClass& process, Report& report, PrintPreviewClass* preview) {
    process_ = &process;
    report_ = &report;
    preview_ = preview;
}

bool ReportManager::storePage(Page&& page) {
    const std::filesystem::path file = run_->pageFile(page.number);
    if (!writePageFile(file, page)) return false;
    pages_.push_back(file.string());
    return true;
}

int ReportManager::OpenReport() {
    if (report_ == nullptr || process_ == nullptr) return LevelFatal;
    run_ = std::make_unique<PageRun>();
    if (!run_->ok()) return LevelFatal;
    printer_ = std::make_unique<ReportPrinter>(*report_, [this](Page&& page) { return storePage(std::move(page)); });
    // Reading one record ahead shows an empty source before any page is made; when there is a
    // record, pendingRecord_ keeps TakeTimer from reading past it.
    if (!process_->Next()) {
        if (!process_->ReadError()) TakeNoRecords();
        return LevelNotify;
    }
    pendingRecord_ = true;
    return LevelBenign;
}

int ReportManager::Open() {
    const int level = OpenReport();
    opened_ = level == LevelBenign;
    return level;
}

void ReportManager::Print(Band& band) {
    if (printer_) printer_->print(band);
}

bool ReportManager::TakeTimer() {
    if (ended_) return false;
    if (!opened_ || cancelled_) {
        ended_ = true;
        return false;
    }
    for (std::int32_t n = 0; n < recordsPerPortion; ++n) {
        // With 200 per portion and 450 records, three calls handle 200, 200 and 50, and the third
        // meets the end.
        if (!pendingRecord_ && !process_->Next()) {
            if (process_->ReadError()) {
                cancelled_ = true;
                ended_ = true;
            } else {
                endOfReport();
            }
            return false;
        }
        pendingRecord_ = false;
        process_->countRecord();
        if (process_->TakeRecord() != LevelBenign || pagesFailed()) {
            cancelled_ = true;
            ended_ = true;
            return false;
        }
    }
    return true;
}

void ReportManager::endOfReport() {
    ended_ = true;
    printer_->finish();
    // finish closes the last page, so a failed write can first show here; response_ then stays
    // cancelled and no preview is shown.
    if (pagesFailed()) return;
    response_ = ResponseCompleted;
    if (preview_ != nullptr && beforePreview) beforePreview();
    if (preview_ != nullptr && preview_->Display(pages_))
        PrintReport();
    else
        CancelPrintReport();
}

int ReportManager::Kill() {
    if (killed_) return LevelNotify;
    killed_ = true;
    printer_.reset();
    run_.reset();
    pages_.clear();
    return LevelBenign;
}

int ReportManager::Run() {
    response_ = ResponseCancelled;
    if (Init() == LevelBenign && Open() == LevelBenign) {
        while (TakeTimer()) {
            Yield();
            if (cancelled_) break;
        }
        // Cancel may come during the preview, after endOfReport has already set the completed
        // response.
        if (cancelled_) response_ = ResponseCancelled;
    }
    Kill();
    return response_;
}

}  // namespace report
