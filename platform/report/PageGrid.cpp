/*
 * Rebuilds a table from freely placed texts in two passes. The first gathers the left edges of all
 * pages into columns; the second sorts each page's items into rows and cells, which hold column
 * indexes and so need the columns complete. Both passes filter with kept, so each item placed has
 * a column. Cells point into the pages given, which must outlive the grid unchanged.
 */
#include "platform/report/PageGrid.h"

#include <algorithm>

#include "platform/runtime/Text.h"

namespace report {

namespace {

// Items whose edges or lines lie this close together (a sixteenth of an
// inch) share a column or a row.
constexpr std::int32_t Tolerance = 60;

bool kept(const PageItem& item) {
    return item.kind == ItemKind::Text && item.band != BandRole::PageFooter && !rt::trim(item.text).empty();
}

}  // namespace

PageGrid buildGrid(const std::vector<Page>& pages) {
    PageGrid grid;
    std::vector<std::int32_t> edges;
    for (const Page& page : pages)
        for (const PageItem& item : page.items)
            if (kept(item)) edges.push_back(item.rect.x);
    std::sort(edges.begin(), edges.end());
    // The distance counts from the column's first edge, not from the previous item: edges 500, 540
    // and 570 give columns 500 and 570, and columnOf puts 540 into the first.
    for (std::int32_t x : edges)
        if (grid.columns.empty() || x - grid.columns.back() > Tolerance) grid.columns.push_back(x);
    auto columnOf = [&grid](std::int32_t x) {
        auto at = std::upper_bound(grid.columns.begin(), grid.columns.end(), x);
        return static_cast<std::size_t>(at == grid.columns.begin() ? 0 : at - grid.columns.begin() - 1);
    };

    grid.widths.assign(grid.columns.size(), 0);
    for (std::size_t c = 0; c + 1 < grid.columns.size(); ++c) grid.widths[c] = grid.columns[c + 1] - grid.columns[c];

    for (std::size_t p = 0; p < pages.size(); ++p) {
        std::vector<const PageItem*> items;
        for (const PageItem& item : pages[p].items)
            if (kept(item)) items.push_back(&item);
        std::stable_sort(items.begin(), items.end(), [](const PageItem* a, const PageItem* b) {
            return a->rect.y != b->rect.y ? a->rect.y < b->rect.y : a->rect.x < b->rect.x;
        });
        // Starts empty for each page, so no row spans two pages. It is fetched again after each
        // push_back, which may move the rows.
        GridRow* row = nullptr;
        for (const PageItem* item : items) {
            if (row == nullptr || item->rect.y - row->y > Tolerance) {
                grid.rows.push_back({p, item->rect.y, {}});
                row = &grid.rows.back();
            }
            const std::size_t column = columnOf(item->rect.x);
            // The last column has no right neighbour to measure to, so it grows to its widest
            // item.
            if (!grid.columns.empty() && column + 1 == grid.columns.size())
                grid.widths[column] = std::max(grid.widths[column], item->rect.width);
            auto same = std::find_if(row->cells.begin(), row->cells.end(),
                                     [column](const GridCell& cell) { return cell.column == column; });
            if (same != row->cells.end()) {
                // Texts meeting in one cell are joined in sorted order, "Total" and "12" to "Total
                // 12"; the cell keeps pointing to the first item.
                same->text += ' ';
                same->text += rt::trim(item->text);
            } else {
                row->cells.push_back({column, item, rt::trim(item->text)});
            }
        }
    }
    return grid;
}

}  // namespace report
