// FORMAT and DEFORMAT over the picture grammar of Picture.h.
#include "platform/runtime/Picture.h"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "platform/runtime/Date.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Text.h"

namespace rt {

namespace {

// Changes only A to Z, so picture letters do not depend on the C locale.
char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}
bool isDigitChar(char c) {
    return c >= '0' && c <= '9';
}

// Reads a run of digits at pos (capped so a long run cannot overflow).
int readNumber(std::string_view text, std::size_t& pos) {
    // Without a digit at pos the result is 0 and pos stays where it is. Otherwise pos ends on the
    // first character after the run.
    int value = 0;
    while (pos < text.size() && isDigitChar(text[pos])) {
        // The cap holds after every digit, so the next step computes at most 100000 * 10 + 9,
        // which fits an int.
        value = std::min(value * 10 + (text[pos] - '0'), 100000);
        ++pos;
    }
    return value;
}

// Translates the separator character of a date or time picture: "_" stands for a blank and "`" for
// a comma. 0 means the character is no separator.
char separatorFor(char c) {
    switch (c) {
        case '.':
            return '.';
        case '-':
            return '-';
        case '_':
            return ' ';
        case '`':
            return ',';
        default:
            return 0;
    }
}

// Reads currency, sign, fill and width in this fixed order, then the remaining marks in any order.
// "$-010.2" gives a dollar sign, a leading sign, zero fill, width 10 and two decimals.
void parseNumber(std::string_view body, Picture& p) {
    std::size_t i = 0;
    bool signSeen = false;
    if (i < body.size() && body[i] == '$') {
        p.currency.assign(1, '$');
        ++i;
    }
    if (i < body.size() && (body[i] == '-' || body[i] == '(')) {
        p.sign = body[i] == '(' ? Picture::Sign::Brackets : Picture::Sign::Leading;
        signSeen = true;
        ++i;
    }
    // Must come before the width is read: a first "0" is the fill character and not a digit of the
    // width.
    if (i < body.size() && (body[i] == '0' || body[i] == '_' || body[i] == '*')) {
        p.fill = body[i] == '_' ? ' ' : body[i];
        ++i;
    }
    p.width = readNumber(body, i);
    for (; i < body.size(); ++i) {
        const char c = body[i];
        if (c == ',') {
            p.grouping = true;
        } else if (c == '.' || c == '`' || c == 'v' || c == 'V') {
            // Only "`" gives a decimal comma; "." and "v" both give a point.
            p.decimalPoint = c == '`' ? ',' : '.';
            ++i;
            p.decimals = std::min(readNumber(body, i), Decimal::MaxScale);
            // readNumber() stops after the digits and the loop steps on once more. Stepping back
            // keeps the character behind the decimals, such as the "b" in "10.2b", from being
            // skipped.
            --i;
        } else if (c == '-' && !signSeen) {
            // A minus behind the width puts the sign at the end, as in "10.2-", unless a sign was
            // already given in front.
            p.sign = Picture::Sign::Trailing;
        } else if (c == 'b' || c == 'B') {
            p.blankWhenZero = true;
        }
        // Anything else (a closing bracket, currency text) is accepted and ignored.
    }
}

void parseDateOrTime(std::string_view body, Picture& p) {
    std::size_t i = 0;
    p.form = readNumber(body, i);  // "06" reads as 6
    // Only the first separator counts. "06-" gives form 6 with "-", which datePatternFor() turns
    // into "dd-mm-yyyy".
    for (; i < body.size(); ++i) {
        if (body[i] == 'b' || body[i] == 'B')
            p.blankWhenZero = true;
        else if (const char sep = separatorFor(body[i]); sep && !p.separator)
            p.separator = sep;
    }
}

// The text between "@p" (or "@k") and the closing letter; the closing
// letter is the last character when it repeats the opening one.
std::string patternBody(std::string_view body, char letter) {
    // For "@p##-##p" the body arrives as "##-##p" and leaves as "##-##". The letter passed in is
    // already lower case, so a closing "P" is found too.
    if (!body.empty() && lowerAscii(body.back()) == letter) body.remove_suffix(1);
    return std::string(body);
}

}  // namespace

