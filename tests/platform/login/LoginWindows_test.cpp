// The kit's windows on the headless host, driven as a user drives them.
#include "platform/login/LoginWindows.h"

#include "KitFixture.h"
#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Message.h"

#include <gtest/gtest.h>

namespace login::testing {
namespace {

// Puts the real windows between the kit and the test. A kit call that opens a window waits for its
// answer, so it runs on a logical thread of the headless host while the test body types and
// presses. Message boxes go to the scripted message host, which records them. Tests switch between
// windows and the fixture's ui with setUi, because logIn gets its answers from the latter.
class LoginWindowsTest : public KitFixture {
  protected:
    void SetUp() override {
        KitFixture::SetUp();
        rt::setMessageHost(&messages);
    }
    // The message host is a member of this fixture, so the global pointer to it must be cleared
    // before the fixture is destroyed.
    void TearDown() override {
        rt::setMessageHost(nullptr);
        KitFixture::TearDown();
    }

    // Starts a login on its own logical thread, through the windows.
    void startLogin() {
        // Set on each start, as the fixture begins with another user interface.
        kit.setUi(&windows);
        host.start([this] {
            // A recognisable request is set before the login and read back after it, on the same
            // thread, to show whether the windows in between disturbed it.
            classlib::GlobalRequest() = classlib::ChangeRecord;
            // The 3 is the number of tries: the third wrong password ends the login. The session
            // is assigned only once login returns, which is after the last window has closed.
            session = kit.login(kTitle, {3});
            requestAfterLogin = classlib::GlobalRequest();
        });
    }

    void typeLogin(std::string_view name, std::string_view password) {
        // The window is looked up by title on each call, so the helper also serves the repeated
        // asks after a failed try.
        classlib::Window& w = host.window(kTitle);
        host.type(w, "?LoginName", name);
        host.type(w, "?Password", password);
        host.press(w, "?OK");
    }

