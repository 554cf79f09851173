/*
 * Checks that list format texts are parsed into columns and groups, that format() writes the same
 * text back, and that malformed text throws ListFormatError. Much of it is about numbering: each
 * column takes one row field for its value and more for an icon, colours or a style, and later
 * columns count on from there.
 */
#include "platform/classlib/ListFormat.h"

#include <gtest/gtest.h>

using classlib::ListFormat;
using classlib::ListFormatError;

TEST(ListFormat, ReadsColumnsHeadingsPicturesAndFields) {
    // Row fields run 1 and 2 for the first column (value, icon), then 3, 4, 5 and 6 for the other
    // values, hence a fieldCount() of 6.
    const ListFormat f = ListFormat::parse(
        "10L(2)|I~M~@s1@55L(2)|~Code~@s14@100L(2)|~Name~@s25@18R(2)|~Sex~L@n1@8R(2)|~Group~L@s2@");
    ASSERT_EQ(f.columns.size(), 5u);
    EXPECT_EQ(f.columns[0].width, 10);
    EXPECT_TRUE(f.columns[0].icon);
    EXPECT_EQ(f.columns[0].heading, "M");
    EXPECT_EQ(f.columns[0].valueField, 1);
    EXPECT_EQ(f.columns[0].iconField, 2);
    EXPECT_EQ(f.columns[1].valueField, 3);  // the icon number takes a row field
    EXPECT_EQ(f.columns[3].justify, 'R');
    EXPECT_EQ(f.columns[3].indent, 2);
    EXPECT_EQ(f.columns[3].headingJustify, 'L');
    EXPECT_EQ(f.columns[3].picture, "n1");
    EXPECT_TRUE(f.columns[3].rightBorder);
    EXPECT_EQ(f.fieldCount(), 6);
}

TEST(ListFormat, ReadsFlagsGroupsAndFieldNumbers) {
    const ListFormat f = ListFormat::parse(
        "22L(22)|I~SubT~L(0)@n3@127L(2)|FM~Attribute~@s30@[40R(2)||F~Starting~@d17b@#7#40R(2)|M~Ending~@d17@]|~Dates~C");
    ASSERT_EQ(f.columns.size(), 4u);
    EXPECT_EQ(f.columns[0].headingIndent, 0);
    EXPECT_TRUE(f.columns[1].fixed);
    EXPECT_TRUE(f.columns[1].resizable);
    // The explicit #7# replaces the running number, and the next column counts on from it to 8.
    EXPECT_EQ(f.columns[2].fieldNumber, 7);
    EXPECT_EQ(f.columns[2].valueField, 7);
    EXPECT_EQ(f.columns[3].valueField, 8);
    ASSERT_EQ(f.groups.size(), 1u);
    EXPECT_EQ(f.groups[0].heading, "Dates");
    EXPECT_EQ(f.groups[0].headingJustify, 'C');
    EXPECT_EQ(f.groups[0].firstColumn, 2);
    EXPECT_EQ(f.groups[0].columnCount, 2);
    // Column positions count from 0 but a column's group counts from 1, so that 0 can mean no
    // group.
    EXPECT_EQ(f.columns[2].group, 1);
    EXPECT_EQ(f.columns[1].group, 0);
}

TEST(ListFormat, ColoursAndStylesTakeRowFieldsAColumnStyleNone) {
    const ListFormat f = ListFormat::parse("40L(2)Y~Name~@s20@20R(2)IZ~Mass~@n5@30L(2)Z(3)~Date~@d6@");
    // Name takes field 1 and its colours 2 to 5, so Mass starts at 6. Date's style number stands
    // in the format itself and uses no row field, which leaves 9 as the last.
    EXPECT_EQ(f.columns[0].colourField, 2);  // text, background, selected text, selected background
    EXPECT_EQ(f.columns[1].valueField, 6);
    EXPECT_EQ(f.columns[1].iconField, 7);
    EXPECT_EQ(f.columns[1].styleField, 8);
    EXPECT_EQ(f.columns[2].valueField, 9);
    EXPECT_EQ(f.columns[2].styleNumber, 3);
    EXPECT_EQ(f.columns[2].styleField, 0);
    EXPECT_EQ(f.fieldCount(), 9);
}

TEST(ListFormat, WritesBackWhatItReads) {
    for (const char* text : {"80L(2)|M~Taal~@s25@", "160L(2)|~Field~@s50@24R(2)|~Order~@n3b@22L(22)|I~SubT~L(0)@n3@",
                             "18L(2)|M~#~@s4@140L(2)|M~File~@s64@36C(2)|M~Columns~@n8@",
                             "252L(2)|~Settring up Query columns~@s63@", "12L@p p@",
                             "40L(2)|~Cd~@s3@[40R|~A~@d17@40R|~B~@d17@]|~Dates~",
                             "40L(2)YZ~Name~@s20@30L(2)Z(3)~Date~@d6@"}) {
        const ListFormat f = ListFormat::parse(text);
        EXPECT_EQ(f.format(), text);
        EXPECT_EQ(ListFormat::parse(f.format()).format(), text);
    }
}

TEST(ListFormat, RefusesMalformedText) {
    // Among these are a missing width, unknown letters, an empty picture, and parentheses,
    // headings, pictures, field numbers or groups left open.
    for (const char* text : {"L(2)|~A~", "10X~A~", "10L(2|~A~", "10L~A", "10L@s3", "10L#3", "[10L~A~", "10L]",
                             "[]", "10L~A~@@", "10LQ", "10LZ(~A~"}) {
        EXPECT_THROW(ListFormat::parse(text), ListFormatError) << text;
    }
}
