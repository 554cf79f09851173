// CFILTERBASE: filter rows into filter text. The template of a row is read
// once from left to right and each token replaced as it is met, so a value
// put in is never read again as a token.
#include "tablebrowser/classes/CFILTERBASE.h"

#include <algorithm>

#include "platform/runtime/Message.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/Text.h"
#include "tablebrowser/classes/ClassMessages.h"

namespace tablebrowser {

namespace {

// Turns filter rows into one bracketed filter text by filling operator templates with checked
// values. GENERATEFILTER walks the rows and calls PARSEANDREPLACE for each, which looks up the
// column and the operator's template and copies the template while replacing its bracketed tokens;
// value lists go through valueSet. The template tables are built once and reached through
// COLOPEQREF and COLOPEEXQREF, which must be set before a filter is made, while USESQL must match
// the form of the tables chosen. Failures travel up in an error string that has to be empty at the
// start of a row.
bool startsWithNoCase(std::string_view text, std::size_t at, std::string_view token) {
    // The subtraction is unsigned, so at must not be greater than text.size(). Equal is fine and
    // does occur, when a picture token ends the template: nothing is left and no token matches.
    return text.size() - at >= token.size() && rt::equalNoCase(text.substr(at, token.size()), token);
}

// Both sides are put in upper case, so the position found is of no use to a caller and just the
// yes or no is returned.
bool containsNoCase(std::string_view text, std::string_view part) {
    return rt::upper(text).find(rt::upper(part)) != std::string::npos;
}

std::string doubledQuotes(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\'') out += '\'';
        out += c;
    }
    return out;
}

// A text value in single quotes, its own quotes doubled; a value the user
// already put in quotes is taken as what stands between them.
std::string quoted(std::string text) {
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') {
        text = text.substr(1, text.size() - 2);
        std::string single;
        for (std::size_t i = 0; i < text.size(); ++i) {
            single += text[i];
            // Joins a doubled quote into one, because the return line doubles quotes again.
            // 'O''Brien' is read as O'Brien and comes out as 'O''Brien'; without this step it
            // would end up with four quotes in the middle.
            if (text[i] == '\'' && i + 1 < text.size() && text[i + 1] == '\'') ++i;
        }
        text = single;
    }
    return "'" + doubledQuotes(text) + "'";
}

bool isDateOrTime(std::int32_t type) {
    return type == FilterDate || type == FilterTime;
}

// The column's picture without a trailing separator and "DATETIME".
std::string valuePicture(const FilterColumn& column) {
    std::string picture = rt::clip(column.COLPICTURE);
    const auto word = rt::upper(picture).find("DATETIME");
    // Cuts one character more than the word, the separator before it. In "@d10 DATETIME" the word
    // is at 5, so the first 4 characters remain. A picture that starts with the word gives an
    // empty string.
    if (word != std::string::npos) picture = rt::clip(picture.substr(0, word > 0 ? word - 1 : 0));
    return picture;
}

// Whether a value fits its column: numbers for number columns, a date or a
// time that reads with the column's picture.
bool fits(const FilterColumn& column, std::string_view value) {
    const std::string text = rt::trim(std::string(value));
    // Text columns take anything, also an empty value; the quoting is done where the value is put
    // in.
    if (column.COLDATATYPE == FilterString) return true;
    // A deformat result of "0" counts as unreadable. A quote is refused outright because the typed
    // templates put the value between quotes of their own.
    if (isDateOrTime(column.COLDATATYPE))
        return !text.empty() && text.find('\'') == std::string::npos &&
               rt::deformat(text, valuePicture(column)) != "0";
    return rt::isNumeric(text);
}

std::string misfit(const FilterColumn& column, std::string_view value) {
    const std::string what = said(column.COLDATATYPE == FilterDate   ? "a date"
                                  : column.COLDATATYPE == FilterTime ? "a time"
                                                                     : "a number");
    const std::string name = rt::clip(column.COLNAME);
    const std::string shown = rt::trim(std::string(value));
    // The name is empty when the call came through GENERATESET, which knows no column name; the
    // message then leaves it out.
    return name.empty() ? said("the value %1 is not %2", {shown, what})
                        : said("the value %1 of %2 is not %3", {shown, name, what});
}