    classlib::HeadlessHost host;
    rt::ScriptedMessageHost messages;
    LoginWindows windows;
    // Starts at -1, which is neither a failed login (0) nor a handle (above 0), so a login that
    // never returned cannot pass for either.
    Session session = -1;
    int requestAfterLogin = -1;
};

TEST_F(LoginWindowsTest, TheFirstUserIsCreatedThroughItsWindow) {
    startLogin();
    auto fill = [this](std::string_view password, std::string_view again) {
        classlib::Window& w = host.window(kTitle);
        EXPECT_TRUE(host.visible(w, "?Explanation"));
        host.type(w, "?LoginName", "boss");
        host.type(w, "?DisplayName", "The Boss");
        host.type(w, "?Password", password);
        host.type(w, "?Confirmation", again);
        host.press(w, "?OK");
    };
    // Five characters are below the minimum of eight, so the window asks again with its message.
    // The two names are kept for the next try and the password is emptied.
    fill("short", "short");
    classlib::Window& again = host.window(kTitle);
    EXPECT_TRUE(host.visible(again, "?Message"));
    EXPECT_EQ(again.control("?Message").text, messageText(MessageId::PasswordInvalid, Language::English));
    EXPECT_EQ(host.screen(again, "?LoginName"), "boss");
    EXPECT_EQ(host.screen(again, "?DisplayName"), "The Boss");
    EXPECT_EQ(host.screen(again, "?Password"), "");
    fill("long enough ", "long enough ");  // blanks in a password count

    EXPECT_EQ(host.openCount(), 0u);
    ASSERT_GT(session, 0);
    EXPECT_EQ(requestAfterLogin, classlib::ChangeRecord);  // the caller's request survives the windows
    EXPECT_EQ(kit.accessString(session, "Main"), allGranted());
    // logIn below answers through the scripted ui, so the windows have to be taken out first.
    kit.setUi(&ui);
    // Without the trailing blank the password is a different one and gives 0; with it the login
    // works. This shows that the blank was neither trimmed when the user was created nor at login.
    EXPECT_EQ(logIn("boss", "long enough"), 0);
    EXPECT_NE(logIn("boss", "long enough "), 0);
}

TEST_F(LoginWindowsTest, TheLoginWindowSpeaksTheKitsLanguageAndAsksAgain) {
    withUsers();
    // The language is chosen before the login starts, so the window is built with the Afrikaans
    // texts.
    kit.setLanguage(Language::Afrikaans);
    startLogin();
    classlib::Window& w = host.window(kTitle);
    EXPECT_EQ(w.control("?LoginName:Prompt").text, "&Aanmeldnaam:");
    EXPECT_EQ(w.control("?Password:Prompt").text, "&Wagwoord:");
    EXPECT_EQ(w.control("?Cancel").text, "&Kanselleer");
    EXPECT_TRUE(w.control("?Password").password);
    EXPECT_EQ(w.control("?Password").font.name, "Ms Sans Serif");
    EXPECT_EQ(w.control("?Password").font.size, 8);
    EXPECT_EQ(w.control("?Password").font.style, 400);
    EXPECT_FALSE(host.visible(w, "?Message"));

    typeLogin("anna", "wrong-pass");
    EXPECT_EQ(host.window(kTitle).control("?Message").text, "Die aanmeldnaam of wagwoord is nie korrek nie.");
    // The login name typed stays for the next try; the password does not.
    EXPECT_EQ(host.screen(host.window(kTitle), "?LoginName"), "anna");
    EXPECT_EQ(host.screen(host.window(kTitle), "?Password"), "");
    typeLogin("anna", "anna-pass-1");
    EXPECT_GT(session, 0);
    // A successful login also becomes the current entry of the kit's session list.
    EXPECT_EQ(kit.appNumQueue().current(), session);
}

TEST_F(LoginWindowsTest, CancelOrTooManyFailuresEndWithoutASession) {
    withUsers();
    startLogin();
    // Cancelling is the user's own choice, so it gives session 0 without a message box.
    host.press(host.window(kTitle), "?Cancel");
    EXPECT_EQ(session, 0);
    EXPECT_TRUE(messages.shown().empty());

    startLogin();
    // The first two failures are reported inside the window, which asks again; the third closes it
    // and brings the box.
    for (int i = 0; i < 3; ++i) typeLogin("anna", "wrong-pass");
    EXPECT_EQ(session, 0);
    EXPECT_EQ(host.openCount(), 0u);
    // Exactly one box for both logins together: neither the cancel before nor the first two
    // failures added one.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].box.caption, "Login");
    EXPECT_EQ(messages.shown()[0].box.text, messageText(MessageId::LoginFailed, Language::English));
}

TEST_F(LoginWindowsTest, TheEditorGrantsMainToAUser) {
    const Session boss = withUsers();
    const Session anna = logIn("anna", "anna-pass-1");
    kit.setUi(&windows);
    // Opens the editor on its own thread and hands back its window. std::ref is needed because a
    // lambda's deduced return type drops references and would return a copy instead of the window
    // on the host.
    auto edit = [&] {
        // One right has a name and only separators follow, which leaves the later places unnamed.
        host.start(
            [&] { kit.editAccess(boss, "Main", rightNamesFromText("Access" + std::string(250, '|'))); });
        return std::ref(host.window("Access Rights - Main"));
    };

    classlib::Window& w = edit();
    EXPECT_EQ(host.rows(w, "?Users"),
              (std::vector<std::vector<std::string>>{{"anna", "anna Person", ""},
                                                     {"boss", "boss Person", "Supervisor"}}));
    EXPECT_EQ(w.control("?Right:1").text, "Access");
    EXPECT_EQ(w.find("?Right:2"), 0);  // unnamed places get no check box
    // Rows count from 1, so row 2 is boss. A supervisor's right shows as ticked and cannot be
    // changed here, while anna's in row 1 is open to change and still empty.
    host.pick(w, "?Users", 2);
    EXPECT_FALSE(host.enabled(w, "?Right:1"));
    EXPECT_EQ(host.screen(w, "?Right:1"), "1");
    host.pick(w, "?Users", 1);
    EXPECT_TRUE(host.enabled(w, "?Right:1"));
    EXPECT_EQ(host.screen(w, "?Right:1"), "");
    // The tick exists only in the editor until OK; after Cancel anna may still not run Main.
    host.press(w, "?Right:1");
    host.press(w, "?Cancel");
    EXPECT_FALSE(kit.mayRun(anna, "Main"));

    // The same steps ended with OK do save, and they take effect for the session anna already has.
    classlib::Window& again = edit();
    host.pick(again, "?Users", 1);
    host.press(again, "?Right:1");
    host.press(again, "?OK");
    EXPECT_EQ(host.openCount(), 0u);
    EXPECT_TRUE(kit.mayRun(anna, "Main"));
    EXPECT_EQ(kit.accessString(anna, "Main"), fullWidth("1"));
}

TEST_F(LoginWindowsTest, TheEditorAddsAUserDisablesOneAndSetsAPassword) {
    const Session boss = withUsers();
    kit.setUi(&windows);
    // Both rounds share one store: the second finds the first worker still there and therefore
    // needs a login name of its own.
    for (const Language language : {Language::English, Language::Afrikaans}) {
        const bool afrikaans = language == Language::Afrikaans;
        SCOPED_TRACE(afrikaans ? "Afrikaans" : "English");
        kit.setLanguage(language);
        const std::string worker = afrikaans ? "piet" : "jan";
        host.start([&] { kit.editAccess(boss, "Main", std::vector<std::string>{"Access"}); });
        classlib::Window& editor = host.window(afrikaans ? "Toegangsregte - Main" : "Access Rights - Main");
        EXPECT_EQ(editor.control("?AddUser").text, afrikaans ? "&Voeg Gebruiker By..." : "&Add User...");

        // A new worker; a refused password keeps the names typed.
        host.press(editor, "?AddUser");
        // Types into whichever form is open now, so it serves both the refused and the accepted
        // try. The names are compared between the two calls, before the second one types them
        // again.
        auto fill = [&](std::string_view password) {
            classlib::Window& form = host.window(afrikaans ? "Voeg Gebruiker By" : "Add User");
            host.type(form, "?LoginName", worker);
            host.type(form, "?DisplayName", worker + " Worker");
            host.type(form, "?Password", password);
            host.type(form, "?Confirmation", password);
            host.press(form, "?OK");
        };
        fill("short");
        classlib::Window& again = host.window(afrikaans ? "Voeg Gebruiker By" : "Add User");
        EXPECT_EQ(again.control("?Message").text, messageText(MessageId::PasswordInvalid, language));
        EXPECT_EQ(host.screen(again, "?LoginName"), worker);
        EXPECT_EQ(again.control("?Supervisor").text, afrikaans ? "&Toesighouer" : "&Supervisor");
        fill(worker + "-pass-1");
        // jan and piet both sort after anna and boss, so the new user is in the last row. The
        // editor has selected it as well, and the buttons below act on it without a pick.
        const auto rows = host.rows(editor, "?Users");
        EXPECT_EQ(rows.back()[0], worker);
        EXPECT_EQ(host.selection(editor, "?Users"), static_cast<int>(rows.size()));

        // A new password for him, then he is disabled.
        host.press(editor, "?SetPassword");
        classlib::Window& password = host.window(afrikaans ? "Stel Wagwoord - " : "Set Password - ");
        host.type(password, "?Password", worker + "-pass-2");
        // Both entries are long enough, so it is their difference alone that is refused.
        host.type(password, "?Confirmation", worker + "-pass-3");
        host.press(password, "?OK");
        EXPECT_EQ(host.window(afrikaans ? "Stel Wagwoord - " : "Set Password - ").control("?Message").text,
                  messageText(MessageId::PasswordsDiffer, language));
        host.type(password, "?Password", worker + "-pass-2");
        host.type(password, "?Confirmation", worker + "-pass-2");
        host.press(password, "?OK");
        // One button serves both directions: its caption turns to Enable once the selected user is
        // disabled, and pressing it again brings him back.
        host.press(editor, "?Disable");
        EXPECT_EQ(host.rows(editor, "?Users").back()[2], afrikaans ? "Gedeaktiveer" : "Disabled");
        EXPECT_EQ(editor.control("?Disable").text, afrikaans ? "&Aktiveer" : "&Enable");

        // The last supervisor who can log in cannot be disabled.
        for (int row = 1; row <= static_cast<int>(rows.size()); ++row)
            if (host.rows(editor, "?Users")[static_cast<std::size_t>(row - 1)][0] == "boss")
                host.pick(editor, "?Users", row);
        // The box recorded in the English round would otherwise be counted again in the Afrikaans
        // one.
        messages.clear();
        host.press(editor, "?Disable");
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].box.text, messageText(MessageId::LastSupervisor, language));
        // Disabling the worker is kept by this OK; the refused attempt on boss does not stop the
        // editor from closing normally.
        host.press(editor, "?OK");
        EXPECT_EQ(host.openCount(), 0u);

