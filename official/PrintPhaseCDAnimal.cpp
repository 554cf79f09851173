// PrintPhaseCDAnimal: the weighings of the test group in the caller's ZTP50
// buffer, per animal, from the work rows the caller wrote into ZTW50 (one
// row per weighing, the animal's code in W50:SIRECODE). The group block
// heads the first row; each new code starts with the animal's line and the
// column heads. The rows stay for the caller to empty; an empty work file is
// the frame's "Data shortage".
#include <cstdint>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "official/GrowthTestLayout.h"
#include "official/Vlk3b.h"
#include "platform/classlib/RelationManagerView.h"
#include "shared/FileListWindow.h"
#include "shared/ReportFrame.h"

namespace vlk3b {

namespace {

using report::Value;

struct AnimalLayout {
    explicit AnimalLayout(const shared::ReportFrame* const& frame) {
        addGrowthTestPageHeader(report, frame, "Phase C / D Weight Recordings by Animal");
        report::Band& group = report.detail("TESTGROUPHEADER", 7000, 1);
        group.rect.height = addTestGroupBlock(group, 0) + 40;

        report::Band& animal = report.detail("ANIMALLINE", 7000, 520);
        animal.field("?W50:ANIMALCODE", {719, 20, 1500, 200}, "@s14",
                     [] { return Value{dict::W50().ANIMALCODE.clipped()}; });
        static constexpr std::pair<const char*, std::int32_t> heads[] = {
            {"Date", 1854},    {"Mass", 2625},    {"ADG (grams)", 3292}, {"Height", 4177},
            {"Length", 4688},  {"Scrotum", 5208}, {"Skin", 6031},        {"Ticks", 6531}};
        for (const auto& [text, x] : heads) animal.string(text, {x, 260, 900, 200});
        animal.line({700, 490, 6300, 0});

        report::Band& weighing = report.detail("WEIGHDETAIL", 7000, 210);
        const auto& w = dict::W50();
        weighing.field("?W50:BIRTHDATE", {1750, 0, 800, 200}, "@d17",
                       [&w] { return Value{std::int64_t{w.BIRTHDATE}}; });
        weighing.field("?W50:MASS", {2583, 0, 450, 200}, "@n4", [&w] { return Value{std::int64_t{w.MASS}}; })
            .aligned(report::Align::Right);
        weighing.field("?W50:BREEDINGDATE", {3240, 0, 600, 200}, "@n-7",
                       [&w] { return Value{std::int64_t{w.BREEDINGDATE}}; })
            .aligned(report::Align::Right);
        weighing.field("?W50:ACTHEIGHT", {4177, 0, 450, 200}, "@n4b",
                       [&w] { return Value{std::int64_t{w.ACTHEIGHT}}; })
            .aligned(report::Align::Right);
        weighing.field("?W50:ACTLENGTH", {4708, 0, 450, 200}, "@n4b",
                       [&w] { return Value{std::int64_t{w.ACTLENGTH}}; })
            .aligned(report::Align::Right);
        weighing.field("?W50:ACTSCROTUM", {5333, 0, 450, 200}, "@n4b",
                       [&w] { return Value{std::int64_t{w.ACTSCROTUM}}; })
            .aligned(report::Align::Right);
        weighing.field("?W50:ACTSKINTHICK", {5885, 0, 500, 200}, "@n5.1b",
                       [&w] { return Value{static_cast<double>(w.ACTSKINTHICK)}; })
            .aligned(report::Align::Right);
        weighing.field("?W50:TICKCOUNT", {6469, 0, 450, 200}, "@n4b",
                       [&w] { return Value{std::int64_t{w.TICKCOUNT}}; })
            .aligned(report::Align::Right);
    }
    report::Report report;
};

class AnimalFrame : public shared::ReportFrame {
  public:
    explicit AnimalFrame(report::Report& layout) : ReportFrame("vlk3b", "PrintPhaseCDAnimal", layout) {}
    // The work file the caller filled is the source.
    bool NoData() override { return dict::Access::ZTW50().Records() == 0; }
    void OpenTitles() override { fetchTestCentre(); }
};

class AnimalProcess : public report::ViewProcess {
  public:
    AnimalProcess(classlib::ViewSource& view, shared::ReportFrame& frame, report::Report& layout)
        : ViewProcess(view), frame_(frame), layout_(layout) {}

    int TakeRecord() override {
        const std::string code = dict::W50().SIRECODE.clipped();
        if (++rows_ == 1) frame_.Print(*layout_.band("TESTGROUPHEADER"));
        // A blank first code equals the kept blank and gets no animal line.
        if (code != kept_) {
            frame_.Print(*layout_.band("ANIMALLINE"));
            kept_ = code;
        }
        frame_.Print(*layout_.band("WEIGHDETAIL"));
        return report::LevelBenign;
    }

  private:
    shared::ReportFrame& frame_;
    report::Report& layout_;
    std::int64_t rows_ = 0;
    std::string kept_;
};

}  // namespace

void PrintPhaseCDAnimal() {
    dict::FileRelateClass& groups = dict::Relate::ZTP50();
    dict::FileRelateClass& rows = dict::Relate::ZTW50();
    dict::FileAccessClass& centres = dict::Access::ZKS50();
    groups.Open();
    rows.Open();
    centres.Open();
    {
        const shared::ReportFrame* framePointer = nullptr;
        AnimalLayout layout(framePointer);
        classlib::RelationManagerView view(rows, {shared::fieldIndex("W50:SIRECODE")});
        view.setOrder({{0, false}});
        AnimalFrame frame(layout.report);
        framePointer = &frame;
        AnimalProcess process(view, frame, layout.report);
        frame.Run(process);
    }
    centres.Close();
    rows.Close();
    groups.Close();
}

}  // namespace vlk3b
