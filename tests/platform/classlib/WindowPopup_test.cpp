/*
 * Checks how a menu string becomes numbered popup items: "|" divides them, a lone "-" is a
 * separator without a number, and marks before the text tick, grey or give an icon.
 */
#include "platform/classlib/WindowPopup.h"

#include <gtest/gtest.h>

using namespace classlib;

TEST(WindowPopup, NumbersItemsWithoutSeparatorsAndReadsMarks) {
    const auto items = parsePopup("-|Tag|+Tag &All|-|[PROP:Icon(Excel.ico)]~E&xcel|");
    ASSERT_EQ(items.size(), 6u);
    EXPECT_TRUE(items[0].separator);
    EXPECT_EQ(items[1].number, 1);
    EXPECT_EQ(items[2].number, 2);
    EXPECT_TRUE(items[2].checked);
    EXPECT_EQ(items[2].text, "Tag &All");
    EXPECT_EQ(items[2].hotKey, 'A');
    EXPECT_EQ(items[4].icon, "Excel.ico");
    EXPECT_EQ(items[4].text, "E&xcel");
    EXPECT_TRUE(items[4].disabled);
    EXPECT_FALSE(items[2].disabled);
    EXPECT_EQ(items[4].number, 3);
    EXPECT_EQ(items[5].number, 4);  // a trailing empty item still counts
    // The separator is not counted, so number 3 is the fourth piece; 0 and numbers past the end
    // give empty text.
    EXPECT_EQ(popupItemText("Hide columns|Reset column width|-|Mass update - Basic", 3), "Mass update - Basic");
    EXPECT_EQ(popupItemText("Csv|Xml", 0), "");
    EXPECT_EQ(popupItemText("Csv|Xml", 3), "");
}
