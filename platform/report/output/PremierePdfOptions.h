// PREMIEREPDFOPTIONS: the permission bits each PDF engine the preview knows
// expects for the preview's permission flags (2 print, 4 change, 8 copy,
// 16 annotate). The PDF procedure always passes our own engine's keyword, so
// its row gives the permission bits of the PDF standard.
#pragma once

#include <cstdint>
#include <string_view>

namespace report {

// The keyword of the PDF generator the preview and the PDF procedure use.
inline constexpr std::string_view PdfEngineKeyword = "pdfgenerator";

// The engine name is compared lower-cased; an unknown engine writes the
// trace line "pdf engine not found" and gives 0.
std::int32_t GETPERMISSIONS(std::string_view engine, std::int32_t flags);

}  // namespace report
