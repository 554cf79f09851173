/*
 * Exercises message boxes, stop and halt against a scripted host, so no box opens and the program
 * does not end. A test scripts an answer, calls the runtime and then reads what was recorded: the
 * box as built, the button pressed, the stop texts and the exit codes. With no answer scripted,
 * the default button is pressed. The last test swaps in a host that waits on the logical
 * scheduler, to show that an open box does not hold up other threads.
 */
#include "platform/runtime/Message.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Program.h"
#include "tests/platform/runtime/MessageTestFixture.h"

namespace {

using MessageTest = ScriptedMessagesTest;

TEST(MessageLines, BarBreaksALineAndTwoBarsLeaveAnEmptyOne) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"one line", {"one line"}},
        {"first|second", {"first", "second"}},
        {"first||third", {"first", "", "third"}},
        {"ends with a bar|", {"ends with a bar", ""}},
        {"", {""}},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::messageLines(c.text), c.lines) << c.text;
}

TEST_F(MessageTest, StandardButtonsInOrderWithTheirDefault) {
    EXPECT_EQ(
        rt::message("Delete?", "Confirm", rt::Icon::Question, rt::ButtonYes | rt::ButtonNo, rt::ButtonNo),
        rt::ButtonNo);
    host.answer("yes");
    EXPECT_EQ(
        rt::message("Delete?", "Confirm", rt::Icon::Question, rt::ButtonYes | rt::ButtonNo, rt::ButtonNo),
        rt::ButtonYes);
    // A number answers by position, counted from one: 3 is Cancel, the third of Yes, No and
    // Cancel.
    host.answer(3);
    EXPECT_EQ(rt::message("Save?", "", rt::Icon::Question, rt::ButtonYes | rt::ButtonNo | rt::ButtonCancel),
              rt::ButtonCancel);
    EXPECT_EQ(rt::message("Done|All records written"), rt::ButtonOk);

    ASSERT_EQ(host.shown().size(), 4u);
    const auto& first = host.shown()[0];
    EXPECT_EQ(first.box.buttons, (std::vector<std::string>{"Yes", "No"}));
    // The recorded box counts its buttons from zero, so 1 is No, while scripted numbers and the
    // default given with a button list count from one.
    EXPECT_EQ(first.box.defaultButton, 1u);
    EXPECT_EQ(first.box.caption, "Confirm");
    EXPECT_EQ(first.box.icon, rt::Icon::Question);
    EXPECT_EQ(first.pressed(), "No");
    EXPECT_EQ(host.shown()[2].box.defaultButton, 0u);  // no default given: the first
    EXPECT_EQ(host.shown()[3].box.lines, (std::vector<std::string>{"Done", "All records written"}));
}

TEST_F(MessageTest, ButtonListReturnsTheOneBasedButton) {
    struct Case {
        const char* list;
        std::size_t defaultButton;
        std::variant<std::string, std::size_t> answer;  // empty label: no scripted answer
        std::size_t expected;
    };
    // "&All" has to find the button All, so the ampersand is not part of the comparison. In the
    // last case the default 9 lies beyond the four buttons, and the scripted 4 must still be
    // taken.
    const Case cases[] = {
        {"OK|Cancel", 1, std::string(), 1},          {"OK|Kansl", 2, std::string(), 2},
        {"OK|Cancel", 1, std::string("Cancel"), 2},  {"Yes|No|All|Cancel", 1, std::string("&All"), 3},
        {"Yes|No|All|Cancel", 9, std::size_t{4}, 4},
    };
    for (const auto& c : cases) {
        if (auto* label = std::get_if<std::string>(&c.answer); label && !label->empty()) host.answer(*label);
        if (auto* number = std::get_if<std::size_t>(&c.answer)) host.answer(*number);
        EXPECT_EQ(rt::message("Text", "Caption", rt::Icon::None, c.list, c.defaultButton), c.expected)
            << c.list;
    }
}

TEST_F(MessageTest, AnAnswerTheBoxCannotTakeIsATestError) {
    // A box with two buttons has neither a "Maybe" nor a third one. Throwing makes a wrong script
    // fail its test instead of passing with a button no user could press.
    host.answer("Maybe");
    EXPECT_THROW(rt::message("Text", "", rt::Icon::None, "OK|Cancel"), std::logic_error);
    host.answer(3);
    EXPECT_THROW(rt::message("Text", "", rt::Icon::None, "OK|Cancel"), std::logic_error);
}

TEST_F(MessageTest, StopEndsTheProgramOnlyWhenTheUserSaysSo) {
    rt::stop("ADD VeldQ: Out of memory");
    EXPECT_TRUE(endCodes.empty());
    // Without this, stop shows its text and returns. EndProgram makes it call the program end
    // handler with code 1, which the fixture only records, so the lines below still run. Both
    // texts are kept in host.stops().
    host.answerStop(rt::StopChoice::EndProgram);
    rt::stop("Get Q: no such entry");
    EXPECT_EQ(endCodes, (std::vector<int>{1}));
    EXPECT_EQ(host.stops(), (std::vector<std::string>{"ADD VeldQ: Out of memory", "Get Q: no such entry"}));
}

TEST_F(MessageTest, HaltShowsItsTextAndEnds) {
    rt::halt(3, "Cannot go on");
    EXPECT_EQ(endCodes, (std::vector<int>{3}));
    ASSERT_EQ(host.shown().size(), 1u);
    EXPECT_EQ(host.shown()[0].box.text, "Cannot go on");
    rt::beep(150, 16);
    EXPECT_EQ(host.beeps(), 1u);
}

// A host that shows the box and lets its thread wait for the answer, as the
// Qt host does, so other threads run while the box is open.
class NonBlockingHost : public rt::ScriptedMessageHost {
  public:
    // Runs on the thread that called message and suspends it there. The id is noted first, because
    // the test needs it to post the answer to the right thread.
    std::size_t showMessage(const rt::MessageBox& box) override {
        asker = rt::ThreadContext::current().id();
        open = box;
        return rt::waitForMessageAnswer();
    }
    rt::ThreadId asker = rt::kNoThread;
    rt::MessageBox open;
};

TEST_F(MessageTest, AWaitingBoxDoesNotStopOtherThreads) {
    NonBlockingHost boxHost;
    rt::setMessageHost(&boxHost);
    std::size_t answer = 0;
    int otherSteps = 0;
    rt::start([&] { answer = rt::message("Continue?", "", rt::Icon::Question, "Yes|No"); });
    rt::start([&] {
        for (int i = 0; i < 3; ++i, rt::yield()) ++otherSteps;
    });
    // Returns with the box still open: the other thread has done its three steps, the asker is
    // waiting and nothing is ready.
    rt::runUntilIdle();
    EXPECT_EQ(otherSteps, 3);
    EXPECT_EQ(answer, 0u);
    EXPECT_EQ(boxHost.open.text, "Continue?");
    // The payload counts buttons from zero, so 1 means No, which message returns as 2.
    rt::post(boxHost.asker, {rt::kMessageAnswerEvent, std::size_t{1}});
    rt::runUntilIdle();
    EXPECT_EQ(answer, 2u);
}

}  // namespace