Picture Picture::parse(std::string_view text) {
    Picture p;
    // Blank padding around a stored picture is not part of it; a leading blank inside a pattern is.
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    if (!text.empty() && text.front() == '@') text.remove_prefix(1);
    // A blank picture, or "@" alone, gives a Picture with its default settings.
    if (text.empty()) return p;
    const char letter = lowerAscii(text.front());
    std::string_view body = text.substr(1);
    // These two return before the body is clipped below, since blanks in a pattern are part of it.
    if (letter == 'p' || letter == 'k') {
        p.kind = letter == 'p' ? Kind::Pattern : Kind::KeyIn;
        p.pattern = patternBody(body, letter);
        return p;
    }
    body = clipView(body);
    switch (letter) {
        case 's': {
            std::size_t i = 0;
            p.kind = Kind::Text;
            // A picture without digits gets width 0, which formatText() takes as no fixed width.
            p.width = readNumber(body, i);
            p.blankWhenZero = body.find_first_of("bB") != std::string_view::npos;
            break;
        }
        case 'n':
            p.kind = Kind::Number;
            parseNumber(body, p);
            break;
        case 'e': {
            std::size_t i = 0;
            p.kind = Kind::Scientific;
            p.width = readNumber(body, i);
            if (i < body.size() && body[i] == '.') {
                ++i;
                // The limit of 30 keeps the result within the fixed buffer of formatScientific().
                p.decimals = std::min(readNumber(body, i), 30);
            }
            p.blankWhenZero = body.find_first_of("bB") != std::string_view::npos;
            break;
        }
        case 'd':
        case 't':
            p.kind = letter == 'd' ? Kind::Date : Kind::Time;
            parseDateOrTime(body, p);
            break;
        // An unknown letter leaves the default settings in place and is not reported.
        default:
            break;
    }
    return p;
}

PictureAlignment pictureAlignment(std::string_view picture) {
    switch (Picture::parse(picture).kind) {
        case Picture::Kind::Number:
            return PictureAlignment::Right;
        case Picture::Kind::Date:
        case Picture::Kind::Time:
            return PictureAlignment::Center;
        default:
            return PictureAlignment::Left;
    }
}

namespace {

// Fills the field with "#" so that a value too long for it cannot be mistaken for a shorter
// number. At least one "#" is given, whatever the width.
std::string overflow(int width) {
    return std::string(static_cast<std::size_t>(std::max(width, 1)), '#');
}

std::string formatNumber(const Decimal& value, const Picture& p) {
    // Rounding comes first, so the tests for zero and for the sign see the value as it will be
    // shown: 0.004 with two decimals counts as zero.
    const Decimal v = value.rounded(p.decimals);
    // Keeps the field's width with blanks; without a width the result is an empty string.
    if (p.blankWhenZero && v.isZero()) return std::string(static_cast<std::size_t>(p.width), ' ');
    // Passes on the value before rounding, so digits after the point are not lost.
    if (p.width <= 0 && p.decimals == 0) return numberText(value);  // "@n" alone: the plain number
    const bool negative = v.isNegative();
    std::string digits = v.abs().toString(p.decimals);
    std::string whole = digits.substr(0, digits.find('.'));
    std::string fraction = p.decimals > 0 ? digits.substr(digits.find('.') + 1) : std::string();
    // Works from the right, so positions still to come are not shifted: "1234567" becomes
    // "1234,567" and then "1,234,567". Zero-filled numbers get no commas.
    if (p.grouping && p.fill != '0')
        for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3)
            whole.insert(static_cast<std::size_t>(at), 1, ',');
    std::string body = whole;
    if (p.decimals > 0) body += std::string(1, p.decimalPoint) + fraction;
    // Collects what stands in front of and behind the digits. For -1234.5 under "@n(*12,.2)" these
    // are "(" and ")" around "1,234.50". That makes 10 characters, and two asterisks in front fill
    // the 12.
    std::string before = p.currency, after;
    if (negative) {
        if (p.sign == Picture::Sign::Brackets) {
            before.push_back('(');
            after.assign(1, ')');
        } else if (p.sign == Picture::Sign::Trailing) {
            after.assign(1, '-');
        } else {
            // Any sign setting other than brackets or trailing ends here, so a negative value
            // always shows its sign.
            before.push_back('-');
        }
    }
    const std::size_t length = before.size() + body.size() + after.size();
    if (p.width <= 0) return before + body + after;
    const auto width = static_cast<std::size_t>(p.width);
    // Currency, sign and commas all count toward the width. A number is never cut to fit.
    if (length > width) return overflow(p.width);
    const std::string padding(width - length, p.fill);
    // Zeros go between the sign and the digits; blanks and asterisks in front of everything.
    return p.fill == '0' ? before + padding + body + after : padding + before + body + after;
}

