// The query export file's lines (see QueryExportFile.h).
#include "queries/QueryExportFile.h"

#include "platform/runtime/Number.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/Text.h"

namespace vlk06 {

// Turns result values into export text without touching a file: exportValue makes a cell's text,
// csvLine quotes and joins the cells, and plainExportName vets the file's name.
std::string csvLine(const std::vector<std::string>& values) {
    std::string line;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) line += ',';
        line += '"';
        for (char c : values[i]) {
            line += c;
            if (c == '"') line += '"';
        }
        line += '"';
    }
    return line;
}

std::string exportValue(std::string_view stored, bool date) {
    const std::string text = rt::clip(stored);
    if (!date) return text;
    const std::string day = rt::trim(text);
    // A minus sign fails the digit test, so "-5" gives an empty value here, while "0" passes it
    // and is emptied by the check below.
    if (day.empty() || day.find_first_not_of("0123456789") != std::string::npos) return {};
    const long number = rt::takenAsNumber<long>(day);
    if (number <= 0) return {};
    return rt::trim(rt::format(number, "@d12"));
}

bool plainExportName(std::string_view name) {
    if (name.empty() || name.size() > 8 || name == "." || name == "..") return false;
    // The cast keeps Windows-1252 letters, negative where char is signed, from passing for control
    // characters.
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 32 || c == 127) return false;
    return true;
}

}  // namespace vlk06
