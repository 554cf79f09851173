// The page every general list prints on, described by data: the page header
// (the title 12-point bold and centred, the user, the page number, "as at .:"
// with today's date, the column headings between two rules), detail bands of
// fields placed at fixed points, and the footer rule. A list describes its
// headings and fields and, where it has them, the values it works out per
// record; `printList` runs it over its file in the order of its key on the
// shared report frame (progress window, "Data shortage" for an empty file,
// preview under the procedure's name).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/report/Report.h"

namespace shared {
class ReportFrame;
}

namespace vlk03 {

// A constant text of the layout (a heading, a label).
struct ListText {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::string text;
    std::int32_t width = 0;  // 0: up to the next text of its row, else 1000
    report::Align align = report::Align::Left;
};

// A value printed through a picture: a field of the file by its label
// ("B10:BREEDCODE"), or a value the list works out (`source` set, `name` its
// equate such as "LOC:ISFATAL").
struct ListField {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::string name;
    std::string picture;  // as the layout holds it: "s40", "n13.3b", "d17"
    report::Align align = report::Align::Left;
    std::int32_t width = 0;  // 0: from the picture
    std::function<report::Value()> source{};
};

// A horizontal rule across a detail band.
struct ListRule {
    std::int32_t y = 0;
};

struct ListDesign {
    std::string procedure;  // PrintBreeds
    std::string title;      // "List of Breeds"
    std::string file;       // the file read, by label: "ZTB10"
    std::vector<std::string> order;  // the key's fields, in order
    bool openRelated = false;
    std::vector<ListText> headings;
    std::vector<ListField> fields;
    std::vector<ListRule> rules;
    std::int32_t detailHeight = 156;
    // A deeper page header (two rows of headings): its height and lower rule.
    std::int32_t headerHeight = 1000;
    std::int32_t lowerRule = 927;
    // Run for each record before its detail prints.
    std::function<void()> prepare{};
};

// The value of a field of the current record of its file on this thread:
// text without trailing blanks, a number as a number.
std::function<report::Value()> fieldSource(const std::string& label);

// The page header of the general lists, for lists that add bands of their own.
report::Band& listPageHeader(report::Report& report, const std::string& title, const shared::ReportFrame*& frame,
                             const std::vector<ListText>& headings, std::int32_t headerHeight = 1000,
                             std::int32_t lowerRule = 927);
// A field of a band at its place, its width from the picture when not given.
report::Control& placeField(report::Band& band, const ListField& field, std::int32_t lineHeight = 156);
// The fields of a band's rows. A left-aligned field whose width is not given
// takes the room its row leaves it, up to the next control of the row (or the
// band's edge), where that is wider than its picture: short codes of capitals
// need more than the picture's characters at an average letter's width.
void placeFields(report::Band& band, const std::vector<ListField>& fields, std::int32_t lineHeight = 156);

// Prints every record of the design's file in its order; GlobalResponse tells
// how it went (1: printed and previewed).
void printList(const ListDesign& design);

}  // namespace vlk03
