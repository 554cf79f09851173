// The report preview: shows a report's pages one to six at a time, zooms,
// moves through them, selects pages, searches their text, prints the
// selected pages and saves them as PDF, Excel or Word files.
//
// PremierePreview is the preview window (its overridable steps carry the
// class's names); Premiere runs it for a report on the caller's thread and
// always returns 0. PremiereGetData is the small prompt window of the save
// and copies commands; PremiereCreateFromQueue the progress window that
// writes a file.
#pragma once

#include <cstdint>
#include <string>

#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowServices.h"
#include "platform/report/FileNames.h"
#include "platform/report/PageSelection.h"
#include "platform/report/Report.h"
#include "platform/report/output/WriteResult.h"
#include "platform/report/preview/PremierePreviewerOptions.h"

namespace report {

class PremierePreview : public classlib::WindowManager {
  public:
    static constexpr int Views = 6;

    PremierePreview(const PageQueue& pages, Report* report, const PremierePreviewerOptions& options);

    classlib::Level Init() override;
    classlib::Level TakeEvent() override;
    classlib::Level TakeAccepted() override;

    // ---- overridable steps ------------------------------------------------------
    // Prints the pages, each copy a job; returns 0.
    virtual int PrintReportToPaper(const PageQueue& pages, int copies);
    // Writes the pages in the format (the progress window); its result.
    virtual WriteResult CreateFromQueue(SaveFormat format, const PageQueue& pages);
    virtual bool GetData(const std::string& prompt, std::string& answer, const std::string& mask,
                         const std::string& secondPrompt, std::string& secondAnswer);

    // ---- state, as the window shows it --------------------------------------------
    int pageCount() const noexcept { return static_cast<int>(pages_.size()); }
    int pageNumber() const noexcept { return pageNumber_; }
    int layout() const noexcept { return layout_; }
    bool fullPage() const noexcept { return fullPage_; }
    double zoom() const noexcept { return zoom_; }
    double aspectRatio() const noexcept { return aspectRatio_; }
    int highlightedView() const noexcept { return pageSelected_; }
    // View 1's vertical scroll position after a search hit, 0..255.
    int viewScroll() const noexcept { return viewScroll_[0]; }
    // A view's vertical scroll position (1-based view), 0..255.
    int viewScroll(int view) const { return viewScroll_[view - 1]; }
    int saveFormat() const noexcept { return saveFormat_; }
    const PageSelection& selection() const noexcept { return selection_; }
    // Empties the output queue and fills it with the selected pages' files, in page order.
    void SELECTWANTEDPAGES(PageQueue& output) const;
    PremierePreviewerOptions& options() noexcept { return options_; }
    FileNameRules fileNameRules;  // the current folder for names without one

    // Control numbers of the views (1-based view).
    int viewImage(int view) const { return viewImage_[view - 1]; }
    int viewCheck(int view) const { return viewCheck_[view - 1]; }

  private:
    // A text shown after the window opened (popup items), in the user's language.
    std::string translated(const std::string& text) const {
        return classlib::translateText(ProcedureName, text);
    }
    void arrange();
    void sizePages();
    void showPages();
    void showPage(int page);
    void showButtons();
    void hidePage(int view, bool hide);
    void scrollView(int view, int position);
    void changeZoom(int step);
    void pagesLayoutChanged();
    void takePagesViewButton();
    void changeImageSelected(int control, int view);
    void changeAllSelection(bool value);
    void takeSearchButton(int direction);
    void takePrintButton();
    void takePrintAdvancedButton();
    void makeFile(SaveFormat format);
    void takeSaveAsButton();
    void takeSaveAsAdvancedButton();
    void setSaveAsIcon();
    void autoStart();
    bool nextAuto();
    void pressCloseWhenDone();
    void setListThumb();

    const PageQueue& pages_;
    Report* report_;
    PremierePreviewerOptions options_;
    PageSelection selection_;
    int layout_ = 1;
    int pagesVisible_ = 1;
    int pageNumber_ = 1;
    bool fullPage_ = false;
    bool newFullPage_ = false;
    bool newSearch_ = false;
    double zoom_ = 1.0;
    double fullPageZoom_ = 1.0;
    double aspectRatio_ = 1.0;
    int pageSelected_ = 0;
    int viewScroll_[Views] = {};
    int saveFormat_ = 1;

    int zoomIn_ = 0, zoomOut_ = 0, pagesButton_ = 0, selectAll_ = 0, selectNone_ = 0, searchEntry_ = 0,
        searchButton_ = 0, thumbList_ = 0, pageNumberEntry_ = 0, outOf_ = 0, firstPage_ = 0,
        previousPage_ = 0, nextPage_ = 0, lastPage_ = 0, selectPrinter_ = 0, saveAs_ = 0, saveAsAdvanced_ = 0,
        print_ = 0, printAdvanced_ = 0, email_ = 0, emailAdvanced_ = 0, close_ = 0, word_ = 0, excel_ = 0,
        pdf_ = 0;
    int viewImage_[Views] = {};
    int viewBox_[Views] = {};
    int viewCheck_[Views] = {};
};

// Runs the preview window over the pages; the options are copied, so what the
// preview changes stays inside it. Always 0.
int Premiere(const PageQueue& pages, Report* report, PremierePreviewerOptions& options);

// The registry entries through which the reports of other libraries reach
// the preview and delete their page files afterwards.
using PremiereSignature = int(const PageQueue& pages, Report* report, PremierePreviewerOptions& options);
using PremiereDeleteFilesSignature = void(const PageQueue& pages);

// A placeholder nothing calls: e-mail is not available. Shows message 30
// ("Procedure not defined") naming it and leaves GlobalResponse cancelled.
void SendEmail();

// The "Get" window: a prompt with an answer, a file lookup when a mask is
// given, and an optional second prompt. True after OK (answers taken),
// false after Cancel (answers unchanged).
bool PremiereGetData(const std::string& prompt, std::string& answer, const std::string& mask,
                     const std::string& secondPrompt = {}, std::string* secondAnswer = nullptr);

// The "Save As PDF File" / "Save As Excel File" / "Save As Word File" window:
// completes the file name, writes the pages and shows how it went.
WriteResult PremiereCreateFromQueue(SaveFormat format, const PageQueue& pages,
                                    const PremierePreviewerOptions& options,
                                    const std::filesystem::path& currentFolder = {});

}  // namespace report
