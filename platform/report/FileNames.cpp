/*
 * Turns a name that a caller or user gives for an output file into a path, and pairs each save
 * format with its mask and extension. chooseOutputFile cleans the proposed name, lets the getData
 * callback change it and cleans the answer again. The other functions work on strings alone, apart
 * from looking up the current folder or HOME when a folder is needed.
 */
#include "platform/report/FileNames.h"

#include <cstdlib>
#include <system_error>

#include "platform/runtime/Text.h"

namespace report {

namespace {

std::string currentFolderOf(const FileNameRules& rules) {
    if (!rules.currentFolder.empty()) return rules.currentFolder.string();
    // With an error_code a failed lookup gives an empty path instead of throwing; both callers
    // then end up with "/".
    std::error_code ec;
    return std::filesystem::current_path(ec).string();
}

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    return home != nullptr && *home != '\0' ? home : "/";
}

// A dot counts only after the last separator of either kind: "/a.b/report" has no extension,
// ".profile" has one.
bool hasExtension(std::string_view name) {
    const std::size_t slash = name.find_last_of("/\\");
    const std::size_t dot = name.rfind('.');
    return dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
}

}  // namespace

// Only a leading '/' makes slashes separators; otherwise just backslashes split off a folder. So
// "a/b.pdf" becomes "a_b.pdf" in the default folder, while "/x\b:c.pdf" becomes "/x/b_c.pdf".
std::string cleanFileName(std::string_view name, const FileNameRules& rules) {
    std::string text(name);
    const bool linuxPath = !text.empty() && text.front() == '/';
    for (char& c : text) {
        if (c == '/' && !linuxPath) c = '_';
        if (c == ',' && !rules.allowCommas) c = '_';
    }
    const std::size_t split = text.find_last_of(linuxPath ? "/\\" : "\\");
    std::string folder = split == std::string::npos ? std::string() : text.substr(0, split + 1);
    std::string file = split == std::string::npos ? text : text.substr(split + 1);
    for (char& c : folder)
        if (c == '\\') c = '/';
    if (folder.empty()) {
        if (rules.defaultFilePath == -2)
            folder = rt::clip(rules.defaultFolder);
        else if (rules.defaultFilePath == -1)
            folder = currentFolderOf(rules);
        else
            folder = homeFolder();
    }
    if (folder.empty() || folder.back() != '/') folder += '/';
    for (char& c : file) {
        // Unsigned, so that bytes of 128 and above, as in UTF-8 letters, are not negative and
        // taken for control characters.
        const auto code = static_cast<unsigned char>(c);
        if (code < 32 || std::string_view("\"*/:;<>?\\|").find(c) != std::string_view::npos) c = '_';
    }
    return folder + file;
}

// The default extension is appended as it stands, so it must bring its own dot, unlike
// withDefaultExtension's.
std::string outputFileName(std::string_view name, std::string_view defaultExtension,
                           const std::filesystem::path& currentFolder) {
    std::string full = rt::clip(name);
    if (!hasExtension(full)) full += defaultExtension;
    if (full.empty() || full.front() != '/') {
        FileNameRules rules;
        rules.currentFolder = currentFolder;
        std::string folder = currentFolderOf(rules);
        if (folder.empty() || folder.back() != '/') folder += '/';
        full = folder + full;
    }
    return full;
}

// "*.xlsx" gives "xlsx"; "*.*" gives nothing, as a wildcard names no one extension.
std::string maskExtension(std::string_view mask) {
    const std::size_t dot = mask.rfind('.');
    if (dot == std::string_view::npos) return {};
    const std::string_view extension = mask.substr(dot + 1);
    if (extension.find_first_of("?*") != std::string_view::npos) return {};
    return std::string(extension);
}

std::string withDefaultExtension(std::string_view name, std::string_view extension) {
    std::string chosen(name);
    if (!extension.empty() && !rt::clipView(chosen).empty() && !hasExtension(chosen))
        chosen = rt::clip(chosen) + "." + std::string(extension);
    return chosen;
}

SaveFormatInfo saveFormatInfo(SaveFormat format) noexcept {
    switch (format) {
        case SaveFormat::Excel:
            return {"*.xlsx", ".xlsx"};
        case SaveFormat::Word:
            return {"*.docx", ".docx"};
        case SaveFormat::Pdf:
            // Leaves the switch for the PDF return, which also serves a value outside the
            // enumerators.
            break;
    }
    return {"*.pdf", ".pdf"};
}

std::optional<std::string> chooseOutputFile(SaveFormat format, std::string& fileName, std::string& password,
                                            bool skipPrompt, const GetData& getData,
                                            const FileNameRules& rules) {
    const SaveFormatInfo info = saveFormatInfo(format);
    if (!skipPrompt) {
        fileName = cleanFileName(fileName, rules);
        // The callback edits copies, so a cancelled prompt leaves password untouched; fileName
        // already holds its cleaned form.
        std::string answer = fileName;
        std::string secret = password;
        if (!getData || !getData("Filename", answer, info.mask, "Password", secret)) return std::nullopt;
        fileName = answer;
        password = secret;
    }
    if (rt::clipView(fileName).empty()) return std::nullopt;
    fileName = cleanFileName(fileName, rules);
    return fileName;
}

}  // namespace report
