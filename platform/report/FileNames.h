// Output file names of the preview: cleaning a name the user typed, the full
// name a writer writes to, and the file-name prompt before a save.
//
// Names are in the system's notation, where "\" separates folders; a name
// that starts with "/" is a Linux path as a file dialog returns it, and its
// "/" separate folders. The result is always a Linux path.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace report {

struct FileNameRules {
    bool allowCommas = false;
    // Folder for names without one: -1 the current folder, -2 defaultFolder,
    // any other value the user's home folder.
    int defaultFilePath = -1;
    std::string defaultFolder;
    std::filesystem::path currentFolder;  // empty: the process's current folder
};

// "/" (outside a Linux path) and "," (unless allowed) become "_"; a name
// without a folder goes into the default folder; in the file part every
// control character and each of " * / : ; < > ? \ | becomes "_".
// "Herd/2024,May.pdf" → "<current folder>/Herd_2024_May.pdf".
std::string cleanFileName(std::string_view name, const FileNameRules& rules = {});

// The full name a writer writes to: clipped; the default extension (".pdf")
// appended when the file part has none; a relative name placed in the
// current folder.
std::string outputFileName(std::string_view name, std::string_view defaultExtension,
                           const std::filesystem::path& currentFolder = {});

// The extension a lookup mask implies ("*.pdf" → "pdf"); empty when it holds "?" or "*".
std::string maskExtension(std::string_view mask);
// A name chosen in the lookup gets "." + extension when it has none.
std::string withDefaultExtension(std::string_view name, std::string_view extension);

enum class SaveFormat { Pdf = 1, Excel = 2, Word = 3 };

struct SaveFormatInfo {
    const char* mask;       // "*.pdf"
    const char* extension;  // ".pdf"
};
SaveFormatInfo saveFormatInfo(SaveFormat format) noexcept;

// The prompt window: prompt "Filename" with the lookup mask, and a second
// prompt ("Password") when secondPrompt is not empty. False: cancelled.
using GetData = std::function<bool(std::string_view prompt, std::string& answer, std::string_view mask,
                                   std::string_view secondPrompt, std::string& secondAnswer)>;

// Before a save: unless the prompt is skipped (hidden window, name change
// prevented, automatic output), the name is cleaned and the user asked for
// it and for the open password. The cleaned name
// is left in fileName and returned; nothing when the user cancelled or the
// name is blank.
std::optional<std::string> chooseOutputFile(SaveFormat format, std::string& fileName, std::string& password,
                                            bool skipPrompt, const GetData& getData,
                                            const FileNameRules& rules = {});

}  // namespace report
