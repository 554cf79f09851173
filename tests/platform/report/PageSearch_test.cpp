// Searching page files and choosing the pages to output.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/report/PageFolder.h"
#include "platform/report/PageSearch.h"
#include "platform/report/PageSelection.h"

namespace report {
namespace {

class PageSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Page n (1..5) holds "Animal n"; page 4 holds the only herd name, in capitals, low on the page.
        for (int n = 1; n <= 5; ++n) {
            Page page;
            page.size = {8000, 10000};
            PageItem item;
            item.rect = {500, 1000, 2000, 156};
            item.text = "Animal " + std::to_string(n);
            page.items.push_back(item);
            if (n == 4) {
                item.rect.y = 7500;
                item.text = "HERD ÉLAN TATOEËER";
                page.items.push_back(item);
            }
            const auto file = run_.pageFile(n);
            ASSERT_TRUE(writePageFile(file, page));
            pages_.push_back(file.string());
        }
    }
    PageRun run_;
    PageQueue pages_;
};

TEST_F(PageSearchTest, FindsTextWithoutRegardToCaseIncludingAccentedLetters) {
    // Search texts are Windows-1252, as the entry holds them.
    const auto hit = searchPages(pages_, 1, 0, "herd \xE9lan   ");
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->page, 4);
    EXPECT_DOUBLE_EQ(hit->position, 0.75);
    EXPECT_EQ(searchPages(pages_, 1, 0, "tatoe\xEB" "er")->page, 4);
    EXPECT_FALSE(searchPages(pages_, 1, 0, "tatoeeer").has_value());
    EXPECT_FALSE(searchPages(pages_, 1, 0, "   ").has_value());
    EXPECT_FALSE(searchPages({}, 1, 0, "herd").has_value());
}

TEST_F(PageSearchTest, SearchStartsWhereTheDirectionSaysAndWrapsAround) {
    struct Case {
        std::int32_t current;
        int direction;
        const char* text;
        std::optional<std::int32_t> page;
    };
    const Case cases[] = {
        {4, 0, "Herd", 4},        // a new search looks at the current page first
        {4, 1, "Herd", 4},        // only page with it: searching on stays there
        {2, 1, "Animal", 3},      // next page
        {5, 1, "Animal", 1},      // past the last page: from page 1
        {1, -1, "Animal", 5},     // backwards past page 1: from the last
        {3, -1, "Animal", 2},
        {2, 0, "Animal 1", 1},    // wraps to the pages before the current one
        {2, 0, "nowhere", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto hit = searchPages(pages_, c.current, c.direction, c.text);
        ASSERT_EQ(hit.has_value(), c.page.has_value()) << c.text << " from " << c.current;
        if (hit) {
            EXPECT_EQ(hit->page, *c.page) << c.text << " from " << c.current;
        }
    }
}

TEST_F(PageSearchTest, UnreadablePageIsNoMatch) {
    std::filesystem::remove(pages_[3]);
    EXPECT_FALSE(searchPages(pages_, 1, 0, "herd").has_value());
}

TEST(PageSelection, SelectToggleSelectOnlyAndWantedPagesInOrder) {
    const PageQueue files{"p1", "p2", "p3", "p4"};
    PageSelection selection(3);  // a fourth page without a flag counts as selected
    EXPECT_EQ(selection.SELECTWANTEDPAGES(files), files);
    selection.select(2, -1);
    selection.select(9, 0);  // no such page
    EXPECT_EQ(selection.SELECTWANTEDPAGES(files), (PageQueue{"p1", "p3", "p4"}));
    selection.select(2, -1);
    EXPECT_TRUE(selection.selected(2));
    selection.selectOnly(3);
    EXPECT_EQ(selection.SELECTWANTEDPAGES(files), (PageQueue{"p3", "p4"}));
    selection.selectAll(false);
    EXPECT_EQ(selection.SELECTWANTEDPAGES(PageQueue{"p1", "p2", "p3"}), PageQueue{});
}

}  // namespace
}  // namespace report
