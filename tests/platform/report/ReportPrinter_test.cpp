// Pagination, breaks and totals, read back from the page files a report run leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "HerdReport.h"
#include "platform/report/ReportPrinter.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Text.h"

namespace report::testing {
namespace {

// The pointers lead into page.items, so they hold only as long as the page lives and its item list
// is not changed; the tests here keep the page in a local variable or in a ReportRun while they
// use them. The page's own item order is kept.
std::vector<const PageItem*> textsOf(const Page& page, BandRole role) {
    std::vector<const PageItem*> out;
    for (const PageItem& item : page.items)
        if (item.kind == ItemKind::Text && item.band == role) out.push_back(&item);
    return out;
}

// Numbers are right-aligned in their picture's width: leading blanks do not count.
const PageItem* findText(const Page& page, std::string_view text) {
    // The first match in any band wins, the page header and footer included, so a text that stands
    // twice on a page yields the earlier item.
    for (const PageItem& item : page.items)
        if (item.kind == ItemKind::Text && rt::trim(item.text) == text) return &item;
    // Null is an answer the tests use: a hidden control is proved by its text not being found.
    return nullptr;
}

// Group headers, details, group footers and the closing band carry the role Other, so the result
// reads as the running text of the body without the page header and footer. Each text is trimmed,
// so "100.01" compares equal however wide its picture is.
std::vector<std::string> bodyTexts(const Page& page) {
    std::vector<std::string> out;
    for (const PageItem* item : textsOf(page, BandRole::Other)) out.push_back(rt::trim(item->text));
    return out;
}

// What is left of a run after its manager, process and preview are gone: the pages themselves, the
// names of the page files the preview was shown, and the value Run returned.
struct ReportRun {
    std::vector<Page> pages;
    PageQueue shown;
    int response = 0;
};

// Runs the whole chain of manager, process and preview over the given report. The herd stays with
// the caller, so its totals can still be read after the run.
ReportRun runReport(HerdReport& herd) {
    ReportManager manager;
    HerdProcess process(herd, manager);
    KeepingPreview preview;
    manager.Init(process, herd.report, &preview);
    manager.recordsPerPortion = 7;  // several timer portions
    ReportRun run;
    run.response = manager.Run();
    // The preview is a local, so its pages are moved out before it goes; the pointers from textsOf
    // and findText then refer to the caller's ReportRun.
    run.pages = std::move(preview.pages);
    run.shown = preview.shown;
    return run;
}

// Two herds in one short report bring a group change in the middle and another at the end, so both
// ways of closing a group show up in a single page.
TEST(ReportPrinter, ListReportPlacesHeaderDetailsFooterAndTotals) {
    HerdReport herd(generateAnimals(3, 2));  // H01: A0001, A0002; H02: A0003
    ReportRun run = runReport(herd);
    ASSERT_EQ(run.response, ResponseCompleted);
    ASSERT_EQ(run.pages.size(), 1u);
    const Page& page = run.pages[0];
    // Sizes are in thousandths of an inch: A4 is 8.268 by 11.693 inches.
    EXPECT_EQ(page.size, (PageSize{8268, 11693}));
    EXPECT_EQ(page.title, "List of Animals");

    // Page header: absolute from the header band's corner, fonts and picture applied.
    const PageItem* title = findText(page, "List of Animals");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->band, BandRole::PageHeader);
    EXPECT_EQ(title->rect, (Rect{510, 510, 6969, 208}));
    EXPECT_TRUE(title->font.bold());
    EXPECT_EQ(title->font.size, 12);
    EXPECT_EQ(title->align, Align::Center);
    const PageItem* pageNumber = findText(page, "Page    1");
    ASSERT_NE(pageNumber, nullptr);
    EXPECT_EQ(pageNumber->align, Align::Right);
    ASSERT_NE(findText(page, "Jan Tatoe\xC3\xAB" "er"), nullptr) << "user name converted to UTF-8";

