// The report classes a report procedure is built from, with the overridable
// steps the procedures use:
//
// - ProcessClass reads the report's source record by record (a callback the
//   procedure supplies; views over data files plug in the same way) and
//   calls TakeRecord for each; the procedure's TakeRecord prints bands.
// - PrintPreviewClass gets the finished pages in Display; its answer tells
//   whether the report is to be printed. The system's preview replaces it.
// - ReportManager runs it all: Init, Open (which opens the report through
//   OpenReport and reads the first record), the records in portions (a
//   window drives TakeTimer from its timer; Run does it in a loop), then the
//   preview and PrintReport or CancelPrintReport, and Kill.
//
// The pages are files in a run folder of their own (PageRun); whatever the
// procedure does with them, the folder and every file left in it go when the
// manager is killed, so no page of herd data outlives its report.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/report/PageFile.h"
#include "platform/report/PageFolder.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPrinter.h"

namespace report {

enum : int { LevelBenign = 0, LevelNotify = 1, LevelFatal = 3 };
enum : int { ResponseCompleted = 1, ResponseCancelled = 2 };

class ProcessClass {
public:
    // Reads the next record into the procedure's buffers; false at the end.
    using Source = std::function<bool()>;

    virtual ~ProcessClass() = default;
    void Init(Source source) { source_ = std::move(source); }

    // The next record; false at the end of the source.
    virtual bool Next() { return source_ && source_(); }
    // Called for every record read; a non-zero level stops the report.
    virtual int TakeRecord() { return LevelBenign; }

    std::int64_t recordsProcessed() const noexcept { return records_; }
    void countRecord() noexcept { ++records_; }
    // A source whose read failed says so before answering false: the report
    // then ends as cancelled, without a preview of the records read so far.
    void SetReadError() noexcept { readError_ = true; }
    bool ReadError() const noexcept { return readError_; }

private:
    Source source_;
    std::int64_t records_ = 0;
    bool readError_ = false;
};

class PrintPreviewClass {
public:
    virtual ~PrintPreviewClass() = default;
    // Shows the pages; true when they are to be printed.
    virtual bool Display(const PageQueue& pages) {
        (void)pages;
        return false;
    }
};

class ReportManager {
public:
    ReportManager();
    virtual ~ReportManager();
    ReportManager(const ReportManager&) = delete;
    ReportManager& operator=(const ReportManager&) = delete;

    // Binds the process, the layout and the preview (the preview may be null: no preview).
    void Init(ProcessClass& process, Report& report, PrintPreviewClass* preview);

    virtual int Init() { return LevelBenign; }
    // Opens the report and reads the first record.
    virtual int Open();
    virtual int OpenReport();
    // The source held no record; the system shows its "no records" notice here.
    virtual void TakeNoRecords() {}
    virtual void PrintReport() {}
    virtual void CancelPrintReport() {}
    virtual int Kill();
    // Between portions of records; a window's event loop lets other work run here.
    virtual void Yield() {}

    // PRINT(report, band).
    void Print(Band& band);
    // Processes the next portion of records; false once the report has ended.
    bool TakeTimer();
    // The user's Cancel: the run ends with ResponseCancelled, no preview.
    void Cancel() noexcept { cancelled_ = true; }
    // Init, Open, every record, preview, Kill; returns the response.
    int Run();

    int response() const noexcept { return response_; }
    PageQueue& pages() noexcept { return pages_; }
    Report* report() const noexcept { return report_; }
    ProcessClass* process() const noexcept { return process_; }
    // A page file could not be written (disk full, folder gone).
    bool pagesFailed() const noexcept { return printer_ && printer_->failed(); }

    std::int32_t recordsPerPortion = 200;
    // Called right before the preview shows (the progress window that runs
    // the report steps out of sight there).
    std::function<void()> beforePreview;

private:
    void endOfReport();
    bool storePage(Page&& page);

    ProcessClass* process_ = nullptr;
    Report* report_ = nullptr;
    PrintPreviewClass* preview_ = nullptr;
    std::unique_ptr<PageRun> run_;
    std::unique_ptr<ReportPrinter> printer_;
    PageQueue pages_;
    bool opened_ = false;
    bool pendingRecord_ = false;
    bool ended_ = false;
    bool cancelled_ = false;
    bool killed_ = false;
    int response_ = ResponseCancelled;
};

}  // namespace report
