/*
 * Checks both directions of a picture: formatPicture() turns a stored value into screen text, and
 * deformatPicture() turns typed text back into the stored value or returns false.
 */
#include "platform/classlib/Picture.h"

#include <gtest/gtest.h>

#include "platform/runtime/Date.h"

TEST(EntryPicture, ShowsValuesWithoutAligningBlanks) {
    const std::string day = std::to_string(rt::dayNumber(2022, 10, 4));
    struct Case {
        const char* value;
        std::string picture;
        std::string screen;
    };
    // A number too wide for its picture shows as # signs, while a text is cut: "Simmentaler" in
    // @s5 gives "Simme". The day case points into `day`, which has to outlive this table.
    const Case cases[] = {
        {"Bonsmara   ", "@s20", "Bonsmara"},
        {"Simmentaler", "@s5", "Simme"},
        {"7", "@n04", "0007"},
        {"12.5", "@n6.2", "12.50"},
        {"0", "@n3b", ""},
        {"12345", "@n3", "###"},
        {day.c_str(), "@d6", "04/10/2022"},
        {"0", "@d6", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(classlib::formatPicture(c.value, c.picture), c.screen) << c.picture;
}

TEST(EntryPicture, ReadsTypedTextBackOrRefusesIt) {
    std::string value;
    EXPECT_TRUE(classlib::deformatPicture(" 12.50 ", "@n6.2", value));
    EXPECT_EQ(value, "12.5");
    // Empty entry is accepted and stands for 0, for numbers and dates alike.
    EXPECT_TRUE(classlib::deformatPicture("", "@n6.2", value));
    EXPECT_EQ(value, "0");
    EXPECT_FALSE(classlib::deformatPicture("abc", "@n6", value));
    EXPECT_TRUE(classlib::deformatPicture("04/10/2022", "@d6", value));
    EXPECT_EQ(value, std::to_string(rt::dayNumber(2022, 10, 4)));
    EXPECT_TRUE(classlib::deformatPicture("", "@d6", value));
    EXPECT_EQ(value, "0");
    EXPECT_FALSE(classlib::deformatPicture("not a date", "@d6", value));
}