// Plain string order, in which capitals come before small letters, so "IN" stands ahead of "Is
// Null".
std::vector<FilterOperator> sortedByName(std::vector<FilterOperator> operators) {
    std::stable_sort(
        operators.begin(), operators.end(),
        [](const FilterOperator& a, const FilterOperator& b) { return a.OPERATORUSER < b.OPERATORUSER; });
    return operators;
}

std::vector<TypedFilterOperator> sortedByType(std::vector<TypedFilterOperator> operators) {
    std::stable_sort(operators.begin(), operators.end(),
                     [](const TypedFilterOperator& a, const TypedFilterOperator& b) {
                         // The data type decides first and the name within it, which puts dates
                         // (4) before times (5) and text (18).
                         return a.COLDATATYPE != b.COLDATATYPE ? a.COLDATATYPE < b.COLDATATYPE
                                                               : a.OPERATORUSER < b.OPERATORUSER;
                     });
    return operators;
}

// The 22 general operators with their expression and SQL templates.
struct General {
    const char* name;
    const char* sql;
    const char* expression;
};
// Where [VAL] stands between quotes here, in the LIKE and MATCH templates, PARSEANDREPLACE puts
// text in without quotes of its own; elsewhere it adds them. The spelling [Col] or [COL] makes no
// difference, as tokens are matched without regard to case.
constexpr General kGeneral[] = {
    {"Equal", "[Col] = [Val]", "[COL] = [VAL]"},
    {"Not Equal", "[Col] <> [Val]", "[COL] <> [VAL]"},
    {"Greater Than", "[Col] > [Val]", "[COL] > [VAL]"},
    {"Not Greater Than", "[Col] <= [Val]", "[COL] <= [VAL]"},
    {"Less Than", "[Col] < [Val]", "[COL] < [VAL]"},
    {"Not Less Than", "[Col] >= [Val]", "[COL] >= [VAL]"},
    {"Greater or Equal", "[Col] >= [Val]", "[COL] >= [VAL]"},
    {"Not Greater or Equal", "[Col] < [Val]", "[COL] < [VAL]"},
    {"Less or Equal", "[Col] <= [Val]", "[COL] <= [VAL]"},
    {"Not Less or Equal", "[Col] > [Val]", "[COL] > [VAL]"},
    {"Begins With", "[Col] LIKE '[VAL]%'", "MATCH([COL], '[VAL]*')"},
    {"Not Begins With", "[Col] NOT LIKE '[VAL]%'", "NOT MATCH([COL], '[VAL]*')"},
    {"Ends With", "[Col] LIKE '%[VAL]'", "MATCH([COL], '*[VAL]')"},
    {"Not Ends With", "[Col] NOT LIKE '%[VAL]'", "NOT MATCH([COL], '*[VAL]')"},
    {"Contains", "[Col] LIKE '%[VAL]%'", "MATCH([COL], '*[VAL]*')"},
    {"Not Contains", "[Col] NOT LIKE '%[VAL]%'", "NOT MATCH([COL], '*[VAL]*')"},
    {"Between", "[Col] BETWEEN [V1] AND [V2]", "INRANGE([COL], [V1], [V2])"},
    {"Not Between", "[Col] NOT BETWEEN [V1] AND [V2]", "NOT INRANGE([COL], [V1], [V2])"},
    {"IN", "[Col] IN ([MV])", "INLIST([COL], [MV]) <> 0"},
    {"Not IN", "[COL] NOT IN ([MV])", "NOT (INLIST([COL], [MV]) <> 0)"},
    {"Is Null", "[COL] IS NULL", "NULL([COL]) = 1"},
    {"Not Null", "[COL] IS NOT NULL", "NULL([COL]) = 0"},
};