std::string formatText(std::string_view text, const Picture& p) {
    // Without a width the text passes unchanged, neither padded nor cut.
    if (p.width <= 0) return std::string(text);
    return pad(text, static_cast<std::size_t>(p.width));
}

// The pattern of a picture's form: one of the fixed forms, with its separator
// replaced when the picture names one, or the program's short or long form
// that follows them; "" for a form that does not exist.
template <std::size_t N>
std::string formPattern(const Picture& p, const char* const (&fixed)[N], char fixedSeparator,
                        const std::string& shortForm, const std::string& longForm) {
    // Entry 0 of each table is an empty placeholder, so a form number is also its index. The two
    // forms after the table come from the locale: 17 and 18 for dates, 7 and 8 for times.
    constexpr int lastFixed = static_cast<int>(N) - 1;
    if (p.form == lastFixed + 1) return shortForm;
    if (p.form == lastFixed + 2) return longForm;
    if (p.form < 1 || p.form > lastFixed) return {};
    std::string pattern = fixed[p.form];
    // Only the form's own separator is replaced. The blanks and commas of forms such as "mmm d,
    // yyyy" stay, and the locale's forms, returned above, ignore the picture's separator.
    if (p.separator)
        for (char& c : pattern)
            if (c == fixedSeparator) c = p.separator;
    return pattern;
}

std::string datePatternFor(const Picture& p, const DateLocale& locale) {
    static constexpr const char* forms[] = {
        "",           "mm/dd/yy",  "mm/dd/yyyy",  "mmm d, yyyy", "mmmm d, yyyy", "dd/mm/yy",
        "dd/mm/yyyy", "dd mmm yy", "dd mmm yyyy", "yy/mm/dd",    "yyyy/mm/dd",   "yymmdd",
        "yyyymmdd",   "mm/yy",     "mm/yyyy",     "yy/mm",       "yyyy/mm"};
    return formPattern(p, forms, '/', locale.shortDate, locale.longDate);
}

std::string timePatternFor(const Picture& p, const DateLocale& locale) {
    static constexpr const char* forms[] = {"", "hh:mm", "hhmm", "h:mmtt", "hh:mm:ss", "hhmmss", "h:mm:sstt"};
    return formPattern(p, forms, ':', locale.shortTime, locale.longTime);
}

std::string formatDate(const Decimal& value, const Picture& p, const DateLocale& locale) {
    const std::int64_t n = value.toInt64();
    const std::string pattern = datePatternFor(p, locale);
    // Zero, negative numbers and days past the last one have no date. They give an empty string
    // rather than blanks or "#".
    if (n <= 0 || n > kLastDay || pattern.empty()) return {};
    return formatDatePattern(n, pattern, locale);
}

