// The list format parser and writer (see ListFormat.h for the notation).
#include "platform/classlib/ListFormat.h"

#include <algorithm>
#include <cctype>

namespace classlib {
namespace {

// A cursor over the format text that the parsing functions pass along by reference, each taking up
// where the last one stopped. It holds only a view, so the text has to outlive it.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool done() const { return pos_ >= text_.size(); }
    // Gives a null character at the end, so callers can test for the next symbol without asking
    // done() first. take() makes no such check and relies on a peek before it.
    char peek() const { return done() ? '\0' : text_[pos_]; }
    char take() { return text_[pos_++]; }
    std::size_t position() const { return pos_; }

    [[noreturn]] void fail(const std::string& what) const {
        // Positions are counted from 1 in the message, while pos_ counts from 0.
        throw ListFormatError("list format: " + what + " at " + std::to_string(pos_ + 1) + " in \"" +
                              std::string(text_) + "\"");
    }

    int number() {
        if (!std::isdigit(static_cast<unsigned char>(peek()))) fail("a number expected");
        long value = 0;
        while (std::isdigit(static_cast<unsigned char>(peek()))) {
            value = value * 10 + (take() - '0');
            // Checked after every digit, so the value cannot overflow however long the number is;
            // 100000 passes and 100001 fails.
            if (value > 100000) fail("number too large");
        }
        return static_cast<int>(value);
    }
    // "(n)" if one follows, else -1.
    int optionalParenNumber() {
        // Since numbers here carry no sign, -1 cannot be confused with a written "(0)".
        if (peek() != '(') return -1;
        take();
        const int value = number();
        if (peek() != ')') fail("')' expected");
        take();
        return value;
    }
    // Text up to the closing delimiter (the opening one already taken).
    std::string until(char delimiter, const char* what) {
        // There is no escape for the delimiter, so a heading cannot contain "~" nor a picture "@".
        // The delimiter is stepped over but not returned.
        const std::size_t end = text_.find(delimiter, pos_);
        if (end == std::string_view::npos) fail(std::string("unclosed ") + what);
        std::string value(text_.substr(pos_, end - pos_));
        pos_ = end + 1;
        return value;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

bool isJustify(char c) {
    const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u == 'L' || u == 'R' || u == 'C' || u == 'D';
}

// The heading with its justification: "~text~" [L|R|C|D["(n)"]].
void readHeading(Reader& in, std::string& heading, char& justify, int& indent) {
    // The caller has seen the opening "~" by peeking. Without a letter after the closing one,
    // justify and indent keep the values they had.
    in.take();
    heading = in.until('~', "heading");
    if (isJustify(in.peek())) {
        justify = static_cast<char>(std::toupper(static_cast<unsigned char>(in.take())));
        indent = in.optionalParenNumber();
    }
}

template <class Flags>
bool readFlag(Reader& in, Flags& f) {
    // Serves columns and groups alike. A character is taken only when it is a known flag, so on
    // false the reader still stands on it for the caller to try otherwise.
    switch (std::toupper(static_cast<unsigned char>(in.peek()))) {
        case '|': f.rightBorder = true; break;
        case '_': f.underline = true; break;
        case 'F': f.fixed = true; break;
        case 'M': f.resizable = true; break;
        default: return false;
    }
    in.take();
    return true;
}

// Width and justification are required; flags follow in any order, then heading, picture and field
// number in that fixed order. "40L(2)|~Name~@s20@#3#" gives width 40, left, indent 2, a right
// border, heading Name, picture s20 and field 3.
ListColumn readColumn(Reader& in) {
    ListColumn column;
    column.width = in.number();
    if (!isJustify(in.peek())) in.fail("justification L, R, C or D expected");
    column.justify = static_cast<char>(std::toupper(static_cast<unsigned char>(in.take())));
    column.indent = in.optionalParenNumber();
    for (;;) {
        // readFlag has already taken its character, so start again without reaching the take at
        // the end of the loop.
        if (readFlag(in, column)) continue;
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(in.peek())));
        if (c == 'I') column.icon = true;
        else if (c == 'J') column.icon = column.transparentIcon = true;
        else if (c == 'Y' || c == 'E') column.colour = true;
        else if (c == 'T') column.tree = true;
        else if (c == 'Z') {
            // The letter has to go first so that a parenthesis can be seen. A bare Z asks for a
            // style field in the row data, while Z(5) names style 5 and uses no field.
            in.take();
            column.styleNumber = in.optionalParenNumber();
            if (column.styleNumber < 0) column.style = true, column.styleNumber = 0;
            continue;
        }
        else if (c == 'P') column.tip = true;
        else if (c == 'S') {
            // S without a width is an error, unlike the other optional numbers.
            in.take();
            column.scrollWidth = in.optionalParenNumber();
            if (column.scrollWidth < 0) in.fail("S needs a width");
            continue;
        } else break;
        // Shared by the single-letter flags; Z and S take their own letter and skip this.
        in.take();
    }
    if (in.peek() == '~') {
        column.hasHeading = true;
        readHeading(in, column.heading, column.headingJustify, column.headingIndent);
    }
    if (in.peek() == '@') {
        in.take();
        column.picture = in.until('@', "picture");
        if (column.picture.empty()) in.fail("empty picture");
    }
    if (in.peek() == '#') {
        in.take();
        column.fieldNumber = in.number();
        // Field 0 is refused because a fieldNumber of 0 stands for "not given" later on.
        if (column.fieldNumber < 1) in.fail("field number must be 1 or more");
        if (in.peek() != '#') in.fail("'#' expected");
        in.take();
    }
    return column;
}

void writeIndent(std::string& out, int indent) {
    if (indent < 0) return;
    out += '(';
    out += std::to_string(indent);
    out += ')';
}

template <class Flags>
void writeFlags(std::string& out, const Flags& f) {
    if (f.rightBorder) out += '|';
    if (f.underline) out += '_';
    if (f.fixed) out += 'F';
    if (f.resizable) out += 'M';
}

void writeHeading(std::string& out, const std::string& heading, char justify, int indent) {
    out += '~';
    out += heading;
    out += '~';
    if (justify) {
        out += justify;
        writeIndent(out, indent);
    }
}

}  // namespace