// The date and time operators of the typed tables. The expression form's
// "Not Less or Equal" is spelled as the general one, so a date compares as a
// date under it too.
struct Typed {
    const char* name;
    const char* sql;   // the date form: style 111 and "@d10"
    const char* date;  // expression form
    const char* time;
};
// The SQL forms quote around [PIC, ...] and the value after it, since a repictured value comes
// back bare. The expression ranges leave [V1] and [V2] unquoted, since rangePart quotes dates and
// times itself. A change to the quotes on one side needs the matching change on the other.
constexpr Typed kTyped[] = {
    {"Equal", "CONVERT(char(15), [COL], 111) = '[PIC, @d10][VAL]'", "[COL] = deformat('[VAL]', [APP_PIC])",
     "format([COL], [APP_PIC]) = '[VAL]'"},
    {"Not Equal", "CONVERT(char(15), [COL], 111) <> '[PIC, @d10][VAL]'",
     "[COL] <> deformat('[VAL]', [APP_PIC])", "format([COL], [APP_PIC]) <> '[VAL]'"},
    {"Greater Than", "CONVERT(char(15), [COL], 111) > '[PIC, @d10][VAL]'",
     "[COL] > deformat('[VAL]', [APP_PIC])", "format([COL], [APP_PIC]) > '[VAL]'"},
    {"Not Greater Than", "CONVERT(char(15), [COL], 111) <= '[PIC, @d10][VAL]'",
     "[COL] <= deformat('[VAL]', [APP_PIC])", "format([COL], [APP_PIC]) <= '[VAL]'"},
    {"Less Than", "CONVERT(char(15), [COL], 111) < '[PIC, @d10][VAL]'",
     "[COL] < deformat('[VAL]', [APP_PIC])", "format([COL], [APP_PIC]) < '[VAL]'"},
    {"Not Less Than", "CONVERT(char(15), [COL], 111) >= '[PIC, @d10][VAL]'",
     "[COL] >= deformat('[VAL]', [APP_PIC])", "format([COL], [APP_PIC]) >= '[VAL]'"},
    {"Greater or Equal", "CONVERT(char(15), [COL], 111) >= '[PIC, @d10][VAL]'",
     "[COL] >= deformat('[VAL]', [APP_PIC])", "format([COL], [APP_PIC]) >= '[VAL]'"},
    {"Not Greater or Equal", "CONVERT(char(15), [COL], 111) < '[PIC, @d10][VAL]'",
     "[COL] < deformat('[VAL]', [APP_PIC])", "format([COL], [APP_PIC]) < '[VAL]'"},
    {"Less or Equal", "CONVERT(char(15), [COL], 111) <= '[PIC, @d10][VAL]'",
     "[COL] <= deformat('[VAL]', [APP_PIC])", "format([COL], [APP_PIC]) <= '[VAL]'"},
    {"Not Less or Equal", "CONVERT(char(15), [COL], 111) > '[PIC, @d10][VAL]'",
     "[COL] > deformat('[VAL]', [APP_PIC])", "format([COL], [APP_PIC]) > '[VAL]'"},
    {"Between", "CONVERT(char(15), [COL], 111) BETWEEN '[PIC, @d10][V1]' AND '[PIC, @d10][V2]'",
     "inrange([COL], deformat([V1], [APP_PIC]), deformat([V2], [APP_PIC]))",
     "inrange([COL], deformat([V1], [APP_PIC]), deformat([V2], [APP_PIC]))"},
    {"Not Between", "CONVERT(char(15), [COL], 111) NOT BETWEEN '[PIC, @d10][V1]' AND '[PIC, @d10][V2]'",
     "not inrange([COL], deformat([V1], [APP_PIC]), deformat([V2], [APP_PIC]))",
     "not inrange([COL], deformat([V1], [APP_PIC]), deformat([V2], [APP_PIC]))"},
    {"IN", "CONVERT(char(15), [COL], 111) IN ([MV])", "INLIST(left(format([COL], [APP_PIC])), [MV]) <> 0",
     "INLIST(left(format([COL], [APP_PIC])), [MV]) <> 0"},
    {"Not IN", "CONVERT(char(15), [COL], 111) NOT IN ([MV])",
     "NOT (INLIST(left(format([COL], [APP_PIC])), [MV]) <> 0)",
     "NOT (INLIST(left(format([COL], [APP_PIC])), [MV]) <> 0)"},
};

