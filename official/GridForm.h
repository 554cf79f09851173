// The one design of the societies' birth-notification grids: a landscape
// page with the society's name, the form's title and a line of herd and form
// fields, a pre-printed grid of numbered, headed columns, ten calves a page
// (one row each, two lines a row; the body's height decides how many), the
// breeder's declaration in the footer, and each herd on pages of its own. A form is data: its texts, its
// header fields and its columns, each column reading the calf's records as the common step leaves them in the
// thread's buffers (ZTC10 the calf, ZTC10A the dam, ZTC10S the sire, ZTC15 the calving, ZTW50 the work row; a
// missing one cleared, so its columns print blank or 0).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/report/Report.h"
#include "platform/report/Value.h"

namespace shared {
class ReportFrame;
}

namespace vlk3b {

// The herd block, reloaded at every change of herd.
struct GridHerd {
    std::string breederName, add1, add2, memberNo, herdPrefix;
};

// A value at its own place within its column (several side by side, or one
// on each line), with heading lines of its own under the column's.
struct GridCell {
    std::int32_t x = 0, width = 0;  // within the column
    int line = 0;                   // 0 the row's first line, 1 its second
    std::string picture{};
    std::function<report::Value()> value{};
    std::vector<std::string> heading{};  // "" leaves a heading line empty
};

struct GridColumn {
    std::vector<std::string> heading{};  // heading lines from the top
    std::string number{};                // the column number at the heading's foot ("" none)
    std::int32_t width = 0;
    std::string picture{};
    std::function<report::Value()> value{};
    std::string secondPicture{};  // a value on the row's second line
    std::function<report::Value()> second{};
    std::vector<GridCell> cells{};      // in place of value and second when given
    std::string preprinted{};           // a text the grid holds on every one of its rows
    std::vector<std::int32_t> rules{};  // rules within the column, from its cells' headings down
};

struct GridHeaderField {
    std::string label;  // "1. Document Code .:"
    std::int32_t x = 0, width = 0;
    std::string picture;
    std::function<report::Value(const GridHerd&)> value;
};

struct GridFormDesign {
    std::string procedure{};
    std::string key{};  // the work rows' order: "W50:KEYSORTFIELD" or "W50:KEYHERDANIMALCODE"
    std::string society{}, societyAfrikaans{}, title{};
    std::vector<GridHeaderField> header{};
    std::vector<GridColumn> columns{};
    bool declarationWithSociety = true;  // the three declaration lines ending in the society's name
    std::int32_t footerHeight = 942;

    // Where the column numbers stand: at the foot of the headings, or above them (without brackets).
    bool numbersAbove = false;
    std::int32_t headingStep = 180;  // from one heading line to the next
    // The body the rows fill, and the grid's row rules (top, step, rows).
    std::int32_t bodyTop = 2340, bodyHeight = 10 * 417 + 28;
    std::int32_t ruleTop = 1300, ruleStep = 420;
    int gridRows = 11;
    // The declaration's first line, and the line that names the society (its
    // name LOC:BREEDNAME unless `footerSociety` gives another).
    std::string declaration =
        "I declare that I have bred the animal described here and that the breeding details, perdigree";
    std::string societyLine = "of the Stud Book Association and the";
    std::function<report::Value()> footerSociety{};
    // "Page" and the page number at the right of the title.
    bool pageNumber = false;
    // Reads what the form needs beyond the common records and answers whether the row prints.
    std::function<bool()> takeRow{};
    // Runs when the pages are ready, before the preview opens.
    std::function<void()> beforePreview{};
    // A form with a page header and footer of its own draws them in place of the common ones.
    std::function<void(report::Band& header, report::Band& footer, const GridHerd& herd,
                       const shared::ReportFrame* const& frame)>
        ownHeaderAndFooter{};
};

// Prints the form over the rows the birth-notification set-up left in ZTW50.
void runGridForm(const GridFormDesign& design);

// Texts several forms build alike.
// The calf's sequence @n04b followed by its code suffix ("0007A").
std::string calfSequence();
// A parent's clipped herd mark, year letter, sequence in plain digits and suffix.
std::string parentIdentification(bool sire);
// 2 when the row's calf is a twin, else 1.
std::int64_t singleOrTwin();
// 1 when the row's calf is not for registration, else 0.
std::int64_t notForRegistration();

}  // namespace vlk3b
