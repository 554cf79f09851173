/*
 * Checks the rules for names and passwords at their limits. A rule returns the message to show, or
 * nothing when the input is accepted, so the tables compare the negated result with valid.
 */
#include "platform/login/UserRules.h"

#include <gtest/gtest.h>

namespace login {
namespace {

// The length runs from 1 to 32. The case with a NUL gives its length of 5 explicitly, as the
// string would otherwise end after "an".
TEST(UserRules, LoginNames) {
    struct Case {
        std::string name;
        bool valid;
    } const cases[] = {
        {"anna", true},
        {"Anna van Wyk", true},
        {std::string(32, 'a'), true},
        {"Andr\xE9 du Pr\xE9", true},  // Windows-1252 letters
        {"", false},
        {std::string(33, 'a'), false},
        {" anna", false},
        {"anna ", false},
        {"an\tna", false},
        {std::string("an\0na", 5), false},
    };
    for (const auto& c : cases) EXPECT_EQ(!checkLoginName(c.name), c.valid) << c.name;
}

TEST(UserRules, Passwords) {
    struct Case {
        std::string password;
        bool valid;
    } const cases[] = {
        {"12345678", true},
        {"        ", true},  // length is the rule, not the kind of characters
        {std::string(128, 'x'), true},
        {"1234567", false},
        {std::string(129, 'x'), false},
        {"ANNAANNA", false},  // the login name
    };
    // "ANNAANNA" has a valid length of 8 and fails because it equals the login name apart from
    // case.
    for (const auto& c : cases) EXPECT_EQ(!checkPassword(c.password, "annaanna"), c.valid) << c.password;
}

TEST(UserRules, DisplayNames) {
    // A display name may be empty, unlike a login name.
    EXPECT_FALSE(checkDisplayName(""));
    EXPECT_FALSE(checkDisplayName(std::string(64, 'a')));
    EXPECT_EQ(checkDisplayName(std::string(65, 'a')), MessageId::DisplayNameInvalid);
    EXPECT_EQ(checkDisplayName("a\nb"), MessageId::DisplayNameInvalid);
}

}  // namespace
}  // namespace login