std::string formatTime(const Decimal& value, const Picture& p, const DateLocale& locale) {
    const std::int64_t t = value.toInt64();
    const std::string pattern = timePatternFor(p, locale);
    // Zero is a valid time, midnight, and is shown unless the picture asks for a blank. Values up
    // to 100 days are let through, so elapsed times longer than a day can be formatted.
    if (t < 0 || (t == 0 && p.blankWhenZero) || t > 100LL * kHundredthsPerDay || pattern.empty()) return {};
    return formatTimePattern(static_cast<TimeOfDay>(t), pattern, locale);
}

// Spreads the digits of a whole number over the slots of the pattern and copies every other
// character. 905 in "<#:##" becomes "0905" and then " 9:05".
std::string formatPattern(const Decimal& value, const Picture& p) {
    std::size_t slots = 0;
    for (char c : p.pattern)
        if (c == '#' || c == '<') ++slots;
    // Sign and fraction are dropped, since a pattern has no place for them.
    std::string digits = numberText(value.abs().truncated(0));
    // With more digits than slots, every slot shows "#" while the fixed characters stay.
    const bool fits = digits.size() <= slots;
    // Zeros in front make digits and slots equal in number, so k below cannot run past the end.
    if (fits) digits.insert(0, slots - digits.size(), '0');
    std::string out;
    std::size_t k = 0;
    bool leading = true;
    for (char c : p.pattern) {
        if (c != '#' && c != '<') {
            out += c;
            continue;
        }
        const char digit = fits ? digits[k++] : '#';
        // Only a zero before the first digit shown turns blank. A "#" slot always prints its digit
        // and so ends the leading part, even with a zero.
        if (c == '<' && leading && digit == '0') {
            out += ' ';
        } else {
            out += digit;
            leading = false;
        }
    }
    return out;
}

// Shared by formatKeyIn() and deformatKeyIn(), which must agree on what is a slot and what is
// fixed text.
bool keyInSlot(char c) {
    return c == '#' || c == '<' || c == '@' || c == '^' || c == '?' || c == 'x' || c == 'X';
}

std::string formatKeyIn(std::string_view text, const Picture& p) {
    std::string out;
    std::size_t k = 0;
    for (char c : p.pattern) {
        if (!keyInSlot(c)) {
            out += c;
            continue;
        }
        // Each slot takes one character. When the text runs out the remaining slots are blank, and
        // text beyond the last slot is dropped.
        const char typed = k < text.size() ? text[k++] : ' ';
        // Only "^" changes what was typed; the other slots do not check whether a character suits
        // them.
        out += c == '^' ? upperChar(typed) : typed;
    }
    return out;
}

std::string formatScientific(const Decimal& value, const Picture& p) {
    if (p.blankWhenZero && value.isZero()) return std::string(static_cast<std::size_t>(p.width), ' ');
    // The longest result has a sign, one digit, the point, 30 decimals and an exponent such as
    // "e+308", 38 characters in all.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", p.decimals, value.toDouble());
    const std::string text = buffer;
    if (p.width <= 0) return text;
    if (text.size() > static_cast<std::size_t>(p.width)) return overflow(p.width);
    // Shorter results are set to the right of the field.
    return std::string(static_cast<std::size_t>(p.width) - text.size(), ' ') + text;
}

// The formatter for numeric values; the overloads for numbers all end here. Text and key-in
// pictures work on characters, so the number is first written out as plain text for them.
std::string formatValue(const Decimal& value, const Picture& p, const DateLocale& locale) {
    switch (p.kind) {
        case Picture::Kind::Number:
            return formatNumber(value, p);
        case Picture::Kind::Date:
            return formatDate(value, p, locale);
        case Picture::Kind::Time:
            return formatTime(value, p, locale);
        case Picture::Kind::Pattern:
            return formatPattern(value, p);
        case Picture::Kind::Scientific:
            return formatScientific(value, p);
        case Picture::Kind::KeyIn:
            return formatKeyIn(numberText(value), p);
        case Picture::Kind::Text:
            return formatText(numberText(value), p);
        case Picture::Kind::Plain:
            break;
    }
    return numberText(value);
}

}  // namespace