// Derives the time template from the date one, so the SQL forms are kept once. "CONVERT(char(15),
// [COL], 111) = '[PIC, @d10][VAL]'" becomes "CONVERT(char(15), [COL], 108) = '[PIC, @t04][VAL]'".
// Each search goes on behind the piece just replaced.
std::string timeForm(std::string text) {
    for (auto at = text.find("111"); at != std::string::npos; at = text.find("111", at + 3))
        text.replace(at, 3, "108");
    for (auto at = text.find("@d10"); at != std::string::npos; at = text.find("@d10", at + 4))
        text.replace(at, 4, "@t04");
    return text;
}

}  // namespace

// The dots stand for the row's own condition and tell GENERATEFILTER on which side of it the
// bracket belongs. It takes these strings apart by the position of the dots, so a new connector
// must keep to the same pattern.
const std::vector<std::string>& filterConnectors() {
    static const std::vector<std::string> connectors = {"AND",     "AND (...", "...) AND", "OR",
                                                        "OR (...", "...) OR",  "DONE",     "...) DONE"};
    return connectors;
}

// The table is a local static, filled and sorted at the first call. The reference stays good until
// the program ends, so COLOPEQREF may point at it.
const std::vector<FilterOperator>& CFILTERBASE::expressionOperators() {
    static const std::vector<FilterOperator> operators = [] {
        std::vector<FilterOperator> out;
        for (const General& g : kGeneral) out.push_back({g.name, g.expression});
        return sortedByName(std::move(out));
    }();
    return operators;
}

const std::vector<FilterOperator>& CFILTERBASE::sqlOperators() {
    static const std::vector<FilterOperator> operators = [] {
        std::vector<FilterOperator> out;
        for (const General& g : kGeneral) out.push_back({g.name, g.sql});
        return sortedByName(std::move(out));
    }();
    return operators;
}

// Each date and time operator appears twice, once per type, with its own template. An entry here
// is preferred to a general operator of the same name, which is how text gets its own range
// templates.
const std::vector<TypedFilterOperator>& CFILTERBASE::typedExpressionOperators() {
    static const std::vector<TypedFilterOperator> operators = [] {
        std::vector<TypedFilterOperator> out;
        for (const Typed& t : kTyped) out.push_back({FilterDate, t.name, t.date});
        for (const Typed& t : kTyped) out.push_back({FilterTime, t.name, t.time});
        out.push_back({FilterString, "Between", "[COL] >= [V1] AND [COL] <= [V2]"});
        out.push_back({FilterString, "Not Between", "[COL] < [V1] OR [COL] > [V2]"});
        return sortedByType(std::move(out));
    }();
    return operators;
}

// Holds dates and times but no text entries, so a text range in SQL falls back to the general
// Between.
const std::vector<TypedFilterOperator>& CFILTERBASE::typedSqlOperators() {
    static const std::vector<TypedFilterOperator> operators = [] {
        std::vector<TypedFilterOperator> out;
        for (const Typed& t : kTyped) out.push_back({FilterDate, t.name, t.sql});
        for (const Typed& t : kTyped) out.push_back({FilterTime, t.name, timeForm(t.sql)});
        return sortedByType(std::move(out));
    }();
    return operators;
}

// The names must agree in case, and the first of two equal ones wins. The pointer refers into
// COLFILTERQ and is lost when that vector grows or is cleared; nullptr means the name is unknown.
const FilterColumn* CFILTERBASE::column(std::string_view name) const {
    for (const FilterColumn& c : COLFILTERQ)
        if (rt::clip(c.COLNAME) == rt::clip(name)) return &c;
    return nullptr;
}

// Columns, operator tables, USESQL and the last SQLFILTERSTR are kept. The old text goes when
// GENERATEFILTER next runs without rows.
void CFILTERBASE::RESET() {
    FILTERQ.clear();
    SAVED = 0;
    ISNEW = 1;
}

// Overwrites the setting of the columns present now; a column added later brings its own.
// PARSEANDREPLACE reads it for each row.
void CFILTERBASE::SETCASESENSITIVE(std::uint8_t sensitive) {
    for (FilterColumn& c : COLFILTERQ) c.CASESENSITIVE = sensitive;
}

