// GETINI / PUTINI; see IniFile.h.
#include "platform/runtime/IniFile.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Text.h"

namespace rt {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t npos = std::string::npos;

struct IniText {
    std::vector<std::string> lines;  // without their line ends
    // Stays true for a text that was never parsed, which is how a newly created file gets its CR
    // LF.
    bool crlf = true;
};

// A file that cannot be opened gives nullopt, an empty one an empty string.
std::optional<std::string> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Splits at each LF. "a\nb" and "a\nb\n" both give the two lines "a" and "b", so a closing line
// end does not turn into an extra blank line when the text is written back.
IniText parse(const std::string& bytes) {
    IniText text;
    // One CR LF anywhere marks the whole text as CR LF, and so does a text without any LF. Only a
    // text whose line ends are all bare LF is written back with LF.
    text.crlf = bytes.empty() || bytes.find("\r\n") != npos || bytes.find('\n') == npos;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        std::string line = bytes.substr(start, end == npos ? npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        text.lines.push_back(std::move(line));
        if (end == npos) break;
        start = end + 1;
    }
    return text;
}

// The result is a view into the argument, so the text behind it must outlive it.
std::string_view trimmed(std::string_view text) {
    std::size_t first = text.find_first_not_of(" \t\r");
    if (first == npos) return {};
    std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool sameName(std::string_view a, std::string_view b) {
    a = trimmed(a);
    b = trimmed(b);
    return a.size() == b.size() && equalNoCase(a, b);
}

// The section named on a header line, if it is one.
std::optional<std::string_view> sectionOf(std::string_view line) {
    // Whatever follows the first "]" is ignored: "[ Main ] x" names the section "Main".
    line = trimmed(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    std::size_t close = line.find(']');
    if (close == npos) return std::nullopt;
    return trimmed(line.substr(1, close - 1));
}

// The key of a key line ("key = value"); comments and other lines have none.
std::optional<std::string_view> keyOf(std::string_view line) {
    std::string_view t = trimmed(line);
    if (t.empty() || t.front() == ';') return std::nullopt;
    // The first "=" splits the line, so "path=a=b" has the key "path" and the value "a=b".
    std::size_t equals = line.find('=');
    if (equals == npos) return std::nullopt;
    return trimmed(line.substr(0, equals));
}

// Lines [header, end) of the first section with the name; header is npos when absent.
struct SectionSpan {
    std::size_t header = npos;
    std::size_t end = npos;
};

// The next header of any name ends the span, so a second section with the same name further down
// is not searched.
SectionSpan findSection(const IniText& text, std::string_view section) {
    SectionSpan span;
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        auto name = sectionOf(text.lines[i]);
        if (!name) continue;
        if (span.header != npos) {
            span.end = i;
            return span;
        }
        if (sameName(*name, section)) span.header = i;
    }
    if (span.header != npos) span.end = text.lines.size();
    return span;
}

// The span must have been found: with header at npos the start index would wrap round to 0. Both
// callers test the header first.
std::size_t findKey(const IniText& text, const SectionSpan& span, std::string_view key) {
    for (std::size_t i = span.header + 1; i < span.end; ++i) {
        auto name = keyOf(text.lines[i]);
        if (name && sameName(*name, key)) return i;
    }
    return npos;
}

// Returns false so that a caller can set the error status and leave in one statement.
bool fail(int code, std::string text, std::string detail) {
    setError(code, std::move(text), {}, std::move(detail));
    return false;
}

// Each CR and each LF becomes a blank of its own, so a CR LF inside a value leaves two.
std::string oneLine(std::string_view value) {
    std::string result(value);
    for (char& c : result)
        if (c == '\r' || c == '\n') c = ' ';
    return result;
}

}  // namespace

std::string getIni(std::string_view section, std::string_view key, std::string_view defaultValue,
                   std::string_view file) {
    if (file.empty()) return std::string(defaultValue);
    auto bytes = readBytes(resolvePath(file));
    if (!bytes) return std::string(defaultValue);
    IniText text = parse(*bytes);
    SectionSpan span = findSection(text, section);
    if (span.header == npos) return std::string(defaultValue);
    std::size_t line = findKey(text, span, key);
    if (line == npos) return std::string(defaultValue);
    const std::string& found = text.lines[line];
    // The line has an "=", or keyOf would not have matched it. The value is copied out because the
    // parsed text ends with this call.
    return std::string(trimmed(std::string_view(found).substr(found.find('=') + 1)));
}

bool putIni(std::string_view section, std::string_view key, std::string_view value, std::string_view file) {
    std::string_view sectionName = trimmed(section), keyName = trimmed(key);
    // sectionOf stops at the first "]", so a section "a]b" would be read back as "a" and never be
    // found again.
    if (sectionName.empty() || sectionName.find_first_of("]\r\n") != npos)
        return fail(kFileSystemError, "Invalid section name", std::string(section));
    // A key with "=" would be split too early, one starting with ";" would read as a comment, and
    // one starting with "[" could be taken for a header.
    if (keyName.empty() || keyName.find_first_of("=\r\n") != npos || keyName.front() == '[' ||
        keyName.front() == ';')
        return fail(kFileSystemError, "Invalid key name", std::string(key));
    if (file.empty()) return fail(kFileNotFound, "File Not Found", {});

    IniText text;
    // When nothing can be read the text stays empty, and the steps below then build the section
    // and the key from scratch.
    if (auto bytes = readBytes(resolvePath(file))) text = parse(*bytes);

    std::string entry = std::string(keyName) + "=" + oneLine(value);
    SectionSpan span = findSection(text, sectionName);
    if (span.header == npos) {
        std::string header = "[";
        header.append(sectionName).append("]");
        text.lines.push_back(std::move(header));
        text.lines.push_back(entry);
    } else if (std::size_t line = findKey(text, span, keyName); line != npos) {
        // Keep the key as the file spells it.
        std::string_view old = text.lines[line];
        // The new line is complete before it is assigned, which matters because `old` looks into
        // the string being replaced.
        text.lines[line] = std::string(trimmed(old.substr(0, old.find('=')))) + "=" + oneLine(value);
    } else {
        // After the section's last non-blank line, so blank lines between
        // sections stay where they are.
        std::size_t at = span.end;
        while (at > span.header + 1 && trimmed(text.lines[at - 1]).empty()) --at;
        // With the header at 0, a key at 1, a blank line at 2 and the next header at 3, `at` goes
        // from 3 to 2 and the entry lands before the blank line. In an empty section it stops
        // right below the header.
        text.lines.insert(text.lines.begin() + static_cast<std::ptrdiff_t>(at), entry);
    }

    std::string bytes;
    const char* end = text.crlf ? "\r\n" : "\n";
    // The last line gets a line end as well, even if the file had none there.
    for (const auto& line : text.lines) bytes += line + end;
    return writeWholeFile(file, bytes);
}

}  // namespace rt
