// PrintC10: "List of Animals", the rows ListC10 left in the thread's work
// file, in the order they were written, under a heading line with the range
// ("From " code "  to  " code, the codes as passed with their blanks), and
// the number of animals listed at the end. "Registration #" is the MRID.
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "lists/ListReport.h"
#include "lists/Vlk03.h"
#include "platform/classlib/RelationManagerView.h"
#include "shared/FileListWindow.h"
#include "shared/Globals.h"
#include "shared/PreviewReport.h"
#include "shared/ReportFrame.h"

namespace vlk03 {

namespace {

using report::Value;

constexpr std::int32_t kWidth = 7000;
constexpr std::int32_t kLine = 156;

class AnimalsFrame : public shared::ReportFrame {
  public:
    AnimalsFrame(report::Report& layout, std::string from, std::string to, std::string& header)
        : ReportFrame("vlk03", "PrintC10", layout), from_(std::move(from)), to_(std::move(to)), header_(header) {}
    void OpenTitles() override {
        const bool afrikaans = shared::GLO().LANGUAGENO == 2;
        header_ = ((afrikaans ? "Vanaf " : "From ") + from_ + (afrikaans ? "  tot  " : "  to  ") + to_).substr(0, 50);
    }

  private:
    std::string from_, to_;
    std::string& header_;
};

}  // namespace

void PrintC10(std::string fromAnimal, std::string toAnimal) {
    dict::FileRelateClass& rows = dict::Relate::ZTW50();
    rows.Open();
    {
        std::string header;       // LOC:HEADER
        std::int64_t count = 0;  // LOC:COUNT
        const shared::ReportFrame* frame = nullptr;
        report::Report layout;
        const std::vector<ListText> headings = {
            {10, 719, "Code"},    {917, 719, "Name"},  {2450, 719, "Birth Date"}, {3250, 719, "Sire"},
            {4115, 719, "Dam"},   {5083, 719, "Hrd"},  {5333, 719, "Brd"},        {5635, 719, "Sx"},
            {5867, 719, "Registration #"}};
        report::Band& pageHeader = listPageHeader(layout, "List of Animals", frame, headings);
        pageHeader.field("?LOC:HEADER", {2000, 458, 3000, 208}, "@s50", [&header] { return Value{header}; })
            .aligned(report::Align::Center);

        report::Band& detail = layout.detail("Detail", kWidth, kLine);
        placeFields(detail, {{10, 0, "W50:ANIMALCODE", "s14"},
                             {917, 0, "W50:NAME", "s25"},
                             {2450, 0, "W50:BIRTHDATE", "d17"},
                             {3250, 0, "W50:SIRECODE", "s14"},
                             {4115, 0, "W50:DAMCODE", "s14"},
                             {5083, 0, "W50:HERDCODE", "s2"},
                             {5333, 0, "W50:BREEDCODE", "s3"},
                             {5635, 0, "W50:SEX", "n1"},
                             {5867, 0, "W50:MRIDNUMBER", "n_13", report::Align::Left, 900},
                             {6802, 0, "W50:GROUPCODE", "s2"}});

        report::Band& closing = layout.groupFooter(layout.addBreak("ReportEnd"), kLine + 60, "Closing");
        closing.line({0, 20, kWidth, 0});
        closing.string("End of Report", {10, 50, 900, kLine}).withFont({"Arial", 8, report::FontUnderline, 0});
        closing.field("?LOC:COUNT", {1000, 50, 400, kLine}, "@n6", [&count] { return Value{count}; });
        closing.string("animals listed", {1450, 50, 1200, kLine});

        // The rows carry no animal number, so this order gives them as they were written.
        classlib::RelationManagerView view(rows, {shared::fieldIndex("W50:ANIMALNUMBER")});
        view.setOrder({{0, false}});
        view.setReadOnly(true);
        AnimalsFrame manager(layout, std::move(fromAnimal), std::move(toAnimal), header);
        frame = &manager;
        shared::DetailProcess process(view, manager, detail, [&count] { ++count; });
        manager.Run(process);
    }
    rows.Close();
}

}  // namespace vlk03