// Passes an empty column name, so an error speaks of the value alone. The error string is set on a
// misfit but not cleared on success, so the caller should hand in an empty one.
std::string CFILTERBASE::GENERATESET(std::string_view values, std::int32_t type, std::string_view picture,
                                     std::string_view columnPicture, std::string& error) const {
    return valueSet(values, type, picture, columnPicture, {}, error);
}

// GENERATESET's work, with the column's name for the error text.
std::string CFILTERBASE::valueSet(std::string_view values, std::int32_t type, std::string_view picture,
                                  std::string_view columnPicture, std::string_view columnName,
                                  std::string& error) const {
    // In SQL a date or time may contain blanks under its picture, so there a blank does not part
    // two items.
    const bool keepBlanks = USESQL && isDateOrTime(type);
    // Brackets and quotes count as separators too, so ('a','b') and a,b give the same items. This
    // also means that no quote can be left inside an item, and none needs doubling.
    const std::string separators = keepBlanks ? "(),'" : "(),' ";
    const std::string quote = isDateOrTime(type) || type == FilterString ? "'" : "";
    // A temporary column, so that fits, misfit and valuePicture work here as they do for a real
    // one.
    FilterColumn checked;
    checked.COLDATATYPE = type;
    checked.COLPICTURE = std::string(columnPicture);
    checked.COLNAME = std::string(columnName);
    std::string out;
    std::size_t from = 0;
    // Position size() is still allowed and yields one empty item; from then becomes size() + 1 and
    // the loop ends.
    while (from <= values.size()) {
        std::size_t to = values.find_first_of(separators, from);
        if (to == std::string_view::npos) to = values.size();
        std::string item = rt::trim(std::string(values.substr(from, to - from)));
        from = to + 1;
        // Separators next to each other leave empty items, as between the bracket and the quote in
        // ('a'), and these are skipped.
        if (item.empty()) continue;
        // Cut to 25 characters before the check, so that fits judges the text that will go out.
        item = item.substr(0, std::min<std::size_t>(item.size(), 25));
        if (!fits(checked, item)) {
            error = misfit(checked, item);
            return {};
        }
        // Read with the column's picture and written with the one asked for. Times go out as
        // "@t04" whatever the picture argument says, so the default "@d10" of [MV] matters for
        // dates alone.
        if (USESQL && isDateOrTime(type))
            item = rt::clip(rt::format(rt::deformat(item, valuePicture(checked)),
                                       type == FilterDate ? picture : std::string_view("@t04")));
        if (!out.empty()) out += ",";
        out += quote + item + quote;
    }
    return out;
}

