/*
 * Checks that a matcher is active only between init and kill, and that option 7 still reads 0
 * after being set to 1.
 */
#include "platform/runtime/FuzzyMatcher.h"

#include <gtest/gtest.h>

TEST(FuzzyMatcher, OptionsAsSetAtStartUntilKilled) {
    rt::FuzzyMatcher matcher;
    EXPECT_FALSE(matcher.active());
    matcher.init();
    matcher.setOption(rt::FuzzyMatcher::kIgnoreCase, 1);
    matcher.setOption(rt::FuzzyMatcher::kWholeWords, 0);
    matcher.setOption(7, 1);
    EXPECT_TRUE(matcher.active());
    EXPECT_EQ(matcher.option(1), 1);
    EXPECT_EQ(matcher.option(2), 0);
    EXPECT_EQ(matcher.option(7), 0);
    matcher.kill();
    EXPECT_FALSE(matcher.active());
}
