/*
 * Checks the two text forms of access rights: right names joined by '|', and strings with one
 * character for each of up to 251 places.
 */
#include "platform/login/AccessRights.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace login {
namespace {

TEST(AccessRights, RightNamesText) {
    const auto names = rightNamesFromText("Access" + std::string(250, '|'));
    ASSERT_EQ(names.size(), kAccessPlaces);
    EXPECT_EQ(names[0], "Access");
    EXPECT_EQ(names[250], "");
    EXPECT_EQ(rightNamesText(names), "Access" + std::string(250, '|'));
    EXPECT_EQ(rightNamesFromText("Insert|Change|Delete"),
              (std::vector<std::string>{"Insert", "Change", "Delete"}));
    // Bars separate names, so 250 of them make the full 251 places and one more makes 252, which
    // is refused.
    EXPECT_THROW(rightNamesFromText(std::string(251, '|')), std::invalid_argument);
}

TEST(AccessRights, AccessStrings) {
    EXPECT_TRUE(isValidAccessString(""));
    EXPECT_TRUE(isValidAccessString(std::string(251, '1')));
    EXPECT_FALSE(isValidAccessString(std::string(252, '1')));
    EXPECT_FALSE(isValidAccessString("10 1"));
    EXPECT_EQ(fullWidth("1"), "1" + std::string(250, '0'));
    EXPECT_EQ(allGranted(), std::string(251, '1'));
}

}  // namespace
}  // namespace login