        kit.setUi(&ui);
        // The password is the new one and correct, so the 0 can come only from the account being
        // disabled. The same login succeeds after the editor has enabled him again.
        EXPECT_EQ(logIn(worker, worker + "-pass-2"), 0);  // disabled
        kit.setUi(&windows);
        host.start([&] { kit.editAccess(boss, "Main", std::vector<std::string>{"Access"}); });
        classlib::Window& reopened = host.window(afrikaans ? "Toegangsregte - Main" : "Access Rights - Main");
        for (int row = 1; row <= static_cast<int>(host.rows(reopened, "?Users").size()); ++row)
            if (host.rows(reopened, "?Users")[static_cast<std::size_t>(row - 1)][0] == worker)
                host.pick(reopened, "?Users", row);
        host.press(reopened, "?Disable");  // enabled again
        host.press(reopened, "?OK");
        kit.setUi(&ui);
        EXPECT_NE(logIn(worker, worker + "-pass-2"), 0);
        // The next round opens the editor again and needs the windows for it.
        kit.setUi(&windows);
    }
}

TEST_F(LoginWindowsTest, TheEditorIsRefusedWithTheKitsMessage) {
    withUsers();
    const Session anna = logIn("anna", "anna-pass-1");
    kit.setUi(&windows);
    kit.setLanguage(Language::Afrikaans);
    // anna is no supervisor, so the kit refuses before any window opens, and the reason appears in
    // a box with the caption in the kit's language.
    host.start([&] { kit.editAccess(anna, "Main", std::vector<std::string>{"Access"}); });
    EXPECT_EQ(host.openCount(), 0u);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].box.caption, "Aanmelding");
    EXPECT_EQ(messages.shown()[0].box.text, "Slegs 'n toesighouer mag dit doen.");
}

