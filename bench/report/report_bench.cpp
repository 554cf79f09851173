// A 200-page list report (10 800 animals in herds of 500): records to page
// files, page files to PDF, Excel and Word, in pages per second. The floor is
// Qt painting the same items straight from memory into one PDF, with no page
// files in between. The PDF writer and its floor run on a 2,000-page report
// too, which must keep the 200-page rate.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include <unistd.h>
#include <filesystem>
#include <map>
#include <memory>

#include "platform/report/output/DocxWriter.h"
#include "platform/report/output/PageRenderer.h"
#include "platform/report/output/PdfWriter.h"
#include "platform/report/output/XlsxWriter.h"
#include "tests/platform/report/HerdReport.h"

namespace {

using namespace report;
using namespace report::testing;

constexpr int Animals = 10755;  // with 22 herd headers and footers and the closing band: 200 pages of 54 lines

// Runs the report once and keeps copies of its pages and page files for the writers.
struct Pages {
    explicit Pages(int animals) {
        char pattern[] = "/tmp/kovantra-bench-XXXXXX";
        folder = ::mkdtemp(pattern);
        HerdReport herd(generateAnimals(animals, 500));
        ReportManager manager;
        HerdProcess process(herd, manager);
        struct Copying : PrintPreviewClass {
            Pages* self = nullptr;
            bool Display(const PageQueue& queue) override {
                for (const std::string& file : queue) {
                    const std::string copy = (self->folder / std::filesystem::path(file).filename()).string();
                    std::filesystem::copy_file(file, copy);
                    self->queue.push_back(copy);
                    self->pages.push_back(*readPageFile(copy));
                }
                return false;
            }
        } preview;
        preview.self = this;
        manager.Init(process, herd.report, &preview);
        manager.Run();
    }
    ~Pages() { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
    PageQueue queue;
    std::vector<Page> pages;
};

// 200 pages, or 2,000 (ten times the animals).
Pages& pages(int scale = 1) {
    static std::map<int, std::unique_ptr<Pages>> kept;
    auto& run = kept[scale];
    if (!run) run = std::make_unique<Pages>(Animals * scale - (scale - 1) * 22);
    return *run;
}

void setPagesPerSecond(benchmark::State& state, std::size_t pageCount) {
    state.counters["pages"] = static_cast<double>(pageCount);
    state.counters["pages/s"] =
        benchmark::Counter(static_cast<double>(pageCount * state.iterations()), benchmark::Counter::kIsRate);
}

void RecordsToPageFiles(benchmark::State& state) {
    std::size_t count = 0;
    for (auto _ : state) {
        HerdReport herd(generateAnimals(Animals, 500));
        ReportManager manager;
        HerdProcess process(herd, manager);
        struct Counting : PrintPreviewClass {
            std::size_t* count = nullptr;
            bool Display(const PageQueue& queue) override {
                *count = queue.size();
                return false;
            }
        } preview;
        preview.count = &count;
        manager.Init(process, herd.report, &preview);
        manager.Run();
    }
    setPagesPerSecond(state, count);
}
BENCHMARK(RecordsToPageFiles)->Unit(benchmark::kMillisecond);

void PageFilesToPdf(benchmark::State& state) {
    Pages& run = pages(static_cast<int>(state.range(0)));
    const std::string file = (run.folder / "bench.pdf").string();
    for (auto _ : state) benchmark::DoNotOptimize(writePdf(run.queue, file).ok());
    setPagesPerSecond(state, run.queue.size());
}
BENCHMARK(PageFilesToPdf)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void PageFilesToXlsx(benchmark::State& state) {
    const std::string file = (pages().folder / "bench.xlsx").string();
    for (auto _ : state) benchmark::DoNotOptimize(writeXlsx(pages().queue, file).ok());
    setPagesPerSecond(state, pages().queue.size());
}
BENCHMARK(PageFilesToXlsx)->Unit(benchmark::kMillisecond);

void PageFilesToDocx(benchmark::State& state) {
    const std::string file = (pages().folder / "bench.docx").string();
    for (auto _ : state) benchmark::DoNotOptimize(writeDocx(pages().queue, file).ok());
    setPagesPerSecond(state, pages().queue.size());
}
BENCHMARK(PageFilesToDocx)->Unit(benchmark::kMillisecond);

// Floor: the same items painted from memory into one PDF in memory.
void FloorQtPaintsItemsIntoOnePdf(benchmark::State& state) {
    ensureGuiApplication();
    const std::vector<Page>& all = pages(static_cast<int>(state.range(0))).pages;
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (i > 0) writer.newPage();
            renderPage(painter, all[i], QRectF(0, 0, writer.width(), writer.height()));
        }
        painter.end();
        benchmark::DoNotOptimize(bytes.size());
    }
    setPagesPerSecond(state, all.size());
}
BENCHMARK(FloorQtPaintsItemsIntoOnePdf)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