std::string format(const Decimal& value, std::string_view picture, const DateLocale& locale) {
    return formatValue(value, Picture::parse(picture), locale);
}

std::string format(double value, std::string_view picture, const DateLocale& locale) {
    // Converted first, so rounding to the picture's decimals works on the Decimal and not on the
    // binary value.
    return format(Decimal(value), picture, locale);
}

std::string format(float value, std::string_view picture, const DateLocale& locale) {
    return format(Decimal(value), picture, locale);
}

std::string format(std::string_view text, std::string_view picture, const DateLocale& locale) {
    const Picture p = Picture::parse(picture);
    // Text under a text, key-in or plain picture keeps its characters as they are, such as zeros
    // in front. For all other kinds it is first read as a number.
    switch (p.kind) {
        case Picture::Kind::Text:
            return formatText(text, p);
        case Picture::Kind::KeyIn:
            return formatKeyIn(text, p);
        case Picture::Kind::Plain:
            return std::string(text);
        default:
            return formatValue(Decimal::fromText(text), p, locale);
    }
}

// --- DEFORMAT ---------------------------------------------------------------

namespace {

// Keeps the digits and the first decimal mark of the picture, written as ".", and drops everything
// else. With a decimal comma, "1.234,50" is read as "1234.50".
Decimal deformatNumberText(std::string_view text, const Picture& p) {
    std::string clean;
    // A minus or an opening bracket counts wherever it stands, so "-12", "12-" and "(12)" all give
    // -12.
    bool negative = false;
    for (char c : text) {
        if (isDigitChar(c))
            clean += c;
        else if (c == p.decimalPoint && clean.find('.') == std::string::npos)
            clean += '.';
        else if (c == '-' || c == '(')
            negative = true;
    }
    const Decimal value = Decimal::fromText(clean);
    return negative ? -value : value;
}

// A run of digits or of letters. The text is in word for both kinds, and digits is the length of a
// number as typed, with its leading zeros.
struct Token {
    bool number;
    int value;
    std::size_t digits;
    std::string word;
};

// Splits wherever digits and letters meet, and drops all other characters: "5pm" gives "5" and
// "pm", and "12/03/2024" gives three numbers.
std::vector<Token> tokenize(std::string_view text) {
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < text.size();) {
        if (isDigitChar(text[i])) {
            const std::size_t start = i;
            while (i < text.size() && isDigitChar(text[i])) ++i;
            tokens.push_back({true, 0, i - start, std::string(text.substr(start, i - start))});
        } else if (isLetter(text[i])) {
            const std::size_t start = i;
            while (i < text.size() && isLetter(text[i])) ++i;
            tokens.push_back({false, 0, 0, std::string(text.substr(start, i - start))});
        } else {
            ++i;
        }
    }
    return tokens;
}

// The month a word names (full or short name, or a leading part of at least
// three letters), in the program's names, English or Afrikaans; 0 when none.
int monthOfWord(std::string_view word, const DateLocale& locale) {
    // Shorter parts are ambiguous: "ju" could be June or July.
    if (word.size() < 3) return 0;
    static const DateLocale english = DateLocale::english(), afrikaans = DateLocale::afrikaans();
    // The program's own names are tried first, so they win where a word means different months in
    // two languages.
    for (const DateLocale* names : {&locale, &english, &afrikaans})
        for (int m = 0; m < 12; ++m) {
            const auto& full = names->monthNames[static_cast<std::size_t>(m)];
            if (equalNoCase(word, names->shortMonthNames[static_cast<std::size_t>(m)]) ||
                (word.size() <= full.size() &&
                 equalNoCase(word, std::string_view(full).substr(0, word.size()))))
                return m + 1;
        }
    return 0;
}

// The order of day, month and year fields in a date pattern ("dd/mm/yyyy" -> "dmy").
std::string fieldOrder(std::string_view pattern) {
    // Each field counts once, where its letter first appears, so "mmm d, yyyy" gives "mdy". Only a
    // pattern's d, m and y matter here.
    std::string order;
    for (char c : pattern) {
        c = lowerAscii(c);
        if ((c == 'd' || c == 'm' || c == 'y') && order.find(c) == std::string::npos) order += c;
    }
    return order;
}

