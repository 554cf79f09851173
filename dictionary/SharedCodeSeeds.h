// The codes of the shared code files whose meaning the program fixes, with an
// English and an Afrikaans description, and the setting up of a new program
// folder with them. A code file that already exists in the folder (under any
// case of its name) is never touched: users' own codes and descriptions stay.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/Declaration.h"

namespace dict {

struct SeedCode {
    std::string_view code;  // the code as text: a number for numeric codes
    std::string_view english;
    std::string_view afrikaans;
};

// The codes seeded into one shared code file.
struct SeedFile {
    int file;                                // dict::file index
    std::string_view englishName;            // physical name in the program folder
    std::string_view afrikaansName;          // the Afrikaans copy's name; equal when one file serves all languages
    std::span<const SeedCode> codes;
};

std::span<const SeedFile> sharedCodeSeeds();

// The record images of one seeded file in one language (2 is Afrikaans):
// each record cleared, the code and description filled, and the further
// fields that the program relies on (phase ages, selectable classes).
std::vector<std::vector<unsigned char>> seedRecords(const SeedFile& seed, int languageNo);

// Creates one code file at `path` (full name without extension) from its
// declaration and adds the records; true on success.
using CodeFileWriter = std::function<bool(const storage::FileDeclaration& declaration, const std::string& path,
                                          std::span<const std::vector<unsigned char>> records)>;

// Writes every seeded code file that is missing from `programFolder`, each
// language copy in its language. Returns the names written.
std::vector<std::string> seedProgramFolder(const std::filesystem::path& programFolder, const CodeFileWriter& write);
// The same through the keyed-file driver, and then the query dictionary
// (seedQueryCatalogue: its copies also when empty).
std::vector<std::string> seedProgramFolder(const std::filesystem::path& programFolder);

// The driver's writer: creates the file, adds the records, and removes the
// file again when any step fails, so that a later run seeds it afresh.
bool createCodeFile(const storage::FileDeclaration& declaration, const std::string& path,
                    std::span<const std::vector<unsigned char>> records);

}  // namespace dict
