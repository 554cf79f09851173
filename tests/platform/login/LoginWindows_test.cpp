// The kit's windows on the headless host, driven as a user drives them.
#include "platform/login/LoginWindows.h"

#include "KitFixture.h"
#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Message.h"

#include <gtest/gtest.h>

namespace login::testing {
namespace {

class LoginWindowsTest : public KitFixture {
  protected:
    void SetUp() override {
        KitFixture::SetUp();
        rt::setMessageHost(&messages);
    }
    void TearDown() override {
        rt::setMessageHost(nullptr);
        KitFixture::TearDown();
    }

    // Starts a login on its own logical thread, through the windows.
    void startLogin() {
        kit.setUi(&windows);
        host.start([this] {
            classlib::GlobalRequest() = classlib::ChangeRecord;
            session = kit.login(kTitle, {3});
            requestAfterLogin = classlib::GlobalRequest();
        });
    }

    void typeLogin(std::string_view name, std::string_view password) {
        classlib::Window& w = host.window(kTitle);
        host.type(w, "?LoginName", name);
        host.type(w, "?Password", password);
        host.press(w, "?OK");
    }

    classlib::HeadlessHost host;
    rt::ScriptedMessageHost messages;
    LoginWindows windows;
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
    fill("short", "short");
    classlib::Window& again = host.window(kTitle);
    EXPECT_TRUE(host.visible(again, "?Message"));
    EXPECT_EQ(again.control("?Message").text, messageText(MessageId::PasswordInvalid, Language::English));
    fill("long enough ", "long enough ");  // blanks in a password count

    EXPECT_EQ(host.openCount(), 0u);
    ASSERT_GT(session, 0);
    EXPECT_EQ(requestAfterLogin, classlib::ChangeRecord);  // the caller's request survives the windows
    EXPECT_EQ(kit.accessString(session, "Main"), allGranted());
    kit.setUi(&ui);
    EXPECT_EQ(logIn("boss", "long enough"), 0);
    EXPECT_NE(logIn("boss", "long enough "), 0);
}

TEST_F(LoginWindowsTest, TheLoginWindowSpeaksTheKitsLanguageAndAsksAgain) {
    withUsers();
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
    typeLogin("anna", "anna-pass-1");
    EXPECT_GT(session, 0);
    EXPECT_EQ(kit.appNumQueue().current(), session);
}

TEST_F(LoginWindowsTest, CancelOrTooManyFailuresEndWithoutASession) {
    withUsers();
    startLogin();
    host.press(host.window(kTitle), "?Cancel");
    EXPECT_EQ(session, 0);
    EXPECT_TRUE(messages.shown().empty());

    startLogin();
    for (int i = 0; i < 3; ++i) typeLogin("anna", "wrong-pass");
    EXPECT_EQ(session, 0);
    EXPECT_EQ(host.openCount(), 0u);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].box.caption, "Login");
    EXPECT_EQ(messages.shown()[0].box.text, messageText(MessageId::LoginFailed, Language::English));
}

TEST_F(LoginWindowsTest, TheEditorGrantsMainToAUser) {
    const Session boss = withUsers();
    const Session anna = logIn("anna", "anna-pass-1");
    kit.setUi(&windows);
    auto edit = [&] {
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
    host.pick(w, "?Users", 2);
    EXPECT_FALSE(host.enabled(w, "?Right:1"));
    EXPECT_EQ(host.screen(w, "?Right:1"), "1");
    host.pick(w, "?Users", 1);
    EXPECT_TRUE(host.enabled(w, "?Right:1"));
    EXPECT_EQ(host.screen(w, "?Right:1"), "");
    host.press(w, "?Right:1");
    host.press(w, "?Cancel");
    EXPECT_FALSE(kit.mayRun(anna, "Main"));

    classlib::Window& again = edit();
    host.pick(again, "?Users", 1);
    host.press(again, "?Right:1");
    host.press(again, "?OK");
    EXPECT_EQ(host.openCount(), 0u);
    EXPECT_TRUE(kit.mayRun(anna, "Main"));
    EXPECT_EQ(kit.accessString(anna, "Main"), fullWidth("1"));
}

TEST_F(LoginWindowsTest, TheEditorIsRefusedWithTheKitsMessage) {
    withUsers();
    const Session anna = logIn("anna", "anna-pass-1");
    kit.setUi(&windows);
    kit.setLanguage(Language::Afrikaans);
    host.start([&] { kit.editAccess(anna, "Main", std::vector<std::string>{"Access"}); });
    EXPECT_EQ(host.openCount(), 0u);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].box.caption, "Aanmelding");
    EXPECT_EQ(messages.shown()[0].box.text, "Slegs 'n toesighouer mag dit doen.");
}

}  // namespace
}  // namespace login::testing
