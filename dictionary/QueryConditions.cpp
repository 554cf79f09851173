#include "dictionary/QueryConditions.h"

#include <algorithm>

#include "platform/classlib/Picture.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Text.h"

namespace dict {

namespace {

bool isFieldName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!rt::isAsciiLetter(c) && !(c >= '0' && c <= '9') && c != ':' && c != '_') return false;
    return true;
}

bool isPlainNumber(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9') {
            digits = true;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digits;
}

// A number the expression language reads back as typed: an exact decimal
// holds 38 whole digits, so a longer one (or one with more places than it
// keeps) would be refused by the parser when the query runs.
bool fitsExpression(std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    const std::size_t leading = std::min(digits.find_first_not_of('0'), digits.size());
    const std::size_t whole = std::min(digits.find('.'), digits.size());
    rt::Decimal parsed;
    return whole <= leading + 38 && rt::Decimal::parse(digits, parsed);
}

// A quoted literal of the expression language: a quote inside is doubled.
std::string quoted(std::string_view text) {
    std::string literal = "'";
    for (char c : text) {
        literal += c;
        if (c == '\'') literal += '\'';
    }
    return literal + "'";
}

bool isComparison(std::string_view op) {
    return op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=";
}

}  // namespace

namespace {

// A number or date typed in the field's picture, as the plain number the
// expression compares ("15/03/2024" under a date picture is its day number).
std::optional<std::string> typedNumber(std::string_view value, std::string_view picture) {
    std::string number = rt::clip(rt::trim(value));
    if (number.empty()) return std::nullopt;
    if (!picture.empty() && !classlib::deformatPicture(number, picture, number)) return std::nullopt;
    number = rt::trim(number);
    if (!isPlainNumber(number) || !fitsExpression(number)) return std::nullopt;
    return number;
}

std::optional<std::string> buildSyntax(std::string_view field, char type, std::string_view op,
                                       std::string_view value, std::string_view picture) {
    const std::string name = rt::clip(field);
    const std::string operation = rt::clip(op);
    const std::string upperValue = rt::upper(rt::clipView(value));
    if (!isFieldName(name)) return std::nullopt;
    if (rt::equalNoCase(operation, "Contains") || rt::equalNoCase(operation, "Bevat"))
        return "(Instring(" + quoted(upperValue) + ",Upper(" + name + "),1,1) <> 0 )";
    // Both sides upper-cased, as "Contains" compares.
    if (rt::equalNoCase(operation, "Begins") || rt::equalNoCase(operation, "Begin met"))
        return "Sub(Upper(" + name + "),1," + std::to_string(upperValue.size()) + ") = " + quoted(upperValue);
    if (!isComparison(operation)) return std::nullopt;
    if (type == 'C') return "Upper(" + name + ") " + operation + " " + quoted(upperValue);
    if (type == 'N' || type == 'D') {
        const auto number = typedNumber(value, picture);
        if (number) return name + operation + " " + *number;
    }
    return std::nullopt;
}

// The prefix of a performance-phase file's field ("P10DAM" of "p10dam:mass" as written), else empty.
std::string phasePrefix(std::string_view name) {
    const std::string_view prefix = name.substr(0, std::min(name.find(':'), name.size()));
    for (std::string_view phaseFile : {"P10", "P10S", "P10DAM", "P10CV", "P10CVS"})
        if (rt::equalNoCase(prefix, phaseFile)) return std::string(prefix);
    return {};
}

}  // namespace

std::optional<std::string> conditionSyntax(std::string_view field, char type, std::string_view op,
                                           std::string_view value, std::string_view picture, int phase) {
    auto syntax = buildSyntax(field, type, op, value, picture);
    // A field of a phase file compares only the record of the line's phase.
    if (syntax && phase > 0) {
        const std::string prefix = phasePrefix(rt::clip(field));
        if (!prefix.empty())
            syntax = "(" + prefix + ":PHASENUMBER = " + std::to_string(phase) + " AND " + *syntax + ")";
    }
    // An expression cut to fit Q16:QUERYSYNTAX would no longer be the condition.
    if (syntax && syntax->size() > sizeof(ZTQ16Record::QUERYSYNTAX)) return std::nullopt;
    return syntax;
}

std::string lineQualifier(std::string_view qualifier, int languageNo) {
    const std::string word = rt::upper(rt::trim(qualifier));
    for (std::string_view known : {"AND", "EN", "OR", "OF", "FINISHED", "KLAAR"})
        if (word == known) return word;
    return languageNo == 2 ? "EN" : "AND";
}

std::string selectionFilter(std::span<const ZTQ16Record> lines) {
    std::string filter;
    std::string joiner;
    for (const ZTQ16Record& line : lines) {
        if (!filter.empty()) filter += " " + joiner + " ";
        filter += line.QUERYSYNTAX.clipped();
        const std::string stored = rt::trim(line.FIELDQUALIFIER.view());
        const std::string word = rt::upper(stored);
        if (word == "FINISHED" || word == "KLAAR") break;
        // The Afrikaans words become the language's; any other word joins as stored.
        joiner = word == "EN" ? "AND" : word == "OF" ? "OR" : stored;
    }
    return filter;
}

}  // namespace dict
