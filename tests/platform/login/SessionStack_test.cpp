/*
 * Checks the order of the session list and which session is current after pushes and removals. The
 * current one is the first entry, or 0 when the list is empty.
 */
#include "platform/login/SessionStack.h"

#include <gtest/gtest.h>

using login::Session;
using login::SessionStack;

namespace {

// Copies the entries into a vector, which can be compared with a literal list.
std::vector<Session> entries(const SessionStack& stack) {
    return {stack.entries().begin(), stack.entries().end()};
}

}  // namespace

TEST(SessionStack, NewestFirstAndZeroNeverStored) {
    SessionStack stack;
    stack.push(0);
    EXPECT_TRUE(stack.entries().empty());
    EXPECT_EQ(stack.current(), 0);

    stack.push(7);
    stack.push(9);
    EXPECT_EQ(entries(stack), (std::vector<Session>{9, 7}));
    EXPECT_EQ(stack.current(), 9);

    // A failed login (handle 0) leaves the list and makes its first entry current.
    stack.push(0);
    EXPECT_EQ(entries(stack), (std::vector<Session>{9, 7}));
    EXPECT_EQ(stack.current(), 9);
}

TEST(SessionStack, RemovingMakesTheNewFirstCurrent) {
    SessionStack stack;
    for (Session s : {3, 4, 5}) stack.push(s);
    // The list is 5, 4, 3 here; removing its head moves current to 4, while removing 3 afterwards
    // leaves it alone.
    stack.remove(5);
    EXPECT_EQ(stack.current(), 4);
    stack.remove(3);  // an older entry
    EXPECT_EQ(entries(stack), std::vector<Session>{4});
    EXPECT_EQ(stack.current(), 4);
    stack.remove(42);  // not there: nothing changes
    EXPECT_EQ(stack.current(), 4);
    stack.remove(4);
    EXPECT_TRUE(stack.entries().empty());
    EXPECT_EQ(stack.current(), 0);
}
