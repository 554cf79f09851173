// Cow cards over the generated herd (50,000 animals, 20 seasons): the 1,000
// cows with the most calvings (eight or more each, their calves with their
// phase records), each with the same camera-size photo (a 4000 x 3000 JPEG),
// through PrintCowCards on the headless host to page files and on to one PDF
// through the preview's writer. The floor, in the same run: Qt painting the
// same page items straight from memory into one PDF. Counted: cards, pages
// and the page-file bytes per card (pages and the pictures beside them).
//
// The ratio printed at the end counts the cards alone: the work file of
// tagged cows is filled first, in one transaction, outside it.
//
// Measured on 17 December 2026 on the shared 8-core machine under load
// (load average 16-18), seconds a run, wall and CPU:
//
//   system 22.0 / 21.0   floor 9.7 / 9.4   ratio 2.27 / 2.25
//   2,000 pages; 18 KB of page files a card (the photo is stored once).
//
// Of the system's time, about two thirds is the preview writing the PDF
// (the floor's painting plus reading the page files back), a fifth reading
// the cows' calvings, calves and phases, a fifth writing the page files.
//
//   build/bench/cards/bench_cards
#include <benchmark/benchmark.h>

#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/herd/HerdCopies.h"
#include "bench/herd/HerdGenerator.h"
#include "bench/herd/PdfFloor.h"
#include "bench/herd/Ratios.h"
#include "cards/Vlk3a.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/Procedures.h"
#include "platform/report/PageFile.h"
#include "platform/report/output/PageRenderer.h"
#include "platform/report/output/PdfWriter.h"
#include "platform/report/preview/Premiere.h"
#include "platform/runtime/Date.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "shared/Globals.h"

namespace {

using namespace dict;
constexpr std::uint32_t kAnimals = 50000;
constexpr int kYears = 20;
constexpr std::size_t kCows = 1000;

rt::ScriptedMessageHost scripted;

struct CardRow {
    std::uint32_t number;
    std::string code;
};

// The herd copied, the 1,000 cows with the most calvings chosen and given the photo.
struct Cards {
    std::vector<CardRow> cows;
    int leastCalvings = 0;  // of the cows chosen
    herd::HerdCopies copies{"cards", herd::sharedHerd(kAnimals, kYears), scripted, [this] {
        names::W50 = (rt::currentFolder() / "ZtW50").string();
        herd::nameProgramFiles();
        shared::GLO().PROGRAMDIR = rt::currentFolder().string();
        std::map<std::uint32_t, int> calvings;
        Access::ZTC15().Open();
        Access::ZTC15().ClearBuffer();
        Access::ZTC15().SetOrder(-1);
        while (Access::ZTC15().TryNext() == 0) ++calvings[C15().ANIMALNUMBER];
        Access::ZTC15().Close();
        std::vector<std::pair<int, std::uint32_t>> most;
        for (const auto& [cow, count] : calvings) most.emplace_back(-count, cow);
        std::sort(most.begin(), most.end());
        most.resize(std::min(most.size(), kCows));
        if (!most.empty()) leastCalvings = -most.back().first;

        report::ensureGuiApplication();
        QImage photo(4000, 3000, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixel(x, y, qRgb((x * 7 + y) % 256, (y * 3) % 256, (x ^ y) % 256));
        photo.save(QString::fromStdString((rt::currentFolder() / "cow.jpg").string()), "JPEG", 90);

        Access::ZTC10().Open();
        Access::ZTF055().Open();
        for (const auto& [count, cow] : most) {
            Access::ZTC10().ClearBuffer();
            C10().ANIMALNUMBER = cow;
            if (Access::ZTC10().TryFetch(0) != 0) continue;
            cows.push_back({cow, C10().ANIMALCODE.clipped()});
            Access::ZTF055().ClearBuffer();
            F55().ANIMALNUMBER = cow;
            F55().ACTIVEPHOTO = 1;
            F55().FILENAAM = "cow.jpg";
            Access::ZTF055().Insert();
        }
        Access::ZTF055().Close();
        Access::ZTC10().Close();
        rt::fixNow(rt::dayNumber(2025, 12, 31));
    }};
    // What the last run printed, for the floor.
    std::vector<report::Page> pages;
    double pageFileBytes = 0;
};

Cards& cards() {
    static Cards c;
    return c;
}

// The preview's part: the page files on to one PDF; the first run also keeps
// the pages in memory and counts the bytes of the run's folder.
int toPdf(const report::PageQueue& queue, report::Report*, report::PremierePreviewerOptions&) {
    Cards& c = cards();
    report::writePdf(queue, (c.copies.root / "cards.pdf").string());
    if (c.pages.empty() && !queue.empty()) {
        for (const std::string& file : queue)
            if (auto page = report::readPageFile(rt::clip(file))) c.pages.push_back(std::move(*page));
        std::uintmax_t bytes = 0;
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(rt::clip(queue.front())).parent_path()))
            if (entry.is_regular_file()) bytes += entry.file_size();
        c.pageFileBytes = static_cast<double>(bytes);
    }
    return 0;
}

void BM_PrintCowCards(benchmark::State& state) {
    Cards& c = cards();
    classlib::registerProcedure<report::PremiereSignature>("Premiere", toPdf);
    for (auto _ : state) {
        classlib::HeadlessHost host;
        host.start([&c] {
            // The tagged cows, as the tag list leaves them in the thread's
            // work file: made in one transaction and not counted in the
            // ratio, which is the cards' alone.
            Access::ZTW50().UseFile();
            storage::KeyedFile* const work[] = {Access::ZTW50().File()};
            storage::logout(std::chrono::seconds(5), work);
            for (const CardRow& cow : c.cows) {
                Access::ZTW50().ClearBuffer();
                W50().ANIMALNUMBER = cow.number;
                W50().ANIMALCODE = cow.code;
                Access::ZTW50().Insert();
            }
            storage::commit();
            herd::Timed timed("cow cards");
            vlk3a::PrintCowCards(0);
        });
        while (host.isOpen("Progress...")) host.advance(std::chrono::milliseconds(100));
    }
    classlib::unregisterProcedure("Premiere");
    state.counters["cards"] = static_cast<double>(c.cows.size());
    state.counters["least calvings"] = c.leastCalvings;
    state.counters["pages"] = static_cast<double>(c.pages.size());
    state.counters["bytes/card"] = c.cows.empty() ? 0 : c.pageFileBytes / static_cast<double>(c.cows.size());
}
BENCHMARK(BM_PrintCowCards)->Iterations(2)->Unit(benchmark::kMillisecond);

// Floor: the same page items painted from memory into one PDF in memory.
void BM_PrintCowCards_Floor(benchmark::State& state) {
    report::ensureGuiApplication();
    const std::vector<report::Page>& all = cards().pages;
    for (auto _ : state) {
        herd::Timed timed("cow cards floor");
        benchmark::DoNotOptimize(herd::paintPdf(all, true));
    }
    state.counters["pages"] = static_cast<double>(all.size());
}
BENCHMARK(BM_PrintCowCards_Floor)->Iterations(2)->Unit(benchmark::kMillisecond);

herd::Ratios printRatiosAtExit{herd::Ratios::Pair{"cow cards", "cow cards floor"}};

}  // namespace
