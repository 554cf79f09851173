/*
 * Shows finished report pages in a window where the user browses, zooms, searches and selects
 * them, then prints them or saves them as PDF, Excel or Word. TakeEvent and TakeAccepted turn
 * keys, scrolling and button presses into changes of page number, layout, zoom or selection, and
 * showPages and showPage bring the controls into line with that state. Automatic runs take the
 * same path: nextAuto posts a button press for a destination letter, and each finished output asks
 * for the next. Two further windows ask for a value and write the file.
 */
#include "platform/report/preview/Premiere.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/classlib/WindowHost.h"
#include "platform/classlib/WindowServices.h"
#include "platform/report/PageSearch.h"
#include "platform/report/output/DocxWriter.h"
#include "platform/report/output/PagePrinter.h"
#include "platform/report/output/PdfWriter.h"
#include "platform/report/output/PremiereRun.h"
#include "platform/report/output/XlsxWriter.h"
#include "platform/runtime/Program.h"
#include "platform/runtime/Text.h"

namespace report {

using classlib::ControlType;
namespace Event = classlib::Event;
namespace Key = classlib::Key;
using classlib::Level;

namespace {

// Zoom moves in quarter steps between these limits; showButtons turns a zoom button off once its
// limit is reached.
constexpr double MinZoom = 0.25;
constexpr double MaxZoom = 3.0;
// The page area in dialog units and the height of a view's check box: the
// whole-page zoom is worked out from them.
constexpr double AreaWidth = 560;
constexpr double AreaHeight = 330;
constexpr double CheckBoxHeight = 10;

const char* const LayoutTexts[] = {
    "1 Page (page width)", "1 Page (full page)", "2 Pages", "3 Pages", "4 Pages", "6 Pages"};
// Runs parallel to LayoutTexts: menu item n stands for LayoutOfItem[n - 1] pages, so both one-page
// items give 1 and item 6 gives six pages. An entry added to one array needs its partner in the
// other.
constexpr int LayoutOfItem[] = {1, 1, 2, 3, 4, 6};

}  // namespace

// Builds the controls and their keys; nothing but the number of pages is taken from the queue
// until Init. selection_ is sized to the queue here, so the queue must keep its length while the
// preview runs.
PremierePreview::PremierePreview(const PageQueue& pages, Report* report,
                                 const PremierePreviewerOptions& options)
    : WindowManager("Premiere", "Report Preview"),
      pages_(pages),
      report_(report),
      options_(options),
      selection_(static_cast<std::int32_t>(pages.size())) {
    // The controls in the order that gives them their numbers.
    window.add(ControlType::String, "?STRING1", "Page");
    zoomIn_ = window.add(ControlType::Button, "?ZOOMIN", "Zoom In");
    zoomOut_ = window.add(ControlType::Button, "?ZOOMOUT", "Zoom Out");
    pagesButton_ = window.add(ControlType::Button, "?PAGESBUTTON", "Layout");
    selectAll_ = window.add(ControlType::Button, "?SELECTALL", "Select All Pages");
    selectNone_ = window.add(ControlType::Button, "?SELECTNONE", "Select No Pages");
    searchEntry_ = window.add(ControlType::Entry, "?PR:SEARCH");
    searchButton_ = window.add(ControlType::Button, "?SEARCHBUTTON", "Search");
    // The group becomes the parent of the view controls below, while arrange puts the group itself
    // into the page area.
    const int group = window.add(ControlType::Group, "?IMAGESGROUP");
    thumbList_ = window.add(ControlType::List, "?THUMBLIST");
    window.add(ControlType::String, "?STRING1:2", "Page");
    window.add(ControlType::Box, "?PAGENUMBERBOX");
    pageNumberEntry_ = window.add(ControlType::Entry, "?PR:PAGENUMBER");
    outOf_ = window.add(ControlType::String, "?PR:OUTOF");
    firstPage_ = window.add(ControlType::Button, "?FIRSTPAGE");
    previousPage_ = window.add(ControlType::Button, "?PREVIOUSPAGE");
    nextPage_ = window.add(ControlType::Button, "?NEXTPAGE");
    lastPage_ = window.add(ControlType::Button, "?LASTPAGE");
    selectPrinter_ = window.add(ControlType::Button, "?SELECTPRINTER:2", "Select Printer");
    saveAs_ = window.add(ControlType::Button, "?SAVEASBUTTON", "SaveAs");
    saveAsAdvanced_ = window.add(ControlType::Button, "?SAVEASADVANCED");
    print_ = window.add(ControlType::Button, "?PRINTBUTTON", "Print");
    printAdvanced_ = window.add(ControlType::Button, "?PRINTADVANCED");
    email_ = window.add(ControlType::Button, "?EMAILBUTTON", "Email");
    emailAdvanced_ = window.add(ControlType::Button, "?EMAILADVANCED");
    close_ = window.add(ControlType::Button, "?CLOSEBUTTON", "Cl&ose");
    word_ = window.add(ControlType::Button, "?SAVEASWORDBUTTON");
    excel_ = window.add(ControlType::Button, "?SAVEASEXCELBUTTON");
    pdf_ = window.add(ControlType::Button, "?SAVEASPDFBUTTON");
    window[zoomIn_].tip = "Zoom in on a page of the report (Use '+' Key)";
    window[zoomOut_].tip = "Zoom out on a page of the report (Use '-' Key)";
    window[pagesButton_].tip = "Select the number of pages to view";
    window[selectAll_].tip = "Select all pages to print (Use 'CtrlA' Key)";
    window[selectNone_].tip = "Select no pages to print (Use 'CtrlN' Key)";
    window[firstPage_].tip = "Go to the first page (Use 'Home' Key)";
    window[previousPage_].tip = "Go to the previous page (Use 'PgUp' Key)";
    window[nextPage_].tip = "Go to the next page (Use 'PgDn' Key)";
    window[lastPage_].tip = "Go to the last page (Use 'End' Key)";
    window[close_].tip = "Exit without printing the report";
    for (int k = 0; k < Views; ++k) {
        const std::string n = std::to_string(k + 1);
        viewImage_[k] = window.add(ControlType::Image, "?VIEWIMAGE" + n, {}, group);
        viewBox_[k] = window.add(ControlType::Box, "?VIEWBOX" + n, {}, group);
        viewCheck_[k] = window.add(ControlType::Check, "?VIEWCHECK" + n, {}, group);
        // These two keys are what changeImageSelected acts on: the right button opens its menu,
        // MouseLeft2 zooms to the page.
        window[viewImage_[k]].alertKeys = {Key::MouseRight, Key::MouseLeft2};
    }
    arrange();
    // The window-wide shortcuts. The key switch in TakeEvent answers them, so a key added here
    // needs a case there.
    for (int key : {Key::KeypadPlus, Key::KeypadMinus, Key::Home, Key::PgUp, Key::PgDn, Key::End,
                    Key::ctrl('A'), Key::ctrl('N'), Key::Up, Key::Down})
        window.addAlert(key);
    KeepPosition = true;
}

// The window as it is designed: a row of buttons above the page area with
// the page scroll list beside it, the page number and the output buttons
// below; each button with its icon. Positions are in dialog units. The
// controls keep their numbers: the area that holds them is added last.
void PremierePreview::arrange() {
    struct Place {
        int id;
        int x, y, width, height;
        const char* icon;
    };
    // The lower row starts at 21 + 330 + 3 = 354 and moves along when AreaHeight changes.
    const int row = 2, bottom = 21 + static_cast<int>(AreaHeight) + 3;
    const Place places[] = {
        {window.find("?STRING1"), 0, 0, 0, 0, nullptr},  // its text serves the translator only
        {zoomIn_, 2, row, 54, 14, "~pvZoomin.ico"},
        {zoomOut_, 58, row, 58, 14, "~pvZoomout.ico"},
        {pagesButton_, 118, row, 50, 14, "~pvPages.ico"},
        {selectAll_, 170, row, 92, 14, "~pvselect.ico"},
        {selectNone_, 264, row, 92, 14, "~pvcancel.ico"},
        {searchEntry_, 360, row + 1, 176, 12, nullptr},
        {searchButton_, 538, row, 48, 14, "~pvsearch.ico"},
        {window.find("?IMAGESGROUP"), 2, 19, static_cast<int>(AreaWidth), static_cast<int>(AreaHeight), nullptr},
        {thumbList_, static_cast<int>(AreaWidth) + 4, 23, 14, static_cast<int>(AreaHeight) - 4, nullptr},
        {window.find("?STRING1:2"), 2, bottom + 3, 28, 10, nullptr},
        {window.find("?PAGENUMBERBOX"), 31, bottom, 38, 14, nullptr},
        {pageNumberEntry_, 33, bottom + 1, 34, 12, nullptr},
        {outOf_, 71, bottom + 3, 24, 10, nullptr},
        {firstPage_, 96, bottom, 18, 14, "~VCRfirst"},
        {previousPage_, 115, bottom, 18, 14, "~VCRprior"},
        {nextPage_, 134, bottom, 18, 14, "~VCRnext"},
        {lastPage_, 153, bottom, 18, 14, "~VCRlast"},
        {selectPrinter_, 176, bottom, 70, 14, "~pvselectprinter.ico"},
        {saveAs_, 248, bottom, 52, 14, nullptr},  // its icon follows the save format
        {saveAsAdvanced_, 300, bottom, 12, 14, "~pvdrop.ico"},
        {print_, 316, bottom, 44, 14, "~pvprint.ico"},
        {printAdvanced_, 360, bottom, 12, 14, "~pvdrop.ico"},
        {email_, 376, bottom, 46, 14, "~pvemail.ico"},
        {emailAdvanced_, 422, bottom, 12, 14, "~pvdrop.ico"},
        {close_, 438, bottom, 50, 14, "~pvclose.ico"},
        {word_, 494, bottom, 22, 14, "~pvword.ico"},
        {excel_, 518, bottom, 22, 14, "~pvexcel.ico"},
        {pdf_, 542, bottom, 22, 14, "~pvpdf.ico"},
    };
    const int area = window.add(ControlType::Region, "?PREVIEWAREA");
    for (const Place& p : places) {
        // An entry with number 0 names no control and is passed over.
        if (!p.id) continue;
        classlib::Control& c = window[p.id];
        c.parent = area;
        // Without an icon in the table a control keeps the one it has; SaveAs gets its icon from
        // setSaveAsIcon.
        if (p.icon) c.icon = p.icon;
        window.setPosition(p.id, p.x, p.y, p.width, p.height);
    }
}

// The order matters: the page proportions feed sizePages, changeZoom(0) makes the first full draw,
// and autoStart comes last so that the press it posts meets a window already set up.
Level PremierePreview::Init() {
    const Level level = WindowManager::Init();
    if (level != Level::Benign) return level;
    // The pages' proportions are taken from the first page.
    aspectRatio_ = 1.0;
    // A first page that cannot be read or has no size leaves the ratio at 1.0, which also keeps
    // the division away from zero. A page 8500 wide and 11000 high gives about 0.77.
    if (!pages_.empty())
        if (auto first = readPageFile(rt::clip(pages_.front()));
            first && first->size.width != 0 && first->size.height != 0)
            aspectRatio_ = static_cast<double>(first->size.width) / first->size.height;
    sizePages();
    pageNumber_ = 1;
    // Control 0 means that no click is behind the call: it only marks the first view as the
    // current one.
    changeImageSelected(0, 1);
    changeZoom(0);
    // Only PDF and the office formats are available; e-mail and upload are not.
    window.disable(email_);
    window.disable(emailAdvanced_);
    setSaveAsIcon();
    autoStart();
    return Level::Benign;
}

// ---- layout, zoom, navigation -------------------------------------------------

void PremierePreview::sizePages() {
    const double w = AreaWidth - 2;
    // The zoom at which a whole page fits the height of the area, as a share of its width: with a
    // ratio of 0.77 it is 320 * 0.77 / 558, about 0.44.
    if (layout_ == 1 && fullPage_) fullPageZoom_ = (AreaHeight - CheckBoxHeight) * aspectRatio_ / w;
    // The views' cells by layout (one, two or three across; one or two rows),
    // so a host that draws the pages knows how large each view is.
    const double width = AreaWidth, height = AreaHeight - CheckBoxHeight;
    const int across = layout_ == 1 ? 1 : layout_ == 2 || layout_ == 4 ? 2 : 3;
    const bool twoRows = layout_ == 4 || layout_ == 6;
    // Three across leave 560 / 3 - 4, about 183 units for each view; two rows leave 320 / 2 - 2 =
    // 158.
    const double pw = across == 1 ? width : across == 2 ? width / 2 - 2 : width / 3 - 4;
    const double ph = twoRows ? height / 2 - 2 : height;
    // Views beyond the layout keep their old size, as showPages hides them.
    for (int view = 1; view <= std::min(layout_, Views); ++view) {
        classlib::Control& image = window[viewImage_[view - 1]];
        const bool firstRow = view <= across;
        image.width = static_cast<int>(pw - 2);
        // height already leaves out one line of check boxes; with two rows the first row gives up
        // another. Six pages thus get 146 units of height in the first row and 156 in the second.
        image.height = static_cast<int>(ph - 2 - (twoRows && firstRow ? CheckBoxHeight : 0));
        window.touch(image.id);
    }
}

// The full redraw after a change of layout or zoom. sizePages must come first because it yields
// fullPageZoom_, and pagesVisible_ must be set before showPage, whose call of showButtons reads
// it.
void PremierePreview::showPages() {
    sizePages();
    pagesVisible_ = layout_;
    // Rounds the fitting zoom up to the next quarter: 0.44 / 0.25 is 1.76, so 2 steps and a zoom
    // of 0.5. The small subtraction keeps an exact multiple from being lifted a whole step by a
    // rounding error.
    if (layout_ == 1 && fullPage_ && newFullPage_) zoom_ = std::ceil(fullPageZoom_ / 0.25 - 1e-9) * 0.25;
    for (int view = 1; view <= Views; ++view) {
        hidePage(view, view > pagesVisible_);
        window.setProperty(classlib::Prop::ImageZoom, std::to_string(zoom_), viewImage_[view - 1]);
    }
    showPage(0);
}

void PremierePreview::hidePage(int view, bool hide) {
    // A view is hidden as well when the report has fewer pages than views. A view that stays
    // visible starts again at the top.
    hide = hide || view > pageCount();
    window.hide(viewImage_[view - 1], hide);
    window.hide(viewBox_[view - 1], hide);
    window.hide(viewCheck_[view - 1], hide);
    if (!hide) scrollView(view, 0);
}

// Keeps a view's vertical scroll position and hands it to the host, which
// draws the page scrolled by it.
void PremierePreview::scrollView(int view, int position) {
    // Positions run from 0 at the top to 255; callers may add or subtract steps freely, as the
    // result is clamped here.
    viewScroll_[view - 1] = std::clamp(position, 0, 255);
    window.setProperty(report::PageViewScroll, std::to_string(viewScroll_[view - 1]), viewImage_[view - 1]);
}

// Page 0 redraws at the current page. Page numbers start at 1 and the queue at 0, so view 2 at
// page 5 shows page 6, which is pages_[5]. Past the last page the text and check box of the view
// are emptied. Layout and zoom are left as showPages set them.
void PremierePreview::showPage(int page) {
    if (page != 0) pageNumber_ = page;
    for (int view = 1; view <= layout_; ++view) {
        const int shown = pageNumber_ + view - 1;
        const bool exists = shown >= 1 && shown <= pageCount();
        window.setText(viewImage_[view - 1],
                       exists ? rt::clip(pages_[static_cast<std::size_t>(shown - 1)]) : std::string());
        window[viewCheck_[view - 1]].screen = exists && selection_.selected(shown) ? "1" : "";
        window.touch(viewCheck_[view - 1]);
    }
    showButtons();
    window[pageNumberEntry_].screen = std::to_string(pageNumber_);
    window.touch(pageNumberEntry_);
    window.setText(outOf_, "/ " + std::to_string(pageCount()));
}

void PremierePreview::showButtons() {
    const bool any = pageCount() > 0;
    window.disable(thumbList_, pageCount() == 1);
    window.disable(zoomOut_, !(any && zoom_ > MinZoom));
    window.disable(zoomIn_, !(any && zoom_ < MaxZoom));
    window.disable(firstPage_, !(any && pageNumber_ != 1));
    window.disable(previousPage_, !(any && pageNumber_ != 1));
    // Next and Last go off once the last page is in one of the views: with 5 pages and two views
    // that is from page 4 on, since 4 + 2 - 1 = 5.
    window.disable(nextPage_, !(pageNumber_ + pagesVisible_ - 1 < pageCount()));
    window.disable(lastPage_, !(pageNumber_ + pagesVisible_ - 1 < pageCount()));
}

void PremierePreview::changeZoom(int step) {
    // Cleared so that showPages keeps the zoom set here and does not put the whole-page zoom back.
    // Step 0 applies zoom_ as the caller has set it.
    newFullPage_ = false;
    zoom_ = std::clamp(zoom_ + 0.25 * step, MinZoom, MaxZoom);
    showPages();
}

// Redraws, then moves the first page back if the new layout would run past the end: 5 pages seen
// at page 4 with four views start at 5 - 4 + 1 = 2, so pages 2 to 5 fill them. A report shorter
// than the layout starts at page 1.
void PremierePreview::pagesLayoutChanged() {
    showPages();
    showButtons();
    if (pageCount() - pagesVisible_ >= pageNumber_)
        showPage(0);
    else
        showPage(std::max(1, pageCount() - pagesVisible_ + 1));
}

void PremierePreview::takePagesViewButton() {
    const int n = pageCount();
    // Leaves out layouts the report is too short for: one page gives the two one-page items, three
    // pages the first four. Four pages or more get all six.
    const int enabled = n == 1 ? 2 : n == 2 ? 3 : n == 3 ? 4 : 6;
    // The menu item of the current layout, the reverse of LayoutOfItem; fullPage_ tells the two
    // one-page items apart. It gets the leading '+' below.
    const int current = layout_ == 1   ? (fullPage_ ? 2 : 1)
                        : layout_ == 2 ? 3
                        : layout_ == 3 ? 4
                        : layout_ == 4 ? 5
                                       : 6;
    std::string menu;
    for (int item = 1; item <= enabled; ++item) {
        if (item > 1) menu += '|';
        if (item == current) menu += '+';
        menu += translated(LayoutTexts[item - 1]);
    }
    // A result outside 1 to 6 leaves the layout alone and still ends in the redraw.
    const int choice = classlib::popupMenu(window, menu);
    if (choice == 1) {
        layout_ = 1;
        fullPage_ = false;
        zoom_ = 1.0;
        changeZoom(0);
    } else if (choice == 2) {
        layout_ = 1;
        fullPage_ = true;
        // Makes showPages use the whole-page zoom until changeZoom is called again.
        newFullPage_ = true;
    } else if (choice >= 3 && choice <= 6) {
        layout_ = LayoutOfItem[choice - 1];
    }
    // Several pages together start at a zoom of at least 1.0, so a small zoom left from the
    // whole-page view is not carried over.
    if (layout_ > 1 && zoom_ < 1.0) {
        zoom_ = 1.0;
        changeZoom(0);
    }
    pagesLayoutChanged();
}

void PremierePreview::setListThumb() {
    // The thumb is a percentage: page 6 of 10 gives (600 - 100) / 10 = 50. An empty queue would
    // divide by zero, hence the fixed 0.
    window[thumbList_].thumb = pageCount() == 0 ? 0 : (pageNumber_ * 100 - 100) / pageCount();
    window.touch(thumbList_);
}

// ---- selection ------------------------------------------------------------------

void PremierePreview::changeImageSelected(int control, int view) {
    const int page = pageNumber_ + view - 1;
    // Goes back to one page at zoom 1.0. The target page is worked out beforehand because it
    // depends on pageNumber_, and pageNumber_ is set before pagesLayoutChanged, which draws from
    // it.
    auto zoomTo = [&] {
        zoom_ = 1.0;
        layout_ = 1;
        fullPage_ = false;
        pageNumber_ = page;
        pagesLayoutChanged();
    };
    if (control != 0 && window.keyCode() == Key::MouseRight) {
        const bool exists = page >= 1 && page <= pageCount();
        std::string menu = translated("Zoom to this page");
        // A view past the last page gets no select item, so "Select only this page" is item 3 when
        // there is a page and item 2 when there is none; the tests below follow that shift.
        if (exists)
            menu += "|" + translated(selection_.selected(page) ? "Unselect this page" : "Select this page");
        menu += "|" + translated("Select only this page");
        const int choice = classlib::popupMenu(window, menu);
        if (choice == 1) {
            zoomTo();
        } else if (exists && choice == 2) {
            // -1 serves both wordings of the item, so the check box is set from what selection_
            // holds afterwards.
            selection_.select(page, -1);
            window[viewCheck_[view - 1]].screen = selection_.selected(page) ? "1" : "";
            window.touch(viewCheck_[view - 1]);
        } else if (choice == (exists ? 3 : 2)) {
            selection_.selectOnly(page);
            for (int v = 1; v <= Views; ++v) window[viewCheck_[v - 1]].screen = v == view ? "1" : "";
        }
        window.clearKeyCode();
    } else if (control != 0 && window.keyCode() == Key::MouseLeft2) {
        zoomTo();
        window.clearKeyCode();
    }
    // 0 stands for no view marked and would index before the first image.
    if (pageSelected_ != 0) window[viewImage_[pageSelected_ - 1]].backColour = 0xC0C0C0;
    pageSelected_ = view;
    window[viewImage_[view - 1]].backColour = 0xFFFFFF;
}

// Applies to the whole report, not just to the visible pages. The check boxes of the views are set
// directly, so the pages need no redraw.
void PremierePreview::changeAllSelection(bool value) {
    selection_.selectAll(value);
    for (int view = 1; view <= Views; ++view) {
        window[viewCheck_[view - 1]].screen = value ? "1" : "";
        window.touch(viewCheck_[view - 1]);
    }
}

// Shows a hit as a single page; without a hit nothing changes. The scroll comes last because the
// redraw in pagesLayoutChanged puts the view back to the top. A hit halfway down, at 0.5, scrolls
// to 127.
void PremierePreview::takeSearchButton(int direction) {
    const std::string text = window[searchEntry_].screen;
    const auto hit = searchPages(pages_, pageNumber_, direction, text);
    if (!hit) return;
    layout_ = 1;
    pagesLayoutChanged();
    showPage(hit->page);
    scrollView(1, static_cast<int>(hit->position * 255));
}

// ---- printing ---------------------------------------------------------------------

int PremierePreview::PrintReportToPaper(const PageQueue& pages, int copies) {
    PrintJob job;
    job.copies = copies;
    job.printerName = rt::clip(options_.PRINTER);
    // The preview can run without a report; title and orientation then stay at the defaults of the
    // job.
    if (report_ != nullptr) {
        job.title = rt::toUtf8(report_->title);
        job.orientation = report_->orientation;
    }
    printPages(pages, job);
    return 0;
}

void PremierePreview::SELECTWANTEDPAGES(PageQueue& output) const {
    output = selection_.SELECTWANTEDPAGES(pages_);
}

void PremierePreview::takePrintButton() {
    PageQueue wanted;
    SELECTWANTEDPAGES(wanted);
    PrintReportToPaper(wanted, options_.COPIES);
    // Comes after the output, so the next step of an automatic run is posted only once this one
    // has returned.
    pressCloseWhenDone();
}

void PremierePreview::takePrintAdvancedButton() {
    const int choice =
        classlib::popupMenu(window, translated("Print One Copy") + "|" + translated("Print Multiple Copies"));
    if (choice == 1) {
        options_.COPIES = 1;
        takePrintButton();
    } else if (choice == 2) {
        std::string copies = std::to_string(options_.COPIES), unused;
        if (!GetData("Copies", copies, {}, {}, unused)) return;
        // The entered number stays in COPIES for later prints. Input that is not numeric counts as
        // 0, and 0 or less prints nothing.
        options_.COPIES = rt::isNumeric(copies) ? std::atoi(rt::trim(copies).c_str()) : 0;
        if (options_.COPIES > 0) takePrintButton();
    }
}

// ---- saving -----------------------------------------------------------------------

bool PremierePreview::GetData(const std::string& prompt, std::string& answer, const std::string& mask,
                              const std::string& secondPrompt, std::string& secondAnswer) {
    return PremiereGetData(prompt, answer, mask, secondPrompt, &secondAnswer);
}

WriteResult PremierePreview::CreateFromQueue(SaveFormat format, const PageQueue& pages) {
    return PremiereCreateFromQueue(format, pages, options_, fileNameRules.currentFolder);
}

void PremierePreview::setSaveAsIcon() {
    // 2 is Excel and 3 is Word; any other number shows as PDF.
    window[saveAs_].icon = saveFormat_ == 2   ? "~pvexcel.ICO"
                           : saveFormat_ == 3 ? "~pvword.ICO"
                                              : "~pvpdf.ICO";
    window.touch(saveAs_);
}

// Remembers the format for the next press of SaveAs, settles the name and writes the selected
// pages. name and password refer to fields of options_, so what they hold after the choice is what
// CreateFromQueue passes on to the writer.
void PremierePreview::makeFile(SaveFormat format) {
    saveFormat_ = static_cast<int>(format);
    setSaveAsIcon();
    std::string& name = format == SaveFormat::Pdf     ? options_.PDFFILENAME
                        : format == SaveFormat::Excel ? options_.EXCELFILENAME
                                                      : options_.WORDFILENAME;
    std::string& password = format == SaveFormat::Pdf     ? options_.PDFUSERPASSWORD
                            : format == SaveFormat::Excel ? options_.EXCELOPENPASSWORD
                                                          : options_.WORDOPENPASSWORD;
    // Any one of these options is enough to skip the prompt. nextAuto clears AUTOMATIC at the end
    // of a run, so after it only the other two can hold the prompt back.
    const bool skipPrompt =
        options_.HIDEWINDOW != 0 || options_.PREVENTFILENAMECHANGE != 0 || options_.AUTOMATIC != 0;
    auto ask = [this](std::string_view prompt, std::string& answer, std::string_view mask,
                      std::string_view second, std::string& secondAnswer) {
        return GetData(std::string(prompt), answer, std::string(mask), std::string(second), secondAnswer);
    };
    if (chooseOutputFile(format, name, password, skipPrompt, ask, fileNameRules)) {
        PageQueue wanted;
        SELECTWANTEDPAGES(wanted);
        const WriteResult result = CreateFromQueue(format, wanted);
        // Keeps the full name from the result as the starting name of a later save.
        name = result.fileName;
    }
    // Reached as well when no file was chosen, so a cancelled choice does not stall an automatic
    // run.
    pressCloseWhenDone();
}

void PremierePreview::takeSaveAsButton() {
    makeFile(static_cast<SaveFormat>(saveFormat_));
}

void PremierePreview::takeSaveAsAdvancedButton() {
    const int choice =
        classlib::popupMenu(window, translated("Excel") + "|" + translated("Word") + "|" + translated("PDF"));
    if (choice < 1 || choice > 3) return;
    // The menu lists Excel, Word and PDF, while the formats are numbered 2, 3 and 1, so the choice
    // has to be translated.
    saveFormat_ = choice == 1 ? 2 : choice == 2 ? 3 : 1;
    setSaveAsIcon();
    takeSaveAsButton();
}

// ---- automatic output ------------------------------------------------------------

void PremierePreview::autoStart() {
    // Nobody can press the buttons of a hidden window, so it is made automatic, and it prints when
    // no destination is given. If no letter starts a step, the window closes itself.
    if (options_.HIDEWINDOW == 1) {
        options_.AUTOMATIC = 1;
        if (rt::clipView(options_.DESTINATION).empty()) options_.DESTINATION = "P";
    }
    if (!nextAuto() && options_.HIDEWINDOW == 1) window.post(Event::Accepted, close_);
}

// Starts the next step of the destination letters by pressing its button.
// Letters that start nothing here (e-mail, cloud, unknown) are passed over,
// so a hidden preview never waits for a step that cannot come.
bool PremierePreview::nextAuto() {
    while (true) {
        // Tested before front() below, which needs a letter to read. With no letters left
        // AUTOMATIC drops to 0 and the run is over.
        if (rt::clipView(options_.DESTINATION).empty()) options_.AUTOMATIC = 0;
        if (options_.AUTOMATIC == 0) return false;
        std::string& letters = options_.DESTINATION;
        char letter = rt::upperChar(letters.front());
        // D is a second letter for the Word output.
        if (letter == 'D') letter = 'W';
        // The letter is taken off before its button is pressed, so the next call goes on with the
        // rest. For "PXE" the first call posts print and the second Excel; the third passes over
        // E, finds nothing left and returns false.
        letters.erase(0, 1);
        const int button = letter == 'P'   ? print_
                           : letter == 'F' ? pdf_
                           : letter == 'X' ? excel_
                           : letter == 'W' ? word_
                                           : 0;
        if (button != 0) {
            window.post(Event::Accepted, button);
            return true;
        }
    }
}

// Called after an output, finished or not. While letters remain, the next button is pressed; after
// the last one only a hidden window closes, and a visible one stays for the user.
void PremierePreview::pressCloseWhenDone() {
    if (!nextAuto() && options_.HIDEWINDOW == 1) window.post(Event::Accepted, close_);
}

// ---- events -------------------------------------------------------------------------

Level PremierePreview::TakeEvent() {
    const Level level = WindowManager::TakeEvent();
    // After the styling object has refreshed the window, the pages are laid out again.
    if (window.field() == 0 && window.event() == 1023) window.post(7869);
    if (window.field() == 0 && window.event() == 7869) {
        sizePages();
        showPage(0);
    }
    // Thumb 50 with 10 pages gives 50 * 10 / 100 + 1 = 6; thumb 100 would give 11 and is held to
    // 10.
    if (window.field() == thumbList_ && window.event() >= Event::ScrollUp &&
        window.event() <= Event::ScrollDrag && pageCount() > 0) {
        // The page scroll list: its thumb position picks the page.
        showPage(std::min(pageCount(), window[thumbList_].thumb * pageCount() / 100 + 1));
        return level;
    }
    const int field = window.field();
    for (int view = 1; view <= Views; ++view)
        if (field == viewImage_[view - 1] && window.event() >= Event::ScrollUp &&
            window.event() <= Event::ScrollDrag) {
            // The user scrolled the page in its view.
            const int at = viewScroll_[view - 1];
            // A line moves the view by 25 and a page by 128, about half the range; scrollView
            // keeps the result within bounds, so no case tests for the ends.
            switch (window.event()) {
                case Event::ScrollUp:
                    scrollView(view, at - 25);
                    break;
                case Event::ScrollDown:
                    scrollView(view, at + 25);
                    break;
                case Event::PageUp:
                    scrollView(view, at - 128);
                    break;
                case Event::PageDown:
                    scrollView(view, at + 128);
                    break;
                case Event::ScrollTop:
                    scrollView(view, 0);
                    break;
                case Event::ScrollBottom:
                    scrollView(view, 255);
                    break;
                default:
                    // A dragged thumb is a percentage and has to be brought to the 0 to 255 scale:
                    // 50 gives 127.
                    scrollView(view, window[field].thumb * 255 / 100);
                    break;
            }
            return level;
        }
    // From here on only alerted keys count. One that arrives on a view goes to changeImageSelected
    // and never reaches the switch below.
    if (window.event() != Event::AlertKey) return level;
    for (int view = 1; view <= Views; ++view)
        if (field == viewImage_[view - 1]) {
            changeImageSelected(field, view);
            return Level::Benign;
        }
    // The paging keys post a press of the matching button, so the test for disabled buttons in
    // TakeAccepted covers them too. Zoom goes straight to changeZoom, which clamps by itself.
    switch (window.keyCode()) {
        case Key::KeypadPlus:
            changeZoom(1);
            break;
        case Key::KeypadMinus:
            changeZoom(-1);
            break;
        case Key::Home:
            window.post(Event::Accepted, firstPage_);
            break;
        case Key::PgUp:
            window.post(Event::Accepted, previousPage_);
            break;
        case Key::PgDn:
            window.post(Event::Accepted, nextPage_);
            break;
        case Key::End:
            window.post(Event::Accepted, lastPage_);
            break;
        case Key::ctrl('A'):
            changeAllSelection(true);
            break;
        case Key::ctrl('N'):
            changeAllSelection(false);
            break;
        case Key::Up:
            // The arrow keys move the first view, whatever the layout.
            scrollView(1, viewScroll_[0] - 25);
            break;
        case Key::Down:
            scrollView(1, viewScroll_[0] + 25);
            break;
        default:
            break;
    }
    return level;
}

Level PremierePreview::TakeAccepted() {
    const int field = window.field();
    const classlib::Control& control = window[field];
    // This test also keeps Previous and Next within the report, as neither checks its target page:
    // Previous is off at page 1 and Next is off while the last page is showing.
    if (control.disabled || control.hidden) return Level::Benign;  // a posted press of a button now off
    if (field == zoomIn_)
        changeZoom(1);
    else if (field == zoomOut_)
        changeZoom(-1);
    else if (field == pagesButton_)
        takePagesViewButton();
    else if (field == selectAll_)
        changeAllSelection(true);
    else if (field == selectNone_)
        changeAllSelection(false);
    else if (field == firstPage_ || field == previousPage_ || field == nextPage_ || field == lastPage_) {
        showPage(field == firstPage_      ? 1
                 : field == previousPage_ ? pageNumber_ - 1
                 : field == nextPage_     ? pageNumber_ + 1
                                          : std::max(1, pageCount() - pagesVisible_ + 1));
        // showPage does not move the thumb of the scroll list, so it is set here.
        setListThumb();
    } else if (field == pageNumberEntry_) {
        const std::string typed = rt::trim(window[pageNumberEntry_].screen);
        const long wanted = rt::isNumeric(typed) ? std::strtol(typed.c_str(), nullptr, 10) : 1;
        // Text that is not a number leads to page 1, and 99 in a report of 10 pages leads to page
        // 10. The inner max keeps the upper bound of clamp from falling below the lower one when
        // the queue is empty.
        pageNumber_ = static_cast<int>(std::clamp<long>(wanted, 1, std::max(1, pageCount())));
        showPage(0);
        setListThumb();
    } else if (field == searchEntry_) {
        // Accepting the entry marks a new search, which passes direction 0. The button clears the
        // mark after use, so pressing it again passes 1. Leaving the entry with Tab presses the
        // button at once.
        newSearch_ = true;
        if (window.keyCode() == Key::Tab) window.post(Event::Accepted, searchButton_);
    } else if (field == searchButton_) {
        takeSearchButton(newSearch_ ? 0 : 1);
        newSearch_ = false;
        setListThumb();
    } else if (field == print_)
        takePrintButton();
    else if (field == printAdvanced_)
        takePrintAdvancedButton();
    else if (field == saveAs_)
        takeSaveAsButton();
    else if (field == saveAsAdvanced_)
        takeSaveAsAdvancedButton();
    else if (field == pdf_)
        makeFile(SaveFormat::Pdf);
    else if (field == excel_)
        makeFile(SaveFormat::Excel);
    else if (field == word_)
        makeFile(SaveFormat::Word);
    else if (field == selectPrinter_) {
        window.update();
        classlib::printerSetup(window, "Select Printer");
    } else if (field == close_) {
        CloseWith(0);
    } else {
        // What is left can only belong to a view. The page is counted from the first visible one,
        // so a tick in view 3 at page 5 selects page 7.
        for (int view = 1; view <= Views; ++view) {
            const int page = pageNumber_ + view - 1;
            if (field == viewCheck_[view - 1]) selection_.select(page, window[field].screen == "1" ? 1 : 0);
            if (field == viewImage_[view - 1]) changeImageSelected(field, view);
        }
    }
    return Level::Benign;
}

void SendEmail() {
    classlib::procedureNotDefined("SendEmail");
}

// Runs the preview until its window closes and returns 0 whatever was done in it; results of
// printing or saving are not reported to the caller.
int Premiere(const PageQueue& pages, Report* report, PremierePreviewerOptions& options) {
    PremierePreview preview(pages, report, options);
    preview.Run();
    return 0;
}

// ---- the prompt window ----------------------------------------------------------------

bool PremiereGetData(const std::string& prompt, std::string& answer, const std::string& mask,
                     const std::string& secondPrompt, std::string* secondAnswer) {
    // A local class cannot use the variables of the function around it, so the mask is copied into
    // a member before Run.
    struct GetWindow : classlib::WindowManager {
        GetWindow() : WindowManager("PremiereGetData", "Get") {
            getWhat = window.add(ControlType::String, "?GETWHAT");
            ans = window.add(ControlType::Entry, "?ANS");
            lookup = window.add(ControlType::Button, "?LOOKUPBUTTON");
            getWhat2 = window.add(ControlType::String, "?GETWHAT2");
            ans2 = window.add(ControlType::Entry, "?ANS2");
            SetOkControl(window.add(ControlType::Button, "?OKBUTTON", "OK"));
            SetCancelControl(window.add(ControlType::Button, "?CANCELBUTTON", "Cancel"));
            // The entries are tied to first and second, so these are filled before Run and read
            // back after it.
            window.setUse(ans, classlib::UseBinding::of(first));
            window.setUse(ans2, classlib::UseBinding::of(second));
        }
        Level Init() override {
            const Level level = WindowManager::Init();
            if (level == Level::Benign) window.display();
            return level;
        }
        Level TakeAccepted() override {
            if (window.field() == lookup) {
                classlib::FileDialogRequest request;
                request.kind = classlib::FileDialogRequest::Kind::Save;
                request.title = "Select File to Save As";
                // The mask serves as both the text and the pattern of the filter, and the default
                // extension is taken from it as well.
                request.filters = {{mask, mask}};
                request.fileName = window[ans].screen;
                request.defaultExtension = maskExtension(mask);
                if (auto chosen = classlib::fileDialog(window, request))
                    window.change(ans, withDefaultExtension(*chosen, request.defaultExtension));
                return Level::Benign;
            }
            return WindowManager::TakeAccepted();
        }
        int getWhat = 0, ans = 0, lookup = 0, getWhat2 = 0, ans2 = 0;
        std::string first, second, mask;
    } get;
    get.first = answer;
    get.second = secondAnswer != nullptr ? *secondAnswer : std::string();
    get.mask = mask;
    get.window.setText(get.getWhat, prompt);
    get.window.setTitle("Get " + prompt);
    // Without a mask there is no file to look up, so a plain question such as the number of copies
    // shows no lookup button.
    get.window.hide(get.lookup, mask.empty());
    const bool two = !rt::clipView(secondPrompt).empty();
    get.window.hide(get.getWhat2, !two);
    get.window.hide(get.ans2, !two);
    get.window.setText(get.getWhat2, secondPrompt);
    get.window[get.ans2].password = true;
    // Any other ending leaves both answers as they were. The second is written back only if it was
    // asked for and the caller gave a place for it.
    if (get.Run() != classlib::RequestCompleted) return false;
    answer = get.first;
    if (two && secondAnswer != nullptr) *secondAnswer = get.second;
    return true;
}

// ---- the writing window -----------------------------------------------------------------

WriteResult PremiereCreateFromQueue(SaveFormat format, const PageQueue& pages,
                                    const PremierePreviewerOptions& options,
                                    const std::filesystem::path& currentFolder) {
    const SaveFormatInfo info = saveFormatInfo(format);
    const char* title = format == SaveFormat::Excel  ? "Save As Excel File"
                        : format == SaveFormat::Word ? "Save As Word File"
                                                     : "Save As PDF File";
    const std::string& option = format == SaveFormat::Pdf     ? options.PDFFILENAME
                                : format == SaveFormat::Excel ? options.EXCELFILENAME
                                                              : options.WORDFILENAME;
    // Shows the state of the write and does the writing from its own event handling. Pages and
    // options are held as pointers to the caller's objects, which stay alive because Run returns
    // before this function does.
    struct CreateWindow : classlib::WindowManager {
        CreateWindow(const char* name, const char* title) : WindowManager(name, title) {
            state = window.add(ControlType::String, "?STATE");
            answer = window.add(ControlType::Entry, "?ANSWER");
            start = window.add(ControlType::Button, "?STARTBUTTON", "Start");
            SetCloseControl(window.add(ControlType::Button, "?OKBUTTON", "Close"));
            window[CloseControl].icon = "pvClose.ico";
        }
        Level TakeAccepted() override {
            if (window.field() != start) return WindowManager::TakeAccepted();
            write();
            // With OPENDOCUMENT set the window closes whether or not the write worked, and the
            // file is opened only if it did. Otherwise it closes by itself in an automatic run or
            // when there were no pages; in other cases it stays so that the outcome can be read.
            if (options->OPENDOCUMENT != 0) {
                if (result.ok()) PREMIERERUN().RUN(result.fileName);
                CloseWith(classlib::RequestCompleted);
            } else if (options->AUTOMATIC != 0 || result.error == WriteError::NoPages) {
                CloseWith(classlib::RequestCompleted);
            }
            return Level::Benign;
        }
        void write() {
            // The name refers into the result that is about to be replaced. That holds because the
            // writer has returned before its value is assigned.
            const std::string& name = result.fileName;
            if (format == SaveFormat::Pdf) {
                result =
                    writePdf(*pages, name, PdfOptions{options->PDFUSERPASSWORD, options->PDFPERMISSIONS});
            } else if (format == SaveFormat::Excel) {
                result = writeXlsx(*pages, name,
                                   OfficeOptions{options->EXCELEDITPASSWORD, options->EXCELOPENPASSWORD});
            } else {
                result = writeDocx(*pages, name,
                                   OfficeOptions{options->WORDEDITPASSWORD, options->WORDOPENPASSWORD});
            }
            window.setText(state, classlib::translateText(ProcedureName, result.ok() ? "File Created"
                                                                         : result.error == WriteError::NoPages
                                                                             ? "No pages selected"
                                                                             : "Error Creating File"));
            // The state text stays short; the detail from the writer goes into the tip.
            if (!result.ok()) window[state].tip = result.message;
            window.enable(answer);
        }
        int state = 0, answer = 0, start = 0;
        SaveFormat format = SaveFormat::Pdf;
        const PageQueue* pages = nullptr;
        const PremierePreviewerOptions* options = nullptr;
        WriteResult result;
    };
    const std::string procedure = format == SaveFormat::Excel  ? "PremiereCreateExcelFromQueue"
                                  : format == SaveFormat::Word ? "PremiereCreateWordFromQueue"
                                                               : "PremiereCreatePDFFromQueue";
    CreateWindow create(procedure.c_str(), title);
    create.format = format;
    create.pages = &pages;
    create.options = &options;
    // Set before Run because write takes its target from result.fileName.
    create.result.fileName = outputFileName(option, info.extension, currentFolder);
    create.window.setText(create.state, "Creating File");
    create.window[create.answer].screen = create.result.fileName;
    create.window.disable(create.answer);
    // The posted press of Start sets the write off once Run handles events, so the user need not
    // press anything.
    create.window.post(Event::Accepted, create.start);
    create.Run();
    return create.result;
}

}  // namespace report
