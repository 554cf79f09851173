// List format strings: the column layout of a list, drop list or combo, kept
// as text (window definitions, the language file and code built at run time
// all hold them as strings).
//
// Per column: width (dialog units), justification L/R/C/D with an optional
// "(indent)", flags ("|" right border, "_" underline, "F" fixed, "M"
// resizable, "I"/"J" icon, "Y" colour, "T" tree, "Z" style, "Z(n)" the
// column's display style, "P" tip, "E" colour per cell, "S(width)" scroll),
// an optional "~heading~" with its own
// justification, an optional "@picture@" and an optional "#n#" row field
// number. "[" columns "]" makes a group with flags and a heading of its own.
// A colour column's row carries four colours after the value (text,
// background, selected text, selected background; 0x00BBGGRR numbers, blank
// or negative for the list's own); a style column's row a display style number.
// Example: "10L(2)|I~M~@s1@55L(2)|~Code~@s14@[18R(2)|~Sex~L@n1@]~Specs~".
//
// parse() throws ListFormatError on malformed text; format() writes a layout
// back in the same notation, so a format can be read, changed and set again.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace classlib {

class ListFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ListColumn {
    int width = 0;
    char justify = 'L';
    int indent = -1;  // -1: none given
    bool rightBorder = false;
    bool underline = false;
    bool fixed = false;
    bool resizable = false;
    bool icon = false;             // "I": the row carries an icon number after the value
    bool transparentIcon = false;  // "J"
    bool colour = false;           // "Y"/"E": four colour fields after the value
    bool tree = false;
    bool style = false;  // "Z": the row carries a display style number after the value
    int styleNumber = 0;  // "Z(n)": every cell of the column shows in display style n
    bool tip = false;    // "P"
    int scrollWidth = -1;
    std::string heading;
    bool hasHeading = false;
    char headingJustify = 0;  // 0: as the column
    int headingIndent = -1;
    std::string picture;  // without the "@"s, e.g. "s25", "n3b"
    int fieldNumber = 0;  // as given by "#n#", 0 when none
    int group = 0;        // 1-based group, 0 when the column is in none
    int valueField = 0;   // 1-based row field of the value (after numbering)
    int iconField = 0;    // 1-based row field of the icon number, 0 when none
    int colourField = 0;  // 1-based row field of the first of the four colours, 0 when none
    int styleField = 0;   // 1-based row field of the display style number, 0 when none
};

struct ListGroup {
    bool rightBorder = false;
    bool underline = false;
    bool fixed = false;
    bool resizable = false;
    std::string heading;
    char headingJustify = 0;
    int headingIndent = -1;
    int firstColumn = 0;  // 0-based
    int columnCount = 0;
};

struct ListFormat {
    std::vector<ListColumn> columns;
    std::vector<ListGroup> groups;

    static ListFormat parse(std::string_view text);
    std::string format() const;
    // How many fields a row of the list has (the highest field any column uses).
    int fieldCount() const;
};

}  // namespace classlib
