// The breeding-group warning through the headless host: the two buttons set
// the answer, any other close leaves the caller's value, the message is cut
// to its first 60 characters, and the window speaks Afrikaans.
#include <gtest/gtest.h>

#include <string>

#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/WindowServices.h"
#include "tests/shared/TranslatorFixture.h"
#include "worktools/Vlk06.h"

namespace {

using classlib::Window;

// Opens the warning in a headless host, answers it by button or close box, and checks the byte the
// caller passed by reference. The window stays open after start() returns, so the answer variable
// has to live until the window is closed. Further tests cover the cutting of a long message and
// the window's texts under an installed translator.
TEST(Continue, TheButtonsAnswerAndAnyOtherCloseLeavesTheCallersValue) {
    struct Case {
        const char* button;  // nullptr: the close box
        // The value 7 is neither answer; finding it again shows that the close box leaves the byte
        // alone and does not turn it into yes or no.
        std::uint8_t before, after;
    } cases[] = {{"?YESBUTTON", 0, 1}, {"?NOBUTTON", 0, 0}, {"?NOBUTTON", 1, 0}, {nullptr, 0, 0}, {nullptr, 7, 7}};
    for (const Case& c : cases) {
        // A fresh host for each case keeps one window's state out of the next.
        classlib::HeadlessHost host;
        std::uint8_t answer = c.before;
        host.start([&] { vlk06::Continue("You are breeding her back to her SIRE ...", answer); });
        Window& warning = host.window("Warning");
        EXPECT_EQ(host.screen(warning, "?LOC:MESSAGE"), "You are breeding her back to her SIRE ...");
        if (c.button)
            host.press(warning, c.button);
        else
            host.close(warning);
        EXPECT_FALSE(host.isOpen("Warning"));
        EXPECT_EQ(answer, c.after) << (c.button ? c.button : "close box");
    }
}

// (The library's start-up test calls it through the registry.)
TEST(Continue, ShowsTheFirstSixtyCharacters) {
    // 58 + 6 makes 64 characters; the cut at 60 keeps "AB" and drops "CDEF".
    const std::string longMessage = std::string(58, 'x') + "ABCDEF";
    classlib::HeadlessHost host;
    std::uint8_t answer = 0;
    host.start([&] { vlk06::Continue(longMessage, answer); });
    Window& warning = host.window("Warning");
    EXPECT_EQ(host.screen(warning, "?LOC:MESSAGE"), std::string(58, 'x') + "AB");
    host.press(warning, "?YESBUTTON");
    EXPECT_EQ(answer, 1);
}

class ContinueInAfrikaans : public sharedtest::TranslatorTest {
  protected:
    void SetUp() override {
        TranslatorTest::SetUp();
        translator.INIT("VLK", folderName(), 1, 2, true, true);
        shared::installTranslator("mavro");
    }
    void TearDown() override {
        // The translate hook is shared by the whole program, so it is taken out before the base
        // class tears down; otherwise later windows would still call it.
        classlib::windowServices().translate = nullptr;
        TranslatorTest::TearDown();
    }
};

TEST_F(ContinueInAfrikaans, ShowsItsAfrikaansTexts) {
    classlib::HeadlessHost host;
    std::uint8_t answer = 0;
    host.start([&] { vlk06::Continue("Dit is haar PA ...", answer); });
    Window& warning = host.window("Waarskuwing");
    EXPECT_EQ(warning.control("?String2").text, "Wil u voortgaan ?");
    EXPECT_EQ(warning.control("?YESBUTTON").text, "JA");
    EXPECT_EQ(warning.control("?NOBUTTON").text, "NEE");
    // The message is the caller's own text and comes through unchanged, unlike the title and
    // buttons.
    EXPECT_EQ(host.screen(warning, "?LOC:MESSAGE"), "Dit is haar PA ...");
    host.press(warning, "?YESBUTTON");
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(messages.shown, std::vector<std::string>{});
}

}  // namespace
