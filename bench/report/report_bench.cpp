// A 200-page list report of the generated herd's animals (in herd and history
// code order, a group per herd): records to page files, page files to PDF,
// Excel and Word, in pages per second. The floor is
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

#include "bench/herd/HerdGenerator.h"
#include "dictionary/Dictionary.h"
#include "platform/classlib/ViewFile.h"
#include "platform/report/output/DocxWriter.h"
#include "platform/report/output/PageRenderer.h"
#include "platform/report/output/PdfWriter.h"
#include "platform/report/output/XlsxWriter.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/storage/KeyedFile.h"
#include "tests/platform/report/HerdReport.h"

namespace {

using namespace report;
using namespace report::testing;

constexpr int LinesPerPage = 54;

// The animals of a report of `pages` pages: the first of the generated herd
// in herd order, as many as fill the pages with their herds' headers and
// footers and the closing band.
std::vector<Animal> herdAnimals(int pages) {
    static const std::vector<Animal> all = [] {
        const storage::FileDeclaration& declaration = dict::declarationFor(dict::file::ZTC10);
        const auto field = [&](std::string_view name) -> const storage::FieldDeclaration& {
            for (const auto& f : declaration.fields)
                if (f.label.substr(f.label.find(':') + 1) == name) return f;
            throw std::logic_error("the animal file has no field " + std::string(name));
        };
        int byHerd = -1;
        for (std::size_t k = 0; k < declaration.keys.size(); ++k)
            if (declaration.keys[k].label.ends_with("HERDCODEKEY")) byHerd = static_cast<int>(k);
        const auto before = rt::currentFolder();
        rt::setCurrentFolder(herd::sharedHerd(110000, 20));
        storage::KeyedFile file(declaration);
        std::vector<Animal> animals;
        if (byHerd < 0 || file.open(storage::open_mode::readOnly | storage::open_mode::denyNone))
            throw std::runtime_error("the generated herd's animal file does not open");
        file.set(byHerd);
        while (file.next() == 0)
            animals.push_back(
                {classlib::ViewFile::fieldText(field("HERDCODE"), file.record()),
                 classlib::ViewFile::fieldText(field("ANIMALCODE"), file.record()),
                 rt::Decimal::fromText(classlib::ViewFile::fieldText(field("LASTMASS"), file.record()))});
        file.close();
        rt::setCurrentFolder(before);
        return animals;
    }();
    const std::size_t lines = static_cast<std::size_t>(pages) * LinesPerPage;
    std::vector<Animal> out;
    std::size_t herds = 0;
    for (const Animal& a : all) {
        const bool newHerd = out.empty() || out.back().herd != a.herd;
        if (out.size() + 1 + 2 * (herds + (newHerd ? 1 : 0)) + 1 > lines) break;
        herds += newHerd ? 1 : 0;
        out.push_back(a);
    }
    return out;
}

// Runs the report once and keeps copies of its pages and page files for the writers.
struct Pages {
    explicit Pages(int pages) {
        char pattern[] = "/tmp/kovantra-bench-XXXXXX";
        folder = ::mkdtemp(pattern);
        HerdReport herd(herdAnimals(pages));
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

// 200 pages, or 2,000.
Pages& pages(int scale = 1) {
    static std::map<int, std::unique_ptr<Pages>> kept;
    auto& run = kept[scale];
    if (!run) run = std::make_unique<Pages>(200 * scale);
    return *run;
}

void setPagesPerSecond(benchmark::State& state, std::size_t pageCount) {
    state.counters["pages"] = static_cast<double>(pageCount);
    state.counters["pages/s"] =
        benchmark::Counter(static_cast<double>(pageCount * state.iterations()), benchmark::Counter::kIsRate);
}

void RecordsToPageFiles(benchmark::State& state) {
    std::size_t count = 0;
    const std::vector<Animal> animals = herdAnimals(200);
    for (auto _ : state) {
        HerdReport herd(animals);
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