TEST_F(LoginWindowsTest, ASupervisorSetsTheAccessCodesOfADeclaredSetAndOnlyTheirHashesAreKept) {
    const Session boss = withUsers();
    kit.setUi(&windows);
    // Declares a set with two places. The function decides what counts as a code: it returns the
    // text to keep, or nullopt to refuse it. Here only digits pass, so "12x" is refused and "4711"
    // is accepted.
    kit.addAccessCodeSet("ToolCodes", 2, [](std::string_view typed) -> std::optional<std::string> {
        if (typed.empty() || typed.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
        return std::string(typed);
    });
    host.start([&] { kit.editAccess(boss, "Main", std::vector<std::string>{"Access"}); });
    classlib::Window& editor = host.window("Access Rights - Main");
    host.press(editor, "?AccessCodes");
    classlib::Window& codes = host.window("Access Codes - ToolCodes");
    EXPECT_TRUE(codes.control("?Code:1").password);
    host.type(codes, "?Code:1", "12x");
    host.press(codes, "?OK");
    classlib::Window& again = host.window("Access Codes - ToolCodes");
    EXPECT_EQ(again.control("?Message").text, messageText(MessageId::AccessCodeInvalid, Language::English));
    host.type(again, "?Code:1", "4711");
    host.type(again, "?Code:2", "815");
    host.press(again, "?OK");
    EXPECT_FALSE(host.isOpen("Access Codes - ToolCodes"));
    // The editor is closed without its OK, yet the codes hold below: the code window's own OK has
    // already saved them.
    host.close(editor);

    // The code typed in the second place is tried first: a code is right whichever place of the
    // set holds it.
    EXPECT_EQ(kit.checkAccessCode(boss, "ToolCodes", Secret("815")), CodeCheck::Right);
    EXPECT_EQ(kit.checkAccessCode(boss, "ToolCodes", Secret("4711")), CodeCheck::Right);
    EXPECT_FALSE(kit.hasAccessCodes("OtherCodes"));
    kit.setUi(&ui);
    const Session anna = logIn("anna", "anna-pass-1");
    const Secret code("1");
    // The span covers the single Secret above, which must live until the call returns. A user who
    // is no supervisor gets the refusal as a return value, without a box.
    EXPECT_EQ(kit.setAccessCodes(anna, "ToolCodes", std::span<const Secret>(&code, 1)), MessageId::SupervisorOnly);
}

}  // namespace
}  // namespace login::testing