std::string CFILTERBASE::PARSEANDREPLACE(std::size_t index, std::string& error) const {
    // An index beyond the rows makes at() throw instead of setting the error.
    const FilterRow& row = FILTERQ.at(index);
    const FilterColumn* found = column(row.COLUMN);
    if (!found) {
        error = said("the column %1 is not known", {rt::clip(row.COLUMN)});
        return {};
    }
    const FilterColumn& col = *found;
    const std::string name = rt::clip(row.OPERATOR);
    const std::string* pattern = nullptr;
    // The typed table is asked first and the general one only if it has no match. Neither loop
    // stops at a hit, so the last of two equal entries counts. The pointer refers into the table,
    // which must stay unchanged during the call.
    if (COLOPEEXQREF)
        for (const TypedFilterOperator& op : *COLOPEEXQREF)
            if (op.COLDATATYPE == col.COLDATATYPE && rt::clip(op.OPERATORUSER) == name)
                pattern = &op.OPERATOR;
    if (!pattern && COLOPEQREF)
        for (const FilterOperator& op : *COLOPEQREF)
            if (rt::clip(op.OPERATORUSER) == name) pattern = &op.OPERATOR;
    if (!pattern) {
        error = said("the operator %1 is not known", {name});
        return {};
    }
    const std::string tmpl = rt::clip(*pattern);
    const bool text = col.COLDATATYPE == FilterString;
    const bool sensitive = col.CASESENSITIVE != 0;
    // Upper case on the value is the counterpart of the upper(...) put around a text column in the
    // expression form.
    auto cased = [&](std::string value) { return sensitive ? value : rt::upper(value); };
    const std::string value = rt::clip(row.VALUE);

    // The two values of a range: before and after the first ",", else the first " AND ".
    std::string v1, v2;
    bool ranged = false;
    // A comma is looked for before the word, so "10,20" gives 10 and 20. In "10 and 20" the word
    // with its blanks is found at 2, and the second value starts at 2 + 5 = 7. The split is tried
    // for every operator but used just by [V1] and [V2].
    if (auto comma = value.find(','); comma != std::string::npos) {
        v1 = value.substr(0, comma);
        v2 = value.substr(comma + 1);
        ranged = true;
    } else if (auto andAt = rt::upper(value).find(" AND "); andAt != std::string::npos) {
        v1 = value.substr(0, andAt);
        v2 = value.substr(andAt + 5);
        ranged = true;
    }
    // Returns a quoted value for text, dates and times and a bare one for numbers. On a misfit it
    // sets the error and returns nothing, which stops the token loop.
    auto rangePart = [&](const std::string& part) -> std::string {
        const std::string trimmed = rt::trim(part);
        if (!fits(col, trimmed)) {
            error = misfit(col, trimmed);
            return {};
        }
        return text || isDateOrTime(col.COLDATATYPE) ? quoted(trimmed) : trimmed;
    };
    // A value read with the column's picture and written with another (the SQL form's dates and times).
    auto repictured = [&](const std::string& part, const std::string& picture) -> std::string {
        const std::string trimmed = rt::trim(part);
        if (!fits(col, trimmed)) {
            error = misfit(col, trimmed);
            return {};
        }
        // Comes back without quotes, because the SQL templates already have them around the token.
        return rt::clip(rt::format(rt::deformat(trimmed, valuePicture(col)), picture));
    };
    // These operators have their quotes and wildcards in the template, so [VAL] must add just the
    // inner text. The test also covers NOT LIKE and NOT MATCH.
    const bool likeOrMatch = containsNoCase(tmpl, " LIKE ") || containsNoCase(tmpl, "MATCH(");
    auto needRange = [&]() {
        // Does not replace an error already set. A caller that gets false leaves the loop, and the
        // error then empties the result.
        if (!ranged && error.empty()) error = said("Between needs two values separated by ','");
        return ranged;
    };

    std::string out;
    // Each branch must move at forward past what it has read. An error ends the loop, so one that
    // is already set on entry would leave the template unread.
    for (std::size_t at = 0; at < tmpl.size() && error.empty();) {
        if (tmpl[at] != '[') {
            out += tmpl[at++];
            continue;
        }
        if (startsWithNoCase(tmpl, at, "[COL]")) {
            const std::string sql = rt::clip(col.COLNAME_SQL);
            // Only the expression form wraps the column: a text column C10:SEX without case
            // sensitivity gives "upper(C10:SEX) ". In SQL the name goes out bare.
            out += !USESQL && text && !sensitive ? "upper(" + sql + ") " : sql;
            at += 5;
        } else if (startsWithNoCase(tmpl, at, "[MV]") || startsWithNoCase(tmpl, at, "[MV,")) {
            std::string picture = "@d10";
            std::size_t end = at + 3;
            // After "[MV" comes either the closing bracket, which keeps the default picture, or a
            // comma with a picture of its own up to the next bracket.
            if (tmpl[end] == ',') {
                const auto close = tmpl.find(']', end);
                if (close == std::string::npos) {  // an unfinished token stays as it is
                    out += tmpl.substr(at);
                    break;
                }
                picture = rt::trim(tmpl.substr(end + 1, close - end - 1));
                end = close;
            }
            out += cased(valueSet(value, col.COLDATATYPE, picture, valuePicture(col), col.COLNAME, error));
            at = end + 1;
        } else if (startsWithNoCase(tmpl, at, "[PIC")) {
            const auto close = tmpl.find(']', at);
            // The second test catches "[PIC]", whose bracket is at at + 4, so that the length
            // taken below cannot wrap round. The rest of the template is then copied as it stands.
            if (close == std::string::npos || at + 5 > close) {
                out += tmpl.substr(at);
                break;
            }
            // In "[PIC, @d10]" at position 0 the bracket is at 10, so the 5 characters from 5 on
            // are taken and trimmed to "@d10".
            const std::string picture = rt::trim(tmpl.substr(at + 5, close - at - 5));
            const std::size_t token = close + 1;
            // The picture works on the value token directly behind it, and both are passed over
            // together. With anything else behind it, the picture token stays in the text.
            if (startsWithNoCase(tmpl, token, "[VAL]")) {
                out += repictured(value, picture);
                at = token + 5;
            } else if (startsWithNoCase(tmpl, token, "[V1]") || startsWithNoCase(tmpl, token, "[V2]")) {
                if (!needRange()) break;
                out += repictured(startsWithNoCase(tmpl, token, "[V1]") ? v1 : v2, picture);
                at = token + 4;
            } else {
                out += tmpl.substr(at, close + 1 - at);
                at = close + 1;
            }
        } else if (startsWithNoCase(tmpl, at, "[V1]") || startsWithNoCase(tmpl, at, "[V2]")) {
            if (!needRange()) break;
            out += rangePart(startsWithNoCase(tmpl, at, "[V1]") ? v1 : v2);
            at += 4;
        } else if (startsWithNoCase(tmpl, at, "[VAL]")) {
            if (text) {
                // O'Brien without case sensitivity becomes 'O''BRIEN' for Equal, while Begins With
                // gets O''BRIEN and has its quotes and wildcard from the template.
                out += likeOrMatch ? cased(doubledQuotes(value)) : cased("'" + doubledQuotes(value) + "'");
            } else if (!fits(col, value)) {
                error = misfit(col, value);
            } else {
                // Dates and times go in without outer quotes, which the typed templates provide;
                // numbers need none.
                out += isDateOrTime(col.COLDATATYPE) ? doubledQuotes(rt::trim(value)) : rt::trim(value);
            }
            at += 5;
        } else if (startsWithNoCase(tmpl, at, "[APP_PIC]")) {
            out += rt::clip(col.COLPICTURE);
            at += 9;
        } else {
            // A bracket that opens no known token is copied alone, and the scan goes on with the
            // character after it.
            out += tmpl[at++];
        }
    }
    // Drops what was made before the error, so half a condition cannot reach the filter.
    if (!error.empty()) return {};
    return rt::clip(out);
}

