/*
 * Turns a queue of report pages into an Excel workbook with a single sheet. writeXlsx loads the
 * pages and their grid first, then hands writeOfficeFile a callback that writes the workbook under
 * whatever name it is given. Each grid row becomes a sheet row, and plainNumberDecimals decides
 * for each cell between a number and a string. Formats lets cells that look alike share one format
 * within that workbook.
 */
#include "platform/report/output/XlsxWriter.h"

#include <xlsxwriter.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <tuple>

#include "platform/report/PageGrid.h"
#include "platform/report/output/OfficeEncryption.h"

namespace report {

namespace {

// Excel column widths count characters of the default font: about 12.6 to an inch.
double columnWidth(std::int32_t thousandths) {
    // The floor of 2 keeps a narrow grid column usable: 500 thousandths give 6.3 characters, while
    // 100 would give 1.26 and become 2.
    return std::max(2.0, thousandths / 1000.0 * 12.6);
}

class Formats {
  public:
    explicit Formats(lxw_workbook* workbook) : workbook_(workbook) {}

    // Looks the format up by font, alignment and decimals together and creates it only on a miss.
    // A further property set on the format must also go into the key, or cells that differ in it
    // would share one format.
    lxw_format* get(const PageItem& item, int decimals) {
        const auto key =
            std::make_tuple(item.font.name, item.font.size, item.font.style, item.align, decimals);
        auto at = formats_.find(key);
        if (at != formats_.end()) return at->second;
        lxw_format* format = workbook_add_format(workbook_);
        format_set_font_name(format, item.font.name.c_str());
        format_set_font_size(format, item.font.size > 0 ? item.font.size : 8);
        if (item.font.style & FontBold) format_set_bold(format);
        if (item.font.style & FontItalic) format_set_italic(format);
        if (item.font.style & FontUnderline) format_set_underline(format, LXW_UNDERLINE_SINGLE);
        if (item.font.style & FontStrikeOut) format_set_font_strikeout(format);
        if (item.align == Align::Right) format_set_align(format, LXW_ALIGN_RIGHT);
        if (item.align == Align::Center) format_set_align(format, LXW_ALIGN_CENTER);
        // -1 marks text and leaves the number format alone; 2 gives "0.00", so the trailing zeros
        // of the report still show.
        if (decimals >= 0)
            format_set_num_format(
                format,
                decimals == 0 ? "0" : ("0." + std::string(static_cast<std::size_t>(decimals), '0')).c_str());
        formats_.emplace(key, format);
        return format;
    }

  private:
    // The workbook owns the formats and frees them when it is closed, so the map's pointers must
    // not be used after that.
    lxw_workbook* workbook_;
    std::map<std::tuple<std::string, std::int32_t, std::uint8_t, Align, int>, lxw_format*> formats_;
};

}  // namespace

int plainNumberDecimals(const std::string& text) noexcept {
    if (text.empty()) return -1;
    std::size_t i = text[0] == '-' ? 1 : 0;
    const std::size_t digitsStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    const std::size_t whole = i - digitsStart;
    // Beyond 15 whole digits a double can no longer hold every number exactly as written, so such
    // a text stays text. A leading zero is refused only with more digits behind it: "007" fails,
    // "0.5" passes.
    if (whole == 0 || whole > 15 || (whole > 1 && text[digitsStart] == '0')) return -1;
    if (i == text.size()) return 0;
    if (text[i] != '.') return -1;
    const std::size_t pointAt = i++;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i != text.size() || i == pointAt + 1) return -1;
    // For "-3.50" the point is at index 2 and the scan ends at 5, which gives 5 - 2 - 1 = 2.
    return static_cast<int>(i - pointAt - 1);
}

namespace {

WriteResult writeWorkbook(const std::vector<Page>& pages, const PageGrid& grid, const std::string& fileName,
                          const OfficeOptions& options) {
    WriteResult result;
    result.fileName = fileName;

    lxw_workbook* workbook = workbook_new(fileName.c_str());
    if (workbook == nullptr) return writeFailure(WriteError::CannotWrite, fileName);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    Formats formats(workbook);
    if (!pages.empty() && pages.front().size.width > pages.front().size.height)
        worksheet_set_landscape(sheet);
    for (std::size_t c = 0; c < grid.columns.size(); ++c)
        worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                             columnWidth(grid.widths[c]), nullptr);
    lxw_row_t row = 0;
    for (const GridRow& gridRow : grid.rows) {
        for (const GridCell& cell : gridRow.cells) {
            const auto column = static_cast<lxw_col_t>(cell.column);
            const int decimals = plainNumberDecimals(cell.text);
            lxw_format* format = formats.get(*cell.item, decimals);
            if (decimals >= 0)
                worksheet_write_number(sheet, row, column, std::strtod(cell.text.c_str(), nullptr), format);
            else
                worksheet_write_string(sheet, row, column, cell.text.c_str(), format);
        }
        ++row;
    }
    if (!options.editPassword.empty()) worksheet_protect(sheet, options.editPassword.c_str(), nullptr);
    // Closing is what writes the file, so a file error surfaces here and not earlier. It also
    // frees the workbook, whatever it returns.
    const lxw_error error = workbook_close(workbook);
    if (error != LXW_NO_ERROR) {
        // A file that could not even be created is left as it was.
        if (error != LXW_ERROR_CREATING_XLSX_FILE) std::remove(fileName.c_str());
        return writeFailure(WriteError::CannotWrite, fileName, lxw_strerror(error));
    }
    return result;
}

}  // namespace

WriteResult writeXlsx(const PageQueue& queue, const std::string& fileName, const OfficeOptions& options) {
    WriteResult result;
    result.fileName = fileName;
    std::vector<Page> pages;
    PageGrid grid;
    if (!loadPageGrid(queue, pages, grid, result)) return result;
    return writeOfficeFile(fileName, options.openPassword, [&](const std::string& target) {
        return writeWorkbook(pages, grid, target, options);
    });
}

}  // namespace report