// Works in two passes: the text is read into columns and groups first, then row fields are given
// out from left to right once all columns are known.
ListFormat ListFormat::parse(std::string_view text) {
    ListFormat result;
    Reader in(text);
    // Number of the open group counted from 1, with 0 for none; columns store the same number.
    int openGroup = 0;
    while (!in.done()) {
        if (in.peek() == '[') {
            if (openGroup) in.fail("groups do not nest");
            in.take();
            result.groups.push_back(ListGroup{});
            result.groups.back().firstColumn = static_cast<int>(result.columns.size());
            openGroup = static_cast<int>(result.groups.size());
            continue;
        }
        if (in.peek() == ']') {
            if (!openGroup) in.fail("']' without '['");
            in.take();
            ListGroup& group = result.groups.back();
            // The group covers the columns added since its "[": with firstColumn 2 and five
            // columns by now, it has three.
            group.columnCount = static_cast<int>(result.columns.size()) - group.firstColumn;
            if (group.columnCount == 0) in.fail("empty group");
            in.optionalParenNumber();  // a group width is taken from its columns
            while (readFlag(in, group)) {
            }
            if (in.peek() == '~') readHeading(in, group.heading, group.headingJustify, group.headingIndent);
            openGroup = 0;
            continue;
        }
        ListColumn column = readColumn(in);
        column.group = openGroup;
        result.columns.push_back(std::move(column));
    }
    if (openGroup) in.fail("unclosed group");
    // Row fields: a column takes the field "#n#" names or the next one; an icon
    // column's icon number, colours, style, tip and tree level follow its value.
    int next = 1;
    for (ListColumn& column : result.columns) {
        // An explicit number also moves the count: after "#7#" on a plain column, the next column
        // without a number takes 8.
        column.valueField = column.fieldNumber ? column.fieldNumber : next;
        next = column.valueField + 1;
        // Colours take four fields in a row. A first column with colours and an icon has its value
        // in 1, colours in 2 to 5 and the icon in 6, so the next column starts at 7.
        if (column.colour) column.colourField = next, next += 4;
        if (column.icon) column.iconField = next++;
        // Tree level and tip take up a field but no number is stored for it; leaving out the step
        // would shift the columns after it.
        if (column.tree) ++next;
        if (column.style) column.styleField = next++;
        if (column.tip) ++next;
    }
    return result;
}

// Writes the parts in an order that parse accepts. The text can differ from what was parsed:
// letters come out in upper case, E becomes Y and a group's width is dropped.
std::string ListFormat::format() const {
    std::string out;
    int group = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const ListColumn& c = columns[i];
        if (c.group != group && c.group) out += '[';
        group = c.group;
        out += std::to_string(c.width);
        out += c.justify;
        writeIndent(out, c.indent);
        writeFlags(out, c);
        if (c.transparentIcon) out += 'J';
        else if (c.icon) out += 'I';
        if (c.colour) out += 'Y';
        if (c.tree) out += 'T';
        if (c.style) out += 'Z';
        if (c.styleNumber) {
            out += 'Z';
            writeIndent(out, c.styleNumber);
        }
        if (c.tip) out += 'P';
        if (c.scrollWidth >= 0) {
            out += 'S';
            writeIndent(out, c.scrollWidth);
        }
        if (c.hasHeading) writeHeading(out, c.heading, c.headingJustify, c.headingIndent);
        if (!c.picture.empty()) {
            out += '@';
            out += c.picture;
            out += '@';
        }
        if (c.fieldNumber) {
            out += '#';
            out += std::to_string(c.fieldNumber);
            out += '#';
        }
        // Looks one column ahead, since a group has to be closed right after its last column,
        // before the next column or group begins.
        const bool groupEnds = c.group && (i + 1 == columns.size() || columns[i + 1].group != c.group);
        if (groupEnds) {
            // Group numbers start at 1, so the index is one less.
            const ListGroup& g = groups[static_cast<std::size_t>(c.group - 1)];
            out += ']';
            writeFlags(out, g);
            if (!g.heading.empty() || g.headingJustify)
                writeHeading(out, g.heading, g.headingJustify, g.headingIndent);
            // Back to no group, so a group that follows directly still gets its own "[".
            group = 0;
        }
    }
    return out;
}

int ListFormat::fieldCount() const {
    // Starts at 0, the result for a format without columns. A colour block reaches three fields
    // past its first, so colourField 2 counts as 5.
    int count = 0;
    for (const ListColumn& c : columns)
        count = std::max({count, c.valueField, c.iconField, c.colourField ? c.colourField + 3 : 0, c.styleField});
    return count;
}

}  // namespace classlib