// Takes the numbers of the text in the order of the picture's fields, with the month also accepted
// as a word. Returns 0 when no date can be made of it.
DayNumber deformatDate(std::string_view text, const Picture& p, const DateLocale& locale) {
    const std::string pattern = datePatternFor(p, locale);
    // A form that does not exist still allows input, in the order of the locale's short date.
    const std::string order = fieldOrder(pattern.empty() ? locale.shortDate : pattern);
    std::vector<Token> tokens = tokenize(text);
    int d = 0, m = 0, y = 0;
    bool twoDigitYear = false, haveDay = false, haveMonth = false, haveYear = false;
    std::vector<Token> numbers;
    // The first word that names a month sets it; other words are passed over.
    for (const auto& t : tokens) {
        if (t.number)
            numbers.push_back(t);
        else if (!haveMonth && (m = monthOfWord(t.word, locale)) != 0)
            haveMonth = true;
    }
    // One run of digits typed without separators: split it by the form's field widths.
    if (numbers.size() == 1 && order.size() >= 2 && numbers[0].digits >= 4 && !haveMonth) {
        const std::string run = numbers[0].word;
        // The year gets four digits when the run is long enough for them. With three fields,
        // "15032024" splits into 15, 03 and 2024, and "150324" into 15, 03 and 24. With month and
        // year only, six digits are enough.
        const std::size_t yearWidth = run.size() >= 2 * order.size() + 2 ? 4 : 2;
        numbers.clear();
        std::size_t at = 0;
        for (char field : order) {
            const std::size_t w = field == 'y' ? yearWidth : 2;
            // A short run leaves the last fields out: "1503" under "dmy" gives day and month, and
            // the year is filled in below.
            if (at >= run.size()) break;
            const std::string part = run.substr(at, w);
            numbers.push_back({true, 0, part.size(), part});
            at += w;
        }
    }
    std::size_t next = 0;
    for (char field : order) {
        // A month given as a word uses up no number. "5 March 2024" under "mdy" therefore reads 5
        // as the day and 2024 as the year.
        if (field == 'm' && haveMonth) continue;
        if (next >= numbers.size()) break;
        const Token& t = numbers[next++];
        // Six digits at most keep atoi within the range of an int.
        const int value = std::atoi(t.word.substr(0, 6).c_str());
        if (field == 'd') {
            d = value;
            haveDay = true;
        } else if (field == 'm') {
            m = value;
            haveMonth = true;
        } else {
            y = value;
            // Goes by the digits typed and not by the value, so "24" is completed to a full year
            // and "0024" is not.
            twoDigitYear = t.digits <= 2;
            haveYear = true;
        }
    }
    if (!haveMonth) return 0;
    if (!haveDay) {
        // A form that has a day needs one; only forms of month and year fall back to the first of
        // the month.
        if (order.find('d') != std::string::npos) return 0;
        d = 1;  // month-and-year forms
    }
    // A date typed without a year is taken in the current one.
    if (!haveYear)
        y = year(today());
    else if (twoDigitYear)
        y = fullYear(y);
    return dayNumber(y, m, d);
}

