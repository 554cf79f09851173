// Page geometry and drawing attributes shared by report layouts and page
// files. Every position and size is in thousandths of an inch, measured from
// the page's top-left corner (bands) or from the band's top-left (controls).
#pragma once

#include <cstdint>
#include <string>

namespace report {

struct Rect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    std::int32_t right() const noexcept { return x + width; }
    std::int32_t bottom() const noexcept { return y + height; }
    Rect translated(std::int32_t dx, std::int32_t dy) const noexcept { return {x + dx, y + dy, width, height}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

enum class Orientation : std::uint8_t { Portrait = 0, Landscape = 1 };

// Paper in portrait, thousandths of an inch. A4 is the default; Letter is a
// setting (the layouts are the same on both).
enum class Paper : std::uint8_t { A4 = 0, Letter = 1 };

struct PageSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const PageSize&, const PageSize&) = default;
};

PageSize pageSize(Paper paper, Orientation orientation) noexcept;

enum class Align : std::uint8_t { Left = 0, Right = 1, Center = 2 };

enum FontStyle : std::uint8_t {
    FontRegular = 0,
    FontBold = 1,
    FontItalic = 2,
    FontUnderline = 4,
    FontStrikeOut = 8,
};

struct Font {
    std::string name = "Arial";
    std::int32_t size = 8;  // points
    std::uint8_t style = FontRegular;
    std::uint32_t color = 0;  // 0xRRGGBB

    bool bold() const noexcept { return (style & FontBold) != 0; }
    friend bool operator==(const Font&, const Font&) = default;
};

}  // namespace report
