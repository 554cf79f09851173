// A small list report over generated animals, laid out like the system's
// list reports: page header with title, user, page number and column
// headings between two rules; a 156-high detail (54 to a page); a group per
// herd with a header and a footer that counts and sums; a closing band; a
// page footer with a rule and a text.
#pragma once

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/report/Report.h"
#include "platform/report/ReportManager.h"

namespace report::testing {

struct Animal {
    std::string herd;
    std::string code;
    rt::Decimal mass;
};

// count animals, perHerd to a herd; masses 100.01, 100.02 ... exact decimals.
inline std::vector<Animal> generateAnimals(int count, int perHerd) {
    std::vector<Animal> animals;
    for (int i = 0; i < count; ++i) {
        char herd[16], code[16];
        std::snprintf(herd, sizeof herd, "H%02d", i / perHerd + 1);
        std::snprintf(code, sizeof code, "A%04d", i + 1);
        animals.push_back({herd, code, rt::Decimal::fromParts(10000 + i + 1, 2)});
    }
    return animals;
}

struct HerdReport {
    Report report;
    std::vector<Animal> animals;
    Animal current;  // the record buffer
    Band* detail = nullptr;
    Break* herd = nullptr;
    Total* herdCount = nullptr;
    Total* herdMass = nullptr;
    Total* grandCount = nullptr;

    explicit HerdReport(std::vector<Animal> source) : animals(std::move(source)) {
        report.title = "List of Animals";
        Band& header = report.pageHeader({500, 500, 7000, 1000});
        header.string("List of Animals", {10, 10, 6969, 208}).withFont({"Arial", 12, FontBold, 0}).aligned(Align::Center);
        header.field("LOC:USER", {10, 240, 3000, 156}, "@s40", [] { return Value{std::string("Jan Tatoe\xEB" "er")}; });
        header.pageNumber("?PAGECOUNT", {6365, 240, 615, 208}, "@pPage <<<#p").aligned(Align::Right);
        header.string("as at .:", {21, 458, 500, 156});
        header.line({0, 677, 7000, 0});
        header.string("Code", {10, 719, 1000, 156});
        header.string("Mass", {2000, 719, 1000, 156}).aligned(Align::Right);
        header.line({0, 927, 7000, 0});

        // The report-wide group is the outermost: its footer closes the report.
        Break& end = report.addBreak("ReportEnd");
        grandCount = &report.addTotal("GrandCount", TotalKind::Count);
        report.groupFooter(end, 156).string("End of Report", {10, 0, 2000, 156}).withFont({"Arial", 8, FontUnderline, 0});

        herd = &report.addBreak("Herd", [this] { return Value{current.herd}; });
        report.groupHeader(*herd, 156).field("HerdTitle", {10, 0, 3000, 156}, "@s20",
                                             [this] { return Value{"Herd " + current.herd}; });
        herdCount = &report.addTotal("HerdCount", TotalKind::Count);
        herdMass = &report.addTotal("HerdMass", TotalKind::Sum, [this] { return Value{current.mass}; });
        herdCount->resetOn(*herd);
        herdMass->resetOn(*herd);
        Band& groupFooter = report.groupFooter(*herd, 156);
        groupFooter.field("FooterHerd", {10, 0, 1500, 156}, "@s20", [this] { return Value{"Total " + current.herd}; });
        groupFooter.field("FooterCount", {1500, 0, 400, 156}, "@n5", [this] { return herdCount->value(); });
        groupFooter.field("FooterMass", {2000, 0, 1000, 156}, "@n12.2", [this] { return herdMass->value(); })
            .aligned(Align::Right);


        detail = &report.detail("DetailLine", 7000, 156);
        detail->field("Code", {10, 0, 1000, 156}, "@s10", [this] { return Value{current.code}; });
        detail->field("Mass", {2000, 0, 1000, 156}, "@n10.2", [this] { return Value{current.mass}; }).aligned(Align::Right);

        Band& footer = report.pageFooter({500, 10000, 7000, 333});
        footer.line({0, 42, 7000, 0});
        footer.string("Kovantra page footer", {10, 100, 3000, 156});
    }
};

// The report procedure: TakeRecord prints the detail line.
class HerdProcess : public ProcessClass {
public:
    HerdProcess(HerdReport& herd, ReportManager& manager) : herd_(herd), manager_(manager) {
        Init([this] {
            if (next_ >= herd_.animals.size()) return false;
            herd_.current = herd_.animals[next_++];
            return true;
        });
    }
    int TakeRecord() override {
        manager_.Print(*herd_.detail);
        return LevelBenign;
    }

private:
    HerdReport& herd_;
    ReportManager& manager_;
    std::size_t next_ = 0;
};

// Keeps the pages that Display is given, as the preview would show them.
class KeepingPreview : public PrintPreviewClass {
public:
    bool Display(const PageQueue& queue) override {
        shown = queue;
        for (const std::string& file : queue)
            if (auto page = readPageFile(file)) pages.push_back(std::move(*page));
        return false;
    }
    PageQueue shown;
    std::vector<Page> pages;
};

// Hands the pages to a function while the report still has them, as the
// system's preview hand-over does; nothing is printed afterwards.
class CallbackPreview : public PrintPreviewClass {
public:
    explicit CallbackPreview(std::function<void(const PageQueue&)> show) : show_(std::move(show)) {}
    bool Display(const PageQueue& queue) override {
        show_(queue);
        return false;
    }

private:
    std::function<void(const PageQueue&)> show_;
};

struct Command {
    int status = -1;
    std::string output;
};

// Runs a fixed tool line built from test-made paths only.
inline Command runTool(const std::string& line) {
    Command result;
    FILE* pipe = ::popen((line + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// A fresh folder under /tmp, removed with everything in it.
struct TempFolder {
    TempFolder() {
        char pattern[] = "/tmp/kovantra-report-test-XXXXXX";
        if (::mkdtemp(pattern) != nullptr) path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string file(const std::string& name) const { return (path / name).string(); }

    std::filesystem::path path;
};

}  // namespace report::testing
