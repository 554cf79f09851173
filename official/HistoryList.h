// What the history lists share: the portrait page header (title, user, page
// number, the range line "From ... to ...", date, two rules and the column
// headings), a rule as page footer, and the frame that checks the animal
// file and writes the range line in the user's language as the report opens.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/report/Report.h"
#include "shared/ReportFrame.h"

namespace vlk3b {

struct HistoryHeading {
    const char* text;
    std::int32_t x;
};

// The header and footer of a history list on `report`; its body starts under the headings.
void addHistoryPage(report::Report& report, const shared::ReportFrame* const& frame, const char* title,
                    const std::string& range, std::initializer_list<HistoryHeading> headings);

// What the animal file itself tests of the tagged lists' filters: a tag is
// the one character "1", so the file hands over only the tagged animals and
// the untagged ones are never joined to their notes or weighings only to be
// refused. The whole filter still tests each combined row.
inline constexpr const char* kTaggedAnimals = "C10:MarkRecord = '1'";

class HistoryFrame : public shared::ReportFrame {
  public:
    HistoryFrame(std::string procedure, report::Report& layout, std::string& range, std::int32_t from,
                 std::int32_t to);
    // The animal file decides, not the selection.
    bool NoData() override;
    // "From " dd/mm/yyyy " to " dd/mm/yyyy ("Vanaf " ... " tot " in Afrikaans), cut to 60.
    void OpenTitles() override;

  private:
    std::string& range_;
    std::int32_t from_, to_;
};

}  // namespace vlk3b
