// The access-code window in front of the table browser.
#include "platform/classlib/WindowEvents.h"
#include "tablebrowser/tool/CheckPassword.h"
#include "tests/tablebrowser/TableBrowserFixture.h"

namespace tablebrowser {
namespace {

// Checks the code window in front of the browser: which entries count as codes, and what follows a
// right, wrong or missing code. Each run plays typed entries and button presses in a window host
// of its own and returns the messages and whether the tool opened. Windows are found by the titles
// below, so these must match exactly. Codes, clock and pause count come from the fixture, so the
// lockout is tested without waiting.
constexpr const char* kPasswordTitle = "Password to protect Browse Any Table";
constexpr const char* kToolTitle = "Browse Any Dictionary Table";

TEST(AccessCode, OnlyAWholeNumberIsACode) {
    // Surrounding spaces, leading zeros and an all-zero fraction are dropped, so 000 becomes 0. A
    // sign, an inner space or a missing whole part (.0) means no code, given as nullopt.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"123456", "123456"}, {" 0123456 ", "123456"}, {"123456.00", "123456"}, {"000", "0"},
        {"123456.5", std::nullopt}, {"12a456", std::nullopt}, {"", std::nullopt}, {"   ", std::nullopt},
        {"-123456", std::nullopt}, {".0", std::nullopt}, {"1 2", std::nullopt},
    };
    for (const auto& [entry, code] : cases) EXPECT_EQ(code, canonicalCode(entry)) << "'" << entry << "'";
}

class CheckPasswordTest : public TableBrowserTest {
  protected:
    // Runs the window: each step types into the entry or presses a button.
    struct Outcome {
        bool toolOpened = false;
        std::vector<std::string> messages;  // caption: text
        bool closed = false;
    };
    Outcome run(const std::vector<std::string>& steps) {
        Outcome outcome;
        classlib::HeadlessHost windows;
        windows.start([] { CheckPassword(); });
        // During a lockout the window never opens, so there is nothing to play and only the
        // messages are gathered.
        if (!windows.isOpen(kPasswordTitle)) return collect(outcome, windows);
        classlib::Window& w = windows.window(kPasswordTitle);
        EXPECT_TRUE(w.control("?LOC:DATEPASS").password);
        for (const std::string& step : steps) {
            // A wrong code closes the window by itself, so the remaining steps are dropped.
            if (!windows.isOpen(kPasswordTitle)) break;
            if (step == "?OK" || step == "?CANCEL") {
                windows.press(w, step);
            } else {
                windows.type(w, "?LOC:DATEPASS", step);
                if (windows.isOpen(kPasswordTitle)) {
                    EXPECT_EQ("", windows.screen(w, "?LOC:DATEPASS"));
                }
            }
            if (windows.isOpen(kToolTitle)) {
                outcome.toolOpened = true;
                windows.close(windows.window(kToolTitle));
            }
        }
        return collect(outcome, windows);
    }
    // Takes every message since the host was last cleared; run does not clear it, so callers
    // making several runs must.
    Outcome collect(Outcome& outcome, classlib::HeadlessHost& windows) {
        for (const auto& shown : host.shown())
            outcome.messages.push_back(shown.box.caption + ": " + (shown.box.text));
        outcome.closed = !windows.isOpen(kPasswordTitle);
        return outcome;
    }
};

TEST_F(CheckPasswordTest, ARightCodeAndOkOpenTheToolAndAnythingElseClosesTheWindow) {
    setCodes({"111111", "123456", "999999"});
    const std::string wrong = "Warning!: The password is incorrect ...";
    struct Case {
        std::vector<std::string> steps;
        bool opened;
        std::vector<std::string> messages;
    };
    // A wrong code needs no OK to close the window, and one typed after a right code still counts
    // as wrong.
    const std::vector<Case> cases = {
        {{"123456", "?OK"}, true, {}},
        {{"0123456", "?OK"}, true, {}},
        {{"999999.0", "?OK"}, true, {}},
        {{"123457"}, false, {wrong}},
        {{"?OK"}, false, {}},
        {{"123456", "654321"}, false, {wrong}},
        {{"abc"}, false, {wrong}},
        {{" "}, false, {wrong}},
        {{"?CANCEL"}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.steps));
        host.clear();
        const Outcome outcome = run(c.steps);
        EXPECT_EQ(c.opened, outcome.toolOpened);
        EXPECT_EQ(c.messages, outcome.messages);
        EXPECT_TRUE(outcome.closed);
    }
}

TEST_F(CheckPasswordTest, WithoutCodesEveryCodeIsWrongInTheUsersLanguage) {
    shared::GLO().LANGUAGENO = 2;
    const Outcome outcome = run({"123456", "?OK"});
    EXPECT_FALSE(outcome.toolOpened);
    EXPECT_EQ(std::vector<std::string>{"Waarskuwing!: Die wagwoord is nie reg nie ..."}, outcome.messages);
    EXPECT_EQ(1, pauses);
}

TEST_F(CheckPasswordTest, FiveWrongCodesWithinFifteenMinutesKeepTheToolShut) {
    setCodes({"123456"});
    // Each run has a new window, so the count of wrong codes must outlive it.
    for (int i = 0; i < 5; ++i) run({"1"});
    EXPECT_EQ(5, pauses);
    host.clear();
    Outcome outcome = run({"123456", "?OK"});
    EXPECT_FALSE(outcome.toolOpened);
    EXPECT_EQ(std::vector<std::string>{"Warning!: Too many wrong codes; try again later."}, outcome.messages);

    // The clock moves 901 seconds, one past the fifteen minutes. The pause count stays at 5, so
    // neither the refused attempt nor the right code added a pause.
    clock += 15 * 60 + 1;
    host.clear();
    outcome = run({"123456", "?OK"});
    EXPECT_TRUE(outcome.toolOpened);
    EXPECT_EQ(5, pauses);
}

}  // namespace
}  // namespace tablebrowser