    // Body: group header, details, exact group totals, the next group, the closing band.
    EXPECT_EQ(bodyTexts(page), (std::vector<std::string>{"Herd H01", "A0001", "100.01", "A0002", "100.02", "Total H01",
                                                         "2", "200.03", "Herd H02", "A0003", "100.03", "Total H02", "1",
                                                         "100.03", "End of Report"}));
    // The body starts at 1500 and a line is 156 high, so the group header stands at 1500, the
    // first detail at 1500 + 156 = 1656 and the second at 1812.
    EXPECT_EQ(findText(page, "Herd H01")->rect.y, 1500);
    EXPECT_EQ(findText(page, "A0001")->rect, (Rect{510, 1656, 1000, 156}));
    EXPECT_EQ(findText(page, "A0002")->rect.y, 1812);
    EXPECT_TRUE(findText(page, "End of Report")->font.style & FontUnderline);

    // Page footer: marked as such, at its own place.
    const auto footer = textsOf(page, BandRole::PageFooter);
    ASSERT_EQ(footer.size(), 1u);
    EXPECT_EQ(footer[0]->rect.y, 10100);
    // Lines are counted over the whole page whatever their band, since textsOf sees text items
    // alone.
    const auto lines = std::count_if(page.items.begin(), page.items.end(),
                                     [](const PageItem& i) { return i.kind == ItemKind::Line; });
    EXPECT_EQ(lines, 3);
}

TEST(ReportPrinter, FiftyFourLinesToAPageAndHeadersOnEveryPage) {
    struct Case {
        int records;
        std::size_t pages;
        std::size_t detailsOnLast;
    };
    // The cases sit on both sides of a full page: 54 records fill one page exactly and must not
    // open a second, while record 55 goes alone to page 2. Likewise 108 = 2 x 54 ends on page 2
    // and 109 puts one detail on page 3.
    for (const Case& c : {Case{54, 1, 54}, Case{55, 2, 1}, Case{108, 2, 54}, Case{109, 3, 1}}) {
        // With 1000 animals to a herd, even the 109 of the longest case fall into one herd.
        HerdReport herd(generateAnimals(c.records, 1000));
        herd.report.breaks().clear();  // plain list: no group bands
        herd.report.totals().clear();
        ReportRun run = runReport(herd);
        ASSERT_EQ(run.pages.size(), c.pages) << c.records;
        std::size_t details = 0;
        // Animal codes begin with A, which the masses and "End of Report" do not, so counting
        // these texts counts detail lines.
        for (const PageItem* item : textsOf(run.pages.back(), BandRole::Other))
            if (item->text.front() == 'A') ++details;
        EXPECT_EQ(details, c.detailsOnLast) << c.records;
        for (std::size_t p = 0; p < run.pages.size(); ++p) {
            char expected[32];
            // The blanks before the number are the padding of the picture, so this text fits
            // one-digit page numbers; the longest case has three pages.
            std::snprintf(expected, sizeof expected, "Page    %zu", p + 1);
            EXPECT_NE(findText(run.pages[p], expected), nullptr) << c.records << " page " << p + 1;
            EXPECT_EQ(run.pages[p].number, static_cast<std::int32_t>(p + 1));
        }
    }
}

// Sixty records need two pages at 54 lines each, so the changed picture is checked on the first
// page as well as on a later one. The first page is the telling one: its header must not be
// composed before the first record has been taken.
TEST(ReportPrinter, PageHeaderTakesPropertiesSetBeforeTheFirstBandOfThePage) {
    HerdReport herd(generateAnimals(60, 1000));
    herd.report.breaks().clear();
    ReportManager manager;
    struct Afrikaans : HerdProcess {
        using HerdProcess::HerdProcess;
        HerdReport* herd = nullptr;
        // The picture is changed before the base class handles the record, so it is in place when
        // the first band of a page brings the page header with it.
        int TakeRecord() override {
            herd->report.control("?PAGECOUNT")->picture = "@pBls. <<#p";
            return HerdProcess::TakeRecord();
        }
    } process(herd, manager);
    process.herd = &herd;
    KeepingPreview preview;
    manager.Init(process, herd.report, &preview);
    manager.Run();
    ASSERT_EQ(preview.pages.size(), 2u);
    EXPECT_NE(findText(preview.pages[0], "Bls.   1"), nullptr);
    EXPECT_NE(findText(preview.pages[1], "Bls.   2"), nullptr);
}

TEST(ReportPrinter, GroupFooterSeesTheEndingGroupAcrossPages) {
    // 60 animals in herds of 25: three groups, the totals restart per herd and
    // the footer shows the herd that ended even though the next record is loaded.
    HerdReport herd(generateAnimals(60, 25));
    // This total restarts at a page change, in the middle of a herd; the herd totals beside it
    // must keep counting across the same change.
    herd.report.addTotal("PageCount", TotalKind::Count).resetOnPage();
    ReportRun run = runReport(herd);
    std::vector<std::string> all;
    for (const Page& page : run.pages)
        for (const std::string& text : bodyTexts(page)) all.push_back(text);
    // Returns the two texts that follow a label, the count and the mass of a group footer. A
    // missing label, or one with fewer than two texts behind it, gives an empty list, so the
    // comparison fails instead of reading past the end.
    auto after = [&](std::string_view label) {
        auto at = std::find(all.begin(), all.end(), label);
        return at == all.end() || at + 2 >= all.end() ? std::vector<std::string>{} : std::vector<std::string>{at[1], at[2]};
    };
    // 100.01 .. 100.25 sum to 2503.25; 100.26 .. 100.50 to 2509.50; 100.51 .. 100.60 to 1005.55.
    EXPECT_EQ(after("Total H01"), (std::vector<std::string>{"25", "2503.25"}));
    EXPECT_EQ(after("Total H02"), (std::vector<std::string>{"25", "2509.50"}));
    EXPECT_EQ(after("Total H03"), (std::vector<std::string>{"10", "1005.55"}));
    EXPECT_EQ(std::count(all.begin(), all.end(), "End of Report"), 1);
    EXPECT_EQ(all.back(), "End of Report");
    // The grand count is read from the report after the run and spans the three herds: 25 + 25 +
    // 10 = 60.
    EXPECT_EQ(herd.grandCount->value(), Value{std::int64_t{60}});
}

// The break value never changes, so the group footer comes once, from finish(). Five boxes of 1396
// take 6980 of the row and a sixth would need 8376, so it wraps to the next row.
TEST(ReportPrinter, NarrowDetailsGoSideBySideAndAFooterStartsAFreshRow) {
    Report report;
    std::string code;
    Break& group = report.addBreak("Mark", [] { return Value{std::string("M")}; });
    report.groupFooter(group, 200).string("Marked", {0, 0, 1000, 200});
    Band& box = report.detail("Box", 1396, 198);
    // The field reads code when the box is printed, so changing the variable between two print
    // calls is enough to give each box its own text.
    box.field("Code", {10, 10, 1000, 150}, "", [&] { return Value{code}; });
    std::vector<Page> pages;
    ReportPrinter printer(report, [&](Page&& page) {
        pages.push_back(std::move(page));
        return true;
    });
    for (int i = 1; i <= 6; ++i) {
        code = "C" + std::to_string(i);
        printer.print(box);
    }
    printer.finish();
    ASSERT_EQ(pages.size(), 1u);
    std::vector<std::pair<std::int32_t, std::int32_t>> at;
    for (const PageItem& item : pages[0].items) at.emplace_back(item.rect.x, item.rect.y);
    // The body corner is at 500, 1500 and the field lies 10 in and 10 down inside its box. The
    // sixth box starts the second row at 1510 + 198 = 1708. The footer, whose string has no
    // offset, stands below both rows at 1500 + 396 = 1896, although the second row has room left
    // beside the sixth box.
    const std::int32_t x0 = 510, y0 = 1510;
    EXPECT_EQ(at, (std::vector<std::pair<std::int32_t, std::int32_t>>{{x0, y0},
                                                                       {x0 + 1396, y0},
                                                                       {x0 + 2 * 1396, y0},
                                                                       {x0 + 3 * 1396, y0},
                                                                       {x0 + 4 * 1396, y0},
                                                                       {x0, y0 + 198},
                                                                       {500, 1500 + 2 * 198}}));
}

// Without breaks no group header takes up a line, so exactly 54 details fill the first page. The
// single details after it make pages 2 and 3; a page break that always opened a page would add
// empty ones.
TEST(ReportPrinter, PageBreakBandNeverLeavesAnEmptyPage) {
    HerdReport herd(generateAnimals(0, 1));
    herd.report.breaks().clear();
    herd.report.totals().clear();
    Band& pageBreak = herd.report.detail("DetailBreak", 7000, 0);
    pageBreak.pageBreak = true;
    std::vector<Page> pages;
    ReportPrinter printer(herd.report, [&](Page&& page) {
        pages.push_back(std::move(page));
        return true;
    });
    printer.print(pageBreak);  // nothing printed yet: no page
    for (int i = 0; i < 54; ++i) printer.print(*herd.detail);
    printer.print(pageBreak);  // right after a full page
    printer.print(*herd.detail);
    printer.print(pageBreak);
    printer.print(pageBreak);  // twice in a row
    printer.print(*herd.detail);
    printer.finish();
    EXPECT_EQ(pages.size(), 3u);
    EXPECT_EQ(printer.pageCount(), 3);
}

TEST(ReportPrinter, HiddenControlsAndMovedControlsApplyToLaterBands) {
    HerdReport herd(generateAnimals(2, 10));
    int record = 0;
    ReportManager manager;
    struct Moving : HerdProcess {
        using HerdProcess::HerdProcess;
        HerdReport* herd = nullptr;
        int* record = nullptr;
        int TakeRecord() override {
            Control* mass = herd->detail->control("Mass");
            // The counter goes up here, once per record, and the next statement uses the new
            // number: record 1 is shown with x = 100, record 2 hidden with x = 200. Setting hidden
            // for each record also shows the control again afterwards.
            mass->hidden = ++*record == 2;
            herd->detail->control("Code")->rect.x = 100 * *record;
            return HerdProcess::TakeRecord();
        }
    } process(herd, manager);
    process.herd = &herd;
    process.record = &record;
    KeepingPreview preview;
    manager.Init(process, herd.report, &preview);
    manager.Run();
    ASSERT_EQ(preview.pages.size(), 1u);
    // The band's left edge is at 500, so an x of 100 inside it lands at 600, and 200 at 700.
    EXPECT_EQ(findText(preview.pages[0], "A0001")->rect.x, 600);
    EXPECT_EQ(findText(preview.pages[0], "A0002")->rect.x, 700);
    EXPECT_NE(findText(preview.pages[0], "100.01"), nullptr);
    EXPECT_EQ(findText(preview.pages[0], "100.02"), nullptr);
}

TEST(ReportPrinter, ImagesCarryTheirFileAndAMissingFilePrintsBlank) {
    TempFolder temp;
    const std::string photo = temp.file("cow.png");
    std::ofstream(photo, std::ios::binary) << "picture bytes";
    Report report;
    std::string name;
    Band& card = report.detail("Card", 7000, 2000);
    // The source is asked for at each print, so one image control can show a different file on
    // each card.
    card.image("Photo", {100, 100, 2000, 1500}).source = [&] { return Value{name}; };
    std::vector<Page> pages;
    ReportPrinter printer(report, [&](Page&& page) {
        pages.push_back(std::move(page));
        return true;
    });
    // The third name is a folder: it exists, but has no bytes to read as a picture. It must print
    // blank like the missing file, without ending the run.
    for (const std::string& file : {photo, temp.file("gone.png"), temp.path.string()}) {
        name = file;
        printer.print(card);
    }
    printer.finish();
    ASSERT_EQ(pages.size(), 1u);
    // Three cards were printed but one item is there, so a blank picture leaves no item at all,
    // not an empty one.
    ASSERT_EQ(pages[0].items.size(), 1u);
    EXPECT_EQ(pages[0].items[0].kind, ItemKind::Image);
    EXPECT_EQ(pages[0].items[0].text, "picture bytes");
    EXPECT_EQ(pages[0].items[0].rect, (Rect{600, 1600, 2000, 1500}));
}

TEST(ReportPrinter, APictureOnEveryPageIsStoredOnceBesideThePages) {
    TempFolder temp;
    std::filesystem::create_directories(temp.path / "photos");
    const std::string logo(20000, 'L');
    std::ofstream(temp.file("photos/logo.png"), std::ios::binary) << logo;
    const std::filesystem::path previous = rt::currentFolder();
    // The current folder belongs to the whole process. It is put back right after the run and
    // before the checks, so that later tests do not inherit it.
    rt::setCurrentFolder(temp.path);
    HerdReport herd(generateAnimals(200, 500));  // four pages
    // The system's own spelling: relative to the current folder, any case.
    herd.report.pageHeaderBand()->image("Logo", {6000, 10, 900, 200}, "PHOTOS\\Logo.PNG");
    std::size_t pageFiles = 0, pictures = 0, pictureItems = 0;
    std::uintmax_t largestPage = 0;
    ReportManager manager;
    HerdProcess process(herd, manager);
    // The page files are examined inside the callback, while the run still has them on disk.
    CallbackPreview preview([&](const PageQueue& queue) {
        pageFiles = queue.size();
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(queue.front()).parent_path()))
            if (entry.path().extension() == ".kvi") ++pictures;
        for (const std::string& file : queue) {
            largestPage = std::max(largestPage, std::filesystem::file_size(file));
            const std::optional<Page> page = readPageFile(file);
            // A page that cannot be read adds nothing, so pictureItems then falls short of the
            // four expected below.
            if (!page) continue;
            for (const PageItem& item : page->items)
                if (item.kind == ItemKind::Image && item.text == logo) ++pictureItems;
        }
    });
    manager.Init(process, herd.report, &preview);
    manager.Run();
    rt::setCurrentFolder(previous);
    EXPECT_EQ(pageFiles, 4u);
    EXPECT_EQ(pictureItems, 4u);     // every page shows it
    EXPECT_EQ(pictures, 1u);         // kept once
    EXPECT_LT(largestPage, 20000u);  // not copied into the pages
}