TimeOfDay deformatTime(std::string_view text, const DateLocale& locale) {
    std::vector<Token> tokens = tokenize(text);
    std::vector<int> parts;
    bool pm = false, am = false;
    for (const auto& t : tokens) {
        if (!t.number) {
            // The locale's own words count as well as the English ones and the single letters.
            pm =
                pm || equalNoCase(t.word, locale.pm) || equalNoCase(t.word, "PM") || equalNoCase(t.word, "P");
            am =
                am || equalNoCase(t.word, locale.am) || equalNoCase(t.word, "AM") || equalNoCase(t.word, "A");
            continue;
        }
        // At most two tokens means the run stands alone or with one other token, such as "pm".
        // Then three or more digits hold several parts.
        if (tokens.size() <= 2 && t.digits >= 3) {
            // "1730" or "173000": two digits a part, the hours taking what is left over.
            const std::string& run = t.word;
            // An odd length leaves one digit for the hours: "930" is 9 and 30, while "1730" is 17
            // and 30.
            const std::size_t hourDigits = run.size() % 2 == 0 ? 2 : 1;
            parts.push_back(std::atoi(run.substr(0, hourDigits).c_str()));
            // Stops at three parts, so digits after the seconds are ignored.
            for (std::size_t at = hourDigits; at < run.size() && parts.size() < 3; at += 2)
                parts.push_back(std::atoi(run.substr(at, 2).c_str()));
        } else {
            parts.push_back(std::atoi(t.word.substr(0, 6).c_str()));
        }
    }
    if (parts.empty()) return 0;
    int h = parts[0];
    const int m = parts.size() > 1 ? parts[1] : 0, s = parts.size() > 2 ? parts[2] : 0;
    // Twelve is the exception on both sides: 12 PM stays 12 and 12 AM becomes 0. "930pm" gives
    // 21:30.
    if (pm && h < 12) h += 12;
    if (am && h == 12) h = 0;
    // Minutes and seconds must be real ones, while hours have no limit of their own here.
    if (m > 59 || s > 59) return 0;
    // Elapsed times may run past 24 hours, but never past what a time value holds.
    const long long hundredths = ((static_cast<long long>(h) * 60 + m) * 60 + s) * 100;
    // The sum is made in long long, so it cannot overflow before this test. 17:30 gives 63000
    // seconds and so 6300000.
    if (hundredths > std::numeric_limits<TimeOfDay>::max()) return 0;
    return static_cast<TimeOfDay>(hundredths);
}

// The reverse of formatKeyIn(): goes through pattern and text side by side and keeps only what
// stands in a slot, so "12-34" under "##-##" gives "1234". The text must still contain the fixed
// characters, or the positions no longer agree.
std::string deformatKeyIn(std::string_view text, const Picture& p) {
    std::string out;
    for (std::size_t i = 0; i < p.pattern.size() && i < text.size(); ++i)
        if (keyInSlot(p.pattern[i])) out += text[i];
    return clip(out);
}

}  // namespace

Decimal deformatNumber(std::string_view text, std::string_view picture, const DateLocale& locale) {
    const Picture p = Picture::parse(picture);
    switch (p.kind) {
        case Picture::Kind::Number:
            return deformatNumberText(text, p);
        case Picture::Kind::Date:
            return deformatDate(text, p, locale);
        case Picture::Kind::Time:
            return deformatTime(text, locale);
        case Picture::Kind::Pattern:
            // The fixed characters of a pattern carry no value, so only the digits are read, as a
            // whole number.
            return Decimal::fromText(digitsOnly(text));
        case Picture::Kind::Scientific:
            // strtod needs a closing zero byte, which a string_view does not promise, hence the
            // copy.
            return Decimal(std::strtod(std::string(text).c_str(), nullptr));
        case Picture::Kind::KeyIn:
            return Decimal::fromText(deformatKeyIn(text, p));
        case Picture::Kind::Text:
        case Picture::Kind::Plain:
            break;
    }
    // Text and plain pictures have nothing to undo, so the text is read as a number directly.
    return Decimal::fromText(text);
}

std::string deformat(std::string_view text, std::string_view picture, const DateLocale& locale) {
    const Picture p = Picture::parse(picture);
    switch (p.kind) {
        case Picture::Kind::Text:
        case Picture::Kind::Plain:
            return std::string(text);
        case Picture::Kind::KeyIn:
            return deformatKeyIn(text, p);
        default:
            // All other kinds go through their numeric value, so a date comes back as the text of
            // its day number.
            return deformatNumber(text, picture, locale).toString();
    }
}

}  // namespace rt
