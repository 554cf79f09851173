/*
 * Searches page files for a text by folding both sides to lower-case code points and looking for
 * one inside the other. searchPages picks the order of pages, findInPageFile loads each one and
 * findOnPage does the comparing, so a page is read from disk only when its turn comes. The first
 * hit ends the search.
 */
#include "platform/report/PageSearch.h"

#include <string>

#include "platform/runtime/Text.h"

namespace report {

namespace {

// Lower case of the code points Windows-1252 can hold; others stay as they are.
char32_t fold(char32_t c) noexcept {
    if (c >= U'A' && c <= U'Z') return c + 32;
    // Capitals and small letters lie 32 apart here too; 0xD7 is left out because it is the
    // multiplication sign, and adding 32 would make it the division sign.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    switch (c) {
        case 0x160: return 0x161;  // Š
        case 0x152: return 0x153;  // Œ
        case 0x17D: return 0x17E;  // Ž
        case 0x178: return 0xFF;   // Ÿ
        default: return c;
    }
}

// UTF-8 to folded code points; a malformed byte stands for itself.
std::u32string foldUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        char32_t c = b;
        std::size_t n = 1;
        if (b >= 0xC0 && b < 0xE0) n = 2, c = b & 0x1F;
        else if (b >= 0xE0 && b < 0xF0) n = 3, c = b & 0x0F;
        else if (b >= 0xF0 && b < 0xF8) n = 4, c = b & 0x07;
        if (n > 1) {
            // A sequence cut off by the end of the text: its lead byte is kept as a character and
            // the scan goes on one byte later.
            if (i + n > text.size()) {
                n = 1;
                c = b;
            } else {
                // Each following byte adds six bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
                for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            }
        }
        out.push_back(fold(c));
        i += n;
    }
    return out;
}

}  // namespace

std::optional<double> findOnPage(const Page& page, std::string_view text) {
    const std::string_view wanted = rt::clipView(text);
    if (wanted.empty()) return std::nullopt;
    const std::u32string needle = foldUtf8(rt::toUtf8(wanted));
    for (const PageItem& item : page.items) {
        if (item.kind != ItemKind::Text) continue;
        // Items are tried in stored order, so the hit is not necessarily the highest on the page,
        // and a text split over two items is not found.
        if (foldUtf8(item.text).find(needle) == std::u32string::npos) continue;
        if (page.size.height <= 0) return 0.0;
        const double position = static_cast<double>(item.rect.y) / page.size.height;
        // An item placed beyond the page's edges still gives a position from 0 to 1.
        return position < 0 ? 0.0 : position > 1 ? 1.0 : position;
    }
    return std::nullopt;
}

std::optional<double> findInPageFile(const std::string& file, std::string_view text) {
    const std::optional<Page> page = readPageFile(rt::clip(file));
    if (!page) return std::nullopt;
    return findOnPage(*page, text);
}

std::optional<SearchHit> searchPages(const PageQueue& pages, std::int32_t currentPage, int direction,
                                     std::string_view text) {
    const auto n = static_cast<std::int32_t>(pages.size());
    if (n == 0 || rt::clipView(text).empty()) return std::nullopt;
    // last is the page just before start in walking order, so each page is tried once at most.
    // With 5 pages and page 3 current, direction 1 visits 4, 5, 1, 2, 3; direction 0 visits 3, 4,
    // 5, 1, 2; direction -1 visits 2, 1, 5, 4, 3.
    std::int32_t start = currentPage;
    std::int32_t last = 0;
    if (direction >= 0) {
        if (direction == 1) start = currentPage + 1 > n ? 1 : currentPage + 1;
        if (start < 1 || start > n) start = 1;
        last = start == 1 ? n : start - 1;
    } else {
        start = currentPage - 1 < 1 ? n : currentPage - 1;
        if (start > n) start = n;
        last = start == n ? 1 : start + 1;
    }
    for (std::int32_t page = start;;) {
        if (auto position = findInPageFile(pages[static_cast<std::size_t>(page - 1)], text))
            return SearchHit{page, *position};
        if (page == last) return std::nullopt;
        if (direction >= 0)
            page = page == n ? 1 : page + 1;
        else
            page = page == 1 ? n : page - 1;
    }
}

}  // namespace report