TEST(ReportPrinter, LandscapeLetterPagesCarryTheirSize) {
    HerdReport herd(generateAnimals(1, 1));
    herd.report.orientation = Orientation::Landscape;
    herd.report.paper = Paper::Letter;
    ReportRun run = runReport(herd);
    ASSERT_EQ(run.pages.size(), 1u);
    // Letter is 8.5 by 11 inches; landscape swaps the sides, giving 11000 by 8500.
    EXPECT_EQ(run.pages[0].size, (PageSize{11000, 8500}));
    EXPECT_EQ(run.pages[0].orientation, Orientation::Landscape);
}

// The three values are a floating-point 0.1, a decimal 0.20 and an integer 3, so the totals must
// add and compare across number types. The average is 3.3 / 3 = 1.1. They are read without
// finish(), as each print of a detail already updates them.
TEST(ReportPrinter, TotalsCountSumAverageMinMaxWithExactDecimals) {
    Report report;
    Value value;
    Band& detail = report.detail("D", 7000, 100);
    Total& count = report.addTotal("n", TotalKind::Count);
    Total& sum = report.addTotal("s", TotalKind::Sum, [&] { return value; });
    Total& average = report.addTotal("a", TotalKind::Average, [&] { return value; });
    Total& minimum = report.addTotal("lo", TotalKind::Minimum, [&] { return value; });
    Total& maximum = report.addTotal("hi", TotalKind::Maximum, [&] { return value; });
    ReportPrinter printer(report, [](Page&&) { return true; });
    for (const Value& v : {Value{0.1}, Value{rt::Decimal::fromParts(20, 2)}, Value{std::int64_t{3}}}) {
        value = v;
        printer.print(detail);
    }
    EXPECT_EQ(count.value(), Value{std::int64_t{3}});
    EXPECT_EQ(toText(sum.value()), "3.3");  // 0.1 + 0.20 + 3, not 3.3000000000000003
    EXPECT_EQ(toText(average.value()), "1.1");
    EXPECT_EQ(toText(minimum.value()), "0.1");
    EXPECT_EQ(toText(maximum.value()), "3");
    sum.clear();
    EXPECT_EQ(toText(sum.value()), "0");
}

}  // namespace
}  // namespace report::testing
