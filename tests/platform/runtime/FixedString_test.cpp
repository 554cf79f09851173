/*
 * Checks three fixed-width text fields that can sit directly in a record image: one padded with
 * blanks, one ended by a zero byte and one with a length byte in front. Text that is too long is
 * cut to the field, and comparison ignores trailing blanks, so fields of different widths and
 * kinds can be compared.
 */
#include "platform/runtime/FixedString.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

#pragma pack(push, 1)
// Packing to 1 byte rules out gaps, so the fields start at 0, 4, 10 and 15.
struct Record {
    rt::FixedString<4> code;
    rt::CString<6> name;
    rt::PString<5> tag;
    char last;
};
#pragma pack(pop)

static_assert(sizeof(rt::FixedString<25>) == 25);
static_assert(sizeof(rt::CString<20>) == 20);
static_assert(sizeof(rt::PString<16>) == 16);
static_assert(sizeof(Record) == 4 + 6 + 5 + 1);
// These properties allow a record to be copied to and from raw bytes.
static_assert(std::is_standard_layout_v<Record> && std::is_trivially_copyable_v<Record>);

TEST(FixedString, AssignmentPadsAndCuts) {
    rt::FixedString<4> code;
    EXPECT_EQ(code.view(), "    ");
    code = "ABC";  // 3 chars into a 4-char field
    EXPECT_EQ(code.view(), "ABC ");
    code = "ABCDEFG";
    EXPECT_EQ(code.view(), "ABCD");
    rt::FixedString<25> text = std::string(40, 'x');
    EXPECT_EQ(text.clipped(), std::string(25, 'x'));
    rt::FixedString<2> narrow = rt::FixedString<4>("WXYZ");
    EXPECT_EQ(narrow.view(), "WX");
}

TEST(FixedString, ComparisonIgnoresTrailingBlanks) {
    rt::FixedString<6> a = "AB";
    rt::FixedString<3> b = "AB ";
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a == "AB");
    EXPECT_TRUE("AB" == a);
    // Digits are compared as characters, so "10.0" comes before "3.0".
    EXPECT_TRUE(rt::FixedString<4>("10.0") < rt::FixedString<4>("3.0"));
    EXPECT_TRUE(rt::FixedString<4>("5") > rt::FixedString<4>("20"));
    EXPECT_TRUE(rt::FixedString<6>("ZtB16L") < rt::FixedString<6>("ZtB16a"));  // capitals first
    EXPECT_TRUE(rt::FixedString<4>(" _01") < rt::FixedString<4>("A"));
    // A byte below blank after the common part sorts before the shorter text.
    EXPECT_TRUE(rt::FixedString<3>("A\t") < rt::FixedString<3>("A"));
    EXPECT_TRUE(rt::FixedString<3>("AB") > rt::FixedString<3>("A"));
}

TEST(CString, HoldsOneLessThanItsWidth) {
    rt::CString<6> name = "Bonsmara";
    EXPECT_EQ(name.view(), "Bonsm");
    EXPECT_EQ(std::string(name.c_str()), "Bonsm");
    name = "Ox";
    EXPECT_EQ(name.view(), "Ox");
    // The rest of the field is cleared too, so nothing of the longer "Bonsm" stays behind in the
    // record.
    EXPECT_EQ(name.bytes[2], '\0');
    EXPECT_EQ(name.bytes[5], '\0');
    EXPECT_TRUE(name == "Ox   ");
    rt::CString<6> cleared;
    EXPECT_TRUE(cleared.blank());
}

TEST(PString, LengthByteAndText) {
    rt::PString<5> tag = "ABCDEF";
    EXPECT_EQ(tag.length, 4);
    EXPECT_EQ(tag.view(), "ABCD");
    tag = "X";
    EXPECT_EQ(tag.length, 1);
    EXPECT_TRUE(tag == rt::FixedString<3>("X"));
    // The view is held to the 4 characters the field has, so a bad length cannot read past it.
    tag.length = 200;  // damaged image
    EXPECT_EQ(tag.view().size(), 4u);
}

TEST(FixedString, RecordBytesAreTheFieldImages) {
    Record r;
    r.code = "AB";
    r.name = "Cow";
    r.tag = "T1";
    r.last = '!';
    const auto* bytes = reinterpret_cast<const char*>(&r);
    EXPECT_EQ(std::string(bytes, 4), "AB  ");
    EXPECT_EQ(std::string(bytes + 4, 6), std::string("Cow\0\0\0", 6));
    // The length is given because the text contains zero bytes, which would otherwise end it
    // early.
    EXPECT_EQ(std::string(bytes + 10, 5), std::string("\x02T1\0\0", 5));
    EXPECT_EQ(bytes[15], '!');
}

}  // namespace