std::uint8_t CFILTERBASE::GENERATEFILTER() {
    if (FILTERQ.empty()) {
        // Without rows the old text is cleared. The other ways to return 0 leave the earlier text
        // in SQLFILTERSTR, so callers must look at the result before using it.
        SQLFILTERSTR.clear();
        return 0;
    }
    // The connector of a row joins it to the next one, so the last row must carry "DONE" or "...)
    // DONE".
    if (!containsNoCase(FILTERQ.back().CONNECTION, "DONE")) return 0;
    std::string out = "(";
    for (std::size_t i = 0; i < FILTERQ.size(); ++i) {
        // A fresh string for each row, as PARSEANDREPLACE expects an empty one.
        std::string error;
        const std::string text = PARSEANDREPLACE(i, error);
        if (!error.empty()) {
            rt::message(said("Row %1: %2", {std::to_string(i + 1), error}), said("Illegal filter"),
                        rt::Icon::Exclamation);
            return 0;
        }
        out = rt::clip(out) + " " + text;
        const std::string connector = rt::clip(FILTERQ[i].CONNECTION);
        const auto dots = connector.find("...");
        if (rt::upper(connector) == "...) DONE") {
            out += " )";
        } else if (rt::upper(connector) == "DONE") {
        } else if (dots == 0) {
            // Drops the three dots: "...) AND" leaves ") AND", which closes the bracket behind
            // this row's condition.
            out += " " + connector.substr(3);
        } else if (dots != std::string::npos) {
            // Keeps what comes before the dots: in "AND (..." they are at 5, so "AND (" opens a
            // bracket for the next row.
            out += " " + connector.substr(0, dots);
        } else {
            out += " " + connector;
        }
    }
    // Closes the bracket opened before the first row. Rows giving A = 5 with AND and B = 7 with
    // DONE make "( A = 5 AND B = 7)".
    SQLFILTERSTR = rt::clip(out) + ")";
    return 1;
}

}  // namespace tablebrowser
