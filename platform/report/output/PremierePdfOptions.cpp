/*
 * Translates the preview's permission flags into an engine's own bits by adding the matching table
 * columns to the engine's start value. Flags 10 (print and copy) give 4 + 16 = 20 for the first
 * row, but 8 + 4 = 12 for "i2pdf".
 */
#include "platform/report/output/PremierePdfOptions.h"

#include "platform/runtime/Program.h"
#include "platform/runtime/Text.h"

namespace report {

namespace {

struct EngineBits {
    std::string_view engine;
    std::int32_t start;
    std::int32_t print, change, copy, annotate;  // added for flags 2, 4, 8, 16
};

constexpr EngineBits Engines[] = {
    {PdfEngineKeyword, 0, 4, 8, 16, 32},
    {"i2pdf", 0, 8, 1, 4, 2},
    {"pdf-tools", -3904, 4, 8, 16, 32},
    {"wpdf", 1, 2, 4, 8, 16},
};

}  // namespace

std::int32_t GETPERMISSIONS(std::string_view engine, std::int32_t flags) {
    const std::string name = rt::lower(rt::clip(engine));
    for (const EngineBits& e : Engines) {
        if (name != e.engine) continue;
        // With all four flags set this engine gets a fixed value; the sum would have been -3904 +
        // 60 = -3844.
        if (e.engine == "pdf-tools" && flags == 30) return -4;
        std::int32_t bits = e.start;
        if (flags & 2) bits += e.print;
        if (flags & 4) bits += e.change;
        if (flags & 8) bits += e.copy;
        if (flags & 16) bits += e.annotate;
        return bits;
    }
    rt::trace("pdf engine not found");
    return 0;
}

}  // namespace report
