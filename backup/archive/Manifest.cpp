/*
 * Writes a manifest as INI text and reads such text back, reporting the line at fault when it
 * cannot. writeManifest puts out the [Backup] keys first and then one [Files] line per entry,
 * turning the UTF-8 folder and names into the file's own encoding; parseManifest turns them back.
 * The parser goes line by line and remembers the current section, which decides how a key=value
 * line is understood. It is stricter with files than with the heading: a malformed file line ends
 * the parse, while an unknown [Backup] key is passed over.
 */
#include "backup/archive/Manifest.h"

#include <charconv>
#include <cstdio>

#include "platform/runtime/Text.h"

namespace backup {

namespace {

// Cuts blanks and tabs at both ends only; text made of nothing else becomes the empty string,
// which the parser then skips as a blank line.
std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

bool sameText(std::string_view a, std::string_view b) {
    return rt::upper(a) == rt::upper(b);
}

// True only when the whole text is the number. from_chars stops at the first character it cannot
// use, so the end has to be compared too: "12x" in base 10 stops after "12" and is refused. A
// value too large for Number comes back as an error, and so does a sign before an unsigned one.
template <typename Number>
bool parseNumber(std::string_view text, Number& value, int base) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string writeManifest(const Manifest& manifest) {
    std::string text;
    auto line = [&](const std::string& content) { text += content + "\r\n"; };
    line("[Backup]");
    line("Tool=" + manifest.tool);
    line("Release=" + manifest.release);
    line("Date=" + manifest.date);
    line("Time=" + manifest.time);
    line("Folder=" + rt::fromUtf8(manifest.folder));
    line("[Files]");
    for (const ManifestFile& file : manifest.files) {
        // Eight hex digits and the terminating zero.
        char crc[9];
        std::snprintf(crc, sizeof crc, "%08x", file.crc);
        line(rt::fromUtf8(file.name) + "=" + (file.program ? "program" : "data") + ";" + std::to_string(file.size) +
             ";" + crc);
    }
    return text;
}

std::optional<Manifest> parseManifest(std::string_view text, int& badLine) {
    Manifest manifest;
    std::string section;
    bool sawBackup = false, sawFiles = false;
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line may lack its line end; start then lands past the text and the loop stops.
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        ++number;
        // Lines are split at LF alone, so the CR of a CR LF pair is still there.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        const std::string content = trimmed(raw);
        if (content.empty()) continue;
        if (content.front() == '[') {
            if (content.back() != ']') {
                badLine = number;
                return std::nullopt;
            }
            section = content.substr(1, content.size() - 2);
            if (sameText(section, "Backup")) sawBackup = true;
            else if (sameText(section, "Files")) sawFiles = true;
            else {
                badLine = number;
                return std::nullopt;
            }
            continue;
        }
        const auto equals = content.find('=');
        // Refuses a line before the first section, one without "=", and one with nothing before
        // it.
        if (section.empty() || equals == std::string::npos || equals == 0) {
            badLine = number;
            return std::nullopt;
        }
        const std::string key = trimmed(std::string_view(content).substr(0, equals));
        const std::string value = trimmed(std::string_view(content).substr(equals + 1));
        // Keys absent here leave the defaults of Manifest in place.
        if (sameText(section, "Backup")) {
            if (sameText(key, "Tool")) manifest.tool = value;
            else if (sameText(key, "Release")) manifest.release = value;
            else if (sameText(key, "Date")) manifest.date = value;
            else if (sameText(key, "Time")) manifest.time = value;
            else if (sameText(key, "Folder")) manifest.folder = rt::toUtf8(value);
            continue;
        }
        // name=<data|program>;<size>;<crc32 hex>
        ManifestFile file;
        file.name = rt::toUtf8(key);
        const auto first = value.find(';');
        // When the first ";" is absent, npos is carried over, so the one test below catches either
        // missing separator. With "data;120;0000beef" first is 4 and second 8, giving the size
        // text "120" and the CRC text "0000beef".
        const auto second = first == std::string::npos ? first : value.find(';', first + 1);
        if (second == std::string::npos) {
            badLine = number;
            return std::nullopt;
        }
        const std::string kind = value.substr(0, first);
        if (sameText(kind, "program")) file.program = true;
        else if (!sameText(kind, "data")) {
            badLine = number;
            return std::nullopt;
        }
        if (!parseNumber(std::string_view(value).substr(first + 1, second - first - 1), file.size, 10) ||
            !parseNumber(std::string_view(value).substr(second + 1), file.crc, 16)) {
            badLine = number;
            return std::nullopt;
        }
        manifest.files.push_back(file);
    }
    if (!sawBackup || !sawFiles) {
        badLine = 0;
        return std::nullopt;
    }
    return manifest;
}

}  // namespace backup
