// Rows and columns rebuilt from the text items of pages, for outputs that
// hold cells rather than drawings (Excel sheets, Word tables). A row is the
// text items of one page that stand on the same line; a column is a left
// edge shared by items across all pages. Page-footer items are left out,
// page-header items kept, as the editable outputs want them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/report/PageFile.h"

namespace report {

struct GridCell {
    std::size_t column = 0;
    const PageItem* item = nullptr;
    std::string text;  // the item's text without surrounding blanks (UTF-8)
};

struct GridRow {
    std::size_t page = 0;  // 0-based index into the pages given
    std::int32_t y = 0;
    std::vector<GridCell> cells;  // by column, one per column at most
};

struct PageGrid {
    std::vector<std::int32_t> columns;  // left edges, ascending
    std::vector<std::int32_t> widths;   // room of each column up to the next one (the last: its widest item)
    std::vector<GridRow> rows;          // page by page, top to bottom
};

PageGrid buildGrid(const std::vector<Page>& pages);

}  // namespace report
