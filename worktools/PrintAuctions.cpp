// PrintAuctions: the sales catalogue of the auction in the caller's ZTA40
// buffer: every animal of the register with that auction code, one line each
// with its code, name, date of birth and sex. An empty animal file shows the
// frame's "Data shortage"; an auction without animals its "No Records". The
// animals of one auction come by animal code (by the code's number part
// where the data set sorts by number).
#include <cstdint>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/report/Report.h"
#include "shared/FileListWindow.h"
#include "shared/Globals.h"
#include "shared/Pickers.h"
#include "shared/ReportFrame.h"
#include "worktools/Vlk06.h"

namespace vlk06 {

namespace {

constexpr std::size_t kTitleWidth = 60;

enum Field { AuctionCode, AnimalCode, CodeText, CodeNumber };

struct AuctionLayout {
    // `frame` is set once the frame is built; the bands read it only while printing.
    AuctionLayout(const shared::ReportFrame*& frame, const std::string& title, const std::string& sex) {
        report::Band& header = report.pageHeader({500, 500, 7300, 1300});
        header.field("?LOC:OPSKRIF", {0, 0, 5000, 250}, "@s60", [&title] { return report::Value{title}; });
        header.field("?LOC:USER", {0, 300, 4000, 200}, "@s40", [&frame] { return report::Value{frame->user}; });
        header.pageNumber("?PAGECOUNT", {5800, 300, 1500, 200}, "@pPage <<<#p");
        header.string("as at .:", {4300, 550, 900, 200}, "?String1");
        header.field("?LOC:TODAY", {5300, 550, 1200, 200}, "@d17",
                     [&frame] { return report::Value{frame->today}; });
        header.line({0, 850, 7300, 0}, "?Line1");
        header.string("Code", {0, 950, 1500, 200}, "?String2");
        header.string("Name", {1600, 950, 2800, 200}, "?String3");
        header.string("Date of Birth", {4500, 950, 1400, 200}, "?String4");
        header.string("Sex", {6000, 950, 600, 200}, "?String5");

        report::Band& detail = report.detail("Detail", 7300, 220);
        detail.field("?C10:ANIMALCODE", {0, 0, 1500, 200}, "@s14",
                     [] { return report::Value{dict::C10().ANIMALCODE.clipped()}; });
        detail.field("?C10:NAME", {1600, 0, 2800, 200}, "@s25",
                     [] { return report::Value{dict::C10().NAME.clipped()}; });
        detail.field("?C10:DATEOFBIRTH", {4500, 0, 1400, 200}, "@d17",
                     [] { return report::Value{static_cast<std::int64_t>(dict::C10().DATEOFBIRTH)}; });
        detail.field("?LOC:SEX", {6000, 0, 600, 200}, "@s2", [&sex] { return report::Value{sex}; });
    }
    report::Report report;
};

class AuctionReport : public shared::ReportFrame {
  public:
    AuctionReport(report::Report& layout, std::string& title)
        : ReportFrame("vlk06", "PrintAuctions", layout), title_(title) {}
    // The catalogue checks its own source: an animal file without records.
    bool NoData() override { return dict::Access::ZTC10().Records() == 0; }
    void OpenTitles() override {
        const std::string start = shared::GLO().LANGUAGENO == 2 ? "Veiling - " : "Auction - ";
        title_ = (start + dict::A40().DESCRIPTION.clipped()).substr(0, kTitleWidth);
    }

  private:
    std::string& title_;
};

}  // namespace

void PrintAuctions() {
    dict::FileRelateClass& auctions = dict::Relate::ZTA40();
    dict::FileRelateClass& animals = dict::Relate::ZTC10();
    auctions.Open();
    animals.Open();
    {
        std::string title, sex;
        const shared::ReportFrame* frame = nullptr;
        AuctionLayout layout(frame, title, sex);
        classlib::RelationManagerView view(
            animals, {shared::fieldIndex("C10:AUCTIONCODE"), shared::fieldIndex("C10:ANIMALCODE"),
                      shared::fieldIndex("C10:ANIMALCODETEXT"), shared::fieldIndex("C10:ANIMALCODENUMBER")});
        if (shared::SORTBYNUMBER())
            view.setOrder({{AuctionCode, false}, {CodeText, false}, {CodeNumber, false}});
        else
            view.setOrder({{AuctionCode, false}, {AnimalCode, false}});
        view.setRange({dict::A40().AUCTIONCODE.clipped()});
        AuctionReport manager(layout.report, title);
        frame = &manager;
        const bool afrikaans = shared::GLO().LANGUAGENO == 2;
        shared::DetailProcess process(view, manager, *layout.report.band("Detail"), [&sex, afrikaans] {
            sex.assign(1, dict::C10().SEX == 1 ? (afrikaans ? 'V' : 'F') : 'M');
        });
        manager.Run(process);
    }
    animals.Close();
    auctions.Close();
}

}  // namespace vlk06
